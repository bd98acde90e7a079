// Framebuffer, palette, primitives and screenshots of the display stand-in.
#include "platform/framebuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "base/runerror.h"
#include "pngfile.h"
#include "tempdir.h"

namespace {

using pc::point;

// The display state lives in pc and is reached through free functions, so palette, clip rectangle
// and pixels would carry over from one test to the next without the set-up below.
class Screen : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: reset_display leaves text mode on, and graphics_mode then clears the
        // pixels but keeps the palette, so neither call alone gives a known screen.
        pc::reset_display();
        pc::graphics_mode();
    }
    // Set pixels of colour c as (x, y) pairs.
    static std::set<std::pair<int, int>> pixels_of(int c) {
        // Reads through point, so c is compared with the stored pixel value and not with the
        // colour the palette gives it. The size of the set is the number of pixels drawn.
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < pc::SCREEN_H; ++y)
            for (int x = 0; x < pc::SCREEN_W; ++x)
                if (point(x, y) == c) out.emplace(x, y);
        return out;
    }
};

// --- pixels ---------------------------------------------------------------------------

TEST_F(Screen, PsetClipsAndKeepsFourBits) {
    pc::pset(0, 0, 7);
    pc::pset(639, 479, 12);
    // Three writes, each one step past an edge. With pixels stored row by row, an unclipped (640,
    // 5) would land on (0, 6) and (-1, 5) on (639, 4); the whole-screen search for colour 9 below
    // would find them.
    pc::pset(-1, 5, 9);
    pc::pset(640, 5, 9);
    pc::pset(5, 480, 9);
    pc::pset(3, 3, 0x1F);  // only the four plane bits survive
    EXPECT_EQ(point(0, 0), 7);
    EXPECT_EQ(point(639, 479), 12);
    EXPECT_EQ(point(3, 3), 15);
    // Off the screen point answers -1, which no pixel can hold, so it can't be mistaken for
    // background 0.
    EXPECT_EQ(point(-1, 0), -1);
    EXPECT_EQ(point(0, 480), -1);
    EXPECT_EQ(pixels_of(9).size(), 0u);
}

TEST_F(Screen, DrawingBumpsFrameVersion) {
    const uint64_t v0 = pc::frame_version();
    pc::pset(1, 1, 3);
    const uint64_t v1 = pc::frame_version();
    EXPECT_GT(v1, v0);
    // A palette change alters the picture without touching a pixel, so it has to raise the version
    // as well.
    pc::set_palette(3, 1, 2, 3);
    EXPECT_GT(pc::frame_version(), v1);
}

// --- lines ------------------------------------------------------------------------------

TEST_F(Screen, StyleMaskStartsWithBit15AndRepeats) {
    struct Case {
        uint16_t style;
        std::vector<int> set_at;  // x offsets along a 32-pixel horizontal line
    };
    // The top bit belongs to the first pixel: 0x1111 is 0001 four times, so offsets 3, 7, 11 and
    // 15 are set, and from pixel 16 the mask starts over with 19, 23, 27 and 31.
    const Case cases[] = {
        {0xAAAA, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}},
        {0x1111, {3, 7, 11, 15, 19, 23, 27, 31}},
        {0x8000, {0, 16}},
        {0xC000, {0, 1, 16, 17}},
        {0x0001, {15, 31}},
    };
    for (const Case& c : cases) {
        // All cases draw on the same row in the same colour, so pixels of the previous style must
        // go first.
        pc::cls(0);
        pc::line(100, 50, 131, 50, 4, c.style);
        std::vector<int> got;
        for (int x = 100; x <= 131; ++x)
            if (point(x, 50) == 4) got.push_back(x - 100);
        EXPECT_EQ(got, c.set_at) << "style " << std::hex << c.style;
        EXPECT_EQ(point(132, 50), 0);
    }
}

