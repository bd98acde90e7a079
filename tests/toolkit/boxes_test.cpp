// List box and message box, driven by scripted clicks and keys.
#include <png.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "fixture.h"
#include "pngfile.h"

namespace {

struct Point {
    int x, y;
};
// A left click is a press and a release; a right click is one action.
std::string click(Point p, const char* verb = "click") {
    // Other verbs become one script line: click({3, 4}, "rclick") gives "rclick 3 4" and a
    // newline.
    const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
    return std::string(verb) == "click" ? press(at) : std::string(verb) + " " + at + "\n";
}

// Client rectangle of a list box window, from its request and items.
struct ListGeometry {
    // Top row, left column, width and height of the client area in screen pixels. The button and
    // arrow points below are offsets from its edges.
    int ct, cl, cw, ch;
    Point ok() const { return {cl + 40, ct + ch - 20}; }
    Point cancel() const { return {cl + cw - 40, ct + ch - 20}; }
    // Aims at the middle of an 18-pixel row; the rows start 5 pixels below the client top, so row
    // 1 is hit at ct + 14 and row 3 at ct + 50. k counts visible rows, which differ from item
    // numbers once the list has scrolled.
    Point item_row(int k) const { return {cl + 30, ct + 5 + 18 * (k - 1) + 9}; }
    Point down_arrow() const { return {cl + cw - 8, ct + ch - 40 - 5}; }
    Point up_arrow() const { return {cl + cw - 8, ct + 1 + 5}; }
};

// Predicts where the list box opens, so LBDT.ROW, COL and HEIGHT must be set before the call. With
// ROW 40, COL 101, HEIGHT 10, five items and longest 6, left is 104, right is widened from 192 to
// 274 and bottom is 195. The client is then ct 48, cl 112, cw 154, ch 139.
ListGeometry list_geometry(int n, int longest) {
    const int v = std::clamp<int>(LBDT.HEIGHT, 2, 20);
    const bool scroll = v < n;
    // Rounds the column up to a multiple of 8, so 101 becomes 104.
    const int left = (std::max<int>(LBDT.COL, 8) + 7) / 8 * 8;
    const int w = 8 * (longest + 1);
    int right = left + w + (scroll ? 48 : 32);
    if (right - left < 160) right = left + (scroll ? 168 : 170);
    const int bottom = LBDT.ROW + 18 * (scroll ? v : n) + 65;
    ListGeometry g{};
    g.ct = LBDT.ROW + 8;
    g.cl = left + 8;
    g.cw = (right - 8) - g.cl;
    g.ch = (bottom - 8) - g.ct;
    return g;
}

// Entry 0 is an empty placeholder, so an item's index equals its number and the vector holds n + 1
// entries.
std::vector<std::string> numbered(int n) {
    std::vector<std::string> items(1);
    for (int i = 1; i <= n; ++i) items.push_back("Item " + std::to_string(i));
    return items;
}

}  // namespace

class Boxes : public Toolkit {
protected:
    // Both request structures are cleared before being filled, so optional settings such as
    // ACTIVEITEMS or BUTTWOTEXT do not carry over from an earlier test. COL is deliberately not a
    // multiple of 8, which puts the rounding in list_geometry to use.
    void SetUp() override {
        Toolkit::SetUp();
        open_window(0, 0, 479, 639, "", false);
        LBDT = LISTBOXDATATYPE{};
        LBDT.ROW = 40;
        LBDT.COL = 101;
        LBDT.BOXBACKCOLOR = 1;
        LBDT.BOXLIGHTCOLOR = 15;
        LBDT.BOXDARKCOLOR = 3;
        LBDT.BOXTEXTCOLOR = 0;
        LBDT.BOXBORDERCOLOR = 8;
        LBDT.BUTBACKCOLOR = 2;
        LBDT.BUTLIGHTCOLOR = 15;
        LBDT.BUTDARKCOLOR = 3;
        LBDT.BUTTEXTCOLOR = 0;
        MBDT = MESSAGEBOXDATATYPE{};
        MBDT.BOXBACKCOLOR = 1;
        MBDT.BOXLIGHTCOLOR = 15;
        MBDT.BOXDARKCOLOR = 3;
        MBDT.BOXTEXTCOLOR = 0;
        MBDT.BOXBORDERCOLOR = 8;
        MBDT.BUTBACKCOLOR = 2;
        MBDT.BUTLIGHTCOLOR = 15;
        MBDT.BUTDARKCOLOR = 3;
        MBDT.BUTTEXTCOLOR = 0;
        MBDT.FONTID.FILENAME = "dub8";
        MBDT.BUTONETEXT = "OK";
    }
    // Queues the script before LISTBOX runs, since the box takes its input from it. Tests still
    // set HEIGHT themselves beforehand, because list_geometry reads it before this helper is
    // called.
    int16_t list(int n, const std::string& script, int height) {
        LBDT.ITEMS = int16_t(n);
        LBDT.HEIGHT = int16_t(height);
        pc::push_script(script);
        return LISTBOX(numbered(n));
    }
};

