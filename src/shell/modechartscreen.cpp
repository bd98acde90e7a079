// The mode chart screen and its printed page.
#include "shell/modechartscreen.h"

#include <algorithm>
#include <cmath>

#include "dialogs/dlgparts.h"
#include "dialogs/filedlg.h"
#include "display/frame.h"
#include "display/modechart.h"
#include "model/freq.h"
#include "model/geometries.h"
#include "model/problem.h"
#include "platform/framebuffer.h"
#include "postscript/prmodes.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "shell/filling.h"
#include "shell/help.h"
#include "shell/mainwin.h"
#include "shell/validate.h"
#include "toolkit/tavik.h"

namespace {

std::string Z(const std::string& s) {
    return s + '\0';
}

// A frequency in the engineering notation, without its sign blank.
std::string FREQTEXT(float v) {
    std::string t;
    GETUNITS(t, v);
    return t.empty() || t[0] != ' ' ? t : t.substr(1);
}

// Columns of the row texts, window-relative.
constexpr int16_t COLNAME = 24, COLINDICES = 74, COLFREQ = 250, COLPROP = 340, COLLOSS = 414,
                  COLDEGEN = 504;

struct Screen {
    MODESPECTRUM modes;
    std::vector<MODEROW> rows;
    CHARTDESC chart;
    int16_t page = 0;
    int selected = -1;  // index into rows, -1 none
    int current = -1;   // the row of the mode in force
};

int16_t pages(const Screen& s) {
    return static_cast<int16_t>((static_cast<int>(s.rows.size()) + MCROWS - 1) / MCROWS);
}

void drawlist(const Screen& s) {
    MOUSEHIDE();
    FILLEDTHREEDBOX(1, MCLISTTOP, MCLISTLEFT, MCLISTBOTTOM, MCLISTRIGHT, TEXTBACK);
    DUB8();
    int k = 0;
    for (int index = s.page * MCROWS; index < static_cast<int>(s.rows.size()) && k < MCROWS;
         ++index, ++k) {
        const int16_t top = static_cast<int16_t>(MCLISTTOP + k * MCROWHEIGHT);
        const int16_t row = static_cast<int16_t>(top + (MCROWHEIGHT - FONTHEIGHT) / 2);
        int16_t ink = TEXTCOLOR;
        if (index == s.selected) {
            FILLEDTHREEDBOX(0, static_cast<int16_t>(top + 1), static_cast<int16_t>(MCLISTLEFT + 2),
                            static_cast<int16_t>(top + MCROWHEIGHT - 1),
                            static_cast<int16_t>(MCLISTRIGHT - 2), SELCOLOR);
            ink = BUTTONTEXT;
        }
        const MCROWTEXT t = MODEROWTEXT(s.rows[static_cast<size_t>(index)]);
        if (index == s.current) WINDOWPRINT(row, 14, Z("*"), ink, 0);
        WINDOWPRINT(row, COLNAME, Z(t.NAME), ink, 0);
        WINDOWPRINT(row, COLINDICES, Z(t.INDICES), ink, 0);
        WINDOWPRINT(row, COLFREQ, Z(t.FREQ), ink, 0);
        if (!t.PROPAGATION.empty()) WINDOWPRINT(row, COLPROP, Z(t.PROPAGATION), ink, 0);
        if (!t.LOSS.empty()) WINDOWPRINT(row, COLLOSS, Z(t.LOSS), ink, 0);
        if (!t.DEGENERACY.empty()) WINDOWPRINT(row, COLDEGEN, Z(t.DEGENERACY), ink, 0);
        BUTTONSETSTATE(static_cast<int16_t>(MCFIRSTROW + k), ACTIVE);
    }
    for (int j = k; j < MCROWS; ++j)
        BUTTONSETSTATE(static_cast<int16_t>(MCFIRSTROW + j), NOTACTIVE);
    BUTTONSETSTATE(MCBACKBUTTON, s.page > 0 ? ACTIVE : NOTACTIVE);
    BUTTONSETSTATE(MCFORWARDBUTTON, s.page + 1 < pages(s) ? ACTIVE : NOTACTIVE);
    MOUSESHOW();
}

void build(Screen& s) {
    OPENSCREENWINDOW("Mode chart", HELPMODECHART);
    CHARSPACE = 2;
    DUB8();
    const bool wg = KVT != "CV";
    WINDOWPRINT(4, COLNAME, Z("mode"), TEXTCOLOR, 0);
    WINDOWPRINT(4, COLINDICES, Z("indices"), TEXTCOLOR, 0);
    WINDOWPRINT(4, COLFREQ, Z(wg ? "cutoff freq." : "resonant freq."), TEXTCOLOR, 0);
    if (wg) WINDOWPRINT(4, COLPROP, Z("at " + FREQTEXT(F) + "Hz"), TEXTCOLOR, 0);
    // One area button per list row: the file dialog's cells in one column.
    MAKELISTAREA(MCLISTTOP, MCLISTLEFT, MCLISTBOTTOM, MCLISTRIGHT, MCFIRSTROW, MCROWS, 1);
    DLGPUSHBUTTON(MCBACKBUTTON, "<<----", MCBUTTONROW, 24, MCBUTTONROW + 20, 74, "dub8b", NOTACTIVE,
                  TEXTCOLOR);
    DLGPUSHBUTTON(MCFORWARDBUTTON, "---->>", MCBUTTONROW, 530, MCBUTTONROW + 20, 580, "dub8b",
                  NOTACTIVE, TEXTCOLOR);
    DLGPUSHBUTTON(MCHELPBUTTON, "Help", MCBUTTONROW, 214, MCBUTTONROW + 20, 294, "dub10", ACTIVE,
                  BUTTONTEXT);
    DLGPUSHBUTTON(MCOKBUTTON, "OK", MCBUTTONROW, 300, MCBUTTONROW + 20, 380, "dub10", ACTIVE,
                  BUTTONTEXT);
    DLGPUSHBUTTON(MCCANCELBUTTON, "Cancel", MCBUTTONROW, 386, MCBUTTONROW + 20, 466, "dub10",
                  ACTIVE, BUTTONTEXT);
    DUB8();
    DRAWMODECHART(s.chart, MCCHARTLEFT, MCCHARTTOP, MCCHARTRIGHT, MCCHARTBOTTOM);
    drawlist(s);
    // Hidden while the screen was built: the pointer names the lines.
    MOUSESHOW();
}

// The readout under the chart: the mode(s) whose line the pointer is over.
void showreadout(const Screen& s, int16_t row, int16_t col, bool force = false) {
    static std::string shown;
    const std::string text = MCREADOUTAT(s.chart, s.rows, row, col);
    if (text == shown && !force) return;
    shown = text;
    MOUSEHIDE();
    // In the screen's font, whichever button was pressed last.
    DUB8();
    pc::fill_box(CLIENTLEFT() + MCCHARTLEFT, ORIGINROW() + MCREADOUTROW,
                 CLIENTLEFT() + MCCHARTRIGHT, ORIGINROW() + MCREADOUTROW + FONTHEIGHT - 1,
                 BACKCOLOR);
    if (!text.empty()) WINDOWPRINT(MCREADOUTROW, MCCHARTLEFT, Z(text), TEXTCOLOR, 0);
    MOUSESHOW();
}

// Moves the chosen row to `index` (clamped to the list), the page with it.
void choose(Screen& s, int index) {
    if (s.rows.empty()) return;
    index = std::max(0, std::min(index, static_cast<int>(s.rows.size()) - 1));
    s.selected = index;
    s.page = static_cast<int16_t>(index / MCROWS);
    drawlist(s);
}

}  // namespace

