// Edit fields: table rules, drawing and every key of the editing loop.
#include <unistd.h>

#include <filesystem>

#include "base/runerror.h"
#include "fixture.h"

// Gives each test one untitled window over the whole 640 by 480 screen. Insert lock starts off, so
// typing overwrites until a test or the Insert key turns it on.
class Fields : public Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        open_window(0, 0, 479, 639, "", false);
        pc::set_insert_lock(false);
    }
};

TEST_F(Fields, PlacementColoursAndText) {
    make_field(1, 100, 13, 10, "hello     ");
    EXPECT_EQ(GEDIT[1].COL, 8);  // snapped down to a multiple of 8
    EXPECT_EQ(GEDIT[1].FORECOLOR, 0);
    EXPECT_EQ(GEDIT[1].BACKCOLOR, 15);
    // Two zero colours ask for the window's own pair. open_window sets text 0 and back 2, so the 2
    // read back below shows that the window's colours were taken.
    EFOT.FORECOLOR = 0;
    EFOT.BACKCOLOR = 0;
    EFOT.HANDLE = 2;
    EFOT.STATE = ACTIVE;
    EFOT.LENGTH = 4;
    EFOT.TEXT = "abcd";
    GUILIB(MAKEEDITFIELD);
    EXPECT_EQ(GEDIT[2].FORECOLOR, 0);  // window text colour
    EXPECT_EQ(GEDIT[2].BACKCOLOR, 2);  // window back colour
    EXPECT_EQ(GETEDITFIELD(1), "hello     ");
    EXPECT_EQ(GETEDITFIELD(3), "");
}

TEST_F(Fields, BoxAndTextPositions) {
    make_field(1, 100, 40, 5, "\xDB    ");
    // The box starts one row above and four pixels left of the text: row 100, column 40 puts its
    // corner at offsets 99 and 36. The probe at left + 3 lies just before the first character
    // cell.
    const int top = ORIGINROW() + 99, left = CLIENTLEFT() + 36;
    EXPECT_EQ(pc::point(left + 3, top + 5), 15);  // box colour inside the frame
    // The full block fills the first cell, one row below the box top.
    const int x0 = CLIENTLEFT() + 40;
    // Character cells are 8 by 16 pixels, so the block covers x0 to x0 + 7 and top + 1 to top +
    // 16. The probe at x0 + 8 falls in the next cell, a space, and shows the box.
    EXPECT_EQ(pc::point(x0, top + 1), 0);
    EXPECT_EQ(pc::point(x0 + 7, top + 16), 0);
    EXPECT_EQ(pc::point(x0 + 8, top + 5), 15);
    // An inactive field blends into the window.
    EDITFIELDSETSTATE(1, NOTACTIVE);
    EXPECT_EQ(pc::point(x0 + 8, top + 5), 2);
    EXPECT_EQ(EDITFIELDGETSTATE(1), NOTACTIVE);
    EDITFIELDTOGGLESTATE(1);
    EXPECT_EQ(EDITFIELDGETSTATE(1), ACTIVE);
    EXPECT_EQ(pc::point(x0 + 8, top + 5), 15);
}

TEST_F(Fields, SetStringCutsAndEndsTheText) {
    make_field(1, 100, 40, 10, "          ");
    // The stored text is bounded by its 78-character slot and not by the field's length of 10, so
    // 77 characters come back whole.
    EDITFIELDSETSTRING(1, "new");
    EXPECT_EQ(GETEDITFIELD(1), "new");
    EDITFIELDSETSTRING(1, std::string(77, 'x'));
    EXPECT_EQ(GETEDITFIELD(1), std::string(77, 'x'));
    // No room for the terminator: the whole 78 characters come back.
    EDITFIELDSETSTRING(1, std::string(100, 'y'));
    EXPECT_EQ(GETEDITFIELD(1), std::string(78, 'y'));
    EDITFIELDSETSTRING(5, "none");  // unknown handle: nothing happens
    EXPECT_EQ(GETEDITFIELD(5), "");
}

