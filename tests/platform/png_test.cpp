// The PNG encoder: its checksums against zlib's, its deflate streams through
// zlib's inflate, and whole files through libpng, pixel for pixel.
#include "platform/png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "pngfile.h"
#include "smalldisk.h"
#include "tempdir.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes noise(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (auto& v : b) v = static_cast<uint8_t>(gen());
    return b;
}

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Inflates a zlib stream with zlib; empty optional-like flag on failure.
bool inflate_all(const Bytes& z, size_t expected, Bytes& out) {
    out.assign(expected + 1, 0xEE);  // one spare byte: a longer result shows
    uLongf len = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &len, z.data(), static_cast<uLong>(z.size())) != Z_OK) return false;
    out.resize(len);
    return true;
}

struct Input {
    const char* name;
    std::function<Bytes()> make;
};

const std::vector<Input>& inputs() {
    static const std::vector<Input> table = {
        {"empty", [] { return Bytes{}; }},
        {"one byte", [] { return Bytes{0x5A}; }},
        {"check string", [] { return text("123456789"); }},
        {"two bytes",
         [] {
             return Bytes{7, 7};
         }},
        {"three equal",
         [] {
             return Bytes{9, 9, 9};
         }},
        {"Adler block less one", [] { return Bytes(5551, 0xFF); }},
        {"Adler block", [] { return Bytes(5552, 0xFF); }},
        {"Adler block and one", [] { return Bytes(5553, 0xFF); }},
        {"a flat screen", [] { return Bytes(481 * 321, 0x00); }},
        {"a megabyte of ones", [] { return Bytes(1 << 20, 0xFF); }},
        {"every run length",
         [] {
             // Runs of 1 to 300 equal bytes, each a new value: every length
             // code and extra-bit value, and matches cut at 258.
             Bytes b;
             for (int len = 1; len <= 300; ++len)
                 b.insert(b.end(), static_cast<size_t>(len), static_cast<uint8_t>(len));
             return b;
         }},
        {"rows repeating the row above",
         [] {
             Bytes row = noise(321, 1), b;
             for (int y = 0; y < 200; ++y) {
                 row[static_cast<size_t>(y) % row.size()] ^= 0x55;  // a little change in each row
                 b.insert(b.end(), row.begin(), row.end());
             }
             return b;
         }},
        {"repeat at the window's edge",
         [] {
             Bytes b = noise(32768, 2), c = b;
             b.insert(b.end(), c.begin(), c.end());  // distance exactly 32768
             return b;
         }},
        {"repeat just beyond the window",
         [] {
             Bytes b = noise(32769, 6), c = b;
             b.insert(b.end(), c.begin(), c.end());  // distance 32769: one too far
             return b;
         }},
        {"repeat beyond the window",
         [] {
             Bytes b = noise(40000, 3), c = b;
             b.insert(b.end(), c.begin(), c.end());  // distance 40000: may not be referenced
             return b;
         }},
        {"noise over several stored blocks", [] { return noise(200000, 4); }},
        {"noise of 65535", [] { return noise(65535, 5); }},
        {"text",
         [] {
             std::string s;
             for (int i = 0; i < 2000; ++i)
                 s += "Electric field E" + std::to_string(i % 37) + " at node " +
                      std::to_string(i) + "\n";
             return text(s);
         }},
    };
    return table;
}

TEST(PngChecksums, MatchZlibOnATableOfInputs) {
    for (const Input& in : inputs()) {
        const Bytes b = in.make();
        const uint8_t* p = b.data();
        const uInt n = static_cast<uInt>(b.size());
        EXPECT_EQ(pc::png::crc32(0, p, b.size()), ::crc32(0, p, n)) << in.name;
        EXPECT_EQ(pc::png::adler32(1, p, b.size()), ::adler32(1, p, n)) << in.name;
        // Continued over two pieces, as a chunk's type and data are.
        const size_t cut = b.size() / 3;
        EXPECT_EQ(pc::png::crc32(pc::png::crc32(0, p, cut), p + cut, b.size() - cut),
                  ::crc32(0, p, n))
            << in.name;
        EXPECT_EQ(pc::png::adler32(pc::png::adler32(1, p, cut), p + cut, b.size() - cut),
                  ::adler32(1, p, n))
            << in.name;
    }
    const Bytes check = text("123456789");
    EXPECT_EQ(pc::png::crc32(0, check.data(), check.size()),
              0xCBF43926u);  // the published check value
    const Bytes wiki = text("Wikipedia");
    EXPECT_EQ(pc::png::adler32(1, wiki.data(), wiki.size()), 0x11E60398u);
}

