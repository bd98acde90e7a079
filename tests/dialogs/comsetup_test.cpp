// The serial port setup dialog, driven by clicks on the headless screen.

#include "dialogs/comsetup.h"

#include <string>
#include <vector>

#include "dialogfixture.h"
#include "platform/backend.h"
#include "records/prefs.h"
#include "toolkit/tavik.h"

namespace {

// The tables of the delivered preferences file.
void delivered() {
    PORT = "COM1:";
    NBAUDLIST = 7;
    BAUDLIST = {"", "300", "600", "1200", "2400", "4800", "9600", "19200"};
    NBAUD = 6;
    BAUD = "9600";
    NPARITYLIST = 3;
    PARITYLIST = {"", "N", "E", "O"};
    PARITYNAME = {"", "None", "Even", "Odd"};
    NPARITY = 1;
    PARITY = "N";
    NBITSLIST = 2;
    BITSLIST = {"", "7", "8"};
    NBITS = 2;
    BITS = "8";
    NSTOPLIST = 2;
    STOPLIST = {"", "1", "2"};
    NSTOP = 1;
    BSTOP = "1";
    NOPTIONLIST = 4;
    OPTIONLIST = {"", ",RS", ",CS0", ",DS0", ",CD0"};
    OPTIONNAME = {"", "Suppress RTS", "Ignore CTS", "Ignore DSR", "Ignore CD"};
    NOPTION = {0, 1, 1, 1, 1};
}

struct Prefs {
    std::string port, baud, parity, bits, bstop;
    int16_t nbaud, nparity, nbits, nstop;
    std::vector<int16_t> noption;
    bool operator==(const Prefs&) const = default;
};
Prefs current() {
    return {PORT, BAUD, PARITY, BITS, BSTOP, NBAUD, NPARITY, NBITS, NSTOP, NOPTION};
}

class SerialDialog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        delivered();
        // The window title is drawn in the font current when the dialog opens.
        origin_ = titledorigin("dub8", 50);
        FONTLOADED = LOADFONT("dub8");
    }
    // A radio button or check box whose top-left corner is at window-relative
    // (row, col): its hot area reaches 12 rows below and 50 columns right.
    void clickchoice(int row, int col) { click(58 + col + 6, origin_ + row + 4); }
    void clickok() { click(58 + 280, origin_ + 15); }
    void clickcancel() { click(58 + 280, origin_ + 40); }
    // Group rows of the delivered tables.
    static int baudrow(int i) { return 30 + 20 * (i - 1); }
    static int parityrow(int i) { return 30 + 20 * (i - 1); }
    int bitsrow() const { return 45 + 20 * NPARITYLIST + 25; }
    int optionrow(int i) const { return 85 + 10 * NSTOPLIST + 25 + 20 * (i - 1); }
    int origin_ = 0;
};

TEST_F(SerialDialog, CancelOrEscapeAfterChangingEveryGroupChangesNothing) {
    for (const char* how : {"cancel", "escape"}) {
        SCOPED_TRACE(how);
        delivered();
        const Prefs before = current();
        clickchoice(baudrow(2), 10);
        clickchoice(parityrow(3), 115);
        clickchoice(bitsrow(), 115);  // 7 bits
        clickchoice(80, 285);         // 2 stop bits
        clickchoice(optionrow(1), 225);
        clickchoice(optionrow(4), 225);
        if (std::string(how) == "cancel")
            clickcancel();
        else
            pc::push_script("key esc");
        COMSETUP();
        EXPECT_TRUE(current() == before);
        EXPECT_EQ(pc::pending_actions(), 0u);
        EXPECT_EQ(CURWINDOW, 0);
    }
}

