// Font files, text width, the glyph blitter and the built-in character set.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "files/files.h"
#include "fixture.h"

namespace {

std::vector<uint8_t> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

int glyph_width(int code) {
    return FARRAY.at(FARRAYOFFSET[code - 33]);
}

// Pixels set by drawing `text` at (row, col) on a cleared screen, as a list of
// (x - col, y - row) relative positions with their colours.
std::vector<std::tuple<int, int, int>> drawn(const std::string& text, int row, int col) {
    pc::cls(0);
    DRAWTEXT(text, int16_t(row), int16_t(col), CHARSPACE, 15);
    std::vector<std::tuple<int, int, int>> px;
    for (int y = 0; y < pc::SCREEN_H; ++y)
        for (int x = 0; x < pc::SCREEN_W; ++x)
            if (pc::point(x, y) != 0) px.emplace_back(x - col, y - row, pc::point(x, y));
    return px;
}

}  // namespace

class GeneratedFont : public Toolkit, public ::testing::WithParamInterface<const char*> {};

TEST_P(GeneratedFont, LoadsWithTheOffsetsHeightAndWidthItWasWrittenWith) {
    const std::string name = GetParam();
    const std::vector<uint8_t> file = read_all(font_file(name));
    ASSERT_GT(file.size(), 194u);
    ASSERT_EQ(LOADFONT(name), -1);
    EXPECT_EQ(GETCURRENTFONT(), name);
    EXPECT_EQ(FONTHEIGHT, file[190]);
    EXPECT_EQ(AVEWIDTH, file[191]);
    EXPECT_GE(FONTHEIGHT, 8);
    EXPECT_LE(FONTHEIGHT, 20);
    EXPECT_GE(AVEWIDTH, 3);
    EXPECT_LE(AVEWIDTH, 12);
    ASSERT_EQ(FARRAY.size(), file.size() - 194);
    for (int i = 0; i < 95; ++i) {
        EXPECT_EQ(FARRAYOFFSET[i], file[2 * i] | (file[2 * i + 1] << 8)) << "code " << i + 33;
        // Every glyph lies wholly inside the glyph area.
        const size_t off = FARRAYOFFSET[i];
        ASSERT_LT(off, FARRAY.size());
        const size_t w = FARRAY[off];
        EXPECT_LE(off + 1 + FONTHEIGHT * ((w + 7) / 8), FARRAY.size()) << "code " << i + 33;
    }
    EXPECT_EQ(FARRAYOFFSET[95], 0);
    // Printable letters have ink.
    if (name != "sym8") {
        EXPECT_GT(glyph_width(65), 0);
    }
}

TEST_P(GeneratedFont, GlyphsAreAsWideAsTheirInk) {
    // The only gap between letters is CHARSPACE: a glyph with ink has a set
    // pixel in its first and in its last column.
    ASSERT_EQ(LOADFONT(GetParam()), -1);
    for (int i = 0; i < 95; ++i) {
        const size_t off = FARRAYOFFSET[i];
        const int w = FARRAY[off];
        if (w == 0) continue;
        const int stride = (w + 7) / 8;
        bool first = false, last = false;
        for (int r = 0; r < FONTHEIGHT; ++r) {
            const uint8_t* row = &FARRAY[off + 1 + size_t(r) * stride];
            first = first || (row[0] & 0x80) != 0;
            last = last || (row[(w - 1) / 8] & (0x80 >> ((w - 1) % 8))) != 0;
        }
        EXPECT_TRUE(first && last) << GetParam() << " code " << i + 33 << " width " << w;
    }
}

INSTANTIATE_TEST_SUITE_P(SixFonts, GeneratedFont,
                         ::testing::Values("dub8", "dub8b", "dub10", "dub12b", "sym8", "math8"));

