// The dispersion diagram screen and its page.
#include "shell/dispersionscreen.h"

#include "dialogs/dlgparts.h"
#include "display/frame.h"
#include "display/modechart.h"
#include "model/geometries.h"
#include "model/modelist.h"
#include "model/problem.h"
#include "platform/framebuffer.h"
#include "postscript/prmodes.h"
#include "records/prefs.h"
#include "shell/help.h"
#include "shell/mainwin.h"
#include "toolkit/tavik.h"

namespace {

// Appends the NUL that every text this file passes to WINDOWPRINT ends in.
std::string Z(const std::string& s) {
    return s + '\0';
}

// Repaints the line only when its text differs from the last one painted, so moving the pointer
// without changing the text does not flicker. The remembered text is static and outlives the
// window: a newly opened screen must pass force, or an equal text from the previous visit would
// leave its line unpainted.
void showreadout(const DISPDESC& d, int16_t row, int16_t col, bool force = false) {
    static std::string shown;
    const std::string text = DDREADOUTAT(d, row, col);
    if (text == shown && !force) return;
    shown = text;
    MOUSEHIDE();
    // In the screen's font: a button pressed leaves its own behind, whose
    // height would reach into the buttons below the line.
    DUB8();
    // The whole strip is cleared first, so a shorter text leaves no tail of a longer one and an
    // empty text simply blanks the line. The strip starts at 390 and the buttons at 402, which
    // leaves room for a font of at most 12 rows.
    pc::fill_box(CLIENTLEFT() + DDLEFT, ORIGINROW() + DDREADOUTROW, CLIENTLEFT() + DDRIGHT,
                 ORIGINROW() + DDREADOUTROW + FONTHEIGHT - 1, BACKCOLOR);
    if (!text.empty()) WINDOWPRINT(DDREADOUTROW, DDLEFT, Z(text), TEXTCOLOR, 0);
    MOUSESHOW();
}

}  // namespace

std::string DDREADOUTAT(const DISPDESC& d, int16_t row, int16_t col) {
    const int x = col - CLIENTLEFT(), y = row - ORIGINROW();
    if (x < DDLEFT || x > DDRIGHT || y < DDTOP || y > DDBOTTOM) return {};
    // The diagram's mapping, inverted; the frame is put back.
    const int16_t vx1 = VIEWX1, vy1 = VIEWY1, vx2 = VIEWX2, vy2 = VIEWY2;
    const double xo = WINXO, yo = WINYO, xs = WINXS, ys = WINYS;
    // Must name the same rectangle and chart limits as the DRAWMODECHART call in DISPERSIONSCREEN,
    // or the readout would drift away from the curves.
    MYVIEW(DDLEFT, DDTOP, DDRIGHT, DDBOTTOM);
    MYWINDOW(d.CHART.WX1, d.CHART.WY1, d.CHART.WX2, d.CHART.WY2);
    // At column VIEWX1 this gives WINXO exactly; rows are likewise counted from the bottom edge
    // VIEWY2, where wy is WINYO.
    const double wx = WINXO + (col - VIEWX1) / WINXS;
    const double wy = WINYO + (row - VIEWY2) / WINYS;
    VIEWX1 = vx1, VIEWY1 = vy1, VIEWX2 = vx2, VIEWY2 = vy2;
    WINXO = xo, WINYO = yo, WINXS = xs, WINYS = ys;
    return DISPREADOUT(d, wx, wy);
}

int16_t DISPERSIONSCREEN() {
    if (!CURRENTGEOMETRY().OFFERED) return 0;
    DDLAST = DISPERSIONLINES(CHARTMODES(), F);
    const DISPDESC& d = DDLAST;
    OPENSCREENWINDOW("Dispersion diagram", HELPDISPERSION);
    CHARSPACE = 2;
    DLGPUSHBUTTON(DDCLOSEBUTTON, "Close", DDBUTTONROW, 260, DDBUTTONROW + 20, 340, "dub10", ACTIVE,
                  BUTTONTEXT);
    DLGPUSHBUTTON(DDHELPBUTTON, "Help", DDBUTTONROW, 346, DDBUTTONROW + 20, 426, "dub10", ACTIVE,
                  BUTTONTEXT);
    DUB8();
    DRAWMODECHART(d.CHART, DDLEFT, DDTOP, DDRIGHT, DDBOTTOM);
    MOUSESHOW();

    // The destructor ends the pointer watch on every way out, an exception from the event loop
    // included.
    struct PointerWatch {
        ~PointerWatch() { POINTERWINDOW = 0; }
    } watch;
    POINTERWINDOW = CURWINDOW;
    POINTERROW = MOUSEROW;
    POINTERCOL = MOUSECOL;
    showreadout(d, POINTERROW, POINTERCOL, true);
    bool done = false;
    while (!done) {
        GETEVENT(0);
        const int16_t kind = EVENT(0);
        showreadout(d, MOUSEROW, MOUSECOL);
        if (kind == EVENTER || kind == EVESCAPE || (kind == EVBUTTON && EVENT(1) == DDCLOSEBUTTON))
            done = true;
        else if (kind == EVBUTTON && EVENT(1) == DDHELPBUTTON)
            SHOWWINDOWHELP();
    }
    CLOSEWINDOW();
    return 0;
}

// Computed afresh from the current structure and F, so it neither needs the screen to have run nor
// changes DDLAST.
bool PRINTDISPERSIONPAGE() {
    return PRINTDISPERSION(DISPERSIONLINES(CHARTMODES(), F).CHART);
}

std::string DISPERSIONCSVTEXT() {
    return DISPERSIONCSV(DISPERSIONLINES(CHARTMODES(), F), DDCSVROWS);
}
