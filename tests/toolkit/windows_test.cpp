// Windows, the window stack, palette and 3-D frames.
#include <algorithm>

#include "base/runerror.h"
#include "fixture.h"

TEST_F(Toolkit, VersionText) {
    EXPECT_EQ(WHATVERSION(), "TAVIK  1.02O");
}

TEST_F(Toolkit, PaletteTableAndRegisterOrder) {
    struct Case {
        int index, r, g, b;
    };
    for (const Case c :
         {Case{0, 0, 0, 0}, Case{1, 48, 48, 48}, Case{6, 37, 0, 0}, Case{8, 21, 21, 47},
          Case{11, 21, 43, 21}, Case{13, 63, 63, 0}, Case{14, 37, 63, 63}, Case{15, 63, 63, 63}}) {
        const pc::Rgb6 p = pc::get_palette(c.index);
        EXPECT_EQ(int(p.r), c.r) << c.index;
        EXPECT_EQ(int(p.g), c.g) << c.index;
        EXPECT_EQ(int(p.b), c.b) << c.index;
    }
    PALLETE(4, 10, 20, 30);  // index, blue, green, red
    const pc::Rgb6 p = pc::get_palette(4);
    EXPECT_EQ(int(p.r), 30);
    EXPECT_EQ(int(p.g), 20);
    EXPECT_EQ(int(p.b), 10);
    PALLETE(16, 1, 1, 1);  // no such register: nothing changes
    EXPECT_EQ(int(pc::get_palette(15).r), 63);
}

TEST_F(Toolkit, OuterRectangleIsClampedAndOrdered) {
    struct Case {
        int r1, c1, r2, c2;
        int top, left, bottom, right;
    };
    const Case cases[] = {
        {5, 5, 200, 300, 8, 8, 192, 292},          // below 8 snaps to the screen edge
        {8, 8, 200, 300, 16, 16, 192, 292},        // 8 stays
        {100, 120, 600, 700, 108, 128, 471, 631},  // past the screen
        {200, 300, 100, 120, 108, 128, 192, 292},  // reversed corners
    };
    for (const Case& c : cases) {
        TOOLKITRESET();
        FONTPATH = font_folder();
        FONTLOADED = LOADFONT("dub10");
        open_window(c.r1, c.c1, c.r2, c.c2);
        EXPECT_EQ(CLIENTTOP(), c.top);
        EXPECT_EQ(CLIENTLEFT(), c.left);
        EXPECT_EQ(CLIENTBOTTOM(), c.bottom);
        EXPECT_EQ(CLIENTRIGHT(), c.right);
        EXPECT_EQ(ORIGINROW(), c.top);
    }
    // ROW1 = 5: the border starts on screen row 0.
    TOOLKITRESET();
    pc::cls(0);
    open_window(5, 100, 200, 300);
    EXPECT_EQ(pc::point(150, 0), 8);
    EXPECT_EQ(pc::point(150, 6), 8);
    EXPECT_EQ(pc::point(150, 7), 15);  // the raised bevel just outside the client area
    EXPECT_EQ(pc::point(150, 8), 2);
}

TEST_F(Toolkit, TitleMovesTheOriginBelowItsBand) {
    // The 14-pixel title font: the band lies right under the title and row 0
    // of the window is 28 rows below the client top.
    ASSERT_EQ(FONTHEIGHT, 14);
    open_window(50, 50, 300, 400, "Title");
    const int top = CLIENTTOP();
    EXPECT_EQ(ORIGINROW(), top + 28);
    // Column by column down the client area under the title: back colour,
    // dark line, band in the border colour, light line, back colour again.
    // The band spans the bevel columns on both sides too.
    struct Case {
        int row;
        int colour;
        bool on_bevel;
    };
    const Case cases[] = {
        {top + 18, 2, false}, {top + 19, 2, false}, {top + 20, 3, true},
        {top + 21, 8, true},  {top + 23, 8, true},  {top + 25, 8, true},
        {top + 26, 15, true}, {top + 27, 2, false}, {top + 28, 2, false},
    };
    for (int x : {CLIENTLEFT() - 1, CLIENTLEFT() + 3, 200, CLIENTRIGHT() + 1})
        for (const Case& c : cases) {
            if (!c.on_bevel && (x < CLIENTLEFT() || x > CLIENTRIGHT())) continue;
            EXPECT_EQ(pc::point(x, c.row), c.colour) << "column " << x << " row " << c.row - top;
        }
    // The title is centred and its ink stays above the band: as much back
    // colour left of its ink as right of it.
    int first = -1, last = -1, lowest = -1;
    for (int x = CLIENTLEFT(); x <= CLIENTRIGHT(); ++x)
        for (int y = top; y < top + 28; ++y)
            if (pc::point(x, y) == 0) {
                if (first < 0) first = x;
                last = x;
                lowest = std::max(lowest, y);
            }
    ASSERT_GT(first, 0);
    EXPECT_NEAR(first - CLIENTLEFT(), CLIENTRIGHT() - last, 3);
    EXPECT_LT(lowest, top + 20);
}