TEST_F(Toolkit, MathAndSymbolFontsHoldTheirOwnGlyphsAtTheLetterCodes) {
    auto glyph = [](const char* font, int code) {
        EXPECT_EQ(LOADFONT(font), -1);
        const size_t off = FARRAYOFFSET[code - 33];
        const size_t len = 1 + FONTHEIGHT * ((FARRAY[off] + 7u) / 8u);
        return std::vector<uint8_t>(FARRAY.begin() + long(off), FARRAY.begin() + long(off + len));
    };
    // Degree sign at "E", subscript zero at "B" and "approximately equal" at
    // "A" in math8; the rest as dub8.
    EXPECT_NE(glyph("math8", 'E'), glyph("dub8", 'E'));
    EXPECT_NE(glyph("math8", 'B'), glyph("dub8", 'B'));
    EXPECT_NE(glyph("math8", 'A'), glyph("dub8", 'A'));
    EXPECT_EQ(glyph("math8", 'C'), glyph("dub8", 'C'));
    // The sign stands where "=" does, at mid-height on the line.
    {
        auto rows = [](const std::vector<uint8_t>& g, int& top, int& bottom) {
            const int stride = (g[0] + 7) / 8;
            top = FONTHEIGHT, bottom = -1;
            for (int r = 0; r < FONTHEIGHT; ++r)
                for (int b = 0; b < stride; ++b)
                    if (g[1 + r * stride + b]) top = std::min(top, r), bottom = std::max(bottom, r);
        };
        int at = 0, ab = 0, et = 0, eb = 0;
        rows(glyph("math8", 'A'), at, ab);
        rows(glyph("dub8", '='), et, eb);
        EXPECT_LE(at, et + 1);
        EXPECT_GE(ab, eb - 1);
        EXPECT_LE(ab - at, 5) << "a sign, not a letter";
    }
    // The subscript zero sits low: its lowest ink row is below dub8's "B".
    auto lowest_row = [](const std::vector<uint8_t>& g) {
        const int stride = (g[0] + 7) / 8;
        int low = -1;
        for (int r = 0; r < FONTHEIGHT; ++r)
            for (int b = 0; b < stride; ++b)
                if (g[1 + r * stride + b]) low = r;
        return low;
    };
    const auto sub0 = glyph("math8", 'B');
    const int sub0_low = lowest_row(sub0);
    const int b_low = lowest_row(glyph("dub8", 'B'));
    EXPECT_GT(sub0_low, b_low);
    // Phi, omega and pi of the symbol font are not the Latin letters.
    for (int code : {'j', 'w', 'p'})
        EXPECT_NE(glyph("sym8", code), glyph("dub8", code)) << char(code);
}

TEST_F(Toolkit, TextWidthAddsCharacterSpacingOnlyToGlyphs) {
    ASSERT_EQ(LOADFONT("dub8"), -1);
    const int a = glyph_width('A'), b = glyph_width('B');
    struct Case {
        std::string text;
        int spacing;
        int width;
    };
    const Case cases[] = {
        {"", 2, 0},
        {"AB", 0, a + b},
        {"AB", 2, a + b + 4},
        {"   ", 2, 3 * AVEWIDTH},
        {"A B", 2, a + b + 4 + AVEWIDTH},
        {std::string("A\0B", 3), 2, a + 2},
        {"\x80", 0, glyph_width('!')},
        {"\x81\x1F", 2, 2 * AVEWIDTH},
    };
    for (const Case& c : cases) {
        CHARSPACE = uint8_t(c.spacing);
        EXPECT_EQ(GETGTEXTLEN(c.text), c.width) << "\"" << c.text << "\" spacing " << c.spacing;
    }
}

TEST_F(Toolkit, SpacesDrawNothingAndCode128DrawsTheGlyphOf33) {
    ASSERT_EQ(LOADFONT("dub8"), -1);
    EXPECT_TRUE(drawn("   ", 100, 100).empty());
    const auto bang = drawn("!", 100, 100);
    EXPECT_FALSE(bang.empty());
    EXPECT_EQ(drawn("\x80", 100, 100), bang);
}

TEST_F(Toolkit, TextIsNotDrawnWithoutALoadedFont) {
    FONTLOADED = 0;
    EXPECT_TRUE(drawn("ABC", 100, 100).empty());
}

TEST_F(Toolkit, LoadingTheSameFontTwiceReadsTheFileOnce) {
    ASSERT_EQ(LOADFONT("dub8"), -1);
    const uint32_t reads = FONTREADS;
    EXPECT_EQ(LOADFONT("dub8"), -1);
    EXPECT_EQ(LOADFONT("dub8 "), -1);  // the name ends at its first space
    EXPECT_EQ(LOADFONT(std::string("dub8\0xx", 7)), -1);
    EXPECT_EQ(FONTREADS, reads);
    EXPECT_EQ(LOADFONT("dub10"), -1);
    EXPECT_EQ(FONTREADS, reads + 1);
}

TEST_F(Toolkit, AMissingFontLeavesThePreviousOne) {
    ASSERT_EQ(LOADFONT("dub12b"), -1);
    const std::vector<uint8_t> area = FARRAY;
    const uint8_t height = FONTHEIGHT;
    EXPECT_EQ(LOADFONT("nosuch"), 0);
    EXPECT_EQ(GETCURRENTFONT(), "dub12b");
    EXPECT_EQ(FONTHEIGHT, height);
    EXPECT_EQ(FARRAY, area);
}

