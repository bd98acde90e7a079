#include "postscript/prpage.h"

#include <cmath>
#include <vector>

#include "model/fields.h"
#include "model/numtext.h"
#include "model/problem.h"
#include "plotgeom/boundarylines.h"
#include "plotgeom/fieldgeom.h"
#include "plotgeom/levels.h"
#include "plotgeom/plotaxes.h"
#include "postscript/prgraph.h"
#include "records/loop.h"
#include "records/prefs.h"

namespace {

// Colour of contour level k on paper: its screen colour's register, or in
// grey output the level number itself, which MYCOLOR turns into the grey
// k/11. The ordered scale is printed in the screen's own colours of its
// registers, which keep its order of lightness.
int16_t levelcolour(int16_t k) {
    if (ISCOLOR == 0) return k;
    return SCALE == 2 ? SCREENINK(MAGCOLOR[k]) : MAGCOLOR[k];
}
// The same for a level of the contour choice (the normal component's
// levels have colours of their own).
int16_t cellcolour(int16_t k) {
    if (CONTOUR != 2) return levelcolour(k);
    return ISCOLOR != 0 ? NORMCOLOR[k] : k;
}

// The dot (a filled twelve-sided disc) or the cross of a field through the plane.
void normalmark(const NORMALSHAPE& n, int16_t c) {
    if (n.OUT) {
        float xs[12], ys[12];
        for (int k = 0; k < 12; ++k) {
            const double t = k * 3.141592653589793 / 6.0;
            xs[k] = static_cast<float>(n.X + n.R * std::cos(t));
            ys[k] = static_cast<float>(n.Y + n.R * std::sin(t));
        }
        PRFILLEDPOLYGON(xs, ys, 12, c);
    } else {
        PRLINE(n.X - n.R, n.Y - n.R, n.X + n.R, n.Y + n.R, c);
        PRLINE(n.X - n.R, n.Y + n.R, n.X + n.R, n.Y - n.R, c);
    }
}

// Same cell range as the screen plot, so the cells reach the straight walls.
// Neighbouring cells of one colour are one box: the cells of a row make
// runs, and a run that the row above repeats (the same cells, the same
// colour) grows into that row. The boxes are painted in the order of their
// first cells (row by row, left to right).
void cells() {
    struct Box {
        int i1, i2, j1, j2;  // cells i1 .. i2 - 1 of rows j1 .. j2 - 1
        int16_t colour;
    };
    const CELLLEVELS levels;
    std::vector<Box> boxes;
    std::vector<size_t> open, next;  // boxes that reach the row before, left to right
    for (int j = 0; j <= NY - 1; ++j) {
        size_t o = 0;
        next.clear();
        int start = -1;
        int16_t colour = 0;
        auto flush = [&](int end) {
            if (start < 0) return;
            while (o < open.size() && boxes[open[o]].i1 < start) ++o;
            if (o < open.size() && boxes[open[o]].i1 == start && boxes[open[o]].i2 == end &&
                boxes[open[o]].colour == colour) {
                boxes[open[o]].j2 = j + 1;
                next.push_back(open[o]);
            } else {
                boxes.push_back({start, end, j, j + 1, colour});
                next.push_back(boxes.size() - 1);
            }
            start = -1;
        };
        for (int i = 0; i <= NX - 1; ++i) {
            int16_t k = 10;
            if (!levels.LEVEL(i, j, k)) {
                flush(i);
                continue;
            }
            const int16_t c = cellcolour(k);
            if (start >= 0 && c != colour) flush(i);
            if (start < 0) {
                start = i;
                colour = c;
            }
        }
        flush(NX);
        open.swap(next);
    }
    for (const Box& b : boxes) {
        const float x1 = XIN + static_cast<float>(b.i1) * DX;
        const float x2 = XIN + static_cast<float>(b.i2 - 1) * DX + DX;
        const float y1 = YIN + static_cast<float>(b.j1) * DY;
        const float y2 = YIN + static_cast<float>(b.j2 - 1) * DY + DY;
        PRFILLEDBOX(x1, y1, x2, y2, b.colour);
    }
}

void vectors(const FIELDFRAME& fr) {
    if (PTYPE == 1) {
        for (int k = 0; k <= NY - 1; ++k) {
            const float y = YIN + static_cast<float>(k) * DY;
            PRDOTLINE(XIN, y, XIN + AX, y, GRIDCOLOR);
        }
        for (int k = 0; k <= NX - 1; ++k) {
            const float x = XIN + static_cast<float>(k) * DX;
            PRDOTLINE(x, YIN, x, YIN + BY, GRIDCOLOR);
        }
    }
    for (int j = 1; j <= NY - 1; ++j) {
        if (j % fr.SY != 0) continue;
        for (int i = 1; i <= NX - 1; ++i) {
            if (i % fr.SX != 0 || PAINTQUAD(i, j) == 0) continue;
            const float ex = XCOMP(i, j);
            const float ey = YCOMP(i, j);
            int16_t c = ARROWCOLOR;
            const float x = XIN + static_cast<float>(i) * DX;
            const float y = YIN + static_cast<float>(j) * DY;
            NORMALSHAPE n;
            if (NORMALGEOMETRY(x, y, ex, ey, NCOMP(i, j), fr.L0, n)) {
                if (PTYPE == 1) c = levelcolour(MAGLEVEL(n.MAG));
                normalmark(n, c);
                continue;
            }
            if (PTYPE == 1) c = levelcolour(MAGLEVEL(std::sqrt(ex * ex + ey * ey)));
            ARROWSHAPE a;
            if (!ARROWGEOMETRY(x, y, ex, ey, fr.L0, a)) continue;
            PRLINE(a.X1, a.Y1, a.X2, a.Y2, c);
            PRLINE(a.X2, a.Y2, a.HX1, a.HY1, c);
            PRLINE(a.X2, a.Y2, a.HX2, a.HY2, c);
        }
    }
}

// "E ≈ 0 at this instant" (or H) across the middle of the plot, on a strip
// of white, with the sign from the Symbol font; the text runs on from a
// start half its width (about 4.6 points a character of the 10-point bold
// face) left of the middle.
void instantnote(const FIELDFRAME& fr, bool magnetic) {
    const std::string head = std::string(magnetic ? "H" : "E") + " ", tail = " 0 at this instant";
    const float perunit = 290.0f / static_cast<float>(fr.WX2 - fr.WX1);  // page units a metre
    const float half = 0.5f * 4.6f / 0.9f * static_cast<float>(head.size() + 1 + tail.size());
    const float xm = static_cast<float>(fr.WX1 + fr.WX2) / 2.0f;
    const float ym = static_cast<float>(fr.WY1 + fr.WY2) / 2.0f;
    PRFILLEDBOX(xm - (half + 4.0f) / perunit, ym - 5.0f / perunit, xm + (half + 4.0f) / perunit,
                ym + 9.0f / perunit, 15);
    MYCOLOR(0);
    ROMAN();
    PRMOVETO(xm - half / perunit, ym);
    PRPRINT(head);
    SYMBOL();
    PRPRINT(PRAPPROXCHR);
    ROMAN();
    PRPRINT(tail);
}

// The scales as on screen, along the bottom and the left edge of the plot's
// frame: ticks 4 page units long inward, their numbers in the 8-point roman
// face beside them, the names of the axes with the unit at the far ends
// ("x cm" at the bottom right, "y cm" at the top left). Without text
// metrics, a number is left out where it would come within the room of a
// name (30 units at the right end, 12 at the top) or of the other edge's
// numbers (12 units at the bottom left).
void printaxes(const FIELDFRAME& fr) {
    const PLOTAXES axes = PLOTAXESOF();
    const float perunit = 290.0f / static_cast<float>(fr.WX2 - fr.WX1);  // page units a metre
    const float u = 1.0f / perunit;
    const float left = static_cast<float>(fr.WX1), right = static_cast<float>(fr.WX2);
    const float bottom = static_cast<float>(fr.WY1), top = static_cast<float>(fr.WY2);
    MYCOLOR(0);
    PRFONT(FONTLIST, FontSize::SMALL);
    for (const AXISTICK& t : axes.H) {
        const float x = static_cast<float>(t.AT);
        PRLINE(x, bottom, x, bottom + 4 * u, 0);
        if (x < left + 12 * u || x > right - 30 * u) continue;
        PRMOVETO(x, bottom + 6 * u);
        PRCENTER(t.TEXT);
    }
    for (const AXISTICK& t : axes.V) {
        const float y = static_cast<float>(t.AT);
        PRLINE(left, y, left + 4 * u, y, 0);
        if (y < bottom + 12 * u || y > top - 14 * u) continue;
        PRMOVETO(left + 6 * u, y - 3 * u);
        PRPRINT(t.TEXT);
    }
    PRMOVETO(right - 26 * u, bottom + 6 * u);
    PRPRINT(axes.HNAME + " " + axes.UNIT);
    PRMOVETO(left + 6 * u, top - 10 * u);
    PRPRINT(axes.VNAME + " " + axes.UNIT);
    ROMAN();
}

}  // namespace

