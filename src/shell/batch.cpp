#include "shell/batch.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/runerror.h"
#include "cli/batchoptions.h"
#include "cli/cmdline.h"
#include "datafile/filer.h"
#include "files/files.h"
#include "model/freq.h"
#include "model/geometries.h"
#include "model/hooks.h"
#include "model/losses.h"
#include "model/modelist.h"
#include "model/numtext.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/gif.h"
#include "platform/input.h"
#include "platform/png.h"
#include "plotgeom/levels.h"
#include "plotgeom/modechartlines.h"
#include "postscript/prgraph.h"
#include "postscript/prpage.h"
#include "records/loop.h"
#include "records/paramfields.h"
#include "records/prefs.h"
#include "records/pswriter.h"
#include "shell/configmgr.h"
#include "shell/dataload.h"
#include "shell/dispersionscreen.h"
#include "shell/filling.h"
#include "shell/kvt.h"
#include "shell/mainwin.h"
#include "shell/modechartscreen.h"
#include "shell/msgroute.h"
#include "shell/paramscreen.h"
#include "shell/places.h"
#include "shell/units.h"
#include "shell/validate.h"
#include "toolkit/tavik.h"

namespace fs = std::filesystem;

namespace {

using cli::UsageError;

// A value refused by the checks; its message lines are already on stderr.
struct Refused {};

std::string num(float v) {
    std::string t = NUMTEXT(v);
    return t[0] == ' ' ? t.substr(1) : t;
}
std::string num(int v) {
    std::string t = NUMTEXT(v);
    return t[0] == ' ' ? t.substr(1) : t;
}

// The parameter screen reads the leading number of a field and lets the
// rest go ("1,5" reads 1); on the command line the whole value must be one
// number, with a unit letter where the screen takes one, in the range a
// 32-bit float holds (and not negative where the screen refuses a negative
// value), or the option is refused.
// Given to the parser of the command line, which names the option ("--a",
// "--plane z=") and says whether the value may carry a unit letter.
void checknumber(const std::string& opt, const std::string& v, bool units) {
    auto digits = [&](size_t& i) {
        const size_t start = i;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
        return i > start;
    };
    size_t i = 0;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
    bool mantissa = digits(i);
    if (i < v.size() && v[i] == '.') {
        ++i;
        mantissa = digits(i) || mantissa;
    }
    bool ok = mantissa;
    if (ok && i < v.size() && std::strchr("EeDd", v[i]) != nullptr) {
        ++i;
        if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
        ok = digits(i);
    }
    if (ok && units && i + 1 == v.size() && SUFFIXSCALE(v[i]) != 0.0) ++i;
    if (!ok || i != v.size())
        throw UsageError{opt + " takes a number" +
                         (units ? std::string(" with an optional unit letter") : "") + ", not " +
                         v};
    // strtod reads the number as NUMVAL does but keeps a magnitude beyond
    // the double range (infinite) apart from 0.
    std::string number = v;
    std::replace(number.begin(), number.end(), 'D', 'E');
    std::replace(number.begin(), number.end(), 'd', 'e');
    const double scale = units && SUFFIXSCALE(v.back()) != 0.0 ? SUFFIXSCALE(v.back()) : 1.0;
    const double value = std::strtod(number.c_str(), nullptr) * scale;
    if (!(std::fabs(value) <= FLT_MAX))
        throw UsageError{opt + " takes a number up to " + num(FLT_MAX) + ", not " + v};
    if (units && value < 0.0) throw UsageError{opt + " takes a number of 0 or more, not " + v};
}

std::string optionname(const std::string& name) {
    return name.rfind("plane-", 0) == 0 ? "--plane " + name.substr(6) : "--" + name;
}

// The options of the run, for the note on a refused dimension.
const BatchRequest* g_options = nullptr;

// After the screen's message of a refused dimension: the option, the value
// and the rule it broke. A value no option gave is the geometry's default.
void dimensionnote(const std::string& param, float value, const std::string& rule) {
    std::string given = num(value) + " (the default)";
    if (g_options != nullptr) {
        const auto it = g_options->values.find(param);
        if (it != g_options->values.end()) given = it->second.text;
    }
    const bool plane = param.rfind("plane-", 0) == 0;
    std::cerr << "modalis: " << optionname(param) << (plane ? "=" : " ") << given << ": " << rule
              << '\n';
}

// Whether an output is a mode chart page or the dispersion diagram, which
// need the structure only.
bool modechartpage(int output) {
    return output == OUTMODESEPS || output == OUTMODESSVG || output == OUTDISPEPS ||
           output == OUTDISPSVG || output == OUTDISPCSV;
}

// Whether the run writes or prints anything made from the fields: the
// report and every output but the mode chart pages.
bool needsfields(const BatchRequest& o) {
    for (int k = 0; k < NOUTPUTS; ++k)
        if (!modechartpage(k) && !o.files[k].empty()) return true;
    return o.report;
}

// Whether the run asks for the mode list or a mode chart page.
bool modelist(const BatchRequest& o) {
    for (int k = 0; k < NOUTPUTS; ++k)
        if (modechartpage(k) && !o.files[k].empty()) return true;
    return o.modes;
}

// Set when a mode list alone is asked for at a frequency at which the mode
// in force does not propagate: its fields are not computed.
bool g_nofields = false;

// Applies the typed values with the rules of the parameter screen, field by
// field in Tab order, as a user leaving each field would; then the checks
// that OK makes.
void applyvalues(const BatchRequest& o) {
    struct Entry {
        int16_t field;
        std::string name, text;
    };
    std::vector<Entry> entries;
    for (const auto& [name, v] : o.values) {
        const int16_t f = *v.field;
        if (TEMSELECTED() && (f == EFM || f == EFNM) && f != 0)
            throw UsageError{v.option + " does not apply to the TEM mode"};
        if (f == 0)
            throw UsageError{v.option + " does not apply to the " + CURRENTGEOMETRY().NAME +
                             (KVT == "CV" ? " cavity" : " waveguide")};
        entries.push_back({f, name, v.text});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& x, const Entry& y) { return x.field < y.field; });
    // An inner and an outer radius that both grow are entered outer first, as
    // on the screen: the inner one is checked against the outer one in force.
    auto ia =
        std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.name == "a"; });
    auto ib =
        std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.name == "b"; });
    if (ia != entries.end() && ib != entries.end() && SCALEDVALUE(ib->text, BCM) > BCM)
        std::iter_swap(ia, ib);

    // The mode typed as a whole: its refusal names the indices given, not
    // those in force when the first of them is entered.
    int16_t m = M, n = NM, p = P, l = LM;
    bool typedmode = false;
    for (const Entry& e : entries) {
        int16_t* index = e.field == EFM    ? &m
                         : e.field == EFNM ? &n
                         : e.field == EFP  ? &p
                         : e.field == EFLM ? &l
                                           : nullptr;
        if (index == nullptr) continue;
        *index = ROUNDINDEX(NUMVAL(e.text));
        typedmode = true;
    }
    if (typedmode && !CHKMODE(n, m, p, l)) throw Refused{};

    const bool listonly = modelist(o) && !needsfields(o);
    for (const Entry& e : entries) {
        if (e.field == EFF && listonly) {
            // The list marks which modes propagate at this frequency; the
            // mode in force need not be one of them.
            const float f = SCALEDVALUE(e.text, F);
            if (!(f > FC) || !(PRINTEDVALUE(f) > PRINTEDVALUE(FC))) {
                if (f != 0.0f && !FREQUENCYINRANGE(f)) throw Refused{};
                F = f;
                g_nofields = true;
                continue;
            }
        }
        if (!FIELDCHECK(e.field, e.text)) throw Refused{};
        if (e.field < EFFC) CUTOFF();
    }
    // A list of modes draws no plane: the planes in force need not lie in a
    // structure made smaller, though a plane typed with the list is held to it.
    const bool typedplane = std::any_of(o.values.begin(), o.values.end(), [](const auto& v) {
        return v.first.rfind("plane-", 0) == 0;
    });
    if (!CROSSCHECKS(!listonly || typedplane)) throw Refused{};
    if (!CHKMODE(NM, M, P, LM)) throw Refused{};
}

