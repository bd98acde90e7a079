// The mode chart's description.
#include "plotgeom/modechartlines.h"

#include <algorithm>
#include <cmath>

#include "model/freq.h"
#include "model/modelist.h"
#include "records/prefs.h"

namespace {

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

// Rounds the raw step up to the next 1, 2 or 5 in its decade. A span of 19.6e9 in 5 parts gives
// raw 3.92e9 and p 1e9, so 5e9 is the first that reaches it; a raw step of 7e9 passes all three
// and gives 10e9. The span has to be positive, as its logarithm is taken.
double CHARTSTEP(double span, int parts) {
    const double raw = span / parts;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double k : {1.0, 2.0, 5.0})
        if (k * p >= raw) return k * p;
    return 10.0 * p;
}

std::string CHARTFREQ(double v) {
    if (v <= 0.0) return "0";
    std::string t;
    GETUNITS(t, static_cast<float>(v));
    return trim(t);
}

float CHARTTOP(int type) {
    return type == MTTEM ? 8.2f : type == MTTE ? 7.6f : 7.0f;
}

std::string CEILINGTEXT(float ceiling) {
    return "all modes below " + CHARTFREQ(CEILINGSHOWN(ceiling)) + "Hz";
}

std::string CHARTSTATEMENT(const MODESPECTRUM& modes) {
    if (!modes.SHARED) return CEILINGTEXT(modes.CEILING);
    return "modes of every index share " + CHARTFREQ(modes.CEILING) + "Hz: those up to index " +
           std::to_string(MODEINDEXLIMIT) + " listed";
}

std::string ABOVENOTE(float f) {
    return "f = " + CHARTFREQ(f) + "Hz: modes above the ceiling are not listed";
}

void CHARTADD(CHARTDESC& d, CHARTKIND k, double x1, double y1, double x2, double y2, int16_t c,
              std::string t) {
    CHARTITEM it;
    it.KIND = k;
    it.X1 = static_cast<float>(x1);
    it.Y1 = static_cast<float>(y1);
    it.X2 = static_cast<float>(x2);
    it.Y2 = static_cast<float>(y2);
    it.COLOUR = c;
    it.TEXT = std::move(t);
    d.ITEMS.push_back(std::move(it));
}

CHARTDESC MODECHARTLINES(const MODESPECTRUM& modes, float f, bool waveguide) {
    CHARTDESC d;
    const std::vector<MODEROW>& rows = modes.ROWS;
    double axisend = modes.CEILING;
    // Written as a negation so that a NaN ceiling is caught as well as zero or less; CHARTSTEP
    // needs a positive span.
    if (!(axisend > 0.0)) axisend = 1.0;
    d.AXISEND = static_cast<float>(axisend);
    const double step = CHARTSTEP(axisend, 5);
    // Room for the first tick's label on the left, for the key and the unit
    // right of the axis end.
    d.WX1 = static_cast<float>(-0.05 * axisend);
    d.WX2 = static_cast<float>(1.16 * axisend);
    d.WY1 = -0.5f;
    d.WY2 = 12.0f;
    const auto add = [&](CHARTKIND k, double x1, double y1, double x2, double y2, int16_t c,
                         std::string t = {}) { CHARTADD(d, k, x1, y1, x2, y2, c, std::move(t)); };
    add(CHARTKIND::LINE, 0, CHARTAXISY, axisend, CHARTAXISY, 0);
    // Ticks at whole steps of 1, 2 or 5, and a taller one at the ceiling.
    for (int k = 0; k * step <= axisend * (1 + 1e-9); ++k) {
        // Multiplying instead of adding up keeps rounding errors from piling up, and the 1e-9
        // slack in the loop's test keeps a tick that should fall exactly on the ceiling.
        const double x = k * step;
        add(CHARTKIND::LINE, x, CHARTAXISY - 0.4, x, CHARTAXISY, 0);
        add(CHARTKIND::TEXT, x, 0.3, x, 0.3, 0, CHARTFREQ(x));
    }
    add(CHARTKIND::LINE, axisend, CHARTAXISY - 0.6, axisend, CHARTAXISY + 0.6, 0);
    add(CHARTKIND::LEFTTEXT, 1.02 * axisend, CHARTAXISY - 0.3, 0, 0, 0, "Hz");
    // Indexed by mode type, like present and names below, so the order here and in names must
    // follow the values of MTTEM, MTTE and MTTM.
    const int16_t colours[3] = {ARROWCOLOR, WAVEGCOLOR, AXISCOLOR};
    for (const auto& r : rows)
        add(CHARTKIND::LINE, r.fc, CHARTAXISY, r.fc, CHARTTOP(r.type), colours[r.type]);
    // The key of the colours, right of the axis end, one name a line from
    // the height of the TEM lines down.
    const char* names[3] = {"TEM", "TE", "TM"};
    bool present[3] = {false, false, false};
    for (const auto& r : rows) present[r.type] = true;
    double ky = CHARTTOP(MTTEM) - 0.6;
    for (int t : {MTTEM, MTTE, MTTM}) {
        // A type without a mode takes no line, so the key closes up: with all three present the
        // baselines are 7.6, 6.0 and 4.4.
        if (!present[t]) continue;
        add(CHARTKIND::LEFTTEXT, 1.03 * axisend, ky, 0, 0, colours[t], names[t]);
        ky -= 1.6;
    }
    add(CHARTKIND::LEFTTEXT, 0, CHARTSTATEY, 0, 0, 0, CHARTSTATEMENT(modes));
    // The note takes the place of the marker and does not depend on the waveguide flag; the marker
    // below does.
    if (modes.FABOVE) {
        add(CHARTKIND::LEFTTEXT, 0, CHARTFLABELY, 0, 0, BDCOL, ABOVENOTE(f));
    } else if (waveguide && f > 0.0f) {
        // Runs from 1.7, below the axis, to 8.5, just over the tallest mode lines at 8.2 and under
        // the label's baseline at 8.9.
        add(CHARTKIND::DOTTED, f, CHARTAXISY - 0.8, f, 8.5, BDCOL);
        add(CHARTKIND::TEXT, f, CHARTFLABELY, f, CHARTFLABELY, BDCOL, "f");
    }
    return d;
}
