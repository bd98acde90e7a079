// The main window and the font selectors.
#include "shell/mainwin.h"

#include <cmath>
#include <optional>

#include "dialogs/comsetup.h"
#include "dialogs/dlgparts.h"
#include "display/fieldplot.h"
#include "display/legend.h"
#include "display/pictures.h"
#include "model/freq.h"
#include "model/problem.h"
#include "platform/framebuffer.h"
#include "plotgeom/levels.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "records/pswriter.h"
#include "shell/animate.h"
#include "shell/help.h"
#include "shell/kvt.h"
#include "shell/paramscreen.h"
#include "shell/plotroles.h"
#include "shell/readout.h"
#include "toolkit/tavik.h"

namespace {

// Texts handed to the toolkit end with a NUL.
std::string Z(const std::string& s) {
    return s + std::string(1, '\0');
}

const std::string SEPARATOR(1, static_cast<char>(SEPARATORCHAR));

void needfont(const char* name) {
    FONTLOADED = LOADFONT(name);
    if (!FONTLOADED) {
        MISSINGFONT = name;
        BADFONTLOAD();
    }
}

int16_t nearest(double v) {
    return static_cast<int16_t>(std::nearbyint(v));
}

// One drop-down under a menu title: the list box at row 75 below the title.
// Returns the chosen entry when it is enabled in `mask`, else 0.
int16_t dropdown(int16_t col, const std::vector<std::string>& entries, const std::string& mask) {
    std::vector<std::string> items(entries.size() + 1);
    for (size_t i = 0; i < entries.size(); ++i) items[i + 1] = Z(entries[i]);
    LBDT.ROW = 75;
    LBDT.COL = col;
    LBDT.ITEMS = static_cast<int16_t>(entries.size());
    LBDT.HEIGHT = static_cast<int16_t>(entries.size());
    LBDT.ACTIVEITEMS = mask;
    const int16_t k = LISTBOX(items);
    if (k < 1 || k > static_cast<int16_t>(entries.size())) return 0;
    if (mask[static_cast<size_t>(k) - 1] == '0') return 0;
    if (entries[static_cast<size_t>(k) - 1] == SEPARATOR) return 0;
    return k;
}

// One of the two switch buttons, in the menu line's colours with the
// window's text colour.
void radiobutton(int16_t handle, const char* text, int16_t col1, int16_t col2) {
    MAKEBUTTONAT(handle, RADIOBUTTON, 2, Z(text), 4, col1, 19, col2, "dub8",
                 BUTTONROLES(TEXTCOLOR));
}

void setswitch() {
    if (KVT == "CV") {
        BUTTONSETSTATE(MWWAVEGUIDES, 1);
        BUTTONSETSTATE(MWCAVITIES, 2);
    } else {
        BUTTONSETSTATE(MWWAVEGUIDES, 2);
        BUTTONSETSTATE(MWCAVITIES, 1);
    }
}

// The two field plots with their vertical captions, then the colour scale.
void drawplots() {
    static const int16_t rows[6] = {25, 40, 50, 60, 70, 80};
    static const int16_t indent[6] = {0, 2, 2, 0, 2, 0};
    static const char* const letters[2][6] = {{"E", "f", "i", "e", "l", "d"},
                                              {"H", "f", "i", "e", "l", "d"}};
    EFIELD = -1;
    HFIELD = 0;
    for (int k = 0; k < 6; ++k)
        WINDOWPRINT(rows[k], static_cast<int16_t>(4 + indent[k]), Z(letters[0][k]), TEXTCOLOR, 0);
    CFL(14, 25, 284, 295);
    HFIELD = -1;
    EFIELD = 0;
    for (int k = 0; k < 6; ++k)
        WINDOWPRINT(rows[k], static_cast<int16_t>(320 + indent[k]), Z(letters[1][k]), TEXTCOLOR, 0);
    CFL(330, 25, 600, 295);
    BARCODE(290, 100, 325, 295);
}

// The text effects the title panel was drawn in, for its last line drawn
// again alone.
struct TextState {
    std::string font;
    int16_t bold = 0, shadow = 0, raised = 0;
    uint8_t spacing = 0;
    static TextState now() { return {FONTNAME, BOLD, SHADOW, RAISED, CHARSPACE}; }
    void apply() const {
        if (FONTNAME != font && !font.empty()) needfont(font.c_str());
        BOLD = bold, SHADOW = shadow, RAISED = raised, CHARSPACE = spacing;
    }
};
TextState titlestate;

void lastline() {
    WINDOWPRINT(385, 24, Z("TE, TM and TEM modes"), TEXTLIGHT, 0);
}

}  // namespace

