#include "shell/readout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "display/fieldplot.h"
#include "display/frame.h"
#include "model/geometries.h"
#include "model/numtext.h"
#include "model/problem.h"
#include "platform/framebuffer.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "shell/mainwin.h"
#include "toolkit/tavik.h"

namespace {

// The number rounded to `digits` significant digits, in the program's
// number form without the blank of the sign: ".0359", not "3.59E-02" (the
// exponent form only where the fixed one would need more than 7 digits).
std::string num(double v, int digits) {
    if (std::isfinite(v) && v != 0.0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        v = std::strtod(buf, nullptr);
    }
    std::string t = NUMTEXT(v);
    return t[0] == ' ' ? t.substr(1) : t;
}

// The frame record, put back after the plot's frame was set up to read it.
struct FrameKeeper {
    int16_t vx1 = VIEWX1, vy1 = VIEWY1, vx2 = VIEWX2, vy2 = VIEWY2;
    double xo = WINXO, yo = WINYO, xs = WINXS, ys = WINYS;
    int16_t cut = ISCUT;
    int16_t circs[9];
    FrameKeeper() {
        for (int i = 0; i < 9; ++i) circs[i] = CIRCS[i];
    }
    ~FrameKeeper() {
        VIEWX1 = vx1, VIEWY1 = vy1, VIEWX2 = vx2, VIEWY2 = vy2;
        WINXO = xo, WINYO = yo, WINXS = xs, WINYS = ys;
        ISCUT = cut;
        for (int i = 0; i < 9; ++i) CIRCS[i] = circs[i];
    }
};

// Names and signs of the plot's axes: the sampled plane's coordinates as
// the samplers lay them out: every structure reaches from z = 0 back to
// z = -c, and the planes that hold z (y-z, x-z, phi) plot -z rightwards or
// upwards.
struct Axes {
    const char* h;
    const char* v;
    double hsign, vsign;
};
Axes axesofcut() {
    if (CURRENTGEOMETRY().RECTANGULAR()) {
        if (CUT1 == 2) return {"x", "y", 1, 1};
        if (CUT2 == 2) return {"z", "y", -1, 1};
        return {"x", "z", 1, -1};
    }
    if (CUT1 == 2) return {"x", "y", 1, 1};
    return {"r", "z", 1, -1};
}

bool ingrid(int i, int j) {
    return i >= 1 && j >= 1 && i <= NX && j <= NY && i <= PAINTQUAD.UBOUND1() &&
           j <= PAINTQUAD.UBOUND2() && i <= EX.UBOUND1() && j <= EX.UBOUND2() &&
           i <= HX.UBOUND1() && j <= HX.UBOUND2() && i <= EY.UBOUND1() && j <= EY.UBOUND2() &&
           i <= HY.UBOUND1() && j <= HY.UBOUND2();
}

}  // namespace

READOUT READOUTAT(int16_t row, int16_t col) {
    READOUT r;
    if (!DRAWFIELD || !CURRENTGEOMETRY().OFFERED || NX < 2 || NY < 2) return r;
    // Window-relative pixel of the pointer, as the plots are placed.
    const int x = col - IXOFF, y = row - IYOFF;
    const PLOTRECT* rect = nullptr;
    if (x >= EPLOTRECT.X1 && x <= EPLOTRECT.X2 && y >= EPLOTRECT.Y1 && y <= EPLOTRECT.Y2) {
        rect = &EPLOTRECT;
        r.PLOT = 1;
    } else if (x >= HPLOTRECT.X1 && x <= HPLOTRECT.X2 && y >= HPLOTRECT.Y1 && y <= HPLOTRECT.Y2) {
        rect = &HPLOTRECT;
        r.PLOT = 2;
    } else {
        return r;
    }
    {
        // The plot's own mapping (CFL's view and square window), inverted.
        FrameKeeper keep;
        const FIELDFRAME f = FIELDFRAMEOF();
        MYVIEW(rect->X1, rect->Y1, rect->X2, rect->Y2);
        MYWINDOW(f.WX1, f.WY1, f.WX2, f.WY2);
        r.H = WINXO + (col - VIEWX1) / WINXS;
        r.V = WINYO + (row - VIEWY2) / WINYS;
    }
    r.I = static_cast<int>(std::lround((r.H - XIN) / DX));
    r.J = static_cast<int>(std::lround((r.V - YIN) / DY));
    r.INSIDE = ingrid(r.I, r.J) && PAINTQUAD(r.I, r.J) != 0;
    const Axes a = axesofcut();
    std::string t = std::string(a.h) + "=" + num(a.hsign * r.H * 100.0, 3) + " cm  " + a.v + "=" +
                    num(a.vsign * r.V * 100.0, 3) + " cm  ";
    if (!r.INSIDE) {
        t += "outside";
    } else {
        // The plot's field through the plots' own accessors.
        const int16_t e = EFIELD, h = HFIELD;
        EFIELD = r.PLOT == 1 ? -1 : 0;
        HFIELD = r.PLOT == 2 ? -1 : 0;
        const float cx = XCOMP(r.I, r.J), cy = YCOMP(r.I, r.J);
        r.NORMAL = NCOMP(r.I, r.J);
        EFIELD = e;
        HFIELD = h;
        r.MAG = std::sqrt(cx * cx + cy * cy);
        // A sample without field (a node of a standing wave) has no level
        // in decibels; one whose field stands across the plane has none in
        // the plane.
        const std::string name = r.PLOT == 1 ? "E" : "H";
        if (r.MAG > 0.0f || r.NORMAL != 0.0f) {
            char through[32];
            // Signed to two places; what rounds to 0 has no sign.
            if (std::fabs(r.NORMAL) < 0.005f)
                std::snprintf(through, sizeof through, "0.00");
            else
                std::snprintf(through, sizeof through, "%+.2f", static_cast<double>(r.NORMAL));
            t += name + " in plane " +
                 (r.MAG > 0.0f ? num(20.0 * std::log10(static_cast<double>(r.MAG)), 3) +
                                     " dB of peak |" + name + "|"
                               : std::string("zero")) +
                 ", through plane " + through + " of peak";
        } else {
            t += name + " zero field";
        }
    }
    r.TEXT = t;
    return r;
}

