// State of the PostScript writer: whether a document is open, the drawing
// space and its bounding box, and the current page viewport and world window.
//
// Units: one device unit is 0.09 point (the prolog scales 576/6400 by
// 432/4800); one page unit, the unit callers give viewports in, is 10 device
// units (0.9 point). Device y grows upwards.
#pragma once

#include <cstdint>
#include <string>

#include "records/prefs.h"  // ISCOLOR, the colour or grey choice of the preferences

// ---- Output choice and document state ------------------------------------
inline int16_t PRDUMP = 0;         // -1 while a document is open, 0 otherwise; default 0

// ---- Drawing space and bounding box ---------------------------------------
inline int16_t XRATIO = 6400;      // width of the drawing space, device units; default 6400
inline int16_t YRATIO = 4800;      // height of the drawing space, device units; default 4800
inline int16_t XPIXWIDTH = 5;      // line width, device units; default 5
inline int16_t DPI = 72;           // points per inch; default 72
inline int16_t XX1 = 72;           // bounding box left, points (DPI * 1); default 72
inline int16_t YY1 = 216;          // bounding box bottom, points (DPI * 3); default 216
inline int16_t XX2 = 504;          // bounding box right, points (DPI * 7); default 504
inline int16_t YY2 = 648;          // bounding box top, points (DPI * 9); default 648
inline std::string BOUNDBOX;       // bounding-box comment of the one-field page, built by BOUNDINGBOX(); default ""
inline std::string BOUNDBOX2;      // bounding-box comment of the two-field page (72 72 504 720), built by BOUNDINGBOX(); default ""
inline int16_t PRPAGEKIND = 1;     // page being written: 1 one field, 2 both fields (chooses the bounding box); default 1

// ---- Page viewport (device units, 10 x the page units given to PRVIEW) ----
inline int16_t PRVIEWX1 = 0;       // left edge; default 0
inline int16_t PRVIEWY1 = 0;       // bottom edge; default 0
inline int16_t PRVIEWX2 = 0;       // right edge; default 0
inline int16_t PRVIEWY2 = 0;       // top edge; default 0

// ---- World window (64-bit) -------------------------------------------------
inline double PRWINXO = 0.0;       // world x of the window origin (left edge); default 0
inline double PRWINYO = 0.0;       // world y of the window origin (top edge); default 0
inline double PRWINXS = 1.0;       // device units per world unit along x; default 1
inline double PRWINYS = -1.0;      // device units per world unit along y, normally negative; default -1

// Puts every value above back to its default, closes nothing, forgets any
// test sink and rebuilds the bounding-box strings. Tests call it first.
void RESETPOSTSCRIPT();
