// The small frequency chart of the mode list: every mode's cutoff or
// resonant frequency below the chart's ceiling as a line over a frequency
// axis from 0 to the ceiling, the operating frequency marked, the ceiling
// stated at the top left and the key of the line colours right of the axis.
// It is described once, by MODECHARTLINES, in world units (x in hertz, y
// from -0.5 at the bottom to 12 at the top); the screen
// (display/modechart.h) and the printed page draw the same description.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/modelist.h"

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about
// `parts` pieces (the frequency axes of the mode chart and the dispersion
// diagram).
double CHARTSTEP(double span, int parts);
// "10 G", "2.5 G", "0": a frequency's engineering text without its leading
// blank.
std::string CHARTFREQ(double v);

enum class CHARTKIND : int16_t {
    LINE,     // a solid line X1,Y1 - X2,Y2
    DOTTED,   // a dotted line (the operating frequency)
    TEXT,     // TEXT centred on X1 with its baseline at Y1
    LEFTTEXT  // TEXT beginning at X1 with its baseline at Y1
};

struct CHARTITEM {
    CHARTKIND KIND = CHARTKIND::LINE;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int16_t COLOUR = 0;  // palette index (the plot colour roles)
    std::string TEXT;
    bool operator==(const CHARTITEM&) const = default;
};

struct CHARTDESC {
    float WX1 = 0, WX2 = 1;       // world x of the left and right edges (Hz)
    float WY1 = -0.5f, WY2 = 12;  // world y of the bottom and top edges
    float AXISEND = 1;            // world x of the axis end: the ceiling (Hz)
    std::vector<CHARTITEM> ITEMS;
    bool operator==(const CHARTDESC&) const = default;
};

// Appends one mark to a chart, its world coordinates as 32-bit values.
void CHARTADD(CHARTDESC& d, CHARTKIND k, double x1, double y1, double x2, double y2, int16_t c,
              std::string t = {});

// Heights of the mode lines by type, so that degenerate modes of two types
// stay apart; the axis lies at CHARTAXISY.
inline constexpr float CHARTAXISY = 2.5f;
float CHARTTOP(int type);

// Baselines of the texts above the lines: the operating frequency's label
// and the statement of the ceiling (and, below it, the note that modes above
// the ceiling are not listed, when f lies beyond it).
inline constexpr float CHARTFLABELY = 8.9f;
inline constexpr float CHARTSTATEY = 10.6f;

// The chart of the modes below the ceiling; f is the operating frequency,
// marked for a waveguide when it lies on the axis. The colours are the plot
// roles: TE in WAVEGCOLOR, TM in AXISCOLOR, TEM in ARROWCOLOR, the axis and
// its labels in 0, the operating frequency dotted in BDCOL.
CHARTDESC MODECHARTLINES(const MODESPECTRUM& modes, float f, bool waveguide);

// "all modes below 19.6 GHz": the ceiling as the chart states it.
std::string CEILINGTEXT(float ceiling);
// What the chart states of its modes: CEILINGTEXT, or where the lowest
// cutoff is shared by modes beyond the index limits (MODESPECTRUM::SHARED)
// "modes of every index share 7.494811 GHz: those up to index 5 listed".
std::string CHARTSTATEMENT(const MODESPECTRUM& modes);
// The note when f lies above the ceiling: "f = 25 GHz: modes above the
// ceiling are not listed".
std::string ABOVENOTE(float f);
