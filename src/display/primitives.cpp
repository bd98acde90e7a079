#include "display/primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "display/frame.h"
#include "platform/framebuffer.h"
#include "toolkit/fonts.h"
#include "toolkit/windows.h"

namespace {

constexpr double TWO_PI = 6.283185307179586;

// Largest integer whose square does not exceed n (n >= 0).
long isqrt_floor(long n) {
    if (n <= 0) return 0;
    long s = static_cast<long>(std::sqrt(static_cast<double>(n)));
    while (s * s > n) --s;
    while ((s + 1) * (s + 1) <= n) ++s;
    return s;
}

// Smallest integer whose square is at least n (n >= 0).
long isqrt_ceil(long n) {
    const long s = isqrt_floor(n);
    return s * s < n ? s + 1 : s;
}

void set_graphics_position(int x, int y) {
    GRAPHX = static_cast<int16_t>(x);
    GRAPHY = static_cast<int16_t>(y);
}

// Strokes of one row of a ring: the pixels at horizontal offsets xi..xo on
// both sides of the centre column.
void ring_row(int cx, int row, long xi, long xo, int colour) {
    if (xo < xi) return;
    pc::hspan(static_cast<int>(cx - xo), static_cast<int>(cx - xi), row, colour);
    pc::hspan(static_cast<int>(cx + xi), static_cast<int>(cx + xo), row, colour);
}

// Fills the convex polygon with the given pixel corners: one horizontal span
// per row between the leftmost and rightmost edge crossing, then the outline,
// so that a face seen edge-on still shows as a line and neighbouring faces
// meet without gaps.
void fill_convex(const int* xs, const int* ys, int n, int colour) {
    int ymin = ys[0], ymax = ys[0];
    for (int k = 1; k < n; ++k) {
        ymin = std::min(ymin, ys[k]);
        ymax = std::max(ymax, ys[k]);
    }
    ymin = std::max(ymin, 0);
    ymax = std::min(ymax, pc::SCREEN_H - 1);
    for (int y = ymin; y <= ymax; ++y) {
        double lo = 1e9, hi = -1e9;
        for (int k = 0; k < n; ++k) {
            const int x1 = xs[k], y1 = ys[k];
            const int x2 = xs[(k + 1) % n], y2 = ys[(k + 1) % n];
            if (y < std::min(y1, y2) || y > std::max(y1, y2)) continue;
            if (y1 == y2) {
                lo = std::min(lo, static_cast<double>(std::min(x1, x2)));
                hi = std::max(hi, static_cast<double>(std::max(x1, x2)));
            } else {
                const double x = x1 + static_cast<double>(y - y1) * (x2 - x1) / (y2 - y1);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
        if (lo <= hi)
            pc::hspan(static_cast<int>(std::ceil(lo - 1e-9)),
                      static_cast<int>(std::floor(hi + 1e-9)), y, colour);
    }
    for (int k = 0; k < n; ++k) pc::line(xs[k], ys[k], xs[(k + 1) % n], ys[(k + 1) % n], colour);
}

void corners_to_pixels(const float X[5], const float Y[5], int* xs, int* ys) {
    for (int k = 0; k < 4; ++k) {
        xs[k] = MAPX(X[k + 1]);
        ys[k] = MAPY(Y[k + 1]);
    }
}

}  // namespace

void MYLINE(float X1, float Y1, float X2, float Y2, int16_t colour) {
    const int x1 = MAPX(X1), y1 = MAPY(Y1), x2 = MAPX(X2), y2 = MAPY(Y2);
    pc::line(x1, y1, x2, y2, colour);
    set_graphics_position(x2, y2);
}

void MYLINETO(float X, float Y, int16_t colour) {
    const int x2 = MAPX(X), y2 = MAPY(Y);
    pc::line(GRAPHX, GRAPHY, x2, y2, colour);
    set_graphics_position(x2, y2);
}

void DOTLINE(float X1, float Y1, float X2, float Y2, int16_t colour) {
    const int x1 = MAPX(X1), y1 = MAPY(Y1), x2 = MAPX(X2), y2 = MAPY(Y2);
    pc::line(x1, y1, x2, y2, colour, DOTPATTERN);
    set_graphics_position(x2, y2);
}

void MYBOX(float X1, float Y1, float X2, float Y2, int16_t colour) {
    pc::box(MAPX(X1), MAPY(Y1), MAPX(X2), MAPY(Y2), colour);
}

void MYFILLEDBOX(float X1, float Y1, float X2, float Y2, int16_t colour) {
    pc::fill_box(MAPX(X1), MAPY(Y1), MAPX(X2), MAPY(Y2), colour);
}

void MYCIRCLE(float XC, float YC, float RX, float RY, float A1, float A2, int16_t colour) {
    const int cx = MAPX(XC), cy = MAPY(YC);
    const int r = MAPLEN(RX);
    const double aspect = (RX != 0.0f) ? static_cast<double>(RY) / RX : 1.0;
    if (std::fabs(static_cast<double>(A2) - A1) >= TWO_PI - 1e-6)
        pc::circle(cx, cy, r, colour, aspect);
    else
        pc::arc(cx, cy, r, colour, A1, A2, aspect);
}

void MYFILLEDCIRCS(float XC, float YC, float R1, float R2, int16_t colour) {
    const int cx = MAPX(XC), cy = MAPY(YC);
    const long r1 = std::max<long>(0, MAPLEN(R1));
    const long r2 = MAPLEN(R2);
    if (r2 < 0) return;
    // Row offset d: the outer half-chord is the largest x with x^2 + d^2 <= r2^2,
    // the inner one the smallest x with x^2 + d^2 >= r1^2, so the ring holds
    // exactly the pixels whose distance from the centre lies in [r1, r2].
    // Rows that cannot reach the screen are skipped.
    const long dmax =
        std::min<long>(r2, std::max<long>(std::labs(cy), std::labs(cy - (pc::SCREEN_H - 1))));
    for (long d = 0; d <= dmax; ++d) {
        const long xo = isqrt_floor(r2 * r2 - d * d);
        const long xi = (r1 > d) ? isqrt_ceil(r1 * r1 - d * d) : 0;
        ring_row(cx, static_cast<int>(cy + d), xi, xo, colour);
        if (d != 0) ring_row(cx, static_cast<int>(cy - d), xi, xo, colour);
    }
}

void MYFILLEDPIES(float XC, float YC, float R1, float R2, float A, int16_t colour) {
    const int cx = MAPX(XC), cy = MAPY(YC);
    const long r1 = std::max<long>(0, MAPLEN(R1));
    const long r2 = MAPLEN(R2);
    if (r2 < 0 || A <= 0.0f) return;
    const bool full = A >= TWO_PI - 1e-6;
    // Row by row: every pixel of the ring whose direction from the centre
    // (counter-clockwise from +x, y up) lies within 0..A. Runs of accepted
    // pixels go to the framebuffer as spans.
    const long dlo = std::max<long>(-r2, -cy), dhi = std::min<long>(r2, pc::SCREEN_H - 1 - cy);
    for (long d = dlo; d <= dhi; ++d) {
        const long up = -d;  // offset above the centre row
        const long xo = isqrt_floor(r2 * r2 - d * d);
        const long xlo = std::max<long>(-xo, -cx), xhi = std::min<long>(xo, pc::SCREEN_W - 1 - cx);
        long run = 0;
        bool in_run = false;
        for (long x = xlo; x <= xhi + 1; ++x) {
            bool inside = false;
            if (x <= xhi) {
                const long rr = x * x + d * d;
                if (rr >= r1 * r1) {
                    if (full || (x == 0 && up == 0)) {
                        inside = true;
                    } else {
                        double t = std::atan2(static_cast<double>(up), static_cast<double>(x));
                        if (t < 0) t += TWO_PI;
                        inside = t <= A + 1e-9;
                    }
                }
            }
            if (inside && !in_run) {
                run = x;
                in_run = true;
            } else if (!inside && in_run) {
                pc::hspan(static_cast<int>(cx + run), static_cast<int>(cx + x - 1),
                          static_cast<int>(cy + d), colour);
                in_run = false;
            }
        }
    }
}

void MYFILLPOLY(const float X[5], const float Y[5], int16_t colour) {
    int xs[4], ys[4];
    corners_to_pixels(X, Y, xs, ys);
    fill_convex(xs, ys, 4, colour);
}

void MYFILLEDTRAP(const float X[5], const float Y[5], int16_t colour) {
    int xs[4], ys[4];
    corners_to_pixels(X, Y, xs, ys);
    fill_convex(xs, ys, 4, colour);
}

void PANELFILL(int16_t style, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t colour) {
    pc::fill_box(X1 + IXOFF, Y1 + IYOFF, X2 + IXOFF, Y2 + IYOFF, colour);
    if (CLIENTLEFT() == IXOFF && ORIGINROW() == IYOFF) THREEDBOX(style, Y1, X1, Y2, X2);
}

void MYPRINT(float X, float Y, const std::string& text, int16_t colour) {
    // The toolkit draws at absolute screen pixels; the frame's pixels are
    // absolute too, so the text lands on its point whatever window is current.
    const int px = MAPX(X) - AVEWIDTH / 2;
    const int py = MAPY(Y) - FONTHEIGHT / 2;
    DRAWTEXT(text, static_cast<int16_t>(py), static_cast<int16_t>(px), CHARSPACE, colour);
}

void MYVPRINT(int16_t IX, int16_t IY, const std::string& text, int16_t colour) {
    DRAWTEXT(text, static_cast<int16_t>(IY + VIEWY1), static_cast<int16_t>(IX + VIEWX1), CHARSPACE,
             colour);
}
