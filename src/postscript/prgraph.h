// The page writer: opening and closing the one-page document, the page
// viewport and world window, and the drawing primitives that mirror the
// screen primitives (PRLINE beside MYLINE and so on). The primitives map
// world coordinates to device units and hand each mark to the page device of
// the open document (pagedevice.h): the EPS writer, or the SVG writer.
//
// Every device writes whole text lines through one sink: normally output
// channel 5 (a file or a device), in tests a string. The writer keeps no
// page in memory; channel 5 gathers the lines for a file into blocks and
// hands each line to a device as it comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/record.h"
#include "postscript/epsdevice.h"
#include "postscript/pagedevice.h"
#include "records/pswriter.h"

// Installs a sink that INITPOST uses instead of opening channel 5 (nullptr
// goes back to channel 5). The sink is not owned.
void PRUSESINK(PsSink* sink);

// ---- Choosing the output ----------------------------------------------------
// What INITPOST does before the header. The hook, when the shell installs
// one, decides where the document goes: it either opens channel 5 itself
// (the file dialog does that for a file) and returns Opened, or names a file
// or device in `name` for INITPOST to open and returns Named, or returns
// Cancelled when the user gave up, in which case nothing is written.
// Without a hook the document goes to the named file PRFILENAME. The format
// is PRFORMAT unless the hook chooses another (a file name ending in .svg).
enum class PsOpen { Opened, Named, Cancelled };
enum class PageFormat { EPS, SVG };
using PsOpenHook = PsOpen (*)(std::string& name, PageFormat& format);
// clang-format off
#define PSOUTPUT_RECORD(FIELD, ARRAY)                                                      \
    FIELD(PsOpenHook, PROPENHOOK, nullptr)         /* installed by the shell; none at first */ \
    FIELD(std::string, PRFILENAME, "MODALIS.EPS")  /* file written when no hook is installed */ \
    FIELD(PageFormat, PRFORMAT, PageFormat::EPS)   /* format of the next page, unless the hook chooses */ \
    /* end of the record */
// clang-format on

PSOUTPUT_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)
RECORD_ENROL(PSWRITER_RECORD, RESETPOSTSCRIPT);
RECORD_ENROL(PSOUTPUT_RECORD, RESETPOSTSCRIPT);

// Whether a file name asks for the SVG page: it ends in ".svg", in any case.
bool ISSVGNAME(const std::string& name);

// The line that follows "%%Creators: " in the header.
inline constexpr const char* PRCREDITS = "the MODALIS authors";

// ---- Document -----------------------------------------------------------------
// Opens the output and writes the header and prolog; PRDUMP becomes -1.
// Returns false (and writes nothing, PRDUMP stays 0) when the output choice
// was cancelled.
bool INITPOST();
// Ends the page ("showpage", "initgraphics", an empty line) and closes the
// output. Does nothing when no document is open.
void CLOSEPOST();
// Builds BOUNDBOX (and the wider box of the two-field page) from DPI.
void BOUNDINGBOX();
// The writer's own values of start-up step 12: no document open, a drawing
// space of 6400 x 4800 device units, lines 5 units wide.
void PRSTARTUP();
// After a run-time error: the document the failed command was writing is no
// longer open (its output was dropped with the numbered files).
void PRABANDON();

// ---- Coordinates -------------------------------------------------------------
// The device coordinates of world x and y, and of the distances dx and dy,
// in the current window (whole device units, within +-99999); the ...COORD
// forms are their EPS coordinate tokens.
long DEVX(float x);
long DEVY(float y);
std::string XCOORD(float x);
std::string YCOORD(float y);
std::string RXCOORD(float dx);
std::string RYCOORD(float dy);
std::string SINT(int16_t i);

// ---- Viewport and window -------------------------------------------------------
// Page units in; clips all later drawing to the rectangle.
void PRVIEW(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// World x1 at the left edge, x2 at the right, y1 at the top, y2 at the bottom.
// Equal edges are refused with run-time error 11.
void PRWINDOW(double x1, double y1, double x2, double y2);

// ---- Primitives (world coordinates, colour indices) ---------------------------
// A colour index is one of the paper palette (0..15), or SCREENINK(k) for
// palette index k in the colour the screen gives it (Ink::screen).
inline constexpr int16_t SCREENINK(int16_t k) {
    return static_cast<int16_t>(256 + k);
}
void PRMOVETO(float x, float y);
void RMOVETO(float dx, float dy);
void PRLINE(float x1, float y1, float x2, float y2, int16_t c);
void PRDOTLINE(float x1, float y1, float x2, float y2, int16_t c);
void PRBOX(float x1, float y1, float x2, float y2, int16_t c);
void PRFILLEDBOX(float x1, float y1, float x2, float y2, int16_t c);
// Elliptical arc about (x, y), radii in world units scaled by the x scale,
// angles a1..a2 in radians.
void PRCIRCLE(float x, float y, float rx, float ry, float a1, float a2, int16_t c);
// A filled polygon through the world points (x[k], y[k]), k < n.
void PRFILLEDPOLYGON(const float* x, const float* y, size_t n, int16_t c);
void PRPRINT(const std::string& s);
void PRCENTER(const std::string& s);
// The colour of the text that follows.
void MYCOLOR(int16_t c);
// The 10-point bold roman, the 10-point Symbol font, or any named font.
void ROMAN();
void SYMBOL();
void PRFONT(const char* name, FontSize size);
