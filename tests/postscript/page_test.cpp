// The printed page: both page layouts for every geometry, in colour and in
// grey, rendered by Ghostscript; the colour bar, the title block, the
// bounding boxes and the output life cycle of the print commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "files/files.h"
#include "model/freq.h"
#include "model/hooks.h"
#include "model/problem.h"
#include "pagecompare.h"
#include "plotgeom/boundarylines.h"
#include "plotgeom/fieldgeom.h"
#include "plotgeom/legendlines.h"
#include "plotgeom/levels.h"
#include "plotgeom/plotaxes.h"
#include "postscript/prgraph.h"
#include "postscript/prpage.h"
#include "pstest_support.h"
#include "records/loop.h"
#include "records/paramfields.h"
#include "records/prefs.h"

namespace {

// The parameter-screen fields each geometry shows.
void fields_for(uint8_t ctype) {
    // Starts from no fields at all, so that a call for one geometry leaves nothing over from an
    // earlier one. As in the legend, any non-zero number marks a parameter as present.
    RESETPARAMFIELDS();
    EFACM = 1;
    EFCCM = 2;
    EFZINCM = 3;
    // Types 4, 6 and 8 have b in common with the rectangular type 2.
    const bool core = ctype == 4 || ctype == 6 || ctype == 8;
    if (ctype == 2 || core) EFBCM = 4;
    if (ctype == 5 || ctype == 6) EFSPHI0D = 5;
    if (ctype == 2) {
        EFXINCM = 6;
        EFYINCM = 7;
    } else {
        EFPHIPLANED = 6;
    }
}

// A synthetic field over a small grid: a swirl whose magnitude falls off from
// the centre, every node inside except the first column.
void synthetic_field(int n) {
    NX = static_cast<int16_t>(n);
    NY = static_cast<int16_t>(n);
    XIN = 0;
    YIN = 0;
    // The step shrinks as n grows, so the plot area stays 0.01 wide and high whatever the grid.
    DX = 0.01f / static_cast<float>(n);
    DY = DX;
    AX = DX * static_cast<float>(n);
    BY = AX;
    for (auto* g : {&EX, &EY, &HX, &HY}) g->REDIM(n, n);
    PAINTQUAD.REDIM(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            // Whole-number division puts the centre on a node: with n = 12 it is node (6, 6),
            // where x and y are both 0 and so all four components vanish.
            const float x = static_cast<float>(i - n / 2), y = static_cast<float>(j - n / 2);
            // The added 1 keeps the divisions below from dividing by zero at the centre.
            const float r = std::sqrt(x * x + y * y) + 1.0f;
            const float mag = std::exp(-r / 3.0f);
            // E runs around the centre and H points away from it, so the two are perpendicular at
            // every node and a page showing the wrong field looks different.
            EX(i, j) = -y / r * mag;
            EY(i, j) = x / r * mag;
            HX(i, j) = x / r * mag;
            HY(i, j) = y / r * mag;
            // Flags follow the -1 for true and 0 for false of the model. The stroke and fill
            // counts wanted for the plot types depend on this empty first column.
            PAINTQUAD(i, j) = i == 1 ? 0 : -1;
        }
}

class Page : public ::testing::Test {
protected:
    void SetUp() override {
        RESETPARAMS();
        RESETHOOKS();
        RESETLEVELS();
        RESETPLOTCOLOURS();
        RESETBOUNDARY();
        RESETLEGEND();
        RESETPOSTSCRIPT();
        // Handed over after RESETPOSTSCRIPT, so that the reset cannot undo it. From here on pages
        // go to memory instead of the file named by PRFILENAME.
        PRUSESINK(&sink);
    }
    // The sink is a member and dies with the fixture, so the PostScript state is reset while the
    // pointer given to PRUSESINK is still valid.
    void TearDown() override { RESETPOSTSCRIPT(); }
    std::vector<std::string> lines() const { return pstest::lines_of(sink.text()); }
    StringSink sink;
};

TEST_F(Page, GreyBarShowsTenStepsAndNineLabels) {
    ISCOLOR = 0;
    ASSERT_TRUE(INITPOST());
    sink.clear();
    PRBARCODE(460, 50, 510, 245);
    const auto l = lines();
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0], "R S N");
    EXPECT_EQ(l[2], "/Times-Bold SF");
    std::vector<std::string> fills, labels;
    for (size_t i = 1; i < l.size(); ++i) {
        if (l[i] == " F") fills.push_back(l[i - 1]);
        if (l[i].size() > 2 && l[i].substr(l[i].size() - 2) == " W") labels.push_back(l[i]);
    }
    std::vector<std::string> greys;
    for (int k = 1; k <= 10; ++k) greys.push_back(PSNUM(static_cast<float>(k) / 11.0f) + " G");
    EXPECT_EQ(fills, greys);
    EXPECT_EQ(labels,
              (std::vector<std::string>{"(-45) W", "(-35) W", "(-25) W", "(-20) W", "(-15) W",
                                        "(-10) W", "(-5) W", "(-3) W", "(-1) W"}));
    EXPECT_EQ(l.back(), "(dB pk) CENTER");
}

