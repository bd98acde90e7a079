// Pieces every modal window of the program builds the same way: the window
// itself, its push buttons and the message box, all in the colour roles of
// records/prefs.h. The dialogs use them, and so does the shell for its
// message boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/requests.h"

// The colour roles as request colours: a window (BACKCOLOR, LIGHTCOLOR,
// DARKCOLOR, TEXTCOLOR, BORDERCOLOR), a push button (BUTTONBACK, BUTTONHIGH,
// BUTTONLOW, and BUTTONTEXT or the text colour given) and an edit field
// (TEXTCOLOR on TEXTBACK), each as the roles are at the moment of the call.
COLOURROLES WINDOWROLES();
COLOURROLES BUTTONROLES();
COLOURROLES BUTTONROLES(int16_t textcolour);
COLOURROLES FIELDROLES();

// Fills WOT for a window in the window colour roles that saves the screen
// below it, and makes it (GUILIB(MAKEWINDOW)). WOT keeps the request.
void DLGWINDOW(int16_t handle, int16_t row1, int16_t col1, int16_t row2, int16_t col2,
               const std::string& title, int16_t savebkgd = 1);

// A command button in the button colour roles, with its own text colour,
// font and state.
void DLGPUSHBUTTON(int16_t handle, const std::string& text, int16_t row1, int16_t col1,
                   int16_t row2, int16_t col2, const std::string& font, int16_t state,
                   int16_t textcolour);

// Fills MBDT afresh: the message-box and button colour roles, the "dub10"
// font and the two button labels (`second` empty: one button only).
void MSGBOXSETUP(const std::string& first, const std::string& second);

// MSGBOXSETUP, then MESSAGEBOX over `lines` (element 0 unused) with bold text
// off; BOLD is put back as it was once the box has closed. Returns the button
// pressed (1 or 2) or 0 for Escape.
int16_t MSGBOXSHOW(const std::vector<std::string>& lines, const std::string& first,
                   const std::string& second);
