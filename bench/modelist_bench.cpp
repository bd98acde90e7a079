// The mode list of each geometry's defaults, waveguide and cavity: every
// mode within the index limits through CUTOFF. The counter gives the modes
// listed and the time per mode; the chart screen and --modes wait for it.
#include <benchmark/benchmark.h>

#include "model/freq.h"
#include "model/hooks.h"
#include "model/modelist.h"
#include "model/problem.h"

namespace {

void BM_ModeList(benchmark::State& state) {
    RESETPARAMS();
    RESETHOOKS();
    CTYPE = static_cast<uint8_t>(state.range(0));
    SETDEFAULTS();
    KVT = state.range(1) ? "CV" : "WG";
    CUTOFF();
    size_t modes = 0;
    for (auto _ : state) {
        const auto rows = MODELIST();
        modes = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["modes"] = static_cast<double>(modes);
    state.counters["per_mode"] =
        benchmark::Counter(static_cast<double>(modes) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ModeList)->ArgsProduct({{2, 3, 4, 5, 6, 7, 8}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
