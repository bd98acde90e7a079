// The baffle hatching and the hidden-edge test of the sector picture.
//
// Hidden test: in the oblique projection a body point at depth t (its front
// face at the origin, depth measured as the offset (t, t) along the diagonal)
// with cross-section position q is drawn at q + (t, t). Another body point on
// the same screen pixel with a smaller depth s lies in front of it, at
// cross-section position q + (t - s, t - s). So a drawn point p of depth t is
// hidden exactly when some p - (s, s) with 0 <= s < t lies inside the solid
// sector (radius below R, direction between 0 and the opening angle). Points
// are taken strictly inside by about a pixel so that an edge on the surface
// does not hide itself.
#include <algorithm>
#include <cmath>

#include "display/frame.h"
#include "display/primitives.h"
#include "platform/framebuffer.h"

namespace {

constexpr double TWO_PI = 6.283185307179586;

struct Pie {
    double r = 0;  // outer radius, world units
    double d = 0;  // depth offset of the back face
    double a = 0;  // opening angle, radians
};
Pie pie;

double ray_distance(double qx, double qy, double angle) {
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double along = qx * ux + qy * uy;
    if (along <= 0) return std::hypot(qx, qy);
    return std::fabs(qx * uy - qy * ux);
}

// Whether cross-section point q lies inside the sector by more than `margin`.
bool inside_pie(double qx, double qy, double margin) {
    const double rho = std::hypot(qx, qy);
    if (rho >= pie.r - margin) return false;
    if (ray_distance(qx, qy, 0.0) <= margin) return false;
    if (pie.a >= TWO_PI - 1e-6) return true;
    if (ray_distance(qx, qy, pie.a) <= margin) return false;
    double t = std::atan2(qy, qx);
    if (t < 0) t += TWO_PI;
    return t > 0 && t < pie.a;
}

// Whether the drawn point (wx, wy) at depth t is covered by the body.
bool covered(double wx, double wy, double t) {
    if (!ISCUT) return false;
    const double px = 1.0 / std::max(WINXS, 1e-9);  // one pixel in world units
    const double margin = 1.2 * px;
    const double step = 0.5 * px;
    // Only offsets whose point lies within the outer radius can be inside:
    // |(wx - s, wy - s)| < R, a quadratic in s. The walk is bounded by the
    // size of the body, not by the depth or the distance of the point.
    const double sum = wx + wy;
    const double disc = sum * sum - 2.0 * (wx * wx + wy * wy - pie.r * pie.r);
    if (!(disc > 0.0)) return false;
    const double root = std::sqrt(disc);
    const double slo = std::max(0.0, (sum - root) / 2.0),
                 shi = std::min(t - margin, (sum + root) / 2.0);
    for (double s = std::ceil(slo / step) * step; s < shi; s += step)
        if (inside_pie(wx - s, wy - s, margin)) return true;
    return false;
}

double pixel_to_world_x(int px) {
    return (px - VIEWX1) / WINXS + WINXO;
}
double pixel_to_world_y(int py) {
    return (py - VIEWY2) / WINYS + WINYO;
}

}  // namespace

void BIGPIE(float R, float D, float /*A0*/, float A) {
    pie.r = R;
    pie.d = D;
    pie.a = A;
    CIRCS[1] = static_cast<int16_t>(std::lround(A * 1000.0));
    // Direction, seen from the front centre, of the back rim point at angle A.
    const double rp = std::nearbyint(WINXS * R);
    const double bx = MAPX(D) + rp * std::cos(A) - MAPX(0);
    const double by = (MAPY(0) - MAPY(D)) + rp * std::sin(A);
    double dir = std::atan2(by, bx);
    if (dir < 0) dir += TWO_PI;
    if (dir < A) dir += TWO_PI;
    CIRCS[2] = static_cast<int16_t>(std::lround(std::min(dir * 1000.0, 32767.0)));
    CIRCS[3] = static_cast<int16_t>(std::min(rp * rp, 32767.0));
    CIRCS[4] = 0;
    CIRCS[5] = MAPX(D);
    CIRCS[6] = MAPY(D);
    CIRCS[7] = MAPX(0);
    CIRCS[8] = MAPY(0);
    ISCUT = -1;
}

int16_t TSTRGN(int px, int py, int16_t colourA, int16_t colourB) {
    return covered(pixel_to_world_x(px), pixel_to_world_y(py), pie.d) ? colourB : colourA;
}