TEST_F(Screen, ClearStyleBitsLeaveUnderlyingPixels) {
    // The box puts colour 2 under the line. 0xAAAA is 1010 repeated, so even offsets turn 9 and
    // odd ones must still show the 2, not background 0.
    pc::fill_box(0, 0, 40, 3, 2);
    pc::line(0, 1, 31, 1, 9, 0xAAAA);
    EXPECT_EQ(point(0, 1), 9);
    EXPECT_EQ(point(1, 1), 2);
    EXPECT_EQ(point(30, 1), 9);
    EXPECT_EQ(point(31, 1), 2);
}

TEST_F(Screen, StyleFollowsTheLineFromItsFirstPoint) {
    // Drawn right to left: pixel 0 of the pattern is the start point.
    pc::line(131, 60, 100, 60, 5, 0x8000);
    // The start x = 131 takes bit 15 and the mask repeats 16 pixels on, at x = 115. A mask counted
    // from the left end would set 100 and 116 instead.
    EXPECT_EQ(point(131, 60), 5);
    EXPECT_EQ(point(115, 60), 5);
    EXPECT_EQ(point(130, 60), 0);
    // A steep line uses one style bit per row.
    pc::line(10, 100, 12, 131, 6, 0x8000);
    // The line covers 32 rows but just 3 columns. One bit per row sets rows 100 and 116, hence two
    // pixels; one bit per column would never reach the repeat.
    EXPECT_EQ(pixels_of(6).size(), 2u);
    EXPECT_EQ(point(10, 100), 6);
}

TEST_F(Screen, SolidLinesHitBothEndsWithOnePixelPerMajorStep) {
    struct Case {
        int x1, y1, x2, y2;
    };
    // Covers a single point, both axes, x-major and y-major slopes and reversed directions.
    const Case cases[] = {{10, 10, 10, 10},   {10, 10, 60, 10}, {10, 10, 10, 70},
                          {10, 10, 60, 30},   {60, 30, 10, 10}, {10, 70, 30, 10},
                          {100, 100, 50, 50}, {5, 400, 600, 20}};
    for (const Case& c : cases) {
        pc::cls(0);
        pc::line(c.x1, c.y1, c.x2, c.y2, 14);
        const auto px = pixels_of(14);
        // The longer axis decides the count: (10,10) to (60,30) gives max(50, 20) + 1 = 51 pixels,
        // and a single point gives 1.
        const size_t steps =
            static_cast<size_t>(std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1))) + 1;
        EXPECT_EQ(px.size(), steps) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_TRUE(px.count({c.x1, c.y1}));
        EXPECT_TRUE(px.count({c.x2, c.y2}));
        // Every pixel lies within half a pixel (along the minor axis) of the true line.
        const double dx = c.x2 - c.x1, dy = c.y2 - c.y1, len = std::hypot(dx, dy);
        for (auto [x, y] : px)
            if (len > 0) {
                // The cross product divided by the length is the perpendicular distance from the
                // line. The single-point case has length 0 and is left out to avoid 0/0.
                EXPECT_LE(std::fabs((x - c.x1) * dy - (y - c.y1) * dx) / len, 0.75);
            }
    }
}

TEST_F(Screen, LinesFarOffScreenAreClippedNotWalked) {
    // The ends lie 4000000000 apart, more than a 32-bit int holds, so the clipping can't work with
    // a plain int difference. The visible part is one full row.
    pc::line(-2000000000, 7, 2000000000, 7, 3);
    EXPECT_EQ(pixels_of(3).size(), 640u);
    pc::line(-5000, -5000, 5000, 5000, 8);  // the diagonal through the screen
    EXPECT_EQ(point(0, 0), 8);
    EXPECT_EQ(point(479, 479), 8);
    EXPECT_EQ(point(480, 480), -1);
}

// --- boxes ----------------------------------------------------------------------------

