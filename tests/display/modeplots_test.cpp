// Field plots of computed modes as the student sees them: where the plane
// holds the mode's peak (the divisor is tight) the strongest cell on screen
// is in the top level's colour, and the arrows drawn on screen point the way
// the textbook pattern does.
#include <cmath>
#include <string>

#include "display/fieldplot.h"
#include "display/frame.h"
#include "displayfixture.h"
#include "model/freq.h"
#include "model/modelist.h"
#include "records/loop.h"

using displaytest::count_colour;
using displaytest::DisplayTest;

namespace {

struct PlotCase {
    const char* what;
    int kind;
    const char* kvt;
    bool te;
    int m, n, l;
    int cut;
    float pos;      // z (cut 1) or y (cut 3) in cm
    bool magnetic;  // which field is drawn
    float acm, bcm, ccm;
};

// Pixels in the arrows' colours of the vector plot of the current grids, drawn
// on a cleared screen in the main window's first plot frame.
int vector_plot_arrows() {
    pc::cls(1);
    PTYPE = 1;
    CFL(14, 25, 284, 295);
    int arrows = 0;
    for (int k = 1; k <= 9; ++k) arrows += count_colour(MAGCOLOR[k], 30, 69, 300, 339);
    return arrows;
}

class ModePlotTest : public DisplayTest {
protected:
    void compute(const PlotCase& c) {
        CTYPE = static_cast<uint8_t>(c.kind);
        SETDEFAULTS();
        KVT = c.kvt;
        TEMODE = c.te ? 2 : 1;
        TMMODE = c.te ? 1 : 2;
        M = static_cast<int16_t>(c.m);
        NM = static_cast<int16_t>(c.n);
        LM = static_cast<int16_t>(c.l);
        ACM = c.acm;
        if (c.bcm > 0) BCM = c.bcm;
        CCM = c.ccm;
        CUT1 = c.cut == 1 ? 2 : 1;
        CUT2 = c.cut == 2 ? 2 : 1;
        CUT3 = c.cut == 3 ? 2 : 1;
        if (c.cut == 1) ZINCM = c.pos;
        if (c.cut == 3) YINCM = c.pos;
        OMEGAT = 0.0f;  // transverse fields at their peak at z = 0 and mid-length
        CUTOFF();
        CALCEH();
        EFIELD = c.magnetic ? 0 : -1;
        HFIELD = c.magnetic ? -1 : 0;
    }
};

TEST_F(ModePlotTest, StrongestCellIsInTheTopLevelWhereTheDivisorIsTight) {
    const PlotCase cases[] = {
        {"rectangular TE10, E", 2, "WG", true, 1, 0, 1, 1, 0.0f, false, 2, 1, 4},
        {"rectangular TE101 cavity, E", 2, "CV", true, 1, 0, 1, 1, 2.0f, false, 2, 1, 4},
        {"circular TM01, H", 3, "WG", false, 0, 1, 1, 1, 0.0f, true, 2, -1, 3},
        {"circular TE01, E", 3, "WG", true, 0, 1, 1, 1, 0.0f, false, 2, -1, 3},
        {"circular TM010 cavity, H", 3, "CV", false, 0, 1, 0, 1, 1.0f, true, 2, -1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        compute(c);
        pc::cls(8);
        PTYPE = 3;
        CFL(14, 25, 284, 295);
        EXPECT_GT(count_colour(MAGCOLOR[1], 30, 69, 300, 339), 50);
        // And no cell claims more than the field has: nothing above 0 dB.
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j)
                ASSERT_LE(std::hypot(XCOMP(i, j), YCOMP(i, j)), 1.0f + 1e-6f);
    }
}

// The default mode of every geometry, as Generate field components leaves
// it, plots both fields: most nodes inside the guide are above the arrow
// threshold, and the vector plot on screen carries arrows of the levels
// above -45 dB. A divisor too large by a constant factor keeps the pattern's
// shape and leaves the plot empty.
TEST_F(ModePlotTest, DefaultModeOfEveryGeometryPlotsBothFields) {
    auto plotted = [](bool magnetic) {
        EFIELD = magnetic ? 0 : -1;
        HFIELD = magnetic ? -1 : 0;
        int inside = 0, above = 0;
        float largest = 0.0f;
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j) {
                if (PAINTQUAD(i, j) == 0) continue;
                const float m = std::hypot(XCOMP(i, j), YCOMP(i, j));
                ++inside;
                above += m > MINMAG;
                largest = std::max(largest, m);
            }
        ASSERT_GT(inside, 0);
        EXPECT_GT(largest, 0.02f);
        EXPECT_GT(above, 3 * inside / 4)
            << above << " of " << inside << " nodes, largest " << largest;
        EXPECT_GT(vector_plot_arrows(), 500);
    };
    for (int kind = 2; kind <= 8; ++kind)
        for (const char* kvt : {"WG", "CV"}) {
            RESETPARAMS();
            CTYPE = static_cast<uint8_t>(kind);
            SETDEFAULTS();
            KVT = kvt;
            CUTOFF();
            CALCEH();
            for (bool magnetic : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "kind " << kind << " " << kvt << (magnetic ? " H" : " E"));
                if (kind == 7 && KVT == "CV" && magnetic) {
                    // TM_pn1 cut at mid-length (z = c/2): the transverse H
                    // carries cos(pi z / c) and has its node there, so the
                    // plane shows none; a quarter of the way along it does.
                    float largest = 0.0f;
                    for (int i = 1; i <= NX; ++i)
                        for (int j = 1; j <= NY; ++j)
                            largest = std::max(largest, std::hypot(HX(i, j), HY(i, j)));
                    EXPECT_LT(largest, 1e-5f);
                    ZINCM = CCM / 4;
                    CALCEH();
                }
                if (kind == 5 && KVT == "WG" && !magnetic) {
                    // The default sector's TM_11 at the start-up instant: the
                    // cross-section at z = -1.5 cm lies next to a node of the
                    // transverse E (its phase pi/4 + k_z 1.5 cm is within 1 degree
                    // of pi/2), where E stands along the axis; at z = 0 the
                    // transverse E stands at cos(pi / 4) of its crest.
                    ZINCM = 0.0f;
                    CALCEH();
                }
                plotted(magnetic);
            }
        }
}

