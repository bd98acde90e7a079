// Output destinations offered under Print, output to. They come only from the
// preferences file. "FILE" means a file chosen in the file dialog when
// printing; an entry whose first three characters are "COM" is a serial port
// (the serial setup dialog follows the choice); any other entry names a
// device or file that the PostScript writer opens. The chosen one is PORT
// (dialogs/serialprefs.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Number of entries, 0..32767. Default 0.
inline int16_t NPORTS = 0;
// Entries 1..NPORTS (element 0 unused). Default two empty entries.
inline std::vector<std::string> PORTLIST(2);

inline void RESETPORTLIST() {
    NPORTS = 0;
    PORTLIST.assign(2, std::string());
}
