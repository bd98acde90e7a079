// The file dialog opened and left at once (Escape) on a folder of n files:
// what the user waits for before the first listing shows. A large folder
// should cost little more than a small one, since only 255 names are shown.
// BM_OpenFileDialog opens it again and again on a folder that stands
// unchanged (as the dialog is opened again where the last one ended);
// BM_OpenFileDialogChanged changes the folder's times before every opening,
// so that each one reads the folder afresh.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "benchfolder.h"
#include "dialogs/filedlg.h"
#include "files/files.h"
#include "files/filesys.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "toolkit/tavik.h"

namespace {

namespace fs = std::filesystem;

using benchfolder::runtime_folder;

// A temporary folder of n empty files with names in mixed case ("Field0007.dat",
// "FIELD0008.DAT", "field0009.Txt", ...) and three subdirectories.
struct Folder {
    fs::path path;
    explicit Folder(int n) {
        std::string t = (fs::temp_directory_path() / "modalis-bench-dlg-XXXXXX").string();
        if (!mkdtemp(t.data())) std::abort();
        path = t;
        static const char* const stems[] = {"Field", "FIELD", "field", "Mode"};
        static const char* const exts[] = {".dat", ".DAT", ".Txt", ".eps"};
        for (int i = 0; i < n; ++i) {
            char num[16];
            std::snprintf(num, sizeof num, "%04d", (i * 7919) % 10000);
            std::ofstream(path / (std::string(stems[i % 4]) + num + exts[(i / 4) % 4]));
        }
        for (const char* d : {"Results", "old", "DATA"}) fs::create_directory(path / d);
    }
    ~Folder() { fs::remove_all(path); }
};

void open_dialog(benchmark::State& state, bool change_between) {
    const Folder folder(static_cast<int>(state.range(0)));
    // A listing is kept only for a folder that had stood unchanged a while.
    std::this_thread::sleep_for(std::chrono::nanoseconds(pc::detail::FOLDER_SETTLE_NS) +
                                std::chrono::milliseconds(100));
    const unsigned long reads = pc::detail::FOLDER_READS;
    pc::start_headless();
    pc::reset_headless();
    pc::set_script_end_throws(true);
    pc::close_all();
    pc::graphics_mode();
    TOOLKITRESET();
    RESETWINDOWCOLOURS();
    RESETLOOP();
    RESETSERIALPREFS();
    FONTPATH = pc::host_to_dos(runtime_folder().string()) + "\\";
    WINDOWINIT();
    COLORINIT();
    MOUSEINIT();
    const std::string start = pc::current_dir();
    TD = start.substr(0, 1);
    TP = start.substr(2);
    NIO = 1;
    FTITLE = "Read Data from file";
    for (auto _ : state) {
        if (change_between) {
            state.PauseTiming();
            ::utimensat(AT_FDCWD, folder.path.c_str(), nullptr, 0);
            state.ResumeTiming();
        }
        CDIR = pc::host_to_dos(folder.path.string());
        pc::push_script("key esc");
        if (FILEMGR() != 0) state.SkipWithError("the dialog did not close on Escape");
    }
    if (NFILES == 0) state.SkipWithError("nothing was listed");
    state.counters["listed"] = NFILES;
    state.counters["reads"] = static_cast<double>(pc::detail::FOLDER_READS - reads);
    pc::reset_headless();
    pc::text_mode();
}

void BM_OpenFileDialog(benchmark::State& state) {
    open_dialog(state, false);
}
void BM_OpenFileDialogChanged(benchmark::State& state) {
    open_dialog(state, true);
}
BENCHMARK(BM_OpenFileDialog)->Arg(8)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFileDialogChanged)->Arg(8)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
