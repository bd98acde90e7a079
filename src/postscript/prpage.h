// The printed plot page: the field plot or plots, the magnitude colour bar,
// the parameter list and the title block, placed with viewports in page units
// (x1 left, y1 bottom, x2 right, y2 top; one page unit is 0.9 point).
// Every block writes only through the primitives of prgraph.h and is called
// between INITPOST and CLOSEPOST.
#pragma once

#include <cstdint>
#include <string>

// The selected field (EFIELD / HFIELD) as on screen, with its title strip in
// the lowest 20 units of the rectangle ("Electric Field, dB of peak |E|") and
// the plot above it; across the plot's middle "E ≈ 0 at this instant" when
// the field is near zero everywhere at this instant (as on screen).
void PRINTCFL(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
// The outline table (BOLINES, filled by ADDBOUNDARY) drawn in BDCOL.
void PRINTBOUNDARYLINES();
// The "dB pk" bar (decibels of each field's peak): ten cells, level 1 at the top, nine labels.
void PRBARCODE(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
// The framed title block.
void PROWNER(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
// The parameter list on paper, from the same line description as the screen legend.
void PRPRINTPARMS(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);

// "Approximately equal" in the PostScript Symbol font.
inline const std::string PRAPPROXCHR(1, static_cast<char>(0xBB));

// Texts of the title block, one per line, centred.
inline constexpr const char* PROWNERLINES[5] = {
    "MODALIS", ("Version " MODALIS_VERSION), "Written by the MODALIS authors",
    "Department of Electrical Engineering", "Guided Waves Teaching Laboratory"};

// The whole page of the print command for one field: the selected field.
// It opens the output first and returns false when that was cancelled
// (nothing is written then). The caller prints only when fields have been
// computed.
bool PRINTONEFIELD();
// The two-field page in its parts, put together by the shell, which chooses
// the field of each plot (the page only reads EFIELD/HFIELD): PRBOTHOPEN
// opens the output with the two-field bounding box (false when that was
// cancelled: nothing is written then), PRUPPERPLOT and PRLOWERPLOT draw the
// plot of the field selected into the upper and the lower frame, PRBOTHCLOSE
// draws the colour bar, the parameter list and the title block and ends the
// page.
bool PRBOTHOPEN();
void PRUPPERPLOT();
void PRLOWERPLOT();
void PRBOTHCLOSE();
