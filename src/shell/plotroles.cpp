/*
 * Overwrites the shared plot records with fixed values, so anything set in them earlier is lost;
 * PLOTRESET only delegates to RESETPLOTCOLOURS.
 */
#include "shell/plotroles.h"

#include "display/frame.h"
#include "records/prefs.h"

void PLOTSTARTDEFAULTS() {
    DOTPATTERN = 0xAAAA;  // alternate pixels: dotted lines
    BDCOL = 3;
    FIELDVIEWCOLOR = 15;
    ARROWCOLOR = 0;
    GRIDCOLOR = 2;
}

void PLOTCOLOURROLES() {
    WAVEGCOLOR = 8;
    HWAVEGCOLOR = 7;
    AXISCOLOR = 5;
    HAXISCOLOR = 4;
    CUTCOLOR = 1;
    SELCOLOR = 15;
}

void PLOTRESET() {
    RESETPLOTCOLOURS();
}
