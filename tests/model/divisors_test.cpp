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
#include <map>
#include <string>
#include <utility>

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

// The largest of g(u, v, w) over a box: a grid of 160 x 36 x 36 points,
// then coordinate-wise golden-section searches from the best point until no
// coordinate moves (a different search from the model's, which works on the
// radius alone).
template <class G>
double box_maximum(G g, const double lo[3], const double hi[3]) {
    const int n[3] = {160, 36, 36};
    double best = -1, at[3] = {lo[0], lo[1], lo[2]};
    for (int i = 0; i <= n[0]; ++i)
        for (int j = 0; j <= n[1]; ++j)
            for (int k = 0; k <= n[2]; ++k) {
                const double p[3] = {lo[0] + (hi[0] - lo[0]) * i / n[0],
                                     lo[1] + (hi[1] - lo[1]) * j / n[1],
                                     lo[2] + (hi[2] - lo[2]) * k / n[2]};
                const double v = g(p[0], p[1], p[2]);
                if (v > best) {
                    best = v;
                    std::copy(p, p + 3, at);
                }
            }
    for (int sweep = 0; sweep < 30; ++sweep) {
        const double before = best;
        for (int d = 0; d < 3; ++d) {
            const double step = (hi[d] - lo[d]) / n[d];
            double x0 = std::max(lo[d], at[d] - step), x3 = std::min(hi[d], at[d] + step);
            auto f = [&](double x) {
                double p[3] = {at[0], at[1], at[2]};
                p[d] = x;
                return g(p[0], p[1], p[2]);
            };
            while (x3 - x0 > 1e-12 * (hi[d] - lo[d])) {
                const double x1 = x0 + (x3 - x0) * 0.381966, x2 = x0 + (x3 - x0) * 0.618034;
                (f(x1) < f(x2) ? x0 : x3) = f(x1) < f(x2) ? x1 : x2;
            }
            const double x = 0.5 * (x0 + x3);
            if (f(x) > best) {
                best = f(x);
                at[d] = x;
            }
        }
        if (best <= before * (1 + 1e-15)) break;
    }
    return best;
}

