// The stand-in for the PC mouse driver and keyboard.
//
// Input is polled, never delivered by callback. Every poll lets the active
// backend take in pending window events (and, for the SDL backend, show the
// framebuffer when it changed and sleep briefly so that waiting never burns a
// core; the headless backend takes the next scripted action instead).
#pragma once

#include <cstdint>

namespace pc {

// --- mouse driver (functions 0, 1, 2, 3, 4, 7, 8) ----------------------------
// Function 0: reset. Returns the status (-1, non-zero: a mouse is present);
// hides the pointer (counter -1), centres it (320, 240) and lifts the limits.
// Show never raises the counter above 0. Limits are kept inside the screen
// (reversed bounds are swapped) and the pointer is moved inside them.
int mouse_reset();
void mouse_show();  // function 1: counter + 1, shown when it reaches 0
void mouse_hide();  // function 2: counter - 1
bool mouse_visible();
// Function 3: position and button mask (bit 0 left, bit 1 right).
void mouse_state(int& x, int& y, int& buttons);
void mouse_set_position(int x, int y);               // function 4
void mouse_horizontal_limits(int min_x, int max_x);  // function 7
void mouse_vertical_limits(int min_y, int max_y);    // function 8

// --- keyboard -----------------------------------------------------------------
// PC scan codes of the extended keys used by the program.
namespace scan {
inline constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                     F9 = 67, F10 = 68;
inline constexpr int HOME = 71, UP = 72, PGUP = 73, LEFT = 75, RIGHT = 77, END = 79, DOWN = 80,
                     PGDN = 81, INSERT = 82, DELETE_KEY = 83;
inline constexpr int SHIFT_TAB = 15;
inline constexpr int CTRL_F9 = 102;
inline constexpr int CTRL_ALT_F9 = 112;  // as the program tests it: 112 with Ctrl held
}  // namespace scan

struct Key {
    int ch = 0;    // character code 1..255, or 0 for an extended key
    int scan = 0;  // scan code of an extended key (when ch == 0)
    bool operator==(const Key&) const = default;
};

// Key-waiting test (also takes in pending events).
bool key_waiting();
// Next key; waits (polling) when none is waiting. The shift states of the
// key (Ctrl and Alt for Ctrl+Alt+F9) stay visible through shift_state()
// until the next key is read (headless: or the next scripted action taken;
// SDL: or the next poll, besides the keys really held).
Key key_read();

// Shift states as the BIOS keeps them.
inline constexpr int SHIFT_RIGHT = 0x01, SHIFT_LEFT = 0x02, SHIFT_CTRL = 0x04, SHIFT_ALT = 0x08,
                     SHIFT_INSERT_LOCK = 0x80;
int shift_state();
void set_insert_lock(bool on);

// --- beeper, clock ----------------------------------------------------------------
void beep();
int beep_count();  // beeps so far (tests, --beeps)
// Clock ticks since start-up, about 18.2 per second (the PC timer). With the
// SDL backend real time; headless a virtual clock that starts at 0 on
// reset_headless() and advances only by `wait N` (N ticks), by delay_ms
// (18.2 ticks a second) and by one tick every 8 polls, so runs repeat exactly.
uint32_t clock_ticks();
// Milliseconds since start-up on the same clock as clock_ticks, for timing
// finer than a tick (the frames of an animation): with the SDL backend real
// time, headless the virtual clock (one tick is 1000/18.2 ms).
uint64_t clock_ms();
// Paced waiting, for a loop that shows frames on the clock. While paced,
// polls take in what is pending and never sleep (the SDL backend's polls
// otherwise sleep to the next tick), and wait_until_ms(t) lets time pass
// up to clock_ms() == t with the window kept alive (input arriving meanwhile
// waits for the next poll). With the headless backend wait_until_ms does
// nothing: time there is the script's (its waits and its polls), so the
// script decides when the next frame is due.
void set_paced(bool on);
void wait_until_ms(uint64_t t);
// A polled wait that looks at the clock has nothing to do before clock tick
// `tick` (a blinking cursor's next change): until then its polls may sleep
// until input comes. The browser page sleeps so; the window and the headless
// backend take every tick as before. Holds until the next look at the clock.
void clock_due(uint32_t tick);
// An edit field takes the cursor (true) or leaves it (false): the browser
// page then opens or closes a touch device's on-screen keyboard.
void text_entry(bool on);
// Lets input arrive and time pass once; used by every polled wait.
void idle();
// Waits `ms` milliseconds. With the SDL backend a real sleep that keeps the
// window alive (events taken in, the screen presented); headless it only
// advances the virtual clock and takes no scripted action.
void delay_ms(int ms);
}  // namespace pc
