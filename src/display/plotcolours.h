// Colour roles and plot settings used by the field plots and the geometry
// pictures. Palette indices 0..15 of the fixed palette (0 Black, 1 Light Gray,
// 2 Gray, 3 Dark Gray, 4 Light Red, 5 Red, 6 Dark Red, 7 Light Blue, 8 Blue,
// 9 Dark Blue, 10 Light Green, 11 Green, 12 Dark Green, 13 Yellow, 14 Cyan,
// 15 White). The start-up code may assign them again; these are the values
// the program starts with.
#pragma once

#include <cstdint>

#include "toolkit/windowcolours.h"  // TEXTCOLOR, TEXTBACK, BACKCOLOR and the window roles

// ---- Field plots --------------------------------------------------------
inline int16_t PTYPE = 1;           // plot type: 1 vector, 2 vector and contour, 3 contour; default 1
inline int16_t BDCOL = 3;           // outline of the walls in the field plots, 0..15; default 3 (Dark Gray)
inline int16_t FIELDVIEWCOLOR = 15; // background of a field plot, 0..15; default 15 (White)
inline int16_t ARROWCOLOR = 0;      // arrows of the combined plot, 0..15; default 0 (Black)
inline int16_t GRIDCOLOR = 2;       // dotted grid of the vector plot, 0..15; default 2 (Gray)

// ---- Geometry pictures ----------------------------------------------------
inline int16_t WAVEGCOLOR = 8;      // visible edges and dimension letters, 0..15; default 8 (Blue)
inline int16_t HWAVEGCOLOR = 7;     // hidden edges, 0..15; default 7 (Light Blue)
inline int16_t AXISCOLOR = 5;       // visible axis parts and axis letters, 0..15; default 5 (Red)
inline int16_t HAXISCOLOR = 4;      // axis parts inside or behind the body, 0..15; default 4 (Light Red)
inline int16_t CUTCOLOR = 1;        // the cutting plane, 0..15; default 1 (Light Gray)
inline int16_t SELCOLOR = 15;       // background of picture panels, 0..15; default 15 (White)

// Puts every role above back to its start-up value. Tests call it first.
void RESETPLOTCOLOURS();
