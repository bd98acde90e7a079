// Screenshots of real screens: the main window with both field plots, and
// the geometry selection screen reached through the menu, read back through
// libpng show exactly the framebuffer's colours.
#include <gtest/gtest.h>

#include <string>

#include "driver.h"
#include "model/freq.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "pngread.h"
#include "programtest.h"
#include "records/loop.h"
#include "shell/kvt.h"
#include "shell/mainwin.h"
#include "shelltest.h"
#include "toolkit/tavik.h"

namespace {

using namespace shelltest;

class Screenshot : public ProgramTest<> {
protected:
    Screenshot() : ProgramTest(false) {}
    // Writes the screen now, reads it back, and counts the pixels that differ.
    int differing(const std::string& name) {
        const std::string path = (dir_.path() / name).string();
        EXPECT_TRUE(pc::write_png(path));
        const Image img = read_png(path);
        EXPECT_EQ(img.width, pc::SCREEN_W);
        EXPECT_EQ(img.height, pc::SCREEN_H);
        if (img.width != pc::SCREEN_W || img.height != pc::SCREEN_H) return -1;
        bool seen[16] = {};
        for (int i = 0; i < pc::SCREEN_W * pc::SCREEN_H; ++i)
            seen[pc::framebuffer()[i] & 0x0F] = true;
        int colours = 0;
        for (bool s : seen) colours += s;
        EXPECT_GE(colours, 5) << name << ": a drawn screen, not a blank one";
        return img.rgb == pc::rgb_image() ? 0 : 1;
    }
};

TEST_F(Screenshot, MainWindowWithBothPlots) {
    STARTUP();
    CTYPE = 5;
    SETDEFAULTS();
    CUTOFF();
    DOCOMMAND(5);
    try {
        MAINWIN();
    } catch (const pc::ScriptEnded&) {
        // Drawn: the window waits for input.
    }
    EXPECT_EQ(differing("main.png"), 0);
    WINDOWINIT();
}

TEST_F(Screenshot, SelectionScreenThroughTheMenu) {
    const Layout layout = probe_layout();
    fresh();
    // Options, Select a geometry; the script ends while the screen waits.
    pc::push_script(menu(layout, 2, 1));
    try {
        RUNMODALIS();
    } catch (const pc::ScriptEnded&) {
    }
    EXPECT_EQ(differing("select.png"), 0);
}

}  // namespace
