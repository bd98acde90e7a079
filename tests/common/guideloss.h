// Textbook closed forms of the wall attenuation of a rectangular guide, for
// the tests that check the program's values where they are shown (Collin,
// Field Theory of Guided Waves 5.2; Balanis, Advanced Engineering
// Electromagnetics 8.2). Written once here, independently of the model.
#pragma once

#include <cmath>

namespace guideloss {

inline constexpr double PI = 3.141592653589793;
inline constexpr double MU0 = 4E-7 * PI;
inline constexpr double EPS0 = 8.854187818E-12;

// Surface resistance of a non-magnetic wall of conductivity sigma at f.
inline double rs(double f, double sigma) {
    return std::sqrt(2 * PI * f * MU0 / (2 * sigma));
}

// alpha_c in Np/m of TE_mn (te) or TM_mn of an a x b guide (m along x, a
// and b in metres) at f, filled with eps_r (mu_r 1), walls of sigma.
inline double rect_alpha_c(bool te, int m, int n, double a, double b, double f, double sigma,
                           double epsr = 1.0) {
    const double eps = EPS0 * epsr, eta = std::sqrt(MU0 / eps);
    const double kc = std::hypot(m * PI / a, n * PI / b);
    const double fc = kc / (2 * PI * std::sqrt(MU0 * eps));
    const double r2 = (fc / f) * (fc / f), sq = std::sqrt(1 - r2), R = rs(f, sigma);
    const double ba = b / a;
    if (!te)
        return 2 * R / (b * eta * sq) * (m * m * ba * ba * ba + n * n) / (ba * ba * m * m + n * n);
    if (n == 0) return R / (b * eta * sq) * (1 + 2 * ba * r2);
    if (m == 0) return R / (a * eta * sq) * (1 + 2 * a / b * r2);
    return 2 * R / (b * eta * sq) *
           ((1 + ba) * r2 + (1 - r2) * ba * (ba * m * m + n * n) / (ba * ba * m * m + n * n));
}

}  // namespace guideloss
