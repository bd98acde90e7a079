// Command-loop values that the field data file reads and sets: the format
// version shared by the preferences file and the data file, and the flag that
// a field is ready to draw.
#pragma once

#include <cstdint>

// Format version written into, and expected from, the preferences file and
// the field data file. Always 2.
inline int16_t VERSION = 2;
// -1 once field components exist for the current parameters (computed or
// read from a data file), 0 otherwise. Default 0.
inline int16_t DRAWFIELD = 0;

// Restores both values to their defaults (tests call it first).
inline void reset_datastate() {
    VERSION = 2;
    DRAWFIELD = 0;
}