TEST_F(Page, ColourBarUsesTheLevelColours) {
    ISCOLOR = -1;
    ASSERT_TRUE(INITPOST());
    sink.clear();
    PRBARCODE(460, 50, 510, 245);
    const auto l = lines();
    std::vector<std::string> fills;
    for (size_t i = 1; i < l.size(); ++i)
        if (l[i] == " F") fills.push_back(l[i - 1]);
    EXPECT_EQ(fills, (std::vector<std::string>{".7 0 0 SC", ".9 0 0 SC", "1 0 0 SC", "1 1 0 SC",
                                               "0 .7 0 SC", "0 .9 0 SC", "0 1 0 SC", "0 0 .7 SC",
                                               "0 0 .9 SC", "0 .8 1 SC"}));
    // Cell 1 at the top: from world y 1 to 2 on a window from -1 (top) to 12.
    EXPECT_EQ(l[3], " 4781  2150  4781  2000  4963  2000  4963  2150 N M L L L");
}

TEST_F(Page, TitleBlockIsFramedAndCentred) {
    ASSERT_TRUE(INITPOST());
    sink.clear();
    PROWNER(150, -130, 345, -20);
    const auto l = lines();
    ASSERT_EQ(l.size(), 2u + 3u + 1u + 10u);
    // The corners are the arguments times ten. The first corner comes again at the end to close
    // the frame, which makes five points for one M and four L.
    EXPECT_EQ(l[2], " 3450 -200  1500 -200  1500 -1300  3450 -1300  3450 -200 N M L L L L");
    EXPECT_EQ(l[5], "/Times-Bold SF");
    EXPECT_EQ(l[7], "(MODALIS) CENTER");
    EXPECT_EQ(l[9], "(Version 2.2) CENTER");
    // The middle of 150 and 345 is 247.5, hence 2475 in tenths; CENTER then places each text
    // around that point.
    EXPECT_EQ(l[6], " 2475 -374 N M");
}

TEST_F(Page, PrintCommandsWithCancelledOutputWriteNothing) {
    PRUSESINK(nullptr);
    const std::string dir = pstest::temp_dir() + "/cancel";
    std::filesystem::create_directories(dir);
    PRFILENAME = pc::host_to_dos(dir + "/X.EPS");
    PROPENHOOK = [](std::string&, PageFormat&) { return PsOpen::Cancelled; };
    synthetic_field(10);
    CTYPE = 2;
    EXPECT_FALSE(PRINTONEFIELD());
    EXPECT_FALSE(pstest::both_fields_page());
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    EXPECT_FALSE(pc::is_open(5));
}

TEST_F(Page, BothFieldsPageLeavesTheMagneticFieldSelected) {
    synthetic_field(12);
    CTYPE = 2;
    fields_for(2);
    ASSERT_TRUE(pstest::both_fields_page());
    EXPECT_EQ(EFIELD, 0);
    EXPECT_EQ(HFIELD, -1);
    const auto l = lines();
    const auto e = std::find(l.begin(), l.end(), "(Electric Field, dB of peak |E|) CENTER");
    const auto h = std::find(l.begin(), l.end(), "(Magnetic Field, dB of peak |H|) CENTER");
    ASSERT_NE(e, l.end());
    ASSERT_NE(h, l.end());
    EXPECT_LT(e, h);
    EXPECT_EQ(l.at(5), "%%BoundingBox:   72  72  504  720");
    EXPECT_EQ(l[l.size() - 3], "showpage");
}

