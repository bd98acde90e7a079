// The display stand-in's primitives, the screenshot, the headless poll and
// the directory search: the costs every screen redraw and every event loop
// iteration pays.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "files/files.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "platform/png.h"

namespace {

// Each drawing benchmark starts here, so that no pixels or mode left by an earlier one affect its
// timing.
void screen() {
    pc::reset_display();
    pc::graphics_mode();
}

void BM_LineDotted(benchmark::State& st) {
    screen();
    int i = 0;
    for (auto _ : st) {
        // The end points sweep all rows in opposite directions: i = 0 gives the falling diagonal
        // (0, 0) to (639, 479), i = 479 the rising one.
        pc::line(0, i % 480, 639, 479 - i % 480, i & 15, 0xAAAA);
        ++i;
    }
    benchmark::DoNotOptimize(pc::framebuffer());
}
BENCHMARK(BM_LineDotted);

void BM_LineFarOffScreen(benchmark::State& st) {
    screen();
    // The line climbs 520 rows over two million columns, so on the screen it is nearly flat at row
    // 240. Only about 640 of its pixels are visible, and the time shows what the rest cost.
    for (auto _ : st) pc::line(-1000000, -20, 1000000, 500, 3);
    benchmark::DoNotOptimize(pc::framebuffer());
}
BENCHMARK(BM_LineFarOffScreen);

void BM_FillBoxFullScreen(benchmark::State& st) {
    screen();
    int c = 0;
    for (auto _ : st) pc::fill_box(0, 0, 639, 479, ++c & 15);
    benchmark::DoNotOptimize(pc::framebuffer());
}
BENCHMARK(BM_FillBoxFullScreen);

void BM_Arc(benchmark::State& st) {
    screen();
    const int r = static_cast<int>(st.range(0));
    for (auto _ : st) pc::arc(320, 240, r, 5, 0.3, 0.3 + std::numbers::pi, 0.8);
    benchmark::DoNotOptimize(pc::framebuffer());
}
BENCHMARK(BM_Arc)->Arg(20)->Arg(200);

void BM_PaintRing(benchmark::State& st) {
    screen();
    pc::circle(320, 240, 200, 15);
    pc::circle(320, 240, 100, 15);
    int c = 1;
    for (auto _ : st) {
        // The seed (320, 90) lies 150 above the centre, between the radii 100 and 200. The colour
        // runs 1 to 14 and back to 1: it never equals the border colour 15, which would erase the
        // ring's edges for later passes, and it differs from the last fill, so there is always
        // something to repaint.
        pc::paint(320, 240 - 150, c, 15);  // the ring between the circles
        c = c % 14 + 1;
    }
    benchmark::DoNotOptimize(pc::framebuffer());
}
BENCHMARK(BM_PaintRing);

void BM_SaveRestoreDialogArea(benchmark::State& st) {
    screen();
    for (auto _ : st) {
        const pc::ScreenArea a = pc::save_area(8, 8, 629, 469);  // the file dialog's window
        pc::restore_area(a);
    }
}
BENCHMARK(BM_SaveRestoreDialogArea);

void BM_RgbImage(benchmark::State& st) {
    screen();
    for (auto _ : st) benchmark::DoNotOptimize(pc::rgb_image());
}
BENCHMARK(BM_RgbImage);

void BM_WritePng(benchmark::State& st) {
    screen();
    // Sixty lines, 8 rows apart; y & 15 is then 0 or 8, so just two colours alternate.
    for (int y = 0; y < 480; y += 8) pc::line(0, y, 639, 479 - y, y & 15);
    const std::string path =
        (std::filesystem::temp_directory_path() / "modalis-bench-shot.png").string();
    for (auto _ : st) benchmark::DoNotOptimize(pc::write_png(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_WritePng);

// The encoder alone, without the file: a flat screen, the lines above, and
// noise (the stored-block fallback after a failed attempt to compress).
void BM_EncodeScreenPng(benchmark::State& st) {
    screen();
    if (st.range(0) == 1)
        for (int y = 0; y < 480; y += 8) pc::line(0, y, 639, 479 - y, y & 15);
    if (st.range(0) == 2) {
        uint32_t v = 1;
        uint8_t* fb = pc::framebuffer_mut();
        // Unsigned arithmetic wraps modulo 2^32, and the top four bits give a colour from 0 to 15;
        // the first pixel is 1015568748 >> 28 = 3. The fixed seed makes the same noise, and so the
        // same byte count, in every run.
        for (int i = 0; i < 640 * 480; ++i)
            fb[i] = static_cast<uint8_t>((v = v * 1664525u + 1013904223u) >> 28);
    }
    size_t bytes = 0;
    for (auto _ : st) bytes = pc::png::screen_png().size();
    st.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeScreenPng)->Arg(0)->Arg(1)->Arg(2);

// One event-loop iteration of a waiting screen: a mouse poll and a key test.
void BM_HeadlessPollPair(benchmark::State& st) {
    pc::start_headless();
    pc::reset_headless();
    // No script is pushed here, so the end of a script must not throw pc::ScriptEnded out of the
    // timed loop.
    pc::set_script_end_throws(false);
    int x, y, b;
    for (auto _ : st) {
        pc::mouse_state(x, y, b);
        benchmark::DoNotOptimize(pc::key_waiting());
    }
    pc::reset_headless();
}
BENCHMARK(BM_HeadlessPollPair);

void BM_FindFiles(benchmark::State& st) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("modalis-bench-dir-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Odd numbers get .DAT and even ones .txt, so about half the names fit the pattern: 18 of 36,
    // 127 of 255.
    for (int i = 0; i < st.range(0); ++i)
        std::ofstream(dir / ("FIELD" + std::to_string(i) + (i % 2 ? ".DAT" : ".txt")));
    const std::string pattern = dir.string() + "/*.DAT";
    for (auto _ : st) benchmark::DoNotOptimize(pc::find_files(pattern, pc::ATTR_DIRECTORY));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FindFiles)->Arg(36)->Arg(255);

}  // namespace
