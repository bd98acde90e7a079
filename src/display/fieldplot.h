// The field plot: one field (electric or magnetic) over the cutting plane, as
// arrows, coloured contour cells of the magnitude in dB, or both, with the
// outline of the walls on top; and the colour legend beside it.
//
// The computations (frame, arrow shape, cell level) are screen-free, in
// plotgeom/fieldgeom.h, so that the printed page builds the same picture
// from them.
#pragma once

#include <cstdint>
#include <string>

#include "plotgeom/fieldgeom.h"

// Draws the selected field into the rectangle (X1, Y1)-(X2, Y2), pixels
// relative to the main window's client area. Leaves the frame set to the plot
// and DOTPATTERN as it found it. Along the bottom and the left edge it
// draws the plot's scales (plotgeom/plotaxes.h) in AXISCOLOUR. When the field is near zero
// everywhere at this instant (FIELDNEARZERO) the plot says so across its middle, "E ≈ 0 at this
// instant", in NOTETEXTCOLOR.
void CFL(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
// True when the magnetic (or electric) field stays below the scale's lowest
// level (-55 dB of its peak) everywhere in the structure at the instant
// OMEGAT: in a cavity, whose E and H stand in time quadrature, about the
// instants where the field's time factor passes through zero.
bool FIELDNEARZERO(bool magnetic);
// The sign "≈" in the "math8" font, and the colour of the note (black).
inline const std::string APPROXCHR = "A";
inline constexpr int16_t NOTETEXTCOLOR = 0;
// The ticks, numbers and axis names (black), and the ticks' length in pixels.
inline constexpr int16_t AXISCOLOUR = 0;
inline constexpr int AXISTICKLEN = 4;

// The colour legend "dB pk" (decibels of each field's peak) in (X1, Y1)-(X2,
// Y2): ten boxes, level 10 at the bottom, nine labels (reaching at most BARTITLEOVERHANG pixels
// left of the legend), the title by BARTITLE. Leaves the frame set to the legend.
void BARCODE(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
// The legend's title at y = 12, in TEXTCOLOR, kept off whatever stands
// beside the legend: in the current effects at the widest spacing up to
// CHARSPACE that fits and keeps the glyphs apart, else plain (no bold,
// shadow or raised copies) at the widest such spacing, else plain without
// spacing. It starts at the legend's left edge when it fits inside the
// legend, otherwise it is centred on it and reaches at most
// BARTITLEOVERHANG pixels beyond either side (the main window leaves 3 and 4
// pixels between the legend and the plot frames). The text effects and
// CHARSPACE are left as they were.
inline constexpr int BARTITLEOVERHANG = 2;
void BARTITLE(const std::string& title);
// Label at legend box k (2..10): the text of MINMAGDB(11 - k), "-45" .. "-1";
// with the normal component's cells (CONTOUR 2) the bar shows NORMCOLOR,
// its labels are NORMBOUNDARY(11 - k), "-.9" .. ".9", its title "normal".
std::string BARLABEL(int k);
