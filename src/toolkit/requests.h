// Making a window, a button or an edit field in one call.
//
// Each call clears its request record (WOT, BOT or EFOT), fills every field
// from its arguments and makes the control with GUILIB, so nothing from an
// earlier request survives into the next one. The colours come as one record
// of roles; which role a control draws with is said at each field below.
#pragma once

#include <cstdint>
#include <string>

// The colours of one control by role, palette indices 0..15.
struct COLOURROLES {
    int16_t BACKCOLOR = 0;    // window client area, push-button face, edit-field box
    int16_t LIGHTCOLOR = 0;   // highlight edge of a window or push button
    int16_t DARKCOLOR = 0;    // shadow edge of a window or push button
    int16_t TEXTCOLOR = 0;    // title, label, mark or text
    int16_t BORDERCOLOR = 0;  // border and title band of a window; unused by the others
};

// A window with the outer rectangle row1..row2, col1..col2 (screen pixels);
// `title` empty for none; `savebkgd` non-zero saves the screen below it.
// WOT keeps the request.
void MAKEWINDOWAT(int16_t handle, int16_t row1, int16_t col1, int16_t row2, int16_t col2,
                  const COLOURROLES& roles, const std::string& title, int16_t savebkgd);

// A button of `type` in `state` on the window-relative rectangle
// row1..row2, col1..col2, its label `text` in `font`. BOT keeps the request.
void MAKEBUTTONAT(int16_t handle, int16_t type, int16_t state, const std::string& text,
                  int16_t row1, int16_t col1, int16_t row2, int16_t col2, const std::string& font,
                  const COLOURROLES& roles);

// An edit field `length` cells wide at the window-relative row and column,
// holding `text`; its text in the TEXTCOLOR and its box in the BACKCOLOR of
// `roles`. EFOT keeps the request.
void MAKEEDITFIELDAT(int16_t handle, int16_t state, const std::string& text, int16_t row,
                     int16_t col, int16_t length, const COLOURROLES& roles);
