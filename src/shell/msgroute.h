// Where EMSG delivers the message lines of T: into the toolkit's message box
// (the screens) or onto standard error (the batch mode, which opens no
// window, and tests of the checks without a screen).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline int16_t MSGCONSOLE = 0;  // -1: write the lines to standard error; 0: message box; default 0
inline std::vector<std::string> MSGLOG;  // every message (its lines, NULs removed, joined by "\n")
                                         // delivered while MSGCONSOLE is true; default empty

inline void RESETMSGROUTE() {
    MSGCONSOLE = 0;
    MSGLOG.clear();
}
