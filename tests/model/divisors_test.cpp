// The normalising divisors MAXDE and MAXDH against the closed forms of the
// mode fields, worked out here from the mode's own numbers: the rectangular
// family by its formulas, the circular families by a radial scan of the
// field magnitudes written out with the standard library's Bessel functions
// (not the model's), all trigonometric factors set to 1.
//
// A divisor that is off by a constant factor (an eps where a mu belongs, a
// missing omega mu eps) leaves every plotted pattern the same shape and the
// plots blank, so only these values catch it.
#include <algorithm>
#include <cmath>
#include <string>

#include "model/fields.h"
#include "model/freq.h"
#include "model_fixture.h"

namespace {

class DivisorTest : public ModelTest {
protected:
    // One mode with the geometry's defaults, its cutoff and wave quantities.
    void mode(int kind, const char* kvt, bool te, int m = -1, int n = -1) {
        CTYPE = static_cast<uint8_t>(kind);
        SETDEFAULTS();
        KVT = kvt;
        TEMODE = te ? 2 : 1;
        TMMODE = te ? 1 : 2;
        if (m >= 0) M = static_cast<int16_t>(m);
        if (n >= 0) NM = static_cast<int16_t>(n);
        CUTOFF();
        DERIVEDQUANTITIES();
    }
};

struct Expected {
    double e, h;
};

// Derivative of a Bessel function from its order and the next order up:
// Z'_v(x) = v Z_v(x) / x - Z_{v+1}(x), for J and Y alike.
double dj(double v, double x) {
    return v * std::cyl_bessel_j(v, x) / x - std::cyl_bessel_j(v + 1, x);
}
double dy(double v, double x) {
    return v * std::cyl_neumann(v, x) / x - std::cyl_neumann(v + 1, x);
}

// The divisors the current parameters must give.
Expected expected() {
    const bool te = TEMODE == 2, cavity = KVT == "CV";
    const double mu = MU, eps = EPS, f = F;
    const double pi = 3.14159265358979323846;
    const double omgue = mu * 2 * pi * f * eps;  // omega mu eps
    const double k = 2 * pi * f * std::sqrt(mu * eps);
    const double a = ACM / 100.0, b = BCM / 100.0, c = CCM / 100.0;
    if (CTYPE == 2) {
        const double bx = M * pi / a, by = NM * pi / b, w = bx * bx + by * by;
        const double kz = cavity ? LM * pi / c : std::sqrt(k * k - w);
        // Transverse parts with |beta_x|, |beta_y| and k_z; the longitudinal
        // part carries k_c^2 = w (the cavity's too, as div E = 0 and
        // div H = 0 demand of the standing wave).
        const double big = std::sqrt(w * w + kz * kz * w) / omgue;
        return te ? Expected{std::sqrt(w) / eps, big} : Expected{big, std::sqrt(w) / mu};
    }
    const bool cored = CTYPE == 4 || CTYPE == 6 || CTYPE == 8;
    const double nu = (CTYPE == 3 || CTYPE == 4) ? M : 180.0 * P / SPHI0D;
    const double kc = XMN / (cored ? b : a);
    const double kz = cavity ? LM * pi / c : std::sqrt(k * k - kc * kc);
    const double K = kz / omgue;
    double q = 0.0;  // Y/J (TM) or Y'/J' (TE) at the outer wall
    if (cored)
        q = te ? dy(nu, kc * b) / dj(nu, kc * b)
               : std::cyl_neumann(nu, kc * b) / std::cyl_bessel_j(nu, kc * b);
    // Scan points: N = 2 int(NDIM / 2) from the axis (left out: the field of
    // an order below 1 is singular there) or from the core to the outer wall.
    const int n = 2 * (NDIM / 2);
    const double h = cored ? (b - a) / (n - 1) : a / (n - 1);
    double e2 = 0.0, h2 = 0.0;
    for (int i = cored ? 1 : 2; i <= n; ++i) {
        const double r = (cored ? a : 0.0) + (i - 1) * h, x = kc * r;
        double z, dz;  // the radial function and its derivative
        if (cored) {
            z = std::cyl_neumann(nu, x) - q * std::cyl_bessel_j(nu, x);
            dz = dy(nu, x) - q * dj(nu, x);
        } else {
            z = std::cyl_bessel_j(nu, x);
            dz = dj(nu, x);
        }
        const double lon = kc * kc * z / omgue;
        double es, hs;
        if (te) {
            es = std::pow(nu * z / (r * eps), 2) + std::pow(kc * dz / eps, 2);
            hs = std::pow(kc * K * dz, 2) + std::pow(nu * K * z / r, 2) + lon * lon;
        } else {
            es = std::pow(kc * K * dz, 2) + std::pow(nu * K * z / r, 2) + lon * lon;
            hs = std::pow(nu * z / (r * mu), 2) + std::pow(kc * dz / mu, 2);
        }
        e2 = std::max(e2, es);
        h2 = std::max(h2, hs);
    }
    return {std::sqrt(e2), std::sqrt(h2)};
}

TEST_F(DivisorTest, EveryFamilyTeAndTmWaveguideAndCavity) {
    const struct {
        int kind, m, n;  // -1: the geometry's default index
    } modes[] = {
        {2, -1, -1}, {2, 1, 0}, {2, 2, 1},  // TE10 and TM21 beside the default 12
        {3, -1, -1}, {3, 0, 1},             // order 0: no azimuthal part
        {4, -1, -1}, {4, 0, 1}, {5, -1, -1}, {6, -1, -1}, {7, -1, -1}, {8, -1, -1},
    };
    for (const auto& md : modes)
        for (const char* kvt : {"WG", "CV"})
            for (bool te : {true, false}) {
                // TM with a zero index does not exist in the rectangular guide.
                if (md.kind == 2 && !te && (md.m == 0 || md.n == 0)) continue;
                mode(md.kind, kvt, te, md.m, md.n);
                SCOPED_TRACE(testing::Message()
                             << "kind " << md.kind << " " << kvt << (te ? " TE" : " TM")
                             << " m=" << M << " n=" << NM << " p=" << P);
                const Expected want = expected();
                ASSERT_TRUE(std::isfinite(want.e) && want.e > 0) << want.e;
                ASSERT_TRUE(std::isfinite(want.h) && want.h > 0) << want.h;
                MODECONST mc;
                SETUPMODE(mc);
                DIVISORS(mc);
                EXPECT_NEAR(MAXDE / want.e, 1.0, 1e-4) << MAXDE << " vs " << want.e;
                EXPECT_NEAR(MAXDH / want.h, 1.0, 1e-4) << MAXDH << " vs " << want.h;
            }
}

TEST_F(DivisorTest, RectangularTE10) {
    // The guide's worked example: E_y = -(pi / a) sin(pi x / a) / eps at its
    // peak, so MAXDE = (pi / a) / eps.
    mode(2, "WG", true, 1, 0);
    MODECONST mc;
    SETUPMODE(mc);
    DIVISORS(mc);
    const double pa = 3.14159265358979323846 / (ACM / 100.0);
    EXPECT_NEAR(MAXDE / (pa / EPS), 1.0, 1e-6);
    // H: transverse k_z pi / a and longitudinal (pi / a)^2, over omega mu eps.
    const double kz = std::sqrt(std::pow(2 * 3.14159265358979323846 * F * SQEU, 2) - pa * pa);
    EXPECT_NEAR(
        MAXDH / (std::hypot(pa * pa, kz * pa) / (MU * 2 * 3.14159265358979323846 * F * EPS)), 1.0,
        1e-4);
}

}  // namespace
