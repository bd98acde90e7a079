// State of the mouse driver, keyboard, beeper and clock stand-ins, shared by
// input.cpp and the backends. Internal to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/backend.h"
#include "platform/backends.h"
#include "platform/framebuffer.h"
#include "platform/input.h"

namespace pc::detail {

// A key in the type-ahead buffer with the shift states held when it was struck.
struct QueuedKey {
    Key key;
    int mods = 0;  // SHIFT_* bits (without the lock bits)
};

// --- mouse driver ---------------------------------------------------------------------
inline int MOUSE_X =
    SCREEN_W / 2;  // pointer column, MOUSE_MINX..MOUSE_MAXX; reset centres it (320)
inline int MOUSE_Y = SCREEN_H / 2;  // pointer row, MOUSE_MINY..MOUSE_MAXY; reset centres it (240)
inline int MOUSE_BUTTONS = 0;       // bit 0 left, bit 1 right; default 0
inline int MOUSE_COUNTER = -1;      // show counter, at most 0; shown when 0; default -1 (hidden)
inline int MOUSE_MINX = 0;          // horizontal limit, pixels 0..639; default 0
inline int MOUSE_MAXX = SCREEN_W - 1;  // horizontal limit, pixels 0..639; default 639
inline int MOUSE_MINY = 0;             // vertical limit, pixels 0..479; default 0
inline int MOUSE_MAXY = SCREEN_H - 1;  // vertical limit, pixels 0..479; default 479
inline uint64_t POINTER_VERSION = 0;   // grows when position or visibility change (for the overlay)

// --- keyboard ---------------------------------------------------------------------------
inline std::deque<QueuedKey> KEYBUF;  // type-ahead buffer; default empty
inline int HELD_MODS = 0;             // headless: SHIFT_* bits of the key read last; default 0
inline int LOCKS = 0;                 // lock bits (SHIFT_INSERT_LOCK); default 0
inline int HOLD_POLLS = 0;  // headless: polls held back since a key was last read; default 0

// --- beeper and clock -------------------------------------------------------------------
inline int BEEPS = 0;  // beeps since start or reset; default 0
// Headless clock in ten-thousandths of a tick (18.2 ticks a second, so one
// millisecond is 182 units); default 0.
inline uint64_t VCLOCK_UNITS = 0;
inline constexpr uint64_t UNITS_PER_TICK = 10000;
inline constexpr uint64_t UNITS_PER_MS = 182;
// The headless clock also gains one tick every POLLS_PER_TICK polls, so that
// loops that wait for the clock while polling come to an end.
inline constexpr uint32_t POLLS_PER_TICK = 8;
inline uint32_t POLL_COUNT = 0;  // headless polls since reset; default 0

// Polls take in what is pending without sleeping (set_paced); default false.
inline bool PACED = false;

void clip_mouse();  // keeps MOUSE_X/MOUSE_Y inside the limits

// --- keys from a window system (the SDL window and the browser page) --------------------
inline constexpr size_t KEYBUF_MAX = 64;  // a full buffer drops keys, as the BIOS does
// The code point of the UTF-8 sequence at `p`, which moves past the lead byte
// and the continuation bytes that follow it, at most as many as the lead
// byte announces; `whole` is false when fewer follow.
uint32_t next_utf8(const unsigned char*& p, bool& whole);

}  // namespace pc::detail
