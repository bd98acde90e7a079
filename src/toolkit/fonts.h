// Proportional bitmap fonts loaded from font files, and text drawing.
//
// Font file "<name>.FNT", little-endian: 95 16-bit glyph offsets for codes
// 33..127 (from the start of the glyph area), one byte glyph height, one byte
// average width, the glyph area, and two unused trailing bytes. A glyph is a
// width byte w followed by `height` rows of ceil(w / 8) bytes, most
// significant bit leftmost; set bits are drawn, clear bits leave the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"

// --- font state -----------------------------------------------------------------------
#define FONT_RECORD(FIELD, ARRAY)                                                                  \
    FIELD(std::string, FONTPATH,                                                                   \
          ".\\") /* folder of the font files, drive form; the current one */                       \
    ARRAY(uint16_t, FARRAYOFFSET, 96, {})   /* glyph offsets of codes 33..128; entry 95 stays 0 */ \
    FIELD(std::vector<uint8_t>, FARRAY, {}) /* glyph area of the loaded font */                    \
    FIELD(uint8_t, FONTHEIGHT, 0)           /* glyph height in pixel rows, 0..255 */               \
    FIELD(uint8_t, AVEWIDTH, 0) /* advance of space and codes outside 33..128, pixels */           \
    FIELD(std::string, FONTNAME, std::string()) /* name of the loaded font ("" = none) */          \
    FIELD(int16_t, FONTLOADED, 0)   /* non-zero when text can be drawn (callers store LOADFONT) */ \
    FIELD(uint8_t, CHARSPACE, 0)    /* extra pixels after every glyph, 0..255 */                   \
    FIELD(int16_t, BOLD, 0)         /* flag: second copy one pixel left */                         \
    FIELD(int16_t, SHADOW, 0)       /* flag: copy down-right in SHADOWCOLOR */                     \
    FIELD(int16_t, RAISED, 0)       /* flag: copies up-left and down-right */                      \
    FIELD(int16_t, SHADOWCOLOR, 0)  /* colour of the down-right copies, 0..15 */                   \
    FIELD(int16_t, RAISEDCOLOR, 15) /* colour of the up-left copy, 0..15 */                        \
    FIELD(uint32_t, FONTREADS, 0)   /* font files read so far (diagnostics) */                     \
    /* end of the record */

FONT_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// Forgets the loaded font; every value above back to its initial value.
inline void RESETFONTS() {
    FONT_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(FONT_RECORD, RESETFONTS);

// --- operations -----------------------------------------------------------------------
// -1 (true) when the font is loaded or already was; 0 when its file is missing.
int16_t LOADFONT(const std::string& name);
std::string GETCURRENTFONT();
int16_t GETGTEXTLEN(const std::string& text);
void DRAWTEXT(const std::string& text, int16_t row, int16_t col, int16_t spacing, int16_t colour);
// One plain copy of `text` (up to a NUL) from the glyph table (offsets for
// codes 33..128, glyph area, glyph height) with the pen advancing by glyph
// width + spacing, and by `avewidth` for codes outside 33..128.
void DRAWTEXT1(const std::string& text, int16_t row, int16_t col, int16_t spacing, int16_t colour,
               const uint16_t* offsets, const std::vector<uint8_t>& glyphs, int16_t height,
               int16_t avewidth);
int16_t ASCMID(const std::string& text, int16_t position);

// --- built-in 8 x 16 character set (edit fields, list items) ------------------------------
// 256 glyphs of 16 rows, one byte per row, most significant bit leftmost, in
// code page 437 order.
extern const uint8_t ROMFONT8X16[256 * 16];
inline constexpr int ROMFONTHEIGHT = 16;
// Draws `text` (up to a NUL) transparently in one colour, its top at screen
// pixel row `row`, starting in text column `textcol` (column c starts at
// pixel 8 (c - 1)).
void ROMTEXT(const std::string& text, int16_t row, int16_t textcol, int16_t colour);
