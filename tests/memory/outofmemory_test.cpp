// Running out of memory: the n-th allocation fails on purpose, for every n
// of a save and for allocations spread over a whole batch run and over a
// save from the screens. Wherever it fails, the run reports the run-time
// error "out of memory" (a batch run with status 1), the files it was to
// replace stay whole and no temporary is left beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "base/runerror.h"
#include "driver.h"
#include "failalloc.h"
#include "files/files.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "records/loop.h"
#include "shell/batch.h"
#include "shell/kvt.h"
#include "shelltest.h"
#include "toolkit/tavik.h"

namespace {

using namespace shelltest;

// The names in a folder, the hidden ones (the temporaries) among them.
std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(folder)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}

class OutOfMemory : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("MODALIS_ROOT");
        pc::reset_files();
    }
    void TearDown() override {
        failalloc::disarm();
        if (pc::in_graphics_mode()) pc::text_mode();
        pc::close_all();
        pc::hold_outputs(false);
        pc::discard_outputs();
    }
    TempDir dir_;
};

// Two outputs of several blocks each, replaced at once or held and then
// committed together, with the n-th allocation failing for every n until
// the saves go through: until then neither file is touched.
TEST_F(OutOfMemory, SavesLeaveTheOldFilesWholeWhereverAnAllocationFails) {
    const fs::path a = dir_.path() / "a.dat", b = dir_.path() / "b.eps";
    const std::string new_a(150000, 'a'), new_b(70000, 'b');
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held and committed" : "replaced at once");
        const bool failing_before = HasFailure();
        bool through = false;
        unsigned long n = 1;
        for (; !through && n < 5000; ++n) {
            spit(a, "old a");
            spit(b, "old b");
            bool ran_out = false;
            failalloc::arm(n);
            try {
                pc::hold_outputs(held);
                pc::open_file(2, pc::host_to_dos(a.string()), pc::OpenMode::Output);
                pc::open_file(5, pc::host_to_dos(b.string()), pc::OpenMode::Output);
                for (size_t at = 0; at < new_a.size(); at += 10000)
                    pc::write_text(2, new_a.substr(at, 10000));
                pc::write_text(5, new_b);
                pc::close_file(2);
                pc::close_file(5);
                pc::hold_outputs(false);
                pc::commit_outputs();
            } catch (const std::bad_alloc&) {
                ran_out = true;
            }
            failalloc::disarm();
            // What the error trap and the batch mode do once memory ran out.
            pc::close_all();
            pc::hold_outputs(false);
            pc::discard_outputs();
            const std::string got_a = slurp(a), got_b = slurp(b);
            if (!ran_out) {
                // Not reached, or taken in its stride (a look for debris of
                // killed runs is given up): the saves went through.
                through = !failalloc::failed();
                EXPECT_TRUE(got_a == new_a && got_b == new_b) << "allocation " << n;
            } else if (held) {
                EXPECT_TRUE(got_a == "old a" && got_b == "old b")
                    << "none replaced, allocation " << n;
            } else {
                EXPECT_TRUE(got_a == "old a" || got_a == new_a) << "allocation " << n;
                EXPECT_TRUE(got_b == "old b" || got_b == new_b) << "allocation " << n;
            }
            EXPECT_EQ(names(dir_.path()), (std::vector<std::string>{"a.dat", "b.eps"}))
                << "no temporary left, allocation " << n;
            if (HasFailure() && !failing_before) break;
        }
        EXPECT_TRUE(through);
        EXPECT_GT(n, 10u) << "the saves allocate: the failures were reached";
    }
}

