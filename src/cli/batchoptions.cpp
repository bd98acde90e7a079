/*
 * Turns a batch command line into a BatchRequest, driven by one table whose rows each carry the
 * function that records the option. PARSEBATCH sets the number check, lets cli::parse_options call
 * the rows' functions in the order typed, and then compares the finished options with each other.
 * Parameters are kept as text with the address of their field, while choices and counts become
 * numbers at once. A value or combination refused here leaves as a cli::UsageError, so no request
 * is returned. The usage and the option names in messages about outputs come from the same table.
 */
#include "cli/batchoptions.h"

#include <filesystem>
#include <iterator>
#include <system_error>

#include "cli/cmdline.h"
#include "model/geometries.h"
#include "model/losses.h"
#include "records/paramfields.h"

namespace fs = std::filesystem;

namespace {

using cli::UsageError;

// ---- [takes] what each kind of row records -----------------------------------------

void geometry(BatchRequest& r, const BatchOption&, const std::string& v) {
    // 0 also means "not given" in the request, so an unknown name has to be refused here or it
    // would pass for the default.
    r.geometry = GEOMETRYBYNAME(v);
    if (r.geometry == 0) throw UsageError{"unknown geometry " + v};
}

// The number check of the parse under way.
NumberCheck g_check = nullptr;

// A parameter of the parameter screen, typed into the row's field.
void parameter(BatchRequest& r, const BatchOption& o, const std::string& v) {
    const std::string option = "--" + std::string(o.name);
    if (g_check) g_check(option, v, o.units);
    // Keyed by the row's name, so a repeated option replaces the earlier one: "--a 2 --a 3" leaves
    // only "3".
    r.values[o.name] = {o.field, option, v};
}

// The cutting planes of --plane and the fields that hold their positions.
struct Plane {
    const char* which;
    int16_t* field;
};
// The field numbers are variables, so their addresses are kept and the number is read when the
// value is entered, not while parsing.
const Plane PLANES[] = {{"z", &EFZINCM}, {"x", &EFXINCM}, {"y", &EFYINCM}, {"phi", &EFPHIPLANED}};

void plane(BatchRequest& r, const BatchOption&, const std::string& v) {
    // "z=1.5" gives "z" and "1.5"; "--plane=z=1.5" arrives here in the same form, since
    // parse_options cuts at its own first '='. Without an '=' the name is empty, matches no plane
    // and ends in the error below.
    const size_t eq = v.find('=');
    const std::string which = eq == std::string::npos ? "" : v.substr(0, eq);
    for (const Plane& p : PLANES) {
        if (which != p.which) continue;
        if (g_check) g_check("--plane " + which + "=", v.substr(eq + 1), true);
        // Each plane has a key of its own: "--plane z=1 --plane x=2" keeps both positions, while
        // cutplane ends as "x".
        r.values["plane-" + which] = {p.field, "--plane " + which, v.substr(eq + 1)};
        r.cutplane = which;
        return;
    }
    throw UsageError{"--plane needs z=, x=, y= or phi=, not " + v};
}

// A number of the filling or the walls, checked as a parameter is.
const std::string& number(const BatchOption& o, const std::string& v) {
    // Returning the value lets a FILLING row check and assign in one expression; when the check
    // throws, the member keeps what it had.
    if (g_check) g_check("--" + std::string(o.name), v, o.units);
    return v;
}

void metal(BatchRequest& r, const BatchOption&, const std::string& v) {
    // "perfect" is accepted without a lookup; for other names a negative index means unknown.
    if (v != "perfect" && METALINDEX(v) < 0)
        throw UsageError{"--metal takes copper, silver, gold, aluminium, brass or perfect, not " +
                         v};
    r.metal = v;
}

void output(BatchRequest& r, const BatchOption& o, const std::string& v) {
    // The index must be a BatchOutput, so only rows made with OUTPUT may use this function; the -1
    // of the other rows would fall outside the array.
    r.files[o.output] = v;
}

void animate(BatchRequest& r, const BatchOption&, const std::string& v) {
    int n = 0;
    for (char c : v) {
        // The limit inside the loop keeps n from overflowing: it is at most 1000 before a digit is
        // added, so at most 10009 after. "500" passes here and is refused by the range below;
        // "99999" stops at its fifth digit.
        if (c < '0' || c > '9' || n > 1000)
            throw UsageError{"--animate takes a count of frames, not " + v};
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > MAXGIFFRAMES)
        throw UsageError{"--animate takes 1 to " + std::to_string(MAXGIFFRAMES) + " frames, not " +
                         v};
    r.animate = n;
}

void scale(BatchRequest& r, const BatchOption&, const std::string& v) {
    int n = 0;
    for (char c : v) {
        // Setting -1 sends a bad character to the range test below, so there is one message for
        // both. "16" leaves the loop as 16 and is refused there; "160" stops at its third digit
        // because 16 is already above 8.
        if (c < '0' || c > '9' || n > MAXPICTURESCALE) {
            n = -1;
            break;
        }
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > MAXPICTURESCALE)
        throw UsageError{"--scale takes a whole number from 1 to " +
                         std::to_string(MAXPICTURESCALE) + ", not " + v};
    r.scale = n;
}

// ---- [table] -------------------------------------------------------------------------

// Rows of the common kinds, each on a line so the table reads as the usage does.
// clang-format off
#define SWITCH(name, help, what) \
    {name, 0, nullptr, help, [](BatchRequest& r, const BatchOption&, const std::string&) what, \
     -1, nullptr, false}
#define PARAMETER(name, value, help, field, units) \
    {name, 0, value, help, parameter, -1, &field, units}
// The lambda captures nothing, as it must convert to the plain function pointer in take; the
// member is therefore written into its body by the macro.
#define FILLING(name, value, help, member) \
    {name, 0, value, help, \
     [](BatchRequest& r, const BatchOption& o, const std::string& v) { r.member = number(o, v); }, \
     -1, nullptr, false}
#define OUTPUT(name, help, kind) {name, 0, "FILE", help, output, kind, nullptr, false}

// The order of the choices inside a value name matters, since their index is turned into the
// stored number. A body given to SWITCH may hold no comma outside parentheses, because braces do
// not protect a macro argument.
const BatchOption OPTIONS[] = {
    {"geometry", 0, "NAME", "rectangular (the default), circular, coaxial, sectoral,\n"
                            "sectoral-core, baffle, coaxial-baffle (or 2 to 8)",
     geometry, -1, nullptr, false},
    SWITCH("waveguide", "a waveguide", { r.kvt = "WG"; }),
    SWITCH("cavity", "a resonant cavity", { r.kvt = "CV"; }),
    SWITCH("te", "a TE mode", { r.te = 1; }),
    SWITCH("tm", "a TM mode", { r.te = 2; }),
    SWITCH("tem", "the TEM mode (the coaxial geometry only)", { r.te = 3; }),
    PARAMETER("m", "N", "mode index m", EFM, false),
    PARAMETER("n", "N", "mode index n", EFNM, false),
    PARAMETER("p", "N", "mode index p (the sectoral geometries)", EFP, false),
    PARAMETER("l", "N", "mode index l (cavities)", EFLM, false),
    PARAMETER("a", "CM", "dimension a in cm", EFACM, true),
    PARAMETER("b", "CM", "dimension b in cm", EFBCM, true),
    PARAMETER("c", "CM", "dimension c in cm (the length of a cavity)", EFCCM, true),
    PARAMETER("sector", "DEG", "sector angle", EFSPHI0D, true),
    {"plane", 0, "z=CM|x=CM|y=CM|phi=DEG", "cutting plane (the last one given is cut)",
     plane, -1, nullptr, true},
    PARAMETER("divisions", "N", "divisions of the grid", EFNDIM, false),
    PARAMETER("time", "T", "omega t over pi", EFTIME, false),
    PARAMETER("frequency", "F", "operating frequency in Hz", EFF, true),
    FILLING("epsr", "E", "the filling's relative permittivity (1 to 100)", epsr),
    FILLING("mur", "M", "the filling's relative permeability (1 to 1000)", mur),
    FILLING("tand", "T", "the filling's loss tangent (0 to 0.1)", tand),
    {"metal", 0, "NAME", "the walls: copper, silver, gold, aluminium, brass or perfect",
     metal, -1, nullptr, false},
    FILLING("sigma", "S_PER_M", "the walls' conductivity (1E5 to 1E8 S/m)", sigma),
    {"plot", 0, "vector|both|contour", "plot type",
     [](BatchRequest& r, const BatchOption& o, const std::string& v) {
         // chosen counts from 0, which the request reserves for "unchanged", hence the shift:
         // "vector" is 1, "both" 2 and "contour" 3.
         r.ptype = static_cast<int>(cli::chosen(o, v)) + 1;
     }, -1, nullptr, false},
    {"palette", 0, "standard|ordered", "contour colours: standard, or ordered by lightness\n"
                                       "(readable in grey and with a colour-vision deficiency)",
     [](BatchRequest& r, const BatchOption& o, const std::string& v) {
         r.palette = static_cast<int>(cli::chosen(o, v)) + 1;
     }, -1, nullptr, false},
    {"contour", 0, "inplane|normal|total",
     "what the contour cells show: the in-plane magnitude, the\n"
     "component through the plane (signed) or the total magnitude",
     [](BatchRequest& r, const BatchOption& o, const std::string& v) {
         r.contour = static_cast<int>(cli::chosen(o, v)) + 1;
     }, -1, nullptr, false},
    SWITCH("color", "colour PostScript", { r.iscolor = 1; }),
    SWITCH("bw", "grey PostScript", { r.iscolor = 2; }),
    SWITCH("report", "print the computed quantities", { r.report = true; }),
    SWITCH("modes", "print every mode below the chart's ceiling (the first line\n"
                    "states it): mode indices fc_hz propagates\n"
                    "(alone, at any frequency: the mode in force need not propagate)",
           { r.modes = true; }),
    OUTPUT("modes-eps", "the mode chart page", OUTMODESEPS),
    OUTPUT("modes-svg", "the mode chart page as SVG", OUTMODESSVG),
    OUTPUT("dispersion-eps", "the dispersion diagram of the chart's modes", OUTDISPEPS),
    OUTPUT("dispersion-svg", "the dispersion diagram as SVG", OUTDISPSVG),
    OUTPUT("dispersion-csv", "f and each mode's beta or alpha, one row a frequency", OUTDISPCSV),
    OUTPUT("eps", "the printed page", OUTEPS),
    OUTPUT("svg", "the printed page as SVG", OUTSVG),
    {"field", 0, "e|h|eh", "the fields of the printed page (eh, both, unless given)",
     [](BatchRequest& r, const BatchOption& o, const std::string& v) {
         // Called only for its throw on an unknown word; the index is dropped because the request
         // keeps the word itself.
         cli::chosen(o, v);
         r.field = v;
     }, -1, nullptr, false},
    OUTPUT("data", "write the field data file", OUTDATA),
    {"load", 0, "FILE", "start from a field data file",
     [](BatchRequest& r, const BatchOption&, const std::string& v) { r.load = v; }, -1, nullptr,
     false},
    OUTPUT("png", "the main window after the computation", OUTPNG),
    {"region", 0, "screen|e|h|plots|legend|picture",
     "the part of the main window --png and --gif show: the whole\n"
     "screen (the default), one field plot with its caption and the\n"
     "colour bar, both plots, the legend, the 3-D picture",
     [](BatchRequest& r, const BatchOption& o, const std::string& v) {
         // No shift here, since "not given" is -1 and the choices follow BatchRegion: "legend" is
         // choice 4, REGIONLEGEND.
         r.region = static_cast<int>(cli::chosen(o, v));
     }, -1, nullptr, false},
    {"scale", 0, "N", "--png and --gif at N times the size, each pixel an N x N\n"
                      "square (1, the default, to 8)",
     scale, -1, nullptr, false},
    {"animate", 0, "N", "frames of --gif over one period (1 to 120)", animate, -1, nullptr, false},
    OUTPUT("gif", "the main window over one period, --animate N frames", OUTGIF),
    {"help", 'h', nullptr, "print this list and end",
     [](BatchRequest& r, const BatchOption&, const std::string&) { r.help = true; }, -1, nullptr,
     false},
    {"version", 'V', nullptr, "print the program's name and version and end",
     [](BatchRequest& r, const BatchOption&, const std::string&) { r.version = true; }, -1, nullptr,
     false},
};
// clang-format on

#undef SWITCH
#undef PARAMETER
#undef OUTPUT
#undef FILLING

// Whether two output paths name one file: the same path once links and
// "." or ".." are resolved, or the same file where both exist.
bool samefile(const std::string& a, const std::string& b) {
    std::error_code ec1, ec2;
    // Finds two names of one existing file even when their paths differ, as with hard links.
    // Outputs not yet written are left to the path comparison below.
    if (fs::equivalent(a, b, ec1)) return true;
    // Made absolute first, because weakly_canonical can leave a path relative when no part of it
    // exists, and "new.eps" would then differ from its full path. A successful call clears ec1, so
    // a failure of the test above does not count.
    const fs::path ca = fs::weakly_canonical(fs::absolute(a), ec1);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b), ec2);
    return !ec1 && !ec2 && ca == cb;
}

