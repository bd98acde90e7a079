// Converts an X11 bitmap font (PCF, compressed or not, read through FreeType)
// into the toolkit's font file format:
//
//   offset 0    95 little-endian 16-bit glyph offsets, codes 33..127, counted
//               from the start of the glyph area
//   offset 190  glyph height in pixel rows: the font's nominal pixel size
//   offset 191  average width in pixels
//   offset 192  glyph area: per glyph a width byte w, then `height` rows of
//               ceil(w / 8) bytes, most significant bit leftmost
//   last 2      unused
//
// Usage:
//   modalis_fontconv OUT.FNT BASE.pcf.gz [--first-charmap]
//                    [--glyph CODE FONT.pcf.gz SOURCECODE DROP]...
// --first-charmap selects the face's first charmap (symbol fonts keep their
// glyphs in a font-specific encoding). Each --glyph replaces the glyph of CODE
// by glyph SOURCECODE of another font, aligned on the base font's baseline and
// lowered by DROP rows (a subscript digit, for example).
//
// The cell is as tall as the font's nominal pixel size (PIXEL_SIZE), the
// size the screens are laid out for; the ascent plus descent of the X fonts
// is a row or two more. The baseline sits `descent` rows above the cell's
// bottom so that descenders are kept whole; the few glyphs that reach higher
// than the rows left above the baseline (the dollar sign of the 10-point
// face, for one) are lowered into the cell when they are no taller than it,
// and only a glyph taller than the whole cell is cut.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Override {
    std::string font;
    unsigned source = 0;
    int drop = 0;
    bool first_charmap = false;
};

[[noreturn]] void die(const std::string& why) {
    std::fprintf(stderr, "modalis_fontconv: %s\n", why.c_str());
    std::exit(1);
}

class Face {
public:
    Face(FT_Library lib, const std::string& path, bool first_charmap) {
        if (FT_New_Face(lib, path.c_str(), 0, &face_) != 0) die("cannot open " + path);
        if (face_->num_fixed_sizes > 0) FT_Select_Size(face_, 0);
        if (first_charmap && face_->num_charmaps > 0) FT_Set_Charmap(face_, face_->charmaps[0]);
    }
    ~Face() { FT_Done_Face(face_); }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // Nominal size in pixels: the PIXEL_SIZE property, else the strike's
    // pixels per em.
    int pixel_size() const {
        BDF_PropertyRec prop;
        if (FT_Get_BDF_Property(face_, "PIXEL_SIZE", &prop) == 0) {
            long px = prop.type == BDF_PROPERTY_TYPE_INTEGER    ? prop.u.integer
                      : prop.type == BDF_PROPERTY_TYPE_CARDINAL ? static_cast<long>(prop.u.cardinal)
                                                                : 0;
            if (px > 0) return static_cast<int>(px);
        }
        return static_cast<int>(face_->size->metrics.y_ppem);
    }
    int descent() const { return static_cast<int>(-(face_->size->metrics.descender >> 6)); }

    // Average width: the font's AVERAGE_WIDTH property (tenths of a pixel),
    // else the mean advance of the printable ASCII glyphs.
    int average_width() {
        BDF_PropertyRec prop;
        if (FT_Get_BDF_Property(face_, "AVERAGE_WIDTH", &prop) == 0 &&
            (prop.type == BDF_PROPERTY_TYPE_INTEGER || prop.type == BDF_PROPERTY_TYPE_CARDINAL)) {
            long tenths = prop.type == BDF_PROPERTY_TYPE_INTEGER ? prop.u.integer : prop.u.cardinal;
            if (tenths > 0) return static_cast<int>(std::lround(tenths / 10.0));
        }
        long sum = 0, n = 0;
        for (unsigned c = 33; c < 127; ++c) {
            int adv = 0;
            if (load(c, adv)) {
                sum += adv;
                ++n;
            }
        }
        return n ? static_cast<int>(std::lround(double(sum) / double(n))) : 0;
    }

    // Loads the glyph of `code`; false when the font has none.
    bool load(unsigned code, int& advance) {
        FT_UInt index = FT_Get_Char_Index(face_, code);
        if (index == 0) return false;
        if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
        advance = static_cast<int>(face_->glyph->advance.x >> 6);
        return true;
    }

