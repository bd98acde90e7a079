// The browser backend (WebAssembly): the framebuffer goes to a <canvas> of
// 640 x 480 that the page scales to the window (`image-rendering:
// pixelated`); the program's pointer is drawn on a second, transparent
// canvas laid over it (the system cursor is hidden), so the screen canvas
// holds exactly the framebuffer. Mouse, pen and touch come as pointer events
// on the element that holds the canvases and are mapped to the 640 x 480
// screen through the size it is shown at (a finger's press is held back a
// moment, so that a pinch whose fingers land one after the other clicks
// nothing); keys are mapped to the same PC characters and scan codes as the
// SDL backend, and the keys the program uses do not reach the browser (no
// scrolling on arrows, no reload on F5, no focus change on Tab) while the
// page gives them to the program. The beep is a fifth of a second of an
// 800 Hz WebAudio square wave, the clock emscripten_get_now.
//
// The program's event loop blocks; every poll yields to the browser (the
// build links with ASYNCIFY), so events are handled and the page is painted
// between polls. A poll that finds nothing waiting sleeps until a browser
// event arrives or, while the program needs the clock, the next clock tick,
// whichever comes first. The program needs the clock while it reads it (a
// blinking cursor, a timeout: a loop that waits for time must look at the
// clock to see it pass) and for the first polls after input (what follows an
// event has its ticks, as in the SDL window); a loop that says when it next
// needs the clock (clock_due: a blinking cursor's next change) sleeps until
// then instead of to every tick. A program that waits for input and has not
// looked at the clock for a few polls sleeps until an event comes: an idle
// page does not wake at all. Browser events arrive between
// polls; every change of the mouse buttons is kept until a mouse poll has
// reported it, so a click whose press and release the browser delivers in
// one pause is still seen down once and released after.
//
// The page provides the element "display" that holds the canvases "screen"
// and "pointer"; it may define on the module modalisTakesKeys() (whether a
// key is the program's), modalisTextEntry(on) (an edit field took or left
// the cursor: open the device's keyboard), modalisShown(id) (a canvas was
// drawn) and modalisFileWritten(path), and types into the program through
// the exported modalis_web_typed.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "files/filesys.h"
#include "platform/backend.h"
#include "platform/backends.h"
#include "platform/framebuffer.h"
#include "platform/framebufferstate.h"
#include "platform/input.h"
#include "platform/inputstate.h"
#include "platform/keys.h"