// The rules between options.
void crosschecks(const BatchRequest& r) {
    // These rules see the whole request, so the order of the options does not matter; the first
    // rule broken is the one reported.
    if (!r.metal.empty() && !r.sigma.empty())
        throw UsageError{"--metal and --sigma both name the walls; give one"};
    // --plane needs no test of its own, since plane() also fills values. Plot type, colours and
    // outputs may still be combined with --load.
    if (!r.load.empty() &&
        (r.geometry != 0 || !r.kvt.empty() || r.te != 0 || !r.values.empty() || !r.epsr.empty() ||
         !r.mur.empty() || !r.tand.empty() || !r.metal.empty() || !r.sigma.empty()))
        throw UsageError{
            "--load takes the parameters from the file; parameter options cannot be added"};
    if (r.animate != 0 && r.files[OUTGIF].empty()) throw UsageError{"--animate needs --gif FILE"};
    const bool picture = !r.files[OUTPNG].empty() || !r.files[OUTGIF].empty();
    // Compared with >= 0 because REGIONSCREEN is 0: even "--region screen" is refused without a
    // picture to apply it to.
    if (r.region >= 0 && !picture) throw UsageError{"--region needs --png or --gif"};
    if (r.scale > 0 && !picture) throw UsageError{"--scale needs --png or --gif"};
    if (!r.files[OUTGIF].empty() && r.animate == 0) throw UsageError{"--gif needs --animate N"};
    // One file written twice in a run would keep only the last output.
    for (int i = 0; i < NOUTPUTS; ++i)
        for (int k = i + 1; k < NOUTPUTS; ++k)
            if (!r.files[i].empty() && !r.files[k].empty() && samefile(r.files[i], r.files[k]))
                throw UsageError{OUTPUTOPTION(i) + " and " + OUTPUTOPTION(k) +
                                 " name the same file " + r.files[k]};
}

}  // namespace

