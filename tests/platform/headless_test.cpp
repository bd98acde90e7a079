// The headless backend: scripted mouse and keys, the virtual clock,
// screenshots, the end of a script; and the mouse driver's own rules.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "pngfile.h"
#include "tempdir.h"

namespace {

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        pc::start_headless();
        pc::reset_headless();
        pc::reset_display();
        pc::graphics_mode();
        pc::mouse_reset();
    }
    struct Mouse {
        int x, y, buttons;
    };
    static Mouse poll_mouse() {
        Mouse m{};
        pc::mouse_state(m.x, m.y, m.buttons);
        return m;
    }
};

TEST_F(Headless, ClickIsAPressThenAReleaseOnTheNextPoll) {
    pc::push_script("click 100 50\nwait 0\nrclick 7 8\n");
    Mouse m = poll_mouse();
    EXPECT_EQ(m.x, 100);
    EXPECT_EQ(m.y, 50);
    EXPECT_EQ(m.buttons, 1);
    EXPECT_FALSE(pc::key_waiting());  // this poll only releases
    EXPECT_EQ(pc::pending_actions(), 2u);
    EXPECT_EQ(poll_mouse().buttons, 0);
    m = poll_mouse();
    EXPECT_EQ(m.buttons, 2);
    EXPECT_EQ(m.x, 7);
    EXPECT_EQ(poll_mouse().buttons, 0);
}

// Event loops alternate a mouse poll and a key poll. A click taken by the key
// poll must still be seen down by the next mouse poll, then released.
TEST_F(Headless, ClickTakenByAKeyPollIsSeenByTheNextMousePoll) {
    pc::push_script("wait 0\nclick 30 40\n");
    EXPECT_EQ(poll_mouse().buttons, 0);  // takes the wait
    EXPECT_FALSE(pc::key_waiting());     // takes the click
    EXPECT_FALSE(pc::key_waiting());     // a key poll does not release it
    Mouse m = poll_mouse();
    EXPECT_EQ(m.buttons, 1);
    EXPECT_EQ(m.x, 30);
    EXPECT_EQ(poll_mouse().buttons, 0);
}

// A loop that only reads keys gets past a click nobody reads.
TEST_F(Headless, AClickNobodyReadsDoesNotStallTheKeys) {
    pc::push_script("click 1 1\ntype A\n");
    EXPECT_EQ(pc::key_read().ch, 'A');
}

TEST_F(Headless, DownHoldsUntilUpAndMoveOnlyMoves) {
    pc::push_script("down 10 20\nmove 30 40\nup\n");
    EXPECT_EQ(poll_mouse().buttons, 1);
    Mouse m = poll_mouse();
    EXPECT_EQ(m.buttons, 1);
    EXPECT_EQ(m.x, 30);
    EXPECT_EQ(m.y, 40);
    EXPECT_EQ(poll_mouse().buttons, 0);
}

TEST_F(Headless, ScriptedPositionsStayInsideTheDriverLimits) {
    pc::mouse_horizontal_limits(200, 100);  // reversed bounds are swapped
    pc::mouse_vertical_limits(50, 60);
    pc::push_script("move 0 0\nmove 639 479\n");
    Mouse m = poll_mouse();
    EXPECT_EQ(m.x, 100);
    EXPECT_EQ(m.y, 50);
    m = poll_mouse();
    EXPECT_EQ(m.x, 200);
    EXPECT_EQ(m.y, 60);
}

