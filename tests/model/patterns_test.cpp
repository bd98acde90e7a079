// The sampled grids show the mode patterns a teacher expects: the plotted
// components are the mode fields at the plotted positions on every plane,
// fields without an out-of-plane part are source-free in the plot's own
// axes (so the signs along "-z" and along the radius are right), the
// textbook shapes (TE10, TE11, TM01, TE101, coaxial and sectoral lobes),
// standing waves in cavities and waves travelling towards +z in guides, and
// divisors that no sample of the plane exceeds.
#include <cmath>
#include <string>
#include <vector>

#include "model/fields.h"
#include "model/freq.h"
#include "model/sampling.h"
#include "model_fixture.h"

namespace {

struct Mode {
    int kind;
    const char* kvt;
    bool te;
    int idx;  // m (kinds 2 to 4) or p (kinds 5 to 8)
    int n, l;
    int cut;    // 1 cross-section, 2 y-z or phi plane, 3 x-z
    float pos;  // cut position: cm, or degrees for a phi plane; < 0 keeps the default
    float acm = -1, bcm = -1, ccm = -1, sphi0d = -1;
};

std::string name(const Mode& c) {
    return "kind " + std::to_string(c.kind) + " " + c.kvt + (c.te ? " TE" : " TM") + " idx " +
           std::to_string(c.idx) + " n " + std::to_string(c.n) + " l " + std::to_string(c.l) +
           " cut " + std::to_string(c.cut);
}

class PatternTest : public ModelTest {
protected:
    void compute(const Mode& c, float omegat = 0.25f) {
        CTYPE = static_cast<uint8_t>(c.kind);
        SETDEFAULTS();
        KVT = c.kvt;
        TEMODE = c.te ? 2 : 1;
        TMMODE = c.te ? 1 : 2;
        if (c.kind <= 4)
            M = static_cast<int16_t>(c.idx);
        else
            P = static_cast<int16_t>(c.idx);
        NM = static_cast<int16_t>(c.n);
        LM = static_cast<int16_t>(c.l);
        if (c.acm > 0) ACM = c.acm;
        if (c.bcm > 0) BCM = c.bcm;
        if (c.ccm > 0) CCM = c.ccm;
        if (c.sphi0d > 0) SPHI0D = c.sphi0d;
        CUT1 = c.cut == 1 ? 2 : 1;
        CUT2 = c.cut == 2 ? 2 : 1;
        CUT3 = c.cut == 3 ? 2 : 1;
        if (c.pos >= 0) {
            if (c.cut == 1)
                ZINCM = c.pos;
            else if (c.cut == 3)
                YINCM = c.pos;
            else if (c.kind == 2)
                XINCM = c.pos;
            else
                PHIPLANED = c.pos;
        }
        OMEGAT = omegat;
        CUTOFF();
        CALCEH();
    }
    static bool in(int i, int j) { return PAINTQUAD(i, j) != 0; }
    static double px(int i) { return XIN + static_cast<double>(i) * DX; }
    static double py(int j) { return YIN + static_cast<double>(j) * DY; }
    static float largest(const Grid2<float>& gx, const Grid2<float>& gy) {
        float m = 0;
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j) m = std::max(m, std::hypot(gx(i, j), gy(i, j)));
        return m;
    }
};

