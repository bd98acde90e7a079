// The mode chart screen through injected clicks and keys: a chosen row sets
// the mode and the main window's legend shows it; Cancel and Escape change
// nothing; the list pages; the coaxial chart starts with TEM and TEM set
// there reaches the parameter fields and the legend.
#include "shell/modechartscreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/frame.h"
#include "display/legend.h"
#include "driver.h"
#include "guideloss.h"
#include "model/dispersion.h"
#include "model/freq.h"
#include "model/hooks.h"
#include "model/modelist.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "plotgeom/modechartlines.h"
#include "programtest.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "shell/dispersionscreen.h"
#include "shell/kvt.h"
#include "shell/mainwin.h"
#include "shell/paramscreen.h"
#include "shelltest.h"
#include "toolkit/fonts.h"

namespace {

using namespace shelltest;

class ModeChartScreen : public ProgramTest<> {
protected:
    // The legend panel of the main window (window-relative 370..600, 300..410).
    std::vector<int> legend(const std::vector<int>& px) const {
        std::vector<int> out;
        for (int y = layout_.origin + 300; y <= layout_.origin + 410; ++y)
            for (int x = layout_.clientleft + 370; x <= layout_.clientleft + 600; ++x)
                out.push_back(
                    px.at(static_cast<size_t>(y) * pc::SCREEN_W + static_cast<size_t>(x)));
        return out;
    }
    std::string geometry(int code) const { return menu(layout_, 2, 1) + tile(layout_, code); }
    std::string chart() const { return menu(layout_, 2, 4); }
    std::string row(int k) const {
        return press(layout_.clientleft + (MCLISTLEFT + MCLISTRIGHT) / 2,
                     layout_.origin + MCLISTTOP + k * MCROWHEIGHT + MCROWHEIGHT / 2);
    }
    std::string button(int col) const {
        return press(layout_.clientleft + col, layout_.origin + MCBUTTONROW + 10);
    }
    std::string ok() const { return button(340); }
    std::string cancel() const { return button(426); }
    std::string forward() const { return button(555); }
};

TEST_F(ModeChartScreen, ChosenRowSetsTheModeAndTheLegendShowsIt) {
    const std::vector<int> before = screen_after(geometry(2));
    const float f0 = F;
    // Row 2 of the 1 x 2 cm guide: the first is TE01, then TE10 and TE02.
    const std::vector<int> after = screen_after(geometry(2) + chart() + row(0) + ok());
    ASSERT_FALSE(MCLASTROWS.empty());
    EXPECT_EQ(MODESHORTNAME(MCLASTROWS[0]), "TE01");
    EXPECT_EQ(TEMODE, 2);
    EXPECT_EQ(TMMODE, 1);
    EXPECT_EQ(M, 0);
    EXPECT_EQ(NM, 1);
    EXPECT_EQ(DRAWFIELD, 0);
    EXPECT_FLOAT_EQ(FC, MCLASTROWS[0].fc);
    // TE01 propagates at the defaults' operating frequency: it stays.
    EXPECT_FLOAT_EQ(F, f0);
    EXPECT_EQ(LEGENDLINES().at(0).TEXT, "TE: m= 0, n= 1");

    // The legend on the screen is the one drawn for TE01 directly.
    fresh();
    STARTUP();
    CTYPE = 2;
    SETDEFAULTS();
    CPARMS();
    SETMODETYPEFLAGS(MTTE);
    M = 0;
    NM = 1;
    CUTOFF();
    F = f0;
    std::vector<int> direct;
    try {
        MAINWIN();
    } catch (const pc::ScriptEnded&) {
        direct = screen();
    }
    pc::text_mode();
    ASSERT_FALSE(direct.empty());
    EXPECT_TRUE(legend(after) == legend(direct));
    EXPECT_FALSE(legend(after) == legend(before));
}

TEST_F(ModeChartScreen, EnterTakesTheRowAsOkDoes) {
    screen_after(geometry(3) + chart() + row(1) + "key Enter\n");
    ASSERT_GT(MCLASTROWS.size(), 1u);
    EXPECT_EQ(MODESHORTNAME(MCLASTROWS[1]), "TM01");
    EXPECT_EQ(TMMODE, 2);
    EXPECT_EQ(M, 0);
    EXPECT_EQ(NM, 1);
}

TEST_F(ModeChartScreen, ArrowKeysMoveTheChosenRowPagesPageAndEnterTakesIt) {
    // Down from no row chooses the first, a second Down the next.
    screen_after(geometry(3) + chart() + "key Down\nkey Down\nkey Enter\n");
    ASSERT_GT(MCLASTROWS.size(), 1u);
    EXPECT_EQ(MODESHORTNAME(MCLASTROWS[1]), "TM01");
    EXPECT_EQ(TMMODE, 2);
    EXPECT_EQ(M, 0);
    EXPECT_EQ(NM, 1);
    // Page Down a page further, Up one back: the last row of the first page.
    const std::string cavity = geometry(2) + press(layout_.cavities.x, layout_.cavities.y);
    screen_after(cavity + chart() + "key Down\nkey PgDn\nkey Up\nkey Enter\n");
    ASSERT_GT(MCLASTROWS.size(), static_cast<size_t>(MCROWS));
    const MODEROW& r = MCLASTROWS[MCROWS - 1];
    EXPECT_EQ(CURRENTMODETYPE(), r.type);
    EXPECT_EQ(M, r.m);
    EXPECT_EQ(NM, r.n);
    EXPECT_EQ(LM, r.l);
    // The chosen row is highlighted on the screen: its band holds SELCOLOR.
    const std::vector<int> px = screen_after(geometry(2) + chart() + "key Down\nkey Down\n");
    const int top = layout_.origin + MCLISTTOP + MCROWHEIGHT + 3;
    int sel = 0;
    for (int x = layout_.clientleft + 100; x < layout_.clientleft + 500; ++x)
        sel += px.at(static_cast<size_t>(top) * pc::SCREEN_W + static_cast<size_t>(x)) == SELCOLOR;
    EXPECT_GT(sel, 300) << "the second row is not highlighted";
}

TEST_F(ModeChartScreen, AModeThatPropagatesKeepsTheFrequencyOneCutOffMovesItAndSaysSo) {
    screen_after(geometry(2));
    const float f0 = F;  // 1.1 times TM12's 21.2 GHz
    // TE01 (7.5 GHz) propagates at it: the frequency stands, no message.
    screen_after(geometry(2) + chart() + row(0) + ok());
    EXPECT_EQ(MODESHORTNAME(MCLASTROWS.at(0)), "TE01");
    EXPECT_EQ(NM, 1);
    EXPECT_FLOAT_EQ(F, f0);
    // The last row lies above f: the frequency becomes 1.1 fc, with a
    // message that waits for its Continue.
    size_t last = 0;
    {
        screen_after(geometry(2) + chart());
        last = MCLASTROWS.size() - 1;
        ASSERT_GT(MCLASTROWS[last].fc, f0);
    }
    const int k = static_cast<int>(last % MCROWS);
    std::string pages;
    for (size_t p = 0; p < last / MCROWS; ++p) pages += forward();
    screen_after(geometry(2) + chart() + pages + row(k) + ok());
    const MODEROW& r = MCLASTROWS[last];
    EXPECT_EQ(T.at(1).rfind(MODESHORTNAME(r) + " is cut off at", 0), 0u) << T.at(1);
    EXPECT_NE(T.at(2).find("1.1 fc"), std::string::npos) << T.at(2);
    EXPECT_FLOAT_EQ(FC, r.fc);
    EXPECT_FLOAT_EQ(F, 1.1f * r.fc);
}

TEST_F(ModeChartScreen, PointerOverALineNamesItsModes) {
    const std::string wr90 = geometry(2);  // the 1 x 2 cm guide
    const std::vector<int> off = screen_after(wr90 + chart() + at("move", 320, 20));
    const CHARTDESC d = MODECHARTLINES(CHARTMODES(), F, true);
    // The column of each line as the chart maps it.
    MYVIEW(MCCHARTLEFT, MCCHARTTOP, MCCHARTRIGHT, MCCHARTBOTTOM);
    MYWINDOW(d.WX1, d.WY1, d.WX2, d.WY2);
    ASSERT_FALSE(MCLASTROWS.empty());
    const MODEROW first = MCLASTROWS[0];
    const int col = MAPX(first.fc);
    const int row = layout_.origin + (MCCHARTTOP + MCCHARTBOTTOM) / 2;
    const std::string text =
        MCREADOUTAT(d, MCLASTROWS, static_cast<int16_t>(row), static_cast<int16_t>(col + 1));
    EXPECT_EQ(text.rfind(MODESHORTNAME(first) + ": ", 0), 0u) << text;
    // Between lines, nothing.
    const int gap = (MAPX(first.fc) + MAPX(MCLASTROWS.at(1).fc)) / 2;
    ASSERT_GT(MAPX(MCLASTROWS.at(1).fc) - col, 8);
    EXPECT_EQ(MCREADOUTAT(d, MCLASTROWS, static_cast<int16_t>(row), static_cast<int16_t>(gap)), "");
    // Through the screen: the readout strip holds text over the line only.
    const auto strip = [&](const std::vector<int>& px) {
        int n = 0;
        for (int y = layout_.origin + MCREADOUTROW; y < layout_.origin + MCREADOUTROW + 10; ++y)
            for (int x = layout_.clientleft + MCCHARTLEFT; x < layout_.clientleft + 400; ++x)
                n += px.at(static_cast<size_t>(y) * pc::SCREEN_W + static_cast<size_t>(x)) ==
                     TEXTCOLOR;
        return n;
    };
    const std::vector<int> on = screen_after(wr90 + chart() + at("move", col, row));
    EXPECT_GT(strip(on), 20);
    EXPECT_EQ(strip(off), 0);
}

// The chart's texts as the screen draws them (font dub8): boxes from the
// font's metrics, none overlapping another, none crossed by a line, all in
// the panel; for WR-90 at 10 GHz, the coaxial cavity with its TEM
// resonances and a circular guide driven above the ceiling.
TEST_F(ModeChartScreen, KeyLabelsAndAxisDoNotOverlap) {
    struct Setup {
        const char* name;
        int kind;
        const char* kvt;
        float a, b, f;
    };
    for (const Setup& c : {Setup{"wr90", 2, "WG", 2.286f, 1.016f, 10E9f},
                           Setup{"coaxial cavity", 4, "CV", 0.5f, 2.0f, 0},
                           Setup{"circular above", 3, "WG", 1.0f, 0.0f, 40E9f},
                           Setup{"rect default", 2, "WG", 1.0f, 2.0f, 0}}) {
        SCOPED_TRACE(c.name);
        fresh();
        STARTUP();
        CTYPE = static_cast<uint8_t>(c.kind);
        KVT = c.kvt;
        SETDEFAULTS();
        ACM = c.a;
        BCM = c.b;
        CUTOFF();
        if (c.f > 0) F = c.f;
        const MODESPECTRUM modes = CHARTMODES();
        const CHARTDESC d = MODECHARTLINES(modes, F, KVT != "CV");
        DUB8();
        MYVIEW(MCCHARTLEFT, MCCHARTTOP, MCCHARTRIGHT, MCCHARTBOTTOM);
        MYWINDOW(d.WX1, d.WY1, d.WX2, d.WY2);
        struct Box {
            int x1, y1, x2, y2;
            std::string text;
        };
        std::vector<Box> boxes;
        for (const CHARTITEM& it : d.ITEMS) {
            if (it.KIND != CHARTKIND::TEXT && it.KIND != CHARTKIND::LEFTTEXT) continue;
            const int len = GETGTEXTLEN(it.TEXT + '\0');
            const int x = MAPX(it.X1) - (it.KIND == CHARTKIND::TEXT ? len / 2 : 0);
            const int y = MAPY(it.Y1);
            boxes.push_back({x, y - FONTHEIGHT, x + len - 1, y - 1, it.TEXT});
            EXPECT_GE(x, VIEWX1) << it.TEXT;
            EXPECT_LE(x + len - 1, VIEWX2) << it.TEXT;
            EXPECT_GE(y - FONTHEIGHT, VIEWY1) << it.TEXT;
            EXPECT_LE(y - 1, VIEWY2) << it.TEXT;
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box &p = boxes[i], &q = boxes[j];
                const bool apart = p.x2 < q.x1 || q.x2 < p.x1 || p.y2 < q.y1 || q.y2 < p.y1;
                EXPECT_TRUE(apart) << "\"" << p.text << "\" and \"" << q.text << "\"";
            }
        for (const CHARTITEM& it : d.ITEMS) {
            if (it.KIND != CHARTKIND::LINE && it.KIND != CHARTKIND::DOTTED) continue;
            for (int k = 0; k <= 64; ++k) {
                const int x = MAPX(it.X1 + (it.X2 - it.X1) * k / 64.0);
                const int y = MAPY(it.Y1 + (it.Y2 - it.Y1) * k / 64.0);
                for (const Box& b : boxes) {
                    EXPECT_FALSE(x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2)
                        << "a line crosses \"" << b.text << "\"";
                }
            }
        }
        pc::text_mode();
    }
}

// Options, Dispersion diagram: the curves of the chart's modes on the
// screen in their colours, the pointer over a curve named in the readout
// with f and beta, and Escape leaving the record and the main window as
// they were.
TEST_F(ModeChartScreen, DispersionDiagramShowsTheCurvesAndReadsThePointer) {
    const std::string diagram = menu(layout_, 2, 7);
    const std::vector<int> before = screen_after(geometry(3));
    const float f = F, fc = FC;
    const std::vector<int> shown =
        screen_after(geometry(3) + diagram + "shot " + keep("dispersion-circular.png") + "\n");
    ASSERT_FALSE(DDLAST.CURVES.empty());
    EXPECT_EQ(DDLAST.CURVES.size(), DISPERSIONCURVES(CHARTMODES()).size());
    const auto count = [&](const std::vector<int>& px, int colour) {
        int n = 0;
        for (int y = layout_.origin + DDTOP; y <= layout_.origin + DDBOTTOM; ++y)
            for (int x = layout_.clientleft + DDLEFT; x <= layout_.clientleft + DDRIGHT; ++x)
                n +=
                    px.at(static_cast<size_t>(y) * pc::SCREEN_W + static_cast<size_t>(x)) == colour;
        return n;
    };
    EXPECT_GT(count(shown, WAVEGCOLOR), 200) << "no TE curves";
    EXPECT_GT(count(shown, AXISCOLOR), 200) << "no TM curves";
    // A point on the lowest curve, above its cutoff, as the screen maps it.
    const DISPCURVE& low = DDLAST.CURVES.front();
    const double fy = 0.8 * DDLAST.CEILING, bx = PROPCONST(low.KC, fy);
    ASSERT_GT(bx, 0.0);
    MYVIEW(DDLEFT, DDTOP, DDRIGHT, DDBOTTOM);
    MYWINDOW(DDLAST.CHART.WX1, DDLAST.CHART.WY1, DDLAST.CHART.WX2, DDLAST.CHART.WY2);
    const int col = MAPX(bx), row = MAPY(fy);
    const std::string text =
        DDREADOUTAT(DDLAST, static_cast<int16_t>(row), static_cast<int16_t>(col));
    EXPECT_EQ(text.rfind("f = ", 0), 0u) << text;
    EXPECT_NE(text.find("beta = "), std::string::npos) << text;
    EXPECT_NE(text.find(": " + CURVENAME(low)), std::string::npos) << text;
    const std::vector<int> over = screen_after(geometry(3) + diagram + at("move", col, row));
    int ink = 0;
    for (int y = layout_.origin + DDREADOUTROW; y < layout_.origin + DDREADOUTROW + 10; ++y)
        for (int x = layout_.clientleft + DDLEFT; x < layout_.clientleft + 400; ++x)
            ink += over.at(static_cast<size_t>(y) * pc::SCREEN_W + static_cast<size_t>(x)) ==
                   TEXTCOLOR;
    EXPECT_GT(ink, 20) << "no readout under the diagram";
    // Left of the axis it reads alpha.
    const int left = MAPX(-0.5 * DDLAST.KMAX);
    EXPECT_NE(
        DDREADOUTAT(DDLAST, static_cast<int16_t>(row), static_cast<int16_t>(left)).find("alpha = "),
        std::string::npos);
    const std::vector<int> after = screen_after(geometry(3) + diagram + "key Esc\n");
    EXPECT_EQ(F, f);
    EXPECT_EQ(FC, fc);
    EXPECT_TRUE(after == before) << "the main window changed";
}

TEST_F(ModeChartScreen, CancelAndEscapeChangeNothing) {
    const std::vector<int> before = screen_after(geometry(2));
    const float f = F, fc = FC;
    for (const std::string& leave : {cancel(), std::string("key Esc\n")}) {
        const std::vector<int> after = screen_after(geometry(2) + chart() + row(3) + leave);
        EXPECT_EQ(TMMODE, 2);
        EXPECT_EQ(TEMODE, 1);
        EXPECT_EQ(M, 1);
        EXPECT_EQ(NM, 2);
        EXPECT_EQ(F, f);
        EXPECT_EQ(FC, fc);
        EXPECT_TRUE(after == before) << "the main window changed";
    }
    // OK without a row chosen changes nothing either.
    EXPECT_TRUE(screen_after(geometry(2) + chart() + ok()) == before);
    EXPECT_EQ(M, 1);
}

TEST_F(ModeChartScreen, LongListPagesAndTheRowOfTheNextPageIsTaken) {
    // The rectangular cavity lists hundreds of modes: the second page's first row.
    screen_after(geometry(2) + press(layout_.cavities.x, layout_.cavities.y) + chart() + forward() +
                 row(0) + ok());
    ASSERT_GT(MCLASTROWS.size(), static_cast<size_t>(2 * MCROWS));
    const MODEROW& r = MCLASTROWS[MCROWS];
    EXPECT_EQ(CURRENTMODETYPE(), r.type);
    EXPECT_EQ(M, r.m);
    EXPECT_EQ(NM, r.n);
    EXPECT_EQ(LM, r.l);
    EXPECT_FLOAT_EQ(FC, r.fc);
}

// Every root of a line without a gap fails: one message box for the whole
// list. Escape closes it, a second Escape the chart; a second box would
// leave the chart waiting when the script ends.
TEST_F(ModeChartScreen, RootFailuresShowOneMessage) {
    fresh();
    STARTUP();
    CTYPE = 4;
    SETDEFAULTS();
    CPARMS();
    CUTOFF();
    BCM = ACM;
    const int32_t before = MODELWARNCOUNT;
    pc::push_script("key Esc\nkey Esc\n");
    try {
        DOCOMMAND(6);
    } catch (const pc::ScriptEnded&) {
        ADD_FAILURE() << "more than one message, or the chart did not close";
    }
    EXPECT_EQ(MODELWARNCOUNT, before + 1);
    EXPECT_EQ(T.at(3), "Zero was not found");
    pc::text_mode();
}

// The screen shows the rows of the page in order, each with its mode's name
// and frequency, the chosen row highlighted and nothing else, the mark of
// the mode in force on its own row only, and the paging buttons live as the
// list needs them. A text is found on the screen by its own pixels, drawn
// alone with the list's font once the screen is taken.
class ModeChartShots : public ModeChartScreen {
protected:
    // Runs the program over `script` until it waits in the chart, keeps a
    // shot for review, then calls `inspect` with the screen as it was.
    template <class Inspect>
    void chart_after(const std::string& script, const char* shot, Inspect inspect) {
        if (drive(script + "shot " + keep(shot) + "\n")) {
            ASSERT_EQ(GWINDOW[static_cast<size_t>(CURWINDOW)].TITLE, "Mode chart");
            inspect(screen());
        }
        pc::text_mode();
    }
    // Window row of the top of list row k (0..MCROWS-1).
    static int rowtop(int k) { return MCLISTTOP + k * MCROWHEIGHT; }
    // Whether `text`, as the list's font draws it in `ink`, stands on `px` in
    // list row k between window columns col1 and col2.
    bool shows(const std::vector<int>& px, const std::string& text, int16_t ink, int k, int col1,
               int col2) const {
        // The text alone, on the list's face, over the chart below the list,
        // in the list's font: the 8-point one in bold, two pixels apart.
        const int o = layout_.origin, l = layout_.clientleft;
        FONTLOADED = LOADFONT("dub8");
        BOLD = -1;
        CHARSPACE = 2;
        pc::fill_box(l + 10, o + MCCHARTTOP + 8, l + 600, o + MCCHARTTOP + 40, TEXTBACK);
        WINDOWPRINT(static_cast<int16_t>(MCCHARTTOP + 16), 20, text + '\0', ink, 0);
        int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
        for (int y = o + MCCHARTTOP + 8; y <= o + MCCHARTTOP + 40; ++y)
            for (int x = l + 10; x <= l + 600; ++x)
                if (pc::point(x, y) == ink)
                    x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x),
                    y2 = std::max(y2, y);
        if (x2 < 0) return false;
        const auto at = [&](int x, int y) {
            return px.at(static_cast<size_t>(y) * pc::SCREEN_W + static_cast<size_t>(x));
        };
        for (int top = o + rowtop(k); top + (y2 - y1) <= o + rowtop(k) + MCROWHEIGHT; ++top)
            for (int left = l + col1; left <= l + col2; ++left) {
                bool same = true;
                for (int y = y1; y <= y2 && same; ++y)
                    for (int x = x1; x <= x2 && same; ++x)
                        same = (pc::point(x, y) == ink) == (at(left + x - x1, top + y - y1) == ink);
                if (same) return true;
            }
        return false;
    }
    // Pixels of list row k in colour c.
    int count_in_row(const std::vector<int>& px, int k, int c) const {
        int n = 0;
        for (int y = rowtop(k) + 1; y < rowtop(k) + MCROWHEIGHT; ++y)
            for (int x = MCLISTLEFT + 2; x <= MCLISTRIGHT - 2; ++x)
                n += px.at(static_cast<size_t>(layout_.origin + y) * pc::SCREEN_W +
                           static_cast<size_t>(layout_.clientleft + x)) == c;
        return n;
    }
    // Name and frequency columns of the list (window columns).
    static constexpr int NAMECOL = 24, FREQCOL = 250;
};

