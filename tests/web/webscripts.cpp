// Writes the typical-use scripts that the browser tests replay, built from
// the main window's layout as the shell tests build theirs:
//   webscripts OUTDIR  ->  OUTDIR/typical.script, OUTDIR/failedload.script,
//                          OUTDIR/touchtyping.script, OUTDIR/idle.script,
//                          OUTDIR/pinch.script, OUTDIR/help.script
// Shots and files are named relative to the program's current folder, so
// that the native run, the node run and the page write the same names.
#include <cstdio>
#include <fstream>
#include <string>

#include "driver.h"
#include "shelltest.h"

using namespace shelltest;

namespace {

std::string typical(const Layout& l) {
    auto shot = [](const char* name) { return std::string("shot ") + name + "\n"; };
    std::string s;
    s += shot("01-start.png");
    // A rectangular waveguide, its fields, and the three plot types.
    s += menu(l, 2, 1) + shot("02-select.png") + tile(l, 2);
    s += shot("03-geometry.png");
    s += menu(l, 2, 3) + shot("04-vector.png");
    s += menu(l, 3, 2) + shot("05-vector-contour.png");
    s += menu(l, 3, 3) + shot("06-contour.png");
    // Print the electric field and both fields to files through the dialog.
    s += menu(l, 4, 1) + shot("07-print-dialog.png") + file_name("e.eps");
    s += menu(l, 4, 3) + file_name("both.eps");
    // Write the field data, read it back.
    s += menu(l, 1, 2) + file_name("f.dat");
    s += menu(l, 1, 1) + file_name("f.dat") + shot("08-after-read.png");
    // Preferences out and in again.
    s += menu(l, 1, 5) + file_name("p.ini");
    s += menu(l, 1, 4) + file_name("p.ini");
    // The parameter screen, left with Escape.
    s += menu(l, 2, 2) + shot("09-parameters.png") + "key Esc\n";
    // A file that is not there: the run-time error and back.
    s += menu(l, 1, 1) + file_name("missing.dat") + shot("10-error.png") + "key Esc\n";
    // The printer port of a machine without a printer.
    s += menu(l, 4, 7) + port_entry(2) + menu(l, 4, 1) + shot("11-no-printer.png") + "key Esc\n";
    s += shot("12-end.png");
    // Editing keys in the parameter screen, left with Escape.
    s += menu(l, 2, 2) +
         "key End\nkey Backspace\ntype 3\nkey Home\nkey Insert\ntype 1\nkey Right\nkey Delete\n";
    s += shot("13-editing.png") + "key ShiftTab\nkey Tab\nkey Tab\n" + shot("14-next-field.png") +
         "key Esc\n";
    s += menu(l, 1, 7);
    return s;
}

// A data file that is not one: reading it changes nothing. Then the
// preferences saved under a name of their own, for the reload.
std::string failed_load(const Layout& l) {
    std::string s;
    s += menu(l, 2, 1) + tile(l, 2) + menu(l, 2, 3) + park() + "shot before.png\n";
    s += menu(l, 1, 1) + file_name("bad.dat") + "shot refused.png\n" + "key Esc\n" + park() +
         "shot after.png\n";
    s += menu(l, 3, 3) + menu(l, 1, 5) + file_name("saved.ini") + "shot saved.png\n";
    s += menu(l, 1, 7);
    return s;
}

// Edit fields filled as on a tablet: taps, and text from the device's
// keyboard (the page's test sends each `type` through the page's text input).
std::string touch_typing(const Layout& l) {
    std::string s;
    s += menu(l, 2, 1) + tile(l, 3);
    s += menu(l, 2, 2) + "key End\nkey Backspace\ntype 2\nshot typed.png\n";
    s += "key Tab\nkey End\nkey Backspace\ntype 3\nshot next.png\nkey Esc\n";
    s += menu(l, 2, 3) + menu(l, 1, 2) + file_name("tablet.dat") + "shot written.png\n";
    s += menu(l, 1, 7);
    return s;
}

// The screens where the page waits: the fields drawn (the main window
// idles; the test animates them from here), then the parameter screen with
// the cursor blinking in its first field. The test checks the page at each
// "# then:" line.
std::string idle(const Layout& l) {
    std::string s;
    s += menu(l, 2, 1) + tile(l, 2) + menu(l, 2, 3) + park();
    s += "# then: the fields drawn\n";
    s += menu(l, 2, 2);
    s += "# then: the parameter screen\n";
    s += "key Esc\n" + menu(l, 1, 7);
    return s;
}

// A press on the menu title Options opens its drop-down; the page's test
// first pinches there (no click) and then taps (the drop-down).
std::string pinch(const Layout& l) {
    std::string s = "shot start.png\n" + press(l.menu[2].x, l.menu[2].y) + "shot menu.png\n";
    s += "key Esc\n" + park() + "shot back.png\n" + menu(l, 1, 7);
    return s;
}

// F1 on three screens, each shot beneath and with its help over it.
std::string help(const Layout& l) {
    const auto f1 = [](const char* screen) {
        return std::string("shot under-") + screen + ".png\nkey F1\nshot help-" + screen +
               ".png\nkey Esc\n";
    };
    std::string s;
    s += f1("main");
    s += menu(l, 2, 1) + f1("geometry") + tile(l, 2);
    s += menu(l, 2, 2) + f1("parameters") + "key Esc\n";
    s += menu(l, 1, 7);
    return s;
}

bool write(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << "# Made by webscripts from the main window's layout.\n" << text;
    f.close();
    if (!f) std::fprintf(stderr, "webscripts: cannot write %s\n", p.c_str());
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: webscripts OUTDIR\n");
        return 2;
    }
    const fs::path out = fs::absolute(argv[1]);
    Layout l;
    {
        TempDir dir;
        if (!copy_runtime(dir.path())) {
            std::fprintf(stderr, "webscripts: no font files in %s\n", MODALIS_RUNTIME_DIR);
            return 1;
        }
        l = probe_layout();
    }
    if (l.menu[1].x == 0 || l.menu[4].x == 0) {
        std::fprintf(stderr, "webscripts: the main window's menu was not found\n");
        return 1;
    }
    fs::create_directories(out);
    const bool ok = write(out / "typical.script", typical(l)) &&
                    write(out / "failedload.script", failed_load(l)) &&
                    write(out / "touchtyping.script", touch_typing(l)) &&
                    write(out / "idle.script", idle(l)) && write(out / "pinch.script", pinch(l)) &&
                    write(out / "help.script", help(l));
    return ok ? 0 : 1;
}
