// Sampling of the fields over the cutting planes.
#include "model/sampling.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/runerror.h"
#include "directfield.h"
#include "model/fields.h"
#include "model/freq.h"
#include "model_fixture.h"
#include "records/loop.h"

namespace {

class SamplingTest : public ModelTest {
protected:
    // Selects a geometry with its defaults and computes its fields.
    void compute(int kind, const char* kvt = "WG", bool te = false, int cut = 0) {
        CTYPE = static_cast<uint8_t>(kind);
        SETDEFAULTS();
        KVT = kvt;
        TEMODE = te ? 2 : 1;
        TMMODE = te ? 1 : 2;
        if (cut) {
            CUT1 = cut == 1 ? 2 : 1;
            CUT2 = cut == 2 ? 2 : 1;
            CUT3 = cut == 3 ? 2 : 1;
        }
        CUTOFF();
        CALCEH();
    }
    static float mag(const Grid2<float>& gx, const Grid2<float>& gy, int i, int j) {
        return std::hypot(gx(i, j), gy(i, j));
    }
    static float largest(const Grid2<float>& gx, const Grid2<float>& gy) {
        float m = 0;
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j) m = std::max(m, mag(gx, gy, i, j));
        return m;
    }
};

TEST_F(SamplingTest, DefaultCircularGuideGrid) {
    compute(3);
    EXPECT_EQ(NX, 60);
    EXPECT_EQ(NY, 60);
    EXPECT_FLOAT_EQ(DX, 0.04f / 59);
    EXPECT_FLOAT_EQ(DY, DX);
    EXPECT_FLOAT_EQ(XIN, -0.02f);
    EXPECT_FLOAT_EQ(YIN, -0.02f);
    EXPECT_FLOAT_EQ(AX, 0.04f);
    EXPECT_EQ(EX.UBOUND1(), 60);
    EXPECT_EQ(PAINTQUAD.UBOUND2(), 60);
    // No sample on the axis; inside flags follow r <= a.
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j) {
            const float x = XIN + i * DX, y = YIN + j * DY;
            EXPECT_GT(std::hypot(x, y), 1e-4f);
            const float r = std::hypot(x, y);
            if (std::fabs(r - 0.02f) > 1e-6f) {
                EXPECT_EQ(PAINTQUAD(i, j), r < 0.02f ? -1 : 0) << i << "," << j;
            }
        }
    // The last column and row lie one step beyond the far side: outside.
    for (int k = 1; k <= NX; ++k) {
        EXPECT_EQ(PAINTQUAD(NX, k), 0);
        EXPECT_EQ(PAINTQUAD(k, NY), 0);
    }
}

TEST_F(SamplingTest, GridSizesOfPlanes) {
    struct Row {
        int kind, cut;
        int nx, ny;
        float xin, yin;
    };
    const Row rows[] = {
        {2, 1, 30, 60, 0, 0},            // x-y: a = 1 by b = 2
        {2, 2, 60, 40, 0, 0},            // y-z: c = 3 by b = 2
        {2, 3, 20, 60, 0, 0},            // x-z: a = 1 by c = 3
        {6, 1, 60, 30, -0.02f, 0},       // 120-degree sector: half rows, origin (-b, 0)
        {5, 1, 60, 60, -0.02f, -0.02f},  // 245 degrees: full square
        {3, 2, 40, 60, 0, 0},            // phi plane: a = 2 by c = 3
        {4, 2, 60, 54, 0, 0},            // phi plane of the coaxial line: b = 2 by c = 1.8
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " cut " << r.cut);
        compute(r.kind, "WG", false, r.cut);
        EXPECT_EQ(NX, r.nx);
        EXPECT_EQ(NY, r.ny);
        EXPECT_FLOAT_EQ(XIN, r.xin);
        EXPECT_FLOAT_EQ(YIN, r.yin);
        if (r.cut != 1 || r.kind == 2) {
            EXPECT_FLOAT_EQ(DX, AX / (NX - 1));
            EXPECT_FLOAT_EQ(DY, BY / (NY - 1));
        }
    }
}