// Every family, structure and plane: the stored pair at node (i, j) is the
// pair of mode components at the node's plotted position (XIN + i DX,
// YIN + j DY), horizontal and vertical, divided by the divisors.
TEST_F(PatternTest, PlottedComponentsAreTheModeFieldsAtThePlottedPositions) {
    std::vector<Mode> modes;
    for (int kind = 2; kind <= 8; ++kind)
        for (const char* kvt : {"WG", "CV"})
            for (bool te : {false, true})
                for (int cut = 1; cut <= (kind == 2 ? 3 : 2); ++cut) {
                    const int idx = 1, l = (kvt[0] == 'C' && !te) ? 0 : 1;
                    modes.push_back(
                        {kind, kvt, te, idx, kind == 2 && te ? 1 : 2, l == 0 ? 2 : l, cut, -1});
                }
    for (const Mode& c : modes) {
        SCOPED_TRACE(name(c));
        compute(c, 0.3f);
        MODECONST mc;
        SETUPMODE(mc);
        int checked = 0;
        for (int i = 2; i < NX; i += 5)
            for (int j = 2; j < NY; j += 4) {
                if (!in(i, j)) continue;
                double e[3], h[3], ex, ey, hx, hy;
                const double X = px(i), Y = py(j);
                if (c.kind == 2) {
                    if (c.cut == 1) {
                        RECTFIELDS(mc, X, Y, -std::fabs(ZINCM) / 100.0, e, h);
                        ex = e[0], ey = e[1], hx = h[0], hy = h[1];
                    } else if (c.cut == 2) {  // horizontal axis along -z
                        RECTFIELDS(mc, XINCM / 100.0, Y, -X, e, h);
                        ex = e[2], ey = e[1], hx = h[2], hy = h[1];
                    } else {  // vertical axis along -z
                        RECTFIELDS(mc, X, YINCM / 100.0, -Y, e, h);
                        ex = e[0], ey = e[2], hx = h[0], hy = h[2];
                    }
                } else if (c.cut == 1) {
                    const double r = std::hypot(X, Y),
                                 p = std::atan2(Y, X) + (Y < 0 ? 2 * M_PI : 0.0);
                    CIRCFIELDS(mc, r, p, -std::fabs(ZINCM) / 100.0, e, h);
                    ex = std::cos(p) * e[0] - std::sin(p) * e[1];
                    ey = std::sin(p) * e[0] + std::cos(p) * e[1];
                    hx = std::cos(p) * h[0] - std::sin(p) * h[1];
                    hy = std::sin(p) * h[0] + std::cos(p) * h[1];
                } else {
                    CIRCFIELDS(mc, X, PHIPLANED * M_PI / 180.0, -Y, e, h);
                    ex = e[0], ey = -e[2], hx = h[0], hy = -h[2];
                }
                const double tol = 2e-5;
                ASSERT_NEAR(EX(i, j), ex / MAXDE, tol) << i << "," << j;
                ASSERT_NEAR(EY(i, j), ey / MAXDE, tol) << i << "," << j;
                ASSERT_NEAR(HX(i, j), hx / MAXDH, tol) << i << "," << j;
                ASSERT_NEAR(HY(i, j), hy / MAXDH, tol) << i << "," << j;
                ++checked;
            }
        EXPECT_GT(checked, 10);
    }
}