// The page side, in JavaScript (left as written: the formatter reads it as C++).
// clang-format off
EM_JS(int, modalis_js_has_canvas, (), {
    if (typeof document == 'undefined') return 0;
    var c = document.getElementById('screen'), p = document.getElementById('pointer');
    return (c && p && c.getContext && c.getContext('2d')) ? 1 : 0;
});
EM_JS(void, modalis_js_listen_pointer, (), {
    // Mouse, pen and touch alike, as pointer events on the element that holds
    // the canvases, in screen pixels of its shown size (whatever the page
    // scales it to). A second finger is the browser's (pinch-zoom, panning):
    // the page's style lets the browser take multi-finger gestures only.
    // A finger's press is held back a moment, as a pinch often lands one
    // finger first: a second finger within that moment (or the browser
    // taking the gesture) drops it, so a pinch clicks nothing; a finger
    // lifted within it is a tap, its press and release given at once.
    var HOLD_MS = 150;
    var d = document.getElementById('display') || document.getElementById('screen');
    var send = Module['_modalis_web_pointer'];
    var touches = 0;      // fingers down
    var held = null;      // the first finger's press not yet given: {x, y, timer}
    var pressed = false;  // a finger's press has been given (its release is owed)
    var pinch = false;    // fingers that are the browser's until the last is lifted
    function at(e) {
        var r = d.getBoundingClientRect();
        if (r.width < 1 || r.height < 1) return null;
        return {x: (e.clientX - r.left) * 640 / r.width, y: (e.clientY - r.top) * 480 / r.height,
                button: e.button == 2 ? 2 : e.button == 0 ? 1 : 0};
    }
    function tell(kind, p) {
        if (p) send(kind, p.x, p.y, p.button);
    }
    function give() {
        if (!held) return;
        clearTimeout(held.timer);
        tell(1, held.down);
        if (held.now !== held.down) tell(0, held.now);
        held = null;
        pressed = true;
    }
    function drop() {
        if (held) clearTimeout(held.timer);
        held = null;
    }
    d.addEventListener('pointerdown', function(e) {
        // No text selection, no focus change.
        e.preventDefault();
        if (e.pointerType != 'touch') {
            tell(1, at(e));
            return;
        }
        if (++touches > 1) {
            drop();
            pinch = true;
            return;
        }
        pinch = false;
        var p = at(e);
        if (!p) return;
        held = {down: p, now: p, timer: setTimeout(give, HOLD_MS)};
    });
    d.addEventListener('pointermove', function(e) {
        if (e.pointerType != 'touch') tell(0, at(e));
        else if (held) held.now = at(e) || held.now;
        else if (touches == 1 && !pinch) tell(0, at(e));
    });
    function up(e, cancelled) {
        if (e.pointerType != 'touch') {
            tell(2, at(e));
            return;
        }
        touches = Math.max(0, touches - 1);
        // A tap: pressed and released here; a gesture the browser took is none.
        if (held && !cancelled) give();
        drop();
        if (pressed) tell(2, at(e) || {x: 0, y: 0, button: 1});
        pressed = false;
        if (touches == 0) pinch = false;
    }
    // On the window: a release outside the canvas counts too.
    window.addEventListener('pointerup', function(e) { up(e, false); });
    window.addEventListener('pointercancel', function(e) { up(e, true); });
    // The right button belongs to the program, not to the browser's menu.
    d.addEventListener('contextmenu', function(e) { e.preventDefault(); });
});
EM_JS(void, modalis_js_put, (const char* id, const uint8_t* rgba, int w, int h, int x, int y, int clear), {
    var c = document.getElementById(UTF8ToString(id));
    if (!c) return;
    var g = c.getContext('2d');
    if (clear) g.clearRect(0, 0, c.width, c.height);
    if (!rgba) return;
    var img = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + w * h * 4)), w, h);
    g.putImageData(img, x, y);
    if (Module.modalisShown) Module.modalisShown(c.id);
});
EM_JS(void, modalis_js_beep, (), {
    try {
        var A = window.AudioContext || window.webkitAudioContext;
        if (!A) return;
        if (!Module.modalisAudio) Module.modalisAudio = new A();
        var a = Module.modalisAudio;
        if (a.state == 'suspended') a.resume();
        var o = a.createOscillator(), g = a.createGain();
        o.type = 'square';
        o.frequency.value = 800;
        g.gain.value = 0.05;
        o.connect(g);
        g.connect(a.destination);
        o.start();
        o.stop(a.currentTime + 0.2);
    } catch (e) {
    }
});
EM_JS(void, modalis_js_state, (double polls, double quiet, double wakeups), {
    // For pages and tests that wait for the program to settle; the start-up
    // time is that of the first poll's start. Wake-ups: the times the
    // program let the browser run and was resumed (a poll that returns at
    // once is none).
    if (polls == 0) Module.modalisFirstPollAt = performance.now();
    Module.modalisPolls = polls;
    Module.modalisQuietPolls = quiet;
    Module.modalisWakeups = wakeups;
});
EM_JS(void, modalis_js_waiting, (int on), {
    // The program sleeps in a poll that found nothing to take.
    Module.modalisWaiting = !!on;
});
// Sleeps until modalis_js_wake or `ms` milliseconds have passed; with `ms`
// below 0 until modalis_js_wake only (no timer runs).
EM_ASYNC_JS(void, modalis_js_wait, (int ms), {
    await new Promise(function(resolve) {
        var timer = ms >= 0 ? setTimeout(done, ms) : null;
        function done() {
            if (timer !== null) clearTimeout(timer);
            Module.modalisWake = null;
            resolve();
        }
        Module.modalisWake = done;
    });
});
// Called from the event callbacks: the sleeping poll resumes once the
// callback has returned (the promise's continuation runs after it).
EM_JS(void, modalis_js_wake, (), {
    if (Module.modalisWake) Module.modalisWake();
});
// Whether a key goes to the program: the page says (keys typed into its own
// controls are the page's).
EM_JS(int, modalis_js_keys_wanted, (), {
    return Module.modalisTakesKeys ? (Module.modalisTakesKeys() ? 1 : 0) : 1;
});
// An edit field has taken the cursor (1) or left it (0): the page opens the
// device's keyboard.
EM_JS(void, modalis_js_text_entry, (int on), {
    if (Module.modalisTextEntry) Module.modalisTextEntry(!!on);
});
EM_JS(void, modalis_js_file_written, (const char* path), {
    if (Module.modalisFileWritten) Module.modalisFileWritten(UTF8ToString(path));
});
// clang-format on

