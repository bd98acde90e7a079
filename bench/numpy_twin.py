#!/usr/bin/python3
"""The field sampler beside a vectorised numpy twin of itself.

The twin evaluates the same mode on the same cross-section grid with the same
formulas as the program's samplers (model/sampling.cpp, model/fields.cpp):
the grid positions and inside tests in 32-bit floats, the components in 64
bits, the Bessel functions of scipy.special, the divisors from a scan of the
radius refined twice around its largest value, and the stored components
divided by them and held at the peak. Everything is numpy broadcasting over
the whole grid; no Python loop runs per sample.

One run: the benchmark program is started once for the timings of CALCEH
(BM_CALCEH, cross-sections of kinds 2 to 8, guide and cavity, 50 and 100
divisions, each a fresh sampling: the spatial pass and the combine, as
Generate runs them, not the combine of a new instant alone) and the mode
constants of each case (BM_TwinMode); the twin is
then timed on each case, and a line per case gives both times, their ratio
(twin / program: how many times faster the program is) and, as the check
that both computed the same field, the relative difference of the sums of
the four stored components' magnitudes.

    /usr/bin/python3 bench/numpy_twin.py [--program build/release/bench/modalis_bench]
"""

import argparse
import json
import subprocess
import sys
import timeit

import numpy as np
import scipy.special as sp

F32 = np.float32


def aatn(y, x):
    """Polar angle in [0, 2 pi) of 32-bit points, as the samplers take it."""
    pi = F32(4.0) * np.arctan(F32(1.0))
    with np.errstate(divide="ignore", invalid="ignore"):
        t = np.arctan(y / x)
    t = np.where(x < 0, t + pi, np.where(y < 0, t + F32(2.0) * pi, t))
    t = np.where(t < 0, t + F32(2.0) * pi, t)
    zero_x = np.where(y > 0, pi / F32(2.0), np.where(y < 0, -pi / F32(2.0), F32(0.0)))
    return np.where(x == 0, zero_x, t).astype(F32)


def radial(m, r):
    """Radial functions R1, R2 of the circular families at radii r."""
    if m["tem"]:
        v = m["b"] / r
        return v, v
    x = m["kc"] * r
    nu = m["nu"]
    if m["kind"] in (3, 5, 7):
        f, df = sp.jv(nu, x), sp.jvp(nu, x)
    else:
        f = (m["yq"] * sp.yv(nu, x) - m["jq"] * sp.jv(nu, x)) / m["rscale"]
        df = (m["yq"] * sp.yvp(nu, x) - m["jq"] * sp.jvp(nu, x)) / m["rscale"]
    return (f, df) if m["te"] else (df, f)


def circ_combine(m, r, R1, R2, cnu, snu, zc, zs):
    """E_r, E_phi, E_z and H_r, H_phi, H_z of the circular families."""
    nu, kc, K, w, mu, eps = m["nu"], m["kc"], m["K"], m["omgue"], m["mu"], m["eps"]
    ct, st, lc = m["ct"], m["st"], m["lcoef"]
    zero = np.zeros_like(R1 * cnu)
    if m["tem"]:
        if not m["cavity"]:
            return (K * R1 * zc, zero, zero), (zero, R1 * zc / mu, zero)
        return (K * R1 * zs * st, zero, zero), (zero, R1 * zc * ct / mu, zero)
    if not m["te"]:
        a1 = cnu if m["sector"] else snu
        a2 = snu if m["sector"] else -cnu
        if not m["cavity"]:
            e = (-kc * K * R1 * a2 * zc, -nu * K * R2 * a1 * zc / r, lc * R2 * a2 * zs / w)
            h = (nu * R2 * a1 * zc / (r * mu), -kc * R1 * a2 * zc / mu, zero)
        else:
            e = (-kc * K * R1 * zs * a2 * st, -nu * K * R2 * zs * a1 * st / r,
                 lc * R2 * zc * a2 * st / w)
            h = (nu * R2 * zc * a1 * ct / (r * mu), -kc * R1 * zc * a2 * ct / mu, zero)
        return e, h
    if not m["cavity"]:
        e = (nu * R1 * snu * zc / (r * eps), kc * R2 * cnu * zc / eps, zero)
        h = (-kc * K * R2 * cnu * zc, nu * K * R1 * snu * zc / r, lc * R1 * cnu * zs / w)
    else:
        e = (nu * R1 * zs * snu * ct / (r * eps), kc * R2 * zs * cnu * ct / eps, zero)
        h = (kc * K * R2 * zc * cnu * st, -nu * K * R1 * zc * snu * st / r,
             lc * R1 * zs * cnu * st / w)
    return e, h


