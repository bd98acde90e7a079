// Bessel functions J_nu and Neumann functions Y_nu of real order, 64-bit.
//
// Method. J for the orders f + k (0 <= f < 1, k = 0, 1, ...) by Miller's
// backward recurrence J_{mu-1} = (2 mu / x) J_mu - J_{mu+1}, started well above
// both the order and the argument (N = max(nu, x) + 12 max(nu, x)^(1/3) + 25,
// past the turning point where J_N has decayed below 1E-16 of the wanted values)
// and normalised by the sum rule (x/2)^f = sum_k (f + 2k) Gamma(f + k)/k!
// J_{f+2k}(x) (Abramowitz and Stegun 9.1.87). Y of integer order from the
// Neumann series of the same pass (A&S 9.1.88 for Y_0, 9.1.89 for Y_1), of
// fractional order from J_f, J_{f+1}, J_{-f}, J_{-f-1} (A&S 9.1.2) with
// J_{-f} reached by one more backward step from the orders 1-f, 2-f; then
// upward recurrence, which is stable for Y. The pass takes two orders per
// step and keeps only the values it needs, rescaling when the unnormalised
// values grow; the Neumann sums are formed only when Y is wanted. What
// depends on the order alone (the sum-rule weights, Gamma(1 + f), cos and
// sin of f pi) is kept per order in a few slots, so a run of calls at one
// order (a field computation, a root search) computes it once; the values
// are the same whichever calls came before.
//
// Range: any real order, x > 0 (J also at x = 0). Accuracy measured against
// A&S tables and closed forms: J and Y to about 1E-13 absolute (relative away
// from zeros) for orders up to 60 and x up to 200; fractional orders within
// 1E-4 of an integer take the integer path, and the reflection formula loses
// up to four digits next to that band (still better than 1E-11).
#include "model/bessel.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/runerror.h"
#include "model/hooks.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEuler = 0.57721566490153286061;
// Rescaling of the backward pass: one pair of orders may grow by up to
// (2n/x)^2, so the threshold leaves 1E100 of headroom.
constexpr double kBig = 1e200;
constexpr double kSmall = 1e-200;

// Gamma(1 + t), t >= 0, by the Lanczos approximation (g = 7, nine terms;
// relative error about 1E-15), used where GAM's 3E-7 would limit accuracy.
double gamma1p(double t) {
    static const double c[9] = {0.99999999999980993,  676.5203681218851,     -1259.1392167224028,
                                771.32342877765313,   -176.61502916214059,   12.507343278686905,
                                -0.13857109526572012, 9.9843695780195716e-6, 1.5056327351493116e-7};
    const double z = t;  // Gamma(z + 1)
    double s = c[0];
    for (int i = 1; i < 9; ++i) s += c[i] / (z + i);
    const double w = z + 7.5;
    return std::sqrt(2.0 * kPi) * std::pow(w, z + 0.5) * std::exp(-w) * s;
}

// Constants of one fractional part f of the order (0 <= f < 1), kept from
// call to call of that order: Gamma(1 + f) and Gamma(2 - f), cos and sin of
// f pi, and the weights of the sum rule for the orders f + k and, for the
// reflection formula, 1 - f + k; for f = 0 the Neumann-sum coefficients.
// Each table is built upwards from m = 1 and only lengthened, so a value
// never depends on which calls came before.
struct Weights {
    // w[0] = 1, w[m] = (f + 2m) g_m with g_m = Gamma(f + m)/(m! Gamma(1 + f)),
    // g_1 = 1, g_{m+1} = g_m (f + m)/(m + 1) (A&S 9.1.87).
    std::vector<double> w;
    double g = 1.0;  // g_m of the last entry
    const double* upto(double f, int mtop) {
        if (w.empty()) w.push_back(1.0);
        while (static_cast<int>(w.size()) <= mtop) {
            const int m = static_cast<int>(w.size());
            if (f == 0.0) {
                w.push_back(2.0);  // integer order: (2m) Gamma(m)/m! = 2
                continue;
            }
            if (m > 1) g *= (f + (m - 1)) / m;
            w.push_back((f + 2.0 * m) * g);
        }
        return w.data();
    }
};

