/*
 * Turns drawing calls into PostScript text and hands it to the sink line by line. begin() writes
 * the header and a prolog of short operators, and later marks are written in those operators, so
 * begin() has to come first and end() last. Numbers go through PSTOKEN for whole coordinates and
 * PSNUM for the rest, and both end in a blank so that operands can be strung together. Shapes put
 * down the path, then the colour, then the stroke or fill, while text takes the colour, font and
 * point set before it.
 */
#include "postscript/epsdevice.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/numtext.h"

namespace {

// The border and blank lines of the comment boxes (52 characters each).
const std::string BOXBORDER(52, '%');
const std::string BOXBLANK = "%%" + std::string(48, ' ') + "%%";

}  // namespace

// ---- Number forms ------------------------------------------------------------

std::string PSTOKEN(double value) {
    // Page coordinates stay well inside +-10000; anything far outside (or not
    // a number at all) is pinned so that the document stays readable.
    double f = std::floor(value);
    // NaN has to go first: it fails both comparisons below, and converting it to long is
    // undefined. Infinities are caught by the limits.
    if (std::isnan(f)) f = 0.0;
    if (f > 99999.0) f = 99999.0;
    if (f < -99999.0) f = -99999.0;
    return NUMTEXT(static_cast<long>(f)) + " ";
}

