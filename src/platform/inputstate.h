// State of the mouse driver, keyboard, beeper and clock stand-ins, shared by
// input.cpp and the backends. Internal to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "base/record.h"
#include "platform/backend.h"
#include "platform/backends.h"
#include "platform/framebuffer.h"
#include "platform/input.h"

namespace pc::detail {

// A key in the type-ahead buffer with the shift states held when it was struck.
struct QueuedKey {
    Key key;
    int mods = 0;  // SHIFT_* bits (without the lock bits)
    bool operator==(const QueuedKey&) const = default;
};

using KeyQueue = std::deque<QueuedKey>;

// Mouse driver: MOUSE_X, MOUSE_Y within the limits MOUSE_MINX..MOUSE_MAXX,
// MOUSE_MINY..MOUSE_MAXY (reset centres the pointer, 320, 240); the show
// counter is at most 0, the pointer shown at 0. The headless clock counts
// ten-thousandths of a tick (18.2 ticks a second, so one millisecond is 182
// units).
// clang-format off
#define INPUT_STATE(FIELD, ARRAY)                                                                    \
    /* ---- mouse driver */                                                                          \
    FIELD(int, MOUSE_X, SCREEN_W / 2)       /* pointer column */                                      \
    FIELD(int, MOUSE_Y, SCREEN_H / 2)       /* pointer row */                                         \
    FIELD(int, MOUSE_BUTTONS, 0)            /* bit 0 left, bit 1 right */                             \
    FIELD(int, MOUSE_COUNTER, -1)           /* show counter; -1 hidden */                             \
    FIELD(int, MOUSE_MINX, 0)               /* horizontal limit, pixels 0..639 */                     \
    FIELD(int, MOUSE_MAXX, SCREEN_W - 1)                                                              \
    FIELD(int, MOUSE_MINY, 0)               /* vertical limit, pixels 0..479 */                       \
    FIELD(int, MOUSE_MAXY, SCREEN_H - 1)                                                              \
    FIELD(uint64_t, POINTER_VERSION, 0)     /* grows when position or visibility change (for the overlay) */ \
    /* ---- keyboard */                                                                              \
    FIELD(KeyQueue, KEYBUF, KeyQueue())     /* type-ahead buffer */                                   \
    FIELD(int, HELD_MODS, 0)                /* headless: SHIFT_* bits of the key read last */         \
    FIELD(int, LOCKS, 0)                    /* lock bits (SHIFT_INSERT_LOCK) */                       \
    FIELD(int, HOLD_POLLS, 0)               /* headless: polls held back since a key was last read */ \
    /* ---- beeper and clock */                                                                      \
    FIELD(int, BEEPS, 0)                    /* beeps since start or reset */                          \
    FIELD(uint64_t, VCLOCK_UNITS, 0)        /* headless clock */                                      \
    FIELD(uint32_t, POLL_COUNT, 0)          /* headless polls since reset */                          \
    FIELD(bool, PACED, false)               /* polls take in what is pending without sleeping (set_paced) */
// clang-format on

INPUT_STATE(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

inline void RESETINPUT() {
    INPUT_STATE(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(INPUT_STATE, RESETINPUT);

inline constexpr uint64_t UNITS_PER_TICK = 10000;
inline constexpr uint64_t UNITS_PER_MS = 182;
// The headless clock also gains one tick every POLLS_PER_TICK polls, so that
// loops that wait for the clock while polling come to an end.
inline constexpr uint32_t POLLS_PER_TICK = 8;

void clip_mouse();  // keeps MOUSE_X/MOUSE_Y inside the limits

// --- keys from a window system (the SDL window and the browser page) --------------------
inline constexpr size_t KEYBUF_MAX = 64;  // a full buffer drops keys, as the BIOS does
// The code point of the UTF-8 sequence at `p`, which moves past the lead byte
// and the continuation bytes that follow it, at most as many as the lead
// byte announces; `whole` is false when fewer follow.
uint32_t next_utf8(const unsigned char*& p, bool& whole);

}  // namespace pc::detail
