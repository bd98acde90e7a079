// The per-instant update: CALCEH at a new omega t once the plane's factors
// are kept (what an animation frame, a GIF frame and a typed omega t cost
// in the model), for every kind 2 to 8, guide and cavity, cross-section and
// longitudinal cut, at 100 divisions.
//
// Beside each case the same run times a floor: the multiply-adds of a
// combine written out here, a cos + b sin over 32-bit arrays for each of
// the six stored components of every sample of the grid. The counters give
// both times in microseconds and their ratio (update / floor); the goal is
// at most 2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "benchcase.h"
#include "model/freq.h"
#include "model/hooks.h"
#include "model/problem.h"
#include "model/sampling.h"

namespace {

using benchcase::setup_case;

// One component of the floor: out = a c + b s.
void floor_component(const float* __restrict a, const float* __restrict b, float* __restrict out,
                     std::size_t n, float c, float s) {
    for (std::size_t k = 0; k < n; ++k) out[k] = a[k] * c + b[k] * s;
}

void BM_FieldInstant(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const bool cavity = state.range(1) != 0, longitudinal = state.range(2) != 0;
    setup_case(kind, cavity, longitudinal, 100);
    CALCEH();  // the spatial pass
    const std::size_t n = static_cast<std::size_t>(NX) * static_cast<std::size_t>(NY);
    // The floor's factors: the grids as computed, and a quarter period on.
    std::vector<float> a[6], b[6], out[6];
    const FieldGrid* grids[6] = {&EX, &EY, &EN, &HX, &HY, &HN};
    for (int q = 0; q < 6; ++q) {
        a[q].reserve(n);
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j) a[q].push_back((*grids[q])(i, j));
    }
    OMEGAT += 0.5f;
    CALCEH();
    for (int q = 0; q < 6; ++q) {
        b[q].reserve(n);
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j) b[q].push_back((*grids[q])(i, j));
        out[q].assign(n, 0.0f);
    }
    using clock = std::chrono::steady_clock;
    double t_update = 0.0, t_floor = 0.0;
    int k = 0;
    for (auto _ : state) {
        OMEGAT = static_cast<float>(std::fmod(0.25 + (++k % 24) / 12.0, 2.0));
        const auto t0 = clock::now();
        CALCEH();
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(EX.raw(1, 1));
        const double theta = M_PI * OMEGAT;
        const float c = static_cast<float>(std::cos(theta)),
                    s = static_cast<float>(std::sin(theta));
        for (int q = 0; q < 6; ++q)
            floor_component(a[q].data(), b[q].data(), out[q].data(), n, c, s);
        benchmark::DoNotOptimize(out[5][n / 2]);
        benchmark::ClobberMemory();
        const auto t2 = clock::now();
        const double u = std::chrono::duration<double>(t1 - t0).count();
        t_update += u;
        t_floor += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(u);
    }
    const double iters = static_cast<double>(state.iterations());
    state.counters["samples"] = static_cast<double>(n);
    state.counters["us_update"] = iters > 0 ? 1e6 * t_update / iters : 0.0;
    state.counters["us_floor"] = iters > 0 ? 1e6 * t_floor / iters : 0.0;
    state.counters["ratio"] = t_floor > 0 ? t_update / t_floor : 0.0;
    state.SetLabel(std::string(KVT) + (longitudinal ? " long" : " cross") + " kind " +
                   std::to_string(kind));
}

BENCHMARK(BM_FieldInstant)
    ->ArgNames({"kind", "cavity", "long"})
    ->ArgsProduct({{2, 3, 4, 5, 6, 7, 8}, {0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