// A field with no component and no variation out of the plane has zero
// divergence in the plane: for the plot's axes (x or r across, and the
// vertical one) that reads dFx/dX + dFy/dY = 0 on a rectangular cut and
// (1/r) d(r Fr)/dr + dFz/dz = 0 on a phi plane. A component stored with the
// wrong sign, or on an axis running the other way, breaks it.
TEST_F(PatternTest, InPlaneFieldsWithoutOutOfPlanePartsAreSourceFree) {
    struct Row {
        Mode mode;
        bool magnetic;  // which field has no out-of-plane part
    };
    const Row rows[] = {
        {{2, "WG", true, 1, 0, 1, 3, 0.5f, 2, 1, 4}, true},  // TE10 x-z: H loops
        {{2, "CV", true, 1, 0, 1, 3, 0.5f, 2, 1, 4}, true},  // TE101 x-z
        {{2, "CV", true, 1, 0, 2, 3, 0.3f, 2, 1, 3}, true},  // TE102 x-z
        {{2, "WG", true, 0, 1, 1, 2, 0.7f, 2, 1, 4}, true},  // TE01 y-z
        {{3, "WG", false, 0, 1, 1, 2, 40}, false},           // TM01 phi plane: E
        {{3, "CV", false, 0, 1, 2, 2, 40}, false},           // TM012
        {{3, "WG", true, 0, 1, 1, 2, 40}, true},             // TE01 phi plane: H
        {{3, "CV", true, 0, 2, 1, 2, 40}, true},             // TE021
        {{4, "WG", false, 0, 1, 1, 2, 30}, false},           // coaxial TM01
        {{4, "CV", false, 0, 2, 1, 2, 30}, false},           // coaxial TM021
        {{4, "WG", true, 0, 1, 1, 2, 30}, true},             // coaxial TE01
    };
    for (const auto& row : rows) {
        const Mode& c = row.mode;
        SCOPED_TRACE(name(c));
        compute(c, 0.3f);
        const Grid2<float>& fx = row.magnetic ? HX : EX;
        const Grid2<float>& fy = row.magnetic ? HY : EY;
        const bool radial = c.kind != 2;
        // Scale: the field's largest value times its largest wave number on
        // the plane (div of a unit field is of order k).
        const double k =
            std::max<double>(std::hypot(BETAX, BETAY), static_cast<double>(SQEU) * OMEGA);
        const double scale = largest(fx, fy) * k;
        ASSERT_GT(scale, 0.0);
        double worst = 0.0;
        int checked = 0;
        for (int i = 2; i < NX; ++i)
            for (int j = 2; j < NY; ++j) {
                if (!in(i, j) || !in(i - 1, j) || !in(i + 1, j) || !in(i, j - 1) || !in(i, j + 1))
                    continue;
                double div;
                if (radial) {
                    const double r = px(i), rm = px(i - 1), rp = px(i + 1);
                    div = (rp * fx(i + 1, j) - rm * fx(i - 1, j)) / (2 * DX) / r +
                          (fy(i, j + 1) - fy(i, j - 1)) / (2 * DY);
                } else {
                    div = (fx(i + 1, j) - fx(i - 1, j)) / (2 * DX) +
                          (fy(i, j + 1) - fy(i, j - 1)) / (2 * DY);
                }
                worst = std::max(worst, std::fabs(div) / scale);
                ++checked;
            }
        EXPECT_GT(checked, NX * NY / 4);
        // Central differences on about 40 to 60 points a side: a few 1E-3.
        EXPECT_LT(worst, 1e-2);
    }
}

// Counts the sign changes of f along a line of inside samples, ignoring
// values within eps of zero.
template <class F>
int sign_changes(int from, int to, F f, double eps) {
    int changes = 0, last = 0;
    for (int k = from; k <= to; ++k) {
        const double v = f(k);
        const int s = v > eps ? 1 : v < -eps ? -1 : 0;
        if (s == 0) continue;
        if (last != 0 && s != last) ++changes;
        last = s;
    }
    return changes;
}

TEST_F(PatternTest, RectangularTE10AndCavityTE101) {
    // TE10 (a = 2, b = 1), cross-section: E vertical only, a half sine
    // across x and constant in y; H horizontal only.
    compute({2, "WG", true, 1, 0, 1, 1, 1.0f, 2, 1, 4}, 0.0f);
    int jm = NY / 2;
    double ref = 0;
    for (int i = 1; i < NX; ++i) {
        for (int j = 1; j < NY; ++j) {
            if (!in(i, j) || !in(i, jm)) continue;
            ASSERT_NEAR(EX(i, j), 0.0f, 1e-6f);
            ASSERT_NEAR(HY(i, j), 0.0f, 1e-6f);
            ASSERT_NEAR(EY(i, j), EY(i, jm), 1e-5f);
        }
        const double s = std::sin(M_PI * px(i) / 0.02);
        if (s > 0.5 && in(i, jm)) {
            if (ref == 0) ref = EY(i, jm) / s;
            EXPECT_NEAR(EY(i, jm) / s, ref, 1e-4 * std::fabs(ref)) << i;
        }
    }
    EXPECT_NE(ref, 0.0);

    // TE101 cavity at mid-length: E along y only with its maximum in the
    // middle column; H has no x-y part there.
    compute({2, "CV", true, 1, 0, 1, 1, 2.0f, 2, 1, 4}, 0.0f);
    int best = 0;
    float top = 0;
    for (int i = 1; i < NX; ++i) {
        ASSERT_NEAR(EX(i, 5), 0.0f, 1e-6f);
        if (std::fabs(EY(i, 5)) > top) top = std::fabs(EY(i, 5)), best = i;
    }
    EXPECT_NEAR(px(best), 0.01, DX);
    EXPECT_GT(top, 0.99f);  // s_x s_z C_t = 1 there at omega t = 0
    EXPECT_LT(largest(HX, HY), 1e-5f);
}

