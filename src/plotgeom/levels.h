// The ten contour levels of the magnitude plots: decibel thresholds relative
// to the largest magnitude in the plane, their linear values and their
// colours. Filled by RESETLEVELS (at start-up) and constant afterwards.
#pragma once

#include <cstdint>

inline float MINMAGDB[11] = {0, -1, -3, -5, -10, -15, -20, -25, -35, -45, -55};  // thresholds in dB, 1..10 used, descending; fixed
inline float RMINMAG[11] = {};      // 10^(MINMAGDB/20), 1..10 used, 0.891 .. 0.00178; set by RESETLEVELS
inline int16_t MAGCOLOR[11] = {0, 6, 5, 4, 13, 12, 11, 10, 9, 8, 7};  // level colours, 1 Dark Red .. 10 Light Blue; fixed
inline float MINMAG = 0.0f;         // smallest magnitude that gets an arrow, 10^(-55/20); set by RESETLEVELS

// Fills the three tables and MINMAG. Called at start-up; tests call it first.
void RESETLEVELS();

// Level of a normalised magnitude: the smallest k in 1..9 with
// RMINMAG(k) <= mag, else 10 (so magnitudes below -55 dB get level 10 too).
int16_t MAGLEVEL(float mag);
