// Mouse driver, keyboard, beeper and clock over the active backend.
#include "platform/input.h"

#include <algorithm>
#include <utility>

#include "platform/backend.h"
#include "platform/inputstate.h"

namespace pc {
namespace detail {

// std::clamp needs min <= max, which the limit setters keep. The version rises here only if the
// pointer really had to move.
void clip_mouse() {
    const int x = std::clamp(MOUSE_X, MOUSE_MINX, MOUSE_MAXX);
    const int y = std::clamp(MOUSE_Y, MOUSE_MINY, MOUSE_MAXY);
    if (x != MOUSE_X || y != MOUSE_Y) ++POINTER_VERSION;
    MOUSE_X = x;
    MOUSE_Y = y;
}

// Decodes one character and moves p past it, by at least one byte. For C3 A9 the lead gives 3 and
// the next byte 0x29, so (3 << 6) | 0x29 = 0xE9. `whole` is false when continuation bytes are
// lacking.
uint32_t next_utf8(const unsigned char*& p, bool& whole) {
    uint32_t cp = 0;
    int extra = 0;
    if (*p < 0x80) {
        cp = *p;
    } else if ((*p & 0xE0) == 0xC0) {
        cp = *p & 0x1F;
        extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
        cp = *p & 0x0F;
        extra = 2;
    } else {
        cp = *p & 0x07;
        extra = 3;
    }
    ++p;
    int i = 0;
    // A terminating zero is no continuation byte, so a sequence cut short stops there and p is
    // left on it.
    for (; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) cp = (cp << 6) | (*p & 0x3F);
    whole = i == extra;
    return cp;
}

void activate(Backend& b) {
    // Activating the backend already in use must not stop it.
    if (&backend() != &b) backend().stop();
    ACTIVE_BACKEND = &b;
}

namespace {
void poll(PollKind kind) {
    backend().poll(kind);
}
}  // namespace
}  // namespace detail

using namespace detail;

const char* backend_name() {
    return backend().name();
}

bool screen_watched() {
    return backend().watched();
}

void stop_backend() {
    backend().stop();
    ACTIVE_BACKEND = nullptr;
}

// --- mouse driver -----------------------------------------------------------------------

int mouse_reset() {
    MOUSE_COUNTER = -1;
    MOUSE_MINX = 0;
    MOUSE_MAXX = SCREEN_W - 1;
    MOUSE_MINY = 0;
    MOUSE_MAXY = SCREEN_H - 1;
    MOUSE_X = SCREEN_W / 2;
    MOUSE_Y = SCREEN_H / 2;
    ++POINTER_VERSION;
    backend().pointer_moved();
    return -1;  // the driver's "installed" status (FFFFh)
}

void mouse_show() {
    // The driver never lets the counter rise above 0: extra shows are ignored.
    if (MOUSE_COUNTER < 0) ++MOUSE_COUNTER;
    ++POINTER_VERSION;
}

// Hides nest: two of them from 0 give -2, and it then takes two shows to bring the pointer back.
void mouse_hide() {
    --MOUSE_COUNTER;
    ++POINTER_VERSION;
}

bool mouse_visible() {
    return MOUSE_COUNTER >= 0;
}

void mouse_state(int& x, int& y, int& buttons) {
    // Polled first, so that the values below include what this poll took in.
    poll(PollKind::Mouse);
    x = MOUSE_X;
    y = MOUSE_Y;
    buttons = MOUSE_BUTTONS;
}

void mouse_set_position(int x, int y) {
    MOUSE_X = x;
    MOUSE_Y = y;
    clip_mouse();
    ++POINTER_VERSION;
    backend().pointer_moved();
}

void mouse_horizontal_limits(int min_x, int max_x) {
    // Swapped before clamping, so min <= max still holds afterwards: 600, 100 becomes 100..600.
    if (min_x > max_x) std::swap(min_x, max_x);
    MOUSE_MINX = std::clamp(min_x, 0, SCREEN_W - 1);
    MOUSE_MAXX = std::clamp(max_x, 0, SCREEN_W - 1);
    clip_mouse();
}

void mouse_vertical_limits(int min_y, int max_y) {
    if (min_y > max_y) std::swap(min_y, max_y);
    MOUSE_MINY = std::clamp(min_y, 0, SCREEN_H - 1);
    MOUSE_MAXY = std::clamp(max_y, 0, SCREEN_H - 1);
    clip_mouse();
}

// --- keyboard -------------------------------------------------------------------------------

bool key_waiting() {
    poll(PollKind::KeyWaiting);
    return !KEYBUF.empty();
}

// Polls only while the buffer is empty, so keys already waiting are read without taking another
// scripted action. The headless backend leaves this loop by throwing ScriptEnded when its script
// runs out.
Key key_read() {
    while (KEYBUF.empty()) poll(PollKind::KeyRead);
    const QueuedKey k = KEYBUF.front();
    KEYBUF.pop_front();
    HELD_MODS = k.mods;
    HOLD_POLLS = 0;  // the program reads its keys: the script waits for it
    return k.key;
}

int shift_state() {
    // The states held when the key read last was struck, and with SDL also
    // the keys held now.
    const int live = backend().modifiers();
    return live | HELD_MODS | LOCKS;
}

void set_insert_lock(bool on) {
    if (on)
        LOCKS |= SHIFT_INSERT_LOCK;
    else
        LOCKS &= ~SHIFT_INSERT_LOCK;
}

// --- beeper, clock ------------------------------------------------------------------

void beep() {
    ++BEEPS;
    backend().beep();
}

int beep_count() {
    return BEEPS;
}

uint32_t clock_ticks() {
    return backend().clock_ticks();
}

uint64_t clock_ms() {
    return backend().clock_ms();
}

void set_paced(bool on) {
    PACED = on;
}

void wait_until_ms(uint64_t t) {
    backend().wait_until_ms(t);
}

// Rounded up, as rounding down would wake the caller just before the tick: tick 1 falls at about
// 54.9 ms and gives 55. The product is taken in 64 bits so that large ticks do not wrap.
void clock_due(uint32_t tick) {
    // The first millisecond at which clock_ticks() reaches `tick`.
    backend().clock_due((uint64_t{tick} * UNITS_PER_TICK + UNITS_PER_MS - 1) / UNITS_PER_MS);
}

void text_entry(bool on) {
    backend().text_entry(on);
}

void idle() {
    poll(PollKind::Idle);
}

void delay_ms(int ms) {
    // The headless backend casts ms to uint64_t, where a negative value would throw the virtual
    // clock far ahead.
    if (ms <= 0) return;
    backend().delay(ms);
}

}  // namespace pc
