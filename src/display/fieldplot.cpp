#include "display/fieldplot.h"

#include <algorithm>
#include <cmath>

#include "display/boundary.h"
#include "display/frame.h"
#include "display/primitives.h"
#include "model/fields.h"
#include "model/numtext.h"
#include "model/problem.h"
#include "platform/framebuffer.h"
#include "plotgeom/levels.h"
#include "plotgeom/plotaxes.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "toolkit/fonts.h"

namespace {

// Puts DOTPATTERN back however the plot ends.
struct DotPatternGuard {
    uint16_t saved = DOTPATTERN;
    ~DotPatternGuard() { DOTPATTERN = saved; }
};

void draw_cells() {
    const CELLLEVELS cells;
    for (int j = 0; j <= NY - 1; ++j) {
        const float y = YIN + j * DY;
        for (int i = 0; i <= NX - 1; ++i) {
            int16_t level = 0;
            if (!cells.LEVEL(i, j, level)) continue;
            const float x = XIN + i * DX;
            MYFILLEDBOX(x, y, x + DX, y + DY, CONTOURCOLOR(level));
        }
    }
}

void draw_grid() {
    for (int k = 0; k <= NY - 1; ++k) {
        const float y = YIN + k * DY;
        DOTLINE(XIN, y, XIN + AX, y, GRIDCOLOR);
    }
    for (int k = 0; k <= NX - 1; ++k) {
        const float x = XIN + k * DX;
        DOTLINE(x, YIN, x, YIN + BY, GRIDCOLOR);
    }
}

void draw_arrows(const FIELDFRAME& fr) {
    if (PTYPE == 1) draw_grid();
    for (int j = 1; j <= NY - 1; ++j) {
        if (j % fr.SY != 0) continue;
        for (int i = 1; i <= NX - 1; ++i) {
            if (i % fr.SX != 0 || !node_in_grid(i, j) || PAINTQUAD(i, j) == 0) continue;
            const float ex = XCOMP(i, j), ey = YCOMP(i, j);
            NORMALSHAPE n;
            if (NORMALGEOMETRY(XIN + i * DX, YIN + j * DY, ex, ey, NCOMP(i, j), fr.L0, n)) {
                const int16_t c = PTYPE == 1 ? MAGCOLOR[MAGLEVEL(n.MAG)] : ARROWCOLOR;
                if (n.OUT) {
                    MYFILLEDCIRCS(n.X, n.Y, 0.0f, n.R, c);
                } else {
                    MYLINE(n.X - n.R, n.Y - n.R, n.X + n.R, n.Y + n.R, c);
                    MYLINE(n.X - n.R, n.Y + n.R, n.X + n.R, n.Y - n.R, c);
                }
                continue;
            }
            ARROWSHAPE a;
            if (!ARROWGEOMETRY(XIN + i * DX, YIN + j * DY, ex, ey, fr.L0, a)) continue;
            const int16_t c =
                PTYPE == 1 ? MAGCOLOR[MAGLEVEL(std::sqrt(ex * ex + ey * ey))] : ARROWCOLOR;
            MYLINE(a.X1, a.Y1, a.X2, a.Y2, c);
            MYLINE(a.X2, a.Y2, a.HX1, a.HY1, c);
            MYLINE(a.X2, a.Y2, a.HX2, a.HY2, c);
        }
    }
}

// "E ≈ 0 at this instant" (or H) across the middle of the plot, on a strip
// of the plot's background: the sign "≈" from the mathematics font, the
// rest in the font and effects in force; the font is loaded again afterwards.
void instantnote(bool magnetic) {
    const std::string nul(1, '\0');
    const std::string font = GETCURRENTFONT();
    const std::string head = std::string(magnetic ? "H" : "E") + " ", tail = " 0 at this instant";
    const int w1 = GETGTEXTLEN(head + nul), w3 = GETGTEXTLEN(tail + nul);
    FONTLOADED = LOADFONT("math8");
    const int w2 = GETGTEXTLEN(APPROXCHR + nul);
    FONTLOADED = LOADFONT(font.c_str());
    const int width = w1 + w2 + w3, height = FONTHEIGHT;
    const int left = (VIEWX1 + VIEWX2 - width) / 2, top = (VIEWY1 + VIEWY2 - height) / 2;
    pc::fill_box(left - 3, top - 2, left + width + 3, top + height + 1, FIELDVIEWCOLOR);
    DRAWTEXT(head + nul, static_cast<int16_t>(top), static_cast<int16_t>(left), CHARSPACE,
             NOTETEXTCOLOR);
    // The sign's two waves run together in a bold copy, so it is drawn plain.
    const int16_t bold = BOLD;
    BOLD = 0;
    FONTLOADED = LOADFONT("math8");
    DRAWTEXT(APPROXCHR + nul, static_cast<int16_t>(top), static_cast<int16_t>(left + w1), CHARSPACE,
             NOTETEXTCOLOR);
    FONTLOADED = LOADFONT(font.c_str());
    BOLD = bold;
    DRAWTEXT(tail + nul, static_cast<int16_t>(top), static_cast<int16_t>(left + w1 + w2), CHARSPACE,
             NOTETEXTCOLOR);
}

// A text on a strip of the plot's background, top-left pixel (col, row).
void backedtext(const std::string& text, int col, int row, int width) {
    pc::fill_box(col - 1, row, col + width, row + FONTHEIGHT - 1, FIELDVIEWCOLOR);
    DRAWTEXT(text + '\0', static_cast<int16_t>(row), static_cast<int16_t>(col), CHARSPACE,
             AXISCOLOUR);
}

// The scales along the bottom and the left edge of the plot (PLOTAXESOF), in
// the strips the frame leaves there (AXISROOM): ticks AXISTICKLEN pixels
// long inward from the edge, their numbers beside them on the plot's
// background, plain at spacing 1, and the
// names of the axes with the unit at the far end of each, "x cm" at the
// bottom right and "y cm" at the top left; a number that would run into a
// name, into another number or into the corner where the edges meet (the
// bottom edge's numbers take it) is left out, its tick stays.
void drawaxes() {
    const PLOTAXES axes = PLOTAXESOF();
    const int16_t bold = BOLD, shadow = SHADOW, raised = RAISED;
    const uint8_t spacing = CHARSPACE;
    BOLD = SHADOW = RAISED = 0;
    CHARSPACE = 1;
    const auto width = [](const std::string& s) { return GETGTEXTLEN(s + '\0') - CHARSPACE; };
    const int bottom = VIEWY2, left = VIEWX1;
    const int hrow = bottom - AXISTICKLEN - 1 - FONTHEIGHT;  // top row of the bottom numbers
    const std::string hname = axes.HNAME + " " + axes.UNIT, vname = axes.VNAME + " " + axes.UNIT;
    const int hnamecol = VIEWX2 - 2 - width(hname);
    const int vnamerow = VIEWY1 + 2;
    int lastright = left - 10;  // right end of the last bottom number drawn
    for (const AXISTICK& t : axes.H) {
        const int x = MAPX(t.AT);
        if (x < VIEWX1 || x > VIEWX2) continue;
        pc::line(x, bottom, x, bottom - AXISTICKLEN + 1, AXISCOLOUR);
        const int w = width(t.TEXT);
        const int col = std::max(x - w / 2, left + 1);
        if (col <= lastright + 2 || col + w >= hnamecol - 3) continue;
        backedtext(t.TEXT, col, hrow, w);
        lastright = col + w;
    }
    for (const AXISTICK& t : axes.V) {
        const int y = MAPY(t.AT);
        if (y < VIEWY1 || y > VIEWY2) continue;
        pc::line(left, y, left + AXISTICKLEN - 1, y, AXISCOLOUR);
        const int row = y - FONTHEIGHT / 2;
        if (row + FONTHEIGHT >= hrow - 1 || row <= vnamerow + FONTHEIGHT + 1) continue;
        backedtext(t.TEXT, left + AXISTICKLEN + 1, row, width(t.TEXT));
    }
    backedtext(hname, hnamecol, hrow, width(hname));
    backedtext(vname, left + AXISTICKLEN + 1, vnamerow, width(vname));
    BOLD = bold, SHADOW = shadow, RAISED = raised;
    CHARSPACE = spacing;
}

}  // namespace

