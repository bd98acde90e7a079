// The outline of the conducting walls on screen, drawn from the table of
// boundary lines (plotgeom/boundarylines.h) that the printed page draws too.
#pragma once

#include "plotgeom/boundarylines.h"

// Draws lines 1..BDRYLINES in BDCOL in the current frame.
void DRAWBOUNDARYLINES();
