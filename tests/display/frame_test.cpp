/*
 * Checks how world coordinates become screen pixels under the current view and window. The tests
 * call MYVIEW to place a pixel rectangle, in some cases MYWINDOW to lay a world range over it, and
 * then read MAPX, MAPY and the scale and offset globals. Those globals are shared, so order
 * matters: MYVIEW discards an earlier window, and MYWINDOW scales to the view already set. Other
 * cases cover rounding, clamping, reset and the refusal of an empty range.
 */
#include "display/frame.h"

#include "base/runerror.h"
#include "displayfixture.h"

using displaytest::DisplayTest;

namespace {

class FrameTest : public DisplayTest {};

TEST_F(FrameTest, StandardViewWithoutWindowMapsWorldToClientPixels) {
    // Pixels lie 16 to the right of and 44 below the view's own coordinates, and world y grows
    // upwards: y = 0 lands on the bottom edge, 425 + 44 = 469, and y = 425 on the top edge, 44.
    MYVIEW(0, 0, 600, 425);
    EXPECT_EQ(MAPX(0), 16);
    EXPECT_EQ(MAPY(0), 469);
    EXPECT_EQ(MAPX(600), 616);
    EXPECT_EQ(MAPY(425), 44);
    EXPECT_EQ(VIEWX1, 16);
    EXPECT_EQ(VIEWY1, 44);
    EXPECT_EQ(VIEWX2, 616);
    EXPECT_EQ(VIEWY2, 469);
}

TEST_F(FrameTest, WindowOfSameSizeAsViewGivesUnitScales) {
    MYVIEW(100, 100, 240, 240);
    MYWINDOW(-20, -20, 120, 120);
    EXPECT_DOUBLE_EQ(WINXS, 1.0);
    EXPECT_DOUBLE_EQ(WINYS, -1.0);
    // -20 is the left and bottom edge, 120 the right and top edge.
    EXPECT_EQ(MAPX(-20), 116);
    EXPECT_EQ(MAPY(-20), 284);
    EXPECT_EQ(MAPX(120), 256);
    EXPECT_EQ(MAPY(120), 144);
}

TEST_F(FrameTest, WindowScalesFollowViewAndWorldSizes) {
    MYVIEW(0, 0, 200, 100);
    MYWINDOW(0, 0, 0.05, 0.01);
    // A scale is view size over world size, 200 / 0.05 = 4000 and 100 / 0.01 = 10000, negative in
    // y because rows grow downwards.
    EXPECT_NEAR(WINXS, 4000.0, 1e-9);
    EXPECT_NEAR(WINYS, -10000.0, 1e-9);
    EXPECT_EQ(MAPX(0.025), 16 + 100);
    EXPECT_EQ(MAPY(0.005), 144 - 50);
}

struct HalfCase {
    double world;
    int px;  // with the identity window of the standard view
    int py;
};

TEST_F(FrameTest, HalfwayCoordinatesRoundToTheEvenPixel) {
    // Identity window: px = x + 16, py = 469 - y.
    const HalfCase cases[] = {
        {0.5, 16, 468},   // 16.5 -> 16, 468.5 -> 468
        {1.5, 18, 468},   // 17.5 -> 18, 467.5 -> 468
        {2.5, 18, 466},   // 18.5 -> 18, 466.5 -> 466
        {-0.5, 16, 470},  // 15.5 -> 16, 469.5 -> 470
        {0.49, 16, 469}, {0.51, 17, 468},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MAPX(c.world), c.px) << c.world;
        EXPECT_EQ(MAPY(c.world), c.py) << c.world;
    }
}

// The frame record's initial values are the standard view with the identity
// window: a reset after a picture leaves what MYVIEW(0, 0, 600, 425) sets.
TEST_F(FrameTest, ResetGivesTheStandardViewAndClearsThePictureState) {
    MYVIEW(10, 20, 30, 40);
    MYWINDOW(5, 5, 10, 10);
    ISCUT = -1;
    CIRCS[3] = 77;
    DOTPATTERN = 0x00FF;
    GRAPHX = 123;
    GRAPHY = 45;
    RESETFRAME();
    EXPECT_EQ(DOTPATTERN, 0xAAAA);
    EXPECT_EQ(GRAPHX, 0);
    EXPECT_EQ(GRAPHY, 0);
    EXPECT_EQ(ISCUT, 0);
    for (int k = 0; k <= 8; ++k) EXPECT_EQ(CIRCS[k], 0);
    // Copied now because the MYVIEW call below overwrites the same globals.
    const int16_t view[] = {VIEWX1, VIEWY1, VIEWX2, VIEWY2, IXOFF, IYOFF};
    const double window[] = {WINXO, WINYO, WINXS, WINYS};
    MYVIEW(0, 0, 600, 425);
    const int16_t standard_view[] = {VIEWX1, VIEWY1, VIEWX2, VIEWY2, IXOFF, IYOFF};
    const double standard_window[] = {WINXO, WINYO, WINXS, WINYS};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(view[k], standard_view[k]) << k;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(window[k], standard_window[k]) << k;
}

TEST_F(FrameTest, ViewResetsWindowAndHiddenRegion) {
    MYVIEW(0, 0, 100, 100);
    MYWINDOW(5, 5, 10, 10);
    ISCUT = -1;
    CIRCS[3] = 77;
    MYVIEW(10, 20, 30, 40);
    EXPECT_DOUBLE_EQ(WINXO, 0.0);
    EXPECT_DOUBLE_EQ(WINYO, 0.0);
    EXPECT_DOUBLE_EQ(WINXS, 1.0);
    EXPECT_DOUBLE_EQ(WINYS, -1.0);
    EXPECT_EQ(ISCUT, 0);
    for (int k = 0; k <= 8; ++k) EXPECT_EQ(CIRCS[k], 0);
    EXPECT_EQ(MAPX(0), 26);
    EXPECT_EQ(MAPY(0), 84);
}

TEST_F(FrameTest, EmptyWindowIsRefusedAndFrameKept) {
    MYVIEW(0, 0, 100, 100);
    MYWINDOW(0, 0, 10, 10);
    EXPECT_THROW(MYWINDOW(1, 0, 1, 5), RunError);
    EXPECT_THROW(MYWINDOW(0, 2, 5, 2), RunError);
    try {
        MYWINDOW(3, 0, 3, 1);
    } catch (const RunError& e) {
        EXPECT_EQ(e.code(), rterr::ILLEGAL_FUNCTION_CALL);
    }
    // Still 100 pixels over 10 units: a refused window leaves the earlier scale in force.
    EXPECT_DOUBLE_EQ(WINXS, 10.0);
}

TEST_F(FrameTest, FarOffCoordinatesAreClampedNotWrapped) {
    MYVIEW(0, 0, 100, 100);
    MYWINDOW(0, 0, 1e-6, 1e-6);
    // At 100 / 1e-6 = 1e8 pixels per unit, 1e6 would map near 1e14, so the result stops at the
    // int16_t limits.
    EXPECT_EQ(MAPX(1e6), 32767);
    EXPECT_EQ(MAPX(-1e6), -32768);
}

}  // namespace
