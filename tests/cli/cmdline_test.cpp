// The command lines of the program and of the batch mode, read through
// their tables: the GNU forms of options and values, the one-line refusals,
// the usage made from each table, and the manual page's option lists held
// against the same tables.
#include "cli/cmdline.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batchoptions.h"
#include "cli/progoptions.h"
#include "model/geometries.h"
#include "records/paramfields.h"

namespace {

// An argument vector that outlives the call.
struct Argv {
    // The program name goes in before any pointer is taken, because an insertion moves the strings
    // and would leave earlier pointers wrong. The pointers lead into this object's own strings, so
    // it must stay alive and unchanged while they are in use.
    explicit Argv(std::vector<std::string> a) : args(std::move(a)) {
        args.insert(args.begin(), "modalis");
        for (std::string& s : args) ptrs.push_back(s.data());
        ptrs.push_back(nullptr);
    }
    // The closing null is not counted, as with main's own arguments: {"-h"} gives 2, while ptrs
    // holds three entries.
    int argc() const { return static_cast<int>(args.size()); }
    char** argv() { return ptrs.data(); }
    std::vector<std::string> args;
    std::vector<char*> ptrs;
};

// The argument vector is gone by the time a test reads the request, so the request must not point
// into it. A refusal passes through as a thrown cli::UsageError.
BatchRequest batch(std::vector<std::string> a) {
    Argv v(std::move(a));
    return PARSEBATCH(v.argc(), v.argv(), nullptr);
}

// The text of the usage error a batch command line gives ("" if none).
std::string refusal(std::vector<std::string> a) {
    try {
        batch(std::move(a));
    } catch (const cli::UsageError& e) {
        // This expectation does not stop the test, so the text is still returned and the caller
        // can compare it as well.
        EXPECT_EQ(e.text.find('\n'), std::string::npos) << "one line: " << e.text;
        return e.text;
    }
    return "";
}

// All three forms must give the same request. The third also puts --batch at the front and again
// between options, where it must change nothing.
TEST(CommandLine, ValuesFollowTheirOptionOrAreJoinedByEquals) {
    const std::vector<std::vector<std::string>> forms = {
        {"--a", "2.5", "--plane", "z=0.5", "--eps", "p.eps", "--plot", "both"},
        {"--a=2.5", "--plane=z=0.5", "--eps=p.eps", "--plot=both"},
        {"--batch", "--a=2.5", "--plane", "z=0.5", "--batch", "--eps=p.eps", "--plot", "both"},
    };
    for (const auto& args : forms) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const BatchRequest r = batch(args);
        // This one is an assertion because at() below would throw on a missing key.
        ASSERT_EQ(r.values.count("a"), 1u);
        EXPECT_EQ(r.values.at("a").text, "2.5");
        // The field is compared by address: the value must be tied to the parameter's own field
        // object, not to one that merely looks like it.
        EXPECT_EQ(r.values.at("a").field, &EFACM);
        EXPECT_EQ(r.values.at("a").option, "--a");
        // Only the first "=" parts option from value: --plane=z=0.5 gives the value z=0.5, which
        // then splits into the key plane-z and the text 0.5.
        ASSERT_EQ(r.values.count("plane-z"), 1u);
        EXPECT_EQ(r.values.at("plane-z").text, "0.5");
        EXPECT_EQ(r.values.at("plane-z").field, &EFZINCM);
        EXPECT_EQ(r.values.at("plane-z").option, "--plane z");
        EXPECT_EQ(r.cutplane, "z");
        EXPECT_EQ(r.files[OUTEPS], "p.eps");
        EXPECT_EQ(r.ptype, 2);
    }
    // A value may begin with a dash or hold an "=" of its own.
    EXPECT_EQ(batch({"--frequency", "-1"}).values.at("frequency").text, "-1");
    EXPECT_EQ(batch({"--eps=a=b.eps"}).files[OUTEPS], "a=b.eps");
    // The last of an option given twice counts; every plane given is kept.
    const BatchRequest twice = batch({"--a", "1", "--a=3", "--plane", "x=1", "--plane=y=2"});
    // Both --a values share the key "a", so 3 replaces 1. The two planes have separate keys,
    // plane-x and plane-y, and only cutplane is overwritten, ending as "y".
    EXPECT_EQ(twice.values.at("a").text, "3");
    EXPECT_EQ(twice.cutplane, "y");
    EXPECT_EQ(twice.values.count("plane-x"), 1u);
}

// Each parameter's value goes through the shell's number check as it is
// read, named as the refusal names it, with whether it takes a unit letter.
std::vector<std::string> g_checked;
// The call is noted before the value is judged, so a refused value is recorded too. The throw must
// reach the caller of PARSEBATCH unchanged.
void recordcheck(const std::string& option, const std::string& value, bool units) {
    g_checked.push_back(option + " " + value + (units ? " units" : ""));
    if (value == "bad") throw cli::UsageError{option + " takes a number, not " + value};
}

