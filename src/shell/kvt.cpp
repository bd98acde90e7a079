// Start-up, the command loop, the error trap and the ways the program ends.
//
// Contents:
//   [startup]   the tables and defaults in their fixed order, "kvt.ini", graphics
//   [loop]      MAINLOOP and the command table
//   [trap]      SYSERRHANDLER, MYERRHANDLER, the model's hooks
//   [ending]    THEEND, BADFONTLOAD, NODISPLAY, RUNMODALIS
#include "shell/kvt.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "base/console.h"
#include "base/runerror.h"
#include "datafile/filer.h"
#include "dialogs/dlgparts.h"
#include "dialogs/filedlg.h"
#include "display/boundary.h"
#include "display/frame.h"
#include "display/legend.h"
#include "display/progressbar.h"
#include "files/files.h"
#include "model/freq.h"
#include "model/hooks.h"
#include "model/numtext.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "plotgeom/levels.h"
#include "postscript/prgraph.h"
#include "postscript/prpage.h"
#include "records/loop.h"
#include "records/paramfields.h"
#include "records/prefs.h"
#include "records/pswriter.h"
#include "shell/animate.h"
#include "shell/configmgr.h"
#include "shell/dataload.h"
#include "shell/dispersionscreen.h"
#include "shell/filling.h"
#include "shell/help.h"
#include "shell/mainwin.h"
#include "shell/modechartscreen.h"
#include "shell/msgroute.h"
#include "shell/paramscreen.h"
#include "shell/places.h"
#include "shell/plotroles.h"
#include "shell/readout.h"
#include "shell/savedparams.h"
#include "shell/seltype.h"
#include "shell/validate.h"
#include "toolkit/tavik.h"

namespace {

// Start-up step being carried out, for the report of an error before the
// trap: its number counts the steps of start-up in order, from 1 (the
// toolkit's table sizes) to 20 (the trap), 21 once start-up is done.
int STARTSTEP = 0;

void twobeeps() {
    pc::beep();
    pc::beep();
}

// The host folder of `file` (drive form), or of the current directory when
// the name has no folder in it, for messages on stderr.
std::string hostfolder(const std::string& file = {}) {
    try {
        const std::string::size_type slash = file.rfind('\\');
        if (slash == std::string::npos) return pc::dos_to_host(pc::current_dir());
        // "C:\kvt.ini" is in the root "C:\".
        return pc::dos_to_host(file.substr(0, slash == 2 ? 3 : slash));
    } catch (const RunError&) {
        return "(unknown folder)";
    }
}

// ---- [startup] ---------------------------------------------------------------

// The font folder and the toolkit's table sizes. Start-up sets them
// before the display check and again with the other tables.
void toolkitlimits() {
    FONTPATH = ".\\";
    MAXWINDOW = 5;
    MAXBUTTON = 50;
    MAXEDITFIELD = 50;
}

// "kvt.ini" of the current directory, or else the user's or the
// delivered copy (places.h), read and closed by CONFIGMGR.
void readstartprefs() {
    const std::string name = FINDSTARTPREFS();
    PREFSLINE = 0;
    try {
        if (name.empty()) raise_error(rterr::FILE_NOT_FOUND, "kvt.ini");
        pc::open_file(PREFSINFILE, name, pc::OpenMode::Input);
        NIO = 1;
        CONFIGMGR();
    } catch (const RunError& e) {
        pc::close_file(PREFSINFILE);
        if (name.empty())
            std::fprintf(stderr, "modalis: %s\n", PREFSMISSINGTEXT().c_str());
        else
            std::fprintf(stderr,
                         "modalis: cannot read the preferences file \"%s\" in the folder %s\n",
                         name.c_str(), hostfolder(name).c_str());
        const std::string where =
            PREFSLINE > 0 ? " at line " + std::to_string(PREFSLINE) + " of \"" + name + "\""
                          : std::string();
        std::fprintf(stderr, "modalis: run time error %d (%s)%s at start-up\n", e.code(), e.what(),
                     where.c_str());
        throw ProgramEnd{EXITFATAL};
    }
}

}  // namespace

void SETSTARTDIR(const std::string& cd) {
    TD = cd.substr(0, 1);
    TP = cd.size() > 2 ? cd.substr(2) : std::string();
    DRIVE = cd.size() > 3 ? cd + "\\" : cd;
}

