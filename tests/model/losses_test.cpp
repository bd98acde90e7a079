// Propagation quantities and losses against the textbook closed forms
// (Pozar, Microwave Engineering 3.3, 3.4, 6.3, 6.4; Balanis, Advanced
// Engineering Electromagnetics 8.2, 9.2; Collin, Field Theory of Guided Waves
// 5.2), and every geometry's loss integrals against a second evaluation
// written here: composite Simpson sums on std::cyl_bessel_j and
// std::cyl_neumann (not the model's Bessel routine), with a substitution
// that makes the apex integrands of the sector walls smooth.
#include "model/losses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "model/freq.h"
#include "model/modelist.h"
#include "model/zeros.h"
#include "model_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;
// These two constants enter reference cutoffs checked to 1E-9 relative, so they have to agree with
// the model's own values to about that precision.
constexpr double kMu0 = 4E-7 * kPi;
constexpr double kEps0 = 8.854187818E-12;
constexpr double kCopper = 5.96E7;

// Surface resistance sqrt(omega mu0 / (2 sigma)) of the wall metal in ohms. It takes kMu0 and not
// the filling's permeability, since the current flows in the metal. At 10 GHz and kCopper it is
// about 0.0257.
double rs_of(double f, double sigma) {
    return std::sqrt(2 * kPi * f * kMu0 / (2 * sigma));
}

// Leaves cavity and l alone, so the result describes a guide unless the caller sets them
// afterwards; c is filled in already for the callers that do.
MODESPEC rect(int type, int m, int n, double a, double b) {
    MODESPEC s;
    s.kind = 2;
    s.type = type;
    s.m = m;
    s.n = n;
    s.a = a;
    s.b = b;
    s.c = 0.05;
    return s;
}

MODESPEC circ(int kind, int type, int m, int n, double a, double b = 0) {
    MODESPEC s;
    s.kind = kind;
    s.type = type;
    s.m = m;
    // The angular index goes into both m and p: second_evaluation reads m for kinds 3 and 4 and p
    // for the sector and baffle kinds, so one argument serves them all.
    s.p = m;
    s.n = n;
    s.a = a;
    s.b = b;
    s.c = 0.05;
    return s;
}

// Relative permittivity and permeability; {1, 1} is vacuum.
struct Filling {
    double epsr, mur;
};

class Losses : public ModelTest {};

// ---- guides: alpha_c and alpha_d ------------------------------------------

