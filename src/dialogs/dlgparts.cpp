#include "dialogs/dlgparts.h"

#include "dialogs/windowcolours.h"
#include "toolkit/tavik.h"

void DLGWINDOW(int16_t handle, int16_t row1, int16_t col1, int16_t row2, int16_t col2,
               const std::string& title, int16_t savebkgd) {
    WOT = WINDOWOPENTYPE{};
    WOT.HANDLE = handle;
    WOT.ROW1 = row1;
    WOT.COL1 = col1;
    WOT.ROW2 = row2;
    WOT.COL2 = col2;
    WOT.LIGHTCOLOR = LIGHTCOLOR;
    WOT.BACKCOLOR = BACKCOLOR;
    WOT.DARKCOLOR = DARKCOLOR;
    WOT.TEXTCOLOR = TEXTCOLOR;
    WOT.BORDERCOLOR = BORDERCOLOR;
    WOT.TITLE = title;
    WOT.SAVEBKGD = savebkgd;
    GUILIB(MAKEWINDOW);
}

void DLGPUSHBUTTON(int16_t handle, const std::string& text, int16_t row1, int16_t col1, int16_t row2,
                   int16_t col2, const std::string& font, int16_t state, int16_t textcolour) {
    BOT = BUTTONOPENTYPE{};
    BOT.HANDLE = handle;
    BOT.STATE = state;
    BOT.TEXT = text;
    BOT.ROW1 = row1;
    BOT.COL1 = col1;
    BOT.ROW2 = row2;
    BOT.COL2 = col2;
    BOT.BUTTONTYPE = COMMANDBUTTON;
    BOT.TEXTCOLOR = textcolour;
    BOT.BACKCOLOR = BUTTONBACK;
    BOT.LIGHTCOLOR = BUTTONHIGH;
    BOT.DARKCOLOR = BUTTONLOW;
    BOT.FONTID.FILENAME = font;
    GUILIB(MAKEBUTTON);
}

void MSGBOXSETUP(const std::string& first, const std::string& second) {
    MBDT = MESSAGEBOXDATATYPE{};
    MBDT.BOXBACKCOLOR = MSGBACK;
    MBDT.BOXLIGHTCOLOR = MSGLIGHT;
    MBDT.BOXDARKCOLOR = MSGDARK;
    MBDT.BOXTEXTCOLOR = TEXTCOLOR;
    MBDT.BOXBORDERCOLOR = MSGBORDER;
    MBDT.BUTBACKCOLOR = BUTTONBACK;
    MBDT.BUTLIGHTCOLOR = BUTTONHIGH;
    MBDT.BUTDARKCOLOR = BUTTONLOW;
    MBDT.BUTTEXTCOLOR = BUTTONTEXT;
    MBDT.FONTID.FILENAME = "dub10";
    MBDT.BUTONETEXT = first;
    MBDT.BUTTWOTEXT = second;
}

int16_t MSGBOXSHOW(const std::vector<std::string>& lines, const std::string& first,
                   const std::string& second) {
    MSGBOXSETUP(first, second);
    const int16_t savedbold = BOLD;
    BOLD = 0;
    const int16_t answer = MESSAGEBOX(lines);
    BOLD = savedbold;
    return answer;
}
