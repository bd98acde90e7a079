// Defaults, cutoff and resonant frequencies, derived quantities and the
// engineering notation of frequencies.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/runerror.h"
#include "model/freq.h"
#include "model_fixture.h"

namespace {

// The model keeps its parameters and results in globals, so each test leans on the base fixture's
// SetUp to reset them and to start with an empty warning list.
class CutoffTest : public ModelTest {};

// ---- Reference table ----------------------------------------------------

struct RefCase {
    // The value given to CTYPE, which selects the geometry; 4, 6 and 8 are the kinds with a core.
    int kind;
    std::string kvt, mode;
    int m, p, n, l;
    // Lengths are in centimetres, sphi0d in degrees with 0 standing for the full circle, and fc in
    // hertz; nu and root are the expected Bessel order and XMN.
    double a, b, c, sphi0d, nu, root, fc;
    int line;
};

// An empty cell reads as 0, but text that is not a number makes std::stod throw and so fails the
// test.
double num(const std::string& s) {
    return s.empty() ? 0.0 : std::stod(s);
}

std::vector<RefCase> load_cases() {
    // The reference table is kept with the tests (tests/data), so a bare
    // clone runs it.
    std::ifstream in(std::string(MODALIS_SOURCE_DIR) + "/tests/data/cutoff_cases.csv");
    // If the table cannot be opened, the reads below fail and the result stays empty; the size
    // check in ReferenceTable turns that into a failure.
    std::vector<RefCase> out;
    std::string line;
    std::getline(in, line);  // header
    int ln = 1;
    while (std::getline(in, line)) {
        ++ln;
        if (line.empty()) continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        // Splitting yields no cell after a final comma, so a row whose last columns are empty
        // comes out short and is padded to 14 cells to keep f[13] valid.
        std::string cell;
        while (std::getline(ss, cell, ',')) f.push_back(cell);
        while (f.size() < 14) f.emplace_back();
        // The kind goes straight to std::stoi, so a row without one throws instead of passing as
        // kind 0.
        out.push_back(RefCase{std::stoi(f[0]), f[1], f[2], (int)num(f[3]), (int)num(f[4]),
                              (int)num(f[5]), (int)num(f[6]), num(f[7]), num(f[8]), num(f[9]),
                              num(f[10]), num(f[11]), num(f[12]), num(f[13]), ln});
    }
    return out;
}

// Relative tolerance of each finder (its documented accuracy with margin) and
// of the rectangular closed form; frequencies are computed in 32-bit floats.
double root_tolerance(const RefCase& c) {
    if (c.kind == 2) return 1e-6;
    // Cored kinds take their roots from cross products of J and Y, so their TM modes must not fall
    // under the looser J tolerance below.
    const bool cored = (c.kind == 4 || c.kind == 6 || c.kind == 8);
    if (!cored && c.mode == "TM") return 6e-4;  // zeros of J
    return 2e-4;                                // zeros of J', of the cross products
}

TEST_F(CutoffTest, ReferenceTable) {
    const auto cases = load_cases();
    ASSERT_GT(cases.size(), 400u);
    int worst_line = 0;
    double worst = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        // Without a reset for each row, values computed for the previous one could carry over.
        RESETPARAMS();
        CTYPE = static_cast<uint8_t>(c.kind);
        KVT = c.kvt;
        // In these flags 2 means selected and 1 means not selected.
        TEMODE = c.mode == "TE" ? 2 : 1;
        TMMODE = c.mode == "TM" ? 2 : 1;
        M = static_cast<int16_t>(c.m);
        P = static_cast<int16_t>(c.p);
        NM = static_cast<int16_t>(c.n);
        LM = static_cast<int16_t>(c.l);
        ACM = static_cast<float>(c.a);
        BCM = static_cast<float>(c.b);
        CCM = static_cast<float>(c.c);
        // Sector orders are 180 * P / SPHI0D, so a blank angle must become 360 rather than reach
        // the model as 0.
        SPHI0D = c.sphi0d > 0 ? static_cast<float>(c.sphi0d) : 360.0f;
        CUTOFF();
        const double tol = root_tolerance(c);
        if (c.kind != 2) {
            // CUTOFF leaves the order in XM for the cored kinds and in SM for the others.
            const double nu = (c.kind == 4 || c.kind == 6 || c.kind == 8) ? XM : SM;
            // The floor of 1 makes the tolerance absolute for small orders; a purely relative one
            // would be zero for order 0.
            EXPECT_NEAR(nu, c.nu, 1e-6 * std::max(1.0, c.nu));
            EXPECT_NEAR(XMN, c.root, tol * c.root);
            const double e = std::fabs(XMN - c.root) / c.root;
            if (e > worst) {
                worst = e;
                worst_line = c.line;
            }
        }
        // The cutoff is proportional to the root, so the same relative tolerance serves both.
        EXPECT_NEAR(FC, c.fc, tol * c.fc);
        EXPECT_FLOAT_EQ(F, 1.1f * FC);
    }
    // The list gathers over the whole loop, so one warning from any row fails here.
    EXPECT_TRUE(warnings().empty());
    // Every root is far better than its finder's tolerance.
    EXPECT_LT(worst, 2e-6) << "worst root on line " << worst_line;
}

