// The preferences file: the delimited reader, the writer's form, the round
// trip, and damaged files that must change nothing.
#include "shell/configmgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/runerror.h"
#include "files/files.h"
#include "model/problem.h"
#include "programtest.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "records/pswriter.h"
#include "shell/kvt.h"
#include "shell/plotroles.h"
#include "shelltest.h"

namespace {

using shelltest::TempDir;

// The preferences under test are program globals, so each test starts from RESETALL and ends with
// all files closed. Files are written under dir_ but opened by bare name, which relies on TempDir
// making its folder the current one.
class Prefs : public ::testing::Test {
protected:
    void SetUp() override { RESETALL(); }
    void TearDown() override { pc::close_all(); }

    // Reads `text` as a preferences file through CONFIGMGR.
    void load(const std::string& text) {
        shelltest::spit(dir_.path() / "p.ini", text);
        pc::open_file(PREFSINFILE, "p.ini", pc::OpenMode::Input);
        // NIO picks the direction CONFIGMGR works in: 1 reads from PREFSINFILE, 2 writes to
        // PREFSOUTFILE. The file must already be open; CONFIGMGR closes it, also when it refuses
        // the contents.
        NIO = 1;
        CONFIGMGR();
    }
    std::string save() {
        pc::open_file(PREFSOUTFILE, "out.ini", pc::OpenMode::Output);
        NIO = 2;
        CONFIGMGR();
        return shelltest::slurp(dir_.path() / "out.ini");
    }
    TempDir dir_;
};

// The delivered file with CR LF ends, as a list of lines.
std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// Line by line, from index 0: version, structure, plot type, colour flag, port count, the one
// port, the chosen port. Baud rates, parities, data bits and stop bits follow, each as a count,
// the chosen index and the entries, where a parity has a code and a name. The option count comes
// last, at index 20. The Damage table addresses lines by these indexes, so a line added or moved
// here shifts its cases.
const std::vector<std::string> SMALLEST = {" 2", "CV", " 3",   " 0", " 1", "LPT1", "LPT1",
                                           " 1", " 1", "9600", " 1", " 1", "N",    "None",
                                           " 1", " 1", "8",    " 1", " 1", "1",    " 0"};

TEST_F(Prefs, SmallestValidTableLoads) {
    load(crlf(SMALLEST));
    EXPECT_EQ(KVT, "CV");
    EXPECT_EQ(PTYPE, 3);
    EXPECT_EQ(ISCOLOR, 0);
    ASSERT_EQ(NPORTS, 1);
    EXPECT_EQ(PORTLIST[1], "LPT1");
    EXPECT_EQ(PORT, "LPT1");
    EXPECT_EQ(BAUD, "9600");
    EXPECT_EQ(PARITY, "N");
    EXPECT_EQ(PARITYNAME[1], "None");
    EXPECT_EQ(BITS, "8");
    EXPECT_EQ(BSTOP, "1");
    EXPECT_EQ(NOPTIONLIST, 0);
    EXPECT_FALSE(pc::is_open(PREFSINFILE));
}

TEST_F(Prefs, DeliveredFileLoads) {
    load(shelltest::slurp(std::string(MODALIS_SOURCE_DIR) + "/data/kvt.ini"));
    EXPECT_EQ(KVT, "WG");
    ASSERT_EQ(NPORTS, 4);
    EXPECT_EQ(PORTLIST[1], "FILE");
    EXPECT_EQ(PORTLIST[3].substr(0, 3), "COM");
    EXPECT_EQ(PORT, "FILE");
    EXPECT_EQ(NBAUDLIST, 7);
    EXPECT_EQ(BAUDLIST[1], "300");
    EXPECT_EQ(BAUDLIST[7], "19200");
    EXPECT_EQ(NPARITYLIST, 3);
    EXPECT_EQ(PARITYLIST[2], "E");
    EXPECT_EQ(PARITYNAME[3], "Odd");
    EXPECT_EQ(NBITSLIST, 2);
    EXPECT_EQ(NSTOPLIST, 2);
    EXPECT_GE(NOPTIONLIST, 2);
    // The lists count from 1 and slot 0 is unused, so the loop includes NOPTIONLIST itself.
    for (int i = 1; i <= NOPTIONLIST; ++i) {
        EXPECT_EQ(OPTIONLIST[i][0], ',') << "option codes carry their own separator";
        EXPECT_TRUE(NOPTION[i] == 1 || NOPTION[i] == 2);
    }
}

TEST_F(Prefs, RoundTripKeepsCommasAndBlanksInWholeLines) {
    load(shelltest::slurp(std::string(MODALIS_SOURCE_DIR) + "/data/kvt.ini"));
    // The chosen port and the option codes are read as whole lines, so commas and blanks in them
    // are content, not separators.
    PORT = "COM1:9600,N,8,1, RS ,CS0";
    OPTIONLIST[1] = ", RS , x";
    OPTIONLIST[2] = "  lead";
    NOPTION[2] = 2;
    PTYPE = 2;
    ISCOLOR = 0;
    KVT = "CV";
    // Only the index is changed. BAUD is expected to come back as "19200" because the reader takes
    // it from BAUDLIST[7].
    NBAUD = 7;
    const std::string written = save();

    // Every line ends in CR LF, integers carry the blank of the sign.
    EXPECT_EQ(written.substr(0, 4), " 2\r\n");
    for (size_t i = 0; i < written.size(); ++i)
        if (written[i] == '\n') {
            EXPECT_EQ(written[i - 1], '\r') << "at " << i;
        }

    // Clearing the globals first makes sure that the values checked below come from the file and
    // are not left over from before the save. The file is opened directly because load() would
    // write its own text to p.ini.
    RESETALL();
    pc::open_file(PREFSINFILE, "out.ini", pc::OpenMode::Input);
    NIO = 1;
    CONFIGMGR();
    EXPECT_EQ(PORT, "COM1:9600,N,8,1, RS ,CS0");
    EXPECT_EQ(OPTIONLIST[1], ", RS , x");
    EXPECT_EQ(OPTIONLIST[2], "  lead");
    EXPECT_EQ(NOPTION[2], 2);
    EXPECT_EQ(PTYPE, 2);
    EXPECT_EQ(ISCOLOR, 0);
    EXPECT_EQ(KVT, "CV");
    EXPECT_EQ(NBAUD, 7);
    EXPECT_EQ(BAUD, "19200");
    // Writing again gives the same bytes.
    EXPECT_EQ(save(), written);
}

// Every list entry the reader can give back must come back from a saved
// file: entries holding commas or beginning with blanks or quotes among them.
TEST_F(Prefs, SavedFileLoadsBackToTheSameEntriesWhateverTheyHold) {
    // Each entry strains one rule of the delimited form: commas need quoting, leading blanks would
    // be skipped, trailing ones must stay, and a quote inside an unquoted item is plain text. The
    // empty and the all-blank entry must not be lost either.
    const std::vector<std::string> hostile = {"A,B",   " lead", "trail  ",   ",",     ",,",
                                              "a\"b",  "",      "   ",       "x,y,z", "\tTab",
                                              "LPT1,", ",COM2", "semi;colon"};
    // The smallest table supplies valid scalars, and the chosen parity, data bits and stop bits
    // stay at index 1, which is within the longer lists filled in below.
    load(crlf(SMALLEST));
    auto fill = [&] {
        NPORTS = static_cast<int16_t>(hostile.size());
        PORTLIST.assign(1, "");
        PORTLIST.insert(PORTLIST.end(), hostile.begin(), hostile.end());
        NBAUDLIST = NPORTS;
        BAUDLIST = PORTLIST;
        NBAUD = 2;
        NPARITYLIST = NPORTS;
        PARITYLIST = PORTLIST;
        // The names are the codes in reverse order, with slot 0 left out by the "- 1" and put back
        // by the insert. Code 1, "A,B", is thus paired with "semi;colon", and a reader or writer
        // that mixes up codes and names is noticed.
        PARITYNAME.assign(PORTLIST.rbegin(), PORTLIST.rend() - 1);
        PARITYNAME.insert(PARITYNAME.begin(), "");
        NBITSLIST = NPORTS;
        BITSLIST = PORTLIST;
        NSTOPLIST = NPORTS;
        STOPLIST = PORTLIST;
        NOPTIONLIST = NPORTS;
        OPTIONLIST.assign(1, "");
        // Option codes are whole lines, where control characters are dropped on reading, so the
        // leading tab of "\tTab" is removed beforehand. The added blank, comma and quote must all
        // survive. For the empty entry h[0] is the terminating null, so the test on it is valid.
        for (const auto& h : hostile)  // whole lines: all but control characters come back
            OPTIONLIST.push_back(" " + (h[0] == '\t' ? h.substr(1) : h) + " ,\"");
        OPTIONNAME = PORTLIST;
        NOPTION.assign(static_cast<size_t>(NPORTS) + 1, 1);
        PORT = " A,B \"c\" ,";
    };
    fill();
    const std::string written = save();
    // Copies are needed because RESETALL and load replace the globals they are compared with.
    const auto ports = PORTLIST, parnames = PARITYNAME, options = OPTIONLIST;
    RESETALL();
    load(written);
    EXPECT_EQ(PORTLIST, ports);
    EXPECT_EQ(BAUDLIST, ports);
    EXPECT_EQ(PARITYLIST, ports);
    EXPECT_EQ(PARITYNAME, parnames);
    EXPECT_EQ(BITSLIST, ports);
    EXPECT_EQ(STOPLIST, ports);
    EXPECT_EQ(OPTIONLIST, options);
    EXPECT_EQ(OPTIONNAME, ports);
    EXPECT_EQ(PORT, " A,B \"c\" ,");
    EXPECT_EQ(BAUD, " lead");
    EXPECT_EQ(save(), written) << "saved again: the same bytes";
}

// An entry no form of the file could give back is refused and the old file
// stays as it was.
TEST_F(Prefs, EntryThatCannotReadBackIsRefusedAndTheOldFileKept) {
    load(crlf(SMALLEST));
    // This good file has the name that every refused save below writes to, so it is the old file
    // that has to survive.
    const std::string before = save();
    struct Case {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"quote and comma", [] { PORTLIST[1] = "a\",b"; }},
        {"begins with a quote", [] { BAUDLIST[1] = "\"9600"; }},
        {"line break in an item", [] { PARITYNAME[1] = "x\r\ny"; }},
        {"control character in a whole line", [] { PORT = "LPT1\t"; }},
        // The tables of a start-up that loaded no preferences: empty lists
        // with nothing chosen, which the reader refuses as error 9.
        {"nothing chosen from an empty list", [] { NBAUDLIST = 0, NBAUD = 0; }},
        {"chosen index beyond its list", [] { NSTOP = 3; }},
        {"negative count", [] { NPORTS = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Tables are rebuilt for each case so that it carries its own fault alone and not that of
        // the case before.
        RESETALL();
        load(crlf(SMALLEST));
        c.set();
        // Zero stands for "no error raised", so a save that wrongly succeeds fails the comparison
        // below.
        int code = 0;
        try {
            save();
        } catch (const RunError& e) {
            code = e.code();
        }
        EXPECT_EQ(code, rterr::ILLEGAL_FUNCTION_CALL);
        EXPECT_FALSE(pc::is_open(PREFSOUTFILE));
        // save() opens out.ini for output before CONFIGMGR can refuse, so this also checks that
        // the opening alone did not cost the old contents.
        EXPECT_EQ(shelltest::slurp(dir_.path() / "out.ini"), before);
    }
}

// A damaged file raises its error and leaves every preference as it was.
struct Damage {
    const char* what;
    int line;          // 0-based line of SMALLEST to replace, or -1
    const char* text;  // replacement
    int truncate_at;   // keep only this many lines, or -1
    int code;
};
// GoogleTest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.what;
}

class DamagedPrefs : public Prefs, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedPrefs, RaisesAndChangesNothing) {
    // Structure, plot type, colour flag, port and baud count differ from those in SMALLEST, so a
    // reader that stored values before the whole file had passed would be caught.
    const Damage d = GetParam();
    // A known state to compare with.
    KVT = "WG";
    PTYPE = 1;
    ISCOLOR = -1;
    NPORTS = 1;
    PORTLIST = {"", "FILE"};
    PORT = "FILE";
    NBAUDLIST = 0;

