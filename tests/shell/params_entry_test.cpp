// Unit entry and the parameter checks, run without a screen: messages go to
// the console log instead of a message box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "model/freq.h"
#include "model/hooks.h"
#include "model/problem.h"
#include "paramstate.h"
#include "platform/input.h"
#include "records/loop.h"
#include "records/paramfields.h"
#include "records/prefs.h"
#include "shell/msgroute.h"
#include "shell/paramscreen.h"
#include "shell/savedparams.h"
#include "shell/units.h"
#include "shell/validate.h"

namespace {

using shelltest::choose;

// Fixture for the checks that work on the program's global parameters. A test sets up a geometry,
// calls a check, and compares its result (-1 accepted, 0 refused) with the stored global and the
// newest text in MSGLOG. Nothing but the reset in SetUp separates one test from the next, so table
// tests whose rows store values call SetUp again for each row.
class ParamsEntry : public ::testing::Test {
protected:
    void SetUp() override { shelltest::reset_parameters(); }
    // The placeholder makes a missing message fail as a readable mismatch; back() on an empty log
    // would be undefined behaviour.
    static std::string lastmsg() { return MSGLOG.empty() ? std::string("<none>") : MSGLOG.back(); }
};

// ---------------------------------------------------------------- unit entry

struct ScaledCase {
    const char* text;
    // The value the parameter holds before the entry; a refused text has to give exactly this
    // back.
    float previous;
    double expected;
    int beeps;
};

// The table pins the suffix rules. Case matters for M and m (3E6 against 3E-3) but not for k and
// K, and p multiplies by 1E-9, so "5p" is 5E-9. An unknown suffix as in "12x" keeps the number and
// beeps once; a negative number beeps and returns the previous value, here 7; an empty text is 0
// without a beep.
TEST_F(ParamsEntry, ScaledValuesFollowTheSuffixTable) {
    const ScaledCase cases[] = {
        {"2.4G", 7.0f, 2.4E9, 0},
        {"10k", 7.0f, 1E4, 0},
        {"10K", 7.0f, 1E4, 0},
        {"5p", 7.0f, 5E-9, 0},
        {"1T", 7.0f, 1E12, 0},
        {"3M", 7.0f, 3E6, 0},
        {"2c", 7.0f, 0.02, 0},
        {"3m", 7.0f, 3E-3, 0},
        {"7u", 7.0f, 7E-6, 0},
        {"12x", 7.0f, 12.0, 1},
        {"12", 7.0f, 12.0, 0},
        {"-3", 7.0f, 7.0, 1},
        {"", 7.0f, 0.0, 0},
        {"0", 7.0f, 0.0, 0},
        {"  1.5E2", 7.0f, 150.0, 0},
        // fields are blank-padded to their width: the typed suffix still counts
        {"10k       ", 7.0f, 1E4, 0},
        // a shown frequency reads back unchanged
        {" 23.31633 G", 7.0f, 23.31633E9, 0},
        {" 15 p", 7.0f, 15E-9, 0},
        // too large for a 32-bit float: refused like a negative value
        {"1E39", 7.0f, 7.0, 1},
        {"-2k", 7.0f, 7.0, 1},
    };
    for (const auto& c : cases) {
        // The beep counter runs on over the whole table, so only the difference around one call
        // says what that call did.
        const int before = pc::beep_count();
        const float v = SCALEDVALUE(c.text, c.previous);
        // The tolerance is relative, one part in a million, to allow for 32-bit rounding. For an
        // expected 0 it shrinks to 0, so those rows must match exactly.
        EXPECT_NEAR(v, c.expected, std::fabs(c.expected) * 1E-6) << '"' << c.text << '"';
        EXPECT_EQ(pc::beep_count() - before, c.beeps) << '"' << c.text << '"';
    }
}

TEST_F(ParamsEntry, NulInsideTextEndsTheField) {
    // The explicit length 4 keeps the characters behind the NUL. Built from the pointer alone, the
    // string would already end at "4" and the test would prove nothing.
    const std::string text(
        "4\0"
        "9G",
        4);
    EXPECT_FLOAT_EQ(SCALEDVALUE(text, 7.0f), 4.0f);
}

// Unlike SCALEDVALUE this reader takes negative numbers and ignores what follows the number. D
// works as an exponent letter like E ("1D2" is 100), and an exponent without digits is dropped
// ("1E" is 1). Texts without a leading number, the words inf and nan, and a number too large for a
// double give 0.
TEST_F(ParamsEntry, NumericValueReadsTheLeadingNumber) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"  12.5xyz", 12.5}, {"-3", -3.0}, {".5", 0.5},  {"1E3", 1000.0}, {"1D2", 100.0},
        {"2.5e-1", 0.25},    {"1E", 1.0},  {"+7", 7.0},  {"", 0.0},       {"x1", 0.0},
        {"-", 0.0},          {".", 0.0},   {"inf", 0.0}, {"nan", 0.0},    {"1E999", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(NUMVAL(c.text), c.expected) << '"' << c.text << '"';
}

