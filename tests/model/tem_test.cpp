// The TEM mode of the coaxial line on the sampled planes: E radial and H
// azimuthal, both falling as 1/r, bounded by the divisors; travelling in z
// in the guide, standing between the end walls in the cavity.
#include <cmath>

#include "model/fields.h"
#include "model/freq.h"
#include "model/modelist.h"
#include "model/sampling.h"
#include "model_fixture.h"

namespace {

class TemTest : public ModelTest {
protected:
    void compute(const char* kvt, int cut, float omegat = 0.25f) {
        CTYPE = 4;
        SETDEFAULTS();
        KVT = kvt;
        SETMODETYPEFLAGS(MTTEM);
        CUT1 = cut == 1 ? 2 : 1;
        CUT2 = cut == 2 ? 2 : 1;
        OMEGAT = omegat;
        F = 3E9f;  // the guide keeps it; the cavity's follows its resonance
        CUTOFF();
        CALCEH();
    }
};

TEST_F(TemTest, CrossSectionFieldsAreRadialAndAzimuthalAsOneOverR) {
    for (const char* kvt : {"WG", "CV"}) {
        SCOPED_TRACE(kvt);
        compute(kvt, 1);
        if (KVT == "WG") {
            // The default plane (z = -1.5 cm) lies near a node of the wave at
            // the start-up instant; at z = 0 it stands at cos(pi / 4) of its crest.
            ZINCM = 0.0f;
            CALCEH();
        }
        double kmin = 1e30, kmax = 0, hmin = 1e30, hmax = 0, worst_dir = 0, biggest = 0;
        int inside = 0;
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j) {
                if (!PAINTQUAD(i, j)) continue;
                ++inside;
                const double x = XIN + i * DX, y = YIN + j * DY, r = std::hypot(x, y);
                const double ux = x / r, uy = y / r;
                const double e = std::hypot(EX(i, j), EY(i, j)), h = std::hypot(HX(i, j), HY(i, j));
                biggest = std::max({biggest, e, h});
                // E along the radius, H across it (relative to the magnitude).
                worst_dir = std::max(worst_dir, std::fabs(EX(i, j) * uy - EY(i, j) * ux) / e);
                worst_dir = std::max(worst_dir, std::fabs(HX(i, j) * ux + HY(i, j) * uy) / h);
                kmin = std::min(kmin, e * r), kmax = std::max(kmax, e * r);
                hmin = std::min(hmin, h * r), hmax = std::max(hmax, h * r);
            }
        ASSERT_GT(inside, 1000);
        EXPECT_LT(worst_dir, 1e-5);
        // r |E| and r |H| constant to the 32-bit grids' precision.
        EXPECT_LT((kmax - kmin) / kmax, 1e-5);
        EXPECT_LT((hmax - hmin) / hmax, 1e-5);
        // The divisors bound the samples; the largest lies at the core, a step away.
        EXPECT_LE(biggest, 1.0 + 1e-6);
        EXPECT_GT(biggest, 0.5);
    }
}

TEST_F(TemTest, PhiPlaneShowsNoLongitudinalComponents) {
    compute("WG", 2);
    double ez = 0, hz = 0, er = 0;
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j) {
            if (!PAINTQUAD(i, j)) continue;
            er = std::max(er, std::fabs(static_cast<double>(EX(i, j))));
            ez = std::max(ez, std::fabs(static_cast<double>(EY(i, j))));
            hz = std::max(hz, std::fabs(static_cast<double>(HY(i, j))));
        }
    EXPECT_GT(er, 0.1);
    EXPECT_EQ(ez, 0.0);
    EXPECT_EQ(hz, 0.0);
}

TEST_F(TemTest, GuideTravelsAndCavityStands) {
    MODECONST mc;
    CTYPE = 4;
    SETDEFAULTS();
    SETMODETYPEFLAGS(MTTEM);
    F = 3E9f;
    CUTOFF();
    DERIVEDQUANTITIES();
    SETUPMODE(mc);
    EXPECT_TRUE(mc.tem);
    EXPECT_NEAR(mc.kz, 2 * 3.14159265358979 * 3E9 / 2.99792458e8, 1e-4);
    double e[3], h[3];
    // Travelling: the pattern at z + dz equals the one at theta + kz dz.
    const double r = 0.01, dz = 0.004;
    CIRCFIELDS(mc, r, 0.3, dz, e, h);
    MODECONST later = mc;
    later.theta = mc.theta - mc.kz * dz;
    double e2[3], h2[3];
    CIRCFIELDS(later, r, 0.3, 0.0, e2, h2);
    EXPECT_NEAR(e[0], e2[0], 1e-9 * std::fabs(e2[0]) + 1e-12);
    // Wave impedance E_r / H_phi = sqrt(mu / eps).
    EXPECT_NEAR(e[0] / h[1], std::sqrt(MU / EPS), 1e-3);

    KVT = "CV";
    LM = 2;
    CUTOFF();
    F = FC;
    DERIVEDQUANTITIES();
    SETUPMODE(mc);
    for (double z : {0.0, 0.018}) {
        CIRCFIELDS(mc, r, 1.0, z, e, h);
        EXPECT_NEAR(e[0], 0.0,
                    1e-6 * std::fabs(mc.K / r * 0.02));  // E_r vanishes on both end walls
    }
    CIRCFIELDS(mc, r, 1.0, 0.0045, e, h);  // a quarter of the l = 2 standing wave
    EXPECT_NEAR(h[1], 0.0, 1e-6 / MU);
}

}  // namespace