TEST(CommandLine, ParametersPassTheNumberCheckInTheOrderGiven) {
    // The record is shared by the whole file, so it is emptied before the calls that are counted.
    g_checked.clear();
    Argv v(
        {"--m=1", "--a", "2.4G", "--plane=phi=30", "--time", "0.5", "--frequency=5m", "--report"});
    PARSEBATCH(v.argc(), v.argv(), recordcheck);
    // --plane=phi=30 reaches the check as the option "--plane phi=" with the value "30", hence the
    // space after the "=". --m and --time come without units, and --report, having no value, does
    // not appear.
    const std::vector<std::string> expected = {"--m 1", "--a 2.4G units", "--plane phi= 30 units",
                                               "--time 0.5", "--frequency 5m units"};
    EXPECT_EQ(g_checked, expected);
    // Both values are faulty. The check has to run while the options are being read; if it ran
    // after them all, "pie" would be refused first.
    Argv bad({"--divisions", "bad", "--plot", "pie"});
    try {
        PARSEBATCH(bad.argc(), bad.argv(), recordcheck);
        ADD_FAILURE() << "taken";
    } catch (const cli::UsageError& e) {
        EXPECT_EQ(e.text, "--divisions takes a number, not bad") << "the first fault given";
    }
}

TEST(CommandLine, ShortFormsOfHelpAndVersion) {
    EXPECT_TRUE(batch({"-h"}).help);
    EXPECT_TRUE(batch({"--help"}).help);
    EXPECT_TRUE(batch({"-V"}).version);
    EXPECT_TRUE(batch({"--version"}).version);
    for (const char* a : {"-h", "--help"}) {
        Argv v({a});
        EXPECT_TRUE(PARSEPROGRAM(v.argc(), v.argv()).help) << a;
    }
    for (const char* a : {"-V", "--version"}) {
        Argv v({a});
        EXPECT_TRUE(PARSEPROGRAM(v.argc(), v.argv()).version) << a;
    }
    // A lone dash must pass as a value and not be taken for an option. --headless is given as well
    // because --script is refused without it.
    Argv joined({"--headless", "--scale=3", "--script=-"});
    const ProgramRequest p = PARSEPROGRAM(joined.argc(), joined.argv());
    EXPECT_TRUE(p.headless);
    EXPECT_EQ(p.scale, 3);
    EXPECT_EQ(p.script, "-");
}

TEST(CommandLine, RefusalsNameTheFaultInOneLine) {
    // Some pairs differ by a hair: "--a" at the end is a missing value, "--a=" an empty one. Short
    // options do not combine, so -hV is unknown as a whole. Output names are compared as paths, so
    // s.x and ./s.x clash, and in the last case --png is named first although --gif was given
    // first.
    const struct {
        std::vector<std::string> args;
        const char* text;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--bogus=3"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"-hV"}, "unknown option -hV"},
        {{"report"}, "unknown option report"},
        {{"--"}, "unknown option --"},
        {{"--a"}, "missing value for --a"},
        {{"--a="}, "empty value for --a"},
        {{"--a", ""}, "empty value for --a"},
        {{"--report=yes"}, "--report takes no value"},
        {{"--help="}, "--help takes no value"},
        {{"--plot", "pie"}, "--plot takes vector, both or contour, not pie"},
        {{"--field=x"}, "--field takes e, h or eh, not x"},
        {{"--plane", "w=3"}, "--plane needs z=, x=, y= or phi=, not w=3"},
        {{"--geometry", "hexagonal"}, "unknown geometry hexagonal"},
        {{"--geometry=9"}, "unknown geometry 9"},
        {{"--animate", "4"}, "--animate needs --gif FILE"},
        {{"--gif", "a.gif"}, "--gif needs --animate N"},
        {{"--animate=0", "--gif=a.gif"}, "--animate takes 1 to 120 frames, not 0"},
        {{"--load", "x.dat", "--a", "2"}, "--load takes the parameters from the file"},
        {{"--eps", "s.x", "--data", "./s.x"}, "--eps and --data name the same file ./s.x"},
        {{"--animate", "2", "--gif", "g", "--png", "g"}, "--png and --gif name the same file g"},
    };
    for (const auto& c : cases) {
        const std::string text = refusal(c.args);
        // Searching backwards from position 0 can only match at the start, so the text needs to
        // begin with the expected words and may go on after them. An empty text, meaning the line
        // was accepted, gives npos and fails.
        EXPECT_EQ(text.rfind(c.text, 0), 0u) << c.args[0] << ": " << text;
    }
    const struct {
        std::vector<std::string> args;
        const char* text;
    } program[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--scale", "0"}, "--scale needs a whole number from 1 to 16, not 0"},
        {{"--scale=4x"}, "--scale needs a whole number from 1 to 16, not 4x"},
        {{"--scale"}, "missing value for --scale"},
        {{"--script", "s.txt"}, "--script needs --headless"},
        {{"--beeps=2"}, "--beeps takes no value"},
    };
    for (const auto& c : program) {
        Argv v(c.args);
        try {
            PARSEPROGRAM(v.argc(), v.argv());
            ADD_FAILURE() << c.args[0] << " taken";
        } catch (const cli::UsageError& e) {
            // Unlike the batch cases above, the whole message must match here.
            EXPECT_EQ(e.text, c.text);
        }
    }
    EXPECT_EQ(BATCHTRYLINE(), "Try 'modalis --batch --help' for more information.");
    EXPECT_EQ(PROGRAMTRYLINE(), "Try 'modalis --help' for more information.");
}

