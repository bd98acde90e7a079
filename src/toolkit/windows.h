// Windows, colours and 3-D frames of the toolkit.
//
// Windows are modal and strictly stacked: only the top window of the stack
// takes input and receives window-relative drawing. Screen coordinates are
// pixels, rows 0..479 from the top and columns 0..639 from the left.
// Window-relative row r maps to screen row (origin row + r), column c to
// screen column (client left + c).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"
#include "platform/framebuffer.h"

// --- limits, set by the application before WINDOWINIT ---------------------------
// clang-format off
#define TOOLKIT_LIMITS(FIELD, ARRAY)                                                      \
    FIELD(int16_t, MAXWINDOW, 5)      /* windows, handles 1..MAXWINDOW */         \
    FIELD(int16_t, MAXBUTTON, 50)     /* buttons of all windows together */       \
    FIELD(int16_t, MAXEDITFIELD, 50)  /* edit fields of all windows together */   \
    /* end of the record */
// clang-format on
TOOLKIT_LIMITS(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// Entries 0..limit of a table sized by a limit.
inline size_t TOOLKITSLOTS(int16_t limit) {
    return static_cast<size_t>(limit < 0 ? 0 : limit) + 1;
}

inline constexpr int16_t MAKEWINDOW = 1;  // GUILIB request codes
inline constexpr int16_t MAKEBUTTON = 2;
inline constexpr int16_t MAKEEDITFIELD = 3;

inline constexpr int16_t HORZ = 1;  // WINDOWLINE / THREEDLINE directions
inline constexpr int16_t VERT = 0;

// Request record of MAKEWINDOW (program-wide instance WOT).
struct WINDOWOPENTYPE {
    int16_t HANDLE = 0;  // handle to create, 1..MAXWINDOW (usually from WINDOWNEXT)
    int16_t ROW1 = 0;    // outer rectangle, screen pixels, border included
    int16_t COL1 = 0;
    int16_t ROW2 = 0;
    int16_t COL2 = 0;
    int16_t BACKCOLOR = 0;    // client area colour, 0..15
    int16_t LIGHTCOLOR = 0;   // highlight of every 3-D edge in the window, 0..15
    int16_t DARKCOLOR = 0;    // shadow of every 3-D edge in the window, 0..15
    int16_t TEXTCOLOR = 0;    // title colour, default edit-field text colour, 0..15
    int16_t BORDERCOLOR = 0;  // 8-pixel border and title band, 0..15
    std::string TITLE;        // up to 80 characters, read up to the first NUL; empty = none
    int16_t SAVEBKGD = 0;     // non-zero: save the screen below, restore it on close
    bool operator==(const WINDOWOPENTYPE&) const = default;
};

// One slot of the window table.
struct GWINDOWENTRY {
    int16_t HANDLE = -1;  // -1 = free slot
    int16_t TOP = 0;      // client rectangle, screen pixels (outer rectangle moved in by 8)
    int16_t LEFT = 0;
    int16_t BOTTOM = 0;
    int16_t RIGHT = 0;
    int16_t ORIGIN = 0;  // screen row of window-relative row 0 (below the title band)
    int16_t BORDERCOLOR = 0;
    int16_t BACKCOLOR = 0;
    int16_t LIGHTCOLOR = 0;
    int16_t DARKCOLOR = 0;
    int16_t TEXTCOLOR = 0;
    std::string TITLE;  // first 60 characters of the requested title
    uint8_t SAVED = 0;  // 1 when SCREENDATA holds the screen below the window
    std::string HELP;   // what the application calls the window's help ("" none), for HELPHOOK
    bool operator==(const GWINDOWENTRY&) const = default;
};

// --- window state -----------------------------------------------------------------
// The tables have MAXWINDOW + 1 entries, as WINDOWINIT makes them.
using WindowTable = std::vector<GWINDOWENTRY>;
using SavedAreas = std::vector<pc::ScreenArea>;
using WindowStack = std::vector<int16_t>;
// clang-format off
#define WINDOW_STATE(FIELD, ARRAY)                                                                   \
    FIELD(WINDOWOPENTYPE, WOT, WINDOWOPENTYPE{})            /* request record of MAKEWINDOW */        \
    FIELD(WindowTable, GWINDOW, WindowTable(TOOLKITSLOTS(MAXWINDOW))) /* index = handle 1..MAXWINDOW (0 unused) */ \
    FIELD(SavedAreas, SCREENDATA, SavedAreas(TOOLKITSLOTS(MAXWINDOW))) /* saved screen below window 1..MAXWINDOW */ \
    FIELD(WindowStack, GWS, WindowStack(TOOLKITSLOTS(MAXWINDOW)))    /* window stack, GWS[1..GWSDEPTH]; top = current */ \
    FIELD(int16_t, GWSDEPTH, 0)                             /* windows on the stack, 0..MAXWINDOW */  \
    FIELD(int16_t, CURWINDOW, -1)                           /* current window handle; -1 none yet, 0 all closed */
// clang-format on

WINDOW_STATE(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// Empties every toolkit table and restores the defaults of this header and of
// the button, edit-field, font, event and dialog records (tests call it first).
void TOOLKITRESET();
RECORD_ENROL(TOOLKIT_LIMITS, TOOLKITRESET);
RECORD_ENROL(WINDOW_STATE, TOOLKITRESET);

// --- operations ------------------------------------------------------------------------
void WINDOWINIT();
void COLORINIT();
void PALLETE(int16_t index, int16_t blue, int16_t green, int16_t red);
int16_t WINDOWNEXT();
void GUILIB(int16_t request);
void CLOSEWINDOW();
std::string WHATVERSION();  // "TAVIK  1.02O"

void WINDOWPRINT(int16_t row, int16_t col, const std::string& text, int16_t colour,
                 int16_t ignored = 0);
void WINDOWPRINTABS(int16_t row, int16_t col, const std::string& text, int16_t colour,
                    int16_t ignored = 0);
void WINDOWLINE(int16_t row, int16_t col, int16_t length, int16_t direction, int16_t colour);
void PANEL(int16_t style, int16_t row1, int16_t col1, int16_t row2, int16_t col2, int16_t width);
void THREEDBOX(int16_t style, int16_t row1, int16_t col1, int16_t row2, int16_t col2);
void FILLEDTHREEDBOX(int16_t style, int16_t row1, int16_t col1, int16_t row2, int16_t col2,
                     int16_t colour);
void THREEDLINE(int16_t style, int16_t direction, int16_t row, int16_t col, int16_t length);

// Bevel of `width` nested one-pixel frames on a screen rectangle: light on the
// top and left, dark on the bottom and right; sunken (style 1) swaps them.
void BEVEL(int16_t style, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t width,
           int16_t light, int16_t dark);

// The help of the current window: `topic` is the application's name for it,
// handed to HELPHOOK (events.h) when F1 is pressed while the window takes
// input. A window without one ("", as every window starts) gets F1 as any
// other key.
void WINDOWSETHELP(const std::string& topic);

// Client rectangle of the current window (all -1 when there is none).
int16_t CLIENTTOP();
int16_t CLIENTLEFT();
int16_t CLIENTBOTTOM();
int16_t CLIENTRIGHT();
int16_t ORIGINROW();
