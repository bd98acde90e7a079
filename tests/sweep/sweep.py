#!/usr/bin/env python3
"""Seeded random sweep of `modalis --batch` over the parameter space.

Each run picks a geometry, waveguide or cavity, a mode type and indices,
dimensions from tiny to huge, a cutting plane and its position (edges and
just outside included), the time, the divisions, the frequency (near and
below the cutoff, far above), the plot type and the outputs, and checks:

- the exit status: 0, or 2 with the screen's message on stderr for a refused
  input; never 1 for what a field check should refuse, a signal, a
  sanitizer report or a hang;
- the report's cutoff or resonant frequency against the closed forms
  (reference.py), to the precision the report prints;
- every EPS page renders in Ghostscript (-dSAFER, also with -dNOEPS leaving
  the operand stack empty) and holds no nan, inf or absurd coordinates;
- the data file loads back (--load FILE --data OTHER writes it identically)
  and holds no NaN or Inf;
- the PNG and GIF are valid files of 640 x 480;
- frequencies range over the whole single-precision range (1.4E-45 to
  3.4E38 Hz, in every kind and mode type, TEM included): a run that is taken
  has its operating frequency within 1E-30 to 1E24 Hz and a finite report,
  one beyond is refused with the limit in the message;
- a mode list alone (--modes, no report or output) is made at any frequency
  and marks as propagating exactly the modes whose cutoff lies below it.

A short run of fixed seeds is the CTest Sweep.FixedSeedsOfBatchRuns.

usage: sweep.py PROGRAM [--seed S] [--runs N] [--jobs J] [--timeout T]
                [--keep DIR] [--no-gs] [--quiet]
Exit status 0 when every run passed, 1 otherwise.
"""
import argparse
import math
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference  # noqa: E402

GEOMETRIES = ["rectangular", "circular", "coaxial", "sectoral", "sectoral-core", "baffle",
              "coaxial-baffle"]
KIND = {g: k for k, g in enumerate(GEOMETRIES, start=2)}
SANITIZER = re.compile(r"runtime error:|AddressSanitizer|LeakSanitizer|UndefinedBehavior|"
                       r"terminate called|Assertion|SUMMARY:")