// The filling before the structure's cutoff is computed; refused with the
// rule it breaks, as the Filling and walls screen does.
void applyfilling(const BatchRequest& o) {
    const auto value = [](const std::string& t, float now) {
        return t.empty() ? now : static_cast<float>(std::strtod(t.c_str(), nullptr));
    };
    const float epsr = value(o.epsr, EPSR), mur = value(o.mur, MUR), tand = value(o.tand, TAND);
    float sigma = value(o.sigma, SIGMA);
    if (!o.metal.empty())
        sigma = o.metal == "perfect" ? 0.0f : static_cast<float>(METALS[METALINDEX(o.metal)].sigma);
    std::string why = FILLINGREFUSAL(epsr, mur, tand, sigma);
    if (why.empty() && !o.sigma.empty()) why = CONDUCTIVITYREFUSAL(sigma);
    if (!why.empty()) {
        SHOWMSG({"ERROR:", why});
        throw Refused{};
    }
    // Held as it prints, as the Filling and walls screen holds it.
    SETFILLING(PRINTEDVALUE(epsr), PRINTEDVALUE(mur));
    TAND = PRINTEDVALUE(tand);
    SIGMA = PRINTEDVALUE(sigma);
}

// The file numbers of the picture and of the animated picture of the main window.
constexpr int PNGOUTFILE = 3;
constexpr int GIFOUTFILE = 4;
constexpr int CSVOUTFILE = 6;

