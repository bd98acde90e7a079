// Every geometry with each of its planes, as waveguide and as cavity, in all
// three plot types, computed by the model and drawn the way the main window
// lays the pictures out. Each rendering is checked for the properties a
// student relies on; with MODALIS_GALLERY_DIR set the screens are also
// written there as PNG files for inspection.
#include <cstdlib>
#include <string>

#include "display/fieldplot.h"
#include "display/frame.h"
#include "display/pictures.h"
#include "displayfixture.h"
#include "model/freq.h"
#include "records/loop.h"

using displaytest::count_colour;
using displaytest::DisplayTest;

namespace {

struct GalleryCase {
    int ctype;
    int cut;  // 1 cross-section, 2 y-z or phi plane, 3 x-z
};

class GalleryTest : public DisplayTest {
protected:
    void compute(const GalleryCase& g, const char* kvt) {
        CTYPE = static_cast<uint8_t>(g.ctype);
        SETDEFAULTS();
        KVT = kvt;
        CUT1 = g.cut == 1 ? 2 : 1;
        CUT2 = g.cut == 2 ? 2 : 1;
        CUT3 = g.cut == 3 ? 2 : 1;
        CUTOFF();
        CALCEH();
    }
    // Share of the field plot's inside cells that are painted, measured at
    // the cell centres; in the combined plot a centre under an arrow or a
    // mark of a field through the plane (drawn over the cells) counts too.
    double painted_share(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        CFL(x1, y1, x2, y2);
        int inside = 0, painted = 0;
        for (int j = 1; j < NY; ++j)
            for (int i = 1; i < NX; ++i) {
                int16_t level;
                if (!CELLLEVEL(i, j, level)) continue;
                ++inside;
                const int px = MAPX(XIN + (i + 0.5) * DX), py = MAPY(YIN + (j + 0.5) * DY);
                const int16_t p = pc::point(px, py);
                if (p == CONTOURCOLOR(level) || p == BDCOL || (PTYPE == 2 && p == ARROWCOLOR))
                    ++painted;
            }
        return inside ? static_cast<double>(painted) / inside : 0.0;
    }
};

// Runs 15 geometry and plane pairs, each as guide and cavity in three plot types, which makes 90
// screens. Both fields are computed once per screen and then drawn side by side, E on the left and
// H on the right.
TEST_F(GalleryTest, EveryGeometryPlaneAndPlotTypeRenders) {
    const GalleryCase cases[] = {{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {4, 1}, {4, 2}, {5, 1},
                                 {5, 2}, {6, 1}, {6, 2}, {7, 1}, {7, 2}, {8, 1}, {8, 2}};
    const char* dir = std::getenv("MODALIS_GALLERY_DIR");
    displaytest::load_block_font();
    if (dir) {
        // For looking at: the program's own label font when it is built.
        FONTPATH = std::string(MODALIS_RUNTIME_DIR) + "/";
        if (!LOADFONT("dub8")) displaytest::load_block_font();
        FONTLOADED = -1;
    }
    displaytest::standard_palette();
    for (const auto& g : cases)
        for (const char* kvt : {"WG", "CV"})
            for (int16_t ptype = 1; ptype <= 3; ++ptype) {
                SCOPED_TRACE("kind " + std::to_string(g.ctype) + " cut " + std::to_string(g.cut) +
                             " " + kvt + " type " + std::to_string(ptype));
                compute(g, kvt);
                // Cleared for each screen, because the colour counts below would otherwise include
                // pixels of the previous one.
                pc::cls(8);
                PTYPE = ptype;
                // These flags use -1 for on and 0 for off; one is on at a time to choose the field
                // that CFL draws.
                EFIELD = -1;
                HFIELD = 0;
                const double e_share = painted_share(14, 25, 284, 295);
                EFIELD = 0;
                HFIELD = -1;
                const double h_share = painted_share(330, 25, 600, 295);
                BARCODE(290, 100, 325, 295);
                DRAWCTYPE(250, 300, 360, 410);
                // Type 1 is the vector plot, with arrows and no filled cells, so the painted share
                // is checked for types 2 and 3 alone.
                if (ptype != 1) {
                    EXPECT_GT(e_share, 0.97);
                    EXPECT_GT(h_share, 0.97);
                }
                // The outline is on screen in both plots.
                EXPECT_GT(count_colour(BDCOL, 30, 69, 300, 339), 100);
                EXPECT_GT(count_colour(BDCOL, 346, 69, 616, 339), 100);
                if (ptype != 3) {
                    // Type 2 draws its arrows in ARROWCOLOR. Type 1 takes the level colours
                    // instead, so -1 skips the count there.
                    const int arrows = ptype == 1 ? -1 : ARROWCOLOR;
                    if (arrows >= 0) {
                        EXPECT_GT(count_colour(arrows, 30, 69, 300, 339), 20);
                    }
                }
                if (dir) {
                    const std::string name = std::string(dir) + "/k" + std::to_string(g.ctype) +
                                             "c" + std::to_string(g.cut) + kvt + "p" +
                                             std::to_string(ptype) + ".png";
                    EXPECT_TRUE(pc::write_png(name));
                    EXPECT_TRUE(displaytest::write_zoomed_png(name + ".efield.png", 20, 60, 2));
                    EXPECT_TRUE(displaytest::write_zoomed_png(name + ".picture.png", 260, 335, 4));
                }
            }
}

// The plot's levels, made from node magnitudes computed once, are those of
// the cell-by-cell routine for every cell of every kind and plane, both
// fields, including the cells along and beyond the edges of the grid.
TEST_F(GalleryTest, WholePlotLevelsAreTheCellByCellLevels) {
    const GalleryCase cases[] = {{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {4, 1}, {4, 2}, {5, 1},
                                 {5, 2}, {6, 1}, {6, 2}, {7, 1}, {7, 2}, {8, 1}, {8, 2}};
    for (const GalleryCase& g : cases)
        for (const char* kvt : {"WG", "CV"})
            for (int h = 0; h <= 1; ++h) {
                SCOPED_TRACE("ctype " + std::to_string(g.ctype) + " cut " + std::to_string(g.cut) +
                             " " + kvt + (h ? " H" : " E"));
                compute(g, kvt);
                EFIELD = h ? 0 : -1;
                HFIELD = h ? -1 : 0;
                const CELLLEVELS cells;
                int painted = 0, differ = 0;
                for (int j = -1; j <= NY + 1; ++j)
                    for (int i = -1; i <= NX + 1; ++i) {
                        int16_t one = -7, all = -7;
                        const bool a = CELLLEVEL(i, j, one), b = cells.LEVEL(i, j, all);
                        if (a != b || (a && one != all)) ++differ;
                        if (a) ++painted;
                    }
                EXPECT_EQ(differ, 0);
                EXPECT_GT(painted, NX * NY / 4);
            }
}

TEST_F(GalleryTest, RectangularCellsReachEveryWallOfTheSampledPlane) {
    for (int cut = 1; cut <= 3; ++cut)
        for (const char* kvt : {"WG", "CV"}) {
            SCOPED_TRACE("cut " + std::to_string(cut) + " " + kvt);
            compute({2, cut}, kvt);
            PTYPE = 3;
            CFL(14, 25, 284, 295);
            // One pixel inside each wall. Rows grow downwards, so the bottom probe subtracts 1 and
            // the top probe adds 1.
            const int left = MAPX(0) + 1, right = MAPX(AX) - 1, bottom = MAPY(0) - 1,
                      top = MAPY(BY) + 1;
            const int mx = MAPX(AX / 2), my = MAPY(BY / 2);
            for (const auto& [x, y] : {std::pair{left, my}, std::pair{right, my},
                                       std::pair{mx, bottom}, std::pair{mx, top}}) {
                EXPECT_NE(pc::point(x, y), FIELDVIEWCOLOR) << x << "," << y;
                EXPECT_NE(pc::point(x, y), BDCOL) << x << "," << y;
            }
            // Two pixels out clears the outline, so the background colour shows that painting
            // stops at the wall.
            EXPECT_EQ(pc::point(MAPX(AX) + 2, my), FIELDVIEWCOLOR) << "nothing beyond the far wall";
        }
}

TEST_F(GalleryTest, ParallelPlatesWithEachPlane) {
    const char* dir = std::getenv("MODALIS_GALLERY_DIR");
    displaytest::standard_palette();
    displaytest::load_block_font();
    pc::cls(8);
    CTYPE = 1;
    SETDEFAULTS();
    for (int cut = 1; cut <= 3; ++cut) {
        CUT1 = cut == 1 ? 2 : 1;
        CUT2 = cut == 2 ? 2 : 1;
        CUT3 = cut == 3 ? 2 : 1;
        // Places the three pictures at x = 20, 170 and 320, each 140 wide, so their counted areas
        // do not overlap.
        const int16_t x = static_cast<int16_t>(20 + (cut - 1) * 150);
        DRAWCTYPE(x, 20, static_cast<int16_t>(x + 140), 160);
        EXPECT_GT(count_colour(CUTCOLOR, x + 16, 64, x + 156, 204), 100) << cut;
    }
    if (dir) {
        EXPECT_TRUE(pc::write_png(std::string(dir) + "/plates.png"));
    }
}

TEST_F(GalleryTest, SelectionScreenPicturesOfAllKinds) {
    const char* dir = std::getenv("MODALIS_GALLERY_DIR");
    displaytest::standard_palette();
    pc::cls(8);
    for (int kind = 1; kind <= 8; ++kind) {
        CTYPE = static_cast<uint8_t>(kind);
        SETDEFAULTS();
        // Four pictures to a row: kind 6 gives column 5 % 4 = 1 and row 5 / 4 = 1, hence x = 160
        // and y = 170.
        const int16_t x = static_cast<int16_t>(20 + ((kind - 1) % 4) * 140);
        const int16_t y = static_cast<int16_t>(20 + ((kind - 1) / 4) * 150);
        // fill_box takes screen pixels, so the offset of 16 and 44 is added by hand, while MYVIEW
        // below takes the same corner without it.
        pc::fill_box(x + 16, y + 44, x + 136, y + 164, SELCOLOR);
        MYVIEW(x, y, static_cast<int16_t>(x + 120), static_cast<int16_t>(y + 120));
        displaytest::draw_bare_picture(kind);
        // The bare picture shows the geometry without a cutting plane, so a single pixel in
        // CUTCOLOR is an error.
        EXPECT_EQ(count_colour(CUTCOLOR, x + 16, y + 44, x + 136, y + 164), 0) << kind;
        EXPECT_GT(count_colour(WAVEGCOLOR, x + 16, y + 44, x + 136, y + 164), 100) << kind;
    }
    if (dir) {
        EXPECT_TRUE(pc::write_png(std::string(dir) + "/selection.png"));
    }
}

}  // namespace
