// Writing and reading a field data file of the largest grid the parameter
// screen allows (100 divisions: 100 x 100 samples, 10 000 sample lines).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "datafile/filer.h"
#include "files/files.h"
#include "model/problem.h"
#include "records/loop.h"
#include "records/paramfields.h"

namespace {

// The process id in the name keeps two runs at the same time from writing to one file. The path is
// built once and kept in the DOS form that pc::open_file is given here.
std::string benchfile() {
    static const std::string path =
        pc::host_to_dos("/tmp/modalis_bench_" + std::to_string(getpid()) + ".dat");
    return path;
}

void fullgrid() {
    RESETPARAMS();
    RESETLOOP();
    RESETPARAMFIELDS();
    CTYPE = 3;
    EFM = 1, EFNM = 2, EFACM = 3, EFCCM = 4, EFZINCM = 5, EFPHIPLANED = 6;
    EFNDIM = 7, EFTIME = 8, EFFC = 9, EFF = 10;
    NDIM = 100;
    NX = NY = 100;
    for (auto* g : {&EX, &EY, &HX, &HY}) g->REDIM(100, 100);
    PAINTQUAD.REDIM(100, 100);
    for (int j = 1; j <= 100; ++j)
        for (int i = 1; i <= 100; ++i) {
            // -1 marks a sample as inside the guide, so all 10 000 samples count.
            PAINTQUAD(i, j) = -1;
            EX(i, j) = static_cast<float>(std::sin(0.1 * i) * std::cos(0.07 * j));
            EY(i, j) = static_cast<float>(-std::cos(0.05 * i + j) * 1e-3);
            HX(i, j) = static_cast<float>(1.0 / (i + j));
            // The four formulas spread the magnitudes: HX runs from 0.5 at (1, 1) down to 0.005 at
            // (100, 100), while HY falls there to exp(-100), about 4e-44, which a float holds only
            // as a subnormal.
            HY(i, j) = static_cast<float>(std::exp(-0.01 * i * j));
        }
}

void BM_SaveFields(benchmark::State& state) {
    fullgrid();
    for (auto _ : state) {
        pc::open_file(2, benchfile(), pc::OpenMode::Output);
        benchmark::DoNotOptimize(SAVEFIELDS());
    }
    // std::remove needs the host's form of the path, hence the conversion back.
    std::remove(pc::dos_to_host(benchfile()).c_str());
}
BENCHMARK(BM_SaveFields)->Unit(benchmark::kMillisecond);

void BM_LoadFields(benchmark::State& state) {
    fullgrid();
    pc::open_file(2, benchfile(), pc::OpenMode::Output);
    // One save before the timed loop gives every pass the same file to read, so only opening and
    // loading are measured.
    SAVEFIELDS();
    for (auto _ : state) {
        pc::open_file(1, benchfile(), pc::OpenMode::Input);
        benchmark::DoNotOptimize(LOADFIELDS());
    }
    std::remove(pc::dos_to_host(benchfile()).c_str());
}
BENCHMARK(BM_LoadFields)->Unit(benchmark::kMillisecond);

}  // namespace
