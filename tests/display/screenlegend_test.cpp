// The parameter legend on screen, drawn into the headless framebuffer with
// the program's own fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "display/frame.h"
#include "display/legend.h"
#include "display/primitives.h"
#include "displayfixture.h"
#include "files/files.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "records/paramfields.h"
#include "records/prefs.h"
#include "toolkit/fonts.h"
#include "toolkit/windows.h"

namespace {

int count_in(int c, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (pc::point(x, y) == c) ++n;
    return n;
}

// Lowest inked row of each group of inked columns (groups split by at least
// three blank columns) within rows y1..y2 and columns x1..x2.
std::vector<int> cluster_bottoms(int c, int x1, int y1, int x2, int y2) {
    std::vector<int> bottoms;
    int blank = 99, bottom = -1;
    for (int x = x1; x <= x2 + 3; ++x) {
        int low = -1;
        if (x <= x2)
            for (int y = y1; y <= y2; ++y)
                if (pc::point(x, y) == c) low = y;
        if (low >= 0) {
            if (blank >= 3 && bottom >= 0) bottoms.push_back(bottom), bottom = -1;
            bottom = std::max(bottom, low);
            blank = 0;
        } else {
            ++blank;
        }
    }
    if (bottom >= 0) bottoms.push_back(bottom);
    return bottoms;
}

// Bands of rows holding colour c in the rectangle, as first and last row.
std::vector<std::pair<int, int>> row_bands(int c, int x1, int y1, int x2, int y2) {
    std::vector<std::pair<int, int>> bands;
    bool open = false;
    for (int y = y1; y <= y2; ++y) {
        const bool ink = count_in(c, x1, y, x2, y) > 0;
        if (ink && !open) bands.push_back({y, y});
        if (ink) bands.back().second = y;
        open = ink;
    }
    return bands;
}

TEST(ScreenLegend, PanelLinesAndColours) {
    RESETPARAMS();
    RESETPARAMFIELDS();
    RESETLEGEND();
    RESETPLOTCOLOURS();
    RESETFRAME();
    RESETFONTS();
    pc::start_headless();
    pc::reset_headless();
    pc::graphics_mode();
    TOOLKITRESET();
    FONTPATH = pc::host_to_dos(MODALIS_RUNTIME_DIR) + "\\";
    if (LOADFONT("dub8") == 0 || LOADFONT("sym8") == 0 || LOADFONT("math8") == 0)
        GTEST_SKIP() << "fonts not assembled in " << MODALIS_RUNTIME_DIR;

    // The main window as the program makes it: rows 8..469, titled in the
    // 10-point font, so that its row 0 is the frame's row offset 44.
    ASSERT_NE(LOADFONT("dub10"), 0);
    displaytest::open_main_window(WINDOWNEXT());
    ASSERT_EQ(ORIGINROW(), IYOFF);
    ASSERT_EQ(CLIENTLEFT(), IXOFF);
    ASSERT_EQ(count_in(4, 0, 0, 639, 479), 0);
    ASSERT_EQ(count_in(15, 0, 0, 639, 479), 0);
    const int black_before = count_in(0, 16, 16, 623, 463);

    CTYPE = 2;
    CUT1 = 2;
    CUT2 = CUT3 = 1;
    EFACM = 4;
    EFBCM = 5;
    EFCCM = 6;
    EFZINCM = 7;
    EFXINCM = 8;
    EFYINCM = 9;
    F = 1.65e10f;
    FC = 1.5e10f;
    PARMTEXTCOLOR = 4;  // the mode and time lines, told apart from the dimensions (colour 0)
    SELCOLOR = 15;
    BOLD = -1;
    PRINTPARMS(370, 300, 600, 410);
    EXPECT_EQ(BOLD, -1);
    EXPECT_EQ(FONTNAME, "dub8");

    // The mode, time and frequency lines in the text colour, the dimension
    // lines in black, on the panel filled with SELCOLOR (window background 8).
    EXPECT_GT(count_in(4, 0, 0, 639, 479), 200);
    EXPECT_GT(count_in(0, 16, 16, 623, 463), black_before + 100);
    EXPECT_GT(count_in(15, 0, 0, 639, 479), 230 * 80);
    // Everything lies on the panel, x 370..600 and y 300..410 of the window:
    // the text written through the window and the panel drawn through the
    // frame meet.
    const int x1 = IXOFF + 370, y1 = IYOFF + 300, x2 = IXOFF + 600, y2 = IYOFF + 410;
    EXPECT_EQ(count_in(4, x1, y1, x2, y2), count_in(4, 0, 0, 639, 479));
    EXPECT_EQ(count_in(15, x1 - 1, y1 - 1, x2 + 1, y2 + 1), count_in(15, 0, 0, 639, 479));
    EXPECT_EQ(count_in(0, 16, 16, 623, 463) - black_before, count_in(0, x1, y1, x2, y2));
    // On the time line, found among the coloured lines, omega,
    // "t= .25" and pi stand on one base line.
    const auto bands = row_bands(4, x1, y1, x2, y2);
    size_t time = 0, inked = 0;
    for (const LEGENDITEM& it : LEGENDLINES()) {
        if (it.KIND == LEGENDKIND::TIME) time = inked;
        if (it.KIND != LEGENDKIND::DIM && it.KIND != LEGENDKIND::DIMPLANE) ++inked;
    }
    ASSERT_EQ(bands.size(), inked);
    const auto bottoms = cluster_bottoms(4, x1, bands[time].first, x2, bands[time].second);
    ASSERT_GE(bottoms.size(), 3u);
    for (size_t i = 1; i < bottoms.size(); ++i) EXPECT_EQ(bottoms[i], bottoms[0]) << "group " << i;
    EXPECT_LE(bands[time].second - bands[time].first, 10);  // one text row, no raised symbols
    CLOSEWINDOW();
}

}  // namespace

