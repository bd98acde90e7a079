/*
 * Turns the calls of a page into SVG lines and sends each one to the sink as soon as it is
 * complete. Strokes and filled areas go out at once, while a text is collected piece by piece
 * until another mark, a move, a clip or the end of the page closes it. The colour, the font and
 * the open groups are kept between calls, so the order of calls decides how a mark looks. begin
 * comes first and end last, because the elements opened by the one are closed by the other. Device
 * y grows upwards and SVG y downwards, so y is negated wherever a coordinate is written.
 */
#include "postscript/svgdevice.h"

#include <cmath>
#include <cstdio>

namespace {

// A length in user units: whole where it is whole, else to a hundredth.
std::string num(double v) {
    // Infinity and NaN are no SVG numbers, and the cast to an integer below would be undefined for
    // them.
    if (!std::isfinite(v)) v = 0;
    const double r = std::round(v * 100.0) / 100.0;
    if (r == std::floor(r)) return std::to_string(static_cast<long long>(r));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.2f", r);
    // Whole values have returned already, so a digit other than 0 follows the point and the
    // stripping stops there: 67.5 is printed as "67.50" and becomes "67.5".
    std::string s(buf);
    while (s.back() == '0') s.pop_back();
    return s;
}

// A device point as an SVG coordinate pair: 100, 200 gives "100 -200".
std::string pt(long x, long y) {
    return std::to_string(x) + " " + std::to_string(-y);
}

// Path data through the points: a step along x or y alone is written as
// such (H, V), which keeps the boxes of the contour plot short.
std::string pathdata(const DevPoint* p, size_t n) {
    // The first point is read unconditionally, so n must be at least 1; both callers return before
    // this on shorter input. The points (0,0), (10,0), (10,5) give "M0 0H10V-5".
    std::string d = "M" + pt(p[0].x, p[0].y);
    for (size_t k = 1; k < n; ++k) {
        if (p[k].y == p[k - 1].y && p[k].x != p[k - 1].x) {
            d += "H" + std::to_string(p[k].x);
        } else if (p[k].x == p[k - 1].x && p[k].y != p[k - 1].y) {
            d += "V" + std::to_string(-p[k].y);
        } else {
            // Slanting steps come here, and so does a point equal to the one before it.
            d += "L" + pt(p[k].x, p[k].y);
        }
    }
    return d;
}

// Clamping holds each part to two hex digits, which the eight-byte buffer relies on; 0.5 becomes
// 127.5, rounds to 128 and is written as 80.
std::string hexcolour(const PageRgb& c) {
    auto byte = [](float v) {
        const long b = std::lround(static_cast<double>(v) * 255.0);
        return static_cast<unsigned>(b < 0 ? 0 : b > 255 ? 255 : b);
    };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

// Appends one character in one to three bytes, enough for code points up to 0xFFFF, the range
// character() returns. The degree sign 0xB0 becomes the bytes C2 B0.
void utf8(std::string& s, unsigned cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The Greek letters of the Symbol font at the places of the Latin ones.
constexpr unsigned SYMBOLUPPER[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                      0x3D1, 0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                      0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
constexpr unsigned SYMBOLLOWER[26] = {0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9,
                                      0x3D5, 0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1,
                                      0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};

// The character a byte shows in a font; 0 for none.
unsigned character(unsigned char b, bool symbol) {
    if (b < 0x20 || b == 0x7F) return 0;
    if (symbol) {
        if (b >= 'A' && b <= 'Z') return SYMBOLUPPER[b - 'A'];
        if (b >= 'a' && b <= 'z') return SYMBOLLOWER[b - 'a'];
        switch (b) {
            case 0x22:
                return 0x2200;  // for all
            case 0x24:
                return 0x2203;  // there exists
            case 0x27:
                return 0x220B;  // such that
            case 0x2A:
                return 0x2217;  // asterisk operator
            case 0x2D:
                return 0x2212;  // minus
            case 0x40:
                return 0x2245;  // approximately equal
            case 0x5C:
                return 0x2234;  // therefore
            case 0x5E:
                return 0x22A5;  // perpendicular
            case 0x60:
                return 0xF8E5;  // radical extender, no Unicode of its own
            case 0x7E:
                return 0x223C;  // tilde operator
            case 0xB0:
                return 0xB0;  // degree
            case 0xBB:
                return 0x2248;  // approximately equal
            default:
                break;
        }
        // Other ASCII bytes stand for themselves; a high byte without a case above shows the
        // replacement character.
        return b < 0x80 ? b : 0xFFFD;
    }
    // The text fonts' standard encoding: the quotes are the typographic ones.
    if (b == 0x27) return 0x2019;
    if (b == 0x60) return 0x2018;
    return b < 0x80 ? b : 0xFFFD;
}

// Family, weight and style of a PostScript font name, as CSS properties.
std::string fontattributes(const std::string& name, float size) {
    const std::string serif = "Times, Times New Roman, Nimbus Roman, serif";
    std::string family = serif, weight;
    if (name == FONTROMAN) {
        weight = " font-weight=\"bold\"";
    } else if (name == FONTLIST || name == FONTSYMBOL) {
    } else {
        // Any other name is reduced to letters, digits, hyphens and blanks, since it stands inside
        // a quoted attribute that a quote or an angle bracket would break.
        family.clear();
        for (char c : name)
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                c == '-' || c == ' ')
                family += c;
        family += ", serif";
    }
    return " font-family=\"" + family + "\" font-size=\"" + num(size) + "\"" + weight;
}

}  // namespace

std::string SVGTEXT(const std::string& bytes, const char* font) {
    const bool symbol = std::string(font) == FONTSYMBOL;
    std::string s;
    for (unsigned char b : bytes) {
        const unsigned cp = character(b, symbol);
        // Control bytes have no glyph, and XML 1.0 forbids most of them even when escaped.
        if (cp == 0) continue;
        if (cp == '&') {
            s += "&amp;";
        } else if (cp == '<') {
            s += "&lt;";
        } else if (cp == '>') {
            s += "&gt;";
        } else {
            utf8(s, cp);
        }
    }
    return s;
}

// ---- The document ----------------------------------------------------------------

void SvgDevice::begin(const PageSetup& setup) {
    // With a 6400 by 4800 drawing space both scales are 0.09. Device point 0,0 lies at 18,354 in
    // page points, so a box of 72 216 504 648 gives the viewBox 600 -3266.67 4800 4800.
    const double sx = 576.0 / setup.xratio, sy = 432.0 / setup.yratio;  // points per device unit
    fontunits_ = static_cast<float>(setup.yratio) / 432.0f;
    const double l = static_cast<double>(setup.box[0]), b = static_cast<double>(setup.box[1]),
                 r = static_cast<double>(setup.box[2]), t = static_cast<double>(setup.box[3]);
    put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    put("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + num(r - l) +
        "pt\" height=\"" + num(t - b) + "pt\" viewBox=\"" + num((l - 18.0) / sx) + " " +
        num(-(t - 354.0) / sy) + " " + num((r - l) / sx) + " " + num((t - b) / sy) +
        "\" preserveAspectRatio=\"none\">");
    put(std::string("<title>") + (setup.cavity ? "Cavity" : "Waveguide") + "</title>");
    put("<desc>MODALIS page by " + SVGTEXT(setup.credits, FONTROMAN) + ", " +
        SVGTEXT(setup.date, FONTROMAN) + "</desc>");
    put("<rect x=\"" + num((l - 18.0) / sx) + "\" y=\"" + num(-(t - 354.0) / sy) + "\" width=\"" +
        num((r - l) / sx) + "\" height=\"" + num((t - b) / sy) + "\" fill=\"#ffffff\"/>");
    // Paths inherit no fill and this line width, so a stroke names only its colour and a filled
    // area only its fill.
    put("<g fill=\"none\" stroke-width=\"" + num(setup.linewidth) + "\" stroke-miterlimit=\"10\">");
    colour_ = "#000000";
    font_.clear();
    clips_ = 0;
    grouped_ = false;
    havepoint_ = false;
    text_.clear();
}

// Elements close from the inside out: text or filled areas, then the clipped group, then the page
// group.
void SvgDevice::end() {
    endtext();
    if (grouped_) put("</g>");
    grouped_ = false;
    put("</g>");
    put("</svg>");
}

// The previous clipped group is closed before the next one opens, so a new viewport replaces the
// old one instead of being intersected with it.
void SvgDevice::clip(long x1, long y1, long x2, long y2) {
    endtext();
    if (grouped_) put("</g>");
    const std::string id = "c" + std::to_string(++clips_);
    // The corners may come in any order; sorting them keeps width and height from going negative.
    // Corners (100,200) and (50,400) give x 50, y -400, width 50, height 200.
    const long l = x1 < x2 ? x1 : x2, r = x1 < x2 ? x2 : x1;
    const long b = y1 < y2 ? y1 : y2, t = y1 < y2 ? y2 : y1;
    put("<clipPath id=\"" + id + "\"><rect x=\"" + std::to_string(l) + "\" y=\"" +
        std::to_string(-t) + "\" width=\"" + std::to_string(r - l) + "\" height=\"" +
        std::to_string(t - b) + "\"/></clipPath>");
    put("<g clip-path=\"url(#" + id + ")\">");
    grouped_ = true;
    // The viewport brings back the page's first state: black, no font.
    colour_ = "#000000";
    font_.clear();
    size_ = FontSize::NORMAL;
}

// endtext() clears the point, so it has to run before the new one is stored.
void SvgDevice::move(DevPoint p) {
    endtext();
    havepoint_ = true;
    point_ = p;
    dx_ = dy_ = 0;
}

// Moves add up until the next piece of text carries them as its dx and dy; without a point they
// are dropped.
void SvgDevice::rmove(long dx, long dy) {
    if (!havepoint_) return;
    dx_ += dx;
    dy_ += dy;
}

// At most one of the two is open: text() closes the filled group before it starts an element, and
// polygon() ends a text before it opens a group.
void SvgDevice::endtext() {
    if (crisp_) put("</g>");
    crisp_ = false;
    if (!text_.empty()) put(text_ + "</text>");
    text_.clear();
    havepoint_ = false;
}

// When INKRGB yields no colour, the last one stays in force.
void SvgDevice::setcolour(const Ink& ink) {
    PageRgb c;
    if (INKRGB(ink, c)) colour_ = hexcolour(c);
}

void SvgDevice::line(DevPoint a, DevPoint b, const Ink& ink, bool dotted) {
    endtext();
    setcolour(ink);
    put("<path d=\"M" + pt(a.x, a.y) + "L" + pt(b.x, b.y) + "\" stroke=\"" + colour_ + "\"" +
        (dotted ? " stroke-dasharray=\"1 1\"" : "") + "/>");
}

// Even a polyline too short to draw ends the text and sets the colour for later marks.
void SvgDevice::polyline(const DevPoint* p, size_t n, const Ink& ink) {
    endtext();
    setcolour(ink);
    if (n < 2) return;
    put("<path d=\"" + pathdata(p, n) + "\" stroke=\"" + colour_ + "\"/>");
}

// Filled areas are drawn without smoothing of their edges, as the printer
// does, so that neighbouring areas meet without a seam; areas that follow
// one another share one group that says so.
void SvgDevice::polygon(const DevPoint* p, size_t n, const Ink& ink) {
    // Called only when a text or a point is pending, because endtext() would also close the group
    // that successive areas share.
    if (!text_.empty() || havepoint_) endtext();
    setcolour(ink);
    if (n < 3) return;
    if (!crisp_) put("<g shape-rendering=\"crispEdges\">");
    crisp_ = true;
    put("<path d=\"" + pathdata(p, n) + "Z\" fill=\"" + colour_ + "\"/>");
}

// Joins count + 1 points by straight lines, with angles in degrees and separate radii along x and
// y. Start 0, step 10 and count 9 give ten points over a quarter turn.
void SvgDevice::arc(const ArcSteps& a, const Ink& ink) {
    endtext();
    setcolour(ink);
    std::string d;
    const double rad = 3.14159265358979323846 / 180.0;
    for (int k = 0; k <= a.count; ++k) {
        const double ang = (a.start + static_cast<double>(a.step) * k) * rad;
        d += (k == 0 ? "M" : "L") + num(static_cast<double>(a.centre.x) + a.r1 * std::cos(ang)) +
             " " + num(-(static_cast<double>(a.centre.y) + a.r2 * std::sin(ang)));
    }
    put("<path d=\"" + d + "\" stroke=\"" + colour_ + "\"/>");
}

// The first piece opens the element at the moved-to point and alone decides the centring; later
// pieces are appended as spans, so the viewer sets each after the one before.
void SvgDevice::text(const std::string& s, bool centred) {
    if (text_.empty()) {
        if (!havepoint_) return;  // no point to show it at
        if (crisp_) put("</g>");
        crisp_ = false;
        text_ = "<text xml:space=\"preserve\" x=\"" + std::to_string(point_.x) + "\" y=\"" +
                std::to_string(-point_.y) + "\"" + (centred ? " text-anchor=\"middle\"" : "") + ">";
    }
    // After a clip or at the start of a page no font is named, and the roman one is used.
    const std::string f = font_.empty() ? FONTROMAN : font_;
    text_ +=
        "<tspan" + fontattributes(f, fontpoints(size_) * fontunits_) + " fill=\"" + colour_ + "\"";
    if (dx_ != 0) text_ += " dx=\"" + std::to_string(dx_) + "\"";
    if (dy_ != 0) text_ += " dy=\"" + std::to_string(-dy_) + "\"";
    text_ += ">" + SVGTEXT(s, f.c_str()) + "</tspan>";
    dx_ = dy_ = 0;
}

// Takes effect with the next piece and leaves an open text open, so fonts can change within a
// line.
void SvgDevice::font(const char* name, FontSize size) {
    font_ = name;
    size_ = size;
}

void SvgDevice::colour(const Ink& ink) {
    setcolour(ink);
}
