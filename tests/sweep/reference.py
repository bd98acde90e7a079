"""Closed forms of the cutoff and resonant frequencies, for the sweep.

Rectangular: fc = 1/(2 sqrt(mu eps)) sqrt((m/a)^2 + (n/b)^2 [+ (l/c)^2]).
Circular kinds: fc = x / (2 pi R sqrt(mu eps)) [cavity: sqrt((x/R)^2 + (l pi/c)^2)
/ (2 pi sqrt(mu eps))], x the n-th positive zero of J_nu (TM) or J'_nu (TE)
for the kinds without a core (R = a), of the cross products
J_nu(x/q) Y_nu(x) - J_nu(x) Y_nu(x/q) (TM) or their derivative form (TE),
q = b/a, for the kinds with a core (R = b). The zeros are found by scanning
for sign changes and refining by bisection in mpmath (no scipy here).
"""
import math

try:
    import mpmath
except ImportError:  # the reference checks are then skipped
    mpmath = None

MU0 = math.pi * 4e-7
EPS0 = 8.854187818e-12
SQEU = math.sqrt(MU0 * EPS0)


def _bisect(f, lo, hi, flo):
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        fm = f(mid)
        if fm == 0:
            return mid
        if (fm > 0) == (flo > 0):
            lo, flo = mid, fm
        else:
            hi = mid
        if hi - lo < 1e-13 * hi:
            break
    return 0.5 * (lo + hi)


def _nth_zero(f, n, step, start=1e-6, limit=1e5):
    """The n-th sign change of f above start."""
    x, fx, found = start, f(start), 0
    while x < limit:
        y = x + step
        fy = f(y)
        if fx == 0 or (fx > 0) != (fy > 0):
            found += 1
            if found == n:
                return _bisect(f, x, y, fx)
        x, fx = y, fy
    return None


def coreless_zero(nu, n, te):
    J = lambda x: float(mpmath.besselj(nu, x, derivative=1 if te else 0))
    # J'_0 starts at a zero in x = 0, which is no mode; the scan starts above it.
    return _nth_zero(J, n, 0.1, start=1e-3)


def cored_zero(nu, q, n, te):
    d = 1 if te else 0

    def f(x):
        xa = x / q
        return float(mpmath.besselj(nu, xa, derivative=d) * mpmath.bessely(nu, x, derivative=d) -
                     mpmath.besselj(nu, x, derivative=d) * mpmath.bessely(nu, xa, derivative=d))

    spacing = math.pi * q / (q - 1.0)
    return _nth_zero(f, n, max(0.1, spacing / 30), start=1e-3)


def cutoff(kind, cavity, mode, m, n, p, l, a, b, c, sector):
    """(fc in Hz, root or None); lengths in cm; None when not computed."""
    a, b, c = a / 100.0, b / 100.0, c / 100.0
    if kind == 2:
        k2 = (m * math.pi / a) ** 2 + (n * math.pi / b) ** 2
        if cavity:
            k2 += (l * math.pi / c) ** 2
        return math.sqrt(k2) / (2 * math.pi * SQEU), None
    if mode == "TEM":
        return ((l * math.pi / c) / (2 * math.pi * SQEU) if cavity else 0.0), None
    if mpmath is None:
        return None, None
    te = mode == "TE"
    if kind in (3, 5, 7):
        nu = m if kind == 3 else 180.0 * p / sector
        # Orders within 1E-4 of an integer are taken as that integer.
        if abs(nu - round(nu)) < 1e-4:
            nu = round(nu)
        x = coreless_zero(nu, n, te)
        r = a
    else:
        nu = m if kind == 4 else 180.0 * p / sector
        if abs(nu - round(nu)) < 1e-4:
            nu = round(nu)
        q = b / a
        if not (1.02 <= q <= 1000):
            return None, None
        x = cored_zero(nu, q, n, te)
        r = b
    if x is None:
        return None, None
    kc = x / r
    if cavity:
        kc = math.hypot(kc, l * math.pi / c)
    return kc / (2 * math.pi * SQEU), x


if __name__ == "__main__":
    # Check against a table of cases: kind,kvt,mode,m,p,n,l,a,b,c,sphi0d,nu,root,fc
    import csv
    import sys
    worst = 0.0
    with open(sys.argv[1]) as fh:
        for row in csv.DictReader(fh):
            g = lambda k, d=0.0: float(row[k]) if row[k] not in ("", None) else d
            kind = int(row["kind"])
            fc, x = cutoff(kind, row["kvt"] == "CV", row["mode"], g("m"), int(g("n")), g("p"),
                           g("l"), g("a_cm"), g("b_cm"), g("c_cm"), g("sphi0d", 360.0))
            if fc is None:
                continue
            err = abs(fc / float(row["fc_exact_hz"]) - 1)
            worst = max(worst, err)
            if err > 1e-8:
                print("MISMATCH", dict(row), fc, x)
    print("worst relative difference", worst)