TEST_F(SamplingTest, SectorInsideTest) {
    compute(5);
    const float phi0 = 245.0f * DTR;
    int inside = 0;
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j) {
            const float x = XIN + i * DX, y = YIN + j * DY;
            const float r = std::hypot(x, y), phi = AATN(y, x);
            if (std::fabs(r - 0.02f) < 1e-6f || std::fabs(phi - phi0) < 1e-5f) continue;
            const bool in = r <= 0.02f && phi < phi0;
            EXPECT_EQ(PAINTQUAD(i, j), in ? -1 : 0) << i << "," << j;
            inside += in;
        }
    // About 245/360 of the disc of radius a in a grid of (60/59)^2 per cell.
    EXPECT_NEAR(inside, 245.0 / 360.0 * 3.14159 * 29.5 * 29.5, 40);
}

TEST_F(SamplingTest, NormalisedGridsAreBoundedAndZeroOutside) {
    struct Row {
        int kind;
        const char* kvt;
        bool te;
        int cut;
    };
    const Row rows[] = {
        {2, "WG", false, 1}, {2, "WG", true, 2},  {2, "CV", false, 3}, {2, "CV", true, 1},
        {3, "WG", true, 1},  {3, "CV", false, 2}, {4, "WG", false, 1}, {4, "CV", true, 2},
        {5, "WG", false, 1}, {5, "CV", true, 1},  {6, "WG", true, 1},  {6, "CV", false, 2},
        {7, "WG", false, 1}, {7, "CV", true, 2},  {8, "WG", true, 1},  {8, "CV", false, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " " << r.kvt
                                        << (r.te ? " TE" : " TM") << " cut " << r.cut);
        compute(r.kind, r.kvt, r.te, r.cut);
        int in = 0;
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j) {
                ASSERT_TRUE(PAINTQUAD(i, j) == 0 || PAINTQUAD(i, j) == -1);
                if (PAINTQUAD(i, j) == 0) {
                    ASSERT_EQ(EX(i, j), 0.0f);
                    ASSERT_EQ(EY(i, j), 0.0f);
                    ASSERT_EQ(HX(i, j), 0.0f);
                    ASSERT_EQ(HY(i, j), 0.0f);
                } else {
                    ++in;
                    ASSERT_TRUE(std::isfinite(EX(i, j)) && std::isfinite(HY(i, j)));
                }
            }
        EXPECT_GT(in, NX * NY / 4);
        const float me = largest(EX, EY), mh = largest(HX, HY);
        EXPECT_LE(me, 1.0f + 1e-6f);
        EXPECT_LE(mh, 1.0f + 1e-6f);
        EXPECT_TRUE(me > 0.0f || mh > 0.0f);
    }
}

TEST_F(SamplingTest, DefaultSectoralPlotReachesTheTopLevel) {
    // A sector wider than 180 degrees has a field singular at the axis; the
    // divisors must still let the strongest cell reach the -5 dB level.
    // (The TM electric plot alone stays about 5.1 dB down: its divisor also
    // covers E_z, which the cross-section does not show.)
    const float top = std::pow(10.0f, -5.0f / 20.0f), near = std::pow(10.0f, -6.0f / 20.0f);
    for (bool te : {false, true}) {
        SCOPED_TRACE(te ? "TE" : "TM");
        compute(5, "WG", te);
        // At the start-up instant the default plane (z = -1.5 cm) lies next
        // to a node of the transverse fields; the plane z = 0 at omega t = 0
        // holds their crest.
        ZINCM = 0.0f;
        OMEGAT = 0.0f;
        CALCEH();
        const float me = largest(EX, EY), mh = largest(HX, HY);
        EXPECT_GE(std::max(me, mh), top);
        EXPECT_GE(me, near);
        EXPECT_GE(mh, near);
        EXPECT_LE(me, 1.0f + 1e-6f);
        EXPECT_LE(mh, 1.0f + 1e-6f);
    }
}

