// The parameter legend: number texts and the line description that both the
// screen and the paper versions draw.
#include <gtest/gtest.h>

#include <sstream>

#include "model/freq.h"
#include "model/problem.h"
#include "plotgeom/legendlines.h"
#include "records/paramfields.h"

namespace {

// The results read as the last w characters of the number written with a place for its sign in
// front. So 123 at width 2 keeps only "23", and 7 at width 5 stays " 7" and is not padded further.
TEST(LegendNumbers, IntegerKeepsItsSignPosition) {
    struct Case {
        int16_t n, w;
        const char* want;
    } cases[] = {{3, 2, " 3"},  {12, 2, "12"},  {0, 2, " 0"},
                 {-4, 2, "-4"}, {123, 2, "23"}, {7, 5, " 7"}};
    for (const auto& c : cases) EXPECT_EQ(ISTR(c.n, c.w), c.want) << c.n << "," << c.w;
}

// Metres start at 10^1.5 cm and millimetres lie below 10^-0.5 cm: 31.7 cm becomes .317 m while
// 31.5 cm stays, and 0.31 cm becomes 3.1 mm while 0.32 cm stays. Zero is the exception below the
// lower limit and is written in centimetres.
TEST(LegendNumbers, LengthsSwitchUnitsAtHalfDecades) {
    struct Case {
        float cm;
        const char* want;  // as shown, with the "m" the caller appends
    } cases[] = {
        {50.0f, ".5 m"}, {100.0f, "1 m"},  {31.7f, ".317 m"},      {31.5f, "31.5 cm"},
        {5.0f, "5 cm"},  {1.0f, "1 cm"},   {0.32f, ".32 cm"},      {0.31f, "3.1 mm"},
        {0.2f, "2 mm"},  {0.01f, ".1 mm"}, {2.54321f, "2.543 cm"}, {0.0f, "0 cm"},
    };
    // RSTR ends its text with a space and the unit's prefix: "c", "m", or nothing for metres. That
    // is why one appended "m" completes every case, "31.5 c" to "31.5 cm" and ".5 " to ".5 m".
    for (const auto& c : cases) EXPECT_EQ(RSTR(c.cm, 4) + "m", c.want) << c.cm;
    // 10^1.5 cm and 10^-0.5 cm are the first lengths of the larger unit.
    EXPECT_EQ(RSTR(31.6228f, 4), ".3162 ");
    EXPECT_EQ(RSTR(0.316228f, 4), ".3162 c");
}

// RSTR2 returns the bare number, with no leading space and no unit. Four digits are kept, so
// .7346939 rounds to .7347, and trailing zeros go.
TEST(LegendNumbers, PlainNumberDropsTheSignPosition) {
    EXPECT_EQ(RSTR2(0.7346939f, 4), ".7347");
    EXPECT_EQ(RSTR2(1.5f, 4), "1.5");
    EXPECT_EQ(RSTR2(2.0f, 4), "2");
}

// One item as "kind row col: text | S | T" for compact comparisons.
std::string show(const LEGENDITEM& it) {
    // Indexed by the value of KIND, so the names must stay in the order of the LEGENDKIND
    // enumerators.
    static const char* kinds[] = {"MODE", "DIM", "DIMPLANE", "SECTOR", "PHIPLANE", "TIME", "FREQ"};
    std::ostringstream o;
    o << kinds[static_cast<int>(it.KIND)] << " " << it.ROW;
    if (it.KIND == LEGENDKIND::DIM) o << "/" << it.COLUMN;
    o << ": " << it.TEXT;
    // An empty S or T leaves out its bar as well, so a line with a single bar does not tell which
    // of the two held the text.
    if (!it.S.empty()) o << "|" << it.S;
    if (!it.T.empty()) o << "|" << it.T;
    return o.str();
}

// LEGENDLINES reads the global parameters at each call, so a test sets its values first and calls
// this again after every change.
std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (const auto& it : LEGENDLINES()) out.push_back(show(it));
    return out;
}

