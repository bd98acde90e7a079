// The command-loop record: what the main window asked for, the last
// run-time error, the message lines of the message box, the palette maps of
// the screens, the flags of the error trap, the pending file command and the
// file dialog's directory, the data-format version, whether a field is ready
// and which field a plot or printout shows.
//
// Paths are in drive form: "C:\WORK\EM", a drive root is three characters
// ("C:\"). FONTPATH and the toolkit limits are the toolkit's own
// (toolkit/fonts.h, toolkit/windows.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"

// Size of the file dialog's entry list; the counts are 8-bit, so a listing
// stops at 255 names.
inline constexpr int NAMES_SIZE = 256;
using NameList = std::array<std::string, NAMES_SIZE>;
using TextLines = std::vector<std::string>;

// The command codes that MAINWIN returns and the command loop carries out.
// The numbers are fixed; any other code does nothing.
inline constexpr int16_t CMDREDRAW = -1;       // rebuild the main window, nothing else
inline constexpr int16_t CMDQUIT = 0;          // end the command loop
inline constexpr int16_t CMDPREFS = 1;         // load (NIO 1) or save (NIO 2) preferences
inline constexpr int16_t CMDGEOMETRY = 2;      // select a geometry
inline constexpr int16_t CMDPARAMETERS = 3;    // the parameter screen
inline constexpr int16_t CMDDATA = 4;          // read (NIO 1) or write (NIO 2) field data
inline constexpr int16_t CMDGENERATE = 5;      // generate the field components
inline constexpr int16_t CMDMODECHART = 6;     // the mode chart
inline constexpr int16_t CMDPRINTONE = 7;      // print the field EFIELD/HFIELD choose
inline constexpr int16_t CMDPRINTBOTH = 8;     // print both fields on one page
inline constexpr int16_t CMDFILLING = 9;       // the filling and the walls
inline constexpr int16_t CMDPROPAGATION = 10;  // the propagation quantities of the mode
inline constexpr int16_t CMDDISPERSION = 11;   // the dispersion diagram

#define LOOP_RECORD(FIELD, ARRAY)                                                        \
    /* Command code returned by MAINWIN, one of the CMD codes above. */                  \
    FIELD(int16_t, WHATTODO, CMDREDRAW)                                                  \
    /* Number of the last run-time error caught by the trap (runerror.h table);          \
       0 while none has happened. */                                                     \
    FIELD(int16_t, J, 0)                                                                 \
    /* Message lines for MESSAGEBOX, indexed from 1 (element 0 unused); whoever          \
       fills it sizes it. Initially one empty line. */                                   \
    FIELD(TextLines, T, TextLines(2))                                                    \
    /* True (-1) while MYERRHANDLER runs for the error trap: the command loop is         \
       restarted afterwards. False (0) when a model warning calls it as a                \
       subroutine and the computation goes on. */                                        \
    FIELD(int16_t, DORES, 0)                                                             \
    /* Palette maps: ALLBLACK shows every attribute as register 0 (a screen is           \
       drawn unseen), ALLCOLOR shows attribute i as register i. */                       \
    ARRAY(int16_t, ALLBLACK, 16, {})                                                     \
    ARRAY(int16_t, ALLCOLOR, 16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) \
    /* -1 once start-up has switched to graphics and started the toolkit and             \
       the mouse; before that, messages go to the text screen. */                        \
    FIELD(int16_t, SCREENREADY, 0)                                                       \
    /* -1 while MAINWIN draws the main window (before its event loop): an error          \
       raised then comes from drawing the current state, and drawing it again            \
       would raise it again. */                                                          \
    FIELD(int16_t, REDRAWING, 0)                                                         \
    /* Why the display backend could not start (empty: it did); start-up then            \
       takes the no-display path. */                                                     \
    FIELD(std::string, NODISPLAYREASON, std::string())                                   \
    /* Format version written into, and expected from, the preferences file and          \
       the field data file. Always 2. */                                                 \
    FIELD(int16_t, VERSION, 2)                                                           \
    /* -1 once field components exist for the current parameters (computed or            \
       read from a data file), 0 otherwise. */                                           \
    FIELD(int16_t, DRAWFIELD, 0)                                                         \
    /* Direction of the pending file command: 1 read (file 1), 2 write (file 2),         \
       3 PostScript output (file 5); 0 while none is pending. */                         \
    FIELD(uint8_t, NIO, 0)                                                               \
    /* Result of the file dialog: non-zero when a file was chosen and opened. */         \
    FIELD(uint8_t, FSELECTED, 0)                                                         \
    /* Title of the file dialog window, set by the caller. */                            \
    FIELD(std::string, FTITLE, std::string())                                            \
    /* Directory the file dialog shows, drive form; survives between dialogs. */         \
    FIELD(std::string, CDIR, std::string())                                              \
    /* Start directory as a prefix for file names: the start directory text with         \
       "\" appended unless it is a drive root. */                                        \
    FIELD(std::string, DRIVE, std::string())                                             \
    /* Start drive letter (one character) and start directory without its drive          \
       prefix; the working location always returns there. */                             \
    FIELD(std::string, TD, std::string())                                                \
    FIELD(std::string, TP, std::string())                                                \
    /* Full drive-form path of the file chosen in the dialog. */                         \
    FIELD(std::string, FSEL, std::string())                                              \
    /* Entry list of the file dialog, directories first (indices 0..NDIRS-1),            \
       then the files. Not cleared between listings. */                                  \
    FIELD(NameList, NAMES, NameList{})                                                   \
    /* Number of entries in NAMES, 0..255. */                                            \
    FIELD(uint8_t, NFILES, 0)                                                            \
    /* Number of directory entries ("..", then the subdirectories), 0..NFILES. */        \
    FIELD(uint8_t, NDIRS, 0)                                                             \
    FIELD_CHOICE_RECORD(FIELD, ARRAY)

// Which field a plot or printout shows; exactly one is true while drawing.
// The problem-parameter reset (RESETPARAMS) puts these back too.
// clang-format off
#define FIELD_CHOICE_RECORD(FIELD, ARRAY)                                                \
    FIELD(int16_t, EFIELD, -1) /* -1 the electric field is shown, 0 not */        \
    FIELD(int16_t, HFIELD, 0)  /* -1 the magnetic field is shown, 0 not */
// clang-format on

LOOP_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// Puts every value above back to its initial value (tests call it first).
inline void RESETLOOP() {
    LOOP_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(LOOP_RECORD, RESETLOOP);
