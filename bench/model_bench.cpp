// Field computation speed: CALCEH at 60 and 100 divisions for the
// rectangular, circular and cored sectoral kinds, waveguide and cavity.
#include <benchmark/benchmark.h>

#include "model/freq.h"
#include "model/hooks.h"
#include "model/params.h"

namespace {

void BM_CALCEH(benchmark::State& state) {
    RESETPARAMS();
    RESETHOOKS();
    CTYPE = static_cast<uint8_t>(state.range(0));
    SETDEFAULTS();
    KVT = state.range(1) ? "CV" : "WG";
    CUT1 = 2;  // cross-section
    CUT2 = 1;
    CUT3 = 1;
    CUTOFF();
    NDIM = static_cast<int16_t>(state.range(2));
    for (auto _ : state) {
        CALCEH();
        benchmark::DoNotOptimize(EX(1, 1));
    }
    state.SetLabel(std::string(KVT) + " kind " + std::to_string(CTYPE));
}

BENCHMARK(BM_CALCEH)
    ->ArgNames({"kind", "cavity", "ndim"})
    ->ArgsProduct({{2, 3, 6}, {0, 1}, {60, 100}})
    ->Unit(benchmark::kMillisecond);

// The cored sector's own default plane, the phi plane (radial functions once per column).
void BM_CALCEH_PhiPlane(benchmark::State& state) {
    RESETPARAMS();
    RESETHOOKS();
    CTYPE = 6;
    SETDEFAULTS();
    KVT = state.range(0) ? "CV" : "WG";
    CUTOFF();
    NDIM = static_cast<int16_t>(state.range(1));
    for (auto _ : state) {
        CALCEH();
        benchmark::DoNotOptimize(EX(1, 1));
    }
}
BENCHMARK(BM_CALCEH_PhiPlane)->ArgNames({"cavity", "ndim"})->ArgsProduct({{0, 1}, {60, 100}})->Unit(benchmark::kMillisecond);

void BM_CUTOFF_CoredSector(benchmark::State& state) {
    RESETPARAMS();
    CTYPE = 6;
    SETDEFAULTS();
    TEMODE = 2;
    TMMODE = 1;
    for (auto _ : state) {
        CUTOFF();
        benchmark::DoNotOptimize(FC);
    }
}
BENCHMARK(BM_CUTOFF_CoredSector)->Unit(benchmark::kMicrosecond);

}  // namespace
