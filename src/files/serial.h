// Serial line settings in the form that follows a COM device name
// ("9600,N,8,1,RS,CS500"), and their translation to termios. Internal to the
// file side; declared here so the translation can be tested on its own
// (a pseudo-terminal keeps only part of the settings).
#pragma once

#include <termios.h>

#include <string>

namespace pc::detail {

struct LineSettings {
    long baud = 300;            // bits per second, one of the termios rates 50..115200; default 300
    char parity = 'E';          // N, E, O, S (space), M (mark); default E
    int data = 7;               // data bits 5..8; default 7
    int stop = 1;               // 1 or 2 (1.5 is taken as 2); default 1, 2 at 110 baud and below
    bool rts_low = false;       // RS: hold RTS low; default off
    bool handshake = false;     // CSn with n > 0: RTS/CTS flow control; default off
    bool parity_check = false;  // PE: check parity on input; default off
    bool lf = false;            // LF: a line feed after each lone carriage return; default off
    int timeout_ms = 10000;     // write timeout from CSn/DSn (n > 0), ms; default 10000
};

// Parses the settings text; raises BAD_FILE_NAME naming `device` on a bad field.
LineSettings parse_line_settings(const std::string& device, const std::string& text);
// Raw 8-bit line with the given speed, framing and handshake.
void set_line_termios(termios& t, const LineSettings& ls);

}  // namespace pc::detail
