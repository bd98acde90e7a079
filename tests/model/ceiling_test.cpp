// The chart's ceiling: every mode below it is listed and nothing above it,
// against an independent list made here: cutoffs from the closed form of the
// rectangle and from roots of J, J' and the cross products of J and Y found
// with the standard library's Bessel functions by a scan and bisection, for
// indices far beyond the limit, with the existence rules written out again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/freq.h"
#include "model/geometries.h"
#include "model/modelist.h"
#include "model_fixture.h"

namespace {

// Builds a reference list of modes for each case, derives the expected ceiling from it and
// compares both with what CHARTMODES returns. The helpers turn indices into cutoffs by finding
// roots, while the parameterised test fills the global parameters, runs CUTOFF before CHARTMODES
// and compares the two sets of keys in both directions. Shape, core and TEM flags still come from
// the program's geometry table. A short last test covers the rounding of the displayed ceiling.
constexpr double PI_ = 3.141592653589793;
constexpr double C0 = 2.997924574E8;  // the program's speed of light (vacuum filling)

// Derivatives by the recurrence that needs no negative order.
double dj(double nu, double x) {
    return nu / x * std::cyl_bessel_j(nu, x) - std::cyl_bessel_j(nu + 1.0, x);
}
double dy(double nu, double x) {
    return nu / x * std::cyl_neumann(nu, x) - std::cyl_neumann(nu + 1.0, x);
}

// The first `count` positive roots of g, by a scan of step h and bisection.
std::vector<double> roots(const std::function<double(double)>& g, int count, double h) {
    std::vector<double> out;
    double x0 = h, g0 = g(x0);
    // The scan starts at h, so a zero at the origin is not counted. It stops at x = 400 even with
    // fewer than count roots, and two roots within one step go unnoticed.
    while (static_cast<int>(out.size()) < count && x0 < 400.0) {
        const double x1 = x0 + h, g1 = g(x1);
        if ((g0 < 0) != (g1 < 0)) {
            double lo = x0, hi = x1;
            for (int k = 0; k < 60; ++k) {
                const double mid = 0.5 * (lo + hi);
                if ((g(mid) < 0) == (g0 < 0))
                    lo = mid;
                else
                    hi = mid;
            }
            out.push_back(0.5 * (lo + hi));
        }
        x0 = x1;
        g0 = g1;
    }
    return out;
}

using Key = std::tuple<int, int, int, int>;  // type, m or p, n, l (0 for a guide)

struct Mode {
    Key key;
    double fc;
    int top;  // the largest index in use
};

struct Case {
    const char* name;
    int kind;
    bool cavity;
    float a, b, c, sector, f;  // cm, cm, cm, degrees, Hz (0: 1.1 times the default mode's)
};

// Every mode with indices 0..N, independently of the program.
std::vector<Mode> independent(const Case& k, double sector, int N) {
    const GEOMETRY& g = GEOMETRYOF(k.kind);
    const double a = k.a / 100.0, b = k.b / 100.0, c = k.c / 100.0;
    std::vector<Mode> out;
    const int lmax = k.cavity ? N : 0;
    auto push = [&](int type, int first, int n, int l, double kc) {
        const double kz = k.cavity ? l * PI_ / c : 0.0;
        const double fc = std::sqrt(kc * kc + kz * kz) * C0 / (2 * PI_);
        out.push_back({{type, first, n, k.cavity ? l : 0}, fc, std::max({first, n, l})});
    };
    if (g.TEM) {
        // A TEM resonance needs a whole number of half wavelengths along the axis, from l = 1:
        // with c = 1.8 cm the first is C0 / 0.036 = 8.33 GHz. In a guide TEM has no cutoff and is
        // entered at 0.
        if (k.cavity)
            for (int l = 1; l <= lmax; ++l) out.push_back({{MTTEM, 0, 0, l}, l * C0 / (2 * c), l});
        else
            out.push_back({{MTTEM, 0, 0, 0}, 0.0, 0});
    }
    for (int type : {MTTE, MTTM}) {
        const bool te = type == MTTE;
        // A cavity's TE field varies as sin(l pi z / c) and vanishes for l = 0, while TM may have
        // l = 0. A guide has lmax = 0 and makes one pass.
        for (int l = (k.cavity && te) ? 1 : 0; l <= lmax; ++l) {
            if (g.RECTANGULAR()) {
                for (int m = te ? 0 : 1; m <= N; ++m)
                    for (int n = te ? 0 : 1; n <= N; ++n) {
                        if (m == 0 && n == 0) continue;
                        push(type, m, n, l, std::hypot(m * PI_ / a, n * PI_ / b));
                    }
                continue;
            }
            // With USESP, q is p and TM varies as sin(nu phi), so p = 0 would leave no field; TE
            // keeps it. Otherwise q is m and starts at 0 for both.
            for (int q = (!g.USESP() || te) ? 0 : 1; q <= N; ++q) {
                // The order can be fractional: p = 1 in a sector of 245 degrees gives nu = 0.735.
                const double nu = g.USESP() ? 180.0 * q / sector : q;
                std::function<double(double)> f;
                double r = a;
                if (!g.CORED) {
                    f = te ? std::function<double(double)>([nu](double x) { return dj(nu, x); })
                           : [nu](double x) { return std::cyl_bessel_j(nu, x); };
                } else {
                    r = b;
                    // The unknown x is kc times the outer radius b, so x / ratio is kc a at the
                    // core; a = 0.5 and b = 2 give a ratio of 4. That is why r becomes b here.
                    const double ratio = b / a;
                    if (te)
                        f = [=](double x) {
                            return dj(nu, x / ratio) * dy(nu, x) - dj(nu, x) * dy(nu, x / ratio);
                        };
                    else
                        f = [=](double x) {
                            return std::cyl_bessel_j(nu, x / ratio) * std::cyl_neumann(nu, x) -
                                   std::cyl_bessel_j(nu, x) * std::cyl_neumann(nu, x / ratio);
                        };
                }
                const std::vector<double> x = roots(f, N, 0.004);
                for (int n = 1; n <= N && n <= static_cast<int>(x.size()); ++n)
                    push(type, q, n, l, x[static_cast<size_t>(n - 1)] / r);
            }
        }
    }
    return out;
}

class Ceiling : public ModelTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Ceiling, EveryModeBelowItIsListedAndNothingAbove) {
    const Case& k = GetParam();
    CTYPE = static_cast<uint8_t>(k.kind);
    KVT = k.cavity ? "CV" : "WG";
    // The defaults depend on CTYPE and overwrite dimensions, so the kind is set before this call
    // and the case's sizes after it.
    SETDEFAULTS();
    ACM = k.a;
    BCM = k.b;
    CCM = k.c;
    if (k.sector > 0) SPHI0D = k.sector;
    CUTOFF();
    // Set after CUTOFF, which leaves F at the default that the cases with f = 0 rely on.
    if (k.f > 0) F = k.f;
    const MODESPECTRUM s = CHARTMODES();