void SHOWREADOUT(int16_t row, int16_t col, bool force) {
    const std::string text = READOUTAT(row, col).TEXT;
    if (text == READOUTLINE && !force) return;
    READOUTLINE = text;
    // One line on the panel's face, in the face's colours; plain and narrow
    // so that the longest readout fits between the panel's edges.
    const int16_t bold = BOLD;
    const uint8_t spacing = CHARSPACE;
    BOLD = 0;
    MOUSEHIDE();
    pc::fill_box(CLIENTLEFT() + READOUTCOL1, ORIGINROW() + READOUTROW, CLIENTLEFT() + READOUTCOL2,
                 ORIGINROW() + READOUTROW + READOUTHEIGHT - 1, TEXTBACK);
    if (!text.empty()) {
        // Two lines, the upper in place of the panel's last line while the
        // pointer is over a plot: the text wrapped at a blank, as many
        // words on the upper line as fit between the panel's edges.
        const int room = READOUTCOL2 - READOUTCOL1;
        const auto fits = [&](const std::string& s) {
            CHARSPACE = 0;
            return GETGTEXTLEN(s + '\0') <= room;
        };
        size_t cut = std::string::npos;
        if (!fits(text))
            for (size_t k = text.find(' '); k != std::string::npos; k = text.find(' ', k + 1))
                if (fits(text.substr(0, k))) cut = k;
        std::string upper = cut == std::string::npos ? std::string() : text.substr(0, cut);
        std::string lower = cut == std::string::npos ? text : text.substr(cut);
        while (!upper.empty() && upper.back() == ' ') upper.pop_back();
        while (!lower.empty() && lower.front() == ' ') lower.erase(0, 1);
        // Nothing may reach past the panel's face: a lower line still too
        // long loses its end.
        while (lower.size() > 1 && !fits(lower)) lower.pop_back();
        pc::fill_box(CLIENTLEFT() + READOUTCOL1, ORIGINROW() + READOUTROW2,
                     CLIENTLEFT() + READOUTCOL2, ORIGINROW() + READOUTROW - 1, TEXTBACK);
        for (const auto& [row, line] :
             {std::pair{READOUTROW2, upper}, std::pair{READOUTROW, lower}}) {
            if (line.empty()) continue;
            CHARSPACE = 1;
            if (GETGTEXTLEN(line + '\0') > room) CHARSPACE = 0;
            WINDOWPRINT(row, READOUTCOL1, line + '\0', TEXTLIGHT, 0);
        }
        READOUTCOVERS = true;
    }
    BOLD = bold;
    CHARSPACE = spacing;
    if (text.empty() && READOUTCOVERS) {
        // The panel's last line back, in the effects it was drawn in.
        pc::fill_box(CLIENTLEFT() + READOUTCOL1, ORIGINROW() + READOUTROW2,
                     CLIENTLEFT() + READOUTCOL2, ORIGINROW() + READOUTROW - 1, TEXTBACK);
        TITLELASTLINE();
        READOUTCOVERS = false;
    }
    MOUSESHOW();
}
