// Speed of the toolkit's drawing paths: the glyph blitter, text width, the
// built-in character set, window open/close with background saving and the
// list-box style redraw of many items.
#include <benchmark/benchmark.h>

#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "toolkit/tavik.h"

namespace {

// An in-memory 8-pixel-high font whose glyphs are all a 6-pixel-wide box, so
// that the benchmark needs no font file.
void synthetic_font() {
    RESETFONTS();
    FARRAY.clear();
    // The glyph is nine bytes: its width, then eight rows of one byte each, leftmost pixel in the
    // high bit.
    FARRAY.push_back(6);
    // 0xFC sets the left six bits for the top and bottom edges; 0x84 sets only the first and sixth
    // for the sides.
    for (int r = 0; r < 8; ++r) FARRAY.push_back(r == 0 || r == 7 ? 0xFC : 0x84);
    // Every character code points at the same glyph, so the text drawn does not change the work
    // per character.
    for (auto& o : FARRAYOFFSET) o = 0;
    FONTHEIGHT = 8;
    AVEWIDTH = 5;
    FONTNAME = "bench";
    FONTLOADED = -1;
}

void setup() {
    pc::start_headless();
    pc::reset_headless();
    pc::set_script_end_throws(false);
    pc::graphics_mode();
    TOOLKITRESET();
    COLORINIT();
    synthetic_font();
}

const std::string LINE = "Cutoff frequency of the TE11 mode: 8.785 GHz (a = 2 cm)";

void BM_DrawText(benchmark::State& state) {
    setup();
    // Argument 0 times plain text, 1 times text both bold and shadowed; -1 is true here.
    SHADOW = state.range(0) ? -1 : 0;
    BOLD = state.range(0) ? -1 : 0;
    for (auto _ : state) DRAWTEXT(LINE, 100, 20, CHARSPACE, 15);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(LINE.size()));
}
BENCHMARK(BM_DrawText)->Arg(0)->Arg(1);

void BM_TextWidth(benchmark::State& state) {
    setup();
    CHARSPACE = 2;
    for (auto _ : state) benchmark::DoNotOptimize(GETGTEXTLEN(LINE));
}
BENCHMARK(BM_TextWidth);

void BM_BuiltInText(benchmark::State& state) {
    setup();
    // The length must match the 78 in the item count below, or the reported characters per second
    // are wrong.
    const std::string text(78, 'W');
    for (auto _ : state) ROMTEXT(text, 200, 1, 14);
    state.SetItemsProcessed(state.iterations() * 78);
}
BENCHMARK(BM_BuiltInText);

void BM_SavingWindow(benchmark::State& state) {
    setup();
    // WOT is shared by the benchmarks, so it starts from defaults rather than from what another
    // one left.
    WOT = WINDOWOPENTYPE{};
    WOT.ROW1 = 60;
    WOT.COL1 = 80;
    WOT.ROW2 = 420;
    WOT.COL2 = 560;
    WOT.BACKCOLOR = 2;
    WOT.LIGHTCOLOR = 1;
    WOT.DARKCOLOR = 3;
    WOT.BORDERCOLOR = 8;
    WOT.TITLE = "Dialog";
    WOT.SAVEBKGD = 1;
    for (auto _ : state) {
        WOT.HANDLE = WINDOWNEXT();
        GUILIB(MAKEWINDOW);
        CLOSEWINDOW();
    }
}
BENCHMARK(BM_SavingWindow);

void BM_PushButtons(benchmark::State& state) {
    setup();
    WOT = WINDOWOPENTYPE{};
    WOT.HANDLE = 1;
    WOT.ROW2 = 479;
    WOT.COL2 = 639;
    WOT.BACKCOLOR = 2;
    // Opened once before the timed loop, so that only the buttons are measured.
    GUILIB(MAKEWINDOW);
    BOT = BUTTONOPENTYPE{};
    BOT.STATE = ACTIVE;
    BOT.BUTTONTYPE = COMMANDBUTTON;
    BOT.TEXT = "Generate";
    // The same name synthetic_font puts in FONTNAME.
    BOT.FONTID.FILENAME = "bench";
    BOT.BACKCOLOR = 2;
    BOT.LIGHTCOLOR = 1;
    BOT.DARKCOLOR = 3;
    for (auto _ : state) {
        // Buttons sit 10 rows apart and span 8: the first covers 10 to 18, the last 400 to 408,
        // inside the window's 479. Later passes reuse handles 1 to 40.
        for (int16_t h = 1; h <= 40; ++h) {
            BOT.HANDLE = h;
            BOT.ROW1 = int16_t(10 * h);
            BOT.ROW2 = int16_t(10 * h + 8);
            BOT.COL1 = 20;
            BOT.COL2 = 120;
            GUILIB(MAKEBUTTON);
        }
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_PushButtons);

}  // namespace
