// The mode list of a structure against cutoffs computed independently: the
// closed form of the rectangular guide and a table of Bessel roots for the
// circular one; the coaxial line's TEM mode; the record left as it was; one
// warning for a list whose roots all fail.
#include "model/modelist.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "base/runerror.h"
#include "model/freq.h"
#include "model_fixture.h"

namespace {

constexpr double kC0 = 2.99792458e8;
constexpr double kPi = 3.14159265358979323846;

class ModeListTest : public ModelTest {
protected:
    void Geometry(int kind, const char* kvt) {
        CTYPE = static_cast<uint8_t>(kind);
        KVT = kvt;
        SETDEFAULTS();
        CUTOFF();
    }
};

// Each row's frequency against the expected one for its name; the rows in
// ascending order; degenerate marks exactly where a neighbour agrees.
void ExpectRows(const std::vector<MODEROW>& rows, const std::map<std::string, double>& want,
                double tol) {
    ASSERT_EQ(rows.size(), want.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string name = MODESHORTNAME(rows[i]);
        SCOPED_TRACE("row " + std::to_string(i) + " " + name);
        const auto it = want.find(name);
        ASSERT_NE(it, want.end());
        EXPECT_NEAR(rows[i].fc, it->second, tol * it->second + 1e-3);
        if (i > 0) {
            EXPECT_LE(rows[i - 1].fc, rows[i].fc);
        }
        const auto close = [&](size_t k) {
            return k < rows.size() && std::fabs(rows[k].fc - rows[i].fc) <= 1e-6 * rows[i].fc;
        };
        EXPECT_EQ(rows[i].degenerate, (i > 0 && close(i - 1)) || close(i + 1));
    }
}

TEST_F(ModeListTest, RectangularGuideFollowsTheClosedForm) {
    Geometry(2, "WG");
    const double a = 0.01, b = 0.02;
    std::map<std::string, double> want;
    for (int m = 0; m <= 5; ++m)
        for (int n = 0; n <= 5; ++n) {
            const double fc = kC0 / 2.0 * std::sqrt((m / a) * (m / a) + (n / b) * (n / b));
            const std::string idx = std::to_string(m) + std::to_string(n);
            if (m + n > 0) want["TE" + idx] = fc;
            if (m > 0 && n > 0) want["TM" + idx] = fc;  // TM needs both indices
        }
    const auto rows = MODELIST();
    ExpectRows(rows, want, 1e-6);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(MODESHORTNAME(rows[0]), "TE01");
    // TE10 and TE02 share c/(2a) = c/b: both come next, marked degenerate.
    EXPECT_TRUE(rows[1].degenerate);
    const std::string second = MODESHORTNAME(rows[1]), third = MODESHORTNAME(rows[2]);
    EXPECT_TRUE((second == "TE10" && third == "TE02") || (second == "TE02" && third == "TE10"))
        << second << third;
    for (const auto& r : rows) {
        const std::string n = MODESHORTNAME(r);
        if (n == "TE11" || n == "TM11") {
            EXPECT_TRUE(r.degenerate) << n;
        }
        EXPECT_EQ(r.propagates, F > r.fc) << n;
        EXPECT_EQ(MODEREFUSAL(2, false, r.type, r.m, r.n, r.p, r.l), 0) << n;
    }
}

TEST_F(ModeListTest, RectangularCavityAddsTheHalfWavesAlongTheLength) {
    Geometry(2, "CV");
    const double a = 0.01, b = 0.02, c = 0.03;
    std::map<std::string, double> want;
    for (int m = 0; m <= 5; ++m)
        for (int n = 0; n <= 5; ++n)
            for (int l = 0; l <= 5; ++l) {
                const double f =
                    kC0 / 2.0 *
                    std::sqrt((m / a) * (m / a) + (n / b) * (n / b) + (l / c) * (l / c));
                const std::string idx = std::to_string(m) + std::to_string(n) + std::to_string(l);
                if (m + n > 0 && l >= 1) want["TE" + idx] = f;
                if (m > 0 && n > 0) want["TM" + idx] = f;
            }
    const auto rows = MODELIST();
    ExpectRows(rows, want, 1e-6);
    for (const auto& r : rows) EXPECT_FALSE(r.propagates);
}

// First roots of J_m (TM) and J'_m (TE), m = 0..2, to 7 digits.
struct Root {
    const char* name;
    double x;
};
const Root kBesselRoots[] = {
    {"TE11", 1.841184}, {"TM01", 2.404826}, {"TE21", 3.054237}, {"TM11", 3.831706},
    {"TE01", 3.831706}, {"TE31", 4.201189}, {"TM21", 5.135622}, {"TE41", 5.317553},
    {"TE12", 5.331443}, {"TM02", 5.520078},
};

TEST_F(ModeListTest, CircularGuideFollowsTheBesselRoots) {
    Geometry(3, "WG");
    const double a = 0.02;
    const auto rows = MODELIST();
    ASSERT_GE(rows.size(), std::size(kBesselRoots));
    for (size_t i = 0; i < std::size(kBesselRoots); ++i) {
        SCOPED_TRACE(i);
        const double fc = kBesselRoots[i].x * kC0 / (2 * kPi * a);
        EXPECT_NEAR(rows[i].fc, fc, 2e-6 * fc);
        // TM11 and TE01 share the root 3.8317: either order, both marked.
        if (i == 3 || i == 4) {
            EXPECT_TRUE(rows[i].degenerate);
            const std::string n = MODESHORTNAME(rows[i]);
            EXPECT_TRUE(n == "TM11" || n == "TE01") << n;
        } else {
            EXPECT_EQ(MODESHORTNAME(rows[i]), kBesselRoots[i].name);
            EXPECT_FALSE(rows[i].degenerate);
        }
    }
    // 6 orders by 5 roots, TE and TM.
    EXPECT_EQ(rows.size(), 60u);
}

TEST_F(ModeListTest, CoaxialLineBeginsWithTem) {
    Geometry(4, "WG");
    F = 1E9f;
    const auto rows = MODELIST();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].type, MTTEM);
    EXPECT_EQ(rows[0].fc, 0.0f);
    EXPECT_TRUE(rows[0].propagates);
    EXPECT_EQ(MODESHORTNAME(rows[0]), "TEM");
    EXPECT_EQ(MODEINDEXTEXTS(rows[0]), (std::vector<std::string>{"-", "-"}));
    EXPECT_EQ(
        std::count_if(rows.begin(), rows.end(), [](const MODEROW& r) { return r.type == MTTEM; }),
        1);
    EXPECT_FALSE(rows[1].propagates);  // 1 GHz is below every higher mode of a 0.5 / 2 cm line
    EXPECT_EQ(rows.size(), 61u);
}

