// The event loop driven by scripted mouse and key actions.
#include <unistd.h>

#include <filesystem>

#include "fixture.h"

// Feeds scripted mouse and key actions to the toolkit's event loop and checks the event kind, the
// handle and the details it reports, along with the screen left behind. Each test starts with one
// window over the whole screen, makes its buttons or fields there, and in most cases calls next(),
// which queues a script, runs GETEVENT and returns EVENT(0). The Help tests build on the same
// set-up and add a hook that opens a second window with a nested event loop, fed from the same
// script queue.
class Events : public Toolkit {
protected:
    // The window has to be open before ORIGINROW and CLIENTLEFT are read, since they give the
    // origin of its client area.
    void SetUp() override {
        Toolkit::SetUp();
        open_window(0, 0, 479, 639, "", false);
        top_ = ORIGINROW();
        left_ = CLIENTLEFT();
    }
    // Screen coordinates of a window-relative point, as a script fragment.
    std::string at(int row, int col) const {
        // Arguments are row first, but scripts want X before Y, so the column is written first.
        return std::to_string(left_ + col) + " " + std::to_string(top_ + row);
    }
    // Runs GETEVENT(field) on the script and returns EVENT(0).
    static int16_t next(const std::string& script, int16_t field = 0) {
        // The script is queued before the call because GETEVENT does not return until something in
        // it makes an event.
        pc::push_script(script);
        GETEVENT(field);
        return EVENT(0);
    }
    // Client origin of the first window, read once in SetUp; at() does not follow a window opened
    // later.
    int top_ = 0, left_ = 0;
};

// Reading a detail such as EVENT(1) clears it, so a test that needs a handle twice must keep it in
// a variable. EVENT(0) can be read repeatedly.
TEST_F(Events, ClickOnAnActivePushButton) {
    make_button(11, COMMANDBUTTON, ACTIVE, 100, 100, 130, 200, "OK");
    EXPECT_EQ(next(press(at(115, 150))), EVBUTTON);
    EXPECT_EQ(EVENT(1), 11);
    EXPECT_EQ(WHICHMOUSEBUTTON, 1);
    EXPECT_EQ(EVENT(0), EVBUTTON);  // the kind stays
    EXPECT_EQ(EVENT(1), 0);         // the details were handed out once
}

TEST_F(Events, ClicksOnTheEdgesOfTheButtonCount) {
    make_button(11, COMMANDBUTTON, ACTIVE, 100, 100, 130, 200, "OK");
    // The four corners, because the rectangle includes its last row and column: (130, 200) is
    // still a hit.
    for (const auto& p : {at(100, 100), at(130, 200), at(100, 200), at(130, 100)}) {
        EXPECT_EQ(next(press(p)), EVBUTTON) << p;
        EXPECT_EQ(EVENT(1), 11);
    }
}

TEST_F(Events, PushButtonsInStateOneOrThreeGiveNoEvent) {
    for (int16_t state : {NOTACTIVE, PASSIVE}) {
        make_button(11, COMMANDBUTTON, state, 100, 100, 130, 200, "OK");
        const auto before = screen();
        // The click itself yields nothing, so the Esc behind it is what lets GETEVENT return.
        EXPECT_EQ(next(press(at(115, 150)) + "key esc\n"), EVESCAPE) << "state " << state;
        EXPECT_EQ(differing(before, screen()), 0) << "no press feedback in state " << state;
    }
}

TEST_F(Events, ReleaseOffThePushButtonStillCounts) {
    make_button(11, COMMANDBUTTON, ACTIVE, 100, 100, 130, 200, "OK");
    const auto raised = screen();
    // The pointer leaves the button, which ends at row 130 and column 200, before the release; the
    // press alone decides the event.
    EXPECT_EQ(next("down " + at(115, 150) + "\nmove " + at(300, 400) + "\nup\n"), EVBUTTON);
    EXPECT_EQ(EVENT(1), 11);
    EXPECT_EQ(differing(raised, screen()), 0);  // the raised look is back
}

TEST_F(Events, PressFeedbackPushesTheFaceIn) {
    make_button(11, COMMANDBUTTON, ACTIVE, 100, 100, 130, 200, "OK");
    const int t = ORIGINROW() + 100, l = CLIENTLEFT() + 100;
    // BUTTONFEEDBACK is called directly, since a scripted click would already have restored the
    // raised look by the time GETEVENT returns.
    BUTTONFEEDBACK(FINDBUTTON(11), true);
    EXPECT_EQ(pc::point(l, t + 10), 3);      // sunken: dark on the left
    EXPECT_EQ(pc::point(l + 1, t + 10), 1);  // the edge is flat face colour
    BUTTONFEEDBACK(FINDBUTTON(11), false);
    EXPECT_EQ(pc::point(l, t + 10), 15);
    EXPECT_EQ(pc::point(l + 1, t + 10), 15);
}

