// The plot frame: one screen view rectangle and one world window mapped onto
// it, through which every screen picture is drawn (field plots, colour legend,
// geometry pictures, parameter legend). Callers set the view with MYVIEW, then
// the world window with MYWINDOW, then draw in world coordinates.
//
// World to screen (both axes rounded to the nearest pixel, halves to even):
//   px = round(WINXS * (x - WINXO) + VIEWX1)
//   py = round(WINYS * (y - WINYO) + VIEWY2)
// so WINXO lands on the view's left edge and WINYO on its bottom edge; WINYS
// is negative because world y grows upwards and screen rows grow downwards.
#pragma once

#include <cstdint>

#include "base/record.h"

// ---- Frame record -------------------------------------------------------
// The initial view is the standard one, (0,0)-(600,425) of the drawing
// window's client area, with the identity window (what MYVIEW(0, 0, 600, 425)
// sets).
#define FRAME_RECORD(FIELD, ARRAY)                                                              \
    FIELD(int16_t, VIEWX1, 16)  /* screen column of the view's left edge, 0..639 */             \
    FIELD(int16_t, VIEWY1, 44)  /* screen row of the view's top edge, 0..479 */                 \
    FIELD(int16_t, VIEWX2, 616) /* screen column of the view's right edge, 0..639 */            \
    FIELD(int16_t, VIEWY2, 469) /* screen row of the view's bottom edge, 0..479 */              \
    FIELD(double, WINXO, 0.0)   /* world x at the view's left edge, world units */              \
    FIELD(double, WINYO, 0.0)   /* world y at the view's bottom edge, world units */            \
    FIELD(double, WINXS, 1.0)   /* pixels per world unit along x, > 0 */                        \
    FIELD(double, WINYS, -1.0)  /* pixels per world unit along y, < 0 (y up) */                 \
    FIELD(int16_t, IXOFF,                                                                       \
          16) /* screen column of the drawing window's client origin (8 border + 8) */          \
    FIELD(int16_t, IYOFF,                                                                       \
          44) /* screen row of the drawing window's client origin (8 border + 36) */            \
    FIELD(int16_t, ISCUT, 0)     /* hidden region of the sector picture active: -1 yes, 0 no */ \
    ARRAY(int16_t, CIRCS, 9, {}) /* hidden-region record, 1..8 used (see BIGPIE) */             \
    FIELD(uint16_t, DOTPATTERN,                                                                 \
          0xAAAA) /* 16-bit line style of DOTLINE and the baffle hatching, bit 15 first */      \
    FIELD(int16_t, GRAPHX,                                                                      \
          0) /* screen column of the current graphics position (end of the last line) */        \
    FIELD(int16_t, GRAPHY, 0) /* screen row of the current graphics position */                 \
    /* end of the record */

FRAME_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// Puts the frame record back to its initial values above. Tests call it first.
inline void RESETFRAME() {
    FRAME_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(FRAME_RECORD, RESETFRAME);

// View (X1, Y1)-(X2, Y2) in pixels relative to the drawing window's client
// area; resets the window to the identity (one world unit = one pixel, y up,
// origin at the view's bottom-left) and clears the hidden region.
void MYVIEW(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
// Maps world X1..X2 onto the view's width and Y1..Y2 onto its height (Y1 at
// the bottom). X1 == X2 or Y1 == Y2 is refused with run-time error 5.
void MYWINDOW(double X1, double Y1, double X2, double Y2);

// Keeps every drawing inside the rectangle (X1, Y1)-(X2, Y2), pixels relative
// to the drawing window's client area as for MYVIEW, for as long as it lives;
// afterwards the whole screen is open again, also when a run-time error
// leaves the drawing half done.
class VIEWCLIP {
public:
    VIEWCLIP(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
    ~VIEWCLIP();
    VIEWCLIP(const VIEWCLIP&) = delete;
    VIEWCLIP& operator=(const VIEWCLIP&) = delete;
};

// World to screen pixel, by the rule at the top of this file. Results outside
// the 16-bit range are clamped to it.
int16_t MAPX(double x);
int16_t MAPY(double y);
// A world length along x in pixels, rounded (radii always scale with WINXS).
int16_t MAPLEN(double len);
