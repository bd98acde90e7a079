// Screenshots: the screen as a 4-bit palette PNG, written by the program's
// own encoder. Screens are large flat areas and rows that repeat the row
// above, so a greedy LZ77 matcher with the fixed Huffman codes of deflate
// already shrinks one to a few kilobytes; the dynamic codes a general
// compressor builds would gain little here for much more code.
#include "platform/png.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/runerror.h"
#include "files/filesys.h"
#include "platform/framebufferstate.h"

namespace pc::png {
namespace {

// --- checksums -------------------------------------------------------------------------------

constexpr std::array<uint32_t, 256> make_crc_table() {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}
constexpr std::array<uint32_t, 256> CRC_TABLE = make_crc_table();

// --- deflate ---------------------------------------------------------------------------------

// Deflate's bit order: fields are packed from the least significant bit of
// each byte; Huffman codes go most significant bit first, so they are
// reversed before packing.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void bits(uint32_t value, int count) {  // count <= 16
        acc_ |= value << fill_;
        fill_ += count;
        while (fill_ >= 8) {
            out_.push_back(static_cast<uint8_t>(acc_));
            acc_ >>= 8;
            fill_ -= 8;
        }
    }
    void code(uint32_t code, int length) {
        uint32_t r = 0;
        for (int i = 0; i < length; ++i) r |= ((code >> i) & 1u) << (length - 1 - i);
        bits(r, length);
    }
    void align() {
        if (fill_ > 0) bits(0, 8 - fill_);
    }

private:
    std::vector<uint8_t>& out_;
    uint32_t acc_ = 0;
    int fill_ = 0;
};

// The fixed literal/length code (RFC 1951, 3.2.6).
void put_symbol(BitWriter& w, int s) {
    if (s < 144)
        w.code(0x30 + s, 8);
    else if (s < 256)
        w.code(0x190 + (s - 144), 9);
    else if (s < 280)
        w.code(s - 256, 7);
    else
        w.code(0xC0 + (s - 280), 8);
}

constexpr int MIN_MATCH = 3;
constexpr int MAX_MATCH = 258;
constexpr size_t WINDOW = 32768;
constexpr int MAX_CHAIN = 16;  // candidates tried per position
constexpr int HASH_BITS = 15;

constexpr uint16_t LEN_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t LEN_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t DIST_BASE[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t DIST_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void put_match(BitWriter& w, int length, int distance) {
    int i = 28;
    while (LEN_BASE[i] > length) --i;
    put_symbol(w, 257 + i);
    w.bits(static_cast<uint32_t>(length - LEN_BASE[i]), LEN_EXTRA[i]);
    int j = 29;
    while (DIST_BASE[j] > distance) --j;
    w.code(static_cast<uint32_t>(j), 5);
    w.bits(static_cast<uint32_t>(distance - DIST_BASE[j]), DIST_EXTRA[j]);
}

uint32_t hash3(const uint8_t* p) {
    const uint32_t v = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    return (v * 2654435761u) >> (32 - HASH_BITS);
}

// One final block with the fixed codes over greedy matches: at each position
// the longest match among the most recent MAX_CHAIN earlier positions with
// the same three-byte hash, within the 32 KiB window.
void deflate_fixed(const uint8_t* d, size_t n, std::vector<uint8_t>& out) {
    BitWriter w(out);
    w.bits(1, 1);  // final block
    w.bits(1, 2);  // fixed Huffman codes
    std::vector<int32_t> head(size_t{1} << HASH_BITS, -1);
    std::vector<int32_t> prev(n, -1);
    auto insert = [&](size_t at) {
        if (at + MIN_MATCH > n) return;
        const uint32_t h = hash3(d + at);
        prev[at] = head[h];
        head[h] = static_cast<int32_t>(at);
    };
    size_t i = 0;
    while (i < n) {
        int best = 0;
        size_t best_dist = 0;
        if (i + MIN_MATCH <= n) {
            const int limit = static_cast<int>(std::min<size_t>(MAX_MATCH, n - i));
            int chain = 0;
            for (int32_t c = head[hash3(d + i)];
                 c >= 0 && i - static_cast<size_t>(c) <= WINDOW && chain < MAX_CHAIN;
                 c = prev[static_cast<size_t>(c)], ++chain) {
                const uint8_t* a = d + c;
                const uint8_t* b = d + i;
                if (a[best] != b[best]) continue;  // cannot be longer than the best so far
                int len = 0;
                while (len < limit && a[len] == b[len]) ++len;
                if (len > best) {
                    best = len;
                    best_dist = i - static_cast<size_t>(c);
                    if (len == limit) break;
                }
            }
        }
        if (best >= MIN_MATCH) {
            put_match(w, best, static_cast<int>(best_dist));
            for (int k = 0; k < best; ++k) insert(i + static_cast<size_t>(k));
            i += static_cast<size_t>(best);
        } else {
            put_symbol(w, d[i]);
            insert(i);
            ++i;
        }
    }
    put_symbol(w, 256);  // end of block
    w.align();
}

// Stored blocks of at most 65535 bytes: the bound for data that does not
// compress (noise), at 5 bytes per block above the data itself.
void deflate_stored(const uint8_t* d, size_t n, std::vector<uint8_t>& out) {
    size_t at = 0;
    do {
        const size_t len = std::min<size_t>(65535, n - at);
        out.push_back(at + len == n ? 1 : 0);  // BFINAL, BTYPE 00, padded to the byte
        out.push_back(static_cast<uint8_t>(len));
        out.push_back(static_cast<uint8_t>(len >> 8));
        out.push_back(static_cast<uint8_t>(~len));
        out.push_back(static_cast<uint8_t>(~len >> 8));
        out.insert(out.end(), d + at, d + at + len);
        at += len;
    } while (at < n);
}

void put_be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void put_chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    put_be32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_be32(out, crc32(0, out.data() + start, out.size() - start));
}

}  // namespace