// ---- Defaults -----------------------------------------------------------

TEST_F(CutoffTest, DefaultsByKind) {
    struct Row {
        int kind;
        float acm, bcm, ccm, zincm, phiplaned, sphi0d;
        int cut1, cut2;
    };
    const Row rows[] = {
        {2, 1, 2, 3, 1.5f, 60, 360, 1, 1},       {3, 2, 0, 3, 2, 60, 360, 2, 1},
        {4, 0.5f, 2, 1.8f, 0.5f, 30, 360, 2, 1}, {5, 2, 7, 2, 0.5f, 75, 245, 2, 1},
        {6, 0.5f, 2, 3, 2, 30, 120, 1, 2},       {7, 1, 7, 3, 1.5f, 120, 360, 2, 1},
        {8, 0.5f, 2, 3, 2, 120, 360, 1, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.kind);
        RESETPARAMS();
        // These starting values differ from the defaults expected below, so a field that
        // SETDEFAULTS forgets to write, or wrongly overwrites, shows up.
        M = 4;
        P = 3;
        BCM = 7;
        CUT3 = 1;
        NDIM = 13;
        SKIPXPTS = 2;
        TEMODE = 2;
        TMMODE = 1;
        CTYPE = static_cast<uint8_t>(r.kind);
        SETDEFAULTS();
        EXPECT_EQ(NDIM, 60);
        EXPECT_EQ(SKIPXPTS, 5);
        EXPECT_EQ(SKIPYPTS, 5);
        EXPECT_EQ(TMMODE, 2);
        EXPECT_EQ(TEMODE, 1);
        EXPECT_EQ(NM, 2);
        EXPECT_EQ(LM, 1);
        EXPECT_FLOAT_EQ(ACM, r.acm);
        EXPECT_FLOAT_EQ(BCM, r.bcm);  // 7 for kinds 5 and 7: left unchanged
        EXPECT_FLOAT_EQ(CCM, r.ccm);
        EXPECT_FLOAT_EQ(ZINCM, r.zincm);
        EXPECT_FLOAT_EQ(PHIPLANED, r.phiplaned);
        EXPECT_FLOAT_EQ(SPHI0D, r.sphi0d);
        EXPECT_EQ(CUT1, r.cut1);
        EXPECT_EQ(CUT2, r.cut2);
        // Kinds 1 to 4 set M and keep P; kinds 5 to 8 set P and keep M.
        EXPECT_EQ(M, r.kind <= 4 ? 1 : 4);
        EXPECT_EQ(P, r.kind <= 4 ? 3 : 1);
        EXPECT_EQ(CUT3, r.kind <= 2 ? 2 : 1);
    }
}

TEST_F(CutoffTest, StartupConstants) {
    // Wrong values go in first, so the checks pass only if INITCONSTANTS really writes these
    // fields.
    PI = 0;
    SQEU = 0;
    OMEGAT = 1;
    SPHI0D = 90;
    INITCONSTANTS();
    EXPECT_FLOAT_EQ(PI, 3.14159265f);
    EXPECT_FLOAT_EQ(DTR * RTD, 1.0f);
    EXPECT_FLOAT_EQ(ETA0, 376.7303f);
    EXPECT_NEAR(1.0 / SQEU, 2.99792e8, 1e4);
    EXPECT_FLOAT_EQ(MU, U0);
    EXPECT_FLOAT_EQ(OMEGAT, 0.25f);
    EXPECT_FLOAT_EQ(SPHI0D, 360.0f);
}

// ---- Cutoff ---------------------------------------------------------------

