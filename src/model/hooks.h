// Hooks through which the model reports to the screen without depending on
// the display or the toolkit: a warning message box and the progress bar.
// The shell installs them at start-up; the defaults print warnings to
// stderr and draw no bar, so the model also runs headless (tests, batch).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"

// Shows the message lines of a model warning and returns when the user has
// acknowledged it; the computation then continues.
using ModelWarningHook = void (*)(const std::vector<std::string>& lines);
// Progress-bar drawing: start (empty bar of NY cells), step (paint cell
// IROTATE), clear (erase the strip).
using ModelBarHook = void (*)();

// clang-format off
#define HOOKS_RECORD(FIELD, ARRAY)                                                      \
    FIELD(ModelWarningHook, MODELWARNHOOK, nullptr) /* nullptr: print to stderr */       \
    FIELD(ModelBarHook, STARTBARHOOK, nullptr)      /* nullptr: no bar */                \
    FIELD(ModelBarHook, STEPBARHOOK, nullptr)                                            \
    FIELD(ModelBarHook, CLEARBARHOOK, nullptr)                                           \
    FIELD(int16_t, IROTATE, 0)         /* progress-bar step counter, 0..NY */            \
    FIELD(int32_t, MODELWARNCOUNT, 0)  /* warnings issued since the last reset (for tests and batch runs) */ \
    FIELD(int32_t, FIELDPASSES, 0)     /* spatial passes of the samplers since the last reset (for tests) */
// clang-format on

HOOKS_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// Issues a warning through MODELWARNHOOK (or stderr) and returns.
void MODELWARN(const std::vector<std::string>& lines);

// Progress bar. STARTBAR sets IROTATE = 0 and calls STARTBARHOOK; STEPBAR
// calls STEPBARHOOK (which paints the cell IROTATE .. IROTATE + 1) and then
// adds 1 to IROTATE; CLEARBAR calls CLEARBARHOOK.
void STARTBAR();
void STEPBAR();
void CLEARBAR();

// Back to the defaults: no hooks, IROTATE = 0, MODELWARNCOUNT = FIELDPASSES = 0.
inline void RESETHOOKS() {
    HOOKS_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(HOOKS_RECORD, RESETHOOKS);