TEST_F(SerialDialog, OkWithTwoOptionsAppendsTheirCodesInReverseOrder) {
    clickchoice(baudrow(7), 10);     // 19200
    clickchoice(parityrow(2), 115);  // Even
    clickchoice(bitsrow(), 115);     // 7
    clickchoice(80, 285);            // 2
    clickchoice(optionrow(1), 225);
    clickchoice(optionrow(3), 225);
    shot("comsetup");
    clickok();
    COMSETUP();
    EXPECT_EQ(PORT, "COM1:19200,E,7,2,DS0,RS");
    EXPECT_EQ(NBAUD, 7);
    EXPECT_EQ(BAUD, "19200");
    EXPECT_EQ(NPARITY, 2);
    EXPECT_EQ(PARITY, "E");
    EXPECT_EQ(NBITS, 1);
    EXPECT_EQ(BITS, "7");
    EXPECT_EQ(NSTOP, 2);
    EXPECT_EQ(BSTOP, "2");
    EXPECT_EQ(NOPTION, (std::vector<int16_t>{0, 2, 1, 2, 1}));
}

TEST_F(SerialDialog, EarlierLineSettingsAreReplacedNotAppendedAgain) {
    struct Case {
        const char* before;
        const char* after;
    };
    // Options 2 (,CS0) on from the start; Enter accepts the current choices.
    const Case cases[] = {
        {"COM1:", "COM1:9600,N,8,1,CS0"},
        {"COM1:9600,N,8,1,CS0", "COM1:9600,N,8,1,CS0"},
        {"COM2:1200,E,7,2,CD0,RS", "COM2:9600,N,8,1,CS0"},
        {"COM1", "COM1:9600,N,8,1,CS0"},
    };
    for (const Case& c : cases) {
        delivered();
        NOPTION[2] = 2;
        PORT = c.before;
        pc::push_script("key enter");
        COMSETUP();
        EXPECT_EQ(PORT, c.after) << c.before;
    }
}

TEST_F(SerialDialog, NoOptionOnEndsWithTheStopBits) {
    clickchoice(optionrow(2), 225);
    clickchoice(optionrow(2), 225);  // on, then off again
    clickchoice(baudrow(6), 10);     // the current choice stays chosen
    clickok();
    COMSETUP();
    EXPECT_EQ(PORT, "COM1:9600,N,8,1");
    EXPECT_EQ(NOPTION, (std::vector<int16_t>{0, 1, 1, 1, 1}));
}

// Even counts of data sizes and stop bits split into two columns, odd ones
// stay in one; clicking where each choice should stand picks that choice.
TEST_F(SerialDialog, TwoColumnGroupsPlaceTheSecondHalfBesideTheFirst) {
    struct Case {
        int count, choice, row, col;
    };
    const Case cases[] = {
        {4, 1, 80, 225}, {4, 2, 100, 225}, {4, 3, 80, 285},  {4, 4, 100, 285},
        {3, 1, 80, 225}, {3, 2, 100, 225}, {3, 3, 120, 225}, {2, 2, 80, 285},
    };
    for (const Case& c : cases) {
        delivered();
        NOPTIONLIST = 1;  // keep the window short enough for the longer stop group
        OPTIONLIST.resize(2), OPTIONNAME.resize(2), NOPTION.resize(2);
        NSTOPLIST = static_cast<int16_t>(c.count);
        STOPLIST = {"", "1", "1.5", "2", "3"};
        STOPLIST.resize(c.count + 1);
        NSTOP = 1;
        clickchoice(c.row, c.col);
        clickok();
        COMSETUP();
        EXPECT_EQ(NSTOP, c.choice) << c.count << " choices, click at " << c.row << "," << c.col;
        EXPECT_EQ(BSTOP, STOPLIST[c.choice]);
    }
}