TEST_F(Headless, MouseDriverCounterAndReset) {
    EXPECT_EQ(pc::mouse_reset(), -1);
    EXPECT_FALSE(pc::mouse_visible());
    pc::mouse_show();
    EXPECT_TRUE(pc::mouse_visible());
    pc::mouse_show();  // never above 0
    pc::mouse_hide();
    EXPECT_FALSE(pc::mouse_visible());
    pc::mouse_show();
    EXPECT_TRUE(pc::mouse_visible());
    pc::mouse_horizontal_limits(10, 20);
    pc::mouse_set_position(500, 5);
    pc::push_script("wait 0\n");
    Mouse m = poll_mouse();
    EXPECT_EQ(m.x, 20);
    EXPECT_EQ(m.y, 5);
    pc::mouse_reset();
    pc::push_script("wait 0\n");
    m = poll_mouse();
    EXPECT_EQ(m.x, 320);
    EXPECT_EQ(m.y, 240);
    EXPECT_FALSE(pc::mouse_visible());
}

TEST_F(Headless, NamedKeysGiveCharactersAndScanCodes) {
    struct Case {
        const char* name;
        int ch, scan;
    };
    const Case cases[] = {
        {"Enter", 13, 0},    {"Tab", 9, 0},     {"ShiftTab", 0, 15},     {"Esc", 27, 0},
        {"Backspace", 8, 0}, {"Delete", 0, 83}, {"Left", 0, 75},         {"Right", 0, 77},
        {"Up", 0, 72},       {"Down", 0, 80},   {"Home", 0, 71},         {"End", 0, 79},
        {"F1", 0, 59},       {"F10", 0, 68},    {"Ctrl+Alt+F9", 0, 112}, {"Ctrl+F9", 0, 102},
        {"Shift+F1", 0, 84}, {"enter", 13, 0},  {"Ctrl+C", 3, 0},        {"x", 'x', 0},
        {"PgDn", 0, 81},
    };
    for (const Case& c : cases) {
        pc::push_script(std::string("key ") + c.name + "\n");
        const pc::Key k = pc::key_read();
        EXPECT_EQ(k.ch, c.ch) << c.name;
        EXPECT_EQ(k.scan, c.scan) << c.name;
    }
    EXPECT_THROW(pc::push_script("key Hyper\n"), std::invalid_argument);
    EXPECT_THROW(pc::push_script("key F11\n"), std::invalid_argument);
}

TEST_F(Headless, CtrlAltF9IsReadWithCtrlAndAltHeld) {
    pc::push_script("key Ctrl+Alt+F9\nkey Enter\n");
    const pc::Key k = pc::key_read();
    EXPECT_EQ(k.scan, pc::scan::CTRL_ALT_F9);
    EXPECT_TRUE(pc::shift_state() & pc::SHIFT_CTRL);
    EXPECT_TRUE(pc::shift_state() & pc::SHIFT_ALT);
    EXPECT_EQ(pc::key_read().ch, 13);
    EXPECT_FALSE(pc::shift_state() & (pc::SHIFT_CTRL | pc::SHIFT_ALT));
}

TEST_F(Headless, InsertTogglesTheInsertLock) {
    EXPECT_FALSE(pc::shift_state() & pc::SHIFT_INSERT_LOCK);
    pc::push_script("key Insert\nkey Insert\n");
    EXPECT_EQ(pc::key_read().scan, pc::scan::INSERT);
    EXPECT_TRUE(pc::shift_state() & pc::SHIFT_INSERT_LOCK);
    pc::key_read();
    EXPECT_FALSE(pc::shift_state() & pc::SHIFT_INSERT_LOCK);
    pc::set_insert_lock(true);
    EXPECT_TRUE(pc::shift_state() & pc::SHIFT_INSERT_LOCK);
}

TEST_F(Headless, TypeQueuesTheRestOfTheLineLiterally) {
    // A carriage return before the verb is blank space like the others.
    pc::push_script("  type 1.5 # not a comment\n# a comment\n\ntype \n\r\ttype xy\n");
    EXPECT_EQ(pc::pending_actions(), 3u);
    std::string got;
    while (got.size() < 21) got += static_cast<char>(pc::key_read().ch);
    EXPECT_EQ(got, "1.5 # not a commentxy");
}

