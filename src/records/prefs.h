// The preferences record: the colour roles of the windows and of the plots,
// the plot type, colour or grey printing, the output ports and the serial
// line settings. The preferences file sets them (the start-up values below
// stand until it is read); the Options menu, the serial setup dialog and the
// colour-role assignment of start-up change them.
//
// Colours are palette indices 0..15 of the fixed palette (0 Black, 1 Light
// Gray, 2 Gray, 3 Dark Gray, 4 Light Red, 5 Red, 6 Dark Red, 7 Light Blue,
// 8 Blue, 9 Dark Blue, 10 Light Green, 11 Green, 12 Dark Green, 13 Yellow,
// 14 Cyan, 15 White).
//
// Every list is indexed from 1; element 0 is not used. A list of n entries is
// a vector of size n + 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"

using TextList = std::vector<std::string>;
using FlagList = std::vector<int16_t>;

// ---- Colour roles of windows, buttons, edit fields, text panels and message
// boxes, shared by the dialogs, the plots and the screens.
// clang-format off
#define WINDOW_COLOURS(FIELD, ARRAY)                                                     \
    FIELD(int16_t, LIGHTCOLOR, 7)   /* window highlight edge (Light Blue) */      \
    FIELD(int16_t, DARKCOLOR, 9)    /* window shadow edge (Dark Blue) */          \
    FIELD(int16_t, BORDERCOLOR, 3)  /* window and list-box border (Dark Gray) */  \
    FIELD(int16_t, BUTTONHIGH, 1)   /* button highlight edge (Light Gray) */      \
    FIELD(int16_t, BUTTONBACK, 2)   /* button face (Gray) */                      \
    FIELD(int16_t, BUTTONLOW, 3)    /* button shadow edge (Dark Gray) */          \
    FIELD(int16_t, BUTTONTEXT, 0)   /* button text (Black) */                     \
    FIELD(int16_t, MSGLIGHT, 4)     /* message-box highlight edge (Light Red) */  \
    FIELD(int16_t, MSGBACK, 5)      /* message-box face (Red) */                  \
    FIELD(int16_t, MSGDARK, 6)      /* message-box shadow edge (Dark Red) */      \
    FIELD(int16_t, MSGBORDER, 13)   /* message-box border (Yellow) */             \
    FIELD(int16_t, TEXTLIGHT, 13)   /* emphasised text, directory names (Yellow) */
// clang-format on

// The three roles that the plots share with the windows; both colour resets
// put them back.
// clang-format off
#define SHARED_COLOURS(FIELD, ARRAY)                                                     \
    FIELD(int16_t, TEXTCOLOR, 15)   /* ordinary text: legend labels, box outlines (White) */ \
    FIELD(int16_t, TEXTBACK, 3)     /* text panels, the empty progress bar (Dark Gray) */ \
    FIELD(int16_t, BACKCOLOR, 8)    /* window background, the cleared progress bar (Blue) */
// clang-format on

// ---- Field plots and geometry pictures.
// clang-format off
#define PLOT_COLOURS(FIELD, ARRAY)                                                       \
    FIELD(int16_t, PTYPE, 1)           /* plot type: 1 vector, 2 vector and contour, 3 contour */ \
    FIELD(int16_t, CONTOUR, 1)         /* what the cells show: 1 in-plane magnitude, 2 signed normal component, 3 total magnitude */ \
    FIELD(int16_t, BDCOL, 3)           /* outline of the walls in the field plots (Dark Gray) */ \
    FIELD(int16_t, FIELDVIEWCOLOR, 15) /* background of a field plot (White) */   \
    FIELD(int16_t, ARROWCOLOR, 0)      /* arrows of the combined plot (Black) */  \
    FIELD(int16_t, GRIDCOLOR, 2)       /* dotted grid of the vector plot (Gray) */ \
    FIELD(int16_t, WAVEGCOLOR, 8)      /* visible edges and dimension letters (Blue) */ \
    FIELD(int16_t, HWAVEGCOLOR, 7)     /* hidden edges (Light Blue) */            \
    FIELD(int16_t, AXISCOLOR, 5)       /* visible axis parts and axis letters (Red) */ \
    FIELD(int16_t, HAXISCOLOR, 4)      /* axis parts inside or behind the body (Light Red) */ \
    FIELD(int16_t, CUTCOLOR, 1)        /* the cutting plane (Light Gray) */       \
    FIELD(int16_t, SELCOLOR, 15)       /* background of picture panels (White) */
// clang-format on

// ---- Printing: colour or grey PostScript. The writer's reset
// (RESETPOSTSCRIPT) puts it back.
// clang-format off
#define PRINT_PREFS(FIELD, ARRAY)                                                        \
    FIELD(int16_t, ISCOLOR, -1)  /* non-zero colour output, 0 grey output */
// clang-format on

