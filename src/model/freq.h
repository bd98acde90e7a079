// Cutoff and resonant frequencies, derived propagation quantities and the
// engineering notation of frequencies.
#pragma once

#include <string>

inline std::string UNITS = " ";  // prefix chosen by the last GETUNITS (" T", " G", " M", " k", " ",
                                 // " p", " u", " m", " c")

// Cutoff (waveguide) or resonant (cavity) frequency of the current mode:
// sets the wave numbers, FC, LAMBDAC (rectangular), SM or XM, XC, XMN
// (circular kinds) and F = 1.1 FC.
void CUTOFF();

// Propagation quantities at the operating frequency (OMEGA .. BETA2, the
// z wave number of the rectangular waveguide). Needs F > FC for a waveguide;
// raises run-time error 5 (illegal function call) when F <= FC.
void DERIVEDQUANTITIES();

// Derived quantities, then the field grids of the selected plane. Kinds 0
// and 1 compute nothing. Non-positive dimensions, a core not inside the outer
// wall or a sector angle outside (0, 360] raise run-time error 5, as does a
// waveguide driven at or below cutoff.
void CALCEH();

// text = v scaled to an engineering prefix followed by the prefix; the
// prefix is also stored in UNITS.
void GETUNITS(std::string& text, float v);
