// Oblique-projection pictures of the structures. The front face lies at the
// world origin; a point at depth t (the length receding at 45 degrees) is
// drawn shifted by (t, t). Sizes are scaled so that the largest of the
// cross-section and the drawn depth C/sqrt(2) is 45 units.
#include "display/pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "display/frame.h"
#include "display/primitives.h"
#include "model/geometries.h"
#include "model/problem.h"
#include "platform/framebuffer.h"
#include "records/prefs.h"

namespace {

constexpr double PI_D = 3.141592653589793;
constexpr double TWO_PI = 2.0 * PI_D;
const float SQ2 = std::sqrt(2.0f);

void line(float x1, float y1, float x2, float y2, int16_t c) {
    MYLINE(x1, y1, x2, y2, c);
}

void quad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, bool trap,
          int16_t c) {
    const float X[5] = {0, x1, x2, x3, x4};
    const float Y[5] = {0, y1, y2, y3, y4};
    if (trap)
        MYFILLEDTRAP(X, Y, c);
    else
        MYFILLPOLY(X, Y, c);
}

void letter(float x, float y, const char* text, int16_t c) {
    MYPRINT(x, y, std::string(text) + '\0', c);
}

// The x and y axes with their arrowheads, from `low` to 100.
void xy_axes(float low) {
    line(0, low, 0, 100, AXISCOLOR);
    line(0, 100, -5, 95, AXISCOLOR);
    line(0, 100, 5, 95, AXISCOLOR);
    line(low, 0, 100, 0, AXISCOLOR);
    line(100, 0, 95, -5, AXISCOLOR);
    line(100, 0, 95, 5, AXISCOLOR);
}

// The last stretch of the z axis, from the current position to (90, 90), and
// its arrowhead (the axis points along -z).
void z_axis_end() {
    MYLINETO(90, 90, AXISCOLOR);
    line(90, 90, 90, 85, AXISCOLOR);
    line(90, 90, 85, 90, AXISCOLOR);
}

// An arc of radius rad about (cx, cy) from a1 to a2, pixel by pixel, each
// pixel in the colour `classify` gives for its world point.
void classified_arc(float cx, float cy, float rad, double a1, double a2,
                    const std::function<int16_t(double, double, double)>& classify) {
    if (rad <= 0) return;
    const double rpix = std::max(1.0, std::fabs(WINXS * rad));
    const double step = 0.99 / rpix;
    const int pcx = MAPX(cx), pcy = MAPY(cy);
    for (double a = a1; a <= a2 + 1e-12;) {
        const double fx = pcx + rpix * std::cos(a), fy = pcy - rpix * std::sin(a);
        // Off the screen the angle may advance by the distance to the screen
        // over the radius (the arc length it takes to get there), so an arc
        // far outside costs a few steps whatever its radius.
        const double off =
            std::max({-0.5 - fx, fx - (pc::SCREEN_W - 0.5), -0.5 - fy, fy - (pc::SCREEN_H - 0.5)});
        if (off > 0.0) {
            a += std::max(step, off / rpix);
            continue;
        }
        const int px = pcx + static_cast<int>(std::lround(rpix * std::cos(a)));
        const int py = pcy - static_cast<int>(std::lround(rpix * std::sin(a)));
        pc::pset(px, py, classify(cx + rad * std::cos(a), cy + rad * std::sin(a), a));
        a += step;
    }
}

// Whether a drawn point p at depth t inside the tube is hidden by a solid
// core of radius r about the axis: its line of sight towards the front runs
// through the points p - (s, s), 0 <= s < t.
bool blocked_by_core(double px, double py, double t, double r, double margin) {
    if (r <= 0) return false;
    double s = (px + py) / 2.0;  // closest approach to the axis
    s = std::clamp(s, 0.0, std::max(0.0, t - margin));
    const double qx = px - s, qy = py - s;
    return std::hypot(qx, qy) < r - margin;
}

void polyline_to(const float* xs, const float* ys, int n, int16_t c) {
    for (int k = 0; k < n; ++k) MYLINETO(xs[k], ys[k], c);
}

