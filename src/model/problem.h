// The problem-parameter record (records/params.h) with the model's field
// grids, the geometry defaults, the start-up constants and the reset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/grid.h"
#include "records/params.h"

// ---- Field grids (bounds 0..NX by 0..NY, index 0 unused) ------------------
using FieldGrid = Grid2<float>;
using InsideGrid = Grid2<int16_t>;
using SampleScratch = std::vector<float>;
// EN, HN: the components normal to the plane, along h x v of the plot's
// horizontal and vertical axes (out of the plane, towards the viewer),
// normalised as the in-plane ones. A data file holds none: loading one
// leaves them 0.
// clang-format off
#define GRIDS_RECORD(FIELD, ARRAY)                                                        \
    FIELD(FieldGrid, EX, FieldGrid(1, 1))      /* horizontal in-plane E, normalised to |E| <= 1 */ \
    FIELD(FieldGrid, EY, FieldGrid(1, 1))      /* vertical in-plane E */                  \
    FIELD(FieldGrid, HX, FieldGrid(1, 1))      /* horizontal in-plane H, normalised to |H| <= 1 */ \
    FIELD(FieldGrid, HY, FieldGrid(1, 1))      /* vertical in-plane H */                  \
    FIELD(FieldGrid, EN, FieldGrid(1, 1))      /* normal E */                             \
    FIELD(FieldGrid, HN, FieldGrid(1, 1))      /* normal H */                             \
    FIELD(InsideGrid, PAINTQUAD, InsideGrid(1, 1)) /* -1 inside the cross-section, 0 outside */ \
    FIELD(SampleScratch, FIELDVALUE, SampleScratch(2, 0.0f)) /* sampling scratch, bounds 0..1 */
// clang-format on

GRIDS_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// Loads the defaults of the current CTYPE from its row of the geometry table
// (blank cells leave fields unchanged). Always NDIM = 60, SKIPXPTS = SKIPYPTS = 5, TM selected.
void SETDEFAULTS();

// Start-up constants, in the fixed order PI, DTR, RTD, TPI, U0, EPS0, MUR,
// EPSR, MU, EPS, ETA0, SQEU, LIGHTSPEED, V; then SPHI0D = 360, OMEGAT = 0.25.
void INITCONSTANTS();

// The filling: relative permittivity and permeability (1 = vacuum), with MU,
// EPS, SQEU and the wave speed V of the filling that follow from them. Every
// wave number of the model is omega SQEU, so cutoffs, resonances, fields and
// guide wavelengths follow the filling. TAND and SIGMA are set directly.
void SETFILLING(float epsr, float mur);

// Limits of the filling and the walls.
inline constexpr float EPSRMIN = 1.0f, EPSRMAX = 100.0f;
inline constexpr float MURMIN = 1.0f, MURMAX = 1000.0f;
inline constexpr float TANDMAX = 0.1f;
inline constexpr float SIGMAMIN = 1E5f, SIGMAMAX = 1E8f;
// Why a filling is refused: the rule it breaks ("the relative permittivity
// lies between 1 and 100"), or "" when it is taken. sigma = 0 stands for
// perfectly conducting walls.
std::string FILLINGREFUSAL(float epsr, float mur, float tand, float sigma);
// Why a conductivity given as a number is refused, or "": perfect walls are
// named, never typed, so a number that comes to 0 (0, -0, 1E-300) is refused
// with the others outside the limits.
std::string CONDUCTIVITYREFUSAL(float sigma);
// The record holds vacuum (EPSR = MUR = 1, TAND = 0); the walls do not count.
bool FILLINGISVACUUM();

// Puts every field of the record back to its initial value, EFIELD and
// HFIELD too (records/loop.h), the grids to 0..1 by 0..1, UNITS to " ", and
// runs INITCONSTANTS. Tests call it first.
void RESETPARAMS();
RECORD_ENROL(PARAMS_RECORD, RESETPARAMS);
RECORD_ENROL(GRIDS_RECORD, RESETPARAMS);