// The text and font lines of a block, in order (positions left out).
std::vector<std::string> texts(const std::vector<std::string>& l) {
    std::vector<std::string> out;
    for (const auto& s : l) {
        // Only lines that show text with W are kept, along with font changes and relative moves.
        // Centred texts, which end in CENTER, and all drawing are dropped.
        const bool shows = s.size() > 2 && s.substr(s.size() - 2) == " W";
        if (shows || s.find(" SF") != std::string::npos || s.find(" RM") != std::string::npos)
            out.push_back(s);
    }
    return out;
}

TEST_F(Page, PaperLegendOfASectoralCavityWithPhiPlane) {
    CTYPE = 6;
    KVT = "CV";
    P = 1;
    XM = 1.5f;
    ACM = 0.5f;
    BCM = 2;
    SPHI0D = 120;
    PHIPLANED = 30;
    CUT1 = 1;
    CUT2 = 2;
    F = 1.65e10f;
    FC = 1.5e10f;
    fields_for(6);
    ASSERT_TRUE(INITPOST());
    sink.clear();
    PRPRINTPARMS(355, -130, 505, -20);
    const auto l = lines();
    ASSERT_GT(l.size(), 6u);
    EXPECT_EQ(l[2], " 5050 -200  3550 -200  3550 -1300  5050 -1300  5050 -200 N M L L L L");
    // The frequencies are formatted by the same GETUNITS as in the legend, so that only their
    // labels and places are under test.
    std::string op, res;
    GETUNITS(op, F);
    GETUNITS(res, FC);
    // The doubled backslash leaves \260 in the PostScript text, an octal code that means the
    // degree sign in the Symbol font. Shown in Times-Bold it would be another character, hence the
    // font changes around it below.
    const std::string deg = "(\\260) W";
    // The order matters as much as the texts: each Symbol character needs its font set before it
    // and Times-Bold set again after it. The moves by -60 and 60 must cancel, or the rest of the
    // row would stay lowered.
    EXPECT_EQ(texts(l),
              (std::vector<std::string>{
                  "/Times-Bold SF",
                  "(TM: p= 1, m=1.5, n= 2, l= 1) W",
                  "(a=.5 cm) W",
                  "(b=2 cm) W",
                  "(c=3 cm) W",
                  // phi, a lowered degree sign as the subscript nought, the angle, a degree sign
                  "/Symbol SF",
                  "(j) W",
                  "/Times-Bold SF",
                  "/Symbol SF",
                  " 0 -60 RM",
                  deg,
                  " 0  60 RM",
                  "/Times-Bold SF",
                  "(= 120) W",
                  "/Symbol SF",
                  deg,
                  "/Times-Bold SF",
                  "(, ) W",
                  "(plane ) W",
                  "/Symbol SF",
                  "(j) W",
                  "/Times-Bold SF",
                  "(= 30) W",
                  "/Symbol SF",
                  deg,
                  "/Times-Bold SF",
                  // omega t = .25 pi
                  "/Symbol SF",
                  "(w) W",
                  "/Times-Bold SF",
                  "(t= .25) W",
                  "/Symbol SF",
                  "(p) W",
                  "/Times-Bold SF",
                  "(operating freq.:" + op + "Hz) W",
                  "(resonant freq.:" + res + "Hz) W",
              }));
    // The second column starts at world x 110 of the 230-unit panel; rows are 15 apart from 15.
    const auto b = std::find(l.begin(), l.end(), "(b=2 cm) W");
    ASSERT_NE(b, l.end());
    // The line before a text sets its position. Row r lies at 15 + 15 r, so row 1 gives 30 here
    // and row 2 gives 45 for c below. XCOORD and YCOORD take no window, so they are called after
    // PRPRINTPARMS has set it.
    EXPECT_EQ(*(b - 1), XCOORD(110) + YCOORD(30) + "N M");
    const auto c = std::find(l.begin(), l.end(), "(c=3 cm) W");
    EXPECT_EQ(*(c - 1), XCOORD(5) + YCOORD(45) + "N M");
}

TEST_F(Page, PaperLegendPutsADimensionWithItsPlaneAtTheLeft) {
    CTYPE = 2;
    CUT1 = CUT2 = 1;
    // With this cut b carries its plane and needs the full width of row 2, while c moves up beside
    // a in row 1.
    CUT3 = 2;
    fields_for(2);
    ASSERT_TRUE(INITPOST());
    sink.clear();
    PRPRINTPARMS(355, -130, 505, -20);
    const auto l = lines();
    const auto b = std::find(l.begin(), l.end(), "(b=2 cm, plane y=.75 cm) W");
    ASSERT_NE(b, l.end());
    EXPECT_EQ(*(b - 1), XCOORD(5) + YCOORD(45) + "N M");
    const auto c = std::find(l.begin(), l.end(), "(c=3 cm) W");
    ASSERT_NE(c, l.end());
    EXPECT_EQ(*(c - 1), XCOORD(110) + YCOORD(30) + "N M");
}

