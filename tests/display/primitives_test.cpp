#include "display/primitives.h"

#include <cmath>

#include "display/frame.h"
#include "displayfixture.h"

using displaytest::count_colour;
using displaytest::DisplayTest;
using displaytest::pixel;

namespace {

class PrimitivesTest : public DisplayTest {
protected:
    // A 200 x 200 view at screen (116, 144)-(316, 344) with one world unit per pixel
    // and the world origin at its centre (216, 244).
    void SetUp() override {
        DisplayTest::SetUp();
        MYVIEW(100, 100, 300, 300);
        MYWINDOW(-100, -100, 100, 100);
    }
    static constexpr int CX = 216, CY = 244;
};

struct RingCase {
    float r1, r2;
};

TEST_F(PrimitivesTest, FilledRingCoversExactlyThePixelsBetweenItsRadii) {
    const RingCase cases[] = {{0, 0}, {0, 1}, {0, 7}, {0, 20}, {5, 12}, {11, 12}, {3, 40}};
    for (const auto& c : cases) {
        pc::cls(0);
        MYFILLEDCIRCS(0, 0, c.r1, c.r2, 9);
        const long r1 = std::lround(c.r1), r2 = std::lround(c.r2);
        int wrong = 0, expected = 0;
        for (int dy = -45; dy <= 45; ++dy)
            for (int dx = -45; dx <= 45; ++dx) {
                const long d2 = static_cast<long>(dx) * dx + static_cast<long>(dy) * dy;
                const bool want = d2 <= r2 * r2 && d2 >= r1 * r1;
                expected += want;
                if ((pixel(CX + dx, CY + dy) == 9) != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "r1 " << c.r1 << " r2 " << c.r2;
        EXPECT_EQ(count_colour(9), expected) << "nothing outside the ring";
    }
}

TEST_F(PrimitivesTest, RingRadiiScaleWithTheHorizontalScale) {
    // A window twice as wide as high: WINXS = 1, WINYS = -2; the disc keeps
    // its pixel radius from WINXS.
    MYVIEW(100, 100, 300, 300);
    MYWINDOW(-100, -50, 100, 50);
    MYFILLEDCIRCS(0, 0, 0, 10, 4);
    EXPECT_EQ(pixel(CX + 10, CY), 4);
    EXPECT_EQ(pixel(CX, CY - 10), 4);
    EXPECT_EQ(pixel(CX, CY + 11), 0);
}

TEST_F(PrimitivesTest, CircleRadiusIsNearestPixelOfHorizontalScale) {
    MYVIEW(100, 100, 300, 300);
    MYWINDOW(-50, -200, 50, 200);  // WINXS = 2, WINYS = -0.5
    MYCIRCLE(0, 0, 10.3f, 10.3f, 0, 6.2831853f, 5);
    // Pixel radius round(2 * 10.3) = 21 along both axes.
    EXPECT_EQ(pixel(CX + 21, CY), 5);
    EXPECT_EQ(pixel(CX - 21, CY), 5);
    EXPECT_EQ(pixel(CX, CY - 21), 5);
    EXPECT_EQ(pixel(CX, CY + 21), 5);
    EXPECT_EQ(pixel(CX + 20, CY), 0);
    EXPECT_EQ(pixel(CX, CY), 0);
}

struct PieCase {
    float angle;
    // Probe points (world offsets from the centre) and whether they are filled.
    float px, py;
    bool filled;
};

TEST_F(PrimitivesTest, RingSectorFillsFromZeroCounterClockwiseToItsAngle) {
    const float pi = 3.14159265f;
    const PieCase cases[] = {
        {pi / 2, 10, 10, true},       {pi / 2, -10, 10, false}, {pi / 2, 10, -10, false},
        {pi, -10, 10, true},          {pi, -10, -10, false},    {3 * pi / 2, -10, -10, true},
        {3 * pi / 2, 10, -10, false}, {2 * pi, 10, -10, true},  {pi / 4, 15, 5, true},
        {pi / 4, 5, 15, false},       {pi / 2, 3, 3, false},  // inside the inner radius
        {pi / 2, 30, 30, false},                              // beyond the outer radius
    };
    for (const auto& c : cases) {
        pc::cls(0);
        MYFILLEDPIES(0, 0, 6, 25, c.angle, 11);
        EXPECT_EQ(pixel(MAPX(c.px), MAPY(c.py)) == 11, c.filled)
            << "angle " << c.angle << " at (" << c.px << ", " << c.py << ")";
    }
}

TEST_F(PrimitivesTest, ArcsRunCounterClockwiseFromTheirStartAngle) {
    MYCIRCLE(0, 0, 30, 30, 0, 1.6f, 10);
    EXPECT_EQ(pixel(CX + 30, CY), 10);
    EXPECT_EQ(pixel(CX, CY - 30), 10);
    EXPECT_EQ(pixel(CX + 21, CY - 21), 10);
    EXPECT_EQ(pixel(CX, CY + 30), 0);
    EXPECT_EQ(pixel(CX - 30, CY), 0);
}

TEST_F(PrimitivesTest, HugeFillsStayBoundedToTheScreen) {
    // A radius far beyond the screen fills the screen without running for
    // the whole radius.
    MYWINDOW(-1e-3, -1e-3, 1e-3, 1e-3);
    MYFILLEDPIES(0, 0, 0, 1.0f, 3.14159265f, 2);
    MYFILLEDCIRCS(0, 0, 0, 1.0f, 3);
    EXPECT_EQ(pixel(0, 0), 3);
    EXPECT_EQ(pixel(639, 479), 3);
}

TEST_F(PrimitivesTest, HiddenEdgeArcsAndLinesVisitOnlyWhatReachesTheScreen) {
    // An arc of 30050 pixels whose top crosses the screen at row CY - 50:
    // drawn across the whole width, the rest of the circle skipped.
    // (The chord falls by x^2 / 2R: up to 3 rows at the right edge.)
    CIRCLEH(0, -30000, 30050, 0.0f, 6.2831853f, 4, 5);
    for (int x = 0; x < pc::SCREEN_W; ++x)
        EXPECT_GT(count_colour(4, x, CY - 50, x, CY - 46), 0) << x;
    EXPECT_EQ(count_colour(4), count_colour(4, 0, CY - 50, pc::SCREEN_W - 1, CY - 46));
    // A circle that encloses the screen at a distance of a million radii of
    // it: nothing to draw, and it returns as quickly as a small one.
    CIRCLEH(0, 0, 1e12f, 0.0f, 6.2831853f, 6, 7);
    CIRCLEH(0, 0, 1e30f, 1.0f, 0.5f, 6, 7);
    EXPECT_EQ(count_colour(6) + count_colour(7), 0);
    // A line whose ends lie far off both sides is drawn across the screen.
    MYLINEH(-1e9f, 20, 1e9f, 20, 8, 9);
    EXPECT_EQ(count_colour(8, 0, CY - 20, pc::SCREEN_W - 1, CY - 20), pc::SCREEN_W);
    MYLINEH(-1e9f, 1e9f, 1e9f, 1e9f, 10, 11);
    EXPECT_EQ(count_colour(10) + count_colour(11), 0);
}

TEST_F(PrimitivesTest, FullSectorEqualsFilledRing) {
    MYFILLEDPIES(0, 0, 4, 18, 6.2831853f, 11);
    const int pie = count_colour(11);
    pc::cls(0);
    MYFILLEDCIRCS(0, 0, 4, 18, 11);
    EXPECT_EQ(pie, count_colour(11));
}

TEST_F(PrimitivesTest, ObliqueFaceIsFilledWithoutHoles) {
    // Parallelogram with two edges receding at 45 degrees.
    const float X[5] = {0, -30, -30, 10, 10};
    const float Y[5] = {0, -20, 20, 60, 20};
    MYFILLPOLY(X, Y, 13);
    // Every pixel strictly inside the parallelogram is filled: points
    // (-30 + s, -20 + t + s) for 0 < s < 40, 0 < t < 40.
    int holes = 0;
    for (int s = 1; s < 40; ++s)
        for (int t = 1; t < 40; ++t)
            if (pixel(MAPX(-30 + s), MAPY(-20 + t + s)) != 13) ++holes;
    EXPECT_EQ(holes, 0);
    // Nothing outside it.
    EXPECT_NE(pixel(MAPX(-31), MAPY(0)), 13);
    EXPECT_NE(pixel(MAPX(0), MAPY(-10)), 13);
    EXPECT_NE(pixel(MAPX(0), MAPY(51)), 13);
}

TEST_F(PrimitivesTest, TrapezoidFillIncludesCornersAndEdgeOnFacesShowAsLines) {
    const float X[5] = {0, -20, 20, 30, -30};
    const float Y[5] = {0, 0, 0, 20, 20};
    MYFILLEDTRAP(X, Y, 12);
    EXPECT_EQ(pixel(MAPX(-20), MAPY(0)), 12);
    EXPECT_EQ(pixel(MAPX(30), MAPY(20)), 12);
    EXPECT_EQ(pixel(MAPX(0), MAPY(10)), 12);
    EXPECT_EQ(pixel(MAPX(-26), MAPY(5)), 0);
    // All four corners on one 45-degree line: a degenerate face is a line.
    pc::cls(0);
    const float LX[5] = {0, 0, 10, 30, 20};
    const float LY[5] = {0, 0, 10, 30, 20};
    MYFILLPOLY(LX, LY, 12);
    EXPECT_EQ(pixel(MAPX(15), MAPY(15)), 12);
    EXPECT_EQ(pixel(MAPX(0), MAPY(0)), 12);
    EXPECT_EQ(pixel(MAPX(30), MAPY(30)), 12);
}

TEST_F(PrimitivesTest, DotLineFollowsThePatternAndLineToContinues) {
    DOTPATTERN = 0x1111;
    DOTLINE(-40, 0, 39, 0, 14);
    // One pixel in four, starting with the fourth.
    int set = 0;
    for (int x = -40; x <= 39; ++x) set += pixel(MAPX(x), MAPY(0)) == 14;
    EXPECT_EQ(set, 20);
    pc::cls(0);
    MYLINE(0, 0, 10, 0, 3);
    MYLINETO(10, 10, 4);
    EXPECT_EQ(pixel(MAPX(10), MAPY(5)), 4);
    EXPECT_EQ(pixel(MAPX(5), MAPY(0)), 3);
}

TEST_F(PrimitivesTest, BoxesIncludeTheirBorder) {
    MYFILLEDBOX(-10, -10, 10, 10, 6);
    EXPECT_EQ(count_colour(6), 21 * 21);
    pc::cls(0);
    MYBOX(-10, -10, 10, 10, 6);
    EXPECT_EQ(count_colour(6), 80);
    EXPECT_EQ(pixel(CX, CY), 0);
}

TEST_F(PrimitivesTest, TextIsCentredOnItsFirstCharacter) {
    displaytest::load_block_font();
    MYPRINT(0, 0, std::string("A") + '\0', 15);
    // A 4 x 8 block whose top-left is (CX - 2, CY - 4).
    EXPECT_EQ(count_colour(15), 32);
    EXPECT_EQ(pixel(CX - 2, CY - 4), 15);
    EXPECT_EQ(pixel(CX + 1, CY + 3), 15);
    EXPECT_EQ(pixel(CX + 2, CY), 0);
    pc::cls(0);
    MYVPRINT(3, 5, "A", 15);
    EXPECT_EQ(pixel(VIEWX1 + 3, VIEWY1 + 5), 15);
    EXPECT_EQ(pixel(VIEWX1 + 2, VIEWY1 + 5), 0);
}

}  // namespace
