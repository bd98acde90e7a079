// The error trap and the model's warnings on a running screen: what each
// leaves open, closed and set.
#include <gtest/gtest.h>

#include <string>

#include "base/runerror.h"
#include "driver.h"
#include "files/files.h"
#include "model/hooks.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "programtest.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "records/pswriter.h"
#include "shell/kvt.h"
#include "shelltest.h"
#include "toolkit/tavik.h"

namespace {

using namespace shelltest;

// The screens' routines called directly after the start-up: no layout.
class Trap : public StartedTest<> {
protected:
    Trap() : StartedTest(false) {}
    // A screen's window with a saved background, as a dialog would open it.
    void open_window() {
        // WINDOWNEXT yields a free handle, or 0 when none is left. The fields of WOT describe the
        // window and must be filled before GUILIB is asked to make it.
        WOT.HANDLE = WINDOWNEXT();
        WOT.ROW1 = 50;
        WOT.COL1 = 50;
        WOT.ROW2 = 300;
        WOT.COL2 = 400;
        WOT.BACKCOLOR = BACKCOLOR;
        WOT.LIGHTCOLOR = LIGHTCOLOR;
        WOT.DARKCOLOR = DARKCOLOR;
        WOT.BORDERCOLOR = BORDERCOLOR;
        WOT.TEXTCOLOR = TEXTCOLOR;
        WOT.TITLE = "";
        WOT.SAVEBKGD = -1;
        GUILIB(MAKEWINDOW);
    }
};

// Builds the state of a screen that fails halfway: an open window, two files being written, a dump
// switched on and a changed directory. The handler then has to undo all of it in one call.
TEST_F(Trap, ErrorClosesTheFailedScreenFilesAndDocument) {
    fs::create_directory(dir_.path() / "sub");
    const std::string start = pc::current_dir();
    open_window();
    // The old content must outlive the open for output below, so the new text may not reach this
    // name before the file is properly closed.
    spit(dir_.path() / "half.dat", "old");
    pc::open_file(2, "half.dat", pc::OpenMode::Output);
    pc::write_text(2, "half");
    pc::open_file(5, "new.eps", pc::OpenMode::Output);
    pc::write_text(5, "%!PS");
    PRDUMP = -1;
    pc::change_dir("sub");
    // The key is queued first because the handler shows a box and waits inside the call; with an
    // empty script nothing would answer it.
    pc::push_script("key Esc\n");
    SYSERRHANDLER(RunError(rterr::DISK_FULL));
    EXPECT_EQ(J, 61);
    EXPECT_EQ(T[1], "run time error # 61 ");
    EXPECT_EQ(GWSDEPTH, 0) << "the failed screen's window is closed";
    EXPECT_FALSE(pc::is_open(2)) << "the half-written file is closed";
    EXPECT_FALSE(pc::is_open(5));
    EXPECT_EQ(slurp(dir_.path() / "half.dat"), "old") << "the file it was to replace is whole";
    EXPECT_FALSE(fs::exists(dir_.path() / "new.eps")) << "a half-written new file is not left";
    std::string temporaries;
    for (const auto& e : fs::directory_iterator(dir_.path()))
        if (e.path().filename().string().find(".new-") != std::string::npos)
            temporaries += e.path().filename().string() + " ";
    EXPECT_EQ(temporaries, "") << "no temporary left behind";
    EXPECT_EQ(PRDUMP, 0);
    EXPECT_EQ(pc::current_dir(), start);
    EXPECT_EQ(DORES, 0);
    EXPECT_EQ(pc::pending_actions(), 0u) << "the box waited for its key";
}

TEST_F(Trap, ErrorWithEveryWindowInUseStillShowsTheBox) {
    for (int i = 0; i < MAXWINDOW; ++i) open_window();
    // Confirms the precondition: with a handle still free, the box could open without the handler
    // closing anything, and the test would prove nothing.
    ASSERT_EQ(WINDOWNEXT(), 0);
    // The script runs while the box waits, so the picture is taken with the box on screen, before
    // Esc closes it.
    pc::push_script("shot " + (dir_.path() / "full.png").string() + "\nkey Esc\n");
    SYSERRHANDLER(RunError(rterr::FILE_NOT_FOUND));
    EXPECT_EQ(J, 53);
    EXPECT_EQ(GWSDEPTH, 0);
    EXPECT_EQ(pc::pending_actions(), 0u) << "the box was shown and waited for its key";
    EXPECT_TRUE(fs::exists(dir_.path() / "full.png"));
}

TEST_F(Trap, PointerHiddenByTheFailedScreenIsShownAgain) {
    ASSERT_TRUE(pc::mouse_visible());
    // Two hides need two shows to undo, so a handler that showed the pointer just once would leave
    // it hidden.
    MOUSEHIDE();
    MOUSEHIDE();
    pc::push_script("key Esc\n");
    SYSERRHANDLER(RunError(rterr::ILLEGAL_FUNCTION_CALL));
    EXPECT_TRUE(pc::mouse_visible());
    // A single hide must now be enough. Had the handler shown the pointer more often than it was
    // hidden, it would still be visible here.
    MOUSEHIDE();
    EXPECT_FALSE(pc::mouse_visible()) << "shown once, not more: hide and show stay paired";
}

TEST_F(Trap, ModelWarningShowsTheBoxAndLeavesTheCallerRunning) {
    open_window();
    // The framebuffer pointer refers to live memory, so the pixels are copied now for the
    // comparison after the box has closed.
    const std::vector<uint8_t> before(pc::framebuffer(),
                                      pc::framebuffer() + pc::SCREEN_W * pc::SCREEN_H);
    pc::push_script("key Esc\n");
    MODELWARN({"WARNING:", "root not found"});
    EXPECT_EQ(GWSDEPTH, 1) << "the caller's window stays open";
    // The warning's lines start at index 1, so two lines make three entries. ASSERT ends the test
    // here on a wrong size, before T[1] and T[2] are read.
    ASSERT_EQ(T.size(), 3u);
    EXPECT_EQ(T[1], "WARNING:");
    EXPECT_EQ(T[2], "root not found");
    EXPECT_EQ(DORES, 0);
    EXPECT_EQ(pc::pending_actions(), 0u);
    const std::vector<uint8_t> after(pc::framebuffer(),
                                     pc::framebuffer() + pc::SCREEN_W * pc::SCREEN_H);
    EXPECT_EQ(before, after) << "the box restored what it covered";
}

}  // namespace
