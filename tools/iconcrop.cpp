// Build tool: cuts a square out of a screenshot and scales it to an icon.
//
//   modalis_iconcrop IN.png OUT.png LEFT TOP SIDE SIZE
//
// IN is a PNG without interlace: 8-bit RGB or RGBA, or a palette image of
// 1, 2, 4 or 8 bits a pixel (the program's screenshots are 4-bit palette); the square of SIDE
// pixels at (LEFT, TOP) is averaged down (or repeated up) to SIZE x SIZE and written as an RGB PNG.
// Each output pixel is the mean of the source pixels whose index range
// [floor(i SIDE / SIZE), floor((i + 1) SIDE / SIZE)) it covers.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "modalis_iconcrop: %s\n", why.c_str());
    std::exit(1);
}

// Each byte is widened before its shift, so a first byte of 0x80 or more never lands in the sign
// bit of an int.
uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Pixels run row by row from the top left with no padding, so pixel (x, y) starts at rgb[(y * w +
// x) * 3].
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;  // w * h * 3
};

// Walks the chunks to gather header, palette and compressed data, then inflates everything at
// once, undoes the row filters and expands each row to RGB. Any input it cannot handle ends the
// program through fail().
Image decode(const std::vector<uint8_t>& f) {
    static const uint8_t sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (f.size() < 8 || std::memcmp(f.data(), sig, 8) != 0) fail("not a PNG file");
    Image im;
    int ctype = -1, depth = 8;
    std::vector<uint8_t> idat, palette;
    // The 12 bytes are a chunk's length, type and CRC; requiring them here also keeps the unsigned
    // subtraction in the length check from wrapping.
    for (size_t pos = 8; pos + 12 <= f.size();) {
        const uint32_t n = be32(&f[pos]);
        if (n > f.size() - pos - 12) fail("truncated chunk");
        const std::string type(reinterpret_cast<const char*>(&f[pos + 4]), 4);
        const uint8_t* c = &f[pos + 8];
        if (type == "IHDR") {
            if (n < 13) fail("short header");
            im.w = static_cast<int>(be32(c));
            im.h = static_cast<int>(be32(c + 4));
            depth = c[8];
            ctype = c[9];
            const bool palette_ok =
                ctype == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8);
            if (c[12] != 0 || !(palette_ok || ((ctype == 2 || ctype == 6) && depth == 8)))
                fail("only 8-bit RGB or RGBA, or palette PNG, without interlace");
            // Dimensions of 2^31 or more turn negative in the cast and are caught here too. The
            // upper limit bounds the buffers sized from them below.
            if (im.w <= 0 || im.h <= 0 || im.w > 8192 || im.h > 8192)
                fail("image size out of range");
        } else if (type == "PLTE") {
            palette.assign(c, c + n);
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so the pieces are joined in
            // file order before inflating.
            idat.insert(idat.end(), c, c + n);
        } else if (type == "IEND") {
            break;
        }
        pos += 12 + n;
    }
    if (ctype < 0) fail("no header");
    // Distance in bytes to the matching byte of the pixel on the left, as the row filters use it;
    // it stays 1 for palette images even when several pixels share a byte.
    const int bpp = ctype == 2 ? 3 : ctype == 6 ? 4 : 1;
    // Packed rows are rounded up to whole bytes: 5 pixels of 4 bits take (20 + 7) / 8 = 3 bytes.
    const size_t stride =
        ctype == 3 ? (static_cast<size_t>(im.w) * depth + 7) / 8 : static_cast<size_t>(im.w) * bpp;
    // Every row is preceded by one filter byte, and the inflated length must match this size
    // exactly.
    std::vector<uint8_t> raw((stride + 1) * im.h);
    uLongf len = raw.size();
    if (uncompress(raw.data(), &len, idat.data(), idat.size()) != Z_OK || len != raw.size())
        fail("bad image data");
    // The row above the first one counts as zeros.
    std::vector<uint8_t> prev(stride, 0), line(stride);
    im.rgb.resize(static_cast<size_t>(im.w) * im.h * 3);
    for (int y = 0; y < im.h; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        std::memcpy(line.data(), &raw[y * (stride + 1) + 1], stride);
        for (size_t i = 0; i < stride; ++i) {
            // a is the byte to the left, b the one above, c the one above left. a comes from line,
            // which already holds restored values there, so the bytes must be processed left to
            // right.
            const int a = i >= size_t(bpp) ? line[i - bpp] : 0, b = prev[i],
                      c = i >= size_t(bpp) ? prev[i - bpp] : 0;
            int add = 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    add = a;
                    break;
                case 2:
                    add = b;
                    break;
                case 3:
                    add = (a + b) / 2;
                    break;
                case 4: {
                    // Picks the neighbour nearest to a + b - c, ties going to a, then b. With a =
                    // 10, b = 20, c = 15 the estimate is 15, the distances are 5, 5 and 0, and c
                    // is taken.
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                              pc = std::abs(p - c);
                    add = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                    break;
                }
                default:
                    fail("bad row filter");
            }
            // The sum wraps modulo 256, as the filters require.
            line[i] = static_cast<uint8_t>(line[i] + add);
        }
        for (int x = 0; x < im.w; ++x) {
            uint8_t* out = &im.rgb[(static_cast<size_t>(y) * im.w + x) * 3];
            if (ctype == 3) {
                // The leftmost pixel sits in the highest bits. At depth 4, x = 5 reads byte 2 with
                // shift 8 - 4 * 2 = 0, the low half.
                const int per = 8 / depth, shift = 8 - depth * (x % per + 1);
                const size_t k = size_t((line[x / per] >> shift) & ((1 << depth) - 1)) * 3;
                if (k + 3 > palette.size()) fail("colour outside the palette");
                std::memcpy(out, &palette[k], 3);
            } else {
                // Copies three bytes of the pixel, so the alpha of an RGBA image is dropped.
                std::memcpy(out, &line[size_t(x) * bpp], 3);
            }
        }
        prev = line;
    }
    return im;
}