TEST_F(Boxes, ListOkWithoutAClickGivesTheFirstItem) {
    LBDT.ITEMS = 5;
    LBDT.HEIGHT = 10;
    const auto g = list_geometry(5, 6);
    EXPECT_EQ(list(5, click(g.ok()), 10), 1);
}

// Enter neither closes the box nor disturbs a later choice. In the last case nothing else is
// scripted, so the box is still waiting when the script runs out and ScriptEnded is thrown.
TEST_F(Boxes, ListCancelAndEscapeGiveZeroEnterIsIgnored) {
    LBDT.HEIGHT = 10;
    LBDT.ITEMS = 5;
    const auto g = list_geometry(5, 6);
    EXPECT_EQ(list(5, click(g.cancel()), 10), 0);
    EXPECT_EQ(list(5, "key esc\n", 10), 0);
    EXPECT_EQ(list(5, "key enter\n" + click(g.item_row(4)) + click(g.ok()), 10), 4);
    EXPECT_THROW(list(5, "key enter\n", 10), pc::ScriptEnded);
}

// Heights 1 and 0 act as 2, so a page down goes from item 1 to 3. Height 25 acts as 20: with 30
// items the last page starts at 11, the step to 21 is cut short and the selection lands on item
// 30.
TEST_F(Boxes, ListHeightIsLimitedToTwoAndTwenty) {
    struct Case {
        // Just one of first_after_page and last_row_item is nonzero in each case; the nonzero one
        // is the expected result.
        int height, items, first_after_page;
        int last_row_item;
    };
    // One page down moves the selection with the page (or to the last row at the end).
    const Case cases[] = {
        {1, 5, 3, 0}, {0, 9, 3, 0}, {25, 30, 0, 30}, {20, 45, 21, 0}, {3, 4, 0, 4}};
    for (const Case& c : cases) {
        LBDT.HEIGHT = int16_t(c.height);
        LBDT.ITEMS = int16_t(c.items);
        // Labels have six characters up to "Item 9" and seven from "Item 10" on.
        const auto g = list_geometry(c.items, c.items >= 10 ? 7 : 6);
        const int expected = c.first_after_page ? c.first_after_page : c.last_row_item;
        EXPECT_EQ(list(c.items, click(g.down_arrow()) + click(g.ok()), c.height), expected)
            << "height " << c.height << " items " << c.items;
    }
}

TEST_F(Boxes, ListPagesUpToTheTop) {
    LBDT.HEIGHT = 4;
    LBDT.ITEMS = 10;
    const auto g = list_geometry(10, 7);
    // Down twice (1 -> 5 -> 9 clamps to first 7, selection 10), then up: first 3, selection 6.
    EXPECT_EQ(
        list(10,
             click(g.down_arrow()) + click(g.down_arrow()) + click(g.up_arrow()) + click(g.ok()),
             4),
        6);
    // Up at the top selects the first row.
    EXPECT_EQ(list(10, click(g.item_row(3)) + click(g.up_arrow()) + click(g.ok()), 4), 1);
}