TEST(PngDeflate, ZlibInflatesEveryStreamToTheInput) {
    for (const Input& in : inputs()) {
        const Bytes b = in.make();
        const Bytes z = pc::png::zlib_compress(b.data(), b.size());
        Bytes back;
        ASSERT_TRUE(inflate_all(z, b.size(), back)) << in.name;
        EXPECT_TRUE(back == b) << in.name;
        // Never more than stored blocks cost: 5 bytes a block, 6 for the
        // zlib header and trailer.
        const size_t blocks = b.empty() ? 1 : (b.size() + 65534) / 65535;
        EXPECT_LE(z.size(), b.size() + 5 * blocks + 6) << in.name;
    }
}

TEST(PngDeflate, FlatAndRepeatingDataShrinks) {
    // Fixed codes spend 13 bits on each longest match of 258 bytes.
    const Bytes flat(481 * 321, 0x77);
    EXPECT_LT(pc::png::zlib_compress(flat.data(), flat.size()).size(), flat.size() / 150);
    // A row of noise repeated: each later row is one match of the row above.
    const Bytes row = noise(321, 9);
    Bytes rows;
    for (int y = 0; y < 100; ++y) rows.insert(rows.end(), row.begin(), row.end());
    EXPECT_LT(pc::png::zlib_compress(rows.data(), rows.size()).size(), 3 * row.size());
}

// --- whole files ------------------------------------------------------------------------------

pc::Rgb8 colour(int i) {
    // Sixteen distinct colours, none of them a default VGA one.
    return pc::Rgb8{static_cast<uint8_t>(16 * i + 3), static_cast<uint8_t>(255 - 13 * i),
                    static_cast<uint8_t>((i * 97) & 0xFF)};
}

struct Image {
    const char* name;
    int w, h;
    std::function<uint8_t(int x, int y)> pixel;
};

class PngFile : public ::testing::Test {
protected:
    testutil::TempDir dir;
    pc::Rgb8 palette[16];
    void SetUp() override {
        for (int i = 0; i < 16; ++i) palette[i] = colour(i);
    }
    // Encodes the image, reads it back through libpng and counts the pixels
    // that differ from the palette colours of the indices.
    void check(const Image& im) {
        Bytes idx(static_cast<size_t>(im.w) * im.h);
        for (int y = 0; y < im.h; ++y)
            for (int x = 0; x < im.w; ++x) idx[static_cast<size_t>(y) * im.w + x] = im.pixel(x, y);
        const Bytes png = pc::png::encode_indexed4(im.w, im.h, idx.data(), palette);
        const std::string path = dir.path() + "/image.png";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
        int w = 0, h = 0;
        Bytes rgb;
        ASSERT_TRUE(pc::read_png(path, w, h, rgb)) << im.name;
        ASSERT_EQ(w, im.w) << im.name;
        ASSERT_EQ(h, im.h) << im.name;
        int wrong = 0;
        for (size_t i = 0; i < idx.size(); ++i) {
            const pc::Rgb8 c = palette[idx[i] & 0x0F];
            wrong += rgb[3 * i] != c.r || rgb[3 * i + 1] != c.g || rgb[3 * i + 2] != c.b;
        }
        EXPECT_EQ(wrong, 0) << im.name;
        check_chunks(png, im);
    }
    // The chunk layout: signature, IHDR (4-bit palette), PLTE of the 16
    // colours, IDAT, IEND, each with the CRC zlib computes.
    void check_chunks(const Bytes& png, const Image& im) {
        const Bytes sig = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        ASSERT_TRUE(std::equal(sig.begin(), sig.end(), png.begin())) << im.name;
        auto be32 = [&](size_t at) {
            return (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) |
                   (uint32_t{png[at + 2]} << 8) | png[at + 3];
        };
        std::vector<std::string> types;
        size_t at = 8;
        while (at + 12 <= png.size()) {
            const uint32_t len = be32(at);
            ASSERT_LE(at + 12 + len, png.size()) << im.name;
            const std::string type(png.begin() + static_cast<long>(at) + 4,
                                   png.begin() + static_cast<long>(at) + 8);
            types.push_back(type);
            EXPECT_EQ(be32(at + 8 + len), ::crc32(0, &png[at + 4], len + 4))
                << im.name << " " << type;
            const uint8_t* data = &png[at + 8];
            if (type == "IHDR") {
                EXPECT_EQ(be32(at + 8), static_cast<uint32_t>(im.w));
                EXPECT_EQ(be32(at + 12), static_cast<uint32_t>(im.h));
                EXPECT_EQ(data[8], 4) << "bit depth";
                EXPECT_EQ(data[9], 3) << "palette colour type";
            }
            if (type == "PLTE") {
                ASSERT_EQ(len, 48u);
                for (int i = 0; i < 16; ++i) EXPECT_EQ(data[3 * i + 1], palette[i].g);
            }
            at += 12 + len;
        }
        EXPECT_EQ(at, png.size()) << im.name;
        EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"})) << im.name;
    }
};

