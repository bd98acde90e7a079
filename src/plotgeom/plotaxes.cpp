#include "plotgeom/plotaxes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/geometries.h"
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
    if (std::fabs(value) < 1e-9) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", value);
    std::string s = buf;
    // The legend's form: no zero before the decimal point.
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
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