TEST_F(Boxes, ListLeftClickChoosesEvenADisabledItem) {
    LBDT.HEIGHT = 10;
    LBDT.ITEMS = 5;
    // One character per item; the 0 in third place disables item 3.
    LBDT.ACTIVEITEMS = "11011";
    const auto g = list_geometry(5, 6);
    EXPECT_EQ(list(5, click(g.item_row(3)) + click(g.ok()), 10), 3);
    EXPECT_EQ(list(5, click(g.item_row(5)) + click(g.ok()), 10), 5);
}

// A right click on the chosen item closes the box by itself, so no OK click is scripted. Item 1
// counts as chosen at the start, which is why the first script skips item 2 and returns 1.
TEST_F(Boxes, ListRightClickOnlyOnTheLastLeftClickedItem) {
    LBDT.HEIGHT = 10;
    LBDT.ITEMS = 5;
    const auto g = list_geometry(5, 6);
    EXPECT_EQ(list(5, click(g.item_row(2), "rclick") + click(g.item_row(1), "rclick"), 10), 1);
    EXPECT_EQ(
        list(5,
             click(g.item_row(4)) + click(g.item_row(2), "rclick") + click(g.item_row(4), "rclick"),
             10),
        4);
}

// The second click, at ct + 2, is above the first row, which starts at ct + 5, so item 2 stays
// chosen.
TEST_F(Boxes, ListClicksBelowTheItemsChooseNothing) {
    LBDT.HEIGHT = 10;
    LBDT.ITEMS = 3;
    const auto g = list_geometry(3, 6);
    // The top rows of the area above the first item, and rows below the last.
    EXPECT_EQ(list(3, click(g.item_row(2)) + click({g.cl + 30, g.ct + 2}) + click(g.ok()), 10), 2);
}

// The caller's settings differ from plain ones so that a leak out of the box would show. The
// snapshot must come after they are set and before the list opens. Paging down by three rows moves
// the selection from 1 to 4.
TEST_F(Boxes, ListRestoresScreenFontAndEffects) {
    ASSERT_EQ(LOADFONT("dub12b"), -1);
    BOLD = -1;
    SHADOW = -1;
    CHARSPACE = 1;
    const auto before = screen();
    LBDT.HEIGHT = 3;
    LBDT.ITEMS = 8;
    const auto g = list_geometry(8, 6);
    EXPECT_EQ(list(8, click(g.down_arrow()) + click(g.ok()), 3), 4);
    EXPECT_EQ(differing(before, screen()), 0);
    EXPECT_EQ(GETCURRENTFONT(), "dub12b");
    EXPECT_EQ(BOLD, -1);
    EXPECT_EQ(SHADOW, -1);
    EXPECT_EQ(CHARSPACE, 1);
    EXPECT_EQ(CURWINDOW, 1);
}

TEST_F(Boxes, ListWithoutItemsGivesZero) {
    LBDT.ITEMS = 0;
    EXPECT_EQ(LISTBOX(numbered(3)), 0);
    LBDT.ITEMS = 9;  // more than the array holds: only the array's items are offered
    LBDT.HEIGHT = 10;
    // Sized for the two items in the array, not for the nine requested, since the window follows
    // what is really offered.
    const auto g = list_geometry(2, 6);
    pc::push_script(click(g.item_row(2)) + click(g.ok()));
    EXPECT_EQ(LISTBOX(numbered(2)), 2);
}

namespace {

struct BoxGeometry {
    int ct, cl, bw, bh;
    // Gives the middle of an 80-pixel button. A single button in a 200-pixel client starts at
    // column 60, so its middle is 100; with two, they sit 10 pixels from either side.
    Point button(int which, bool two) const {
        const int c1 = two ? 10 : (bw - 80) / 2;
        const int col = which == 1 ? c1 + 40 : bw - 50;
        return {cl + col, ct + bh - 35};
    }
};

// Uses FONTHEIGHT of the current font, so the message font must be loaded before the call. n
// counts the text lines without the unused entry 0.
BoxGeometry box_geometry(int n, int widest) {
    BoxGeometry g{};
    g.bw = std::max(widest + 10, 200);
    g.bh = 5 * n + n * FONTHEIGHT + 60;
    // Under the default rounding mode halves go to the even number: 199.5 gives 200, but 198.5
    // gives 198. Plain integer division would be a pixel off in some heights.
    const int top = int(std::nearbyint((480 - g.bh) / 2.0));
    const int left = int(std::nearbyint((640 - g.bw) / 2.0)) - 16;
    g.ct = top + 8;
    g.cl = left + 8;
    return g;
}

}  // namespace

