// Dispersion: the curves against beta = sqrt(k^2 - kc^2) and alpha =
// sqrt(kc^2 - k^2) with the wave number of the filling written out here,
// vg vp = 1 / (mu eps) of the hollow guides with vg from a numerical
// derivative of the curve, and the cavity's points against the closed-form
// resonances of the rectangular cavity.
#include "model/dispersion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "model/freq.h"
#include "model/modelist.h"
#include "model_fixture.h"
#include "plotgeom/dispersionlines.h"

namespace {

// Sets the global parameters for one guide or cavity, lets CHARTMODES list the modes and
// DISPERSIONCURVES gather them into curves, and compares the results with values computed here.
// The checks rest on the signed number from PROPCONST: beta above cutoff, minus alpha below it.
// Filling and current mode are global too, so each test sets up its structure before asking for
// curves or velocities. The last test reads the values back from CSV text.
constexpr double PI_ = 3.141592653589793;
constexpr double C0 = 2.997924574E8;

class Dispersion : public ModelTest {
protected:
    // The order matters: SETDEFAULTS would overwrite the sizes, and CUTOFF needs size, filling and
    // mode in place before F is set by hand. A call without arguments restores the empty filling.
    void wr90(float epsr = 1.0f, float mur = 1.0f) {
        CTYPE = 2;
        KVT = "WG";
        SETDEFAULTS();
        ACM = 2.286f;
        BCM = 1.016f;
        SETFILLING(epsr, mur);
        SETMODETYPEFLAGS(MTTE);
        M = 1;
        NM = 0;
        CUTOFF();
        F = 10E9f;
    }
};

TEST_F(Dispersion, CurvesFollowTheClosedFormWithTheFilling) {
    for (const float epsr : {1.0f, 2.25f}) {
        SCOPED_TRACE(epsr);
        wr90(epsr, 1.0f);
        const double v = C0 / std::sqrt(epsr);
        const std::vector<DISPCURVE> curves = DISPERSIONCURVES(CHARTMODES());
        ASSERT_FALSE(curves.empty());
        for (const DISPCURVE& c : curves) {
            // Modes on one curve share kc, so the first can stand for the rest.
            const MODEROW& m = c.MODES.front();
            const double kc = PI_ * std::hypot(m.m / 0.02286, m.n / 0.01016);
            EXPECT_NEAR(c.KC, kc, 2e-6 * kc) << CURVENAME(c);
            // The list straddles cutoff: at 5 GHz TE10 is cut off in the empty guide (6.56 GHz),
            // where k = 104.8 and kc = 137.4 give -88.9, but propagates with epsr = 2.25 (4.37
            // GHz).
            for (double f : {1E9, 5E9, 9.9E9, 12E9, 30E9}) {
                const double k = 2 * PI_ * f / v;
                const double want =
                    k >= kc ? std::sqrt(k * k - kc * kc) : -std::sqrt(kc * kc - k * k);
                EXPECT_NEAR(PROPCONST(c.KC, f), want, 1e-5 * kc) << CURVENAME(c) << " " << f;
            }
            // The curve meets the axis at the cutoff of its filled guide.
            EXPECT_NEAR(CURVEFREQ(c.KC, 0.0), kc * v / (2 * PI_), 1e-5 * kc * v);
        }
    }
}

TEST_F(Dispersion, GroupTimesPhaseVelocityIsOneOverMuEps) {
    for (const float epsr : {1.0f, 4.0f}) {
        wr90(epsr, 1.0f);
        const double kc = CURRENTKC();
        // Taken from the program's own constants, so their rounding does not disturb the 1e-9
        // tolerance on the product.
        const double mueps = static_cast<double>(MU) * static_cast<double>(EPS);
        for (double f : {7E9, 10E9, 18E9}) {
            SCOPED_TRACE(f);
            if (!(PROPCONST(kc, f) > 0)) continue;
            const double vp = PHASEVELOCITY(kc, f), vg = GROUPVELOCITY(kc, f);
            EXPECT_NEAR(vp * vg * mueps, 1.0, 1e-9);
            // vg = d omega / d beta, by a central difference along the curve.
            const double b = PROPCONST(kc, f), h = 1e-4 * b;
            const double dw = 2 * PI_ * (CURVEFREQ(kc, b + h) - CURVEFREQ(kc, b - h));
            EXPECT_NEAR(vg, dw / (2 * h), 1e-6 * vg);
            EXPECT_LT(vg, 1.0 / std::sqrt(mueps));
            EXPECT_GT(vp, 1.0 / std::sqrt(mueps));
        }
    }
    // Below cutoff neither velocity is defined.
    wr90();
    EXPECT_EQ(PHASEVELOCITY(CURRENTKC(), 5E9), 0.0);
    EXPECT_EQ(GROUPVELOCITY(CURRENTKC(), 5E9), 0.0);
}

TEST_F(Dispersion, DegenerateModesShareOneCurveAndOneName) {
    wr90();
    const std::vector<DISPCURVE> curves = DISPERSIONCURVES(CHARTMODES());
    std::set<std::string> names;
    for (const DISPCURVE& c : curves) names.insert(CURVENAME(c));
    // The ceiling is three times TE10's cutoff, 19.67 GHz. TE11 and TM11 share 16.15 GHz and one
    // name; TE30 falls on the ceiling itself and TE21 at 19.74 GHz is above it, so neither is
    // listed.
    EXPECT_EQ(names, (std::set<std::string>{"TE10", "TE20", "TE01", "TE11, TM11"}));
}

TEST_F(Dispersion, CavityResonancesLieOnTheirGuideCurves) {
    CTYPE = 2;
    KVT = "CV";
    SETDEFAULTS();
    ACM = 2.286f;
    BCM = 1.016f;
    CCM = 3.0f;
    CUTOFF();
    const MODESPECTRUM s = CHARTMODES();
    const std::vector<DISPCURVE> curves = DISPERSIONCURVES(s);
    size_t points = 0;
    for (const DISPCURVE& c : curves) {
        ASSERT_EQ(c.L.size(), c.FR.size());
        const MODEROW& m = c.MODES.front();
        for (size_t k = 0; k < c.L.size(); ++k) {
            // TM modes can have l = 0, where beta is zero, so the tolerance on beta below scales
            // with l + 1 to stay above zero.
            const int l = c.L[k];
            const double closed = C0 / 2 *
                                  std::sqrt(std::pow(m.m / 0.02286, 2) +
                                            std::pow(m.n / 0.01016, 2) + std::pow(l / 0.03, 2));
            EXPECT_NEAR(c.FR[k], closed, 2e-6 * closed) << CURVENAME(c) << " l=" << l;
            // beta = l pi / c at the resonance.
            EXPECT_NEAR(PROPCONST(c.KC, c.FR[k]), l * PI_ / 0.03, 1e-4 * (l + 1) * PI_ / 0.03)
                << CURVENAME(c) << " l=" << l;
            // TE111 and TM111 resonate at one frequency but count as two points, as the total
            // below requires.
            ++points;
        }
    }
    EXPECT_EQ(points, s.ROWS.size()) << "every resonance of the chart is a point";
}

TEST_F(Dispersion, CsvHoldsBetaOrAlphaOfEveryModeForEveryFrequency) {
    wr90();
    const DISPDESC d = DISPERSIONLINES(CHARTMODES(), F);
    const std::string csv = DISPERSIONCSV(d, 11);
    std::vector<std::string> lines;
    size_t a = 0;
    for (size_t b; (b = csv.find('\n', a)) != std::string::npos; a = b + 1)
        lines.push_back(csv.substr(a, b - a));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0].rfind("f_hz,TE10 beta_rad_m,TE10 alpha_np_m,", 0), 0u) << lines[0];
    for (size_t r = 1; r < lines.size(); ++r) {
        std::vector<std::string> cells;
        std::string cell;
        // The added comma closes the last cell. Empty cells are kept, since a blank beta or alpha
        // must still hold its column.
        for (char ch : lines[r] + ",") {
            if (ch == ',') {
                cells.push_back(cell);
                cell.clear();
            } else {
                cell += ch;
            }
        }
        ASSERT_EQ(cells.size(), 1 + 2 * 5u) << lines[r];  // TE10 TE20 TE01 TE11 TM11
        const double f = std::stod(cells[0]);
        // The eleven rows run from 0 to the ceiling in steps of 1.967 GHz, so TE10 has alpha in
        // the first four, up to 5.90 GHz, and beta from the fifth, at 7.87 GHz.
        EXPECT_NEAR(f, d.CEILING * (r - 1) / 10, 1e-6 * d.CEILING);
        const double kc = PI_ / 0.02286, k = 2 * PI_ * f / C0;
        // Exactly one of beta and alpha for TE10.
        EXPECT_NE(cells[1].empty(), cells[2].empty()) << lines[r];
        if (k > kc)
            EXPECT_NEAR(std::stod(cells[1]), std::sqrt(k * k - kc * kc), 1e-4 * kc);
        else
            EXPECT_NEAR(std::stod(cells[2]), std::sqrt(kc * kc - k * k), 1e-4 * kc);
    }
}

}  // namespace
