/*
 * Repeats the header's initial values as plain assignments, so a changed default must be edited in
 * both places.
 */
#include "display/plotcolours.h"

void RESETPLOTCOLOURS() {
    PTYPE = 1;
    BDCOL = 3;
    FIELDVIEWCOLOR = 15;
    ARROWCOLOR = 0;
    GRIDCOLOR = 2;
    WAVEGCOLOR = 8;
    HWAVEGCOLOR = 7;
    AXISCOLOR = 5;
    HAXISCOLOR = 4;
    CUTCOLOR = 1;
    SELCOLOR = 15;
    // The progress bar paints with these three too, so a reset also changes its colours.
    TEXTCOLOR = 15;
    TEXTBACK = 3;
    BACKCOLOR = 8;
}
