// The main window: menu line, drop-down menus, waveguide/cavity switch, field
// plots, 3-D picture, parameter legend and title panel; and the font
// selectors every screen uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"

// Menu tables: titles ITEM(1..MENUITEMS) and the left x of each title,
// filled by MENULINE. Element 0 unused.
using MenuTitles = std::vector<std::string>;
using MenuPlaces = std::vector<int16_t>;
// clang-format off
#define MAINWIN_RECORD(FIELD, ARRAY)                                                       \
    FIELD(int16_t, MENUITEMS, 4)                /* number of menu titles */                 \
    FIELD(MenuTitles, ITEM, MenuTitles(5))      /* menu titles, each ending with a NUL */  \
    FIELD(MenuPlaces, MENUPOS, MenuPlaces(5))   /* window-relative left x of each title, pixels */ \
    FIELD(std::string, MISSINGFONT, std::string()) /* name of the font whose file was missing \
                                                     (for the message on stderr) */
// clang-format on

MAINWIN_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// Button handles of the main window.
inline constexpr int16_t MWFILE = 1;
inline constexpr int16_t MWOPTIONS = 2;
inline constexpr int16_t MWDISPLAY = 3;
inline constexpr int16_t MWPRINT = 4;
inline constexpr int16_t MWWAVEGUIDES = 5;
inline constexpr int16_t MWCAVITIES = 6;

// Shows the main window, runs its event loop and returns the next command
// code (records/loop.h: CMDREDRAW .. CMDDISPERSION).
// Sets NIO, FTITLE, EFIELD/HFIELD, PTYPE, ISCOLOR, PORT, KVT as the menus say.
int16_t MAINWIN();

// The two field plots with their captions and the colour scale, and the
// parameter legend, drawn where the main window draws them (the animation
// redraws them frame by frame).
void DRAWFIELDPLOTS();
void DRAWLEGEND();
// The title panel's last line ("TE, TM and TEM modes", row 385), which the
// readout's position line covers while the pointer is over a plot.
void TITLELASTLINE();

// Parts of the main window as it draws them, in pixels of its client area
// (add CLIENTLEFT and ORIGINROW for the screen), first and last column and
// row included. Each takes the frame drawn one pixel around its plot, picture
// or legend: the plots at (14, 25)-(284, 295) and (330, 25)-(600, 295), the
// picture at (250, 300)-(360, 410), the legend at (370, 300)-(600, 410). The
// captions run down columns 3 to 9 and 319 to 325, rows 26 to 88; the colour
// bar with its heading and levels takes columns 288 to 326, rows 111 to 280.
struct MWAREA {
    int16_t X1, Y1, X2, Y2;
};
inline constexpr MWAREA MWEAREA{3, 24, 326, 296};    // E caption, E plot, colour bar
inline constexpr MWAREA MWHAREA{286, 24, 601, 296};  // colour bar, H caption, H plot
inline constexpr MWAREA MWPLOTSAREA{3, 24, 601, 296};
inline constexpr MWAREA MWLEGENDAREA{369, 299, 601, 411};
inline constexpr MWAREA MWPICTUREAREA{249, 299, 361, 411};
// The H caption, which stands above the colour bar inside MWEAREA: a
// picture of the E plot shows the window's background there.
inline constexpr MWAREA MWHCAPTIONAREA{318, 24, 326, 95};

// Lays out the ITEM titles as command buttons 1..MENUITEMS between columns
// left and right, rows row1..row2, and records each title's left x in MENUPOS.
void MENULINE(int16_t& row1, int16_t& left, int16_t& row2, int16_t& right);

// Make "dub8", "math8" or "sym8" the current font; a missing font file ends
// the program (BADFONTLOAD).
void DUB8();
void MATH8();
void SYM8();
// The same for "dub10", which the main window and the geometry screen need.
void DUB10();

inline void RESETMAINWIN() {
    MAINWIN_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(MAINWIN_RECORD, RESETMAINWIN);
