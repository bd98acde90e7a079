// Shell timings: reading and writing the preferences file, and building the
// main window with both field plots (what every command of the loop costs
// before the next one can be chosen).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "benchfolder.h"
#include "files/files.h"
#include "model/freq.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "records/loop.h"
#include "shell/configmgr.h"
#include "shell/kvt.h"
#include "shell/mainwin.h"
#include "toolkit/tavik.h"

namespace {

namespace fs = std::filesystem;

// A folder with the runtime files, entered for the benchmark's lifetime.
using Folder = benchfolder::RuntimeCopy;

// The program started headless with the fields of the rectangular
// waveguide's defaults generated, as the main window then draws them.
void fields_of_rectangular_guide() {
    RESETALL();
    pc::start_headless();
    pc::reset_headless();
    STARTUP();
    CTYPE = 2;
    SETDEFAULTS();
    CUTOFF();
    DOCOMMAND(5);
}

void BM_PreferencesRoundTrip(benchmark::State& state) {
    Folder f;
    RESETALL();
    for (auto _ : state) {
        pc::open_file(PREFSINFILE, "kvt.ini", pc::OpenMode::Input);
        NIO = 1;
        CONFIGMGR();
        pc::open_file(PREFSOUTFILE, "out.ini", pc::OpenMode::Output);
        NIO = 2;
        CONFIGMGR();
    }
}
BENCHMARK(BM_PreferencesRoundTrip);

void BM_MainWindowWithPlots(benchmark::State& state) {
    Folder f;
    fields_of_rectangular_guide();
    for (auto _ : state) {
        pc::reset_headless();
        pc::set_script_end_throws(true);
        try {
            MAINWIN();
        } catch (const pc::ScriptEnded&) {
            // The window is complete when it first waits for input.
        }
        WINDOWINIT();  // what closing the base window does
    }
    pc::text_mode();
}
BENCHMARK(BM_MainWindowWithPlots)->Unit(benchmark::kMillisecond);

// A screenshot of a real screen: the main window with both field plots of a
// rectangular waveguide, written as a PNG file.
void BM_ScreenshotMainWindow(benchmark::State& state) {
    Folder f;
    fields_of_rectangular_guide();
    pc::set_script_end_throws(true);
    try {
        MAINWIN();
    } catch (const pc::ScriptEnded&) {
    }
    for (auto _ : state) benchmark::DoNotOptimize(pc::write_png("shot.png"));
    state.counters["bytes"] = static_cast<double>(fs::file_size("shot.png"));
    WINDOWINIT();
    pc::text_mode();
}
BENCHMARK(BM_ScreenshotMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace
