// Edit-field numbers of the parameter screen. 0 means the field is not shown
// for the current geometry and structure; otherwise the number is the field's
// handle and its place in Tab order (1, 2, 3 ...). The parameter screen lays
// them out; the field data file uses them as presence flags of the optional
// parameters and restores them from the file.
#pragma once

#include <cstdint>

#include "base/record.h"

// clang-format off
#define PARAMFIELDS_RECORD(FIELD, ARRAY) \
    FIELD(int16_t, EFM, 0)           /* mode index m, 0..16 */ \
    FIELD(int16_t, EFP, 0)           /* mode index p, 0..16 */ \
    FIELD(int16_t, EFNM, 0)          /* mode index n, 0..16 */ \
    FIELD(int16_t, EFLM, 0)          /* mode index l (cavities), 0..16 */ \
    FIELD(int16_t, EFACM, 0)         /* dimension a, 0..16 */ \
    FIELD(int16_t, EFBCM, 0)         /* dimension b, 0..16 */ \
    FIELD(int16_t, EFCCM, 0)         /* dimension c, 0..16 */ \
    FIELD(int16_t, EFSPHI0D, 0)      /* sector angle, 0..16 */ \
    FIELD(int16_t, EFZINCM, 0)       /* z of the cross-section cut, 0..16 */ \
    FIELD(int16_t, EFXINCM, 0)       /* x of the y-z cut, 0..16 */ \
    FIELD(int16_t, EFYINCM, 0)       /* y of the x-z cut, 0..16 */ \
    FIELD(int16_t, EFPHIPLANED, 0)   /* azimuth of the phi-plane cut, 0..16 */ \
    FIELD(int16_t, EFNDIM, 0)        /* divisions, 0..16 */ \
    FIELD(int16_t, EFTIME, 0)        /* time value omega t / pi, 0..16 */ \
    FIELD(int16_t, EFFC, 0)          /* cutoff or resonant frequency (display only), 0..16 */ \
    FIELD(int16_t, EFF, 0)           /* operating frequency, 0..16 */ \
    /* end of the record */
// clang-format on

PARAMFIELDS_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// Sets every field number to 0 (tests call it first).
inline void RESETPARAMFIELDS() {
    PARAMFIELDS_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(PARAMFIELDS_RECORD, RESETPARAMFIELDS);
