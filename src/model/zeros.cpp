// Zeros of J_nu, J'_nu and of the cored cross products.
//
// Method: a bracketing search in steps of h = 0.2 from a start point below
// the first root, then the Illinois variant of regula falsi inside each
// bracket until the estimate stops moving (relative 1E-14) or the bracket
// closes to a few units in the last place. After a root the search resumes
// 1.5 beyond it (consecutive roots are at least about pi apart for the
// admitted orders, pi c/(c - 1) for the cross products). A sample that lands
// exactly on a root counts as that root. A radius ratio c <= 1 has no
// roots: the cross-product finders warn at once and return 0. Where Y_nu at
// the core passes the largest double the cross products take the sign of
// their dominant term, J_nu(x) or -J'_nu(x), whose roots they then share.
//
// Start points: x = 1 for J_nu, J'_0 (skipping the trivial root of J'_0) and
// the TM cross product, whose first root exceeds pi; min(1, sqrt(nu)/2) for
// J'_nu and min(1, nu/2) for the TE cross product of order nu > 0, whose
// first roots fall below 1 for fractional orders (about sqrt(2 nu) and
// 2 nu c/(1 + c)).
//
// Iteration cap: 500 plus the steps needed to walk past nu plus n + 1 root
// spacings (pi, or pi c/(c - 1) for the cross products), plus 100 refinement
// passes per root, at most 50000 more; a search that exhausts it warns "Zero was not found" and
// returns its last estimate.
//
// Accuracy: measured against the 30-digit roots of the reference cutoff
// table, every root agrees to 3E-9 relative, the rounding of the table's
// printed orders; with the orders exact the refinement stops within a few
// units in the last place.
#include "model/zeros.h"

#include <cmath>
#include <string>

#include "model/bessel.h"
#include "model/hooks.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStep = 0.2;
constexpr double kJump = 1.5;
// Upper bound of the extra iterations (x up to about 10000): beyond it a
// radius ratio is too close to 1 for any admitted structure.
constexpr double kMaxExtra = 50000.0;

struct Search {
    double start;
    double spacing;    // expected distance between consecutive roots
    double order;      // the Bessel order (roots lie beyond about nu)
    const char* name;  // name line of the failure message
};

// Bessel values of the cross products at the two radii.
struct Cross {
    double nu, c;
    bool deriv;
    double operator()(double x) const {
        double ja, dja, ya, dya, jb, djb, yb, dyb;
        BESSELJY(nu, x / c, ja, dja, ya, dya);
        BESSELJY(nu, x, jb, djb, yb, dyb);
        // A core far smaller than the outer wall (order 30, b = 1E11 a) puts
        // x / c where Y_nu and Y'_nu pass the largest double and come back
        // NaN, and no sample had a sign. There Y_nu(x / c) < 0 < Y'_nu(x / c)
        // outweigh every other term (J_nu / Y_nu at the core is below
        // 1E-300), so the product has the sign of J_nu(x) (TM) or -J'_nu(x)
        // (TE) and the roots are those of J_nu and J'_nu at the outer radius.
        if (!std::isfinite(ya) || !std::isfinite(dya)) return deriv ? -djb : jb;
        return deriv ? dja * dyb - djb * dya : ja * yb - jb * ya;
    }
};

struct JFun {
    double nu;
    bool deriv;
    double operator()(double x) const {
        double j, dj;
        BESSELJ(nu, x, j, dj);
        return deriv ? dj : j;
    }
};