// A text has exactly the asked width, blank-padded on the right, plus a closing NUL. The first
// column is kept for the sign, and a fraction has no zero before its point. Cutting on the right
// loses digits silently: 1234567 at width 10 becomes " 1.23457E+", without its exponent digits,
// and 12345 at width 4 looks the same as 123.
TEST_F(ParamsEntry, FixedWidthTexts) {
    const struct {
        float value;
        int16_t digits, width;
        std::string expected;
    } cases[] = {
        {1.5f, 6, 10, std::string(" 1.5      ") + '\0'},
        {0.25f, 6, 8, std::string(" .25    ") + '\0'},
        {-2.0f, 6, 10, std::string("-2        ") + '\0'},
        {1234567.0f, 6, 10, std::string(" 1.23457E+06").substr(0, 10) + '\0'},
        {123.0f, 6, 4, std::string(" 123") + '\0'},    // exactly the width
        {12345.0f, 6, 4, std::string(" 123") + '\0'},  // cut on the right
    };
    for (const auto& c : cases) EXPECT_EQ(MYSTR(c.value, c.digits, c.width), c.expected) << c.value;

    // The integer form takes no width: its texts are ten characters and the NUL, again with the
    // sign in the first column.
    EXPECT_EQ(MYISTR(3), std::string(" 3        ") + '\0');
    EXPECT_EQ(MYISTR(-12), std::string("-12       ") + '\0');
    EXPECT_EQ(MYISTR(100), std::string(" 100      ") + '\0');
}

// ---------------------------------------------------------------- mode limits

struct ModeCase {
    int ctype;
    const char* kvt;
    bool te;
    // The order is that of CHKMODE's arguments, n first, while the messages name m or p before n:
    // the row starting 6, 1 is refused as "m= 1, n= 6".
    int16_t n, m, p, l;
    bool exists;
    const char* message;  // lines joined by "\n" when refused
};