// The peaks of |E| and |H| over the structure and a period that the current
// parameters must give, from the field components written out here (with the
// standard library's Bessel functions), searched over the cross-section and
// the phase along z; the time factor of a cavity's E (or H) is common to all
// its components and reaches 1.
Expected expected() {
    const bool te = TEMODE == 2, cavity = KVT == "CV";
    const double mu = MU, eps = EPS, f = F;
    const double pi = 3.14159265358979323846;
    const double omgue = mu * 2 * pi * f * eps;  // omega mu eps
    const double k = 2 * pi * f * std::sqrt(mu * eps);
    const double a = ACM / 100.0, b = BCM / 100.0, c = CCM / 100.0;
    // Phase along z: a guide's theta - kz z takes every value; a cavity's kz z
    // runs over 0..l pi.
    const double zmax = cavity ? LM * pi : 2 * pi;
    if (CTYPE == 2) {
        const double bx = M * pi / a, by = NM * pi / b, w = bx * bx + by * by;
        const double kz = cavity ? LM * pi / c : std::sqrt(k * k - w);
        // Components at u = beta_x x, v = beta_y y (over 0..pi when the index
        // is not 0) and the z phase t. z factors: a guide's transverse parts go
        // with cos t, its longitudinal ones with sin t; a cavity's transverse E
        // and longitudinal H with sin kz z, its transverse H and longitudinal E
        // with cos kz z.
        auto fields = [&](double u, double v, double t, bool wantE) {
            const double cx = std::cos(u), sx = std::sin(u), cy = std::cos(v), sy = std::sin(v);
            const double et = cavity ? std::sin(t) : std::cos(t),
                         el = cavity ? std::cos(t) : std::sin(t);
            const double ht = std::cos(t), hl = std::sin(t);
            if (te && wantE)
                return std::pow(by * cx * sy * et / eps, 2) + std::pow(bx * sx * cy * et / eps, 2);
            if (te)
                return std::pow(kz * bx * sx * cy * ht / omgue, 2) +
                       std::pow(kz * by * cx * sy * ht / omgue, 2) +
                       std::pow(w * cx * cy * hl / omgue, 2);
            if (wantE)
                return std::pow(bx * kz * cx * sy * et / omgue, 2) +
                       std::pow(by * kz * sx * cy * et / omgue, 2) +
                       std::pow(w * sx * sy * el / omgue, 2);
            return std::pow(by * sx * cy * ht / mu, 2) + std::pow(bx * cx * sy * ht / mu, 2);
        };
        const double lo[3] = {0, 0, 0};
        const double hi[3] = {M ? pi : 0.0, NM ? pi : 0.0, zmax};
        return {std::sqrt(box_maximum(
                    [&](double u, double v, double t) { return fields(u, v, t, true); }, lo, hi)),
                std::sqrt(box_maximum(
                    [&](double u, double v, double t) { return fields(u, v, t, false); }, lo, hi))};
    }
    const bool cored = CTYPE == 4 || CTYPE == 6 || CTYPE == 8;
    const double nu = (CTYPE == 3 || CTYPE == 4) ? M : 180.0 * P / SPHI0D;
    // The root refined here by bisection on the standard library's functions
    // (the stored root has 32 bits; a thin gap's field shape follows the root
    // closely).
    auto rootfn = [&](double x) {
        if (!cored) return te ? dj(nu, x) : std::cyl_bessel_j(nu, x);
        const double xa = x * a / b;
        return te ? dj(nu, xa) * dy(nu, x) - dj(nu, x) * dy(nu, xa)
                  : std::cyl_bessel_j(nu, xa) * std::cyl_neumann(nu, x) -
                        std::cyl_bessel_j(nu, x) * std::cyl_neumann(nu, xa);
    };
    double lo_x = XMN * (1 - 1e-5), hi_x = XMN * (1 + 1e-5);
    if (rootfn(lo_x) * rootfn(hi_x) < 0)
        for (int i = 0; i < 100; ++i) {
            const double mid = 0.5 * (lo_x + hi_x);
            (rootfn(lo_x) * rootfn(mid) <= 0 ? hi_x : lo_x) = mid;
        }
    const double kc = 0.5 * (lo_x + hi_x) / (cored ? b : a);
    const double kz = cavity ? LM * pi / c : std::sqrt(k * k - kc * kc);
    const double K = kz / omgue;
    double q = 0.0;  // Y/J (TM) or Y'/J' (TE) at the outer wall
    if (cored)
        q = te ? dy(nu, kc * b) / dj(nu, kc * b)
               : std::cyl_neumann(nu, kc * b) / std::cyl_bessel_j(nu, kc * b);
    // Radius: from the core, or from a / 100 where an order below 1 makes the
    // field singular on the axis (else from a / 1E7, the limit on the axis).
    const double r0 = cored ? a : (nu > 0 && nu < 1 ? a / 100 : a * 1e-7), r1 = cored ? b : a;
    const double psimax = (CTYPE == 3 || CTYPE == 4) ? 2 * pi : nu * SPHI0D * pi / 180;
    std::map<double, std::pair<double, double>> cache;  // r -> the radial function, its derivative
    auto fields = [&](double r, double psi, double t, bool wantE) {
        auto it = cache.find(r);
        if (it == cache.end()) {
            const double x = kc * r;
            if (cored)
                it = cache
                         .emplace(r, std::make_pair(
                                         std::cyl_neumann(nu, x) - q * std::cyl_bessel_j(nu, x),
                                         dy(nu, x) - q * dj(nu, x)))
                         .first;
            else
                it = cache.emplace(r, std::make_pair(std::cyl_bessel_j(nu, x), dj(nu, x))).first;
        }
        const double z = it->second.first, dz = it->second.second;
        const double cn = std::cos(psi), sn = std::sin(psi);
        // z factors: guide cos t (transverse) and sin t (longitudinal); a
        // cavity's transverse E and longitudinal H go with sin kz z, its
        // transverse H and longitudinal E with cos kz z.
        const double et = cavity ? std::sin(t) : std::cos(t),
                     el = cavity ? std::cos(t) : std::sin(t);
        const double ht = std::cos(t), hl = std::sin(t);
        const double lon = kc * kc * z / omgue;
        if (te) {
            if (wantE)
                return std::pow(nu * z * sn * et / (r * eps), 2) +
                       std::pow(kc * dz * cn * et / eps, 2);
            return std::pow(kc * K * dz * cn * ht, 2) + std::pow(nu * K * z * sn * ht / r, 2) +
                   std::pow(lon * cn * hl, 2);
        }
        if (wantE)
            return std::pow(kc * K * dz * sn * et, 2) + std::pow(nu * K * z * cn * et / r, 2) +
                   std::pow(lon * sn * el, 2);
        return std::pow(nu * z * cn * ht / (r * mu), 2) + std::pow(kc * dz * sn * ht / mu, 2);
    };
    const double lo[3] = {r0, 0, 0};
    const double hi[3] = {r1, psimax, zmax};
    return {std::sqrt(box_maximum(
                [&](double r, double p, double t) { return fields(r, p, t, true); }, lo, hi)),
            std::sqrt(box_maximum(
                [&](double r, double p, double t) { return fields(r, p, t, false); }, lo, hi))};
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
                EXPECT_NEAR(MAXDE / want.e, 1.0, 1e-6) << MAXDE << " vs " << want.e;
                EXPECT_NEAR(MAXDH / want.h, 1.0, 1e-6) << MAXDH << " vs " << want.h;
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
    // H: transverse k_z pi / a and longitudinal (pi / a)^2, over omega mu eps,
    // a quarter period apart, so the peak is the larger of the two.
    const double kz = std::sqrt(std::pow(2 * 3.14159265358979323846 * F * SQEU, 2) - pa * pa);
    EXPECT_NEAR(MAXDH / (std::max(pa * pa, kz * pa) / (MU * 2 * 3.14159265358979323846 * F * EPS)),
                1.0, 1e-6);
}

}  // namespace
