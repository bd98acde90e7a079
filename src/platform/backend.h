// Backends that show the framebuffer and deliver input.
//
//  * SDL2: a resizable window with the framebuffer scaled by a whole factor.
//  * Headless: no display; input from a script (one action per line) or from
//    an in-process queue that tests fill; screenshots as PNG.
//
// Script actions: move X Y | click X Y | rclick X Y | down X Y | up |
// key NAME | type TEXT | wait N | shot FILE, with '#' comments. When the
// script is used up while the program waits for input, ScriptEnded is thrown
// (the program ends with status 3 and "script ended").
#pragma once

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

enum class BackendKind { Headless, Sdl };

// Chooses and starts a backend. For SDL, returns false (with `reason`) when no
// display can be opened.
bool start_sdl(std::string& reason, int scale = 0);
void start_headless();
BackendKind backend_kind();
void stop_backend();

// --- headless input ------------------------------------------------------------
// Loads a script file ("-" for standard input). Returns false if it cannot be read.
bool load_script(const std::string& path);
// Appends script actions (same syntax, one per line) to the queue.
void push_script(const std::string& lines);
// Removes every pending action and resets mouse, keys and clock of the
// headless backend (tests call it first).
void reset_headless();
// Number of queued actions not yet taken.
size_t pending_actions();
// When true (the default for tests), an empty queue while input is awaited
// throws ScriptEnded; when false the poll just returns with nothing.
void set_script_end_throws(bool on);

}  // namespace pc
