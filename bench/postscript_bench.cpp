// Speed of the PostScript writer: the number forms every primitive uses, and
// whole printed pages of a fine grid written to memory.
#include <benchmark/benchmark.h>

#include <cmath>

#include "display/boundary.h"
#include "display/levels.h"
#include "display/plotcolours.h"
#include "model/params.h"
#include "postscript/prgraph.h"
#include "postscript/prpage.h"

namespace {

void BM_CoordinateTokens(benchmark::State& state) {
    RESETPOSTSCRIPT();
    PRVIEW(150, 0, 450, 300);
    PRWINDOW(0, 0, 0.02, 0.02);
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(XCOORD(x));
        benchmark::DoNotOptimize(YCOORD(x));
        x += 1e-5f;
        if (x > 0.02f) x = 0;
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_CoordinateTokens);

void BM_PrintedNumbers(benchmark::State& state) {
    float v = 0.001f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PSNUM(v));
        v *= 1.0001f;
        if (v > 1e6f) v = 0.001f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrintedNumbers);

// A rectangular guide sampled on an n x n grid, every node inside.
void fine_field(int n) {
    RESETPARAMS();
    RESETLEVELS();
    RESETPLOTCOLOURS();
    CTYPE = 2;
    NX = NY = static_cast<int16_t>(n);
    DX = DY = 0.02f / static_cast<float>(n);
    AX = BY = 0.02f;
    for (auto* g : {&EX, &EY, &HX, &HY}) g->REDIM(n, n);
    PAINTQUAD.REDIM(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            EX(i, j) = std::sin(3.14159f * i / n);
            EY(i, j) = std::cos(3.14159f * j / n);
            HX(i, j) = EY(i, j);
            HY(i, j) = -EX(i, j);
            PAINTQUAD(i, j) = -1;
        }
}

void BM_OneFieldPage(benchmark::State& state) {
    fine_field(static_cast<int>(state.range(0)));
    PTYPE = static_cast<int16_t>(state.range(1));
    StringSink sink;
    size_t bytes = 0;
    for (auto _ : state) {
        RESETPOSTSCRIPT();
        PRUSESINK(&sink);
        sink.clear();
        PRINTONEFIELD();
        bytes += sink.text().size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    RESETPOSTSCRIPT();
}
BENCHMARK(BM_OneFieldPage)->Args({60, 1})->Args({60, 2})->Args({100, 3})->Unit(benchmark::kMillisecond);

}  // namespace