// Offset along the depth diagonal of a cross-section cut at CV of a body of
// length C drawn d deep.
float cut_offset(float d, float C, float CV) {
    return C > 0 ? d * std::fabs(CV) / C : 0.0f;
}

// The phi-plane cut at CV degrees of a round body of radii r..R, d deep.
void phi_cut(float r, float R, float d, float CV) {
    const float phi = static_cast<float>(CV * PI_D / 180.0);
    const float cs = std::cos(phi), sn = std::sin(phi);
    quad(r * cs, r * sn, r * cs + d, r * sn + d, R * cs + d, R * sn + d, R * cs, R * sn, false,
         CUTCOLOR);
}

void axis_letters() {
    letter(0, 110, "y", AXISCOLOR);
    letter(110, 0, "x", AXISCOLOR);
    letter(96, 96, "-z", AXISCOLOR);
}

}  // namespace

BOXSCALE BOXSCALEOF(float A, float B, float C) {
    BOXSCALE s;
    const float d0 = C / SQ2;
    s.S = std::max({A, B, d0});
    if (!(s.S > 0.0f)) s.S = 1.0f;
    const float k = 45.0f / s.S;
    s.W = B * k;
    s.H = A * k;
    s.D = d0 * k;
    s.L = C * k;
    return s;
}

void RECTANGLE(float A, float B, float C, int16_t SHOWPARMS, int16_t CUT, float CV) {
    const BOXSCALE bs = BOXSCALEOF(A, B, C);
    const float w = bs.W, h = bs.H, d = bs.D;
    const float k = 45.0f / bs.S;
    if (SHOWPARMS)
        MYWINDOW(-20, -20, 120, 120);
    else
        MYWINDOW(-10, -10, 100, 100);

    if (SHOWPARMS) {
        if (CUT == 1) {
            const float o = C > 0 ? d * std::fabs(CV) / C : 0.0f;
            quad(o, o, w + o, o, w + o, h + o, o, h + o, true, CUTCOLOR);
        } else if (CUT == 3) {
            const float p = CV * k;
            quad(0, p, w, p, w + d, p + d, d, p + d, true, CUTCOLOR);
        } else if (CUT == 2) {
            const float p = CV * k;
            quad(p, 0, p, h, p + d, h + d, p + d, d, true, CUTCOLOR);
        }
        letter(0, 110, "y", AXISCOLOR);
        letter(110, 0, "x", AXISCOLOR);
        letter(96, 96, "-z", AXISCOLOR);
        letter(w / 2, -5, "a", WAVEGCOLOR);
        letter(-5, h / 2, "b", WAVEGCOLOR);
        letter(d / 2 + w + 5, d / 2, "c", WAVEGCOLOR);
    }

    xy_axes(-10);
    const float m = std::min(w, h);
    line(-10, -10, 0, 0, AXISCOLOR);
    if (m > d) {
        line(d, d, m, m, AXISCOLOR);
        line(m, m, m + d, m + d, HAXISCOLOR);
    } else {
        line(d, d, m + d, m + d, HAXISCOLOR);
    }
    z_axis_end();

    // Edges: the front face, the three receding edges and two back edges that
    // are always in view, then the three edges at the hidden back corner.
    MYBOX(0, 0, w, h, WAVEGCOLOR);
    line(0, h, d, h + d, WAVEGCOLOR);
    line(w, h, w + d, h + d, WAVEGCOLOR);
    line(w, 0, w + d, d, WAVEGCOLOR);
    line(d, h + d, w + d, h + d, WAVEGCOLOR);
    line(w + d, d, w + d, h + d, WAVEGCOLOR);
    if (m > d) {
        line(0, 0, d, d, WAVEGCOLOR);
        line(d, d, w, d, WAVEGCOLOR);
        line(d, d, d, h, WAVEGCOLOR);
        line(w, d, w + d, d, HWAVEGCOLOR);
        line(d, h, d, h + d, HWAVEGCOLOR);
    } else {
        line(0, 0, m, m, WAVEGCOLOR);
        line(m, m, d, d, HWAVEGCOLOR);
        line(d, d, d, h + d, HWAVEGCOLOR);
        line(d, d, w + d, d, HWAVEGCOLOR);
    }
}