// The drive-form name of a path given on the command line. Under a root
// folder of its own (MODALIS_ROOT) drive C: is that folder: a path outside
// it has no name on the drive (one that climbs above it with ".." is held
// at the root, as on the drive itself).
std::string dosname(const std::string& path) {
    const fs::path host = fs::absolute(path);
    if (!pc::on_drive(host.string()))
        raise_error(rterr::BAD_FILE_NAME,
                    path + ": outside drive C: (MODALIS_ROOT=" + pc::drive_root() + ")");
    return pc::host_to_dos(host.string());
}

// Runs one output's writer; a run-time error is reported with the file name
// the user gave in place of its drive-form name, and with the rest of its
// detail ("too many levels of symbolic links").
template <class Fn>
void writing(const std::string& path, Fn fn) {
    try {
        fn();
    } catch (const RunError& e) {
        const std::string prefix = std::string(rterr::describe(e.code())) + ": ";
        std::string detail = e.what();
        detail = detail.rfind(prefix, 0) == 0 ? detail.substr(prefix.size()) : std::string();
        std::string dos;
        try {
            dos = dosname(path);
        } catch (const RunError&) {
            throw e;
        }
        if (detail.rfind(dos, 0) == 0)
            detail = path + detail.substr(dos.size());
        else if (detail.rfind(path, 0) != 0)
            detail = path;
        throw RunError(e.code(), detail);
    }
}

void report() {
    const GEOMETRY& g = CURRENTGEOMETRY();
    const bool circular = g.OFFERED && !g.RECTANGULAR();
    std::cout << "geometry = " << CURRENTGEOMETRY().NAME << '\n';
    std::cout << "structure = " << (KVT == "CV" ? "cavity" : "waveguide") << '\n';
    const MODEROW mode = CURRENTMODEROW();
    const std::vector<std::string> idx = MODEINDEXTEXTS(mode);
    std::cout << "mode = " << MODETYPENAME(mode.type) << '\n';
    std::string indices;
    for (const std::string& t : idx) indices += (indices.empty() ? "" : " ") + t;
    std::cout << "indices = " << indices << '\n';
    std::cout << (g.USESP() ? "p = " : "m = ") << idx[0] << '\n';
    std::cout << "n = " << idx[1] << '\n';
    if (KVT == "CV") std::cout << "l = " << num(LM) << '\n';
    std::cout << "fc_hz = " << num(FC) << '\n';
    std::cout << "f_hz = " << num(F) << '\n';
    if (circular) std::cout << "root = " << num(XMN) << '\n';
    if (g.OFFERED && g.RECTANGULAR()) std::cout << "lambda_c_m = " << num(LAMBDAC) << '\n';
    // A cavity has no guide wavelength: its resonance follows as fres_hz.
    if (KVT != "CV") std::cout << "lambda_g_m = " << num(LAMBDAG) << '\n';
    std::cout << "nx = " << num(NX) << '\n';
    std::cout << "ny = " << num(NY) << '\n';
    // The filling, the walls and the propagation quantities or Q.
    for (const PROPLINE& l : PROPAGATIONLINES())
        if (l.KEY != "lambda_g_m") std::cout << l.KEY << " = " << l.VALUE << '\n';
    std::cout.flush();
}

