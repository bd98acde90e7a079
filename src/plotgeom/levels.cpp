/*
 * Turns magnitudes into contour level numbers by scanning descending thresholds, and swaps the
 * colour table between two scales.
 */
#include "plotgeom/levels.h"

#include <cmath>

void RESETLEVELS(){LEVELS_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)}

int16_t NORMLEVEL(float normal) {
    const float m = std::fabs(normal);
    int16_t band = 5;
    // The scan runs from the lowest bound up, so the last match wins: 0.6 ends at 2, and -0.6
    // becomes 11 - 2 = 9.
    for (int16_t k = 4; k >= 1; --k)
        if (m >= NORMBOUND[k]) band = k;
    return normal >= 0.0f ? band : static_cast<int16_t>(11 - band);
}

float NORMBOUNDARY(int k) {
    if (k < 1 || k > 9) return 0.0f;
    if (k == 5) return 0.0f;
    return k < 5 ? NORMBOUND[k] : -NORMBOUND[10 - k];
}

void SETSCALE(int16_t scale) {
    SCALE = scale == 2 ? 2 : 1;
    const int16_t* colours = SCALE == 2 ? ORDEREDCOLORS : STANDARDCOLORS;
    for (int k = 0; k <= 10; ++k) MAGCOLOR[k] = colours[k];
}

int16_t MAGLEVEL(float mag) {
    for (int16_t k = 1; k <= 9; ++k)
        if (RMINMAG[k] <= mag) return k;
    return 10;
}
