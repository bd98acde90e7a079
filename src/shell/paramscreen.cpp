#include "shell/paramscreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs/dlgparts.h"
#include "display/legend.h"
#include "display/pictures.h"
#include "model/freq.h"
#include "model/geometries.h"
#include "model/modelist.h"
#include "model/problem.h"
#include "platform/framebuffer.h"
#include "records/loop.h"
#include "records/paramfields.h"
#include "records/prefs.h"
#include "shell/help.h"
#include "shell/mainwin.h"
#include "shell/savedparams.h"
#include "shell/units.h"
#include "shell/validate.h"
#include "toolkit/tavik.h"

namespace {

// What the m and n fields show for TEM.
const std::string MODENOTAPPLICABLE = std::string(" n/a") + '\0';

// The mode-type radio buttons from the flags.
void SHOWMODETYPE() {
    BUTTONSETSTATE(PSTEMODE, TEMODE);
    BUTTONSETSTATE(PSTMMODE, TMMODE);
    if (TEMEXISTS(CTYPE)) BUTTONSETSTATE(PSTEMMODE, TEMMODE);
}

// Where the picture of the structure goes on the screen.
void PICTURE() {
    DRAWCTYPE(300, 10, 560, 270);
}

// One edit field of the template (active, text colour on the text background).
void MAKEFIELD(int16_t handle, int16_t row, int16_t col, int16_t length, int16_t state = 2) {
    MAKEEDITFIELDAT(handle, state, std::string(static_cast<size_t>(length), ' ') + '\0', row, col,
                    length, FIELDROLES());
}

// A push button in the button roles, or a radio button in the window's.
void SCREENBUTTON(int16_t handle, int16_t type, int16_t state, const std::string& text,
                  int16_t row1, int16_t col1, int16_t row2, int16_t col2, const std::string& font) {
    MAKEBUTTONAT(handle, type, state, text + '\0', row1, col1, row2, col2, font,
                 type == COMMANDBUTTON ? BUTTONROLES() : WINDOWROLES());
}

void PRINT(int16_t row, int16_t col, const std::string& text) {
    WINDOWPRINT(row, col, text + '\0', TEXTCOLOR, 0);
}

std::string FREQTEXT(float v) {
    if (v == 0.0f && TEMSELECTED())
        return std::string(" 0") + '\0';  // the TEM cutoff, not picohertz
    std::string t;
    GETUNITS(t, v);
    return t + '\0';
}

// Width in characters of the two frequency fields and the column of their unit.
constexpr int16_t FREQLENGTH = 11;
constexpr int16_t FREQUNITCOL = 445 + 8 * FREQLENGTH + 8;  // 541, before the frame at 560

// Window column where the frame of an edit field at `col` begins, less a
// small gap for the label before it.
int FIELDLEFT(int col) {
    return col - 5 - 3;
}

// Column at which to start `text` so that it ends before the field at
// `fieldcol`; `col` when it already does.
int16_t LABELCOL(int16_t col, const std::string& text, int16_t fieldcol) {
    const int room = FIELDLEFT(fieldcol) - GETGTEXTLEN(text);
    return static_cast<int16_t>(std::min<int>(col, room));
}

void SETTEXT(int16_t handle, const std::string& text) {
    if (handle == 0) return;
    EDITFIELDSETSTRING(handle, text);
    REDRAWEDITFIELD(handle);
}

// The text settings, the window (drawn unseen: the palette map shows black
// until the screen is complete) and the command and mode-type buttons.
void SCREENWINDOW() {
    MOUSEHIDE();
    CHARSPACE = 2;
    BOLD = -1;
    SHADOW = 0;
    // A missing title font is not reported: the previous font stays in use.
    if (LOADFONT("dub12b")) FONTLOADED = -1;
    pc::set_attribute_map(ALLBLACK);
    DLGWINDOW(WINDOWNEXT(), 8, 8, 469, 629, std::string("Parameters Screen") + '\0', 0);
    WINDOWSETHELP(HELPPARAMETERS);

    SCREENBUTTON(PSOK, COMMANDBUTTON, 2, "OK", 380, 300, 400, 380, "dub10");
    SCREENBUTTON(PSCANCEL, COMMANDBUTTON, 2, "Cancel", 380, 386, 400, 466, "dub10");
    SCREENBUTTON(PSDEFAULTS, COMMANDBUTTON, 2, "Defaults", 380, 472, 400, 560, "dub10");
    if (TEMEXISTS(CTYPE)) {
        // Three types share the frame of the two.
        SCREENBUTTON(PSTEMODE, RADIOBUTTON, TEMODE, "TE Mode", 18, 50, 36, 260, "dub8");
        SCREENBUTTON(PSTMMODE, RADIOBUTTON, TMMODE, "TM Mode", 40, 50, 58, 260, "dub8");
        SCREENBUTTON(PSTEMMODE, RADIOBUTTON, TEMMODE, "TEM Mode", 62, 50, 80, 260, "dub8");
    } else {
        SCREENBUTTON(PSTEMODE, RADIOBUTTON, TEMODE, "TE Mode", 30, 50, 50, 260, "dub8");
        SCREENBUTTON(PSTMMODE, RADIOBUTTON, TMMODE, "TM Mode", 55, 50, 75, 260, "dub8");
    }
}

// The mode indices shown for the geometry, spread evenly over their frame.
void MODEFRAME() {
    THREEDBOX(1, 10, 40, 85, 260);
    const int k = (EFP != 0) + (EFM != 0) + (EFNM != 0) + (EFLM != 0);
    const int16_t step = static_cast<int16_t>(std::lround(95.0 / (k + 1)));
    int16_t row = static_cast<int16_t>(step - 9);
    const struct {
        int16_t field;
        const char* label;
    } indices[] = {{EFP, "p ="}, {EFM, "m ="}, {EFNM, "n ="}, {EFLM, "l ="}};
    for (const auto& ix : indices) {
        if (ix.field == 0) continue;
        PRINT(static_cast<int16_t>(row + 2), 150, ix.label);
        MAKEFIELD(ix.field, row, 180, 5);
        row = static_cast<int16_t>(row + step);
    }
}

// The dimensions, one row each; `w` is the average character width of
// "dub8", which places the subscript of the sector angle's phi.
void DIMENSIONFRAME(int16_t w) {
    THREEDBOX(1, 100, 60, 235, 240);
    PRINT(110, 95, KVT == "CV" ? "cavity dimensions" : "waveguide dimensions");
    int16_t row = 130;
    const struct {
        int16_t field;
        const char* label;
    } dims[] = {{EFACM, "a ="}, {EFBCM, "b ="}, {EFCCM, "c ="}, {EFSPHI0D, nullptr}};
    for (const auto& d : dims) {
        if (d.field == 0) continue;
        if (d.label != nullptr) {
            PRINT(static_cast<int16_t>(row + 2), 75, d.label);
            PRINT(static_cast<int16_t>(row + 2), 205, "cm");
        } else {
            // phi with a subscript zero, and the degree sign as the unit. The
            // symbol glyphs are drawn without bold: the doubled copy closes the
            // loop of the phi into a blob.
            BOLD = 0;
            SYM8();
            PRINT(row, 75, SMALLPHICHR);
            MATH8();
            PRINT(static_cast<int16_t>(row + 4), static_cast<int16_t>(75 + 2 * w), NOTCHR);
            PRINT(row, 205, DEGREECHR);
            BOLD = -1;
            DUB8();
            // The four blanks of "    =" are wider than the gap before the field:
            // start the label far enough left that the "=" ends before the box.
            PRINT(static_cast<int16_t>(row + 2), LABELCOL(75, "    =", 105), "    =");
        }
        MAKEFIELD(d.field, row, 105, 10);
        row = static_cast<int16_t>(row + 25);
    }
}

// The cutting planes: a radio button per plane, its position beside it.
void PLANEFRAME() {
    THREEDBOX(1, 250, 20, 355, 280);
    PRINT(255, 105, "Plane cutting:");
    int16_t row = 280;
    const struct {
        int16_t field;
        const char* label;
        int16_t state;
    } planes[] = {{EFZINCM, "x-y plane at -z =", CUT1},
                  {EFPHIPLANED, "plane at    =", CUT2},
                  {EFXINCM, "y-z plane at x =", CUT2},
                  {EFYINCM, "x-z plane at y =", CUT3}};
    // A radio button's label starts 20 pixels right of the button; at the usual
    // spacing the longer labels run under the position fields, so when one of
    // them would, all plane labels get one pixel between letters instead of two
    // (and no bold, which would close the letters up), alike on every row.
    DUB8();
    bool narrow = false;
    for (const auto& pl : planes)
        if (pl.field != 0 && 30 + 20 + GETGTEXTLEN(pl.label) > FIELDLEFT(150)) narrow = true;
    for (const auto& pl : planes) {
        if (pl.field == 0) continue;
        DUB8();
        CHARSPACE = narrow ? 1 : 2;
        BOLD = narrow ? 0 : -1;
        SCREENBUTTON(pl.field, RADIOBUTTON, pl.state, pl.label, row, 30,
                     static_cast<int16_t>(row + 20), 260, "dub8");
        if (pl.field == EFPHIPLANED) {
            // The radio button's label starts 20 pixels right of the button;
            // phi goes into the blank gap after "plane at".
            DUB8();
            const int16_t gap =
                static_cast<int16_t>(30 + 20 + GETGTEXTLEN("plane at ") + CHARSPACE);
            const int16_t bold = BOLD;
            BOLD = 0;
            SYM8();
            PRINT(static_cast<int16_t>(row + 2), gap, SMALLPHICHR);
            MATH8();
            PRINT(row, 250, DEGREECHR);
            BOLD = bold;
            DUB8();
        } else {
            PRINT(static_cast<int16_t>(row + 2), 250, "cm");
        }
        CHARSPACE = 2;
        BOLD = -1;
        MAKEFIELD(pl.field, row, 150, 10);
        row = static_cast<int16_t>(row + 25);
    }
}

// The number of divisions, below the planes.
void DIVISIONSROW() {
    DUB8();
    PRINT(375, 35, "Number of divisions along the");
    PRINT(390, 35, "direction of greatest dimension");
    MAKEFIELD(EFNDIM, 380, 225, 5);
}

// The time value, written as omega t over pi.
void TIMEFRAME() {
    THREEDBOX(1, 275, 300, 305, 560);
    BOLD = 0;
    SYM8();
    PRINT(277, 405, "w");
    PRINT(289, 408, "p");
    BOLD = -1;
    DUB8();
    PRINT(280, 416, "t");
    PRINT(280, 405, "__");
    PRINT(280, 408, "_");
    PRINT(285, 425, "=");
    MAKEFIELD(EFTIME, 282, 445, 8);
}

// The cutoff or resonant frequency, shown only, and the operating frequency.
void FREQUENCYFRAME() {
    THREEDBOX(1, 310, 300, 365, 560);
    PRINT(318, 315, KVT == "CV" ? "resonant frequency:" : "cutoff frequency:");
    // The fields hold the whole engineering text, up to " 123.4567 M" (eleven
    // characters), so the prefix stays inside the box and can be edited; the
    // unit follows the box.
    PRINT(318, FREQUNITCOL, "Hz");
    MAKEFIELD(EFFC, 316, 445, FREQLENGTH, 1);
    PRINT(343, 315, "operating frequency:");
    PRINT(343, FREQUNITCOL, "Hz");
    MAKEFIELD(EFF, 341, 445, FREQLENGTH);
}

void BUILDSCREEN() {
    SCREENWINDOW();
    // The labels are in "dub8".
    DUB8();
    const int16_t w = AVEWIDTH;
    MODEFRAME();
    DIMENSIONFRAME(w);
    PLANEFRAME();
    DIVISIONSROW();
    TIMEFRAME();
    FREQUENCYFRAME();

    // The values and the picture, then the whole screen is shown at once.
    CUTOFF();
    SETFIELDS();
    PICTURE();
    pc::set_attribute_map(ALLCOLOR);
    MOUSESHOW();
    SHOWMODETYPE();
}

// SETFIELDS for a mode-type button: the m and n fields change their state
// and text, but the text being typed in the current field is not yet taken
// and stays there, to be taken when the field is left.
void SETFIELDSKEEPING(int16_t current) {
    const std::string typed = GETEDITFIELD(current);
    SETFIELDS();
    if (EDITFIELDGETSTATE(current) == 2) SETTEXT(current, typed);
}

// The next (dir = +1) or previous (dir = -1) editable field after `current`,
// wrapping between 1 and last.
int16_t NEXTFIELD(int16_t current, int16_t last, int dir) {
    int16_t f = current;
    for (int tries = 0; tries < last; ++tries) {
        f = static_cast<int16_t>(f + dir);
        if (f > last) f = 1;
        if (f < 1) f = last;
        if (EDITFIELDGETSTATE(f) == 2) return f;
    }
    return current;
}

bool ISPLANE(int16_t handle) {
    return handle != 0 &&
           (handle == EFXINCM || handle == EFYINCM || handle == EFZINCM || handle == EFPHIPLANED);
}

}  // namespace

