#include "display/fieldplot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "display/frame.h"
#include "displayfixture.h"
#include "plotgeom/plotaxes.h"
#include "records/loop.h"
#include "records/paramfields.h"

using displaytest::count_colour;
using displaytest::DisplayTest;
using displaytest::FieldSample;
using displaytest::fill_grid;
using displaytest::pixel;

namespace {

constexpr double PI_D = 3.141592653589793;

class FieldPlotTest : public DisplayTest {
protected:
    // A square 2 cm region, 21 x 21 nodes, a uniform field along +x of
    // magnitude 1 in E and along +y of magnitude 0.5 in H; every node inside.
    void uniform_grid() {
        fill_grid(
            21, 21, 0.0f, 0.0f, 0.02f, 0.02f, [](float, float) { return true; },
            [](float, float) {
                return FieldSample{1.0f, 0.0f, 0.0f, 0.5f};
            });
        CTYPE = 2;
        KVT = "CV";
        CUT1 = 2;
        CUT2 = 1;
        CUT3 = 1;
    }
    int node_px(int i) const { return MAPX(XIN + i * DX); }
    int node_py(int j) const { return MAPY(YIN + j * DY); }
};

TEST_F(FieldPlotTest, ComponentsFollowTheSelectedField) {
    uniform_grid();
    EFIELD = -1;
    HFIELD = 0;
    EXPECT_FLOAT_EQ(XCOMP(3, 4), 1.0f);
    EXPECT_FLOAT_EQ(YCOMP(3, 4), 0.0f);
    EFIELD = 0;
    HFIELD = -1;
    EXPECT_FLOAT_EQ(XCOMP(3, 4), 0.0f);
    EXPECT_FLOAT_EQ(YCOMP(3, 4), 0.5f);
    EFIELD = -1;  // both set: the magnetic field wins
    EXPECT_FLOAT_EQ(YCOMP(3, 4), 0.5f);
}

TEST_F(FieldPlotTest, FrameIsSquareWithMarginAndThinning) {
    uniform_grid();
    AX = 0.04f;
    DX = 0.002f;
    PTYPE = 1;
    FIELDFRAME fr = FIELDFRAMEOF();
    EXPECT_EQ(fr.SX, 1);
    EXPECT_EQ(fr.SY, 1);
    EXPECT_FLOAT_EQ(fr.MARGIN, 0.495f * 0.001f);
    EXPECT_NEAR(fr.WX2 - fr.WX1, fr.WY2 - fr.WY1, 1e-9);
    // The region and its margins, and the scales' strip left and below.
    EXPECT_NEAR(fr.WX2 - fr.WX1, (0.04 + 2 * 0.000495) / (1 - AXISROOM), 1e-7);
    EXPECT_NEAR(fr.WX2, XIN + 0.04 + 0.000495, 1e-7);
    EXPECT_NEAR(fr.WY1, YIN - 0.000495 - AXISROOM * (fr.WY2 - fr.WY1), 1e-7);
    PTYPE = 2;
    SKIPXPTS = 4;
    SKIPYPTS = 3;
    fr = FIELDFRAMEOF();
    EXPECT_EQ(fr.SX, 4);
    EXPECT_EQ(fr.SY, 3);
    EXPECT_FLOAT_EQ(fr.L0, fr.MARGIN * 4);
    // A grid without spacing still has a usable window.
    DX = DY = 0.0f;
    AX = BY = 0.0f;
    fr = FIELDFRAMEOF();
    EXPECT_GT(fr.WX2, fr.WX1);
    EXPECT_GT(fr.WY2, fr.WY1);
}

struct ArrowCase {
    float ex, ey;
    double length;  // in units of L0
    double angle;   // direction of the shaft, radians
    double tolerance;
};

TEST_F(FieldPlotTest, ArrowsAreCentredOnTheirNodeAndPointAlongTheField) {
    const float L0 = 2.0f;
    const float just_above = MINMAG * 1.0001f;
    const ArrowCase cases[] = {
        {1.0f, 0.0f, 2.0, 0.0, 1e-4},
        {0.0f, -1.0f, 2.0, -PI_D / 2, 1e-4},
        {-0.6f, 0.8f, 2.0, std::atan2(0.8, -0.6), 1e-4},
        {0.0f, 0.5f, 1.25, PI_D / 2, 1e-4},
        {just_above, 0.0f, 0.5, 0.0, 0.01},  // about half of L0
    };
    for (const auto& c : cases) {
        ARROWSHAPE a;
        ASSERT_TRUE(ARROWGEOMETRY(10.0f, 20.0f, c.ex, c.ey, L0, a));
        EXPECT_NEAR(std::hypot(a.X2 - a.X1, a.Y2 - a.Y1), c.length * L0, c.tolerance * L0);
        EXPECT_NEAR((a.X1 + a.X2) / 2, 10.0f, 1e-5);
        EXPECT_NEAR((a.Y1 + a.Y2) / 2, 20.0f, 1e-5);
        EXPECT_NEAR(std::atan2(a.Y2 - a.Y1, a.X2 - a.X1), c.angle, 1e-5);
        // Head strokes: half the half-length, 150 degrees either side of the shaft.
        const double half = std::hypot(a.X2 - a.X1, a.Y2 - a.Y1) / 2;
        for (const auto& [hx, hy] : {std::pair{a.HX1, a.HY1}, std::pair{a.HX2, a.HY2}}) {
            EXPECT_NEAR(std::hypot(hx - a.X2, hy - a.Y2), half / 2, 1e-4);
            double rel = std::atan2(hy - a.Y2, hx - a.X2) - c.angle;
            rel = std::remainder(rel, 2 * PI_D);
            EXPECT_NEAR(std::fabs(rel), 5 * PI_D / 6, 1e-4);
        }
    }
    // Straight down: the tip is below the tail.
    ARROWSHAPE down;
    ASSERT_TRUE(ARROWGEOMETRY(0, 0, 0.0f, -0.3f, 1.0f, down));
    EXPECT_NEAR(down.X1, down.X2, 1e-6);
    EXPECT_LT(down.Y2, down.Y1);
}

TEST_F(FieldPlotTest, NoArrowAtOrBelowTheSmallestMagnitude) {
    ARROWSHAPE a;
    EXPECT_FALSE(ARROWGEOMETRY(0, 0, 0.0f, 0.0f, 1.0f, a));
    EXPECT_FALSE(ARROWGEOMETRY(0, 0, MINMAG, 0.0f, 1.0f, a));
    EXPECT_FALSE(ARROWGEOMETRY(0, 0, std::nanf(""), 0.0f, 1.0f, a));
}

TEST_F(FieldPlotTest, CellWithOneOutsideCornerIsNotPainted) {
    uniform_grid();
    PAINTQUAD(6, 6) = 0;  // strong field at the other corners
    int16_t level = 0;
    EXPECT_FALSE(CELLLEVEL(5, 5, level));
    EXPECT_FALSE(CELLLEVEL(6, 5, level));
    EXPECT_FALSE(CELLLEVEL(5, 6, level));
    EXPECT_FALSE(CELLLEVEL(6, 6, level));
    EXPECT_TRUE(CELLLEVEL(7, 7, level));
    EXPECT_EQ(level, 1);
    EXPECT_FALSE(CELLLEVEL(21, 3, level)) << "beyond the grid";

    PTYPE = 3;
    CFL(14, 25, 284, 295);
    const int cx = (node_px(5) + node_px(6)) / 2, cy = (node_py(5) + node_py(6)) / 2;
    EXPECT_EQ(pixel(cx, cy), FIELDVIEWCOLOR);
    EXPECT_EQ(pixel((node_px(8) + node_px(9)) / 2, (node_py(8) + node_py(9)) / 2), MAGCOLOR[1]);
}

TEST_F(FieldPlotTest, CellLevelIsThatOfTheMeanCornerMagnitude) {
    uniform_grid();
    // Corner magnitudes 1, 1, 0, 0: mean 0.5 (-6 dB) is level 4.
    EX(3, 4) = 0.0f;
    EX(4, 4) = 0.0f;
    int16_t level = 0;
    ASSERT_TRUE(CELLLEVEL(3, 3, level));
    EXPECT_EQ(level, 4);
    // All corners zero: still painted, at the weakest level.
    for (int i = 10; i <= 11; ++i)
        for (int j = 10; j <= 11; ++j) EX(i, j) = 0.0f;
    ASSERT_TRUE(CELLLEVEL(10, 10, level));
    EXPECT_EQ(level, 10);
}

TEST_F(FieldPlotTest, VectorPlotPutsAColouredArrowOnEveryInsideNode) {
    uniform_grid();
    // Weaker field in the upper half: level 3 (-4.4 dB).
    for (int i = 1; i <= 21; ++i)
        for (int j = 11; j <= 21; ++j) EX(i, j) = 0.6f;
    PTYPE = 1;
    const uint16_t before = DOTPATTERN;
    CFL(14, 25, 284, 295);
    EXPECT_EQ(DOTPATTERN, before);
    // Nodes 1..19 (row 20 lies on the top wall, which the outline covers).
    for (int j = 1; j <= 19; ++j)
        for (int i = 1; i <= 20; ++i) {
            const int want = j <= 10 ? MAGCOLOR[1] : MAGCOLOR[3];
            // The shaft is horizontal through the node.
            ASSERT_EQ(pixel(node_px(i) + 2, node_py(j)), want) << i << "," << j;
        }
    // Node 0 of each row gets none; the grid is dotted in GRIDCOLOR.
    EXPECT_NE(pixel(MAPX(XIN), node_py(5)), MAGCOLOR[1]);
    EXPECT_GT(count_colour(GRIDCOLOR, 30, 69, 300, 339), 100);
    EXPECT_GT(count_colour(BDCOL, 30, 69, 300, 339), 300) << "outline on the walls";
}

TEST_F(FieldPlotTest, CombinedPlotThinsArrowsAndKeepsTheirOwnColour) {
    uniform_grid();
    PTYPE = 2;
    CFL(14, 25, 284, 295);
    EXPECT_EQ(pixel(node_px(10) + 2, node_py(10)), ARROWCOLOR);
    EXPECT_EQ(pixel(node_px(5) + 2, node_py(15)), ARROWCOLOR);
    // Between thinned nodes the cells show through; no grid is drawn.
    EXPECT_EQ(pixel(node_px(7) + 2, node_py(7)), MAGCOLOR[1]);
    EXPECT_EQ(count_colour(GRIDCOLOR, 30, 69, 300, 339), 0);
}

TEST_F(FieldPlotTest, ArrowLengthOnScreenMatchesTheScale) {
    uniform_grid();
    PTYPE = 1;
    HFIELD = -1;  // 0.5 along +y
    EFIELD = 0;
    CFL(14, 25, 284, 295);
    const FIELDFRAME fr = FIELDFRAMEOF();
    const double half_px = (0.75 * 0.5 + 0.25) * fr.L0 * WINXS;  // about 4 px
    const int x = node_px(10), y = node_py(10);
    const int colour = MAGCOLOR[MAGLEVEL(0.5f)];
    EXPECT_EQ(pixel(x, y - static_cast<int>(half_px) + 1), colour);
    EXPECT_EQ(pixel(x, y + static_cast<int>(half_px) - 1), colour);
    EXPECT_NE(pixel(x, y + static_cast<int>(half_px) + 2), colour);
}

TEST_F(FieldPlotTest, WideRegionLeavesEmptySpaceAbove) {
    fill_grid(
        41, 11, 0.0f, 0.0f, 0.04f, 0.01f, [](float, float) { return true; },
        [](float, float) {
            return FieldSample{0.0f, 1.0f, 0.0f, 0.0f};
        });
    CTYPE = 2;
    KVT = "CV";
    PTYPE = 3;
    CFL(14, 25, 284, 295);
    EXPECT_EQ(pixel(MAPX(0.02), MAPY(0.005)), MAGCOLOR[1]);
    EXPECT_EQ(pixel(MAPX(0.02), MAPY(0.03)), FIELDVIEWCOLOR);
    // The region spans the window's width.
    EXPECT_LE(std::abs(MAPX(0.04) - (284 + 16)), 8);
}

TEST_F(FieldPlotTest, CellsReachTheWallsWhereTheSamplingStopsShort) {
    // Laid out like the rectangular sampler: nodes at x >= a or y >= b are
    // outside, index 0 is never sampled; the field is strong everywhere.
    const float a = 0.02f, b = 0.01f;
    fill_grid(
        41, 21, 0.0f, 0.0f, a, b,
        [&](float x, float y) { return x < a * 0.9999f && y < b * 0.9999f; },
        [](float, float) {
            return FieldSample{1.0f, 0.0f, 1.0f, 0.0f};
        });
    CTYPE = 2;
    KVT = "CV";
    PTYPE = 3;
    CFL(14, 25, 284, 295);
    const int inside_left = MAPX(0) + 1, inside_right = MAPX(a) - 1;
    const int inside_bottom = MAPY(0) - 1, inside_top = MAPY(b) + 1;
    const int mid_x = MAPX(a / 2), mid_y = MAPY(b / 2);
    EXPECT_EQ(pixel(inside_left, mid_y), MAGCOLOR[1]);
    EXPECT_EQ(pixel(inside_right, mid_y), MAGCOLOR[1]);
    EXPECT_EQ(pixel(mid_x, inside_bottom), MAGCOLOR[1]);
    EXPECT_EQ(pixel(mid_x, inside_top), MAGCOLOR[1]);
    EXPECT_EQ(pixel(inside_left, inside_top), MAGCOLOR[1]) << "corner";
    // Nothing beyond the walls.
    EXPECT_EQ(pixel(MAPX(a) + 2, mid_y), FIELDVIEWCOLOR);
    EXPECT_EQ(pixel(mid_x, MAPY(b) - 2), FIELDVIEWCOLOR);
}

TEST_F(FieldPlotTest, CircularCellsStayInsideTheWall) {
    // A disc of radius 1 cm sampled on a 40 x 40 grid; cells that would
    // cross the wall stay unpainted.
    const float r = 0.01f;
    fill_grid(
        40, 40, -r, -r, 2 * r, 2 * r, [&](float x, float y) { return std::hypot(x, y) <= r; },
        [](float, float) {
            return FieldSample{0.0f, 1.0f, 0.0f, 1.0f};
        });
    CTYPE = 3;
    KVT = "WG";
    CUT1 = 2;
    CUT2 = 1;
    PTYPE = 3;
    CFL(14, 25, 284, 295);
    int outside_painted = 0;
    for (int y = 69; y <= 339; ++y)
        for (int x = 30; x <= 300; ++x) {
            const double wx = (x - VIEWX1) / WINXS + WINXO, wy = (y - VIEWY2) / WINYS + WINYO;
            if (std::hypot(wx, wy) > r * 1.01 && pixel(x, y) == MAGCOLOR[1]) ++outside_painted;
        }
    EXPECT_EQ(outside_painted, 0);
    EXPECT_EQ(pixel(MAPX(0), MAPY(0)), MAGCOLOR[1]);
}

TEST_F(FieldPlotTest, PlotPanelCarriesTheWindowsGrooveFrame) {
    // The main window as the program makes it: rows 8..469, titled in the
    // 10-point font. Row 0 of the window is the plot frame's row offset, so
    // the picture lands inside the frame the window draws for it.
    WINDOWINIT();
    const std::string fontpath = FONTPATH;
    FONTPATH = std::string(MODALIS_RUNTIME_DIR) + "/";
    FONTLOADED = LOADFONT("dub10");
    FONTPATH = fontpath;
    ASSERT_NE(FONTLOADED, 0) << "generated fonts missing in " << MODALIS_RUNTIME_DIR;
    displaytest::open_main_window(1);
    ASSERT_EQ(CLIENTLEFT(), 16);
    ASSERT_EQ(ORIGINROW(), 44);
    displaytest::load_block_font();  // the rest of the test draws as the fixture does
    uniform_grid();
    PTYPE = 1;
    for (int i = 0; i <= NX; ++i)
        for (int j = 0; j <= NY; ++j) EX(i, j) = 0.0f;  // no arrows, only the grid
    CFL(14, 25, 284, 295);
    // The frame sits on the panel's edge, in the window's edge colours.
    const int top = pixel(150, 25 + 44), left = pixel(14 + 16, 150);
    EXPECT_TRUE(top == 7 || top == 9) << top;
    EXPECT_TRUE(left == 7 || left == 9) << left;
    EXPECT_EQ(pixel(150, 27 + 44), FIELDVIEWCOLOR);
}

TEST_F(FieldPlotTest, PlotsWithoutFieldsOrWithShortGridsDrawOnlyThePanel) {
    // Before any computation: 1 x 1 grids, no spacing, no geometry.
    PTYPE = 2;
    EXPECT_NO_THROW(CFL(14, 25, 284, 295));
    for (int y = 69; y <= 339; ++y)
        for (int x = 30; x <= 300; ++x)
            if (pixel(x, y) != FIELDVIEWCOLOR) ADD_FAILURE() << x << "," << y << " " << pixel(x, y);
    // Counts larger than the grids (a damaged data set): nothing beyond the
    // arrays is read.
    uniform_grid();
    NX = 40;
    NY = 40;
    for (int16_t t = 1; t <= 3; ++t) {
        PTYPE = t;
        EXPECT_NO_THROW(CFL(14, 25, 284, 295));
    }
}

TEST_F(FieldPlotTest, LegendHasTenBoxesAndNineLabels) {
    displaytest::load_block_font();
    BARCODE(290, 100, 325, 295);
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(pixel(MAPX(4), MAPY(k + 0.5)), MAGCOLOR[11 - k]) << "box " << k;
    EXPECT_EQ(pixel(MAPX(3), MAPY(5.5)), TEXTCOLOR) << "box outline";
    const char* labels[] = {"-45", "-35", "-25", "-20", "-15", "-10", "-5", "-3", "-1"};
    for (int k = 2; k <= 10; ++k) {
        EXPECT_EQ(BARLABEL(k), labels[k - 2]);
        EXPECT_EQ(pixel(MAPX(1), MAPY(k)), TEXTCOLOR) << "label " << k;
    }
    EXPECT_NE(pixel(MAPX(1), MAPY(1)), TEXTCOLOR) << "the bottom edge has no label";
    EXPECT_EQ(pixel(MAPX(1), MAPY(12)), TEXTCOLOR) << "title";
}

// The main window as the program makes it, both field plots in their frames,
// then the colour legend between them in the text effects the window leaves
// in force. The title, and the labels and boxes below it, must stand clear
// of both plot frames (not on them and not touching them), the title in
// legible form: its seven characters apart, so that
// the column profile of its pixels shows six separate runs (d, B, m, a, g, .).
TEST_F(FieldPlotTest, LegendStandsClearOfBothPlotFrames) {
    struct Case {
        const char* font;
        int spacing;
        int16_t bold;
    };
    const Case cases[] = {
        {"dub8", 2, -1},  // what the main window has in force when it draws the plots
        {"dub8", 3, -1},
        {"dub8", 2, 0},
        {"dub8", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " spacing " + std::to_string(c.spacing) + " bold " +
                     std::to_string(c.bold));
        TOOLKITRESET();
        RESETFONTS();
        RESETFRAME();
        pc::cls(0);
        WINDOWINIT();
        const std::string fontpath = FONTPATH;
        FONTPATH = std::string(MODALIS_RUNTIME_DIR) + "/";
        FONTLOADED = LOADFONT("dub10");
        ASSERT_NE(FONTLOADED, 0) << "generated fonts missing in " << MODALIS_RUNTIME_DIR;
        displaytest::open_main_window(1);
        FONTLOADED = LOADFONT(c.font);
        FONTPATH = fontpath;
        ASSERT_NE(FONTLOADED, 0);
        CHARSPACE = static_cast<uint8_t>(c.spacing);
        BOLD = c.bold;
        TEXTCOLOR = 15;

        // No fields yet: each plot is its panel in its frame.
        EFIELD = -1, HFIELD = 0;
        CFL(14, 25, 284, 295);
        EFIELD = 0, HFIELD = -1;
        CFL(330, 25, 600, 295);
        const std::vector<uint8_t> before(pc::framebuffer(),
                                          pc::framebuffer() + pc::SCREEN_W * pc::SCREEN_H);
        BARCODE(290, 100, 325, 295);
        EXPECT_EQ(CHARSPACE, c.spacing) << "spacing left as it was";
        EXPECT_EQ(BOLD, c.bold) << "bold left as it was";

        // The plot frames beside the legend, found on the screen: the first
        // pixels off the window's background left and right of the legend.
        const int row = MAPY(12);
        const int mid = (VIEWX1 + VIEWX2) / 2;
        const auto at_before = [&](int x, int y) {
            return before[static_cast<size_t>(y) * pc::SCREEN_W + x];
        };
        int eframe = mid, hframe = mid;
        while (eframe > 0 && at_before(eframe, row) == 8) --eframe;
        while (hframe < pc::SCREEN_W - 1 && at_before(hframe, row) == 8) ++hframe;
        ASSERT_GT(eframe, 14 + 16) << "electric plot frame not found";
        ASSERT_LT(hframe, 600 + 16) << "magnetic plot frame not found";

        // Everything the legend changed above its top box is the title.
        int count = 0, xmin = pc::SCREEN_W, xmax = -1;
        std::vector<bool> inked(pc::SCREEN_W, false);
        for (int y = VIEWY1 - FONTHEIGHT; y < MAPY(11); ++y)
            for (int x = 0; x < pc::SCREEN_W; ++x)
                if (pc::point(x, y) != at_before(x, y)) {
                    ++count;
                    inked[x] = true;
                    xmin = std::min(xmin, x);
                    xmax = std::max(xmax, x);
                }
        ASSERT_GT(count, 40) << "no title drawn";
        EXPECT_GE(xmin, eframe + 2)
            << "title on or against the electric plot's frame at " << eframe;
        EXPECT_LE(xmax, hframe - 2)
            << "title on or against the magnetic plot's frame at " << hframe;
        // The labels and boxes below keep clear of both frames too.
        int lo = pc::SCREEN_W, hi = -1;
        for (int y = MAPY(11); y <= VIEWY2 + FONTHEIGHT; ++y)
            for (int x = 0; x < pc::SCREEN_W; ++x)
                if (pc::point(x, y) != at_before(x, y)) lo = std::min(lo, x), hi = std::max(hi, x);
        EXPECT_GE(lo, eframe + 2) << "labels on or against the electric plot's frame";
        EXPECT_LE(hi, hframe - 2) << "boxes on or against the magnetic plot's frame";
        int runs = 0;
        for (int x = xmin; x <= xmax; ++x)
            if (inked[x] && !inked[x - 1]) ++runs;
        EXPECT_EQ(runs, 4) << "characters of the title run together";  // d, B, p, k
    }
}

// The scales of the plot: ticks along the bottom and the left edge stand at
// the round values of the plane's coordinates, where the plot's frame maps
// them (found on the screen as the columns and rows of the tick pixels just
// inside the edges), numbered in the legend's unit.
TEST_F(FieldPlotTest, AxisTicksStandWhereTheFrameMapsTheirValues) {
    struct Case {
        float xin, ax;           // the region along both axes, metres
        float acm;               // the dimension a, which sets the legend's unit
        std::vector<double> at;  // the tick values in that unit
        const char* unit;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {0.0f, 0.02f, 2.0f, {0, .5, 1, 1.5, 2}, "cm", {"0", ".5", "1", "1.5", "2"}},
        {-0.02f, 0.04f, 2.0f, {-2, -1, 0, 1, 2}, "cm", {"-2", "-1", "0", "1", "2"}},
        {0.0f, 0.02f, 50.0f, {0, .005, .01, .015, .02}, "m", {"0", ".005", ".01", ".015", ".02"}},
        {0.0f, 0.003f, 0.2f, {0, 1, 2, 3}, "mm", {"0", "1", "2", "3"}},
        // The smallest and largest dimensions taken: each tick has its own
        // number, in the legend's form (a tick of 5E-10 mm read "0").
        {0.0f,
         2E-12f,
         2E-10f,
         {0, 5E-10, 1E-9, 1.5E-9, 2E-9},
         "mm",
         {"0", "5E-10", "1E-09", "1.5E-09", "2E-09"}},
        {0.0f,
         2E7f,
         2E9f,
         {0, 5E6, 1E7, 1.5E7, 2E7},
         "m",
         {"0", "5000000", "1E+07", "1.5E+07", "2E+07"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ax);
        uniform_grid();
        fill_grid(
            21, 21, c.xin, c.xin, c.ax, c.ax, [](float, float) { return true; },
            [](float, float) {
                return FieldSample{1.0f, 0.0f, 0.0f, 0.5f};
            });
        EFACM = 1;
        ACM = c.acm;
        EFIELD = -1;
        HFIELD = 0;
        PTYPE = 3;  // no arrows: the only black is the scales'
        displaytest::load_block_font();
        pc::cls(8);
        CFL(14, 25, 284, 295);
        const double perm = std::string(c.unit) == "m"    ? 1
                            : std::string(c.unit) == "mm" ? 1000
                                                          : 100;
        // Expected pixels through the frame's own window and view.
        const FIELDFRAME fr = FIELDFRAMEOF();
        std::vector<int> cols, rows;  // left to right, top to bottom
        for (auto v = c.at.rbegin(); v != c.at.rend(); ++v)
            rows.push_back(static_cast<int>(std::nearbyint(
                VIEWY2 - (*v / perm - fr.WY1) * (VIEWY2 - VIEWY1) / (fr.WY2 - fr.WY1))));
        for (const double v : c.at) {
            cols.push_back(static_cast<int>(std::nearbyint(
                VIEWX1 + (v / perm - fr.WX1) * (VIEWX2 - VIEWX1) / (fr.WX2 - fr.WX1))));
        }
        std::vector<int> seencols, seenrows;
        for (int x = VIEWX1; x <= VIEWX2; ++x)
            if (pc::point(x, VIEWY2 - 1) == AXISCOLOUR &&
                pc::point(x, VIEWY2 - AXISTICKLEN + 1) == AXISCOLOUR)
                seencols.push_back(x);
        for (int y = VIEWY1; y <= VIEWY2; ++y)
            if (pc::point(VIEWX1 + 1, y) == AXISCOLOUR &&
                pc::point(VIEWX1 + AXISTICKLEN - 1, y) == AXISCOLOUR)
                seenrows.push_back(y);
        EXPECT_EQ(seencols, cols) << "ticks along the bottom edge";
        EXPECT_EQ(seenrows, rows) << "ticks along the left edge";
        const PLOTAXES axes = PLOTAXESOF();
        EXPECT_EQ(axes.UNIT, c.unit);
        EXPECT_EQ(axes.HNAME, "x");
        EXPECT_EQ(axes.VNAME, "y");
        ASSERT_EQ(axes.H.size(), c.texts.size());
        for (size_t k = 0; k < c.texts.size(); ++k) EXPECT_EQ(axes.H[k].TEXT, c.texts[k]);
        // The numbers and names are drawn: black beyond the ticks, above
        // the bottom edge and right of the left one.
        EXPECT_GT(count_colour(AXISCOLOUR, VIEWX1, VIEWY2 - AXISTICKLEN - FONTHEIGHT - 1, VIEWX2,
                               VIEWY2 - AXISTICKLEN - 1),
                  20);
    }
}

// The axes are the plane's coordinates: each cut of each family names its
// two and counts z down where the plot carries -z (from 0 at the region's
// start to -c).
TEST_F(FieldPlotTest, AxesAreNamedAndCountedAsThePlaneHasThem) {
    struct Case {
        int kind, cut;
        const char *h, *v;
        bool vdown, hdown;  // the axis counts down from 0
    } const cases[] = {
        {2, 1, "x", "y", false, false}, {2, 2, "z", "y", false, true},
        {2, 3, "x", "z", true, false},  {3, 1, "x", "y", false, false},
        {3, 2, "r", "z", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " cut " << c.cut);
        uniform_grid();
        CTYPE = static_cast<uint8_t>(c.kind);
        CUT1 = c.cut == 1 ? 2 : 1;
        CUT2 = c.cut == 2 ? 2 : 1;
        CUT3 = c.cut == 3 ? 2 : 1;
        EFACM = 1;
        ACM = 2;
        const PLOTAXES a = PLOTAXESOF();
        EXPECT_EQ(a.HNAME, c.h);
        EXPECT_EQ(a.VNAME, c.v);
        ASSERT_FALSE(a.H.empty());
        ASSERT_FALSE(a.V.empty());
        EXPECT_EQ(a.H.front().TEXT, c.hdown ? "-2" : "0");
        EXPECT_EQ(a.H.back().TEXT, c.hdown ? "0" : "2");
        EXPECT_EQ(a.V.front().TEXT, c.vdown ? "-2" : "0");
        EXPECT_EQ(a.V.back().TEXT, c.vdown ? "0" : "2");
    }
}

}  // namespace
