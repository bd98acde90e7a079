// The file dialog: lists the current directory in a three-column grid of
// twelve rows, lets the user walk into directories, filter by a wildcard
// mask, pick or type a name, asks before an existing file is overwritten,
// and opens the chosen file on the number the pending command needs (NIO 1:
// file 1 for input; 2: file 2 for output; 3: file 5 for PostScript output).
//
// It keeps the directory it shows in CDIR (drive form, records/loop.h); the
// process's working directory is always returned to the start location TD,
// TP outside MYCHDIR, so every path it produces is absolute.
#pragma once

#include <cstdint>
#include <string>

#include "base/record.h"

// Handles and layout of the dialog (window-relative pixels).
inline constexpr int16_t FDOKBUTTON = 1;
inline constexpr int16_t FDCANCELBUTTON = 2;
inline constexpr int16_t FDBACKBUTTON = 3;     // "<<----", one column back
inline constexpr int16_t FDFORWARDBUTTON = 4;  // "---->>", one column forward
inline constexpr int16_t FDFIRSTCELL = 5;      // cells 5..40, column by column
inline constexpr int16_t FDHELPBUTTON = 41;    // "Help", between the page buttons, with a topic
inline constexpr int16_t FDNAMEFIELD = 1;      // edit field: file name or mask
inline constexpr int16_t FDDIRFIELD = 2;       // edit field: CDIR, display only
inline constexpr int16_t FDROWS = 12;
inline constexpr int16_t FDCOLS = 3;
inline constexpr int16_t FDFIELDLEN = 40;  // characters of both edit fields
// Outer rectangle of the window on the screen, and its client left edge.
inline constexpr int16_t FDWINTOP = 8, FDWINLEFT = 8, FDWINBOTTOM = 469, FDWINRIGHT = 629;
inline constexpr int16_t FDCLIENTLEFT = FDWINLEFT + 8;
inline constexpr int16_t FDCLIENTBOTTOM = FDWINBOTTOM - 8;
// Top row of the two page buttons (20 rows high), window-relative.
inline constexpr int16_t FDPAGEROW = 380;

// Runs the dialog titled FTITLE. Returns -1 when a file was chosen and opened
// (FSEL holds its path), 0 when it was cancelled (Cancel or Escape). `help`
// is the caller's help topic for the dialog's window (WINDOWSETHELP), which
// F1 and a Help button between the page buttons open; "" for none (and no
// button).
int16_t FILEMGR(const std::string& help = "");

// Creates rows x cols area buttons over the rectangle, handles first upwards,
// column by column.
void MAKELISTAREA(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t first,
                  int16_t rows, int16_t cols);
// Draws one page of the entry list (page p starts at entry rows * p, so one
// page step moves the grid by one column) and sets the states of the cells
// and of the two page buttons (first - 1 forward, first - 2 back).
void FILLDIRECTORYLIST(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t first,
                       int16_t rows, int16_t cols, int16_t page);
// A name as the list shows it in `width` pixels of the current font and
// spacing (GETGTEXTLEN, which counts the spacing after the last glyph): the
// whole name when it fits, else as many of its first characters as fit
// followed by LISTCUTMARK ("" when not even the mark fits). The list ends
// every name LISTNAMEGAP pixels or more before the next column's cells start.
inline constexpr int LISTNAMEGAP = 4;
inline constexpr const char* LISTCUTMARK = "~";
std::string LISTNAMETEXT(const std::string& name, int width);
// Changes to the directory part of pattern, if any, and rebuilds the entry list
// (NAMES, NFILES, NDIRS) for its mask part: ".." unless CDIR is a drive root,
// then the subdirectories, then the matching ordinary files.
void GETFILES(const std::string& pattern);
// Changes CDIR to path (absolute, drive-qualified or relative to CDIR) and
// shows it in the directory field.
void MYCHDIR(const std::string& path);
// Full path for a typed or picked name: the text up to its first blank,
// joined to CDIR.
std::string GETFNAME(const std::string& text);
// Asks before overwriting an existing file when writing, then opens path as
// NIO says. Returns false when the user declined (the file is untouched).
// A font file of the font folder (FONTPATH) is never written over: a box
// says so and it returns false, as when declined.
// With FOPENTARGETHOOK set, the file opened is the one the hook names for
// path, and FSEL becomes that name.
bool FOPEN(const std::string& path);

// Where a chosen path is really opened: the shell maps names it keeps
// elsewhere (its preferences) here. Without one the path is opened as chosen.
using FileTargetHook = std::string (*)(const std::string& path);
// Where a missing "dub8" goes: the shell installs its font-failure path
// here. Without one a missing font raises run-time error 53.
using DialogFontHook = void (*)();
#define FILEDLG_HOOKS(FIELD, ARRAY)                 \
    FIELD(FileTargetHook, FOPENTARGETHOOK, nullptr) \
    FIELD(DialogFontHook, BADFONTHOOK, nullptr)

FILEDLG_HOOKS(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

inline void RESETFILEDLGHOOKS() {
    FILEDLG_HOOKS(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(FILEDLG_HOOKS, RESETFILEDLGHOOKS);
// Makes "dub8" the current font, or calls BADFONTHOOK.
void DIALOGDUB8();
