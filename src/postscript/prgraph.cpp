/*
 * Writes a one-page PostScript document line by line to the sink that `out` points to. INITPOST
 * chooses the sink and writes a prolog of short operator names, which the drawing primitives then
 * use after their operands. PRVIEW sets the clip and a default scale, PRWINDOW replaces that
 * scale, and the coordinate functions apply it to world values. The order is therefore INITPOST,
 * PRVIEW, PRWINDOW, drawing and CLOSEPOST, with the middle steps repeated for each block of the
 * page. Viewport, window and document state are shared globals, so one document is open at a time.
 */
#include "postscript/prgraph.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/runerror.h"
#include "files/date.h"
#include "files/files.h"
#include "model/numtext.h"
#include "model/params.h"

namespace {

constexpr int PSCHANNEL = 5;

ChannelSink channel_sink;
PsSink* test_sink = nullptr;  // installed by PRUSESINK
PsSink* out = nullptr;        // the open document's sink, null while closed

void put(const std::string& line) {
    // Drawing with no open document writes nothing and raises no error.
    if (out) out->put_line(line);
}

// Nearest 16-bit integer, halves to even; out of range is an overflow.
int16_t cint16(double v) {
    // NaN needs this test of its own, because both range comparisons below are false for it.
    if (!std::isfinite(v)) raise_error(rterr::NUMERIC_OVERFLOW, "PostScript value");
    const double r = std::nearbyint(v);
    if (r < -32768.0 || r > 32767.0) raise_error(rterr::NUMERIC_OVERFLOW, "PostScript value");
    return static_cast<int16_t>(r);
}

// A bounding-box comment over the corners (x1, y1) and (x2, y2), in points.
std::string bboxline(long x1, long y1, long x2, long y2) {
    return "%%BoundingBox:  " + NUMTEXT(x1) + " " + NUMTEXT(y1) + " " + NUMTEXT(x2) + " " +
           NUMTEXT(y2);
}

// The border and blank lines of the comment boxes (52 characters each).
const std::string BOXBORDER(52, '%');
const std::string BOXBLANK = "%%" + std::string(48, ' ') + "%%";

}  // namespace

void ChannelSink::put_line(const std::string& line) {
    pc::write_text(PSCHANNEL, line + StringSink::PSEOL);
}

void ChannelSink::finish() {
    pc::close_file(PSCHANNEL);
}
void ChannelSink::abandon() {
    pc::abandon_file(PSCHANNEL);
}

void PRUSESINK(PsSink* sink) {
    test_sink = sink;
}

void RESETPOSTSCRIPT() {
    PRINT_PREFS(RECORD_ASSIGN)
    PSWRITER_RECORD(RECORD_ASSIGN)
    PSOUTPUT_RECORD(RECORD_ASSIGN)
    test_sink = nullptr;
    out = nullptr;
    // The box texts are derived from DPI and are not plain defaults, so they are rebuilt after the
    // records have been reassigned.
    BOUNDINGBOX();
}

// ---- Number forms ------------------------------------------------------------

