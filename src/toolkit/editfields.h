// Edit fields: single-line text entry in the built-in 8 x 16 character set.
//
// The editable text is the stored text up to its first NUL; its length never
// changes while editing, so applications pre-fill a field with spaces up to
// the wanted width and read it back with trailing spaces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/windows.h"

inline constexpr int EDITTEXTMAX = 78;  // stored characters of a field, NUL included

// Request record of MAKEEDITFIELD (program-wide instance EFOT).
struct EDITFIELDOPENTYPE {
    int16_t HANDLE = 0;     // chosen by the application, unique within its window; 0 = delete all
    int16_t STATE = 0;      // ACTIVE (2) or NOTACTIVE (1)
    std::string TEXT;       // initial text, up to 255 characters, read up to the first NUL
    int16_t ROW = 0;        // window-relative pixel row of the text's top
    int16_t COL = 0;        // window-relative pixel column, snapped down to a multiple of 8
    int16_t FORECOLOR = 0;  // text colour, 0..15; FORECOLOR = BACKCOLOR = 0: window colours
    int16_t BACKCOLOR = 0;  // box colour, 0..15
    int16_t LENGTH = 0;     // visible width in 8-pixel character cells
    bool operator==(const EDITFIELDOPENTYPE&) const = default;
};

// One entry of the edit-field table.
struct GEDITENTRY {
    int16_t HANDLE = 0;
    int16_t STATE = 0;
    int16_t WINDOW = 0;  // owning window handle
    std::string TEXT;    // up to 78 characters (a NUL, when present, ends the text)
    int16_t FORECOLOR = 0;
    int16_t BACKCOLOR = 0;
    int16_t ROW = 0;  // window-relative pixels, as requested (COL snapped)
    int16_t COL = 0;
    int16_t LENGTH = 0;
    bool operator==(const GEDITENTRY&) const = default;
};

// --- edit-field state ---------------------------------------------------------------
using EditFieldTable = std::vector<GEDITENTRY>;
// clang-format off
#define EDITFIELD_STATE(FIELD, ARRAY)                                                   \
    FIELD(EDITFIELDOPENTYPE, EFOT, EDITFIELDOPENTYPE{}) /* request record of MAKEEDITFIELD */ \
    FIELD(EditFieldTable, GEDIT, EditFieldTable(TOOLKITSLOTS(MAXEDITFIELD))) /* entries 1..NEDITS in use (0 unused), MAXEDITFIELD slots */ \
    FIELD(int16_t, NEDITS, 0)                           /* fields in use, 0..MAXEDITFIELD */
// clang-format on

EDITFIELD_STATE(RECORD_DEFINE, RECORD_DEFINE_ARRAY)
RECORD_ENROL(EDITFIELD_STATE, TOOLKITRESET);

void RESETEDITFIELDS();  // empties the edit-field table (called by TOOLKITRESET)

// --- operations ---------------------------------------------------------------------
int16_t FINDEDITFIELD(int16_t handle);
std::string GETEDITFIELD(int16_t handle);
void EDITFIELDSETSTRING(int16_t handle, const std::string& text);
void REDRAWEDITFIELD(int16_t handle);
void EDITFIELDSETSTATE(int16_t handle, int16_t state);
int16_t EDITFIELDGETSTATE(int16_t handle);
void EDITFIELDTOGGLESTATE(int16_t handle);
// Deletes the field at table index `index` (later entries move down).
void DELETEEDITFIELD(int16_t index);
// Runs the editing loop on the field at table index `index` (from GETEVENT);
// returns the event kind that ended editing, or 0 when a click ended it.
int16_t EDITFIELDLOOP(int16_t index);
