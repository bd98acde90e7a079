// A new instant on the screens after new parameters: the whole program
// driven through its menus and the parameter screen. The frames of an
// animation and a typed omega t reuse the factors of the plane sampled last;
// a dimension or an index changed on the parameter screen is sampled afresh,
// and the fields shown then are the new parameters' at that instant, not a
// new instant of the old ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/freq.h"
#include "model/hooks.h"
#include "model/problem.h"
#include "model/sampling.h"
#include "platform/backend.h"
#include "programtest.h"
#include "records/loop.h"
#include "shell/animate.h"

namespace {

using namespace shelltest;

struct Grids {
    FieldGrid ex, ey, en, hx, hy, hn;
    InsideGrid paint;
    bool operator==(const Grids&) const = default;
};

Grids grids() {
    return Grids{EX, EY, EN, HX, HY, HN, PAINTQUAD};
}

class NewInstant : public ProgramTest<> {
protected:
    // The rectangular guide, generated (its default x-z plane).
    std::string generated() const { return menu(layout_, 2, 1) + tile(layout_, 2) + generate(); }
    std::string generate() const { return menu(layout_, 2, 3); }
    // Animates n frames from the instant shown, then a key stops.
    static std::string animate(int n) {
        std::string s = "key A\n";
        for (int k = 0; k < n; ++k) s += "wait 2\n";
        return s + "key x\n";
    }
    // The parameter screen: field `field` (1 m, 3 a, 10 omega t for the
    // rectangular guide) retyped, then OK.
    std::string parameter(int field, const std::string& text) const {
        std::string s = menu(layout_, 2, 2);
        for (int k = 1; k < field; ++k) s += "key tab\n";
        s += "key home\n";
        for (int k = 0; k < 14; ++k) s += "key delete\n";
        s += "type " + text + "\nkey tab\n";
        // OK: window row 390, column 340 of the full-screen parameter window.
        return s + press(16 + 340, 16 + 31 + 390);
    }
    // What the program shows equals a fresh sampling of its parameters at
    // its instant, bit for bit.
    static void expect_fresh(const char* what) {
        const Grids shown = grids();
        const int passes = FIELDPASSES;
        FORGETFACTORS();
        CALCEH();
        EXPECT_TRUE(shown == grids()) << what;
        FIELDPASSES = passes;
    }
};

// The normal components of a read file are those a fresh sampling of its
// parameters gives where the file's samples are inside.
void expect_fresh_normal(const Grids& read) {
    const int passes = FIELDPASSES;
    FORGETFACTORS();
    CALCEH();
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j) {
            const bool in = read.paint(i, j) != 0;
            ASSERT_EQ(read.en(i, j), in ? EN(i, j) : 0.0f) << i << "," << j;
            ASSERT_EQ(read.hn(i, j), in ? HN(i, j) : 0.0f) << i << "," << j;
        }
    FIELDPASSES = passes;
}

TEST_F(NewInstant, AnimationAfterANewDimensionOrIndexShowsTheNewField) {
    struct Case {
        const char* what;
        int field;
        const char* text;
    };
    for (const Case& c : {Case{"dimension a", 3, "1.5"}, Case{"index m", 1, "2"}}) {
        SCOPED_TRACE(c.what);
        drive(generated() + animate(3) + parameter(c.field, c.text) + generate() + animate(2));
        EXPECT_TRUE(DRAWFIELD);
        if (c.field == 3) {
            EXPECT_FLOAT_EQ(ACM, 1.5f);
        } else {
            EXPECT_EQ(M, 2);
        }
        EXPECT_EQ(ANIMSHOWN, 2);
        // Generate twice (the first parameters, then the new ones); no frame
        // sampled afresh.
        EXPECT_EQ(FIELDPASSES, 2);
        EXPECT_TRUE(FACTORSCURRENT());
        expect_fresh("the frame shown is the new parameters' field");
        if (pc::in_graphics_mode()) pc::text_mode();
    }
}

TEST_F(NewInstant, TypedOmegaTAloneCombinesAndShowsWhatAFreshRunShows) {
    // Generated, animated, then omega t typed and generated again: no new
    // spatial pass; the fields and the screen are those of a program that
    // was given that omega t from the start.
    drive(generated() + animate(4) + parameter(10, "0.6") + generate() + park());
    const std::vector<int> shown = screen();
    EXPECT_FLOAT_EQ(OMEGAT, 0.6f);
    EXPECT_EQ(FIELDPASSES, 1);
    expect_fresh("typed omega t");
    const Grids combined = grids();
    pc::text_mode();
    drive(menu(layout_, 2, 1) + tile(layout_, 2) + parameter(10, "0.6") + generate() + park());
    const std::vector<int> typed = screen();
    EXPECT_FLOAT_EQ(OMEGAT, 0.6f);
    EXPECT_TRUE(combined == grids());
    int differ = 0;
    for (size_t k = 0; k < shown.size(); ++k) differ += shown[k] != typed[k];
    EXPECT_EQ(differ, 0) << "pixels of the screen";
    pc::text_mode();

    // A new dimension typed with the instant: sampled afresh.
    drive(generated() + animate(2) + parameter(4, "1.25") + parameter(10, "1.1") + generate());
    EXPECT_FLOAT_EQ(BCM, 1.25f);
    EXPECT_FLOAT_EQ(OMEGAT, 1.1f);
    EXPECT_EQ(FIELDPASSES, 2);
    expect_fresh("new b and omega t");
}

// A data file read after other parameters were generated shows its own
// parameters' fields (its in-plane samples, the normal components sampled
// for its parameters), and a frame animated from it is their field.
TEST_F(NewInstant, DataFileReadAfterOtherParametersAnimatesItsOwnField) {
    const std::string written = generated() + animate(3) + menu(layout_, 1, 2) + file_name("f.dat");
    drive(written + parameter(1, "2") + generate() + menu(layout_, 1, 1) + file_name("f.dat"));
    EXPECT_EQ(M, 1) << "the file's mode";
    EXPECT_EQ(FIELDPASSES, 3) << "the file's parameters sampled afresh";
    const Grids read = grids();
    expect_fresh_normal(read);
    pc::text_mode();
    drive(written + parameter(1, "2") + generate() + menu(layout_, 1, 1) + file_name("f.dat") +
          animate(1));
    EXPECT_EQ(M, 1);
    expect_fresh("a frame of the file's mode");
    pc::text_mode();
}

}  // namespace