// The geometries offered, by the model's table: each is taken by its name
// and its number, and the usage lists its name.
TEST(CommandLine, EveryGeometryNameAndNumberIsTaken) {
    int offered = 0;
    for (int k = 0; k < GEOMETRYCOUNT(); ++k) {
        const GEOMETRY& g = GEOMETRYOF(k);
        if (!g.OFFERED) {
            // A geometry that is not offered keeps its number in the table, but asking for that
            // number must be refused.
            EXPECT_NE(refusal({"--geometry", std::to_string(k)}), "") << k;
            continue;
        }
        ++offered;
        EXPECT_EQ(batch({"--geometry", g.NAME}).geometry, k) << g.NAME;
        EXPECT_EQ(batch({"--geometry=" + std::to_string(k)}).geometry, k);
        const std::string name = std::string(" ") + g.NAME;
        const std::string& u = BATCHUSAGE();
        bool listed = false;
        // The name must stand as a word of its own, with a space before it and a comma or space
        // after it. Later matches are tried too, since the first may be part of a longer word.
        for (size_t p = u.find(name); p != std::string::npos; p = u.find(name, p + 1)) {
            const char after = u[p + name.size()];
            listed = listed || after == ',' || after == ' ';
        }
        EXPECT_TRUE(listed) << "the usage lists " << g.NAME;
    }
    // The count is fixed here, so offering another geometry or withdrawing one means changing this
    // number too.
    EXPECT_EQ(offered, 7);
}

// Every output option names its own output, and outputs named alike clash.
TEST(CommandLine, EachOutputHasOneOption) {
    std::set<int> outputs;
    // A negative output marks an option that writes no output of its own.
    for (const BatchOption& o : BATCHOPTIONS())
        if (o.output >= 0) {
            // The insertion reports false when the number is already in the set, which shows two
            // options claiming one output.
            EXPECT_TRUE(outputs.insert(o.output).second) << o.name;
            EXPECT_EQ(OUTPUTOPTION(o.output), "--" + std::string(o.name));
            EXPECT_STREQ(o.value, "FILE") << o.name;
        }
    EXPECT_EQ(outputs.size(), static_cast<size_t>(NOUTPUTS));
}

template <class Row>
void usagelists(const std::string& usage, std::span<const Row> rows) {
    std::istringstream in(usage);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    for (const Row& r : rows) {
        // The entry is built as the usage should print it: "--eps FILE" for an option with a
        // value, "-h, --help" for one with a short form.
        std::string entry =
            "--" + std::string(r.name) + (r.value ? std::string(" ") + r.value : "");
        if (r.shortname) entry = std::string("-") + r.shortname + ", " + entry;
        int n = 0;
        for (const std::string& l : lines) {
            const size_t at = l.find_first_not_of(' ');
            const size_t end = at + entry.size();
            // An entry starts at column 2 or 6; the same words elsewhere are running text and do
            // not count. The column is tested first because a blank line gives npos, and compare
            // would throw on that. The end test keeps --a from matching --animate.
            n += (at == 2 || at == 6) && l.compare(at, entry.size(), entry) == 0 &&
                 (end == l.size() || l[end] == ' ');
        }
        EXPECT_EQ(n, 1) << "the usage has one entry " << entry << ":\n" << usage;
    }
}

TEST(CommandLine, UsageHasOneEntryPerRow) {
    usagelists(BATCHUSAGE(), BATCHOPTIONS());
    usagelists(PROGRAMUSAGE(), PROGRAMOPTIONS());
    EXPECT_EQ(BATCHUSAGE().rfind("usage: modalis --batch [options]\n", 0), 0u);
    for (const std::string& u : {BATCHUSAGE(), PROGRAMUSAGE()}) {
        std::istringstream in(u);
        // Usage lines are held to 100 characters, so a long value or description in a table has to
        // be wrapped.
        for (std::string l; std::getline(in, l);) EXPECT_LE(l.size(), 100u) << l;
    }
}