// The rows fix which modes exist and how a refusal is worded. A negative index "does not exist",
// whereas 6 or 12 "exceeds limits". The rectangular and round guides are reported with m, the
// sector kinds with p, and l is named only for a cavity. An index can also cause a refusal without
// being named, as p = 6 does in the rectangular guide.
TEST_F(ParamsEntry, ModeLimitsByGeometryAndType) {
    const ModeCase cases[] = {
        {2, "WG", true, 0, 0, 1, 1, false, "mode\nm= 0, n= 0\ndoes not exist"},
        {2, "WG", true, 0, 1, 1, 1, true, ""},                                    // TE10
        {2, "WG", false, 0, 1, 1, 1, false, "mode\nm= 1, n= 0\ndoes not exist"},  // TM10
        {2, "WG", false, 2, 1, 1, 1, true, ""},
        {2, "WG", true, 6, 1, 1, 1, false, "mode\nm= 1, n= 6\nexceeds limits"},
        {2, "WG", true, 1, 1, 6, 1, false, "mode\nm= 1, n= 1\nexceeds limits"},  // p counts too
        {2, "WG", true, 1, -1, 1, 1, false, "mode\nm=-1, n= 1\ndoes not exist"},
        {2, "WG", true, 1, 12, 1, 1, false, "mode\nm=12, n= 1\nexceeds limits"},
        {2, "CV", true, 2, 1, 1, 0, false, "mode\nm= 1, n= 2, l= 0\ndoes not exist"},
        {2, "CV", false, 2, 1, 1, 0, true, ""},
        {2, "CV", true, 2, 1, 1, 6, false, "mode\nm= 1, n= 2, l= 6\nexceeds limits"},
        {2, "WG", false, 2, 1, 1, -1, false, "mode\nm= 1, n= 2\ndoes not exist"},  // TM l < 0
        {3, "WG", false, 1, 0, 1, 1, true, ""},
        {3, "WG", true, 0, 1, 1, 1, false, "mode\nm= 1, n= 0\ndoes not exist"},
        {4, "WG", true, 1, -1, 1, 1, false, "mode\nm=-1, n= 1\ndoes not exist"},
        {5, "WG", true, 2, 1, 0, 1, true, ""},
        {5, "WG", false, 2, 1, 0, 1, false, "mode\np= 0, n= 2\ndoes not exist"},
        {6, "CV", false, 2, 1, 1, 1, true, ""},
        {7, "WG", false, 0, 1, 1, 1, false, "mode\np= 1, n= 0\ndoes not exist"},
        {8, "CV", true, 2, 1, -1, 1, false, "mode\np=-1, n= 2, l= 1\ndoes not exist"},
    };
    for (const auto& c : cases) {
        // The rows share one fixture set-up, so the log must be emptied here, or an accepted row
        // would still find the message of a refused one before it. MSGCONSOLE is set after the
        // reset so that the reset cannot undo it.
        RESETMSGROUTE();
        MSGCONSOLE = -1;
        choose(c.ctype, c.kvt);
        // 2 marks the selected type and 1 the other. Both are set as a pair, and after choose, so
        // that the row's own type is the one checked.
        TEMODE = c.te ? 2 : 1;
        TMMODE = c.te ? 1 : 2;
        const int16_t ok = CHKMODE(c.n, c.m, c.p, c.l);
        SCOPED_TRACE(::testing::Message()
                     << "kind " << c.ctype << ' ' << c.kvt << (c.te ? " TE" : " TM") << " n=" << c.n
                     << " m=" << c.m << " p=" << c.p << " l=" << c.l);
        EXPECT_EQ(ok, c.exists ? -1 : 0);
        if (c.exists)
            EXPECT_TRUE(MSGLOG.empty());
        else
            EXPECT_EQ(lastmsg(), c.message);
    }
}

// T is filled from index 1, so three lines make a size of 4. Only the line with the indices ends
// in a NUL; the logged message compared in the mode table carries none.
TEST_F(ParamsEntry, ModeTextEndsWithNulForTheMessageBox) {
    choose(2, "WG");
    TEMODE = 2;
    TMMODE = 1;
    ASSERT_EQ(CHKMODE(0, 0, 1, 1), 0);
    // This has to be an ASSERT: with fewer lines the checks below would index past the end of T.
    ASSERT_EQ(T.size(), 4u);
    EXPECT_EQ(T[1], "mode");
    EXPECT_EQ(T[2], std::string("m= 0, n= 0") + '\0');
    EXPECT_EQ(T[3], "does not exist");
}

// ---------------------------------------------------------------- field checks

// What a field check should do with a typed text.
struct FieldCase {
    const char* what;
    int ctype;
    const char* kvt;
    // A pointer, because field numbers depend on the geometry: the table is built before choose
    // runs, and the number is read only afterwards.
    int16_t* field;  // the field number variable
    float a, b;      // ACM, BCM before the check (negative: keep the defaults)
    const char* text;
    bool accepted;
    const char* message;  // when refused
    float* stored;        // float parameter that should hold `value` afterwards
    // For a refused text this is the value from before the check, so "zero a" expects the default
    // 1 again.
    double value;
};