TEST_F(Screen, BoxOutlineAndFilledBoxIncludeTheirCorners) {
    pc::box(50, 40, 20, 10, 5);  // corners in any order
    EXPECT_EQ(point(20, 10), 5);
    EXPECT_EQ(point(50, 40), 5);
    EXPECT_EQ(point(20, 40), 5);
    EXPECT_EQ(point(35, 10), 5);
    EXPECT_EQ(point(50, 25), 5);
    EXPECT_EQ(point(35, 25), 0);
    // The outline spans 20..50 by 10..40, 31 pixels each way: two full rows of 31 plus two columns
    // of 29, as the corners are already counted, make 120.
    EXPECT_EQ(pixels_of(5).size(), static_cast<size_t>(2 * 31 + 2 * 29));
    pc::fill_box(100, 100, 109, 104, 6);
    EXPECT_EQ(pixels_of(6).size(), 50u);
    // Columns 630..639 and rows 470..479 remain on the screen, 10 by 10 pixels.
    pc::fill_box(630, 470, 700, 500, 7);  // clipped
    EXPECT_EQ(pixels_of(7).size(), 100u);
}

// --- arcs -------------------------------------------------------------------------------

TEST_F(Screen, CircleTouchesItsFourAxisPointsAndStaysOnTheRadius) {
    pc::circle(200, 200, 40, 10);
    for (auto [x, y] : {std::pair{240, 200}, {160, 200}, {200, 160}, {200, 240}})
        EXPECT_EQ(point(x, y), 10);
    EXPECT_EQ(point(200, 200), 0);
    const auto px = pixels_of(10);
    for (auto [x, y] : px) EXPECT_NEAR(std::hypot(x - 200, y - 200), 40.0, 0.75);
    // Closed outline: every pixel has a neighbour of the outline on both sides.
    for (auto [x, y] : px) {
        // Diagonal neighbours count too, since a round outline steps diagonally; the pixel itself
        // is left out by the dx || dy test.
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && px.count({x + dx, y + dy})) ++n;
        EXPECT_GE(n, 2) << x << "," << y;
    }
}

TEST_F(Screen, AspectScalesTheVerticalRadius) {
    // The factor applies to the vertical radius alone: 40 * 0.5 = 20 gives rows 180 and 220, while
    // row 160, where a true circle would reach, stays free.
    pc::circle(300, 200, 40, 11, 0.5);
    EXPECT_EQ(point(340, 200), 11);
    EXPECT_EQ(point(260, 200), 11);
    EXPECT_EQ(point(300, 180), 11);
    EXPECT_EQ(point(300, 220), 11);
    EXPECT_NE(point(300, 160), 11);
    pc::cls(0);
    // A factor above 1 stretches the height to 20 * 2 = 40 and doesn't shrink the width, so x =
    // 320 is still on the outline.
    pc::circle(300, 200, 20, 11, 2.0);
    EXPECT_EQ(point(300, 160), 11);
    EXPECT_EQ(point(320, 200), 11);
}

