// The parameter legend: the small text panel beside the geometry picture that
// states the problem being plotted (mode and indices, dimensions with the
// cutting-plane position, sector angle, phi plane, time instant, operating
// and cutoff or resonant frequency).
//
// Which lines a geometry and plane show is worked out once, by LEGENDLINES,
// without the screen; PRINTPARMS (display/legend.h) draws that description on
// screen and the printed page draws the same description on paper.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"

// ---- Glyphs of the special characters, and the text colour ------------------
// clang-format off
#define LEGEND_RECORD(FIELD, ARRAY)                                                       \
    FIELD(std::string, SMALLPHICHR, std::string(1, static_cast<char>(106)))   /* phi in the screen symbol font ("j"); fixed */ \
    FIELD(std::string, NOTCHR, std::string(1, static_cast<char>(66)))         /* subscript nought in the screen mathematics font ("B"); fixed */ \
    FIELD(std::string, DEGREECHR, std::string(1, static_cast<char>(69)))      /* degree sign in the screen mathematics font ("E"); fixed */ \
    FIELD(std::string, PRSMALLPHICHR, std::string(1, static_cast<char>(106))) /* phi in the PostScript Symbol font; fixed */ \
    FIELD(std::string, PRDEGREECHR, std::string(1, static_cast<char>(176)))   /* degree sign in the PostScript Symbol font; fixed */ \
    FIELD(std::string, PRNOTCHR, std::string(1, static_cast<char>(176)))      /* subscript nought on paper (the degree sign lowered); fixed */ \
    FIELD(int16_t, PARMTEXTCOLOR, 0)  /* legend text colour: the toolkit's button-text colour, copied in by the start-up code, 0..15 */ \
    /* end of the record */
// clang-format on

LEGEND_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// Puts the values above back to their initial values. Tests call it first.
inline void RESETLEGEND() {
    LEGEND_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(LEGEND_RECORD, RESETLEGEND);

// ---- Number texts ---------------------------------------------------------------
// The last min(w, length) characters of the integer's text (leading blank for
// n >= 0): ISTR(3, 2) = " 3", ISTR(12, 2) = "12".
std::string ISTR(int16_t n, int16_t w);
// A length in centimetres with its unit prefix and d significant digits, the
// sign position cut off; the caller appends "m". Metres from about 31.62 cm
// (10^1.5) up ("5 "), centimetres from about 0.3162 cm ("5 c"), millimetres
// below ("2 m"). Zero and negative lengths are shown in centimetres.
std::string RSTR(float x, int16_t d);
// x with d significant digits, the sign position cut off.
std::string RSTR2(float x, int16_t d);

// The unit a length is written in: RSTR's choice for x centimetres.
enum class LENGTHUNIT : int16_t { METRES, CENTIMETRES, MILLIMETRES };
LENGTHUNIT UNITOF(float x);
// A length in centimetres written in the given unit, as RSTR writes it:
// RSTR(x, d) = RSTRIN(x, d, UNITOF(x)).
std::string RSTRIN(float x, int16_t d, LENGTHUNIT unit);

// ---- Line description ----------------------------------------------------------
enum class LEGENDKIND : int16_t {
    MODE,      // line 1: "TE: m= 1, n= 2" ...
    DIM,       // a dimension in one of two columns: "a=1 cm"
    DIMPLANE,  // a dimension with its plane position, on a line of its own
    SECTOR,    // sector angle, S = its number; T = the phi-plane number when that line continues
    PHIPLANE,  // phi plane without a sector angle; T = its number
    TIME,      // omega t = S pi
    FREQ       // "operating freq.: ..." or "cutoff/resonant freq.: ..."
};

struct LEGENDITEM {
    LEGENDKIND KIND = LEGENDKIND::MODE;
    int16_t ROW = 0;     // line number, 0 = the first line
    int16_t COLUMN = 0;  // DIM: 0 first column, 1 second column
    std::string TEXT;    // the text in the regular font (MODE, DIM, DIMPLANE, FREQ)
    std::string S;       // SECTOR: "  =" angle " "; TIME: the omega t number
    std::string T;       // SECTOR, PHIPLANE: the phi-plane number ("" when the line has none)
};

// The unit of every length of the current legend: that of its longest
// dimension or plane position, so that one legend never mixes units
// ("a=1 mm, b=3.5 mm", not "a=1 mm, b=.35 cm").
LENGTHUNIT LEGENDUNIT();

// The legend of the current parameters (from the problem record: TEMODE, M, NM, P,
// LM, SM, XM, KVT, CTYPE, ACM ... FC, CUT1..CUT3 and the parameter-field
// numbers EFACM ... EFPHIPLANED). Items come in drawing order; an empty line
// (no sector angle, no phi plane) has no item but keeps its row.
std::vector<LEGENDITEM> LEGENDLINES();
