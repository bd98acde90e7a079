// Framebuffer, palette and drawing primitives of the PC display stand-in.
//
// The screen is one byte per pixel (attribute 0..15); what a pixel looks like
// is palette[attribute_map[attribute]]. Every routine clips to the screen and
// bumps the frame version so that a backend knows when to present.
#include "platform/framebuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "base/runerror.h"
#include "platform/backends.h"
#include "platform/framebufferstate.h"

namespace pc {
namespace {

inline bool on_screen(int x, int y) {
    return x >= 0 && x < SCREEN_W && y >= 0 && y < SCREEN_H;
}

// Inside the clip rectangle (which always lies on the screen).
inline bool in_clip(int64_t x, int64_t y) {
    return x >= detail::CLIPX1 && x <= detail::CLIPX2 && y >= detail::CLIPY1 && y <= detail::CLIPY2;
}

// Only the low four bits of a colour reach the four bit planes.
inline uint8_t plane_bits(int colour) {
    return static_cast<uint8_t>(colour & 0x0F);
}

inline void put(int x, int y, uint8_t c) {
    if (in_clip(x, y)) detail::FRAMEBUF[static_cast<size_t>(y) * SCREEN_W + x] = c;
}

inline int clamp6(int v) {
    return std::clamp(v, 0, 63);
}

constexpr double kTwoPi = 6.283185307179586476925286766559;

}  // namespace

void reset_display() {
    reset_clip();
    std::fill(std::begin(detail::FRAMEBUF), std::end(detail::FRAMEBUF), uint8_t{0});
    std::copy(std::begin(detail::DEFAULT_PALETTE), std::end(detail::DEFAULT_PALETTE),
              std::begin(detail::PALETTE));
    for (int i = 0; i < 16; ++i) detail::ATTRMAP[i] = static_cast<uint8_t>(i);
    detail::GRAPHICS_ON = false;
    mark_changed();
}

// --- modes ------------------------------------------------------------------

bool display_available(std::string& reason) {
    if (detail::DISPLAY_USABLE) return true;
    reason = detail::DISPLAY_REASON.empty() ? "no display" : detail::DISPLAY_REASON;
    return false;
}

void graphics_mode() {
    // A mode set clears video memory; the palette stays as programmed.
    std::fill(std::begin(detail::FRAMEBUF), std::end(detail::FRAMEBUF), uint8_t{0});
    detail::GRAPHICS_ON = true;
    mark_changed();
}

void text_mode() {
    detail::GRAPHICS_ON = false;
    mark_changed();
}

bool in_graphics_mode() {
    return detail::GRAPHICS_ON;
}

void text_print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// --- palette ----------------------------------------------------------------

void set_palette(int reg, int r, int g, int b) {
    if (reg < 0 || reg > 15)
        raise_error(rterr::ILLEGAL_FUNCTION_CALL, "palette register " + std::to_string(reg));
    detail::PALETTE[reg] = Rgb6{static_cast<uint8_t>(clamp6(r)), static_cast<uint8_t>(clamp6(g)),
                                static_cast<uint8_t>(clamp6(b))};
    mark_changed();
}

Rgb6 get_palette(int reg) {
    if (reg < 0 || reg > 15)
        raise_error(rterr::ILLEGAL_FUNCTION_CALL, "palette register " + std::to_string(reg));
    return detail::PALETTE[reg];
}

void set_attribute_map(const int16_t map[16]) {
    for (int i = 0; i < 16; ++i)
        if (map[i] < 0 || map[i] > 15)
            raise_error(rterr::ILLEGAL_FUNCTION_CALL,
                        "attribute map entry " + std::to_string(map[i]));
    for (int i = 0; i < 16; ++i) detail::ATTRMAP[i] = static_cast<uint8_t>(map[i]);
    mark_changed();
}

int attribute_register(int attr) {
    return detail::ATTRMAP[attr & 0x0F];
}

// --- clipping ---------------------------------------------------------------

void set_clip(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    detail::CLIPX1 = std::max(x1, 0);
    detail::CLIPY1 = std::max(y1, 0);
    detail::CLIPX2 = std::min(x2, SCREEN_W - 1);
    detail::CLIPY2 = std::min(y2, SCREEN_H - 1);
    // Off the screen: an empty rectangle, so that nothing is drawn.
    if (detail::CLIPX1 > detail::CLIPX2 || detail::CLIPY1 > detail::CLIPY2) {
        detail::CLIPX1 = detail::CLIPY1 = 0;
        detail::CLIPX2 = detail::CLIPY2 = -1;
    }
}

void reset_clip() {
    detail::CLIPX1 = 0;
    detail::CLIPY1 = 0;
    detail::CLIPX2 = SCREEN_W - 1;
    detail::CLIPY2 = SCREEN_H - 1;
}

// --- framebuffer ------------------------------------------------------------

void cls(int colour) {
    std::fill(std::begin(detail::FRAMEBUF), std::end(detail::FRAMEBUF), plane_bits(colour));
    mark_changed();
}

void pset(int x, int y, int colour) {
    if (!on_screen(x, y)) return;
    put(x, y, plane_bits(colour));
    mark_changed();
}

int point(int x, int y) {
    if (!on_screen(x, y)) return -1;
    return detail::FRAMEBUF[static_cast<size_t>(y) * SCREEN_W + x];
}

void hspan(int x1, int x2, int y, int colour) {
    if (y < detail::CLIPY1 || y > detail::CLIPY2) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, detail::CLIPX1);
    x2 = std::min(x2, detail::CLIPX2);
    if (x1 > x2) return;
    std::memset(&detail::FRAMEBUF[static_cast<size_t>(y) * SCREEN_W + x1], plane_bits(colour),
                static_cast<size_t>(x2 - x1 + 1));
    mark_changed();
}

