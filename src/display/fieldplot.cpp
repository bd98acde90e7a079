#include "display/fieldplot.h"

#include <algorithm>
#include <cmath>

#include "display/boundary.h"
#include "display/frame.h"
#include "display/levels.h"
#include "records/prefs.h"
#include "display/primitives.h"
#include "model/numtext.h"
#include "model/params.h"
#include "records/loop.h"
#include "platform/display.h"
#include "toolkit/fonts.h"

namespace {

// Puts DOTPATTERN back however the plot ends.
struct DotPatternGuard {
    uint16_t saved = DOTPATTERN;
    ~DotPatternGuard() { DOTPATTERN = saved; }
};

bool node_in_grid(int i, int j) {
    return i >= 0 && j >= 0 && i <= PAINTQUAD.UBOUND1() && j <= PAINTQUAD.UBOUND2() &&
           i <= EX.UBOUND1() && j <= EX.UBOUND2() && i <= EY.UBOUND1() && j <= EY.UBOUND2() &&
           i <= HX.UBOUND1() && j <= HX.UBOUND2() && i <= HY.UBOUND1() && j <= HY.UBOUND2();
}

// Whether world point (x, y) of the plot lies within the walls of the
// plotted plane (on a wall counts as within, to a small tolerance).
bool within_walls(double x, double y, double tol) {
    const double a = ACM / 100.0, b = BCM / 100.0;
    const bool cored = CTYPE == 4 || CTYPE == 6 || CTYPE == 8;
    if (CTYPE <= 2) return x >= -tol && x <= AX + tol && y >= -tol && y <= BY + tol;
    if (CUT1 != 2) {  // longitudinal: radius across, length up
        const double inner = cored ? a : 0.0;
        return x >= inner - tol && x <= AX + tol && y >= -tol && y <= BY + tol;
    }
    const double outer = cored ? b : (CTYPE == 5 ? a : AX / 2.0);
    const double rx = x - XCEN, ry = y - YCEN;
    const double r = std::hypot(rx, ry);
    if (r > outer + tol) return false;
    if (cored && r < a - tol) return false;
    if (CTYPE == 5 || CTYPE == 6) {
        const double phi0 = SPHI0D * 3.141592653589793 / 180.0;
        if (phi0 >= 2 * 3.141592653589793 - 1e-9) return true;
        double t = std::atan2(ry, rx);
        if (t < 0) t += 2 * 3.141592653589793;
        if (t <= phi0) return true;
        // Just outside the angle: still on a side wall within the tolerance?
        if (ry >= -tol && ry <= 0 && rx >= 0) return true;
        const double ux = std::cos(phi0), uy = std::sin(phi0);
        return rx * ux + ry * uy >= 0 && std::fabs(rx * uy - ry * ux) <= tol;
    }
    return true;
}

// A node that the sampler left out (PAINTQUAD 0) but that lies on a wall or
// within one step inside it: the samplers stop one step short of the walls
// and never use index 0, so without these the cells would leave a strip one
// cell wide between the field and the outline.
bool wall_node(int i, int j) {
    const double x = XIN + static_cast<double>(i) * DX, y = YIN + static_cast<double>(j) * DY;
    const double tol = 1e-3 * std::min(std::fabs(DX), std::fabs(DY));
    if (!within_walls(x, y, tol)) return false;
    return !within_walls(x - DX, y, tol) || !within_walls(x + DX, y, tol) || !within_walls(x, y - DY, tol) ||
           !within_walls(x, y + DY, tol);
}

float node_magnitude(int i, int j) {
    const float ex = XCOMP(i, j), ey = YCOMP(i, j);
    return std::sqrt(ex * ex + ey * ey);
}

void draw_cells() {
    for (int j = 0; j <= NY - 1; ++j) {
        const float y = YIN + j * DY;
        for (int i = 0; i <= NX - 1; ++i) {
            int16_t level = 0;
            if (!CELLLEVEL(i, j, level)) continue;
            const float x = XIN + i * DX;
            MYFILLEDBOX(x, y, x + DX, y + DY, MAGCOLOR[level]);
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
            ARROWSHAPE a;
            if (!ARROWGEOMETRY(XIN + i * DX, YIN + j * DY, ex, ey, fr.L0, a)) continue;
            const int16_t c = PTYPE == 1 ? MAGCOLOR[MAGLEVEL(std::sqrt(ex * ex + ey * ey))] : ARROWCOLOR;
            MYLINE(a.X1, a.Y1, a.X2, a.Y2, c);
            MYLINE(a.X2, a.Y2, a.HX1, a.HY1, c);
            MYLINE(a.X2, a.Y2, a.HX2, a.HY2, c);
        }
    }
}

}  // namespace

float XCOMP(int i, int j) { return HFIELD ? HX(i, j) : EX(i, j); }
float YCOMP(int i, int j) { return HFIELD ? HY(i, j) : EY(i, j); }