    // Appends the glyph of `code` in the file's glyph form, placed in a cell of
    // `height` rows whose baseline is `baseline` rows below the top. The glyph
    // is stored as wide as its ink, without side bearings: the text drawer
    // puts CHARSPACE pixels after every glyph, and the layouts of the screens
    // count on that being the whole gap between letters.
    void append(unsigned code, int height, int baseline, int drop, std::vector<uint8_t>& out) {
        int advance = 0;
        if (!load(code, advance)) {
            out.push_back(0);  // no glyph: zero width, no rows
            return;
        }
        const FT_GlyphSlot g = face_->glyph;
        const FT_Bitmap& bm = g->bitmap;
        const auto on = [&bm](unsigned x, unsigned y) {
            const unsigned char* src = bm.buffer + static_cast<long>(y) * bm.pitch;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                return ((src[x >> 3] >> (7 - (x & 7))) & 1) != 0;
            return src[x] >= 128;
        };
        // Ink extent: columns and rows that hold a set pixel.
        int x0 = -1, x1 = -1, y0 = -1, y1 = -1;
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x)
                if (on(x, y)) {
                    const int xi = static_cast<int>(x), yi = static_cast<int>(y);
                    if (x0 < 0 || xi < x0) x0 = xi;
                    if (xi > x1) x1 = xi;
                    if (y0 < 0) y0 = yi;
                    y1 = yi;
                }
        if (x0 < 0) {
            out.push_back(0);  // no ink: zero width, no rows
            return;
        }
        const int width = x1 - x0 + 1;
        if (width > 255) die("glyph too wide");
        const int stride = (width + 7) / 8;
        std::vector<uint8_t> rows(static_cast<size_t>(stride) * height, 0);
        // Row of the ink's top row in the cell.
        int top = baseline - g->bitmap_top + drop + y0;
        // Move a glyph that would stick out of the cell back into it, as long
        // as its ink fits: losing a row of ink is worse than a pixel of shift.
        const int inkrows = y1 - y0 + 1;
        if (inkrows <= height) {
            if (top < 0) top = 0;
            if (top + inkrows > height) top = height - inkrows;
        }
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                if (!on(static_cast<unsigned>(x), static_cast<unsigned>(y))) continue;
                const int r = top + (y - y0);
                const int c = x - x0;
                if (r < 0 || r >= height) continue;
                rows[static_cast<size_t>(r) * stride + c / 8] |=
                    static_cast<uint8_t>(0x80 >> (c % 8));
            }
        out.push_back(static_cast<uint8_t>(width));
        out.insert(out.end(), rows.begin(), rows.end());
    }

private:
    FT_Face face_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        die("usage: modalis_fontconv OUT.FNT BASE.pcf.gz [--first-charmap] [--glyph CODE FONT SRC "
            "DROP]...");
    const std::string out_path = argv[1];
    const std::string base_path = argv[2];
    bool first_charmap = false;
    std::map<unsigned, Override> overrides;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--first-charmap") {
            first_charmap = true;
        } else if (a == "--glyph" && i + 4 < argc) {
            Override o;
            const unsigned code = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 0));
            o.font = argv[i + 2];
            o.source = static_cast<unsigned>(std::strtoul(argv[i + 3], nullptr, 0));
            o.drop = std::atoi(argv[i + 4]);
            if (code < 33 || code > 127) die("--glyph code outside 33..127");
            overrides[code] = o;
            i += 4;
        } else {
            die("unknown argument " + a);
        }
    }

    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) die("cannot start FreeType");
    std::vector<uint8_t> file(192, 0);
    std::vector<uint8_t> area;
    {
        Face base(lib, base_path, first_charmap);
        const int height = base.pixel_size();
        const int baseline = height - base.descent();
        if (height <= 0 || height > 255 || baseline <= 0) die("bad font height");
        const int avewidth = base.average_width();
        if (avewidth <= 0 || avewidth > 255) die("bad average width");
        for (unsigned code = 33; code <= 127; ++code) {
            if (area.size() > 0xFFFF) die("glyph area too large");
            const uint16_t off = static_cast<uint16_t>(area.size());
            file[(code - 33) * 2] = static_cast<uint8_t>(off & 0xFF);
            file[(code - 33) * 2 + 1] = static_cast<uint8_t>(off >> 8);
            auto it = overrides.find(code);
            if (it == overrides.end()) {
                base.append(code, height, baseline, 0, area);
            } else {
                Face other(lib, it->second.font, false);
                other.append(it->second.source, height, baseline, it->second.drop, area);
            }
        }
        file[190] = static_cast<uint8_t>(height);
        file[191] = static_cast<uint8_t>(avewidth);
    }
    FT_Done_FreeType(lib);
    file.insert(file.end(), area.begin(), area.end());
    file.push_back(0);
    file.push_back(0);

    std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    if (!out) die("cannot write " + out_path);
    return 0;
}
