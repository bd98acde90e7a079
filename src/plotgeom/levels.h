// The ten contour levels of the magnitude plots: decibel thresholds relative
// to the largest magnitude in the plane, their linear values and their
// colours. Filled by RESETLEVELS (at start-up) and constant afterwards.
#pragma once

#include <cstdint>

#include "base/record.h"

#define LEVELS_RECORD(FIELD, ARRAY)                                                            \
    ARRAY(float, MINMAGDB, 11,                                                                 \
          {0, -1, -3, -5, -10, -15, -20, -25, -35, -45,                                        \
           -55}) /* thresholds in dB, 1..10 used, descending; fixed */                         \
    ARRAY(float, RMINMAG, 11,                                                                  \
          {}) /* 10^(MINMAGDB/20), 1..10 used, 0.891 .. 0.00178; derived by RESETLEVELS */     \
    ARRAY(int16_t, MAGCOLOR, 11,                                                               \
          {0, 6, 5, 4, 13, 12, 11, 10, 9, 8,                                                   \
           7})                 /* level colours, 1 Dark Red .. 10 Light Blue; fixed */         \
    FIELD(float, MINMAG, 0.0f) /* smallest magnitude that gets an arrow, 10^(MINMAGDB(10)/20); \
                                  derived by RESETLEVELS */                                    \
    /* end of the record */

LEVELS_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// Puts the tables back to their values above and derives RMINMAG and MINMAG
// from MINMAGDB. Called at start-up; tests call it first.
void RESETLEVELS();

// Level of a normalised magnitude: the smallest k in 1..9 with
// RMINMAG(k) <= mag, else 10 (so magnitudes below -55 dB get level 10 too).
int16_t MAGLEVEL(float mag);
