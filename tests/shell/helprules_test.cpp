// The delivered help file against the program: every section a screen asks
// for is in it, its lines fit the help window, and what the parameter
// screen's help says of the limits is what the checks do (each stated limit
// taken at the value it names and refused just beyond it).
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "model/freq.h"
#include "model/hooks.h"
#include "model/modelist.h"
#include "model/problem.h"
#include "paramstate.h"
#include "platform/input.h"
#include "records/loop.h"
#include "records/paramfields.h"
#include "records/prefs.h"
#include "shell/help.h"
#include "shell/msgroute.h"
#include "shell/paramscreen.h"
#include "shell/savedparams.h"
#include "shell/units.h"
#include "shell/validate.h"
#include "shelltest.h"

namespace {

using namespace shelltest;

// Reads the copy in the source tree rather than one found by HELPLINES' search of places, so these
// tests judge the text that is shipped.
std::string delivered() {
    return slurp(fs::path(MODALIS_SOURCE_DIR) / "data" / HELPFILENAME);
}

// The lines of a section joined into one text, for phrases that run over
// a line's end.
std::string joined(const std::string& topic) {
    // Each line is added behind a blank, and a blank is dropped at the start or after another
    // blank. Indented, empty and wrapped lines thus join with single blanks: "a  b" and " c" give
    // "a b c". The phrases in the tables below must be written with single blanks to be found.
    std::string t;
    for (const std::string& l : HELPSECTION(delivered(), topic))
        for (const char c : " " + l)
            if (c != ' ' || (!t.empty() && t.back() != ' ')) t += c;
    return t;
}

// Works from HELPTOPICS, so a topic added there is checked here without a change to the test.
TEST(HelpText, EveryScreensSectionIsInTheDeliveredFile) {
    const std::string text = delivered();
    // HELPLINES refuses a larger file whole, and then no section would reach a screen.
    ASSERT_LE(text.size(), HELPFILEMAX) << "the file is read whole";
    for (const char* topic : HELPTOPICS) {
        const std::string t = topic;
        // Splits a topic at its "+" signs. For "use+how" the names are taken at 0 and 4, then `at`
        // becomes 8, beyond the size of 7, and the loop ends. The last name has no "+" after it,
        // so its end is the text's size.
        for (size_t at = 0; at <= t.size();) {
            size_t end = t.find('+', at);
            if (end == std::string::npos) end = t.size();
            const std::string name = t.substr(at, end - at);
            at = end + 1;
            const std::vector<std::string> lines = HELPSECTION(text, name);
            // HELPSECTION gives no lines for a missing section, so this fails for one that is
            // absent as well as for one that is a bare stub.
            EXPECT_GE(lines.size(), 3u) << "section @" << name << " of " << topic;
        }
    }
    // And every line of it at most 70 characters, as its first lines say.
    size_t at = 0, row = 1;
    // Measures the raw text, comments and "@" lines included. HELPSECTION would not do here: it
    // drops comments and cuts long lines, which would hide one that is too long.
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        EXPECT_LE(end - at, 70u) << "line " << row << ": " << text.substr(at, end - at);
        at = end + 1;
        ++row;
    }
}

// Runs no screens: the tests set the parameter globals and call the checks directly. The reset
// before each test keeps one test's values from another, and an empty help section stops the test
// before its body runs.
class ParameterHelp : public ::testing::Test {
protected:
    void SetUp() override {
        reset_parameters();
        rules_ = joined(HELPPARAMETERS);
        ASSERT_FALSE(rules_.empty());
    }
    std::string rules_;
};

// A limit the help states, and the field that checks it: `taken` is the
// value the help names, `refused` one just beyond it.
struct StatedLimit {
    // Must stand word for word in the joined help, so rewording the help means changing the phrase
    // here too.
    const char* phrase;
    int ctype;
    // Without this a value could be refused for another reason than the limit named: a sector of
    // 15 degrees, for one, needs the phi plane at or below 15.
    std::function<void()> setup;  // the other values, away from their own limits
    // A pointer, so the field's number is read when the check runs, after choose() and the setup.
    int16_t* field;
    const char* taken;
    const char* refused;
};