TEST_F(Losses, RectangularGuideAgreesWithTheGeneralClosedForms) {
    // Balanis (8-?) / Collin 5.2: TE_mn and TM_mn of an a x b guide; m along x.
    struct Case {
        int type, m, n;
        // Lengths in metres and frequency in hertz; each f lies above the cutoff of its filled
        // guide, which keeps the square root of 1 - (fc/f)^2 below real.
        double a, b, f;
        Filling fill;
    } cases[] = {
        {MTTE, 1, 0, 0.02286, 0.01016, 10E9, {1, 1}}, {MTTE, 1, 0, 0.02286, 0.01016, 8E9, {2.1, 1}},
        {MTTE, 0, 1, 0.02286, 0.01016, 16E9, {1, 1}}, {MTTE, 2, 0, 0.04, 0.015, 9E9, {1, 1}},
        {MTTE, 1, 1, 0.02286, 0.01016, 18E9, {1, 1}}, {MTTE, 2, 3, 0.05, 0.03, 22E9, {2.1, 1.5}},
        {MTTM, 1, 1, 0.02286, 0.01016, 18E9, {1, 1}}, {MTTM, 3, 2, 0.05, 0.03, 25E9, {4, 1}},
        {MTTM, 1, 2, 0.01, 0.02, 30E9, {1, 1}},
    };
    for (const auto& c : cases) {
        MATERIAL mat;
        mat.epsr = c.fill.epsr;
        mat.mur = c.fill.mur;
        mat.sigma = kCopper;
        const PROPAGATION p = PROPAGATIONOF(rect(c.type, c.m, c.n, c.a, c.b), mat, c.f);
        // The filling scales both the wave impedance and the cutoff, so mu and eps are used here
        // with their relative factors, unlike in rs_of.
        const double mu = kMu0 * c.fill.mur, eps = kEps0 * c.fill.epsr;
        const double eta = std::sqrt(mu / eps);
        const double kc = std::hypot(c.m * kPi / c.a, c.n * kPi / c.b);
        const double fc = kc / (2 * kPi * std::sqrt(mu * eps));
        // For the first row fc is about 6.557 GHz, so at 10 GHz r2 is about 0.430 and sq about
        // 0.755. Every branch below divides by sq, which is why the loss climbs towards cutoff.
        const double r2 = (fc / c.f) * (fc / c.f), sq = std::sqrt(1 - r2);
        const double Rs = rs_of(c.f, kCopper);
        const double a = c.a, b = c.b, m = c.m, n = c.n;
        double expect;
        if (c.type == MTTM) {
            expect = 2 * Rs / (b * eta * sq) * (m * m * std::pow(b / a, 3) + n * n) /
                     ((b / a) * (b / a) * m * m + n * n);
        } else if (c.n == 0) {
            // TE_m0 needs its own form. Putting n = 0 in the general one below gives 2 (1 + r2
            // b/a) instead of 1 + 2 r2 b/a, because a field constant along y averages to 1 there
            // and not to the 1/2 of a squared cosine. The index m enters through fc alone.
            expect = Rs / (b * eta * sq) * (1 + 2 * b / a * r2);
        } else if (c.m == 0) {
            // The TE_m0 form with a and b exchanged, as the field now varies along y.
            expect = Rs / (a * eta * sq) * (1 + 2 * a / b * r2);
        } else {
            // Holds for both indices nonzero; the two branches above take the other TE modes.
            expect = 2 * Rs / (b * eta * sq) *
                     ((1 + b / a) * r2 + (1 - r2) * (b / a) * ((b / a) * m * m + n * n) /
                                             ((b / a) * (b / a) * m * m + n * n));
        }
        SCOPED_TRACE(testing::Message() << (c.type == MTTE ? "TE" : "TM") << c.m << c.n);
        // Checked before alphac is compared, since that number carries a meaning only with this
        // status. The ASSERT leaves the whole test, so later rows are not run after a failure
        // here.
        ASSERT_EQ(p.wall, WALLVALUE);
        EXPECT_NEAR(p.fc, fc, 1E-9 * fc);
        EXPECT_NEAR(p.alphac, expect, 1E-6 * expect);
        // Pozar (3.83) for TE10 as a second form: Rs (2 b pi^2 + a^3 k^2) / (a^3 b beta k eta).
        if (c.type == MTTE && c.m == 1 && c.n == 0) {
            // Written in k and beta instead of fc/f, so it also guards the reference expression
            // above against a slip. The first two rows reach it, one in vacuum and one filled.
            const double k = 2 * kPi * c.f * std::sqrt(mu * eps), beta = std::sqrt(k * k - kc * kc);
            EXPECT_NEAR(
                p.alphac,
                Rs * (2 * b * kPi * kPi + a * a * a * k * k) / (a * a * a * b * beta * k * eta),
                1E-6 * p.alphac);
        }
    }
}

