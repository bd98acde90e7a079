// The mode chart drawn on screen from its description
// (plotgeom/modechartlines.h).
#pragma once

#include <cstdint>

#include "plotgeom/modechartlines.h"

// The description drawn on screen into the view (X1, Y1)-(X2, Y2), pixels of
// the drawing window's client area (MYVIEW), on a panel of SELCOLOR.
void DRAWMODECHART(const CHARTDESC& d, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
