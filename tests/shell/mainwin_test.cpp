// The main window's menus and switches, driven through scripted input: the
// enable masks, the colour toggle, the output port with its serial setup,
// the waveguide/cavity switch, the menu line and the geometry tile labels.
#include "shell/mainwin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "display/frame.h"
#include "driver.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "pngread.h"
#include "programtest.h"
#include "records/loop.h"
#include "records/paramfields.h"
#include "records/prefs.h"
#include "records/pswriter.h"
#include "shell/kvt.h"
#include "shell/seltype.h"
#include "shelltest.h"
#include "toolkit/tavik.h"

namespace {

using namespace shelltest;

class MainWindow : public ProgramTest<> {
protected:
    // A script line that writes a screenshot kept for review.
    static std::string shot(const char* name) { return "shot " + keep(name) + "\n"; }
};

// The title panel names every kind of mode the program offers: its last line
// is, pixel for pixel, "TE, TM and TEM modes" in the panel's font and
// colour, and lies within the panel.
TEST_F(MainWindow, TitlePanelNamesTheTemModes) {
    const int top = layout_.origin + 383, bottom = layout_.origin + 397;  // the line at row 385
    const int left = layout_.clientleft + 12, right = layout_.clientleft + 238;
    // The ink of that line, relative to its first inked pixel; the columns
    // it spans.
    int first = 0, last = 0;
    const auto line = [&] {
        std::vector<std::pair<int, int>> ink;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < pc::SCREEN_W; ++x)
                if (pc::point(x, y) == TEXTLIGHT) ink.push_back({x, y});
        if (ink.empty()) return ink;
        int x0 = ink.front().first, y0 = ink.front().second;
        for (const auto& p : ink) x0 = std::min(x0, p.first);
        first = x0;
        last = x0;
        for (auto& p : ink) {
            last = std::max(last, p.first);
            p.first -= x0;
            p.second -= y0;
        }
        return ink;
    };
    fresh();
    pc::push_script("");
    std::vector<std::pair<int, int>> shown, want;
    int shown_first = 0, shown_last = 0;
    try {
        RUNMODALIS();
        ADD_FAILURE() << "the program did not wait for input";
    } catch (const pc::ScriptEnded&) {
        shown = line();
        shown_first = first;
        shown_last = last;
        // The expected line alone over the panel's background, in the font
        // the panel was drawn with.
        pc::fill_box(left, top, right, bottom, TEXTBACK);
        WINDOWPRINT(385, 24, std::string("TE, TM and TEM modes") + '\0', TEXTLIGHT, 0);
        want = line();
    }
    pc::text_mode();
    ASSERT_GT(want.size(), 100u);
    EXPECT_TRUE(shown == want) << "the panel's last line is not \"TE, TM and TEM modes\"";
    EXPECT_GE(shown_first, left + 2);
    EXPECT_LE(shown_last, right - 2);
}

TEST_F(MainWindow, DisabledEntriesDoNothing) {
    // No geometry and no fields: Write data, Change parameters, Generate and
    // the three print entries are shown but cannot be taken; separators neither.
    const std::string script = menu(layout_, 1, 2) + menu(layout_, 1, 3) + menu(layout_, 2, 2) +
                               menu(layout_, 2, 3) + menu(layout_, 4, 1) + menu(layout_, 4, 3) +
                               menu(layout_, 4, 4) + menu(layout_, 1, 7);
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(FTITLE, "") << "no file dialog was asked for";
    EXPECT_EQ(CTYPE, 0);
    EXPECT_EQ(DRAWFIELD, 0);
    EXPECT_EQ(pc::pending_actions(), 0u);
}

TEST_F(MainWindow, ColourToggleAndPortChoice) {
    const std::string script = menu(layout_, 4, 6) + press(layout_.menu[4].x, layout_.menu[4].y) +
                               shot("print-menu-bw.png") + "key Esc\n" + menu(layout_, 4, 7) +
                               port_entry(2) + menu(layout_, 1, 7);
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(ISCOLOR, 0);
    EXPECT_EQ(PORT, "LPT1");
}

TEST_F(MainWindow, SerialPortOpensSetupEvenWhenTheListIsCancelled) {
    spit(dir_.path() / "kvt.ini",
         " 2\r\nWG\r\n 1\r\n-1\r\n 2\r\nCOM1:\r\nFILE\r\nCOM1:\r\n 2\r\n 2\r\n1200\r\n9600\r\n "
         "1\r\n 1\r\n"
         "N\r\nNone\r\n 1\r\n 1\r\n8\r\n 1\r\n 1\r\n1\r\n 1\r\n,RS\r\nSuppress RTS\r\n 1\r\n");
    const std::string script = menu(layout_, 4, 7) + "key Esc\n" + shot("com-setup.png") +
                               "key Esc\n" + menu(layout_, 1, 7);
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(PORT, "COM1:") << "the setup was cancelled: nothing appended";
    EXPECT_EQ(pc::pending_actions(), 0u);
    const Image img =
        read_png((fs::path(MODALIS_BINARY_DIR) / "shots" / "shell" / "com-setup.png").string());
    ASSERT_TRUE(img.ok());
}

TEST_F(MainWindow, CavitySwitchRenumbersTheFields) {
    const std::string script =
        menu(layout_, 2, 1) + tile(layout_, 2) + press(layout_.cavities.x, layout_.cavities.y) +
        shot("cavity-legend.png") + press(layout_.waveguides.x, layout_.waveguides.y) +
        menu(layout_, 1, 7);
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(KVT, "WG");
    EXPECT_EQ(EFLM, 0) << "back to a waveguide: no l field";
    EXPECT_EQ(EFM, 1);
}

