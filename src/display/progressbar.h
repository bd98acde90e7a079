// The progress bar shown while the fields are computed: a strip 200 x 20
// pixels at (200, 170)-(400, 190) of the plot frame, world x 0..NY, y -1..1.
// The model calls these through its progress hooks, once per sampled row.
#pragma once

#include <cstdint>

inline int16_t IROTATE = 0;  // cells painted so far, 0..NY; default 0

// Paints the upper half of the strip in TEXTBACK and sets IROTATE to 0.
void STARTBAR();
// Paints cell IROTATE in TEXTCOLOR and advances IROTATE.
void STEPBAR();
// Paints the whole strip in BACKCOLOR.
void CLEARBAR();