TEST_F(ModeListTest, CoaxialCavityResonatesInTemAtHalfWaves) {
    Geometry(4, "CV");
    const auto rows = MODELIST();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(MODESHORTNAME(rows[0]), "TEM1");
    int tems = 0;
    for (const auto& r : rows)
        if (r.type == MTTEM) {
            ++tems;
            const double f = r.l * kC0 / (2 * 0.018);
            EXPECT_NEAR(r.fc, f, 1e-6 * f) << r.l;
            EXPECT_GE(r.l, 1);
        }
    EXPECT_EQ(tems, 5);
}

TEST_F(ModeListTest, NoTemWhereTheConductorsAreJoinedOrMissing) {
    for (int kind : {2, 3, 5, 6, 7, 8}) {
        Geometry(kind, "WG");
        for (const auto& r : MODELIST()) EXPECT_NE(r.type, MTTEM) << kind;
        EXPECT_EQ(MODEREFUSAL(kind, false, MTTEM, 0, 0, 0, 0), 2) << kind;
    }
}

TEST_F(ModeListTest, TheRecordIsLeftAsItWas) {
    Geometry(3, "CV");
    TEMODE = 2;
    TMMODE = 1;
    M = 2;
    NM = 1;
    LM = 3;
    CUTOFF();
    F = 1.234E10f;  // typed by the user
    const float fc = FC, xmn = XMN, sm = SM;
    const auto rows = MODELIST();
    EXPECT_FALSE(rows.empty());
    EXPECT_EQ(TEMODE, 2);
    EXPECT_EQ(TMMODE, 1);
    EXPECT_EQ(TEMMODE, 1);
    EXPECT_EQ(M, 2);
    EXPECT_EQ(NM, 1);
    EXPECT_EQ(LM, 3);
    EXPECT_EQ(F, 1.234E10f);
    EXPECT_EQ(FC, fc);
    EXPECT_EQ(XMN, xmn);
    EXPECT_EQ(SM, sm);
}

TEST_F(ModeListTest, RootFailuresWarnOnceForTheWholeList) {
    Geometry(4, "WG");
    BCM = ACM;  // no gap between the conductors: every cross-product search fails
    const int32_t before = MODELWARNCOUNT;
    const auto rows = MODELIST();
    EXPECT_EQ(warnings().size(), 1u);
    EXPECT_EQ(MODELWARNCOUNT, before + 1);
    ASSERT_FALSE(warnings().empty());
    EXPECT_EQ(warnings()[0][2], "Zero was not found");
    // One mode alone still warns as before.
    captured_warnings().clear();
    TEMODE = 2;
    TMMODE = 1;
    CUTOFF();
    EXPECT_EQ(warnings().size(), 1u);
}

TEST_F(ModeListTest, TemCutoffAndOperatingFrequency) {
    Geometry(4, "WG");
    SETMODETYPEFLAGS(MTTEM);
    F = 5E9f;
    CUTOFF();
    EXPECT_EQ(FC, 0.0f);
    EXPECT_EQ(F, 5E9f);  // any positive frequency stands
    EXPECT_EQ(XMN, 0.0f);
    // No frequency is made up for a guide that has none: such a record is
    // refused where the fields are derived.
    F = 0.0f;
    CUTOFF();
    EXPECT_EQ(F, 0.0f);
    EXPECT_THROW(DERIVEDQUANTITIES(), RunError);
    KVT = "CV";
    LM = 2;
    CUTOFF();
    const double f = 2 * kC0 / (2 * 0.018);
    EXPECT_NEAR(FC, f, 1e-6 * f);
    EXPECT_NEAR(F, 1.1 * f, 1e-6 * f);
}

}  // namespace