template <class Fn>
double find_root(const Fn& f, const Search& s, int n, bool valid = true) {
    if (n < 1) n = 1;
    static const std::string rule(46, static_cast<char>(196));
    if (!valid) {
        // No structure: a core as large as the outer wall leaves no gap.
        MODELWARN({"WARNING", rule, "Zero was not found", s.name});
        return 0.0;
    }
    const double want = std::ceil((s.order + (n + 1.0) * s.spacing) / kStep) + 100.0 * n;
    const long cap = 500 + static_cast<long>(std::min(want, kMaxExtra));
    double x1 = s.start, x2 = x1 + kStep;
    double f1 = f(x1);
    double x3 = 0.0;
    int found = 0;
    long iter = 0;
    while (iter < cap) {
        ++iter;
        const double f2 = f(x2);
        bool root = false;
        if (f2 == 0.0) {
            x3 = x2;
            root = true;
        } else if (std::isfinite(f1) && std::isfinite(f2) && ((f1 < 0.0) != (f2 < 0.0)) &&
                   f1 != 0.0) {
            // Illinois refinement of the bracket [a, b].
            double a = x1, fa = f1, b = x2, fb = f2, prev = x1;
            for (int k = 0; k < 200 && iter < cap; ++k, ++iter) {
                x3 = (fa * b - fb * a) / (fa - fb);
                if (!(x3 > std::min(a, b) && x3 < std::max(a, b))) x3 = 0.5 * (a + b);
                const double f3 = f(x3);
                if (f3 == 0.0 || std::fabs(x3 - prev) <= 1e-14 * std::fabs(x3) ||
                    std::fabs(b - a) <= 4e-16 * std::fabs(x3)) {
                    root = true;
                    break;
                }
                prev = x3;
                if ((f3 < 0.0) != (fb < 0.0)) {
                    a = b;
                    fa = fb;
                } else {
                    fa *= 0.5;
                }
                b = x3;
                fb = f3;
            }
            if (!root) break;  // the cap ran out inside a bracket
        }
        if (root) {
            if (++found == n) return x3;
            x1 = x3 + kJump;
            x2 = x1 + kStep;
            f1 = f(x1);
            continue;
        }
        x1 = x2;
        f1 = f2;
        x2 = x1 + kStep;
    }
    MODELWARN({"WARNING", rule, "Zero was not found", s.name});
    return x3;
}

double cross_spacing(double c) {
    return c > 1.0 ? kPi * c / (c - 1.0) : kPi;
}

}  // namespace

double XBY(double nu, double c, double x) {
    return Cross{nu, c, false}(x);
}

double DXBY(double nu, double c, double x) {
    return Cross{nu, c, true}(x);
}

double ZBS(double nu, int16_t n) {
    return find_root(JFun{nu, false}, Search{1.0, kPi, nu, "in Function  ZBS# "}, n);
}

double ZDBS(double nu, int16_t n) {
    const double start = nu > 0.0 ? std::min(1.0, 0.5 * std::sqrt(nu)) : 1.0;
    return find_root(JFun{nu, true}, Search{start, kPi, nu, "in Function  ZDBS#"}, n);
}

double ZBY(double nu, double c, int16_t n) {
    return find_root(Cross{nu, c, false}, Search{1.0, cross_spacing(c), nu, "in Function  ZBY# "},
                     n, c > 1.0);
}

double ZDBY(double nu, double c, int16_t n) {
    const double start = nu > 0.0 ? std::min(1.0, 0.5 * nu) : 1.0;
    return find_root(Cross{nu, c, true}, Search{start, cross_spacing(c), nu, "in Function  ZDBY#"},
                     n, c > 1.0);
}

double POLISHROOT(int which, double nu, double c, double x0) {
    if (!(x0 > 0.0) || !std::isfinite(x0)) return x0;
    const auto f = [&](double x) {
        switch (which) {
            case 0:
                return JFun{nu, false}(x);
            case 1:
                return JFun{nu, true}(x);
            case 2:
                return Cross{nu, c, false}(x);
            default:
                return Cross{nu, c, true}(x);
        }
    };
    double xa = x0 * (1.0 - 1e-7), xb = x0 * (1.0 + 1e-7);
    double fa = f(xa), fb = f(xb);
    for (int k = 0; k < 12 && fb != fa; ++k) {
        const double xn = xb - fb * (xb - xa) / (fb - fa);
        if (!std::isfinite(xn) || std::fabs(xn - x0) > 1e-5 * x0) return x0;
        xa = xb;
        fa = fb;
        xb = xn;
        fb = f(xb);
        if (fb == 0.0 || std::fabs(xb - xa) <= 1e-15 * xb) break;
    }
    return xb;
}
