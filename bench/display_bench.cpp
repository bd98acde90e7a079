// Drawing speed of the field plots: one combined plot at 100 divisions, and a
// whole redraw of both field plots with the colour legend as the main window
// does it after every command.
#include <benchmark/benchmark.h>

#include "display/boundary.h"
#include "display/fieldplot.h"
#include "display/frame.h"
#include "display/pictures.h"
#include "display/primitives.h"
#include "model/freq.h"
#include "model/hooks.h"
#include "model/problem.h"
#include "platform/framebuffer.h"
#include "plotgeom/levels.h"
#include "records/loop.h"
#include "records/prefs.h"

namespace {

void prepare(int ctype, int16_t ptype) {
    RESETPARAMS();
    RESETHOOKS();
    RESETFRAME();
    RESETLEVELS();
    RESETPLOTCOLOURS();
    RESETBOUNDARY();
    CTYPE = static_cast<uint8_t>(ctype);
    SETDEFAULTS();
    KVT = "WG";
    NDIM = 100;
    CUTOFF();
    CALCEH();
    PTYPE = ptype;
    EFIELD = -1;
    HFIELD = 0;
}

void BM_CombinedPlotRectangular(benchmark::State& state) {
    prepare(2, 2);
    for (auto _ : state) {
        CFL(14, 25, 284, 295);
        benchmark::DoNotOptimize(pc::framebuffer());
    }
}
BENCHMARK(BM_CombinedPlotRectangular)->Unit(benchmark::kMicrosecond);

void BM_CombinedPlotCoredSector(benchmark::State& state) {
    prepare(6, 2);
    for (auto _ : state) {
        CFL(14, 25, 284, 295);
        benchmark::DoNotOptimize(pc::framebuffer());
    }
}
BENCHMARK(BM_CombinedPlotCoredSector)->Unit(benchmark::kMicrosecond);

// Both field plots and the legend, for each plot type (argument).
void BM_FieldRedraw(benchmark::State& state) {
    prepare(6, static_cast<int16_t>(state.range(0)));
    for (auto _ : state) {
        EFIELD = -1;
        HFIELD = 0;
        CFL(14, 25, 284, 295);
        EFIELD = 0;
        HFIELD = -1;
        CFL(330, 25, 600, 295);
        BARCODE(290, 100, 325, 295);
        benchmark::DoNotOptimize(pc::framebuffer());
    }
}
BENCHMARK(BM_FieldRedraw)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The geometry picture beside the plots, for each kind (argument): the
// sector kinds classify their edges pixel by pixel.
void BM_GeometryPicture(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)), 2);
    for (auto _ : state) {
        DRAWCTYPE(250, 300, 360, 410);
        benchmark::DoNotOptimize(pc::framebuffer());
    }
}
BENCHMARK(BM_GeometryPicture)->DenseRange(2, 8)->Unit(benchmark::kMicrosecond);

}  // namespace

// A hidden-edge arc by its pixel radius (argument): one across the screen,
// then radii far beyond it, which must cost about as much and not grow.
void BM_HiddenArcByRadius(benchmark::State& state) {
    RESETFRAME();
    MYVIEW(0, 0, 600, 425);
    MYWINDOW(-300, -212, 300, 213);
    const float r = static_cast<float>(state.range(0));
    for (auto _ : state) {
        CIRCLEH(0, -r + 100, r, 0.0f, 6.2831853f, 4, 5);
        benchmark::DoNotOptimize(pc::framebuffer());
    }
}
BENCHMARK(BM_HiddenArcByRadius)
    ->Arg(320)
    ->Arg(30000)
    ->Arg(1000000)
    ->Arg(1000000000)
    ->Unit(benchmark::kMicrosecond);