TEST_F(Screen, ArcsRunCounterClockwiseFromStartToEnd) {
    constexpr double pi = std::numbers::pi;
    struct Case {
        double start, end;
        bool east, north, west, south;  // axis points (screen north is up)
    };
    // Angles are in radians from east. Both ends belong to the arc: 0 to pi/2 must set the east
    // point and the north point.
    const Case cases[] = {
        {0.0, pi / 2, true, true, false, false},
        {pi / 2, pi, false, true, true, false},
        {pi, 3 * pi / 2, false, false, true, true},
        {3 * pi / 2, pi / 2, true, true, false, true},  // end below start wraps through 0
        {0.0, 2 * pi, true, true, true, true},
        {1.0, 1.0, true, true, true, true},  // start == end: the whole ellipse
        {0.2, 0.4, false, false, false, false},
    };
    for (const Case& c : cases) {
        pc::cls(0);
        pc::arc(320, 240, 50, 13, c.start, c.end);
        // Comparing two truth values makes a false flag a check as well: that axis point must not
        // be drawn.
        EXPECT_EQ(point(370, 240) == 13, c.east) << c.start << ".." << c.end;
        EXPECT_EQ(point(320, 190) == 13, c.north) << c.start << ".." << c.end;
        EXPECT_EQ(point(270, 240) == 13, c.west) << c.start << ".." << c.end;
        EXPECT_EQ(point(320, 290) == 13, c.south) << c.start << ".." << c.end;
    }
    // A short arc lies in its sector.
    pc::cls(0);
    pc::arc(320, 240, 50, 13, 0.2, 0.4);
    const auto px = pixels_of(13);
    ASSERT_FALSE(px.empty());
    for (auto [x, y] : px) {
        // Rows grow downwards, so y is subtracted from the centre to make north positive. The
        // limits allow 0.03 radians beyond each end for rounding to whole pixels, about 1.5 pixels
        // at radius 50.
        const double a = std::atan2(240.0 - y, x - 320.0);
        EXPECT_GT(a, 0.17);
        EXPECT_LT(a, 0.43);
    }
}

TEST_F(Screen, LargeCirclesCrossTheScreenWhereExpected) {
    // Centre far below the screen; the top of the circle passes row 100.
    const int r = 300000;
    // The centre is at row 300100, so the top touches row 100. At the screen's sides, 320 columns
    // away, the curve has dropped 320 * 320 / 600000, about 0.17 of a row, and still rounds to row
    // 100.
    pc::circle(320, 100 + r, r, 12);
    EXPECT_EQ(point(320, 100), 12);
    EXPECT_EQ(point(320, 99), 0);
    EXPECT_EQ(point(320, 101), 0);
    for (int x = 0; x < 640; ++x) {
        int hits = 0;
        for (int y = 95; y <= 101; ++y) hits += point(x, y) == 12;
        EXPECT_EQ(hits, 1) << x;  // one pixel per column near the top
    }
}

TEST_F(Screen, DegenerateArcsStayBounded) {
    // Radius 0 is a valid circle of one pixel, its centre.
    pc::circle(10, 10, 0, 4);
    EXPECT_EQ(point(10, 10), 4);
    EXPECT_EQ(pixels_of(4).size(), 1u);
    // Aspect 0 makes the vertical radius 0, leaving x = 90..110 on one row, 21 pixels.
    pc::circle(100, 100, 10, 5, 0.0);  // flat: a horizontal segment
    EXPECT_EQ(pixels_of(5).size(), 21u);
    // A negative radius, an outline far off the screen and a NaN angle must all return without an
    // error and without a pixel.
    pc::circle(100, 100, -3, 6);
    pc::circle(100, 100, 2000000, 6);
    pc::arc(100, 100, 5, 6, std::nan(""), 1.0);
    EXPECT_EQ(pixels_of(6).size(), 0u);
}

// --- paint --------------------------------------------------------------------------------

TEST_F(Screen, PaintFillsUpToTheBorderOnly) {
    pc::box(10, 10, 30, 30, 4);
    pc::pset(20, 20, 7);  // an island of the fill colour inside
    // Border colour 4 is what stops the fill. The inside runs from 11 to 29 each way, 19 by 19
    // pixels, and the island already holding colour 7 counts among them.
    pc::paint(15, 15, 7, 4);
    EXPECT_EQ(point(11, 11), 7);
    EXPECT_EQ(point(29, 29), 7);
    EXPECT_EQ(point(10, 20), 4);
    EXPECT_EQ(point(9, 20), 0);
    EXPECT_EQ(pixels_of(7).size(), 19u * 19u);
    pc::paint(10, 10, 9, 4);  // seed on the border: nothing
    EXPECT_EQ(pixels_of(9).size(), 0u);
}

// --- save and restore -------------------------------------------------------------------