namespace pc {
namespace {

constexpr int YIELD_EVERY_MS = 50;  // a long drawing or computation still lets the page paint
// Polls that keep the clock's ticks: after the program last read the clock,
// and in a row that found nothing after input (the page's tests count two).
constexpr uint64_t CLOCK_POLLS = 4;
constexpr uint64_t TICKED_QUIET_POLLS = 2;
constexpr size_t UNSEEN_MAX = 32;

// The pointer: an arrow with its hot spot at the top-left pixel (the SDL
// backend's shape). 'X' outline (black), '.' body (white), ' ' transparent.
constexpr const char* kArrow[] = {
    "X",        "XX",       "X.X",       "X..X",       "X...X",       "X....X",
    "X.....X",  "X......X", "X.......X", "X........X", "X.....XXXXX", "X..X..X",
    "X.X X..X", "XX  X..X", "X    X..X", "     X..X",  "      X..X",  "      XXX",
};
constexpr int ARROW_H = static_cast<int>(sizeof kArrow / sizeof kArrow[0]);
constexpr int ARROW_W = 11;

struct ButtonState {
    int x = 0, y = 0;
    int buttons = 0;
};

struct WebState {
    bool active = false;
    bool listening = false;
    double start_ms = 0, last_yield_ms = 0;
    uint64_t shown_frame = 0, shown_pointer = 0;
    bool shown_visible = false, shown_graphics = false, dirty = true;
    // What the screen canvas shows: the attributes of its pixels (while
    // shown_valid) and the colours they were drawn in.
    std::vector<uint8_t> shown = std::vector<uint8_t>(static_cast<size_t>(SCREEN_W) * SCREEN_H);
    bool shown_valid = false;
    std::array<std::array<uint8_t, 4>, 16> shown_lut{};
    int held_mods = 0;  // SHIFT_* bits of the modifier keys held now
    int held = 0;       // buttons down after the latest browser event
    int live_x = SCREEN_W / 2, live_y = SCREEN_H / 2;
    std::deque<ButtonState> unseen;  // button changes no mouse poll has reported yet
    std::vector<uint8_t> rgba = std::vector<uint8_t>(static_cast<size_t>(SCREEN_W) * SCREEN_H * 4);
    std::vector<uint8_t> arrow = std::vector<uint8_t>(static_cast<size_t>(ARROW_W) * ARROW_H * 4);
    uint64_t polls = 0;        // polls since start (for pages and tests that wait for the program)
    uint64_t quiet_polls = 0;  // polls in a row that found no input on its way
    uint64_t wakeups = 0;      // the browser ran and the program was resumed
    bool news = false;         // input came since the last poll began
    uint64_t clock_read_poll = 0;  // S.polls when the program last read the clock
    // The clock_ms() before which the program has nothing to do on the clock
    // (clock_due), while due_set; due_poll: S.polls when it said so.
    uint64_t due_ms = 0, due_poll = 0;
    bool due_set = false;
} S;

int mods_of(EM_BOOL shift, EM_BOOL ctrl, EM_BOOL alt) {
    return (shift ? SHIFT_LEFT : 0) | (ctrl ? SHIFT_CTRL : 0) | (alt ? SHIFT_ALT : 0);
}

// One UTF-8 character as a code point; 0 when `s` holds more than one.
uint32_t single_char(const char* s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    if (!*p) return 0;
    bool whole = false;
    const uint32_t cp = detail::next_utf8(p, whole);
    return whole && !*p ? cp : 0;
}

// The key struck, as the PC keyboard has it; false for keys it has not.
bool pc_key(const std::string& name, detail::PcKey& key) {
    using detail::PcKey;
    if (name.size() >= 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
        const int f = std::atoi(name.c_str() + 1);
        if (f < 1 || f > 10) return false;
        key = detail::function_key(f);
        return true;
    }
    struct Row {
        const char* name;
        PcKey key;
    };
    static constexpr Row rows[] = {
        {"Enter", PcKey::Enter},         {"Tab", PcKey::Tab},        {"Escape", PcKey::Esc},
        {"Backspace", PcKey::Backspace}, {"Delete", PcKey::Delete},  {"Insert", PcKey::Insert},
        {"Home", PcKey::Home},           {"End", PcKey::End},        {"PageUp", PcKey::PgUp},
        {"PageDown", PcKey::PgDn},       {"ArrowLeft", PcKey::Left}, {"ArrowRight", PcKey::Right},
        {"ArrowUp", PcKey::Up},          {"ArrowDown", PcKey::Down},
    };
    for (const Row& r : rows)
        if (name == r.name) {
            key = r.key;
            return true;
        }
    return false;
}

// The key for the program; true when the program takes it (the browser then
// does not act on it).
bool on_key_down(const EmscriptenKeyboardEvent& e) {
    const int mods = mods_of(e.shiftKey, e.ctrlKey, e.altKey);
    S.held_mods = mods;
    const bool ctrl = e.ctrlKey, alt = e.altKey;
    const std::string name = e.key;
    detail::PcKey key{};
    if (pc_key(name, key)) {
        detail::press_key(key, mods);
        return true;
    }
    // F11, F12 and the like are the browser's.
    if (name.size() >= 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') return false;
    const uint32_t cp = single_char(e.key);
    if (cp == 0) return false;  // modifier keys, dead keys and the like
    // Ctrl and Alt with a letter are keys; Ctrl and Alt together type
    // characters on layouts with AltGr.
    if ((ctrl != alt) && cp < 128 && std::isalpha(static_cast<int>(cp))) {
        detail::press_letter(static_cast<char>(cp), mods);
        return true;
    }
    if (ctrl != alt || e.metaKey) return false;  // the browser's own shortcuts
    return detail::push_char(cp, mods);
}

// Input came: a sleeping poll wakes.
void news() {
    S.news = true;
    modalis_js_wake();
}

EM_BOOL key_down_cb(int, const EmscriptenKeyboardEvent* e, void*) {
    if (!S.active || !modalis_js_keys_wanted()) return EM_FALSE;
    if (!on_key_down(*e)) return EM_FALSE;
    news();
    return EM_TRUE;
}

EM_BOOL key_up_cb(int, const EmscriptenKeyboardEvent* e, void*) {
    if (!S.active) return EM_FALSE;
    S.held_mods = mods_of(e->shiftKey, e->ctrlKey, e->altKey);
    return EM_FALSE;
}

void note_buttons(int now) {
    if (now == S.held) return;
    S.held = now;
    if (S.unseen.size() < UNSEEN_MAX) S.unseen.push_back(ButtonState{S.live_x, S.live_y, now});
}

// A button released while the page had no focus is never reported: let go
// of everything when the focus goes.
EM_BOOL blur_cb(int, const EmscriptenFocusEvent*, void*) {
    if (!S.active) return EM_FALSE;
    note_buttons(0);
    S.held_mods = 0;
    news();
    return EM_FALSE;
}

void listen() {
    if (S.listening) return;
    S.listening = true;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                    key_down_cb);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, key_up_cb);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, blur_cb);
    modalis_js_listen_pointer();
}