// A hand-made font file in a temporary folder: one 10-pixel-wide glyph for
// "A" (crossing a byte boundary), height 3, average width 4.
class HandMadeFont : public Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        dir_ =
            std::filesystem::temp_directory_path() / ("tavik_font_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::vector<uint8_t> file(192, 0);
        // Every code points at glyph 0 (width 0); "A" at glyph 1.
        std::vector<uint8_t> area = {0};
        const uint16_t a_off = uint16_t(area.size());
        area.insert(area.end(), {10, 0xC0, 0x40, 0x00, 0x00, 0x80, 0x40});
        file[(65 - 33) * 2] = uint8_t(a_off);
        file[190] = 3;
        file[191] = 4;
        file.insert(file.end(), area.begin(), area.end());
        file.insert(file.end(), {0xEE, 0xEE});
        std::ofstream(dir_ / "tiny.FNT", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), long(file.size()));
        std::ofstream(dir_ / "short.FNT", std::ios::binary).write("abc", 3);
        FONTPATH = pc::host_to_dos(dir_.string()) + "\\";
        ASSERT_EQ(LOADFONT("tiny"), -1);
        FONTLOADED = -1;
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        Toolkit::TearDown();
    }
    std::filesystem::path dir_;
};

TEST_F(HandMadeFont, GlyphBitsLandOnTheirPixels) {
    EXPECT_EQ(FONTHEIGHT, 3);
    EXPECT_EQ(AVEWIDTH, 4);
    EXPECT_EQ(FARRAY.size(), 8u);  // the two trailing bytes are not loaded
    // Row 0: pixels 0, 1 and 9; row 1: nothing; row 2: pixels 0 and 9.
    const std::vector<std::tuple<int, int, int>> plain = {
        {0, 0, 15}, {1, 0, 15}, {9, 0, 15}, {0, 2, 15}, {9, 2, 15}};
    EXPECT_EQ(drawn("A", 50, 77), plain);
    // A space advances by the average width, spacing follows each glyph.
    CHARSPACE = 3;
    auto two = drawn(" A A", 50, 77);
    ASSERT_EQ(two.size(), 10u);
    EXPECT_EQ(std::get<0>(two[0]), 4);
    EXPECT_EQ(std::get<0>(two[3]), 4 + 10 + 3 + 4);
}

TEST_F(HandMadeFont, EffectsDrawTheirCopiesInOrder) {
    SHADOWCOLOR = 3;
    RAISEDCOLOR = 1;
    struct Case {
        int16_t shadow, raised, bold;
        int x, y, colour;
    };
    // The pixel at glyph (9, 2) under each effect, and one neighbour that the
    // effect copy lights.
    const Case cases[] = {
        {0, 0, 0, 10, 3, 0},   // no copies
        {-1, 0, 0, 10, 3, 3},  // shadow down-right
        {0, -1, 0, 10, 3, 3},  // raised: down-right copy in the shadow colour
        {0, -1, 0, 8, 1, 1},   // raised: up-left copy in the raised colour
        {0, 0, -1, 8, 2, 15},  // bold: second copy one pixel left
        {0, 0, -1, 8, 0, 15}, {-1, -1, -1, 9, 2, 15},  // the text itself is drawn over its copies
    };
    for (const Case& c : cases) {
        SHADOW = c.shadow;
        RAISED = c.raised;
        BOLD = c.bold;
        pc::cls(0);
        DRAWTEXT("A", 50, 77, 0, 15);
        EXPECT_EQ(pc::point(77 + c.x, 50 + c.y), c.colour)
            << "shadow " << c.shadow << " raised " << c.raised << " bold " << c.bold;
    }
}

TEST_F(HandMadeFont, ATruncatedFileIsRefused) {
    EXPECT_EQ(LOADFONT("short"), 0);
    EXPECT_EQ(GETCURRENTFONT(), "tiny");
    EXPECT_EQ(FONTHEIGHT, 3);
}

TEST(Ascmid, CodesByOneBasedPosition) {
    struct Case {
        std::string text;
        int pos;
        int code;
    };
    const Case cases[] = {{"ABC", 1, 65},  {"ABC", 3, 67}, {"ABC", 4, -1},  {"ABC", 0, -1},
                          {"ABC", -2, -1}, {"", 1, -1},    {"\xC4", 1, 196}};
    for (const Case& c : cases)
        EXPECT_EQ(ASCMID(c.text, int16_t(c.pos)), c.code) << c.text << " " << c.pos;
}

