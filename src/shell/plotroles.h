// Access to the plot settings and plot colour roles from code that also
// needs the window colour roles: both headers define TEXTCOLOR, TEXTBACK and
// BACKCOLOR, so a file can include only one of them.
#pragma once

#include <cstdint>

// PTYPE: 1 vector, 2 vector and contour, 3 contour.
int16_t& PLOTTYPE();
// SELCOLOR: background of picture panels.
int16_t PICTUREBACK();
// Start-up steps 5 (plot defaults) and 10 (the plot and picture roles).
void PLOTSTARTDEFAULTS();
void PLOTCOLOURROLES();
// Back to the defaults of the plot colour record.
void PLOTRESET();
