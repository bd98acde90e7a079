// Special characters of the screen fonts and of the PostScript Symbol font,
// as one-character strings set at start-up.
#pragma once

#include <string>

inline std::string DEGREECHR(1, static_cast<char>(69));        // degree sign in "math8" (code 69)
inline std::string NOTCHR(1, static_cast<char>(66));           // subscript nought in "math8" (code 66)
inline std::string SMALLPHICHR(1, static_cast<char>(106));     // phi in "sym8" (code 106)
inline std::string PRDEGREECHR(1, static_cast<char>(176));     // degree sign in the Symbol font (code 176)
inline std::string PRSMALLPHICHR(1, static_cast<char>(106));   // phi in the Symbol font (code 106)

inline void RESETGLYPHS() {
    DEGREECHR.assign(1, static_cast<char>(69));
    NOTCHR.assign(1, static_cast<char>(66));
    SMALLPHICHR.assign(1, static_cast<char>(106));
    PRDEGREECHR.assign(1, static_cast<char>(176));
    PRSMALLPHICHR.assign(1, static_cast<char>(106));
}