// Every drawing routine keeps to the clip rectangle: each shape is drawn
// once over the whole screen and once clipped, and the clipped picture is
// the full one cut to the rectangle, no pixel more or less.
TEST_F(Screen, ClipRectangleCutsEveryShape) {
    // The lambdas capture nothing and so convert to plain function pointers; calling the same one
    // twice repeats the identical drawing with and without the clip.
    const struct {
        const char* what;
        void (*draw)();
    } shapes[] = {
        {"pset",
         [] {
             for (int i = 0; i < 640; i += 3) pc::pset(i, i * 3 / 4, 9);
         }},
        {"line",
         [] {
             pc::line(-50, -40, 700, 500, 9);
             pc::line(600, 0, 0, 470, 9, 0xF0F0);
         }},
        {"steep line", [] { pc::line(300, -1000, 310, 1000, 9); }},
        {"hspan",
         [] {
             for (int y = 0; y < 480; y += 7) pc::hspan(-10, 650, y, 9);
         }},
        {"box",
         [] {
             pc::box(20, 20, 500, 400, 9);
             pc::box(150, 150, 200, 200, 9);
         }},
        {"fill_box", [] { pc::fill_box(-5, 30, 400, 700, 9); }},
        {"circle",
         [] {
             pc::circle(320, 240, 150, 9);
             pc::circle(100, 100, 400, 9, 0.5);
         }},
        {"arc", [] { pc::arc(320, 240, 120, 9, 0.5, 4.0); }},
        {"paint",
         [] {
             // This border lies wholly outside the clip rectangle, so the clipped run has no
             // border to stop at: the fill must end at the rectangle itself. The seed (320, 240)
             // is inside it.
             pc::box(50, 50, 600, 450, 3);
             pc::paint(320, 240, 9, 3);
         }},
    };
    const int x1 = 100, y1 = 120, x2 = 400, y2 = 300;
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.what);
        pc::cls(0);
        s.draw();
        // Filled row by row, the order that the index y * SCREEN_W + x below relies on.
        std::vector<int> full;
        for (int y = 0; y < pc::SCREEN_H; ++y)
            for (int x = 0; x < pc::SCREEN_W; ++x) full.push_back(point(x, y));
        pc::cls(0);
        pc::set_clip(x2, y2, x1, y1);  // corners in any order
        s.draw();
        pc::reset_clip();
        int inside = 0, wrong = 0;
        for (int y = 0; y < pc::SCREEN_H; ++y)
            for (int x = 0; x < pc::SCREEN_W; ++x) {
                // The rectangle includes its edges on all four sides.
                const bool in = x >= x1 && x <= x2 && y >= y1 && y <= y2;
                const int want = in ? full[static_cast<size_t>(y * pc::SCREEN_W + x)] : 0;
                wrong += point(x, y) != want;
                inside += in && want != 0;
            }
        EXPECT_EQ(wrong, 0);
        // Without this check a shape that misses the rectangle would pass with nothing compared
        // but background.
        EXPECT_GT(inside, 0) << "the shape crosses the rectangle";
    }
    // Off the screen: nothing at all is drawn; reset opens the screen again.
    pc::cls(0);
    // The overlap with the screen is empty. Clamping these corners to the screen instead would
    // leave pixel (639, 479) open, and both shapes below cover it.
    pc::set_clip(700, 500, 800, 600);
    pc::fill_box(0, 0, 639, 479, 9);
    pc::line(0, 0, 639, 479, 9);
    EXPECT_EQ(pixels_of(9).size(), 0u);
    pc::reset_clip();
    pc::fill_box(0, 0, 639, 479, 9);
    EXPECT_EQ(pixels_of(9).size(), static_cast<size_t>(640 * 480));
    // A reset display has no clip left over.
    pc::set_clip(0, 0, 10, 10);
    pc::reset_display();
    pc::graphics_mode();
    // Lies outside the rectangle 0..10 set before the reset, so it shows up only if the reset
    // dropped that clip.
    pc::pset(600, 400, 9);
    EXPECT_EQ(point(600, 400), 9);
}