void CPARMS() {
    RESETPARAMFIELDS();
    const GEOMETRY& g = CURRENTGEOMETRY();
    if (!g.OFFERED) return;  // parallel plates have no layout
    int16_t next = 1;
    auto take = [&next](int16_t& ef) { ef = next++; };
    take(g.USESP() ? EFP : EFM);
    take(EFNM);
    if (KVT == "CV") take(EFLM);
    take(EFACM);
    if (g.HASB()) take(EFBCM);
    take(EFCCM);
    if (g.SECTORAL()) take(EFSPHI0D);
    take(EFZINCM);
    if (g.RECTANGULAR()) {
        take(EFXINCM);
        take(EFYINCM);
    } else {
        take(EFPHIPLANED);
    }
    take(EFNDIM);
    take(EFTIME);
    take(EFFC);
    take(EFF);
}

void SETFIELDS() {
    // m and n do not apply to TEM: shown inactive, as not applicable.
    const bool tem = TEMSELECTED();
    for (int16_t f : {EFM, EFNM})
        if (f != 0 && FINDEDITFIELD(f) > 0 && EDITFIELDGETSTATE(f) != (tem ? 1 : 2))
            EDITFIELDSETSTATE(f, tem ? 1 : 2);
    SETTEXT(EFM, tem ? MODENOTAPPLICABLE : MYISTR(M));
    SETTEXT(EFP, MYISTR(P));
    SETTEXT(EFNM, tem ? MODENOTAPPLICABLE : MYISTR(NM));
    SETTEXT(EFLM, MYISTR(LM));
    SETTEXT(EFNDIM, MYISTR(NDIM));
    SETTEXT(EFACM, MYSTR(ACM, 6, 10));
    SETTEXT(EFBCM, MYSTR(BCM, 6, 10));
    SETTEXT(EFCCM, MYSTR(CCM, 6, 10));
    SETTEXT(EFSPHI0D, MYSTR(SPHI0D, 6, 10));
    SETTEXT(EFXINCM, MYSTR(XINCM, 6, 10));
    SETTEXT(EFYINCM, MYSTR(YINCM, 6, 10));
    SETTEXT(EFZINCM, MYSTR(ZINCM, 6, 10));
    SETTEXT(EFPHIPLANED, MYSTR(PHIPLANED, 6, 10));
    SETTEXT(EFTIME, MYSTR(OMEGAT, 6, 8));
    SETTEXT(EFFC, FREQTEXT(FC));
    SETTEXT(EFF, FREQTEXT(F));
}