// The digits come from GETUNITS, so the frequency lines expected below pin the label, the row and
// the closing "Hz" rather than the scaling.
std::string freq(const char* label, float v) {
    std::string t;
    GETUNITS(t, v);
    return std::string(label) + t + "Hz";
}

// The parameters are globals, so each test starts from a reset. The expected lines count on the
// values that leaves: a, b, c of 1, 2 and 3 cm, planes at x .5, y .75 and z 1.5 cm, time .25, and
// a TM mode with m 1 and n 2.
class Legend : public ::testing::Test {
protected:
    void SetUp() override {
        RESETPARAMS();
        RESETPARAMFIELDS();
        RESETLEGEND();
        F = 1.65e10f;
        FC = 1.5e10f;
    }
    // The parameter-screen fields of a geometry (which parameters it uses).
    void fields(bool b, bool sector, bool rect) {
        // Zero means the geometry lacks the field; here the other numbers only need to be nonzero.
        // A rectangular geometry has x and y plane positions where the others have the phi plane.
        EFACM = 4;
        EFBCM = b ? 5 : 0;
        EFCCM = 6;
        EFSPHI0D = sector ? 7 : 0;
        EFZINCM = 8;
        EFXINCM = rect ? 9 : 0;
        EFYINCM = rect ? 10 : 0;
        EFPHIPLANED = rect ? 0 : 9;
    }
    // The value 2 marks the one plane that is cut. Plane 1 is the cross-section at z, plane 2 is
    // at x or, without rectangular fields, at phi, and plane 3 is at y.
    void cut(int which) {
        CUT1 = which == 1 ? 2 : 1;
        CUT2 = which == 2 ? 2 : 1;
        CUT3 = which == 3 ? 2 : 1;
    }
};

TEST_F(Legend, RectangularWaveguideCutByTheCrossSection) {
    CTYPE = 2;
    KVT = "WG";
    fields(true, false, true);
    cut(1);
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "MODE 0: TM: m= 1, n= 2",
                           "DIM 1/0: a=1 cm",
                           "DIM 1/1: b=2 cm",
                           "DIMPLANE 2: c=3 cm, plane z=-1.5 cm",
                           // row 3 stays empty: no sector angle, no phi plane
                           "TIME 4: | .25",
                           "FREQ 5: " + freq("operating freq.:", F),
                           "FREQ 6: " + freq("cutoff freq.:", FC),
                       }));
}

// The legend shows the plane at minus ZINCM, and negating 0.0f gives a negative zero that could
// print as "-0". Both zeros must therefore read "0 cm".
TEST_F(Legend, CrossSectionAtTheOpenEndHasNoSignedZero) {
    CTYPE = 2;
    fields(true, false, true);
    cut(1);
    const struct {
        float zincm;
        const char* line;
    } cases[] = {
        {0.0f, "DIMPLANE 2: c=3 cm, plane z=0 cm"},
        {-0.0f, "DIMPLANE 2: c=3 cm, plane z=0 cm"},  // "-0" typed into the field
        {1.5f, "DIMPLANE 2: c=3 cm, plane z=-1.5 cm"},
        {0.05f, "DIMPLANE 2: c=3 cm, plane z=-.05 cm"},  // in the legend's unit, not in mm
    };
    for (const auto& c : cases) {
        ZINCM = c.zincm;
        const auto got = shown();
        ASSERT_GE(got.size(), 4u);
        EXPECT_EQ(got[3], c.line) << c.zincm;
    }
}

