#include "plotgeom/plotaxes.h"

#include <algorithm>
#include <cmath>

#include "model/geometries.h"
#include "model/numtext.h"
#include "plotgeom/legendlines.h"
#include "records/params.h"

namespace {

// Ticks at the multiples of `step` (in the unit) over world lo..hi, the
// value of world w being sign * w * perm.
std::vector<AXISTICK> ticks(double lo, double hi, double sign, double perm, double step) {
    std::vector<AXISTICK> t;
    if (!(step > 0) || !std::isfinite(lo) || !std::isfinite(hi)) return t;
    double a = sign * lo * perm, b = sign * hi * perm;
    if (a > b) std::swap(a, b);
    const double slack = 1e-6 * step;
    const long first = static_cast<long>(std::ceil((a - slack) / step));
    const long last = static_cast<long>(std::floor((b + slack) / step));
    for (long k = first; k <= last && t.size() < 12; ++k) {
        const double v = static_cast<double>(k) * step;
        t.push_back({v / (sign * perm), AXISNUMBER(v)});
    }
    return t;
}

}  // namespace

double AXISSTEP(double extent) {
    if (!(extent > 0) || !std::isfinite(extent)) return 0;
    const double raw = extent / 4.0;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double f : {1.0, 2.0, 5.0})
        if (f * decade >= raw * (1 - 1e-9)) return f * decade;
    return 10.0 * decade;
}

std::string AXISNUMBER(double value) {
    // The legend's form (NUMTEXT) without its blank: no zero before the
    // point, "E+07" and "E-10" where the digits would run long. A tick is a
    // whole multiple of its step, so only the tick at 0 is 0, however small
    // the step.
    if (value == 0) return "0";
    std::string s = NUMTEXT(value);
    if (!s.empty() && s[0] == ' ') s.erase(0, 1);
    return s;
}

PLOTAXES PLOTAXESOF() {
    PLOTAXES p;
    double hsign = 1, vsign = 1;
    if (CURRENTGEOMETRY().RECTANGULAR()) {
        if (CUT1 == 2) {
            p.HNAME = "x", p.VNAME = "y";
        } else if (CUT2 == 2) {
            p.HNAME = "z", p.VNAME = "y", hsign = -1;
        } else {
            p.HNAME = "x", p.VNAME = "z", vsign = -1;
        }
    } else if (CUT1 == 2) {
        p.HNAME = "x", p.VNAME = "y";
    } else {
        p.HNAME = "r", p.VNAME = "z", vsign = -1;
    }
    double perm = 100.0;  // the unit per metre
    switch (LEGENDUNIT()) {
        case LENGTHUNIT::METRES:
            p.UNIT = "m", perm = 1.0;
            break;
        case LENGTHUNIT::MILLIMETRES:
            p.UNIT = "mm", perm = 1000.0;
            break;
        default:
            p.UNIT = "cm";
            break;
    }
    p.H = ticks(XIN, XIN + AX, hsign, perm, AXISSTEP(std::fabs(AX) * perm));
    p.V = ticks(YIN, YIN + BY, vsign, perm, AXISSTEP(std::fabs(BY) * perm));
    return p;
}
