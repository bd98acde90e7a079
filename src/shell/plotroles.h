// The start-up assignments of the plot settings and plot colour roles (the
// record itself is records/prefs.h).
#pragma once
// Start-up: the plot defaults (dot pattern, boundary, frame, arrow and grid
// colours), then, with the other colour roles, the plot and picture roles.
void PLOTSTARTDEFAULTS();
void PLOTCOLOURROLES();
// Back to the defaults of the plot colour record.
void PLOTRESET();
