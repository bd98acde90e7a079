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
// Component of the selected field normal to the plane at node (i, j), along
// h x v of the plot's axes (positive out of the plane, towards the viewer):
// EN or HN; 0 where those grids do not reach (i, j).
float NCOMP(int i, int j);
// The value the contour cells show at a node, by CONTOUR: the in-plane
// magnitude (1), the signed normal component (2) or the total magnitude (3).
float CONTOURVALUE(int i, int j);
// The level of a cell value by CONTOUR (NORMLEVEL for the normal component,
// MAGLEVEL otherwise) and the colour of a level on the screen.
int16_t CONTOURLEVEL(float value);
int16_t CONTOURCOLOR(int16_t level);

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

// Where the field points through the plane more than along it, its node
// shows a dot (out of the plane, towards the viewer) or a cross (into it)
// instead of the arrow, as large as an arrow of the normal component would
// be: a filled disc of radius R, or two diagonal strokes from (X - R, Y - R)
// to (X + R, Y + R) and from (X - R, Y + R) to (X + R, Y - R).
struct NORMALSHAPE {
    bool OUT = true;  // a dot; false: a cross
    float X = 0, Y = 0, R = 0;
    float MAG = 0;  // |normal component|, whose level colours the mark
};
// The mark of node (x, y) with in-plane field (ex, ey) and normal component
// en, scale L0: true when |en| is above MINMAG and larger than the in-plane
// magnitude. R is half the arrow half length (3/4) L0 |en| + L0/4: the
// mark spans half the arrow's length.
bool NORMALGEOMETRY(float x, float y, float ex, float ey, float en, float L0, NORMALSHAPE& m);

// Contour cell (i, j), i and j from 0, with nodes (i, j), (i+1, j),
// (i+1, j+1), (i, j+1): false when a corner lies beyond the grid or outside
// the guide (PAINTQUAD 0); otherwise true with the level of the mean corner
// magnitude. Nodes on a wall or one step inside it that the sampling leaves
// out (the samplers stop one step short of the far walls and skip index 0)
// do not keep a cell unpainted; such a cell takes the mean of its sampled
// corners, so that the cells reach the outline. The corner values are
// CONTOURVALUE's, the level CONTOURLEVEL's.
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

// Whether node (i, j) lies within the bounds of every in-plane grid
// (PAINTQUAD, EX, EY, HX, HY).
bool node_in_grid(int i, int j);