struct OrderConst {
    double f = -1.0;            // the fractional part; -1 marks an empty slot
    double gam = 1.0;           // Gamma(1 + f)
    double gamq = 1.0;          // Gamma(1 + (1 - f)) for the orders -f, 1 - f
    double cf = 1.0, sf = 0.0;  // cos(f pi), sin(f pi)
    Weights wf, wq;             // sum-rule weights for f and for 1 - f
    // Integer order: c0[m] = (-1)^m / m for Y_0 (A&S 9.1.88) and
    // c1[q] = (-1)^q (2q + 1)/(q (q + 1)) for Y_1 (A&S 9.1.89).
    std::vector<double> c0, c1;
    const double* neumann0(int mtop) {
        if (c0.empty()) c0.push_back(0.0);
        while (static_cast<int>(c0.size()) <= mtop) {
            const int m = static_cast<int>(c0.size());
            c0.push_back(((m % 2) ? -1.0 : 1.0) / m);
        }
        return c0.data();
    }
    const double* neumann1(int qtop) {
        if (c1.empty()) c1.push_back(0.0);
        while (static_cast<int>(c1.size()) <= qtop) {
            const int q = static_cast<int>(c1.size());
            c1.push_back(((q % 2) ? -1.0 : 1.0) * (2.0 * q + 1.0) /
                         (static_cast<double>(q) * (q + 1)));
        }
        return c1.data();
    }
};

// The constants of fractional part f. The field samplers use one order per
// computation and the root finders one or two, so a few slots suffice; a
// slot is refilled when its turn comes.
OrderConst& order_const(double f) {
    constexpr int kSlots = 4;
    thread_local OrderConst slots[kSlots];
    thread_local int next = 0;
    for (auto& s : slots)
        if (s.f == f) return s;
    OrderConst& s = slots[next];
    next = (next + 1) % kSlots;
    s = OrderConst{};
    s.f = f;
    if (f != 0.0) {
        s.gam = gamma1p(f);
        s.gamq = gamma1p(1.0 - f);
        s.cf = std::cos(f * kPi);
        s.sf = std::sin(f * kPi);
    }
    s.wf.w.reserve(128);
    s.wq.w.reserve(128);
    return s;
}

// Result of one backward pass over the orders f + k.
struct Pass {
    double jn = 0, jn1 = 0;  // J_{f+j}, J_{f+j+1}
    double j0 = 0, j1 = 0;   // J_f, J_{f+1}
    double s0 = 0, s1 = 0;   // Neumann sums for Y_0 and Y_1 (integer pass with sums only)
};

// Start of the backward recurrence for order f + j at x: far enough above
// both (see the head of this file); even so that every even order enters the sum.
int start_index(double f, int j, double x) {
    const double base = std::max(static_cast<double>(j) + f, x);
    int n = static_cast<int>(base + 12.0 * std::cbrt(base) + 25.0);
    if (n < j + 2) n = j + 2;
    if (n % 2) ++n;
    return n;
}

// Miller pass for 0 <= f < 1, order f + j, x > 0, from start index n; w are
// the sum-rule weights of f up to n/2. Given the coefficients c0, c1
// (integer order, when Y is wanted) it also forms the Neumann sums for Y_0
// and Y_1. The values are unnormalised: the caller multiplies them by
// (x/2)^f / Gamma(1 + f) / sum, with the sum rule returned in `sum`.
Pass miller(double f, const double* w, const double* c0, const double* c1, int n, int j, double x,
            double& sum) {
    const int mtop = n / 2;
    const bool sums = (c0 != nullptr);
    const double tx = 2.0 / x;
    // Two orders per step: with t_k = 2 (f + k)/x,
    //   p_{k-1} = t_k p_k - p_{k+1},
    //   p_{k-2} = (t_{k-1} t_k - 1) p_k - t_{k-1} p_{k+1},
    // the same recurrence written so that each pair of orders waits for one
    // multiplication and one subtraction instead of two of each.
    Pass r;
    double a = 0.0;    // p_{k+1}
    double b = 1e-30;  // p_k, k = n
    sum = w[mtop] * b;
    if (sums) r.s0 = c0[mtop] * b;
    for (int k = n; k >= 2; k -= 2) {
        const double t1 = (f + k) * tx, t2 = (f + (k - 1)) * tx;
        const double c = t1 * b - a;                    // p_{k-1}, odd order
        const double d = (t2 * t1 - 1.0) * b - t2 * a;  // p_{k-2}, even order
        const int ko = k - 1, ke = k - 2, m = ke / 2;
        if (ko == j + 1) r.jn1 = c;
        if (ko == j) r.jn = c;
        if (ko == 1) r.j1 = c;
        if (ke == j + 1) r.jn1 = d;
        if (ke == j) r.jn = d;
        sum += w[m] * d;
        if (sums) {
            if (ko >= 3) r.s1 += c1[m] * c;  // odd order 2q + 1, q = m
            if (ke > 0) r.s0 += c0[m] * d;
        }
        a = c;
        b = d;
        if (std::fabs(b) > kBig || std::fabs(a) > kBig) {
            a *= kSmall;
            b *= kSmall;
            sum *= kSmall;
            r.jn *= kSmall;
            r.jn1 *= kSmall;
            r.j1 *= kSmall;
            r.s0 *= kSmall;
            r.s1 *= kSmall;
        }
    }
    r.j0 = b;
    return r;
}

