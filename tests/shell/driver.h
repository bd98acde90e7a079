// Drives the whole program in-process through the headless backend: finds
// where the main window's controls are, and builds scripts of clicks and
// keys from menu titles and entry numbers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "shell/kvt.h"
#include "shell/mainwin.h"
#include "toolkit/tavik.h"

namespace shelltest {

struct Point {
    int x = 0, y = 0;
};

// Screen positions that the scripts need, read from the toolkit's tables
// after the main window has been built once.
struct Layout {
    Point menu[5];        // centres of the menu titles 1..4
    int menupos[5] = {};  // MENUPOS of each title
    Point waveguides, cavities;
    int origin = 0;  // screen row of window-relative row 0 of a titled full-screen window
    int clientleft = 0;
};

inline Point centre_of_button(int16_t handle) {
    const int16_t k = FINDBUTTON(handle);
    if (k <= 0) return {};
    const GBUTTONENTRY& b = GBUTTON[static_cast<size_t>(k)];
    return {(b.COL1 + b.COL2) / 2, (b.ROW1 + b.ROW2) / 2};
}

// Runs the program until its first wait for input (the main window is then
// complete) and reads the layout. The current folder must hold the fonts and
// "kvt.ini".
inline Layout probe_layout() {
    RESETALL();
    pc::start_headless();
    pc::reset_headless();
    pc::set_script_end_throws(true);
    Layout l;
    try {
        RUNMODALIS();
        ADD_FAILURE() << "the program did not wait for input";
    } catch (const pc::ScriptEnded&) {
        for (int i = 1; i <= 4; ++i) {
            l.menu[i] = centre_of_button(static_cast<int16_t>(i));
            l.menupos[i] = MENUPOS[static_cast<size_t>(i)];
        }
        // Radio buttons: their hot area runs from 6 above to 12 below the top
        // and from 12 left of to 50 right of the left edge.
        const int16_t w = FINDBUTTON(MWWAVEGUIDES), c = FINDBUTTON(MWCAVITIES);
        if (w > 0)
            l.waveguides = {GBUTTON[static_cast<size_t>(w)].COL1 + 5,
                            GBUTTON[static_cast<size_t>(w)].ROW1 + 5};
        if (c > 0)
            l.cavities = {GBUTTON[static_cast<size_t>(c)].COL1 + 5,
                          GBUTTON[static_cast<size_t>(c)].ROW1 + 5};
        l.origin = ORIGINROW();
        l.clientleft = CLIENTLEFT();
    }
    pc::text_mode();
    return l;
}

inline std::string at(const char* verb, int x, int y) {
    return std::string(verb) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A press and release of the left button. The button stays down until the
// "up" is taken, so the press is seen whichever poll takes it.
inline std::string press(int x, int y) {
    return at("down", x, y) + "wait 1\nup\n";
}

// Moves the pointer off the field plots (onto the geometry picture), so
// that the line of the value under the pointer is empty: for shots of the
// main window that are compared with shots taken with the pointer elsewhere.
inline std::string park() {
    return at("move", 320, 440);
}

// Entries of the four drop-downs (File, Options, Display Options, Print).
inline int entries_of(int title) {
    static const int n[5] = {0, 7, 7, 13, 7};
    return n[title];
}

// A drop-down entry: the list box opens at row 75 with its left edge at the
// title's column rounded up to a multiple of 8 (at least 8); entry k is
// selected with a click on its row and taken with "OK". `shown` rows are
// visible.
inline std::string list_entry(int col, int k, int shown) {
    int left = col < 8 ? 8 : col;
    left = (left + 7) / 8 * 8;
    const int y = 75 + 8 + 18 * k;
    const int ok_row = 112 + 18 * shown;
    return press(left + 8 + 24, y) + press(left + 8 + 40, ok_row);
}

inline std::string dropdown_entry(int menupos, int title, int k) {
    return list_entry(menupos, k, entries_of(title));
}

inline std::string menu(const Layout& l, int title, int entry) {
    return press(l.menu[title].x, l.menu[title].y) + dropdown_entry(l.menupos[title], title, entry);
}

// The port list under Print, output to: at row 75, column 0, two rows shown.
inline std::string port_entry(int k) {
    return list_entry(0, k, 2);
}

// The file dialog: replace the name field's "*.*" by `name` and accept.
inline std::string file_name(const std::string& name) {
    return "key Delete\nkey Delete\nkey Delete\ntype " + name + "\nkey Enter\n";
}

// A tile of the geometry screen (window-relative band top and left column).
inline std::string tile(const Layout& l, int code) {
    static const int tops[9] = {0, 0, 0, 105, 105, 210, 210, 315, 315};
    static const int lefts[9] = {0, 0, 400, 150, 400, 150, 400, 150, 400};
    return press(l.clientleft + lefts[code] + 50, l.origin + tops[code] + 50);
}

}  // namespace shelltest