TEST_F(Fields, TheTableHoldsFiftyFields) {
    for (int h = 1; h <= 50; ++h) make_field(int16_t(h), 5 * h, 8, 2, "  ");
    try {
        // The refused call must leave the count at 50, and a full table must still let handle 7 be
        // replaced.
        make_field(51, 0, 8, 2, "  ");
        FAIL() << "a 51st field was accepted";
    } catch (const RunError& e) {
        EXPECT_EQ(e.code(), rterr::SUBSCRIPT_OUT_OF_RANGE);
    }
    EXPECT_EQ(NEDITS, 50);
    make_field(7, 0, 8, 2, "ab");  // same handle: replaced, count kept
    EXPECT_EQ(NEDITS, 50);
    EXPECT_EQ(GETEDITFIELD(7), "ab");
}

TEST_F(Fields, FieldsCloseWithTheirWindow) {
    make_field(1, 100, 40, 4, "base");
    open_window(100, 100, 300, 300);
    // Handle 1 is now in use twice, once in each window. Lookups go to the current window's field,
    // so closing the top window drops its entry and makes the lower one reachable again.
    make_field(1, 10, 16, 4, "top ");
    EXPECT_EQ(GETEDITFIELD(1), "top ");
    CLOSEWINDOW();
    EXPECT_EQ(NEDITS, 1);
    EXPECT_EQ(GETEDITFIELD(1), "base");
}

