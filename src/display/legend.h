// The parameter legend on screen, drawn from the description that
// LEGENDLINES (plotgeom/legendlines.h) builds for the screen and the paper.
#pragma once

#include <cstdint>

#include "plotgeom/legendlines.h"

// Draws the legend on screen into (X1, Y1)-(X2, Y2), pixels relative to the
// main window's client area. Leaves the 8-point font selected and the bold
// flag as it found it.
void PRINTPARMS(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
