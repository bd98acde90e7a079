// The page device: what the printed pages draw with. The pages (prpage.h,
// prmodes.h) map their world windows to device coordinates through the
// primitives of prgraph.h, which hand every mark to the device of the open
// document: the EPS writer (epsdevice.h) or the SVG writer (svgdevice.h).
//
// Device coordinates are whole device units, 0.09 point each, with y growing
// upwards; (0, 0) is page unit (0, 0), 18 points right of and 354 points
// above the lower-left corner of the paper. Every drawing call is complete
// in itself (it never joins the path of an earlier one) and names its ink.
// The colour last named, by a drawing call or by colour(), is the colour of
// the text that follows; a new clip brings back black and no font, as the
// EPS page's graphics state does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

// ---- What the device draws with ---------------------------------------------
struct DevPoint {
    long x = 0, y = 0;
};

// A colour index of the fixed paper palette, or in grey output the index
// itself as a grey level (0 black, 11 and above white); with `screen` (and
// not grey) the index in the colour the screen gives it (SCREENRGB), for
// the ordered colour scale, whose lightness order the paper palette does not
// keep.
struct Ink {
    int16_t index = 0;
    bool grey = false;
    bool screen = false;
};

// The screen's sixteen colours, 6-bit red, green and blue as the palette
// registers hold them.
inline constexpr uint8_t SCREENRGB[16][3] = {
    {0, 0, 0},  {48, 48, 48}, {37, 37, 37}, {21, 21, 21}, {63, 32, 32}, {47, 21, 21},
    {37, 0, 0}, {32, 32, 63}, {21, 21, 47}, {0, 0, 37},   {32, 63, 32}, {21, 43, 21},
    {0, 32, 0}, {63, 63, 0},  {37, 63, 63}, {63, 63, 63}};

// The paper palette: red, green and blue of each colour index, 0 to 1.
struct PageRgb {
    float r = 0, g = 0, b = 0;
};
inline constexpr PageRgb PAGEPALETTE[16] = {
    {0, 0, 0},   {.9f, .9f, .9f}, {.8f, .8f, .8f}, {.6f, .6f, .6f}, {1, 0, 0}, {.9f, 0, 0},
    {.7f, 0, 0}, {0, .8f, 1},     {0, 0, .9f},     {0, 0, .7f},     {0, 1, 0}, {0, .9f, 0},
    {0, .7f, 0}, {1, 1, 0},       {0, 1, 1},       {1, 1, 1}};
// The colour an ink gives on paper; false for a colour index outside the
// palette, which leaves the colour in force unchanged.
bool INKRGB(const Ink& ink, PageRgb& rgb);

// Type sizes of the page: the text, the smaller text of the mode list, the
// big title size.
enum class FontSize { NORMAL, SMALL, BIG };
inline constexpr float fontpoints(FontSize s) {
    return s == FontSize::SMALL ? 8.0f : s == FontSize::BIG ? 14.0f : 10.0f;
}
// The fonts the pages name (PostScript names).
inline constexpr const char* FONTROMAN = "Times-Bold";
inline constexpr const char* FONTLIST = "Times-Roman";
inline constexpr const char* FONTSYMBOL = "Symbol";

// An arc drawn as `count` straight segments: the points centre + (r1 cos a,
// r2 sin a) for a = start, start + step, ... start + count * step degrees.
struct ArcSteps {
    DevPoint centre;
    int16_t r1 = 0, r2 = 0, start = 0, count = 0;
    float step = 0;
};

// What the device needs to know of the page before its first mark.
struct PageSetup {
    bool cavity = false;         // the title: "Cavity" or "Waveguide"
    std::string credits;         // who wrote the program
    std::string date;            // the date the page is made
    long box[4] = {0, 0, 0, 0};  // the page's bounding box in points: left, bottom, right, top
    std::string boxline;         // the same as the EPS comment line
    int16_t xratio = 6400, yratio = 4800;  // the drawing space, device units (8 x 6 inches)
    int16_t linewidth = 5;                 // device units
};

class PageDevice {
public:
    virtual ~PageDevice() = default;
    virtual void begin(const PageSetup& setup) = 0;
    virtual void end() = 0;
    // Clips everything that follows to the rectangle (x1 left, y1 bottom),
    // in place of the clip before it.
    virtual void clip(long x1, long y1, long x2, long y2) = 0;
    // The point where the next text starts.
    virtual void move(DevPoint p) = 0;
    // Moves the point of the next text by (dx, dy) from where the last text ended.
    virtual void rmove(long dx, long dy) = 0;
    virtual void line(DevPoint a, DevPoint b, const Ink& ink, bool dotted) = 0;
    // An open line through the points (a closed one repeats the first).
    virtual void polyline(const DevPoint* p, size_t n, const Ink& ink) = 0;
    virtual void polygon(const DevPoint* p, size_t n, const Ink& ink) = 0;
    virtual void arc(const ArcSteps& a, const Ink& ink) = 0;
    // A text at the point, or centred on it; the next text follows it.
    virtual void text(const std::string& s, bool centred) = 0;
    virtual void font(const char* name, FontSize size) = 0;
    virtual void colour(const Ink& ink) = 0;
};