// Every length of one legend is written in the unit of its longest
// dimension or plane position, whatever unit each would take alone.
TEST_F(Legend, OneUnitForEveryLengthOfALegend) {
    CTYPE = 2;
    fields(true, false, true);
    struct Lengths {
        float a, b, c, position;  // the position of the plane along its dimension
    };
    struct Case {
        int plane;
        Lengths l;
        const char* dims[3];
    };
    // The longest length sets the unit for all: with a = 50 cm the legend is in metres, so c = .2
    // cm reads .002 m. In the last case the plane at .5 cm, not a = .3 cm, brings in centimetres.
    const Case cases[] = {
        // All below 10^-0.5 cm (3.162 mm): millimetres.
        {1,
         {0.1f, 0.25f, 0.3f, 0.15f},
         {"DIM 1/0: a=1 mm", "DIM 1/1: b=2.5 mm", "DIMPLANE 2: c=3 mm, plane z=-1.5 mm"}},
        {3,
         {0.1f, 0.25f, 0.2f, 0.05f},
         {"DIM 1/0: a=1 mm", "DIMPLANE 2: b=2.5 mm, plane y=.5 mm", "DIM 1/1: c=2 mm"}},
        // b = .35 cm brings the whole legend to centimetres.
        {1,
         {0.1f, 0.35f, 0.3f, 0.15f},
         {"DIM 1/0: a=.1 cm", "DIM 1/1: b=.35 cm", "DIMPLANE 2: c=.3 cm, plane z=-.15 cm"}},
        {1,
         {0.1f, 0.35f, 3.0f, 1.5f},
         {"DIM 1/0: a=.1 cm", "DIM 1/1: b=.35 cm", "DIMPLANE 2: c=3 cm, plane z=-1.5 cm"}},
        {2,
         {50.0f, 5.0f, 0.2f, 25.0f},
         {"DIMPLANE 1: a=.5 m, plane x=.25 m", "DIM 2/0: b=.05 m", "DIM 2/1: c=.002 m"}},
        // The plane's position is a length of the legend too.
        {2,
         {0.3f, 0.1f, 0.2f, 0.5f},
         {"DIMPLANE 1: a=.3 cm, plane x=.5 cm", "DIM 2/0: b=.1 cm", "DIM 2/1: c=.2 cm"}},
    };
    for (const auto& c : cases) {
        cut(c.plane);
        ACM = c.l.a;
        BCM = c.l.b;
        CCM = c.l.c;
        // One value goes into all three positions, so it applies whichever plane the case cuts.
        XINCM = YINCM = ZINCM = c.l.position;
        const auto got = shown();
        ASSERT_GE(got.size(), 4u);
        // Item 0 is the mode line; the three dimensions follow it in the order a, b, c even where
        // their rows differ.
        EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.begin() + 4),
                  std::vector<std::string>(c.dims, c.dims + 3))
            << "a " << c.l.a << " b " << c.l.b << " c " << c.l.c;
    }
    // A length the geometry does not use has no say: a circular guide of
    // a = 2 mm keeps millimetres whatever b holds.
    CTYPE = 3;
    // Were the 40 cm of b counted, the legend would turn to metres and a would read .002 m.
    fields(false, false, false);
    cut(1);
    ACM = 0.2f;
    BCM = 40.0f;
    CCM = 0.3f;
    ZINCM = 0.1f;
    const auto got = shown();
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[1], "DIM 1/0: a=2 mm");
    EXPECT_EQ(got[2], "DIMPLANE 2: c=3 mm, plane z=-1 mm");
}

// The dimension along the cut normal takes a full row with its plane, and the other two share a
// row. Cutting at y puts b on row 2 and moves c up beside a on row 1.
TEST_F(Legend, RectangularPlanesGetTheirOwnLine) {
    CTYPE = 2;
    fields(true, false, true);
    struct Case {
        int plane;
        std::vector<std::string> dims;
        int timerow;
    } cases[] = {
        {2, {"DIMPLANE 1: a=1 cm, plane x=.5 cm", "DIM 2/0: b=2 cm", "DIM 2/1: c=3 cm"}, 4},
        {3, {"DIM 1/0: a=1 cm", "DIMPLANE 2: b=2 cm, plane y=.75 cm", "DIM 1/1: c=3 cm"}, 4},
    };
    for (const auto& c : cases) {
        cut(c.plane);
        const auto got = shown();
        ASSERT_EQ(got.size(), 7u);
        EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.begin() + 4), c.dims)
            << "plane " << c.plane;
        EXPECT_EQ(got[4], "TIME " + std::to_string(c.timerow) + ": | .25");
    }
}