TEST_F(CutoffTest, DefaultRectangularAndCircularGuides) {
    CTYPE = 2;
    SETDEFAULTS();
    CUTOFF();
    // With a = 1 cm, b = 2 cm and indices 1 and 2, both transverse constants are 314.16 per metre,
    // and 314.16 * sqrt(2) = 444.29.
    EXPECT_NEAR(BETAC, 444.29, 0.01);
    EXPECT_NEAR(FC, 21.20e9, 0.005e9);
    EXPECT_NEAR(F, 23.32e9, 0.005e9);
    EXPECT_NEAR(LAMBDAC, 2 * 3.14159265 / 444.29, 1e-6);

    CTYPE = 3;
    SETDEFAULTS();
    CUTOFF();
    // This is the second root of J1, for the default TM mode with M = 1 and NM = 2; a radius of 2
    // cm then gives about 16.7 GHz.
    EXPECT_NEAR(XMN, 7.0155867, 1e-5);
    EXPECT_NEAR(FC, 16.7e9, 0.05e9);

    CTYPE = 5;
    SETDEFAULTS();
    CUTOFF();
    // The default sector is 245 degrees with P = 1, so the order is 180 / 245 = 0.7347.
    EXPECT_NEAR(SM, 0.7347, 1e-4);
}

TEST_F(CutoffTest, ParallelPlatesKeepTheirFrequency) {
    CTYPE = 1;
    SETDEFAULTS();
    // Parallel plates take FC as an input: CUTOFF leaves it alone and only derives F as 1.1 times
    // it.
    FC = 5e9f;
    CUTOFF();
    EXPECT_FLOAT_EQ(FC, 5e9f);
    EXPECT_FLOAT_EQ(F, 5.5e9f);
}

TEST_F(CutoffTest, DerivedQuantities) {
    CTYPE = 2;
    SETDEFAULTS();
    // CUTOFF must run first, because DERIVEDQUANTITIES works from the F it sets.
    CUTOFF();
    DERIVEDQUANTITIES();
    EXPECT_FLOAT_EQ(OMEGA, F * 2 * PI);
    EXPECT_FLOAT_EQ(WUEPS, MU * OMEGA * EPS);
    EXPECT_FLOAT_EQ(LAMBDA, LIGHTSPEED / F);
    // Guide wavelength of a mode at 1.1 times cutoff: lambda / sqrt(1 - 1/1.21).
    EXPECT_NEAR(LAMBDAG / LAMBDA, 1.0 / std::sqrt(1.0 - 1.0 / 1.21), 1e-5);
    EXPECT_NEAR(BETAZ, BETA, 1e-3 * BETA);
    EXPECT_FLOAT_EQ(BETA2, BETA * BETA);
}

TEST_F(CutoffTest, WaveguideBelowCutoffIsRefused) {
    CTYPE = 3;
    SETDEFAULTS();
    CUTOFF();
    // Cutoff itself is refused too: there 1 - (FC / F)^2 is zero and the guide wavelength has no
    // finite value.
    for (float f : {FC, 0.5f * FC, 0.0f}) {
        F = f;
        try {
            DERIVEDQUANTITIES();
            ADD_FAILURE() << "no error at F = " << f;
        } catch (const RunError& e) {
            EXPECT_EQ(e.code(), rterr::ILLEGAL_FUNCTION_CALL);
        }
    }
    // A cavity has fields at any positive frequency.
    KVT = "CV";
    // The half waves along the length now count towards FC, so it must be computed again before F
    // is set relative to it.
    CUTOFF();
    F = 0.9f * FC;
    EXPECT_NO_THROW(DERIVEDQUANTITIES());
    EXPECT_EQ(LAMBDAG, 0.0f);
}

// ---- Engineering notation -------------------------------------------------

TEST_F(CutoffTest, GetUnitsRows) {
    struct Row {
        float v;
        const char* text;
        const char* units;
    };
    // The bounds are strict: 1000 stays unscaled while 1001 becomes 1.001 k, and 1 reads as 100 c
    // while 2 stays plain. A leading space holds the place of the sign.
    const Row rows[] = {
        {1.5e10f, " 15 G", " G"},  {2.5e13f, " 25 T", " T"}, {21.19853e9f, " 21.19853 G", " G"},
        {3.3e6f, " 3.3 M", " M"},  {1000.0f, " 1000 ", " "}, {1001.0f, " 1.001 k", " k"},
        {1.0e9f, " 1000 M", " M"}, {2.0f, " 2 ", " "},       {0.5f, " 50 c", " c"},
        {0.05f, " 5 c", " c"},     {1.0f, " 100 c", " c"},   {0.005f, " 5 m", " m"},
        {5e-6f, " 5 u", " u"},     {3e-9f, " 3 p", " p"},    {0.0f, " 0 p", " p"},
        {-2.0f, "-2E+09 p", " p"},
    };
    for (const auto& r : rows) {
        std::string text;
        // The prefix comes back in the global UNITS as well as in the text, so it is checked
        // before the next call replaces it.
        GETUNITS(text, r.v);
        EXPECT_EQ(text, r.text) << r.v;
        EXPECT_EQ(UNITS, r.units) << r.v;
    }
}

}  // namespace
