// The command-loop record: what the main window asked for, the last
// run-time error, the message lines of the message box, the palette maps of
// the screens and the flags of the error trap.
//
// Kept elsewhere because other subsystems read or write them: NIO, FSELECTED,
// FTITLE, CDIR, DRIVE, TD, TP and NAMES (dialogs/dialogstate.h), VERSION and
// DRAWFIELD (datafile/datastate.h), EFIELD and HFIELD (model/params.h),
// FONTPATH and the toolkit limits (toolkit/fonts.h, toolkit/windows.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Command code returned by MAINWIN: -1 redraw only, 0 quit, 1 preferences
// file, 2 select geometry, 3 parameters, 4 data file, 5 generate fields,
// 7 print one field, 8 print both. Default -1.
inline int16_t WHATTODO = -1;
// Number of the last run-time error caught by the trap (runerror.h table);
// 0 while none has happened. Default 0.
inline int16_t J = 0;
// Message lines for MESSAGEBOX, indexed from 1 (element 0 unused); whoever
// fills it sizes it. Default one empty line.
inline std::vector<std::string> T(2);
// True (-1) while MYERRHANDLER runs for the error trap: the command loop is
// restarted afterwards. False (0) when a model warning calls it as a
// subroutine and the computation goes on. Default 0.
inline int16_t DORES = 0;
// Palette maps: ALLBLACK shows every attribute as register 0 (a screen is
// drawn unseen), ALLCOLOR shows attribute i as register i. Set at start-up.
inline int16_t ALLBLACK[16] = {};
inline int16_t ALLCOLOR[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// -1 once start-up has switched to graphics and started the toolkit and the
// mouse; before that, messages go to the text screen. Default 0.
inline int16_t SCREENREADY = 0;

// -1 while MAINWIN draws the main window (before its event loop): an error
// raised then comes from drawing the current state, and drawing it again
// would raise it again. Default 0.
inline int16_t REDRAWING = 0;

// Why the display backend could not start (empty: it did); start-up then
// takes the no-display path. Default "".
inline std::string NODISPLAYREASON;

// Puts every value above back to its default (tests call it first).
inline void RESETLOOPSTATE() {
    WHATTODO = -1;
    J = 0;
    T.assign(2, std::string());
    DORES = 0;
    for (int i = 0; i < 16; ++i) {
        ALLBLACK[i] = 0;
        ALLCOLOR[i] = static_cast<int16_t>(i);
    }
    SCREENREADY = 0;
    REDRAWING = 0;
    NODISPLAYREASON.clear();
}