    // SPHI0D is passed instead of k.sector, which is 0 where the default angle stays and would be
    // a zero divisor in nu. Indices up to 7 reach past the 6 that decides beyond.
    const std::vector<Mode> all = independent(k, SPHI0D, 7);
    double lowest = 0, beyond = 0;
    for (const Mode& m : all) {
        // A guide's TEM mode has fc = 0 and must not become the lowest cutoff; 0 also means not
        // yet set.
        if (m.fc > 0 && (lowest == 0 || m.fc < lowest)) lowest = m.fc;
        if (m.top >= 6 && (beyond == 0 || m.fc < beyond)) beyond = m.fc;
    }
    // For WR90 at 10 GHz, TE10 cuts off at 6.557 GHz, so 3 * lowest = 19.67 GHz beats 1.2 F = 12
    // GHz. At 60 GHz, 1.2 F is 72 GHz, but TE60 caps the ceiling at 39.34 GHz and F lies above it.
    const double ceiling = std::min(std::max(3 * lowest, 1.2 * F), beyond);
    EXPECT_NEAR(s.CEILING, ceiling, 2e-6 * ceiling);
    EXPECT_EQ(s.FABOVE, F > ceiling);

    // Modes within the rounding of the ceiling may fall on either side.
    const auto near = [&](double fc) { return std::fabs(fc - ceiling) <= 4e-6 * ceiling; };
    std::set<Key> want, got;
    for (const Mode& m : all)
        if (m.fc < ceiling && !near(m.fc)) {
            want.insert(m.key);
            EXPECT_LE(m.top, MODEINDEXLIMIT) << "a mode below the ceiling beyond the limit";
        }
    const bool usesp = GEOMETRYOF(k.kind).USESP();
    for (const MODEROW& r : s.ROWS) {
        EXPECT_LT(r.fc, s.CEILING);
        const Key key{r.type,
                      r.type == MTTEM ? 0
                      : usesp         ? r.p
                                      : r.m,
                      r.type == MTTEM ? 0 : r.n, k.cavity ? r.l : 0};
        if (!near(r.fc)) got.insert(key);
        // The listed frequency is the independent one.
        const auto it =
            std::find_if(all.begin(), all.end(), [&](const Mode& m) { return m.key == key; });
        ASSERT_NE(it, all.end());
        // Using at least lowest keeps the tolerance above zero for a guide's TEM row, whose cutoff
        // is 0.
        EXPECT_NEAR(r.fc, it->fc, 2e-6 * std::max(it->fc, lowest));
    }
    for (const Key& w : want)
        EXPECT_TRUE(got.count(w)) << "missing type " << std::get<0>(w) << " " << std::get<1>(w)
                                  << std::get<2>(w) << std::get<3>(w);
    for (const Key& w : got)
        EXPECT_TRUE(want.count(w)) << "above the ceiling: type " << std::get<0>(w) << " "
                                   << std::get<1>(w) << std::get<2>(w) << std::get<3>(w);
    EXPECT_FALSE(s.ROWS.empty());
}