void TITLELASTLINE() {
    const TextState before = TextState::now();
    titlestate.apply();
    lastline();
    before.apply();
}

namespace {

void titlepanel() {
    titlestate = TextState::now();
    THREEDBOX(1, 300, 10, 410, 240);
    FILLEDTHREEDBOX(1, 302, 12, 408, 238, TEXTBACK);
    WINDOWPRINT(310, 43, Z("MODALIS"), TEXTLIGHT, 0);
    WINDOWPRINT(325, 82, Z("Version " MODALIS_VERSION), TEXTLIGHT, 0);
    WINDOWPRINT(345, 24, Z("Guided waves and"), TEXTLIGHT, 0);
    WINDOWPRINT(365, 34, Z("resonant cavities"), TEXTLIGHT, 0);
    lastline();
}

// The four menu titles as buttons along the top of the window.
void menutitles() {
    CHARSPACE = 2;
    BOLD = -1;
    DUB8();
    MENUITEMS = 4;
    ITEM.assign(5, std::string());
    MENUPOS.assign(5, 0);
    ITEM[1] = Z("File");
    ITEM[2] = Z("Options");
    ITEM[3] = Z("Display Options");
    ITEM[4] = Z("Print");
    int16_t r1 = 1, left = 6, r2 = 20, right = 394;
    MENULINE(r1, left, r2, right);
}

// The waveguide/cavity switch in its ridge frame beside the menu titles.
void structureswitch() {
    THREEDBOX(0, 1, 406, 20, 600);
    radiobutton(MWWAVEGUIDES, "WaveGuides", 412, 506);
    radiobutton(MWCAVITIES, "Cavities", 512, 600);
    setswitch();
}

// The drop-downs are list boxes in the button colours.
void dropdowncolours() {
    LBDT.BOXBACKCOLOR = BUTTONBACK;
    LBDT.BOXLIGHTCOLOR = BUTTONHIGH;
    LBDT.BOXDARKCOLOR = BUTTONLOW;
    LBDT.BOXTEXTCOLOR = BUTTONTEXT;
    LBDT.BOXBORDERCOLOR = BORDERCOLOR;
    LBDT.BUTBACKCOLOR = BUTTONBACK;
    LBDT.BUTLIGHTCOLOR = BUTTONHIGH;
    LBDT.BUTDARKCOLOR = BUTTONLOW;
    LBDT.BUTTEXTCOLOR = BUTTONTEXT;
}

// Where to begin, while no geometry is chosen: centred in the band of the
// plots, in the effects the window was built in (kept for drawing it again).
TextState hintstate;
void starthint() {
    if (CTYPE != 0) return;
    const TextState before = TextState::now();
    hintstate.apply();
    const int width = GETGTEXTLEN(Z(STARTHINT));
    WINDOWPRINT(STARTHINTROW, static_cast<int16_t>((CLIENTRIGHT() - CLIENTLEFT() - width) / 2),
                Z(STARTHINT), TEXTCOLOR, 0);
    before.apply();
}

void buildwindow() {
    OPENSCREENWINDOW("MODALIS", HELPMAIN);
    menutitles();
    structureswitch();
    dropdowncolours();
    if (CTYPE > 0) {
        DRAWCTYPE(250, 300, 360, 410);
        PRINTPARMS(370, 300, 600, 410);
    }
    pc::set_attribute_map(ALLCOLOR);
    if (DRAWFIELD) drawplots();
    hintstate = TextState::now();
    starthint();
    titlepanel();
    MOUSESHOW();
}

// The band between the menu line and the picture, legend and title panel,
// where the two field plots, their captions and the colour scale are drawn:
// back to the bare window, as it is before fields exist.
void blankplots() {
    const int16_t w = CURWINDOW;
    if (w < 1 || static_cast<size_t>(w) >= GWINDOW.size()) return;
    // Rows 22..298 lie inside the menu line's frame (rows 1..20, its ridge to
    // row 21) and above the frames at row 300 (their ridge from row 299).
    MOUSEHIDE();
    pc::fill_box(CLIENTLEFT(), ORIGINROW() + 22, CLIENTRIGHT(), ORIGINROW() + 298,
                 GWINDOW[static_cast<size_t>(w)].BACKCOLOR);
    MOUSESHOW();
}

// The structure switch: clears the fields and their plots, which belong to
// the other structure, and, with a geometry chosen, renumbers the parameter
// fields and recomputes the frequency in the legend.
void switchstructure(const char* kvt) {
    KVT = kvt;
    setswitch();
    DRAWFIELD = 0;
    blankplots();
    // The band is bare again: without a geometry it says where to begin.
    starthint();
    if (CTYPE > 0) {
        CPARMS();
        CUTOFF();
        PRINTPARMS(370, 300, 600, 410);
    }
}

// The menus. Each handler gives the command code that closes the window, or
// nothing when the window stays.

std::optional<int16_t> filemenu() {
    const int16_t k = dropdown(MENUPOS[1],
                               {"Read data", "Write data", SEPARATOR, "Load preferences",
                                "Save preferences", SEPARATOR, "Quit"},
                               DRAWFIELD ? "1101101" : "1001101");
    if (k == 1) {
        FTITLE = "Read Data from file";
        NIO = 1;
        return CMDDATA;
    }
    if (k == 2 && DRAWFIELD) {
        FTITLE = "Write Data to file";
        NIO = 2;
        return CMDDATA;
    }
    if (k == 4) {
        FTITLE = "Load preferences";
        NIO = 1;
        return CMDPREFS;
    }
    if (k == 5) {
        FTITLE = "Save preferences";
        NIO = 2;
        return CMDPREFS;
    }
    if (k == 7) return CMDQUIT;
    return std::nullopt;
}

std::optional<int16_t> optionsmenu() {
    const int16_t k =
        dropdown(MENUPOS[2],
                 {"Select a geometry", "Change parameters", "Generate field components",
                  "Mode chart", "Filling and walls", "Propagation", "Dispersion diagram"},
                 CTYPE != 0 ? "1111111" : "1000100");
    if (k == 1) return CMDGEOMETRY;
    if (k == 2 && CTYPE != 0) return CMDPARAMETERS;
    if (k == 3 && CTYPE != 0) return CMDGENERATE;
    if (k == 4 && CTYPE != 0) return CMDMODECHART;
    if (k == 5) return CMDFILLING;
    if (k == 6 && CTYPE != 0) return CMDPROPAGATION;
    if (k == 7 && CTYPE != 0) return CMDDISPERSION;
    return std::nullopt;
}

// What the contour cells show, marked as the Print menu marks its choice.
std::string contourentry(int16_t choice, const char* text) {
    return std::string(CONTOUR == choice ? "x " : "  ") + text;
}

std::optional<int16_t> displaymenu() {
    const int16_t k =
        dropdown(MENUPOS[3],
                 {"Vector Plot", "Vector & Contour Plot", "Contour Plot", "Animate", SEPARATOR,
                  SCALE == 2 ? "  Standard colours" : "x Standard colours",
                  SCALE == 2 ? "x Ordered colours" : "  Ordered colours", SEPARATOR,
                  contourentry(1, "Contour in plane"), contourentry(2, "Contour through plane"),
                  contourentry(3, "Contour of the total"), SEPARATOR, "Help (F1)"},
                 DRAWFIELD ? "1111011011101" : "1110011011101");
    if (k == 4) {
        ANIMATE();  // in the window as it stands, which stays
        return std::nullopt;
    }
    if (k == 13) {
        SHOWWINDOWHELP();  // over the window, which stays, as F1 opens it
        return std::nullopt;
    }
    if (k >= 1 && k <= 3) PTYPE = k;
    if (k == 6 || k == 7) SETSCALE(k == 7 ? 2 : 1);
    if (k >= 9 && k <= 11) CONTOUR = static_cast<int16_t>(k - 8);
    // Rebuilt in every case, even when the drop-down was closed.
    return CMDREDRAW;
}

// Print's "output to": the port list, then the serial settings of a "COM"
// port whether or not a port was chosen.
void outputport() {
    if (NPORTS > 0) {
        std::vector<std::string> ports(static_cast<size_t>(NPORTS) + 1);
        for (int i = 1; i <= NPORTS && static_cast<size_t>(i) < PORTLIST.size(); ++i)
            ports[i] = Z(PORTLIST[i]);
        LBDT.ROW = 75;
        LBDT.COL = 0;
        LBDT.ITEMS = NPORTS;
        LBDT.HEIGHT = 1;
        LBDT.ACTIVEITEMS = std::string(static_cast<size_t>(NPORTS), '1');
        const int16_t p = LISTBOX(ports);
        if (p >= 1 && p <= NPORTS && static_cast<size_t>(p) < PORTLIST.size()) PORT = PORTLIST[p];
    }
    if (PORT.compare(0, 3, "COM") == 0) COMSETUP(HELPSERIAL);
}

std::optional<int16_t> printmenu() {
    const int16_t k =
        dropdown(MENUPOS[4],
                 {"Electric field", "Magnetic field", "Electric and Magnetic fields", SEPARATOR,
                  ISCOLOR ? "x Color Postscript" : "  Color Postscript",
                  ISCOLOR ? "  B&W Postscript" : "x B&W Postscript", "output to " + PORT},
                 DRAWFIELD ? "1110111" : "0000111");
    if (k == 1) {
        EFIELD = -1;
        HFIELD = 0;
        return CMDPRINTONE;
    }
    if (k == 2) {
        HFIELD = -1;
        EFIELD = 0;
        return CMDPRINTONE;
    }
    if (k == 3) return CMDPRINTBOTH;
    if (k == 5) ISCOLOR = -1;
    if (k == 6) ISCOLOR = 0;
    if (k == 7) outputport();
    return std::nullopt;
}

std::optional<int16_t> onbutton(int16_t handle) {
    switch (handle) {
        case MWFILE:
            return filemenu();
        case MWOPTIONS:
            return optionsmenu();
        case MWDISPLAY:
            return displaymenu();
        case MWPRINT:
            return printmenu();
        case MWWAVEGUIDES:
            switchstructure("WG");
            break;
        case MWCAVITIES:
            switchstructure("CV");
            break;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace

void DRAWFIELDPLOTS() {
    drawplots();
}
void DRAWLEGEND() {
    PRINTPARMS(370, 300, 600, 410);
}

void DUB8() {
    needfont("dub8");
}
void MATH8() {
    needfont("math8");
}
void SYM8() {
    needfont("sym8");
}
void DUB10() {
    needfont("dub10");
}

void MENULINE(int16_t& row1, int16_t& left, int16_t& row2, int16_t& right) {
    int total = 0;
    for (int i = 1; i <= MENUITEMS; ++i) total += static_cast<int>(ITEM[i].size());
    const int w = CHARSPACE + AVEWIDTH;
    const double pad = static_cast<double>(right - w * total - (MENUITEMS - 1) * left) / MENUITEMS;

    double x = left;
    for (int i = 1; i <= MENUITEMS; ++i) {
        const double width = static_cast<double>(w) * static_cast<double>(ITEM[i].size());
        const int16_t c = nearest(x);
        MAKEBUTTONAT(static_cast<int16_t>(i), COMMANDBUTTON, ACTIVE, ITEM[i], row1, c, row2,
                     nearest(c + width + pad), "dub8", BUTTONROLES());
        MENUPOS[i] = c;
        x = x + width + pad + left;
    }
}

int16_t MAINWIN() {
    REDRAWING = -1;
    buildwindow();
    REDRAWING = 0;
    // The value under the pointer: shown at once where the pointer was last
    // seen, then told of every move, and only while this window's loop runs
    // (also when it ends by an error).
    struct PointerWatch {
        ~PointerWatch() { POINTERWINDOW = 0; }
    } watch;
    POINTERWINDOW = CURWINDOW;
    POINTERROW = MOUSEROW;
    POINTERCOL = MOUSECOL;
    RESETREADOUT();
    SHOWREADOUT(POINTERROW, POINTERCOL);
    std::optional<int16_t> code;
    while (!code) {
        GETEVENT(0);
        const int16_t kind = EVENT(0);
        // Where the pointer is at this event (a click moves it there too),
        // before a drop-down covers the window.
        SHOWREADOUT(MOUSEROW, MOUSECOL);
        if (kind == ANIMKEY || kind == ANIMKEY + ('a' - 'A')) ANIMATE();
        if (kind == EVBUTTON) code = onbutton(EVENT(1));
        // Where the pointer is now, whatever the drop-downs saw on the way.
        if (!code) SHOWREADOUT(MOUSEROW, MOUSECOL);
    }
    CLOSEWINDOW();
    return *code;
}
