// The batch mode's command line, `modalis --batch [options]`: the request a
// run carries out, and the one table of its options from which its parser,
// its usage, the list of its output files and the parameter fields its
// values are typed into are all made. An option is added by a row here (and
// its .TP entry in the manual page's BATCH section, which tests/cli compares
// with this table); a new output also gets a BatchOutput and its writer.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

// The files a run can write, in the order it writes them.
enum BatchOutput {
    OUTEPS,
    OUTSVG,
    OUTDATA,
    OUTPNG,
    OUTMODESEPS,
    OUTMODESSVG,
    OUTDISPEPS,
    OUTDISPSVG,
    OUTDISPCSV,
    OUTGIF,
    NOUTPUTS
};

// The parts of the main window --region picks, in the order of its choices.
enum BatchRegion { REGIONSCREEN, REGIONE, REGIONH, REGIONPLOTS, REGIONLEGEND, REGIONPICTURE };

// The largest --scale: a picture of the whole screen is then 5120 x 3840.
inline constexpr int MAXPICTURESCALE = 8;

// Frames of the animated picture at most: each takes its time to draw.
inline constexpr int MAXGIFFRAMES = 120;

// A parameter typed on the command line, entered later as on the parameter
// screen into the field that `field` numbers (0 there: the field is not
// shown for the structure, and the option does not apply).
struct BatchValue {
    int16_t* field = nullptr;
    std::string option;  // as the user named it: "--a", "--plane z"
    std::string text;
};

// What a batch command line asks for.
struct BatchRequest {
    int geometry = 0;  // CTYPE; 0: rectangular unless the data file says otherwise
    std::string kvt;   // "", "WG" or "CV"
    int te = 0;        // 0 unchanged, 1 TE, 2 TM, 3 TEM
    // The typed parameters by name ("a", "plane-z"), the last one given of each.
    std::map<std::string, BatchValue> values;
    std::string cutplane;  // "z", "x", "y" or "phi": the last --plane given
    // The filling and the walls as typed ("" unchanged); metal is a name.
    std::string epsr, mur, tand, sigma, metal;
    int ptype = 0;    // PTYPE, 0 unchanged
    int contour = 0;  // CONTOUR, 0 unchanged
    int iscolor = 0;  // 0 unchanged, 1 colour, 2 grey
    int palette = 0;  // the contour colours: 0 unchanged, 1 standard, 2 ordered
    bool report = false, modes = false;
    std::string field = "eh";     // the fields of the printed page: e, h or eh
    std::string load;             // the field data file to start from
    int animate = 0;              // frames of the animated picture
    int region = -1;              // the BatchRegion of --png and --gif; -1 not given (the screen)
    int scale = 0;                // their pixels per screen pixel; 0 not given (1)
    std::string files[NOUTPUTS];  // the file of each output; empty: not written
    bool help = false, version = false;
};

// One row of the table.
struct BatchOption {
    const char* name;   // the long option without "--"
    char shortname;     // its one-letter form, or 0
    const char* value;  // the value's name in the usage ("a|b": one of those); nullptr: a switch
    const char* help;   // its text in the usage; "\n" continues on a line of its own
    // Records the option (its value, empty for a switch); throws
    // cli::UsageError for a value it cannot take.
    void (*take)(BatchRequest&, const BatchOption&, const std::string& value);
    int output;      // the BatchOutput whose file the value names, or -1
    int16_t* field;  // for a parameter: the parameter screen's field number
    bool units;      // for a parameter: its value may end in a unit letter (2.4G)
};

// Checks that a parameter's value is one whole number (with one unit letter
// where `units`), as the shell reads numbers; throws cli::UsageError naming
// `option` ("--a", "--plane z=") and the value.
using NumberCheck = void (*)(const std::string& option, const std::string& value, bool units);

// The table, in the order of the usage.
std::span<const BatchOption> BATCHOPTIONS();

// The option that names an output's file ("--eps").
std::string OUTPUTOPTION(int output);

// Reads the command line (every "--batch" in it is passed over), each
// parameter's value through `check` as it is read, and checks the options
// against each other. Throws cli::UsageError.
BatchRequest PARSEBATCH(int argc, char** argv, NumberCheck check);

// The usage text printed by --help.
const std::string& BATCHUSAGE();

// The line after a usage error of the batch mode.
const std::string& BATCHTRYLINE();
