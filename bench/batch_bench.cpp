// Whole batch runs in-process: start-up of the tables, the field computation
// at 100 divisions, and the printed page and the screen picture written.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/batch.h"
#include "shell/units.h"

namespace fs = std::filesystem;

namespace {

// The assembled runtime folder (fonts, kvt.ini) beside the benchmark's folder.
fs::path runtimefolder() {
    // With the error code a failed link read gives an empty path instead of an exception, and the
    // result is then the relative path "runtime". Otherwise two levels are dropped:
    // /b/x/bench/prog gives /b/x/runtime.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().parent_path() / "runtime";
}

// The strings are taken by value so that BATCHMAIN gets writable characters. The two leading
// arguments must go in before the pointers are gathered, because the insertion moves the strings.
int batch(std::vector<std::string> args) {
    args.insert(args.begin(), {"modalis", "--batch"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return BATCHMAIN(static_cast<int>(argv.size()), argv.data());
}

// The working directory belongs to the whole process, so it is put back after a failed run too:
// the break only leaves the loop.
void runin(benchmark::State& state, const std::vector<std::string>& args) {
    const fs::path old = fs::current_path();
    fs::current_path(runtimefolder());
    for (auto _ : state) {
        if (batch(args) != 0) {
            state.SkipWithError("batch run failed");
            break;
        }
    }
    fs::current_path(old);
}

// The process id keeps simultaneous benchmark runs from overwriting each other's output.
const std::string OUT =
    (fs::temp_directory_path() / ("modalis_bench_" + std::to_string(getpid()))).string();

void BM_BatchCompute(benchmark::State& state) {
    runin(state, {"--geometry", "circular", "--divisions", "100"});
}
BENCHMARK(BM_BatchCompute)->Unit(benchmark::kMillisecond);

void BM_BatchComputeEpsPng(benchmark::State& state) {
    runin(state, {"--geometry", "circular", "--divisions", "100", "--plot", "both", "--eps",
                  OUT + ".eps", "--png", OUT + ".png"});
    // Removal ignores errors, since a failed run may have left no file.
    std::error_code ec;
    fs::remove(OUT + ".eps", ec);
    fs::remove(OUT + ".png", ec);
}
BENCHMARK(BM_BatchComputeEpsPng)->Unit(benchmark::kMillisecond);

void BM_BatchRectangularCavity(benchmark::State& state) {
    runin(state, {"--geometry", "rectangular", "--cavity", "--divisions", "100", "--plot", "both",
                  "--eps", OUT + ".eps"});
    std::error_code ec;
    fs::remove(OUT + ".eps", ec);
}
BENCHMARK(BM_BatchRectangularCavity)->Unit(benchmark::kMillisecond);

void BM_ScaledValue(benchmark::State& state) {
    // One iteration converts all five texts, so the reported time is for five calls.
    const std::string texts[] = {"2.4G", " 23.31633 G", "10k       ", "1.5", "5p"};
    for (auto _ : state)
        for (const auto& t : texts) benchmark::DoNotOptimize(SCALEDVALUE(t, 1.0f));
}
BENCHMARK(BM_ScaledValue);

}  // namespace