TEST_F(ModeChartShots, FirstPageWithARowChosen) {
    const struct {
        int geometry;
        int chosen;
        const char* shot;
        bool marked;  // the mode in force (the default) is on the first page
    } cases[] = {{3, 1, "modechart-circular.png", false}, {2, 3, "modechart-rect-guide.png", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        chart_after(
            geometry(c.geometry) + chart() + row(c.chosen), c.shot,
            [&](const std::vector<int>& px) {
                // The list ends at the chart's ceiling: a page, or less.
                const int shown = std::min<int>(MCROWS, static_cast<int>(MCLASTROWS.size()));
                ASSERT_GT(shown, c.chosen);
                ASSERT_NE(SELCOLOR, TEXTBACK);
                const MODEROW now = CURRENTMODEROW();
                int marks = 0;
                for (int k = 0; k < shown; ++k) {
                    SCOPED_TRACE(::testing::Message() << "row " << k);
                    const MODEROW& r = MCLASTROWS[static_cast<size_t>(k)];
                    const MCROWTEXT t = MODEROWTEXT(r);
                    const bool chosen = k == c.chosen;
                    const int16_t ink = chosen ? BUTTONTEXT : TEXTCOLOR;
                    EXPECT_TRUE(shows(px, t.NAME, ink, k, NAMECOL - 2, NAMECOL + 2)) << t.NAME;
                    EXPECT_TRUE(shows(px, t.FREQ, ink, k, FREQCOL - 2, FREQCOL + 2)) << t.FREQ;
                    const int half = (MCLISTRIGHT - MCLISTLEFT) * MCROWHEIGHT / 2;
                    EXPECT_GT(count_in_row(px, k, chosen ? SELCOLOR : TEXTBACK), half)
                        << (chosen ? "the chosen row is not highlighted"
                                   : "a row not chosen is highlighted");
                    const bool current = r.type == now.type && r.m == now.m && r.n == now.n;
                    const bool mark = shows(px, "*", ink, k, 12, 16);
                    EXPECT_EQ(mark, current) << "the mark of the mode in force";
                    marks += mark;
                }
                EXPECT_EQ(marks, c.marked ? 1 : 0);
                EXPECT_EQ(BUTTONGETSTATE(MCBACKBUTTON), NOTACTIVE);
                EXPECT_EQ(BUTTONGETSTATE(MCFORWARDBUTTON),
                          MCLASTROWS.size() > static_cast<size_t>(MCROWS) ? ACTIVE : NOTACTIVE);
            });
    }
}

// A rectangular cavity whose side a, typed in the parameter screen, is 1E9
// times b: TE101 to TE501 and every TE_m01 beyond the limit lie at the
// lowest resonance, c/2 sqrt((1/a)^2 + (1/c)^2), to every digit held. The
// chart lists the five within the limits, each row on the screen, where it
// listed nothing (its ceiling was that resonance and no mode lay below it),
// and states that every index shares it.
TEST_F(ModeChartShots, ModesOfEveryIndexAtTheLowestResonanceAreListed) {
    const auto params = [](int row, int col) { return press(16 + col, 16 + 31 + row); };
    std::string a = "key tab\nkey tab\nkey tab\nkey home\n";  // m, n, l, then a
    for (int i = 0; i < 14; ++i) a += "key delete\n";
    a += "type 2E9\nkey tab\n";
    chart_after(
        geometry(2) + press(layout_.cavities.x, layout_.cavities.y) + menu(layout_, 2, 2) + a +
            params(390, 340) + chart(),
        "modechart-shared-lowest.png", [&](const std::vector<int>& px) {
            ASSERT_FLOAT_EQ(ACM, 2E9f);
            ASSERT_EQ(KVT, "CV");
            const double lowest = 2.99792458e8 / 2 * std::hypot(1 / 2E7, 1 / (CCM / 100.0));
            ASSERT_EQ(MCLASTROWS.size(), 5u);
            for (int k = 0; k < 5; ++k) {
                SCOPED_TRACE(::testing::Message() << "row " << k);
                const MODEROW& r = MCLASTROWS[static_cast<size_t>(k)];
                EXPECT_EQ(MODESHORTNAME(r), "TE" + std::to_string(k + 1) + "01");
                EXPECT_NEAR(r.fc, lowest, 1E-6 * lowest);
                const MCROWTEXT t = MODEROWTEXT(r);
                EXPECT_TRUE(shows(px, t.FREQ, TEXTCOLOR, k, FREQCOL - 2, FREQCOL + 2)) << t.FREQ;
                EXPECT_TRUE(shows(px, t.NAME, TEXTCOLOR, k, NAMECOL - 2, NAMECOL + 2)) << t.NAME;
            }
            EXPECT_EQ(CHARTSTATEMENT(CHARTMODES()), "modes of every index share " +
                                                        MODEROWTEXT(MCLASTROWS[0]).FREQ +
                                                        ": those up to index 5 listed");
        });
}

TEST_F(ModeChartShots, SecondPageOfALongList) {
    chart_after(
        geometry(2) + press(layout_.cavities.x, layout_.cavities.y) + chart() + forward(),
        "modechart-rect-cavity-page2.png", [&](const std::vector<int>& px) {
            ASSERT_GT(MCLASTROWS.size(), static_cast<size_t>(2 * MCROWS));
            for (int k = 0; k < MCROWS; ++k) {
                SCOPED_TRACE(::testing::Message() << "row " << k);
                const MCROWTEXT t = MODEROWTEXT(MCLASTROWS[static_cast<size_t>(MCROWS + k)]);
                EXPECT_TRUE(shows(px, t.FREQ, TEXTCOLOR, k, FREQCOL - 2, FREQCOL + 2)) << t.FREQ;
                EXPECT_TRUE(shows(px, t.NAME, TEXTCOLOR, k, NAMECOL - 2, NAMECOL + 2)) << t.NAME;
                EXPECT_GT(count_in_row(px, k, TEXTBACK),
                          (MCLISTRIGHT - MCLISTLEFT) * MCROWHEIGHT / 2)
                    << "a row is highlighted, though nothing was chosen";
            }
            EXPECT_EQ(BUTTONGETSTATE(MCBACKBUTTON), ACTIVE);
            EXPECT_EQ(BUTTONGETSTATE(MCFORWARDBUTTON),
                      MCLASTROWS.size() > static_cast<size_t>(2 * MCROWS) ? ACTIVE : NOTACTIVE);
        });
}

TEST_F(ModeChartScreen, CoaxialChartStartsWithTemAndSetsIt) {
    const std::vector<int> before = screen_after(geometry(4));
    const float f = F;
    const std::vector<int> after = screen_after(geometry(4) + chart() + row(0) + ok());
    ASSERT_FALSE(MCLASTROWS.empty());
    EXPECT_EQ(MCLASTROWS[0].type, MTTEM);
    EXPECT_TRUE(TEMSELECTED());
    EXPECT_EQ(FC, 0.0f);
    EXPECT_EQ(F, f);  // the operating frequency of the guide stands
    EXPECT_EQ(LEGENDLINES().at(0).TEXT, "TEM");
    EXPECT_EQ(LEGENDLINES().back().TEXT, "cutoff freq.: 0 Hz");
    EXPECT_FALSE(legend(after) == legend(before));
    const MCROWTEXT t = MODEROWTEXT(MCLASTROWS[0]);
    EXPECT_EQ(t.NAME, "TEM");
    EXPECT_EQ(t.INDICES, "m, n: n/a");
    EXPECT_EQ(t.FREQ, "0 Hz");
    EXPECT_EQ(t.PROPAGATION, "propagates");
}

}  // namespace

