/*
 * Turns a plain argument list into a control by filling a shared global request record and handing
 * its request code to GUILIB. That code is the one thing GUILIB receives, so the record has to be
 * complete before the call. Because each kind has a single record, two requests of one kind cannot
 * be prepared side by side.
 */
#include "toolkit/requests.h"

#include "toolkit/tavik.h"

void MAKEWINDOWAT(int16_t handle, int16_t row1, int16_t col1, int16_t row2, int16_t col2,
                  const COLOURROLES& roles, const std::string& title, int16_t savebkgd) {
    // A fresh record gives any member not assigned below its default value.
    WOT = WINDOWOPENTYPE{};
    WOT.HANDLE = handle;
    WOT.ROW1 = row1;
    WOT.COL1 = col1;
    WOT.ROW2 = row2;
    WOT.COL2 = col2;
    WOT.BACKCOLOR = roles.BACKCOLOR;
    WOT.LIGHTCOLOR = roles.LIGHTCOLOR;
    WOT.DARKCOLOR = roles.DARKCOLOR;
    WOT.TEXTCOLOR = roles.TEXTCOLOR;
    WOT.BORDERCOLOR = roles.BORDERCOLOR;
    WOT.TITLE = title;
    WOT.SAVEBKGD = savebkgd;
    GUILIB(MAKEWINDOW);
}

void MAKEBUTTONAT(int16_t handle, int16_t type, int16_t state, const std::string& text,
                  int16_t row1, int16_t col1, int16_t row2, int16_t col2, const std::string& font,
                  const COLOURROLES& roles) {
    BOT = BUTTONOPENTYPE{};
    BOT.HANDLE = handle;
    BOT.STATE = state;
    BOT.TEXT = text;
    BOT.ROW1 = row1;
    BOT.COL1 = col1;
    BOT.ROW2 = row2;
    BOT.COL2 = col2;
    BOT.BUTTONTYPE = type;
    BOT.TEXTCOLOR = roles.TEXTCOLOR;
    BOT.LIGHTCOLOR = roles.LIGHTCOLOR;
    BOT.DARKCOLOR = roles.DARKCOLOR;
    BOT.BACKCOLOR = roles.BACKCOLOR;
    BOT.FONTID.FILENAME = font;
    GUILIB(MAKEBUTTON);
}

void MAKEEDITFIELDAT(int16_t handle, int16_t state, const std::string& text, int16_t row,
                     int16_t col, int16_t length, const COLOURROLES& roles) {
    EFOT = EDITFIELDOPENTYPE{};
    EFOT.HANDLE = handle;
    EFOT.STATE = state;
    EFOT.TEXT = text;
    EFOT.ROW = row;
    EFOT.COL = col;
    // The text role becomes FORECOLOR here; the edge and border roles are not passed on.
    EFOT.FORECOLOR = roles.TEXTCOLOR;
    EFOT.BACKCOLOR = roles.BACKCOLOR;
    EFOT.LENGTH = length;
    GUILIB(MAKEEDITFIELD);
}