void COAXIAL(float A, float B, float C, int16_t SHOWPARMS, int16_t CUT, float CV, int16_t ADDBAFF) {
    const float d0 = C / SQ2;
    float S = std::max(B, d0);
    if (!(S > 0.0f)) S = 1.0f;
    const float k = 45.0f / S;
    const float R = B * k, r = std::max(0.0f, A * k), d = d0 * k, L = C * k;
    const float c45 = R / SQ2;
    if (SHOWPARMS)
        MYWINDOW(-60, -60, 120, 120);
    else
        MYWINDOW(-50, -50, 100, 100);

    if (SHOWPARMS) {
        if (CUT == 1) MYFILLEDCIRCS(cut_offset(d, C, CV), cut_offset(d, C, CV), r, R, CUTCOLOR);
        if (CUT == 2) phi_cut(r, R, d, CV);
        axis_letters();
    }

    xy_axes(-50);
    line(-20, -20, 0, 0, AXISCOLOR);
    if (r <= 0) {
        MYLINETO(c45, c45, AXISCOLOR);
    } else {
        MYLINETO(r + d, r + d, HAXISCOLOR);
        if (r + d < c45) MYLINETO(c45, c45, AXISCOLOR);
    }
    MYLINETO(c45 + d, c45 + d, HAXISCOLOR);
    z_axis_end();

    // Back rim about (d, d): the half facing up and to the right is the outer
    // surface and always in view; the far half shows only where it is seen
    // through the front opening past the core.
    const double margin = 1.0 / std::max(WINXS, 1e-9);
    classified_arc(d, d, R, -PI_D / 4, 7 * PI_D / 4, [&](double x, double y, double a) -> int16_t {
        if (a <= 3 * PI_D / 4 + 1e-9) return WAVEGCOLOR;
        const bool through_opening = std::hypot(x, y) < R - margin;
        if (through_opening && !blocked_by_core(x, y, d, r, margin)) return WAVEGCOLOR;
        return HWAVEGCOLOR;
    });

    // Front rim and the two silhouette lines of the tube.
    MYCIRCLE(0, 0, R, R, 0, static_cast<float>(TWO_PI), WAVEGCOLOR);
    line(-c45, c45, d - c45, d + c45, WAVEGCOLOR);
    line(c45, -c45, d + c45, d - c45, WAVEGCOLOR);

    if (r > 0) {
        // Back rim of the core: seen through the front opening where the
        // core itself does not stand in front of it.
        classified_arc(d, d, r, 0, TWO_PI, [&](double x, double y, double) -> int16_t {
            const bool through_opening = std::hypot(x, y) < R - margin;
            if (through_opening && !blocked_by_core(x, y, d, r, margin)) return WAVEGCOLOR;
            return HWAVEGCOLOR;
        });
        MYCIRCLE(0, 0, r, r, 0, static_cast<float>(TWO_PI), WAVEGCOLOR);
        // Silhouette lines of the core: in view up to the offset t0 where they
        // pass behind the outer front rim.
        const float rc = r / SQ2;
        const float t0 = std::sqrt(std::max(0.0f, (R * R - r * r) / 2.0f));
        const float sx[2] = {rc, -rc}, sy[2] = {-rc, rc};
        for (int n = 0; n < 2; ++n) {
            if (d <= t0) {
                line(sx[n], sy[n], sx[n] + d, sy[n] + d, WAVEGCOLOR);
            } else {
                line(sx[n], sy[n], sx[n] + t0, sy[n] + t0, WAVEGCOLOR);
                line(sx[n] + t0, sy[n] + t0, sx[n] + d, sy[n] + d, HWAVEGCOLOR);
            }
        }
    }
    (void)L;
    if (ADDBAFF) BAFFLE(r, R, d, HWAVEGCOLOR, WAVEGCOLOR);
}