// Every length on the paper legend in the unit of the longest, none in a
// unit of its own: a guide of a = 1 mm and b = 3.5 mm is all centimetres,
// one of a = 1 mm and b = 2.5 mm all millimetres.
TEST_F(Page, PaperLegendWritesEveryLengthInOneUnit) {
    CTYPE = 2;
    CUT1 = CUT2 = 1;
    CUT3 = 2;
    ACM = 0.1f;
    YINCM = 0.05f;
    fields_for(2);
    const struct {
        float b, c;
        std::vector<std::string> dims;
    } cases[] = {
        {0.35f, 0.2f, {"(a=.1 cm) W", "(b=.35 cm, plane y=.05 cm) W", "(c=.2 cm) W"}},
        {0.35f, 3.0f, {"(a=.1 cm) W", "(b=.35 cm, plane y=.05 cm) W", "(c=3 cm) W"}},
        {0.25f, 0.2f, {"(a=1 mm) W", "(b=2.5 mm, plane y=.5 mm) W", "(c=2 mm) W"}},
    };
    for (const auto& c : cases) {
        BCM = c.b;
        CCM = c.c;
        ASSERT_TRUE(INITPOST());
        sink.clear();
        PRPRINTPARMS(355, -130, 505, -20);
        std::vector<std::string> dims;
        for (const auto& s : texts(lines()))
            if (s.rfind("(a=", 0) == 0 || s.rfind("(b=", 0) == 0 || s.rfind("(c=", 0) == 0)
                dims.push_back(s);
        EXPECT_EQ(dims, c.dims) << "c " << c.c;
    }
}

// Every clip rectangle of a page, converted to points, lies inside the
// page's bounding box (so programs that crop to it show the whole page).
void expect_marks_inside_box(const std::vector<std::string>& l) {
    std::smatch m;
    std::regex bb(R"(%%BoundingBox:\s+(-?\d+)\s+(-?\d+)\s+(-?\d+)\s+(-?\d+))");
    // A failed ASSERT leaves only this function, not the test that called it, so the caller goes
    // on with its next page.
    ASSERT_TRUE(std::regex_match(l.at(5), m, bb)) << l.at(5);
    const double x1 = std::stod(m[1]), y1 = std::stod(m[2]), x2 = std::stod(m[3]),
                 y2 = std::stod(m[4]);
    int clips = 0;
    for (const auto& s : l) {
        if (s.size() < 3 || s.substr(s.size() - 3) != " CC") continue;
        std::istringstream in(s);
        // A clip line begins with five x, y pairs, a rectangle whose first corner is repeated to
        // close it.
        double v[10];
        for (double& d : v) in >> d;
        for (int k = 0; k < 10; k += 2) {
            // Must agree with the origin and scale the page sets: one step of the tenth units is
            // 0.09 points. So x 600 gives 18 + 54 = 72 and x 5400 gives 18 + 486 = 504, the left
            // and right edges of the page with both fields.
            const double px = 18 + v[k] * 0.09, py = 354 + v[k + 1] * 0.09;
            EXPECT_GE(px, x1) << s;
            EXPECT_LE(px, x2) << s;
            EXPECT_GE(py, y1) << s;
            EXPECT_LE(py, y2) << s;
        }
        ++clips;
    }
    // Without a minimum count, a page with no clip lines would pass unnoticed.
    EXPECT_GE(clips, 5);
}

TEST_F(Page, BoundingBoxesEncloseBothLayouts) {
    synthetic_field(8);
    CTYPE = 2;
    fields_for(2);
    ASSERT_TRUE(PRINTONEFIELD());
    expect_marks_inside_box(lines());
    sink.clear();
    ASSERT_TRUE(pstest::both_fields_page());
    expect_marks_inside_box(lines());
    // The next one-field page is back to the standard box.
    sink.clear();
    ASSERT_TRUE(PRINTONEFIELD());
    EXPECT_EQ(lines().at(5), BOUNDBOX);
}

