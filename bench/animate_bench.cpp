// One frame of the animation: the fields computed at the next omega t and
// both plots and the legend drawn again, for a rectangular, a circular and a
// coaxial guide at 100 divisions, each plot type. A frame must stay well
// under 83 ms for twelve frames a second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchfolder.h"
#include "model/freq.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "shell/animate.h"
#include "shell/kvt.h"
#include "shell/mainwin.h"
#include "shell/paramscreen.h"
#include "toolkit/tavik.h"

namespace {

namespace fs = std::filesystem;

using Folder = benchfolder::RuntimeCopy;

// Arguments: geometry code (2 rectangular, 3 circular, 4 coaxial), plot type.
void BM_AnimationFrame(benchmark::State& state) {
    Folder f;
    RESETALL();
    pc::start_headless();
    pc::reset_headless();
    STARTUP();
    CTYPE = static_cast<uint8_t>(state.range(0));
    SETDEFAULTS();
    CPARMS();
    CUTOFF();
    NDIM = 100;
    PTYPE = static_cast<int16_t>(state.range(1));
    DOCOMMAND(5);
    pc::set_script_end_throws(true);
    try {
        MAINWIN();
    } catch (const pc::ScriptEnded&) {
    }
    int k = 0;
    const float start = OMEGAT;
    for (auto _ : state) ANIMFRAME(ANIMPHASE(start, ++k));
    state.counters["samples"] = static_cast<double>(NX) * NY;
    WINDOWINIT();
    pc::text_mode();
}
BENCHMARK(BM_AnimationFrame)
    ->ArgNames({"geometry", "plot"})
    ->ArgsProduct({{2, 3, 4}, {1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
