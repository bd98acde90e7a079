// The screen-free geometry of a field plot: which components are shown, the
// world window and arrow thinning, the arrow of a node and the contour level
// of a cell. The screen (display/fieldplot.h) and the printed page draw the
// same picture from these.
#pragma once

#include <cstdint>
#include <vector>

// Horizontal and vertical component of the selected field at node (i, j):
// EX/EY while EFIELD is true, HX/HY while HFIELD is true (HFIELD wins).
float XCOMP(int i, int j);
float YCOMP(int i, int j);

// Square world window around the sampled region, with a strip of AXISROOM
// of its side left of and below it for the scales (ticks, numbers and axis
// names), and the arrow thinning.
inline constexpr float AXISROOM = 0.09f;
struct FIELDFRAME {
    int16_t SX = 1, SY = 1;  // arrow at every SX-th column and SY-th row
    float MARGIN = 0;        // 0.495 * min(|DX|, |DY|), metres
    float L0 = 0;            // arrow scale MARGIN * SX: an arrow of magnitude 1 is 2*L0 long
    // The window: XIN-m-r .. XIN+m+W, YIN-m-r .. YIN+m+W, with W the larger
    // extent and r = AXISROOM (W + 2m) / (1 - AXISROOM) the scales' strip.
    double WX1 = 0, WY1 = 0, WX2 = 1, WY2 = 1;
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

// The same levels for a whole plot: every node's magnitude is computed once,
// when the object is made from the current grids and EFIELD/HFIELD, and
// shared by the up to four cells that meet there. LEVEL(i, j) answers as
// CELLLEVEL(i, j) does while the grids stay as they were.
struct CELLLEVELS {
    CELLLEVELS();
    bool LEVEL(int i, int j, int16_t& level) const;

private:
    int LASTI = -1, LASTJ = -1;  // last node index in every grid, per direction
    std::vector<float> MAG;      // node magnitudes, row by row; 0 outside the guide
};

// Whether node (i, j) lies within the bounds of every grid (PAINTQUAD, EX,
// EY, HX, HY).
bool node_in_grid(int i, int j);