NUMBER = re.compile(rb"-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def f32(x):
    try:
        return struct.unpack("f", struct.pack("f", x))[0]
    except OverflowError:
        return math.inf


def pick_dimension(rng):
    r = rng.random()
    if r < 0.7:
        return rng.choice(["0.5", "1", "2", "3", "2.286", "1.016", "4", "10"])
    if r < 0.82:
        return "%.4g" % (10 ** rng.uniform(-10, 3))
    if r < 0.95:
        return "%.4g" % (10 ** rng.uniform(3, 20.2))
    return rng.choice(["1E-30", "1E-12", "1E-10", "1.5E-10", "1E20", "1.000001E20", "1E21", "0", "-1", "1e-38",
                       "3k", "2m", "5p", "1u", "1G", "1T", "100T", "abc", "1E38"])


def pick_index(rng):
    r = rng.random()
    if r < 0.92:
        return str(rng.choice([0, 1, 1, 1, 2, 2, 3, 4, 5]))
    return str(rng.choice([-1, 4, 5, 5, 6, 7, 100, 32767, 40000, -40000, "1.5", "2.5", "x"]))


def pick_case(rng):
    g = rng.choice(GEOMETRIES)
    kind = KIND[g]
    args = ["--geometry", g if rng.random() < 0.8 else str(kind)]
    cavity = rng.random() < 0.45
    args.append("--cavity" if cavity else "--waveguide")
    cored = kind in (4, 6, 8)
    mt = rng.random()
    if kind == 4 and mt < 0.3 or cored and mt < 0.02:
        args.append("--tem")
    elif mt < 0.55:
        args.append("--te")
    elif mt < 0.95:
        args.append("--tm")
    # else the default (TM)
    if rng.random() < 0.03 and not cored:
        args.append("--tem")  # refused: TEM does not apply
    vals = {}
    if "--tem" not in args:
        if kind <= 4:
            vals["m"] = pick_index(rng)
        else:
            vals["p"] = pick_index(rng)
        vals["n"] = pick_index(rng) if rng.random() < 0.3 else str(rng.randint(1, 5))
    if cavity and rng.random() < 0.9:
        vals["l"] = pick_index(rng)
    if rng.random() < 0.7:
        vals["a"] = pick_dimension(rng)
    scale = 1.0
    try:
        scale = float(vals.get("a", "1"))
    except ValueError:
        pass
    if kind in (2, 4, 6, 8) and rng.random() < 0.7:
        if cored and "a" in vals and rng.random() < 0.85:
            try:
                vals["b"] = "%.9g" % (float(vals["a"]) * rng.choice(
                    [1.05, 1.5, 2, 4, 20, 0.5, 1.0000001, 1.001]))
            except ValueError:
                vals["b"] = pick_dimension(rng)
        else:
            vals["b"] = pick_dimension(rng)
    if rng.random() < 0.6:
        r = rng.random()
        if r < 0.15:
            vals["c"] = pick_dimension(rng)
        elif r < 0.4:
            vals["c"] = rng.choice(["0.5", "1", "2", "3", "4", "8", "9"])
        else:
            vals["c"] = "%.6g" % (scale * rng.choice([0.01, 0.3, 1, 2, 3.99, 4, 4.01]))
    if kind in (5, 6) and rng.random() < 0.7:
        vals["sector"] = rng.choice(["15", "15", "60", "14.9", "30", "45", "90", "90.01", "120", "180",
                                     "180.01", "245", "270", "359.9", "360", "360.1"])
    plane = None
    if rng.random() < 0.75:
        choices = ["z", "x", "y"] if kind == 2 else ["z", "phi"]
        if rng.random() < 0.03:
            choices = ["x", "y", "phi", "z"]
        plane = rng.choice(choices)
        if plane == "phi":
            pos = rng.choice(["0", "30", "60", "90", "180", "245", "359", "360", "361", "-1",
                              "120", "119.9", "120.1"])
        elif rng.random() < 0.5:
            pos = "%.6g" % (scale * rng.choice([0, 0.5, 1, 1e-3, 0.999, 1.5, 2, 1.00001]))
        else:
            pos = rng.choice(["0", "0.5", "1", "1.5", "2", "3", "0", "0.5", "1", "1.5", "2",
                              "3", "1E-6", "%.3g" % rng.uniform(0, 4), "%.3g" % rng.uniform(0, 2),
                              "%.3g" % rng.uniform(0, 1), "3.0001", "2.0001", "1.0001", "-0.5"])
        args += ["--plane", "%s=%s" % (plane, pos)]
    if rng.random() < 0.5:
        vals["time"] = rng.choice(["0", "0.25", "0.5", "1", "1.5", "2", "0", "0.25", "0.5",
                                   "1", "1.5", "2", "2.0001", "-0.1", "%.3f" % rng.uniform(0, 2)])
    if rng.random() < 0.6:
        vals["divisions"] = rng.choice(["5", "5", "6", "7", "10", "20", "60", "99", "100",
                                        "100", "5", "100", "4", "101", "4.5", "5.5", "100.4"])
    freq = None
    r = rng.random()
    if r < 0.3:
        freq = rng.choice(["rel:1.0000001", "rel:1.000001", "rel:1.001", "rel:1", "rel:0.99",
                           "rel:2", "rel:1000", "rel:1e6", "rel:1e20", "abs:1G", "abs:3e10",
                           "abs:1T", "abs:0", "abs:1e30"])
    elif r < 0.5:
        # anywhere in the single-precision range, denormals included
        freq = "abs:%.7g" % 10 ** rng.uniform(-44.85, 38.53)
    elif r < 0.6:
        freq = "abs:" + rng.choice(["1.401298E-45", "1.175494E-38", "1E-31", "9.99999E-31",
                                    "9.999999E-31", "1E-30", "1.000001E-30", "1E-22", "1E24",
                                    "1.0000001E24", "1.000001E24", "1.1E24", "8.8E26", "1E37",
                                    "5.4E37", "1E38", "3.402823E38", "3.4028235E38", "3.5E38"])
    listonly = rng.random() < 0.06
    for k, v in vals.items():
        args += ["--" + k, v]
    if rng.random() < 0.5:
        args += ["--plot", rng.choice(["vector", "both", "contour"])]
    if rng.random() < 0.3:
        args.append(rng.choice(["--color", "--bw"]))
    outs = {}
    if listonly:
        args.append("--modes")
        return {"args": args, "freq": freq, "kind": kind, "cavity": cavity, "outs": outs,
                "listonly": True}
    args.append("--report")
    if rng.random() < 0.7:
        outs["eps"] = "page.eps"
        args += ["--eps", "page.eps"]
        if rng.random() < 0.6:
            args += ["--field", rng.choice(["e", "h", "eh"])]
    if rng.random() < 0.5:
        outs["data"] = "field.dat"
        args += ["--data", "field.dat"]
    if rng.random() < 0.3:
        outs["png"] = "screen.png"
        args += ["--png", "screen.png"]
    if rng.random() < 0.15:
        args.append("--modes")
    if rng.random() < 0.12:
        outs["modeseps"] = "modes.eps"
        args += ["--modes-eps", "modes.eps"]
    if rng.random() < 0.08:
        n = rng.choice([1, 2, 3, 4, 6])
        outs["gif"] = ("wave.gif", n)
        args += ["--animate", str(n), "--gif", "wave.gif"]
    # The printed pages as SVG, and the pictures' region and scale.
    if rng.random() < 0.2:
        outs["svg"] = "page.svg"
        args += ["--svg", "page.svg"]
    if rng.random() < 0.08:
        outs["modessvg"] = "modes.svg"
        args += ["--modes-svg", "modes.svg"]
    if ("png" in outs or "gif" in outs) and rng.random() < 0.5:
        region = rng.choice(["screen", "e", "h", "plots", "legend", "picture"])
        outs["region"] = region
        args += ["--region", region]
        if rng.random() < 0.7:
            n = rng.choice(["1", "2", "3", "8"])
            outs["scale"] = int(n)
            args += ["--scale", n]
    # The filling and the walls, at and beyond their limits.
    filling = {}
    if rng.random() < 0.35:
        for name, choices in (("epsr", ["1", "2.08", "4", "9.8", "100", "1.0000001", "0.99",
                                        "101"]),
                              ("mur", ["1", "1.5", "4", "1000", "0.5", "1001"]),
                              ("tand", ["0", "3E-4", "1E-3", "0.1", "0.11", "-1E-3"])):
            if rng.random() < 0.5:
                filling[name] = rng.choice(choices)
                args += ["--" + name, filling[name]]
        r = rng.random()
        if r < 0.35:
            filling["metal"] = rng.choice(["copper", "silver", "gold", "aluminium", "brass",
                                           "perfect", "tin"])
            args += ["--metal", filling["metal"]]
        elif r < 0.6:
            filling["sigma"] = rng.choice(["1E5", "5.8E7", "1E8", "3.5E7", "0", "-0", "1E-300",
                                           "99999", "1.00001E8"])
            args += ["--sigma", filling["sigma"]]
    return {"args": args, "freq": freq, "kind": kind, "cavity": cavity, "outs": outs,
            "filling": filling}


LIMITS = {"epsr": (1, 100), "mur": (1, 1000), "tand": (0, 0.1), "sigma": (1e5, 1e8)}


def filling_refused(filling):
    """Whether the filling or walls given lie outside their limits (a
    conductivity is a number within them; perfect walls are --metal perfect)."""
    for k, (lo, hi) in LIMITS.items():
        if k in filling and not lo <= f32(float(filling[k])) <= f32(hi):
            return True
    return filling.get("metal") == "tin"


def filling_check(case, rep):
    """The report's filling against the closed forms that hold for every kind:
    the dielectric attenuation k^2 tan d / (2 beta) of a guide (k tan d / 2
    for TEM) and the dielectric Q 1 / tan d of a cavity."""
    faults = []
    fl = case.get("filling", {})
    for k in ("epsr", "mur", "tand"):
        if k in fl:
            got = float(rep.get(k, "nan"))
            want = f32(float(fl[k]))
            if not abs(got - want) <= 1e-6 * max(abs(want), 1e-30):
                faults.append("report %s = %s for --%s %s" % (k, rep.get(k), k, fl[k]))
    if "sigma" in fl or fl.get("metal", "perfect") != "perfect":
        if rep.get("sigma_s_per_m") == "perfect":
            faults.append("walls reported perfect for %s" % fl)
    tand = f32(float(fl.get("tand", "0")))
    if tand <= 0:
        return faults
    if case["cavity"]:
        if "qd" in rep and abs(float(rep["qd"]) * tand - 1) > 1e-5:
            faults.append("qd %s, 1/tan d %.7g" % (rep["qd"], 1 / tand))
        return faults
    try:
        f, fc = float(rep["f_hz"]), float(rep["fc_hz"])
        beta, ad = float(rep["beta_rad_per_m"]), float(rep["alpha_d_np_per_m"])
    except (KeyError, ValueError):
        return faults
    if not 1e3 < f < 1e15 or not f > 1.01 * fc:
        return faults
    epsr = f32(float(fl.get("epsr", "1")))
    mur = f32(float(fl.get("mur", "1")))
    k = 2 * math.pi * f * math.sqrt(epsr * mur) / 299792458.0
    want_beta = k * math.sqrt(1 - (fc / f) ** 2)
    if abs(beta / want_beta - 1) > 1e-4:
        faults.append("beta %s, closed form %.7g" % (rep["beta_rad_per_m"], want_beta))
    want = k * k * tand / (2 * want_beta)
    if abs(ad / want - 1) > 1e-4:
        faults.append("alpha_d %s, closed form %.7g" % (rep["alpha_d_np_per_m"], want))
    return faults


def run(program, args, cwd, timeout):
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1")
    env["UBSAN_OPTIONS"] = "print_stacktrace=1"
    try:
        p = subprocess.run([program, "--batch"] + args, cwd=cwd, capture_output=True,
                           timeout=timeout, env=env)
        return p.returncode, p.stdout.decode("latin-1"), p.stderr.decode("latin-1")
    except subprocess.TimeoutExpired:
        return "timeout", "", ""


def parse_report(out):
    rep = {}
    for line in out.splitlines():
        if " = " in line:
            k, v = line.split(" = ", 1)
            rep[k] = v
    return rep


def gs_check(path, workdir):
    faults = []
    png = os.path.join(workdir, "gs.png")
    p = subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop",
                        "-sDEVICE=png16m", "-r36", "-sOutputFile=" + png, path],
                       capture_output=True, timeout=60)
    msg = (p.stdout + p.stderr).decode("latin-1")
    if p.returncode != 0 or "rror" in msg or not os.path.exists(png) or os.path.getsize(png) == 0:
        faults.append("gs render failed: rc=%s %s" % (p.returncode, msg.strip()[:300]))
    p = subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOEPS",
                        "-sDEVICE=nullpage", path, "-c", "count (operand stack: ) print = flush"],
                       capture_output=True, timeout=60)
    msg = (p.stdout + p.stderr).decode("latin-1")
    m = re.search(r"operand stack: (\d+)", msg)
    if not m or m.group(1) != "0" or "rror" in msg:
        faults.append("gs -dNOEPS: %s" % msg.strip()[-300:])
    with open(path, "rb") as fh:
        body = fh.read()
    low = body.lower()
    for bad in (b"nan", b"inf"):
        for mt in re.finditer(bad, low):
            ctx = low[max(0, mt.start() - 20):mt.end() + 20]
            # words such as "infinite" or "maintain" in texts are not numbers
            if not re.search(rb"[a-z]" + bad + rb"|" + bad + rb"[a-z]", ctx[19:len(ctx) - 19]):
                faults.append("EPS holds %r: %r" % (bad, ctx))
                break
    # absurd coordinates: the page is in points, a few thousand at most
    for line in body.split(b"\n"):
        if line.startswith(b"%") or b"(" in line:
            continue
        for num in NUMBER.findall(line):
            try:
                v = float(num)
            except ValueError:
                continue
            if abs(v) > 1e5:
                faults.append("EPS absurd number %r in line %r" % (num, line[:120]))
                return faults
    return faults


