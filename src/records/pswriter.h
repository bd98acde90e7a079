// State of the PostScript writer: whether a document is open, the drawing
// space and its bounding box, and the current page viewport and world window.
//
// Units: one device unit is 0.09 point (the prolog scales 576/6400 by
// 432/4800); one page unit, the unit callers give viewports in, is 10 device
// units (0.9 point). Device y grows upwards.
#pragma once

#include <cstdint>
#include <string>

#include "base/record.h"
#include "records/prefs.h"  // ISCOLOR, the colour or grey choice of the preferences

// clang-format off
#define PSWRITER_RECORD(FIELD, ARRAY) \
    /* ---- Output choice and document state */ \
    FIELD(int16_t, PRDUMP, 0)            /* -1 while a document is open, 0 otherwise */ \
    /* ---- Drawing space and bounding box */ \
    FIELD(int16_t, XRATIO, 6400)         /* width of the drawing space, device units */ \
    FIELD(int16_t, YRATIO, 4800)         /* height of the drawing space, device units */ \
    FIELD(int16_t, XPIXWIDTH, 5)         /* line width, device units */ \
    FIELD(int16_t, DPI, 72)              /* points per inch */ \
    FIELD(int16_t, XX1, 72)              /* bounding box left, points (DPI * 1) */ \
    FIELD(int16_t, YY1, 216)             /* bounding box bottom, points (DPI * 3) */ \
    FIELD(int16_t, XX2, 504)             /* bounding box right, points (DPI * 7) */ \
    FIELD(int16_t, YY2, 648)             /* bounding box top, points (DPI * 9) */ \
    FIELD(std::string, BOUNDBOX, "%%BoundingBox:   72  216  504  648") /* bounding-box comment of the one-field page, as BOUNDINGBOX() builds it */ \
    FIELD(std::string, BOUNDBOX2, "%%BoundingBox:   72  72  504  720") /* bounding-box comment of the two-field page, as BOUNDINGBOX() builds it */ \
    FIELD(int16_t, PRPAGEKIND, 1)        /* page being written: 1 one field, 2 both fields (chooses the bounding box) */ \
    /* ---- Page viewport (device units, 10 x the page units given to PRVIEW) */ \
    FIELD(int16_t, PRVIEWX1, 0)          /* left edge */ \
    FIELD(int16_t, PRVIEWY1, 0)          /* bottom edge */ \
    FIELD(int16_t, PRVIEWX2, 0)          /* right edge */ \
    FIELD(int16_t, PRVIEWY2, 0)          /* top edge */ \
    /* ---- World window (64-bit) */     \
    FIELD(double, PRWINXO, 0.0)          /* world x of the window origin (left edge) */ \
    FIELD(double, PRWINYO, 0.0)          /* world y of the window origin (top edge) */ \
    FIELD(double, PRWINXS, 1.0)          /* device units per world unit along x */ \
    FIELD(double, PRWINYS, -1.0)         /* device units per world unit along y, normally negative */ \
    /* end of the record */
// clang-format on

PSWRITER_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// Puts every value above back to its initial value, ISCOLOR too, closes
// nothing, forgets any test sink and rebuilds the bounding-box strings
// (postscript/prgraph.cpp). Tests call it first.
void RESETPOSTSCRIPT();
