// The Filling and walls screen and the Propagation screen through the
// screens: a permittivity typed and taken, a conductivity out of range
// refused with its message and the old value kept, a metal chosen by its
// button, and the Propagation screen opened on the result.
#include <gtest/gtest.h>

#include <string>

#include "driver.h"
#include "model/losses.h"
#include "model/params.h"
#include "programtest.h"
#include "records/loop.h"
#include "shelltest.h"
#include "toolkit/tavik.h"

namespace {

using namespace shelltest;

class FillingScreen : public ProgramTest<> {
protected:
    // Screen point of a window-relative point of the Filling and walls
    // window (a titled window at row 60, column 60).
    Point at(int row, int col) const {
        return {60 + (layout_.clientleft - 8) + col, 60 + (layout_.origin - 8) + row};
    }
    std::string pressat(int row, int col) const {
        const Point p = at(row, col);
        return press(p.x, p.y);
    }
    static std::string clear() {
        std::string s;
        for (int i = 0; i < 14; ++i) s += "key Delete\n";
        return s;
    }
};

TEST_F(FillingScreen, TypedValuesAreCheckedAndAMetalIsChosenByItsButton) {
    const std::string open = menu(layout_, 2, 1) + tile(layout_, 2) + menu(layout_, 2, 5);
    const std::string script =
        open + clear() + "type 2.08\nkey Tab\nkey Tab\nkey Tab\n" + clear() + "type 5\nkey Tab\n";
    // The refused conductivity: the message box is up, the old walls stand.
    fresh();
    pc::push_script(script);
    try {
        RUNMODALIS();
        ADD_FAILURE() << "the program did not wait for input";
    } catch (const pc::ScriptEnded&) {
        EXPECT_EQ(SIGMA, 0.0f);
        EXPECT_EQ(EPSR, 1.0f) << "nothing is taken before OK";
    }
    pc::text_mode();

    // Continue, then copper by its button, OK, and the Propagation screen.
    fresh();
    pc::push_script(script + "key Esc\n" + pressat(215, 59) + pressat(305, 340) +
                    menu(layout_, 2, 6));
    try {
        RUNMODALIS();
        ADD_FAILURE() << "the program did not wait for input";
    } catch (const pc::ScriptEnded&) {
        EXPECT_FLOAT_EQ(EPSR, 2.08f);
        EXPECT_FLOAT_EQ(SIGMA, static_cast<float>(METALS[METALINDEX("copper")].sigma));
        EXPECT_FLOAT_EQ(SQEU * SQEU, MU * EPS);
        EXPECT_EQ(DRAWFIELD, 0);
    }
    pc::text_mode();
}

}  // namespace