int16_t GETFIELDS(const int16_t& field) {
    const int16_t ok = LEAVEFIELD(field, GETEDITFIELD(field));
    SETFIELDS();
    return ok;
}

namespace {

// What CUTOFF derives from the mode and the dimensions. Cancel brings it back
// with the values it was derived from: the TEM button and every dimension or
// index left on the screen rerun CUTOFF, and Generate computes the fields
// from these values without running it again (an order and root of 0 left by
// TEM would reach the Bessel functions of a TE or TM mode).
struct DERIVEDMODE {
    float lpi, mpi, npi, betax, betay, betax2, betay2, betaz, betaz2, betac, betac2, lambdac, sm,
        xm, xmn;
    double xc;
};
DERIVEDMODE SDERIVED{};

}  // namespace

void SAVEPARMS() {
    SDERIVED = {LPI,    MPI,   NPI,    BETAX,   BETAY, BETAX2, BETAY2, BETAZ,
                BETAZ2, BETAC, BETAC2, LAMBDAC, SM,    XM,     XMN,    XC};
    SNM = NM;
    SP = P;
    SLM = LM;
    SAVEDM = M;
    SXINCM = XINCM;
    SYINCM = YINCM;
    SZINCM = ZINCM;
    SACM = ACM;
    SBCM = BCM;
    SCCM = CCM;
    SPHIPLANED = PHIPLANED;
    SSPHI0D = SPHI0D;
    STEMODE = TEMODE;
    STMMODE = TMMODE;
    STEMMODE = TEMMODE;
    SCUT1 = CUT1;
    SCUT2 = CUT2;
    SCUT3 = CUT3;
    SNDIM = NDIM;
    SOMEGAT = OMEGAT;
    SF = F;
    SFC = FC;
}

