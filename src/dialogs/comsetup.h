// Serial port setup: baud rate, parity, data size, stop bits and on/off
// options of a serial output port, chosen from the tables of the preferences
// file. On OK the choices go into the serial-line preferences and PORT
// becomes the device string the PostScript writer opens, for example
// "COM1:9600,N,8,1" followed by the codes of the options that are on.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int16_t CSOKBUTTON = 1;
inline constexpr int16_t CSCANCELBUTTON = 2;

// Modal. OK (or Enter) updates NBAUD, BAUD, NPARITY, PARITY, NBITS, BITS,
// NSTOP, BSTOP, NOPTION and PORT; Cancel (or Escape) changes nothing.
// `help`: the caller's help topic for the dialog's window (WINDOWSETHELP),
// "" for none.
void COMSETUP(const std::string& help = "");

// The five groups of choices, in the order they are built.
inline constexpr int16_t CSBAUDGROUP = 1;
inline constexpr int16_t CSPARITYGROUP = 2;
inline constexpr int16_t CSBITSGROUP = 3;
inline constexpr int16_t CSSTOPGROUP = 4;
inline constexpr int16_t CSOPTIONGROUP = 5;
// Rows a radio button or check box takes from its top row: the 15-row mark
// and the row of background the toolkit clears below it.
inline constexpr int CSCHOICEROWS = 16;
// Pixels kept clear between a frame's edge and the headings and choices in it.
inline constexpr int CSFRAMECLEAR = 2;

// A group's frame, window-relative (THREEDBOX style 1 over ROW1..ROW2,
// COL1..COL2; its edges are the lines just outside and on the rectangle).
struct CSFRAME {
    int16_t ROW1 = 0, COL1 = 0, ROW2 = 0, COL2 = 0;
};
// The frame of group CSBAUDGROUP .. CSOPTIONGROUP for the current tables:
// the layout's rows and columns, a frame made taller where its last choice
// would otherwise reach its bottom edge (a stop-bit or data-size group of an
// odd count runs in one column), the option group 5 below the stop bits.
CSFRAME CSGROUPFRAME(int16_t group);
// Prints a group heading in TEXTCOLOR at (row, col), kept CSFRAMECLEAR
// pixels inside the frame's sides as measured in the current font and
// effects: at the widest character spacing up to CHARSPACE that fits (but
// not so narrow that a bold copy closes the gap between glyphs), moved left
// when it would reach the right side, centred when it is wider than the
// frame. CHARSPACE is left as it was.
void CSHEADING(const std::string& text, int16_t row, int16_t col, const CSFRAME& frame);

// Lowest window-relative row the controls of the current tables reach.
int16_t CSCONTENTBOTTOM();

// The device part of a port text: everything before its first ":" with
// trailing blanks removed ("COM1:9600,N,8,1" -> "COM1").
std::string PORTDEVICE(const std::string& port);
