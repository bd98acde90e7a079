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
// upward recurrence, which is stable for Y. No table is allocated: the pass
// keeps the values it needs and rescales when the unnormalised values grow.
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

#include "model/hooks.h"
#include "platform/runerror.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEuler = 0.57721566490153286061;
constexpr double kBig = 1e250;
constexpr double kSmall = 1e-250;

// Gamma(1 + t), t >= 0, by the Lanczos approximation (g = 7, nine terms;
// relative error about 1E-15), used where GAM's 3E-7 would limit accuracy.
double gamma1p(double t) {
    static const double c[9] = {0.99999999999980993,  676.5203681218851,   -1259.1392167224028,
                                771.32342877765313,   -176.61502916214059, 12.507343278686905,
                                -0.13857109526572012, 9.9843695780195716e-6, 1.5056327351493116e-7};
    const double z = t;  // Gamma(z + 1)
    double s = c[0];
    for (int i = 1; i < 9; ++i) s += c[i] / (z + i);
    const double w = z + 7.5;
    return std::sqrt(2.0 * kPi) * std::pow(w, z + 0.5) * std::exp(-w) * s;
}

// Result of one backward pass over the orders f + k.
struct Pass {
    double jn = 0, jn1 = 0;   // J_{f+j}, J_{f+j+1}
    double j0 = 0, j1 = 0;    // J_f, J_{f+1}
    double s0 = 0, s1 = 0;    // Neumann sums for Y_0 and Y_1 (integer pass only)
};

// Miller pass for 0 <= f < 1, order f + j, x > 0.
Pass miller(double f, int j, double x) {
    const double base = std::max(static_cast<double>(j) + f, x);
    int n = static_cast<int>(base + 12.0 * std::cbrt(base) + 25.0);
    if (n < j + 2) n = j + 2;
    if (n % 2) ++n;  // top index even so that every even order enters the sum

    // Weights of the sum rule for even k = 2m: w_0 = 1, w_m = (f + 2m) g_m with
    // g_m = Gamma(f + m)/(m! Gamma(1 + f)); g_1 = 1, g_{m+1} = g_m (f + m)/(m + 1).
    // Walked downwards from the top: g_{m-1} = g_m m/(f + m - 1).
    const int mtop = n / 2;
    double g = 1.0;
    for (int m = 1; m < mtop; ++m) g *= (f + m) / (m + 1);

    Pass r;
    double pk1 = 0.0;  // p_{k+1}
    double pk = 1e-30; // p_k, k = n
    double sum = (f + 2.0 * mtop) * g * pk;
    int m = mtop;
    const bool integer = (f == 0.0);
    if (integer) {
        r.s0 = ((mtop % 2) ? -1.0 : 1.0) * pk / mtop;
    }
    for (int k = n; k >= 1; --k) {
        const double pm = 2.0 * (f + k) / x * pk - pk1;  // p_{k-1}
        pk1 = pk;
        pk = pm;
        const int km = k - 1;
        if (km == j + 1) r.jn1 = pk;
        if (km == j) r.jn = pk;
        if (km == 1) r.j1 = pk;
        if (integer && (km % 2) == 1 && km >= 3) {
            const int q = (km - 1) / 2;  // odd order 2q + 1
            r.s1 += ((q % 2) ? -1.0 : 1.0) * (2.0 * q + 1.0) * pk / (static_cast<double>(q) * (q + 1));
        }
        if ((km % 2) == 0) {
            if (m > 1) g *= m / (f + m - 1.0);
            --m;
            if (km == 0) {
                sum += pk;
            } else {
                sum += (f + km) * g * pk;
                if (integer) r.s0 += (((km / 2) % 2) ? -1.0 : 1.0) * pk / (km / 2);
            }
        }
        if (std::fabs(pk) > kBig) {
            pk *= kSmall; pk1 *= kSmall; sum *= kSmall;
            r.jn *= kSmall; r.jn1 *= kSmall; r.j1 *= kSmall;
            r.s0 *= kSmall; r.s1 *= kSmall;
        }
    }
    r.j0 = pk;
    const double scale = (integer ? 1.0 : std::pow(0.5 * x, f) / gamma1p(f)) / sum;
    r.jn *= scale; r.jn1 *= scale; r.j0 *= scale; r.j1 *= scale;
    r.s0 *= scale; r.s1 *= scale;
    if (j == 0) { r.jn = r.j0; r.jn1 = r.j1; }
    return r;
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
            case 1: q += term; break;
            case 2: p -= term; break;
            case 3: q -= term; break;
            default: p += term; break;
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
            j0 = j1; j1 = j2; y0 = y1; y1 = y2;
        }
        jn = j0; jn1 = j1; yn = y0; yn1 = y1;
        return;
    }
    if (isint) {
        const Pass p = miller(0.0, n, x);
        jn = p.jn;
        jn1 = p.jn1;
        if (!want_y) return;
        const double lg = std::log(0.5 * x) + kEuler;
        double y0 = (2.0 / kPi) * (lg * p.j0 - 2.0 * p.s0);
        double y1 = (2.0 / kPi) * (-p.j0 / x + (lg - 1.0) * p.j1 - p.s1);
        for (int k = 1; k <= n; ++k) {
            const double y2 = 2.0 * k / x * y1 - y0;
            y0 = y1;
            y1 = y2;
        }
        yn = y0;
        yn1 = y1;
        return;
    }
    const int j = static_cast<int>(std::floor(nu));
    const double f = nu - j;
    const Pass p = miller(f, j, x);
    jn = p.jn;
    jn1 = p.jn1;
    if (!want_y) return;
    const double gq = 1.0 - f;
    const Pass q = miller(gq, 0, x);
    const double jmf = 2.0 * gq / x * q.j0 - q.j1;      // J_{-f}
    const double jmf1 = -2.0 * f / x * jmf - q.j0;       // J_{-f-1}
    const double cf = std::cos(f * kPi), sf = std::sin(f * kPi);
    double y0 = (p.j0 * cf - jmf) / sf;                  // Y_f
    double y1 = (p.j1 * cf + jmf1) / sf;                 // Y_{f+1}
    for (int k = 1; k <= j; ++k) {
        const double y2 = 2.0 * (f + k) / x * y1 - y0;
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
    if (!(x > 0.0) || n < 0) raise_error(rterr::ILLEGAL_FUNCTION_CALL, "BJYN needs x > 0 and n >= 0");
    double j1, y1;
    jy_pos(static_cast<double>(n), x, true, J, j1, Y, y1);
}

double GAM(double t) {
    // Abramowitz and Stegun 6.1.36, |error| <= 3E-7 on 0 <= t <= 1.
    return 1.0 + t * (-0.577191652 + t * (0.988205891 + t * (-0.897056937 + t * (0.918206857 +
           t * (-0.756704078 + t * (0.482199394 + t * (-0.193527818 + t * 0.035868343)))))));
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
    if (!(x > 0.0) || nu < 0.0) raise_error(rterr::ILLEGAL_FUNCTION_CALL, "BESSELJY needs x > 0, nu >= 0");
    double j1, y1;
    jy_pos(nu, x, true, J, j1, Y, y1);
    int n = 0;
    const double order = integer_order(nu, n) ? n : nu;
    DJ = order / x * J - j1;
    DY = order / x * Y - y1;
}

void BESSELJ(double nu, double x, double& J, double& DJ) {
    if (x < 0.0 || nu < 0.0) raise_error(rterr::ILLEGAL_FUNCTION_CALL, "BESSELJ needs x >= 0, nu >= 0");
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