TEST_F(Page, GreyArrowsTakeTheirLevelNumber) {
    synthetic_field(6);
    CTYPE = 2;
    PTYPE = 1;
    ISCOLOR = 0;
    ASSERT_TRUE(INITPOST());
    sink.clear();
    PRINTCFL(150, 0, 450, 300);
    const auto l = lines();
    // Every stroke colour after the grid is a grey k/11 of a level 1..10 or
    // the outline colour BDCOL; no colour lines appear in grey output.
    std::vector<std::string> allowed;
    for (int k = 0; k <= 10; ++k) allowed.push_back(PSNUM(static_cast<float>(k) / 11.0f) + " G");
    for (size_t i = 1; i < l.size(); ++i) {
        // The grey has to stand directly before its stroke or fill. A stroke that merely inherited
        // an earlier grey would fail here as well.
        if (l[i] == " O" || l[i] == " F") {
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), l[i - 1]), allowed.end())
                << l[i - 1];
        }
    }
    EXPECT_EQ(std::count(l.begin(), l.end(), "[ 1 1 ] 0 LS"), 12);  // 6 rows and 6 columns of grid
}

TEST_F(Page, PlotTypesChooseCellsGridAndArrows) {
    synthetic_field(12);  // nodes 2..12 inside in every row
    CTYPE = 2;
    KVT = "WG";
    CUT1 = 2;
    CUT2 = CUT3 = 1;
    struct Case {
        int16_t ptype;
        long grid, cells, strokes;
    } cases[] = {
        // grid of 12 + 12 dotted lines; 10 x 11 arrows of three strokes but none at
        // the centre node (6, 6), where the field vanishes; four walls; the frame
        {1, 24, 0, 24 + 109 * 3 + 4 + 1},
        // arrows only at nodes (5, 5), (10, 5), (5, 10), (10, 10); 10 x 12 cells:
        // as on screen, the cells next to a straight wall are painted too
        {2, 0, 120, 4 * 3 + 4 + 1},
        {3, 0, 120, 4 + 1},
    };
    // The cells the filled boxes cover, each once, in the colour of its level:
    // a cell is covered when two points a quarter of a cell inside its
    // lower left and upper right corners are.
    auto covered = [](const std::vector<std::string>& l, long& twice, long& wrong) {
        std::vector<int> seen(static_cast<size_t>(2 * NX * NY), 0);
        twice = wrong = 0;
        for (size_t k = 0; k + 2 < l.size(); ++k) {
            if (l[k + 2] != " F") continue;
            std::istringstream in(l[k]);
            long x[4], y[4];
            for (int p = 0; p < 4; ++p) in >> x[p] >> y[p];
            const long x1 = std::min(x[0], x[2]), x2 = std::max(x[0], x[2]);
            const long y1 = std::min(y[0], y[2]), y2 = std::max(y[0], y[2]);
            for (int q = 0; q < 2; ++q)
                for (int j = 0; j < NY; ++j)
                    for (int i = 0; i < NX; ++i) {
                        const float f = q == 0 ? 0.25f : 0.75f;
                        const long cx = DEVX(XIN + (static_cast<float>(i) + f) * DX);
                        const long cy = DEVY(YIN + (static_cast<float>(j) + f) * DY);
                        if (cx < x1 || cx > x2 || cy < y1 || cy > y2) continue;
                        int16_t level = 0;
                        const bool inside = CELLLEVEL(i, j, level);
                        const Ink ink{ISCOLOR != 0 ? MAGCOLOR[level] : level, ISCOLOR == 0};
                        if (!inside || PSCOLOURLINE(ink) != l[k + 1]) ++wrong;
                        if (seen[static_cast<size_t>((q * NY + j) * NX + i)]++) ++twice;
                    }
        }
        return std::count(seen.begin(), seen.end(), 1) / 2;
    };
    for (const auto& c : cases) {
        PTYPE = c.ptype;
        ASSERT_TRUE(INITPOST());
        sink.clear();
        PRINTCFL(150, 0, 450, 300);
        const auto l = lines();
        EXPECT_EQ(std::count(l.begin(), l.end(), "[ 1 1 ] 0 LS"), c.grid) << c.ptype;
        long twice = 0, wrong = 0;
        EXPECT_EQ(covered(l, twice, wrong), c.cells) << c.ptype;
        EXPECT_EQ(twice, 0) << c.ptype;
        EXPECT_EQ(wrong, 0) << c.ptype << ": a cell in the grey of another level";
        if (c.cells > 0) {
            EXPECT_LT(std::count(l.begin(), l.end(), " F"), c.cells / 3) << "cells merged";
        }
        // The plot's strokes and one a tick of the scales.
        const PLOTAXES axes = PLOTAXESOF();
        const long ticks = static_cast<long>(axes.H.size() + axes.V.size());
        EXPECT_GT(ticks, 4);
        EXPECT_EQ(std::count(l.begin(), l.end(), " O"), c.strokes + ticks) << c.ptype;
        // The title centred over the plot, its baseline 2 units above the plot rectangle's bottom.
        EXPECT_EQ(l.at(3), " 3000  20 N M");
        EXPECT_EQ(l.at(4), "(Electric Field, dB of peak |E|) CENTER");
        CLOSEPOST();
    }
}

