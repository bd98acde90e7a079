// A demonstration screen with every kind of control, written as PNG pictures
// (build/.../toolkit_look/) for looking at, and checked for what it shows.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

// Builds a window of controls by filling the toolkit's global request records and passing each to
// GUILIB, then opens a list box and a message box on top. The test saves the plain screen at both
// sizes before a box can cover it. Both boxes wait for input, so the script that pictures and
// dismisses each one is queued before the call. Picture paths come from look_file, which creates
// the folder on demand.
std::string look_file(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(MODALIS_BINARY_DIR) / "toolkit_look";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The screen at twice its size (each pixel a 2 x 2 block), for close looks.
bool write_png_2x(const std::string& path) {
    const std::vector<uint8_t> rgb = pc::rgb_image();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so a failure in a later png call frees both
    // structures, closes the file and returns false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    const int w = 2 * pc::SCREEN_W, h = 2 * pc::SCREEN_H;
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        // Integer division repeats each source row and column: output rows 4 and 5 both read
        // source row 2, and output columns 6 and 7 both read source pixel 3.
        const uint8_t* src = rgb.data() + static_cast<size_t>(y / 2) * pc::SCREEN_W * 3;
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) row[static_cast<size_t>(x) * 3 + c] = src[(x / 2) * 3 + c];
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only at the close, so a failure here also counts as a
    // failed write.
    return std::fclose(f) == 0;
}

// The window has to be made first, because the controls and texts after it are placed relative to
// its origin, which lies below the title band.
void demo_screen() {
    // The spacing every screen of the program draws its texts with.
    CHARSPACE = 2;
    WOT = WINDOWOPENTYPE{};
    WOT.HANDLE = WINDOWNEXT();
    WOT.ROW1 = 0;
    WOT.COL1 = 0;
    WOT.ROW2 = 479;
    WOT.COL2 = 639;
    WOT.BACKCOLOR = 2;
    WOT.LIGHTCOLOR = 1;
    WOT.DARKCOLOR = 3;
    WOT.TEXTCOLOR = 9;
    WOT.BORDERCOLOR = 8;
    WOT.TITLE = "Toolkit demonstration";
    WOT.SAVEBKGD = 0;
    GUILIB(MAKEWINDOW);

    auto button = [](int16_t h, int16_t type, int16_t state, int r1, int c1, int r2, int c2,
                     const char* text) {
        // BOT is shared by all buttons, so it is emptied first and no field carries over from the
        // previous one.
        BOT = BUTTONOPENTYPE{};
        BOT.HANDLE = h;
        BOT.STATE = state;
        BOT.TEXT = text;
        BOT.ROW1 = int16_t(r1);
        BOT.COL1 = int16_t(c1);
        BOT.ROW2 = int16_t(r2);
        BOT.COL2 = int16_t(c2);
        BOT.BUTTONTYPE = type;
        BOT.TEXTCOLOR = 0;
        BOT.LIGHTCOLOR = 1;
        BOT.DARKCOLOR = 3;
        BOT.BACKCOLOR = 2;
        BOT.FONTID.FILENAME = "dub8b";
        GUILIB(MAKEBUTTON);
    };
    button(1, COMMANDBUTTON, NOTACTIVE, 10, 20, 32, 120, "Disabled");
    button(2, COMMANDBUTTON, ACTIVE, 10, 140, 32, 240, "Active");
    button(3, COMMANDBUTTON, PASSIVE, 10, 260, 32, 360, "Passive");
    // These three are globals rather than fields of BOT, so they stay in force across calls;
    // RAISED is put back to 0 after the check and radio buttons.
    RAISED = -1;
    SHADOWCOLOR = 3;
    RAISEDCOLOR = 15;
    button(4, CHECKBOXBUTTON, NOTACTIVE, 60, 20, 0, 0, "Check off");
    button(5, CHECKBOXBUTTON, ACTIVE, 85, 20, 0, 0, "Check on");
    button(6, RADIOBUTTON, NOTACTIVE, 60, 180, 0, 0, "Radio off");
    button(7, RADIOBUTTON, ACTIVE, 85, 180, 0, 0, "Radio on");
    RAISED = 0;
    button(8, VSCROLLBUTTON, 1, 60, 560, 250, 577, "");
    PANEL(1, 130, 20, 250, 360, 2);
    THREEDLINE(0, HORZ, 270, 20, 540);
    // Texts are drawn in the font loaded last, so each LOADFONT must come before its WINDOWPRINT.
    FONTLOADED = LOADFONT("dub8");
    WINDOWPRINT(140, 30, "dub8: The quick brown fox 0123456789", 0);
    FONTLOADED = LOADFONT("dub12b");
    WINDOWPRINT(160, 30, "dub12b: Waveguide modes", 9);
    FONTLOADED = LOADFONT("sym8");
    WINDOWPRINT(190, 30, "jwp", 0);
    FONTLOADED = LOADFONT("math8");
    WINDOWPRINT(190, 80, "EB", 0);
    FONTLOADED = LOADFONT("dub10");
    EFOT = EDITFIELDOPENTYPE{};
    EFOT.HANDLE = 1;
    EFOT.STATE = ACTIVE;
    // Padded with five spaces to 20 characters, the same as LENGTH.
    EFOT.TEXT = "Edit field text     ";
    EFOT.ROW = 300;
    EFOT.COL = 40;
    EFOT.FORECOLOR = 0;
    EFOT.BACKCOLOR = 15;
    EFOT.LENGTH = 20;
    GUILIB(MAKEEDITFIELD);
}

}  // namespace