// The ceiling ("all modes below 19.6 GHz", and the note when the operating
// frequency lies above it), then one line per mode below it, lowest first:
// mode, the indices joined by commas ("-" where one does not apply), the
// cutoff or resonant frequency in the number form of --report, and "yes" or
// "no" for a waveguide at the operating frequency ("-" for a cavity).
void modes() {
    const MODESPECTRUM chart = CHARTMODES();
    std::cout << CHARTSTATEMENT(chart) << '\n';
    if (chart.FABOVE) std::cout << ABOVENOTE(F) << '\n';
    for (const MODEROW& r : chart.ROWS) {
        std::string indices;
        for (const std::string& t : MODEINDEXTEXTS(r)) indices += (indices.empty() ? "" : ",") + t;
        std::cout << MODETYPENAME(r.type) << ' ' << indices << ' ' << num(r.fc) << ' '
                  << (KVT == "CV"    ? "-"
                      : r.propagates ? "yes"
                                     : "no")
                  << '\n';
    }
    std::cout.flush();
}

// The page in the format given; the writer is left at EPS.
void writepage(const std::string& path, PageFormat format, bool modechart, const BatchRequest& o) {
    writing(path, [&] {
        PROPENHOOK = nullptr;
        PRFILENAME = dosname(path);
        PRFORMAT = format;
        try {
            if (modechart) {
                PRINTMODECHARTPAGE();
            } else if (o.field == "eh") {
                PRINTBOTHFIELDS();
            } else {
                EFIELD = o.field == "e" ? -1 : 0;
                HFIELD = o.field == "h" ? -1 : 0;
                PRINTONEFIELD();
            }
        } catch (...) {
            PRFORMAT = PageFormat::EPS;
            throw;
        }
        PRFORMAT = PageFormat::EPS;
    });
}

// The dispersion diagram's page in the format given; the writer is left at EPS.
void writedispersion(const std::string& path, PageFormat format) {
    writing(path, [&] {
        PROPENHOOK = nullptr;
        PRFILENAME = dosname(path);
        PRFORMAT = format;
        try {
            PRINTDISPERSIONPAGE();
        } catch (...) {
            PRFORMAT = PageFormat::EPS;
            throw;
        }
        PRFORMAT = PageFormat::EPS;
    });
}

void writedispersioncsv(const std::string& path) {
    writing(path, [&] {
        pc::open_file(CSVOUTFILE, dosname(path), pc::OpenMode::Output);
        pc::write_text(CSVOUTFILE, DISPERSIONCSVTEXT());
        pc::close_file(CSVOUTFILE);
    });
}

void writedata(const std::string& file) {
    writing(file, [&] {
        pc::open_file(DATAOUTFILE, dosname(file), pc::OpenMode::Output);
        SAVEFIELDS();
    });
}

void loaddata(const BatchRequest& o) {
    writing(o.load, [&] { pc::open_file(DATAINFILE, dosname(o.load), pc::OpenMode::Input); });
    // The same reading as File, Read data: a refused file has shown its
    // message on standard error and is refused like an option.
    if (LOADDATAFILE() != 0) throw Refused{};
}

// The main window as the screen shows it after Generate field components,
// drawn into the headless framebuffer. Its event loop ends at once, as no
// input is queued.
void drawmainwindow() {
    CHOOSEFONTFOLDER();
    pc::set_script_end_throws(true);
    pc::graphics_mode();
    WINDOWINIT();
    COLORINIT();
    MOUSEINIT();
    DRAWFIELD = -1;
    try {
        MAINWIN();
    } catch (const pc::ScriptEnded&) {
    }
}

