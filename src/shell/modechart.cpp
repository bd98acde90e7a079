// The mode chart screen and its printed page.
#include "shell/modechart.h"

#include <algorithm>

#include "dialogs/dlgparts.h"
#include "dialogs/filedlg.h"
#include "display/modechart.h"
#include "model/freq.h"
#include "model/geometries.h"
#include "model/params.h"
#include "platform/display.h"
#include "postscript/prmodes.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "shell/mainwin.h"
#include "shell/validate.h"
#include "toolkit/tavik.h"

namespace {

// Adding the char '\0' makes the NUL count in the string's size, so Z("*") has size 2; the literal
// "\0" would add nothing.
std::string Z(const std::string& s) {
    return s + '\0';
}

// A frequency in the engineering notation, without its sign blank.
std::string FREQTEXT(float v) {
    std::string t;
    GETUNITS(t, v);
    // The empty test comes first, so t[0] is read only when there is a character. Just one leading
    // blank is dropped; any other first character stays.
    return t.empty() || t[0] != ' ' ? t : t.substr(1);
}

// Columns of the row texts, window-relative.
constexpr int16_t COLNAME = 24, COLINDICES = 74, COLFREQ = 250, COLPROP = 390, COLDEGEN = 490;

// State of one run of the screen. Both indexes count through the whole of `rows`, not from the top
// of a page, so they stay valid when the page changes.
struct Screen {
    std::vector<MODEROW> rows;
    int16_t page = 0;
    int selected = -1;  // index into rows, -1 none
    int current = -1;   // the row of the mode in force
};

// Division rounded up: MCROWS rows make 1 page, MCROWS + 1 make 2. An empty list gives 0 pages,
// which leaves both paging buttons inactive.
int16_t pages(const Screen& s) {
    return static_cast<int16_t>((static_cast<int>(s.rows.size()) + MCROWS - 1) / MCROWS);
}

// Repaints the whole page from `s` and sets the row and paging buttons to match it. It needs the
// buttons that build makes, and runs again after each change of page or selection.
void drawlist(const Screen& s) {
    MOUSEHIDE();
    // Filling the box first wipes the old rows and the old highlight, so nothing has to be erased
    // row by row.
    FILLEDTHREEDBOX(1, MCLISTTOP, MCLISTLEFT, MCLISTBOTTOM, MCLISTRIGHT, TEXTBACK);
    DUB8();
    int k = 0;
    for (int index = s.page * MCROWS; index < static_cast<int>(s.rows.size()) && k < MCROWS;
         ++index, ++k) {
        const int16_t top = static_cast<int16_t>(MCLISTTOP + k * MCROWHEIGHT);
        // Half of the height left over goes above the text, which centres it in its row.
        const int16_t row = static_cast<int16_t>(top + (MCROWHEIGHT - FONTHEIGHT) / 2);
        int16_t ink = TEXTCOLOR;
        if (index == s.selected) {
            // The highlight has to be painted before the texts below, or it would cover them.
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
        if (!t.DEGENERACY.empty()) WINDOWPRINT(row, COLDEGEN, Z(t.DEGENERACY), ink, 0);
        BUTTONSETSTATE(static_cast<int16_t>(MCFIRSTROW + k), ACTIVE);
    }
    // On a short last page the cells below the final row are switched off; k already holds the
    // number of rows drawn.
    for (int j = k; j < MCROWS; ++j)
        BUTTONSETSTATE(static_cast<int16_t>(MCFIRSTROW + j), NOTACTIVE);
    BUTTONSETSTATE(MCBACKBUTTON, s.page > 0 ? ACTIVE : NOTACTIVE);
    BUTTONSETSTATE(MCFORWARDBUTTON, s.page + 1 < pages(s) ? ACTIVE : NOTACTIVE);
    MOUSESHOW();
}

// The window comes first because the headings and buttons go into it. The list comes last, since
// drawlist sets the states of buttons made here.
void build(Screen& s) {
    MOUSEHIDE();
    BOLD = -1;
    CHARSPACE = 3;
    DUB10();
    DLGWINDOW(WINDOWNEXT(), 8, 8, 469, 631, Z("Mode chart"), 0);
    CHARSPACE = 2;
    DUB8();
    const bool wg = KVT != "CV";
    WINDOWPRINT(4, COLNAME, Z("mode"), TEXTCOLOR, 0);
    WINDOWPRINT(4, COLINDICES, Z("indices"), TEXTCOLOR, 0);
    WINDOWPRINT(4, COLFREQ, Z(wg ? "cutoff freq." : "resonant freq."), TEXTCOLOR, 0);
    if (wg) WINDOWPRINT(4, COLPROP, Z("at " + FREQTEXT(F) + "Hz"), TEXTCOLOR, 0);
    // One area button per list row: the file dialog's cells in one column.
    MAKELISTAREA(MCLISTTOP, MCLISTLEFT, MCLISTBOTTOM, MCLISTRIGHT, MCFIRSTROW, MCROWS, 1);
    // Both paging buttons start inactive; drawlist, at the end of build, turns on those that lead
    // to a page.
    DLGPUSHBUTTON(MCBACKBUTTON, "<<----", MCBUTTONROW, 24, MCBUTTONROW + 20, 74, "dub8b", NOTACTIVE,
                  TEXTCOLOR);
    DLGPUSHBUTTON(MCFORWARDBUTTON, "---->>", MCBUTTONROW, 530, MCBUTTONROW + 20, 580, "dub8b",
                  NOTACTIVE, TEXTCOLOR);
    DLGPUSHBUTTON(MCOKBUTTON, "OK", MCBUTTONROW, 300, MCBUTTONROW + 20, 380, "dub10", ACTIVE,
                  BUTTONTEXT);
    DLGPUSHBUTTON(MCCANCELBUTTON, "Cancel", MCBUTTONROW, 386, MCBUTTONROW + 20, 466, "dub10",
                  ACTIVE, BUTTONTEXT);
    DUB8();
    DRAWMODECHART(MODECHARTLINES(s.rows, F, wg), 10, MCCHARTTOP, 600, MCCHARTBOTTOM);
    drawlist(s);
}

}  // namespace

// Turns one mode into the texts shared by the screen's list and the printed page. A mark that does
// not apply stays empty, and callers test for that.
MCROWTEXT MODEROWTEXT(const MODEROW& r) {
    MCROWTEXT t;
    t.NAME = MODETYPENAME(r.type);
    t.INDICES = MODEINDEXLEGEND(r);
    // A cutoff of 0 (TEM) is no picohertz value.
    t.FREQ = r.fc > 0.0f ? FREQTEXT(r.fc) + "Hz" : "0 Hz";
    if (KVT != "CV") t.PROPAGATION = r.propagates ? "propagates" : "cut off";
    if (r.degenerate) t.DEGENERACY = "degenerate";
    return t;
}

// Returns -1 when a chosen row was put in force, and 0 when nothing changed.
int16_t MODECHART() {
    // Only a chosen geometry has modes (the menu entry needs one too).
    if (!CURRENTGEOMETRY().OFFERED) return 0;
    Screen s;
    s.rows = MODELIST();
    MCLASTROWS = s.rows;
    const MODEROW now = CURRENTMODEROW();
    for (size_t i = 0; i < s.rows.size(); ++i) {
        const MODEROW& r = s.rows[i];
        // A TEM row matches by type alone, whatever its indices; l counts only for cavities. With
        // no match `current` stays -1 and no star is drawn.
        const bool same = r.type == now.type &&
                          (r.type == MTTEM || (r.m == now.m && r.p == now.p && r.n == now.n)) &&
                          (KVT != "CV" || r.l == now.l);
        if (same) s.current = static_cast<int>(i);
    }
    // The list opens at its first page, as the file dialog's; the mode in
    // force is marked with a star wherever it stands.
    build(s);

    int16_t result = 0;
    bool done = false;
    while (!done) {
        GETEVENT(0);
        const int16_t kind = EVENT(0);
        const auto accept = [&] {
            if (s.selected < 0) {
                done = true;  // nothing chosen: nothing changes
            } else if (SETMODEROW(s.rows[static_cast<size_t>(s.selected)])) {
                result = -1;
                done = true;
            }
        };
        if (kind == EVENTER) {
            accept();  // Enter takes the row as OK does, as in the file dialog
        } else if (kind == EVBUTTON) {
            const int16_t b = EVENT(1);
            if (b == MCOKBUTTON) {
                accept();
            } else if (b == MCCANCELBUTTON) {
                done = true;
            } else if (b == MCBACKBUTTON) {
                if (s.page > 0) --s.page;
                drawlist(s);
            } else if (b == MCFORWARDBUTTON) {
                if (s.page + 1 < pages(s)) ++s.page;
                drawlist(s);
            } else if (b >= MCFIRSTROW && b < MCFIRSTROW + MCROWS) {
                // Turns the cell on the page into an index into all rows: the fourth cell of the
                // second page gives MCROWS + 3.
                const int index = s.page * MCROWS + (b - MCFIRSTROW);
                if (index < static_cast<int>(s.rows.size())) {
                    // A click only marks the row; the mode changes on OK or Enter. The mark
                    // survives paging, so OK also takes a row that is out of view.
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

bool PRINTMODECHARTPAGE() {
    const std::vector<MODEROW> rows = MODELIST();
    std::vector<PRMODELINE> lines;
    for (const auto& r : rows) {
        const MCROWTEXT t = MODEROWTEXT(r);
        PRMODELINE l;
        l.NAME = MODESHORTNAME(r);
        l.FREQ = t.FREQ;
        l.MARKS = t.PROPAGATION.empty() ? std::string() : r.propagates ? "prop." : "cut off";
        // The comma is added only after an earlier mark: a degenerate waveguide mode can read
        // "prop., degen.", a degenerate cavity mode just "degen.".
        if (r.degenerate) l.MARKS += l.MARKS.empty() ? "degen." : ", degen.";
        lines.push_back(l);
    }
    return PRINTMODECHART(MODECHARTLINES(rows, F, KVT != "CV"), lines);
}