TEST_F(SerialDialog, OutOfRangeSettingsShowAsOffAndChooseNothing) {
    NOPTION = {0, 3, 0, 2, -1};  // only 2 means on
    pc::push_script("key enter");
    COMSETUP();
    EXPECT_EQ(NOPTION, (std::vector<int16_t>{0, 1, 1, 2, 1}));
    EXPECT_EQ(PORT, "COM1:9600,N,8,1,DS0");

    // A chosen index outside its list: OK cannot complete the device text.
    delivered();
    NBAUD = 9;
    const Prefs before = current();
    pc::push_script("key enter");
    COMSETUP();
    EXPECT_TRUE(current() == before);

    // Choosing one must not touch the button numbered just before the
    // group (for the baud rates that is Cancel, which must still work).
    delivered();
    NBAUD = 0;
    const Prefs unchosen = current();
    clickchoice(baudrow(3), 10);
    clickcancel();
    COMSETUP();
    EXPECT_TRUE(current() == unchosen);
    EXPECT_EQ(pc::pending_actions(), 0u);

    // And a choice made then completes the device text.
    NPARITY = 3;
    clickchoice(baudrow(3), 10);
    clickok();
    COMSETUP();
    EXPECT_EQ(PORT, "COM1:1200,O,8,1");
}

}  // namespace

namespace {

// The delivered tables fit the window of rows 50..310 under its title; a
// longer option list makes the window taller, just enough to reach its last
// check box, which can then be clicked.
TEST_F(SerialDialog, WindowHoldsEveryChoiceUnderItsTitle) {
    struct Case {
        int options;
        int bottom;
    };
    for (const Case c : {Case{4, 310}, Case{8, 385}}) {
        delivered();
        NOPTIONLIST = static_cast<int16_t>(c.options);
        OPTIONLIST.resize(c.options + 1, ",XX");
        OPTIONNAME.resize(c.options + 1, "Extra");
        NOPTION.assign(c.options + 1, 1);
        FONTLOADED = LOADFONT("dub8");  // the title font the rows above assume
        const std::string name = "comsetup" + std::to_string(c.options);
        shot(name);
        clickchoice(optionrow(c.options), 225);
        clickok();
        COMSETUP();
        EXPECT_EQ(NOPTION[c.options], 2) << c.options << " options";
        const Picture img = picture(name);
        ASSERT_TRUE(img.ok());
        struct Row {
            int row;
            bool window;
        };
        for (const Row r :
             {Row{49, false}, Row{50, true}, Row{c.bottom, true}, Row{c.bottom + 1, false}})
            EXPECT_EQ(img.at(200, r.row) != 0u, r.window) << c.options << " options, row " << r.row;
    }
}

}  // namespace

