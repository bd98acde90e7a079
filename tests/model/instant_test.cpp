// The fields of a new instant from the factors a sampler run keeps: equal to
// the mode evaluated point by point at that instant, for every kind, guide
// and cavity, TE, TM and TEM, every plane, all six stored components; bit
// for bit what a fresh sampling at that instant stores; and never taken
// from factors of other parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "directfield.h"
#include "model/fields.h"
#include "model/freq.h"
#include "model/hooks.h"
#include "model/modelist.h"
#include "model/problem.h"
#include "model/sampling.h"
#include "model_fixture.h"

namespace {

struct InstantCase {
    int kind;
    const char* kvt;
    int type;  // MTTE, MTTM or MTTEM
    int cut;   // 1 cross-section (x-y), 2 phi plane or y-z, 3 x-z
    bool filled;
};

std::string name_of(const InstantCase& c) {
    return "kind" + std::to_string(c.kind) + c.kvt +
           (c.type == MTTE   ? "TE"
            : c.type == MTTM ? "TM"
                             : "TEM") +
           "cut" + std::to_string(c.cut) + (c.filled ? "filled" : "");
}

// Everything the sampler leaves: the grids and the record's fields it writes.
struct Sampled {
    FieldGrid ex, ey, en, hx, hy, hn;
    InsideGrid paint;
    int16_t nx, ny;
    float dx, dy, xin, yin, ax, by, maxde, maxdh;
    bool operator==(const Sampled&) const = default;
};

Sampled sampled() {
    return Sampled{EX, EY, EN,  HX,  HY, HN, PAINTQUAD, NX,   NY,
                   DX, DY, XIN, YIN, AX, BY, MAXDE,     MAXDH};
}

// Bit for bit (== on floats would take -0 for 0).
bool samebits(const FieldGrid& a, const FieldGrid& b) {
    if (a.UBOUND1() != b.UBOUND1() || a.UBOUND2() != b.UBOUND2()) return false;
    for (int i = 0; i <= a.UBOUND1(); ++i)
        for (int j = 0; j <= a.UBOUND2(); ++j)
            if (std::signbit(a(i, j)) != std::signbit(b(i, j)) || !(a(i, j) == b(i, j)))
                return false;
    return true;
}

void expect_same(const Sampled& a, const Sampled& b, const std::string& what) {
    EXPECT_TRUE(a == b) << what;
    EXPECT_TRUE(samebits(a.ex, b.ex) && samebits(a.ey, b.ey) && samebits(a.en, b.en) &&
                samebits(a.hx, b.hx) && samebits(a.hy, b.hy) && samebits(a.hn, b.hn))
        << what;
}

class InstantTest : public ModelTest, public ::testing::WithParamInterface<InstantCase> {
protected:
    static void choose(const InstantCase& c) {
        CTYPE = static_cast<uint8_t>(c.kind);
        SETDEFAULTS();
        KVT = c.kvt;
        if (c.filled) {
            SETFILLING(2.25f, 1.5f);
            TAND = 1E-3f;
            SIGMA = 5.8E7f;
        }
        SETMODETYPEFLAGS(c.type);
        CUT1 = c.cut == 1 ? 2 : 1;
        CUT2 = c.cut == 2 ? 2 : 1;
        CUT3 = c.cut == 3 ? 2 : 1;
        NDIM = 40;
        CUTOFF();
        if (!(F > 0.0f)) F = 3E9f;  // the TEM guide has no cutoff to follow
    }
};

// Holds the three components at magnitude 1, as the samplers do next to a
// singular edge.
void held(double s[3]) {
    const double m = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    if (m > 1.0)
        for (int q = 0; q < 3; ++q) s[q] /= m;
}

// The six stored components of sample (i, j) evaluated at the instant
// OMEGAT, point by point (RECTFIELDS, CIRCFIELDS with the angle from atan2
// in 64 bits), divided by the divisors and held at the peak: EX, EY, EN,
// HX, HY, HN.
void direct(int kind, int cut, int i, int j, double out[6]) {
    MODECONST mc;
    SETUPMODE(mc);
    double se[3], sh[3];
    plane_fields(mc, kind == 2, cut, i, j, se, sh);
    for (int q = 0; q < 3; ++q) {
        se[q] /= MAXDE;
        sh[q] /= MAXDH;
    }
    held(se);
    held(sh);
    for (int q = 0; q < 3; ++q) {
        out[q] = se[q];
        out[3 + q] = sh[q];
    }
}

// At several instants after the first: the update runs no spatial pass,
// every inside sample of the six grids is the direct evaluation to 1E-6 of
// the peak (the grids are divided by it) and the outside ones are 0, and the
// grids and the record are what a fresh sampling at that instant leaves.
TEST_P(InstantTest, EveryInstantIsTheDirectEvaluationAndAFreshSampling) {
    const InstantCase& c = GetParam();
    choose(c);
    OMEGAT = 0.25f;
    CALCEH();
    int passes = FIELDPASSES;
    ASSERT_GE(passes, 1);
    const FieldGrid* grids[6] = {&EX, &EY, &EN, &HX, &HY, &HN};
    for (const float t : {0.0f, 0.1f, 0.5f, 0.77f, 1.0f, 1.3f, 1.5f, 1.95f}) {
        SCOPED_TRACE(testing::Message() << "omega t " << t);
        OMEGAT = t;
        ASSERT_TRUE(FACTORSCURRENT());
        CALCEH();
        EXPECT_EQ(FIELDPASSES, passes) << "the instant alone changed: the combine only";
        double worst = 0.0;
        int inside = 0;
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j) {
                if (PAINTQUAD(i, j) == 0) {
                    for (const FieldGrid* g : grids) ASSERT_EQ((*g)(i, j), 0.0f) << i << "," << j;
                    continue;
                }
                ASSERT_EQ(PAINTQUAD(i, j), -1);
                ++inside;
                double d[6];
                direct(c.kind, c.cut, i, j, d);
                for (int q = 0; q < 6; ++q)
                    worst = std::max(worst, std::fabs((*grids[q])(i, j) - d[q]));
            }
        EXPECT_GT(inside, NX * NY / 8);
        EXPECT_LT(worst, 1E-6);
        const Sampled combined = sampled();
        FORGETFACTORS();
        CALCEH();
        expect_same(combined, sampled(), "a fresh sampling at the same instant");
        passes = FIELDPASSES;
    }
    // Row and column 0 are not used and stay 0.
    for (const FieldGrid* g : grids) {
        for (int i = 0; i <= NX; ++i) EXPECT_EQ((*g)(i, 0), 0.0f);
        for (int j = 0; j <= NY; ++j) EXPECT_EQ((*g)(0, j), 0.0f);
    }
}

