// Shared set-up of the display tests: every record back to its start values,
// a cleared framebuffer, a small block font for the labels, and helpers that
// fill the field grids the way the samplers lay them out.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "display/boundary.h"
#include "display/frame.h"
#include "display/pictures.h"
#include "model/hooks.h"
#include "model/problem.h"
#include "platform/framebuffer.h"
#include "plotgeom/levels.h"
#include "records/prefs.h"
#include "toolkit/fonts.h"
#include "toolkit/requests.h"
#include "toolkit/windows.h"

namespace displaytest {

// A font whose every glyph is a solid 4 x 8 block, so that text shows as
// blocks at known places.
inline void load_block_font() {
    RESETFONTS();
    FARRAY.clear();
    FARRAY.push_back(4);
    for (int row = 0; row < 8; ++row) FARRAY.push_back(0xF0);
    for (auto& o : FARRAYOFFSET) o = 0;
    FONTHEIGHT = 8;
    AVEWIDTH = 4;
    CHARSPACE = 1;
    FONTNAME = "BLOCK";
    FONTLOADED = -1;
}

// The main window as the program makes it: rows 8..469, columns 8..631,
// titled in the font loaded last (the 10-point font puts its row 0 at the
// plot frame's row offset 44).
inline void open_main_window(int16_t handle) {
    MAKEWINDOWAT(handle, 8, 8, 469, 631,
                 COLOURROLES{.BACKCOLOR = 8, .LIGHTCOLOR = 7, .DARKCOLOR = 9, .BORDERCOLOR = 3},
                 "MODALIS", 0);
}

// The program's 16-colour palette (6-bit levels), for renderings that are
// looked at.
inline void standard_palette() {
    static const int rgb[16][3] = {{0, 0, 0},    {48, 48, 48}, {37, 37, 37}, {21, 21, 21},
                                   {63, 32, 32}, {47, 21, 21}, {37, 0, 0},   {32, 32, 63},
                                   {21, 21, 47}, {0, 0, 37},   {32, 63, 32}, {21, 43, 21},
                                   {0, 32, 0},   {63, 63, 0},  {37, 63, 63}, {63, 63, 63}};
    for (int k = 0; k < 16; ++k) pc::set_palette(k, rgb[k][0], rgb[k][1], rgb[k][2]);
}

// Writes the screen area from (x0, y0), enlarged `factor` times to fill the
// screen, as a PNG; the framebuffer is left as it was.
inline bool write_zoomed_png(const std::string& path, int x0, int y0, int factor) {
    const uint8_t* fb = pc::framebuffer();
    std::vector<uint8_t> saved(fb, fb + pc::SCREEN_W * pc::SCREEN_H);
    uint8_t* out = pc::framebuffer_mut();
    for (int y = 0; y < pc::SCREEN_H; ++y)
        for (int x = 0; x < pc::SCREEN_W; ++x) {
            const int sx = std::min(pc::SCREEN_W - 1, x0 + x / factor);
            const int sy = std::min(pc::SCREEN_H - 1, y0 + y / factor);
            out[y * pc::SCREEN_W + x] = saved[sy * pc::SCREEN_W + sx];
        }
    const bool ok = pc::write_png(path);
    std::copy(saved.begin(), saved.end(), out);
    pc::mark_changed();
    return ok;
}

inline int pixel(int x, int y) {
    return pc::point(x, y);
}

// Number of screen pixels of colour c inside the rectangle (inclusive).
inline int count_colour(int c, int x1 = 0, int y1 = 0, int x2 = pc::SCREEN_W - 1,
                        int y2 = pc::SCREEN_H - 1) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (pc::point(x, y) == c) ++n;
    return n;
}

// Lays out a grid of nx by ny nodes over (xin, yin) + (ax, by) like the
// samplers: node (i, j) at (xin + i dx, yin + j dy) with dx = ax / (nx - 1);
// `inside` decides PAINTQUAD, `field` gives (ex, ey, hx, hy) at a world point.
struct FieldSample {
    float ex = 0, ey = 0, hx = 0, hy = 0;
};
inline void fill_grid(int nx, int ny, float xin, float yin, float ax, float by,
                      const std::function<bool(float, float)>& inside,
                      const std::function<FieldSample(float, float)>& field) {
    NX = static_cast<int16_t>(nx);
    NY = static_cast<int16_t>(ny);
    XIN = xin;
    YIN = yin;
    AX = ax;
    BY = by;
    DX = ax / (nx - 1);
    DY = by / (ny - 1);
    EX.REDIM(nx, ny);
    EY.REDIM(nx, ny);
    HX.REDIM(nx, ny);
    HY.REDIM(nx, ny);
    EN.REDIM(nx, ny);  // nothing through the plane
    HN.REDIM(nx, ny);
    PAINTQUAD.REDIM(nx, ny);
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            const float x = xin + i * DX, y = yin + j * DY;
            if (!inside(x, y)) continue;
            PAINTQUAD(i, j) = -1;
            const FieldSample s = field(x, y);
            EX(i, j) = s.ex;
            EY(i, j) = s.ey;
            HX(i, j) = s.hx;
            HY(i, j) = s.hy;
        }
}

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        RESETPARAMS();
        RESETHOOKS();
        RESETFRAME();
        RESETLEVELS();
        RESETPLOTCOLOURS();
        RESETBOUNDARY();
        TOOLKITRESET();
        RESETFONTS();
        pc::cls(0);
    }
};

// The bare picture of geometry `kind` (the selection-screen form) from the
// current parameters, into the current plot frame.
inline void draw_bare_picture(int kind) {
    switch (kind) {
        case 1:
            PARPLATES(0, 0);
            break;
        case 2:
            RECTANGLE(BCM, ACM, CCM, 0, 0, 0);
            break;
        case 3:
            COAXIAL(0, ACM, CCM, 0, 0, 0, 0);
            break;
        case 4:
            COAXIAL(ACM, BCM, CCM, 0, 0, 0, 0);
            break;
        case 5:
            SECTORAL(0, ACM, SPHI0D, CCM, 0, 0, 0);
            break;
        case 6:
            SECTORAL(ACM, BCM, SPHI0D, CCM, 0, 0, 0);
            break;
        case 7:
            COAXIAL(0, ACM, CCM, 0, 0, 0, -1);
            break;
        case 8:
            COAXIAL(ACM, BCM, CCM, 0, 0, 0, -1);
            break;
    }
}

}  // namespace displaytest
