/*
 * Copies the colour globals into toolkit requests, so each request carries the colours in force
 * when it is built. The role functions supply DLGWINDOW and DLGPUSHBUTTON, which pass everything
 * to the toolkit in one call. Message boxes go through the shared record MBDT instead: MSGBOXSETUP
 * fills it, and MSGBOXSHOW then runs the box.
 */
#include "dialogs/dlgparts.h"

#include "records/prefs.h"
#include "toolkit/tavik.h"

COLOURROLES WINDOWROLES() {
    return {BACKCOLOR, LIGHTCOLOR, DARKCOLOR, TEXTCOLOR, BORDERCOLOR};
}

COLOURROLES BUTTONROLES(int16_t textcolour) {
    // The values are positional and must stay in the field order of COLOURROLES; the last,
    // BORDERCOLOR in WINDOWROLES, is 0 here.
    return {BUTTONBACK, BUTTONHIGH, BUTTONLOW, textcolour, 0};
}

COLOURROLES BUTTONROLES() {
    return BUTTONROLES(BUTTONTEXT);
}

COLOURROLES FIELDROLES() {
    // Fields not named here keep the defaults of COLOURROLES.
    return {.BACKCOLOR = TEXTBACK, .TEXTCOLOR = TEXTCOLOR};
}

void DLGWINDOW(int16_t handle, int16_t row1, int16_t col1, int16_t row2, int16_t col2,
               const std::string& title, int16_t savebkgd) {
    MAKEWINDOWAT(handle, row1, col1, row2, col2, WINDOWROLES(), title, savebkgd);
}

void DLGPUSHBUTTON(int16_t handle, const std::string& text, int16_t row1, int16_t col1,
                   int16_t row2, int16_t col2, const std::string& font, int16_t state,
                   int16_t textcolour) {
    MAKEBUTTONAT(handle, COMMANDBUTTON, state, text, row1, col1, row2, col2, font,
                 BUTTONROLES(textcolour));
}

void MSGBOXSETUP(const std::string& first, const std::string& second) {
    // Starting from a fresh record keeps settings of an earlier box out of this one.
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