TEST_F(PatternTest, CircularTE11AndTM01CrossSections) {
    // TE11: near the axis E is uniform and vertical.
    compute({3, "WG", true, 1, 1, 1, 1, 0.0f}, 0.0f);
    const int c = NX / 2;
    for (int i = c - 2; i <= c + 3; ++i)
        for (int j = c - 2; j <= c + 3; ++j) {
            EXPECT_LT(std::fabs(EX(i, j)), 0.05f * std::fabs(EY(i, j))) << i << "," << j;
            EXPECT_GT(EY(i, j) * EY(c, c), 0.0f);
        }
    // TM01: E radial, H azimuthal, everywhere in the disc; E_r keeps its
    // sign over the cross-section.
    compute({3, "WG", false, 0, 1, 1, 1, 0.0f}, 0.0f);
    int sign = 0;
    for (int i = 1; i < NX; ++i)
        for (int j = 1; j < NY; ++j) {
            if (!in(i, j)) continue;
            const double p = std::atan2(py(j), px(i));
            const double er = std::cos(p) * EX(i, j) + std::sin(p) * EY(i, j);
            const double ep = -std::sin(p) * EX(i, j) + std::cos(p) * EY(i, j);
            const double hr = std::cos(p) * HX(i, j) + std::sin(p) * HY(i, j);
            ASSERT_NEAR(ep, 0.0, 1e-5);
            ASSERT_NEAR(hr, 0.0, 1e-5);
            if (std::fabs(er) > 1e-3) {
                const int s = er > 0 ? 1 : -1;
                if (sign == 0) sign = s;
                ASSERT_EQ(s, sign) << i << "," << j;
            }
        }
}

// The radial and azimuthal lobes: along a radius E_r of a TM0n coaxial mode
// reverses n times; around a sector E_phi of a TM mode with p reverses p
// times (cos(nu phi), nu phi0 = p pi) and along a radius E_r reverses n
// times (the zeros of J'_nu below the n-th zero of J_nu).
TEST_F(PatternTest, LobesAlongTheRadiusAndAroundTheSector) {
    struct Row {
        Mode mode;
        bool around;  // count around the axis (E_phi) or along a radius (E_r)
        int changes;
    };
    const Row rows[] = {
        {{4, "WG", false, 0, 1, 1, 2, 30}, false, 1},
        {{4, "WG", false, 0, 3, 1, 2, 30}, false, 3},
        {{5, "WG", false, 2, 1, 1, 1, 0.0f, 2, -1, 2, 200}, true, 2},
        {{5, "WG", false, 3, 1, 1, 1, 0.0f, 2, -1, 2, 245}, true, 3},
        {{5, "WG", false, 1, 3, 1, 2, 70, 2, -1, 2, 245}, false, 3},
        {{6, "WG", false, 2, 1, 1, 1, 0.0f, 0.5f, 2, 3, 300}, true, 2},
    };
    for (const auto& row : rows) {
        const Mode& c = row.mode;
        SCOPED_TRACE(name(c));
        compute(c, 0.0f);
        if (!row.around) {  // phi plane, bottom-most rows carry cos(-kz z) near 1
            const int j = 1;
            const int n = sign_changes(
                1, NX - 1, [&](int i) { return in(i, j) ? EX(i, j) : 0.0; }, 1e-3);
            EXPECT_EQ(n, row.changes);
        } else {  // cross-section: a circle of radius 0.7 R about the axis
            const double R = (c.kind == 6 ? BCM : ACM) / 100.0, rr = 0.7 * R;
            const double phi0 = SPHI0D * M_PI / 180.0;
            auto ephi = [&](int k) {
                const double p = phi0 * (k + 0.5) / 200.0;
                const int i = static_cast<int>(std::lround((rr * std::cos(p) - XIN) / DX));
                const int j = static_cast<int>(std::lround((rr * std::sin(p) - YIN) / DY));
                if (i < 1 || j < 1 || i > NX || j > NY || !in(i, j)) return 0.0;
                const double q = std::atan2(py(j), px(i));
                return -std::sin(q) * EX(i, j) + std::cos(q) * EY(i, j);
            };
            EXPECT_EQ(sign_changes(0, 199, ephi, 1e-3), row.changes);
        }
    }
}

