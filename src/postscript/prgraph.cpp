#include "postscript/prgraph.h"

#include <cmath>
#include <memory>
#include <vector>

#include "base/runerror.h"
#include "files/date.h"
#include "files/files.h"
#include "model/numtext.h"
#include "model/problem.h"
#include "postscript/svgdevice.h"

namespace {

constexpr int PSCHANNEL = 5;

ChannelSink channel_sink;
PsSink* test_sink = nullptr;         // installed by PRUSESINK
PsSink* out = nullptr;               // the open document's sink, null while closed
std::unique_ptr<PageDevice> device;  // the open document's device, null while closed

// Nearest 16-bit integer, halves to even; out of range is an overflow.
int16_t cint16(double v) {
    // NaN needs this test of its own, because both range comparisons below are false for it.
    if (!std::isfinite(v)) raise_error(rterr::NUMERIC_OVERFLOW, "PostScript value");
    const double r = std::nearbyint(v);
    if (r < -32768.0 || r > 32767.0) raise_error(rterr::NUMERIC_OVERFLOW, "PostScript value");
    return static_cast<int16_t>(r);
}

// A device coordinate: the whole part of the value. Page coordinates stay
// well inside +-10000; anything far outside (or not a number at all) is
// pinned so that the document stays readable.
long devcoord(double value) {
    double f = std::floor(value);
    if (std::isnan(f)) f = 0.0;
    if (f > 99999.0) f = 99999.0;
    if (f < -99999.0) f = -99999.0;
    return static_cast<long>(f);
}

DevPoint at(float x, float y) {
    return {DEVX(x), DEVY(y)};
}

Ink ink(int16_t c) {
    if (c >= SCREENINK(0) && c <= SCREENINK(15))
        return {static_cast<int16_t>(c - SCREENINK(0)), ISCOLOR == 0, true};
    return {c, ISCOLOR == 0, false};
}

// A bounding-box comment over the corners (x1, y1) and (x2, y2), in points.
std::string bboxline(long x1, long y1, long x2, long y2) {
    return "%%BoundingBox:  " + NUMTEXT(x1) + " " + NUMTEXT(y1) + " " + NUMTEXT(x2) + " " +
           NUMTEXT(y2);
}

}  // namespace

void PRUSESINK(PsSink* sink) {
    test_sink = sink;
}

bool ISSVGNAME(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    for (char& ch : end)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return end == ".svg";
}