// `modalis --batch` in-process, with every output, its old files in place.
class BatchOutOfMemory : public OutOfMemory {
protected:
    void SetUp() override {
        OutOfMemory::SetUp();
        if (!copy_runtime(dir_.path())) GTEST_SKIP() << "no font files in the runtime folder";
    }
    void olds() {
        for (const char* f : {"v.dat", "v.eps", "v.png", "v.gif"}) spit(f, std::string("old ") + f);
    }
    // The run's status and standard error, with allocation n failing (0: none).
    int run(unsigned long n, std::string& err) {
        std::vector<std::string> args = {"modalis", "--batch", "--plot", "both",  "--divisions",
                                         "20",      "--data",  "v.dat",  "--eps", "v.eps",
                                         "--png",   "v.png",   "--gif",  "v.gif", "--animate",
                                         "3",       "--report"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        failalloc::arm(n);
        const int status = BATCHMAIN(static_cast<int>(argv.size()), argv.data());
        failalloc::disarm();
        err = ::testing::internal::GetCapturedStderr();
        (void)::testing::internal::GetCapturedStdout();
        return status;
    }
};

TEST_F(BatchOutOfMemory, RunEndsWithOutOfMemoryAndTheOldFilesStayWhole) {
    olds();
    std::string err;
    ASSERT_EQ(run(0, err), BATCHOK) << err;  // the first run fills what is kept between runs
    olds();
    ASSERT_EQ(run(0, err), BATCHOK) << err;
    const unsigned long total = failalloc::count();

    ASSERT_GT(total, 1000u);
    std::vector<std::string> outputs;
    for (const char* f : {"v.dat", "v.eps", "v.png", "v.gif"}) outputs.push_back(slurp(f));

    // Allocations spread over the whole run, from the parsing of the
    // command line to the last output put in its place and the report.
    constexpr unsigned long SAMPLES = 300;
    unsigned long failures = 0;
    for (unsigned long k = 0; k < SAMPLES; ++k) {
        const unsigned long n = 1 + k * (total - 1) / (SAMPLES - 1);
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        olds();
        const int status = run(n, err);
        failures += failalloc::failed();
        if (status != BATCHOK) {
            EXPECT_EQ(status, BATCHRUNERROR);
            EXPECT_EQ(err, "modalis: run time error # 7 (out of memory)\n");
        }
        // Before the outputs were put in place none is new; after it (the
        // report), or where the failure was taken in its stride, all are.
        const bool committed = slurp("v.dat") == outputs[0];
        EXPECT_TRUE(committed || status != BATCHOK) << "a failure that counted was reported";
        const char* const files[] = {"v.dat", "v.eps", "v.png", "v.gif"};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(slurp(files[i]) ==
                        (committed ? outputs[i] : std::string("old ") + files[i]))
                << files[i] << (committed ? " is new, as every other" : " is old and whole");
        for (const std::string& name : names(dir_.path()))
            EXPECT_NE(name[0], '.') << "a temporary is left: " << name;
        if (HasFailure()) break;
    }
    EXPECT_GE(failures, SAMPLES - 2) << "the allocations were reached";
}

// Write data from the screens, with an allocation of the save failing: the
// error box shows run-time error 7 and the program goes on; the file is
// either not made or made whole, and no temporary is left.
class ScreenOutOfMemory : public OutOfMemory {
protected:
    void SetUp() override {
        OutOfMemory::SetUp();
        if (!copy_runtime(dir_.path())) GTEST_SKIP() << "no font files in the runtime folder";
        layout_ = probe_layout();
    }
    // Runs the program over `script` with allocation n failing (0: none);
    // what it wrote on standard error.
    std::string run(const std::string& script, unsigned long n) {
        RESETALL();
        pc::start_headless();
        pc::reset_headless();
        pc::set_script_end_throws(true);
        pc::push_script(script);
        ::testing::internal::CaptureStderr();
        failalloc::arm(n);
        try {
            RUNMODALIS();
        } catch (const pc::ScriptEnded&) {
            // What the script meant for a screen the error closed was left over.
        }
        failalloc::disarm();
        if (pc::in_graphics_mode()) pc::text_mode();
        pc::close_all();
        return ::testing::internal::GetCapturedStderr();
    }
    Layout layout_;
};

TEST_F(ScreenOutOfMemory, WriteDataShowsErrorSevenAndLeavesNoHalfFile) {
    const std::string fields = menu(layout_, 2, 1) + tile(layout_, 2) + menu(layout_, 2, 3);
    const std::string quit = menu(layout_, 1, 7);
    const std::string save = fields + menu(layout_, 1, 2) + file_name("f.dat") + quit;
    run("", 0);  // start-up, until the main window waits for input
    const unsigned long started = failalloc::count();
    run(save, 0);
    const unsigned long total = failalloc::count();
    const std::string data = slurp("f.dat");
    ASSERT_GT(data.size(), 1000u);
    ASSERT_GT(total, started);
    fs::remove("f.dat");

    // Every allocation after start-up: the fields, the file dialog, the save
    // and the quit.
    const unsigned long first = started + 1;
    int shown = 0;
    for (unsigned long n = first; n <= total; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        const std::string err = run(save, n);
        if (J == rterr::OUT_OF_MEMORY) {
            ++shown;
            EXPECT_NE(err.find("modalis: run time error 7 (out of memory) shown"),
                      std::string::npos)
                << err;
        } else {
            EXPECT_EQ(err.find("run time error"), std::string::npos) << err;
        }
        if (fs::exists("f.dat")) {
            EXPECT_TRUE(slurp("f.dat") == data) << "made whole or not at all";
            fs::remove("f.dat");
        }
        for (const std::string& name : names(dir_.path()))
            EXPECT_NE(name[0], '.') << "a temporary is left: " << name;
        if (HasFailure()) break;
    }
    EXPECT_GT(shown, static_cast<int>(total - first) / 2)
        << "the failures were reached and trapped";
}

}  // namespace