std::string PSNUM(float value) {
    // Always the plain decimal form (PostScript reads it directly): the value
    // rounded to 7 significant digits, trailing zeros dropped.
    const double v = static_cast<double>(value);
    if (!std::isfinite(v)) return " 0 ";
    if (v == 0.0) return " 0 ";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", std::fabs(v));  // d.dddddde+XX
    const std::string e(buf);
    const std::size_t epos = e.find('e');
    // The exponent is read back from the printed text, so it already counts any carry from the
    // rounding to 7 digits.
    const int exp10 = std::atoi(e.c_str() + epos + 1);
    std::string digits;
    for (std::size_t i = 0; i < epos; ++i)
        if (e[i] != '.') digits += e[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = v < 0 ? "-" : " ";
    // exp10 + 1 digits stand before the point. 2000 leaves the single digit 2 after trimming and
    // is padded back to 2000; 111.1111 has exponent 2 and splits into 111 and .1111.
    if (exp10 >= 0) {
        const std::size_t whole = static_cast<std::size_t>(exp10) + 1;
        if (digits.size() < whole) digits.append(whole - digits.size(), '0');
        out += digits.substr(0, whole);
        if (digits.size() > whole) out += "." + digits.substr(whole);
    } else {
        // 0.09 prints as 9.000000e-02, so one zero goes between the point and the 9, giving .09.
        out += "." + std::string(static_cast<std::size_t>(-exp10 - 1), '0') + digits;
    }
    return out + " ";
}

std::string PSSTRING(const std::string& text) {
    std::string s = "(";
    for (unsigned char ch : text) {
        if (ch == '(' || ch == ')' || ch == '\\') {
            s += '\\';
            s += static_cast<char>(ch);
        } else if (ch < 32 || ch > 126) {
            char oct[8];
            // Three octal digits are written each time, so a digit that follows in the text can't
            // be read as part of the escape.
            std::snprintf(oct, sizeof oct, "\\%03o", ch);
            s += oct;
        } else {
            s += static_cast<char>(ch);
        }
    }
    return s + ")";
}

std::string PSCOLOURLINE(const Ink& ink) {
    if (!ink.grey && ink.screen) {
        PageRgb c;
        if (!INKRGB(ink, c)) return std::string();
        return PSNUM(c.r) + " " + PSNUM(c.g) + " " + PSNUM(c.b) + " SC";
    }
    if (!ink.grey) {
        static const char* const lines[16] = {
            "0 0 0 SC",  ".9 .9 .9 SC", ".8 .8 .8 SC", ".6 .6 .6 SC", "1 0 0 SC", ".9 0 0 SC",
            ".7 0 0 SC", "0 .8 1 SC",   "0 0 .9 SC",   "0 0 .7 SC",   "0 1 0 SC", "0 .9 0 SC",
            "0 .7 0 SC", "1 1 0 SC",    "0 1 1 SC",    "1 1 1 SC"};
        return ink.index >= 0 && ink.index <= 15 ? lines[ink.index] : std::string();
    }
    // Grey output: the level follows the index (0 black, 11 and above white).
    float g = static_cast<float>(ink.index) / 11.0f;
    if (g > 1.0f) g = 1.0f;
    return PSNUM(g) + " G";
}

// ---- The document ----------------------------------------------------------------

void EpsDevice::begin(const PageSetup& setup) {
    put("%!PS-Adobe-2.0 EPSF-2.0");
    put(setup.cavity ? "%%Title: Cavity" : "%%Title: Waveguide");
    put("%%Creators: " + setup.credits);
    put("%%Pages: 1");
    put("%%CreationDate: " + setup.date);
    put(setup.boxline);
    put("%%EndComments");
    put(BOXBORDER);
    put(BOXBLANK);
    put("%%    The dictionary entry called 'rescale' is    %%");
    put("%%    used to proportionally re-size the ouput.   %%");
    put(BOXBLANK);
    put(BOXBORDER);
    put("/rescale 1.00 def");
    put("");
    put(BOXBORDER);
    put(BOXBLANK);
    put("%%    The dictionary entries called 'xoffset'     %%");
    put("%%    and 'yoffset' are used to offset the top    %%");
    put("%%    left corner of the image (in inches) from   %%");
    put("%%    the current position of the image.          %%");
    put("%%    (+x is right, +y is down)                   %%");
    put(BOXBLANK);
    put(BOXBORDER);
    put("/xoffset 0.00 def");
    put("/yoffset 0.75 def");
    put("");
    put(BOXBORDER);
    put("%%     Now, here are the library definitions      %%");
    put(BOXBORDER);
    static const char* const aliases[] = {
        "/A /scale load def",     "/C /closepath load def", "/E /curveto load def",
        "/F /fill load def",      "/G /setgray load def",   "/I /setlinewidth load def",
        "/L /lineto load def",    "/LS /setdash load def",  "/M /moveto load def",
        "/N /newpath load def",   "/O /stroke load def",    "/R /grestore load def",
        "/RM /rmoveto load def",  "/S /gsave load def",     "/SC /setrgbcolor load def",
        "/T /translate load def", "/U /sub load def",       "/V /add load def",
        "/W /show load def"};
    for (const char* a : aliases) put(a);
    put("/B { 2 div sub } def");
    put("/P { -90 rotate } def");
    put("/Q { 90 rotate } def");
    // stringwidth leaves the x and y advance; each is halved and negated, and the exchanges put
    // them back in x, y order for rmoveto.
    put("/CENTER { dup stringwidth");
    put("          2 div neg exch");
    put("          2 div neg exch");
    put("          rmoveto show    } def");
    put("/X { stringwidth pop } def");
    put("/Y { stringwidth pop add } def");
    put("/CC { M L L L L clip } def");
    put("/CI { 0 360 arc } def");
    put("/BB { 2 div add } def");
    put("/myproc { 3 index mul 5 index add } def");
    // MA expects step, centre x, centre y, r1, r2, start and count on the stack, and arc() must
    // push them in this order. The first roll tucks count under the centre, so that myproc's fixed
    // indexes find r1 and centre x for the cosine, then r2 and centre y for the sine; the second
    // roll brings count back up for repeat.
    put("/MA { 6 1 roll dup cos myproc 1 index sin");
    put("      myproc moveto 6 5 roll");
    put("      { 5 index add dup cos myproc");
    put("        1 index sin myproc lineto } repeat");
    put("      pop pop pop pop pop pop } def");
    put("/RW { dup currentlinewidth");
    put("      exch div setlinewidth");
    put("      currentdash pop dup length 1 eq");
    put("      { aload pop exch div 1 array astore");
    put("        0 setdash } { pop } ifelse } def");
    // Font sizes in device units: 10, 8 and 14 points at 432/YRATIO point each.
    put("/SF  { findfont " + PSNUM(static_cast<float>(setup.yratio) * 10.0f / 432.0f) +
        " scalefont setfont } def");
    put("/SSF { findfont " + PSNUM(static_cast<float>(setup.yratio) * 8.0f / 432.0f) +
        " scalefont setfont } def");
    put("/SBT { findfont " + PSNUM(static_cast<float>(setup.yratio) * 14.0f / 432.0f) +
        " scalefont setfont } def");
    put("0 G " + PSNUM(setup.linewidth) + " I");
    // With the default offsets the origin lands at 18 and 0.75 * 72 + 300 = 354 points. The
    // translation comes before the scaling because its numbers are in points.
    put("18 xoffset 72 mul add yoffset 72 mul 300 add T");
    // 576 / 6400 and 432 / 4800 are both .09, so at the default ratios one unit is 0.09 point on
    // either axis.
    put(PSNUM(576.0f / static_cast<float>(setup.xratio)) + " rescale mul " +
        PSNUM(432.0f / static_cast<float>(setup.yratio)) + " rescale mul A");
    // The first clip() opens with R and needs this saved state to return to.
    put("S");
}

void EpsDevice::end() {
    put("showpage");
    put("initgraphics");
    put("");
}

// The grestore/gsave pair drops the clip of the viewport before and brings
// back the state the prolog saved.
void EpsDevice::clip(long x1, long y1, long x2, long y2) {
    put("R S N");
    put(PSTOKEN(x1) + PSTOKEN(y1) + PSTOKEN(x1) + PSTOKEN(y2) + PSTOKEN(x2) + PSTOKEN(y2) +
        PSTOKEN(x2) + PSTOKEN(y1) + PSTOKEN(x1) + PSTOKEN(y1) + "CC");
}

void EpsDevice::move(DevPoint p) {
    put(PSTOKEN(p.x) + PSTOKEN(p.y) + "N M");
}

void EpsDevice::rmove(long dx, long dy) {
    put(PSTOKEN(dx) + PSTOKEN(dy) + "RM");
}

// The colour comes after the path and before it is stroked or filled.
void EpsDevice::line(DevPoint a, DevPoint b, const Ink& ink, bool dotted) {
    if (dotted) put("[ 1 1 ] 0 LS");
    put(PSTOKEN(a.x) + PSTOKEN(a.y) + "N M");
    put(PSTOKEN(b.x) + PSTOKEN(b.y) + "L");
    colour(ink);
    put(" O");
    // Back to a solid line, as the dash pattern would otherwise carry over to later strokes.
    if (dotted) put("[] 0 LS");
}

// All the points on one line, then "N M L L ...".
void EpsDevice::path(const DevPoint* p, size_t n, const char* first, const char* rest) {
    std::string l;
    // A token has at most 7 characters, as in -99999 and its blank, so a point takes 14.
    l.reserve(n * 14 + 4 + 2 * n);
    // The numbers pile up on the operand stack and M takes the top pair, so the path runs
    // backwards from the last point to the first: three points give N M L L, starting at p[2].
    for (size_t k = 0; k < n; ++k) l += PSTOKEN(p[k].x) + PSTOKEN(p[k].y);
    l += first;
    for (size_t k = 1; k < n; ++k) l += rest;
    put(l);
}

void EpsDevice::polyline(const DevPoint* p, size_t n, const Ink& ink) {
    if (n < 2) return;
    path(p, n, "N M", " L");
    colour(ink);
    put(" O");
}

void EpsDevice::polygon(const DevPoint* p, size_t n, const Ink& ink) {
    // The outline need not repeat its first point, because fill closes the path.
    if (n < 3) return;
    path(p, n, "N M", " L");
    colour(ink);
    put(" F");
}

// The prolog's MA draws the segments itself.
void EpsDevice::arc(const ArcSteps& a, const Ink& ink) {
    put(PSNUM(a.step) + " " + PSTOKEN(a.centre.x) + PSTOKEN(a.centre.y) + PSNUM(a.r1) + " " +
        PSNUM(a.r2) + " " + PSNUM(a.start) + " " + PSNUM(a.count) + " N MA");
    colour(ink);
    put(" O");
}

void EpsDevice::text(const std::string& s, bool centred) {
    put(PSSTRING(s) + (centred ? " CENTER" : " W"));
}

void EpsDevice::font(const char* name, FontSize size) {
    put(std::string("/") + name +
        (size == FontSize::SMALL ? " SSF"
         : size == FontSize::BIG ? " SBT"
                                 : " SF"));
}

void EpsDevice::colour(const Ink& ink) {
    // An index outside the palette gives no line, so the colour in force stays.
    const std::string l = PSCOLOURLINE(ink);
    if (!l.empty()) put(l);
}