void RESETPOSTSCRIPT() {
    PRINT_PREFS(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
    PSWRITER_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
    PSOUTPUT_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
    test_sink = nullptr;
    out = nullptr;
    device.reset();
    BOUNDINGBOX();
}

// ---- Coordinates ---------------------------------------------------------------

long DEVX(float x) {
    return devcoord(std::floor((x - PRWINXO) * PRWINXS + PRVIEWX1));
}
long DEVY(float y) {
    return devcoord(std::floor((y - PRWINYO) * PRWINYS + PRVIEWY2));
}

std::string XCOORD(float x) {
    return PSTOKEN(static_cast<double>(DEVX(x)));
}
std::string YCOORD(float y) {
    return PSTOKEN(static_cast<double>(DEVY(y)));
}
std::string RXCOORD(float dx) {
    return PSTOKEN(std::floor(dx * PRWINXS));
}
std::string RYCOORD(float dy) {
    return PSTOKEN(std::floor(dy * PRWINYS));
}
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

void PRSTARTUP() {
    PRDUMP = 0;
    XRATIO = 6400;
    YRATIO = 4800;
    XPIXWIDTH = 5;
}

void PRABANDON() {
    PRDUMP = 0;
}

bool INITPOST() {
    // A page that failed half-way (a run-time error while drawing) left its
    // output open; drop it, so this one can be opened and the file the
    // failed page was to replace stays whole.
    if (out) {
        PsSink* stale = out;
        out = nullptr;
        device.reset();
        stale->abandon();
    }
    PRDUMP = 0;
    PageFormat format = PRFORMAT;
    if (test_sink) {
        out = test_sink;
    } else {
        std::string name = PRFILENAME;
        PsOpen how = PsOpen::Named;
        if (PROPENHOOK) how = PROPENHOOK(name, format);
        if (how == PsOpen::Cancelled) return false;
        if (how == PsOpen::Named) pc::open_file(PSCHANNEL, name, pc::OpenMode::Output);
        out = &channel_sink;
    }
    PRDUMP = -1;
    if (BOUNDBOX.empty()) BOUNDINGBOX();
    if (format == PageFormat::SVG) {
        device = std::make_unique<SvgDevice>(*out);
    } else {
        device = std::make_unique<EpsDevice>(*out);
    }

    PageSetup setup;
    setup.cavity = KVT == "CV";
    setup.credits = PRCREDITS;
    setup.date = pc::date_text();
    const bool both = PRPAGEKIND == 2;
    setup.boxline = both ? BOUNDBOX2 : BOUNDBOX;
    const long box[4] = {both ? DPI * 1L : XX1, both ? DPI * 1L : YY1, both ? DPI * 7L : XX2,
                         both ? DPI * 10L : YY2};
    for (int k = 0; k < 4; ++k) setup.box[k] = box[k];
    setup.xratio = XRATIO;
    setup.yratio = YRATIO;
    setup.linewidth = XPIXWIDTH;
    device->begin(setup);
    return true;
}

void CLOSEPOST() {
    if (PRDUMP == 0) return;
    PRDUMP = 0;
    PsSink* sink = out;
    if (device) device->end();
    device.reset();
    out = nullptr;
    if (sink) sink->finish();
}

// ---- Viewport and window ---------------------------------------------------------

void PRVIEW(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    PRVIEWX1 = static_cast<int16_t>(10 * x1);
    PRVIEWY1 = static_cast<int16_t>(10 * y1);
    PRVIEWX2 = static_cast<int16_t>(10 * x2);
    PRVIEWY2 = static_cast<int16_t>(10 * y2);
    PRWINXO = 0.0;
    PRWINYO = 0.0;
    PRWINXS = 1.0;
    PRWINYS = -1.0;
    if (device) device->clip(10L * x1, 10L * y1, 10L * x2, 10L * y2);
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
    if (device) device->move(at(x, y));
}

void RMOVETO(float dx, float dy) {
    if (device) device->rmove(devcoord(dx * PRWINXS), devcoord(dy * PRWINYS));
}

void PRLINE(float x1, float y1, float x2, float y2, int16_t c) {
    if (device) device->line(at(x1, y1), at(x2, y2), ink(c), false);
}

void PRDOTLINE(float x1, float y1, float x2, float y2, int16_t c) {
    if (device) device->line(at(x1, y1), at(x2, y2), ink(c), true);
}

void PRBOX(float x1, float y1, float x2, float y2, int16_t c) {
    const DevPoint p[5] = {at(x2, y1), at(x1, y1), at(x1, y2), at(x2, y2), at(x2, y1)};
    if (device) device->polyline(p, 5, ink(c));
}

void PRFILLEDBOX(float x1, float y1, float x2, float y2, int16_t c) {
    const DevPoint p[4] = {at(x1, y1), at(x1, y2), at(x2, y2), at(x2, y1)};
    if (device) device->polygon(p, 4, ink(c));
}

void PRFILLEDPOLYGON(const float* x, const float* y, size_t n, int16_t c) {
    std::vector<DevPoint> p(n);
    for (size_t k = 0; k < n; ++k) p[k] = at(x[k], y[k]);
    if (device) device->polygon(p.data(), n, ink(c));
}

void PRCIRCLE(float x, float y, float rx, float ry, float a1, float a2, int16_t c) {
    const int16_t IANG1 = cint16(static_cast<double>(a1 * RTD));
    const int16_t IANG2 = cint16(static_cast<double>(a2 * RTD));
    const int16_t R1 = cint16(PRWINXS * rx);
    const int16_t R2 = cint16(PRWINXS * ry);
    int16_t MYRAD = (R1 > R2) ? R1 : R2;
    if (MYRAD < 1000) MYRAD = 1000;
    // At least one segment per degree, one per (radius / 1000) of a degree
    // beyond that, and never fewer than twelve.
    int16_t NPHI = cint16(static_cast<double>(IANG2 - IANG1) * MYRAD / 1000.0);
    if (NPHI < 12) NPHI = 12;
    ArcSteps a;
    a.centre = at(x, y);
    a.r1 = R1;
    a.r2 = R2;
    a.start = IANG1;
    a.count = NPHI;
    a.step = static_cast<float>(IANG2 - IANG1) / static_cast<float>(NPHI);
    if (device) device->arc(a, ink(c));
}

void PRPRINT(const std::string& s) {
    if (device) device->text(s, false);
}

void PRCENTER(const std::string& s) {
    if (device) device->text(s, true);
}

void MYCOLOR(int16_t c) {
    if (device) device->colour(ink(c));
}

void ROMAN() {
    PRFONT(FONTROMAN, FontSize::NORMAL);
}

void SYMBOL() {
    PRFONT(FONTSYMBOL, FontSize::NORMAL);
}

void PRFONT(const char* name, FontSize size) {
    if (device) device->font(name, size);
}
