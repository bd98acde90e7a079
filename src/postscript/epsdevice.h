// The EPS writer as a page device: a one-page EPSF-2.0 document with a fixed
// header and a prolog of short operator names, each mark written as whole
// text lines to a sink as it comes (nothing of the page is kept).
#pragma once

#include <string>

#include "postscript/pagedevice.h"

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
// The colour line of an ink ("0 0 .9 SC", " .5454546  G"); empty for a colour
// index outside the palette.
std::string PSCOLOURLINE(const Ink& ink);

class EpsDevice : public PageDevice {
public:
    explicit EpsDevice(PsSink& sink) : out_(sink) {}
    void begin(const PageSetup& setup) override;
    void end() override;
    void clip(long x1, long y1, long x2, long y2) override;
    void move(DevPoint p) override;
    void rmove(long dx, long dy) override;
    void line(DevPoint a, DevPoint b, const Ink& ink, bool dotted) override;
    void polyline(const DevPoint* p, size_t n, const Ink& ink) override;
    void polygon(const DevPoint* p, size_t n, const Ink& ink) override;
    void arc(const ArcSteps& a, const Ink& ink) override;
    void text(const std::string& s, bool centred) override;
    void font(const char* name, FontSize size) override;
    void colour(const Ink& ink) override;

private:
    void put(const std::string& line) { out_.put_line(line); }
    void path(const DevPoint* p, size_t n, const char* first, const char* rest);
    PsSink& out_;
};
