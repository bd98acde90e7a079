// Bitmap fonts: loading, text width and the glyph blitter.
#include "toolkit/fonts.h"

#include "files/files.h"
#include "platform/framebuffer.h"

namespace {

// The text as the toolkit sees it: up to its first NUL.
std::string upto_nul(const std::string& s) {
    const auto p = s.find('\0');
    return p == std::string::npos ? s : s.substr(0, p);
}

// Width byte of the glyph of `code` (33..128) in a glyph table; 0 when the
// offset lies outside the area.
int glyph_width(int code, const uint16_t* offsets, const std::vector<uint8_t>& glyphs) {
    const size_t off = offsets[code - 33];
    return off < glyphs.size() ? glyphs[off] : 0;
}

}  // namespace

int16_t LOADFONT(const std::string& name) {
    std::string n = name;
    const auto cut = n.find_first_of(std::string(" \0", 2));
    if (cut != std::string::npos) n.resize(cut);
    if (!FONTNAME.empty() && n == FONTNAME) return -1;

    // A font's offsets are 16-bit, so a real one is below 64 KB; the read is
    // bounded and refuses what is not a regular file (a FIFO would block).
    std::vector<uint8_t> data;
    if (n.empty() || !pc::read_whole_file(FONTPATH + n + ".FNT", data, 1u << 17)) return 0;
    ++FONTREADS;
    // A file too short to hold the offset table and metrics cannot be a font;
    // refusing it keeps the previous font usable.
    if (data.size() < 194) return 0;

    FONTNAME = n;
    for (int i = 0; i < 95; ++i)
        FARRAYOFFSET[i] = static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    FARRAYOFFSET[95] = 0;
    FONTHEIGHT = data[190];
    AVEWIDTH = data[191];
    FARRAY.assign(data.begin() + 192, data.end() - 2);
    return -1;
}

std::string GETCURRENTFONT() {
    return FONTNAME;
}

int16_t GETGTEXTLEN(const std::string& text) {
    int w = 0;
    for (unsigned char c : upto_nul(text)) {
        if (c >= 33 && c <= 128)
            w += glyph_width(c, FARRAYOFFSET, FARRAY) + CHARSPACE;
        else
            w += AVEWIDTH;
    }
    return static_cast<int16_t>(w);
}

void DRAWTEXT1(const std::string& text, int16_t row, int16_t col, int16_t spacing, int16_t colour,
               const uint16_t* offsets, const std::vector<uint8_t>& glyphs, int16_t height,
               int16_t avewidth) {
    int x = col;
    for (unsigned char c : text) {
        if (c == 0) break;
        if (c < 33 || c > 128) {
            x += avewidth;
            continue;
        }
        const size_t off = offsets[c - 33];
        if (off >= glyphs.size()) continue;
        const int w = glyphs[off];
        const size_t stride = (static_cast<size_t>(w) + 7) / 8;
        const uint8_t* rows = glyphs.data() + off + 1;
        const size_t avail = glyphs.size() - off - 1;
        for (int r = 0; r < height; ++r) {
            for (int px = 0; px < w; ++px) {
                const size_t at = r * stride + px / 8;
                if (at >= avail) break;
                if (rows[at] & (0x80 >> (px % 8))) pc::pset(x + px, row + r, colour);
            }
        }
        x += w + spacing;
    }
}

void DRAWTEXT(const std::string& text, int16_t row, int16_t col, int16_t spacing, int16_t colour) {
    if (FONTLOADED == 0) return;
    auto copy = [&](int r, int c, int colr) {
        DRAWTEXT1(text, static_cast<int16_t>(r), static_cast<int16_t>(c), spacing,
                  static_cast<int16_t>(colr), FARRAYOFFSET, FARRAY, FONTHEIGHT, AVEWIDTH);
    };
    if (SHADOW) copy(row + 1, col + 1, SHADOWCOLOR);
    if (RAISED) {
        copy(row - 1, col - 1, RAISEDCOLOR);
        copy(row + 1, col + 1, SHADOWCOLOR);
    }
    copy(row, col, colour);
    if (BOLD) copy(row, col - 1, colour);
}

int16_t ASCMID(const std::string& text, int16_t position) {
    if (position < 1 || static_cast<size_t>(position) > text.size()) return -1;
    return static_cast<unsigned char>(text[position - 1]);
}

void ROMTEXT(const std::string& text, int16_t row, int16_t textcol, int16_t colour) {
    int x = 8 * (textcol - 1);
    for (unsigned char c : text) {
        if (c == 0) break;
        const uint8_t* g = ROMFONT8X16 + c * 16;
        for (int r = 0; r < ROMFONTHEIGHT; ++r) {
            const uint8_t bits = g[r];
            if (!bits) continue;
            for (int px = 0; px < 8; ++px)
                if (bits & (0x80 >> px)) pc::pset(x + px, row + r, colour);
        }
        x += 8;
    }
}
