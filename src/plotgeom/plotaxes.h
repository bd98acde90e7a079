// The scales of a field plot: the names of its two axes as the cutting plane
// has them (x, y, z or r) and round values along each, in the unit the
// parameter legend writes its lengths in, for the ticks and numbers the
// screen and the printed page draw along the bottom and the left edge.
#pragma once

#include <string>
#include <vector>

// One tick: its world coordinate along the axis (metres, as the plot's
// window has it) and the number written beside it.
struct AXISTICK {
    double AT = 0;
    std::string TEXT;
};

struct PLOTAXES {
    std::string HNAME, VNAME;    // "x", "y", "z", "r"
    std::string UNIT;            // "m", "cm" or "mm": the legend's unit
    std::vector<AXISTICK> H, V;  // along world x (bottom edge), along world y (left edge)
};

// From the sampled region (XIN, AX, YIN, BY after sampling), the cut (CUT1,
// CUT2, CUT3) and the kind. The values are the plane's own coordinates: the
// y-z and x-z cuts of the rectangular kind and the phi plane of the round
// kinds plot -z upwards or rightwards, so their z axis counts down. Each
// axis has its step (AXISSTEP of its extent); ticks lie at its multiples
// within the region.
PLOTAXES PLOTAXESOF();
// 1, 2 or 5 times a power of ten: the smallest step that leaves at most four
// intervals over `extent`; 0 for an extent that is not positive.
double AXISSTEP(double extent);
// The number of a tick in the legend's form: "0", ".5", "-1.5", "25",
// "5E-10", "1E+07".
std::string AXISNUMBER(double value);