TEST_F(Screen, RestoreAreaGivesBackTheExactPixels) {
    // A fixed seed gives the same picture on each run. Random values make a shifted or swapped row
    // show up, which a plain area would hide.
    std::mt19937 rng(7);
    uint8_t* fb = pc::framebuffer_mut();
    // Writing straight to the buffer bypasses pset and its masking, so the values are cut to four
    // bits here.
    for (int i = 0; i < pc::SCREEN_W * pc::SCREEN_H; ++i) fb[i] = static_cast<uint8_t>(rng() & 15);
    const std::vector<uint8_t> before(fb, fb + pc::SCREEN_W * pc::SCREEN_H);
    // Odd-aligned area (not on byte boundaries of the planes), and one partly off screen.
    const pc::ScreenArea a = pc::save_area(13, 7, 301, 211);
    const pc::ScreenArea b = pc::save_area(600, 450, 700, 520);
    // Both corners are included: 301 - 13 + 1 = 289 columns and 211 - 7 + 1 = 205 rows. The second
    // area is cut to the screen, and its record holds the cut corners.
    EXPECT_EQ(a.pixels.size(), 289u * 205u);
    EXPECT_EQ(b.x2, 639);
    EXPECT_EQ(b.y2, 479);
    pc::fill_box(0, 0, 639, 479, 3);
    pc::restore_area(a);
    pc::restore_area(b);
    const uint8_t* now = pc::framebuffer();
    for (int y = 0; y < pc::SCREEN_H; ++y)
        for (int x = 0; x < pc::SCREEN_W; ++x) {
            const bool inside =
                (x >= 13 && x <= 301 && y >= 7 && y <= 211) || (x >= 600 && y >= 450);
            const size_t i = static_cast<size_t>(y) * pc::SCREEN_W + x;
            // ASSERT ends the test at the first wrong pixel rather than reporting up to 307200 of
            // them.
            ASSERT_EQ(now[i], inside ? before[i] : 3) << x << "," << y;
        }
}

TEST_F(Screen, RestoreRefusesARecordThatDoesNotFit) {
    pc::ScreenArea bad = pc::save_area(0, 0, 9, 9);
    // The corners still describe 10 by 10 pixels, but the record now holds 10 instead of 100.
    bad.pixels.resize(10);
    try {
        pc::restore_area(bad);
        // FAIL returns from the test and throws no RunError, so the handler below can't swallow
        // it.
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.code(), rterr::ILLEGAL_FUNCTION_CALL);
    }
    // Here the pixel count is right but the columns become 635..644, past the last column 639, so
    // the position has to be checked apart from the size.
    pc::ScreenArea off = pc::save_area(0, 0, 9, 9);
    off.x1 += 635;
    off.x2 += 635;
    EXPECT_THROW(pc::restore_area(off), RunError);
    pc::restore_area(pc::save_area(700, 700, 800, 800));  // empty: nothing to do
}

// --- palette -------------------------------------------------------------------------------