FIELDFRAME FIELDFRAMEOF() {
    FIELDFRAME fr;
    if (PTYPE != 1) {
        fr.SX = std::max<int16_t>(1, SKIPXPTS);
        fr.SY = std::max<int16_t>(1, SKIPYPTS);
    }
    float m = 0.495f * std::min(std::fabs(DX), std::fabs(DY));
    const float w = std::max(AX, BY);
    // A degenerate grid (no spacing, no extent) still gets a window of
    // positive size instead of an empty one.
    if (!(m > 0.0f) || !std::isfinite(m)) m = w > 0.0f ? 0.01f * w : 1.0f;
    fr.MARGIN = m;
    fr.L0 = m * fr.SX;
    const float span = (w > 0.0f && std::isfinite(w)) ? w : m;
    fr.WX1 = XIN - m;
    fr.WY1 = YIN - m;
    fr.WX2 = XIN + m + span;
    fr.WY2 = YIN + m + span;
    return fr;
}

bool ARROWGEOMETRY(float x, float y, float ex, float ey, float L0, ARROWSHAPE& a) {
    const float mag = std::sqrt(ex * ex + ey * ey);
    if (!(mag > MINMAG)) return false;
    const float half = 0.75f * L0 * mag + L0 / 4.0f;
    const double t = std::atan2(static_cast<double>(ey), static_cast<double>(ex));
    const double c = std::cos(t), s = std::sin(t);
    a.X1 = static_cast<float>(x - half * c);
    a.Y1 = static_cast<float>(y - half * s);
    a.X2 = static_cast<float>(x + half * c);
    a.Y2 = static_cast<float>(y + half * s);
    const double head = half / 2.0;
    const double spread = 5.0 * 3.141592653589793 / 6.0;
    a.HX1 = static_cast<float>(a.X2 + head * std::cos(t - spread));
    a.HY1 = static_cast<float>(a.Y2 + head * std::sin(t - spread));
    a.HX2 = static_cast<float>(a.X2 + head * std::cos(t + spread));
    a.HY2 = static_cast<float>(a.Y2 + head * std::sin(t + spread));
    return true;
}

bool CELLLEVEL(int i, int j, int16_t& level) {
    if (!node_in_grid(i, j) || !node_in_grid(i + 1, j + 1)) return false;
    const int ci[4] = {i, i + 1, i + 1, i};
    const int cj[4] = {j, j, j + 1, j + 1};
    int inside = 0;
    float sum = 0.0f;
    for (int k = 0; k < 4; ++k)
        if (PAINTQUAD(ci[k], cj[k]) != 0) {
            ++inside;
            sum += node_magnitude(ci[k], cj[k]);
        }
    if (inside == 0) return false;
    // A corner outside the guide keeps the cell unpainted, unless that corner
    // is a wall node; then the cell takes the mean of its sampled corners.
    if (inside < 4)
        for (int k = 0; k < 4; ++k)
            if (PAINTQUAD(ci[k], cj[k]) == 0 && !wall_node(ci[k], cj[k])) return false;
    level = MAGLEVEL(sum / inside);
    return true;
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
}

std::string BARLABEL(int k) {
    if (k < 1 || k > 10) return std::string();
    return NUMTEXT(MINMAGDB[11 - k]);
}

void BARCODE(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    MYVIEW(X1, Y1, X2, Y2);
    MYWINDOW(1, 0, 5, 13);
    const std::string nul(1, '\0');
    for (int k = 1; k <= 10; ++k) {
        MYFILLEDBOX(3, k, 5, k + 1, MAGCOLOR[11 - k]);
        MYBOX(3, k, 5, k + 1, TEXTCOLOR);
        if (k >= 2) {
            // Level with the boundary, its first character centred on x = 1,
            // as MYPRINT puts it; but a bold copy would then stand against
            // the electric plot's frame, so a label reaches at most
            // BARTITLEOVERHANG pixels left of the legend.
            const int lead = (BOLD || RAISED) ? 1 : 0;
            const int col = std::max<int>(MAPX(1) - AVEWIDTH / 2, VIEWX1 - BARTITLEOVERHANG + lead);
            DRAWTEXT(BARLABEL(k) + nul, static_cast<int16_t>(MAPY(k) - FONTHEIGHT / 2), static_cast<int16_t>(col),
                     CHARSPACE, TEXTCOLOR);
        }
    }
    BARTITLE("dB mag." + nul);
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
        bool plain = true;     // drawn without bold, shadow and raised copies
        int lead = 0;          // pixels left of the pen: a bold or raised copy
        int width = 0;         // leftmost to rightmost pixel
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
    const int left = form.width <= room ? VIEWX1 : VIEWX1 + static_cast<int>(std::floor((room - form.width) / 2.0));
    if (form.plain) BOLD = SHADOW = RAISED = 0;
    DRAWTEXT(title, static_cast<int16_t>(MAPY(12) - FONTHEIGHT / 2), static_cast<int16_t>(left + form.lead),
             static_cast<int16_t>(form.spacing), TEXTCOLOR);
    BOLD = bold;
    SHADOW = shadow;
    RAISED = raised;
}