// Direction of the arrow drawn about world (x, y) with half-length
// half_px pixels: the centroid of its pixels seen from the node's pixel. The
// shaft is centred on the node and both head strokes lie on the tip's side,
// so the centroid lies towards the tip, on the shaft.
double arrow_direction(double x, double y, double half_px, int16_t colour) {
    const int cx = MAPX(static_cast<float>(x)), cy = MAPY(static_cast<float>(y));
    const double reach = half_px + 1.0;
    const int R = static_cast<int>(std::ceil(reach));
    double sx = 0, sy = 0;
    int n = 0;
    for (int dy = -R; dy <= R; ++dy)
        for (int dx = -R; dx <= R; ++dx) {
            if (dx * dx + dy * dy > reach * reach) continue;
            if (pc::point(cx + dx, cy + dy) != colour) continue;
            sx += dx;
            sy -= dy;  // screen rows grow downwards
            ++n;
        }
    return n > 3 ? std::atan2(sy, sx) : NAN;
}

TEST_F(ModePlotTest, ArrowsOnScreenFollowTheTextbookPatterns) {
    // Combined plot (thinned arrows in the arrow colour over the cells).
    struct Row {
        PlotCase mode;
        int i, j;         // node
        double expected;  // expected direction in the plot, radians; NAN: radial, then sign below
        int radial;       // +1 outwards, -1 inwards, 0 use expected
    };
    const double PI_D = 3.141592653589793;
    const Row rows[] = {
        // TE10 at z = 0, omega t = 0: E_y = -beta_x sin(pi x / a) / eps < 0: down.
        {{"TE10 E", 2, "WG", true, 1, 0, 1, 1, 0.0f, false, 2, 1, 4}, 30, 10, -PI_D / 2, 0},
        // TE11 circular, near the axis: E uniform and upwards.
        {{"TE11 E", 3, "WG", true, 1, 1, 1, 1, 0.0f, false, 2, -1, 3}, 30, 30, PI_D / 2, 0},
        // TM01 circular: E_r = -k_c K J0'(k_c r) (-1) = -k_c K J1 < 0: inwards.
        {{"TM01 E", 3, "WG", false, 0, 1, 1, 1, 0.0f, false, 2, -1, 3}, 45, 30, NAN, -1},
        // TM01 circular, H_phi = -k_c J0' (-1)/mu = -k_c J1 / mu < 0:
        // clockwise seen on screen (inward E with clockwise H carries the
        // power along +z); at the node right of the axis, down.
        {{"TM01 H", 3, "WG", false, 0, 1, 1, 1, 0.0f, true, 2, -1, 3}, 45, 30, -PI_D / 2, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode.what);
        compute(row.mode);
        pc::cls(8);
        PTYPE = 2;
        SKIPXPTS = 5;
        SKIPYPTS = 5;
        CFL(14, 25, 284, 295);
        const FIELDFRAME fr = FIELDFRAMEOF();
        const double x = XIN + row.i * DX, y = YIN + row.j * DY;
        ASSERT_NE(PAINTQUAD(row.i, row.j), 0);
        const double mag = std::hypot(XCOMP(row.i, row.j), YCOMP(row.i, row.j));
        const double half_px = (0.75 * mag + 0.25) * fr.L0 * WINXS;
        const double dir = arrow_direction(x, y, half_px, ARROWCOLOR);
        ASSERT_FALSE(std::isnan(dir));
        double expected = row.expected;
        if (row.radial != 0) expected = std::atan2(y, x) + (row.radial > 0 ? 0.0 : PI_D);
        EXPECT_NEAR(std::remainder(dir - expected, 2 * PI_D), 0.0, 0.35)
            << dir << " vs " << expected;
    }
}

// TEM of the coaxial line, guide and cavity: both fields plot on the
// cross-section, every inside node above the arrow threshold (the 1/r fall
// from core to wall is 12 dB for the 0.5 / 2 cm line).
TEST_F(ModePlotTest, TemOfTheCoaxialLinePlotsBothFields) {
    for (const char* kvt : {"WG", "CV"}) {
        RESETPARAMS();
        CTYPE = 4;
        SETDEFAULTS();
        KVT = kvt;
        SETMODETYPEFLAGS(MTTEM);
        F = 3E9f;
        CUTOFF();
        CALCEH();
        for (bool magnetic : {false, true}) {
            SCOPED_TRACE(testing::Message() << kvt << (magnetic ? " H" : " E"));
            EFIELD = magnetic ? 0 : -1;
            HFIELD = magnetic ? -1 : 0;
            int inside = 0, above = 0;
            for (int i = 1; i <= NX; ++i)
                for (int j = 1; j <= NY; ++j) {
                    if (PAINTQUAD(i, j) == 0) continue;
                    ++inside;
                    above += std::hypot(XCOMP(i, j), YCOMP(i, j)) > MINMAG;
                }
            ASSERT_GT(inside, 1000);
            EXPECT_EQ(above, inside);
            EXPECT_GT(vector_plot_arrows(), 500);
        }
    }
}

}  // namespace