TEST_F(Headless, UnreadKeysHoldTheScriptBack) {
    // An edit loop polls the mouse between keys; the shot must come after
    // the typed text has been taken in, not in the middle of it.
    testutil::TempDir dir;
    const std::string shot = dir.path() + "/typed.png";
    pc::push_script("type ABC\nshot " + shot + "\n");
    int x, y, b;
    pc::mouse_state(x, y, b);  // takes "type"
    std::string got;
    while (got.size() < 3) {
        pc::mouse_state(x, y, b);
        EXPECT_EQ(pc::pending_actions(), 1u);
        if (pc::key_waiting()) {
            got += static_cast<char>(pc::key_read().ch);
            pc::pset(static_cast<int>(got.size()), 0, 15);
        }
    }
    EXPECT_EQ(got, "ABC");
    pc::mouse_state(x, y, b);  // now the shot
    std::vector<uint8_t> rgb;
    int w, h;
    ASSERT_TRUE(pc::read_png(shot, w, h, rgb));
    EXPECT_EQ(rgb[3 * 3], 255);  // the third key's pixel is in it
}

TEST_F(Headless, LongTypedTextIsReadWholeBeforeTheNextAction) {
    const std::string text(600, 'k');
    pc::push_script("type " + text + "\nclick 9 9\n");
    int x, y, b;
    std::string got;
    for (int i = 0; i < 2000 && got.size() < text.size(); ++i) {
        pc::mouse_state(x, y, b);
        ASSERT_EQ(b, 0) << "click taken after " << got.size() << " keys";
        if (pc::key_waiting()) got += static_cast<char>(pc::key_read().ch);
    }
    EXPECT_EQ(got, text);
    pc::mouse_state(x, y, b);
    EXPECT_EQ(b, 1);
}

TEST_F(Headless, ALoopThatNeverReadsKeysIsNotStalled) {
    pc::push_script("type Q\nclick 5 5\n");
    int x = 0, y = 0, b = 0;
    int polls = 0;
    while (b == 0 && polls < 10000) {
        pc::mouse_state(x, y, b);
        ++polls;
    }
    EXPECT_EQ(b, 1);
    EXPECT_GT(polls, 2);
    EXPECT_TRUE(pc::key_waiting());
}

TEST_F(Headless, ClickAndShotGiveAScreenshotOfTheReaction) {
    testutil::TempDir dir;
    const std::string shot = dir.path() + "/after.png";
    pc::set_palette(4, 63, 0, 0);
    pc::push_script("# press the box\nclick 100 100\nshot " + shot + "\n");
    // A tiny program: paints a box red when it sees the left button.
    int x, y, b;
    try {
        for (;;) {
            pc::mouse_state(x, y, b);
            if (b & 1) pc::fill_box(x - 5, y - 5, x + 5, y + 5, 4);
        }
    } catch (const pc::ScriptEnded&) {
    }
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(pc::read_png(shot, w, h, rgb));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    const size_t at = (100u * 640u + 100u) * 3u;
    EXPECT_EQ(rgb[at], 255);
    EXPECT_EQ(rgb[at + 1], 0);
    EXPECT_EQ(rgb[0], 0);
}

TEST_F(Headless, AnEmptyScriptEndsTheRun) {
    EXPECT_THROW(pc::idle(), pc::ScriptEnded);
    EXPECT_THROW(pc::key_waiting(), pc::ScriptEnded);
    pc::push_script("click 1 1\n");
    int x, y, b;
    pc::mouse_state(x, y, b);
    pc::mouse_state(x, y, b);  // the pending release still counts as input
    EXPECT_THROW(pc::mouse_state(x, y, b), pc::ScriptEnded);
    pc::set_script_end_throws(false);
    EXPECT_NO_THROW(pc::mouse_state(x, y, b));
    EXPECT_FALSE(pc::key_waiting());
    EXPECT_THROW(pc::key_read(), pc::ScriptEnded);  // no key can ever come
    try {
        pc::idle();
        pc::set_script_end_throws(true);
        pc::idle();
        FAIL();
    } catch (const pc::ScriptEnded& e) {
        EXPECT_STREQ(e.what(), "script ended");
    }
}