std::span<const BatchOption> BATCHOPTIONS() {
    return OPTIONS;
}

std::string OUTPUTOPTION(int output) {
    // Expects a BatchOutput; -1 would match the first row that names no file.
    for (const BatchOption& o : OPTIONS)
        if (o.output == output) return "--" + std::string(o.name);
    return "?";
}

BatchRequest PARSEBATCH(int argc, char** argv, NumberCheck check) {
    BatchRequest r;
    struct Checking {
        // The rows' functions have no argument for the check, so it reaches them through g_check,
        // which allows one parse at a time. The destructor clears it even when a UsageError passes
        // through.
        explicit Checking(NumberCheck c) { g_check = c; }
        ~Checking() { g_check = nullptr; }
    } checking(check);
    cli::parse_options(BATCHOPTIONS(), argc, argv, r, "--batch");
    crosschecks(r);
    return r;
}

const std::string& BATCHUSAGE() {
    // Built at the first call and kept, so the returned reference stays valid. option_list ends
    // each entry with a newline, so the closing paragraph starts on its own line.
    static const std::string text =
        "usage: modalis --batch [options]\n" + cli::option_list(BATCHOPTIONS()) +
        "A value follows its option as the next word, or joined to it by '='. A number\n"
        "is one number and nothing else (2, 1.5, 3E-2); the dimensions, planes, sector\n"
        "and frequency may end in one unit letter: T 1E12, G 1E9,\n"
        "M 1E6, k or K 1E3, c 1E-2, m 1E-3, u 1E-6, p 1E-9 (2.4G, 5m).\n";
    return text;
}

const std::string& BATCHTRYLINE() {
    static const std::string text = cli::try_line("modalis --batch --help");
    return text;
}
