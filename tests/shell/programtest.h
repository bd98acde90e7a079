// The fixtures of the tests that run the whole program in-process through
// scripts, or start it and call its screens' routines.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/frame.h"
#include "driver.h"
#include "files/files.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "plotgeom/fieldgeom.h"
#include "records/loop.h"
#include "shell/kvt.h"
#include "shell/readout.h"
#include "shelltest.h"

namespace shelltest {

// The whole program in-process, in a temporary folder of its own that holds
// the fonts and the delivered preferences: the main window's layout is
// probed first, then the test starts from fresh state with scripts pushed to
// the headless backend. `Base` is ::testing::Test or a TestWithParam. A
// fixture with steps of its own calls this SetUp first and returns when
// IsSkipped(); one that never needs the layout passes `probe` false and
// saves the program's run up to its first wait.
template <class Base = ::testing::Test>
class ProgramTest : public Base {
protected:
    explicit ProgramTest(bool probe = true) : probe_(probe) {}
    void SetUp() override {
        if (!copy_runtime(dir_.path())) GTEST_SKIP() << "no font files in the runtime folder";
        if (probe_) layout_ = probe_layout();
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
        pc::start_headless();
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
    // Runs the program from fresh state over `script`: true when the script
    // ran out while the program waited for input, false (and a failure) when
    // the program ended first.
    static bool drive(const std::string& script) {
        fresh();
        pc::push_script(script);
        try {
            RUNMODALIS();
        } catch (const pc::ScriptEnded&) {
            return true;
        }
        ADD_FAILURE() << "the program did not wait for input";
        return false;
    }
    // Runs the program from fresh state over `script` until it waits for
    // more input; the screen then.
    static std::vector<int> screen_after(const std::string& script) {
        std::vector<int> px;
        if (drive(script)) px = screen();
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

private:
    bool probe_;
};

// The program started (fonts, preferences, tables) with no screen open, for
// the tests that call the screens' routines themselves.
template <class Base = ::testing::Test>
class StartedTest : public ProgramTest<Base> {
protected:
    explicit StartedTest(bool probe = true) : ProgramTest<Base>(probe) {}
    void SetUp() override {
        ProgramTest<Base>::SetUp();
        if (this->IsSkipped()) return;
        STARTUP();
    }
    // The fields of the problem in force, as the Generate entry makes them.
    static void generate() {
        DRAWFIELD = 0;
        DOCOMMAND(5);
        ASSERT_TRUE(DRAWFIELD);
    }
    // Screen pixel of world point (x, y) of plot `rect`, through the plot's frame.
    static Point pixel(const PLOTRECT& rect, double x, double y) {
        const FIELDFRAME f = FIELDFRAMEOF();
        MYVIEW(rect.X1, rect.Y1, rect.X2, rect.Y2);
        MYWINDOW(f.WX1, f.WY1, f.WX2, f.WY2);
        return {static_cast<int>(std::nearbyint(WINXS * (x - WINXO) + VIEWX1)),
                static_cast<int>(std::nearbyint(WINYS * (y - WINYO) + VIEWY2))};
    }
};

}  // namespace shelltest
