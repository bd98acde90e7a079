// Reading a PNG back as 8-bit RGB through libpng, for the tests that check
// the pixels of the screenshots a script or a test wrote.
#include "pngfile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <utility>

namespace pc {
namespace {

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// libpng reports errors by longjmp; no C++ object with a destructor may live
// between setjmp and the calls that can jump, so the work is done in plain
// functions over raw pointers.
// Header phase: sets up the transforms to 8-bit RGB and reports the size.
bool read_header(png_structp png, png_infop info, FILE* f, png_uint_32* w, png_uint_32* h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    png_read_info(png, info);
    *w = png_get_image_width(png, info);
    *h = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (type & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == static_cast<size_t>(*w) * 3;
}

bool read_body(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool read_png(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    png_uint_32 w = 0, h = 0;
    bool ok = info && read_header(png, info, f.get(), &w, &h) && w > 0 && h > 0 && w <= 16384 &&
              h <= 16384;
    if (ok) {
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3);
        std::vector<png_bytep> rows(h);
        for (png_uint_32 y = 0; y < h; ++y) rows[y] = &pixels[static_cast<size_t>(y) * w * 3];
        ok = read_body(png, rows.data());
        if (ok) {
            rgb = std::move(pixels);
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        }
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return ok;
}

}  // namespace pc
