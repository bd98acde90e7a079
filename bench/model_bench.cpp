// Field computation speed: CALCEH for every kind 2 to 8, waveguide and
// cavity, cross-section and longitudinal cut, at 50, 60 and 100 divisions.
//
// Beside each case the same run times a reference loop that makes, per
// inside sample of the computed grid, one call of std::cyl_bessel_j (plus one
// of std::cyl_neumann for the cored kinds 4, 6, 8) of the mode's order at the
// sample's argument k_c r. The reported time is CALCEH alone; the counters
// give both costs per inside sample in nanoseconds and their ratio
// (CALCEH / reference; at most 1 means a sample costs no more than the
// library calls). Each computation samples afresh (the factors a run keeps
// for the next instant are forgotten first). The rectangular kind has no
// Bessel function: its reference
// uses order M at beta_c times the sample's distance from the plane origin.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "benchcase.h"
#include "model/bessel.h"
#include "model/fields.h"
#include "model/freq.h"
#include "model/geometries.h"
#include "model/hooks.h"
#include "model/problem.h"
#include "model/sampling.h"

namespace {

using benchcase::setup_case;

// Order and arguments of the reference calls: one argument per inside sample
// of the grid that CALCEH has just filled, placed as the samplers place them.
double reference_arguments(bool longitudinal, std::vector<double>& args) {
    args.clear();
    double nu, kc;
    if (CTYPE == 2) {
        nu = M;
        kc = std::sqrt(static_cast<double>(BETAX) * BETAX + static_cast<double>(BETAY) * BETAY);
    } else if (CTYPE == 3 || CTYPE == 5 || CTYPE == 7) {
        nu = SM;
        kc = static_cast<double>(XMN) / (ACM / 100.0f);
    } else {
        nu = XM;
        kc = static_cast<double>(XMN) / (BCM / 100.0f);
    }
    for (int j = 1; j <= NY; ++j)
        for (int i = 1; i <= NX; ++i) {
            if (PAINTQUAD(i, j) != -1) continue;
            float r;
            if (CTYPE == 2 || longitudinal) {
                // Rectangular planes and phi planes: r (or the distance) from the origin.
                const float h = static_cast<float>(i) * DX, v = static_cast<float>(j) * DY;
                r = (CTYPE == 2) ? std::sqrt(h * h + v * v) : h;
            } else {
                float x = XIN + static_cast<float>(i) * DX, y = YIN + static_cast<float>(j) * DY;
                if (x == 0.0f) x = DX / 100.0f;
                if (y == 0.0f) y = DY / 100.0f;
                r = std::sqrt(x * x + y * y);
            }
            args.push_back(kc * r);
        }
    return nu;
}

void BM_CALCEH(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const bool cavity = state.range(1) != 0, longitudinal = state.range(2) != 0;
    setup_case(kind, cavity, longitudinal, static_cast<int>(state.range(3)));
    CALCEH();
    std::vector<double> args;
    const double nu = reference_arguments(longitudinal, args);
    const bool cored = (kind == 4 || kind == 6 || kind == 8);
    using clock = std::chrono::steady_clock;
    double t_calceh = 0.0, t_ref = 0.0, sink = 0.0;
    for (auto _ : state) {
        FORGETFACTORS();  // a fresh sampling, not the combine of an instant
        const auto t0 = clock::now();
        CALCEH();
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(EX(1, 1));
        double s = 0.0;
        for (const double x : args) {
            s += std::cyl_bessel_j(nu, x);
            if (cored) s += std::cyl_neumann(nu, x);
        }
        const auto t2 = clock::now();
        sink += s;
        const double a = std::chrono::duration<double>(t1 - t0).count();
        t_calceh += a;
        t_ref += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
    }
    benchmark::DoNotOptimize(sink);
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(args.size());
    state.counters["inside"] = static_cast<double>(args.size());
    state.counters["ns_sample"] = n > 0 ? 1e9 * t_calceh / n : 0.0;
    state.counters["ns_ref"] = n > 0 ? 1e9 * t_ref / n : 0.0;
    state.counters["ratio"] = t_ref > 0 ? t_calceh / t_ref : 0.0;
    state.SetLabel(std::string(KVT) + (longitudinal ? " long" : " cross") + " kind " +
                   std::to_string(kind));
}

BENCHMARK(BM_CALCEH)
    ->ArgNames({"kind", "cavity", "long", "ndim"})
    ->ArgsProduct({{2, 3, 4, 5, 6, 7, 8}, {0, 1}, {0, 1}, {50, 60, 100}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The mode and grid of each cross-section case of BM_CALCEH, for the numpy
// twin (bench/numpy_twin.py), which evaluates the same formulas on the same
// grid: the mode constants, the grid and, as a check of the twin, the
// divisors and the sum of the magnitudes of the four stored components. The
// timed loop is SETUPMODE, the per-computation cost of the mode constants.
void BM_TwinMode(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const bool cavity = state.range(1) != 0;
    setup_case(kind, cavity, false, static_cast<int>(state.range(2)));
    CALCEH();
    MODECONST mc, timed;
    SETUPMODE(mc);
    for (auto _ : state) {
        SETUPMODE(timed);
        benchmark::DoNotOptimize(timed.kz);
    }
    double sum = 0.0;
    for (int j = 1; j <= NY; ++j)
        for (int i = 1; i <= NX; ++i)
            sum += std::fabs(EX(i, j)) + std::fabs(EY(i, j)) + std::fabs(HX(i, j)) +
                   std::fabs(HY(i, j));
    const GEOMETRY& g = CURRENTGEOMETRY();
    auto& c = state.counters;
    c["te"] = mc.te;
    c["tem"] = mc.tem;
    c["sector"] = g.USESP();
    c["a"] = mc.a;
    c["b"] = mc.b;
    c["c"] = mc.c;
    c["acm"] = ACM;
    c["bcm"] = BCM;
    c["betax"] = mc.betax;
    c["betay"] = mc.betay;
    c["kc"] = mc.kc;
    c["kz"] = mc.kz;
    c["nu"] = mc.nu;
    c["K"] = mc.K;
    c["yq"] = mc.yq;
    c["jq"] = mc.jq;
    c["rscale"] = mc.rscale;
    c["omgue"] = mc.omgue;
    c["mu"] = mc.mu;
    c["eps"] = mc.eps;
    c["theta"] = mc.theta;
    c["lcoef"] = mc.lcoef;
    c["sphi0d"] = SPHI0D;
    c["zincm"] = ZINCM;
    c["nx"] = NX;
    c["ny"] = NY;
    c["dx"] = DX;
    c["dy"] = DY;
    c["xin"] = XIN;
    c["yin"] = YIN;
    c["maxde"] = MAXDE;
    c["maxdh"] = MAXDH;
    c["sumabs"] = sum;
}
BENCHMARK(BM_TwinMode)
    ->ArgNames({"kind", "cavity", "ndim"})
    ->ArgsProduct({{2, 3, 4, 5, 6, 7, 8}, {0, 1}, {50, 100}})
    ->Unit(benchmark::kMicrosecond);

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

namespace {

// One evaluation of the radial functions' Bessel values at order nu over the
// arguments 0.05 to 8 (the range of a cross-section), against the library.
void BM_BESSELJ(benchmark::State& state) {
    const double nu = static_cast<double>(state.range(0)) / 100.0;
    const bool y = state.range(1) != 0;
    std::vector<double> xs;
    for (double x = 0.05; x < 8.0; x += 0.0137) xs.push_back(x);
    double s = 0.0;
    for (auto _ : state) {
        for (const double x : xs) {
            double j, dj, yy, dy;
            if (y) {
                BESSELJY(nu, x, j, dj, yy, dy);
                s += j + dj + yy + dy;
            } else {
                BESSELJ(nu, x, j, dj);
                s += j + dj;
            }
        }
    }
    benchmark::DoNotOptimize(s);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * xs.size()));
}
BENCHMARK(BM_BESSELJ)->ArgNames({"nu100", "y"})->ArgsProduct({{0, 50, 73, 100, 150}, {0, 1}});

void BM_LibraryBessel(benchmark::State& state) {
    const double nu = static_cast<double>(state.range(0)) / 100.0;
    const bool y = state.range(1) != 0;
    std::vector<double> xs;
    for (double x = 0.05; x < 8.0; x += 0.0137) xs.push_back(x);
    double s = 0.0;
    for (auto _ : state)
        for (const double x : xs)
            s += std::cyl_bessel_j(nu, x) + (y ? std::cyl_neumann(nu, x) : 0.0);
    benchmark::DoNotOptimize(s);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * xs.size()));
}
BENCHMARK(BM_LibraryBessel)->ArgNames({"nu100", "y"})->ArgsProduct({{0, 50, 73, 100, 150}, {0, 1}});

}  // namespace
