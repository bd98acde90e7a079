// Output port and serial-line preferences. They come only from the
// preferences file (no built-in tables); the serial setup dialog changes the
// chosen indices and completes PORT into the device string that the
// PostScript writer opens ("COM1:9600,N,8,1" plus option codes).
//
// Every list is indexed from 1; element 0 is not used. A list of n entries is
// a vector of size n + 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Chosen output destination ("FILE", "LPT1", "COM1:9600,N,8,1", ...). Default "".
inline std::string PORT;

// Baud-rate labels ("300" .. "19200"), count 0..32767 and chosen index
// 1..NBAUDLIST; BAUD = BAUDLIST(NBAUD). Defaults 0, 0, two empty entries, "".
inline int16_t NBAUDLIST = 0;
inline int16_t NBAUD = 0;
inline std::vector<std::string> BAUDLIST(2);
inline std::string BAUD;

// Parity codes put into PORT ("N", "E", "O") and their display names
// ("None", ...), count, chosen index 1..NPARITYLIST; PARITY =
// PARITYLIST(NPARITY). Defaults 0, 0, two empty entries each, "".
inline int16_t NPARITYLIST = 0;
inline int16_t NPARITY = 0;
inline std::vector<std::string> PARITYLIST(2);
inline std::vector<std::string> PARITYNAME(2);
inline std::string PARITY;

// Data-size labels ("7", "8"), count, chosen index 1..NBITSLIST; BITS =
// BITSLIST(NBITS). Defaults 0, 0, two empty entries, "".
inline int16_t NBITSLIST = 0;
inline int16_t NBITS = 0;
inline std::vector<std::string> BITSLIST(2);
inline std::string BITS;

// Stop-bit labels ("1", "2"), count, chosen index 1..NSTOPLIST; BSTOP =
// STOPLIST(NSTOP). Defaults 0, 0, two empty entries, "".
inline int16_t NSTOPLIST = 0;
inline int16_t NSTOP = 0;
inline std::vector<std::string> STOPLIST(2);
inline std::string BSTOP;

// Further line options: code appended to PORT when on (it carries its own
// separator, for example ",RS"), display name, and setting 1 = off, 2 = on.
// Defaults 0 and two empty entries / zeros each.
inline int16_t NOPTIONLIST = 0;
inline std::vector<std::string> OPTIONLIST(2);
inline std::vector<std::string> OPTIONNAME(2);
inline std::vector<int16_t> NOPTION(2);

// Restores every value above to its default (tests call it first).
inline void reset_serialprefs() {
    PORT.clear();
    NBAUDLIST = 0;
    NBAUD = 0;
    BAUDLIST.assign(2, std::string());
    BAUD.clear();
    NPARITYLIST = 0;
    NPARITY = 0;
    PARITYLIST.assign(2, std::string());
    PARITYNAME.assign(2, std::string());
    PARITY.clear();
    NBITSLIST = 0;
    NBITS = 0;
    BITSLIST.assign(2, std::string());
    BITS.clear();
    NSTOPLIST = 0;
    NSTOP = 0;
    STOPLIST.assign(2, std::string());
    BSTOP.clear();
    NOPTIONLIST = 0;
    OPTIONLIST.assign(2, std::string());
    OPTIONNAME.assign(2, std::string());
    NOPTION.assign(2, 0);
}
