// The mode chart screen: every mode of the current geometry and structure
// below the chart's ceiling (model/modelist.h, CHARTMODES), sorted by cutoff
// or resonant frequency, one row each (name, indices, frequency, propagation
// at the operating frequency for a waveguide, degeneracy), paged like the
// file dialog, over a small chart of the frequencies on an axis to the
// ceiling, with a readout of the line under the pointer. A row clicked, or
// moved to with the arrow keys (Page Up/Down a page, Home, End), and OK (or
// Enter) set that mode (CHARTMODEROW); Cancel and Escape change nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"
#include "model/modelist.h"
#include "plotgeom/modechartlines.h"

// Handles and layout (window-relative pixels of the full-screen window).
inline constexpr int16_t MCOKBUTTON = 1;
inline constexpr int16_t MCCANCELBUTTON = 2;
inline constexpr int16_t MCBACKBUTTON = 3;     // "<<----", the previous page
inline constexpr int16_t MCFORWARDBUTTON = 4;  // "---->>", the next page
inline constexpr int16_t MCFIRSTROW = 5;       // row buttons 5 .. 5 + MCROWS - 1
inline constexpr int16_t MCROWS = 12;
inline constexpr int16_t MCHELPBUTTON = MCFIRSTROW + MCROWS;  // "Help", as F1
inline constexpr int16_t MCLISTTOP = 20, MCLISTLEFT = 10, MCROWHEIGHT = 18, MCLISTRIGHT = 600;
inline constexpr int16_t MCLISTBOTTOM = MCLISTTOP + MCROWS * MCROWHEIGHT;
inline constexpr int16_t MCBUTTONROW = 244;
inline constexpr int16_t MCCHARTTOP = 272, MCCHARTBOTTOM = 410;
inline constexpr int16_t MCCHARTLEFT = 10, MCCHARTRIGHT = 600;
inline constexpr int16_t MCREADOUTROW = 412;  // the readout line under the chart

// Keys of the list (EVENT(0) of an extended key: minus its scan code).
inline constexpr int16_t KEYUPARROW = -72, KEYDOWNARROW = -80;
inline constexpr int16_t KEYPAGEUP = -73, KEYPAGEDOWN = -81;
inline constexpr int16_t KEYHOME = -71, KEYEND = -79;

// The texts of one row: mode name, indices in the legend's notation,
// frequency with its unit, the propagation mark ("propagates" or "cut off"
// for a waveguide, empty for a cavity) and the degeneracy mark
// ("degenerate" or empty).
struct MCROWTEXT {
    std::string NAME, INDICES, FREQ, PROPAGATION, LOSS, DEGENERACY;
};
MCROWTEXT MODEROWTEXT(const MODEROW& r);

// Runs the screen. Returns -1 when a mode was set (DRAWFIELD is then 0),
// 0 when nothing changed.
int16_t MODECHART();

// The rows the last MODECHART showed and its ceiling (for tests).
using ModeRows = std::vector<MODEROW>;
#define MODECHART_RECORD(FIELD, ARRAY)      \
    FIELD(ModeRows, MCLASTROWS, ModeRows()) \
    FIELD(float, MCLASTCEILING, 0.0f)

MODECHART_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

inline void RESETMODECHART() {
    MODECHART_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(MODECHART_RECORD, RESETMODECHART);

// What the readout under the chart says with the pointer at screen pixel
// (row, col): the compact names of the modes whose line lies within two
// pixels of it (the nearest line and the modes that share its frequency)
// and that frequency, "TE10, TE01: 14.99 GHz"; empty elsewhere.
std::string MCREADOUTAT(const CHARTDESC& d, const std::vector<MODEROW>& rows, int16_t row,
                        int16_t col);

// Sets a row's mode as the chart does: as SETMODEROW, but a waveguide mode
// that propagates at the operating frequency keeps it; one that does not
// moves it to 1.1 fc and says so. -1 set, 0 refused.
int16_t CHARTMODEROW(const MODEROW& row);

// The chart page on paper for the current structure (batch --modes-eps).
bool PRINTMODECHARTPAGE();