MCROWTEXT MODEROWTEXT(const MODEROW& r) {
    MCROWTEXT t;
    t.NAME = MODETYPENAME(r.type);
    t.INDICES = MODEINDEXLEGEND(r);
    // A cutoff of 0 (TEM) is no picohertz value.
    t.FREQ = r.fc > 0.0f ? FREQTEXT(r.fc) + "Hz" : "0 Hz";
    if (KVT != "CV") t.PROPAGATION = r.propagates ? "propagates" : "cut off";
    t.LOSS = MODELOSSTEXT(r);
    if (r.degenerate) t.DEGENERACY = "degenerate";
    return t;
}

std::string MCREADOUTAT(const CHARTDESC& d, const std::vector<MODEROW>& rows, int16_t row,
                        int16_t col) {
    const int x = col - CLIENTLEFT(), y = row - ORIGINROW();
    if (x < MCCHARTLEFT || x > MCCHARTRIGHT || y < MCCHARTTOP || y > MCCHARTBOTTOM) return {};
    // The columns of the lines as the chart drew them; the frame is put back.
    const int16_t vx1 = VIEWX1, vy1 = VIEWY1, vx2 = VIEWX2, vy2 = VIEWY2;
    const double xo = WINXO, yo = WINYO, xs = WINXS, ys = WINYS;
    MYVIEW(MCCHARTLEFT, MCCHARTTOP, MCCHARTRIGHT, MCCHARTBOTTOM);
    MYWINDOW(d.WX1, d.WY1, d.WX2, d.WY2);
    std::vector<int> columns;
    for (const MODEROW& r : rows) columns.push_back(MAPX(r.fc));
    VIEWX1 = vx1, VIEWY1 = vy1, VIEWX2 = vx2, VIEWY2 = vy2;
    WINXO = xo, WINYO = yo, WINXS = xs, WINYS = ys;
    // The nearest line within two pixels, and every mode drawn on it.
    int best = 3;
    for (int c : columns) best = std::min(best, std::abs(c - col));
    if (best > 2) return {};
    std::string names;
    float at = -1.0f;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (std::abs(columns[k] - col) != best) continue;
        if (at < 0.0f) at = rows[k].fc;
        if (std::fabs(rows[k].fc - at) > DEGENERACYTOL * std::fabs(at)) continue;
        names += (names.empty() ? "" : ", ") + MODESHORTNAME(rows[k]);
    }
    return names + ": " + (at > 0.0f ? FREQTEXT(at) + "Hz" : "0 Hz");
}

