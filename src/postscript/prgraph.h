// The Encapsulated PostScript writer: opening and closing the one-page
// document, its fixed header and prolog, the coordinate and number forms of
// the output, the page viewport and world window, and the drawing primitives
// that mirror the screen primitives (PRLINE beside MYLINE and so on).
//
// Every primitive writes whole text lines through one sink: normally output
// channel 5 (a file or a device), in tests a string. The writer keeps no
// page in memory; channel 5 gathers the lines for a file into blocks and
// hands each line to a device as it comes.
#pragma once

#include <cstdint>
#include <string>

#include "base/record.h"
#include "records/pswriter.h"

// ---- Output sink ------------------------------------------------------------
// Where the document's lines go. put_line receives one line without its line
// end; finish is called once when the document is closed.
class PsSink {
public:
    virtual ~PsSink() = default;
    virtual void put_line(const std::string& line) = 0;
    virtual void finish() {}
    // Ends a document that failed half-way; it must not replace an old file.
    virtual void abandon() { finish(); }
};

// Lines to numbered channel 5, which is closed by finish.
class ChannelSink : public PsSink {
public:
    void put_line(const std::string& line) override;
    void finish() override;
    void abandon() override;
};

// Lines collected in memory; text() is the document so far.
class StringSink : public PsSink {
public:
    void put_line(const std::string& line) override {
        text_ += line;
        text_ += PSEOL;
    }
    const std::string& text() const { return text_; }
    void clear() { text_.clear(); }
    static constexpr const char* PSEOL = "\n";

private:
    std::string text_;
};

// Installs a sink that INITPOST uses instead of opening channel 5 (nullptr
// goes back to channel 5). The sink is not owned.
void PRUSESINK(PsSink* sink);

// ---- Choosing the output ----------------------------------------------------
// What INITPOST does before the header. The hook, when the shell installs
// one, decides where the document goes: it either opens channel 5 itself
// (the file dialog does that for a file) and returns Opened, or names a file
// or device in `name` for INITPOST to open and returns Named, or returns
// Cancelled when the user gave up, in which case nothing is written.
// Without a hook the document goes to the named file PRFILENAME.
enum class PsOpen { Opened, Named, Cancelled };
using PsOpenHook = PsOpen (*)(std::string& name);
// clang-format off
#define PSOUTPUT_RECORD(FIELD)                                                      \
    FIELD(PsOpenHook, PROPENHOOK, nullptr)         /* installed by the shell; none at first */ \
    FIELD(std::string, PRFILENAME, "MODALIS.EPS")  /* file written when no hook is installed */ \
    /* end of the record */
// clang-format on

PSOUTPUT_RECORD(RECORD_DEFINE)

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

// ---- Number forms -----------------------------------------------------------
// Coordinate token: the integer with a blank or a minus sign before it and a
// blank after it (" 120 ", "-35 ", " 0 ").
std::string PSTOKEN(double value);
// Printed number: the value as a 32-bit float, at most 7 significant digits,
// no point for whole values, no leading zero below 1, a blank or minus sign
// before it and a blank after it (" .09 ", " 111.1111 ").
std::string PSNUM(float value);
// Text between parentheses with backslashes and parentheses escaped, and
// bytes outside printable ASCII written as octal escapes.
std::string PSSTRING(const std::string& text);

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
void PRMOVETO(float x, float y);
void RMOVETO(float dx, float dy);
void PRLINE(float x1, float y1, float x2, float y2, int16_t c);
void PRDOTLINE(float x1, float y1, float x2, float y2, int16_t c);
void PRBOX(float x1, float y1, float x2, float y2, int16_t c);
void PRFILLEDBOX(float x1, float y1, float x2, float y2, int16_t c);
// Elliptical arc about (x, y), radii in world units scaled by the x scale,
// angles a1..a2 in radians.
void PRCIRCLE(float x, float y, float rx, float ry, float a1, float a2, int16_t c);
void PRPRINT(const std::string& s);
void PRCENTER(const std::string& s);
void STROKE(int16_t c);
void FILL(int16_t c);
void MYCOLOR(int16_t c);
void ROMAN();
void SYMBOL();
// One line as it is (for the few fixed lines of the page routines).
void PRRAW(const std::string& line);