// The rows sit on both sides of each limit. With a = b = 2 the length c may reach 4 x 2 = 8, so
// "8" is taken and "9" refused. Coaxial radii must differ, so a = b is refused from either field.
// The time range includes 0 and 2, and its field ignores suffixes: "1k" is 1. A negative plane
// position passes the check but leaves the old value in place.
TEST_F(ParamsEntry, FieldChecksRefuseWithTheirMessages) {
    const FieldCase cases[] = {
        {"coax a up to b", 4, "WG", &EFACM, 1, 2, "2", false,
         "ERROR:\ninner radius larger than outer radius", &ACM, 1},
        {"coax a below b", 4, "WG", &EFACM, 1, 2, "1.5", true, "", &ACM, 1.5},
        {"coax b down to a", 4, "WG", &EFBCM, 1, 2, "1", false,
         "ERROR:\nouter radius smaller than inner radius", &BCM, 2},
        {"rect a may exceed b", 2, "WG", &EFACM, 1, 2, "3", true, "", &ACM, 3},
        {"c over 4 max(a, b)", 2, "CV", &EFCCM, 2, 2, "9", false, "ERROR:\nunacceptable dimension",
         &CCM, 3},
        {"c at 4 max(a, b)", 2, "CV", &EFCCM, 2, 2, "8", true, "", &CCM, 8},
        {"c in mm", 2, "CV", &EFCCM, 2, 2, "40m", true, "", &CCM, 0.04},
        {"zero a", 2, "WG", &EFACM, -1, -1, "0", false, "ERROR:\nunacceptable dimension", &ACM, 1},
        {"zero b", 2, "WG", &EFBCM, -1, -1, "0", false, "ERROR:\nunacceptable dimension", &BCM, 2},
        {"zero c", 2, "CV", &EFCCM, -1, -1, "0", false, "ERROR:\nunacceptable dimension", &CCM, 3},
        {"time 2", 2, "WG", &EFTIME, -1, -1, "2", true, "", &OMEGAT, 2},
        {"time 0", 2, "WG", &EFTIME, -1, -1, "0", true, "", &OMEGAT, 0},
        {"time 2.0001", 2, "WG", &EFTIME, -1, -1, "2.0001", false,
         " 2.0001 \nis not in the range (0.,2.)", &OMEGAT, 0.25},
        {"time negative", 2, "WG", &EFTIME, -1, -1, "-0.5", false,
         "-.5     \nis not in the range (0.,2.)", &OMEGAT, 0.25},
        {"time has no suffix", 2, "WG", &EFTIME, -1, -1, "1k", true, "", &OMEGAT, 1},
        {"sector 245 to 90", 5, "WG", &EFSPHI0D, -1, -1, "90", true, "", &SPHI0D, 90},
        {"sector below 15", 5, "WG", &EFSPHI0D, -1, -1, "10", false,
         "ERROR:\nphi dimension is less than 15", &SPHI0D, 245},
        {"sector above 360", 6, "WG", &EFSPHI0D, -1, -1, "361", false,
         "ERROR:\nphi dimension is greater than 360", &SPHI0D, 120},
        {"plane x beyond a is stored", 2, "WG", &EFXINCM, -1, -1, "5", true, "", &XINCM, 5},
        {"negative plane keeps", 2, "WG", &EFZINCM, -1, -1, "-1", true, "", &ZINCM, 1.5},
        {"phi plane", 3, "WG", &EFPHIPLANED, -1, -1, "90", true, "", &PHIPLANED, 90},
    };
    for (const auto& c : cases) {
        // Accepted rows change the parameters and refused ones fill the log, so each row starts
        // again from the defaults.
        SetUp();
        choose(c.ctype, c.kvt);
        if (c.a >= 0) ACM = c.a;
        if (c.b >= 0) BCM = c.b;
        SCOPED_TRACE(c.what);
        // Number 0 means the geometry does not show the field; such a row would test nothing.
        ASSERT_NE(*c.field, 0);
        const int16_t ok = FIELDCHECK(*c.field, c.text);
        EXPECT_EQ(ok, c.accepted ? -1 : 0);
        if (c.accepted)
            EXPECT_TRUE(MSGLOG.empty()) << lastmsg();
        else
            EXPECT_EQ(lastmsg(), c.message);
        // Relative tolerance above 1, absolute below it, so expected values near or at 0 still
        // have some room.
        EXPECT_NEAR(*c.stored, c.value, 1E-6 * std::max(1.0, std::fabs(c.value)));
    }
}

