// A demonstration screen with every kind of control, written as PNG pictures
// (build/.../toolkit_look/) for looking at, and checked for its basic layout.
#include <png.h>

#include <cstdio>
#include <filesystem>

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

TEST_F(Toolkit, DemonstrationScreen) {
    demo_screen();
    ASSERT_TRUE(pc::write_png(look_file("demo.png")));
    ASSERT_TRUE(write_png_2x(look_file("demo-2x.png")));
    // The title sits above its band in the text colour.
    EXPECT_GT(count_colour(CLIENTLEFT(), CLIENTTOP(), CLIENTRIGHT(), ORIGINROW() - 10, 9), 50);
    // List box and message box over it, pictured while they wait.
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
    // One character per item, counted from 1: the 0 in third place belongs to "Coaxial".
    LBDT.ACTIVEITEMS = "11011111";
    // Element 0 is an empty filler, so nine strings make the eight items given in ITEMS.
    const std::vector<std::string> items = {
        "",         "Rectangular",        "Circular", "Coaxial",        std::string(1, char(196)),
        "Sectoral", "Sectoral with core", "Baffle",   "Core and baffle"};
    pc::push_script("shot " + look_file("listbox.png") + "\nkey esc\n");
    // Escape ends the wait with result 0, not an item number.
    EXPECT_EQ(LISTBOX(items), 0);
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
    pc::push_script("shot " + look_file("messagebox.png") + "\nkey esc\n");
    EXPECT_EQ(MESSAGEBOX({"", "The file exists.", std::string(1, char(196)), "Overwrite it?"}), 0);
    EXPECT_TRUE(std::filesystem::exists(look_file("listbox.png")));
    EXPECT_TRUE(std::filesystem::exists(look_file("messagebox.png")));
}
