// The dispersion diagram's description.
#include "plotgeom/dispersionlines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "model/freq.h"
#include "model/problem.h"
#include "records/prefs.h"

namespace {

// Four significant digits, without an exponent where it is not needed.
std::string num4(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

std::string csvnum(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// The width of a character, as a share of the diagram's width (the screen's
// dub8 and the page's 10-point Times-Bold alike, with a margin).
constexpr double TEXTWIDTH = 0.013;

struct Adder {
    CHARTDESC& d;
    void operator()(CHARTKIND k, double x1, double y1, double x2, double y2, int16_t c,
                    std::string t = {}) const {
        CHARTADD(d, k, x1, y1, x2, y2, c, std::move(t));
    }
};

int16_t curvecolour(const DISPCURVE& c) {
    const int type = c.MODES.front().type;
    return type == MTTEM ? ARROWCOLOR : type == MTTE ? WAVEGCOLOR : AXISCOLOR;
}

}  // namespace

DISPDESC DISPERSIONLINES(const MODESPECTRUM& modes, float f) {
    DISPDESC out;
    out.CURVES = DISPERSIONCURVES(modes);
    out.CEILING = modes.CEILING > 0.0f ? modes.CEILING : 1.0;
    const double C = out.CEILING;
    out.KMAX = FILLINGK(C);
    const double K = out.KMAX;
    out.KC = CURRENTKC();
    CHARTDESC& d = out.CHART;
    // Room on the left for the frequency labels, on the right for the
    // names of f and the light line, above for the curves' names, below
    // for the labels of beta and alpha.
    d.WX1 = static_cast<float>(-1.3 * K);
    d.WX2 = static_cast<float>(1.3 * K);
    d.WY1 = static_cast<float>(-0.17 * C);
    d.WY2 = static_cast<float>(1.22 * C);
    d.AXISEND = static_cast<float>(C);
    const Adder add{d};
    const double span = d.WX2 - d.WX1;

    // Axes: beta (right) and alpha (left) along f = 0, f up the middle.
    add(CHARTKIND::LINE, -K, 0, K, 0, 0);
    add(CHARTKIND::LINE, 0, 0, 0, C, 0);
    const double fstep = CHARTSTEP(C, 5);
    for (int k = 1; k * fstep <= C * (1 + 1e-9); ++k) {
        const double y = k * fstep;
        add(CHARTKIND::LINE, -0.02 * K, y, 0, y, 0);
        add(CHARTKIND::LINE, -1.0 * K, y, -0.98 * K, y, 0);
        add(CHARTKIND::LEFTTEXT, -1.27 * K, y - 0.015 * C, 0, 0, 0, CHARTFREQ(y));
    }
    add(CHARTKIND::LINE, -K, 0, -K, C, 0);
    add(CHARTKIND::LEFTTEXT, -1.27 * K, 1.1 * C, 0, 0, 0, "f, Hz (vp = 2 pi f / beta:");
    add(CHARTKIND::LEFTTEXT, -1.27 * K, 1.03 * C, 0, 0, 0, "2 pi times the slope from 0)");
    const double bstep = CHARTSTEP(K, 3);
    for (int k = 1; k * bstep <= K * (1 + 1e-9); ++k) {
        for (int side : {-1, 1}) {
            const double x = side * k * bstep;
            add(CHARTKIND::LINE, x, -0.02 * C, x, 0, 0);
            add(CHARTKIND::TEXT, x, -0.075 * C, x, 0, 0, num4(k * bstep));
        }
    }
    add(CHARTKIND::TEXT, 0, -0.075 * C, 0, 0, 0, "0");
    add(CHARTKIND::LEFTTEXT, 0.35 * K, -0.155 * C, 0, 0, 0, "beta, rad/m");
    add(CHARTKIND::LEFTTEXT, -0.75 * K, -0.155 * C, 0, 0, 0, "alpha, Np/m");

    // The light line of the filling: k = 2 pi f sqrt(mu eps).
    add(CHARTKIND::LINE, 0, 0, K, C, 0);
    bool tem = false;

    // Each curve: solid above its cutoff, dotted (alpha) below it.
    std::vector<std::tuple<double, double, int>> labels;  // x extent and row of the names placed
    for (const DISPCURVE& c : out.CURVES) {
        const int16_t ink = curvecolour(c);
        if (c.KC <= 0.0) {
            tem = true;  // TEM runs along the light line
            continue;
        }
        const double fc = CURVEFREQ(c.KC, 0.0);
        // Above cutoff: DISPSAMPLES steps to the ceiling.
        double f0 = std::min(fc, C);
        for (int k = 1; k <= DISPSAMPLES && fc < C; ++k) {
            const double f1 = fc + (C - fc) * k / DISPSAMPLES;
            add(CHARTKIND::LINE, PROPCONST(c.KC, f0), f0, PROPCONST(c.KC, f1), f1, ink);
            f0 = f1;
        }
        // Below it, dashed: every other of 2 DISPDASHES + 1 pieces from 0 to fc.
        const double top = std::min(fc, C);
        const int pieces = 2 * DISPDASHES + 1;
        for (int k = 0; k < pieces; k += 2) {
            const double a = top * k / pieces, b = top * (k + 1) / pieces;
            add(CHARTKIND::LINE, PROPCONST(c.KC, a), a, PROPCONST(c.KC, b), b, ink);
        }
        // The name at the curve's top end where there is room, in the
        // first of three rows that has it.
        const double xe = PROPCONST(c.KC, C);
        const std::string name = CURVENAME(c);
        const double w = TEXTWIDTH * span * static_cast<double>(name.size());
        const double lx = xe - w / 2;
        for (int row = 0; row < 3; ++row) {
            const bool free =
                lx + w <= d.WX2 && std::none_of(labels.begin(), labels.end(), [&](const auto& e) {
                    return std::get<2>(e) == row && lx < std::get<1>(e) + 0.01 * span &&
                           std::get<0>(e) < lx + w + 0.01 * span;
                });
            if (!free) continue;
            labels.push_back({lx, lx + w, row});
            add(CHARTKIND::TEXT, xe, (1.01 + 0.06 * row) * C, 0, 0, ink, name);
            break;
        }
        // A cavity's resonances on the curve, with their l.
        for (size_t r = 0; r < c.L.size(); ++r) {
            const double fr = c.FR[r], beta = PROPCONST(c.KC, fr);
            add(CHARTKIND::LINE, beta - 0.012 * K, fr, beta + 0.012 * K, fr, ink);
            add(CHARTKIND::LINE, beta, fr - 0.012 * C, beta, fr + 0.012 * C, ink);
            add(CHARTKIND::LEFTTEXT, beta + 0.02 * K, fr - 0.035 * C, 0, 0, ink,
                std::to_string(c.L[r]));
        }
    }
    add(CHARTKIND::LEFTTEXT, 1.02 * K, 0.95 * C, 0, 0, 0, tem ? "TEM," : "light");
    add(CHARTKIND::LEFTTEXT, 1.02 * K, 0.89 * C, 0, 0, 0, tem ? "light line" : "line");
    // TEM resonances of a cavity sit on the light line.
    for (const DISPCURVE& c : out.CURVES) {
        if (c.KC > 0.0) continue;
        for (size_t r = 0; r < c.L.size(); ++r) {
            const double fr = c.FR[r], beta = FILLINGK(fr);
            add(CHARTKIND::LINE, beta - 0.012 * K, fr, beta + 0.012 * K, fr, ARROWCOLOR);
            add(CHARTKIND::LINE, beta, fr - 0.012 * C, beta, fr + 0.012 * C, ARROWCOLOR);
            add(CHARTKIND::LEFTTEXT, beta + 0.02 * K, fr - 0.035 * C, 0, 0, ARROWCOLOR,
                std::to_string(c.L[r]));
        }
    }

    // The operating frequency and the current mode's operating point.
    if (f > 0.0f && f <= C) {
        add(CHARTKIND::DOTTED, -K, f, K, f, BDCOL);
        add(CHARTKIND::LEFTTEXT, 1.02 * K, f - 0.015 * C, 0, 0, BDCOL, "f");
        const double x = PROPCONST(out.KC, f);
        add(CHARTKIND::LINE, x - 0.025 * K, f, x + 0.025 * K, f, BDCOL);
        add(CHARTKIND::LINE, x, f - 0.025 * C, x, f + 0.025 * C, BDCOL);
        std::vector<std::string> t;
        if (x > 0.0)
            t = {"vp = " + num4(PHASEVELOCITY(out.KC, f)) + " m/s",
                 "vg = " + num4(GROUPVELOCITY(out.KC, f)) + " m/s"};
        else
            t = {"cut off:", "alpha = " + num4(-x) + " Np/m"};
        size_t chars = 0;
        for (const std::string& l : t) chars = std::max(chars, l.size());
        const double w = TEXTWIDTH * span * static_cast<double>(chars);
        const double tx = x + 0.03 * K + w <= d.WX2 ? x + 0.03 * K : x - 0.03 * K - w;
        // Above the line of f when there is room under the ceiling, else below.
        const double ty = f + 0.13 * C <= C ? f + 0.09 * C : f - 0.06 * C;
        add(CHARTKIND::LEFTTEXT, tx, ty, 0, 0, BDCOL, t[0]);
        add(CHARTKIND::LEFTTEXT, tx, ty - 0.05 * C, 0, 0, BDCOL, t[1]);
    } else if (f > C) {
        add(CHARTKIND::LEFTTEXT, -1.27 * K, 1.17 * C, 0, 0, BDCOL, ABOVENOTE(f));
    }
    return out;
}

std::string DISPREADOUT(const DISPDESC& d, double x, double y) {
    if (!(y >= 0.0 && y <= d.CEILING && std::fabs(x) <= d.KMAX)) return {};
    std::string text = "f = " + CHARTFREQ(y) + "Hz, " + (x >= 0 ? "beta = " : "alpha = ") +
                       num4(std::fabs(x)) + (x >= 0 ? " rad/m" : " Np/m");
    const DISPCURVE* best = nullptr;
    double gap = 0.0;
    for (const DISPCURVE& c : d.CURVES) {
        const double g = std::fabs(PROPCONST(c.KC, y) - x);
        if (best == nullptr || g < gap) {
            best = &c;
            gap = g;
        }
    }
    if (best != nullptr) text += ": " + CURVENAME(*best);
    return text;
}

std::string DISPERSIONCSV(const DISPDESC& d, int rows) {
    struct Column {
        std::string name;
        double kc;
    };
    std::vector<Column> cols;
    for (const DISPCURVE& c : d.CURVES)
        for (const MODEROW& m : c.MODES) {
            const std::string name = GUIDEMODENAME(m);
            if (std::none_of(cols.begin(), cols.end(),
                             [&](const Column& k) { return k.name == name; }))
                cols.push_back({name, c.KC});
        }
    std::string out = "f_hz";
    for (const Column& c : cols) out += "," + c.name + " beta_rad_m," + c.name + " alpha_np_m";
    out += "\n";
    rows = std::max(rows, 2);
    for (int k = 0; k < rows; ++k) {
        const double f = d.CEILING * k / (rows - 1);
        out += csvnum(f);
        for (const Column& c : cols) {
            const double x = PROPCONST(c.kc, f);
            out += x >= 0.0 ? "," + csvnum(x) + "," : ",," + csvnum(-x);
        }
        out += "\n";
    }
    return out;
}