int16_t MODECHART() {
    // Only a chosen geometry has modes (the menu entry needs one too).
    if (!CURRENTGEOMETRY().OFFERED) return 0;
    Screen s;
    s.modes = CHARTMODES();
    s.rows = s.modes.ROWS;
    s.chart = MODECHARTLINES(s.modes, F, KVT != "CV");
    MCLASTROWS = s.rows;
    MCLASTCEILING = s.modes.CEILING;
    const MODEROW now = CURRENTMODEROW();
    for (size_t i = 0; i < s.rows.size(); ++i) {
        const MODEROW& r = s.rows[i];
        const bool same = r.type == now.type &&
                          (r.type == MTTEM || (r.m == now.m && r.p == now.p && r.n == now.n)) &&
                          (KVT != "CV" || r.l == now.l);
        if (same) s.current = static_cast<int>(i);
    }
    // The list opens at its first page, as the file dialog's; the mode in
    // force is marked with a star wherever it stands.
    build(s);
    // The pointer over a line names its modes, while this loop runs.
    struct PointerWatch {
        ~PointerWatch() { POINTERWINDOW = 0; }
    } watch;
    POINTERWINDOW = CURWINDOW;
    POINTERROW = MOUSEROW;
    POINTERCOL = MOUSECOL;
    showreadout(s, POINTERROW, POINTERCOL, true);

    int16_t result = 0;
    bool done = false;
    while (!done) {
        GETEVENT(0);
        const int16_t kind = EVENT(0);
        showreadout(s, MOUSEROW, MOUSECOL);
        const auto accept = [&] {
            if (s.selected < 0) {
                done = true;  // nothing chosen: nothing changes
            } else if (CHARTMODEROW(s.rows[static_cast<size_t>(s.selected)])) {
                result = -1;
                done = true;
            }
        };
        const int last = static_cast<int>(s.rows.size()) - 1;
        if (kind == KEYDOWNARROW) {
            choose(s, s.selected < 0 ? s.page * MCROWS : s.selected + 1);
        } else if (kind == KEYUPARROW) {
            choose(s, s.selected < 0 ? s.page * MCROWS : s.selected - 1);
        } else if (kind == KEYPAGEDOWN) {
            choose(s, s.selected < 0 ? (s.page + 1) * MCROWS : s.selected + MCROWS);
        } else if (kind == KEYPAGEUP) {
            choose(s, s.selected < 0 ? (s.page - 1) * MCROWS : s.selected - MCROWS);
        } else if (kind == KEYHOME) {
            choose(s, 0);
        } else if (kind == KEYEND) {
            choose(s, last);
        } else if (kind == EVENTER) {
            accept();  // Enter takes the row as OK does, as in the file dialog
        } else if (kind == EVBUTTON) {
            const int16_t b = EVENT(1);
            if (b == MCOKBUTTON) {
                accept();
            } else if (b == MCCANCELBUTTON) {
                done = true;
            } else if (b == MCHELPBUTTON) {
                SHOWWINDOWHELP();
            } else if (b == MCBACKBUTTON) {
                if (s.page > 0) --s.page;
                drawlist(s);
            } else if (b == MCFORWARDBUTTON) {
                if (s.page + 1 < pages(s)) ++s.page;
                drawlist(s);
            } else if (b >= MCFIRSTROW && b < MCFIRSTROW + MCROWS) {
                const int index = s.page * MCROWS + (b - MCFIRSTROW);
                if (index < static_cast<int>(s.rows.size())) {
                    s.selected = index;
                    drawlist(s);
                }
            }
        } else if (kind == EVESCAPE) {
            done = true;
        }
    }
    CLOSEWINDOW();
    return result;
}