// ---- the manual page -----------------------------------------------------------------

std::string plain(std::string s) {
    // Font changes, the quotes of macro arguments and escaped dashes.
    for (size_t p; (p = s.find("\\f")) != std::string::npos;) s.erase(p, 3);
    // Only the backslash goes and the dash stays, so \-\-eps becomes --eps.
    for (size_t p; (p = s.find("\\-")) != std::string::npos;) s.erase(p, 1);
    std::string out;
    for (char c : s)
        if (c != '"') out += c;
    return out;
}

// The tag lines (the line after .TP) of the named sections, plain.
std::vector<std::string> tags(std::initializer_list<const char*> sections) {
    // A file that cannot be opened fails here without stopping the test; the list then comes back
    // empty.
    std::ifstream in(MODALIS_SOURCE_DIR "/dist/modalis.1");
    EXPECT_TRUE(in) << "dist/modalis.1";
    std::vector<std::string> out;
    bool inside = false, tp = false;
    for (std::string l; std::getline(in, l);) {
        if (l.rfind(".SH ", 0) == 0) {
            // Each heading closes the section before it, and only an exact match with a wanted
            // name opens the next.
            inside = false;
            for (const char* s : sections) inside = inside || l == std::string(".SH ") + s;
        } else if (inside && tp) {
            std::string t = plain(l);
            // The macro itself: ".BI", ".BR", ".B".
            if (!t.empty() && t[0] == '.') t.erase(0, t.find(' ') + 1);
            // After this, ".BI --eps FILE" is left as "--eps FILE". With no space in the line,
            // npos + 1 wraps to 0 and nothing is erased.
            out.push_back(t);
        }
        // The flag is set after the line has been handled, so it applies to the following line
        // alone.
        tp = inside && l == ".TP";
    }
    return out;
}

// The long options a tag names, and whether each stands with its short form
// and its value (every choice of a value that lists them).
template <class Row>
void manuallists(std::initializer_list<const char*> sections, std::span<const Row> rows) {
    const std::vector<std::string> t = tags(sections);
    std::set<std::string> named;
    for (const std::string& tag : t)
        for (size_t p = tag.find("--"); p != std::string::npos; p = tag.find("--", p + 2)) {
            // The name runs to the first character that is neither a small letter nor a dash. In
            // "--eps FILE" the search stops at 5, and 5 - 0 - 2 gives the three letters "eps";
            // with no such character the rest of the tag is taken.
            const size_t end = tag.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", p + 2);
            named.insert(tag.substr(p + 2, end == std::string::npos ? end : end - p - 2));
        }
    std::set<std::string> table;
    for (const Row& r : rows) {
        table.insert(r.name);
        const std::string opt = "--" + std::string(r.name);
        const std::string* tag = nullptr;
        for (const std::string& s : t)
            for (size_t p = s.find(opt); p != std::string::npos; p = s.find(opt, p + 1)) {
                const size_t end = p + opt.size();
                // The name must end here, or --a would be found inside --animate. If several tags
                // fit, the last one is kept.
                if (end == s.size() || s.find_first_of("abcdefghijklmnopqrstuvwxyz-", end) != end)
                    tag = &s;
            }
        if (!tag) continue;  // reported below
        // Spaces are dropped so that "-h, --help" and "-h,--help" compare alike, however the macro
        // arguments were spaced.
        std::string squeezed;
        for (char c : *tag)
            if (c != ' ') squeezed += c;
        if (r.shortname) {
            EXPECT_NE(squeezed.find(std::string("-") + r.shortname + "," + opt), std::string::npos)
                << "the manual page gives -" << r.shortname << " with " << opt << ": " << *tag;
        }
        if (r.value) {
            for (size_t k = 0; k < cli::count_choices(r.value); ++k) {
                const std::string piece(cli::choice(r.value, k));
                EXPECT_NE(squeezed.find(piece), std::string::npos)
                    << "the manual page's " << opt << " shows " << piece << ": " << *tag;
            }
        }
    }
    // The sets must agree both ways: an option only in the manual fails just as one only in the
    // table does.
    EXPECT_EQ(named, table) << "the manual page's options and the table's";
}

TEST(CommandLine, ManualPageListsEveryOptionOfTheTables) {
    manuallists({"BATCH"}, BATCHOPTIONS());
    // The three sections are read as one list, so a program option may stand in whichever of them
    // suits it.
    manuallists({"WINDOW", "HEADLESS", "OPTIONS"}, PROGRAMOPTIONS());
}

}  // namespace
