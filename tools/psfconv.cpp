// Builds the toolkit's built-in 8 x 16 character set from a console font in
// PC Screen Font form (version 1 or 2, gzip-compressed or not, with its
// Unicode table) and writes it as a C++ source file defining
//   const uint8_t ROMFONT8X16[256 * 16]
// in code page 437 order. Block-drawing glyphs that the font lacks are
// synthesised; any other missing character stays blank (and is listed on
// standard error).
//
// Usage: modalis_psfconv FONT.psf.gz OUT.cpp
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

[[noreturn]] void die(const std::string& why) {
    std::fprintf(stderr, "modalis_psfconv: %s\n", why.c_str());
    std::exit(1);
}

// Unicode code points of code page 437: codes 0..31 (0 shown blank, the rest
// the display adapter's graphic symbols) and 128..255; 32..126 are ASCII and
// 127 is the house symbol.
const uint16_t CP437_LOW[32] = {0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
const uint16_t CP437_HIGH[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

uint32_t cp437(int code) {
    if (code < 32) return CP437_LOW[code];
    if (code < 127) return uint32_t(code);
    if (code == 127) return 0x2302;
    return CP437_HIGH[code - 128];
}

std::vector<uint8_t> read_gz(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) die("cannot open " + path);
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
    gzclose(f);
    if (n < 0) die("cannot read " + path);
    return data;
}

uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    if (at + 4 > d.size()) die("truncated font");
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
           uint32_t(d[at + 3]) << 24;
}

// Decodes one UTF-8 sequence at `i`; advances i.
uint32_t utf8(const std::vector<uint8_t>& d, size_t& i) {
    uint8_t b = d[i++];
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3 ? b & 7u : extra == 2 ? b & 15u : extra == 1 ? b & 31u : b;
    while (extra-- > 0 && i < d.size()) cp = cp << 6 | (d[i++] & 63u);
    return cp;
}

struct Font {
    int height = 0;
    size_t count = 0;
    std::vector<uint8_t> glyphs;         // count * height bytes (8 pixels wide)
    std::map<uint32_t, size_t> unicode;  // code point -> glyph index (first wins)
};

Font parse(const std::vector<uint8_t>& d) {
    Font f;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        const int mode = d[2];
        f.height = d[3];
        f.count = (mode & 1) ? 512 : 256;
        const size_t start = 4, end = start + f.count * f.height;
        if (end > d.size()) die("truncated font");
        f.glyphs.assign(d.begin() + start, d.begin() + end);
        if (mode & 6) {
            size_t i = end, glyph = 0;
            bool in_sequence = false;
            while (i + 1 < d.size() && glyph < f.count) {
                const uint16_t u = uint16_t(d[i] | d[i + 1] << 8);
                i += 2;
                if (u == 0xFFFF) {
                    ++glyph;
                    in_sequence = false;
                } else if (u == 0xFFFE) {
                    in_sequence = true;
                } else if (!in_sequence) {
                    f.unicode.emplace(u, glyph);
                }
            }
        }
    } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572u) {
        const uint32_t header = le32(d, 8), flags = le32(d, 12), count = le32(d, 16),
                       bytes = le32(d, 20), height = le32(d, 24), width = le32(d, 28);
        if (width > 8 || bytes != height) die("only 8-pixel-wide fonts are supported");
        f.height = int(height);
        f.count = count;
        const size_t end = header + size_t(count) * bytes;
        if (end > d.size()) die("truncated font");
        f.glyphs.assign(d.begin() + header, d.begin() + end);
        if (flags & 1) {
            size_t i = end, glyph = 0;
            bool in_sequence = false;
            while (i < d.size() && glyph < f.count) {
                if (d[i] == 0xFF) {
                    ++i;
                    ++glyph;
                    in_sequence = false;
                } else if (d[i] == 0xFE) {
                    ++i;
                    in_sequence = true;
                } else {
                    const uint32_t cp = utf8(d, i);
                    if (!in_sequence) f.unicode.emplace(cp, glyph);
                }
            }
        }
    } else {
        die("not a PC Screen Font");
    }
    if (f.height != 16) die("the font must be 16 rows high");
    return f;
}

// The shade and half-block glyphs of code page 437, drawn by rule when the
// font has none: 176..178 light, medium and dark shade, 219 full block,
// 220 lower half, 221 left half, 222 right half, 223 upper half.
bool synthesise(int code, uint8_t rows[16]) {
    for (int r = 0; r < 16; ++r) {
        uint8_t v;
        switch (code) {
            case 176:
                v = (r % 2) ? 0x22 : 0x88;
                break;
            case 177:
                v = (r % 2) ? 0x55 : 0xAA;
                break;
            case 178:
                v = (r % 2) ? 0xDD : 0x77;
                break;
            case 219:
                v = 0xFF;
                break;
            case 220:
                v = r >= 8 ? 0xFF : 0x00;
                break;
            case 221:
                v = 0xF0;
                break;
            case 222:
                v = 0x0F;
                break;
            case 223:
                v = r < 8 ? 0xFF : 0x00;
                break;
            case 254:
                v = (r >= 4 && r < 12) ? 0x7E : 0x00;
                break;
            default:
                return false;
        }
        rows[r] = v;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) die("usage: modalis_psfconv FONT.psf.gz OUT.cpp");
    const Font font = parse(read_gz(argv[1]));
    uint8_t table[256][16] = {};
    std::string blank;
    for (int code = 1; code < 256; ++code) {
        const uint32_t cp = cp437(code);
        auto it = font.unicode.find(cp);
        if (it == font.unicode.end() && cp == 0x00A0) it = font.unicode.find(0x20);
        if (it != font.unicode.end() && it->second < font.count) {
            for (int r = 0; r < 16; ++r) table[code][r] = font.glyphs[it->second * 16 + r];
        } else if (!synthesise(code, table[code])) {
            blank.push_back(' ');
            blank.append(std::to_string(code));
        }
    }
    if (!blank.empty())
        std::fprintf(stderr, "modalis_psfconv: codes without a glyph, left blank:%s\n",
                     blank.c_str());

    std::ofstream out(argv[2], std::ios::trunc);
    out << "// Generated at build time from " << argv[1] << "; do not edit.\n"
        << "#include <cstdint>\n\n"
        << "extern const uint8_t ROMFONT8X16[256 * 16];\n"
        << "const uint8_t ROMFONT8X16[256 * 16] = {\n";
    char buf[16];
    for (int code = 0; code < 256; ++code) {
        out << "   ";
        for (int r = 0; r < 16; ++r) {
            std::snprintf(buf, sizeof buf, " 0x%02X,", table[code][r]);
            out << buf;
        }
        out << "  // " << code << "\n";
    }
    out << "};\n";
    if (!out) die("cannot write output");
    return 0;
}