TEST_F(Screen, PaletteAndAttributeMapDecideTheColours) {
    pc::set_palette(5, 63, 32, 0);
    EXPECT_EQ(pc::get_palette(5).g, 32);
    pc::set_palette(6, 99, -4, 10);  // levels are clamped to 0..63
    EXPECT_EQ(pc::get_palette(6).r, 63);
    EXPECT_EQ(pc::get_palette(6).g, 0);
    const pc::Rgb8 c = pc::attribute_rgb8(5);
    EXPECT_EQ(c.r, 255);
    // Levels 0..63 are scaled to 0..255 and rounded: 32 * 255 / 63 = 129.5 gives 130.
    EXPECT_EQ(c.g, 130);
    EXPECT_EQ(c.b, 0);
    pc::pset(0, 0, 5);
    // Colours are looked up in two steps, pixel value to register and register to levels. With all
    // entries 0, each pixel value shows register 0, which is black.
    int16_t allblack[16] = {};
    pc::set_attribute_map(allblack);
    EXPECT_EQ(pc::rgb_image()[0], 0);
    EXPECT_EQ(point(0, 0), 5);  // the pixels themselves stay
    int16_t swap[16];
    for (int i = 0; i < 16; ++i) swap[i] = static_cast<int16_t>(i);
    swap[5] = 6;
    pc::set_attribute_map(swap);
    EXPECT_EQ(pc::attribute_register(5), 6);
    // Pixel value 5 now goes through register 6, whose red was clamped to 63 above and scales to
    // 255.
    EXPECT_EQ(pc::rgb_image()[0], 255);
    // Unlike the levels, a register number outside 0..15 is refused, not clamped.
    for (int bad : {-1, 16}) {
        EXPECT_THROW(pc::set_palette(bad, 0, 0, 0), RunError);
        EXPECT_THROW(pc::get_palette(bad), RunError);
    }
    swap[3] = 16;
    EXPECT_THROW(pc::set_attribute_map(swap), RunError);
    EXPECT_EQ(pc::attribute_register(5), 6);  // a refused map changes nothing
}

TEST_F(Screen, ResetGivesThePowerOnColours) {
    pc::set_palette(1, 5, 5, 5);
    pc::reset_display();
    EXPECT_EQ(pc::get_palette(1).b, 42);  // VGA blue
    EXPECT_EQ(pc::get_palette(15).r, 63);
    EXPECT_EQ(pc::attribute_register(9), 9);
    // A reset ends in text mode, so a caller that wants to draw must switch to graphics mode
    // afterwards.
    EXPECT_FALSE(pc::in_graphics_mode());
}

TEST_F(Screen, ModesSwitchAndGraphicsClears) {
    pc::pset(4, 4, 9);
    pc::set_palette(9, 1, 2, 3);
    pc::text_mode();
    EXPECT_FALSE(pc::in_graphics_mode());
    pc::graphics_mode();
    EXPECT_TRUE(pc::in_graphics_mode());
    // Entering graphics mode clears the pixels, while the palette set before the switch stays.
    EXPECT_EQ(point(4, 4), 0);
    EXPECT_EQ(pc::get_palette(9).b, 3);
}

// --- PNG ---------------------------------------------------------------------------------

TEST_F(Screen, PngHoldsTheScreenWithThePaletteApplied) {
    testutil::TempDir dir;
    pc::set_palette(1, 48, 48, 48);
    pc::set_palette(13, 63, 63, 0);
    pc::fill_box(0, 0, 319, 479, 1);
    pc::fill_box(320, 0, 639, 479, 13);
    pc::pset(639, 479, 0);
    const std::string path = dir.path() + "/screen.png";
    ASSERT_TRUE(pc::write_png(path));
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(pc::read_png(path, w, h, rgb));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // The file is read back and compared byte for byte, 640 * 480 * 3 values, so a wrong row order
    // or a lost last pixel would show.
    EXPECT_EQ(rgb, pc::rgb_image());
    EXPECT_EQ(rgb[0], 194);  // 48 * 255 / 63, rounded
    // Byte offset of pixel 400 in the top row at three bytes per pixel. It lies in the right half,
    // register 13, with full red and no blue.
    const size_t right = 3 * 400;
    EXPECT_EQ(rgb[right], 255);
    EXPECT_EQ(rgb[right + 2], 0);
    // A missing folder is reported by the return value; it is not created and no exception is
    // expected.
    EXPECT_FALSE(pc::write_png(dir.path() + "/no/such/folder/x.png"));
    EXPECT_FALSE(pc::read_png(dir.path() + "/missing.png", w, h, rgb));
}

}  // namespace