void SECTORAL(float A, float B, float PHI, float C, int16_t CUT, float CV, int16_t SHOWPARMS) {
    const float d0 = C / SQ2;
    float S = std::max(B, d0);
    if (!(S > 0.0f)) S = 1.0f;
    const float k = 45.0f / S;
    const float R = B * k, r = std::max(0.0f, A * k), d = d0 * k;
    const float phi0 =
        static_cast<float>(std::clamp(static_cast<double>(PHI), 0.0, 360.0) * PI_D / 180.0);
    const float c0 = std::cos(phi0), s0 = std::sin(phi0);
    if (SHOWPARMS)
        MYWINDOW(-60, -60, 120, 120);
    else
        MYWINDOW(-50, -50, 100, 100);

    if (SHOWPARMS) {
        if (CUT == 1)
            MYFILLEDPIES(cut_offset(d, C, CV), cut_offset(d, C, CV), r, R, phi0, CUTCOLOR);
        if (CUT == 2) phi_cut(r, R, d, CV);
        axis_letters();
    }

    xy_axes(-50);
    line(-20, -20, r / SQ2, r / SQ2, AXISCOLOR);
    MYLINETO(R / SQ2 + d, R / SQ2 + d, PHI < 45 ? AXISCOLOR : HAXISCOLOR);
    z_axis_end();

    BIGPIE(R, d, 0, phi0);
    // Edges that the body may cover, each pixel classified.
    MYLINEH(r * c0, r * s0, r * c0 + d, r * s0 + d, WAVEGCOLOR, HWAVEGCOLOR, 0, d);
    MYLINEH(r, 0, r + d, d, WAVEGCOLOR, HWAVEGCOLOR, 0, d);
    MYLINEH(r + d, d, R + d, d, WAVEGCOLOR, HWAVEGCOLOR, d, d);
    MYLINEH(r * c0 + d, r * s0 + d, R * c0 + d, R * s0 + d, WAVEGCOLOR, HWAVEGCOLOR, d, d);
    MYLINEH(R * c0, R * s0, R * c0 + d, R * s0 + d, WAVEGCOLOR, HWAVEGCOLOR, 0, d);

    // Always in view: the receding edge at phi = 0 on the outer wall, the two
    // front edges and the front arcs.
    line(R, 0, R + d, d, WAVEGCOLOR);
    line(r, 0, R, 0, WAVEGCOLOR);
    line(r * c0, r * s0, R * c0, R * s0, WAVEGCOLOR);
    MYCIRCLE(0, 0, R, R, 0, phi0, WAVEGCOLOR);
    if (r > 0) MYCIRCLE(0, 0, r, r, 0, phi0, WAVEGCOLOR);

    const float rc = r / SQ2, Rc = R / SQ2;
    if (PHI < 135) {
        MYCIRCLE(d, d, R, R, 0, phi0, WAVEGCOLOR);
        line(R * c0, R * s0, R * c0 + d, R * s0 + d, WAVEGCOLOR);
        if (r > 0) CIRCLEH(d, d, r, 0, phi0, WAVEGCOLOR, HWAVEGCOLOR);
    } else {
        if (r > 0) {
            CIRCLEH(d, d, r, 0, phi0, WAVEGCOLOR, HWAVEGCOLOR);
            MYLINEH(-rc + d, rc + d, -rc, rc, WAVEGCOLOR, HWAVEGCOLOR, d, 0);
        }
        MYCIRCLE(d, d, R, R, 0, static_cast<float>(3 * PI_D / 4), WAVEGCOLOR);
        CIRCLEH(d, d, R, static_cast<float>(3 * PI_D / 4), phi0, WAVEGCOLOR, HWAVEGCOLOR);
        line(-Rc + d, Rc + d, -Rc, Rc, WAVEGCOLOR);
        if (PHI > 315) line(Rc + d, -Rc + d, Rc, -Rc, WAVEGCOLOR);
    }
}

