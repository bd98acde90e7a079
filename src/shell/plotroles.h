// The start-up assignments of the plot settings and plot colour roles (the
// record itself is display/plotcolours.h).
#pragma once
// Start-up steps 5 (plot defaults) and 10 (the plot and picture roles).
void PLOTSTARTDEFAULTS();
void PLOTCOLOURROLES();
// Back to the defaults of the plot colour record.
void PLOTRESET();
