// Whole runs of the program as processes, as a user starts them: a batch run
// that only reports, one that also writes the printed page and the screen
// picture, beside programs that do nothing (linked as the program is, with
// nothing, with the video library). The differences are what the program's
// own start-up and work cost over starting a process at all. The animated
// picture's runs also report the most memory the process held.
//
// MODALIS_BENCH_PROGRAM in the environment measures another build of the
// program (an older one, say) with the same figures.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string program() {
    const char* p = std::getenv("MODALIS_BENCH_PROGRAM");
    return p && *p ? p : MODALIS_BENCH_PROGRAM;
}

// Runs `args` (args[0] the program) in `folder` with its output discarded;
// returns the exit status, -1 when it could not be run. `peak_kib`, when
// given, gets the most memory the process held (its maximum resident size).
int run(const std::vector<std::string>& args, const fs::path& folder, long* peak_kib = nullptr) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&fa, folder.c_str());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    struct rusage use {};
    if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status)) return -1;
    if (peak_kib) *peak_kib = use.ru_maxrss;
    return WEXITSTATUS(status);
}

void runs(benchmark::State& state, const std::vector<std::string>& args, const fs::path& folder) {
    for (auto _ : state) {
        if (run(args, folder) != 0) {
            state.SkipWithError(("cannot run " + args[0]).c_str());
            break;
        }
    }
}

void BM_StartNothingBare(benchmark::State& state) {
    runs(state, {MODALIS_BENCH_START_DIR "/modalis_bench_start_bare"}, fs::temp_directory_path());
}
BENCHMARK(BM_StartNothingBare)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartNothingLinkedAsTheProgram(benchmark::State& state) {
    runs(state, {MODALIS_BENCH_START_DIR "/modalis_bench_start_same"}, fs::temp_directory_path());
}
BENCHMARK(BM_StartNothingLinkedAsTheProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartNothingWithSdl(benchmark::State& state) {
    runs(state, {MODALIS_BENCH_START_DIR "/modalis_bench_start_sdl"}, fs::temp_directory_path());
}
BENCHMARK(BM_StartNothingWithSdl)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::string OUT =
    (fs::temp_directory_path() / ("modalis_startbench_" + std::to_string(getpid()))).string();

// In the program's folder, where its fonts and kvt.ini are.
void batch(benchmark::State& state, std::vector<std::string> options) {
    const std::string exe = program();
    options.insert(options.begin(), {exe, "--batch"});
    runs(state, options, fs::path(exe).parent_path());
    std::error_code ec;
    fs::remove(OUT + ".eps", ec);
    fs::remove(OUT + ".png", ec);
}

void BM_ProcessBatchReport(benchmark::State& state) {
    batch(state, {"--report"});
}
BENCHMARK(BM_ProcessBatchReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessBatchEpsPng(benchmark::State& state) {
    batch(state, {"--geometry", "circular", "--divisions", "100", "--plot", "both", "--report",
                  "--eps", OUT + ".eps", "--png", OUT + ".png"});
}
BENCHMARK(BM_ProcessBatchEpsPng)->Unit(benchmark::kMillisecond)->UseRealTime();

// The animated picture of N frames: the most memory the run held, which
// stays that of one screen however many frames there are (each frame is
// compressed into the file as it is drawn).
void BM_ProcessBatchAnimatedGif(benchmark::State& state) {
    const std::string exe = program();
    const std::vector<std::string> args = {exe,     "--batch",   "--plot",
                                           "both",  "--animate", std::to_string(state.range(0)),
                                           "--gif", OUT + ".gif"};
    long peak = 0;
    for (auto _ : state) {
        long kib = 0;
        if (run(args, fs::path(exe).parent_path(), &kib) != 0) {
            state.SkipWithError(("cannot run " + exe).c_str());
            break;
        }
        peak = std::max(peak, kib);
    }
    state.counters["peak_kib"] = static_cast<double>(peak);
    std::error_code ec;
    fs::remove(OUT + ".gif", ec);
}
BENCHMARK(BM_ProcessBatchAnimatedGif)
    ->Arg(1)
    ->Arg(12)
    ->Arg(120)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
