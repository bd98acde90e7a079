// The preferences reader over hostile bytes: "kvt.ini" read by CONFIGMGR (the
// File menu's Load preferences) and by start-up, which then draws the main
// window and opens Print's "output to" list and the serial settings, the
// screens that show what the file held. A refused file (a RunError) must
// change no preference; an accepted one must save and read back the same.
#include <cstdint>
#include <sstream>
#include <string>

#include "base/runerror.h"
#include "files/files.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "sandbox.h"
#include "shell/configmgr.h"
#include "shell/kvt.h"
#include "shell/mainwin.h"
#include "shell/msgroute.h"
#include "toolkit/tavik.h"

namespace {

std::string snapshot() {
    std::ostringstream s;
    const auto list = [&](const TextList& l) {
        s << l.size() << ':';
        for (const std::string& t : l) s << t.size() << '=' << t << '|';
        s << '\n';
    };
    s << KVT << '\n' << PTYPE << ' ' << ISCOLOR << ' ' << NPORTS << '\n';
    list(PORTLIST);
    s << PORT << '\n' << NBAUDLIST << ' ' << NBAUD << ' ' << BAUD << '\n';
    list(BAUDLIST);
    s << NPARITYLIST << ' ' << NPARITY << ' ' << PARITY << '\n';
    list(PARITYLIST);
    list(PARITYNAME);
    s << NBITSLIST << ' ' << NBITS << ' ' << BITS << '\n';
    list(BITSLIST);
    s << NSTOPLIST << ' ' << NSTOP << ' ' << BSTOP << '\n';
    list(STOPLIST);
    s << NOPTIONLIST << '\n';
    list(OPTIONLIST);
    list(OPTIONNAME);
    for (int16_t n : NOPTION) s << n << ' ';
    return s.str();
}

void fresh() {
    RESETALL();
    pc::start_headless();
    pc::reset_headless();
    pc::set_script_end_throws(true);
    INITTABLES();
    MSGCONSOLE = -1;
}

// Reads `name` with CONFIGMGR; false when it raised a RunError.
bool readprefs(const char* name) {
    pc::open_file(PREFSINFILE, name, pc::OpenMode::Input);
    NIO = 1;
    try {
        CONFIGMGR();
    } catch (const RunError&) {
        return false;
    }
    return true;
}

struct Spot {
    int x = 0, y = 0;
};
Spot g_print;
int g_printpos = 0;

std::string press(int x, int y) {
    return "down " + std::to_string(x) + " " + std::to_string(y) + "\nwait 1\nup\n";
}

// Entry k of a list box at row 75 whose left edge is `col` rounded up to a
// multiple of 8, with `shown` rows.
std::string list_entry(int col, int k, int shown) {
    int left = col < 8 ? 8 : col;
    left = (left + 7) / 8 * 8;
    return press(left + 32, 75 + 8 + 18 * k) + press(left + 48, 112 + 18 * shown);
}

// Start-up with the file in the current folder, then Print, "output to",
// the first port, and whatever the serial dialog shows.
void startup() {
    fresh();
    pc::push_script(press(g_print.x, g_print.y) + list_entry(g_printpos, 7, 7) +
                    list_entry(0, 1, 2) + "key Tab\nkey Down\nkey Tab\nkey Down\nkey Enter\n");
    fuzzsandbox::run_program();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsandbox::enter();
    if (!fuzzsandbox::copy_fonts()) fuzzsandbox::fault("no font files in " MODALIS_RUNTIME_DIR);
    // The Print title's place, from a start-up over the delivered file.
    fuzzsandbox::put_delivered_prefs();
    fresh();
    try {
        RUNMODALIS();
    } catch (const pc::ScriptEnded&) {
        const int16_t k = FINDBUTTON(4);
        const GBUTTONENTRY& b = GBUTTON[static_cast<size_t>(k)];
        g_print = {(b.COL1 + b.COL2) / 2, (b.ROW1 + b.ROW2) / 2};
        g_printpos = MENUPOS[4];
    }
    if (pc::in_graphics_mode()) pc::text_mode();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsandbox::tidy();
    fuzzsandbox::spit(fuzzsandbox::folder() / "kvt.ini", data, size);

    fresh();
    const std::string before = snapshot();
    const bool ok = readprefs("kvt.ini");
    if (pc::is_open(PREFSINFILE)) fuzzsandbox::fault("file 1 left open");
    const std::string after = snapshot();
    if (!ok && after != before) fuzzsandbox::fault("refused file changed the preferences");
    if (ok) {
        // Written back (when every entry can be), it reads back the same.
        bool saved = true;
        try {
            pc::open_file(PREFSOUTFILE, "again.ini", pc::OpenMode::Output);
            NIO = 2;
            CONFIGMGR();
        } catch (const RunError&) {
            saved = false;
        }
        if (saved) {
            fresh();
            if (!readprefs("again.ini")) fuzzsandbox::fault("saved preferences are refused");
            if (snapshot() != after) fuzzsandbox::fault("saved preferences read back otherwise");
        }
    }
    startup();
    return 0;
}
