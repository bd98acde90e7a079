#include "plotgeom/levels.h"

#include <cmath>

void RESETLEVELS() {
    static const float db[11] = {0, -1, -3, -5, -10, -15, -20, -25, -35, -45, -55};
    static const int16_t colours[11] = {0, 6, 5, 4, 13, 12, 11, 10, 9, 8, 7};
    for (int k = 0; k <= 10; ++k) {
        MINMAGDB[k] = db[k];
        MAGCOLOR[k] = colours[k];
        RMINMAG[k] = k == 0 ? 0.0f : static_cast<float>(std::pow(10.0, db[k] / 20.0));
    }
    MINMAG = static_cast<float>(std::pow(10.0, MINMAGDB[10] / 20.0));
}

int16_t MAGLEVEL(float mag) {
    for (int16_t k = 1; k <= 9; ++k)
        if (RMINMAG[k] <= mag) return k;
    return 10;
}