def size_fits(w, h, region, scale):
    """A picture of the whole screen is 640 x 480 at its scale; a part of it
    is a whole number of scaled pixels within that."""
    if region == "screen":
        return (w, h) == (640 * scale, 480 * scale)
    return 0 < w <= 640 * scale and 0 < h <= 480 * scale and w % scale == 0 and h % scale == 0


def png_check(path, region="screen", scale=1):
    with open(path, "rb") as fh:
        d = fh.read()
    if d[:8] != b"\x89PNG\r\n\x1a\n" or d[12:16] != b"IHDR":
        return ["PNG signature"]
    w, h = struct.unpack(">II", d[16:24])
    if not size_fits(w, h, region, scale):
        return ["PNG size %dx%d for --region %s --scale %d" % (w, h, region, scale)]
    if not d.endswith(b"IEND\xaeB`\x82"):
        return ["PNG truncated"]
    return []


def gif_check(path, frames, region="screen", scale=1):
    with open(path, "rb") as fh:
        d = fh.read()
    if d[:6] not in (b"GIF89a", b"GIF87a"):
        return ["GIF signature"]
    w, h = struct.unpack("<HH", d[6:10])
    if not size_fits(w, h, region, scale):
        return ["GIF size %dx%d for --region %s --scale %d" % (w, h, region, scale)]
    if not d.endswith(b";"):
        return ["GIF has no trailer"]
    # count image descriptors by walking the blocks
    i = 13
    if d[10] & 0x80:
        i += 3 * (2 << (d[10] & 7))
    count = 0
    while i < len(d):
        b = d[i]
        if b == 0x3B:
            break
        if b == 0x21:
            i += 2
            while d[i]:
                i += d[i] + 1
            i += 1
        elif b == 0x2C:
            count += 1
            flags = d[i + 9]
            i += 10
            if flags & 0x80:
                i += 3 * (2 << (flags & 7))
            i += 1
            while d[i]:
                i += d[i] + 1
            i += 1
        else:
            return ["GIF bad block at %d" % i]
    if count != frames:
        return ["GIF has %d frames, not %d" % (count, frames)]
    return []