TEST_F(Toolkit, BandFollowsTheTitleFontHeight) {
    // Row 0 of a titled window lies FONTHEIGHT + 14 rows below the client
    // top, the dark line 6 rows above it; an untitled window starts at the
    // client top whatever the font.
    struct Case {
        const char* font;
        int height;
        int origin;
    };
    for (const Case c : {Case{"dub8", 11, 25}, Case{"dub10", 14, 28}, Case{"dub12b", 17, 31}}) {
        TOOLKITRESET();
        FONTPATH = font_folder();
        COLORINIT();
        MOUSEINIT();
        pc::cls(0);
        ASSERT_EQ(LOADFONT(c.font), -1);
        ASSERT_EQ(FONTHEIGHT, c.height) << c.font;
        open_window(40, 40, 300, 400, "Band");
        const int top = CLIENTTOP();
        EXPECT_EQ(ORIGINROW(), top + c.origin) << c.font;
        EXPECT_EQ(pc::point(200, top + c.origin - 8), 3) << c.font;
        EXPECT_EQ(pc::point(200, top + c.origin - 2), 15) << c.font;
        open_window(100, 100, 200, 300, "", true);
        EXPECT_EQ(ORIGINROW(), CLIENTTOP()) << c.font;
    }
}

TEST_F(Toolkit, ClosingTheLastSavedWindowRestoresTheScreenAndFreesTheMouse) {
    for (int y = 0; y < pc::SCREEN_H; ++y)
        for (int x = 0; x < pc::SCREEN_W; ++x) pc::pset(x, y, (x * 7 + y * 3) % 16);
    const auto before = screen();
    open_window(100, 103, 300, 405, "Dialog");
    EXPECT_GT(differing(before, screen()), 1000);
    // The pointer is confined to the client area.
    pc::set_script_end_throws(false);
    MOUSEPOSITION(0, 0);
    int16_t row, col, l, r;
    MOUSEPOLL(row, col, l, r);
    EXPECT_EQ(row, CLIENTTOP());
    EXPECT_EQ(col, CLIENTLEFT());
    CLOSEWINDOW();
    EXPECT_EQ(differing(before, screen()), 0);
    EXPECT_EQ(CURWINDOW, 0);
    MOUSEPOSITION(639, 479);
    MOUSEPOLL(row, col, l, r);
    EXPECT_EQ(row, 479);
    EXPECT_EQ(col, 639);
}

TEST_F(Toolkit, NestedWindowsCloseInOrder) {
    const int16_t base = open_window(0, 0, 479, 639, "", false);
    const auto on_base = screen();
    const int16_t a = open_window(50, 50, 300, 300);
    make_button(1, COMMANDBUTTON, ACTIVE, 10, 10, 30, 80, "A");
    const auto on_a = screen();
    const int16_t b = open_window(100, 100, 400, 500);
    make_button(1, COMMANDBUTTON, ACTIVE, 10, 10, 30, 80, "B");
    EXPECT_EQ(base, 1);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(WINDOWNEXT(), 4);
    EXPECT_EQ(NBUTTONS, 2);
    CLOSEWINDOW();
    EXPECT_EQ(CURWINDOW, a);
    EXPECT_EQ(NBUTTONS, 1);
    EXPECT_EQ(BUTTONGETSTATE(1), ACTIVE);  // A's button is reachable again
    EXPECT_EQ(differing(on_a, screen()), 0);
    EXPECT_EQ(WINDOWNEXT(), 3);
    CLOSEWINDOW();
    EXPECT_EQ(CURWINDOW, base);
    EXPECT_EQ(differing(on_base, screen()), 0);
    // The base window saved nothing: closing it resets the toolkit, no redraw.
    CLOSEWINDOW();
    EXPECT_EQ(CURWINDOW, -1);
    EXPECT_EQ(GWSDEPTH, 0);
    EXPECT_EQ(NBUTTONS, 0);
    EXPECT_EQ(WINDOWNEXT(), 1);
    EXPECT_EQ(differing(on_base, screen()), 0);
    CLOSEWINDOW();  // nothing open: nothing happens
    EXPECT_EQ(CURWINDOW, -1);
}

TEST_F(Toolkit, ASixthWindowIsRefused) {
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(open_window(10 * i, 10 * i, 200 + 10 * i, 300 + 10 * i), i);
    EXPECT_EQ(WINDOWNEXT(), 0);
    try {
        open_window(0, 0, 100, 100);
        FAIL() << "a sixth window was accepted";
    } catch (const RunError& e) {
        EXPECT_EQ(e.code(), rterr::SUBSCRIPT_OUT_OF_RANGE);
    }
    // Re-using an open handle would push a sixth entry on the stack.
    WOT.HANDLE = 3;
    EXPECT_THROW(GUILIB(MAKEWINDOW), RunError);
    EXPECT_EQ(GWSDEPTH, 5);
    EXPECT_EQ(CURWINDOW, 5);
}