// The line runs along its major axis one pixel per step: with n = |major
// delta| steps, pixel i (0..n) lies at major = a1 + i*s and minor offset
// floor((2*i*d + n) / (2n)), the rounded exact position (the classic
// Bresenham choice). Style bit 15 belongs to pixel 0, bit 14 to pixel 1 and
// so on, repeating every 16 pixels. Only steps whose major coordinate is on
// the screen are visited, so far-off end points cost nothing.
void line(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
    const uint8_t c = plane_bits(colour);
    const int64_t dx = std::llabs(static_cast<int64_t>(x2) - x1);
    const int64_t dy = std::llabs(static_cast<int64_t>(y2) - y1);
    const int sx = x2 >= x1 ? 1 : -1;
    const int sy = y2 >= y1 ? 1 : -1;
    const bool xmajor = dx >= dy;
    const int64_t n = xmajor ? dx : dy;
    const int64_t d = xmajor ? dy : dx;
    const int64_t a0 = xmajor ? x1 : y1;
    const int s = xmajor ? sx : sy;
    const int64_t first = xmajor ? detail::CLIPX1 : detail::CLIPY1;
    const int64_t last = xmajor ? detail::CLIPX2 : detail::CLIPY2;
    // Range of steps whose major coordinate lies in first..last.
    int64_t lo = 0, hi = n;
    if (s > 0) {
        lo = std::max<int64_t>(lo, first - a0);
        hi = std::min<int64_t>(hi, last - a0);
    } else {
        lo = std::max<int64_t>(lo, a0 - last);
        hi = std::min<int64_t>(hi, a0 - first);
    }
    bool drawn = false;
    for (int64_t i = lo; i <= hi; ++i) {
        if (!((style >> (15 - (i & 15))) & 1)) continue;
        // 128-bit product: end points may lie two billion pixels apart.
        const int64_t off =
            n == 0 ? 0 : static_cast<int64_t>((static_cast<__int128>(2 * i) * d + n) / (2 * n));
        int64_t px, py;
        if (xmajor) {
            px = x1 + i * sx;
            py = y1 + off * sy;
        } else {
            py = y1 + i * sy;
            px = x1 + off * sx;
        }
        if (in_clip(px, py)) {
            detail::FRAMEBUF[static_cast<size_t>(py) * SCREEN_W + static_cast<size_t>(px)] = c;
            drawn = true;
        }
    }
    if (drawn) mark_changed();
}

void box(int x1, int y1, int x2, int y2, int colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    hspan(x1, x2, y1, colour);
    hspan(x1, x2, y2, colour);
    for (int y = std::max(y1 + 1, detail::CLIPY1); y <= std::min(y2 - 1, detail::CLIPY2); ++y) {
        put(x1, y, plane_bits(colour));
        put(x2, y, plane_bits(colour));
    }
    mark_changed();
}

void fill_box(int x1, int y1, int x2, int y2, int colour) {
    if (y1 > y2) std::swap(y1, y2);
    for (int y = std::max(y1, detail::CLIPY1); y <= std::min(y2, detail::CLIPY2); ++y)
        hspan(x1, x2, y, colour);
}