// The TEM rows have a complete closed form. The TE and TM rows need a Bessel root first, which is
// found here by a scan and bisection and then gives both the cutoff and the loss.
TEST_F(Losses, CircularAndCoaxialGuidesAgreeWithTheClosedForms) {
    struct Case {
        int kind, type, m, n;
        // For kind 3, a is the guide radius and b stays 0; for kind 4, a is the inner and b the
        // outer radius.
        double a, b, f;
        Filling fill;
    } cases[] = {
        {3, MTTE, 1, 1, 0.01, 0, 12E9, {1, 1}},
        {3, MTTE, 0, 1, 0.01, 0, 25E9, {1, 1}},
        {3, MTTE, 0, 1, 0.01, 0, 60E9, {1, 1}},
        {3, MTTE, 2, 2, 0.02, 0, 30E9, {2.1, 1}},
        {3, MTTM, 0, 1, 0.01, 0, 15E9, {1, 1}},
        {3, MTTM, 1, 2, 0.015, 0, 30E9, {1, 3}},
        {4, MTTEM, 0, 0, 0.001, 0.0035, 3E9, {1, 1}},
        {4, MTTEM, 0, 0, 0.0005, 0.002, 1E9, {2.1, 1}},
    };
    // Carries the TE01 loss from the 25 GHz row to the 60 GHz row. The lower frequency has to come
    // first in the table, or the later comparison would be made against 0.
    double te01_low = 0;
    for (const auto& c : cases) {
        MATERIAL mat;
        mat.epsr = c.fill.epsr;
        mat.mur = c.fill.mur;
        mat.sigma = kCopper;
        const PROPAGATION p = PROPAGATIONOF(circ(c.kind, c.type, c.m, c.n, c.a, c.b), mat, c.f);
        const double mu = kMu0 * c.fill.mur, eps = kEps0 * c.fill.epsr;
        const double eta = std::sqrt(mu / eps), Rs = rs_of(c.f, kCopper);
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.type << c.m << c.n);
        ASSERT_EQ(p.wall, WALLVALUE);
        double expect;
        if (c.type == MTTEM) {
            // Both conductors carry the same total current, so each adds a loss in proportion to 1
            // / radius, the thinner inner one the most.
            expect = Rs * (1 / c.a + 1 / c.b) / (2 * eta * std::log(c.b / c.a));
            // For the first coaxial row ln 3.5 is about 1.253, which gives about 75.1 ohms.
            EXPECT_NEAR(p.z0, eta * std::log(c.b / c.a) / (2 * kPi), 1E-9 * p.z0);
        } else {
            // Roots from std::cyl_bessel_j by bisection, not the model's finder.
            const bool te = c.type == MTTE;
            // The function whose zeros are kc a: J_m for TM, where E_z vanishes on the wall, and
            // J'_m for TE. Order 0 uses J'_0 = -J_1, because the general difference would ask
            // std::cyl_bessel_j for order -1, outside its domain.
            auto g = [&](double x) {
                if (!te) return std::cyl_bessel_j(c.m, x);
                return c.m == 0
                           ? -std::cyl_bessel_j(1, x)
                           : 0.5 * (std::cyl_bessel_j(c.m - 1, x) - std::cyl_bessel_j(c.m + 1, x));
            };
            int found = 0;
            // The scan starts at 0.5 to pass over the zero at x = 0 that some of these functions
            // have and that is no mode. The smallest root wanted is that of J'_1 near 1.841,
            // caught between 1.84 and 1.85.
            double x = 0.5, root = 0;
            for (double prev = g(0.5); found < c.n; x += 0.01) {
                const double cur = g(x + 0.01);
                if (prev * cur < 0) {
                    double lo = x, hi = x + 0.01;
                    // The bracket of 0.01 shrinks to the spacing of doubles after about 50
                    // halvings; the remaining passes change nothing that matters.
                    for (int i = 0; i < 200; ++i) {
                        // The half that keeps the sign change is retained. The <= moves hi when
                        // mid hits the root exactly, so the root stays inside the bracket.
                        const double mid = 0.5 * (lo + hi);
                        (g(lo) * g(mid) <= 0 ? hi : lo) = mid;
                    }
                    root = 0.5 * (lo + hi);
                    ++found;
                }
                prev = cur;
            }
            const double fc = root / c.a / (2 * kPi * std::sqrt(mu * eps));
            EXPECT_NEAR(p.fc, fc, 1E-9 * fc);
            const double r2 = (fc / c.f) * (fc / c.f), sq = std::sqrt(1 - r2);
            // With m = 0 the second term vanishes and r2 / sq is left, times the square root of f
            // from Rs: that product falls as f grows. With m of 1 or more the constant term wins
            // in the end and the loss rises again.
            expect = te ? Rs / (c.a * eta * sq) * (r2 + c.m * c.m / (root * root - c.m * c.m))
                        : Rs / (c.a * eta * sq);
            // Comparing doubles with == works here because both sides come from the same literal,
            // unchanged through the table.
            if (te && c.m == 0 && c.f == 25E9) te01_low = p.alphac;
            if (te && c.m == 0 && c.f == 60E9) {
                EXPECT_LT(p.alphac, te01_low);  // TE01's attenuation falls with frequency
            }
        }
        EXPECT_NEAR(p.alphac, expect, 1E-6 * expect);
    }
}