def rect_combine(m, cx, sx, cy, sy, zc, zs):
    """E and H (x, y, z along -z) of the rectangular family."""
    bx, by, kz, w, mu, eps, lc = (m["betax"], m["betay"], m["kz"], m["omgue"], m["mu"],
                                  m["eps"], m["lcoef"])
    ct, st = m["ct"], m["st"]
    zero = np.zeros_like(cx * cy)
    if not m["cavity"]:
        if not m["te"]:
            e = (-bx * kz * cx * sy * zc / w, -by * kz * sx * cy * zc / w, lc * sx * sy * zs / w)
            h = (by * sx * cy * zc / mu, -bx * cx * sy * zc / mu, zero)
        else:
            e = (by * cx * sy * zc / eps, -bx * sx * cy * zc / eps, zero)
            h = (kz * bx * sx * cy * zc / w, kz * by * cx * sy * zc / w, lc * cx * cy * zs / w)
        return e, h
    if not m["te"]:
        e = (-bx * kz * cx * sy * zs * st / w, -by * kz * sx * cy * zs * st / w,
             lc * sx * sy * zc * st / w)
        h = (by * sx * cy * zc * ct / mu, -bx * cx * sy * zc * ct / mu, zero)
    else:
        e = (by * cx * sy * zs * ct / eps, -bx * sx * cy * zs * ct / eps, zero)
        h = (-bx * kz * sx * cy * zc * st / w, -by * kz * cx * sy * zc * st / w,
             lc * cx * cy * zs * st / w)
    return e, h


def sumsq(v):
    return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]


def divisors(m):
    """Peaks of |E| and |H|: the trigonometric factors at their vertices and,
    for the circular families, the radius scanned and refined twice."""
    zsin = (not m["cavity"]) or m["kz"] != 0.0
    unit = dict(m, ct=1.0, st=1.0)
    zs = np.array([1.0, 0.0] if zsin else [1.0])
    zcs = (zs, np.sqrt(np.maximum(0.0, 1.0 - zs * zs)))
    if m["kind"] == 2:
        vx = np.array([1.0, 0.0] if m["betax"] != 0.0 else [1.0])
        vy = np.array([1.0, 0.0] if m["betay"] != 0.0 else [1.0])
        cx, cy, zc = np.meshgrid(vx, vy, zs, indexing="ij")
        sx, sy, zsn = 1.0 - cx, 1.0 - cy, 1.0 - zc
        e, h = rect_combine(unit, cx, sx, cy, sy, zc, zsn)
        return np.sqrt(sumsq(e).max()), np.sqrt(sumsq(h).max())
    cored = m["kind"] in (4, 6, 8)
    excl = m["a"] / 100.0 if (not cored and not m["tem"] and 0.0 < m["nu"] < 1.0) else 0.0
    lo, hi = (m["a"], m["b"]) if cored else (max(excl, m["a"] * 1E-7), m["a"])
    va = np.array([1.0, 0.0] if m["nu"] != 0.0 else [1.0])
    cnu, zc = np.meshgrid(va, zcs[0], indexing="ij")
    cnu, zc = cnu[..., None], zc[..., None]

    def peaks(r):
        R1, R2 = radial(m, r)
        e, h = circ_combine(unit, r, R1, R2, cnu, 1.0 - cnu, zc, 1.0 - zc)
        return np.nan_to_num(sumsq(e)), np.nan_to_num(sumsq(h))

    out = []
    for which in (0, 1):
        a, b, n = lo, hi, 400
        for _ in range(3):
            r = np.linspace(a, b, n + 1)
            v = peaks(r)[which].max(axis=(0, 1))
            k = int(v.argmax())
            step = (b - a) / n
            a, b, n = max(lo, r[k] - step), min(hi, r[k] + step), 200
        out.append(np.sqrt(v.max()))
    return out[0], out[1]


def hold(u, v):
    m2 = u * u + v * v
    s = np.where(m2 > 1.0, 1.0 / np.sqrt(np.maximum(m2, 1.0)), 1.0).astype(F32)
    return u * s, v * s