// The near-degenerate rectangle has TE01 at 14.975 GHz and TE20 at 14.990 GHz, 0.1 % apart, so
// merging close cutoffs would lose a mode.
const Case CASES[] = {
    {"wr90_10GHz", 2, false, 2.286f, 1.016f, 3, 0, 10E9f},
    {"wr90_at_60GHz_modes_of_index_6", 2, false, 2.286f, 1.016f, 3, 0, 60E9f},
    {"rect_near_degenerate_pair", 2, false, 2.0f, 1.001f, 3, 0, 0},
    {"rect_cavity", 2, true, 2.286f, 1.016f, 3, 0, 0},
    {"circular_1cm_40GHz", 3, false, 1, 0, 3, 0, 40E9f},
    {"circular_cavity", 3, true, 2, 0, 3, 0, 0},
    {"coaxial", 4, false, 0.5f, 2, 1.8f, 0, 0},
    {"coaxial_high_f", 4, false, 0.5f, 2, 1.8f, 0, 30E9f},
    {"coaxial_cavity_tem", 4, true, 0.5f, 2, 1.8f, 0, 0},
    {"coaxial_cavity_long", 4, true, 0.5f, 1.5f, 6, 0, 0},
    {"sectoral_245", 5, false, 2, 0, 2, 245, 0},
    {"sectoral_wide_330", 5, false, 2, 0, 2, 330, 30E9f},
    {"sectoral_cavity", 5, true, 2, 0, 2, 60, 0},
    {"sectoral_core", 6, false, 0.5f, 2, 3, 120, 0},
    {"sectoral_core_cavity", 6, true, 0.5f, 2, 3, 120, 0},
    {"baffle", 7, false, 1, 0, 3, 0, 0},
    {"baffle_cavity", 7, true, 1, 0, 3, 0, 0},
    {"coaxial_baffle", 8, false, 0.5f, 2, 3, 0, 0},
    {"coaxial_baffle_cavity", 8, true, 0.5f, 2, 3, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(EveryGeometry, Ceiling, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // and they must be unique within the suite.
                             return std::string(i.param.name);
                         });

TEST(CeilingText, RoundedDownToThreeDigits) {
    EXPECT_LE(CEILINGSHOWN(19.6714E9f), 19.6714E9f);
    EXPECT_FLOAT_EQ(CEILINGSHOWN(19.6714E9f), 19.6E9f);
    // Rounding to the nearest would show 35.8, a value above the ceiling.
    EXPECT_FLOAT_EQ(CEILINGSHOWN(35.7999E9f), 35.7E9f);
    EXPECT_LE(CEILINGSHOWN(1.0E9f), 1.0E9f);
    EXPECT_EQ(CEILINGSHOWN(0.0f), 0.0f);
}

}  // namespace