TEST_F(SamplingTest, StoredSamplesAreTheModeFieldsAtTheirPositions) {
    // Rectangular x-y cut of the default TE guide.
    compute(2, "WG", true, 1);
    MODECONST mc;
    SETUPMODE(mc);
    for (int i : {3, 11, 20}) {
        for (int j : {5, 30, 47}) {
            double e[3], h[3];
            RECTFIELDS(mc, i * DX, j * DY, -std::fabs(ZINCM) / 100.0, e, h);
            EXPECT_NEAR(EX(i, j), e[0] / MAXDE, 1e-5);
            EXPECT_NEAR(EY(i, j), e[1] / MAXDE, 1e-5);
            EXPECT_NEAR(HX(i, j), h[0] / MAXDH, 1e-5);
            EXPECT_NEAR(HY(i, j), h[1] / MAXDH, 1e-5);
        }
    }
    // Circular cross-section: Cartesian components of the polar ones.
    compute(3, "WG", false, 1);
    SETUPMODE(mc);
    for (int i : {12, 30, 41}) {
        const int j = 37;
        const double x = XIN + i * DX, y = YIN + j * DY;
        const double r = std::hypot(x, y), phi = AATN(static_cast<float>(y), static_cast<float>(x));
        double e[3], h[3];
        CIRCFIELDS(mc, r, phi, -std::fabs(ZINCM) / 100.0, e, h);
        EXPECT_NEAR(EX(i, j), (std::cos(phi) * e[0] - std::sin(phi) * e[1]) / MAXDE, 1e-5);
        EXPECT_NEAR(HY(i, j), (std::sin(phi) * h[0] + std::cos(phi) * h[1]) / MAXDH, 1e-5);
    }
}

TEST_F(SamplingTest, PhiPlaneOutsideTheSectorHasNoField) {
    CTYPE = 6;
    SETDEFAULTS();  // sector of 120 degrees, phi plane selected
    PHIPLANED = 150;
    CUTOFF();
    CALCEH();
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j) ASSERT_EQ(PAINTQUAD(i, j), 0);
}

int g_starts, g_steps, g_clears;

TEST_F(SamplingTest, ProgressBarStepsOncePerRow) {
    g_starts = g_steps = g_clears = 0;
    STARTBARHOOK = [] { ++g_starts; };
    STEPBARHOOK = [] {
        EXPECT_EQ(IROTATE, g_steps);
        ++g_steps;
    };
    CLEARBARHOOK = [] { ++g_clears; };
    compute(6, "CV", true, 1);
    EXPECT_EQ(g_starts, 1);
    EXPECT_EQ(g_steps, NY);
    EXPECT_EQ(IROTATE, NY);
    EXPECT_EQ(g_clears, 1);
}

TEST_F(SamplingTest, ParallelPlatesComputeNothing) {
    CTYPE = 1;
    SETDEFAULTS();
    FC = 1e9f;
    CUTOFF();
    NX = 7;
    CALCEH();
    EXPECT_EQ(NX, 7);
    EXPECT_EQ(EX.UBOUND1(), 1);
}

TEST_F(SamplingTest, ImpossibleDimensionsAreRefused) {
    struct Row {
        int kind;
        float acm, bcm, ccm, sphi0d;
    };
    const Row rows[] = {
        {2, 0, 2, 3, 360}, {2, 1, 0, 3, 360}, {3, 2, 0, -1, 360}, {4, 2, 2, 3, 360},
        {6, 2, 1, 3, 120}, {5, 2, 0, 2, 0},   {5, 2, 0, 2, 400},
    };
    for (const auto& r : rows) {
        CTYPE = static_cast<uint8_t>(r.kind);
        SETDEFAULTS();
        CUTOFF();  // a valid frequency first
        ACM = r.acm;
        BCM = r.bcm;
        CCM = r.ccm;
        SPHI0D = r.sphi0d;
        try {
            CALCEH();
            ADD_FAILURE() << "accepted kind " << r.kind << " a=" << r.acm << " b=" << r.bcm;
        } catch (const RunError& e) {
            EXPECT_EQ(e.code(), rterr::ILLEGAL_FUNCTION_CALL);
        }
    }
}

TEST_F(SamplingTest, PolarAngle) {
    const float pi = 3.14159265f;
    const float cases[][3] = {
        {1, 1, pi / 4},
        {1, -1, 3 * pi / 4},
        {-1, -1, 5 * pi / 4},
        {-1, 1, 7 * pi / 4},
        {0, 1, 0},
        {0, -1, pi},
        {1, 0, pi / 2},
        {-1, 0, -pi / 2},
        {0, 0, 0},
        {-1e-7f, 1, 2 * pi - 1e-7f},
    };
    for (const auto& c : cases) EXPECT_NEAR(AATN(c[0], c[1]), c[2], 2e-6) << c[0] << "," << c[1];
}

