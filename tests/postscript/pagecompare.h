// Comparing an EPS page with its SVG twin: both rendered by their own
// programs (Ghostscript, rsvg-convert, Chromium) at one size with the texts
// left out, the pictures compared pixel by pixel allowing for smoothed
// edges; and the texts of both files read back as strings at positions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pagecompare {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    bool ok() const { return w > 0 && h > 0 && rgb.size() == static_cast<size_t>(w) * h * 3; }
};

bool have_rsvg();
bool have_chromium();

// The document without its texts: the EPS with `show` doing nothing, the SVG
// without its text elements.
std::string eps_without_text(const std::string& eps);
std::string svg_without_text(const std::string& svg);

// Renders at `dpi` (the EPS cropped to its bounding box; the SVG at the
// same size in pixels, w x h points at dpi). Empty picture on failure;
// `log` gets what the program printed.
Picture render_eps(const std::string& eps, const std::string& name, int dpi, std::string& log);
// The EPS as Ghostscript prints it: without smoothing, and with its texts.
Picture render_eps_plain(const std::string& eps, const std::string& name, int dpi,
                         std::string& log);
Picture render_svg(const std::string& svg, const std::string& name, int w, int h, std::string& log);
// The SVG shown by headless Chromium at `scale` device pixels per CSS pixel.
Picture render_chromium(const std::string& svg, const std::string& name, int wpt, int hpt,
                        int scale, std::string& log);

// The picture with each k x k block of pixels made one, their mean: what a
// mark looks like without the way one program or the other smooths its edges.
Picture shrink(const Picture& p, int k);

// Pixels of `a` that `b` does not explain: a pixel is explained when a
// pixel of `b` at most `reach` pixels away has its colour (within `tol` on every
// channel), or when it lies between two such colours (an edge smoothed
// over both). `clusters` gets the size of the largest group of touching
// unexplained pixels.
struct Difference {
    long pixels = 0;
    long largest = 0;    // the largest group of touching unexplained pixels
    int x = -1, y = -1;  // one pixel of that group
};
Difference unexplained(const Picture& a, const Picture& b, int tol, int reach = 1);

// One piece of text as a file places it: the point of its text run (device
// units, y up), whether the run is centred, the moves since the piece
// before, the type and the characters (the Symbol font's letters as the
// Greek letters they show, as UTF-8).
struct TextPiece {
    long x = 0, y = 0;
    bool centred = false;
    long dx = 0, dy = 0;
    bool bold = false;
    double size = 0;  // device units
    std::string text;
    bool operator==(const TextPiece& o) const;
};
std::string describe(const TextPiece& p);
std::vector<TextPiece> eps_texts(const std::string& eps);
std::vector<TextPiece> svg_texts(const std::string& svg);

}  // namespace pagecompare