void INITTABLES() {
    // Font folder and the toolkit's table sizes.
    STARTSTEP = 1;
    toolkitlimits();

    // The arrays with their initial bounds.
    STARTSTEP = 3;
    FIELDVALUE.assign(2, 0.0f);
    EX.REDIM(1, 1);
    EY.REDIM(1, 1);
    HX.REDIM(1, 1);
    HY.REDIM(1, 1);
    EN.REDIM(1, 1);
    HN.REDIM(1, 1);
    PAINTQUAD.REDIM(1, 1);
    OPTIONLIST.assign(2, std::string());
    OPTIONNAME.assign(2, std::string());
    STOPLIST.assign(2, std::string());
    BITSLIST.assign(2, std::string());
    PARITYLIST.assign(2, std::string());
    PARITYNAME.assign(2, std::string());
    BAUDLIST.assign(2, std::string());
    PORTLIST.assign(2, std::string());

    // Physical and mathematical constants, then SPHI0D = 360, OMEGAT = 0.25.
    STARTSTEP = 4;
    INITCONSTANTS();

    // Display defaults of the plots.
    STARTSTEP = 5;
    DRAWFIELD = 0;
    PLOTSTARTDEFAULTS();

    // Contour colours (the standard scale, dark red .. light blue) and levels
    // (-1 .. -55 dB).
    STARTSTEP = 6;
    static const float levels[11] = {0, -1, -3, -5, -10, -15, -20, -25, -35, -45, -55};
    SETSCALE(1);
    STARTSTEP = 7;
    for (int i = 1; i <= 10; ++i) MINMAGDB[i] = levels[i];
    MINMAG = std::pow(10.0f, -55.0f / 20.0f);
    for (int i = 1; i <= 10; ++i) RMINMAG[i] = std::pow(10.0f, MINMAGDB[i] / 20.0f);

    // The boundary-line table at its working size 0..6 by 0..20, empty.
    STARTSTEP = 8;
    for (auto& row : BOLINES)
        for (float& v : row) v = 0.0f;

    // The file dialog's entry list, 0..255.
    STARTSTEP = 9;
    for (auto& n : NAMES) n.clear();

    // Colour roles.
    STARTSTEP = 10;
    RESETWINDOWCOLOURS();
    PLOTCOLOURROLES();
    PARMTEXTCOLOR = BUTTONTEXT;

    // PostScript page constants and bounding-box texts.
    STARTSTEP = 11;
    BOUNDINGBOX();

    // Printing state, geometry, mode type and text effects.
    STARTSTEP = 12;
    PRSTARTUP();
    CTYPE = 0;
    TEMODE = 1;
    TMMODE = 2;
    BOLD = -1;
    SHADOW = 0;

    // Glyphs of the screen fonts and of the Symbol font.
    STARTSTEP = 13;
    DEGREECHR.assign(1, static_cast<char>(69));
    NOTCHR.assign(1, static_cast<char>(66));
    SMALLPHICHR.assign(1, static_cast<char>(106));
    PRDEGREECHR.assign(1, static_cast<char>(176));
    PRSMALLPHICHR.assign(1, static_cast<char>(106));

    // Palette maps.
    STARTSTEP = 14;
    for (int i = 0; i < 16; ++i) {
        ALLBLACK[i] = 0;
        ALLCOLOR[i] = static_cast<int16_t>(i);
    }

    // Format version of the preferences and data files.
    STARTSTEP = 15;
    VERSION = 2;
}

void STARTUP() {
    SCREENREADY = 0;
    try {
        STARTSTEP = 1;
        toolkitlimits();

        // Display check.
        STARTSTEP = 2;
        std::string reason;
        if (!NODISPLAYREASON.empty()) NODISPLAY(NODISPLAYREASON);
        if (!pc::display_available(reason)) NODISPLAY(reason);

        INITTABLES();

        STARTSTEP = 16;
        readstartprefs();
        CHOOSEFONTFOLDER();

        // Start drive and directory.
        STARTSTEP = 17;
        SETSTARTDIR(pc::current_dir());

        // Graphics, toolkit, palette and mouse.
        STARTSTEP = 18;
        pc::graphics_mode();
        STARTSTEP = 19;
        WINDOWINIT();
        COLORINIT();
        MOUSEINIT();
        SCREENREADY = -1;
    } catch (const RunError& e) {
        // Before the trap exists an error ends the program with the default report.
        if (pc::in_graphics_mode()) pc::text_mode();
        std::fprintf(stderr, "modalis: run time error %d (%s) in start-up step %d, folder %s\n",
                     e.code(), e.what(), STARTSTEP, hostfolder().c_str());
        throw ProgramEnd{EXITFATAL};
    } catch (const std::bad_alloc&) {
        if (pc::in_graphics_mode()) pc::text_mode();
        std::fprintf(stderr, "modalis: run time error %d (%s) in start-up step %d\n",
                     rterr::OUT_OF_MEMORY, rterr::describe(rterr::OUT_OF_MEMORY), STARTSTEP);
        throw ProgramEnd{EXITFATAL};
    }
    // The error trap: the model reports through message boxes from now on.
    STARTSTEP = 20;
    INSTALLMODELHOOKS();
    STARTSTEP = 21;
}

