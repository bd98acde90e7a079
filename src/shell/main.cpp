// modalis: the program's entry point. Chooses the backend, runs the program
// and turns the ways it can stop into an exit status.
//
//   modalis                      SDL window (no display: the no-display message)
//   modalis --scale N            SDL window scaled by N
//   modalis --headless --script FILE   headless, input from FILE ("-" = stdin)
//   modalis --beeps              report the number of beeps on stderr at the end
//   modalis --batch [options]    figures and numbers without a window (--batch --help)
//   modalis --help | --version   the forms above, or the program's name and version
//
// In the browser build the screen is the page's canvas instead of the SDL
// window; --headless and --batch work as natively.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "base/runerror.h"
#include "files/files.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/input.h"
#include "records/loop.h"
#include "shell/batch.h"
#include "shell/kvt.h"

namespace {

struct Options {
    bool headless = false;
    std::string script;  // headless input; empty: none
    bool beeps = false;
    int scale = 0;  // 0: the backend's choice
    bool help = false;
    bool version = false;
    bool ok = true;
    std::string error;
};

// Every command-line option in one place; new options go here.
Options parseoptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> std::string {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                o.ok = false;
                o.error = std::string(name) + " needs a value";
                return {};
            }
            return argv[++i];
        };
        if (a == "--help") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            o.script = value("--script");
        } else if (a == "--beeps") {
            o.beeps = true;
        } else if (a == "--scale") {
            const std::string v = value("--scale");
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (!o.ok) break;
            if (v.empty() || *end != '\0' || n < 1 || n > 16) {
                o.ok = false;
                o.error = "--scale needs a whole number from 1 to 16";
            } else {
                o.scale = static_cast<int>(n);
            }
        } else {
            o.ok = false;
            o.error = "unknown option " + a;
        }
        if (!o.ok) break;
    }
    if (o.ok && !o.script.empty() && !o.headless) {
        o.ok = false;
        o.error = "--script needs --headless";
    }
    return o;
}

// The three ways to run the program, one line each.
const char* const USAGE =
    "usage: modalis [--scale N] [--beeps]                   the program in a window\n"
    "       modalis --headless [--script FILE|-] [--beeps]  without a window, input from a script\n"
    "       modalis --batch [options]                       figures and numbers, no input\n"
    "modalis --batch --help lists the batch options; modalis --version prints the version.\n";

void usage(std::FILE* to) {
    std::fputs(USAGE, to);
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit then fails the write (disk full, the old file kept)
    // instead of ending the program half-way through a save.
    std::signal(SIGXFSZ, SIG_IGN);
    // The batch mode has options of its own; it opens no window and reads no input.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--batch") return BATCHMAIN(argc, argv);

    const Options o = parseoptions(argc, argv);
    if (!o.ok) {
        std::fprintf(stderr, "modalis: %s\n", o.error.c_str());
        usage(stderr);
        return 2;
    }
    // Asked for, the usage and the version go to standard output; nothing starts.
    if (o.help) {
        usage(stdout);
        return STDOUTREACHED(0);
    }
    if (o.version) {
        // The version the package carries: the build's project version.
        std::printf("modalis %s\n", MODALIS_VERSION);
        return STDOUTREACHED(0);
    }

    if (o.headless) {
        pc::start_headless();
        if (!o.script.empty() && !pc::load_script(o.script)) {
            std::fprintf(stderr, "modalis: cannot read the script %s\n", o.script.c_str());
            return 2;
        }
    } else {
        // Without a display the start-up display check takes the
        // no-display path with this reason.
        std::string reason;
        if (!pc::start_window(reason, o.scale))
            NODISPLAYREASON = reason.empty() ? "no display" : reason;
    }

    int status = 0;
    try {
        status = RUNMODALIS();
    } catch (const pc::ScriptEnded&) {
        if (pc::in_graphics_mode()) pc::text_mode();
        std::fprintf(stderr, "script ended\n");
        status = 3;
    } catch (const pc::WindowClosed&) {
        // Closing the window is Quit: nothing is saved.
        if (pc::in_graphics_mode()) pc::text_mode();
        status = 0;
    } catch (const std::bad_alloc&) {
        // Out of memory where not even the error trap could report it.
        pc::close_all();
        if (pc::in_graphics_mode()) pc::text_mode();
        std::fprintf(stderr, "modalis: run time error %d (%s)\n", rterr::OUT_OF_MEMORY,
                     rterr::describe(rterr::OUT_OF_MEMORY));
        status = EXITFATAL;
    }
    if (o.beeps) std::fprintf(stderr, "beeps: %d\n", pc::beep_count());
    pc::stop_backend();
    return pc::finish_run(status);
}