std::string slurp(const std::string& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened yields an empty
    // string, which then differs from the page.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(Page, PagesWrittenToAFileOrAPrinterAreTheBytesOfThePageInMemory) {
    CTYPE = 3;
    KVT = "WG";
    SETDEFAULTS();
    NDIM = 60;
    PTYPE = 1;  // the vector plot with its grid: the longest page
    CUTOFF();
    CALCEH();
    sink.clear();
    ASSERT_TRUE(PRINTONEFIELD());
    const std::string page = sink.text();
    ASSERT_GT(page.size(), 3u * 65536) << "the page spans several blocks";

    PRUSESINK(nullptr);
    const std::string dir = pstest::temp_dir() + "/channel";
    std::filesystem::create_directories(dir);
    PRFILENAME = pc::host_to_dos(dir + "/PAGE.EPS");
    ASSERT_TRUE(PRINTONEFIELD());
    EXPECT_EQ(slurp(dir + "/PAGE.EPS"), page) << "the same bytes as the page in memory";

    // A printer port (a plain file stands in for the device).
    const std::string printer = dir + "/printer";
    std::ofstream(printer).flush();
    ::setenv("MODALIS_LPT1", printer.c_str(), 1);
    PRFILENAME = "LPT1:";
    const bool printed = PRINTONEFIELD();
    ::unsetenv("MODALIS_LPT1");
    ASSERT_TRUE(printed);
    EXPECT_EQ(slurp(printer), page);

    PRFILENAME = pc::host_to_dos(dir + "/BOTH.EPS");
    ASSERT_TRUE(pstest::both_fields_page());
    const std::string both = slurp(dir + "/BOTH.EPS");
    sink.clear();
    PRUSESINK(&sink);
    ASSERT_TRUE(pstest::both_fields_page());
    EXPECT_EQ(both, sink.text());
}

// ---- Real pages of the real model, rendered --------------------------------

struct PageCase {
    uint8_t ctype;
    const char* kvt;
    int plane;  // 1 cross-section, 2 y-z or phi plane, 3 x-z plane
    // 1 draws the grid with arrows, 2 filled cells with a few arrows, 3 filled cells only.
    int16_t ptype;
};

class RenderedPage : public Page, public ::testing::WithParamInterface<PageCase> {};

TEST_P(RenderedPage, RendersWithoutErrorInColourAndGrey) {
    if (!pstest::have_ghostscript()) GTEST_SKIP() << "gs not installed";
    const PageCase c = GetParam();
    CTYPE = c.ctype;
    KVT = c.kvt;
    SETDEFAULTS();
    CUT1 = c.plane == 1 ? 2 : 1;
    CUT2 = c.plane == 2 ? 2 : 1;
    CUT3 = c.plane == 3 ? 2 : 1;
    NDIM = 30;
    PTYPE = c.ptype;
    fields_for(c.ctype);
    CUTOFF();
    CALCEH();
    ASSERT_GT(NX, 2);
    ASSERT_GT(NY, 2);
    const std::string base = "page_" + std::to_string(c.ctype) + c.kvt + "_cut" +
                             std::to_string(c.plane) + "_p" + std::to_string(c.ptype);
    for (int16_t colour : {int16_t(-1), int16_t(0)}) {
        ISCOLOR = colour;
        for (int both = 0; both < 2; ++both) {
            sink.clear();
            ASSERT_TRUE(both ? pstest::both_fields_page() : PRINTONEFIELD());
            const std::string name =
                base + (colour ? "_colour" : "_grey") + (both ? "_both" : "_one");
            const auto r = pstest::render_eps(sink.text(), name);
            EXPECT_TRUE(r.ok()) << name << ": status " << r.status << "\n" << r.messages;
            expect_marks_inside_box(lines());
        }
    }
}

