// Mouse driver interface and the event loop.
//
// GETEVENT waits for one user action in the current window and leaves its
// description for EVENT. Applications loop: GETEVENT, read EVENT(0), act.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/windows.h"

// Event kinds (EVENT(0)); other positive values are character codes, negative
// values minus the scan code of an extended key (-72 up arrow, -59 F1 ...).
inline constexpr int16_t EVBUTTON = 1;
inline constexpr int16_t EVEDITFIELD = 2;
inline constexpr int16_t EVENTER = 3;
inline constexpr int16_t EVTAB = 4;
inline constexpr int16_t EVSHIFTTAB = 5;
inline constexpr int16_t EVESCAPE = 6;

// The pointer moved: a kind outside every key code, reported only in the
// window POINTERWINDOW names (0: none), when GETEVENT(0) finds the pointer
// elsewhere than where it last reported it (POINTERROW, POINTERCOL, screen
// pixels, which the window sets when it starts to watch, usually to where
// the last poll found the pointer: MOUSEROW, MOUSECOL). A window that shows
// what lies under the pointer asks for it; every other loop never sees this
// kind.
inline constexpr int16_t EVPOINTER = -1000;

struct EVENTRECORD {
    int16_t KIND = 0;       // event kind
    int16_t BUTTON = 0;     // clicked button handle
    int16_t EDITFIELD = 0;  // clicked edit-field handle
    int16_t AREAROW = 0;    // area-button click row, 1 = top row of the area
    int16_t AREACOL = 0;    // area-button click column, 1 = left column
    int16_t SCROLL = 0;     // scroll code: -1 up/left end, -2 down/right end, else offset
    bool operator==(const EVENTRECORD&) const = default;
};

struct HOTSPOT {
    int16_t TOP = 0, BOTTOM = 0, LEFT = 0, RIGHT = 0;  // screen pixels, inclusive
    int16_t KIND = 0;                                  // 1 button, 2 edit field
    int16_t HANDLE = 0;
    int16_t INDEX = 0;   // table index of the button or field
    int16_t BTYPE = 0;   // button type
    int16_t BSTATE = 0;  // button state
    bool operator==(const HOTSPOT&) const = default;
};

// --- event state ----------------------------------------------------------------------
using Hotspots = std::vector<HOTSPOT>;
// Shows the help the application calls `topic` over the current window and
// returns when it is closed, the screen beneath as it was.
using HelpHook = void (*)(const std::string& topic);
// clang-format off
#define EVENT_STATE(FIELD, ARRAY)                                                          \
    FIELD(EVENTRECORD, EVENTPENDING, EVENTRECORD{}) /* filled by GETEVENT */                  \
    FIELD(EVENTRECORD, EVENTLATCHED, EVENTRECORD{}) /* copied by EVENT(0) */                  \
    FIELD(uint8_t, WHICHMOUSEBUTTON, 0)  /* 1 left, 2 right button made the last click */     \
    FIELD(Hotspots, HOTSPOTS, Hotspots()) /* rebuilt by every GETEVENT */                     \
    FIELD(int16_t, HOTSPOTLIMIT, static_cast<int16_t>(MAXBUTTON + MAXEDITFIELD)) /* set by WINDOWINIT */ \
    FIELD(int16_t, MOUSEPRESENT, 0)      /* non-zero after a reset that found a mouse */      \
    FIELD(int16_t, MOUSEFIRST, -1)       /* -1 until the first MOUSEDRIVER call */            \
    FIELD(int16_t, POINTERWINDOW, 0)     /* handle of the window told of pointer moves; 0 none */ \
    FIELD(int16_t, POINTERROW, -1)       /* screen row last reported with EVPOINTER */        \
    FIELD(int16_t, POINTERCOL, -1)       /* screen column last reported with EVPOINTER */     \
    FIELD(int16_t, MOUSEROW, -1)         /* screen row where the last MOUSEPOLL found the pointer */ \
    FIELD(int16_t, MOUSECOL, -1)         /* screen column where the last MOUSEPOLL found the pointer */ \
    FIELD(HelpHook, HELPHOOK, nullptr)   /* F1 in a window with a help topic; nullptr: F1 is a key */
// clang-format on

EVENT_STATE(RECORD_DEFINE, RECORD_DEFINE_ARRAY)
RECORD_ENROL(EVENT_STATE, TOOLKITRESET);

void RESETEVENTS();  // clears the event record and the mouse flags

// --- mouse driver ---------------------------------------------------------------------
void MOUSEDRIVER(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx);
void MOUSEINIT();
void MOUSESHOW();
void MOUSEHIDE();
void MOUSEPOLL(int16_t& row, int16_t& col, int16_t& left, int16_t& right);
void MOUSEPOSITION(int16_t col, int16_t row);
void MOUSEBORDER(int16_t row1, int16_t col1, int16_t row2, int16_t col2);

// --- events -----------------------------------------------------------------------------
// Waits for the next event. F1 (in an edit field too) opens the current
// window's help through HELPHOOK when the window has a topic and the stack
// has room for one more window; the wait then goes on, the field's text
// and cursor as they were. Without a hook or a topic F1 is an event of its
// own kind, as every extended key.
void GETEVENT(int16_t field);
int16_t EVENT(int16_t which);
// Opens the current window's help as F1 does (for a Help button); false,
// and nothing shown, when F1 would not open it.
bool SHOWWINDOWHELP();