TEST_F(Losses, FillingLossesAndThePropagationQuantities) {
    // alpha_d = k^2 tan d / (2 beta) (TE, TM) and k tan d / 2 (TEM); the
    // filled wave number, lambda_g, v_p v_g = 1/(mu eps), Z_TE and Z_TM.
    MATERIAL mat;
    // No sigma is set in this material. That is what makes the wall status WALLPERFECT and alphac
    // exactly 0 below, and leaves the dielectric loss by itself.
    mat.epsr = 2.08;
    mat.mur = 1.0;
    mat.tand = 4E-4;
    for (int type : {MTTE, MTTM}) {
        const MODESPEC s = rect(type, 1, 1, 0.02286, 0.01016);
        // The mode cuts off near 16.1 GHz in vacuum but near 11.2 GHz in this filling, so 14 GHz
        // propagates only if the filling reaches the cutoff.
        const PROPAGATION p = PROPAGATIONOF(s, mat, 14E9);
        const double mu = kMu0, eps = kEps0 * 2.08, k = 2 * kPi * 14E9 * std::sqrt(mu * eps);
        const double kc = std::hypot(kPi / 0.02286, kPi / 0.01016);
        const double beta = std::sqrt(k * k - kc * kc), eta = std::sqrt(mu / eps);
        const double fc = kc / (2 * kPi * std::sqrt(mu * eps));
        ASSERT_TRUE(p.propagates);
        EXPECT_NEAR(p.beta, beta, 1E-9 * beta);
        EXPECT_NEAR(p.lambdag, 2 * kPi / beta, 1E-9 * p.lambdag);
        EXPECT_NEAR(p.vp * p.vg, 1 / (mu * eps), 1E-9 / (mu * eps));
        EXPECT_NEAR(p.alphad, k * k * 4E-4 / (2 * beta), 1E-9 * p.alphad);
        const double root = std::sqrt(1 - (fc / 14E9) * (fc / 14E9));
        // The root is about 0.60 and eta about 261 ohms, so Z_TE is near 435 and Z_TM near 157:
        // one lies above the filling's impedance, the other below by the same factor.
        EXPECT_NEAR(p.zw, type == MTTE ? eta / root : eta * root, 1E-9 * p.zw);
        EXPECT_EQ(p.wall, WALLPERFECT);
        EXPECT_EQ(p.alphac, 0.0);
    }
    const PROPAGATION tem = PROPAGATIONOF(circ(4, MTTEM, 0, 0, 0.001, 0.0035), mat, 3E9);
    const double k = 2 * kPi * 3E9 * std::sqrt(kMu0 * kEps0 * 2.08);
    EXPECT_NEAR(tem.alphad, k * 4E-4 / 2, 1E-9 * tem.alphad);
    // The tolerance is absolute, 1 m/s on a velocity of about 2.08E8.
    EXPECT_NEAR(tem.vp, 1 / std::sqrt(kMu0 * kEps0 * 2.08), 1.0);
    // Below cutoff: the decay constant sqrt(kc^2 - k^2), no phase constant.
    const PROPAGATION off = PROPAGATIONOF(rect(MTTE, 1, 0, 0.02286, 0.01016), MATERIAL{}, 5E9);
    // The cutoff is about 6.56 GHz. At 5 GHz kc is about 137.4 and k0 about 104.8 per metre, so
    // the decay constant is about 88.9 per metre.
    const double k0 = 2 * kPi * 5E9 * std::sqrt(kMu0 * kEps0);
    EXPECT_FALSE(off.propagates);
    EXPECT_NEAR(off.alpha, std::sqrt(std::pow(kPi / 0.02286, 2) - k0 * k0), 1E-6);
    EXPECT_EQ(off.beta, 0.0);
}

TEST_F(Losses, CutoffScalesWithTheFilling) {
    // f_c of every kind falls as 1 / sqrt(eps_r mu_r).
    for (int kind = 2; kind <= 8; ++kind) {
        MODESPEC s = kind == 2 ? rect(MTTE, 1, 0, 0.02, 0.01) : circ(kind, MTTM, 1, 1, 0.01, 0.02);
        if (kind == 4 || kind >= 6) s.a = 0.005;
        // Kinds 5 and 6 get a 120 degree sector, so p = 1 gives the order 180 / 120 = 1.5; with
        // 360 degrees the baffle kinds get 1/2.
        s.sphi0d = kind == 5 || kind == 6 ? 120 : 360;
        MATERIAL filled;
        filled.epsr = 4.0;
        filled.mur = 2.25;
        const double f0 = PROPAGATIONOF(s, MATERIAL{}, 1E9).fc;
        // sqrt(4 x 2.25) = 3. Using both a permittivity and a permeability other than 1 shows a
        // factor missing from either.
        EXPECT_NEAR(PROPAGATIONOF(s, filled, 1E9).fc, f0 / 3.0, 1E-9 * f0) << kind;
    }
}

// ---- cavities: Q ------------------------------------------------------------

