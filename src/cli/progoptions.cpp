/*
 * Turns the arguments of the windowed and headless forms into a request and builds the usage text
 * that goes with them. One constant table serves both: the parser is handed its rows, whose
 * functions each record one option in the request, and the usage lists the same rows. A rule that
 * involves two options is checked only once parsing has returned.
 */
#include "cli/progoptions.h"

#include <cstdlib>

#include "cli/cmdline.h"

namespace {

using cli::UsageError;

void scale(ProgramRequest& r, const ProgramOption&, const std::string& v) {
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    // "4x" stops at the x and fails the first test; an empty value gives 0 and fails the range.
    // strtol clamps a number too large for long, which also lands outside 1 to 16, so errno needs
    // no look.
    if (*end != '\0' || n < 1 || n > 16)
        throw UsageError{"--scale needs a whole number from 1 to 16, not " + v};
    r.scale = static_cast<int>(n);
}

// clang-format off
const ProgramOption OPTIONS[] = {
    {"scale", 0, "N", "the window shows the screen N times its size, 1 to 16", scale},
    {"beeps", 0, nullptr, "report the number of beeps on standard error at the end",
     [](ProgramRequest& r, const ProgramOption&, const std::string&) { r.beeps = true; }},
    {"headless", 0, nullptr, "run without a window, the screen drawn into memory",
     [](ProgramRequest& r, const ProgramOption&, const std::string&) { r.headless = true; }},
    {"script", 0, "FILE", "the input of a headless run, one action a line (\"-\": stdin)",
     [](ProgramRequest& r, const ProgramOption&, const std::string& v) { r.script = v; }},
    {"help", 'h', nullptr, "print this text and end",
     [](ProgramRequest& r, const ProgramOption&, const std::string&) { r.help = true; }},
    {"version", 'V', nullptr, "print the program's name and version and end",
     [](ProgramRequest& r, const ProgramOption&, const std::string&) { r.version = true; }},
};
// clang-format on

}  // namespace

std::span<const ProgramOption> PROGRAMOPTIONS() {
    return OPTIONS;
}

ProgramRequest PARSEPROGRAM(int argc, char** argv) {
    ProgramRequest r;
    cli::parse_options(PROGRAMOPTIONS(), argc, argv, r);
    // Checked after parsing, so the two options may come in either order. An empty FILE counts as
    // no script.
    if (!r.script.empty() && !r.headless) throw UsageError{"--script needs --headless"};
    return r;
}

const std::string& PROGRAMUSAGE() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::string text =
        "usage: modalis [--scale N] [--beeps]                   the program in a window\n"
        "       modalis --headless [--script FILE|-] [--beeps]  without a window, input from a "
        "script\n"
        "       modalis --batch [options]                       figures and numbers, no input\n" +
        cli::option_list(PROGRAMOPTIONS()) + "modalis --batch --help lists the batch options.\n";
    return text;
}

const std::string& PROGRAMTRYLINE() {
    static const std::string text = cli::try_line("modalis --help");
    return text;
}