TEST_F(MainWindow, MenuLineSpreadsTheTitles) {
    const std::string script = menu(layout_, 1, 7);
    ASSERT_EQ(run(script), 0);
    // The layout of the probe: four titles from column 6 on, each gap 6
    // pixels, the last ending at right + left = 400 (window-relative).
    EXPECT_EQ(layout_.menupos[1], 6);
    for (int i = 2; i <= 4; ++i) EXPECT_GT(layout_.menupos[i], layout_.menupos[i - 1]);
}

TEST_F(MainWindow, RowZeroIsThePlotFrameOffset) {
    // The pictures, the legend and the plots are drawn through the plot
    // frame, offset by the window's row 0 and client left as the program
    // lays them out: 28 rows under the client top for the 10-point title.
    EXPECT_EQ(layout_.origin, 16 + 28);
    EXPECT_EQ(layout_.origin, IYOFF);
    EXPECT_EQ(layout_.clientleft, IXOFF);
    // The selection screen has the same window and title: its last row of
    // tiles (rows 315..415) and the title panel here (rows 300..410) end
    // above the client bottom, row 461.
    EXPECT_LT(layout_.origin + 415, 461);
}

struct LabelCase {
    int16_t code;
    const char* kvt;
    int16_t first;
    std::vector<std::string> lines;
};
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << "code " << c.code << " " << c.kvt;
}

class TileLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TileLabels, LinesAndFirstRow) {
    const LabelCase c = GetParam();
    const TILELABEL l = SELTILELABEL(c.code, c.kvt);
    EXPECT_EQ(l.FIRSTROW, c.first);
    size_t n = 0;
    while (n < 4 && l.LINES[n]) ++n;
    ASSERT_EQ(n, c.lines.size()) << c.code;
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(l.LINES[i], c.lines[i]) << c.code;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TileLabels,
    ::testing::Values(
        LabelCase{2, "WG", 30, {"Rectangular", "waveguide"}},
        LabelCase{2, "CV", 30, {"Rectangular", "cavity"}}, LabelCase{3, "XX", 30, {"Circular", ""}},
        LabelCase{5, "CV", 30, {"Sectoral", "cavity"}},
        LabelCase{4, "CV", 10, {"Circular with", "a perfectly", "conducting core", "(COAXIAL)"}},
        LabelCase{6, "WG", 20, {"Sectoral with", "a perfectly", "conducting core"}},
        LabelCase{7, "WG", 15, {"Circular with", "a perfectly", "conducting", "baffle"}},
        LabelCase{8, "CV", 15, {"Circular with", "a perfectly", "conducting core", "and baffle"}}));

}  // namespace

// Both choices of the waveguide/cavity switch are visible: the selected one
// as a filled circle, the other as a ring, in the text colour on the window.
TEST_F(MainWindow, SwitchShowsTheChoiceThatIsOff) {
    const struct {
        bool cavities;  // press Cavities first
        int16_t on, off;
    } cases[] = {{false, MWWAVEGUIDES, MWCAVITIES}, {true, MWCAVITIES, MWWAVEGUIDES}};
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.cavities ? "after pressing Cavities" : "as opened");
        pc::push_script(c.cavities ? press(layout_.cavities.x, layout_.cavities.y) : "");
        try {
            RUNMODALIS();
            ADD_FAILURE() << "the program did not wait for input";
        } catch (const pc::ScriptEnded&) {
            for (const int16_t h : {c.on, c.off}) {
                const int16_t k = FINDBUTTON(h);
                ASSERT_GT(k, 0);
                const GBUTTONENTRY& b = GBUTTON[static_cast<size_t>(k)];
                EXPECT_EQ(pc::point(b.COL1, b.ROW1 + 7), TEXTCOLOR) << "ring of button " << h;
                EXPECT_EQ(pc::point(b.COL1 + 14, b.ROW1 + 7), TEXTCOLOR) << "ring of button " << h;
                EXPECT_EQ(pc::point(b.COL1 + 7, b.ROW1 + 7), h == c.on ? TEXTCOLOR : BACKCOLOR)
                    << "centre of button " << h;
            }
        }
        pc::text_mode();
    }
}

// After the waveguide/cavity switch the plots of the old structure are gone
// at once: the window is as it was before fields were generated, pixel for
// pixel (the legend already shows the new structure in both).
TEST_F(MainWindow, StructureSwitchBlanksThePlots) {
    const std::string rectangular = menu(layout_, 2, 1) + tile(layout_, 2);
    const std::string generate = menu(layout_, 2, 3);
    const std::string cavities = press(layout_.cavities.x, layout_.cavities.y);
    const std::string waveguides = press(layout_.waveguides.x, layout_.waveguides.y);

    const std::vector<int> plots = screen_after(rectangular + generate);
    const std::vector<int> bare_cavity = screen_after(rectangular + cavities);
    ASSERT_NE(plots, bare_cavity);
    const std::vector<int> switched =
        screen_after(rectangular + generate + cavities + shot("switched-to-cavity.png"));
    EXPECT_EQ(DRAWFIELD, 0);
    EXPECT_TRUE(switched == bare_cavity) << "the old plots are still on the screen";

    // Back to waveguides, and the selected button pressed again: blank too.
    const std::vector<int> bare_guide = screen_after(rectangular);
    EXPECT_TRUE(screen_after(rectangular + generate + cavities + waveguides) == bare_guide);
    EXPECT_TRUE(screen_after(rectangular + generate + waveguides) == bare_guide);
}