// The entry is rounded before the limits are applied: "4.6" becomes 5 and passes. Cut to 16 bits,
// 1E9 would turn into -13824 and give the "less than 5" message, so the expected text also proves
// that the limit is tested on the full number. "abc" reads as 0.
TEST_F(ParamsEntry, DivisionsLimitsAndRounding) {
    const struct {
        const char* text;
        int16_t stored;
        const char* message;
    } cases[] = {
        {"4", 60, "Dimension is less than 5"},
        {"101", 60, "Dimension is greater than 100"},
        {"5", 5, ""},
        {"100", 100, ""},
        {"4.6", 5, ""},
        {"100.4", 100, ""},
        {"1E9", 60, "Dimension is greater than 100"},  // not wrapped into 16 bits
        {"abc", 60, "Dimension is less than 5"},
    };
    for (const auto& c : cases) {
        SetUp();
        choose(2, "WG");
        const int16_t ok = FIELDCHECK(EFNDIM, c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ok, *c.message ? 0 : -1);
        EXPECT_EQ(NDIM, c.stored);
        if (*c.message) {
            EXPECT_EQ(lastmsg(), c.message);
        }
    }
}

// A typed index is tried together with the other stored indices and the selected type, and stored
// only if that mode exists. The steps build on each other, so their order matters.
TEST_F(ParamsEntry, IndexFieldsGoThroughTheModeCheck) {
    choose(2, "CV");  // TM121
    EXPECT_EQ(FIELDCHECK(EFNM, "6"), 0);
    EXPECT_EQ(lastmsg(), "mode\nm= 1, n= 6, l= 1\nexceeds limits");
    EXPECT_EQ(NM, 2);
    EXPECT_EQ(FIELDCHECK(EFM, "0"), 0);  // TM01 does not exist
    EXPECT_EQ(M, 1);
    EXPECT_EQ(FIELDCHECK(EFLM, "0"), -1);  // TM120 does
    EXPECT_EQ(LM, 0);
    TEMODE = 2;
    TMMODE = 1;
    EXPECT_EQ(FIELDCHECK(EFM, "0"), 0) << "a TE cavity mode needs l >= 1";
    EXPECT_EQ(M, 1);
    EXPECT_EQ(lastmsg(), "mode\nm= 0, n= 2, l= 0\ndoes not exist");
    // l has to become 1 first, giving TE121; only then does m = 0 lead to a mode that exists,
    // TE021.
    EXPECT_EQ(FIELDCHECK(EFLM, "1"), -1);
    EXPECT_EQ(FIELDCHECK(EFM, "0"), -1);
    EXPECT_EQ(M, 0);
    EXPECT_EQ(FIELDCHECK(EFNM, "1E6"), 0);  // huge entries are refused, never wrapped
    EXPECT_EQ(lastmsg(), "mode\nm= 0, n=67, l= 1\nexceeds limits");
}

// The expected cutoff is half the speed of light times the root of (1/0.01)² + (2/0.02)², that is
// 1.499E8 x 141.4, or about 21.2 GHz. A frequency has to lie strictly above it.
TEST_F(ParamsEntry, OperatingFrequencyMustExceedTheCutoff) {
    choose(2, "WG");  // TM12 in a 1 cm x 2 cm guide: about 21.2 GHz
    ASSERT_NEAR(FC, 21.20E9, 0.01E9);
    const float before = F;
    std::string tfc;
    GETUNITS(tfc, FC);

    EXPECT_EQ(FIELDCHECK(EFF, "20G"), 0);
    EXPECT_EQ(lastmsg(), "ERROR:\n 20 G < " + tfc);
    EXPECT_EQ(F, before);

    // At the cutoff itself the guide wavelength is infinite: refused alike.
    char exact[32];
    // Nine significant digits are enough to bring a 32-bit float back unchanged, so the typed text
    // is exactly FC and not a neighbour of it.
    std::snprintf(exact, sizeof exact, "%.9g", static_cast<double>(FC));
    EXPECT_EQ(FIELDCHECK(EFF, exact), 0);
    EXPECT_EQ(lastmsg(), "ERROR:\n" + tfc + " < " + tfc);
    EXPECT_EQ(F, before);

    EXPECT_EQ(FIELDCHECK(EFF, "30G"), -1);
    EXPECT_FLOAT_EQ(F, 30E9f);
    EXPECT_EQ(FIELDCHECK(EFF, "-30G"), -1) << "a negative entry keeps the previous value";
    EXPECT_FLOAT_EQ(F, 30E9f);
}