// Plane 3 appears only with the rectangular type 2. Types 3 to 8 each get a waveguide
// cross-section with plot type 2 and a cavity in the phi plane with plot type 1 or 3.
INSTANTIATE_TEST_SUITE_P(
    AllGeometries, RenderedPage,
    ::testing::Values(PageCase{2, "WG", 1, 1}, PageCase{2, "WG", 2, 2}, PageCase{2, "CV", 3, 3},
                      PageCase{3, "WG", 1, 2}, PageCase{3, "CV", 2, 1}, PageCase{4, "WG", 1, 2},
                      PageCase{4, "CV", 2, 3}, PageCase{5, "WG", 1, 2}, PageCase{5, "CV", 2, 1},
                      PageCase{6, "WG", 1, 2}, PageCase{6, "CV", 2, 3}, PageCase{7, "WG", 1, 2},
                      PageCase{7, "CV", 2, 1}, PageCase{8, "WG", 1, 2}, PageCase{8, "CV", 2, 3}),
    [](const ::testing::TestParamInfo<PageCase>& i) {
        // Test names must be unique and may hold only letters, digits and underscores, so the
        // values are joined without other signs: the first case becomes kind2WG_cut1_type1.
        return "kind" + std::to_string(i.param.ctype) + i.param.kvt + "_cut" +
               std::to_string(i.param.plane) + "_type" + std::to_string(i.param.ptype);
    });

// ---- Contour cells merged into boxes ----------------------------------------------

struct MergeCase {
    uint8_t ctype;
    const char* kvt;
    bool colour;
};

class MergedCells : public Page, public ::testing::WithParamInterface<MergeCase> {
protected:
    void fields(const MergeCase& c, int16_t ndim) {
        CTYPE = c.ctype;
        KVT = c.kvt;
        SETDEFAULTS();
        NDIM = ndim;
        PTYPE = 2;
        ISCOLOR = c.colour ? -1 : 0;
        fields_for(c.ctype);
        CUTOFF();
        CALCEH();
    }
};

// The fill lines of the field plot in the page rectangle, one filled box per
// cell in the order of the cells (row by row, left to right): the page as it
// was before neighbouring cells became one box.
std::vector<std::string> single_cells(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    StringSink cells;
    PRUSESINK(&cells);
    EXPECT_TRUE(INITPOST());
    cells.clear();
    PRVIEW(static_cast<int16_t>(X1 + 5), static_cast<int16_t>(Y1 + 10),
           static_cast<int16_t>(X2 - 5), Y2);
    const FIELDFRAME fr = FIELDFRAMEOF();
    PRWINDOW(fr.WX1, fr.WY2, fr.WX2, fr.WY1);
    for (int j = 0; j < NY; ++j)
        for (int i = 0; i < NX; ++i) {
            int16_t k = 10;
            if (!CELLLEVEL(i, j, k)) continue;
            const float x = XIN + static_cast<float>(i) * DX, y = YIN + static_cast<float>(j) * DY;
            PRFILLEDBOX(x, y, x + DX, y + DY, ISCOLOR != 0 ? MAGCOLOR[k] : k);
        }
    const std::vector<std::string> l = pstest::lines_of(cells.text());
    CLOSEPOST();
    return {l.begin() + 2, l.end()};  // after the viewport's two lines
}

// The page with the fills of its field plots (the first run of path, colour
// and fill after each plot's title; the dots of a field through the plane
// that follow among the arrows are fills too) replaced by `plots`, in order.
std::string replace_fills(const std::string& page,
                          const std::vector<std::vector<std::string>>& plots) {
    const std::vector<std::string> l = pstest::lines_of(page);
    std::string out;
    size_t plot = 0;
    bool armed = false;  // a plot's title passed, its cells not yet
    for (size_t k = 0; k < l.size();) {
        if (l[k].find("Electric Field") != std::string::npos ||
            l[k].find("Magnetic Field") != std::string::npos)
            armed = true;
        const bool fill = k + 2 < l.size() && l[k + 2] == " F";
        if (fill && armed && plot < plots.size()) {
            armed = false;
            size_t e = k;
            while (e + 2 < l.size() && l[e + 2] == " F") e += 3;
            for (const std::string& x : plots[plot]) out += x + "\n";
            ++plot;
            k = e;
            continue;
        }
        out += l[k] + "\n";
        ++k;
    }
    return out;
}

