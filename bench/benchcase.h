// The cases of the model's benchmarks: a kind with its defaults, set up as
// the parameter screen leaves it before a computation.
#pragma once

#include <cstdint>

#include "model/freq.h"
#include "model/hooks.h"
#include "model/problem.h"

namespace benchcase {

// Kind with its defaults, waveguide or cavity, cross-section or the
// longitudinal cut (x-z plane of the rectangular kind, phi plane of the
// circular kinds), its cutoff computed, at `ndim` divisions.
inline void setup_case(int kind, bool cavity, bool longitudinal, int ndim) {
    RESETPARAMS();
    RESETHOOKS();
    CTYPE = static_cast<uint8_t>(kind);
    SETDEFAULTS();
    KVT = cavity ? "CV" : "WG";
    CUT1 = longitudinal ? 1 : 2;
    CUT2 = (longitudinal && kind != 2) ? 2 : 1;
    CUT3 = (longitudinal && kind == 2) ? 2 : 1;
    CUTOFF();
    NDIM = static_cast<int16_t>(ndim);
}

}  // namespace benchcase
