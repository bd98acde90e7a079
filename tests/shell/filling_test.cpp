// The Filling and walls screen and the Propagation screen through the
// screens: a permittivity typed and taken, a conductivity out of range
// refused with its message and the old value kept, a metal chosen by its
// button, and the Propagation screen opened on the result.
#include "shell/filling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver.h"
#include "guideloss.h"
#include "model/losses.h"
#include "model/problem.h"
#include "programtest.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "shelltest.h"
#include "toolkit/fonts.h"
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
    // Whether `text`, drawn in the screen's font, stands on `px` in the value
    // column of the Propagation window at window row `row` (found by its own
    // pixels, drawn alone in a corner of the window once the screen is taken).
    bool shows(const std::vector<int>& px, const std::string& text, int row, int col = 300) const {
        const int o = 20 + (layout_.origin - 8), l = 40 + (layout_.clientleft - 8);
        FONTLOADED = LOADFONT("dub8");
        BOLD = -1;
        CHARSPACE = 2;
        pc::fill_box(l + 10, o + 330, l + 540, o + 360, TEXTBACK);
        WINDOWPRINT(340, 20, text + '\0', TEXTCOLOR, 0);
        int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
        for (int y = o + 330; y <= o + 360; ++y)
            for (int x = l + 10; x <= l + 540; ++x)
                if (pc::point(x, y) == TEXTCOLOR)
                    x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x),
                    y2 = std::max(y2, y);
        if (x2 < 0) return false;
        const auto at = [&](int x, int y) {
            return px.at(static_cast<size_t>(y) * pc::SCREEN_W + static_cast<size_t>(x));
        };
        for (int top = o + row - 4; top <= o + row + 10; ++top)
            for (int left = l + col - 4; left <= l + col + 4; ++left) {
                bool same = true;
                for (int y = y1; y <= y2 && same; ++y)
                    for (int x = x1; x <= x2 && same; ++x)
                        same = (pc::point(x, y) == TEXTCOLOR) ==
                               (at(left + x - x1, top + y - y1) == TEXTCOLOR);
                if (same) return true;
            }
        return false;
    }
    // Every button of the current window lies inside its client rectangle.
    static void buttons_inside() {
        const GWINDOWENTRY& w = GWINDOW[static_cast<size_t>(CURWINDOW)];
        for (int i = 1; i <= NBUTTONS; ++i) {
            const GBUTTONENTRY& b = GBUTTON[static_cast<size_t>(i)];
            if (b.WINDOW != CURWINDOW) continue;
            EXPECT_TRUE(b.ROW1 >= w.TOP && b.ROW2 <= w.BOTTOM && b.COL1 >= w.LEFT &&
                        b.COL2 <= w.RIGHT)
                << w.TITLE << ": button " << b.HANDLE << " at " << b.ROW1 << "-" << b.ROW2 << ", "
                << b.COL1 << "-" << b.COL2;
        }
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
    // The screen as it opens: every control inside the window.
    if (drive(open)) {
        ASSERT_EQ(GWINDOW[static_cast<size_t>(CURWINDOW)].TITLE, "Filling and walls");
        buttons_inside();
    }
    pc::text_mode();

    // The refused conductivity: the message box is up, the old walls stand.
    if (drive(script)) {
        EXPECT_EQ(SIGMA, 0.0f);
        EXPECT_EQ(EPSR, 1.0f) << "nothing is taken before OK";
        EXPECT_EQ(GWINDOW[static_cast<size_t>(CURWINDOW)].TITLE.find("Filling"), std::string::npos)
            << "the message box stands over the screen";
    }
    pc::text_mode();

    // Continue, then copper by its button, OK, and the Propagation screen.
    if (drive(script + "key Esc\n" + pressat(215, 59) + pressat(265, 340) + menu(layout_, 2, 6))) {
        EXPECT_FLOAT_EQ(EPSR, 2.08f);
        EXPECT_FLOAT_EQ(SIGMA, static_cast<float>(METALS[METALINDEX("copper")].sigma));
        EXPECT_FLOAT_EQ(SQEU * SQEU, MU * EPS);
        EXPECT_EQ(DRAWFIELD, 0);
        // The Propagation screen is up and shows each quantity on its row;
        // the wall attenuation of the default rectangular guide's TM12 in
        // copper, filled, against the closed form (Collin 5.2).
        ASSERT_EQ(GWINDOW[static_cast<size_t>(CURWINDOW)].TITLE, "Propagation");
        buttons_inside();
        const std::vector<int> px = screen();
        const std::vector<PROPLINE> lines = PROPAGATIONLINES();
        for (size_t k = 0; k < lines.size(); ++k) {
            const std::string shown =
                lines[k].VALUE + (lines[k].UNIT.empty() ? "" : " " + lines[k].UNIT);
            EXPECT_TRUE(shows(px, shown, static_cast<int>(40 + 18 * k)))
                << lines[k].KEY << " " << shown;
        }
        EXPECT_FALSE(shows(px, "1.234567 ohm", 40)) << "the finder finds what is not there";
        // The first line names the mode and the frequency with one blank
        // between the words (the frequency's sign blank made two).
        const std::string title = PROPAGATIONTITLE();
        EXPECT_TRUE(shows(px, title, 12, 20)) << title;
        EXPECT_EQ(title.find("  "), std::string::npos) << title;
        EXPECT_NE(title.find(" waveguide at "), std::string::npos) << title;
        const double alpha =
            guideloss::rect_alpha_c(TEMODE == 2, M, NM, ACM / 100.0, BCM / 100.0, F, SIGMA, 2.08);
        bool found = false;
        for (const PROPLINE& l : lines)
            if (l.KEY == "alpha_c_np_per_m") {
                found = true;
                EXPECT_NEAR(std::strtod(l.VALUE.c_str(), nullptr), alpha, 1E-5 * alpha);
            }
        EXPECT_TRUE(found);
    }
    pc::text_mode();
}