TEST_F(PngFile, LibpngReadsThePixelsOfEveryImage) {
    std::mt19937 gen(11);
    Bytes rnd(640 * 480);
    for (auto& v : rnd) v = static_cast<uint8_t>(gen());  // high bits set too: they must be ignored
    const std::vector<Image> images = {
        {"one pixel", 1, 1, [](int, int) { return uint8_t{13}; }},
        {"odd width", 7, 3,
         [](int x, int y) { return static_cast<uint8_t>((x * 3 + y * 5) & 15); }},
        {"one column", 1, 9, [](int, int y) { return static_cast<uint8_t>(15 - y); }},
        {"one row", 33, 1, [](int x, int) { return static_cast<uint8_t>(x & 15); }},
        {"corner marks", 640, 480,
         [](int x, int y) {
             if (x < 3 && y < 2) return uint8_t{1};
             if (x == 639 && y == 479) return uint8_t{15};
             return static_cast<uint8_t>(x > y ? 4 : 9);
         }},
        {"all one colour", 640, 480, [](int, int) { return uint8_t{6}; }},
        {"noise", 640, 480, [&](int x, int y) { return rnd[static_cast<size_t>(y) * 640 + x]; }},
    };
    for (const Image& im : images) check(im);
}

TEST_F(PngFile, AFlatScreenIsSmallAndNoiseStaysBounded) {
    const Bytes flat(640 * 480, 0);
    EXPECT_LT(pc::png::encode_indexed4(640, 480, flat.data(), palette).size(), 1200u);
    const Bytes rnd = noise(640 * 480, 12);
    // 4 bits a pixel, stored: the raw rows (a filter byte and 320 bytes
    // each) plus the chunks and block headers.
    EXPECT_LT(pc::png::encode_indexed4(640, 480, rnd.data(), palette).size(), 480u * 321 + 200);
}

// --- the screen ---------------------------------------------------------------------------

class PngScreen : public ::testing::Test {
protected:
    testutil::TempDir dir;
    void SetUp() override {
        pc::reset_display();
        pc::graphics_mode();
    }
    void TearDown() override { pc::reset_display(); }
};

TEST_F(PngScreen, ShotShowsTheColoursThroughPaletteAndAttributeMap) {
    pc::set_palette(2, 1, 2, 62);
    pc::set_palette(11, 63, 31, 0);
    int16_t map[16];
    for (int i = 0; i < 16; ++i) map[i] = static_cast<int16_t>(i);
    map[3] = 11;  // attribute 3 shows register 11
    map[12] = 2;
    pc::set_attribute_map(map);
    pc::fill_box(0, 0, 639, 479, 7);
    pc::fill_box(10, 5, 300, 100, 3);
    pc::line(0, 479, 639, 0, 12);
    pc::circle(500, 300, 80, 2);
    pc::pset(639, 0, 1);
    const std::string path = dir.path() + "/screen.png";
    ASSERT_TRUE(pc::write_png(path));
    int w = 0, h = 0;
    Bytes rgb;
    ASSERT_TRUE(pc::read_png(path, w, h, rgb));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    EXPECT_TRUE(rgb == pc::rgb_image());
    const size_t at = 3 * (20 * 640 + 20);  // inside the box: register 11
    EXPECT_EQ(rgb[at], 255);
    EXPECT_EQ(rgb[at + 1], (31 * 255 + 31) / 63);
    // The same screen gives the same bytes.
    EXPECT_TRUE(pc::png::screen_png() == pc::png::screen_png());
    EXPECT_EQ(std::filesystem::file_size(path), pc::png::screen_png().size());
}

TEST_F(PngScreen, AFailedWriteKeepsTheOldFile) {
    const std::string path = dir.path() + "/keep.png";
    pc::fill_box(0, 0, 639, 479, 5);
    ASSERT_TRUE(pc::write_png(path));
    const auto before = std::filesystem::file_size(path);
    // The new picture cannot be written whole: a file-size limit below its
    // size makes the write fail part-way.
    pc::fill_box(0, 0, 639, 479, 9);
    pc::line(0, 0, 639, 479, 1);
    {
        smalldisk::SmallDisk disk(dir.path() + "/limited", 0, false);
        disk.fill(100);
        EXPECT_FALSE(pc::write_png(path));
        disk.unlimit();
    }
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".new-"), std::string::npos)
            << "temporary left: " << e.path();
    int w = 0, h = 0;
    Bytes rgb;
    ASSERT_TRUE(pc::read_png(path, w, h, rgb));
    EXPECT_EQ(std::filesystem::file_size(path), before);
    const pc::Rgb8 five = pc::attribute_rgb8(5);
    EXPECT_EQ(rgb[0], five.r);
    EXPECT_EQ(rgb[2], five.b);
    EXPECT_FALSE(pc::write_png(dir.path() + "/no/such/folder/x.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/no"));
}

}  // namespace