void scale_pass(Pass& r, double scale, int j) {
    r.jn *= scale;
    r.jn1 *= scale;
    r.j0 *= scale;
    r.j1 *= scale;
    r.s0 *= scale;
    r.s1 *= scale;
    if (j == 0) {
        r.jn = r.j0;
        r.jn1 = r.j1;
    }
}

// J_mu(x), Y_mu(x) for large x by Hankel's asymptotic expansion
// (Abramowitz and Stegun 9.2.5, 9.2.9, 9.2.10), summed until the terms stop
// decreasing or fall below 1E-17; used for x >= 25 and x >= 2 mu, where the
// smallest term is far below double precision.
void hankel(double mu, double x, double& J, double& Y) {
    const double m4 = 4.0 * mu * mu;
    double p = 1.0, q = 0.0;
    double term = 1.0;
    double last = 1e300;
    for (int k = 1; k < 120; ++k) {
        const double odd = 2.0 * k - 1.0;
        term *= (m4 - odd * odd) / (k * 8.0 * x);
        const double a = std::fabs(term);
        if (a > last) break;
        last = a;
        // term = a_k(mu)/x^k; P takes the even k with sign (-1)^(k/2), Q the odd.
        switch (k % 4) {
            case 1:
                q += term;
                break;
            case 2:
                p -= term;
                break;
            case 3:
                q -= term;
                break;
            default:
                p += term;
                break;
        }
        if (a < 1e-17) break;
    }
    const double chi = x - (0.5 * mu + 0.25) * kPi;
    const double s = std::sqrt(2.0 / (kPi * x));
    const double c = std::cos(chi), sn = std::sin(chi);
    J = s * (p * c - q * sn);
    Y = s * (p * sn + q * c);
}

// Integer-order test: within 1E-4 of the nearest integer.
bool integer_order(double nu, int& n) {
    const double a = std::fabs(static_cast<double>(static_cast<float>(nu)));
    const double rn = std::floor(a + 0.5);
    if (std::fabs(rn - std::fabs(nu)) < 1e-4 && rn < 32767.0) {
        n = static_cast<int>(rn);
        return true;
    }
    return false;
}

