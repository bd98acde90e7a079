// Cutoff and resonant frequencies, derived propagation quantities and the
// engineering notation of frequencies.
#pragma once

#include <string>

#include "base/record.h"

// clang-format off
#define UNITS_RECORD(FIELD, ARRAY) \
    FIELD(std::string, UNITS, " ") /* prefix chosen by the last GETUNITS (" T", " G", " M", " k", " ", " p", " u", " m", " c") */
// clang-format on

UNITS_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// UNITS back to " " (RESETPARAMS does it too).
inline void RESETUNITS() {
    UNITS_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(UNITS_RECORD, RESETUNITS);

// Cutoff (waveguide) or resonant (cavity) frequency of the current mode:
// sets the wave numbers, FC, LAMBDAC (rectangular), SM or XM, XC, XMN
// (circular kinds) and F = 1.1 FC.
void CUTOFF();

// The operating frequencies the model computes, in Hz. Above FMAXHZ the
// square of the wave number (BETA2, and BETAZ2 of the rectangular guide)
// passes the largest 32-bit float: at 8.8E26 Hz in vacuum, at 2.8E24 Hz in
// the densest filling (epsr 100, mur 1000); below FMINHZ the wavelength
// V / F does (8.8E-31 Hz in vacuum), and with it the guide wavelength of
// the TEM line, the one mode whose cutoff (0) lets a frequency come so
// near 0. Every cutoff and resonance of the admitted dimensions (1E-10 to
// 1E20 cm) lies well inside: the highest about 5E21 Hz, the lowest about
// 1E-14 Hz.
inline constexpr float FMINHZ = 1E-30f;
inline constexpr float FMAXHZ = 1E24f;

// Propagation quantities at the operating frequency (OMEGA .. BETA2, the
// z wave number of the rectangular waveguide). Needs F > FC for a waveguide
// and finite wavelengths and squared wave numbers (F within FMINHZ..FMAXHZ
// is enough); raises run-time error 5 (illegal function call) otherwise.
void DERIVEDQUANTITIES();

// Derived quantities, then the field grids of the selected plane: sampled
// afresh, or, when the parameter record differs from the last run's in
// OMEGAT alone, combined from the factors that run kept (model/sampling.h).
// Kinds 0 and 1 compute nothing. Non-positive dimensions, a core not inside the outer
// wall or a sector angle outside (0, 360] raise run-time error 5, as does a
// waveguide driven at or below cutoff.
void CALCEH();

// text = v scaled to an engineering prefix followed by the prefix; the
// prefix is also stored in UNITS.
void GETUNITS(std::string& text, float v);
