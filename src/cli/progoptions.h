// The program's own command line, for the window and the headless forms
// (the batch mode has its own, cli/batchoptions.h): the request and the one
// table of its options, from which its parser and its usage are made. An
// option is added by a row here and its .TP entry in the manual page's
// WINDOW, HEADLESS or OPTIONS section (tests/cli compares them).
#pragma once

#include <span>
#include <string>

// What the command line asks for.
struct ProgramRequest {
    bool headless = false;
    std::string script;  // headless input ("-": standard input); empty: none
    bool beeps = false;
    int scale = 0;  // 0: the backend's choice
    bool help = false, version = false;
};

// One row of the table.
struct ProgramOption {
    const char* name;   // the long option without "--"
    char shortname;     // its one-letter form, or 0
    const char* value;  // the value's name in the usage; nullptr: a switch
    const char* help;   // its text in the usage
    // Records the option; throws cli::UsageError for a value it cannot take.
    void (*take)(ProgramRequest&, const ProgramOption&, const std::string& value);
};

// The table, in the order of the usage.
std::span<const ProgramOption> PROGRAMOPTIONS();

// Reads the command line and checks the options against each other. Throws
// cli::UsageError.
ProgramRequest PARSEPROGRAM(int argc, char** argv);

// The usage text printed by --help: the three forms, then the options.
const std::string& PROGRAMUSAGE();

// The line after a usage error.
const std::string& PROGRAMTRYLINE();