// At 100 divisions the page of both fields, vector and contour, holds a
// box per run of cells instead of a box per cell; Ghostscript paints the
// same picture at 300 dpi. A pixel where two levels meet may take the one
// colour or the other (the boxes are painted in another order than the
// cells were), but every pixel that differs has its new colour beside it
// in the old picture, and the other way round: at most five pixels (1.2
// points) away, as where the edge runs under the head of an arrow.
TEST_P(MergedCells, BothFieldsPageAtAHundredDivisionsIsTheSamePicture) {
    if (!pstest::have_ghostscript()) GTEST_SKIP() << "gs not installed";
    const MergeCase c = GetParam();
    fields(c, 100);
    ASSERT_TRUE(pstest::both_fields_page());
    const std::string merged = sink.text();
    EFIELD = -1;
    HFIELD = 0;
    std::vector<std::vector<std::string>> plots = {single_cells(150, 100, 450, 400)};
    HFIELD = -1;
    EFIELD = 0;
    plots.push_back(single_cells(150, -210, 450, 90));
    PRUSESINK(&sink);
    const std::string single = replace_fills(merged, plots);
    ASSERT_GT(single.size(), merged.size() * 2) << "the cells one by one";

    std::string log;
    const std::string name = "merged_" + std::to_string(c.ctype) + c.kvt;
    const pagecompare::Picture a = pagecompare::render_eps_plain(merged, name, 300, log);
    ASSERT_TRUE(a.ok()) << log;
    const pagecompare::Picture b = pagecompare::render_eps_plain(single, name + "_cells", 300, log);
    ASSERT_TRUE(b.ok()) << log;
    ASSERT_EQ(a.w, b.w);
    ASSERT_EQ(a.h, b.h);
    long differ = 0;
    for (size_t k = 0; k < a.rgb.size(); k += 3)
        differ +=
            a.rgb[k] != b.rgb[k] || a.rgb[k + 1] != b.rgb[k + 1] || a.rgb[k + 2] != b.rgb[k + 2];
    const pagecompare::Difference ab = pagecompare::unexplained(a, b, 0, 5),
                                  ba = pagecompare::unexplained(b, a, 0, 5);
    EXPECT_EQ(ab.pixels, 0) << "near (" << ab.x << ", " << ab.y << ")";
    EXPECT_EQ(ba.pixels, 0) << "near (" << ba.x << ", " << ba.y << ")";
    EXPECT_LT(differ, static_cast<long>(a.rgb.size() / 3 / 500)) << "pixels that differ";
    std::printf("%s: %zu bytes merged, %zu one by one; %ld of %d pixels differ\n", name.c_str(),
                merged.size(), single.size(), differ, a.w * a.h);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MergedCells,
                         ::testing::Values(MergeCase{3, "WG", true}, MergeCase{4, "CV", false},
                                           MergeCase{6, "WG", true}, MergeCase{2, "CV", true}),
                         [](const ::testing::TestParamInfo<MergeCase>& i) {
                             return "kind" + std::to_string(i.param.ctype) + i.param.kvt +
                                    (i.param.colour ? "_colour" : "_grey");
                         });

// Every kind's page of both fields, vector and contour, at 100 divisions,
// guide and cavity, in colour: under 300 KB as EPS and as SVG.
TEST_F(Page, BothFieldsPagesAtAHundredDivisionsStayUnder300KB) {
    for (uint8_t ctype = 2; ctype <= 8; ++ctype)
        for (const char* kvt : {"WG", "CV"}) {
            RESETPARAMS();
            CTYPE = ctype;
            KVT = kvt;
            SETDEFAULTS();
            NDIM = 100;
            PTYPE = 2;
            ISCOLOR = -1;
            fields_for(ctype);
            CUTOFF();
            CALCEH();
            for (PageFormat f : {PageFormat::EPS, PageFormat::SVG}) {
                PRFORMAT = f;
                sink.clear();
                ASSERT_TRUE(pstest::both_fields_page());
                EXPECT_LT(sink.text().size(), 300u * 1000u)
                    << "kind " << int(ctype) << " " << kvt
                    << (f == PageFormat::SVG ? " SVG" : " EPS");
            }
            PRFORMAT = PageFormat::EPS;
        }
}

}  // namespace
