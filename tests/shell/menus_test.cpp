// What MAINWIN returns for each menu entry, and what it sets on the way.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "driver.h"
#include "model/freq.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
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

class Menus : public ProgramTest<::testing::TestWithParam<MenuCase>> {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) return;
        STARTUP();
    }
};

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

}  // namespace