void RESTOREPARMS() {
    NM = SNM;
    P = SP;
    LM = SLM;
    M = SAVEDM;
    XINCM = SXINCM;
    YINCM = SYINCM;
    ZINCM = SZINCM;
    ACM = SACM;
    BCM = SBCM;
    CCM = SCCM;
    PHIPLANED = SPHIPLANED;
    SPHI0D = SSPHI0D;
    TEMODE = STEMODE;
    TMMODE = STMMODE;
    TEMMODE = STEMMODE;
    CUT1 = SCUT1;
    CUT2 = SCUT2;
    CUT3 = SCUT3;
    NDIM = SNDIM;
    OMEGAT = SOMEGAT;
    F = SF;
    FC = SFC;
    const DERIVEDMODE& d = SDERIVED;
    LPI = d.lpi;
    MPI = d.mpi;
    NPI = d.npi;
    BETAX = d.betax;
    BETAY = d.betay;
    BETAX2 = d.betax2;
    BETAY2 = d.betay2;
    BETAZ = d.betaz;
    BETAZ2 = d.betaz2;
    BETAC = d.betac;
    BETAC2 = d.betac2;
    LAMBDAC = d.lambdac;
    SM = d.sm;
    XM = d.xm;
    XMN = d.xmn;
    XC = d.xc;
}