    std::vector<std::string> lines = SMALLEST;
    if (d.line >= 0) lines[static_cast<size_t>(d.line)] = d.text;
    if (d.truncate_at >= 0) lines.resize(static_cast<size_t>(d.truncate_at));
    try {
        load(crlf(lines));
        FAIL() << d.what << ": no error raised";
    } catch (const RunError& e) {
        EXPECT_EQ(e.code(), d.code) << d.what;
    }
    EXPECT_EQ(KVT, "WG") << d.what;
    EXPECT_EQ(PTYPE, 1) << d.what;
    EXPECT_EQ(ISCOLOR, -1) << d.what;
    EXPECT_EQ(NPORTS, 1) << d.what;
    EXPECT_EQ(PORT, "FILE") << d.what;
    EXPECT_EQ(NBAUDLIST, 0) << d.what;
    EXPECT_FALSE(pc::is_open(PREFSINFILE)) << d.what << ": file left open";
    EXPECT_EQ(PREFSLINE, d.line >= 0 ? d.line + 1 : d.truncate_at + 1)
        << d.what << ": the line where reading stopped";
}

// Cutting at 6 lines keeps the port list but not the chosen port; cutting at 20 drops just the
// option count. An index of 0 is refused like one beyond the list, since entries start at 1.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedPrefs,
    ::testing::Values(
        Damage{"ends after the port list", -1, "", 6, rterr::INPUT_PAST_END},
        Damage{"ends before the last option count", -1, "", 20, rterr::INPUT_PAST_END},
        Damage{"text for the plot type", 2, "three", -1, rterr::TYPE_MISMATCH},
        Damage{"empty count", 4, "", -1, rterr::TYPE_MISMATCH},
        Damage{"baud index beyond its list", 8, " 2", -1, rterr::SUBSCRIPT_OUT_OF_RANGE},
        Damage{"parity index 0", 11, " 0", -1, rterr::SUBSCRIPT_OUT_OF_RANGE},
        Damage{"stop index beyond its list", 18, " 5", -1, rterr::SUBSCRIPT_OUT_OF_RANGE},
        Damage{"negative port count", 4, "-1", -1, rterr::SUBSCRIPT_OUT_OF_RANGE},
        Damage{"count beyond 16 bits", 4, "40000", -1, rterr::NUMERIC_OVERFLOW},
        Damage{"plot type 0", 2, " 0", -1, rterr::SUBSCRIPT_OUT_OF_RANGE},
        Damage{"plot type beyond the three", 2, " 4", -1, rterr::SUBSCRIPT_OUT_OF_RANGE}));

