#!/usr/bin/env python3
"""Runs two builds of the program over the same work and compares every output byte for byte.

   same_outputs.py OLD_RUNTIME NEW_RUNTIME [--quick] [--keep DIR] [--jobs J]

A runtime is a folder holding `modalis`, its font files and `kvt.ini` (build/<preset>/runtime).
The work is a fixed list of batch runs (every geometry, guide and cavity, TE, TM and TEM, the
three plot types, colour and grey, every kind of cutting plane, data files written and loaded
back, the mode list and its page, an animation) and headless scripts of whole commands with a
screenshot after every command (the monkey's generator with fixed seeds, so the scripts are the
same for both builds). Each case runs in a fresh drive of its own; standard output, standard
error, the exit status and every file the case leaves in its drive are compared.

The exit status is 0 when everything agrees, 1 with a list of the cases that differ. Made for
restructurings that must not change what the program does.
"""

import argparse
import concurrent.futures
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "monkey"))
import monkey  # noqa: E402  the script generator and its drive

GEOMETRIES = ["rectangular", "circular", "coaxial", "sectoral", "sectoral-core", "baffle",
              "coaxial-baffle"]


def batch_cases(quick):
    cases = []
    for g in GEOMETRIES:
        for kvt in ["--waveguide", "--cavity"]:
            modes = ["--te", "--tm"] + (["--tem"] if g == "coaxial" else [])
            for mode in modes:
                tag = "%s-%s-%s" % (g, kvt[2:4], mode[2:])
                cases.append((tag + "-both", ["--geometry", g, kvt, mode, "--plot", "both",
                                              "--report", "--eps", "p.eps", "--data", "d.dat",
                                              "--png", "s.png"]))
                if quick:
                    continue
                cases.append((tag + "-vecbw", ["--geometry", g, kvt, mode, "--plot", "vector",
                                               "--bw", "--eps", "p.eps", "--field", "h",
                                               "--divisions", "30", "--time", "0.4"]))
                cases.append((tag + "-contour", ["--geometry", g, kvt, mode, "--plot",
                                                 "contour", "--eps", "p.eps", "--field", "eh",
                                                 "--png", "s.png"]))
        cases.append((g + "-modes", ["--geometry", g, "--modes", "--modes-eps", "m.eps"]))
        cases.append((g + "-cvmodes", ["--geometry", g, "--cavity", "--modes"]))
    planes = ["z=0.5", "x=0.3", "y=0.2", "phi=30", "phi=90"]
    for g in (GEOMETRIES[:3] if quick else GEOMETRIES):
        for pl in planes:
            cases.append(("%s-plane-%s" % (g, pl), ["--geometry", g, "--plane", pl, "--plot",
                                                    "both", "--data", "d.dat", "--png",
                                                    "s.png", "--report"]))
    cases.append(("anim", ["--geometry", "circular", "--cavity", "--animate", "6", "--gif",
                           "w.gif"]))
    cases.append(("higher", ["--geometry", "rectangular", "--te", "--m", "3", "--n", "2",
                             "--a", "4", "--b", "2.5", "--frequency", "25G", "--report",
                             "--png", "s.png", "--data", "d.dat"]))
    cases.append(("refused", ["--geometry", "coaxial", "--a", "0.1", "--b", "0.35"]))
    cases.append(("usage", ["--geometry", "nowhere"]))
    return cases


def script_cases(quick):
    seeds = [1, 2] if quick else [1, 2, 3, 4, 5, 6, 7, 8]
    cases = []
    for s in seeds:
        lines = monkey.generate_macro(s, 60).splitlines()
        out, k = [], 0
        for line in lines:
            out.append(line)
            if line.startswith("key ") or line.startswith("click") or line.startswith("up"):
                k += 1
                out.append("shot shot%04d.png" % k)
        cases.append(("script%d" % s, "\n".join(out) + "\n"))
    return cases


def run_case(runtime, base, case):
    name, what = case
    root, run = monkey.make_drive(os.path.join(base, name), runtime)
    env = dict(os.environ)
    env["MODALIS_ROOT"] = root
    env["HOME"] = os.path.join(base, name)
    env["XDG_CONFIG_HOME"] = os.path.join(base, name, "config")
    env["TZ"] = "UTC"
    for i in range(1, 4):
        env["MODALIS_LPT%d" % i] = os.path.join(root, "lpt%d.out" % i)
    for i in range(1, 5):
        env["MODALIS_COM%d" % i] = os.path.join(root, "com%d.out" % i)
    program = os.path.join(runtime, "modalis")
    if isinstance(what, list):
        argv = [program, "--batch"] + what
    else:
        with open(os.path.join(base, name, "s.txt"), "w") as fh:
            fh.write(what)
        argv = [program, "--headless", "--script", os.path.join(base, name, "s.txt")]
    try:
        p = subprocess.run(argv, cwd=run, env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=300)
        status, out, err = p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired:
        status, out, err = "timeout", b"", b""
    with open(os.path.join(root, "status.txt"), "w") as fh:
        fh.write("%s\n" % status)
    with open(os.path.join(root, "stdout.txt"), "wb") as fh:
        fh.write(out)
    with open(os.path.join(root, "stderr.txt"), "wb") as fh:
        fh.write(err.replace(runtime.encode(), b"RUNTIME"))
    return root


def tree_files(root):
    out = {}
    for d, _, files in os.walk(root):
        for f in files:
            p = os.path.join(d, f)
            rel = os.path.relpath(p, root)
            if f.endswith(".FNT") or os.path.islink(p):
                continue
            out[rel] = p
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--quick", action="store_true", help="a short list (about 40 cases)")
    ap.add_argument("--keep", help="keep both drives of every case under DIR")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    a = ap.parse_args()
    old, new = os.path.abspath(a.old), os.path.abspath(a.new)
    cases = batch_cases(a.quick) + script_cases(a.quick)
    base = a.keep or tempfile.mkdtemp(prefix="modalis-same-")
    os.makedirs(base, exist_ok=True)
    bad = []
    try:
        with concurrent.futures.ThreadPoolExecutor(a.jobs) as ex:
            futs = {}
            for c in cases:
                futs[c[0]] = (ex.submit(run_case, old, os.path.join(base, "old"), c),
                              ex.submit(run_case, new, os.path.join(base, "new"), c))
            for name, (fo, fn) in futs.items():
                ro, rn = fo.result(), fn.result()
                fa, fb = tree_files(ro), tree_files(rn)
                diffs = sorted(set(fa) ^ set(fb))
                for rel in sorted(set(fa) & set(fb)):
                    if not filecmp.cmp(fa[rel], fb[rel], shallow=False):
                        diffs.append(rel)
                if diffs:
                    bad.append((name, diffs))
    finally:
        if not a.keep:
            shutil.rmtree(base, ignore_errors=True)
    print("%d cases, %d differ" % (len(cases), len(bad)))
    for name, diffs in bad:
        print("  %s: %s" % (name, ", ".join(diffs[:8]) + (" ..." if len(diffs) > 8 else "")))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