// ---- [loop] ----------------------------------------------------------------------

void MAINLOOP() {
    WHATTODO = CMDREDRAW;
    CDIR = pc::current_dir();
    while (WHATTODO != CMDQUIT) {
        WHATTODO = MAINWIN();
        DOCOMMAND(WHATTODO);
    }
}

bool PRINTBOTHFIELDS() {
    if (!PRBOTHOPEN()) return false;
    EFIELD = -1;
    HFIELD = 0;
    PRUPPERPLOT();
    HFIELD = -1;
    EFIELD = 0;
    PRLOWERPLOT();
    PRBOTHCLOSE();
    return true;
}

void DOCOMMAND(int16_t code) {
    switch (code) {
        case CMDPREFS: {
            FSELECTED = FILEMGR(HELPPREFSFILE) ? 1 : 0;
            if (!FSELECTED) break;
            const std::string structure = KVT;
            CONFIGMGR();
            // Preferences name the structure. Loaded with the other one while
            // a geometry is chosen, they switch it as the main window's
            // switch does: the fields, which belong to the structure they were
            // generated for, are cleared, the parameter fields renumbered (the
            // l index of a cavity) and the frequency recomputed; otherwise the
            // switch would show one structure while the parameters, the
            // legend and a data file written next describe the other.
            if (KVT != structure && CTYPE > 0) {
                DRAWFIELD = 0;
                CPARMS();
                CUTOFF();
            }
            break;
        }
        case CMDGEOMETRY:
            SELTYPE();
            DRAWFIELD = 0;
            SETDEFAULTS();
            CUTOFF();
            break;
        case CMDPARAMETERS:
            GETCPARMS();
            break;
        case CMDDATA:
            FSELECTED = FILEMGR(HELPDATAFILE) ? 1 : 0;
            if (FSELECTED) {
                if (NIO == 1) {
                    LOADDATAFILE();
                } else if (NIO == 2) {
                    SAVEFIELDS();
                }
            }
            break;
        case CMDGENERATE:  // once per set of parameters
            if (!DRAWFIELD) {
                // The structure switch can leave a mode that does not exist
                // (TE with l = 0 once a waveguide becomes a cavity): it is
                // not computed, and the mode message says why.
                if (!CHKMODE(NM, M, P, LM)) break;
                CALCEH();
            }
            DRAWFIELD = -1;
            break;
        case CMDMODECHART:  // a mode set there discards the fields
            MODECHART();
            break;
        case CMDDISPERSION:  // the dispersion diagram: looks, changes nothing
            DISPERSIONSCREEN();
            break;
        case CMDPRINTONE:
            if (DRAWFIELD) PRINTONEFIELD();
            break;
        case CMDPRINTBOTH:
            if (DRAWFIELD) PRINTBOTHFIELDS();
            break;
        case CMDFILLING:  // a new filling discards the fields
            if (FILLINGSCREEN() && CTYPE != 0) {
                DRAWFIELD = 0;
                RECUTOFF();
            }
            break;
        case CMDPROPAGATION:
            PROPAGATIONSCREEN();
            break;
        default:  // CMDREDRAW, CMDQUIT, anything else: nothing to do
            break;
    }
}

void TRAPPEDLOOP() {
    // Made while there is memory: running out of it anywhere in a command is
    // this run-time error of the table, trapped as every other one.
    const RunError outofmemory(rterr::OUT_OF_MEMORY);
    for (;;) {
        try {
            MAINLOOP();
            return;
        } catch (const RunError& e) {
            SYSERRHANDLER(e);
        } catch (const std::bad_alloc&) {
            SYSERRHANDLER(outofmemory);
        }
    }
}

// ---- [trap] ------------------------------------------------------------------------

std::string ERRORLINE(int n) {
    return "run time error #" + NUMTEXT(n) + " ";
}

