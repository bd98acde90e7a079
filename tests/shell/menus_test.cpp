// What MAINWIN returns for each menu entry, and what it sets on the way.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "driver.h"
#include "model/freq.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "plotgeom/levels.h"
#include "programtest.h"
#include "records/loop.h"
#include "shell/kvt.h"
#include "shell/mainwin.h"
#include "shell/plotroles.h"
#include "shelltest.h"

namespace {

using namespace shelltest;

struct MenuCase {
    const char* what;
    bool geometry;       // a geometry chosen before the window opens
    bool fields;         // fields computed before the window opens
    int title;           // menu title 1..4
    int entry;           // entry, or 0 for Escape on the drop-down
    int16_t code;        // what MAINWIN returns
    int nio;             // NIO afterwards, or -1 when not checked
    const char* ftitle;  // FTITLE afterwards, or nullptr
    int efield;          // EFIELD afterwards (-1/0), or 1 when not checked
};
void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.what;
}

class Menus : public StartedTest<::testing::TestWithParam<MenuCase>> {};

TEST_P(Menus, ReturnsItsCode) {
    const MenuCase c = GetParam();
    if (c.geometry || c.fields) {
        CTYPE = 2;
        SETDEFAULTS();
        CUTOFF();
    }
    if (c.fields) DOCOMMAND(5);
    FTITLE.clear();
    NIO = 0;
    std::string script;
    if (c.entry == 0) {
        script = press(layout_.menu[c.title].x, layout_.menu[c.title].y) + "key Esc\n";
        // Only Display Options leaves the window for that; the others stay
        // until Quit.
        if (c.title != 3) script += menu(layout_, 1, 7);
    } else {
        script = menu(layout_, c.title, c.entry);
    }
    pc::push_script(script);
    EXPECT_EQ(MAINWIN(), c.code) << c.what;
    EXPECT_EQ(pc::pending_actions(), 0u) << c.what;
    if (c.nio >= 0) {
        EXPECT_EQ(NIO, c.nio) << c.what;
    }
    if (c.ftitle) {
        EXPECT_EQ(FTITLE, c.ftitle) << c.what;
    }
    if (c.efield != 1) {
        EXPECT_EQ(EFIELD, c.efield) << c.what;
        EXPECT_EQ(HFIELD, c.efield ? 0 : -1) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Menus,
    ::testing::Values(MenuCase{"read data", false, false, 1, 1, 4, 1, "Read Data from file", 1},
                      MenuCase{"write data", false, true, 1, 2, 4, 2, "Write Data to file", 1},
                      MenuCase{"load preferences", false, false, 1, 4, 1, 1, "Load preferences", 1},
                      MenuCase{"save preferences", false, false, 1, 5, 1, 2, "Save preferences", 1},
                      MenuCase{"quit", false, false, 1, 7, 0, 0, "", 1},
                      MenuCase{"file closed without a choice, then quit", false, false, 1, 0, 0, 0,
                               "", 1},
                      MenuCase{"select a geometry", false, false, 2, 1, 2, 0, "", 1},
                      MenuCase{"change parameters", true, false, 2, 2, 3, 0, "", 1},
                      MenuCase{"generate", true, false, 2, 3, 5, 0, "", 1},
                      MenuCase{"mode chart", true, false, 2, 4, 6, 0, "", 1},
                      MenuCase{"display entry", false, false, 3, 1, -1, 0, "", 1},
                      MenuCase{"display closed without a choice", false, false, 3, 0, -1, 0, "", 1},
                      MenuCase{"print electric", false, true, 4, 1, 7, 0, "", -1},
                      MenuCase{"print magnetic", false, true, 4, 2, 7, 0, "", 0},
                      MenuCase{"print both", false, true, 4, 3, 8, 0, "", 1}),
    [](const ::testing::TestParamInfo<MenuCase>& i) { return "case" + std::to_string(i.index); });

// Display Options chooses the contour colours: "Ordered colours" puts the
// ordered scale into the level colours, the legend on the rebuilt window
// shows its registers box by box and the drop-down marks the scale in
// force; "Standard colours" puts the standard scale back.
class ColourScale : public StartedTest<> {
protected:
    void SetUp() override {
        StartedTest::SetUp();
        if (IsSkipped()) return;
        CTYPE = 2;
        SETDEFAULTS();
        CUTOFF();
        DOCOMMAND(5);
    }
    // The main window built from the state, left waiting for input.
    static void showwindow() {
        pc::push_script("wait 1\n");
        try {
            MAINWIN();
            ADD_FAILURE() << "the window did not wait for input";
        } catch (const pc::ScriptEnded&) {
        }
    }
    // The colour of legend box k (1 at the bottom), in its middle: the
    // legend's view (290, 100)-(325, 295) of the client area over the world
    // 1..5 by 0..13, the boxes from x = 3 to 5.
    static int box(int k) {
        const int x = 16 + 290 + (35 * 3) / 4;
        const int y = 44 + 295 - static_cast<int>(15 * (k + 0.5));
        return pc::point(x, y);
    }
};

TEST_F(ColourScale, DisplayOptionsSetTheScaleOnTheLegend) {
    ASSERT_EQ(SCALE, 1);
    pc::push_script(menu(layout_, 3, 7));
    EXPECT_EQ(MAINWIN(), -1);
    EXPECT_EQ(SCALE, 2);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(MAGCOLOR[k], ORDEREDCOLORS[k]) << k;
    showwindow();
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(box(k), ORDEREDCOLORS[11 - k]) << "box " << k;
    pc::text_mode();
    pc::push_script(menu(layout_, 3, 6));
    EXPECT_EQ(MAINWIN(), -1);
    EXPECT_EQ(SCALE, 1);
    showwindow();
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(box(k), STANDARDCOLORS[11 - k]) << "box " << k;
    pc::text_mode();
}

}  // namespace
