// Where EMSG delivers the message lines of T: into the toolkit's message box
// (the screens) or onto standard error (the batch mode, which opens no
// window, and tests of the checks without a screen).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"

using MessageLog = std::vector<std::string>;

// clang-format off
#define MSGROUTE_RECORD(FIELD, ARRAY)                                                          \
    FIELD(int16_t, MSGCONSOLE, 0)         /* -1: write the lines to standard error; 0: message box */ \
    FIELD(MessageLog, MSGLOG, MessageLog()) /* every message (its lines, NULs removed, joined by "\n") \
                                              delivered while MSGCONSOLE is true */
// clang-format on

MSGROUTE_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

inline void RESETMSGROUTE() {
    MSGROUTE_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(MSGROUTE_RECORD, RESETMSGROUTE);
