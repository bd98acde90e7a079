// The geometry selection screen: seven tiles, each with a small 3-D picture
// and its name; a click on one sets CTYPE (2..8), loads its defaults and
// numbers the parameter fields. There is no cancel.
#pragma once

#include <cstdint>

void SELTYPE();

// Label lines of the tile of geometry code `code` (2..8) for the structure
// flag `kvt`; the second line of codes 2, 3 and 5 is "waveguide", "cavity" or
// blank.
struct TILELABEL {
    int16_t FIRSTROW = 0;       // window-relative row of the first line
    const char* LINES[4] = {};  // up to four lines, nullptr after the last
};
TILELABEL SELTILELABEL(int16_t code, const char* kvt);