// Without b, the lengths a and c share row 1 and the later rows move up: the phi plane is on row 2
// and the time on row 3, against row 4 for the rectangular guide.
TEST_F(Legend, CircularGuideWithThePhiPlane) {
    CTYPE = 3;
    ACM = 2;
    PHIPLANED = 60;
    fields(false, false, false);
    cut(2);
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "MODE 0: TM: m= 1, n= 2",
                           "DIM 1/0: a=2 cm",
                           "DIM 1/1: c=3 cm",
                           "PHIPLANE 2: | 60",
                           "TIME 3: | .25",
                           "FREQ 4: " + freq("operating freq.:", F),
                           "FREQ 5: " + freq("cutoff freq.:", FC),
                       }));
}

// With a sector the phi plane shares the SECTOR row, as T beside the sector angle in S. The cavity
// adds l to the mode line and calls FC the resonant frequency.
TEST_F(Legend, SectoralCavityWithCoreShowsSectorAndPhiPlane) {
    CTYPE = 6;
    KVT = "CV";
    TEMODE = 2;
    TMMODE = 1;
    P = 1;
    XM = 1.5f;
    ACM = 0.5f;
    BCM = 2;
    SPHI0D = 120;
    PHIPLANED = 30;
    fields(true, true, false);
    cut(2);
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "MODE 0: TE: p= 1, m=1.5, n= 2, l= 1",
                           "DIM 1/0: a=.5 cm",
                           "DIM 1/1: b=2 cm",
                           "DIM 2/0: c=3 cm",
                           "SECTOR 3: |  = 120 | 30",
                           "TIME 4: | .25",
                           "FREQ 5: " + freq("operating freq.:", F),
                           "FREQ 6: " + freq("resonant freq.:", FC),
                       }));
}

// Which source supplies m depends on the geometry: M for kinds 2 and 4, SM for 5 and 7, XM for 8.
// Kind 1 shows n alone, even as a cavity; the other cavities here add l.
TEST_F(Legend, ModeLineByGeometry) {
    M = 3;
    NM = 12;
    P = 2;
    LM = 4;
    SM = 0.7346939f;
    XM = 2.25f;
    struct Case {
        uint8_t ctype;
        const char* kvt;
        const char* want;
    } cases[] = {
        {1, "CV", "TM: n=12"},
        {2, "WG", "TM: m= 3, n=12"},
        {4, "CV", "TM: m= 3, n=12, l= 4"},
        {5, "WG", "TM: p= 2, m=.7347, n=12"},
        {7, "CV", "TM: p= 2, m=.7347, n=12, l= 4"},
        {8, "WG", "TM: p= 2, m=2.25, n=12"},
    };
    for (const auto& c : cases) {
        CTYPE = c.ctype;
        KVT = c.kvt;
        EXPECT_EQ(LEGENDLINES().front().TEXT, c.want) << int(c.ctype);
    }
}

// The phi plane field exists here, but the cut is the cross-section, so T stays empty. S keeps its
// trailing space, the same one that stands before the bar when an angle follows.
TEST_F(Legend, SectorAngleWithoutPhiPlaneKeepsTheLineShort) {
    CTYPE = 5;
    SPHI0D = 245;
    fields(false, true, false);
    cut(1);
    const auto got = shown();
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[1], "DIM 1/0: a=1 cm");
    EXPECT_EQ(got[2], "DIMPLANE 2: c=3 cm, plane z=-1.5 cm");
    EXPECT_EQ(got[3], "SECTOR 3: |  = 245 ");
}

}  // namespace