// Cavities hold standing waves: the plane at another phase is the same
// pattern scaled by the time factor. Guides carry waves towards +z: the
// pattern at a later phase is the earlier one moved down the phi plane
// (its vertical axis runs along -z, so z grows downwards) by delta/k_z.
TEST_F(PatternTest, StandingWavesInCavitiesTravellingWavesInGuides) {
    const Mode cav{3, "CV", false, 0, 1, 2, 2, 40};
    compute(cav, 0.1f);
    const Grid2<float> e1 = EX, e1y = EY;
    const float d1 = MAXDE;
    compute(cav, 0.35f);
    const double ratio = std::sin(0.35 * M_PI) / std::sin(0.1 * M_PI);
    for (int i = 1; i < NX; i += 3)
        for (int j = 1; j < NY; j += 3) {
            EXPECT_NEAR(EX(i, j), e1(i, j) * ratio * d1 / MAXDE, 1e-5) << i << "," << j;
            EXPECT_NEAR(EY(i, j), e1y(i, j) * ratio * d1 / MAXDE, 1e-5) << i << "," << j;
        }

    const Mode guide{3, "WG", false, 0, 1, 1, 2, 40, 2, -1, 10};
    compute(guide, 0.0f);
    const Grid2<float> g1 = EX, g1y = EY;
    const double kz =
        std::sqrt(std::pow(static_cast<double>(SQEU) * OMEGA, 2) - std::pow(XMN / 0.02, 2));
    const int shift = 7;                          // rows
    const double later = kz * shift * DY / M_PI;  // omega t / pi moving the wave down by 7 rows
    compute(guide, static_cast<float>(later));
    for (int i = 2; i < NX; i += 4)
        for (int j = 1 + shift; j < NY; j += 3) {
            EXPECT_NEAR(EX(i, j - shift), g1(i, j), 2e-4) << i << "," << j;
            EXPECT_NEAR(EY(i, j - shift), g1y(i, j), 2e-4) << i << "," << j;
        }
}