def sample(m, div):
    """The four stored grids (i = 1..NX along axis 1, j = 1..NY along axis 0)
    divided by the divisors div."""
    nx, ny, dx, dy = m["nx"], m["ny"], F32(m["dx"]), F32(m["dy"])
    i = np.arange(1, nx + 1, dtype=F32)
    j = np.arange(1, ny + 1, dtype=F32)
    maxde, maxdh = div
    if m["kind"] == 2:
        x, y = i * dx, j * dy
        z = -abs(F32(m["zincm"])) / F32(100.0)
        arg = m["kz"] * float(z) if m["cavity"] else m["theta"] - m["kz"] * float(z)
        bx, by = m["betax"] * x.astype(float), m["betay"] * y.astype(float)
        cx, sx = np.cos(bx)[None, :], np.sin(bx)[None, :]
        cy, sy = np.cos(by)[:, None], np.sin(by)[:, None]
        e, h = rect_combine(m, cx, sx, cy, sy, np.cos(arg), np.sin(arg))
        inside = (y[:, None] < F32(m["bcm"]) / F32(100.0)) & (x[None, :] < F32(m["acm"]) / F32(100.0))
        ex, ey, hx, hy = (np.where(inside, np.broadcast_to(c, inside.shape), 0.0).astype(F32)
                          for c in (e[0], e[1], h[0], h[1]))
    else:
        x = F32(m["xin"]) + i * dx
        y = F32(m["yin"]) + j * dy
        x = np.where(x == 0, dx / F32(100.0), x).astype(F32)
        y = np.where(y == 0, dy / F32(100.0), y).astype(F32)
        X, Y = np.broadcast_arrays(x[None, :], y[:, None])
        r = np.sqrt(X * X + Y * Y)
        phi = aatn(Y, X)
        a, b = F32(m["acm"]) / F32(100.0), F32(m["bcm"]) / F32(100.0)
        if m["kind"] in (4, 6, 8):
            out = (r <= a) | (r >= b)
        else:
            out = r > a
        if m["sector"]:
            out |= (phi >= F32(m["sphi0d"]) * F32(np.pi / 180.0)) | (phi == 0)
        inside = ~out
        ri, pi_ = r[inside].astype(float), phi[inside]
        z = float(-abs(F32(m["zincm"])) / F32(100.0))
        arg = m["kz"] * z if m["cavity"] else m["theta"] - m["kz"] * z
        R1, R2 = radial(m, ri)
        nphi = m["nu"] * pi_.astype(float)
        e, h = circ_combine(m, ri, R1, R2, np.cos(nphi), np.sin(nphi), np.cos(arg), np.sin(arg))
        c, s = np.cos(pi_), np.sin(pi_)
        er, ep = e[0].astype(F32), e[1].astype(F32)
        hr, hp = h[0].astype(F32), h[1].astype(F32)
        ex, ey, hx, hy = (np.zeros((ny, nx), F32) for _ in range(4))
        ex[inside] = c * er - s * ep
        ey[inside] = s * er + c * ep
        hx[inside] = c * hr - s * hp
        hy[inside] = s * hr + c * hp
    # The last row and column lie one step beyond the far side.
    ex, ey = hold(ex / F32(maxde), ey / F32(maxde))
    hx, hy = hold(hx / F32(maxdh), hy / F32(maxdh))
    return ex, ey, hx, hy


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--program", default="build/release/bench/modalis_bench",
                    help="the benchmark program (default: %(default)s)")
    opts = ap.parse_args()
    filt = "BM_CALCEH/kind:[2-8]/cavity:[01]/long:0/ndim:(50|100)/|BM_TwinMode"
    run = subprocess.run([opts.program, "--benchmark_filter=" + filt, "--benchmark_format=json"],
                         check=True, capture_output=True, text=True)
    results = json.loads(run.stdout)["benchmarks"]
    program, modes = {}, {}
    for b in results:
        parts = dict(p.split(":") for p in b["name"].split("/")[1:] if ":" in p)
        key = (int(parts["kind"]), int(parts["cavity"]), int(parts["ndim"]))
        if b["name"].startswith("BM_CALCEH"):
            program[key] = b["real_time"] * {"ms": 1e-3, "us": 1e-6, "ns": 1e-9}[b["time_unit"]]
        else:
            modes[key] = b
    print(f"{'kind':>4} {'':3} {'ndim':>4} {'program ms':>11} {'numpy ms':>9} {'ratio':>7} "
          f"{'check':>8}")
    worst = None
    for key in sorted(program):
        kind, cavity, ndim = key
        m = {k: v for k, v in modes[key].items() if isinstance(v, float)}
        m.update(kind=kind, cavity=bool(cavity), te=bool(m["te"]), tem=bool(m["tem"]),
                 sector=bool(m["sector"]), nx=int(m["nx"]), ny=int(m["ny"]),
                 ct=np.cos(m["theta"]), st=np.sin(m["theta"]))
        div = divisors(m)
        grids = sample(m, div)
        got = float(sum(np.abs(g.astype(float)).sum() for g in grids))
        check = abs(got - m["sumabs"]) / max(m["sumabs"], 1e-30)
        timer = timeit.Timer(lambda: sample(m, div))
        n, _ = timer.autorange()
        twin = min(timer.repeat(repeat=5, number=n)) / n
        ratio = twin / program[key]
        worst = ratio if worst is None else min(worst, ratio)
        print(f"{kind:>4} {'CV' if cavity else 'WG':3} {ndim:>4} {1e3 * program[key]:>11.3f} "
              f"{1e3 * twin:>9.3f} {ratio:>7.2f} {check:>8.1e}")
    print(f"smallest ratio (numpy / program): {worst:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