std::string PSTOKEN(double value) {
    // Page coordinates stay well inside +-10000; anything far outside (or not
    // a number at all) is pinned so that the document stays readable.
    double f = std::floor(value);
    // Comes before the limits because NaN passes both comparisons and has no defined conversion to
    // long.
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
    // One digit before the point and six after it give the 7 significant digits; the sign is left
    // out here and put back below.
    std::snprintf(buf, sizeof buf, "%.6e", std::fabs(v));  // d.dddddde+XX
    const std::string e(buf);
    const std::size_t epos = e.find('e');
    // The digits and the exponent are handled apart, so the result never shows an exponent: 0.09
    // prints as 9.000000e-02, which leaves exponent -2 and, once the zeros are dropped, the single
    // digit 9.
    const int exp10 = std::atoi(e.c_str() + epos + 1);
    std::string digits;
    for (std::size_t i = 0; i < epos; ++i)
        if (e[i] != '.') digits += e[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // This local string hides the sink pointer of the same name for the rest of the function.
    std::string out = v < 0 ? "-" : " ";
    if (exp10 >= 0) {
        const std::size_t whole = static_cast<std::size_t>(exp10) + 1;
        // Puts back zeros that were dropped but belong to the whole part: 1500 has digits 15 and
        // exponent 3, so it is padded to 4 digits.
        if (digits.size() < whole) digits.append(whole - digits.size(), '0');
        out += digits.substr(0, whole);
        if (digits.size() > whole) out += "." + digits.substr(whole);
    } else {
        // Exponent -2 puts one zero after the point, so 0.09 becomes .09.
        out += "." + std::string(static_cast<std::size_t>(-exp10 - 1), '0') + digits;
    }
    return out + " ";
}

std::string PSSTRING(const std::string& text) {
    std::string s = "(";
    // The bytes are taken as unsigned so that those above 127 stay positive: 0xE9 becomes \351,
    // where a negative value would print as a long octal number.
    for (unsigned char ch : text) {
        if (ch == '(' || ch == ')' || ch == '\\') {
            s += '\\';
            s += static_cast<char>(ch);
        } else if (ch < 32 || ch > 126) {
            char oct[8];
            std::snprintf(oct, sizeof oct, "\\%03o", ch);
            s += oct;
        } else {
            s += static_cast<char>(ch);
        }
    }
    return s + ")";
}

std::string XCOORD(float x) {
    return PSTOKEN(std::floor((x - PRWINXO) * PRWINXS + PRVIEWX1));
}
std::string YCOORD(float y) {
    // Measured from the viewport's top edge, since PRWINYO holds the world y that PRWINDOW places
    // there.
    return PSTOKEN(std::floor((y - PRWINYO) * PRWINYS + PRVIEWY2));
}
// A displacement is only scaled; adding the window origin or the viewport edge would turn it into
// a position.
std::string RXCOORD(float dx) {
    return PSTOKEN(std::floor(dx * PRWINXS));
}
std::string RYCOORD(float dy) {
    return PSTOKEN(std::floor(dy * PRWINYS));
}
// Ten output units make one page unit, the same factor PRVIEW applies to its stored edges, so the
// clip path and the coordinates agree.
std::string SINT(int16_t i) {
    return PSTOKEN(10.0 * i);
}

// ---- Document ------------------------------------------------------------------

void BOUNDINGBOX() {
    // One to seven inches across and three to nine up; a DPI of 72 gives 72 216 504 648.
    XX1 = static_cast<int16_t>(DPI * 1);
    YY1 = static_cast<int16_t>(DPI * 3);
    XX2 = static_cast<int16_t>(DPI * 7);
    YY2 = static_cast<int16_t>(DPI * 9);
    BOUNDBOX = bboxline(XX1, YY1, XX2, YY2);
    // The two-field page reaches from 75 to 714 points vertically (its lower
    // plot and the blocks below it lie under the one-field page); one inch
    // to ten inches encloses it.
    BOUNDBOX2 = bboxline(DPI * 1, DPI * 1, DPI * 7, DPI * 10);
}

bool INITPOST() {
    // A page that failed half-way (a run-time error while drawing) left its
    // output open; drop it, so this one can be opened and the file the
    // failed page was to replace stays whole.
    if (out) {
        PsSink* stale = out;
        // Cleared before abandon runs, so an error raised there cannot leave the stale sink in
        // place for the next call.
        out = nullptr;
        stale->abandon();
    }
    // Stays 0 until a sink is in place, so after a cancelled or failed opening CLOSEPOST has
    // nothing to do.
    PRDUMP = 0;
    if (test_sink) {
        out = test_sink;
    } else {
        std::string name = PRFILENAME;
        PsOpen how = PsOpen::Named;
        // The hook may replace the name, which is opened below only when it answers Named; for
        // Opened the channel is already open and just gets its sink.
        if (PROPENHOOK) how = PROPENHOOK(name);
        if (how == PsOpen::Cancelled) return false;
        if (how == PsOpen::Named) pc::open_file(PSCHANNEL, name, pc::OpenMode::Output);
        out = &channel_sink;
    }
    PRDUMP = -1;
    if (BOUNDBOX.empty()) BOUNDINGBOX();

    put("%!PS-Adobe-2.0 EPSF-2.0");
    put(KVT == "CV" ? "%%Title: Cavity" : "%%Title: Waveguide");
    put(std::string("%%Creators: ") + PRCREDITS);
    put("%%Pages: 1");
    put("%%CreationDate: " + pc::date_text());
    put(PRPAGEKIND == 2 ? BOUNDBOX2 : BOUNDBOX);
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
    // Halves the string's width and height, negates both and moves by them before showing the
    // text, so it is centred on the current point.
    put("/CENTER { dup stringwidth");
    put("          2 div neg exch");
    put("          2 div neg exch");
    put("          rmoveto show    } def");
    put("/X { stringwidth pop } def");
    put("/Y { stringwidth pop add } def");
    // Takes five points from the stack. The last pair pushed is the start of the path, as it is
    // for the boxes further down.
    put("/CC { M L L L L clip } def");
    put("/CI { 0 360 arc } def");
    put("/BB { 2 div add } def");
    // Serves both axes. On the first pass its fixed stack depths reach the x radius and centre x;
    // the x result then left on the stack shifts them by one, so the second pass reaches the y
    // radius and centre y.
    put("/myproc { 3 index mul 5 index add } def");
    // Expects step, x, y, x radius, y radius, start angle and segment count. It moves to the start
    // point, then adds the step to the angle and draws a line, count times, and finally pops the
    // six values left.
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
    put("/SF  { findfont " + PSNUM(static_cast<float>(YRATIO) * 10.0f / 432.0f) +
        " scalefont setfont } def");
    put("/SSF { findfont " + PSNUM(static_cast<float>(YRATIO) * 8.0f / 432.0f) +
        " scalefont setfont } def");
    put("/SBT { findfont " + PSNUM(static_cast<float>(YRATIO) * 14.0f / 432.0f) +
        " scalefont setfont } def");
    put("0 G " + PSNUM(XPIXWIDTH) + " I");
    // Moves the origin in points before the scaling below; from then on coordinates are in output
    // units, XRATIO of them to 576 points across and YRATIO to 432 points up.
    put("18 xoffset 72 mul add yoffset 72 mul 300 add T");
    put(PSNUM(576.0f / static_cast<float>(XRATIO)) + " rescale mul " +
        PSNUM(432.0f / static_cast<float>(YRATIO)) + " rescale mul A");
    // Saves the state without a clip, which the R of the first PRVIEW restores.
    put("S");
    return true;
}

void CLOSEPOST() {
    if (PRDUMP == 0) return;
    PRDUMP = 0;
    PsSink* sink = out;
    put("showpage");
    put("initgraphics");
    // PRDUMP and `out` are both cleared before finish, so an error while closing does not leave
    // the document marked as open.
    put("");
    out = nullptr;
    if (sink) sink->finish();
}

// ---- Viewport and window ---------------------------------------------------------

void PRVIEW(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // Page units must stay within about +-3276, as ten times the value has to fit 16 bits.
    PRVIEWX1 = static_cast<int16_t>(10 * x1);
    PRVIEWY1 = static_cast<int16_t>(10 * y1);
    PRVIEWX2 = static_cast<int16_t>(10 * x2);
    PRVIEWY2 = static_cast<int16_t>(10 * y2);
    // Until PRWINDOW is called, world units are output units counted from the left edge and
    // downwards from the top.
    PRWINXO = 0.0;
    PRWINYO = 0.0;
    PRWINXS = 1.0;
    PRWINYS = -1.0;
    // A clip can only shrink, so R first drops the previous viewport's clip and S saves the clean
    // state again for the next call. R also brings back the saved font and colour, which is why
    // callers choose them after PRVIEW.
    put("R S N");
    put(SINT(x1) + SINT(y1) + SINT(x1) + SINT(y2) + SINT(x2) + SINT(y2) + SINT(x2) + SINT(y1) +
        SINT(x1) + SINT(y1) + "CC");
}

void PRWINDOW(double x1, double y1, double x2, double y2) {
    if (x1 == x2 || y1 == y2) raise_error(rterr::DIVISION_BY_ZERO, "empty PostScript window");
    PRWINXO = x1;
    PRWINYO = y1;
    // With viewport 150, 300, 510, 320 and window 0, 20, 360, 0 both scales are 10, and world y 6
    // becomes (6 - 20) * 10 + 3200 = 3060. Giving y1 below y2 makes the y scale negative, so y
    // then runs downwards.
    PRWINXS = (PRVIEWX2 - PRVIEWX1) / (x2 - x1);
    PRWINYS = (PRVIEWY1 - PRVIEWY2) / (y2 - y1);
}

// ---- Primitives ---------------------------------------------------------------------

void PRMOVETO(float x, float y) {
    put(XCOORD(x) + YCOORD(y) + "N M");
}

void RMOVETO(float dx, float dy) {
    put(RXCOORD(dx) + RYCOORD(dy) + "RM");
}

void PRLINE(float x1, float y1, float x2, float y2, int16_t c) {
    put(XCOORD(x1) + YCOORD(y1) + "N M");
    put(XCOORD(x2) + YCOORD(y2) + "L");
    STROKE(c);
}

void PRDOTLINE(float x1, float y1, float x2, float y2, int16_t c) {
    put("[ 1 1 ] 0 LS");
    PRLINE(x1, y1, x2, y2, c);
    // Back to solid, or every later line would be dotted too.
    put("[] 0 LS");
}

void PRBOX(float x1, float y1, float x2, float y2, int16_t c) {
    // Five points for one M and four L: the first corner is repeated to close the outline.
    put(XCOORD(x2) + YCOORD(y1) + XCOORD(x1) + YCOORD(y1) + XCOORD(x1) + YCOORD(y2) + XCOORD(x2) +
        YCOORD(y2) + XCOORD(x2) + YCOORD(y1) + "N M L L L L");
    STROKE(c);
}

void PRFILLEDBOX(float x1, float y1, float x2, float y2, int16_t c) {
    // Four corners are enough, because a fill closes the path by itself.
    put(XCOORD(x1) + YCOORD(y1) + XCOORD(x1) + YCOORD(y2) + XCOORD(x2) + YCOORD(y2) + XCOORD(x2) +
        YCOORD(y1) + "N M L L L");
    FILL(c);
}

void PRCIRCLE(float x, float y, float rx, float ry, float a1, float a2, int16_t c) {
    const int16_t IANG1 = cint16(static_cast<double>(a1 * RTD));
    const int16_t IANG2 = cint16(static_cast<double>(a2 * RTD));
    const int16_t R1 = cint16(PRWINXS * rx);
    const int16_t R2 = cint16(PRWINXS * ry);
    int16_t MYRAD = (R1 > R2) ? R1 : R2;
    // The floor of 1000 gives one segment per degree for small arcs: 90 degrees at radius 500 take
    // 90 segments, at radius 2000 they take 180.
    if (MYRAD < 1000) MYRAD = 1000;
    // At least one segment per degree, one per (radius / 1000) of a degree
    // beyond that, and never fewer than twelve.
    int16_t NPHI = cint16(static_cast<double>(IANG2 - IANG1) * MYRAD / 1000.0);
    if (NPHI < 12) NPHI = 12;
    const float step = static_cast<float>(IANG2 - IANG1) / static_cast<float>(NPHI);
    // The operands stand in the order that MA expects.
    put(PSNUM(step) + " " + XCOORD(x) + YCOORD(y) + PSNUM(R1) + " " + PSNUM(R2) + " " +
        PSNUM(IANG1) + " " + PSNUM(NPHI) + " N MA");
    STROKE(c);
}

void PRPRINT(const std::string& s) {
    put(PSSTRING(s) + " W");
}

void PRCENTER(const std::string& s) {
    put(PSSTRING(s) + " CENTER");
}

void STROKE(int16_t c) {
    // Setting the colour leaves the current path alone, so it can follow the path and come just
    // before the painting operator.
    MYCOLOR(c);
    put(" O");
}

void FILL(int16_t c) {
    MYCOLOR(c);
    put(" F");
}

void MYCOLOR(int16_t c) {
    if (ISCOLOR != 0) {
        static const char* const lines[16] = {
            "0 0 0 SC",  ".9 .9 .9 SC", ".8 .8 .8 SC", ".6 .6 .6 SC", "1 0 0 SC", ".9 0 0 SC",
            ".7 0 0 SC", "0 .8 1 SC",   "0 0 .9 SC",   "0 0 .7 SC",   "0 1 0 SC", "0 .9 0 SC",
            "0 .7 0 SC", "1 1 0 SC",    "0 1 1 SC",    "1 1 1 SC"};
        // An index outside 0..15 writes nothing, so the colour set before stays in force.
        if (c >= 0 && c <= 15) put(lines[c]);
        return;
    }
    // Grey output: the level follows the index (0 black, 11 and above white).
    float g = static_cast<float>(c) / 11.0f;
    if (g > 1.0f) g = 1.0f;
    put(PSNUM(g) + " G");
}

void ROMAN() {
    put("/Times-Bold SF");
}

void SYMBOL() {
    put("/Symbol SF");
}

void PRRAW(const std::string& line) {
    put(line);
}
