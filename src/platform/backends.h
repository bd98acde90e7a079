// The one seam between the PC stand-in (mouse driver, keyboard, beeper,
// clock, framebuffer) and the backend that shows the screen and delivers
// input. Internal to the platform layer.
//
// input.cpp and display.cpp call only the active backend through this
// interface; they never ask which backend it is, and neither does anyone
// above the platform layer: what differs between backends is a call or a
// property here. Each backend is one file (headless.cpp; sdl.cpp, or web.cpp
// in the browser build) that implements `Backend`, reports the keys struck
// through the key table (keys.h), puts the shared state of inputstate.h and
// framebufferstate.h in the condition its rules promise, and makes itself active
// once, in its start routine (`activate`). The window backend of a build
// defines start_window and finish_run (backend.h). Adding a backend is one
// more such file and its line in CMakeLists.txt.
#pragma once

#include <cstdint>
#include <string>

#include "base/record.h"
#include "platform/backend.h"

namespace pc::detail {

enum class PollKind { Mouse, KeyWaiting, KeyRead, Idle };

class Backend {
public:
    virtual ~Backend() = default;
    // "headless", "sdl", "web": for diagnostics and tests, never to branch on.
    virtual const char* name() const = 0;
    // Someone sees the screen (false headless: the program then names on
    // standard error what only the screen would show).
    virtual bool watched() const = 0;
    // Takes in pending input (window events, the next scripted action) and,
    // for a backend with a window, shows a changed screen. Called by every
    // mouse_state, key_waiting, key_read and idle; `kind` says which. Leaves
    // MOUSE_X, MOUSE_Y, MOUSE_BUTTONS and KEYBUF as the caller is to see them.
    virtual void poll(PollKind kind) = 0;
    // Lets `ms` (> 0) milliseconds pass without taking scripted input.
    virtual void delay(int ms) = 0;
    // Sounds the beeper (the caller counts the beep).
    virtual void beep() = 0;
    // SHIFT_* bits of the keys held at this moment (0 where none can be held).
    virtual int modifiers() = 0;
    // The driver moved the pointer (MOUSE_X, MOUSE_Y) by itself.
    virtual void pointer_moved() = 0;
    // Clock ticks since start-up, 18.2 a second, and milliseconds on the
    // same clock.
    virtual uint32_t clock_ticks() = 0;
    virtual uint64_t clock_ms() = 0;
    // Lets time pass up to clock_ms() == t for a paced loop (input arriving
    // meanwhile waits for the next poll); the headless backend, whose time is
    // the script's, returns at once.
    virtual void wait_until_ms(uint64_t t) = 0;
    // The framebuffer has changed many times without a poll (a long drawing
    // or computation): show it if a frame is due and keep the window
    // answering; never waits and never throws.
    virtual void frame_changed() = 0;
    // An edit field has taken the cursor (true) or left it: a backend on a
    // device without keys opens its on-screen keyboard. Nothing by default.
    virtual void text_entry(bool) {}
    // A polled wait that reads the clock has nothing to do before clock_ms()
    // == ms: a backend may let its idle polls sleep until then. Nothing by
    // default (the polls wake on every tick).
    virtual void clock_due(uint64_t) {}
    // Closes what start opened; the headless backend becomes active after.
    virtual void stop() = 0;
};

Backend& headless_backend();

// ACTIVE_BACKEND: the active backend; null means the headless one, which is
// active until a start routine makes another one active. DISPLAY_USABLE:
// the active backend can show 640 x 480 x 16 (headless yes); DISPLAY_REASON
// why not, when it cannot.
// clang-format off
#define BACKEND_STATE(FIELD, ARRAY)                     \
    FIELD(Backend*, ACTIVE_BACKEND, nullptr)              \
    FIELD(bool, DISPLAY_USABLE, true)                     \
    FIELD(std::string, DISPLAY_REASON, std::string())
// clang-format on

BACKEND_STATE(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// The headless backend active again, as at start-up (what start opened is
// closed).
inline void RESETBACKEND() {
    if (ACTIVE_BACKEND) ACTIVE_BACKEND->stop();
    BACKEND_STATE(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
}
RECORD_ENROL(BACKEND_STATE, RESETBACKEND);

inline Backend& backend() {
    return ACTIVE_BACKEND ? *ACTIVE_BACKEND : headless_backend();
}

// Makes `b` the active backend after stopping the previous one.
void activate(Backend& b);

}  // namespace pc::detail