// The checks do not stop at the first failure: three planes out of range leave three messages, in
// the order x, y, z.
TEST_F(ParamsEntry, CrossChecksReportEveryFailureInOrder) {
    choose(2, "WG");
    EXPECT_EQ(CROSSCHECKS(), -1);
    XINCM = 5;
    YINCM = 5;
    ZINCM = 5;
    EXPECT_EQ(CROSSCHECKS(), 0);
    ASSERT_EQ(MSGLOG.size(), 3u);
    EXPECT_EQ(MSGLOG[0], "ERROR:\ny-z plane beyond dimension");
    EXPECT_EQ(MSGLOG[1], "ERROR:\nx-z plane beyond dimension");
    EXPECT_EQ(MSGLOG[2], "ERROR:\nx-y plane beyond dimension");
    EXPECT_FLOAT_EQ(XINCM, 5.0f) << "cross-checks change nothing";

    SetUp();
    choose(5, "WG");
    PHIPLANED = 300;  // beyond the 245 degree sector
    EXPECT_EQ(CROSSCHECKS(), 0);
    EXPECT_EQ(lastmsg(), "ERROR:\nphi plane beyond dimension");
    // The plane at 5 degrees lies inside this 10 degree sector, so the message now concerns the
    // sector itself.
    SPHI0D = 10;
    PHIPLANED = 5;
    EXPECT_EQ(CROSSCHECKS(), 0);
    EXPECT_EQ(lastmsg(), "ERROR:\nphi dimension is less than 15");

    // planes a geometry does not show are not checked
    SetUp();
    choose(3, "WG");
    XINCM = 50;
    EXPECT_EQ(CROSSCHECKS(), -1);
}

// Leaving a field needs no screen: the text is checked and taken, the
// cross-checks follow, and the cutoff is recomputed only for a field before
// the cutoff frequency; the operating frequency typed by the user stands
// while the cutoff does not change.
TEST_F(ParamsEntry, LeavingAFieldChecksTakesAndRecomputesWithoutAScreen) {
    choose(2, "WG");
    const float fc = FC;
    EXPECT_EQ(LEAVEFIELD(EFACM, "4"), -1);
    EXPECT_FLOAT_EQ(ACM, 4.0f);
    EXPECT_NE(FC, fc) << "a wider guide has another cutoff";
    EXPECT_FLOAT_EQ(F, 1.1f * FC);
    EXPECT_TRUE(MSGLOG.empty()) << lastmsg();

    // Guards the next step: with a = 4 the cutoff is about 15.5 GHz, and 20 GHz is accepted only
    // above it.
    ASSERT_LT(FC, 20E9f);
    ASSERT_EQ(FIELDCHECK(EFF, "20G"), -1);
    const float typed = F;
    EXPECT_EQ(LEAVEFIELD(EFNDIM, "40"), -1);
    EXPECT_EQ(NDIM, 40);
    EXPECT_FLOAT_EQ(F, typed) << "the cutoff did not change: the typed frequency stands";

    // A refused entry keeps the value; a failing cross-check fails the leave
    // although the field itself passed.
    EXPECT_EQ(LEAVEFIELD(EFACM, "0"), 0);
    EXPECT_FLOAT_EQ(ACM, 4.0f);
    EXPECT_EQ(lastmsg(), "ERROR:\nunacceptable dimension");
    // Stored directly, beyond a = 4, so that the divisions field left next is valid in itself and
    // only the cross-check can fail.
    XINCM = 9;
    EXPECT_EQ(LEAVEFIELD(EFNDIM, "40"), 0);
    EXPECT_EQ(lastmsg(), "ERROR:\ny-z plane beyond dimension");
}

// ---------------------------------------------------------------- layout