void PARPLATES(int16_t SHOWPARMS, int16_t CUT) {
    if (SHOWPARMS)
        MYWINDOW(-160, -160, 160, 160);
    else
        MYWINDOW(-140, -140, 140, 140);

    if (SHOWPARMS) {
        if (CUT == 1)
            quad(-80, 0, 80, 0, 80, 40, -80, 40, true, CUTCOLOR);
        else if (CUT == 3)
            quad(-140, -40, 20, -40, 140, 80, -20, 80, true, CUTCOLOR);
        else if (CUT == 2)
            quad(-60, -60, -60, -20, 60, 100, 60, 60, true, CUTCOLOR);
        letter(0, 155, "y", AXISCOLOR);
        letter(155, 0, "x", AXISCOLOR);
        letter(-125, -125, "z", AXISCOLOR);
        letter(150, 80, "a", WAVEGCOLOR);
    }

    // Upper plate, then the lower one whose back corner hides behind the upper.
    line(-140, -20, 20, -20, WAVEGCOLOR);
    const float ux[3] = {140, -20, -140}, uy[3] = {100, 100, -20};
    polyline_to(ux, uy, 3, WAVEGCOLOR);
    line(-100, -20, -140, -60, WAVEGCOLOR);
    const float lx[3] = {20, 140, 100}, ly[3] = {-60, 60, 60};
    polyline_to(lx, ly, 3, WAVEGCOLOR);
    const float hx[2] = {-20, -100}, hy[2] = {60, -20};
    polyline_to(hx, hy, 2, HWAVEGCOLOR);

    line(0, 0, 40, 0, HAXISCOLOR);
    MYLINETO(140, 0, AXISCOLOR);
    line(140, 0, 130, -10, AXISCOLOR);
    line(140, 0, 130, 10, AXISCOLOR);
    line(0, 0, 0, 40, HAXISCOLOR);
    MYLINETO(0, 140, AXISCOLOR);
    line(0, 140, -10, 130, AXISCOLOR);
    line(0, 140, 10, 130, AXISCOLOR);
    line(0, 0, -20, -20, HAXISCOLOR);
    MYLINETO(-100, -100, AXISCOLOR);
    line(-100, -100, -100, -90, AXISCOLOR);
    line(-100, -100, -90, -100, AXISCOLOR);
}

void GEOMETRYPICTURE(int kind, float A, float B, float C, float PHI, int16_t SHOWPARMS, int16_t CUT,
                     float CV) {
    const GEOMETRY& g = GEOMETRYOF(kind);
    // Without a core the wall is at a; with one the core is a, the wall b.
    const float inner = g.CORED ? A : 0.0f, outer = g.CORED ? B : A;
    switch (g.SHAPE) {
        case GSHAPE::PLATES:
            PARPLATES(SHOWPARMS, CUT);
            break;
        case GSHAPE::RECTANGLE:
            RECTANGLE(B, A, C, SHOWPARMS, CUT, CV);
            break;
        case GSHAPE::CIRCLE:
            COAXIAL(inner, outer, C, SHOWPARMS, CUT, CV, g.BAFFLED ? -1 : 0);
            break;
        case GSHAPE::SECTOR:
            SECTORAL(inner, outer, PHI, C, CUT, CV, SHOWPARMS);
            break;
        case GSHAPE::NONE:
            break;
    }
}

void DRAWCTYPE(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    PANELFILL(0, X1, Y1, X2, Y2, SELCOLOR);
    // A cutting plane placed beyond the structure maps far outside the
    // picture: the panel inside its frame is all the picture may paint.
    const VIEWCLIP clip(static_cast<int16_t>(X1 + 1), static_cast<int16_t>(Y1 + 1),
                        static_cast<int16_t>(X2 - 1), static_cast<int16_t>(Y2 - 1));
    MYVIEW(static_cast<int16_t>(X1 + 10), static_cast<int16_t>(Y1 + 10),
           static_cast<int16_t>(X2 - 10), static_cast<int16_t>(Y2 - 10));
    int16_t cut = 0;
    float pos = 0.0f;
    const bool rectangular = CURRENTGEOMETRY().RECTANGULAR();
    if (CUT1 == 2) {
        cut = 1;
        pos = ZINCM;
    } else if (CUT2 == 2) {
        cut = 2;
        pos = rectangular ? XINCM : PHIPLANED;
    } else if (CUT3 == 2) {
        cut = 3;
        pos = YINCM;
    }
    GEOMETRYPICTURE(CTYPE, ACM, BCM, CCM, SPHI0D, -1, cut, pos);
    MYVIEW(0, 0, 600, 425);
}