namespace {

// The main window as the program makes it, with the legend's fonts; false
// when the fonts are not assembled.
bool open_main_window() {
    RESETPARAMS();
    RESETPARAMFIELDS();
    RESETLEGEND();
    RESETPLOTCOLOURS();
    RESETFRAME();
    RESETFONTS();
    pc::start_headless();
    pc::reset_headless();
    pc::graphics_mode();
    TOOLKITRESET();
    FONTPATH = pc::host_to_dos(MODALIS_RUNTIME_DIR) + "\\";
    if (LOADFONT("dub8") == 0 || LOADFONT("sym8") == 0 || LOADFONT("math8") == 0 ||
        LOADFONT("dub10") == 0)
        return false;
    displaytest::open_main_window(WINDOWNEXT());
    return true;
}

// Widths of the groups of inked columns (split by at least three blank
// columns) within rows y1..y2 and columns x1..x2, left to right.
std::vector<int> cluster_widths(int c, int x1, int y1, int x2, int y2) {
    std::vector<int> widths;
    int first = -1, last = -1;
    for (int x = x1; x <= x2; ++x) {
        if (count_in(c, x, y1, x, y2) == 0) continue;
        if (first >= 0 && x - last > 3) widths.push_back(last - first + 1), first = -1;
        if (first < 0) first = x;
        last = x;
    }
    if (first >= 0) widths.push_back(last - first + 1);
    return widths;
}

// On the sector line the degree signs follow their numbers and the phi of the
// plane stands clear of its "=", whatever the widths of the proportional
// letters: the line reads as "phi0= 120 deg, plane phi = 30 deg".
TEST(ScreenLegend, SectorLineSymbolsFollowTheirTexts) {
    const struct {
        float sector, plane;
    } cases[] = {{120.0f, 30.0f}, {60.0f, 45.5f}, {355.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sector " << c.sector << " plane " << c.plane);
        if (!open_main_window()) GTEST_SKIP() << "fonts not assembled in " << MODALIS_RUNTIME_DIR;
        CTYPE = 6;
        KVT = "WG";
        EFSPHI0D = 7;
        EFPHIPLANED = 9;
        CUT1 = CUT3 = 1;
        CUT2 = 2;
        SPHI0D = c.sector;
        PHIPLANED = c.plane;
        F = 1.65e10f;
        FC = 1.5e10f;
        PARMTEXTCOLOR = 4;
        SELCOLOR = 15;
        PRINTPARMS(370, 300, 600, 410);
        size_t line = 0, inked = 0;
        bool found = false;
        for (const LEGENDITEM& it : LEGENDLINES()) {
            if (it.KIND == LEGENDKIND::SECTOR) line = inked, found = true;
            if (it.KIND != LEGENDKIND::DIM && it.KIND != LEGENDKIND::DIMPLANE) ++inked;
        }
        ASSERT_TRUE(found);
        const int x1 = IXOFF + 370, y1 = IYOFF + 300, x2 = IXOFF + 600, y2 = IYOFF + 410;
        const auto bands = row_bands(4, x1, y1, x2, y2);
        ASSERT_EQ(bands.size(), inked);
        const auto widths = cluster_widths(4, x1, bands[line].first, x2, bands[line].second);
        ASSERT_GE(widths.size(), 4u);
        // The last group is the plane's value with its degree sign, not a
        // degree sign left on its own far to the right.
        EXPECT_GE(widths.back(), 6);
        // The phi of the plane is a group of its own before the "= value" group.
        EXPECT_LE(widths[widths.size() - 2], 9) << "the phi ran into its \"=\"";
        CLOSEWINDOW();
    }
}

}  // namespace

namespace {

struct Ink {
    int x, y;
};

// The inked pixels of colour c in the rectangle.
std::vector<Ink> inked(int c, int x1, int y1, int x2, int y2) {
    std::vector<Ink> out;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (pc::point(x, y) == c) out.push_back({x, y});
    return out;
}

// The pi of the time line stands after the number, one letter's gap from its
// last digit, whatever the widths of the proportional digits: it reads
// "omega t= .25 pi", never with the pi on the digits or a blank away. The pi
// is found by its own glyph, drawn alone first.
TEST(ScreenLegend, TimeLinePiFollowsTheDigits) {
    if (!open_main_window()) GTEST_SKIP() << "fonts not assembled in " << MODALIS_RUNTIME_DIR;
    // The glyph of pi as the symbol font draws it, relative to its first inked pixel.
    FONTLOADED = LOADFONT("sym8");
    WINDOWPRINT(200, 100, std::string("p") + '\0', 4, 0);
    std::vector<Ink> pi = inked(4, 0, 0, 639, 479);
    ASSERT_GT(pi.size(), 10u);
    int pileft = 639, pitop = 479;
    for (const Ink& p : pi) pileft = std::min(pileft, p.x), pitop = std::min(pitop, p.y);
    for (Ink& p : pi) p.x -= pileft, p.y -= pitop;
    CLOSEWINDOW();

    for (const float t : {0.25f, 0.0f, 2.0f, 1.999f, 0.08333f, 1.5f, 0.1111f}) {
        SCOPED_TRACE(::testing::Message() << "omega t " << t);
        ASSERT_TRUE(open_main_window());
        CTYPE = 3;
        KVT = "WG";
        EFACM = 4;
        EFZINCM = 7;
        CUT1 = 2;
        CUT2 = CUT3 = 1;
        OMEGAT = t;
        F = 1.65e10f;
        FC = 1.5e10f;
        PARMTEXTCOLOR = 4;
        SELCOLOR = 15;
        PRINTPARMS(370, 300, 600, 410);
        size_t line = 0, lines = 0;
        for (const LEGENDITEM& it : LEGENDLINES()) {
            if (it.KIND == LEGENDKIND::TIME) line = lines;
            if (it.KIND != LEGENDKIND::DIM && it.KIND != LEGENDKIND::DIMPLANE) ++lines;
        }
        const int x1 = IXOFF + 370, y1 = IYOFF + 300, x2 = IXOFF + 600, y2 = IYOFF + 410;
        const auto bands = row_bands(4, x1, y1, x2, y2);
        ASSERT_EQ(bands.size(), lines);
        const int top = bands[line].first - 3, bottom = bands[line].second + 3;
        // Where the whole glyph of pi is inked, once on the line.
        std::vector<Ink> found;
        for (int y = top; y <= bottom; ++y)
            for (int x = x1; x <= x2; ++x) {
                bool all = true;
                for (const Ink& p : pi)
                    if (pc::point(x + p.x, y + p.y) != 4) {
                        all = false;
                        break;
                    }
                if (all) found.push_back({x, y});
            }
        ASSERT_EQ(found.size(), 1u) << "the pi is not drawn whole, or more than once";
        const Ink at = found[0];
        // The rest of the line: omega, "t=" and the number.
        int last = -1;
        for (const Ink& p : inked(4, x1, top, x2, bottom)) {
            bool ofpi = false;
            for (const Ink& q : pi) ofpi = ofpi || (p.x == at.x + q.x && p.y == at.y + q.y);
            if (!ofpi) last = std::max(last, p.x);
        }
        ASSERT_GE(last, 0);
        EXPECT_LT(last, at.x) << "the digits run into the pi";
        EXPECT_LE(at.x - last, 4) << "the pi stands apart from the digits";
        CLOSEWINDOW();
    }
}

}  // namespace

namespace {

// The black ink of the legend panel at (370, 300)-(600, 410) of the window.
std::vector<Ink> panel_ink() {
    return inked(0, IXOFF + 370, IYOFF + 300, IXOFF + 600, IYOFF + 410);
}

// A rectangular guide shows every length on the screen in one unit, that of
// the longest (a = 1 mm and b = 3.5 mm in centimetres, a = 1 mm and
// b = 2.5 mm in millimetres): the dimension lines are, pixel for pixel, the
// texts in that unit drawn where the legend draws them.
TEST(ScreenLegend, EveryLengthInOneUnit) {
    const struct {
        float b, c, z;
        const char *a, *bline, *cline;
    } cases[] = {
        {0.35f, 0.2f, 0.1f, "a=.1 cm", "b=.35 cm", "c=.2 cm, plane z=-.1 cm"},
        {0.25f, 0.2f, 0.1f, "a=1 mm", "b=2.5 mm", "c=2 mm, plane z=-1 mm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cline);
        if (!open_main_window()) GTEST_SKIP() << "fonts not assembled in " << MODALIS_RUNTIME_DIR;
        CTYPE = 2;
        KVT = "WG";
        CUT1 = 2;
        CUT2 = CUT3 = 1;
        EFACM = 4;
        EFBCM = 5;
        EFCCM = 6;
        EFZINCM = 7;
        EFXINCM = 8;
        EFYINCM = 9;
        ACM = 0.1f;
        BCM = c.b;
        CCM = c.c;
        ZINCM = c.z;
        F = 1.65e10f;
        FC = 1.5e10f;
        PARMTEXTCOLOR = 4;
        SELCOLOR = 15;
        PRINTPARMS(370, 300, 600, 410);
        const std::vector<Ink> shown = panel_ink();

        // The same panel with the expected texts alone: a and b share the
        // first dimension line, c with its plane has the next.
        BOLD = 0;
        FONTLOADED = LOADFONT("dub8");
        FILLEDTHREEDBOX(0, 300, 370, 410, 600, SELCOLOR);
        MYVIEW(375, 305, 595, 405);
        MYVPRINT(0, 15, std::string(c.a) + '\0', 0);
        MYVPRINT(100, 15, std::string(c.bline) + '\0', 0);
        MYVPRINT(4, 30, std::string(c.cline) + '\0', 0);
        const std::vector<Ink> want = panel_ink();
        ASSERT_GT(want.size(), 100u);
        ASSERT_EQ(shown.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(shown[i].x, want[i].x) << "ink " << i;
            ASSERT_EQ(shown[i].y, want[i].y) << "ink " << i;
        }
        CLOSEWINDOW();
    }
}

}  // namespace