TEST_F(Losses, CavityQualityFactorsAgreeWithTheClosedForms) {
    // Rectangular TE10l (Pozar 6.46): Qc = (k a d)^3 b eta / (2 pi^2 Rs) /
    // (2 l^2 a^3 b + 2 b d^3 + l^2 a^3 d + a d^3).
    for (int l : {1, 2, 3}) {
        MODESPEC s = rect(MTTE, 1, 0, 0.04755, 0.02215);
        s.cavity = true;
        s.l = l;
        s.c = 0.05;
        MATERIAL mat;
        mat.sigma = kCopper;
        // The 1E9 is not the frequency of operation: a cavity is judged at its own resonance, so
        // the reference below takes Rs at f0, about 4.35 GHz for l = 1.
        const PROPAGATION p = PROPAGATIONOF(s, mat, 1E9);
        const double a = s.a, b = s.b, d = s.c, eta = std::sqrt(kMu0 / kEps0);
        const double k = std::hypot(kPi / a, l * kPi / d);
        const double f0 = k / (2 * kPi * std::sqrt(kMu0 * kEps0));
        const double Rs = rs_of(f0, kCopper);
        const double q =
            std::pow(k * a * d, 3) * b * eta / (2 * kPi * kPi * Rs) /
            (2 * l * l * a * a * a * b + 2 * b * d * d * d + l * l * a * a * a * d + a * d * d * d);
        ASSERT_EQ(p.wall, WALLVALUE);
        EXPECT_NEAR(p.fc, f0, 1E-9 * f0);
        EXPECT_NEAR(p.qc, q, 1E-6 * q) << l;
        // With no loss tangent the wall loss stands alone and the total Q equals Qc.
        EXPECT_NEAR(p.q, q, 1E-6 * q);
        EXPECT_NEAR(p.bandwidth, f0 / q, 1E-6 * f0 / q);
    }
    // Circular TM010: Qc = eta x01 / (2 Rs (1 + a/d)); TE011 (Pozar 6.51 with
    // n = 0): Qc = (ka)^3 eta a d / (4 p'^2 Rs) / (a d / 2 + (beta a^2 / p')^2).
    const double x01 = ZBS(0, 1), p01 = ZDBS(0, 1);
    // Two lengths change the end plates' share of the TM010 loss: 1 + a/d is 2.5 for the first and
    // 1.5 for the second, while its resonance does not depend on d.
    for (double d : {0.01, 0.03}) {
        const double a = 0.015, eta = std::sqrt(kMu0 / kEps0);
        MATERIAL mat;
        mat.sigma = kCopper;
        MODESPEC tm = circ(3, MTTM, 0, 1, a);
        tm.cavity = true;
        tm.l = 0;
        tm.c = d;
        const PROPAGATION ptm = PROPAGATIONOF(tm, mat, 1E9);
        const double ftm = x01 / a / (2 * kPi * std::sqrt(kMu0 * kEps0));
        const double qtm = eta * x01 / (2 * rs_of(ftm, kCopper) * (1 + a / d));
        EXPECT_NEAR(ptm.qc, qtm, 1E-6 * qtm) << d;
        MODESPEC te = circ(3, MTTE, 0, 1, a);
        te.cavity = true;
        te.l = 1;
        te.c = d;
        const PROPAGATION pte = PROPAGATIONOF(te, mat, 1E9);
        // For TE011 the length does enter the resonance, through beta = pi / d, so fte and Rs are
        // worked out anew for each d.
        const double beta = kPi / d, k = std::hypot(p01 / a, beta);
        const double fte = k / (2 * kPi * std::sqrt(kMu0 * kEps0)), Rs = rs_of(fte, kCopper);
        const double qte = std::pow(k * a, 3) * eta * a * d / (4 * p01 * p01 * Rs) /
                           (a * d / 2 + std::pow(beta * a * a / p01, 2));
        EXPECT_NEAR(pte.qc, qte, 1E-6 * qte) << d;
    }
    // Qd = 1 / tan d, and 1/Q = 1/Qc + 1/Qd.
    MODESPEC s = rect(MTTE, 1, 0, 0.02286, 0.01016);
    s.cavity = true;
    s.l = 1;
    MATERIAL lossy;
    lossy.tand = 2E-3;
    lossy.sigma = kCopper;
    const PROPAGATION p = PROPAGATIONOF(s, lossy, 1E9);
    EXPECT_NEAR(p.qd, 500.0, 1E-9);
    // Losses add, so the reciprocals do; the tolerance is absolute and applies to 1/Q.
    EXPECT_NEAR(1 / p.q, 1 / p.qc + 1 / p.qd, 1E-12);
}

// ---- every geometry against a second evaluation -------------------------------

// Composite Simpson on [0, 1] of g, with n (even) intervals.
double simpson(const std::function<double(double)>& g, int n) {
    // The ends weigh 1, odd interior points 4 and even ones 2, times a third of the step 1/n. An
    // odd n would break the pattern.
    double s = g(0) + g(1);
    for (int i = 1; i < n; ++i) s += (i % 2 ? 4 : 2) * g(static_cast<double>(i) / n);
    return s / (3.0 * n);
}

