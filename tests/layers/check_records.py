#!/usr/bin/env python3
"""Every piece of shared state is a field of a table that is enrolled with its reset.

   check_records.py SOURCE_DIR

Reads the headers under SOURCE_DIR/src and fails, naming each, on
  * a plain global: a namespace-scope `inline` variable that is neither
    const nor constexpr and is not made by a table (base/record.h), or an
    `extern` variable;
  * a table (`#define NAME(FIELD, ARRAY)`) that is neither enrolled
    (`RECORD_ENROL(NAME, RESET)`) nor part of another table;
  * a write, anywhere under src, that breaks a rule of src/records/README.md
    on who writes what: the PostScript writer's record (records/pswriter.h)
    is written in src/postscript only, and EFIELD/HFIELD are chosen by the
    shell and the model, never by the plots and the printed pages.
It prints the number of tables and of their fields.
"""
import os
import re
import sys

INLINE_VAR = re.compile(
    r"^\s*inline\s+(?!constexpr\b)(?!const\b)(?!void\b)"
    r"(?P<type>[A-Za-z_][\w:<>, *&]*?)\s*\b(?P<name>[A-Za-z_]\w*)\s*"
    r"(?P<rest>=|;|\{|\[|\((?P<args>[^)]*)\)\s*;)")
EXTERN_VAR = re.compile(r"^\s*extern\s+(?!const\b)(?!\"C\")[^(]*;")
TABLE = re.compile(r"^#define\s+(?P<name>[A-Z_0-9]+)\(FIELD, ARRAY\)")
ENROL = re.compile(r"RECORD_ENROL\((?P<name>[A-Z_0-9]+),")
ENTRY = re.compile(r"\b(FIELD|ARRAY)\(")


def logical_lines(text):
    """Lines with their backslash continuations joined, numbered by their first line."""
    out, buf, start = [], "", 0
    for i, line in enumerate(text.split("\n"), 1):
        if not buf:
            start = i
        if line.endswith("\\"):
            buf += line[:-1] + "\n"
            continue
        out.append((start, buf + line))
        buf = ""
    return out


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def fields_of(path):
    with open(path, encoding="utf-8") as fh:
        return re.findall(r"\bFIELD\([^,]+,\s*([A-Z_0-9]+)\s*,", fh.read())


def writes(root, names, allowed, exempt):
    """Places under src outside `allowed` folders that assign one of `names`."""
    pat = re.compile(r"(?<![\w.>:])(%s)\s*(=(?!=)|\+=|-=|\+\+|--)|(\+\+|--)(%s)\b"
                     % ("|".join(names), "|".join(names)))
    out = []
    for d, _, files in os.walk(os.path.join(root, "src")):
        for f in sorted(files):
            if not f.endswith((".h", ".cpp")):
                continue
            rel = os.path.relpath(os.path.join(d, f), root)
            if rel in exempt or any(rel.startswith(a + "/") for a in allowed):
                continue
            with open(os.path.join(d, f), encoding="utf-8") as fh:
                text = strip_comments(fh.read())
            for no, line in enumerate(text.split("\n"), 1):
                if line.lstrip().startswith("#") or "RECORD_" in line:
                    continue
                m = pat.search(line)
                if m:
                    out.append("%s:%d: writes %s" % (rel, no, m.group(1) or m.group(4)))
    return out


def main():
    root = os.path.join(sys.argv[1], "src")
    plain, tables, enrolled, bodies = [], {}, set(), {}
    for d, _, files in os.walk(root):
        for f in sorted(files):
            if not f.endswith(".h"):
                continue
            path = os.path.join(d, f)
            rel = os.path.relpath(path, sys.argv[1])
            with open(path, encoding="utf-8") as fh:
                text = fh.read()
            for no, line in logical_lines(text):
                m = TABLE.match(line)
                if m:
                    tables[m.group("name")] = rel
                    bodies[m.group("name")] = line
                    continue
                for e in ENROL.finditer(line):
                    enrolled.add(e.group("name"))
                m = INLINE_VAR.match(line)
                if m:
                    args = m.group("args")
                    # inline T f(int x); is a function, inline T v(5); a variable
                    if args is not None and re.search(r"[A-Za-z_]\w*\s+[&*]?\s*[A-Za-z_]\w*", args):
                        continue
                    plain.append("%s:%d: %s" % (rel, no, m.group("name")))
                elif EXTERN_VAR.match(line):
                    plain.append("%s:%d: %s" % (rel, no, line.strip()))
    nested = set()
    for name, body in bodies.items():
        for other in tables:
            if other != name and re.search(r"\b%s\(FIELD, ARRAY\)" % other, body.split(")", 1)[1]):
                nested.add(other)
    loose = sorted(n for n in tables if n not in enrolled and n not in nested)
    fields = sum(len(ENTRY.findall(b.split(")", 1)[1])) for b in bodies.values())
    top = sys.argv[1]
    broken = writes(top, fields_of(os.path.join(root, "records", "pswriter.h")), ["src/postscript"],
                    {"src/records/pswriter.h"})
    broken += writes(top, ["EFIELD", "HFIELD"], ["src/shell", "src/model"], {"src/records/loop.h"})
    print("%d tables, %d fields; %d plain globals" % (len(tables), fields, len(plain)))
    for b in broken:
        print("against the rules of src/records/README.md: " + b)
    for p in plain:
        print("plain global: " + p)
    for n in loose:
        print("table not enrolled: %s (%s)" % (n, tables[n]))
    return 1 if plain or loose or broken else 0


if __name__ == "__main__":
    sys.exit(main())