TEST_F(ParameterHelp, EveryStatedLimitIsTheCheckOfItsField) {
    const auto none = [] {};
    // The pairs stand close to the limit. With b = 3 the largest a is 3 / 1.005 = 2.9850746;
    // 2.985075 is over by less than 1E-6 and is still expected to be taken, while 2.98508 is
    // refused.
    const StatedLimit limits[] = {
        {"lie between 1E-10 and 1E20 cm", 2, none, &EFACM, "1E-10", "9E-11"},
        {"lie between 1E-10 and 1E20 cm", 2,
         [] {
             // With a and b at 1E20, c may reach 4E20 by the rule of 4 times the larger side, so
             // 2E20 can only fail the 1E20 limit.
             ACM = BCM = 1E20f;
             CCM = 1E19f;
         },
         &EFCCM, "1E20", "2E20"},
        {"the inner radius a is below the outer radius b", 4, [] { BCM = 2.0f; }, &EFACM, "1.9",
         "2"},
        {"b is at least 1.005 a", 4, [] { ACM = 1.0f; }, &EFBCM, "1.005", "1.00499"},
        {"b is at least 1.005 a", 4, [] { ACM = 0.5f; }, &EFBCM, ".5025", ".50249"},
        {"b is at least 1.005 a", 4, [] { BCM = 1.005f; }, &EFACM, "1", "1.00001"},
        {"b is at least 1.005 a", 4, [] { BCM = 3.0f; }, &EFACM, "2.985075", "2.98508"},
        {"The length c is at most 4 times the larger of a and b", 2,
         [] {
             // The sides differ so that the larger one decides: 4 times 2 is 8, where the smaller
             // would allow only 4.
             ACM = 2.0f;
             BCM = 1.0f;
         },
         &EFCCM, "8", "8.001"},
        {"sector angle lies between 15 and 360 degrees", 5, [] { PHIPLANED = 0.0f; }, &EFSPHI0D,
         "15", "14.99"},
        {"sector angle lies between 15 and 360 degrees", 5, none, &EFSPHI0D, "360", "360.1"},
        {"lies between 0 and 2", 2, none, &EFTIME, "2", "2.0001"},
        {"lies between 0 and 2", 2, none, &EFTIME, "0", "-0.1"},
        {"divisions along the greatest dimension lies between 5 and 100", 2, none, &EFNDIM, "5",
         "4"},
        {"divisions along the greatest dimension lies between 5 and 100", 2, none, &EFNDIM, "100",
         "101"},
        {"between 1E-30 and 1E24 Hz", 2, [] { FC = 1E20f; }, &EFF, "1E24", "2E24"},
        {"The mode indices, m or p, n and (a cavity) l, are whole numbers of at most 5", 2, none,
         &EFM, "5", "6"},
        {"The mode indices, m or p, n and (a cavity) l, are whole numbers of at most 5", 5, none,
         &EFP, "5", "6"},
        {"rectangular TE: m and n at least 0, not both 0; TM: m, n at least 1", 2, none, &EFM, "1",
         "0"},
        {"circular and coaxial: m at least 0, n at least 1", 3, none, &EFNM, "1", "0"},
        {"n at least 1, p at least 0 for TE and at least 1 for TM", 5, none, &EFP, "1", "0"},
    };
    for (const StatedLimit& s : limits) {
        SCOPED_TRACE(std::string(s.phrase) + ": " + s.taken + " / " + s.refused);
        EXPECT_NE(rules_.find(s.phrase), std::string::npos) << "the help states it";
        choose(s.ctype, "WG");
        s.setup();
        // The checks answer -1 for taken and 0 for refused.
        EXPECT_EQ(FIELDCHECK(*s.field, s.taken), -1);
        // Set up afresh, so nothing left by the first check can decide the second.
        choose(s.ctype, "WG");
        s.setup();
        EXPECT_EQ(FIELDCHECK(*s.field, s.refused), 0);
    }
}

// The existence rules of the help's list, mode by mode, against CHKMODE.
struct StatedMode {
    const char* phrase;
    int ctype;
    const char* kvt;
    int type;
    // Kinds 5 to 8 use p and n and leave m at 0; l counts only for a cavity ("CV").
    int16_t m, n, p, l;
    bool exists;
};