// The radial scan's divisors are upper bounds of every sample and tight
// where the plane holds the scan's maximum: recomputing the scan alone gives
// the divisors the sampler used (no sample had to raise them).
TEST_F(PatternTest, ScanDivisorsHoldEverySampleOfThePlane) {
    const Mode rows[] = {
        {3, "WG", false, 1, 2, 1, 1, -1}, {3, "CV", true, 2, 1, 1, 2, -1},
        {4, "WG", true, 1, 1, 1, 1, -1},  {4, "CV", false, 0, 2, 1, 2, -1},
        {5, "WG", false, 1, 2, 1, 1, -1}, {5, "WG", true, 1, 1, 1, 1, -1},
        {5, "CV", false, 1, 1, 1, 2, -1}, {6, "WG", false, 1, 2, 1, 1, -1},
        {6, "CV", true, 2, 1, 1, 2, -1},  {7, "WG", false, 1, 1, 1, 1, -1},
        {7, "CV", true, 1, 2, 1, 1, -1},  {8, "WG", false, 1, 2, 1, 1, -1},
        {8, "CV", true, 1, 1, 1, 2, -1},
    };
    for (const Mode& c : rows) {
        SCOPED_TRACE(name(c));
        compute(c, 0.0f);
        const float de = MAXDE, dh = MAXDH;
        MODECONST mc;
        SETUPMODE(mc);
        DIVISORS(mc);
        EXPECT_NEAR(de / MAXDE, 1.0f, 2e-3f);
        EXPECT_NEAR(dh / MAXDH, 1.0f, 2e-3f);
        EXPECT_LE(largest(EX, EY), 1.0f + 1e-6f);
        EXPECT_LE(largest(HX, HY), 1.0f + 1e-6f);
    }
}

}  // namespace

namespace {

// One z convention for every kind, the parameter screen's "x-y plane at -z":
// the structure reaches from z = 0 back to z = -c. A guide's wave travels
// towards +z, so the cross-section entered as d lies at z = -d and shows, at
// an instant, what the plane z = 0 showed k_z d earlier; on a plane that
// holds z (plotted along -z) a later instant moves the pattern towards lower
// indices. Checked on every kind against the travelling direction alone,
// not against the sampler's positions.
TEST_F(PatternTest, EveryKindPlacesItsPlanesAtMinusZ) {
    for (int kind = 2; kind <= 8; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        const Mode cross{kind, "WG", false, 1, 1, 0, 1, 0.0f};
        compute(cross, 0.1f);
        MODECONST mc;
        SETUPMODE(mc);
        ASSERT_GT(mc.kz, 0.0);
        const float d = 0.4f;  // cm
        const double later = 0.1 + mc.kz * d / 100.0 / M_PI;
        compute(cross, static_cast<float>(later));
        const Grid2<float> ex0 = EX, hy0 = HY;
        Mode deeper = cross;
        deeper.pos = d;
        compute(deeper, 0.1f);
        int checked = 0;
        for (int i = 2; i < NX; i += 3)
            for (int j = 2; j < NY; j += 3) {
                if (!in(i, j)) continue;
                ASSERT_NEAR(EX(i, j), ex0(i, j), 2e-4) << i << "," << j;
                ASSERT_NEAR(HY(i, j), hy0(i, j), 2e-4) << i << "," << j;
                ++checked;
            }
        EXPECT_GT(checked, 20);
        // The planes that hold z: the y-z cut along its rows, the x-z cut and
        // the phi planes along their columns.
        for (int cut : kind == 2 ? std::vector<int>{2, 3} : std::vector<int>{2}) {
            SCOPED_TRACE(testing::Message() << "cut " << cut);
            Mode lon{kind, "WG", false, 1, 1, 0, cut, -1};
            compute(lon, 0.1f);
            const Grid2<float> e1 = EX, f1 = EY;
            const bool alongrows = kind == 2 && cut == 2;
            const int shift = 5;
            const double step = alongrows ? DX : DY;
            compute(lon, static_cast<float>(0.1 + mc.kz * shift * step / M_PI));
            int seen = 0;
            for (int i = 1; i < NX; i += 2)
                for (int j = 1; j < NY; j += 2) {
                    const int ni = alongrows ? i - shift : i, nj = alongrows ? j : j - shift;
                    if (ni < 1 || nj < 1 || !in(i, j) || !in(ni, nj)) continue;
                    ASSERT_NEAR(EX(ni, nj), e1(i, j), 2e-4) << i << "," << j;
                    ASSERT_NEAR(EY(ni, nj), f1(i, j), 2e-4) << i << "," << j;
                    ++seen;
                }
            EXPECT_GT(seen, 20);
        }
    }
}

}  // namespace