TEST_F(SamplingTest, GridHelpers) {
    NX = 4;
    NY = 3;
    SETUPPAINT();
    EXPECT_EQ(PAINTQUAD(0, 0), 0);
    EXPECT_EQ(PAINTQUAD(4, 3), -1);
    EXPECT_EQ(PAINTQUAD(1, 0), 0);
    POLARTOXY(2, 2, 0.0f, 0.0f, 0.0f, 1.0f, 3.14159265f / 2);  // E_r = 1 at 90 degrees
    EXPECT_NEAR(EX(2, 2), 0.0f, 1e-6);
    EXPECT_NEAR(EY(2, 2), 1.0f, 1e-6);
    POLARTOXY(3, 1, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f);  // H_phi = 2 at 0 degrees
    EXPECT_NEAR(HY(3, 1), 2.0f, 1e-6);
    MAXDE = 2;
    MAXDH = 4;
    NORMALIZE();
    EXPECT_NEAR(EY(2, 2), 0.5f, 1e-6);
    EXPECT_NEAR(HY(3, 1), 0.5f, 1e-6);
    ZEROXY(2, 2);
    EXPECT_EQ(PAINTQUAD(2, 2), 0);
    EXPECT_EQ(EY(2, 2), 0.0f);
    try {
        ZEROXY(5, 1);
        ADD_FAILURE() << "index beyond the grid accepted";
    } catch (const RunError& e) {
        EXPECT_EQ(e.code(), rterr::SUBSCRIPT_OUT_OF_RANGE);
    }
}

TEST_F(SamplingTest, FieldSelection) {
    EXPECT_EQ(GHFL(), 0);
    EXPECT_EQ(HFIELD, -1);
    EXPECT_EQ(EFIELD, 0);
    EXPECT_EQ(GEFL(), 0);
    EXPECT_EQ(EFIELD, -1);
    EXPECT_EQ(HFIELD, 0);
}

TEST_F(SamplingTest, RadialTableGivesTheValuesOfRadial) {
    // Repeated radii come from the table, new ones are evaluated, radii beyond
    // the reservation still get their own values, and a new reservation
    // forgets the values of the previous mode.
    compute(4, "WG", false, 1);
    MODECONST mc;
    SETUPMODE(mc);
    RADIALTABLE table;
    table.RESERVE(3);
    const float radii[] = {0.006f, 0.011f, 0.006f, 0.017f, 0.0191f, 0.011f, 0.0191f, 0.017f};
    for (const float r : radii) {
        double R1, R2, W1, W2;
        table.LOOKUP(mc, r, R1, R2);
        RADIAL(mc, r, W1, W2);
        EXPECT_EQ(R1, W1) << r;
        EXPECT_EQ(R2, W2) << r;
    }
    compute(6, "WG", true, 1);
    SETUPMODE(mc);
    table.RESERVE(3);
    double R1, R2, W1, W2;
    table.LOOKUP(mc, 0.011f, R1, R2);
    RADIAL(mc, 0.011f, W1, W2);
    EXPECT_EQ(R1, W1);
    EXPECT_EQ(R2, W2);
}

TEST_F(SamplingTest, TinyCoreFieldsFollowTheCorelessBesselFunction) {
    // A TE mode of order 30 (30 degree sector, p = 5) with b = 1E9 a or more:
    // the radial function once kept the root's round-off as the factor of the
    // huge Y_30 near the core, and the page came out empty. With the core's
    // wall condition exact, J'_30(ka) / Y'_30(ka) below 1E-500, it is J_30 of
    // the standard library up to a constant factor.
    for (const float b : {1E9f, 1E11f}) {
        CTYPE = 6;
        SETDEFAULTS();
        KVT = "WG";
        TEMODE = 2;
        TMMODE = 1;
        P = 5;
        NM = 1;
        SPHI0D = 30.0f;
        BCM = b;
        CUTOFF();
        MODECONST mc;
        SETUPMODE(mc);
        ASSERT_NEAR(mc.nu, 30.0, 1e-9);
        double first = 0.0;
        for (const double frac : {0.3, 0.6, 0.85, 0.97}) {
            SCOPED_TRACE(testing::Message() << "b=" << b << " r/b=" << frac);
            const double r = frac * mc.b, x = mc.kc * r;
            double R1, R2;
            RADIAL(mc, r, R1, R2);
            const double j = std::cyl_bessel_j(30.0, x);
            const double dj = 0.5 * (std::cyl_bessel_j(29.0, x) - std::cyl_bessel_j(31.0, x));
            ASSERT_TRUE(std::isfinite(R1) && std::isfinite(R2));
            if (first == 0.0) first = R1 / j;
            EXPECT_NEAR(R1 / j, first, 1e-9 * std::fabs(first));
            EXPECT_NEAR(R2 / dj, first, 1e-9 * std::fabs(first));
        }
        EXPECT_NE(first, 0.0);
    }
    EXPECT_TRUE(warnings().empty());
}

