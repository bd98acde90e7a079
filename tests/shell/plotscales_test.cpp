// The scales of the field plots through the main window: a structure of the
// smallest dimensions the parameter screen takes gets a number of its own at
// every tick, in the legend's form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver.h"
#include "model/problem.h"
#include "plotgeom/plotaxes.h"
#include "programtest.h"
#include "records/loop.h"

namespace {

using namespace shelltest;

class PlotScales : public ProgramTest<> {};

std::string retyped(const std::string& text) {
    std::string s = "key Home\n";
    for (int i = 0; i < 14; ++i) s += "key Delete\n";
    return s + "type " + text + "\n";
}

TEST_F(PlotScales, TheSmallestGuideHasANumberAtEveryTick) {
    // The rectangular guide, its planes first (they must lie within the
    // dimensions), then a, c and b in the order the checks allow; the
    // fields of the x-z plane are generated.
    std::string s = menu(layout_, 2, 1) + tile(layout_, 2) + menu(layout_, 2, 2);
    s += "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n" + retyped("1.5E-10") + "key Tab\n" +
         retyped(".5E-10") + "key Tab\n" + retyped(".75E-10") + "key Tab\n";
    s += "key ShiftTab\nkey ShiftTab\nkey ShiftTab\nkey ShiftTab\nkey ShiftTab\n";
    s += "key ShiftTab\n" + retyped("1E-10") + "key Tab\nkey Tab\n" + retyped("3E-10") +
         "key ShiftTab\n" + retyped("2E-10") + "key Tab\n";
    // OK: window row 390, column 340 of the full-screen parameter window.
    s += press(16 + 340, 16 + 31 + 390);
    s += menu(layout_, 2, 3) + park();
    screen_after(s);
    ASSERT_FLOAT_EQ(ACM, 1E-10f);
    ASSERT_FLOAT_EQ(BCM, 2E-10f);
    ASSERT_FLOAT_EQ(CCM, 3E-10f);
    ASSERT_NE(DRAWFIELD, 0) << "the fields were generated";
    const PLOTAXES axes = PLOTAXESOF();
    EXPECT_EQ(axes.UNIT, "mm");
    std::vector<std::string> h, v;
    for (const AXISTICK& t : axes.H) h.push_back(t.TEXT);
    for (const AXISTICK& t : axes.V) v.push_back(t.TEXT);
    EXPECT_EQ(h, (std::vector<std::string>{"0", "5E-10", "1E-09"}));
    EXPECT_EQ(v, (std::vector<std::string>{"-3E-09", "-2E-09", "-1E-09", "0"}));
}

}  // namespace
