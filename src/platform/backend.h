// Backends that show the framebuffer and deliver input.
//
//  * SDL2: a resizable window with the framebuffer scaled by a whole factor.
//    Every change of the mouse buttons, with the pointer position it
//    happened at, is kept until a mouse poll has reported it, so a click
//    between two polls is seen down once and released after.
//  * Headless: no display; input from a script (one action per line) or from
//    an in-process queue that tests fill; screenshots as PNG.
//  * Web (the WebAssembly build, in place of SDL2): the page's canvas, with
//    the same keys and pointer as the SDL window, button changes likewise
//    kept until a mouse poll has reported them.
//
// One of them is active at a time, chosen once by its start routine; the
// rest of the platform layer reaches it only through the interface of
// backends.h, and the program above only through the calls below. A backend
// reports which key was struck; the key table (keys.h) gives its codes.
//
// Script actions: move X Y | click X Y | rclick X Y | down X Y | up |
// key NAME | type TEXT | wait N | shot FILE, with '#' comments (a line whose
// first non-blank is '#'; after the arguments of actions other than `type`,
// " #" starts a comment). When the script is used up while the program waits
// for input, ScriptEnded is thrown (the program ends with status 3 and
// "script ended").
//
//  * X, Y: screen pixels, moved inside the driver limits as the driver would.
//  * click/rclick: left/right press on the poll that takes the action, the
//    release on the next poll. down: left press held until `up`.
//  * key NAME: Enter, Tab, ShiftTab, Esc, Backspace, Delete, Left, Right, Up,
//    Down, Home, End, PgUp, PgDn, Insert (also toggles the insert lock),
//    Space, F1..F10, Ctrl+Alt+F9 (scan 112 with Ctrl and Alt held), the
//    prefixes Shift+/Ctrl+/Alt+ on F keys (BIOS codes 84../94../104..) and
//    Ctrl+/Alt+ on letters, or one character. Names are case-insensitive.
//  * type TEXT: the characters after "type " (to the end of the line).
//  * wait N: N clock ticks pass. shot FILE: the screen as a PNG.
//
// Timing: each poll (mouse_state, key_waiting, key_read, idle) takes at most
// one action; the poll after a click only releases the button; while keys
// wait unread no action is taken (up to 256 polls), so that `type` ... `shot`
// shows the typed text. delay_ms never takes an action.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pc {

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("script ended") {}
};

// Raised when the user closes the SDL window; the shell treats it as Quit.
struct WindowClosed : std::runtime_error {
    WindowClosed() : std::runtime_error("window closed") {}
};

// Chooses and starts a backend. The window backend of the build (the SDL
// window; the page's canvas in the browser build) starts with start_window:
// it returns false (with `reason`) when no display can be opened, and the
// headless backend stays active. scale 0 picks 2 when the screen has room
// for 1280 x 992, else 1 (the page ignores it). Headless is active until a
// window starts.
bool start_window(std::string& reason, int scale = 0);
void start_headless();
// The active backend's name ("headless", "sdl", "web"), for diagnostics.
const char* backend_name();
// False when nobody sees the screen (headless): what only the screen would
// show is then named on standard error.
bool screen_watched();
// What main returns at the end of a run with `status`. The browser build
// ends through exit here: its event loop has yielded to the browser, so
// main's return value would no longer reach the runtime.
int finish_run(int status);
void stop_backend();

// --- headless input ------------------------------------------------------------
// Loads a script file ("-" for standard input, read line by line as the
// program polls; a line longer than MAXSCRIPTBYTES ends it there). Returns
// false if it cannot be read, is longer than MAXSCRIPTBYTES (a device such as
// /dev/zero would otherwise be read without end) or holds a line that is not
// an action; nothing is queued then, and `why` (when given) says which ("No
// such file or directory", "longer than 16777216 bytes", "line 3: ...").
inline constexpr size_t MAXSCRIPTBYTES = size_t{16} << 20;
bool load_script(const std::string& path, std::string* why = nullptr);
// Appends script actions (same syntax, one per line) to the queue. A bad
// line throws std::invalid_argument naming the line; nothing is queued then.
void push_script(const std::string& lines);
// Removes every pending action and resets mouse, keys and clock of the
// headless backend (tests call it first).
void reset_headless();
// Number of queued actions not yet taken.
size_t pending_actions();
// When true (the default for tests), an empty queue while input is awaited
// throws ScriptEnded; when false the poll just returns with nothing, except
// key_read, which throws anyway (no key can ever come).
void set_script_end_throws(bool on);

// --- SDL backend details (tests, diagnostics) ------------------------------------
// The SDL window itself, without the check for a display server that
// start_window makes first.
bool start_sdl(std::string& reason, int scale = 0);
// The whole factor the framebuffer is shown at (0 when SDL is not active).
int sdl_scale();
// Number of times the window was redrawn (it is redrawn only on change).
uint64_t sdl_presents();
// How the window is drawn: "surface" (a scaled blit onto the window surface,
// where no graphics processor renders) or the accelerated renderer's name;
// empty when SDL is not active.
std::string sdl_presentation();
// Presents the screen and reads the window's pixels back as 8-bit RGB.
bool sdl_window_pixels(std::vector<uint8_t>& rgb, int& width, int& height);

}  // namespace pc