TEST_F(SamplingTest, CrossSectionRepeatsItselfAfterOtherModes) {
    // The sampler keeps its table's storage between computations: a repeated
    // computation after other modes gives the same grids bit for bit.
    compute(7, "CV", false, 1);
    const Grid2<float> ex = EX, hy = HY;
    compute(3, "WG", true, 1);
    compute(8, "WG", false, 1);
    compute(7, "CV", false, 1);
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j) {
            ASSERT_EQ(EX(i, j), ex(i, j)) << i << "," << j;
            ASSERT_EQ(HY(i, j), hy(i, j)) << i << "," << j;
        }
}

}  // namespace

namespace {

struct DirectCase {
    int kind;
    const char* kvt;
    bool te;
    int cut;  // 1 cross-section (x-y), 2 phi plane or y-z, 3 x-z
};

// Holds a pair at magnitude 1, as the samplers do next to a singular edge.
void held(double& u, double& v) {
    const double m = std::hypot(u, v);
    if (m > 1.0) {
        u /= m;
        v /= m;
    }
}

class DirectSamplingTest : public SamplingTest, public ::testing::WithParamInterface<DirectCase> {};

// Every stored sample of every plane is the mode's field at the sample's
// position, evaluated point by point (RECTFIELDS, CIRCFIELDS with the angle
// from atan2 in 64 bits) and divided by the divisors, to 1E-6 of the peak:
// the column and row tables, the direction cosines x/r, y/r and the
// multiple-angle factors change the arithmetic, never the field.
TEST_P(DirectSamplingTest, EverySampleIsTheDirectEvaluation) {
    const DirectCase& c = GetParam();
    compute(c.kind, c.kvt, c.te, c.cut);
    MODECONST mc;
    SETUPMODE(mc);
    const bool rect = c.kind == 2;
    double worst = 0.0;
    int inside = 0;
    for (int j = 1; j <= NY; ++j)
        for (int i = 1; i <= NX; ++i) {
            double se[3], sh[3], s[4];
            if (PAINTQUAD(i, j) == 0) {
                EXPECT_EQ(EX(i, j), 0.0f);
                EXPECT_EQ(HY(i, j), 0.0f);
                continue;
            }
            ++inside;
            plane_fields(mc, rect, c.cut, i, j, se, sh);
            s[0] = se[0], s[1] = se[1], s[2] = sh[0], s[3] = sh[1];
            s[0] /= MAXDE, s[1] /= MAXDE, s[2] /= MAXDH, s[3] /= MAXDH;
            held(s[0], s[1]);
            held(s[2], s[3]);
            const double got[4] = {EX(i, j), EY(i, j), HX(i, j), HY(i, j)};
            for (int q = 0; q < 4; ++q) worst = std::max(worst, std::fabs(got[q] - s[q]));
        }
    EXPECT_GT(inside, NX * NY / 8);
    EXPECT_LT(worst, 1e-6) << "kind " << c.kind << ' ' << c.kvt << (c.te ? " TE" : " TM") << " cut "
                           << c.cut;
}

std::vector<DirectCase> direct_cases() {
    std::vector<DirectCase> out;
    for (int kind = 2; kind <= 8; ++kind)
        for (const char* kvt : {"WG", "CV"})
            for (bool te : {false, true})
                for (int cut = 1; cut <= (kind == 2 ? 3 : 2); ++cut)
                    out.push_back(DirectCase{kind, kvt, te, cut});
    return out;
}

INSTANTIATE_TEST_SUITE_P(AllKinds, DirectSamplingTest, ::testing::ValuesIn(direct_cases()),
                         [](const ::testing::TestParamInfo<DirectCase>& info) {
                             const DirectCase& c = info.param;
                             return "kind" + std::to_string(c.kind) + c.kvt + (c.te ? "TE" : "TM") +
                                    "cut" + std::to_string(c.cut);
                         });

}  // namespace