// What a mouse poll reports: the oldest unseen change, else the live state.
void report_buttons() {
    using namespace detail;
    int x = S.live_x, y = S.live_y, b = S.held;
    if (!S.unseen.empty()) {
        x = S.unseen.front().x;
        y = S.unseen.front().y;
        b = S.unseen.front().buttons;
        S.unseen.pop_front();
    }
    MOUSE_BUTTONS = b;
    // The driver keeps the pointer inside its limits.
    x = std::clamp(x, MOUSE_MINX, MOUSE_MAXX);
    y = std::clamp(y, MOUSE_MINY, MOUSE_MAXY);
    if (MOUSE_X != x || MOUSE_Y != y) {
        MOUSE_X = x;
        MOUSE_Y = y;
        ++POINTER_VERSION;
    }
}

void draw_pointer() {
    const bool visible = mouse_visible() && detail::GRAPHICS_ON;
    if (!S.dirty && S.shown_pointer == detail::POINTER_VERSION && S.shown_visible == visible)
        return;
    S.shown_pointer = detail::POINTER_VERSION;
    S.shown_visible = visible;
    modalis_js_put("pointer", visible ? S.arrow.data() : nullptr, ARROW_W, ARROW_H, detail::MOUSE_X,
                   detail::MOUSE_Y, 1);
}

