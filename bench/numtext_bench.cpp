// Speed of the one number form: 32-bit floats and 64-bit values over many
// magnitudes, whole numbers among them, the cost given per value.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "model/numtext.h"

namespace {

template <class T>
std::vector<T> mixed_values() {
    std::mt19937_64 rng(15);
    std::uniform_real_distribution<double> mant(1.0, 10.0);
    std::uniform_int_distribution<int> expo(-12, 12);
    std::vector<T> v;
    for (int i = 0; i < 4096; ++i) {
        double x = mant(rng) * std::pow(10.0, expo(rng));
        if (i % 4 == 0) x = std::round(x);  // whole values are common in the output
        if (i % 3 == 0) x = -x;
        v.push_back(static_cast<T>(x));
    }
    return v;
}

template <class T>
void BM_NumtextPerValue(benchmark::State& state) {
    const std::vector<T> values = mixed_values<T>();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NUMTEXT(values[i]));
        i = (i + 1) & (values.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_NumtextPerValue, float);
BENCHMARK_TEMPLATE(BM_NumtextPerValue, double);

void BM_NumtextInteger(benchmark::State& state) {
    long v = -5000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NUMTEXT(v));
        if (++v > 5000) v = -5000;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumtextInteger);

}  // namespace
