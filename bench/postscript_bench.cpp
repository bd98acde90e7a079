// Speed of the PostScript writer: the number forms every primitive uses, and
// whole printed pages of a fine grid written to memory and to a real file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "display/boundary.h"
#include "model/problem.h"
#include "plotgeom/levels.h"
#include "postscript/prgraph.h"
#include "postscript/prpage.h"
#include "records/prefs.h"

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
BENCHMARK(BM_OneFieldPage)
    ->Args({60, 1})
    ->Args({60, 2})
    ->Args({100, 3})
    ->Unit(benchmark::kMillisecond);

// Write system calls this process has made so far (the kernel's own count,
// "syscw" in /proc/self/io); -1 where the host does not give it.
long write_calls() {
    FILE* f = std::fopen("/proc/self/io", "r");
    if (!f) return -1;
    char line[128];
    long n = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "syscw:", 6) == 0) n = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return n;
}

// The same pages written through channel 5 to a file in a temporary folder,
// replacing the previous page each time as a save does; "writes" counts the
// write() calls per page.
void BM_OneFieldPageToFile(benchmark::State& state) {
    fine_field(static_cast<int>(state.range(0)));
    PTYPE = static_cast<int16_t>(state.range(1));
    std::string dir = (std::filesystem::temp_directory_path() / "modalis-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string host = dir + "/PAGE.EPS";
    std::string dos = "C:" + host;
    for (char& c : dos)
        if (c == '/') c = '\\';
    long writes = 0;
    for (auto _ : state) {
        RESETPOSTSCRIPT();
        PRFILENAME = dos;
        const long before = write_calls();
        PRINTONEFIELD();
        writes += write_calls() - before;
    }
    const auto bytes = std::filesystem::file_size(host);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["writes"] =
        benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = static_cast<double>(bytes);
    RESETPOSTSCRIPT();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OneFieldPageToFile)
    ->Args({60, 1})
    ->Args({100, 2})
    ->Args({100, 3})
    ->Unit(benchmark::kMillisecond);

}  // namespace
