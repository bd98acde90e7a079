// The dispersion diagram screen (Options, Dispersion diagram): the curves of
// every mode of the chart up to its ceiling (plotgeom/dispersionlines.h),
// with a readout of what lies under the pointer; Close, Enter or Escape
// leave it. Nothing of the record changes.
#pragma once

#include <cstdint>
#include <string>

#include "base/record.h"
#include "plotgeom/dispersionlines.h"

// Layout (window-relative pixels of the full-screen window).
inline constexpr int16_t DDCLOSEBUTTON = 1;
inline constexpr int16_t DDHELPBUTTON = 2;  // "Help", as F1
inline constexpr int16_t DDLEFT = 10, DDTOP = 4, DDRIGHT = 600, DDBOTTOM = 385;
inline constexpr int16_t DDREADOUTROW = 390;
inline constexpr int16_t DDBUTTONROW = 402;

// Runs the screen; 0 (nothing changed).
int16_t DISPERSIONSCREEN();

// The readout with the pointer at screen pixel (row, col) over the diagram d.
std::string DDREADOUTAT(const DISPDESC& d, int16_t row, int16_t col);

// The description the last DISPERSIONSCREEN showed (for tests).
#define DISPERSIONSCREEN_RECORD(FIELD, ARRAY) FIELD(DISPDESC, DDLAST, DISPDESC{})

DISPERSIONSCREEN_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

inline void RESETDISPERSIONSCREEN() {
    DISPERSIONSCREEN_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(DISPERSIONSCREEN_RECORD, RESETDISPERSIONSCREEN);

// The diagram of the current structure on paper (batch --dispersion-eps
// and --dispersion-svg); false when the output was cancelled.
bool PRINTDISPERSIONPAGE();
// The diagram's CSV (batch --dispersion-csv): DISPERSIONCSV of the current
// structure, DDCSVROWS frequencies.
inline constexpr int DDCSVROWS = 201;
std::string DISPERSIONCSVTEXT();
