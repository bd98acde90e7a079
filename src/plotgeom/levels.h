// The ten contour levels of the magnitude plots: decibel thresholds relative
// to the field's peak, their linear values and their colours. Filled by
// RESETLEVELS (at start-up); the colours are those of the scale in force
// (SETSCALE), the rest constant.
//
// Two scales, each ten of the sixteen palette registers: the standard one
// runs dark red to light blue through yellow and the greens; the ordered one
// falls monotonically in lightness from level 10 (yellow) to level 1 (dark
// blue), each level at least 5 units of CIE lightness from the next, so that
// it reads in grey and its levels stay apart under the usual colour-vision
// deficiencies, where the standard one's -1 and -15 dB run together.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/record.h"

// The magnitude ratio of a level in dB, 10^(db/20), as a 32-bit float.
inline float LEVELRATIO(float db) {
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

#define LEVELS_RECORD(FIELD, ARRAY)                                                             \
    ARRAY(float, MINMAGDB, 11,                                                                  \
          {0, -1, -3, -5, -10, -15, -20, -25, -35, -45,                                         \
           -55}) /* thresholds in dB, 1..10 used, descending; fixed */                          \
    ARRAY(float, RMINMAG, 11,                                                                   \
          {0, LEVELRATIO(-1), LEVELRATIO(-3), LEVELRATIO(-5), LEVELRATIO(-10), LEVELRATIO(-15), \
           LEVELRATIO(-20), LEVELRATIO(-25), LEVELRATIO(-35), LEVELRATIO(-45),                  \
           LEVELRATIO(-55)}) /* 10^(MINMAGDB/20), 1..10 used, 0.891 .. 0.00178 */               \
    ARRAY(int16_t, MAGCOLOR, 11,                                                                \
          {0, 6, 5, 4, 13, 12, 11, 10, 9, 8,                                                    \
           7}) /* level colours of the scale in force; the standard at start */                 \
    FIELD(float, MINMAG, LEVELRATIO(-55)) /* smallest magnitude that gets an arrow,             \
                                             10^(MINMAGDB(10)/20) */                            \
    FIELD(int16_t, SCALE, 1) /* colour scale in force: 1 standard, 2 ordered (SETSCALE) */      \
    /* end of the record */

LEVELS_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// Puts the tables back to their values above (RMINMAG and MINMAG derived
// from the thresholds of MINMAGDB). Called at start-up; tests call it first.
void RESETLEVELS();
RECORD_ENROL(LEVELS_RECORD, RESETLEVELS);

// The level colours of the two scales, levels 1..10 (element 0 unused):
// standard Dark Red, Red, Light Red, Yellow, Dark Green, Green, Light Green,
// Dark Blue, Blue, Light Blue; ordered Dark Blue, Dark Red, Dark Gray, Blue,
// Red, Light Blue, Light Red, Light Gray, Light Green, Yellow.
inline constexpr int16_t STANDARDCOLORS[11] = {0, 6, 5, 4, 13, 12, 11, 10, 9, 8, 7};
inline constexpr int16_t ORDEREDCOLORS[11] = {0, 9, 6, 3, 8, 5, 7, 4, 1, 10, 13};
// Puts scale 1 (standard) or 2 (ordered) into MAGCOLOR and SCALE; any other
// value is taken as the standard.
void SETSCALE(int16_t scale);

// Level of a normalised magnitude: the smallest k in 1..9 with
// RMINMAG(k) <= mag, else 10 (so magnitudes below -55 dB get level 10 too).
int16_t MAGLEVEL(float mag);

// The levels of the signed normal component (the cells of the contour
// choice "through plane"): five bands of its magnitude for each sign,
// bounded by 0.9, 0.5, 0.3 and 0.1 of the peak. Levels 1 to 5 lie out of
// the plane (towards the viewer), strongest first, in warm colours; levels
// 6 to 10 into it, weakest first, in cool colours, so that the colour bar
// runs from the strongest outward field at the top through 0 to the
// strongest inward one at the bottom.
inline constexpr float NORMBOUND[5] = {0.0f, 0.9f, 0.5f, 0.3f, 0.1f};
inline constexpr int16_t NORMCOLOR[11] = {0, 6, 5, 4, 13, 1, 10, 14, 7, 8, 9};
int16_t NORMLEVEL(float normal);
// The value between normal level k and level k + 1 (k = 1..9), as the bars
// label it: ".9", ".5", ".3", ".1", "0", "-.1", "-.3", "-.5", "-.9".
float NORMBOUNDARY(int k);