def svg_check(path, workdir):
    """The SVG page is well-formed XML without NaN or Inf, and rsvg-convert
    (where it is installed) renders it."""
    import xml.etree.ElementTree as ET
    faults = []
    try:
        ET.parse(path)
    except ET.ParseError as e:
        return ["not well-formed: %s" % e]
    with open(path, "rb") as fh:
        if re.search(rb"\bnan\b|\binf\b", fh.read().lower()):
            faults.append("holds NaN/Inf")
    if shutil.which("rsvg-convert"):
        p = subprocess.run(["rsvg-convert", "-o", os.path.join(workdir, "svg.png"), path],
                           capture_output=True, timeout=120)
        if p.returncode != 0:
            faults.append("rsvg-convert: %s" % p.stderr.decode("latin-1")[:200])
    return faults


def data_check(program, workdir, timeout):
    faults = []
    with open(os.path.join(workdir, "field.dat"), "rb") as fh:
        body = fh.read()
    if re.search(rb"nan|inf", body.lower()):
        faults.append("data file holds NaN/Inf")
    rc, out, err = run(program, ["--load", "field.dat", "--data", "again.dat", "--report"],
                       workdir, timeout)
    if rc != 0:
        faults.append("--load of the data file: status %s %s" % (rc, err.strip()[:300]))
    else:
        with open(os.path.join(workdir, "again.dat"), "rb") as fh:
            if fh.read() != body:
                faults.append("data file written again differs")
    if SANITIZER.search(err):
        faults.append("sanitizer in --load: " + err[:400])
    return faults