namespace {

// With copper walls the chart gives each propagating row of the default
// rectangular guide its attenuation in dB/m and each cut-off row its decay
// constant in dB/cm, on the screen in the loss column, against the closed
// forms (Collin 5.2: TE_mn and TM_mn of an a x b guide; below cutoff
// sqrt(kc^2 - k^2)).
TEST_F(ModeChartShots, LossColumnAgainstTheClosedForms) {
    // Copper by its button on the Filling and walls screen, then OK.
    const int wr = 60 + (layout_.origin - 8), wc = 60 + (layout_.clientleft - 8);
    const std::string copper =
        menu(layout_, 2, 5) + press(wc + 59, wr + 215) + press(wc + 340, wr + 265);
    chart_after(
        geometry(2) + copper + chart(), "modechart-losses.png", [&](const std::vector<int>& px) {
            ASSERT_GT(SIGMA, 0.0f);
            const double pi = guideloss::PI, a = ACM / 100.0, b = BCM / 100.0, f = F;
            const double k = 2 * pi * f * std::sqrt(guideloss::MU0 * guideloss::EPS0);
            const int shown = std::min<int>(MCROWS, static_cast<int>(MCLASTROWS.size()));
            int checked = 0;
            for (int kk = 0; kk < shown; ++kk) {
                const MODEROW& r = MCLASTROWS[static_cast<size_t>(kk)];
                const MCROWTEXT t = MODEROWTEXT(r);
                SCOPED_TRACE(t.NAME + " " + t.INDICES + " " + t.LOSS);
                ASSERT_FALSE(t.LOSS.empty());
                EXPECT_TRUE(shows(px, t.LOSS, TEXTCOLOR, kk, 412, 416)) << "not on the screen";
                const double m = r.m, n = r.n, kc = std::hypot(m * pi / a, n * pi / b);
                const double value = std::strtod(t.LOSS.c_str(), nullptr);
                if (!r.propagates) {
                    EXPECT_NE(t.LOSS.find("dB/cm"), std::string::npos);
                    // Four digits in the chart's column.
                    EXPECT_NEAR(value, 8.685889638 * std::sqrt(kc * kc - k * k) / 100,
                                6E-4 * value);
                    ++checked;
                    continue;
                }
                const double alpha =
                    guideloss::rect_alpha_c(r.type == MTTE, r.m, r.n, a, b, f, SIGMA);
                EXPECT_NE(t.LOSS.find("dB/m"), std::string::npos);
                EXPECT_NEAR(value, 8.685889638 * alpha, 6E-4 * value);
                ++checked;
            }
            EXPECT_GT(checked, 3);
        });
}

}  // namespace