int16_t CHARTMODEROW(const MODEROW& row) {
    const float f = F;
    if (!SETMODEROW(row)) return 0;
    if (KVT == "CV") return -1;  // a cavity follows its resonance, as elsewhere
    // The chart answers which modes exist at this frequency: a mode that
    // propagates at it keeps it.
    if (f > FC && PRINTEDVALUE(f) > PRINTEDVALUE(FC)) {
        F = f;
        return -1;
    }
    SHOWMSG({MODESHORTNAME(row) + " is cut off at " + FREQTEXT(f) + "Hz:",
             "the operating frequency is now 1.1 fc = " + FREQTEXT(F) + "Hz"});
    return -1;
}

bool PRINTMODECHARTPAGE() {
    const MODESPECTRUM modes = CHARTMODES();
    const std::vector<MODEROW>& rows = modes.ROWS;
    std::vector<PRMODELINE> lines;
    for (const auto& r : rows) {
        const MCROWTEXT t = MODEROWTEXT(r);
        PRMODELINE l;
        l.NAME = MODESHORTNAME(r);
        l.FREQ = t.FREQ;
        l.MARKS = t.PROPAGATION.empty() ? std::string() : r.propagates ? "prop." : "cut off";
        if (!t.LOSS.empty()) l.MARKS += (l.MARKS.empty() ? "" : ", ") + t.LOSS;
        if (r.degenerate) l.MARKS += l.MARKS.empty() ? "degen." : ", degen.";
        lines.push_back(l);
    }
    return PRINTMODECHART(MODECHARTLINES(modes, F, KVT != "CV"), lines);
}
