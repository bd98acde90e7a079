// Helpers shared by the toolkit's own sources; users of the toolkit do not include it.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "toolkit/windows.h"

namespace tavik {

// Integer conversion of a quotient as the program's arithmetic does it:
// round to nearest, halves to even.
inline int16_t rnd(double v) {
    return static_cast<int16_t>(std::nearbyint(v));
}

// The text up to its first NUL.
inline std::string upto_nul(const std::string& s) {
    const auto p = s.find('\0');
    return p == std::string::npos ? s : s.substr(0, p);
}

// The current window's table entry, or nullptr when there is none.
inline GWINDOWENTRY* current() {
    if (CURWINDOW < 1 || CURWINDOW >= static_cast<int>(GWINDOW.size())) return nullptr;
    GWINDOWENTRY& w = GWINDOW[CURWINDOW];
    return w.HANDLE == -1 ? nullptr : &w;
}

// Creation requests of GUILIB (from BOT and EFOT).
void make_button();
void make_editfield();

// Mouse step of the event loop: polls once; returns true when it produced an
// event (left in EVENTPENDING).
bool mouse_step();
// Whether F1 opens the current window's help now: a hook, a topic, and room
// on the stack for the help's own window.
bool help_offered();
// Opens it through HELPHOOK; the event records and the hot spots of the
// current window are as they were when it returns.
void show_help();
// Reads one key for the event loops (Ctrl+Alt+F9 shows the notice first).
// Returns the character code, or minus the scan code of an extended key.
int read_key();

}  // namespace tavik