// Perfect walls are a button or the word "perfect", never a number: a
// conductivity typed that comes to 0 is refused as any other outside the
// limits (it was taken as perfect walls, the opposite of a poor conductor).
// A walls' button takes the number typed in another field before it, as Tab
// would (the typed permittivity was thrown away).
TEST_F(FillingScreen, TypedNumbersAreNeverLostOrTakenForPerfectWalls) {
    const std::string open = menu(layout_, 2, 1) + tile(layout_, 2) + menu(layout_, 2, 5);
    for (const char* typed : {"0", "-0", "1E-300", "0E5"}) {
        SCOPED_TRACE(typed);
        if (drive(open + "key Tab\nkey Tab\nkey Tab\n" + clear() + "type " + typed +
                  "\nkey Tab\n")) {
            EXPECT_EQ(GWINDOW[static_cast<size_t>(CURWINDOW)].TITLE.find("Filling"),
                      std::string::npos)
                << "the message box stands over the screen";
        }
        pc::text_mode();
    }

    if (drive(open + clear() + "type 2.08\n" + pressat(215, 59) + pressat(265, 340))) {
        EXPECT_FLOAT_EQ(EPSR, 2.08f) << "the typed permittivity is taken with the metal";
        EXPECT_FLOAT_EQ(SIGMA, static_cast<float>(METALS[METALINDEX("copper")].sigma));
    }
    pc::text_mode();
}

// A filled structure's fields written from the screens and read back in a
// fresh program bring back the filling, the walls and the cutoff they had.
TEST_F(FillingScreen, FilledDataFileWrittenFromTheScreensReadsBack) {
    const std::string filled = menu(layout_, 2, 1) + tile(layout_, 2) + menu(layout_, 2, 5) +
                               clear() + "type 2.5\nkey Tab\n" + clear() + "type 1.5\nkey Tab\n" +
                               clear() + "type 2E-3\nkey Tab\n" + pressat(215, 59) +
                               pressat(265, 340) + menu(layout_, 2, 3);
    fresh();
    pc::push_script(filled + menu(layout_, 1, 2) + file_name("f.dat"));
    float fc = 0;
    try {
        RUNMODALIS();
        ADD_FAILURE() << "the program did not wait for input";
    } catch (const pc::ScriptEnded&) {
        ASSERT_FLOAT_EQ(EPSR, 2.5f);
        ASSERT_FLOAT_EQ(MUR, 1.5f);
        ASSERT_NE(DRAWFIELD, 0);
        fc = FC;
    }
    pc::text_mode();
    ASSERT_TRUE(fs::exists(file("f.dat")));

    fresh();
    pc::push_script(menu(layout_, 1, 1) + file_name("f.dat"));
    try {
        RUNMODALIS();
        ADD_FAILURE() << "the program did not wait for input";
    } catch (const pc::ScriptEnded&) {
        EXPECT_FLOAT_EQ(EPSR, 2.5f);
        EXPECT_FLOAT_EQ(MUR, 1.5f);
        EXPECT_FLOAT_EQ(TAND, 2E-3f);
        EXPECT_FLOAT_EQ(SIGMA, static_cast<float>(METALS[METALINDEX("copper")].sigma));
        EXPECT_FLOAT_EQ(SQEU * SQEU, MU * EPS);
        EXPECT_NEAR(FC, fc, 1E-6 * fc) << "the file holds seven digits";
        EXPECT_NE(DRAWFIELD, 0);
    }
    pc::text_mode();
}

}  // namespace