// alpha_c (guide) or Qc (cavity) of a circular-family mode from psi written
// again here: the same power-loss method, other quadrature, other Bessel code.
double second_evaluation(const MODESPEC& s, double kc, double f) {
    const bool te = s.type == MTTE, cored = s.kind == 4 || s.kind == 6 || s.kind == 8;
    // On a full circle the field must repeat after one turn, so the order is the integer m.
    // Between radial walls p half waves fit into the sector: 120 degrees and p = 1 give 1.5, 245
    // degrees give about 0.735, a baffle at 360 degrees 1/2.
    const double nu = (s.kind == 3 || s.kind == 4) ? s.m : 180.0 * s.p / s.sphi0d;
    // J and Y at the core (TM) or their slopes there (TE). Used as crossed weights in R they make
    // R, or its slope, vanish at r = a for whatever kc; kc then has to satisfy the outer wall.
    double jq = 0, yq = 0;
    if (cored) {
        const double x = kc * s.a;
        // J'_v = (v/x) J_v - J_{v+1} (Abramowitz and Stegun 9.1.27), and the same for Y.
        jq = te ? nu / x * std::cyl_bessel_j(nu, x) - std::cyl_bessel_j(nu + 1, x)
                : std::cyl_bessel_j(nu, x);
        yq = te ? nu / x * std::cyl_neumann(nu, x) - std::cyl_neumann(nu + 1, x)
                : std::cyl_neumann(nu, x);
    }
    auto R = [&](double r) {
        const double x = kc * r;
        return cored ? std::cyl_bessel_j(nu, x) * yq - std::cyl_neumann(nu, x) * jq
                     : std::cyl_bessel_j(nu, x);
    };
    // The derivative with respect to r, not x, hence the leading kc. It divides by x, so r = 0
    // must not be passed in.
    auto dR = [&](double r) {
        const double x = kc * r;
        const double dj = nu / x * std::cyl_bessel_j(nu, x) - std::cyl_bessel_j(nu + 1, x);
        const double dy = nu / x * std::cyl_neumann(nu, x) - std::cyl_neumann(nu + 1, x);
        return kc * (cored ? dj * yq - dy * jq : dj);
    };
    const double r0 = cored ? s.a : 0, r1 = cored ? s.b : s.a;
    // r = r0 + (r1 - r0) t^k; k = 3 / (2 nu - 1) smooths r^(2 nu - 2) at the apex.
    const double kexp = (!cored && nu > 0.5 && nu < 1) ? 3.0 / (2 * nu - 1) : 1.0;
    // Integrates h over the radius through r = r0 + (r1 - r0) t^k. For the order 0.735, k is about
    // 6.39, and r^(2 nu - 2) dr turns into t^2 dt, which Simpson handles well.
    auto radial = [&](const std::function<double(double)>& h) {
        return (r1 - r0) * simpson(
                               [&](double t) {
                                   if (t == 0) {
                                       if (kexp > 1) return 0.0;  // t^2 at the apex
                                       // With k = 1 the integrands can divide by r or by x, which
                                       // at t = 0 would give 0/0; a tiny radius stands in for the
                                       // limit.
                                       t = 1E-12;                 // the limit at r = 0
                                   }
                                   const double r = r0 + (r1 - r0) * std::pow(t, kexp);
                                   // The factor k t^(k-1) is the rest of dr/dt; the length r1 - r0
                                   // stands outside the sum.
                                   return h(r) * kexp * std::pow(t, kexp - 1);
                               },
                               20000);
    };
    const double phi0 = (s.kind == 3 || s.kind == 4) ? 2 * kPi : s.sphi0d * kPi / 180;
    // Integrals over the angle of the squared angular factor and of its squared derivative. A
    // squared sine or cosine averages 1/2 over whole half waves, but order 0 is constant and
    // averages 1.
    const double Ic = nu == 0 ? phi0 : phi0 / 2, Id = nu * nu * phi0 / 2;
    const double A = Ic * radial([&](double r) { return R(r) * R(r) * r; });
    // Integrals along the wall contour: B0 of psi squared, B1 of its squared derivative along the
    // wall, Bn of its squared derivative normal to it. TE losses use the first two, TM losses the
    // last.
    double B0 = 0, B1 = 0, Bn = 0;
    // The curved walls: the outer one, and the core if there is one, with -1 marking its absence.
    for (double rho : {r1, cored ? r0 : -1.0}) {
        if (rho < 0) continue;
        B0 += rho * R(rho) * R(rho) * Ic;
        B1 += R(rho) * R(rho) / rho * Id;
        Bn += rho * dR(rho) * dR(rho) * Ic;
    }
    // Two flat radial walls, or the two faces of a baffle, hence the factor 2. The roles swap
    // against the curved walls: here the derivative along the wall is dR/dr and the normal one is
    // nu R / r.
    if (s.kind >= 5) {
        B0 += 2 * radial([&](double r) { return R(r) * R(r); });
        B1 += 2 * radial([&](double r) { return dR(r) * dR(r); });
        Bn += 2 * radial([&](double r) { return nu * nu * R(r) * R(r) / (r * r); });
    }
    const double mu = kMu0, eps = kEps0, kz = s.cavity ? s.l * kPi / s.c : 0;
    // A cavity replaces the caller's f by its resonance, so f matters for guides alone.
    const double fr = s.cavity ? std::hypot(kc, kz) / (2 * kPi * std::sqrt(mu * eps)) : f;
    const double w = 2 * kPi * fr, Rs = rs_of(fr, kCopper), kc2 = kc * kc;
    if (!s.cavity) {
        const double k = w * std::sqrt(mu * eps), beta = std::sqrt(k * k - kc2);
        // Wall loss per length over twice the power carried. H_z gives B0 and the transverse field
        // beta / kc^2 times grad psi gives B1. The integral of grad psi squared equals kc^2 A,
        // which leaves A as the only area integral needed.
        if (te) return Rs / 2 * (B0 + beta * beta / (kc2 * kc2) * B1) / (w * mu * beta / kc2 * A);
        return Rs / 2 * (w * eps / kc2) * (w * eps / kc2) * Bn / (w * eps * beta / kc2 * A);
    }
    const double c = s.c;
    if (te) {
        // The side walls take c/2 from the squared sine along z. The second term is the two end
        // plates, where the transverse H is at its maximum.
        const double loss =
            Rs / 2 * (B0 + kz * kz / (kc2 * kc2) * B1) * c / 2 + Rs * kz * kz / kc2 * A;
        return w * mu * c * (kc2 + kz * kz) * A / (4 * kc2) / loss;
    }
    // Mean of the squared cosine along z: 1/2, but 1 when l = 0 and the field does not vary with
    // z.
    const double g = s.l == 0 ? 1 : 0.5;
    const double loss =
        Rs / 2 * (w * eps / kc2) * (w * eps / kc2) * Bn * c * g + Rs * w * w * eps * eps / kc2 * A;
    // Omega times the stored energy, taken at the instant when all of it is magnetic, over the
    // dissipated power.
    return w * mu * w * w * eps * eps * A * c * g / (2 * kc2) / loss;
}