namespace {

// Every group's frame is whole on the screen and nothing inside comes within
// two pixels of it: headings, marks and labels all clear of the edges, in the
// text effects the main window leaves in force and without them, for group
// sizes that split into two columns and ones that do not.
TEST_F(SerialDialog, FramesKeepClearOfHeadingsAndChoices) {
    struct Tables {
        int bits, stop;
    };
    struct Effects {
        int16_t bold;
        int spacing;
    };
    const Tables tables[] = {{2, 2}, {2, 1}, {2, 3}, {1, 2}, {3, 2}, {4, 4}};
    const Effects effects[] = {{-1, 3}, {-1, 2}, {0, 0}};
    int shotno = 0;
    for (const Tables& t : tables)
        for (const Effects& e : effects) {
            SCOPED_TRACE(std::to_string(t.bits) + " data sizes, " + std::to_string(t.stop) +
                         " stop bits, bold " + std::to_string(e.bold) + " spacing " +
                         std::to_string(e.spacing));
            delivered();
            NBITSLIST = static_cast<int16_t>(t.bits);
            BITSLIST = {"", "5", "6", "7", "8"};
            BITSLIST.resize(t.bits + 1);
            NBITS = 1;
            NSTOPLIST = static_cast<int16_t>(t.stop);
            STOPLIST = {"", "1", "1.5", "2", "3"};
            STOPLIST.resize(t.stop + 1);
            NSTOP = 1;
            BOLD = e.bold;
            CHARSPACE = static_cast<uint8_t>(e.spacing);
            const int origin = titledorigin("dub8", 50);
            const std::string name = "comsetup_frames" + std::to_string(shotno++);
            shot(name);
            pc::push_script("key esc");
            COMSETUP();
            const Picture img = picture(name);
            ASSERT_TRUE(img.ok());

            const auto sx = [](int col) { return 58 + col; };
            const auto sy = [&](int row) { return origin + row; };
            const unsigned back = img.at(sx(105), sy(20));  // between the baud and parity frames
            for (int16_t g = CSBAUDGROUP; g <= CSOPTIONGROUP; ++g) {
                SCOPED_TRACE("group " + std::to_string(g));
                const CSFRAME f = CSGROUPFRAME(g);
                ASSERT_LT(sy(f.ROW2 + 1), 480) << "frame below the screen";
                // Both lines of every edge in the frame's two colours.
                const unsigned outer = img.at(sx((f.COL1 + f.COL2) / 2), sy(f.ROW1 - 1));
                const unsigned inner = img.at(sx((f.COL1 + f.COL2) / 2), sy(f.ROW1));
                ASSERT_NE(outer, back);
                ASSERT_NE(inner, back);
                ASSERT_NE(outer, inner);
                int broken = 0;
                const auto edge = [&](int x, int y) {
                    broken += img.at(x, y) != outer && img.at(x, y) != inner;
                };
                for (int c = f.COL1 - 1; c <= f.COL2 + 1; ++c)
                    for (int r : {f.ROW1 - 1, f.ROW1 + 0, f.ROW2 + 0, f.ROW2 + 1})
                        edge(sx(c), sy(r));
                for (int r = f.ROW1 - 1; r <= f.ROW2 + 1; ++r)
                    for (int c : {f.COL1 - 1, f.COL1 + 0, f.COL2 + 0, f.COL2 + 1})
                        edge(sx(c), sy(r));
                EXPECT_EQ(broken, 0) << "edge pixels crossed by text or marks";
                // The two rows and columns inside the edges are empty.
                int crowded = 0;
                for (int r = f.ROW1 + 1; r <= f.ROW2 - 1; ++r)
                    for (int c = f.COL1 + 1; c <= f.COL2 - 1; ++c) {
                        const bool ring = r <= f.ROW1 + 2 || r >= f.ROW2 - 2 || c <= f.COL1 + 2 ||
                                          c >= f.COL2 - 2;
                        if (ring && img.at(sx(c), sy(r)) != back) ++crowded;
                    }
                EXPECT_EQ(crowded, 0) << "text or marks within two pixels of the edges";
            }
            // Each stop-bit and data-size mark is where the layout puts it
            // (down the first column; an even count's second half beside it)
            // and inside its group's frame.
            const auto marks = [&](int16_t g, int n, int first, int col1, int col2) {
                const CSFRAME f = CSGROUPFRAME(g);
                for (int i = 1; i <= n; ++i) {
                    const bool second = n % 2 == 0 && i > n / 2;
                    const int row = first + 20 * (second ? i - 1 - n / 2 : i - 1),
                              col = second ? col2 : col1;
                    int ink = 0;
                    for (int r = row; r < row + 15; ++r)
                        for (int c = col; c < col + 15; ++c) ink += img.at(sx(c), sy(r)) != back;
                    EXPECT_GT(ink, 20) << "group " << g << " choice " << i;
                    EXPECT_GE(row, f.ROW1 + 3);
                    EXPECT_LE(row + CSCHOICEROWS - 1, f.ROW2 - 3)
                        << "group " << g << " choice " << i;
                }
            };
            marks(CSBITSGROUP, t.bits, CSGROUPFRAME(CSBITSGROUP).ROW1 + 25, 115, 175);
            marks(CSSTOPGROUP, t.stop, 80, 225, 285);
        }
}

}  // namespace