TEST_F(Toolkit, UnknownRequestCodesDoNothing) {
    const auto before = screen();
    for (int16_t code : {0, 4, -1}) GUILIB(code);
    EXPECT_EQ(differing(before, screen()), 0);
    EXPECT_EQ(CURWINDOW, -1);
}

TEST_F(Toolkit, WindowLinesAreClippedToTheClientArea) {
    open_window(100, 100, 200, 300);  // client rows 108..192, columns 108..292
    pc::cls(0);
    WINDOWLINE(10, 150, 100, HORZ, 13);
    EXPECT_EQ(count_colour(0, 118, 639, 118, 13), 292 - 258 + 1);
    WINDOWLINE(-20, 5, 200, VERT, 14);
    EXPECT_EQ(count_colour(113, 0, 113, 479, 14), 192 - 108 + 1);
    WINDOWLINE(90, 5, 10, HORZ, 12);  // below the client area
    EXPECT_EQ(count_colour(0, 0, 639, 479, 12), 0);
}

TEST_F(Toolkit, FramesUseTheWindowEdgeColours) {
    open_window(0, 0, 479, 639, "", false);  // light 15, dark 3
    struct Probe {
        int dx, dy, colour;
    };
    struct Case {
        const char* what;
        int style;
        std::vector<Probe> probes;
    };
    // Rectangle (rows 100..150, columns 100..200) in client coordinates.
    const int ox = CLIENTLEFT(), oy = ORIGINROW();
    const Case cases[] = {
        {"raised panel",
         0,
         {{100, 125, 15},
          {150, 100, 15},
          {200, 125, 3},
          {150, 150, 3},
          {101, 125, 15},
          {102, 125, 2}}},
        {"sunken panel", 1, {{100, 125, 3}, {150, 100, 3}, {200, 125, 15}, {150, 150, 15}}},
    };
    for (const Case& c : cases) {
        pc::fill_box(0, 0, 639, 479, 2);
        PANEL(int16_t(c.style), 100, 100, 150, 200, 2);
        for (const Probe& p : c.probes)
            EXPECT_EQ(pc::point(ox + p.dx, oy + p.dy), p.colour)
                << c.what << " at " << p.dx << "," << p.dy;
    }
    // Ridge: outer raised, inner sunken; groove the opposite.
    struct Box {
        int style;
        int outer_left, inner_left;
    };
    for (const Box b : {Box{0, 15, 3}, Box{1, 3, 15}}) {
        pc::fill_box(0, 0, 639, 479, 2);
        FILLEDTHREEDBOX(int16_t(b.style), 100, 100, 150, 200, 13);
        EXPECT_EQ(pc::point(ox + 99, oy + 125), b.outer_left);
        EXPECT_EQ(pc::point(ox + 100, oy + 125), b.inner_left);
        EXPECT_EQ(pc::point(ox + 101, oy + 125), 13);
        EXPECT_EQ(pc::point(ox + 150, oy + 149), 13);
    }
    // Etched separator: two lines, dark over light for style 0.
    pc::fill_box(0, 0, 639, 479, 2);
    THREEDLINE(0, HORZ, 50, 10, 100);
    EXPECT_EQ(pc::point(ox + 50, oy + 50), 3);
    EXPECT_EQ(pc::point(ox + 50, oy + 51), 15);
    THREEDLINE(1, VERT, 200, 10, 100);
    EXPECT_EQ(pc::point(ox + 10, oy + 250), 15);
    EXPECT_EQ(pc::point(ox + 11, oy + 250), 3);
}

TEST_F(Toolkit, PrintPlacesTextRelativeToTheWindow) {
    open_window(100, 100, 300, 400);
    auto ink_left = [](int y1, int y2) {
        for (int x = 0; x < pc::SCREEN_W; ++x)
            for (int y = y1; y <= y2; ++y)
                if (pc::point(x, y) == 13) return x;
        return -1;
    };
    WINDOWPRINT(20, 30, "H", 13);
    const int x = ink_left(CLIENTTOP() + 20, CLIENTTOP() + 40);
    EXPECT_GE(x, CLIENTLEFT() + 30);
    EXPECT_LE(x, CLIENTLEFT() + 32);
    pc::fill_box(0, 0, 639, 479, 2);
    WINDOWPRINT(20, 0, "H", 13);  // centred
    const int c = ink_left(0, 479);
    const int mid = (CLIENTLEFT() + CLIENTRIGHT()) / 2;
    EXPECT_NEAR(c + GETGTEXTLEN("H") / 2, mid, 3);
    pc::fill_box(0, 0, 639, 479, 2);
    WINDOWPRINTABS(5, 7, "H", 13);
    EXPECT_GE(ink_left(5, 30), 7);
    EXPECT_LE(ink_left(5, 30), 9);
}
