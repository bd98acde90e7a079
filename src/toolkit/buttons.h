// Buttons: push buttons, check boxes, radio buttons, click areas and scroll bars.
//
// A button belongs to the window that was current when it was made and is
// looked up by its handle among the buttons of the current window only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/windows.h"

// Button types.
inline constexpr int16_t COMMANDBUTTON = 1;   // raised face with centred label; states 1..3
inline constexpr int16_t CHECKBOXBUTTON = 2;  // 15 x 15 box, label to its right; states 1..2
inline constexpr int16_t RADIOBUTTON = 3;     // 15 x 15 circle, label to its right; states 1..2
inline constexpr int16_t AREABUTTON = 4;      // invisible; reports where it was clicked
inline constexpr int16_t INERTBUTTON = 5;     // invisible; never reacts
inline constexpr int16_t VSCROLLBUTTON = 6;   // vertical scroll bar with two arrow boxes
inline constexpr int16_t HSCROLLBUTTON = 7;   // invisible; reports the click column

// States. Push buttons: 1 greyed and deaf, 2 clickable, 3 looks like 2 but deaf.
// Check boxes and radio buttons: 1 off, 2 on.
inline constexpr int16_t NOTACTIVE = 1;
inline constexpr int16_t ACTIVE = 2;
inline constexpr int16_t PASSIVE = 3;

// Font of a label: the toolkit uses the file name; the number shares its storage
// in the original layout and is kept only for completeness.
struct FONTIDUNION {
    std::string FILENAME;  // font name, up to 8 characters ("dub8b")
    int16_t NUMBER = 0;    // unused by the toolkit
    bool operator==(const FONTIDUNION&) const = default;
};

// Request record of MAKEBUTTON (program-wide instance BOT).
struct BUTTONOPENTYPE {
    int16_t HANDLE = 0;  // chosen by the application, unique within its window; 0 = delete all
    int16_t STATE = 0;   // see the states above
    std::string TEXT;    // label, up to 30 characters, read up to the first NUL
    int16_t ROW1 = 0;    // window-relative rectangle, pixels (check box / radio: ROW1, COL1 only)
    int16_t COL1 = 0;
    int16_t ROW2 = 0;
    int16_t COL2 = 0;
    int16_t BUTTONTYPE = 0;  // 1..7, see the types above
    int16_t TEXTCOLOR = 0;   // label; mark of check boxes and radio buttons; scroll arrows; 0..15
    int16_t LIGHTCOLOR = 0;  // push-button edge; label of a state-1 push button; 0..15
    int16_t DARKCOLOR = 0;   // push-button edge, 0..15
    int16_t BACKCOLOR = 0;   // push-button face, 0..15
    FONTIDUNION FONTID;      // font of the label
    bool operator==(const BUTTONOPENTYPE&) const = default;
};

// One entry of the button table.
struct GBUTTONENTRY {
    int16_t HANDLE = 0;
    int16_t WINDOW = 0;  // owning window handle
    std::string TEXT;    // label, up to 30 characters
    int16_t STATE = 0;
    int16_t BACKCOLOR = 0;
    int16_t TEXTCOLOR = 0;
    int16_t LIGHTCOLOR = 0;
    int16_t DARKCOLOR = 0;
    int16_t ROW1 = 0;  // screen rectangle, pixels
    int16_t COL1 = 0;
    int16_t ROW2 = 0;
    int16_t COL2 = 0;
    int16_t BUTTONTYPE = 0;
    std::string FONTNAME;  // up to 8 characters
    bool operator==(const GBUTTONENTRY&) const = default;
};

// --- button state -------------------------------------------------------------------
using ButtonTable = std::vector<GBUTTONENTRY>;
// clang-format off
#define BUTTON_STATE(FIELD, ARRAY)                                                        \
    FIELD(BUTTONOPENTYPE, BOT, BUTTONOPENTYPE{})  /* request record of MAKEBUTTON */        \
    FIELD(ButtonTable, GBUTTON, ButtonTable(TOOLKITSLOTS(MAXBUTTON))) /* entries 1..NBUTTONS in use (0 unused), MAXBUTTON slots */ \
    FIELD(int16_t, NBUTTONS, 0)                   /* buttons in use, 0..MAXBUTTON */
// clang-format on

BUTTON_STATE(RECORD_DEFINE, RECORD_DEFINE_ARRAY)
RECORD_ENROL(BUTTON_STATE, TOOLKITRESET);

// Check-box and radio-button glyphs (width byte then 15 rows of 2 bytes each);
// glyph k (1 off box, 2 on box, 3 off circle, 4 on circle, 5 solid block) is
// drawn as character 32 + k with CKOPDAT_OFFSET.
// They never change: constants made from the glyphs' rows.
namespace tavik {
std::vector<uint8_t> check_glyph_area();
std::array<uint16_t, 96> check_glyph_offsets();
}  // namespace tavik
inline const std::vector<uint8_t> CKOPDAT = tavik::check_glyph_area();  // the glyph area
inline const std::array<uint16_t, 96> CKOPDAT_OFFSET =
    tavik::check_glyph_offsets();  // glyph offsets for codes 33..128

void RESETBUTTONS();  // empties the button table (called by TOOLKITRESET)

// --- operations ---------------------------------------------------------------------
void BUTTONSETSTATE(int16_t handle, int16_t state);
int16_t BUTTONGETSTATE(int16_t handle);
void BUTTONTOGGLESTATE(int16_t handle);
// Table index (1..NBUTTONS) of the button with this handle in the current window, or 0.
int16_t FINDBUTTON(int16_t handle);
// Deletes the button at table index `index` (later entries move down).
void DELETEBUTTON(int16_t index);
// Redraws the button at table index `index`; `withlabel` also draws the label
// of check boxes and radio buttons.
void DRAWBUTTON(int16_t index, bool withlabel);
// Press (down = true) and release feedback of a push button, or of one arrow
// box of a scroll bar (arrow -1 up, -2 down; 0 for push buttons).
void BUTTONFEEDBACK(int16_t index, bool down, int16_t arrow = 0);