// The rows avoid order 1/2 without a core, where the integrals diverge: the kind 7 rows have p = 2
// and 3, orders 1 and 1.5. Kind 8 may use p = 1 because its core keeps the radius away from 0.
TEST_F(Losses, EveryGeometryAgreesWithASecondEvaluation) {
    struct Case {
        int kind, type, m, n;
        double sphi0d;
        bool cavity;
        int l;
    } cases[] = {
        {3, MTTE, 1, 1, 360, false, 0}, {3, MTTM, 2, 1, 360, true, 1},
        {4, MTTE, 1, 1, 360, false, 0}, {4, MTTM, 0, 1, 360, true, 0},
        {5, MTTE, 1, 1, 245, false, 0}, {5, MTTM, 1, 2, 245, false, 0},
        {5, MTTE, 0, 1, 300, true, 1},  {5, MTTM, 2, 1, 120, true, 2},
        {6, MTTE, 1, 1, 120, false, 0}, {6, MTTM, 1, 2, 300, true, 1},
        {7, MTTE, 2, 1, 360, false, 0}, {7, MTTM, 3, 1, 360, true, 1},
        {8, MTTE, 1, 1, 360, false, 0}, {8, MTTM, 1, 2, 360, true, 1},
    };
    for (const auto& c : cases) {
        // With a core, a is the inner radius and must stay under b = 0.02. Kinds 3, 5 and 7 have
        // none, and there a is the outer radius and b goes unused.
        MODESPEC s =
            circ(c.kind, c.type, c.m, c.n, c.kind == 4 || c.kind >= 6 ? 0.005 : 0.02, 0.02);
        s.sphi0d = c.sphi0d;
        s.cavity = c.cavity;
        s.l = c.l;
        s.c = 0.03;
        MATERIAL mat;
        mat.sigma = kCopper;
        const PROPAGATION first = PROPAGATIONOF(s, MATERIAL{}, 1E9);
        // The first call serves to learn the cutoff; 1.5 times it keeps guides well clear of the
        // loss peak at cutoff.
        const double f = 1.5 * first.fc;
        const PROPAGATION p = PROPAGATIONOF(s, mat, f);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.type == MTTE ? " TE" : " TM")
                                        << c.m << c.n << (c.cavity ? " cavity" : " guide"));
        ASSERT_EQ(p.wall, WALLVALUE);
        // kc is taken from the model, so this compares the loss integrals and not the root
        // finding, which other tests cover for some kinds.
        const double expect = second_evaluation(s, p.kc, f);
        EXPECT_NEAR(c.cavity ? p.qc : p.alphac, expect, 1E-6 * expect);
    }
}

TEST_F(Losses, AKnifeEdgeHasNoFiniteLoss) {
    // Order 1/2 at the free edge of a baffle (kind 7, p = 1) or of a full
    // sector (kind 5 at 360 degrees): unbounded; with a core (kind 8) the
    // baffle ends on the core and the loss is finite.
    MATERIAL mat;
    mat.sigma = kCopper;
    for (int type : {MTTE, MTTM}) {
        // At order 1/2 the squared wall field grows as r^(2 nu - 2) = 1/r towards the edge, whose
        // integral diverges logarithmically. Orders above 1/2 still give a finite value.
        MODESPEC s = circ(7, type, 1, 1, 0.01);
        EXPECT_EQ(PROPAGATIONOF(s, mat, 40E9).wall, WALLKNIFE);
        s.kind = 5;
        EXPECT_EQ(PROPAGATIONOF(s, mat, 40E9).wall, WALLKNIFE);
        s.cavity = true;
        s.l = 1;
        EXPECT_EQ(PROPAGATIONOF(s, mat, 40E9).wall, WALLKNIFE);
        // Q reads 0 when no finite loss exists, so the status has to be looked at before the
        // number is used.
        EXPECT_EQ(PROPAGATIONOF(s, mat, 40E9).q, 0.0);
        MODESPEC cored = circ(8, type, 1, 1, 0.005, 0.02);
        EXPECT_EQ(PROPAGATIONOF(cored, mat, 40E9).wall, WALLVALUE);
    }
    // Near cutoff the perturbation result is not shown.
    const MODESPEC s = rect(MTTE, 1, 0, 0.02286, 0.01016);
    const double fc = PROPAGATIONOF(s, MATERIAL{}, 1E9).fc;
    // A poor conductor makes the loss large, and at fc (1 + 1E-9) the divisor sqrt(1 - (fc/f)^2)
    // is only about 4.5E-5. The same metal at 1.5 fc yields a value, so the frequency and not the
    // metal decides the status.
    mat.sigma = 1E5;
    EXPECT_EQ(PROPAGATIONOF(s, mat, fc * (1 + 1E-9)).wall, WALLNEARCUT);
    EXPECT_EQ(PROPAGATIONOF(s, mat, fc * 1.5).wall, WALLVALUE);
}