TEST_F(Toolkit, BuiltInCharacterSetIsCodePage437) {
    // 196 is a full-width horizontal line on one row, 219 the full block,
    // 32 blank; letters are not blank.
    auto rows = [](int code) {
        return std::vector<uint8_t>(ROMFONT8X16 + code * 16, ROMFONT8X16 + code * 16 + 16);
    };
    const auto line = rows(196);
    EXPECT_EQ(std::count(line.begin(), line.end(), 0xFF), 1);
    EXPECT_EQ(std::count(line.begin(), line.end(), 0x00), 15);
    EXPECT_EQ(rows(219), std::vector<uint8_t>(16, 0xFF));
    EXPECT_EQ(rows(32), std::vector<uint8_t>(16, 0x00));
    for (int code : {65, 122, 48, 176, 177, 178, 220, 223, 179, 205})
        EXPECT_NE(rows(code), std::vector<uint8_t>(16, 0x00)) << code;
}

TEST_F(Toolkit, BuiltInTextSitsInEightPixelColumnsAndIsTransparent) {
    pc::cls(5);
    ROMTEXT("\xDB\xDB", 33, 3, 12);  // two full blocks from text column 3
    EXPECT_EQ(count_colour(16, 33, 31, 48, 12), 16 * 16);
    EXPECT_EQ(pc::point(15, 40), 5);
    EXPECT_EQ(pc::point(32, 40), 5);
    EXPECT_EQ(pc::point(20, 32), 5);
    EXPECT_EQ(pc::point(20, 49), 5);
    ROMTEXT(" ", 33, 10, 12);
    EXPECT_EQ(count_colour(72, 33, 79, 48, 5), 8 * 16);
}

class TextFont : public Toolkit, public ::testing::WithParamInterface<const char*> {};

// Ink rows and columns of one character drawn on a cleared screen.
struct Ink {
    int top = 9999, bottom = -1, left = 9999, right = -1;
};

Ink ink_of(const std::string& text) {
    pc::cls(0);
    DRAWTEXT(text, 100, 100, 0, 15);
    Ink k;
    for (int y = 80; y < 140; ++y)
        for (int x = 90; x < 160; ++x)
            if (pc::point(x, y) == 15) {
                k.top = std::min(k.top, y);
                k.bottom = std::max(k.bottom, y);
                k.left = std::min(k.left, x);
                k.right = std::max(k.right, x);
            }
    return k;
}

TEST_P(TextFont, GlyphsShareABaselineInsideTheCell) {
    ASSERT_EQ(LOADFONT(GetParam()), -1);
    FONTLOADED = -1;
    const Ink a = ink_of("a"), x = ink_of("x"), g = ink_of("g"), cap = ink_of("H"),
              bar = ink_of("|");
    EXPECT_EQ(a.bottom, x.bottom);
    EXPECT_EQ(cap.bottom, x.bottom);
    EXPECT_GT(g.bottom, x.bottom);  // descender
    EXPECT_LT(cap.top, x.top);      // capitals are taller than the x-height
    EXPECT_GE(bar.top, 100);        // everything inside the cell
    EXPECT_LT(bar.bottom, 100 + FONTHEIGHT);
    EXPECT_LT(g.bottom, 100 + FONTHEIGHT);
    const Ink i = ink_of("l");
    EXPECT_LE(i.right - i.left, 2);  // a narrow upright stroke
    EXPECT_GT(i.bottom - i.top, FONTHEIGHT / 2);
}

INSTANTIATE_TEST_SUITE_P(Latin, TextFont, ::testing::Values("dub8", "dub8b", "dub10", "dub12b"));

TEST_F(Toolkit, FontSizesSuitTheLayouts) {
    // Each cell is the font's nominal pixel size; capitals and descenders
    // keep their full height inside it (cap height and descender depth of
    // the 8-, 10- and 12-point faces).
    struct Case {
        const char* name;
        int height;
        int cap;
        int descender;
    };
    for (const Case c : {Case{"dub8", 11, 8, 2}, Case{"dub8b", 11, 8, 2}, Case{"dub10", 14, 11, 3},
                         Case{"dub12b", 17, 12, 4}}) {
        ASSERT_EQ(LOADFONT(c.name), -1);
        EXPECT_EQ(FONTHEIGHT, c.height) << c.name;
        FONTLOADED = -1;
        const Ink h = ink_of("H"), x = ink_of("x"), g = ink_of("g"), dollar = ink_of("$");
        EXPECT_EQ(h.bottom - h.top + 1, c.cap) << c.name;
        EXPECT_EQ(g.bottom - x.bottom, c.descender) << c.name;
        EXPECT_GE(h.top, 100) << c.name;
        EXPECT_EQ(g.bottom, 100 + FONTHEIGHT - 1) << c.name;  // descenders reach the last row
        // The dollar sign reaches above and below the capitals, inside the cell.
        EXPECT_GT(dollar.bottom, h.bottom) << c.name;
        EXPECT_GE(dollar.top, 100) << c.name;
        EXPECT_LT(dollar.bottom, 100 + FONTHEIGHT) << c.name;
    }
}
