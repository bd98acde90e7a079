// Three-dimensional line drawings of the guides and cavities in an oblique
// (cavalier) projection: the cross-section true to shape, the length receding
// up and to the right at 45 degrees at full length. Edges the solid body hides
// are drawn in HWAVEGCOLOR, axis parts inside or behind it in HAXISCOLOR.
// The pictures work in an abstract world of about 0..120 units; the largest
// dimension is drawn 45 units long.
#pragma once

#include <cstdint>

// The picture of the current geometry with its cutting plane, into the
// rectangle (X1, Y1)-(X2, Y2) of the main window; restores the standard view
// (0, 0)-(600, 425) at the end.
void DRAWCTYPE(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);

// The picture of geometry `kind` (a row of model/geometries.h) with
// dimensions a = A, b = B, length C and sector angle PHI (cm, degrees), as
// the pictures below take them; SHOWPARMS, CUT and CV as below.
void GEOMETRYPICTURE(int kind, float A, float B, float C, float PHI, int16_t SHOWPARMS, int16_t CUT,
                     float CV);

// A is the height (y extent), B the width (x extent), C the length; CUT 1, 2
// or 3 with position CV (cm). SHOWPARMS 0 draws the bare picture, larger,
// without plane and letters.
void RECTANGLE(float A, float B, float C, int16_t SHOWPARMS, int16_t CUT, float CV);
// Cylinder of inner radius A (0 without core), outer radius B, length C; cut 2
// position in degrees; ADDBAFF draws the baffle plate along phi = 0.
void COAXIAL(float A, float B, float C, int16_t SHOWPARMS, int16_t CUT, float CV, int16_t ADDBAFF);
// Sector of inner radius A (0 without core), outer radius B, opening PHI
// degrees, length C.
void SECTORAL(float A, float B, float PHI, float C, int16_t CUT, float CV, int16_t SHOWPARMS);
// Two parallel plates.
void PARPLATES(int16_t SHOWPARMS, int16_t CUT);

// Scaled sizes of the box picture (for its callers and tests): width w along
// x, height h along y, depth offset d along the 45-degree diagonal.
struct BOXSCALE {
    float W = 0, H = 0, D = 0, L = 0, S = 1;
};
// A height, B width, C length.
BOXSCALE BOXSCALEOF(float A, float B, float C);
