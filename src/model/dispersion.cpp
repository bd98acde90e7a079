// Dispersion curves of the modes of the chart.
#include "model/dispersion.h"

#include <algorithm>
#include <cmath>

#include "model/geometries.h"
#include "model/problem.h"

namespace {

constexpr double TWOPI = 6.283185307179586;

// Both factors are widened first, so the product is formed in 64 bits.
double sqeu() {
    return std::sqrt(static_cast<double>(MU) * static_cast<double>(EPS));
}

// The guide's kc of a row: a waveguide's cutoff, or a cavity's resonance
// less its standing wave along z.
double rowkc(const MODEROW& r) {
    const double k = TWOPI * r.fc * sqeu();
    if (KVT != "CV") return k;
    const double kz = r.l * 3.141592653589793 / (CCM / 100.0);
    // For a TEM resonance k equals kz, and rounding can leave the difference slightly below 0; the
    // clamp then gives kc = 0 where the root would be NaN.
    return std::sqrt(std::max(0.0, k * k - kz * kz));
}

// The index l is left out, so cavity rows that differ only in l count as one guide mode.
bool samemode(const MODEROW& a, const MODEROW& b) {
    return a.type == b.type && a.m == b.m && a.p == b.p && a.n == b.n;
}

}  // namespace

double FILLINGK(double f) {
    return TWOPI * f * sqeu();
}

double PROPCONST(double kc, double f) {
    const double k = FILLINGK(f);
    const double q = k * k - kc * kc;
    // The sign tells the two regimes apart: k = 5, kc = 3 gives 4, while k = 3, kc = 5 gives -4.
    return q >= 0.0 ? std::sqrt(q) : -std::sqrt(-q);
}

// Inverts PROPCONST for beta >= 0 only; beta is squared, so a decay constant passed as a negative
// value would give a frequency above cutoff.
double CURVEFREQ(double kc, double beta) {
    return std::sqrt(beta * beta + kc * kc) / (TWOPI * sqeu());
}

double PHASEVELOCITY(double kc, double f) {
    const double beta = PROPCONST(kc, f);
    return beta > 0.0 ? TWOPI * f / beta : 0.0;
}

double GROUPVELOCITY(double kc, double f) {
    const double beta = PROPCONST(kc, f);
    if (!(beta > 0.0)) return 0.0;
    return beta / (TWOPI * f * static_cast<double>(MU) * static_cast<double>(EPS));
}

double CURRENTKC() {
    return rowkc(CURRENTMODEROW());
}

std::vector<DISPCURVE> DISPERSIONCURVES(const MODESPECTRUM& modes) {
    std::vector<DISPCURVE> curves;
    const bool cavity = KVT == "CV";
    for (const MODEROW& r : modes.ROWS) {
        const double kc = rowkc(r);
        // The curve of this guide mode, if a row of another l made it.
        auto own = std::find_if(curves.begin(), curves.end(), [&](const DISPCURVE& c) {
            // Identity is tried before kc, so a further resonance joins its curve whatever
            // rounding did to its kc, and the mode is not listed twice.
            return std::any_of(c.MODES.begin(), c.MODES.end(),
                               [&](const MODEROW& m) { return samemode(m, r); });
        });
        if (own == curves.end()) {
            own = std::find_if(curves.begin(), curves.end(), [&](const DISPCURVE& c) {
                // The tolerance is relative to the larger kc; <= lets two modes with kc = 0 match.
                return std::fabs(c.KC - kc) <= DEGENERACYTOL * std::max(c.KC, kc);
            });
            if (own == curves.end()) {
                curves.push_back({});
                // push_back may move the curves, so the iterator is taken afresh.
                own = curves.end() - 1;
                own->KC = kc;
            }
            own->MODES.push_back(r);
        }
        // L and FR grow together, one entry per row: TE11 with l = 1 and 2 leaves one mode and two
        // resonances.
        if (cavity) {
            own->L.push_back(r.l);
            own->FR.push_back(r.fc);
        }
    }
    return curves;
}

std::string GUIDEMODENAME(const MODEROW& m) {
    std::string name = MODETYPENAME(m.type);
    if (m.type != MTTEM)
        name += std::to_string(CURRENTGEOMETRY().USESP() ? m.p : m.m) + std::to_string(m.n);
    return name;
}

std::string CURVENAME(const DISPCURVE& c) {
    std::vector<std::string> names;
    for (const MODEROW& m : c.MODES) {
        const std::string name = GUIDEMODENAME(m);
        // Different modes can print alike, since a name shows only one of m and p.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}