bool FIELDNEARZERO(bool magnetic) {
    return INSTANTPEAK(!magnetic) < RMINMAG[10];
}

void CFL(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    const FIELDFRAME fr = FIELDFRAMEOF();
    MYVIEW(X1, Y1, X2, Y2);
    PANELFILL(1, X1, Y1, X2, Y2, FIELDVIEWCOLOR);
    MYWINDOW(fr.WX1, fr.WY1, fr.WX2, fr.WY2);
    DotPatternGuard guard;
    DOTPATTERN = 0x1111;
    ADDBOUNDARY();
    if (PTYPE == 2 || PTYPE == 3) draw_cells();
    if (PTYPE == 1 || PTYPE == 2) draw_arrows(fr);
    DRAWBOUNDARYLINES();
    drawaxes();
    if (FIELDNEARZERO(HFIELD != 0)) instantnote(HFIELD != 0);
}

std::string BARLABEL(int k) {
    if (k < 1 || k > 10) return std::string();
    if (CONTOUR == 2) {
        const std::string t = NUMTEXT(NORMBOUNDARY(11 - k), 2);
        return t[0] == ' ' ? t.substr(1) : t;
    }
    return NUMTEXT(MINMAGDB[11 - k]);
}

void BARCODE(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    MYVIEW(X1, Y1, X2, Y2);
    MYWINDOW(1, 0, 5, 13);
    const std::string nul(1, '\0');
    for (int k = 1; k <= 10; ++k) {
        MYFILLEDBOX(3, k, 5, k + 1, CONTOURCOLOR(static_cast<int16_t>(11 - k)));
        MYBOX(3, k, 5, k + 1, TEXTCOLOR);
        if (k >= 2) {
            // Level with the boundary, its first character centred on x = 1,
            // as MYPRINT puts it; but a bold copy would then stand against
            // the electric plot's frame, so a label reaches at most
            // BARTITLEOVERHANG pixels left of the legend.
            const int lead = (BOLD || RAISED) ? 1 : 0;
            const int col = std::max<int>(MAPX(1) - AVEWIDTH / 2, VIEWX1 - BARTITLEOVERHANG + lead);
            DRAWTEXT(BARLABEL(k) + nul, static_cast<int16_t>(MAPY(k) - FONTHEIGHT / 2),
                     static_cast<int16_t>(col), CHARSPACE, TEXTCOLOR);
        }
    }
    BARTITLE((CONTOUR == 2 ? "normal" : "dB pk") + nul);
}

