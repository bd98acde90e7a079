// The fields in motion. From the instant shown, omega t advances by pi/12
// a frame through a whole period and on again; every frame runs CALCEH at
// the new OMEGAT (the divisors stay those of the whole structure, so a
// frame's brightness is the true amplitude at that instant) and redraws both
// field plots and the parameter legend with its omega t line. Any key or
// click ends it, leaving OMEGAT, the fields and the legend at the frame
// shown, as if that omega t had been typed and the fields generated; the key
// or click does nothing else.
#pragma once

#include <cstdint>

#include "base/record.h"

inline constexpr double ANIMSTEP = 1.0 / 12.0;      // omega t per frame, in units of pi
inline constexpr int ANIMFRAMES = 24;               // frames of one period (2 / ANIMSTEP)
inline constexpr double ANIMFRAMEMS = 1000.0 / 12;  // aimed frame time, milliseconds (12 a second)

// Key of the main window that starts the animation ('A' or 'a').
inline constexpr int16_t ANIMKEY = 'A';

// Plays the animation in the main window until a key or click (DRAWFIELD
// must be set; otherwise it returns at once). The frames follow the clock:
// frame k + 1 is shown once ANIMFRAMEMS have passed since frame k began,
// the loop sleeping in between (paced); with the headless backend the
// clock is the script's, so each `wait 2` shows the next frame.
void ANIMATE();

// Omega t (units of pi, in [0, 2)) of frame k counted from `start`.
float ANIMPHASE(float start, int k);

// One frame at OMEGAT = omegat: the fields computed without the progress
// bar, then both plots and the legend drawn as the main window draws them.
void ANIMFRAME(float omegat);

// Statistics of the last ANIMATE: frames shown and the longest and the
// total time one took to compute and draw, milliseconds.
#define ANIMATE_RECORD(FIELD, ARRAY)                        \
    FIELD(int32_t, ANIMSHOWN, 0)    /* frames shown */      \
    FIELD(uint64_t, ANIMWORSTMS, 0) /* longest frame, ms */ \
    FIELD(uint64_t, ANIMTOTALMS, 0) /* all frames together, ms */

ANIMATE_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

inline void RESETANIMATE() {
    ANIMATE_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(ANIMATE_RECORD, RESETANIMATE);