TEST_F(Events, RightClickIsRecorded) {
    make_button(3, AREABUTTON, 1, 10, 10, 100, 100);
    EXPECT_EQ(next("rclick " + at(20, 30) + "\n"), EVBUTTON);
    EXPECT_EQ(WHICHMOUSEBUTTON, 2);
}

TEST_F(Events, BothMouseButtonsTogetherAreNotAClick) {
    // Each poll takes up one action: the first sees the left button alone (-1 is pressed), the
    // second sees both and reports neither. Script order is X Y, hence row 60 and column 50.
    pc::push_script("down 50 60\nrclick 50 60\n");
    int16_t row, col, l, r;
    MOUSEPOLL(row, col, l, r);
    EXPECT_EQ(l, -1);
    EXPECT_EQ(r, 0);
    MOUSEPOLL(row, col, l, r);  // left still held, right pressed too
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(row, 60);
    EXPECT_EQ(col, 50);
}

TEST_F(Events, AreaButtonsReportTheClickInsideThem) {
    make_button(3, AREABUTTON, 1, 10, 10, 100, 100);
    struct Case {
        int row, col;
        int16_t area_row, area_col;
    };
    // Area positions count from 1 at the button's corner: row 55 in a button starting at row 10
    // gives 55 - 10 + 1 = 46, column 12 gives 3.
    for (const Case c : {Case{10, 10, 1, 1}, Case{100, 100, 91, 91}, Case{55, 12, 46, 3}}) {
        EXPECT_EQ(next(press(at(c.row, c.col))), EVBUTTON);
        EXPECT_EQ(EVENT(1), 3);
        EXPECT_EQ(EVENT(17), c.area_row);
        EXPECT_EQ(EVENT(18), c.area_col);
        EXPECT_EQ(EVENT(3), 0);
    }
}

