// The animated GIF writer, read back through giflib's decoder: every frame
// pixel for pixel in the colours of the palette, the delay, the loop.
#include "platform/gif.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/runerror.h"
#include "giffile.h"
#include "platform/framebuffer.h"
#include "tempdir.h"

namespace {

// Writes to one fixed name, so a second call with the same directory replaces the first file. The
// stream is a temporary, destroyed at the end of its statement, so the bytes are flushed before
// the path is returned.
std::string store(const testutil::TempDir& dir, const std::vector<uint8_t>& bytes) {
    const std::string path = dir.path() + "/a.gif";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Red alone tells the 16 entries apart: it climbs from 0 to 255 in steps of 17, so a wrong index
// cannot pass as the right colour.
void palette16(pc::Rgb8 pal[16]) {
    for (int i = 0; i < 16; ++i)
        pal[i] = pc::Rgb8{static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i * 13),
                          static_cast<uint8_t>(i * 5)};
}

TEST(Gif, FramesReadBackPixelForPixelWithDelayAndLoop) {
    const int w = 37, h = 11;  // odd sizes: no row padding hides a fault
    pc::Rgb8 pal[16];
    palette16(pal);
    std::mt19937 gen(7);
    std::vector<pc::gif::Frame> frames(3, pc::gif::Frame(static_cast<size_t>(w * h)));
    for (auto& f : frames)
        for (auto& v : f) v = static_cast<uint8_t>(gen() & 0xFF);  // high bits must be ignored
    testutil::TempDir dir;
    pc::GifFile g;
    ASSERT_TRUE(pc::read_gif(store(dir, pc::gif::encode_animation(w, h, frames, pal, 8)), g));
    EXPECT_EQ(g.width, w);
    EXPECT_EQ(g.height, h);
    // Must hold before the loop below, which indexes by the frames put in.
    ASSERT_EQ(g.rgb.size(), frames.size());
    EXPECT_EQ(g.loops, 0) << "loops for ever";
    for (size_t k = 0; k < frames.size(); ++k) {
        EXPECT_EQ(g.delays[k], 8);
        std::vector<uint8_t> expect;
        for (uint8_t v : frames[k]) {
            // Only the low four bits pick the colour: 0x3A selects entry 10, which is (170, 125,
            // 50).
            const pc::Rgb8 c = pal[v & 0x0F];
            expect.insert(expect.end(), {c.r, c.g, c.b});
        }
        EXPECT_EQ(g.rgb[k], expect) << "frame " << k;
    }
}

TEST(Gif, RefusesFramesThatDoNotFit) {
    pc::Rgb8 pal[16];
    palette16(pal);
    const std::vector<pc::gif::Frame> none;
    // A 4 by 3 frame needs 12 bytes; only the second one is short, so checking the first is not
    // enough.
    const std::vector<pc::gif::Frame> odd = {pc::gif::Frame(12), pc::gif::Frame(11)};
    EXPECT_THROW(pc::gif::encode_animation(4, 3, none, pal, 5), RunError);
    EXPECT_THROW(pc::gif::encode_animation(4, 3, odd, pal, 5), RunError);
    // The empty frame matches 0 * 3 pixels, so the zero width itself must be refused.
    EXPECT_THROW(pc::gif::encode_animation(0, 3, {pc::gif::Frame()}, pal, 5), RunError);
}

TEST(Gif, EachFrameReachesTheSinkAsItIsAddedAndWhatTheSinkRaisesComesBack) {
    // A long animation is never held whole: the bytes of a frame are handed
    // on before the next frame is added, and they make the same file.
    const int w = 64, h = 48;
    pc::Rgb8 pal[16];
    palette16(pal);
    std::mt19937 gen(11);
    std::vector<pc::gif::Frame> frames(4, pc::gif::Frame(static_cast<size_t>(w * h)));
    for (auto& f : frames)
        for (auto& v : f) v = static_cast<uint8_t>(gen() & 0x0F);
    std::vector<uint8_t> out;
    pc::gif::Animation a(w, h, pal, 8,
                         [&](const uint8_t* b, size_t n) { out.insert(out.end(), b, b + n); });
    size_t before = out.size();
    for (const auto& f : frames) {
        a.add(f.data());
        EXPECT_GT(out.size(), before + static_cast<size_t>(w * h) / 4)
            << "a noisy frame's bytes are out before the next one";
        before = out.size();
    }
    a.finish();
    EXPECT_EQ(out, pc::gif::encode_animation(w, h, frames, pal, 8));

    // A sink that fails (a full disk) fails the call that fed it, with its
    // own error, through the encoder.
    for (int room : {0, 3, 40, 100}) {
        SCOPED_TRACE(room);
        int calls = 0;
        try {
            pc::gif::Animation full(w, h, pal, 8, [&](const uint8_t*, size_t) {
                if (++calls > room) raise_error(rterr::DISK_FULL, "a.gif");
            });
            for (const auto& f : frames) full.add(f.data());
            full.finish();
            ADD_FAILURE() << "the sink's error was lost";
        } catch (const RunError& e) {
            EXPECT_EQ(e.code(), rterr::DISK_FULL);
        }
    }
}

TEST(Gif, ScreenFrameIsTheFramebuffer) {
    pc::reset_display();
    pc::graphics_mode();
    pc::fill_box(10, 20, 30, 40, 9);
    const pc::gif::Frame f = pc::gif::screen_frame();
    ASSERT_EQ(f.size(), static_cast<size_t>(pc::SCREEN_W * pc::SCREEN_H));
    // Row 25, column 15 lies in the box; with the axes swapped it would fall outside.
    EXPECT_EQ(f[static_cast<size_t>(25 * pc::SCREEN_W + 15)], 9);
    EXPECT_EQ(f[0], 0);
    pc::text_mode();
}

}  // namespace
