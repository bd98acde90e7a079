// Buttons: table rules, states, drawing and the refusal of bad requests.
#include "base/runerror.h"
#include "fixture.h"

class Buttons : public Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        open_window(0, 0, 479, 639, "", false);
    }
};

TEST_F(Buttons, RecreatingAHandleReplacesTheButtonAndKeepsTheCount) {
    make_button(1, COMMANDBUTTON, ACTIVE, 10, 10, 30, 80, "One");
    make_button(2, COMMANDBUTTON, ACTIVE, 40, 10, 60, 80, "Two");
    make_button(3, CHECKBOXBUTTON, NOTACTIVE, 70, 10, 0, 0, "Three");
    ASSERT_EQ(NBUTTONS, 3);
    make_button(1, RADIOBUTTON, ACTIVE, 100, 10, 0, 0, "New one");
    EXPECT_EQ(NBUTTONS, 3);
    // The table stays compact: the new entry goes to the end.
    EXPECT_EQ(GBUTTON[1].HANDLE, 2);
    EXPECT_EQ(GBUTTON[2].HANDLE, 3);
    EXPECT_EQ(GBUTTON[3].HANDLE, 1);
    EXPECT_EQ(GBUTTON[3].BUTTONTYPE, RADIOBUTTON);
    EXPECT_EQ(GBUTTON[3].TEXT, "New one");
}

TEST_F(Buttons, HandleZeroDeletesTheButtonsOfTheCurrentWindowOnly) {
    make_button(1, COMMANDBUTTON, ACTIVE, 10, 10, 30, 80, "Base");
    open_window(100, 100, 300, 300);
    make_button(1, COMMANDBUTTON, ACTIVE, 10, 10, 30, 80, "Top");
    make_button(2, AREABUTTON, 9, 40, 10, 60, 80);
    make_button(0, COMMANDBUTTON, ACTIVE, 0, 0, 0, 0);
    EXPECT_EQ(NBUTTONS, 1);
    EXPECT_EQ(GBUTTON[1].TEXT, "Base");
    EXPECT_EQ(BUTTONGETSTATE(1), 0);
}

TEST_F(Buttons, StateOfAHandleInAnotherWindowIsZero) {
    make_button(7, COMMANDBUTTON, PASSIVE, 10, 10, 30, 80, "Base");
    EXPECT_EQ(BUTTONGETSTATE(7), PASSIVE);
    open_window(100, 100, 300, 300);
    EXPECT_EQ(BUTTONGETSTATE(7), 0);
    BUTTONSETSTATE(7, NOTACTIVE);  // not found here: nothing changes
    CLOSEWINDOW();
    EXPECT_EQ(BUTTONGETSTATE(7), PASSIVE);
}

TEST_F(Buttons, SetStateAcceptsWhatEachTypeAllows) {
    struct Case {
        int16_t type, initial, request, expected;
    };
    const Case cases[] = {
        {COMMANDBUTTON, 2, 1, 1}, {COMMANDBUTTON, 2, 3, 3},   {COMMANDBUTTON, 2, 4, 2},
        {COMMANDBUTTON, 2, 0, 2}, {CHECKBOXBUTTON, 1, 2, 2},  {CHECKBOXBUTTON, 1, 3, 1},
        {RADIOBUTTON, 2, 1, 1},   {RADIOBUTTON, 2, 0, 2},     {AREABUTTON, 5, 1, 5},
        {INERTBUTTON, 5, 2, 5},   {VSCROLLBUTTON, 1, 77, 77}, {HSCROLLBUTTON, 1, -3, -3},
    };
    for (const Case& c : cases) {
        make_button(5, c.type, c.initial, 100, 100, 200, 120, "X");
        BUTTONSETSTATE(5, c.request);
        EXPECT_EQ(BUTTONGETSTATE(5), c.expected) << "type " << c.type << " request " << c.request;
    }
}