FMIN, FMAX = 1e-30, 1e24  # the operating frequencies the program computes at, Hz


def typed_frequency(case):
    """The operating frequency given, as the program holds it (a 32-bit
    float, judged on its seven printed digits), or None."""
    args = case["args"]
    if "--frequency" not in args:
        return None
    t = args[args.index("--frequency") + 1]
    mult = {"T": 1e12, "G": 1e9, "M": 1e6, "k": 1e3, "K": 1e3, "c": 1e-2, "m": 1e-3,
            "u": 1e-6, "p": 1e-9}
    v = float(t[:-1]) * mult[t[-1]] if t[-1] in mult else float(t)
    return f32(v)


def frequency_check(case, rc, out, err):
    """A frequency beyond the float range is a usage error; one beyond the
    program's range is never taken, and its refusal names the limit."""
    faults = []
    f = typed_frequency(case)
    if f is None or not isinstance(rc, int):
        return faults
    shown = float("%.7g" % f) if math.isfinite(f) else f
    if not math.isfinite(f):
        if rc != 2:
            faults.append("frequency beyond the float range: status %s %r" % (rc, err[:200]))
        return faults
    beyond = f != 0 and (shown > FMAX or shown < FMIN)
    if rc == 0 and beyond and not case.get("listonly"):
        faults.append("frequency %r beyond %g .. %g Hz taken" % (f, FMIN, FMAX))
    if rc == 0 and not beyond and not case.get("listonly"):
        rep = parse_report(out)
        if "f_hz" in rep and abs(float(rep["f_hz"]) / f - 1) > 1e-6:
            faults.append("f_hz %s, typed %r" % (rep["f_hz"], f))
    if " >  1E+12 T" in err and not shown > FMAX:
        faults.append("upper frequency limit refused %r" % f)
    if " <  1E-21 p" in err and not shown < FMIN:
        faults.append("lower frequency limit refused %r" % f)
    return faults