// ---- Output destinations offered under Print, output to. "FILE" means a
// file chosen in the file dialog when printing; an entry whose first three
// characters are "COM" is a serial port (the serial setup dialog follows the
// choice); any other entry names a device or file that the PostScript writer
// opens.
// clang-format off
#define PORT_LIST(FIELD, ARRAY)                                                          \
    FIELD(int16_t, NPORTS, 0)            /* number of entries, 0..32767 */        \
    FIELD(TextList, PORTLIST, TextList(2)) /* entries 1..NPORTS */
// clang-format on

// ---- Output port and serial line. The serial setup dialog changes the
// chosen indices and completes PORT into the device string that the
// PostScript writer opens ("COM1:9600,N,8,1" plus option codes).
// clang-format off
#define SERIAL_PREFS(FIELD, ARRAY)                                                       \
    /* Chosen output destination ("FILE", "LPT1", "COM1:9600,N,8,1", ...). */    \
    FIELD(std::string, PORT, std::string())                                       \
    /* Baud-rate labels ("300" .. "19200"), count 0..32767 and chosen index       \
       1..NBAUDLIST; BAUD = BAUDLIST(NBAUD). */                                   \
    FIELD(int16_t, NBAUDLIST, 0)                                                  \
    FIELD(int16_t, NBAUD, 0)                                                      \
    FIELD(TextList, BAUDLIST, TextList(2))                                        \
    FIELD(std::string, BAUD, std::string())                                       \
    /* Parity codes put into PORT ("N", "E", "O") and their display names         \
       ("None", ...), count, chosen index 1..NPARITYLIST; PARITY =                \
       PARITYLIST(NPARITY). */                                                    \
    FIELD(int16_t, NPARITYLIST, 0)                                                \
    FIELD(int16_t, NPARITY, 0)                                                    \
    FIELD(TextList, PARITYLIST, TextList(2))                                      \
    FIELD(TextList, PARITYNAME, TextList(2))                                      \
    FIELD(std::string, PARITY, std::string())                                     \
    /* Data-size labels ("7", "8"), count, chosen index 1..NBITSLIST; BITS =      \
       BITSLIST(NBITS). */                                                        \
    FIELD(int16_t, NBITSLIST, 0)                                                  \
    FIELD(int16_t, NBITS, 0)                                                      \
    FIELD(TextList, BITSLIST, TextList(2))                                        \
    FIELD(std::string, BITS, std::string())                                       \
    /* Stop-bit labels ("1", "2"), count, chosen index 1..NSTOPLIST; BSTOP =      \
       STOPLIST(NSTOP). */                                                        \
    FIELD(int16_t, NSTOPLIST, 0)                                                  \
    FIELD(int16_t, NSTOP, 0)                                                      \
    FIELD(TextList, STOPLIST, TextList(2))                                        \
    FIELD(std::string, BSTOP, std::string())                                      \
    /* Further line options: code appended to PORT when on (it carries its own    \
       separator, for example ",RS"), display name, and setting 1 = off,          \
       2 = on. */                                                                 \
    FIELD(int16_t, NOPTIONLIST, 0)                                                \
    FIELD(TextList, OPTIONLIST, TextList(2))                                      \
    FIELD(TextList, OPTIONNAME, TextList(2))                                      \
    FIELD(FlagList, NOPTION, FlagList(2))
// clang-format on

WINDOW_COLOURS(RECORD_DEFINE, RECORD_DEFINE_ARRAY)
SHARED_COLOURS(RECORD_DEFINE, RECORD_DEFINE_ARRAY)
PLOT_COLOURS(RECORD_DEFINE, RECORD_DEFINE_ARRAY)
PRINT_PREFS(RECORD_DEFINE, RECORD_DEFINE_ARRAY)
PORT_LIST(RECORD_DEFINE, RECORD_DEFINE_ARRAY)
SERIAL_PREFS(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// The resets put the fields back to their start-up values above (tests call
// them first; the colour-role assignment of start-up starts from them).
inline void RESETWINDOWCOLOURS() {
    WINDOW_COLOURS(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
    SHARED_COLOURS(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
}
inline void RESETPLOTCOLOURS() {
    PLOT_COLOURS(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
    SHARED_COLOURS(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
}
inline void RESETPORTLIST() {
    PORT_LIST(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
}
inline void RESETSERIALPREFS() {
    SERIAL_PREFS(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
}
inline void RESETPRINTPREFS() {
    PRINT_PREFS(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(WINDOW_COLOURS, RESETWINDOWCOLOURS);
RECORD_ENROL(SHARED_COLOURS, RESETWINDOWCOLOURS);
RECORD_ENROL(PLOT_COLOURS, RESETPLOTCOLOURS);
RECORD_ENROL(PRINT_PREFS, RESETPRINTPREFS);
RECORD_ENROL(PORT_LIST, RESETPORTLIST);
RECORD_ENROL(SERIAL_PREFS, RESETSERIALPREFS);