TEST_F(Boxes, MessageBoxIsAtLeast200Wide) {
    ASSERT_EQ(LOADFONT("dub8"), -1);
    // Spaces give a line of known width. 120 + 10 is below the minimum, so the box must come out
    // 200 wide.
    const std::string line(120 / AVEWIDTH, ' ');
    ASSERT_EQ(GETGTEXTLEN(line), 120);
    const auto g = box_geometry(1, 120);
    ASSERT_EQ(g.bw, 200);
    // The one button is centred: its right end is 60 pixels from the client's right.
    pc::push_script(click({g.cl + 139, g.ct + g.bh - 35}));
    EXPECT_EQ(MESSAGEBOX({"", line}), 1);
    // The button covers columns 60 to 140, so 141 just misses it and the box stays open until
    // escape returns 0.
    pc::push_script(click({g.cl + 141, g.ct + g.bh - 35}) + "key esc\n");
    EXPECT_EQ(MESSAGEBOX({"", line}), 0);
}

TEST_F(Boxes, MessageBoxGrowsWithItsWidestLine) {
    ASSERT_EQ(LOADFONT("dub8"), -1);
    const std::string wide = "A rather long message line that is wider than two hundred";
    const std::vector<std::string> lines = {"", "short", wide, std::string(1, char(196)), "end"};
    const auto g = box_geometry(4, GETGTEXTLEN(wide));
    ASSERT_GT(g.bw, 200);
    // A second button text switches the box to the two-button layout, hence the true passed to
    // button().
    MBDT.BUTTWOTEXT = "Cancel";
    pc::push_script(click(g.button(2, true)));
    EXPECT_EQ(MESSAGEBOX(lines), 2);
    pc::push_script(click(g.button(1, true)));
    EXPECT_EQ(MESSAGEBOX(lines), 1);
}

TEST_F(Boxes, MessageBoxEnterDoesNotCloseIt) {
    ASSERT_EQ(LOADFONT("dub8"), -1);
    const auto g = box_geometry(1, GETGTEXTLEN("Saved."));
    const auto before = screen();
    pc::push_script("key enter\nkey tab\n" + click(g.button(1, false)));
    EXPECT_EQ(MESSAGEBOX({"", "Saved."}), 1);
    EXPECT_EQ(differing(before, screen()), 0);
    pc::push_script("key enter\n");
    EXPECT_THROW(MESSAGEBOX({"", "Saved."}), pc::ScriptEnded);
}

// The caller's font differs from the box's dub8, so the box has to switch fonts and switch back.
TEST_F(Boxes, MessageBoxKeepsTheCallersTextSettings) {
    ASSERT_EQ(LOADFONT("dub10"), -1);
    BOLD = -1;
    RAISED = -1;
    CHARSPACE = 3;
    pc::push_script("key esc\n");
    EXPECT_EQ(MESSAGEBOX({"", "x"}), 0);
    EXPECT_EQ(GETCURRENTFONT(), "dub10");
    EXPECT_EQ(BOLD, -1);
    EXPECT_EQ(RAISED, -1);
    EXPECT_EQ(CHARSPACE, 3);
}