TEST_F(Headless, PendingKeysAreDeliveredBeforeTheEnd) {
    pc::push_script("key Esc\n");
    pc::idle();
    EXPECT_TRUE(pc::key_waiting());
    EXPECT_EQ(pc::key_read().ch, 27);
    EXPECT_THROW(pc::key_waiting(), pc::ScriptEnded);
}

TEST_F(Headless, VirtualClockMovesByWaitDelayAndPolls) {
    EXPECT_EQ(pc::clock_ticks(), 0u);
    pc::push_script("wait 18\nmove 1 1\n");
    pc::idle();
    EXPECT_EQ(pc::clock_ticks(), 18u);
    pc::delay_ms(1000);  // 18.2 ticks, and no action taken
    EXPECT_EQ(pc::clock_ticks(), 36u);
    EXPECT_EQ(pc::pending_actions(), 1u);
    pc::delay_ms(1000);
    EXPECT_EQ(pc::clock_ticks(), 54u);  // the fractions add up: 36.4 + 18.2
    pc::set_script_end_throws(false);
    for (int i = 0; i < 8 * 10; ++i) pc::idle();
    EXPECT_EQ(pc::clock_ticks(), 64u);
    pc::reset_headless();
    EXPECT_EQ(pc::clock_ticks(), 0u);
}

TEST_F(Headless, BadScriptsAreRefusedWhole) {
    const char* bad[] = {"move 1\n", "click a b\n", "wait -1\n", "jump 1 2\n",
                         "shot\n",   "key\n",       "up 3\n"};
    for (const char* s : bad)
        EXPECT_THROW(pc::push_script(std::string("move 5 5\n") + s), std::invalid_argument) << s;
    EXPECT_EQ(pc::pending_actions(), 0u);
    testutil::TempDir dir;
    const std::string path = dir.path() + "/s.txt";
    std::ofstream(path) << "move 1 1\r\nclick 2 2 # trailing comment\r\nbogus\r\n";
    EXPECT_FALSE(pc::load_script(path));
    EXPECT_EQ(pc::pending_actions(), 0u);
    std::ofstream(path) << "move 1 1\r\nclick 2 2 # trailing comment\r\n";
    EXPECT_TRUE(pc::load_script(path));
    EXPECT_EQ(pc::pending_actions(), 2u);
    EXPECT_FALSE(pc::load_script(dir.path() + "/missing.txt"));
    // Past its bound a script is refused unread, a device without end too.
    pc::reset_headless();
    {
        std::ofstream big(path, std::ios::binary | std::ios::trunc);
        big << "move 1 1\n" << std::string(pc::MAXSCRIPTBYTES, '#');
    }
    EXPECT_FALSE(pc::load_script(path));
    EXPECT_EQ(pc::pending_actions(), 0u);
    EXPECT_FALSE(pc::load_script("/dev/zero"));
    EXPECT_EQ(pc::pending_actions(), 0u);
}

TEST_F(Headless, StandardInputScriptIsReadAsThePollsNeedIt) {
    std::istringstream in("# from a pipe\nclick 3 4\nnonsense here\nkey Enter\n");
    std::streambuf* old = std::cin.rdbuf(in.rdbuf());
    ASSERT_TRUE(pc::load_script("-"));
    int x, y, b;
    pc::mouse_state(x, y, b);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(x, 3);
    pc::mouse_state(x, y, b);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(pc::key_read().ch, 13);  // the bad line is skipped with a warning
    EXPECT_THROW(pc::idle(), pc::ScriptEnded);
    std::cin.rdbuf(old);
}

