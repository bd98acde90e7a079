// Colour roles of windows, buttons, edit fields, text panels and message
// boxes: one definition each, shared by the dialogs, the plots and the screens. Palette indices 0..15 of the fixed palette (0 Black,
// 1 Light Gray, 2 Gray, 3 Dark Gray, 4 Light Red, 5 Red, 6 Dark Red, 7 Light
// Blue, 8 Blue, 9 Dark Blue, 10 Light Green, 11 Green, 12 Dark Green,
// 13 Yellow, 14 Cyan, 15 White), assigned once at start-up.
#pragma once

#include <cstdint>

inline int16_t LIGHTCOLOR = 7;   // window highlight edge, 0..15; default 7 (Light Blue)
inline int16_t BACKCOLOR = 8;        // window background (cleared progress bar), 0..15; default 8 (Blue)
inline int16_t DARKCOLOR = 9;    // window shadow edge, 0..15; default 9 (Dark Blue)
inline int16_t BORDERCOLOR = 3;  // window and list-box border, 0..15; default 3 (Dark Gray)
inline int16_t BUTTONHIGH = 1;   // button highlight edge, 0..15; default 1 (Light Gray)
inline int16_t BUTTONBACK = 2;   // button face, 0..15; default 2 (Gray)
inline int16_t BUTTONLOW = 3;    // button shadow edge, 0..15; default 3 (Dark Gray)
inline int16_t BUTTONTEXT = 0;   // button text, 0..15; default 0 (Black)
inline int16_t MSGLIGHT = 4;     // message-box highlight edge, 0..15; default 4 (Light Red)
inline int16_t MSGBACK = 5;      // message-box face, 0..15; default 5 (Red)
inline int16_t MSGDARK = 6;      // message-box shadow edge, 0..15; default 6 (Dark Red)
inline int16_t MSGBORDER = 13;   // message-box border, 0..15; default 13 (Yellow)
inline int16_t TEXTCOLOR = 15;      // ordinary text (legend labels, box outlines), 0..15; default 15 (White)
inline int16_t TEXTLIGHT = 13;   // emphasised text (directory names), 0..15; default 13 (Yellow)
inline int16_t TEXTBACK = 3;        // background of text panels (empty progress bar), 0..15; default 3 (Dark Gray)

// Puts every role above back to its start-up value (tests call it first).
inline void reset_windowcolours() {
    LIGHTCOLOR = 7;
    BACKCOLOR = 8;
    DARKCOLOR = 9;
    BORDERCOLOR = 3;
    BUTTONHIGH = 1;
    BUTTONBACK = 2;
    BUTTONLOW = 3;
    BUTTONTEXT = 0;
    MSGLIGHT = 4;
    MSGBACK = 5;
    MSGDARK = 6;
    MSGBORDER = 13;
    TEXTCOLOR = 15;
    TEXTLIGHT = 13;
    TEXTBACK = 3;
}
