/*
 * Brings the headless screen and the toolkit to one known state before each test and supplies the
 * helpers the tests share. The makers fill the global records WOT, BOT and EFOT and then call
 * GUILIB, which works from them, so the record and the call belong together. Results are checked
 * either on the live framebuffer, by palette number, or in a PNG that a script wrote, as RGB.
 */
#include "fixture.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "files/files.h"

std::string font_folder() {
    // The closing backslash is needed because font names are appended directly to FONTPATH.
    return pc::host_to_dos(MODALIS_RUNTIME_DIR) + "\\";
}

std::string font_file(const std::string& name) {
    return std::string(MODALIS_RUNTIME_DIR) + "/" + name + ".FNT";
}

// The order matters: the backend is started and cleared before graphics mode is set, and FONTPATH
// must be in place before LOADFONT looks for a file. FONTLOADED takes the load result because text
// drawing does nothing while it is 0.
void Toolkit::SetUp() {
    pc::start_headless();
    pc::reset_headless();
    pc::set_script_end_throws(true);
    pc::graphics_mode();
    TOOLKITRESET();
    COLORINIT();
    FONTPATH = font_folder();
    MOUSEINIT();
    FONTLOADED = LOADFONT("dub10");
    ASSERT_NE(FONTLOADED, 0) << "generated fonts missing in " << MODALIS_RUNTIME_DIR;
}

void Toolkit::TearDown() {
    pc::reset_headless();
}

int16_t Toolkit::open_window(int row1, int col1, int row2, int col2, const std::string& title,
                             bool save) {
    // Starting from an empty record keeps settings of an earlier window out of this one. Tests
    // compare pixels with the colour numbers set here, so changing one means changing their
    // expectations.
    WOT = WINDOWOPENTYPE{};
    WOT.HANDLE = WINDOWNEXT();
    WOT.ROW1 = int16_t(row1);
    WOT.COL1 = int16_t(col1);
    WOT.ROW2 = int16_t(row2);
    WOT.COL2 = int16_t(col2);
    WOT.BACKCOLOR = 2;
    WOT.LIGHTCOLOR = 15;
    WOT.DARKCOLOR = 3;
    WOT.TEXTCOLOR = 0;
    WOT.BORDERCOLOR = 8;
    WOT.TITLE = title;
    WOT.SAVEBKGD = save ? 1 : 0;
    GUILIB(MAKEWINDOW);
    return WOT.HANDLE;
}

void Toolkit::make_button(int16_t handle, int16_t type, int16_t state, int row1, int col1, int row2,
                          int col2, const std::string& text, const std::string& font) {
    BOT = BUTTONOPENTYPE{};
    BOT.HANDLE = handle;
    BOT.STATE = state;
    BOT.TEXT = text;
    BOT.ROW1 = int16_t(row1);
    BOT.COL1 = int16_t(col1);
    BOT.ROW2 = int16_t(row2);
    BOT.COL2 = int16_t(col2);
    BOT.BUTTONTYPE = type;
    BOT.TEXTCOLOR = 0;
    BOT.LIGHTCOLOR = 15;
    BOT.DARKCOLOR = 3;
    BOT.BACKCOLOR = 1;
    BOT.FONTID.FILENAME = font;
    GUILIB(MAKEBUTTON);
}

void Toolkit::make_field(int16_t handle, int row, int col, int length, const std::string& text,
                         int16_t state) {
    EFOT = EDITFIELDOPENTYPE{};
    EFOT.HANDLE = handle;
    EFOT.STATE = state;
    EFOT.TEXT = text;
    EFOT.ROW = int16_t(row);
    EFOT.COL = int16_t(col);
    EFOT.FORECOLOR = 0;
    // Differs from the fore colour on purpose: with both at 0 the field would take the window's
    // colours.
    EFOT.BACKCOLOR = 15;
    EFOT.LENGTH = int16_t(length);
    GUILIB(MAKEEDITFIELD);
}

std::vector<uint8_t> Toolkit::screen() {
    const uint8_t* fb = pc::framebuffer();
    // Returns a copy, since the framebuffer itself changes with the next drawing and could not
    // serve as a "before" picture.
    return std::vector<uint8_t>(fb, fb + pc::SCREEN_W * pc::SCREEN_H);
}

long Toolkit::differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    long n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

long Toolkit::count_colour(int x1, int y1, int x2, int y2, int colour) {
    long n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += pc::point(x, y) == colour;
    return n;
}

namespace {

// libpng's reader over a byte buffer; a short file ends in libpng's error jump.
struct ByteSource {
    // Borrowed: the vector must outlive all reading through this source.
    const std::vector<uint8_t>* bytes;
    size_t pos;
};

void read_bytes(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<ByteSource*>(png_get_io_ptr(png));
    // pos never passes the size, so the subtraction cannot wrap. png_error does not return, so the
    // copy below runs only when enough bytes are left.
    if (n > src->bytes->size() - src->pos) png_error(png, "PNG file ends early");
    std::memcpy(out, src->bytes->data() + src->pos, n);
    src->pos += n;
}

}  // namespace

// Decodes a PNG to three bytes per pixel. A file that cannot be opened or decoded gives an empty
// Shot, so callers check the width first.
Shot read_shot(const std::string& path) {
    // The file is read whole and closed before libpng's setjmp: no FILE
    // lives across the error jump, which g++ 12 at -O2 otherwise reports as
    // a use after fclose on the jump's path (-Wuse-after-free).
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return Shot{};
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Shot s;
    ByteSource src{&bytes, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 at first; a libpng error later jumps back here with another value. The
    // half-filled s is then dropped for a new empty Shot.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Shot{};
    }
    png_set_read_fn(png, &src, read_bytes);
    png_read_info(png, info);
    png_set_strip_alpha(png);
    png_set_palette_to_rgb(png);
    // Must come after the transformations are requested and before rows are read, so that libpng's
    // row layout matches the RGB buffer.
    png_read_update_info(png, info);
    s.width = int(png_get_image_width(png, info));
    s.height = int(png_get_image_height(png, info));
    s.rgb.resize(static_cast<size_t>(s.width) * s.height * 3);
    // Rows lie without gaps: in a 640-pixel image row 2 starts at byte 2 * 640 * 3 = 3840, as
    // Shot::at expects.
    for (int y = 0; y < s.height; ++y)
        png_read_row(png, s.rgb.data() + static_cast<size_t>(y) * s.width * 3, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return s;
}
