// The mode chart's description.
#include "plotgeom/modechartlines.h"

#include <algorithm>
#include <cmath>

#include "model/freq.h"
#include "records/prefs.h"

namespace {

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about
// `parts` pieces.
double nicestep(double span, int parts) {
    // The span must be above zero for the logarithm. A span of 12e9 in 5 parts gives raw 2.4e9 and
    // p 1e9; 1 and 2 times p fall short, so the step is 5e9.
    const double raw = span / parts;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double k : {1.0, 2.0, 5.0})
        if (k * p >= raw) return k * p;
    // Reached when raw exceeds 5 times p: a raw step of 7 gives 10.
    return 10.0 * p;
}

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    // Empty or all-blank text ends here, before npos could reach substr as a start position.
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// "10 G", "2.5 G", "0": the engineering text without its leading blank.
std::string freqlabel(double v) {
    if (v <= 0.0) return "0";
    std::string t;
    GETUNITS(t, static_cast<float>(v));
    return trim(t);
}

}  // namespace

float CHARTTOP(int type) {
    return type == MTTEM ? 8.2f : type == MTTE ? 7.6f : 7.0f;
}

CHARTDESC MODECHARTLINES(const std::vector<MODEROW>& rows, float f, bool waveguide) {
    CHARTDESC d;
    double top = 0.0;
    for (const auto& r : rows) top = std::max(top, static_cast<double>(r.fc));
    if (waveguide) top = std::max(top, static_cast<double>(f));
    // With no rows and no positive frequency the top is still zero, which nicestep cannot take, so
    // the chart gets a 1 Hz span.
    if (!(top > 0.0)) top = 1.0;
    const double step = nicestep(top, 5);
    // Two per cent of headroom, then up to a whole step so that the axis ends on a tick: top 10e9
    // with step 2e9 gives 5.1, hence 6 steps and 12e9.
    const double axisend = std::ceil(top * 1.02 / step) * step;
    // Room for the labels centred on the first and last ticks and below them.
    d.WX1 = static_cast<float>(-0.05 * axisend);
    d.WX2 = static_cast<float>(1.07 * axisend);
    d.WY1 = -0.5f;
    const auto add = [&](CHARTKIND k, double x1, double y1, double x2, double y2, int16_t c,
                         std::string t = {}) {
        CHARTITEM it;
        it.KIND = k;
        it.X1 = static_cast<float>(x1);
        it.Y1 = static_cast<float>(y1);
        it.X2 = static_cast<float>(x2);
        it.Y2 = static_cast<float>(y2);
        it.COLOUR = c;
        it.TEXT = std::move(t);
        d.ITEMS.push_back(std::move(it));
    };
    add(CHARTKIND::LINE, 0, CHARTAXISY, axisend, CHARTAXISY, 0);
    // The tiny tolerance keeps the last tick when k * step rounds to just above axisend.
    for (int k = 0; k * step <= axisend * (1 + 1e-9); ++k) {
        const double x = k * step;
        add(CHARTKIND::LINE, x, CHARTAXISY - 0.4, x, CHARTAXISY, 0);
        add(CHARTKIND::TEXT, x, 0.3, x, 0.3, 0, freqlabel(x));
    }
    add(CHARTKIND::TEXT, axisend, CHARTAXISY + 0.3, axisend, CHARTAXISY + 0.3, 0, "Hz");
    // Indexed by the mode type, as are names and present below, so r.type must lie in 0..2.
    const int16_t colours[3] = {ARROWCOLOR, WAVEGCOLOR, AXISCOLOR};
    for (const auto& r : rows)
        add(CHARTKIND::LINE, r.fc, CHARTAXISY, r.fc, CHARTTOP(r.type), colours[r.type]);
    // The key of the colours, top left.
    const char* names[3] = {"TEM", "TE", "TM"};
    bool present[3] = {false, false, false};
    for (const auto& r : rows) present[r.type] = true;
    double kx = 0.08 * axisend;
    for (int t : {MTTEM, MTTE, MTTM}) {
        // An absent type does not advance kx, so the key has no gaps.
        if (!present[t]) continue;
        add(CHARTKIND::TEXT, kx, 8.9, kx, 8.9, colours[t], names[t]);
        kx += 0.1 * axisend;
    }
    if (waveguide && f > 0.0f) {
        add(CHARTKIND::DOTTED, f, CHARTAXISY - 0.8, f, 8.5, BDCOL);
        add(CHARTKIND::TEXT, f, 8.9, f, 8.9, BDCOL, "f");
    }
    return d;
}