// The part of the screen that --region names, as the main window drawn by
// drawmainwindow shows it, each pixel made a square of `scale` pixels: the
// palette indices of the picture, row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};
Picture picture(const BatchRequest& o) {
    const int region = o.region < 0 ? REGIONSCREEN : o.region;
    const int scale = o.scale < 1 ? 1 : o.scale;
    MWAREA area{0, 0, pc::SCREEN_W - 1, pc::SCREEN_H - 1};
    int16_t dx = 0, dy = 0;
    if (region != REGIONSCREEN) {
        dx = CLIENTLEFT();
        dy = ORIGINROW();
    }
    switch (static_cast<BatchRegion>(region)) {
        case REGIONSCREEN:
            break;
        case REGIONE:
            area = MWEAREA;
            break;
        case REGIONH:
            area = MWHAREA;
            break;
        case REGIONPLOTS:
            area = MWPLOTSAREA;
            break;
        case REGIONLEGEND:
            area = MWLEGENDAREA;
            break;
        case REGIONPICTURE:
            area = MWPICTUREAREA;
            break;
    }
    const int x1 = area.X1 + dx, y1 = area.Y1 + dy, x2 = area.X2 + dx, y2 = area.Y2 + dy;
    const uint8_t* screen = pc::framebuffer();
    std::vector<uint8_t> cut(static_cast<size_t>(x2 - x1 + 1) * static_cast<size_t>(y2 - y1 + 1));
    size_t at = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) cut[at++] = screen[y * pc::SCREEN_W + x];
    Picture p;
    p.width = (x2 - x1 + 1) * scale;
    p.height = (y2 - y1 + 1) * scale;
    if (region == REGIONE) {
        // The other field's caption is no part of this one's picture.
        const int back = CURWINDOW >= 1 && static_cast<size_t>(CURWINDOW) < GWINDOW.size()
                             ? GWINDOW[static_cast<size_t>(CURWINDOW)].BACKCOLOR
                             : 0;
        for (int y = MWHCAPTIONAREA.Y1; y <= MWHCAPTIONAREA.Y2; ++y)
            for (int x = MWHCAPTIONAREA.X1; x <= std::min(MWHCAPTIONAREA.X2, area.X2); ++x)
                cut[static_cast<size_t>((y - area.Y1) * (x2 - x1 + 1) + (x - area.X1))] =
                    static_cast<uint8_t>(back);
    }
    if (scale == 1) {
        p.pixels = std::move(cut);
        return p;
    }
    p.pixels.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    const int w = x2 - x1 + 1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.width) + x] =
                cut[static_cast<size_t>(y / scale) * static_cast<size_t>(w) + x / scale];
    return p;
}

void writepng(const BatchRequest& o, const std::string& file) {
    drawmainwindow();
    const Picture p = picture(o);
    pc::Rgb8 palette[16];
    pc::gif::screen_palette(palette);
    const std::vector<uint8_t> bytes =
        pc::png::encode_indexed4(p.width, p.height, p.pixels.data(), palette);
    writing(file, [&] {
        pc::open_file(PNGOUTFILE, dosname(file), pc::OpenMode::Output);
        pc::write_text(PNGOUTFILE, std::string(bytes.begin(), bytes.end()));
        pc::close_file(PNGOUTFILE);
    });
}

