/*
 * Checks the table of boundary lines that ADDBOUNDARY builds for a geometry, a waveguide or
 * cavity, and a cut plane. The tests set the shared parameter globals first, call ADDBOUNDARY, and
 * then read the rows in BOLINES or draw them and probe single pixels. A parameter changed after
 * that call would not be in the table under test.
 */
#include "display/boundary.h"

#include <cmath>
#include <string>

#include "display/frame.h"
#include "displayfixture.h"

using displaytest::DisplayTest;
using displaytest::pixel;

namespace {

class BoundaryTest : public DisplayTest {
protected:
    // Radii go in as centimetres (ACM, BCM) but sides as metres (AX, BY), so ACM = 1 shows up in
    // the table as 0.01. Tests that need other values must set them after this call, which
    // overwrites them.
    void select(int ctype, const char* kvt, int cut) {
        CTYPE = static_cast<uint8_t>(ctype);
        KVT = kvt;
        // The chosen plane gets 2 and the others 1: cut = 2 gives 1, 2, 1.
        CUT1 = cut == 1 ? 2 : 1;
        CUT2 = cut == 2 ? 2 : 1;
        CUT3 = cut == 3 ? 2 : 1;
        ACM = 1.0f;
        BCM = 2.0f;
        SPHI0D = 120.0f;
        AX = 0.04f;
        BY = 0.03f;
    }
};

struct CountCase {
    int ctype;
    const char* kvt;
    int cut;
    int drawn;  // lines with a kind other than 0
    int rows;   // rows of the table in use
};

TEST_F(BoundaryTest, LineCountsOfEveryGeometryAndPlane) {
    const CountCase cases[] = {
        // rectangular: the open far end of a waveguide has no wall
        {2, "WG", 1, 4, 4},
        {2, "WG", 2, 3, 4},
        {2, "WG", 3, 3, 4},
        {2, "CV", 1, 4, 4},
        {2, "CV", 2, 4, 4},
        {2, "CV", 3, 4, 4},
        // cross-sections
        {3, "WG", 1, 1, 1},
        {4, "WG", 1, 2, 2},
        {5, "WG", 1, 3, 3},
        {6, "WG", 1, 4, 4},
        {7, "WG", 1, 2, 2},
        {8, "WG", 1, 3, 3},
        {3, "CV", 1, 1, 1},
        {8, "CV", 1, 3, 3},
        // longitudinal cuts: rectangle, core line, end wall of a cavity
        {3, "WG", 2, 3, 3},
        {3, "CV", 2, 4, 4},
        {4, "WG", 2, 4, 4},
        {4, "CV", 2, 5, 5},
        {5, "WG", 2, 3, 3},
        {5, "CV", 2, 4, 4},
        {6, "WG", 2, 4, 4},
        {6, "CV", 2, 5, 5},
        {7, "WG", 2, 3, 3},
        {7, "CV", 2, 4, 4},
        {8, "WG", 2, 4, 4},
        {8, "CV", 2, 5, 5},
        // parallel plates share the rectangular outline; no geometry has none
        {1, "WG", 3, 3, 4},
        {0, "WG", 1, 0, 0},
        {0, "CV", 2, 0, 0},
    };
    // Nothing is reset between cases, so ADDBOUNDARY has to replace the earlier rows: the last
    // entries expect 0 right after tables with up to 5 rows.
    for (const auto& c : cases) {
        select(c.ctype, c.kvt, c.cut);
        ADDBOUNDARY();
        EXPECT_EQ(BOLINESDRAWN(), c.drawn)
            << "kind " << c.ctype << " " << c.kvt << " cut " << c.cut;
        EXPECT_EQ(BDRYLINES, c.rows) << "kind " << c.ctype << " " << c.kvt << " cut " << c.cut;
    }
}

TEST_F(BoundaryTest, OpenEndOfTheRectangularWaveguideIsSwitchedOffNotDropped) {
    select(2, "WG", 2);
    ADDBOUNDARY();
    EXPECT_EQ(BOLINEKIND(4), 0);
    // The first index is the column and the second the row, with rows counted from 1.
    EXPECT_FLOAT_EQ(BOLINES[1][4], AX);  // x = AX, kept with kind 0
    select(2, "WG", 3);
    ADDBOUNDARY();
    EXPECT_EQ(BOLINEKIND(3), 0);
    EXPECT_EQ(BOLINEKIND(4), 2);
}

TEST_F(BoundaryTest, SectorClosingSegmentAtNinetyDegreesGoesStraightUp) {
    select(5, "WG", 1);
    SPHI0D = 90.0f;
    ADDBOUNDARY();
    // The columns mean different things for different kinds, so the checks below make sense only
    // if this row has kind 4.
    ASSERT_EQ(BOLINEKIND(3), 4);
    EXPECT_FLOAT_EQ(BOLINES[1][3], 0.0f);
    EXPECT_FLOAT_EQ(BOLINES[2][3], 0.0f);
    // Pi/2 has no exact float value, so the check allows 1e-8, a millionth of the 0.01 radius.
    EXPECT_NEAR(BOLINES[3][3], 0.0f, 1e-8f);
    EXPECT_NEAR(BOLINES[5][3], 0.01f, 1e-8f);
    EXPECT_NEAR(BOLINES[3][2], 3.14159265f / 2, 1e-6f);  // arc end angle
}

TEST_F(BoundaryTest, BafflesRunAlongPhiZero) {
    select(8, "WG", 1);
    ADDBOUNDARY();
    EXPECT_EQ(BOLINEKIND(1), 3);
    EXPECT_FLOAT_EQ(BOLINES[1][1], 0.01f);
    EXPECT_EQ(BOLINEKIND(2), 3);
    EXPECT_FLOAT_EQ(BOLINES[1][2], 0.02f);
    EXPECT_NEAR(BOLINES[3][2], 6.2831853f, 1e-6f);
    EXPECT_EQ(BOLINEKIND(3), 1);
    EXPECT_FLOAT_EQ(BOLINES[1][3], 0.0f);   // y = 0
    EXPECT_FLOAT_EQ(BOLINES[2][3], 0.01f);  // from the core
    EXPECT_FLOAT_EQ(BOLINES[3][3], 0.02f);  // to the outer wall

    select(7, "WG", 1);
    ADDBOUNDARY();
    EXPECT_EQ(BOLINEKIND(2), 1);
    // Without a core the baffle starts at the centre, and its end is compared with half of AX
    // (0.02), not with ACM (0.01).
    EXPECT_FLOAT_EQ(BOLINES[2][2], 0.0f);
    EXPECT_FLOAT_EQ(BOLINES[3][2], AX / 2);
}

TEST_F(BoundaryTest, CoreLineOfALongitudinalCutSitsAtTheInnerRadius) {
    select(4, "CV", 2);
    ADDBOUNDARY();
    EXPECT_EQ(BOLINEKIND(4), 2);
    EXPECT_FLOAT_EQ(BOLINES[1][4], 0.01f);
    EXPECT_EQ(BOLINEKIND(5), 1);
    EXPECT_FLOAT_EQ(BOLINES[1][5], BY);
}

TEST_F(BoundaryTest, DrawingSkipsSwitchedOffLines) {
    select(2, "WG", 2);
    AX = 100.0f;
    BY = 50.0f;
    ADDBOUNDARY();
    MYVIEW(100, 100, 300, 300);
    // 200 units span 200 pixels, so the 100 by 50 outline is large enough to probe each side at
    // its middle.
    MYWINDOW(-50, -50, 150, 150);  // one unit per pixel
    BDCOL = 3;
    DRAWBOUNDARYLINES();
    EXPECT_EQ(pixel(MAPX(50), MAPY(0)), 3);    // bottom
    EXPECT_EQ(pixel(MAPX(0), MAPY(25)), 3);    // left
    EXPECT_EQ(pixel(MAPX(50), MAPY(50)), 3);   // top
    EXPECT_EQ(pixel(MAPX(100), MAPY(25)), 0);  // open far end
}

TEST_F(BoundaryTest, ArcsAreDrawnAboutTheCentreOfTheCrossSection) {
    select(4, "WG", 1);
    ACM = 20.0f;  // 0.2 m
    BCM = 40.0f;
    ADDBOUNDARY();
    MYVIEW(100, 100, 300, 300);
    MYWINDOW(-1, -1, 1, 1);  // 100 pixels per metre
    // BDCOL is not set here; the expected 3 is what the fixture's reset leaves.
    DRAWBOUNDARYLINES();
    EXPECT_EQ(pixel(MAPX(0.2), MAPY(0)), 3);
    EXPECT_EQ(pixel(MAPX(0), MAPY(0.4)), 3);
    EXPECT_EQ(pixel(MAPX(-0.4), MAPY(0)), 3);
    // Halfway between the radii 0.2 and 0.4 the background must remain, as only the arcs are
    // drawn.
    EXPECT_EQ(pixel(MAPX(0.3), MAPY(0)), 0);
}

}  // namespace