void SYSERRHANDLER(const RunError& e) {
    J = static_cast<int16_t>(e.code());
    // Headless nobody sees the box: the run's standard error tells the
    // script's author which error it showed.
    if (!pc::screen_watched())
        std::fprintf(stderr, "modalis: run time error %d (%s) shown\n", e.code(), e.what());
    // An error while the main window was being drawn would come back with
    // every redraw, and the menus could never be reached again: the window
    // comes back without the field plots (as before Generate), and should it
    // fail without them too, without the geometry (as at start-up).
    if (REDRAWING) {
        REDRAWING = 0;
        if (DRAWFIELD)
            DRAWFIELD = 0;
        else
            CTYPE = 0;
    }
    // The failed command's files are abandoned: an output it was writing is
    // dropped and the file it was to replace stays whole; leaving them open
    // would make the next command that opens the same number fail again.
    pc::close_all();
    PRABANDON();
    try {
        pc::change_drive(TD.empty() ? 'C' : TD[0]);
        pc::change_dir(TP.empty() ? std::string("\\") : TP);
    } catch (const RunError&) {
        // The start directory has gone; stay where we are.
    }
    T.assign(2, std::string());
    T[1] = ERRORLINE(J);
    DORES = -1;
    try {
        MYERRHANDLER();
    } catch (const RunError&) {
        // The box itself could not be shown (no free window, say): start the
        // toolkit afresh and show it on an empty stack; failing that, the
        // report goes to stderr and the loop starts again all the same.
        WINDOWINIT();
        try {
            MYERRHANDLER();
        } catch (const RunError& again) {
            std::fprintf(stderr, "modalis: %s (while reporting: %s)\n", T[1].c_str(), again.what());
            WINDOWINIT();
        }
    }
    DORES = 0;
    // A screen that failed between hiding the pointer and showing it again
    // would leave it hidden for the rest of the run.
    for (int i = 0; i < 64 && !pc::mouse_visible(); ++i) MOUSESHOW();
}

void MYERRHANDLER() {
    if (MSGCONSOLE || !SCREENREADY) {
        for (size_t i = 1; i < T.size(); ++i)
            std::fprintf(stderr, "%s\n", pc::cp437_to_utf8(T[i]).c_str());
        return;
    }
    BOLD = 0;
    CHARSPACE = 2;
    MSGBOXSHOW(T, "Continue", "");
    if (DORES) {
        // Close the window of the screen that failed; a stack left deeper than
        // that (a dialog over a screen) is cleared so that the loop starts on
        // an empty screen. A model warning leaves the caller's window alone:
        // the message box has closed itself.
        CLOSEWINDOW();
        if (GWSDEPTH > 0) WINDOWINIT();
    }
}

namespace {

void modelwarning(const std::vector<std::string>& lines) {
    T.assign(lines.size() + 1, std::string());
    for (size_t i = 0; i < lines.size(); ++i) T[i + 1] = lines[i];
    const int16_t saved = DORES;
    DORES = 0;
    MYERRHANDLER();
    DORES = saved;
}

// Print To File goes through the file dialog, which opens channel 5 itself;
// a name ending in .svg gets the page as SVG. Every other port is a device
// or file that the writer opens by name, and gets EPS.
PsOpen printoutput(std::string& name, PageFormat& format) {
    if (PORT == "FILE") {
        NIO = 3;
        FTITLE = "Print To File";
        FSELECTED = FILEMGR(HELPPRINTFILE) ? 1 : 0;
        if (!FSELECTED) return PsOpen::Cancelled;
        format = ISSVGNAME(FSEL) ? PageFormat::SVG : PageFormat::EPS;
        return PsOpen::Opened;
    }
    name = PORT;
    return PsOpen::Named;
}

void dialogfontmissing() {
    BADFONTLOAD();
}

}  // namespace

void INSTALLMODELHOOKS() {
    MODELWARNHOOK = modelwarning;
    INSTALLBARHOOKS();
    PROPENHOOK = printoutput;
    BADFONTHOOK = dialogfontmissing;
    HELPHOOK = HELPSCREEN;  // F1 in every screen that names its help
    INSTALLPREFSTARGET();
}

// ---- [ending] ------------------------------------------------------------------------

void THEEND() {
    pc::text_mode();
    throw ProgramEnd{EXITNORMAL};
}

void BADFONTLOAD() {
    pc::text_mode();
    twobeeps();
    pc::text_print("CANNOT LOCATE FONT FILE");
    std::fprintf(stderr, "modalis: %s\n", FONTMISSINGTEXT(MISSINGFONT).c_str());
    throw ProgramEnd{EXITFATAL};
}

void NODISPLAY(const std::string& reason) {
    twobeeps();
    pc::text_print("This demo REQUIRES a VGA adaptor");
    pc::text_print(reason);
    throw ProgramEnd{EXITFATAL};
}

int RUNMODALIS() {
    try {
        STARTUP();
        TRAPPEDLOOP();
        THEEND();
    } catch (const ProgramEnd& e) {
        return e.status;
    }
}

void RESETALL() {
    // The files open on numbers are closed first (an output being written is
    // dropped); then every table of shared state, each by the reset it
    // enrolled with.
    pc::close_all();
    RESETTABLES();
}