// The main window over one period: frame k as --png shows it at omega t =
// 2 pi k / N, the frames looping with a delay that plays a period in about
// two seconds. Each frame is compressed into the file as soon as it is
// drawn, so the run holds one screen, not N. The fields and omega t are put
// back afterwards.
void writegif(const BatchRequest& o, const std::string& file) {
    const float typed = OMEGAT;
    writing(file, [&] { pc::open_file(GIFOUTFILE, dosname(file), pc::OpenMode::Output); });
    const int delay = std::max(2, static_cast<int>(std::lround(200.0 / o.animate)));
    std::unique_ptr<pc::gif::Animation> gif;
    for (int k = 0; k < o.animate; ++k) {
        OMEGAT = static_cast<float>(2.0 * k / o.animate);
        CALCEH();
        drawmainwindow();
        writing(file, [&] {
            const Picture p = picture(o);
            if (!gif) {
                pc::Rgb8 palette[16];
                pc::gif::screen_palette(palette);
                gif = std::make_unique<pc::gif::Animation>(
                    p.width, p.height, palette, delay, [](const uint8_t* bytes, size_t n) {
                        pc::write_text(GIFOUTFILE,
                                       std::string(reinterpret_cast<const char*>(bytes), n));
                    });
            }
            gif->add(p.pixels.data());
        });
    }
    writing(file, [&] {
        gif->finish();
        pc::close_file(GIFOUTFILE);
    });
    OMEGAT = typed;
    CALCEH();
}

// Each output's writer; the compiler holds this switch complete.
void writeoutput(BatchOutput output, const BatchRequest& o) {
    const std::string& file = o.files[output];
    switch (output) {
        case OUTEPS:
            writepage(file, PageFormat::EPS, false, o);
            break;
        case OUTSVG:
            writepage(file, PageFormat::SVG, false, o);
            break;
        case OUTDATA:
            writedata(file);
            break;
        case OUTPNG:
            writepng(o, file);
            break;
        case OUTMODESEPS:
            writepage(file, PageFormat::EPS, true, o);
            break;
        case OUTMODESSVG:
            writepage(file, PageFormat::SVG, true, o);
            break;
        case OUTDISPEPS:
            writedispersion(file, PageFormat::EPS);
            break;
        case OUTDISPSVG:
            writedispersion(file, PageFormat::SVG);
            break;
        case OUTDISPCSV:
            writedispersioncsv(file);
            break;
        case OUTGIF:
            writegif(o, file);
            break;
        case NOUTPUTS:
            break;
    }
}

int run(int argc, char** argv) {
    const BatchRequest o = PARSEBATCH(argc, argv, checknumber);
    if (o.help) {
        std::cout << BATCHUSAGE();
        return BATCHOK;
    }
    if (o.version) {
        std::cout << "modalis " << MODALIS_VERSION << '\n';
        return BATCHOK;
    }
    // Refused before any frame is computed.
    if (!o.files[OUTGIF].empty() && !pc::gif::available())
        throw UsageError{"--gif: this build makes no GIF files"};
    // The note on refused dimensions belongs to this run only.
    struct NoteScope {
        explicit NoteScope(const BatchRequest& o) { g_options = &o; }
        ~NoteScope() {
            DIMENSIONREFUSED = nullptr;
            g_options = nullptr;
        }
    } notescope(o);
    g_nofields = false;
    pc::start_headless();
    RESETALL();  // a run in-process starts from the same state as a fresh program
    // A data file is refused with the screen's words alone: its values come from
    // no option.
    if (o.load.empty()) DIMENSIONREFUSED = dimensionnote;
    pc::reset_headless();
    INITTABLES();
    RESETHOOKS();  // model warnings go to stderr and the run goes on
    MSGCONSOLE = -1;

    // The preferences are optional here: without any the defaults stand.
    if (const std::string prefs = FINDSTARTPREFS(); !prefs.empty()) {
        PREFSLINE = 0;
        try {
            pc::open_file(PREFSINFILE, prefs, pc::OpenMode::Input);
            NIO = 1;
            CONFIGMGR();
        } catch (const RunError&) {
            if (PREFSLINE > 0)
                std::cerr << "modalis: \"" << prefs << "\" refused at line " << PREFSLINE << '\n';
            throw;
        }
    }
    if (o.ptype) PTYPE = static_cast<int16_t>(o.ptype);
    if (o.contour) CONTOUR = static_cast<int16_t>(o.contour);
    if (o.iscolor) ISCOLOR = o.iscolor == 1 ? -1 : 0;
    if (o.palette) SETSCALE(static_cast<int16_t>(o.palette));

    if (!o.load.empty()) {
        loaddata(o);
    } else {
        CTYPE = static_cast<uint8_t>(o.geometry ? o.geometry : 2);
        if (!o.kvt.empty()) KVT = o.kvt;
        applyfilling(o);
        SETDEFAULTS();
        CPARMS();
        CUTOFF();
        if (o.te) {
            if (o.te == 3 && !TEMEXISTS(CTYPE))
                throw UsageError{std::string("--tem does not apply to the ") +
                                 CURRENTGEOMETRY().NAME + " geometry"};
            SETMODETYPEFLAGS(o.te == 1 ? MTTE : o.te == 2 ? MTTM : MTTEM);
            CUTOFF();
        }
        if (!o.cutplane.empty()) {
            const int16_t f = *o.values.at("plane-" + o.cutplane).field;
            if (f == 0)
                throw UsageError{"--plane " + o.cutplane + " does not apply to the " +
                                 CURRENTGEOMETRY().NAME + " geometry"};
            CUT1 = CUT2 = CUT3 = 1;
            if (o.cutplane == "z") CUT1 = 2;
            if (o.cutplane == "x" || o.cutplane == "phi") CUT2 = 2;
            if (o.cutplane == "y") CUT3 = 2;
        }
        applyvalues(o);
        if (!g_nofields) {
            CALCEH();
            DRAWFIELD = -1;
        }
    }

    // The outputs replace their files together, once all were written: a
    // run that fails leaves none of them behind.
    pc::hold_outputs(true);
    for (int k = 0; k < NOUTPUTS; ++k)
        if (!o.files[k].empty()) writeoutput(static_cast<BatchOutput>(k), o);
    pc::hold_outputs(false);
    pc::commit_outputs();
    if (o.report) report();
    if (o.modes) modes();
    return BATCHOK;
}