// The colours the screen shows now, as RGBA per attribute.
using Lut = std::array<std::array<uint8_t, 4>, 16>;
Lut current_lut() {
    Lut lut{};
    for (int i = 0; i < 16; ++i) {
        const Rgb8 c = attribute_rgb8(i);
        lut[static_cast<size_t>(i)] = {c.r, c.g, c.b, 255};
    }
    return lut;
}

// Puts the part of the screen that differs from what the canvas shows: the
// rectangle around every changed pixel (a blinking cursor is a few pixels,
// not the whole screen), all of it after a change of colours or mode.
void present_frame() {
    const bool graphics = detail::GRAPHICS_ON;
    const Lut lut = current_lut();
    const bool whole = S.dirty || graphics != S.shown_graphics || lut != S.shown_lut;
    S.shown_graphics = graphics;
    S.shown_lut = lut;
    if (!graphics) {
        // Text mode: nothing to show (the messages go to the page's text).
        if (!whole) return;
        for (size_t i = 0; i < S.rgba.size(); i += 4) {
            S.rgba[i] = S.rgba[i + 1] = S.rgba[i + 2] = 0;
            S.rgba[i + 3] = 255;
        }
        modalis_js_put("screen", S.rgba.data(), SCREEN_W, SCREEN_H, 0, 0, 0);
        S.shown_valid = false;
        return;
    }
    const uint8_t* fb = &detail::FRAMEBUF[0];
    uint8_t* shown = S.shown.data();
    int y0 = 0, y1 = SCREEN_H - 1, x0 = 0, x1 = SCREEN_W - 1;
    if (!whole && S.shown_valid) {
        y0 = SCREEN_H;
        y1 = -1;
        x0 = SCREEN_W;
        x1 = -1;
        for (int y = 0; y < SCREEN_H; ++y) {
            const uint8_t* a = fb + static_cast<size_t>(y) * SCREEN_W;
            const uint8_t* b = shown + static_cast<size_t>(y) * SCREEN_W;
            if (std::memcmp(a, b, SCREEN_W) == 0) continue;
            y0 = std::min(y0, y);
            y1 = y;
            int l = 0, r = SCREEN_W - 1;
            while (a[l] == b[l]) ++l;
            while (a[r] == b[r]) --r;
            x0 = std::min(x0, l);
            x1 = std::max(x1, r);
        }
        if (y1 < 0) return;  // counted as a change, drawn as it was
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    uint8_t* out = S.rgba.data();
    for (int y = y0; y <= y1; ++y) {
        const size_t row = static_cast<size_t>(y) * SCREEN_W;
        for (int x = x0; x <= x1; ++x, out += 4)
            std::memcpy(out, lut[fb[row + static_cast<size_t>(x)] & 0x0F].data(), 4);
        std::memcpy(shown + row + x0, fb + row + x0, static_cast<size_t>(w));
    }
    S.shown_valid = true;
    modalis_js_put("screen", S.rgba.data(), w, h, x0, y0, 0);
}

void present() {
    if (S.dirty || S.shown_frame != detail::FRAME_VERSION ||
        S.shown_graphics != detail::GRAPHICS_ON) {
        S.shown_frame = detail::FRAME_VERSION;
        present_frame();
    }
    draw_pointer();
    S.dirty = false;
}

// Lets the browser run: events are taken in, the page is painted.
void yield(int ms) {
    emscripten_sleep(static_cast<unsigned>(std::max(ms, 0)));
    ++S.wakeups;
    S.last_yield_ms = emscripten_get_now();
}

// Lets the browser run until input comes or `ms` have passed (ms < 0: until
// input comes); `idle`: a poll found nothing to take (the page's tests wait
// for that).
void wait_for_news(int ms, bool idle) {
    if (idle) modalis_js_waiting(1);
    modalis_js_wait(ms < 0 ? -1 : std::max(ms, 1));
    if (idle) modalis_js_waiting(0);
    ++S.wakeups;
    S.last_yield_ms = emscripten_get_now();
}

// Milliseconds from now to the next clock tick (18.2 a second), at least 1.
int ms_to_next_tick() {
    using detail::UNITS_PER_MS, detail::UNITS_PER_TICK;
    const auto ms = static_cast<uint64_t>(std::max(0.0, emscripten_get_now() - S.start_ms));
    const uint64_t tick = ms * UNITS_PER_MS / UNITS_PER_TICK;
    const uint64_t next_ms = ((tick + 1) * UNITS_PER_TICK + UNITS_PER_MS - 1) / UNITS_PER_MS;
    return static_cast<int>(std::max<int64_t>(1, static_cast<int64_t>(next_ms - ms)));
}

void publish_state() {
    modalis_js_state(static_cast<double>(S.polls), static_cast<double>(S.quiet_polls),
                     static_cast<double>(S.wakeups));
}

void file_written(const std::string& host) {
    modalis_js_file_written(host.c_str());
}

class Web final : public detail::Backend {
public:
    const char* name() const override { return "web"; }
    bool watched() const override { return true; }
    void poll(detail::PollKind kind) override {
        using namespace detail;
        HELD_MODS = 0;  // the states of the key read last count until the next poll
        if (S.polls == 0) publish_state();
        const uint64_t before = POINTER_VERSION;
        const size_t keys_before = KEYBUF.size();
        const int buttons_before = MOUSE_BUTTONS;
        present();
        // Something already waits to be reported: the browser only gets its
        // turn. A paced caller sleeps by itself (wait_until_ms).
        const bool ready =
            S.news || !KEYBUF.empty() || (kind == PollKind::Mouse && !S.unseen.empty()) || PACED;
        S.news = false;
        // Nothing can be due at a tick when the program does not look at the
        // clock and has had its ticks after the last input; one that has said
        // when it next needs the clock (since its last look) sleeps until then,
        // and the first poll after that time returns at once, without letting
        // the browser run (it just has), so that the look comes without
        // another wake-up.
        const bool after_input = S.quiet_polls < TICKED_QUIET_POLLS;
        const bool watching = S.polls - S.clock_read_poll < CLOCK_POLLS;
        int sleep_ms = after_input || watching ? ms_to_next_tick() : -1;
        bool due_now = false;
        if (watching && S.due_set && S.due_poll >= S.clock_read_poll) {
            const double left = static_cast<double>(S.due_ms) - (emscripten_get_now() - S.start_ms);
            if (left <= 0) {
                S.due_set = false;
                due_now = true;
            } else if (!after_input) {
                sleep_ms = static_cast<int>(std::ceil(std::min(left, 10000.0)));
            }
        }
        if (ready)
            yield(0);
        else if (!due_now)
            wait_for_news(sleep_ms, true);
        if (kind == PollKind::Mouse) report_buttons();
        present();
        ++S.polls;
        // Quiet: the program waits and no input is on its way to it (a blinking
        // cursor does not count as news).
        const bool quiet = S.unseen.empty() && KEYBUF.empty() && keys_before == 0 &&
                           MOUSE_BUTTONS == buttons_before && S.held == MOUSE_BUTTONS &&
                           before == POINTER_VERSION;
        S.quiet_polls = quiet ? S.quiet_polls + 1 : 0;
        publish_state();
    }
    void delay(int ms) override {
        const double end = emscripten_get_now() + ms;
        for (;;) {
            const double left = end - emscripten_get_now();
            if (left <= 0) break;
            present();
            wait_for_news(static_cast<int>(std::ceil(left)), false);
        }
    }
    void beep() override { modalis_js_beep(); }
    void text_entry(bool on) override { modalis_js_text_entry(on ? 1 : 0); }
    void clock_due(uint64_t ms) override {
        S.due_ms = ms;
        S.due_poll = S.polls;
        S.due_set = true;
    }
    int modifiers() override { return S.held_mods; }
    void pointer_moved() override {
        // A page cannot move the system pointer; the drawn one follows the
        // driver until the mouse moves again.
        S.live_x = detail::MOUSE_X;
        S.live_y = detail::MOUSE_Y;
    }
    uint32_t clock_ticks() override {
        return static_cast<uint32_t>(clock_ms() * detail::UNITS_PER_MS / detail::UNITS_PER_TICK);
    }
    uint64_t clock_ms() override {
        S.clock_read_poll = S.polls;  // the program watches the time: idle polls keep the ticks
        return static_cast<uint64_t>(emscripten_get_now() - S.start_ms);
    }
    void wait_until_ms(uint64_t t) override {
        const uint64_t now = clock_ms();
        if (t > now) delay(static_cast<int>(std::min<uint64_t>(t - now, 10000)));
    }
    void frame_changed() override {
        if (emscripten_get_now() - S.last_yield_ms < YIELD_EVERY_MS) return;
        present();
        yield(0);
    }
    void stop() override {
        S.active = false;
        S.unseen.clear();
        S.held = 0;
        if (modalis_js_has_canvas()) modalis_js_put("pointer", nullptr, 0, 0, 0, 0, 1);
    }
} g_backend;

int button_bit(int b) {
    return b == 1 ? 1 : b == 2 ? 2 : 0;
}

void make_arrow() {
    std::fill(S.arrow.begin(), S.arrow.end(), uint8_t{0});
    for (int r = 0; r < ARROW_H; ++r)
        for (int c = 0; kArrow[r][c] && c < ARROW_W; ++c) {
            if (kArrow[r][c] == ' ') continue;
            uint8_t* p = &S.arrow[(static_cast<size_t>(r) * ARROW_W + c) * 4];
            const uint8_t v = kArrow[r][c] == 'X' ? 0 : 255;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
}

// Set up before main, for the headless backend as well:
//  * every file the program writes is offered by the page for download and
//    kept across reloads; this build tells the page when one is complete;
//  * the runtime starts with a umask of 0777 (it applies none itself), so
//    new files, whose mode the output code derives from the umask, would
//    end up unreadable: files are made as a usual system makes them.
struct Setup {
    Setup() {
        detail::FILE_WRITTEN = &file_written;
        ::umask(022);
    }
} g_setup;

}  // namespace

int finish_run(int status) {
    std::exit(status);
}

// The page's calls into the program (exported for modalis_js_listen_pointer
// and the page's text input).

// A pointer event in screen pixels: kind 0 move, 1 press, 2 release of
// `button` (1 left, 2 right).
extern "C" EMSCRIPTEN_KEEPALIVE void modalis_web_pointer(int kind, double x, double y, int button) {
    if (!S.active) return;
    if (kind != 2) {
        S.live_x = std::clamp(static_cast<int>(std::floor(x)), 0, SCREEN_W - 1);
        S.live_y = std::clamp(static_cast<int>(std::floor(y)), 0, SCREEN_H - 1);
    }
    if (kind == 1) note_buttons(S.held | button_bit(button));
    if (kind == 2) note_buttons(S.held & ~button_bit(button));
    news();
}

// A character typed into the page's text input (the device's keyboard):
// 8 Backspace, 13 Enter, else a character.
extern "C" EMSCRIPTEN_KEEPALIVE void modalis_web_typed(int ch) {
    if (!S.active || ch <= 0) return;
    if (ch == 8)
        detail::press_key(detail::PcKey::Backspace, 0);
    else if (ch == 13)
        detail::press_key(detail::PcKey::Enter, 0);
    else
        detail::push_char(static_cast<uint32_t>(ch), 0);
    news();
}

bool start_window(std::string& reason, int) {
    if (S.active) return true;
    const bool has_canvas = modalis_js_has_canvas() != 0;
    if (!has_canvas) {
        reason = "the page has no canvas for the screen";
        detail::DISPLAY_USABLE = false;
        detail::DISPLAY_REASON = reason;
        return false;
    }
    (void)g_setup;
    make_arrow();
    listen();
    S.active = true;
    S.dirty = true;
    S.unseen.clear();
    S.held = 0;
    S.live_x = detail::MOUSE_X;
    S.live_y = detail::MOUSE_Y;
    S.start_ms = S.last_yield_ms = emscripten_get_now();
    detail::activate(g_backend);
    detail::DISPLAY_USABLE = true;
    detail::DISPLAY_REASON.clear();
    present();
    return true;
}

}  // namespace pc