// Elliptic arc. The outline is the midpoint ellipse of half-axes rx = r and
// ry = round(r * aspect), generated for one quadrant and mirrored. A pixel
// belongs to the arc when its parametric angle t (x = rx cos t, y = ry sin t,
// y up on screen) lies in [start, start + span]; span is end - start, raised
// by 2*pi while negative, and a full turn when start == end or span >= 2*pi.
void arc(int cx, int cy, int r, int colour, double start, double end, double aspect) {
    if (r < 0 || !std::isfinite(start) || !std::isfinite(end) || !std::isfinite(aspect)) return;
    const uint8_t c = plane_bits(colour);
    // Radii beyond a million pixels cannot be meant for a 640 x 480 screen.
    if (r > 1000000) return;
    const int64_t rx = r;
    const double ryd = std::nearbyint(static_cast<double>(r) * std::fabs(aspect));
    if (ryd > 1e6) return;
    const int64_t ry = static_cast<int64_t>(ryd);

    bool full = start == end;
    double span = end - start;
    while (!full && span < 0) span += kTwoPi;
    if (span >= kTwoPi - 1e-12) full = true;
    double s0 = std::fmod(start, kTwoPi);
    if (s0 < 0) s0 += kTwoPi;
    const double eps = 1e-9;

    auto plot = [&](int64_t dx, int64_t dy_up) {
        const int64_t px = cx + dx, py = cy - dy_up;
        if (!in_clip(px, py)) return;
        if (!full) {
            double t = (dx == 0 && dy_up == 0)
                           ? 0.0
                           : std::atan2(static_cast<double>(dy_up) *
                                            static_cast<double>(std::max<int64_t>(rx, 1)),
                                        static_cast<double>(dx) *
                                            static_cast<double>(std::max<int64_t>(ry, 1)));
            if (t < 0) t += kTwoPi;
            double rel = t - s0;
            if (rel < 0) rel += kTwoPi;
            // Inside the span, or a hair before its start (rounding of t).
            if (rel > span + eps && rel < kTwoPi - eps) return;
        }
        detail::FRAMEBUF[static_cast<size_t>(py) * SCREEN_W + static_cast<size_t>(px)] = c;
    };
    auto plot4 = [&](int64_t x, int64_t y) {
        plot(x, y);
        if (x != 0) plot(-x, y);
        if (y != 0) plot(x, -y);
        if (x != 0 && y != 0) plot(-x, -y);
    };

    if (rx == 0 || ry == 0) {
        // Degenerate ellipse: a point or a straight segment along one axis.
        for (int64_t x = 0; x <= rx; ++x) plot4(x, 0);
        for (int64_t y = 1; y <= ry; ++y) plot4(0, y);
        mark_changed();
        return;
    }

    // Midpoint ellipse, region 1 (slope > -1) then region 2, in integer
    // arithmetic scaled by 4 to keep the half-pixel decision points exact
    // (128-bit: the terms grow with the fourth power of the radius).
    using wide = __int128;
    const wide a2 = static_cast<wide>(rx) * rx, b2 = static_cast<wide>(ry) * ry;
    int64_t x = 0, y = ry;
    wide d1 = 4 * b2 - 4 * a2 * ry + a2;  // 4 * (b2 - a2*ry + a2/4)
    while (b2 * x < a2 * y) {
        plot4(x, y);
        if (d1 < 0) {
            d1 += 4 * b2 * (2 * x + 3);
        } else {
            d1 += 4 * b2 * (2 * x + 3) + 4 * a2 * (-2 * y + 2);
            --y;
        }
        ++x;
    }
    // 4 * (b2 (x + 1/2)^2 + a2 (y - 1)^2 - a2 b2)
    wide d2 = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        plot4(x, y);
        if (d2 > 0) {
            d2 += 4 * a2 * (-2 * y + 3);
        } else {
            d2 += 4 * b2 * (2 * x + 2) + 4 * a2 * (-2 * y + 3);
            ++x;
        }
        --y;
    }
    mark_changed();
}

void circle(int cx, int cy, int r, int colour, double aspect) {
    arc(cx, cy, r, colour, 0.0, kTwoPi, aspect);
}

