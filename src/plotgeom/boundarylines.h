// The outline of the conducting walls in the plotted plane, described once per
// plot as a table of boundary lines and then drawn from it (on screen by
// display/boundary.h, on paper by the printed page, through the same table).
//
// Line k (1..BDRYLINES) holds, in BOLINES(field, k):
//   field 4: kind 0 off, 1 horizontal, 2 vertical, 3 arc, 4 general segment
//   kind 1: f1 = y, f2 = x start, f3 = x end
//   kind 2: f1 = x, f2 = y start, f3 = y end
//   kind 3: f1 = radius, f2 = start angle, f3 = end angle (radians), centre (XCEN, YCEN)
//   kind 4: (f1, f2) - (f3, f5)
// Coordinates are world coordinates of the field plot, metres.
#pragma once

#include <array>
#include <cstdint>

#include "base/record.h"

inline constexpr int BOLINEFIELDS = 6;  // fields 0..6, 1..5 used
inline constexpr int BOLINEMAX = 20;    // lines 0..20, 1..20 used
using BoundaryLine = std::array<float, BOLINEMAX + 1>;
using BoundaryTable = std::array<BoundaryLine, BOLINEFIELDS + 1>;
// clang-format off
#define BOUNDARY_RECORD(FIELD, ARRAY)                                             \
    FIELD(BoundaryTable, BOLINES, BoundaryTable{}) /* the table, world units (m, rad); all 0 */ \
    FIELD(int16_t, BDRYLINES, 0)                   /* lines in use, 0..20 */
// clang-format on

BOUNDARY_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// Empties the table. Tests call it first.
void RESETBOUNDARY();
RECORD_ENROL(BOUNDARY_RECORD, RESETBOUNDARY);

// Fills the table for the current geometry (CTYPE), structure (KVT) and plane
// (CUT1..CUT3), from AX, BY, ACM, BCM and SPHI0D.
void ADDBOUNDARY();
// Fills the table for a longitudinal cut of a geometry with curved walls.
void INCLINEDBOUNDARY();

// Kind of line k, rounded to the nearest whole number (0 for k out of range).
int BOLINEKIND(int k);
// Number of lines whose kind is not 0 (what is actually drawn).
int BOLINESDRAWN();