// A last line without its line end is an action like the others, in a
// script file, on standard input and pushed by a test.
TEST_F(Headless, LastLineWithoutALineEndIsTaken) {
    testutil::TempDir dir;
    const std::string path = dir.path() + "/s.txt";
    std::ofstream(path, std::ios::binary) << "move 1 1\nclick 2 2";
    ASSERT_TRUE(pc::load_script(path));
    EXPECT_EQ(pc::pending_actions(), 2u);
    pc::reset_headless();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "move 1 1\r\nkey Enter\r";
    ASSERT_TRUE(pc::load_script(path));
    EXPECT_EQ(pc::pending_actions(), 2u);
    pc::reset_headless();
    pc::push_script("move 1 1\nwait 3");
    EXPECT_EQ(pc::pending_actions(), 2u);
    pc::reset_headless();

    std::istringstream in("click 3 4\nkey Enter");
    std::streambuf* old = std::cin.rdbuf(in.rdbuf());
    ASSERT_TRUE(pc::load_script("-"));
    int x, y, b;
    pc::mouse_state(x, y, b);
    EXPECT_EQ(b, 1);
    pc::mouse_state(x, y, b);
    EXPECT_EQ(pc::key_read().ch, 13) << "the last line, without its line end";
    EXPECT_THROW(pc::idle(), pc::ScriptEnded);
    std::cin.rdbuf(old);
}

// Standard input without line ends (a pipe from /dev/zero): the line is
// read up to its bound, then the input ends as a script that runs out does;
// the actions before it are taken. The source here gives zeros up to a far
// larger count, so that a reader without bound still comes to an end.
TEST_F(Headless, StandardInputWithoutLineEndsIsReadOnlyToItsBound) {
    struct Zeros : std::streambuf {
        size_t given = 0;
        char block[65536] = {};
        int_type underflow() override {
            if (given >= 4 * pc::MAXSCRIPTBYTES) return traits_type::eof();
            given += sizeof block;
            setg(block, block, block + sizeof block);
            return 0;
        }
    };
    std::istringstream head("click 3 4\n");
    Zeros zeros;
    std::streambuf* old = std::cin.rdbuf(head.rdbuf());
    ASSERT_TRUE(pc::load_script("-"));
    int x, y, b;
    pc::mouse_state(x, y, b);
    EXPECT_EQ(b, 1);
    std::cin.rdbuf(&zeros);
    testing::internal::CaptureStderr();
    EXPECT_THROW(
        {
            pc::mouse_state(x, y, b);
            pc::idle();
        },
        pc::ScriptEnded);
    const std::string err = testing::internal::GetCapturedStderr();
    std::cin.rdbuf(old);
    EXPECT_LE(zeros.given, pc::MAXSCRIPTBYTES + 2 * sizeof zeros.block) << "read past the bound";
    EXPECT_NE(err.find("script line 2: longer than 16777216 bytes"), std::string::npos) << err;
}

TEST_F(Headless, BeepsAreCounted) {
    pc::beep();
    pc::beep();
    EXPECT_EQ(pc::beep_count(), 2);
    pc::reset_headless();
    EXPECT_EQ(pc::beep_count(), 0);
}

}  // namespace

namespace {

// The millisecond clock is the virtual one: only the script's waits, delays
// and polls move it; a paced wait leaves the time to the script.
TEST_F(Headless, MillisecondClockFollowsTheScriptAndPacedWaitsLeaveItAlone) {
    EXPECT_EQ(pc::clock_ms(), 0u);
    pc::set_paced(true);
    pc::wait_until_ms(5000);
    EXPECT_EQ(pc::clock_ms(), 0u) << "headless, the script decides when time passes";
    pc::push_script("wait 2\nwait 3\n");
    pc::idle();
    EXPECT_EQ(pc::clock_ms(), 109u) << "two ticks of 1000/18.2 ms";
    pc::idle();
    EXPECT_EQ(pc::clock_ms(), 274u);
    EXPECT_EQ(pc::clock_ticks(), 5u);
    pc::delay_ms(30);
    EXPECT_EQ(pc::clock_ms(), 304u);
    pc::set_paced(false);
}

}  // namespace