TEST_F(Buttons, ToggleSwapsOneAndTwoAndKeepsThree) {
    struct Case {
        int16_t type, initial, expected;
    };
    for (const Case c :
         {Case{COMMANDBUTTON, 1, 2}, Case{COMMANDBUTTON, 2, 1}, Case{COMMANDBUTTON, 3, 3},
          Case{CHECKBOXBUTTON, 1, 2}, Case{RADIOBUTTON, 2, 1}}) {
        make_button(5, c.type, c.initial, 100, 100, 130, 180, "Go");
        BUTTONTOGGLESTATE(5);
        EXPECT_EQ(BUTTONGETSTATE(5), c.expected) << "type " << c.type << " from " << c.initial;
    }
    // A state-3 push button is redrawn by the toggle: its face comes back.
    make_button(6, COMMANDBUTTON, PASSIVE, 200, 100, 230, 180, "Go");
    pc::fill_box(CLIENTLEFT() + 110, ORIGINROW() + 210, CLIENTLEFT() + 120, ORIGINROW() + 220, 13);
    BUTTONTOGGLESTATE(6);
    EXPECT_EQ(count_colour(CLIENTLEFT() + 110, ORIGINROW() + 210, CLIENTLEFT() + 120,
                           ORIGINROW() + 220, 13),
              0);
}

TEST_F(Buttons, TheTableHoldsFiftyButtons) {
    for (int h = 1; h <= 50; ++h) make_button(int16_t(h), AREABUTTON, 1, h, 0, h, 10);
    EXPECT_EQ(NBUTTONS, 50);
    try {
        make_button(51, AREABUTTON, 1, 0, 0, 10, 10);
        FAIL() << "a 51st button was accepted";
    } catch (const RunError& e) {
        EXPECT_EQ(e.code(), rterr::SUBSCRIPT_OUT_OF_RANGE);
    }
    EXPECT_EQ(NBUTTONS, 50);
    make_button(50, AREABUTTON, 1, 0, 0, 10, 10);  // replacing one still works
    EXPECT_EQ(NBUTTONS, 50);
}

TEST_F(Buttons, AButtonNeedsAWindow) {
    TOOLKITRESET();
    EXPECT_THROW(make_button(1, AREABUTTON, 1, 0, 0, 10, 10), RunError);
    EXPECT_EQ(NBUTTONS, 0);
}

