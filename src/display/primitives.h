// Screen drawing primitives in world coordinates of the current plot frame
// (frame.h). Nothing is clipped by the frame: callers pick windows that hold
// what they draw, or clip with VIEWCLIP (frame.h) where a drawing can run
// outside its panel; the framebuffer itself clips to the screen.
// Angles are radians, counter-clockwise as seen on screen, 0 along +x.
#pragma once

#include <cstdint>
#include <string>

// ---- Lines and boxes ----------------------------------------------------
void MYLINE(float X1, float Y1, float X2, float Y2, int16_t colour);
// Solid line from the current graphics position to (X, Y).
void MYLINETO(float X, float Y, int16_t colour);
// Line with style DOTPATTERN.
void DOTLINE(float X1, float Y1, float X2, float Y2, int16_t colour);
void MYBOX(float X1, float Y1, float X2, float Y2, int16_t colour);
// Filled axis-parallel rectangle, border included.
void MYFILLEDBOX(float X1, float Y1, float X2, float Y2, int16_t colour);

// ---- Arcs and round fills -----------------------------------------------
// Elliptic arc about (XC, YC), horizontal radius RX (scaled with WINXS),
// aspect RY/RX, from angle A1 to A2; 0..2*pi is a full ellipse.
void MYCIRCLE(float XC, float YC, float RX, float RY, float A1, float A2, int16_t colour);
// Filled ring between radii R1 < R2 about (XC, YC); a disc when R1 = 0.
void MYFILLEDCIRCS(float XC, float YC, float R1, float R2, int16_t colour);
// Filled ring sector between R1 < R2 from angle 0 counter-clockwise to A.
void MYFILLEDPIES(float XC, float YC, float R1, float R2, float A, int16_t colour);

// ---- Quadrilateral fills (arrays indexed 1..4, element 0 unused) -----------
// Face of the oblique projection: edges 1-2 and 4-3 recede at 45 degrees.
void MYFILLPOLY(const float X[5], const float Y[5], int16_t colour);
// Trapezoid whose corners 1 and 2 share a row (else a column).
void MYFILLEDTRAP(const float X[5], const float Y[5], int16_t colour);

// ---- Geometry-picture helpers --------------------------------------------
// Hatched baffle plate from radius R0 to R1 along phi = 0, rising at 45
// degrees up to world height YE; colourA for the parts behind the wall,
// colourB for the part seen through the front opening.
void BAFFLE(float R0, float R1, float YE, int16_t colourA, int16_t colourB);
// Sets the hidden region of the sector picture: outer radius R, depth offset
// D, opening angle A (radians); A0 is accepted and ignored (always 0).
void BIGPIE(float R, float D, float A0, float A);
// Line and arc drawn pixel by pixel, each pixel in colourB where the sector
// body covers it and in colourA elsewhere. T1, T2 are the depth offsets
// (world units along the 45-degree diagonal) of the line's ends; a negative
// value means the back face. An arc lies at the depth of its centre (XC, XC)
// when XC = YC, else on the back face. The angle steps by 0.99 over the pixel
// radius; an end angle below the start angle lowers the start by 2*pi.
void MYLINEH(float X1, float Y1, float X2, float Y2, int16_t colourA, int16_t colourB,
             float T1 = -1.0f, float T2 = -1.0f);
void CIRCLEH(float XC, float YC, float R, float A1, float A2, int16_t colourA, int16_t colourB);
// colourB when screen pixel (px, py), taken to lie on the back face, is
// covered by the sector body in front of it; colourA otherwise and whenever no
// hidden region is set (ISCUT 0).
int16_t TSTRGN(int px, int py, int16_t colourA, int16_t colourB);

// ---- Panels -------------------------------------------------------------
// Fills the rectangle (X1, Y1)-(X2, Y2), pixels relative to the drawing
// window's client area (as for MYVIEW), with colour; when the current toolkit
// window has its client origin at (IXOFF, IYOFF) it also gets the toolkit's
// 3-D frame of the given style (0 ridge, 1 groove).
void PANELFILL(int16_t style, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t colour);

// ---- Text (the toolkit's current bitmap font) ------------------------------
// Text whose first character is centred on the world point (X, Y).
void MYPRINT(float X, float Y, const std::string& text, int16_t colour);
// Text at pixel offset (IX, IY) from the view's top-left corner.
void MYVPRINT(int16_t IX, int16_t IY, const std::string& text, int16_t colour);
