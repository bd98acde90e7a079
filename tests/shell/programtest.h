// The fixture of the tests that run the whole program in-process through
// scripts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver.h"
#include "files/files.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "shell/kvt.h"
#include "shelltest.h"

namespace shelltest {

// The whole program in-process, in a temporary folder of its own that holds
// the fonts and the delivered preferences: the main window's layout is
// probed first, then the test starts from fresh state with scripts pushed to
// the headless backend. `Base` is ::testing::Test or a TestWithParam.
template <class Base = ::testing::Test>
class ProgramTest : public Base {
protected:
    void SetUp() override {
        if (!copy_runtime(dir_.path())) GTEST_SKIP() << "no font files in the runtime folder";
        layout_ = probe_layout();
        fresh();
    }
    void TearDown() override {
        if (pc::in_graphics_mode()) pc::text_mode();
        pc::close_all();
    }
    // Runs the program over `script` until it quits; its exit status.
    int run(const std::string& script) {
        pc::push_script(script);
        return RUNMODALIS();
    }
    // Fresh program state for the next run, with the layout as probed.
    static void fresh() {
        RESETALL();
        pc::reset_headless();
        pc::set_script_end_throws(true);
    }
    // The screen's pixels, row by row.
    static std::vector<int> screen() {
        std::vector<int> px;
        for (int y = 0; y < pc::SCREEN_H; ++y)
            for (int x = 0; x < pc::SCREEN_W; ++x) px.push_back(pc::point(x, y));
        return px;
    }
    // Runs the program from fresh state over `script` until it waits for
    // more input; the screen then.
    static std::vector<int> screen_after(const std::string& script) {
        fresh();
        pc::push_script(script);
        std::vector<int> px;
        try {
            RUNMODALIS();
            ADD_FAILURE() << "the program did not wait for input";
        } catch (const pc::ScriptEnded&) {
            px = screen();
        }
        pc::text_mode();
        return px;
    }
    // A file in the test's folder.
    std::string file(const char* name) const { return (dir_.path() / name).string(); }
    // A screenshot kept for review in the build folder.
    static std::string keep(const char* name) {
        const fs::path p = fs::path(MODALIS_BINARY_DIR) / "shots" / "shell";
        fs::create_directories(p);
        return (p / name).string();
    }

    TempDir dir_;
    Layout layout_;
};

}  // namespace shelltest