struct EditCase {
    const char* name;
    // The length of this text is the room for editing. The field is made 10 long, yet inserting XY
    // into abcd pushes c and d out and gives XYab.
    std::string text;
    bool insert;
    std::string keys;  // script lines
    std::string result;
    int16_t kind;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class Editing : public Fields, public ::testing::WithParamInterface<EditCase> {};

TEST_P(Editing, KeysChangeTheTextAsTheTableSays) {
    const EditCase& c = GetParam();
    // Must follow SetUp, which turns insert off, and precede GETEVENT, so that the case's own
    // choice is in force when editing starts.
    pc::set_insert_lock(c.insert);
    make_field(4, 100, 40, 10, c.text);
    pc::push_script(c.keys);
    GETEVENT(4);
    EXPECT_EQ(EVENT(0), c.kind);
    EXPECT_EQ(GETEDITFIELD(4), c.result);
}

// The cursor stays between 1 and the text length. End on abcd goes to 4, X lands there, the cursor
// cannot move on, and Y replaces X: abcY. On "ab" with four spaces End goes to 3, just after the
// b. Backspace at 3 removes the character at 2, while Delete at 2 removes that same one, so both
// give "acd ". Removing a character refills the end with a space. The \xE9 result is split into
// two literals because the hex escape would otherwise swallow the b, c and d.
INSTANTIATE_TEST_SUITE_P(
    Table, Editing,
    ::testing::Values(
        EditCase{"OverwriteAtStart", "abcd", false, "type XY\nkey enter\n", "XYcd", EVENTER},
        EditCase{"InsertShiftsAndDrops", "abcd", true, "type XY\nkey enter\n", "XYab", EVENTER},
        EditCase{"OverwriteAtLastPosition", "abcd", false, "key end\ntype XY\nkey enter\n", "abcY",
                 EVENTER},
        EditCase{"InsertAtLastPosition", "abcd", true, "key end\ntype XY\nkey enter\n", "abcY",
                 EVENTER},
        EditCase{"EndAfterLastNonSpace", "ab    ", false, "key end\ntype Z\nkey tab\n", "abZ   ",
                 EVTAB},
        EditCase{"EndOnAllSpaces", "    ", false, "key end\ntype Z\nkey tab\n", "Z   ", EVTAB},
        EditCase{"BackspaceAtOne", "abcd", false, "key backspace\nkey enter\n", "abcd", EVENTER},
        EditCase{"BackspaceInside", "abcd", false,
                 "key right\nkey right\nkey backspace\nkey enter\n", "acd ", EVENTER},
        EditCase{"DeleteAtCursor", "abcd", false, "key right\nkey delete\nkey enter\n", "acd ",
                 EVENTER},
        EditCase{"LeftStopsAtOne", "abcd", false, "key left\nkey left\ntype Q\nkey enter\n", "Qbcd",
                 EVENTER},
        EditCase{"RightStopsAtLast", "abc", false,
                 "key right\nkey right\nkey right\nkey right\ntype Q\nkey enter\n", "abQ", EVENTER},
        EditCase{"HomeReturns", "abcd", false,
                 "key right\nkey right\nkey home\ntype Q\nkey enter\n", "Qbcd", EVENTER},
        EditCase{"InsertKeyToggles", "abcd", false,
                 "key insert\ntype Q\nkey insert\ntype R\nkey enter\n", "QRbc", EVENTER},
        EditCase{"EmptyTextTakesNothing", "", false, "type abc\nkey enter\n", "", EVENTER},
        EditCase{"EscapeKeepsChanges", "abcd", false, "type Z\nkey esc\n", "Zbcd", EVESCAPE},
        EditCase{"ShiftTabEnds", "abcd", false, "key shift+tab\n", "abcd", EVSHIFTTAB},
        EditCase{"UpArrowEnds", "abcd", false, "key up\n", "abcd", -72},
        EditCase{"FunctionKeyEnds", "abcd", false, "type x\nkey f1\n", "xbcd", -59},
        EditCase{"ControlCodesIgnored", "abcd", false, "key ctrl+c\nkey ctrl+f\nkey enter\n",
                 "abcd", EVENTER},
        EditCase{"HighCharactersTyped", "abcd", false, "type \xE9\nkey enter\n",
                 "\xE9"
                 "bcd",
                 EVENTER}),
    [](const ::testing::TestParamInfo<EditCase>& i) { return std::string(i.param.name); });

TEST_F(Fields, AClickEndsEditingWithItsEvent) {
    make_field(4, 100, 40, 10, "abcd");
    make_button(9, AREABUTTON, 1, 300, 100, 350, 200);
    // The script takes X before Y, so column 150 comes first and row 320 second, a point inside
    // the button. The Q typed before the click must survive it.
    pc::push_script("type Q\n" + press(std::to_string(CLIENTLEFT() + 150) + " " +
                                       std::to_string(ORIGINROW() + 320)));
    GETEVENT(4);
    EXPECT_EQ(EVENT(0), EVBUTTON);
    EXPECT_EQ(EVENT(1), 9);
    EXPECT_EQ(GETEDITFIELD(4), "Qbcd");
}

TEST_F(Fields, CursorBlinksUnderTheCurrentCharacterAndGoesAway) {
    const std::string dir =
        std::filesystem::temp_directory_path() / ("tavik_cursor_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Shots hold RGB while the screen holds palette numbers. Two pixels of known number, far from
    // the field, give the colours to compare with inside the same image.
    pc::pset(630, 470, 0);   // reference: fore colour
    pc::pset(631, 470, 15);  // reference: box colour
    make_field(4, 100, 40, 10, "abcd");
    // Box top plus 14 is the 14th of the 16 pixel rows of a character cell, where the cursor bar
    // is looked for.
    const int y = ORIGINROW() + 99 + 14;
    const int x = CLIENTLEFT() + 40 + 8;  // under the second character
    std::string script = "key right\n";
    // Eight shots with waits between them are meant to catch the cursor both lit and dark; one
    // shot could show only one phase.
    for (int i = 0; i < 8; ++i)
        script += "wait 3\nshot " + dir + "/c" + std::to_string(i) + ".png\n";
    script += "key enter\n";
    pc::push_script(script);
    GETEVENT(4);
    EXPECT_EQ(EVENT(0), EVENTER);
    int on = 0, off = 0;
    for (int i = 0; i < 8; ++i) {
        const Shot s = read_shot(dir + "/c" + std::to_string(i) + ".png");
        // read_shot returns width 0 when it fails, and Shot::at does no bounds check, so the test
        // must stop here before reading pixels.
        ASSERT_EQ(s.width, 640);
        const auto fore = s.at(630, 470), box = s.at(631, 470);
        const auto bar = s.at(x + 2, y);
        // Each shot must match exactly one of the two colours. The sum of 8 checked below rules
        // out a third colour under the character.
        on += bar == fore;
        off += bar == box;
        EXPECT_EQ(s.at(x - 6, y), box) << "no cursor under the first character";
    }
    EXPECT_GT(on, 0);
    EXPECT_GT(off, 0);
    EXPECT_EQ(on + off, 8);
    // After editing the cursor is gone.
    EXPECT_EQ(count_colour(x, y, x + 5, y, 0), 0);
    std::filesystem::remove_all(dir);
}
