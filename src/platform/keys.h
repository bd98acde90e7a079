// The key table: what the BIOS gives for a key struck with Shift, Ctrl or
// Alt held. The backends report which key was pressed and the states held;
// this is the one place where a key becomes a character code or a scan code.
// Internal to the platform layer.
#pragma once

#include <cstdint>

#include "platform/inputstate.h"

namespace pc::detail {

// The keys of the PC keyboard that are not typed characters.
enum class PcKey {
    Enter,
    Tab,
    Esc,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PgUp,
    PgDn,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
};

// Function key `n`, 1..10.
constexpr PcKey function_key(int n) {
    return static_cast<PcKey>(static_cast<int>(PcKey::F1) + n - 1);
}

// What the BIOS gives for `key` struck with the SHIFT_* bits `mods`
// (kept with it). Alt wins over Ctrl and Ctrl over Shift, where the key has
// a code of its own for them: F1..F10 are 59..68, with Shift 84..93, with
// Ctrl 94..103, with Alt 104..113; Shift+Tab is 15; Ctrl with the cursor
// keys Left, Right, End, PgDn, Home, PgUp is 115..119 and 132.
QueuedKey key_code(PcKey key, int mods);
// A letter a..z struck with `mods`: with Alt its scan code and no
// character, with Ctrl the control character (Ctrl+C is 3), with Shift the
// capital, else the letter.
QueuedKey letter_code(char c, int mods);

// A key struck on the keyboard of a window: into the type-ahead buffer
// (a full buffer drops it, as the BIOS does); Insert also toggles the insert
// lock, as it is struck.
void press_key(PcKey key, int mods);
void press_letter(char c, int mods);
// A translated key into the type-ahead buffer, Insert toggling the lock;
// `bounded` drops it when the buffer is full (a script's keys are never
// dropped).
void strike(const QueuedKey& k, bool bounded);
// A typed character: Latin-1 characters keep their code; others have no PC
// character and are not queued (false).
bool push_char(uint32_t cp, int mods);
// BIOS scan code of a lower-case letter key, for Alt+letter; 0 for others.
int letter_scan(char c);

}  // namespace pc::detail