std::vector<InstantCase> instant_cases() {
    std::vector<InstantCase> out;
    for (int kind = 2; kind <= 8; ++kind)
        for (const char* kvt : {"WG", "CV"})
            for (int type : {MTTE, MTTM, MTTEM}) {
                if (type == MTTEM && !TEMEXISTS(kind)) continue;
                for (int cut = 1; cut <= (kind == 2 ? 3 : 2); ++cut)
                    out.push_back(InstantCase{kind, kvt, type, cut, false});
            }
    // A filling and lossy walls change the wave numbers and the impedances.
    out.push_back(InstantCase{2, "WG", MTTE, 3, true});
    out.push_back(InstantCase{3, "CV", MTTM, 2, true});
    out.push_back(InstantCase{6, "WG", MTTM, 1, true});
    return out;
}

INSTANTIATE_TEST_SUITE_P(AllKinds, InstantTest, ::testing::ValuesIn(instant_cases()),
                         [](const ::testing::TestParamInfo<InstantCase>& info) {
                             return name_of(info.param);
                         });

// Any input of the spatial pass changed after a run (each row alone, from
// the same start) makes the next CALCEH sample afresh: its grids are those
// of a fresh program's sampling of the new parameters, not a new instant of
// the old factors. A change of OMEGAT alone, or of the fields the sampler
// itself writes (as reading a data file sets the grid's shape), keeps them.
class InstantKeyTest : public ModelTest {};

TEST_F(InstantKeyTest, EveryInputOfTheSpatialPassInvalidatesTheFactors) {
    struct Change {
        const char* what;
        int kind;
        int cut;
        std::function<void()> apply;
        bool keeps;  // the kept factors stay current
    };
    const std::vector<Change> changes = {
        {"omega t", 3, 1, [] { OMEGAT = 1.1f; }, true},
        {"grid shape written by a data file", 2, 1, [] { NX = 7, DX = 1, XIN = 3, MAXDE = 9; },
         true},
        {"dimension a", 2, 1, [] { ACM = 1.5f; }, false},
        {"dimension b", 4, 1, [] { BCM = 2.5f; }, false},
        {"length c", 3, 2, [] { CCM = 4.0f; }, false},
        {"sector angle", 5, 1, [] { SPHI0D = 200.0f; }, false},
        {"cross-section position", 3, 1, [] { ZINCM = 0.75f; }, false},
        {"y-z plane position", 2, 2, [] { XINCM = 0.2f; }, false},
        {"x-z plane position", 2, 3, [] { YINCM = 0.2f; }, false},
        {"phi plane azimuth", 7, 2, [] { PHIPLANED = 100.0f; }, false},
        {"plane", 2, 1, [] { CUT1 = 1, CUT3 = 2; }, false},
        {"divisions", 6, 1, [] { NDIM = 41; }, false},
        {"frequency", 2, 3, [] { F *= 1.2f; }, false},
        {"index m", 2, 1, [] { ++M, CUTOFF(); }, false},
        {"index n", 3, 1, [] { ++NM, CUTOFF(); }, false},
        {"index p", 5, 1, [] { ++P, CUTOFF(); }, false},
        {"mode type", 4, 1, [] { SETMODETYPEFLAGS(MTTE), CUTOFF(); }, false},
        {"structure", 8, 1, [] { KVT = "CV", CUTOFF(); }, false},
        {"geometry", 3, 1, [] { CTYPE = 7, SETDEFAULTS(), CUTOFF(); }, false},
        {"filling", 2, 1, [] { SETFILLING(4.0f, 1.0f), CUTOFF(); }, false},
        {"loss tangent", 2, 1, [] { TAND = 1E-2f; }, false},
        {"walls", 2, 1, [] { SIGMA = 1E6f; }, false},
    };
    for (const Change& ch : changes) {
        SCOPED_TRACE(ch.what);
        RESETPARAMS();
        CTYPE = static_cast<uint8_t>(ch.kind);
        SETDEFAULTS();
        CUT1 = ch.cut == 1 ? 2 : 1;
        CUT2 = ch.cut == 2 ? 2 : 1;
        CUT3 = ch.cut == 3 ? 2 : 1;
        NDIM = 30;
        CUTOFF();
        CALCEH();
        const int passes = FIELDPASSES;
        ch.apply();
        EXPECT_EQ(FACTORSCURRENT(), ch.keeps);
        CALCEH();
        EXPECT_EQ(FIELDPASSES, passes + (ch.keeps ? 0 : 1));
        const Sampled got = sampled();
        FORGETFACTORS();
        CALCEH();
        expect_same(got, sampled(), "a fresh sampling of the changed parameters");
    }
}

}  // namespace
