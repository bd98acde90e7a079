// Drawing of the progress bar shown while the fields are computed: a strip
// 200 x 20 pixels at (200, 170)-(400, 190) of the plot frame, world x 0..NY,
// y -1..1. The model's STARTBAR, STEPBAR and CLEARBAR keep the step counter
// IROTATE and call these through its progress hooks.
#pragma once

// Sets the strip's view and window and paints its upper half in TEXTBACK.
void BARSTARTDRAW();
// Paints cell IROTATE .. IROTATE + 1 in TEXTCOLOR.
void BARSTEPDRAW();
// Paints the whole strip in BACKCOLOR.
void BARCLEARDRAW();
// Points the model's progress hooks at the three routines above.
void INSTALLBARHOOKS();
