// The parameter screen: the modal "Parameters Screen" on which the mode,
// dimensions, cutting plane, divisions, time value and operating frequency of
// the current geometry are edited, with the cutoff or resonant frequency and
// the three-dimensional picture kept up to date.
#pragma once

#include <cstdint>

// Runs the screen until OK succeeds, Cancel or Escape. A successful OK clears
// DRAWFIELD; Cancel and Escape bring back the parameters (and the two
// frequencies) as they were when the screen opened.
void GETCPARMS();

// Numbers the edit fields for CTYPE and KVT (0 = not shown): index fields,
// dimensions, planes, then divisions, time, cutoff and operating frequency.
void CPARMS();

// Writes every shown parameter into its field and redraws it.
void SETFIELDS();

// Leaving field `field`: its text is checked and taken (LEAVEFIELD), then
// every field shows the values in force. -1 when the field and every
// cross-check passed.
int16_t GETFIELDS(const int16_t& field);

// Copy the parameter set to or from the saved set (RESTOREPARMS brings back
// the values CUTOFF derived for the saved set too).
void SAVEPARMS();
void RESTOREPARMS();

// Command-button handles of the screen.
inline constexpr int16_t PSOK = 51;
inline constexpr int16_t PSCANCEL = 52;
inline constexpr int16_t PSDEFAULTS = 53;
inline constexpr int16_t PSTEMODE = 54;
inline constexpr int16_t PSTMMODE = 55;
// The TEM radio button, shown only where TEM exists (the coaxial line).
inline constexpr int16_t PSTEMMODE = 56;