// Unlike damage, a wrong version raises no error: the message goes to standard output and the load
// returns normally. KVT and NPORTS are preset to values SMALLEST does not hold, so that any
// loading would show.
TEST_F(Prefs, WrongVersionLoadsNothingAndClosesTheFile) {
    std::vector<std::string> lines = SMALLEST;
    lines[0] = " 1";
    KVT = "WG";
    NPORTS = 0;
    testing::internal::CaptureStdout();
    load(crlf(lines));
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_NE(shown.find("File is incorrect format"), std::string::npos);
    EXPECT_EQ(KVT, "WG");
    EXPECT_EQ(NPORTS, 0);
    EXPECT_FALSE(pc::is_open(PREFSINFILE));
}

// A "kvt.ini" of another version: start-up says so and goes on with nothing
// loaded. Save preferences must then refuse the empty tables instead of
// writing a file that start-up refuses, so that the program could not start
// again from it.
using PrefsScreens = shelltest::ProgramTest<>;

TEST_F(PrefsScreens, SaveAfterAStartThatLoadedNothingIsRefusedAndWritesNothing) {
    using namespace shelltest;
    const std::string other = " 1\r\nWG\r\n";
    spit(dir_.path() / "kvt.ini", other);
    testing::internal::CaptureStdout();
    // Under File, entry 5 saves the preferences and entry 7 leaves the program. The Esc between
    // them closes the error box; without it the box would still be waiting when the next click
    // comes.
    const int status =
        run(menu(layout_, 1, 5) + file_name("saved.ini") + "key Esc\n" + menu(layout_, 1, 7));
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_NE(shown.find("File is incorrect format"), std::string::npos);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pc::pending_actions(), 0u) << "every step of the script was taken";
    EXPECT_EQ(J, rterr::ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(T[1], "run time error # 5 ");
    EXPECT_FALSE(fs::exists(dir_.path() / "saved.ini")) << "nothing written";
    EXPECT_EQ(slurp(dir_.path() / "kvt.ini"), other);
}