TEST(Metals, NamesAreFoundWhateverTheirCase) {
    EXPECT_EQ(METALINDEX("Copper"), 0);
    EXPECT_EQ(METALINDEX("aluminum"), METALINDEX("ALUMINIUM"));
    // Index 0 is a real metal, so callers must compare with -1 to learn that a name is unknown.
    EXPECT_EQ(METALINDEX("tin"), -1);
}

}  // namespace

namespace {

class Filled : public ModelTest {};

// The record's filling reaches the cutoff, the guide wavelength and the
// rectangular kind's z wave number: k = omega sqrt(mu eps) everywhere.
TEST_F(Filled, CutoffAndGuideWavelengthFollowTheFilledWaveNumber) {
    for (int kind : {2, 3}) {
        CTYPE = static_cast<uint8_t>(kind);
        SETDEFAULTS();
        CUTOFF();
        // Kept before the filling is set, since the next CUTOFF overwrites FC.
        const double fc0 = FC;
        SETFILLING(2.25f, 1.0f);
        CUTOFF();
        EXPECT_NEAR(FC, fc0 / 1.5, 1E-6 * fc0) << kind;
        // The vacuum cutoff is 1.5 times the filled one, so the mode propagates and the square
        // root below is real.
        F = static_cast<float>(fc0);  // above the filled cutoff
        DERIVEDQUANTITIES();
        const double k = 2 * kPi * F * std::sqrt(kMu0 * kEps0 * 2.25);
        const double kc = 2 * kPi * FC * std::sqrt(kMu0 * kEps0 * 2.25);
        EXPECT_NEAR(LAMBDAG, 2 * kPi / std::sqrt(k * k - kc * kc), 1E-5 * LAMBDAG) << kind;
        if (kind == 2) {
            EXPECT_NEAR(BETAZ, std::sqrt(k * k - kc * kc), 1E-5 * BETAZ);
        }
        SETFILLING(1.0f, 1.0f);
        // No CUTOFF runs in between, so this shows that SETFILLING itself brings V up to date, and
        // exactly.
        EXPECT_EQ(V, LIGHTSPEED);
    }
}

}  // namespace

namespace {

class FilledFields : public ModelTest {};

// A guide filled with eps_r = 4 at half the frequency has the vacuum guide's
// wave numbers (k = omega sqrt(mu eps) is the same), so its normalised
// fields are the same samples: the fields follow the filled k.
TEST_F(FilledFields, HalfTheFrequencyInAFillingOfFourGivesTheSameFields) {
    for (int kind : {2, 3, 6}) {
        CTYPE = static_cast<uint8_t>(kind);
        SETDEFAULTS();
        CUT1 = 1, CUT2 = 2, CUT3 = 1;  // a longitudinal plane, where k_z shows
        CUTOFF();
        const float f = F;
        CALCEH();
        // Copies, because the second CALCEH writes into the same global grids.
        const Grid2<float> ex = EX, hy = HY;
        SETFILLING(4.0f, 1.0f);
        CUTOFF();
        // sqrt(4) = 2 halves the cutoff as well, so F / FC stays as it was. F is assigned after
        // CUTOFF so that the comparison runs at exactly half the first frequency.
        F = f / 2;
        CALCEH();
        // The loops index the saved grids with the new NX and NY, so a changed size has to stop
        // the test first.
        ASSERT_EQ(EX.UBOUND1(), ex.UBOUND1());
        double worst = 0;
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j)
                worst = std::max({worst, static_cast<double>(std::fabs(EX(i, j) - ex(i, j))),
                                  static_cast<double>(std::fabs(HY(i, j) - hy(i, j)))});
        EXPECT_LT(worst, 1E-5) << kind;
        SETFILLING(1.0f, 1.0f);
    }
}

}  // namespace