TEST_F(Buttons, PushButtonFaceEdgeAndLabel) {
    make_button(1, COMMANDBUTTON, ACTIVE, 100, 100, 130, 200, "Wide label");
    const int t = ORIGINROW() + 100, l = CLIENTLEFT() + 100, b = ORIGINROW() + 130,
              r = CLIENTLEFT() + 200;
    EXPECT_EQ(pc::point(l - 1, t + 10), 0);  // black outline
    EXPECT_EQ(pc::point(r + 1, t + 10), 0);
    EXPECT_EQ(pc::point(l, t + 10), 15);  // two-pixel raised edge
    EXPECT_EQ(pc::point(l + 1, t + 10), 15);
    EXPECT_EQ(pc::point(r, t + 10), 3);
    EXPECT_EQ(pc::point(r - 1, b - 5), 3);
    EXPECT_EQ(pc::point(l + 2, t + 10), 1);  // face
    // The label is centred in the face (within the character spacing).
    int first = 9999, last = -1;
    for (int y = t + 2; y <= b - 2; ++y)
        for (int x = l + 2; x <= r - 2; ++x)
            if (pc::point(x, y) == 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    ASSERT_GT(last, 0);
    EXPECT_NEAR(first - l, r - last, 4);
    // State 1 shows the label in the light colour.
    BUTTONSETSTATE(1, NOTACTIVE);
    EXPECT_EQ(count_colour(l + 2, t + 2, r - 2, b - 2, 0), 0);
    EXPECT_GT(count_colour(l + 2, t + 2, r - 2, b - 2, 15), 10);
}

TEST_F(Buttons, CheckMarksFollowTheStateAndTheEffects) {
    const int t = ORIGINROW() + 100, l = CLIENTLEFT() + 100;
    // Without effects the off box is still drawn, in the label colour, with an empty
    // inside; on shows the cross in the same colour.
    make_button(1, CHECKBOXBUTTON, NOTACTIVE, 100, 100, 0, 0);
    EXPECT_EQ(pc::point(l, t), 0);           // corner of the box
    EXPECT_EQ(pc::point(l + 7, t + 14), 0);  // bottom edge
    EXPECT_EQ(pc::point(l + 7, t + 7), 2);   // no cross
    BUTTONSETSTATE(1, ACTIVE);
    EXPECT_EQ(pc::point(l + 7, t + 7), 0);  // centre of the cross
    EXPECT_EQ(pc::point(l, t), 0);
    EXPECT_EQ(pc::point(l + 15, t), 2);  // the glyph is 15 pixels wide
    // Raised: the off box shows its light and dark copies around the mark.
    RAISED = -1;
    SHADOWCOLOR = 3;
    RAISEDCOLOR = 15;
    BUTTONSETSTATE(1, NOTACTIVE);
    EXPECT_EQ(pc::point(l - 1, t - 1), 15);
    EXPECT_EQ(pc::point(l + 8, t + 15), 3);
    EXPECT_EQ(pc::point(l + 7, t + 7), 2);  // the cross is gone
    EXPECT_EQ(pc::point(l, t + 7), 0);      // the box itself
    // Radio buttons: the on circle has a filled centre, the off one a ring only.
    RAISED = 0;
    make_button(2, RADIOBUTTON, ACTIVE, 150, 100, 0, 0);
    EXPECT_EQ(pc::point(l + 7, ORIGINROW() + 157), 0);
    BUTTONSETSTATE(2, NOTACTIVE);
    EXPECT_EQ(pc::point(l + 7, ORIGINROW() + 157), 2);
    EXPECT_EQ(pc::point(l, ORIGINROW() + 157), 0);  // left of the ring
}

// An off mark must be visible on a plain window in every colour scheme: the
// student has to see that the other choice exists.
TEST_F(Buttons, OffMarksAreVisibleWithoutEffects) {
    struct Case {
        int16_t type;
        int16_t textcolour;
    };
    const Case cases[] = {{CHECKBOXBUTTON, 0},
                          {CHECKBOXBUTTON, 15},
                          {RADIOBUTTON, 0},
                          {RADIOBUTTON, 15},
                          {RADIOBUTTON, 13}};
    const int t = ORIGINROW() + 200, l = CLIENTLEFT() + 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " colour " << c.textcolour);
        pc::fill_box(l - 2, t - 2, l + 17, t + 17, 2);  // a fresh window patch per case
        BOT = BUTTONOPENTYPE{};
        BOT.HANDLE = 9;
        BOT.STATE = NOTACTIVE;
        BOT.ROW1 = 200;
        BOT.COL1 = 200;
        BOT.BUTTONTYPE = c.type;
        BOT.TEXTCOLOR = c.textcolour;
        BOT.FONTID.FILENAME = "dub8b";
        GUILIB(MAKEBUTTON);
        const long off = count_colour(l, t, l + 14, t + 14, c.textcolour);
        EXPECT_GT(off, 30);  // the outline of box or ring
        BUTTONSETSTATE(9, ACTIVE);
        const long on = count_colour(l, t, l + 14, t + 14, c.textcolour);
        EXPECT_GT(on, off + 20);  // the on mark adds its cross or dot
        EXPECT_EQ(count_colour(l - 1, t - 1, l + 15, t + 15, 2) +
                      count_colour(l - 1, t - 1, l + 15, t + 15, c.textcolour),
                  17 * 17);  // nothing but mark and window
    }
}

TEST_F(Buttons, ScrollBarArrows) {
    make_button(4, VSCROLLBUTTON, 1, 50, 300, 250, 317);
    const int t = ORIGINROW() + 50, l = CLIENTLEFT() + 300, b = ORIGINROW() + 250;
    // Tip of the up arrow two rows wide at column l + 8, base nine wide.
    EXPECT_EQ(pc::point(l + 8, t + 3), 0);
    EXPECT_EQ(pc::point(l + 7, t + 3), 1);
    EXPECT_EQ(count_colour(l, t + 12, l + 17, t + 12, 0), 9);
    EXPECT_EQ(count_colour(l, b - 12, l + 17, b - 12, 0), 9);
    EXPECT_EQ(pc::point(l + 8, b - 3), 0);
    EXPECT_EQ(pc::point(l, t + 100), 3);  // sunken trough: dark on the left
}