// ---- the delimited reader ------------------------------------------------------

struct ItemCase {
    const char* line;
    std::vector<std::string> items;  // successive text items read from the line
};
void PrintTo(const ItemCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class ReaderItems : public Prefs, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ReaderItems, SplitsLikeADelimitedReader) {
    const ItemCase c = GetParam();
    // The NEXT line is a marker: reading it straight after the expected items proves that the last
    // item consumed its line end and that no extra empty item appeared.
    shelltest::spit(dir_.path() / "r.txt", std::string(c.line) + "\r\nNEXT\r\n");
    pc::open_file(1, "r.txt", pc::OpenMode::Input);
    PrefsReader r(1);
    for (const auto& want : c.items) EXPECT_EQ(r.item(), want) << c.line;
    EXPECT_EQ(r.item(), "NEXT") << "the line end ends the last item of " << c.line;
    pc::close_file(1);
}

// Leading blanks are skipped and trailing ones kept. After a closing quote the text up to the
// comma is discarded, so "q" tail,r gives q and r. An empty line gives one empty item.
INSTANTIATE_TEST_SUITE_P(Table, ReaderItems,
                         ::testing::Values(ItemCase{"FILE", {"FILE"}},
                                           ItemCase{"   LPT1", {"LPT1"}},
                                           ItemCase{"a,b", {"a", "b"}},
                                           ItemCase{"\"x, y\",z", {"x, y", "z"}},
                                           ItemCase{"\"q\" tail,r", {"q", "r"}},
                                           ItemCase{"trail  ", {"trail  "}}, ItemCase{"", {""}}));