// Whatever a failed run had written is dropped; old files stay as they were.
void dropoutputs() {
    pc::close_all();
    pc::hold_outputs(false);
    pc::discard_outputs();
}

}  // namespace

// What a run printed (a report, the mode list, the usage) must have reached
// the standard output: a redirection onto a full disk is a failed run.
int STDOUTREACHED(int status) {
    // Both streams: main prints with stdio, the batch mode with iostreams.
    std::cout.flush();
    if (std::cout && std::fflush(stdout) == 0) return status;
    const int err = errno;
    std::cout.clear();
    const int code = (err == ENOSPC || err == EDQUOT || err == EFBIG) ? rterr::DISK_FULL
                                                                      : rterr::DEVICE_IO_ERROR;
    std::cerr << "modalis: " << ERRORLINE(code) << "(" << RunError(code, "standard output").what()
              << ")\n";
    return BATCHRUNERROR;
}

int BATCHMAIN(int argc, char** argv) {
    // The report of a run that runs out of memory, made before the run, as
    // its handler may find none (the same line, should the making fail).
    static char outofmemory[64] = "run time error # 7 (out of memory)";
    try {
        std::snprintf(outofmemory, sizeof outofmemory, "%s(%s)",
                      ERRORLINE(rterr::OUT_OF_MEMORY).c_str(),
                      rterr::describe(rterr::OUT_OF_MEMORY));
        return STDOUTREACHED(run(argc, argv));
    } catch (const UsageError& e) {
        dropoutputs();
        std::cerr << "modalis: " << e.text << '\n' << BATCHTRYLINE() << '\n';
        return BATCHREFUSED;
    } catch (const Refused&) {
        dropoutputs();
        return BATCHREFUSED;
    } catch (const RunError& e) {
        dropoutputs();
        std::cerr << "modalis: " << ERRORLINE(e.code()) << "(" << e.what() << ")\n";
        return BATCHRUNERROR;
    } catch (const std::bad_alloc&) {
        // Wherever memory ran out, the run-time error of the table. What was
        // held is freed first, so the report itself finds room.
        dropoutputs();
        std::cerr << "modalis: " << outofmemory << '\n';
        return BATCHRUNERROR;
    } catch (const ProgramEnd& e) {
        dropoutputs();
        if (!MISSINGFONT.empty()) std::cerr << "modalis: " << FONTMISSINGTEXT(MISSINGFONT) << '\n';
        return e.status == 0 ? BATCHRUNERROR : e.status;
    }
}