TEST_F(ParamsEntry, FieldNumbersFollowTheLayoutOfEachGeometry) {
    // Order of the numbered fields; a blank name means "not shown".
    const struct {
        int ctype;
        const char* kvt;
        std::vector<const char*> order;
    } cases[] = {
        {2, "WG", {"m", "n", "a", "b", "c", "z", "x", "y", "div", "time", "fc", "f"}},
        {2, "CV", {"m", "n", "l", "a", "b", "c", "z", "x", "y", "div", "time", "fc", "f"}},
        {3, "WG", {"m", "n", "a", "c", "z", "phi", "div", "time", "fc", "f"}},
        {3, "CV", {"m", "n", "l", "a", "c", "z", "phi", "div", "time", "fc", "f"}},
        {4, "WG", {"m", "n", "a", "b", "c", "z", "phi", "div", "time", "fc", "f"}},
        {5, "WG", {"p", "n", "a", "c", "sector", "z", "phi", "div", "time", "fc", "f"}},
        {6, "CV", {"p", "n", "l", "a", "b", "c", "sector", "z", "phi", "div", "time", "fc", "f"}},
        {7, "WG", {"p", "n", "a", "c", "z", "phi", "div", "time", "fc", "f"}},
        {8, "CV", {"p", "n", "l", "a", "b", "c", "z", "phi", "div", "time", "fc", "f"}},
    };
    const struct {
        const char* name;
        // Pointers, since CPARMS assigns the numbers anew for each geometry.
        int16_t* ef;
    } names[] = {{"m", &EFM},      {"p", &EFP},       {"n", &EFNM},    {"l", &EFLM},
                 {"a", &EFACM},    {"b", &EFBCM},     {"c", &EFCCM},   {"sector", &EFSPHI0D},
                 {"z", &EFZINCM},  {"x", &EFXINCM},   {"y", &EFYINCM}, {"phi", &EFPHIPLANED},
                 {"div", &EFNDIM}, {"time", &EFTIME}, {"fc", &EFFC},   {"f", &EFF}};
    for (const auto& c : cases) {
        CTYPE = static_cast<uint8_t>(c.ctype);
        KVT = c.kvt;
        CPARMS();
        for (const auto& n : names) {
            // A field missing from the order must be 0, not a leftover. b is number 5 in the
            // rectangular cavity, and CPARMS has to clear it for the circular guide that follows.
            int16_t want = 0;
            for (size_t i = 0; i < c.order.size(); ++i)
                if (std::string(c.order[i]) == n.name) want = static_cast<int16_t>(i + 1);
            EXPECT_EQ(*n.ef, want) << "kind " << c.ctype << ' ' << c.kvt << " field " << n.name;
        }
    }
    CTYPE = 1;  // parallel plates are never offered and have no fields
    CPARMS();
    for (const auto& n : names) EXPECT_EQ(*n.ef, 0) << n.name;
}

// The set is saved first, then parameters are moved off their defaults, so that a value
// RESTOREPARMS misses shows up as a difference.
TEST_F(ParamsEntry, SavedSetBringsBackEveryParameter) {
    choose(6, "CV");
    SAVEPARMS();
    const float fc = FC, f = F;
    M = 4;
    NM = 3;
    P = 2;
    LM = 2;
    ACM = 0.7f;
    BCM = 3;
    CCM = 4;
    SPHI0D = 90;
    PHIPLANED = 45;
    XINCM = YINCM = ZINCM = 0.1f;
    TEMODE = 2;
    TMMODE = 1;
    CUT1 = 2;
    CUT2 = 1;
    CUT3 = 1;
    NDIM = 33;
    OMEGAT = 1.5f;
    // Derives the frequencies from the changed set. Without this call FC and F would still hold
    // their old values, and the last two comparisons would pass even if nothing were restored.
    CUTOFF();
    RESTOREPARMS();
    EXPECT_EQ(M, 1);
    EXPECT_EQ(NM, 2);
    EXPECT_EQ(P, 1);
    EXPECT_EQ(LM, 1);
    EXPECT_FLOAT_EQ(ACM, 0.5f);
    EXPECT_FLOAT_EQ(BCM, 2.0f);
    EXPECT_FLOAT_EQ(CCM, 3.0f);
    EXPECT_FLOAT_EQ(SPHI0D, 120.0f);
    EXPECT_FLOAT_EQ(PHIPLANED, 30.0f);
    EXPECT_FLOAT_EQ(ZINCM, 2.0f);
    EXPECT_FLOAT_EQ(XINCM, 0.5f);
    EXPECT_EQ(TEMODE, 1);
    EXPECT_EQ(TMMODE, 2);
    EXPECT_EQ(CUT1, 1);
    EXPECT_EQ(CUT2, 2);
    EXPECT_EQ(NDIM, 60);
    EXPECT_FLOAT_EQ(OMEGAT, 0.25f);
    // the frequencies go back with the dimensions they belong to
    EXPECT_EQ(FC, fc);
    EXPECT_EQ(F, f);
}

}  // namespace