struct BadRequest {
    int16_t type, state;
};
void PrintTo(const BadRequest& r, std::ostream* os) {
    *os << "type " << r.type << " state " << r.state;
}

class InvalidButton : public Buttons, public ::testing::WithParamInterface<BadRequest> {};

TEST_P(InvalidButton, EndsTheProgramNamingTheRequest) {
    const BadRequest r = GetParam();
    EXPECT_EXIT(
        make_button(9, r.type, r.state, 10, 10, 20, 20, "Bad"), ::testing::ExitedWithCode(2),
        "MAKEBUTTON.*type " + std::to_string(r.type) + " with state " + std::to_string(r.state));
}

INSTANTIATE_TEST_SUITE_P(Combinations, InvalidButton,
                         ::testing::Values(BadRequest{1, 0}, BadRequest{1, 4}, BadRequest{2, 3},
                                           BadRequest{3, 0}, BadRequest{0, 1}, BadRequest{8, 2}));

TEST_F(Buttons, ScrollArrowFeedbackAnimatesOnlyTheArrowBox) {
    make_button(4, VSCROLLBUTTON, 1, 50, 300, 250, 317);
    const auto raised = screen();
    const int t = ORIGINROW() + 50, l = CLIENTLEFT() + 300, b = ORIGINROW() + 250;
    BUTTONFEEDBACK(FINDBUTTON(4), true, -2);
    EXPECT_EQ(pc::point(l + 1, b - 8), 3);   // the down box is sunken
    EXPECT_EQ(pc::point(l + 1, t + 8), 15);  // the up box is untouched
    long changed = differing(raised, screen());
    EXPECT_GT(changed, 0);
    // Every change lies inside the down arrow's box.
    const auto now = screen();
    for (int y = 0; y < pc::SCREEN_H; ++y)
        for (int x = 0; x < pc::SCREEN_W; ++x)
            if (now[size_t(y) * pc::SCREEN_W + x] != raised[size_t(y) * pc::SCREEN_W + x]) {
                EXPECT_GE(x, l + 1);
                EXPECT_LE(x, l + 15);
                EXPECT_GE(y, b - 15);
                EXPECT_LE(y, b - 1);
            }
    BUTTONFEEDBACK(FINDBUTTON(4), false, -2);
    EXPECT_EQ(differing(raised, screen()), 0);
}

TEST_F(Buttons, LimitsSetBeforeInitialisingTheToolkit) {
    TOOLKITRESET();
    MAXBUTTON = 3;
    MAXEDITFIELD = 2;
    MAXWINDOW = 2;
    WINDOWINIT();
    open_window(0, 0, 479, 639, "", false);
    for (int h = 1; h <= 3; ++h) make_button(int16_t(h), AREABUTTON, 1, 0, 0, 10, 10);
    EXPECT_THROW(make_button(4, AREABUTTON, 1, 0, 0, 10, 10), RunError);
    make_field(1, 10, 8, 2, "  ");
    make_field(2, 40, 8, 2, "  ");
    EXPECT_THROW(make_field(3, 70, 8, 2, "  "), RunError);
    EXPECT_EQ(HOTSPOTLIMIT, 5);
    EXPECT_EQ(open_window(10, 10, 100, 100), 2);
    EXPECT_EQ(WINDOWNEXT(), 0);
    EXPECT_THROW(open_window(20, 20, 100, 100), RunError);
}

TEST_F(Buttons, LongTitlesAndLabelsAreCut) {
    open_window(10, 10, 300, 600, std::string(70, 'T') + std::string(1, '\0') + "hidden");
    EXPECT_EQ(GWINDOW[CURWINDOW].TITLE, std::string(60, 'T'));
    make_button(1, COMMANDBUTTON, ACTIVE, 10, 10, 30, 500, std::string(40, 'L'));
    EXPECT_EQ(GBUTTON[NBUTTONS].TEXT, std::string(30, 'L'));
    make_button(2, COMMANDBUTTON, ACTIVE, 40, 10, 60, 100, std::string("OK\0junk", 7));
    EXPECT_EQ(GBUTTON[NBUTTONS].TEXT, "OK");
}