void PRINTCFL(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    // Title strip: world units are page units here (y up), so the title
    // stands centred, its baseline 2 units above the strip's middle, in the
    // gap below the plot.
    PRVIEW(X1, static_cast<int16_t>(Y1 - 20), X2, static_cast<int16_t>(Y1 + 20));
    PRWINDOW(X1, Y1 + 20, X2, Y1 - 20);
    ROMAN();
    PRMOVETO(static_cast<float>(X1 + X2) / 2.0f, static_cast<float>(Y1 + 2));
    PRCENTER(HFIELD != 0 ? "Magnetic Field, dB of peak |H|" : "Electric Field, dB of peak |E|");

    PRVIEW(static_cast<int16_t>(X1 + 5), static_cast<int16_t>(Y1 + 10),
           static_cast<int16_t>(X2 - 5), Y2);
    const FIELDFRAME fr = FIELDFRAMEOF();
    // The same square window as on screen, world y upwards (top edge first).
    PRWINDOW(fr.WX1, fr.WY2, fr.WX2, fr.WY1);
    PRBOX(static_cast<float>(fr.WX1), static_cast<float>(fr.WY1), static_cast<float>(fr.WX2),
          static_cast<float>(fr.WY2), 0);
    ADDBOUNDARY();
    if (PTYPE == 2 || PTYPE == 3) cells();
    if (PTYPE == 1 || PTYPE == 2) vectors(fr);
    PRINTBOUNDARYLINES();
    printaxes(fr);
    if (INSTANTPEAK(HFIELD == 0) < RMINMAG[10]) instantnote(fr, HFIELD != 0);
}

