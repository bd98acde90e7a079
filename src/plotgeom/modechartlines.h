// The small frequency chart of the mode list: every mode's cutoff or
// resonant frequency as a line over a frequency axis, the operating
// frequency marked. It is described once, by MODECHARTLINES, in world units
// (x in hertz, y from -0.5 at the bottom to 10 at the top); the screen
// (display/modechart.h) and the printed page draw the same description.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/modelist.h"

enum class CHARTKIND : int16_t {
    LINE,    // a solid line X1,Y1 - X2,Y2
    DOTTED,  // a dotted line (the operating frequency)
    TEXT     // TEXT centred on X1 with its baseline at Y1
};

struct CHARTITEM {
    CHARTKIND KIND = CHARTKIND::LINE;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int16_t COLOUR = 0;  // palette index (the plot colour roles)
    std::string TEXT;
};

struct CHARTDESC {
    float WX1 = 0, WX2 = 1;       // world x of the left and right edges (Hz)
    float WY1 = -0.5f, WY2 = 10;  // world y of the bottom and top edges
    std::vector<CHARTITEM> ITEMS;
};

// Heights of the mode lines by type, so that degenerate modes of two types
// stay apart; the axis lies at CHARTAXISY.
inline constexpr float CHARTAXISY = 2.5f;
float CHARTTOP(int type);

// The chart of the given rows; f is the operating frequency, marked for a
// waveguide. The colours are the plot roles: TE in WAVEGCOLOR, TM in
// AXISCOLOR, TEM in ARROWCOLOR, the axis and its labels in 0, the operating
// frequency dotted in BDCOL.
CHARTDESC MODECHARTLINES(const std::vector<MODEROW>& rows, float f, bool waveguide);