def modelist_check(case, out):
    """Each listed mode is marked as propagating exactly when its cutoff lies
    below the operating frequency (a cavity: "-")."""
    faults = []
    f = typed_frequency(case)
    lines = out.splitlines()
    # The first line states the ceiling (or that modes of every index share
    # the lowest frequency); a second says when f lies above it.
    if not lines or not lines[0].startswith(("all modes below ", "modes of every index share ")):
        return ["mode list without its ceiling: %r" % (lines[:1],)]
    lines = lines[1:]
    if lines and lines[0].startswith("f = "):
        if "modes above the ceiling are not listed" not in lines[0]:
            faults.append("note of the ceiling %r" % lines[0])
        lines = lines[1:]
    rows = [line.split() for line in lines]
    if not rows:
        return ["empty mode list"]
    for w in rows:
        if len(w) != 4:
            return ["mode list line %r" % " ".join(w)]
        fc = float(w[2])
        if not math.isfinite(fc) or fc < 0:
            faults.append("mode list frequency %s" % w[2])
        if case["cavity"]:
            want = "-"
        elif f is None:
            continue  # the default frequency of the mode in force
        else:
            want = "yes" if f > fc else "no"
        # the list prints seven digits: a frequency within them of a cutoff
        # may fall either way
        if w[3] != want and abs(fc / f - 1 if f else 1) > 1e-6:
            faults.append("mode %s %s at %s Hz marked %s" % (w[0], w[1], f, w[3]))
    return faults