// J_nu, J_{nu+1} and, when wanted, Y_nu, Y_{nu+1} for nu >= 0, x > 0.
void jy_pos(double nu, double x, bool want_y, double& jn, double& jn1, double& yn, double& yn1) {
    if (!std::isfinite(nu) || !std::isfinite(x) || nu > 30000.0)
        raise_error(rterr::ILLEGAL_FUNCTION_CALL, "Bessel order or argument out of range");
    int n = 0;
    const bool isint = integer_order(nu, n);
    if (x >= 25.0 && x >= 2.0 * nu) {
        // Large argument: the two lowest orders asymptotically, then upward
        // recurrence, stable for both J and Y while the order stays below x.
        const int j = isint ? n : static_cast<int>(std::floor(nu));
        const double f = isint ? 0.0 : nu - j;
        double j0, y0, j1, y1;
        hankel(f, x, j0, y0);
        hankel(f + 1.0, x, j1, y1);
        for (int k = 1; k <= j; ++k) {
            const double t = 2.0 * (f + k) / x;
            const double j2 = t * j1 - j0, y2 = t * y1 - y0;
            j0 = j1;
            j1 = j2;
            y0 = y1;
            y1 = y2;
        }
        jn = j0;
        jn1 = j1;
        yn = y0;
        yn1 = y1;
        return;
    }
    if (isint) {
        OrderConst& oc = order_const(0.0);
        const int nt = start_index(0.0, n, x);
        const double* w = oc.wf.upto(0.0, nt / 2);
        const double* c0 = want_y ? oc.neumann0(nt / 2) : nullptr;
        const double* c1 = want_y ? oc.neumann1(nt / 2) : nullptr;
        double sum;
        Pass p = miller(0.0, w, c0, c1, nt, n, x, sum);
        scale_pass(p, 1.0 / sum, n);
        jn = p.jn;
        jn1 = p.jn1;
        if (!want_y) return;
        const double lg = std::log(0.5 * x) + kEuler;
        const double tx = 2.0 / x;
        double y0 = (2.0 / kPi) * (lg * p.j0 - 2.0 * p.s0);
        double y1 = (2.0 / kPi) * (-p.j0 / x + (lg - 1.0) * p.j1 - p.s1);
        for (int k = 1; k <= n; ++k) {
            const double y2 = k * tx * y1 - y0;
            y0 = y1;
            y1 = y2;
        }
        yn = y0;
        yn1 = y1;
        return;
    }
    const int j = static_cast<int>(std::floor(nu));
    const double f = nu - j;
    OrderConst& oc = order_const(f);
    const int np = start_index(f, j, x);
    double sum;
    Pass p = miller(f, oc.wf.upto(f, np / 2), nullptr, nullptr, np, j, x, sum);
    const double hx = 0.5 * x;
    const double pf = std::pow(hx, f);  // (x/2)^f
    scale_pass(p, pf / oc.gam / sum, j);
    jn = p.jn;
    jn1 = p.jn1;
    if (!want_y) return;
    // J_{1-f}, J_{2-f} from a second pass (the first one's values when
    // 1 - f = f and both start at the same index), then J_{-f}, J_{-f-1} by
    // two more backward steps.
    const double gq = 1.0 - f;
    // Both passes start from the same index when x exceeds both orders.
    const int nq = (x >= j + f && x >= gq && np >= 2) ? np : start_index(gq, 0, x);
    Pass q;
    if (gq == f && nq == np) {
        q.j0 = p.j0;
        q.j1 = p.j1;
    } else {
        q = miller(gq, oc.wq.upto(gq, nq / 2), nullptr, nullptr, nq, 0, x, sum);
        scale_pass(q, hx / pf / oc.gamq / sum, 0);  // (x/2)^(1-f) / Gamma(2 - f)
    }
    const double tx = 2.0 / x;
    const double jmf = gq * tx * q.j0 - q.j1;  // J_{-f}
    const double jmf1 = -f * tx * jmf - q.j0;  // J_{-f-1}
    const double cf = oc.cf, sf = oc.sf;
    double y0 = (p.j0 * cf - jmf) / sf;   // Y_f
    double y1 = (p.j1 * cf + jmf1) / sf;  // Y_{f+1}
    for (int k = 1; k <= j; ++k) {
        const double y2 = (f + k) * tx * y1 - y0;
        y0 = y1;
        y1 = y2;
    }
    yn = y0;
    yn1 = y1;
}

const std::string& rule() {
    static const std::string r(46, static_cast<char>(196));
    return r;
}

void warn_zero(const char* what) {
    MODELWARN({"WARNING", rule(), what, "ARGUMENT = ZERO"});
}

}  // namespace

void BJYN(double x, int n, double& J, double& Y) {
    if (!(x > 0.0) || n < 0)
        raise_error(rterr::ILLEGAL_FUNCTION_CALL, "BJYN needs x > 0 and n >= 0");
    double j1, y1;
    jy_pos(static_cast<double>(n), x, true, J, j1, Y, y1);
}

