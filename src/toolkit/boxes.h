// Ready-made modal dialogs: the list box and the message box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/buttons.h"

// List box request (program-wide instance LBDT).
struct LISTBOXDATATYPE {
    int16_t ROW = 0;           // screen row of the window's top-left corner
    int16_t COL = 0;           // screen column, rounded up to a multiple of 8, at least 8
    int16_t ITEMS = 0;         // items offered, at most the size of the item array
    int16_t HEIGHT = 0;        // visible rows, limited to 2..20
    int16_t BOXBACKCOLOR = 0;  // window colours, 0..15
    int16_t BOXLIGHTCOLOR = 0;
    int16_t BOXDARKCOLOR = 0;
    int16_t BOXTEXTCOLOR = 0;
    int16_t BOXBORDERCOLOR = 0;
    int16_t BUTBACKCOLOR = 0;  // "OK" and "Cancel" colours, 0..15
    int16_t BUTLIGHTCOLOR = 0;
    int16_t BUTDARKCOLOR = 0;
    int16_t BUTTEXTCOLOR = 0;
    std::string ACTIVEITEMS;  // one character per item, "0" = disabled; up to 256
    bool operator==(const LISTBOXDATATYPE&) const = default;
};

// Message box request (program-wide instance MBDT).
struct MESSAGEBOXDATATYPE {
    int16_t BOXBACKCOLOR = 0;  // window colours, 0..15
    int16_t BOXLIGHTCOLOR = 0;
    int16_t BOXDARKCOLOR = 0;
    int16_t BOXTEXTCOLOR = 0;
    int16_t BOXBORDERCOLOR = 0;
    int16_t BUTBACKCOLOR = 0;  // button colours, 0..15
    int16_t BUTLIGHTCOLOR = 0;
    int16_t BUTDARKCOLOR = 0;
    int16_t BUTTEXTCOLOR = 0;
    FONTIDUNION FONTID;      // font of the message text
    std::string BUTONETEXT;  // label of button 1, up to 10 characters
    std::string BUTTWOTEXT;  // label of button 2, up to 10; empty = only one button
    bool operator==(const MESSAGEBOXDATATYPE&) const = default;
};

inline constexpr int SEPARATORCHAR = 196;  // first character of a separator item or line

// --- dialog state -----------------------------------------------------------------------
#define BOX_STATE(FIELD, ARRAY)                                                  \
    FIELD(LISTBOXDATATYPE, LBDT, LISTBOXDATATYPE{})       /* list-box request */ \
    FIELD(MESSAGEBOXDATATYPE, MBDT, MESSAGEBOXDATATYPE{}) /* message-box request */

BOX_STATE(RECORD_DEFINE, RECORD_DEFINE_ARRAY)
RECORD_ENROL(BOX_STATE, TOOLKITRESET);

void RESETBOXES();  // request records back to their defaults

// Both take arrays indexed from 1: element 0 is not used. Each opens a
// window of its own with the help topic of the window it opens over
// (WINDOWSETHELP), so F1 in a box shows the help of the screen beneath.
// Returns the chosen item (1-based) or 0 when cancelled.
int16_t LISTBOX(const std::vector<std::string>& items);
// Shows lines 1..size-1; returns 1 or 2 for the button pressed, 0 for Escape.
int16_t MESSAGEBOX(const std::vector<std::string>& lines);