void GETCPARMS() {
    if (EFF == 0) return;  // no layout for the current geometry
    SAVEPARMS();
    BUILDSCREEN();
    const int16_t last = EFF;
    int16_t current = 1;
    // With TEM in force m and n are not editable: the first field that is.
    if (EDITFIELDGETSTATE(current) != 2) current = NEXTFIELD(current, last, 1);
    bool done = false;
    while (!done) {
        if (EFXINCM) BUTTONSETSTATE(EFXINCM, CUT2);
        if (EFYINCM) BUTTONSETSTATE(EFYINCM, CUT3);
        if (EFZINCM) BUTTONSETSTATE(EFZINCM, CUT1);
        if (EFPHIPLANED) BUTTONSETSTATE(EFPHIPLANED, CUT2);
        GETEVENT(current);
        const int16_t kind = EVENT(0);
        if (kind == EVBUTTON) {
            const int16_t handle = EVENT(1);
            if (handle == PSOK) {
                // The mode may have become one that does not exist without an
                // index being typed (the structure switch of the main window
                // adds the l rule of a cavity): OK checks it as it stands.
                done = GETFIELDS(current) != 0 && CHKMODE(NM, M, P, LM) != 0;
                if (done) DRAWFIELD = 0;
            } else if (handle == PSCANCEL) {
                RESTOREPARMS();
                done = true;
            } else if (handle == PSDEFAULTS) {
                SETDEFAULTS();
                CUTOFF();
                PICTURE();
                SETFIELDS();
                SHOWMODETYPE();
            } else if (handle == PSTEMMODE && TEMEXISTS(CTYPE)) {
                if (SETMODETYPETO(MTTEM)) SETFIELDSKEEPING(current);
                SHOWMODETYPE();
                if (EDITFIELDGETSTATE(current) != 2) current = NEXTFIELD(current, last, 1);
            } else if (handle == PSTEMODE || handle == PSTMMODE) {
                // Refused like a typed index when the mode does not exist
                // with the new type; the buttons show the type in force.
                const float f = F;
                const bool wastem = TEMSELECTED();
                if (SETMODETYPE(handle == PSTEMODE ? -1 : 0)) {
                    // From TEM the m and n fields come back with their values.
                    if (wastem) SETFIELDSKEEPING(current);
                    // Only the frequencies are rewritten: the text being
                    // typed in the current field is not yet taken.
                    SETTEXT(EFFC, FREQTEXT(FC));
                    if (F != f) SETTEXT(EFF, FREQTEXT(F));
                }
                SHOWMODETYPE();
            } else if (ISPLANE(handle)) {
                CUT1 = CUT2 = CUT3 = 1;
                if (handle == EFXINCM || handle == EFPHIPLANED) CUT2 = 2;
                if (handle == EFYINCM) CUT3 = 2;
                if (handle == EFZINCM) CUT1 = 2;
                PICTURE();
            }
        } else if (kind == EVEDITFIELD) {
            const int16_t clicked = EVENT(2);
            GETFIELDS(current);
            if (EDITFIELDGETSTATE(clicked) == 2) current = clicked;
            PICTURE();
        } else if (kind == EVENTER) {
            GETFIELDS(current);
            PICTURE();
        } else if (kind == EVTAB || kind == EVSHIFTTAB) {
            GETFIELDS(current);
            current = NEXTFIELD(current, last, kind == EVTAB ? 1 : -1);
            PICTURE();
        } else if (kind == EVESCAPE) {
            RESTOREPARMS();
            done = true;
        }
    }
    CLOSEWINDOW();
}