def expected_fc(case, rep):
    """The closed-form frequency for the run's mode, from the report's
    indices and the dimensions in force (typed or defaults)."""
    kind, cavity = case["kind"], case["cavity"]
    mode = rep.get("mode")
    try:
        a, b, c = case["dims"]
        sector = case["sector"]
    except KeyError:
        return None
    def ix(name):
        v = rep.get(name, "-")
        return 0 if v == "-" else int(v)
    m = ix("m") if kind <= 4 else 0
    p = ix("p") if kind >= 5 else 0
    n = ix("n")
    l = ix("l") if cavity else 0
    return reference.cutoff(kind, cavity, mode, m, n, p, l, a, b, c, sector)[0]


DEFAULTS = {2: (1, 2, 3, 360), 3: (2, 0, 3, 360), 4: (0.5, 2, 1.8, 360), 5: (2, 0, 2, 245),
            6: (0.5, 2, 3, 120), 7: (1, 0, 3, 360), 8: (0.5, 2, 3, 360)}


def one(job):
    program, seed, idx, timeout, use_gs, keep = job
    rng = random.Random("%d:%d" % (seed, idx))
    case = pick_case(rng)
    work = tempfile.mkdtemp(prefix="modalis_sweep_")
    faults = []
    args = list(case["args"])
    try:
        if case["freq"]:
            how, v = case["freq"].split(":")
            if how == "rel":
                probe = [a for a in args if a not in ("--report",)]
                # the cutoff of the same parameters, without outputs
                base = []
                skip = {"--eps", "--data", "--png", "--modes-eps", "--gif", "--animate",
                        "--field", "--svg", "--modes-svg", "--region", "--scale"}
                i = 0
                while i < len(probe):
                    if probe[i] in skip:
                        i += 2
                        continue
                    if probe[i] == "--modes":
                        i += 1
                        continue
                    base.append(probe[i])
                    i += 1
                rc, out, err = run(program, base + ["--report"], work, timeout)
                fc = parse_report(out).get("fc_hz") if rc == 0 else None
                if fc is not None and float(fc) > 0:
                    args += ["--frequency", "%.9g" % (float(fc) * float(v))]
            else:
                args += ["--frequency", v]
        case["args"] = args
        rc, out, err = run(program, args, work, timeout)
        case["rc"] = rc
        faults += frequency_check(case, rc, out, err)
        if rc == "timeout":
            faults.append("timeout")
        elif not isinstance(rc, int) or rc < 0 or rc > 2:
            faults.append("status %s (signal or crash)" % rc)
        if SANITIZER.search(err):
            faults.append("sanitizer/exception: " + err[:600])
        if rc == 1:
            faults.append("run-time error (status 1): " + err.strip()[:300])
        if rc == 2:
            if not err.strip():
                faults.append("refused with no message")
            if os.path.exists(os.path.join(work, "page.eps")) or \
               os.path.exists(os.path.join(work, "field.dat")):
                faults.append("refused run left an output")
        if err and not err.endswith("\n"):
            faults.append("message without its line end: %r" % err[-60:])
        if rc == 0 and case.get("listonly"):
            faults += modelist_check(case, out)
        elif rc == 0:
            rep = parse_report(out)
            for k, v in rep.items():
                if re.search(r"nan|inf", v.lower()):
                    faults.append("report %s = %s" % (k, v))
            # a cavity has no guide wavelength: its resonance fres_hz
            for k in ("fc_hz", "f_hz", "fres_hz" if rep.get("structure") == "cavity"
                      else "lambda_g_m", "nx", "ny"):
                if k not in rep:
                    faults.append("report without %s" % k)
            # dimensions in force: the data file holds them; else typed or defaults
            vals = {}
            for i in range(len(args) - 1):
                if args[i] in ("--a", "--b", "--c", "--sector"):
                    vals[args[i][2:]] = args[i + 1]
            d = DEFAULTS[case["kind"]]
            try:
                def num(name, dflt):
                    t = vals.get(name)
                    if t is None:
                        return dflt
                    mult = {"T": 1e12, "G": 1e9, "M": 1e6, "k": 1e3, "K": 1e3, "c": 1e-2,
                            "m": 1e-3, "u": 1e-6, "p": 1e-9}
                    v = float(t[:-1]) * mult[t[-1]] if t[-1] in mult else float(t)
                    return f32(v)
                case["dims"] = (num("a", d[0]), num("b", d[1]), num("c", d[2]))
                case["sector"] = num("sector", d[3])
            except ValueError:
                pass
            try:
                exp = expected_fc(case, rep)
            except Exception as e:  # noqa: BLE001 - a reference that fails is reported
                exp = None
                faults.append("reference failed: %r" % e)
            if exp is not None and exp > 0:
                # the filling slows every wave by sqrt(eps_r mu_r), as the
                # program holds them (32 bits)
                fl = case.get("filling", {})
                exp /= math.sqrt(f32(float(fl.get("epsr", "1"))) * f32(float(fl.get("mur", "1"))))
            if exp is not None and "fc_hz" in rep:
                got = float(rep["fc_hz"])
                if exp == 0:
                    if got != 0:
                        faults.append("fc %g, expected 0" % got)
                elif math.isfinite(exp) and exp > 1e-30 and exp < 1e30:
                    rel = abs(got / exp - 1)
                    if rel > 3e-6:
                        faults.append("fc_hz %s, closed form %.7e (rel %.2e)" % (rep["fc_hz"],
                                                                                 exp, rel))
            outs = case["outs"]
            for e in ("eps", "modeseps"):
                if e in outs:
                    path = os.path.join(work, outs[e])
                    if not os.path.exists(path):
                        faults.append("%s not written" % e)
                    elif use_gs:
                        faults += [e + ": " + x for x in gs_check(path, work)]
            region, scale = outs.get("region", "screen"), outs.get("scale", 1)
            if "png" in outs:
                path = os.path.join(work, "screen.png")
                faults += png_check(path, region, scale) if os.path.exists(path) else \
                    ["png not written"]
            if "gif" in outs:
                path = os.path.join(work, "wave.gif")
                faults += gif_check(path, outs["gif"][1], region, scale) \
                    if os.path.exists(path) else ["gif not written"]
            for e in ("svg", "modessvg"):
                if e in outs:
                    path = os.path.join(work, outs[e])
                    if not os.path.exists(path):
                        faults.append("%s not written" % e)
                    else:
                        faults += [e + ": " + x for x in svg_check(path, work)]
            if filling_refused(case.get("filling", {})):
                faults.append("a filling outside its limits was taken: %s" % case["filling"])
            faults += filling_check(case, rep)
            if "data" in outs:
                if os.path.exists(os.path.join(work, "field.dat")):
                    faults += data_check(program, work, timeout)
                else:
                    faults.append("data not written")
    except Exception as e:  # noqa: BLE001
        faults.append("sweep error: %r" % e)
    if faults and keep:
        dest = os.path.join(keep, "%d_%d" % (seed, idx))
        shutil.rmtree(dest, ignore_errors=True)
        shutil.copytree(work, dest)
    shutil.rmtree(work, ignore_errors=True)
    return idx, case["args"], case.get("rc"), faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--runs", type=int, default=100)
    ap.add_argument("--first", type=int, default=0)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--timeout", type=float, default=120)
    ap.add_argument("--keep")
    ap.add_argument("--no-gs", action="store_true")
    ap.add_argument("--quiet", action="store_true")
    o = ap.parse_args()
    program = os.path.abspath(o.program)
    use_gs = not o.no_gs and shutil.which("gs") is not None
    jobs = [(program, o.seed, i, o.timeout, use_gs, o.keep)
            for i in range(o.first, o.first + o.runs)]
    bad = 0
    status = {}
    with Pool(o.jobs) as pool:
        for idx, args, rc, faults in pool.imap_unordered(one, jobs):
            status[rc] = status.get(rc, 0) + 1
            if faults:
                bad += 1
                print("FAULT seed %d run %d status %s: modalis --batch %s" %
                      (o.seed, idx, rc, " ".join(args)))
                for f in faults:
                    print("    " + f)
                sys.stdout.flush()
    print("runs %d, faulty %d, statuses %s" % (o.runs, bad, status))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