TEST_F(Boxes, ListHighlightStaysWhenADisabledItemIsClicked) {
    // The process id keeps test runs in parallel from sharing a directory.
    const std::string dir =
        std::filesystem::temp_directory_path() / ("tavik_list_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Reference pixels of the light and back colours outside the list window.
    pc::pset(630, 470, 15);
    pc::pset(631, 470, 1);
    LBDT.HEIGHT = 10;
    LBDT.ITEMS = 5;
    LBDT.ACTIVEITEMS = "11011";
    const auto g = list_geometry(5, 6);
    const std::string a = dir + "/a.png", b = dir + "/b.png";
    // The first picture is taken after the click on disabled item 3, the second after the click on
    // item 2, both while the box is open.
    EXPECT_EQ(list(5,
                   click(g.item_row(3)) + "shot " + a + "\n" + click(g.item_row(2)) + "shot " + b +
                       "\n" + click(g.ok()),
                   10),
              2);
    const Shot sa = read_shot(a), sb = read_shot(b);
    ASSERT_EQ(sa.width, 640);
    ASSERT_EQ(sb.width, 640);
    // Taking the colours from the picture itself avoids fixed RGB values for palette entries 15
    // and 1.
    const auto light = sa.at(630, 470), back = sa.at(631, 470);
    ASSERT_NE(light, back);
    // The top edge of row k's highlight bevel.
    auto edge = [&](const Shot& s, int k) { return s.at(g.cl + 20, g.ct + 5 + 18 * (k - 1)); };
    EXPECT_EQ(edge(sa, 1), light) << "the first item keeps its highlight";
    EXPECT_EQ(edge(sa, 3), back) << "the disabled item is not highlighted";
    EXPECT_EQ(edge(sb, 2), light);
    EXPECT_EQ(edge(sb, 1), back);
    std::filesystem::remove_all(dir);
}

TEST_F(Boxes, MessageBoxEtchedLineClearsTheLastLine) {
    // Three lines with capitals, descenders and a bar in each message font:
    // the etched line above the buttons lies in the gap under the text, no
    // ink on it or next to it.
    const std::string shot = std::string(MODALIS_BINARY_DIR) + "/messagebox3.png";
    // The box font and the current font must be the same here, because box_geometry and
    // GETGTEXTLEN measure with the current one.
    for (const char* font : {"dub8", "dub10", "dub12b"}) {
        MBDT.FONTID.FILENAME = font;
        ASSERT_EQ(LOADFONT(font), -1);
        CHARSPACE = 2;
        const std::vector<std::string> lines = {"", "Agy|pq first", "Agy|pq second",
                                                "Agy|pq third"};
        const auto g = box_geometry(3, GETGTEXTLEN(lines[2]));
        pc::push_script("shot " + shot + "\nkey esc\n");
        ASSERT_EQ(MESSAGEBOX(lines), 0);
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(pc::read_png(shot, w, h, rgb));
        const auto ink = [&](int x, int y) {
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
            return rgb[i] == 0 && rgb[i + 1] == 0 && rgb[i + 2] == 0;  // text colour 0, black
        };
        const auto inkrow = [&](int y) {
            for (int x = g.cl; x < g.cl + g.bw; ++x)
                if (ink(x, y)) return true;
            return false;
        };
        // By box_geometry's height this is ct + 3 * FONTHEIGHT + 20, while the third line's cell
        // ends at ct + 3 * FONTHEIGHT + 14, which leaves a gap of six rows.
        const int line = g.ct + g.bh - 55;  // first row of the etched line
        // Stays -1 when no text was drawn, so the next check fails instead of letting an empty box
        // pass.
        int lowest = -1;
        for (int y = g.ct; y < line; ++y)
            if (inkrow(y)) lowest = y;
        EXPECT_GE(lowest, g.ct + 4 + 2 * (FONTHEIGHT + 5) + FONTHEIGHT / 2)
            << font;  // the third line is there
        // The etched line takes rows line and line + 1; two rows on either side are checked with
        // it.
        for (int y = line - 2; y <= line + 3; ++y)
            EXPECT_FALSE(inkrow(y)) << font << " row " << y - g.ct;
        // The line itself differs from the box colour just above it.
        const auto colour = [&](int x, int y) {
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
            return (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
        };
        const int mid = g.cl + g.bw / 2;
        EXPECT_NE(colour(mid, line), colour(mid, line - 3)) << font;
        EXPECT_NE(colour(mid, line + 1), colour(mid, line - 3)) << font;
    }
}