void BARTITLE(const std::string& title) {
    // The legend stands in the narrow gap between the two field plots. At
    // the main window's spacing the bold title is wider than that gap and ran
    // onto the magnetic plot's frame, so the title takes the first of these
    // forms that fits: the current effects at the current spacing or less
    // (while at least one blank column stays between the glyphs: a bold copy
    // fills one column of the spacing), then plain text at spacing down to 1,
    // and, should none fit, plain text without spacing. A title that fits
    // inside the legend starts at its left edge, under which the labels are
    // centred; a wider one is centred on the legend and may reach
    // BARTITLEOVERHANG pixels beyond either side.
    const uint8_t spacing = CHARSPACE;
    const int16_t bold = BOLD, shadow = SHADOW, raised = RAISED;
    const int room = VIEWX2 - VIEWX1 + 1;
    struct Form {
        int spacing = 0;
        bool plain = true;  // drawn without bold, shadow and raised copies
        int lead = 0;       // pixels left of the pen: a bold or raised copy
        int width = 0;      // leftmost to rightmost pixel
    };
    const auto measure = [&](int s, bool plain) {
        Form f;
        f.spacing = s;
        f.plain = plain;
        const int trail = !plain && (shadow || raised) ? 1 : 0;  // a copy one pixel right
        f.lead = !plain && (bold || raised) ? 1 : 0;
        CHARSPACE = static_cast<uint8_t>(s);
        f.width = GETGTEXTLEN(title) - s + f.lead + trail;  // no spacing after the last glyph
        CHARSPACE = spacing;
        return f;
    };
    Form form = measure(0, true);
    bool found = false;
    for (const bool plain : {false, true})
        for (int s = spacing; s >= 1 && !found; --s) {
            const Form f = measure(s, plain);
            if (s - f.lead >= 1 && f.width <= room + 2 * BARTITLEOVERHANG) {
                form = f;
                found = true;
            }
        }
    const int left = form.width <= room
                         ? VIEWX1
                         : VIEWX1 + static_cast<int>(std::floor((room - form.width) / 2.0));
    if (form.plain) BOLD = SHADOW = RAISED = 0;
    DRAWTEXT(title, static_cast<int16_t>(MAPY(12) - FONTHEIGHT / 2),
             static_cast<int16_t>(left + form.lead), static_cast<int16_t>(form.spacing), TEXTCOLOR);
    BOLD = bold;
    SHADOW = shadow;
    RAISED = raised;
}