void MYLINEH(float X1, float Y1, float X2, float Y2, int16_t colourA, int16_t colourB, float T1,
             float T2) {
    const double t1 = T1 < 0 ? pie.d : T1;
    const double t2 = T2 < 0 ? pie.d : T2;
    const int x1 = MAPX(X1), y1 = MAPY(Y1), x2 = MAPX(X2), y2 = MAPY(Y2);
    const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    // Only the steps whose pixel can fall on the screen are visited, so a
    // line far off the screen costs no more than one across it.
    double u0 = 0.0, u1 = 1.0;
    const auto clip = [&](double p0, double dp, double hi) {
        if (dp == 0.0) {
            if (p0 < -0.5 || p0 > hi + 0.5) u1 = -1.0;
            return;
        }
        double ua = (-0.5 - p0) / dp, ub = (hi + 0.5 - p0) / dp;
        if (ua > ub) std::swap(ua, ub);
        u0 = std::max(u0, ua);
        u1 = std::min(u1, ub);
    };
    clip(x1, static_cast<double>(x2) - x1, pc::SCREEN_W - 1);
    clip(y1, static_cast<double>(y2) - y1, pc::SCREEN_H - 1);
    const int kfirst = u1 < u0 ? 1 : static_cast<int>(std::max(0.0, std::floor(u0 * n)));
    const int klast = u1 < u0 ? 0 : static_cast<int>(std::min<double>(n, std::ceil(u1 * n)));
    for (int k = kfirst; k <= klast; ++k) {
        const double u = n == 0 ? 0.0 : static_cast<double>(k) / n;
        const double wx = X1 + u * (static_cast<double>(X2) - X1);
        const double wy = Y1 + u * (static_cast<double>(Y2) - Y1);
        const int px = static_cast<int>(std::lround(x1 + u * (x2 - x1)));
        const int py = static_cast<int>(std::lround(y1 + u * (y2 - y1)));
        pc::pset(px, py, covered(wx, wy, t1 + u * (t2 - t1)) ? colourB : colourA);
    }
    GRAPHX = static_cast<int16_t>(x2);
    GRAPHY = static_cast<int16_t>(y2);
}

void CIRCLEH(float XC, float YC, float R, float A1, float A2, int16_t colourA, int16_t colourB) {
    const double depth = (XC == YC) ? XC : pie.d;
    double a1 = A1;
    const double a2 = A2;
    if (a2 < a1) a1 -= TWO_PI;
    const double rpix = std::max(1.0, std::fabs(WINXS * R));
    const double step = 0.99 / rpix;
    const int cx = MAPX(XC), cy = MAPY(YC);
    for (double a = a1; a <= a2 + 1e-12;) {
        const double fx = cx + rpix * std::cos(a), fy = cy - rpix * std::sin(a);
        // How far the point lies off the screen, in pixels. Along the arc it
        // moves no farther than the arc length, so the angle may advance by
        // that distance over the radius before the arc can reach the screen:
        // an arc far off the screen costs a few steps, whatever its radius.
        const double off =
            std::max({-0.5 - fx, fx - (pc::SCREEN_W - 0.5), -0.5 - fy, fy - (pc::SCREEN_H - 0.5)});
        if (off > 0.0) {
            a += std::max(step, off / rpix);
            continue;
        }
        const int px = cx + static_cast<int>(std::lround(rpix * std::cos(a)));
        const int py = cy - static_cast<int>(std::lround(rpix * std::sin(a)));
        const double wx = XC + R * std::cos(a);
        const double wy = YC + R * std::sin(a);
        pc::pset(px, py, covered(wx, wy, depth) ? colourB : colourA);
        a += step;
    }
}

void BAFFLE(float R0, float R1, float YE, int16_t colourA, int16_t colourB) {
    const int r0 = MAPLEN(R0), r1 = MAPLEN(R1);
    const int cx = MAPX(0), cy = MAPY(0);
    const int top = cy - MAPY(YE);  // height of the far end in pixel rows
    const uint16_t hatch = 0xAAAA;
    // Only the rows on the screen (row = cy - h within 0..SCREEN_H-1).
    const int hfirst = std::max(0, cy - (pc::SCREEN_H - 1)), hlast = std::min(top, cy);
    for (int h = hfirst; h <= hlast; ++h) {
        const int row = cy - h;
        const int x = cx + r0 + h;      // inner edge, rising at 45 degrees
        const int outer = x + r1 - r0;  // outer edge
        const int xe = (h <= r1) ? cx + static_cast<int>(std::sqrt(static_cast<double>(r1) * r1 -
                                                                   static_cast<double>(h) * h))
                                 : x;
        if (x < xe) {
            // Seen through the front opening up to the rim, behind the wall beyond it.
            pc::line(x + 1, row, xe, row, colourB, hatch);
            pc::line(outer - 1, row, xe, row, colourA, hatch);
        } else {
            pc::line(x + 1, row, outer - 1, row, colourA, hatch);
        }
    }
}