// Reading "a" also consumes its comma, so the whole line starts at "b". Blanks at both ends of a
// whole line are kept, and a read past the last line raises an error instead of returning an empty
// string.
TEST_F(Prefs, WholeLineTakesTheRestAfterAComma) {
    shelltest::spit(dir_.path() / "r.txt", "a,b, c\r\n\x01 x,\ty \r\n");
    pc::open_file(1, "r.txt", pc::OpenMode::Input);
    PrefsReader r(1);
    EXPECT_EQ(r.item(), "a");
    EXPECT_EQ(r.whole_line(), "b, c");
    EXPECT_EQ(r.whole_line(), " x,y ") << "control characters dropped";
    EXPECT_THROW(r.whole_line(), RunError);
    pc::close_file(1);
}

struct IntCase {
    const char* text;
    int value;  // or the error code when error is true
    bool error;
};
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// PREFSINTEGER works on text alone, so no file and no Prefs fixture are needed.
class ReaderIntegers : public ::testing::TestWithParam<IntCase> {};

TEST_P(ReaderIntegers, RoundsOrRefuses) {
    const IntCase c = GetParam();
    if (c.error) {
        try {
            PREFSINTEGER(c.text);
            FAIL() << c.text;
        } catch (const RunError& e) {
            EXPECT_EQ(e.code(), c.value) << c.text;
        }
    } else {
        EXPECT_EQ(PREFSINTEGER(c.text), c.value) << c.text;
    }
}

// Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2. Results must fit
// in 16 signed bits, so 32767 passes and 32768 overflows. Text that is not a number from end to
// end, such as "2x", is a type mismatch, though surrounding blanks are allowed.
INSTANTIATE_TEST_SUITE_P(Table, ReaderIntegers,
                         ::testing::Values(IntCase{" 2", 2, false}, IntCase{"-1", -1, false},
                                           IntCase{"2.4", 2, false}, IntCase{"2.5", 2, false},
                                           IntCase{"3.5", 4, false}, IntCase{"-1.5", -2, false},
                                           IntCase{"1E1", 10, false}, IntCase{" 7 ", 7, false},
                                           IntCase{"32767", 32767, false},
                                           IntCase{"32768", rterr::NUMERIC_OVERFLOW, true},
                                           IntCase{"-40000", rterr::NUMERIC_OVERFLOW, true},
                                           IntCase{"two", rterr::TYPE_MISMATCH, true},
                                           IntCase{"2x", rterr::TYPE_MISMATCH, true},
                                           IntCase{"", rterr::TYPE_MISMATCH, true},
                                           IntCase{".", rterr::TYPE_MISMATCH, true}));

}  // namespace
