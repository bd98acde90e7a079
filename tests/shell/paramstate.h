// The parameter side's state for the tests of the parameter screen's rules,
// without a screen: everything reset as at start, and a geometry chosen as
// the selection screen leaves it.
#pragma once

#include <cstdint>

#include "model/freq.h"
#include "model/hooks.h"
#include "model/problem.h"
#include "records/loop.h"
#include "records/paramfields.h"
#include "shell/msgroute.h"
#include "shell/paramscreen.h"
#include "shell/savedparams.h"

namespace shelltest {

// Parameters, hooks, fields, saved sets, loop and message route as at
// start; messages go to standard error (and the log), not to a box.
inline void reset_parameters() {
    RESETPARAMS();
    RESETHOOKS();
    RESETPARAMFIELDS();
    RESETSAVEDPARAMS();
    RESETLOOP();
    RESETMSGROUTE();
    MSGCONSOLE = -1;
}

// A geometry as the selection screen leaves it: defaults, layout, cutoff.
inline void choose(int ctype, const char* kvt) {
    CTYPE = static_cast<uint8_t>(ctype);
    KVT = kvt;
    SETDEFAULTS();
    CPARMS();
    CUTOFF();
}

}  // namespace shelltest
