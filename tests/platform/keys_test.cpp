// The key table: the BIOS codes of every key that is not a typed character,
// with every combination of Shift, Ctrl and Alt held, checked against the
// codes as the BIOS lists them; and the script's key names, which reach the
// program through the same table as the window's keys.
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"
#include "platform/input.h"

namespace {

using pc::detail::PcKey;

constexpr int NONE = 0, SHIFT = pc::SHIFT_LEFT, CTRL = pc::SHIFT_CTRL, ALT = pc::SHIFT_ALT;
constexpr int COMBOS[] = {NONE,         SHIFT,       CTRL,       ALT,
                          SHIFT | CTRL, SHIFT | ALT, CTRL | ALT, SHIFT | CTRL | ALT};

struct Row {
    PcKey key;
    const char* name;      // as a script names it
    int ch, scan;          // plain
    int shift, ctrl, alt;  // the BIOS's own code with the state held, 0: the plain one
};

// The BIOS's list, written out (not computed): F1..F10 59..68, Shift+F 84..93,
// Ctrl+F 94..103, Alt+F 104..113, Shift+Tab 15, Ctrl with the cursor keys.
const Row ROWS[] = {
    {PcKey::Enter, "Enter", 13, 0, 0, 0, 0},   {PcKey::Tab, "Tab", 9, 0, 15, 0, 0},
    {PcKey::Esc, "Esc", 27, 0, 0, 0, 0},       {PcKey::Backspace, "Backspace", 8, 0, 0, 0, 0},
    {PcKey::Delete, "Delete", 0, 83, 0, 0, 0}, {PcKey::Insert, "Insert", 0, 82, 0, 0, 0},
    {PcKey::Home, "Home", 0, 71, 0, 119, 0},   {PcKey::End, "End", 0, 79, 0, 117, 0},
    {PcKey::PgUp, "PgUp", 0, 73, 0, 132, 0},   {PcKey::PgDn, "PgDn", 0, 81, 0, 118, 0},
    {PcKey::Left, "Left", 0, 75, 0, 115, 0},   {PcKey::Right, "Right", 0, 77, 0, 116, 0},
    {PcKey::Up, "Up", 0, 72, 0, 0, 0},         {PcKey::Down, "Down", 0, 80, 0, 0, 0},
    {PcKey::F1, "F1", 0, 59, 84, 94, 104},     {PcKey::F2, "F2", 0, 60, 85, 95, 105},
    {PcKey::F3, "F3", 0, 61, 86, 96, 106},     {PcKey::F4, "F4", 0, 62, 87, 97, 107},
    {PcKey::F5, "F5", 0, 63, 88, 98, 108},     {PcKey::F6, "F6", 0, 64, 89, 99, 109},
    {PcKey::F7, "F7", 0, 65, 90, 100, 110},    {PcKey::F8, "F8", 0, 66, 91, 101, 111},
    {PcKey::F9, "F9", 0, 67, 92, 102, 112},    {PcKey::F10, "F10", 0, 68, 93, 103, 113},
};

// What the BIOS gives: Alt's code where the key has one, else Ctrl's, else
// Shift's, else the plain key.
pc::Key expected(const Row& r, int mods) {
    if ((mods & ALT) && r.alt) return pc::Key{0, r.alt};
    if ((mods & CTRL) && r.ctrl) return pc::Key{0, r.ctrl};
    if ((mods & SHIFT) && r.shift) return pc::Key{0, r.shift};
    return pc::Key{r.ch, r.scan};
}

std::string prefixed(const char* name, int mods) {
    std::string s;
    if (mods & SHIFT) s += "Shift+";
    if (mods & CTRL) s += "Ctrl+";
    if (mods & ALT) s += "Alt+";
    return s + name;
}

TEST(KeyTable, EveryKeyWithEveryHeldStateGivesTheBiosCode) {
    for (const Row& r : ROWS)
        for (int mods : COMBOS) {
            const pc::detail::QueuedKey k = pc::detail::key_code(r.key, mods);
            const pc::Key want = expected(r, mods);
            EXPECT_EQ(k.key.ch, want.ch) << prefixed(r.name, mods);
            EXPECT_EQ(k.key.scan, want.scan) << prefixed(r.name, mods);
            EXPECT_EQ(k.mods, mods) << prefixed(r.name, mods);
        }
    EXPECT_EQ(pc::detail::key_code(pc::detail::function_key(9), CTRL | ALT).key.scan,
              pc::scan::CTRL_ALT_F9);
}

TEST(KeyTable, LettersWithCtrlAltAndShift) {
    const struct {
        char c;
        int mods;
        int ch, scan;
    } cases[] = {
        {'c', CTRL, 3, 0}, {'a', CTRL, 1, 0},        {'z', CTRL, 26, 0},   {'q', ALT, 0, 16},
        {'p', ALT, 0, 25}, {'a', ALT, 0, 30},        {'l', ALT, 0, 38},    {'z', ALT, 0, 44},
        {'m', ALT, 0, 50}, {'x', CTRL | ALT, 0, 45}, {'g', SHIFT, 'G', 0}, {'g', NONE, 'g', 0},
        {'C', CTRL, 3, 0},
    };
    for (const auto& c : cases) {
        const pc::detail::QueuedKey k = pc::detail::letter_code(c.c, c.mods);
        EXPECT_EQ(k.key.ch, c.ch) << c.c << " " << c.mods;
        EXPECT_EQ(k.key.scan, c.scan) << c.c << " " << c.mods;
    }
}

// A script's "key" action names a key and the states held; what the program
// reads is the table's code, with those states visible while it is read.
TEST(KeyTable, ScriptKeysReadAsTheTableGivesThem) {
    pc::start_headless();
    pc::reset_headless();
    for (const Row& r : ROWS)
        for (int mods : COMBOS) {
            const std::string name = prefixed(r.name, mods);
            pc::push_script("key " + name + "\n");
            const pc::Key k = pc::key_read();
            const pc::Key want = expected(r, mods);
            EXPECT_EQ(k.ch, want.ch) << name;
            EXPECT_EQ(k.scan, want.scan) << name;
            EXPECT_EQ(pc::shift_state() & (SHIFT | CTRL | ALT), mods) << name;
        }
    // Insert toggles the lock as it is struck, with whatever is held.
    pc::reset_headless();
    pc::push_script("key Ctrl+Insert\n");
    pc::key_read();
    EXPECT_TRUE(pc::shift_state() & pc::SHIFT_INSERT_LOCK);
}

// A window's keyboard fills the type-ahead buffer only up to its size, as the
// BIOS does; a script's keys are never dropped.
TEST(KeyTable, AWindowsKeysStopAtAFullBuffer) {
    pc::start_headless();
    pc::reset_headless();
    for (int i = 0; i < 100; ++i) pc::detail::press_key(PcKey::Enter, NONE);
    EXPECT_EQ(pc::detail::KEYBUF.size(), pc::detail::KEYBUF_MAX);
    pc::reset_headless();
    pc::push_script("type " + std::string(100, 'x') + "\n");
    int read = 0;
    while (read < 100 && pc::key_read().ch == 'x') ++read;
    EXPECT_EQ(read, 100);
}

}  // namespace
