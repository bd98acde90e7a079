// The fixture of the tests that run the whole program in-process through
// scripts.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "driver.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/files.h"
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
        RESETALL();
        pc::reset_headless();
        pc::set_script_end_throws(true);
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
