// The field plot: one field (electric or magnetic) over the cutting plane, as
// arrows, coloured contour cells of the magnitude in dB, or both, with the
// outline of the walls on top; and the colour legend beside it.
//
// The computations (frame, arrow shape, cell level) are separate from the
// pixel drawing so that the printed page builds the same picture from them.
#pragma once

#include <cstdint>
#include <string>

// Horizontal and vertical component of the selected field at node (i, j):
// EX/EY while EFIELD is true, HX/HY while HFIELD is true (HFIELD wins).
float XCOMP(int i, int j);
float YCOMP(int i, int j);

// Square world window around the sampled region, and the arrow thinning.
struct FIELDFRAME {
    int16_t SX = 1, SY = 1;  // arrow at every SX-th column and SY-th row
    float MARGIN = 0;        // 0.495 * min(|DX|, |DY|), metres
    float L0 = 0;            // arrow scale MARGIN * SX: an arrow of magnitude 1 is 2*L0 long
    double WX1 = 0, WY1 = 0, WX2 = 1, WY2 = 1;  // the window: XIN-m .. XIN+m+W, YIN-m .. YIN+m+W
};
// From PTYPE, SKIPXPTS, SKIPYPTS, DX, DY, AX, BY, XIN, YIN. A zero spacing or
// extent still yields a window of positive size.
FIELDFRAME FIELDFRAMEOF();

// One arrow centred on its node: shaft from the tail (X1, Y1) to the tip
// (X2, Y2); two head strokes from the tip to (HX1, HY1) and (HX2, HY2).
struct ARROWSHAPE {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    float HX1 = 0, HY1 = 0, HX2 = 0, HY2 = 0;
};
// The arrow of field (ex, ey) at node (x, y) with scale L0. Returns false (no
// arrow) when the magnitude is not above MINMAG. Half length
// L = (3/4) L0 mag + L0/4; head strokes L/2 long at 150 degrees to the shaft.
bool ARROWGEOMETRY(float x, float y, float ex, float ey, float L0, ARROWSHAPE& a);

// Contour cell (i, j), i and j from 0, with nodes (i, j), (i+1, j),
// (i+1, j+1), (i, j+1): false when a corner lies beyond the grid or outside
// the guide (PAINTQUAD 0); otherwise true with the level of the mean corner
// magnitude. Nodes on a wall or one step inside it that the sampling leaves
// out (the samplers stop one step short of the far walls and skip index 0)
// do not keep a cell unpainted; such a cell takes the mean of its sampled
// corners, so that the cells reach the outline.
bool CELLLEVEL(int i, int j, int16_t& level);

// Draws the selected field into the rectangle (X1, Y1)-(X2, Y2), pixels
// relative to the main window's client area. Leaves the frame set to the plot
// and DOTPATTERN as it found it.
void CFL(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);

// The colour legend "dB mag." in (X1, Y1)-(X2, Y2): ten boxes, level 10 at
// the bottom, nine labels (reaching at most BARTITLEOVERHANG pixels left of
// the legend), the title by BARTITLE. Leaves the frame set to the legend.
void BARCODE(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
// The legend's title at y = 12, in TEXTCOLOR, kept off whatever stands
// beside the legend: in the current effects at the widest spacing up to
// CHARSPACE that fits and keeps the glyphs apart, else plain (no bold,
// shadow or raised copies) at the widest such spacing, else plain without
// spacing. It starts at the legend's left edge when it fits inside the
// legend, otherwise it is centred on it and reaches at most
// BARTITLEOVERHANG pixels beyond either side (the main window leaves 3 and 4
// pixels between the legend and the plot frames). The text effects and
// CHARSPACE are left as they were.
inline constexpr int BARTITLEOVERHANG = 2;
void BARTITLE(const std::string& title);
// Label at legend box k (2..10): the text of MINMAGDB(11 - k), "-45" .. "-1".
std::string BARLABEL(int k);
