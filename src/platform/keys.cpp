// The key table (see keys.h).
#include "platform/keys.h"

#include <cctype>

namespace pc::detail {
namespace {

// A key's codes: plain, and the scan codes it has with Shift, Ctrl and Alt
// held (0: none of its own, the next in Alt, Ctrl, Shift order or the plain
// code counts).
struct KeyRow {
    PcKey key;
    int ch, scan;
    int shift_scan, ctrl_scan, alt_scan;
};

// Each key has one row, since key_code stops at the first match. A 0 in the last three columns
// makes the lookup fall through, so Ctrl+Up still gives the plain scan::UP.
constexpr KeyRow KEYS[] = {
    {PcKey::Enter, 13, 0, 0, 0, 0},
    {PcKey::Tab, 9, 0, scan::SHIFT_TAB, 0, 0},
    {PcKey::Esc, 27, 0, 0, 0, 0},
    {PcKey::Backspace, 8, 0, 0, 0, 0},
    {PcKey::Delete, 0, scan::DELETE_KEY, 0, 0, 0},
    {PcKey::Insert, 0, scan::INSERT, 0, 0, 0},
    {PcKey::Home, 0, scan::HOME, 0, 119, 0},
    {PcKey::End, 0, scan::END, 0, 117, 0},
    {PcKey::PgUp, 0, scan::PGUP, 0, 132, 0},
    {PcKey::PgDn, 0, scan::PGDN, 0, 118, 0},
    {PcKey::Left, 0, scan::LEFT, 0, 115, 0},
    {PcKey::Right, 0, scan::RIGHT, 0, 116, 0},
    {PcKey::Up, 0, scan::UP, 0, 0, 0},
    {PcKey::Down, 0, scan::DOWN, 0, 0, 0},
    {PcKey::F1, 0, scan::F1, 84, 94, 104},
    {PcKey::F2, 0, scan::F2, 85, 95, 105},
    {PcKey::F3, 0, scan::F3, 86, 96, 106},
    {PcKey::F4, 0, scan::F4, 87, 97, 107},
    {PcKey::F5, 0, scan::F5, 88, 98, 108},
    {PcKey::F6, 0, scan::F6, 89, 99, 109},
    {PcKey::F7, 0, scan::F7, 90, 100, 110},
    {PcKey::F8, 0, scan::F8, 91, 101, 111},
    {PcKey::F9, 0, scan::F9, 92, 102, 112},
    {PcKey::F10, 0, scan::F10, 93, 103, 113},
};

}  // namespace

// Codes run on along a keyboard row, so the result is the row's first code plus the position in
// it: 'd' is at index 2 of the second row, giving 30 + 2 = 32.
int letter_scan(char c) {
    static const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const int first[] = {16, 30, 44};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i)
            if (rows[r][i] == c) return first[r] + i;
    return 0;
}

QueuedKey key_code(PcKey key, int mods) {
    for (const KeyRow& r : KEYS) {
        if (r.key != key) continue;
        // A held state counts only if its column is not 0: Alt+Shift+Tab passes over the empty Alt
        // column and ends at SHIFT_TAB.
        const int scan = (mods & SHIFT_ALT) && r.alt_scan                      ? r.alt_scan
                         : (mods & SHIFT_CTRL) && r.ctrl_scan                  ? r.ctrl_scan
                         : (mods & (SHIFT_LEFT | SHIFT_RIGHT)) && r.shift_scan ? r.shift_scan
                                                                               : 0;
        // A code from a modifier column replaces the character too: Shift+Tab has ch 0, not 9,
        // while Ctrl+Enter keeps 13.
        return scan ? QueuedKey{Key{0, scan}, mods} : QueuedKey{Key{r.ch, r.scan}, mods};
    }
    return QueuedKey{Key{}, mods};
}

QueuedKey letter_code(char c, int mods) {
    // The cast keeps a negative char out of tolower, where it would be undefined; letter_scan
    // knows lower case only.
    const int lower = std::tolower(static_cast<unsigned char>(c));
    if (mods & SHIFT_ALT) return QueuedKey{Key{0, letter_scan(static_cast<char>(lower))}, mods};
    // The low five bits number the letter: 'z' is 122, and 122 & 31 = 26.
    if (mods & SHIFT_CTRL) return QueuedKey{Key{lower & 0x1F, 0}, mods};
    if (mods & (SHIFT_LEFT | SHIFT_RIGHT)) return QueuedKey{Key{std::toupper(lower), 0}, mods};
    return QueuedKey{Key{lower, 0}, mods};
}

void strike(const QueuedKey& k, bool bounded) {
    // Comes before the full-buffer test, so the lock flips even when the key itself is dropped.
    if (k.key.ch == 0 && k.key.scan == scan::INSERT) LOCKS ^= SHIFT_INSERT_LOCK;
    if (bounded && KEYBUF.size() >= KEYBUF_MAX) return;
    KEYBUF.push_back(k);
}

bool push_char(uint32_t cp, int mods) {
    if (cp < 32 || cp >= 256 || cp == 127) return false;
    strike(QueuedKey{Key{static_cast<int>(cp), 0}, mods}, true);
    // True means the character was acceptable, even if strike dropped it because the buffer was
    // full.
    return true;
}

void press_key(PcKey key, int mods) {
    strike(key_code(key, mods), true);
}

void press_letter(char c, int mods) {
    strike(letter_code(c, mods), true);
}

}  // namespace pc::detail