// Scan-line flood fill: every pixel 4-connected to the seed that is not of
// the border colour takes the fill colour. A visited map keeps the fill
// finite even when the fill colour already occurs inside the region.
void paint(int x, int y, int fill_colour, int border) {
    if (!in_clip(x, y)) return;
    const uint8_t fill = plane_bits(fill_colour), bord = plane_bits(border);
    uint8_t* fb = detail::FRAMEBUF;
    auto idx = [](int px, int py) { return static_cast<size_t>(py) * SCREEN_W + px; };
    if (fb[idx(x, y)] == bord) return;
    std::vector<uint8_t> seen(static_cast<size_t>(SCREEN_W) * SCREEN_H, 0);
    std::vector<std::pair<int, int>> stack;
    stack.emplace_back(x, y);
    // The fill stops at the clip rectangle as at a border.
    auto open = [&](int px, int py) {
        return in_clip(px, py) && !seen[idx(px, py)] && fb[idx(px, py)] != bord;
    };
    while (!stack.empty()) {
        auto [sx, sy] = stack.back();
        stack.pop_back();
        if (!open(sx, sy)) continue;
        int l = sx, rgt = sx;
        while (l > detail::CLIPX1 && open(l - 1, sy)) --l;
        while (rgt < detail::CLIPX2 && open(rgt + 1, sy)) ++rgt;
        for (int px = l; px <= rgt; ++px) {
            seen[idx(px, sy)] = 1;
            fb[idx(px, sy)] = fill;
        }
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < detail::CLIPY1 || ny > detail::CLIPY2) continue;
            bool run = false;
            for (int px = l; px <= rgt; ++px) {
                const bool o = open(px, ny);
                if (o && !run) stack.emplace_back(px, ny);
                run = o;
            }
        }
    }
    mark_changed();
}

ScreenArea save_area(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    ScreenArea a;
    a.x1 = std::max(x1, 0);
    a.y1 = std::max(y1, 0);
    a.x2 = std::min(x2, SCREEN_W - 1);
    a.y2 = std::min(y2, SCREEN_H - 1);
    if (a.x1 > a.x2 || a.y1 > a.y2) {
        a.x1 = a.y1 = 0;
        a.x2 = a.y2 = -1;
        return a;
    }
    const size_t w = static_cast<size_t>(a.x2 - a.x1 + 1);
    a.pixels.resize(w * static_cast<size_t>(a.y2 - a.y1 + 1));
    for (int y = a.y1; y <= a.y2; ++y)
        std::memcpy(&a.pixels[static_cast<size_t>(y - a.y1) * w],
                    &detail::FRAMEBUF[static_cast<size_t>(y) * SCREEN_W + a.x1], w);
    return a;
}

void restore_area(const ScreenArea& area) {
    if (area.x2 < area.x1 || area.y2 < area.y1) return;
    const size_t w = static_cast<size_t>(area.x2 - area.x1 + 1);
    const size_t h = static_cast<size_t>(area.y2 - area.y1 + 1);
    // A record that does not describe an on-screen rectangle with all of its
    // pixels is refused rather than read past its end.
    if (area.x1 < 0 || area.y1 < 0 || area.x2 >= SCREEN_W || area.y2 >= SCREEN_H ||
        area.pixels.size() != w * h)
        raise_error(rterr::ILLEGAL_FUNCTION_CALL, "screen area record does not fit the screen");
    for (size_t row = 0; row < h; ++row)
        std::memcpy(&detail::FRAMEBUF[(static_cast<size_t>(area.y1) + row) * SCREEN_W +
                                      static_cast<size_t>(area.x1)],
                    &area.pixels[row * w], w);
    mark_changed();
}

const uint8_t* framebuffer() {
    return detail::FRAMEBUF;
}

uint8_t* framebuffer_mut() {
    mark_changed();  // the caller is about to write
    return detail::FRAMEBUF;
}

uint64_t frame_version() {
    return detail::FRAME_VERSION;
}

void mark_changed() {
    ++detail::FRAME_VERSION;
    // Long drawings and computations (a field on a fine grid with its
    // progress bar) do not poll; now and then the window is shown anyway, as
    // video memory would be, and kept answering.
    if ((detail::FRAME_VERSION & 1023) == 0) detail::backend().frame_changed();
}

Rgb8 attribute_rgb8(int attr) {
    const Rgb6 p = detail::PALETTE[detail::ATTRMAP[attr & 0x0F]];
    auto up = [](uint8_t v) { return static_cast<uint8_t>((v * 255 + 31) / 63); };
    return Rgb8{up(p.r), up(p.g), up(p.b)};
}

std::vector<uint8_t> rgb_image() {
    Rgb8 lut[16];
    for (int i = 0; i < 16; ++i) lut[i] = attribute_rgb8(i);
    std::vector<uint8_t> out(static_cast<size_t>(SCREEN_W) * SCREEN_H * 3);
    for (size_t i = 0; i < static_cast<size_t>(SCREEN_W) * SCREEN_H; ++i) {
        const Rgb8& c = lut[detail::FRAMEBUF[i] & 0x0F];
        out[3 * i] = c.r;
        out[3 * i + 1] = c.g;
        out[3 * i + 2] = c.b;
    }
    return out;
}

}  // namespace pc
