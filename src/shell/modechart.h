// The mode chart screen: every mode of the current geometry and structure
// within the index limits, sorted by cutoff or resonant frequency, one row
// each (name, indices, frequency, propagation at the operating frequency for
// a waveguide, degeneracy), paged like the file dialog, over a small chart of
// the frequencies on a frequency axis. A row clicked and OK (or Enter) set
// that mode as the parameter screen would; Cancel and Escape change nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/modelist.h"

// Handles and layout (window-relative pixels of the full-screen window).
inline constexpr int16_t MCOKBUTTON = 1;
inline constexpr int16_t MCCANCELBUTTON = 2;
inline constexpr int16_t MCBACKBUTTON = 3;     // "<<----", the previous page
inline constexpr int16_t MCFORWARDBUTTON = 4;  // "---->>", the next page
inline constexpr int16_t MCFIRSTROW = 5;       // row buttons 5 .. 5 + MCROWS - 1
inline constexpr int16_t MCROWS = 12;
inline constexpr int16_t MCLISTTOP = 20, MCLISTLEFT = 10, MCROWHEIGHT = 18, MCLISTRIGHT = 600;
inline constexpr int16_t MCLISTBOTTOM = MCLISTTOP + MCROWS * MCROWHEIGHT;
inline constexpr int16_t MCBUTTONROW = 244;
inline constexpr int16_t MCCHARTTOP = 272, MCCHARTBOTTOM = 410;

// The texts of one row: mode name, indices in the legend's notation,
// frequency with its unit, the propagation mark ("propagates" or "cut off"
// for a waveguide, empty for a cavity) and the degeneracy mark
// ("degenerate" or empty).
struct MCROWTEXT {
    std::string NAME, INDICES, FREQ, PROPAGATION, DEGENERACY;
};
MCROWTEXT MODEROWTEXT(const MODEROW& r);

// Runs the screen. Returns -1 when a mode was set (DRAWFIELD is then 0),
// 0 when nothing changed.
int16_t MODECHART();

// The rows the last MODECHART showed (for tests and the printed page).
inline std::vector<MODEROW> MCLASTROWS;

// The chart page on paper for the current structure (batch --modes-eps).
bool PRINTMODECHARTPAGE();
