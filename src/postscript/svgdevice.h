// The SVG writer as a page device: the same page as the EPS writer draws, as
// an SVG 1.1 document of the size of the EPS page's bounding box. Device
// units are its user units (x as it is, y negated, so that it grows
// downwards); marks are paths, texts are text elements whose pieces follow
// one another as the EPS page's texts do. Characters of the Symbol font are
// written as the Unicode characters they show.
#pragma once

#include <string>

#include "postscript/pagedevice.h"

// The text of a piece in a font as UTF-8 (Symbol letters become Greek,
// byte 176 the degree sign), escaped for XML.
std::string SVGTEXT(const std::string& bytes, const char* font);

class SvgDevice : public PageDevice {
public:
    explicit SvgDevice(PsSink& sink) : out_(sink) {}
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
    // Ends the text element being written (and a group of filled areas),
    // and forgets the text's point.
    void endtext();
    void setcolour(const Ink& ink);
    PsSink& out_;
    std::string colour_ = "#000000";  // the colour last named
    std::string font_;                // the font last named, empty after a clip
    FontSize size_ = FontSize::NORMAL;
    float fontunits_ = 4800.0f / 432.0f;  // device units per point of type
    int clips_ = 0;                       // clip paths written so far
    bool grouped_ = false;                // a clipped group is open
    bool crisp_ = false;                  // a group of filled areas is open
    bool havepoint_ = false;              // a move gave the next text its point
    DevPoint point_;
    long dx_ = 0, dy_ = 0;  // moves since the last text
    std::string text_;      // the text element being written, while one is
};
