// The modes of the current structure: which mode types exist, which index
// sets name a mode, and the list of every mode within the index limits with
// its cutoff (waveguide) or resonant (cavity) frequency, lowest first.
//
// The frequencies come from CUTOFF itself, one run per mode, with the
// parameter record put back afterwards: the list shows what the parameter
// screen would show for each mode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Mode types. TEM needs two conductors that the baffle does not join: the
// geometry table says which kinds have it (GEOMETRY::TEM).
inline constexpr int MTTEM = 0;
inline constexpr int MTTE = 1;
inline constexpr int MTTM = 2;

// The largest value of every mode index.
inline constexpr int16_t MODEINDEXLIMIT = 5;

bool TEMEXISTS(int kind);
// TEM is the current mode: TEMMODE = 2 and the geometry has it.
bool TEMSELECTED();
// The current mode type from TEMODE, TMMODE and TEMMODE.
int CURRENTMODETYPE();
// Sets TEMODE, TMMODE and TEMMODE for a mode type (exactly one at 2).
void SETMODETYPEFLAGS(int type);

// Why a mode is refused: 0 it exists, 1 an index exceeds the limits,
// 2 it does not exist. cavity: the l index is in use.
int MODEREFUSAL(int kind, bool cavity, int type, int m, int n, int p, int l);

struct MODEROW {
    int type = MTTE;
    int16_t m = 0, p = 0, n = 0,
            l = 0;            // indices; those the geometry does not use hold the current values
    float fc = 0.0f;          // cutoff or resonant frequency, Hz (as CUTOFF sets FC)
    bool propagates = false;  // waveguide: F > fc; cavity: false
    bool degenerate = false;  // a neighbour's frequency agrees within 1E-6 relative
    bool operator==(const MODEROW&) const = default;
};

// Relative agreement of two frequencies that marks modes as degenerate.
inline constexpr double DEGENERACYTOL = 1e-6;

// Every mode of the current geometry (CTYPE 2..8) and structure KVT within
// the index limits, refused ones left out, sorted by frequency (ties: TEM,
// TE, TM, then by indices). The parameter record is left as it was. Root
// finder warnings raised meanwhile are issued once, after the list is made,
// with the lines of the first one.
std::vector<MODEROW> MODELIST();

// The modes of the chart: every mode of the current structure whose cutoff
// (resonance) lies below CEILING, and nothing above it. CEILING is the
// lower of SPAN, the larger of 3 times the lowest positive cutoff and 1.2
// times the operating frequency, and BEYOND, the lowest cutoff of a mode
// that needs an index above the limit (m or p, n, and l of a cavity). No
// cutoff falls when such an index is raised, so every mode below CEILING
// is within the limits and in ROWS, sorted and marked as MODELIST's.
// SHARED: a mode beyond the limits has the lowest cutoff itself (sides so
// far apart, a rectangle 1E9 times as long as it is high, that a mode of
// any index along the long side lies at the lowest frequency to every digit
// held): no ceiling above the lowest cutoff bounds the list, so CEILING is
// the lowest cutoff and ROWS the modes within the limits at it.
struct MODESPECTRUM {
    std::vector<MODEROW> ROWS;
    float CEILING = 0, SPAN = 0, BEYOND = 0;  // Hz (BEYOND 0: none found)
    float LOWEST = 0;                         // the lowest positive cutoff, Hz
    bool FABOVE = false;                      // the operating frequency lies above CEILING
    bool SHARED = false;                      // the lowest cutoff is a mode's beyond the limits
};
MODESPECTRUM CHARTMODES();
// The ceiling as the chart states it: three significant digits, rounded
// down, so that "all modes below" the value shown is true.
float CEILINGSHOWN(float ceiling);

// "TEM", "TE" or "TM".
std::string MODETYPENAME(int type);
// Compact name: type and the indices in use, e.g. "TE10", "TM011", "TEM", "TEM1".
std::string MODESHORTNAME(const MODEROW& r);
// The index texts in use for the current geometry and structure, in the
// order of the legend (m or p, n, then l for a cavity); "-" where an index
// does not apply (m and n of TEM).
std::vector<std::string> MODEINDEXTEXTS(const MODEROW& r);
// The indices in the legend's notation: "m= 1, n= 2", "p= 1, n= 2, l= 1";
// TEM: "m, n: n/a" and, for a cavity, ", l= 1".
std::string MODEINDEXLEGEND(const MODEROW& r);
// Puts a row's mode into the record (type flags and indices); nothing else.
void SETMODEFROMROW(const MODEROW& r);
// The row of the current mode (frequency FC, propagation at F).
MODEROW CURRENTMODEROW();
