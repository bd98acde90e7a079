// The field data file: the parameters the parameter screen shows, the grid
// geometry and every sample of the four field grids with its inside flag,
// as decimal text, one record per line. The file dialog opens the file (file
// 1 for reading, file 2 for writing); these routines read or write it and
// close it.
//
// Layout, one line each:
//   VERSION
//   CTYPE  NX  NY  XIN  YIN
//   sixteen optional parameters, each a flag line (the parameter screen's
//     field number, 0 when the field is not shown) and, only when the flag
//     is not 0, a value line: NM, M, P, LM, XINCM, YINCM, ZINCM, ACM, BCM,
//     CCM, PHIPLANED, SPHI0D, NDIM, OMEGAT, FC, F
//   CUT1  CUT2  CUT3
//   SKIPXPTS  SKIPYPTS
//   TMMODE  TEMODE          (a TEM file: TMMODE  TEMODE  TEMMODE)
//   EPSR  MUR  TAND  SIGMA  (a filled file only)
//   DX  DY
//   NX*NY sample lines EX EY HX HY PAINTQUAD, j = 1..NY outer, i = 1..NX inner
// Values on one line start at successive print zones of 14 columns; the
// reader accepts blanks, tabs or commas between them.
#pragma once

#include <cstdint>
#include <string>

#include "model/grid.h"

// File numbers of the two directions.
inline constexpr int DATAINFILE = 1;
inline constexpr int DATAOUTFILE = 2;
// Width of a print zone in columns.
inline constexpr int PRINTZONE = 14;
// Largest NX or NY a data file may hold. The parameter screen allows at most
// 100 divisions, which give at most 100 samples per side; anything far
// beyond that is a damaged file, refused before any memory is taken.
inline constexpr int MAXGRIDSIDE = 400;
// Version line of a file that holds the coaxial line's TEM mode. TE and TM
// files keep VERSION and their layout, so every reader that took them takes
// them still; a TEM file carries TEMMODE as a third value of the mode line
// and this version instead, which a reader that knows no TEM refuses as
// another format rather than showing the fields as a TM mode. The reader
// here takes both versions.
inline constexpr int16_t TEMFILEVERSION = 3;
// Version line of a file whose structure is filled (a relative permittivity
// or permeability other than 1, or a lossy filling): its mode line always
// carries the three mode flags, and a line with EPSR, MUR, TAND and SIGMA
// follows it. Files of vacuum structures keep VERSION or TEMFILEVERSION and
// their layout; loading one of them puts the vacuum filling back (the walls
// stay as they are: they do not enter the fields).
inline constexpr int16_t FILLEDFILEVERSION = 4;
// The message for a file of another version.
inline const char* const BADFORMATTEXT = "File is incorrect format";

// Writes the current record and grids to file 2 and closes it. Returns 0.
// A write failure raises the run-time error of the file layer; file 2 is
// closed either way.
int SAVEFIELDS();

// Reads a data file from file 1 and closes it. Returns 0 when the record and
// the grids were restored (AXBY has then recomputed the plotted extent and
// DRAWFIELD is -1). Returns 1 when the version line is not VERSION: the
// caller shows BADFORMATTEXT and nothing was changed.
//
// Everything is read into temporaries first and committed only when the
// whole file has been read, so a damaged file changes nothing: a file that
// ends early raises error 62 (input past end), text where a number is
// expected error 13 (type mismatch), a number too large for its variable
// error 6 (overflow), and a geometry code outside 1..8, a grid side outside
// 1..MAXGRIDSIDE, a selection outside 1..2 or a vector-plot step below 1
// error 9 (subscript out of range). File 1 is closed in every case.
int LOADFIELDS();

// Everything a data file sets, as read: the record and the grids.
struct FIELDRECORD {
    int16_t ctype = 0, nx = 0, ny = 0;
    float xin = 0, yin = 0;
    int16_t efnm = 0, nm = 0, efm = 0, m = 0, efp = 0, p = 0, eflm = 0, lm = 0;
    int16_t efxincm = 0, efyincm = 0, efzincm = 0, efacm = 0, efbcm = 0, efccm = 0;
    float xincm = 0, yincm = 0, zincm = 0, acm = 0, bcm = 0, ccm = 0;
    int16_t efphiplaned = 0, efsphi0d = 0, efndim = 0, eftime = 0, effc = 0, eff = 0;
    float phiplaned = 0, sphi0d = 0, omegat = 0, fc = 0, f = 0;
    int16_t ndim = 0;
    int16_t cut1 = 0, cut2 = 0, cut3 = 0, skipx = 0, skipy = 0, tmmode = 0, temode = 0, temmode = 1;
    float dx = 0, dy = 0;
    float epsr = 1, mur = 1, tand = 0, sigma = 0;  // the filling (and walls) of a filled file
    bool filled = false;                           // the file carried them
    Grid2<float> ex, ey, hx, hy;
    Grid2<int16_t> paint;
};

// The reading half of LOADFIELDS: reads the whole file from file 1 into
// `rec` and closes it, changing no global. An optional parameter whose flag
// is 0 keeps the value the record has in memory. Returns 1 for a file of
// another version, 0 otherwise; raises the run-time errors of LOADFIELDS.
int READFIELDS(FIELDRECORD& rec);
// The committing half: the record's parameters, flags and grids become the
// current ones (the grids are moved out of `rec`).
void COMMITFIELDS(FIELDRECORD& rec);

// One optional parameter: the flag line, then the value line when the flag
// is not 0.
void SAVEIVAR(int16_t flag, int16_t value);
void SAVEVAR(int16_t flag, float value);
// Reads one optional parameter: flag is replaced by the flag read; value is
// read only when that flag is not 0 and is otherwise left as it was.
void LOADIVAR(int16_t& flag, int16_t& value);
void LOADVAR(int16_t& flag, float& value);

// --- number text (used by the routines above, open for tests) --------------
// Appends value to a line, starting at the next print zone when the line is
// not empty.
void ZONEAPPEND(std::string& line, const std::string& value);
// Parses one number as the reader accepts it: optional sign, digits with an
// optional point, optional exponent (E or D). Raises 13 on anything else.
double PARSENUMBER(const std::string& token);