// Appends one chunk; type must have four characters. The length counts the data alone, while the
// CRC covers type and data, hence start is taken after the length.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    const uint32_t n = static_cast<uint32_t>(data.size());
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(n >> s));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, &out[start], static_cast<uInt>(out.size() - start)));
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(crc >> s));
}

std::vector<uint8_t> encode(const Image& im) {
    std::vector<uint8_t> out = {137, 80, 78, 71, 13, 10, 26, 10};
    std::vector<uint8_t> hdr;
    for (uint32_t v : {uint32_t(im.w), uint32_t(im.h)})
        for (int s = 24; s >= 0; s -= 8) hdr.push_back(static_cast<uint8_t>(v >> s));
    // Bit depth 8, colour type 2 (RGB), then default compression and filter methods and no
    // interlace.
    hdr.insert(hdr.end(), {8, 2, 0, 0, 0});
    chunk(out, "IHDR", hdr);
    std::vector<uint8_t> raw;
    for (int y = 0; y < im.h; ++y) {
        // Filter type 0: the row is stored as it is.
        raw.push_back(0);
        const auto* row = &im.rgb[static_cast<size_t>(y) * im.w * 3];
        raw.insert(raw.end(), row, row + im.w * 3);
    }
    // len goes in as the worst-case size and comes back as the size really used, to which z is
    // then cut.
    uLongf len = compressBound(raw.size());
    std::vector<uint8_t> z(len);
    if (compress2(z.data(), &len, raw.data(), raw.size(), 9) != Z_OK) fail("cannot compress");
    z.resize(len);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

// Accepts a whole decimal argument from 0 to 8192; empty text and trailing characters are refused.
// The limit keeps products such as (j + 1) * side in main within an int.
int number(const char* s) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!*s || *end || v < 0 || v > 8192) fail(std::string("bad number ") + s);
    return static_cast<int>(v);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) fail("usage: modalis_iconcrop IN.png OUT.png LEFT TOP SIDE SIZE");
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) fail(std::string("cannot read ") + argv[1]);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    const Image src = decode(file);
    const int left = number(argv[3]), top = number(argv[4]), side = number(argv[5]),
              size = number(argv[6]);
    if (side < 1 || size < 1 || left + side > src.w || top + side > src.h)
        fail("square outside the image");
    Image out;
    out.w = out.h = size;
    out.rgb.resize(static_cast<size_t>(size) * size * 3);
    for (int j = 0; j < size; ++j) {
        // When enlarging, the range can be empty, so it is stretched to one source row: side 2 to
        // size 4 gives rows 0, 0, 1, 1. Shrinking side 3 to size 2 gives row 0, then rows 1 and 2.
        const int y0 = j * side / size, y1 = std::max(y0 + 1, (j + 1) * side / size);
        for (int i = 0; i < size; ++i) {
            const int x0 = i * side / size, x1 = std::max(x0 + 1, (i + 1) * side / size);
            for (int ch = 0; ch < 3; ++ch) {
                long sum = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        sum +=
                            src.rgb[((static_cast<size_t>(top + y)) * src.w + left + x) * 3 + ch];
                const long n = long(y1 - y0) * (x1 - x0);
                // Adding half of n rounds to nearest: a sum of 7 over 4 pixels gives (7 + 2) / 4 =
                // 2.
                out.rgb[(static_cast<size_t>(j) * size + i) * 3 + ch] =
                    static_cast<uint8_t>((sum + n / 2) / n);
            }
        }
    }
    const std::vector<uint8_t> png = encode(out);
    std::ofstream o(argv[2], std::ios::binary);
    o.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!o) fail(std::string("cannot write ") + argv[2]);
    return 0;
}
