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
void COMSETUP();

// Lowest window-relative row the controls of the current tables reach.
int16_t CSCONTENTBOTTOM();

// The device part of a port text: everything before its first ":" with
// trailing blanks removed ("COM1:9600,N,8,1" -> "COM1").
std::string PORTDEVICE(const std::string& port);