TEST_F(ParameterHelp, TheModesTheHelpRefusesAreTheModesRefused) {
    const char* const rect = "rectangular TE: m and n at least 0, not both 0; TM: m, n at least 1";
    const char* const circ = "circular and coaxial: m at least 0, n at least 1";
    const char* const sect = "n at least 1, p at least 0 for TE and at least 1 for TM";
    const char* const cav = "a cavity: l at least 1 for TE and for TEM, at least 0 for TM";
    // Rows mostly differ from a neighbour in one index or in the type, so a wrong answer points at
    // one rule: the rectangular cavity's TE 1,0 exists with l = 1 and not with l = 0, while its TM
    // 1,1 exists with l = 0.
    const StatedMode modes[] = {
        {rect, 2, "WG", MTTE, 1, 0, 0, 0, true},  {rect, 2, "WG", MTTE, 0, 1, 0, 0, true},
        {rect, 2, "WG", MTTE, 0, 0, 0, 0, false}, {rect, 2, "WG", MTTM, 1, 1, 0, 0, true},
        {rect, 2, "WG", MTTM, 1, 0, 0, 0, false}, {rect, 2, "WG", MTTM, 0, 1, 0, 0, false},
        {circ, 3, "WG", MTTE, 0, 1, 0, 0, true},  {circ, 4, "WG", MTTM, 0, 0, 0, 0, false},
        {circ, 4, "WG", MTTE, 0, 1, 0, 0, true},  {sect, 5, "WG", MTTE, 0, 1, 0, 0, true},
        {sect, 6, "WG", MTTM, 0, 1, 0, 0, false}, {sect, 7, "WG", MTTE, 0, 0, 1, 0, false},
        {sect, 8, "WG", MTTM, 0, 1, 1, 0, true},  {cav, 2, "CV", MTTE, 1, 0, 0, 1, true},
        {cav, 2, "CV", MTTE, 1, 0, 0, 0, false},  {cav, 2, "CV", MTTM, 1, 1, 0, 0, true},
        {cav, 4, "CV", MTTEM, 0, 0, 0, 1, true},  {cav, 4, "CV", MTTEM, 0, 0, 0, 0, false},
    };
    for (const StatedMode& s : modes) {
        SCOPED_TRACE(std::string(s.phrase) + ", kind " + std::to_string(s.ctype) + " " + s.kvt +
                     " type " + std::to_string(s.type) + " m" + std::to_string(s.m) + " n" +
                     std::to_string(s.n) + " p" + std::to_string(s.p) + " l" + std::to_string(s.l));
        EXPECT_NE(rules_.find(s.phrase), std::string::npos) << "the help states it";
        choose(s.ctype, s.kvt);
        // CHKMODE is not passed the type, so the flags must be set before it, and after choose()
        // so that the row's type stands.
        SETMODETYPEFLAGS(s.type);
        // CHKMODE takes n before m, the reverse of the table's order.
        EXPECT_EQ(CHKMODE(s.n, s.m, s.p, s.l) != 0, s.exists);
    }
}

// The scale letters the help lists are the ones a field reads, each with
// its factor, and a negative length beeps and keeps the value.
TEST_F(ParameterHelp, TheScaleLettersAreTheFieldsOwn) {
    const size_t from = rules_.find("Numbers take a scale letter:");
    ASSERT_NE(from, std::string::npos);
    // Stops before the "(2.4G" example, so only the list itself is matched.
    const std::string list = rules_.substr(from, rules_.find("(2.4G", from) - from);
    // One or two letters share a factor: "k or K 1E3" gives k and K, each checked against 1000.
    // The second group is unmatched for a single letter and is skipped.
    const std::regex pair("([A-Za-z])(?: or ([A-Za-z]))? (1E-?[0-9]+)");
    int letters = 0;
    for (auto it = std::sregex_iterator(list.begin(), list.end(), pair);
         it != std::sregex_iterator(); ++it)
        for (int k : {1, 2}) {
            if (!(*it)[k].matched) continue;
            const char letter = (*it)[k].str()[0];
            SCOPED_TRACE(std::string(1, letter) + " " + (*it)[3].str());
            EXPECT_DOUBLE_EQ(SUFFIXSCALE(letter), std::stod((*it)[3].str()));
            ++letters;
        }
    // Without the count, a reworded list that the pattern no longer matches would pass with
    // nothing checked.
    EXPECT_EQ(letters, 9) << "T G M k K c m u p";
    EXPECT_NE(rules_.find("A negative length, angle or frequency beeps and the value stays"),
              std::string::npos);
    // The counter runs on, so only its rise by one is tested.
    const int beeps = pc::beep_count();
    EXPECT_FLOAT_EQ(SCALEDVALUE("-2", 3.0f), 3.0f);
    EXPECT_EQ(pc::beep_count(), beeps + 1);
}

// The plane's rules: each plane at the dimension it lies within, and beyond.
TEST_F(ParameterHelp, ThePlaneLiesWithinTheStructureAsTheHelpSays) {
    struct Plane {
        const char* phrase;
        int ctype;
        // Addresses, because choose() sets the structure after this table is built.
        float* position;
        float* dimension;
    };
    const Plane planes[] = {
        {"the x-y plane at -z with z at most c", 2, &ZINCM, &CCM},
        {"the y-z plane with x at most a", 2, &XINCM, &ACM},
        {"the x-z plane with y at most b", 2, &YINCM, &BCM},
        {"the phi plane with phi at most the sector angle", 5, &PHIPLANED, &SPHI0D},
    };
    for (const Plane& p : planes) {
        SCOPED_TRACE(p.phrase);
        EXPECT_NE(rules_.find(p.phrase), std::string::npos) << "the help states it";
        choose(p.ctype, "WG");
        *p.position = *p.dimension;
        // CROSSCHECKS reads the globals, so the plane is moved by writing through the pointer.
        // Exactly on the wall is still inside.
        EXPECT_EQ(CROSSCHECKS(), -1);
        *p.position = *p.dimension * 1.001f;
        // A thousandth beyond is far more than float rounding: a dimension of 10 puts the plane at
        // 10.01.
        EXPECT_EQ(CROSSCHECKS(), 0);
    }
}

}  // namespace