TEST_F(Events, ScrollBarCodes) {
    make_button(4, VSCROLLBUTTON, 1, 50, 300, 250, 317);
    make_button(5, HSCROLLBUTTON, 1, 300, 100, 310, 200);
    struct Case {
        int row, col;
        int16_t handle, code;
    };
    // Arrows report -1 and -2, the trough reports the distance from the bar's start. The vertical
    // bar covers rows 50 to 250 and each arrow takes 16 rows: row 65 is still -1, row 66 gives 66
    // - 50 = 16, and row 235 starts the -2 box. On the horizontal bar column 101 already gives 1.
    const Case cases[] = {
        {50, 305, 4, -1},   {65, 305, 4, -1},  {66, 305, 4, 16},  {150, 310, 4, 100},
        {234, 305, 4, 184}, {235, 305, 4, -2}, {250, 317, 4, -2}, {305, 100, 5, -1},
        {305, 200, 5, -2},  {305, 101, 5, 1},  {305, 150, 5, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(next(press(at(c.row, c.col))), EVBUTTON);
        EXPECT_EQ(EVENT(1), c.handle);
        EXPECT_EQ(EVENT(19), c.code) << "row " << c.row << " col " << c.col;
    }
}

TEST_F(Events, HotspotsOfMarksAndFields) {
    make_button(2, CHECKBOXBUTTON, 1, 100, 100, 0, 0, "Check");
    make_button(3, RADIOBUTTON, 1, 200, 100, 0, 0, "Radio");
    make_button(6, INERTBUTTON, 1, 300, 100, 320, 200);
    make_field(9, 400, 104, 10, "          ");
    ASSERT_EQ(LOADFONT("dub10"), -1);  // field hotspots use the loaded font's metrics
    struct Case {
        int row, col;
        int16_t kind, handle;
    };
    // The points are extreme corners of the hotspots. The check box covers rows 100 to 112 and
    // columns 100 to 200, the radio button rows 194 to 212 and columns 88 to 150. A field reaches
    // down to row + FONTHEIGHT inclusive.
    const Case cases[] = {
        {100, 100, EVBUTTON, 2},
        {112, 200, EVBUTTON, 2},  // check box: 12 high, 100 wide
        {194, 88, EVBUTTON, 3},
        {212, 150, EVBUTTON, 3},  // radio: 6 up, 12 down, 12 left, 50 right
        {400, 104, EVEDITFIELD, 9},
        {400 + FONTHEIGHT, 104 + AVEWIDTH * 10 - 1, EVEDITFIELD, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(next(press(at(c.row, c.col))), c.kind) << c.row << "," << c.col;
        // A button's handle arrives in EVENT(1), a field's in EVENT(2).
        EXPECT_EQ(c.kind == EVBUTTON ? EVENT(1) : EVENT(2), c.handle);
    }
    // Outside every hotspot (and on the inert button) clicks are ignored.
    for (const auto& p : {at(113, 150), at(100, 201), at(193, 100), at(200, 151), at(310, 150)})
        EXPECT_EQ(next(press(p) + "key tab\n"), EVTAB) << p;
}

// Remaking handle 1 must retire its old rectangle. The press at (20, 20) then hits nothing and the
// one at (120, 120) gives 120 - 100 + 1 = 21; a stale hotspot would have answered the first press
// with 11.
TEST_F(Events, HotspotsFollowButtonsMadeBetweenCalls) {
    make_button(1, AREABUTTON, 1, 10, 10, 50, 50);
    EXPECT_EQ(next(press(at(20, 20))), EVBUTTON);
    make_button(1, AREABUTTON, 1, 100, 100, 150, 150);
    EXPECT_EQ(next(press(at(20, 20)) + press(at(120, 120))), EVBUTTON);
    EXPECT_EQ(EVENT(17), 21);
}

TEST_F(Events, KeysGiveTheirKinds) {
    struct Case {
        const char* key;
        int16_t kind;
    };
    // Ordinary keys give their character code, Ctrl with a letter its place in the alphabet, and
    // extended keys their negated scan code. F1 is a plain key here because the window has no help
    // topic.
    const Case cases[] = {
        {"enter", EVENTER}, {"tab", EVTAB}, {"shift+tab", EVSHIFTTAB},
        {"esc", EVESCAPE},  {"ctrl+c", 3},  {"ctrl+d", 4},
        {"ctrl+e", 5},      {"ctrl+f", 6},  {"a", 'a'},
        {"Z", 'Z'},         {"up", -72},    {"down", -80},
        {"f1", -59},        {"pgdn", -81},  {"backspace", 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(next(std::string("key ") + c.key + "\n"), c.kind) << c.key;
}

TEST_F(Events, ANonFieldHandleIgnoresTheKeyboard) {
    make_button(1, AREABUTTON, 1, 10, 10, 50, 50);
    // No field has handle 77, so the Enter is passed over and the click becomes the event.
    EXPECT_EQ(next("key enter\n" + press(at(20, 20)), 77), EVBUTTON);
}

TEST_F(Events, NoWindowReturnsAtOnce) {
    TOOLKITRESET();
    pc::push_script("key enter\n");
    GETEVENT(0);
    // The key is still queued, which shows that GETEVENT returned without reading any input.
    EXPECT_EQ(pc::pending_actions(), 1u);
}

TEST_F(Events, NoticeIsShownAndTheScreenRestored) {
    // The process id in the name keeps test processes running at the same time from sharing a
    // file.
    const std::string shot = (std::filesystem::temp_directory_path() /
                              ("tavik_notice_" + std::to_string(::getpid()) + ".png"))
                                 .string();
    pc::fill_box(0, 0, 639, 479, 9);
    // The screenshot holds RGB values, not palette indexes, so known white and black pixels are
    // planted outside the notice for comparison.
    pc::pset(0, 0, 15);  // references: white and black
    pc::pset(1, 0, 0);
    const auto before = screen();
    // The shot sits between the two keys, so it is taken while the notice is up; x then dismisses
    // it.
    pc::push_script("key ctrl+alt+f9\nshot " + shot + "\nkey x\n");
    GETEVENT(0);
    EXPECT_EQ(EVENT(0), -112);  // the key then counts as an ordinary extended key
    EXPECT_EQ(differing(before, screen()), 0);
    const Shot s = read_shot(shot);
    ASSERT_EQ(s.width, 640);
    const auto white = s.at(0, 0), black = s.at(1, 0), blue = s.at(5, 5);
    int text = 0, paper = 0, outside = 0;
    for (int y = 100; y <= 211; ++y)
        for (int x = 120; x <= 520; ++x) {
            text += s.at(x, y) == black;
            paper += s.at(x, y) == white;
        }
    // The notice fills columns 120 to 520 and rows 100 to 211, so 401 * 112 pixels are black or
    // white. The rows just above and below must stay blue in all 540 columns from 100 to 639.
    for (int x = 100; x < 640; ++x) outside += s.at(x, 99) == blue && s.at(x, 212) == blue;
    EXPECT_GT(text, 500);
    EXPECT_EQ(text + paper, 401 * 112);
    EXPECT_EQ(outside, 540);
    std::filesystem::remove(shot);
}

TEST_F(Events, MouseDriverRegisters) {
    pc::set_script_end_throws(false);
    int16_t ax = 0, bx = 0, cx = 0, dx = 0;
    // Function 0 detects the driver and answers nonzero in ax; function 3 returns the buttons in
    // bx, X in cx and Y in dx.
    MOUSEDRIVER(ax, bx, cx, dx);
    EXPECT_NE(ax, 0);
    EXPECT_NE(MOUSEPRESENT, 0);
    MOUSEPOSITION(123, 45);
    ax = 3;
    MOUSEDRIVER(ax, bx, cx, dx);
    EXPECT_EQ(cx, 123);
    EXPECT_EQ(dx, 45);
    EXPECT_EQ(bx, 0);
}

// F1 and the application's help: the toolkit hands the window's topic to
// HELPHOOK and goes on waiting; the help's own window and loop leave the
// window beneath as it was, its buttons and the text being typed included.
namespace {

std::vector<std::string> HELPCALLS;
// Window depth while the help was open; it means something only after helpwindow has run.
int16_t HELPDEPTH = 0;

// A help as the application's would be: a window of its own over the
// screen, an event loop until Esc.
void helpwindow(const std::string& topic) {
    HELPCALLS.push_back(topic);
    WOT = WINDOWOPENTYPE{};
    // WINDOWNEXT supplies a free handle, so the help does not replace a window already open.
    WOT.HANDLE = WINDOWNEXT();
    WOT.ROW1 = 40, WOT.COL1 = 40, WOT.ROW2 = 300, WOT.COL2 = 500;
    WOT.BACKCOLOR = 7, WOT.BORDERCOLOR = 1, WOT.SAVEBKGD = 1;
    GUILIB(MAKEWINDOW);
    HELPDEPTH = GWSDEPTH;
    // This loop runs inside the GETEVENT that received F1 and drops every event but Esc, so a
    // script has to supply that Esc before any input meant for the window beneath.
    do GETEVENT(0);
    while (EVENT(0) != EVESCAPE);
    CLOSEWINDOW();
}

}  // namespace

class Help : public Events {
protected:
    void SetUp() override {
        Events::SetUp();
        // The list is global and outlives a test, so it is emptied before each one.
        HELPCALLS.clear();
        HELPHOOK = helpwindow;
    }
};

TEST_F(Help, F1InAWindowWithATopicOpensItsHelpAndTheWaitGoesOn) {
    make_button(11, COMMANDBUTTON, ACTIVE, 100, 100, 130, 200, "OK");
    WINDOWSETHELP("screen");
    const auto before = screen();
    // The help's window covers the button; after it the button answers.
    EXPECT_EQ(next("key F1\nkey Esc\n" + press(at(115, 150))), EVBUTTON);
    EXPECT_EQ(EVENT(1), 11);
    EXPECT_EQ(HELPCALLS, std::vector<std::string>{"screen"});
    EXPECT_EQ(HELPDEPTH, 2) << "over the window";
    EXPECT_EQ(GWSDEPTH, 1);
    EXPECT_EQ(differing(before, screen()), 0);
    // A Help button does the same.
    EXPECT_TRUE((pc::push_script("key Esc\n"), SHOWWINDOWHELP()));
    EXPECT_EQ(HELPCALLS.size(), 2u);
}

TEST_F(Help, WithoutATopicOrAHookOrRoomF1IsAKey) {
    EXPECT_EQ(next("key F1\n"), -59) << "no topic";
    EXPECT_FALSE(SHOWWINDOWHELP());
    WINDOWSETHELP("screen");
    // The topic stays set while the hook is removed, so each condition is tried with the previous
    // one met.
    HELPHOOK = nullptr;
    EXPECT_EQ(next("key F1\n"), -59) << "no hook";
    HELPHOOK = helpwindow;
    // A stack with no room for the help's window.
    while (GWSDEPTH < MAXWINDOW) open_window(10, 10, 100, 100, "", true);
    // The topic belongs to the window on top; without setting it again this would only repeat the
    // case of no topic.
    WINDOWSETHELP("full");
    EXPECT_EQ(next("key F1\n"), -59) << "no room";
    EXPECT_TRUE(HELPCALLS.empty());
}

TEST_F(Help, AFieldBeingTypedKeepsItsTextAndCursorOverTheHelp) {
    pc::set_insert_lock(false);
    make_field(4, 100, 40, 10, "          ");
    WINDOWSETHELP("field");
    // Passing handle 4 sends the keys to the field. The help's own GETEVENT(0) runs between "ab"
    // and "c", and must not disturb the text or the cursor.
    EXPECT_EQ(next("type ab\nkey F1\nkey Esc\ntype c\nkey Enter\n", 4), EVENTER);
    EXPECT_EQ(GETEDITFIELD(4), "abc       ") << "typed on where it stood";
    EXPECT_EQ(HELPCALLS, std::vector<std::string>{"field"});
}
