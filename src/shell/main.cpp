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
// The options are read through the table of cli/progoptions.h.
//
// In the browser build the screen is the page's canvas instead of the SDL
// window; --headless and --batch work as natively.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "base/runerror.h"
#include "cli/cmdline.h"
#include "cli/progoptions.h"
#include "files/files.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "records/loop.h"
#include "shell/batch.h"
#include "shell/kvt.h"

namespace {

int program(int argc, char** argv) {
    // A file-size limit then fails the write (disk full, the old file kept)
    // instead of ending the program half-way through a save.
    std::signal(SIGXFSZ, SIG_IGN);
    // The batch mode has options of its own; it opens no window and reads no input.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--batch") return BATCHMAIN(argc, argv);

    ProgramRequest o;
    try {
        o = PARSEPROGRAM(argc, argv);
    } catch (const cli::UsageError& e) {
        std::fprintf(stderr, "modalis: %s\n%s\n", e.text.c_str(), PROGRAMTRYLINE().c_str());
        return 2;
    }
    // Asked for, the usage and the version go to standard output; nothing starts.
    if (o.help) {
        std::fputs(PROGRAMUSAGE().c_str(), stdout);
        return STDOUTREACHED(0);
    }
    if (o.version) {
        // The version the package carries: the build's project version.
        std::printf("modalis %s\n", MODALIS_VERSION);
        return STDOUTREACHED(0);
    }

    if (o.headless) {
        pc::start_headless();
        std::string why;
        if (!o.script.empty() && !pc::load_script(o.script, &why)) {
            std::fprintf(stderr, "modalis: cannot read the script %s: %s\n", o.script.c_str(),
                         why.c_str());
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
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Every way out, the batch mode's and the usage's too, ends the run as
    // the backend needs (the browser build ends through exit, or the page
    // would not hear of a run that ended with status 0).
    return pc::finish_run(program(argc, argv));
}
