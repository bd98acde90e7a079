// Reading a field data file into the program: the one routine behind File,
// Read data and the batch mode's --load.
#pragma once

#include <cstdint>

// Reads the data file open on file 1 (and closes it). The file's record is
// completed with the defaults of its geometry for every parameter it does
// not store, its l flag chooses cavity or waveguide, and the whole record
// must pass the parameter screen's checks and agree with its own grid
// (origin, spacing and sample counts as the sampler would lay them for the
// stored dimensions and divisions) before anything changes. Then the
// record, the grids and the frequencies are taken over, the derived orders
// and quantities recomputed (the cutoff the file shows is kept when it
// agrees with the computed one), and DRAWFIELD is set.
// Returns 0 when loaded; 1 for a file of another version and 2 for a
// refused file, after the message has been shown (EMSG) and with nothing
// changed. A damaged file raises its run-time error, also changing nothing.
int16_t LOADDATAFILE();
