// RESETALL after a long run of the whole program: every table of shared
// state (each enrolled with its reset, base/record.h) is back as the program
// had it when it started, the screen, the mouse and the keys included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/record.h"
#include "programtest.h"

namespace {

using namespace shelltest;

class ResetAll : public ProgramTest<> {};

TEST_F(ResetAll, ALongRunThenAResetIsAFreshStart) {
    const Layout& l = layout_;
    std::string s;
    // A coaxial line, its fields in every plot type, both printed.
    s += menu(l, 2, 1) + tile(l, 4) + menu(l, 2, 3);
    s += menu(l, 3, 2) + menu(l, 3, 3);
    s += menu(l, 4, 3) + file_name("both.eps");
    // Field data out and in, preferences out and in.
    s += menu(l, 1, 2) + file_name("f.dat");
    s += menu(l, 1, 1) + file_name("f.dat");
    s += menu(l, 1, 5) + file_name("p.ini");
    s += menu(l, 1, 4) + file_name("p.ini");
    // A cavity, a parameter edited on the screen, the mode chart, the
    // animation, the grey page.
    s += press(l.cavities.x, l.cavities.y);
    s += menu(l, 2, 2) + "key End\nkey Backspace\ntype 3\nkey Tab\nkey Enter\n";
    s += menu(l, 2, 3) + menu(l, 2, 4) + "key Esc\n";
    s += menu(l, 3, 4) + "wait 2\nwait 2\nwait 2\nkey Esc\n";
    s += menu(l, 4, 5) + menu(l, 4, 1) + file_name("e.eps");
    // A file that is not there: the run-time error and back.
    s += menu(l, 1, 1) + file_name("missing.dat") + "key Esc\n";
    s += "key x\nkey Ctrl+Alt+F9\nkey Enter\n" + park();
    s += menu(l, 1, 7);
    EXPECT_EQ(run(s), 0);
    EXPECT_FALSE(RECORDSCHANGED().empty()) << "the run left the state as it started";

    RESETALL();
    EXPECT_EQ(RECORDSCHANGED(), std::vector<std::string>{});
}

// Every table is enrolled once and resets by itself: its reset alone puts it
// back, whatever order the resets run in.
TEST_F(ResetAll, EveryEnrolledResetPutsItsTableBack) {
    ASSERT_GE(record::ENROLLED().size(), 30u);
    for (const record::Enrolled& t : record::ENROLLED()) {
        RESETALL();
        run(menu(layout_, 2, 1) + tile(layout_, 2) + menu(layout_, 2, 3) + menu(layout_, 1, 7));
        t.reset();
        std::vector<std::string> changed;
        t.as_started(changed);
        EXPECT_EQ(changed, std::vector<std::string>{}) << t.table;
    }
}

}  // namespace