uint32_t crc32(uint32_t crc, const uint8_t* data, size_t n) {
    uint32_t c = ~crc;
    for (size_t i = 0; i < n; ++i) c = CRC_TABLE[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return ~c;
}

uint32_t adler32(uint32_t adler, const uint8_t* data, size_t n) {
    constexpr uint32_t MOD = 65521;
    // 5552 is the most bytes whose sums cannot overflow 32 bits before the
    // reduction (RFC 1950's NMAX).
    constexpr size_t NMAX = 5552;
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    while (n > 0) {
        const size_t k = std::min(n, NMAX);
        for (size_t i = 0; i < k; ++i) {
            a += data[i];
            b += a;
        }
        a %= MOD;
        b %= MOD;
        data += k;
        n -= k;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> zlib_compress(const uint8_t* data, size_t n) {
    std::vector<uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window, check bits
    deflate_fixed(data, n, out);
    const size_t blocks = std::max<size_t>(1, (n + 65534) / 65535);
    if (out.size() - 2 > n + 5 * blocks) {
        out.resize(2);
        deflate_stored(data, n, out);
    }
    put_be32(out, adler32(1, data, n));
    return out;
}

std::vector<uint8_t> encode_indexed4(int width, int height, const uint8_t* indices,
                                     const Rgb8 palette[16]) {
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    const size_t rowbytes =
        1 + (w + 1) / 2;  // filter type, then two pixels a byte, the left one high
    std::vector<uint8_t> raw(rowbytes * h, 0);
    for (size_t y = 0; y < h; ++y) {
        uint8_t* row = &raw[y * rowbytes + 1];
        const uint8_t* src = indices + y * w;
        for (size_t x = 0; x < w; ++x)
            row[x / 2] |= static_cast<uint8_t>((src[x] & 0x0F) << (x % 2 ? 0 : 4));
    }
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put_be32(ihdr, static_cast<uint32_t>(width));
    put_be32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(),
                {4, 3, 0, 0, 0});  // 4 bits, palette; deflate, adaptive filters, no interlace
    put_chunk(out, "IHDR", ihdr);
    std::vector<uint8_t> plte;
    for (int i = 0; i < 16; ++i)
        plte.insert(plte.end(), {palette[i].r, palette[i].g, palette[i].b});
    put_chunk(out, "PLTE", plte);
    put_chunk(out, "IDAT", zlib_compress(raw.data(), raw.size()));
    put_chunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> screen_png() {
    Rgb8 palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = attribute_rgb8(i);
    return encode_indexed4(SCREEN_W, SCREEN_H, detail::FRAMEBUF, palette);
}

}  // namespace pc::png

namespace pc {

// Written as every output is (files/saving.cpp): beside the target and put
// in its place only when complete, through a link to the file it names,
// directly to a device.
bool write_png(const std::string& path) {
    std::string why;
    return write_png(path, why);
}

bool write_png(const std::string& path, std::string& why) {
    const std::vector<uint8_t> bytes = png::screen_png();
    detail::OutputFile f;
    errno = 0;  // what a failed call leaves here is the reason
    try {
        f = detail::open_output(path, path);
        detail::write_output(f, bytes.data(), bytes.size(), path);
        detail::end_output(f, path);
    } catch (const RunError& e) {
        const int err = errno;
        detail::drop_output(f);
        if (err != 0) {
            why = std::strerror(err);
        } else {
            // A refusal of the writer's own: what follows the file's name in
            // its message ("... /tmp/x is a directory"), else the error's name.
            const std::string what = e.what();
            const size_t at = what.rfind(path);
            why = at != std::string::npos && at + path.size() + 1 < what.size()
                      ? what.substr(at + path.size() + 1)
                      : std::string(rterr::describe(e.code()));
        }
        return false;
    }
    return true;
}

}  // namespace pc
