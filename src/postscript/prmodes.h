// The mode chart on paper: the frequency chart drawn from the same
// description as on screen, the list of the modes, the parameter list and
// the title block on one page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plotgeom/modechartlines.h"

// The chart description in the page rectangle (page units, x1 left, y1
// bottom), framed.
void PRMODECHART(const CHARTDESC& d, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);

// One line of the printed list: the compact mode name with its indices
// ("TE011"), the frequency and the marks.
struct PRMODELINE {
    std::string NAME, FREQ, MARKS;
};

// The whole page: opens the output (false when that was cancelled, nothing
// written), the title, the chart, up to PRMODEROWS lines of the list in two
// columns (a last line says how many more there are), the parameter list
// and the title block, and closes the page.
inline constexpr int PRMODEROWS = 30;
bool PRINTMODECHART(const CHARTDESC& d, const std::vector<PRMODELINE>& lines);

// The dispersion diagram page (plotgeom/dispersionlines.h): the title, the
// diagram drawn from its description, the parameter list and the title
// block. False when opening the output was cancelled.
bool PRINTDISPERSION(const CHARTDESC& d);