void PRINTBOUNDARYLINES() {
    for (int k = 1; k <= BDRYLINES && k <= BOLINEMAX; ++k) {
        const float f1 = BOLINES[1][k], f2 = BOLINES[2][k], f3 = BOLINES[3][k], f5 = BOLINES[5][k];
        // Kind 1 is horizontal at y f1 from x f2 to f3, kind 2 vertical at x f1 from y f2 to f3,
        // kind 3 an arc of radius f1 between angles f2 and f3, and kind 4 a line from (f1, f2) to
        // (f3, f5).
        switch (BOLINEKIND(k)) {
            case 1:
                PRLINE(f2, f1, f3, f1, BDCOL);
                break;
            case 2:
                PRLINE(f1, f2, f1, f3, BDCOL);
                break;
            case 3:
                PRCIRCLE(XCEN, YCEN, f1, f1, f2, f3, BDCOL);
                break;
            case 4:
                PRLINE(f1, f2, f3, f5, BDCOL);
                break;
            default:
                break;
        }
    }
}

void PRBARCODE(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    PRVIEW(X1, Y1, X2, Y2);
    PRWINDOW(1, -1, 6.5, 12);
    ROMAN();
    for (int16_t I = 1; I <= 10; ++I) {
        const float top = static_cast<float>(I), bottom = static_cast<float>(I + 1);
        PRFILLEDBOX(3, top, 5, bottom, cellcolour(I));
        PRBOX(3, top, 5, bottom, ARROWCOLOR);
        if (I >= 2) {
            // Each label sits just under the boundary between the two cells it separates.
            PRMOVETO(1, 12.2f - static_cast<float>(I));
            PRPRINT(CONTOUR == 2 ? NUMTEXT(static_cast<double>(NORMBOUNDARY(11 - I)), 2)
                                 : NUMTEXT(static_cast<double>(MINMAGDB[11 - I]), 2));
        }
    }
    PRMOVETO(4, 0);
    PRCENTER(CONTOUR == 2 ? "normal" : "dB pk");
}

void PROWNER(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    PRVIEW(X1, Y1, X2, Y2);
    PRWINDOW(0, 0, 200, 95);
    PRBOX(0, 0, 200, 95, 0);
    ROMAN();
    for (int k = 0; k < 5; ++k) {
        PRMOVETO(100, static_cast<float>(15 * (k + 1)));
        PRCENTER(PROWNERLINES[k]);
    }
}

bool PRINTONEFIELD() {
    // Set before INITPOST, which picks the bounding box in the header from it.
    PRPAGEKIND = 1;
    if (!INITPOST()) return false;
    PRINTCFL(150, 0, 450, 300);
    PRBARCODE(460, 50, 510, 245);
    PRPRINTPARMS(355, -130, 505, -20);
    PROWNER(150, -130, 345, -20);
    CLOSEPOST();
    return true;
}

bool PRBOTHOPEN() {
    PRPAGEKIND = 2;
    const bool opened = INITPOST();
    PRPAGEKIND = 1;
    return opened;
}

void PRUPPERPLOT() {
    PRINTCFL(150, 100, 450, 400);
}

void PRLOWERPLOT() {
    PRINTCFL(150, -210, 450, 90);
}

void PRBOTHCLOSE() {
    PRBARCODE(460, -20, 510, 175);
    PRPRINTPARMS(355, -310, 505, -220);
    PROWNER(150, -310, 345, -220);
    CLOSEPOST();
}
