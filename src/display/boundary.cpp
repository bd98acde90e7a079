/*
 * Draws the wall outline by turning each table entry into one line or arc; BOLINEMAX bounds the
 * loop even when BDRYLINES is larger.
 */
#include "display/boundary.h"

#include "display/primitives.h"
#include "model/problem.h"
#include "records/prefs.h"

void DRAWBOUNDARYLINES() {
    for (int k = 1; k <= BDRYLINES && k <= BOLINEMAX; ++k) {
        const float f1 = BOLINES[1][k], f2 = BOLINES[2][k], f3 = BOLINES[3][k], f5 = BOLINES[5][k];
        // Kind 1 keeps y in f1 and x in f2 to f3, kind 2 the reverse; only kind 4 uses f5.
        switch (BOLINEKIND(k)) {
            case 1:
                MYLINE(f2, f1, f3, f1, BDCOL);
                break;
            case 2:
                MYLINE(f1, f2, f1, f3, BDCOL);
                break;
            case 3:
                MYCIRCLE(XCEN, YCEN, f1, f1, f2, f3, BDCOL);
                break;
            case 4:
                MYLINE(f1, f2, f3, f5, BDCOL);
                break;
            default:
                break;
        }
    }
}
