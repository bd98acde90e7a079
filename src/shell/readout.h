// The value under the pointer. While the pointer is over a field plot of the
// main window, one line at the foot of the title panel gives the pointer's
// position in the plot's own coordinates (centimetres, the axes of the
// cutting plane) and the magnitude of that plot's field at the nearest
// sample: the in-plane magnitude in dB of the field's peak (20 log10 of the
// normalised magnitude, the number the contour levels are taken from) and
// the signed component through the plane as a fraction of the peak ("E in
// plane -4.15 dB of peak |E|, through plane +0.98 of peak"), the position on
// the line above the field's. Where the nearest
// sample lies outside the structure the line says "outside". Only the stored
// samples are read; nothing is computed again.
#pragma once

#include <cstdint>
#include <string>

#include "base/record.h"

// A plot rectangle of the main window, pixels relative to its client area
// (as CFL takes it).
struct PLOTRECT {
    int16_t X1, Y1, X2, Y2;
};
inline constexpr PLOTRECT EPLOTRECT{14, 25, 284, 295};   // electric field
inline constexpr PLOTRECT HPLOTRECT{330, 25, 600, 295};  // magnetic field

// The readout line: window-relative top row and the columns it may use,
// inside the title panel's face (rows 302..408, columns 12..238) below the
// last credit line.
inline constexpr int16_t READOUTROW = 396;
inline constexpr int16_t READOUTCOL1 = 14;
inline constexpr int16_t READOUTCOL2 = 236;
inline constexpr int16_t READOUTHEIGHT =
    12;  // rows cleared for the line: 396 to the face's last, 407
// The line above it, which gives the position while the pointer is over a
// plot (the panel's last line, put back when the pointer leaves).
inline constexpr int16_t READOUTROW2 = 385;

// What the pointer at screen pixel (row, col) lies over. PLOT 0: no plot (or
// no fields); 1 the electric, 2 the magnetic field plot.
struct READOUT {
    int16_t PLOT = 0;
    double H = 0, V = 0;  // world coordinates of the pointer in the plot, metres
    int I = 0, J = 0;     // nearest sample
    bool INSIDE = false;  // that sample lies inside the structure
    float MAG = 0;        // its normalised in-plane magnitude (INSIDE only)
    float NORMAL = 0;     // its normalised component through the plane (INSIDE only)
    std::string TEXT;     // the line shown; "" when PLOT is 0
};
READOUT READOUTAT(int16_t row, int16_t col);

// Shows the readout of the pointer at screen (row, col) in the current
// (main) window, or clears the line when the pointer is over no plot. Draws
// only when the text changes unless `force`.
void SHOWREADOUT(int16_t row, int16_t col, bool force = false);

#define READOUT_RECORD(FIELD, ARRAY)                                                       \
    FIELD(std::string, READOUTLINE, std::string()) /* the text on the line now; "" none */ \
    FIELD(bool, READOUTCOVERS, false) /* the position line covers the panel's last line */

READOUT_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

inline void RESETREADOUT() {
    READOUT_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(READOUT_RECORD, RESETREADOUT);