namespace {

// Pixels of `colour` in a rectangle given in the current window's coordinates.
long count_in_window(int row1, int col1, int row2, int col2, int colour) {
    long n = 0;
    for (int y = ORIGINROW() + row1; y <= ORIGINROW() + row2; ++y)
        for (int x = CLIENTLEFT() + col1; x <= CLIENTLEFT() + col2; ++x)
            n += pc::point(x, y) == colour;
    return n;
}

// The screen pixels of a button's rectangle.
std::vector<uint8_t> button_pixels(int16_t handle, int width, int height) {
    const GBUTTONENTRY& b = GBUTTON[static_cast<size_t>(FINDBUTTON(handle))];
    std::vector<uint8_t> px;
    for (int y = b.ROW1; y < b.ROW1 + height; ++y)
        for (int x = b.COL1; x < b.COL1 + width; ++x) px.push_back(pc::point(x, y));
    return px;
}

}  // namespace

// Every kind of control on one screen, kept as pictures for looking at
// (build/.../toolkit_look/), and checked for what each shows: the labels of
// the push buttons by state, the marks of the check boxes and radio buttons
// by state, the texts of each font and the edit field in their colours, the
// list box with its disabled item and separator, the message box with its
// two buttons and separator, and the screen beneath both whole again when
// they close.
TEST_F(Toolkit, DemonstrationScreen) {
    demo_screen();
    ASSERT_TRUE(pc::write_png(look_file("demo.png")));
    ASSERT_TRUE(write_png_2x(look_file("demo-2x.png")));
    // The title sits above its band in the text colour.
    EXPECT_GT(count_colour(CLIENTLEFT(), CLIENTTOP(), CLIENTRIGHT(), ORIGINROW() - 10, 9), 50);
    // Push buttons: an active label in the text colour (0), a disabled one in
    // the light colour (1) and no text colour, a passive one like the active.
    const auto label = [](int16_t h, int colour) {
        const GBUTTONENTRY& b = GBUTTON[static_cast<size_t>(FINDBUTTON(h))];
        return count_colour(b.COL1 + 3, b.ROW1 + 3, b.COL2 - 3, b.ROW2 - 3, colour);
    };
    EXPECT_GT(label(2, 0), 40) << "active";
    EXPECT_GT(label(3, 0), 40) << "passive";
    EXPECT_EQ(label(1, 0), 0) << "disabled, in the text colour";
    EXPECT_GT(label(1, 1), 40) << "disabled, not in the light colour";
    // Check boxes and radio buttons: on and off show different marks, and a
    // check box is not a radio button.
    const auto check_off = button_pixels(4, 15, 15), check_on = button_pixels(5, 15, 15);
    const auto radio_off = button_pixels(6, 15, 15), radio_on = button_pixels(7, 15, 15);
    EXPECT_NE(check_off, check_on);
    EXPECT_NE(radio_off, radio_on);
    EXPECT_NE(check_off, radio_off);
    // The texts in their fonts and colours, each on its own row, and the edit
    // field's text on its face.
    EXPECT_GT(count_in_window(140, 30, 155, 400, 0), 150) << "dub8";
    EXPECT_GT(count_in_window(160, 30, 185, 400, 9), 150) << "dub12b";
    EXPECT_GT(count_in_window(190, 30, 205, 60, 0), 20) << "sym8";
    EXPECT_GT(count_in_window(190, 80, 205, 110, 0), 10) << "math8";
    EXPECT_GT(count_in_window(300, 40, 316, 40 + 8 * 20, 15), 8 * 20 * 16 / 3) << "edit face";
    EXPECT_GT(count_in_window(300, 40, 316, 40 + 8 * 20, 0), 100) << "edit text";
    const std::vector<uint8_t> demo = screen();

    // List box and message box over it, pictured and looked at while they wait.
    LBDT = LISTBOXDATATYPE{};
    LBDT.ROW = 200;
    LBDT.COL = 380;
    LBDT.ITEMS = 8;
    LBDT.HEIGHT = 5;
    LBDT.BOXBACKCOLOR = 2;
    LBDT.BOXLIGHTCOLOR = 1;
    LBDT.BOXDARKCOLOR = 3;
    LBDT.BOXTEXTCOLOR = 0;
    LBDT.BOXBORDERCOLOR = 8;
    LBDT.BUTBACKCOLOR = 2;
    LBDT.BUTLIGHTCOLOR = 1;
    LBDT.BUTDARKCOLOR = 3;
    LBDT.BUTTEXTCOLOR = 0;
    LBDT.ACTIVEITEMS = "11011111";
    const std::vector<std::string> items = {
        "",         "Rectangular",        "Circular", "Coaxial",        std::string(1, char(196)),
        "Sectoral", "Sectoral with core", "Baffle",   "Core and baffle"};
    pc::push_script("shot " + look_file("listbox.png") + "\n");
    EXPECT_THROW(LISTBOX(items), pc::ScriptEnded);
    {
        // Five rows of 18 pixels shown, the text from the second character
        // column after the client's left edge.
        const GWINDOWENTRY& w = GWINDOW[static_cast<size_t>(CURWINDOW)];
        const auto row_ink = [&](int k, int colour) {
            const int y = w.TOP + 5 + 18 * (k - 1) + 1;
            return count_colour(w.LEFT + 8, y, w.RIGHT - 24, y + 15, colour);
        };
        for (int k : {1, 2, 5}) EXPECT_GT(row_ink(k, 0), 30) << "item " << k;
        for (int k : {2, 5}) EXPECT_EQ(row_ink(k, 3), 0) << "item " << k;  // 1 has the highlight
        EXPECT_GT(row_ink(3, 3), 30) << "the disabled item is not in the dark colour";
        EXPECT_EQ(row_ink(3, 0), 0) << "the disabled item is in the text colour";
        // The separator (with a scroll bar not widened): one line character,
        // a line 8 pixels long and nothing else.
        int longest = 0;
        for (int yy = w.TOP + 5 + 18 * 3 + 1; yy < w.TOP + 5 + 18 * 3 + 17; ++yy) {
            int run = 0;
            for (int x = w.LEFT + 8; x < w.RIGHT - 24; ++x) {
                run = pc::point(x, yy) == 0 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        EXPECT_GE(longest, 8) << "no separator line";
        EXPECT_LE(row_ink(4, 0), 3 * 8) << "the separator is not a line";
    }
    CLOSEWINDOW();
    EXPECT_EQ(differing(screen(), demo), 0) << "the list box left its mark";

    MBDT = MESSAGEBOXDATATYPE{};
    MBDT.BOXBACKCOLOR = 2;
    MBDT.BOXLIGHTCOLOR = 1;
    MBDT.BOXDARKCOLOR = 3;
    MBDT.BOXTEXTCOLOR = 0;
    MBDT.BOXBORDERCOLOR = 8;
    MBDT.BUTBACKCOLOR = 2;
    MBDT.BUTLIGHTCOLOR = 1;
    MBDT.BUTDARKCOLOR = 3;
    MBDT.BUTTEXTCOLOR = 0;
    MBDT.FONTID.FILENAME = "dub8";
    MBDT.BUTONETEXT = "Continue";
    MBDT.BUTTWOTEXT = "Cancel";
    pc::push_script("shot " + look_file("messagebox.png") + "\n");
    EXPECT_THROW(MESSAGEBOX({"", "The file exists.", std::string(1, char(196)), "Overwrite it?"}),
                 pc::ScriptEnded);
    {
        ASSERT_GT(FINDBUTTON(1), 0);
        ASSERT_GT(FINDBUTTON(2), 0);
        EXPECT_EQ(GBUTTON[static_cast<size_t>(FINDBUTTON(1))].TEXT, "Continue");
        EXPECT_EQ(GBUTTON[static_cast<size_t>(FINDBUTTON(2))].TEXT, "Cancel");
        EXPECT_GT(label(1, 0), 40);
        EXPECT_GT(label(2, 0), 40);
        // The separator line: an etched line, dark over light, across the box,
        // as the line above the buttons is.
        const GWINDOWENTRY& w = GWINDOW[static_cast<size_t>(CURWINDOW)];
        const int width = w.RIGHT - w.LEFT;
        int etched = 0;
        for (int y = w.TOP; y < GBUTTON[static_cast<size_t>(FINDBUTTON(1))].ROW1 - 8; ++y)
            etched += count_colour(w.LEFT + 4, y, w.RIGHT - 4, y, 3) > width * 3 / 4 &&
                      count_colour(w.LEFT + 4, y + 1, w.RIGHT - 4, y + 1, 1) > width * 3 / 4;
        EXPECT_EQ(etched, 2) << "the separator and the line above the buttons";
    }
    CLOSEWINDOW();
    EXPECT_EQ(differing(screen(), demo), 0) << "the message box left its mark";
    EXPECT_TRUE(std::filesystem::exists(look_file("listbox.png")));
    EXPECT_TRUE(std::filesystem::exists(look_file("messagebox.png")));
}