double GAM(double t) {
    // Abramowitz and Stegun 6.1.36, |error| <= 3E-7 on 0 <= t <= 1.
    return 1.0 +
           t * (-0.577191652 +
                t * (0.988205891 +
                     t * (-0.897056937 +
                          t * (0.918206857 +
                               t * (-0.756704078 +
                                    t * (0.482199394 + t * (-0.193527818 + t * 0.035868343)))))));
}

double ABSL(double nu, double x) {
    if (x < 0.0 || std::isnan(x)) raise_error(rterr::ILLEGAL_FUNCTION_CALL, "ABSL needs x >= 0");
    int n = 0;
    const bool isint = integer_order(nu, n);
    if (x == 0.0) {
        if (isint) return n == 0 ? 1.0 : 0.0;
        if (nu > 0.0) return 0.0;
        raise_error(rterr::NUMERIC_OVERFLOW, "J of negative fractional order at 0");
    }
    const double mu = std::fabs(nu);
    double j, j1, y, y1;
    if (isint) {
        jy_pos(n, x, false, j, j1, y, y1);
        return (nu < 0.0 && (n % 2)) ? -j : j;
    }
    if (nu > 0.0) {
        jy_pos(mu, x, false, j, j1, y, y1);
        return j;
    }
    // J_{-mu} = cos(mu pi) J_mu - sin(mu pi) Y_mu.
    jy_pos(mu, x, true, j, j1, y, y1);
    return std::cos(mu * kPi) * j - std::sin(mu * kPi) * y;
}

double YV(double nu, double x) {
    if (!(x > 0.0)) raise_error(rterr::ILLEGAL_FUNCTION_CALL, "YV needs x > 0");
    int n = 0;
    const bool isint = integer_order(nu, n);
    const double mu = isint ? n : std::fabs(nu);
    double j, j1, y, y1;
    jy_pos(mu, x, true, j, j1, y, y1);
    if (nu >= 0.0) return y;
    if (isint) return (n % 2) ? -y : y;
    // Y_{-mu} = sin(mu pi) J_mu + cos(mu pi) Y_mu.
    return std::sin(mu * kPi) * j + std::cos(mu * kPi) * y;
}

double DABSL(double nu, double x) {
    if (x == 0.0) {
        int n = 0;
        if (integer_order(nu, n) && n == 1) return nu < 0 ? -0.5 : 0.5;
        if (nu > 1.0) return 0.0;
        warn_zero("DERIVATIVE OF BESSEL FUNCTION IS NOT POSSIBLE");
        return 0.0;
    }
    if (nu == 0.0) return -ABSL(1.0, x);
    return nu / x * ABSL(nu, x) - ABSL(nu + 1.0, x);
}

double DYV(double nu, double x) {
    if (x == 0.0) {
        warn_zero("DERIVATIVE OF NEUMANN'S FUNCTION IS NOT POSSIBLE");
        return 0.0;
    }
    if (nu == 0.0) return -YV(1.0, x);
    return nu / x * YV(nu, x) - YV(nu + 1.0, x);
}

void BESSELJY(double nu, double x, double& J, double& DJ, double& Y, double& DY) {
    if (!(x > 0.0) || nu < 0.0)
        raise_error(rterr::ILLEGAL_FUNCTION_CALL, "BESSELJY needs x > 0, nu >= 0");
    double j1, y1;
    jy_pos(nu, x, true, J, j1, Y, y1);
    int n = 0;
    const double order = integer_order(nu, n) ? n : nu;
    DJ = order / x * J - j1;
    DY = order / x * Y - y1;
}

void BESSELJ(double nu, double x, double& J, double& DJ) {
    if (x < 0.0 || nu < 0.0)
        raise_error(rterr::ILLEGAL_FUNCTION_CALL, "BESSELJ needs x >= 0, nu >= 0");
    int n = 0;
    const bool isint = integer_order(nu, n);
    if (x == 0.0) {
        J = (isint && n == 0) ? 1.0 : 0.0;
        DJ = (isint && n == 1) ? 0.5 : 0.0;
        return;
    }
    double j1, y, y1;
    jy_pos(nu, x, false, J, j1, y, y1);
    const double order = isint ? n : nu;
    DJ = order / x * J - j1;
}
