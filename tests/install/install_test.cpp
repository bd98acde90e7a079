// The program as a user of a Debian desktop gets it: installed into a
// temporary prefix and run from empty folders (its fonts and delivered
// preferences found through share/modalis, the user's preferences in the
// XDG folder), and the .deb that cpack makes from this build.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/runerror.h"
#include "driver.h"
#include "files/files.h"
#include "records/loop.h"
#include "shell/places.h"
#include "shelltest.h"

namespace {

using namespace shelltest;

struct Result {
    // Stays -1 when the command did not exit by itself, for example when a signal ended it, so it
    // cannot be taken for an exit code, which lies in 0..255.
    int status = -1;
    std::string out, err;
};

// Runs `cmd` through the shell in `dir`; its output is kept outside `dir`.
Result sh(const std::string& cmd, const fs::path& dir, const fs::path& scratch) {
    // Both names are the same for all calls that share a scratch folder, and the next run
    // overwrites them, so the texts are read into the Result before returning.
    const fs::path out = scratch / "run.out", err = scratch / "run.err";
    // The redirections bind to the last command of cmd. In a pipeline such as "zcat ... | groff
    // ..." it is groff's output and exit status that come back. The single quotes keep folder
    // names with blanks in one piece; cmd itself goes to the shell as it is, so callers quote
    // their own paths.
    const std::string full = "cd '" + dir.string() + "' && " + cmd + " > '" + out.string() +
                             "' 2> '" + err.string() + "'";
    const int rc = std::system(full.c_str());
    Result r;
    // std::system returns a wait status, not the exit code; WEXITSTATUS has a meaning only after
    // WIFEXITED has said yes.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

// Whether text holds word as a whole option: "--modes" is not found in "--modes-eps".
bool mentions_word(const std::string& text, const std::string& word) {
    // A rejected occurrence does not end the search. In "--modes-eps --modes" the first hit is
    // followed by '-' and is passed over, and the second, at the end of the text, is accepted.
    // Only the character after the word is checked, not the one before it.
    for (size_t p = text.find(word); p != std::string::npos; p = text.find(word, p + 1)) {
        const size_t end = p + word.size();
        const bool tail = end < text.size() &&
                          (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-');
        if (!tail) return true;
    }
    return false;
}

// Splits at newlines and drops a carriage return before them, so CRLF and LF texts give the same
// result. A final newline adds no empty entry, and an empty text gives an empty vector, which
// make_package tests for before it takes the first line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

// The delivered preferences with the structure line (the second) replaced.
std::string prefs_with(const std::string& kvt) {
    std::string p = slurp(fs::path(MODALIS_SOURCE_DIR) / "data" / "kvt.ini");
    // The second line starts just past the first CRLF and is replaced up to the next one, which
    // stays. With " 2\r\nWG\r\n..." the first CRLF is at 2, so a is 4, the next CRLF is at 6, and
    // the two characters "WG" are exchanged.
    const size_t a = p.find("\r\n") + 2;
    p.replace(a, p.find("\r\n", a) - a, kvt);
    return p;
}

bool have(const char* tool) {
    // The shell's "command -v" exits with 0 when it finds the tool; what it prints is thrown away.
    return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// Width and height from a PNG's header; 0 when it is not a PNG.
std::pair<int, int> png_size(const fs::path& p) {
    const std::string s = slurp(p);
    // The shortest text that can hold both sizes: 8 bytes of signature with "PNG" at offset 1, 4
    // of chunk length, "IHDR" at 12, the width at 16 and the height at 20, which makes 24.
    if (s.size() < 24 || s.compare(1, 3, "PNG") != 0 || s.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    // PNG numbers are big-endian. The casts to unsigned char come before the shifts because a
    // plain char may be signed: 640 is stored as 00 00 02 80, and a sign-extended 80 would spoil
    // the sum 512 + 128.
    auto be = [&](size_t i) {
        return (static_cast<unsigned char>(s[i]) << 24) |
               (static_cast<unsigned char>(s[i + 1]) << 16) |
               (static_cast<unsigned char>(s[i + 2]) << 8) | static_cast<unsigned char>(s[i + 3]);
    };
    return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

const char* const FONTS[] = {"dub8", "dub8b", "dub10", "dub12b", "sym8", "math8"};
// Used both for the list of expected files and for the check that an icon in the folder of size s
// really measures s by s pixels.
const int ICONSIZES[] = {48, 64};

// The files every installed tree holds, relative to the prefix.
std::vector<std::string> installed_files() {
    std::vector<std::string> f = {"bin/modalis", "share/modalis/kvt.ini",
                                  "share/man/man1/modalis.1.gz",
                                  "share/applications/modalis.desktop"};
    for (const char* font : FONTS) f.push_back(std::string("share/modalis/") + font + ".FNT");
    for (int s : ICONSIZES)
        f.push_back("share/icons/hicolor/" + std::to_string(s) + "x" + std::to_string(s) +
                    "/apps/modalis.png");
    // The font notices are expected only if the machine running the test has them in
    // /usr/share/doc, so the length of this list depends on the host.
    for (const char* notice : {"xfonts-100dpi", "xfonts-base", "console-setup-linux"})
        if (fs::exists(fs::path("/usr/share/doc") / notice / "copyright"))
            f.push_back(std::string("share/doc/modalis/") + notice + ".copyright");
    return f;
}

// Gives a test its own fresh installation and its own user. GoogleTest builds a new fixture object
// for each test, so a test may overwrite or delete files under prefix_ without disturbing the
// others. The program runs in work_, while the captured output goes to scratch_, which lets a test
// count what the program itself leaves in its folder.
class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        prefix_ = tmp_.path() / "prefix";
        work_ = tmp_.path() / "work";
        scratch_ = tmp_.path() / "scratch";
        xdg_ = tmp_.path() / "xdg";  // not there until the program makes it
        // The shell changes into work_ and redirects into scratch_, so both must exist before the
        // first command is run.
        fs::create_directories(work_);
        fs::create_directories(scratch_);
        fs::create_directories(tmp_.path() / "home");
        // Installs from the finished build tree. If this fails, the ASSERT below is a fatal
        // failure in SetUp and GoogleTest does not run the test body.
        const Result r = sh("'" + std::string(MODALIS_CMAKE) + "' --install '" +
                                MODALIS_BINARY_DIR + "' --prefix '" + prefix_.string() + "'",
                            tmp_.path(), scratch_);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
    }
    // The installed program with a user of its own: HOME and XDG_CONFIG_HOME
    // point into the temporary folder.
    Result program(const std::string& args, const fs::path& exe = {}) {
        // An empty exe means the installed program; a test that needs another tree passes the path
        // of its own copy.
        const fs::path p = exe.empty() ? prefix_ / "bin" / "modalis" : exe;
        // The variables are set through env for the child alone, so the test process keeps its
        // own. The arguments are appended unquoted for the shell to split.
        return sh("env HOME='" + (tmp_.path() / "home").string() + "' XDG_CONFIG_HOME='" +
                      xdg_.string() + "' '" + p.string() + "' " + args,
                  work_, scratch_);
    }
    // Tells which preferences a new start picks up: the batch report is run in work_ and the text
    // after "structure = " (12 characters) is returned, or an empty string if there is no such
    // line. The status is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::string report_structure() {
        const Result r = program("--batch --report");
        EXPECT_EQ(r.status, 0) << r.err;
        for (const auto& l : lines(r.out))
            if (l.rfind("structure = ", 0) == 0) return l.substr(12);
        return {};
    }
    TempDir tmp_;
    fs::path prefix_, work_, scratch_, xdg_;
};

TEST_F(Installed, TreeHoldsProgramDataManualDesktopEntryAndIcons) {
    for (const std::string& f : installed_files())
        EXPECT_TRUE(fs::is_regular_file(prefix_ / f)) << f;
    EXPECT_EQ(slurp(prefix_ / "share/modalis/kvt.ini"),
              slurp(fs::path(MODALIS_SOURCE_DIR) / "data" / "kvt.ini"));
    for (int s : ICONSIZES) {
        const fs::path icon = prefix_ / ("share/icons/hicolor/" + std::to_string(s) + "x" +
                                         std::to_string(s) + "/apps/modalis.png");
        // A file that is not a PNG gives (0, 0) here and so fails as well.
        EXPECT_EQ(png_size(icon), std::make_pair(s, s)) << icon;
    }
    const Result v = program("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, std::string("modalis ") + MODALIS_VERSION + "\n");
}

TEST_F(Installed, ManualPageRendersWithoutWarnings) {
    const fs::path page = prefix_ / "share/man/man1/modalis.1.gz";
    // The -z option suppresses the formatted page and -ww turns the warnings on, so an empty error
    // stream means that groff had nothing to complain about.
    const Result g = sh("zcat '" + page.string() + "' | groff -ww -man -t -z", work_, scratch_);
    EXPECT_EQ(g.status, 0) << g.err;
    EXPECT_EQ(g.err, "");
    // Without man on the machine the rest of this test is left out, since the checks below work on
    // the rendered text.
    if (have("man")) {
        // The fixed width makes the line breaks of the rendered page independent of the terminal
        // the test runs in.
        const Result m =
            sh("MANWIDTH=80 man --warnings -l '" + page.string() + "'", work_, scratch_);
        EXPECT_EQ(m.status, 0) << m.err;
        EXPECT_EQ(m.err, "");
        // Every batch option of the usage text is described.
        const Result usage = program("--batch --help");
        for (const auto& l : lines(usage.out)) {
            // Takes the options out of a usage line one by one, each ending at a blank, a bar or
            // the end of the line. In "--x|--y 3" the first runs from 0 to the bar at 3; the
            // search goes on from 2, finds 4, and cuts "--y" at the blank. With no end found the
            // length is huge and substr stops at the end of the line.
            for (size_t p = l.find("--"); p != std::string::npos; p = l.find("--", p + 2)) {
                const std::string opt = l.substr(p, l.find_first_of(" |", p) - p);
                EXPECT_TRUE(mentions_word(m.out, opt)) << "manual page lacks " << opt;
            }
        }
        // Every run-time error number the program can raise, with its description.
        for (int code = 1; code < 256; ++code) {
            // The program's own table decides what the page must list: a number that gets a
            // description there is required in the manual from then on.
            const std::string what = rterr::describe(code);
            if (what == "unknown error") continue;
            bool listed = false;
            for (const auto& l : lines(m.out)) {
                const size_t at = l.find_first_not_of(' ');
                // This compares only the leading digits, so code 5 also gets past it on a line
                // that starts with "53"; the gap test below sorts that out.
                if (at == std::string::npos ||
                    l.compare(at, std::to_string(code).size(), std::to_string(code)) != 0)
                    continue;
                const size_t text = l.find_first_not_of(' ', at + std::to_string(code).size());
                // At least one blank must stand between number and description. For code 5 on a
                // line "53 ..." starting at column 3, the next non-blank is the digit at 4, which
                // is not beyond 3 + 1, so the line does not count.
                if (text != std::string::npos && text > at + std::to_string(code).size() &&
                    l.compare(text, what.size(), what) == 0)
                    listed = true;
            }
            EXPECT_TRUE(listed) << "manual page lacks run time error " << code << " " << what;
        }
        for (const char* word :
             {"EXIT STATUS", "run time error", "53", "76", "kvt.ini", "COM1", "LPT1", "--headless",
              "--script", "EXAMPLES", "NOTES", "browser", "F12"})
            EXPECT_NE(m.out.find(word), std::string::npos) << word;
        // The README's batch examples, each in EXAMPLES (lines continued with
        // a backslash joined, runs of blanks as one).
        auto squeeze = [](const std::string& t) {
            std::string o;
            for (size_t i = 0; i < t.size(); ++i) {
                // A backslash before a newline is dropped together with it: i steps over the
                // backslash here and the loop steps over the newline.
                if (t[i] == '\\' && i + 1 < t.size() && t[i + 1] == '\n') {
                    ++i;
                    continue;
                }
                const bool blank = std::isspace(static_cast<unsigned char>(t[i])) != 0;
                // Newlines count as blanks, so the wrapping done by man disappears too. Blanks at
                // the start and after another blank are dropped: "a", two blanks, a continued line
                // and three more blanks before "b" come out as "a b".
                if (blank && (o.empty() || o.back() == ' ')) continue;
                o += blank ? ' ' : t[i];
            }
            return o;
        };
        const std::string man = squeeze(m.out.substr(m.out.find("EXAMPLES")));
        const std::string readme = slurp(fs::path(MODALIS_SOURCE_DIR) / "README.md");
        const size_t from = readme.find("```sh", readme.find("Batch mode, for lecture notes"));
        ASSERT_NE(from, std::string::npos);
        int examples = 0;
        // The closing fence is looked for from 5 characters on, the length of the opening one,
        // which would otherwise be found again at from. Continued commands are then joined before
        // lines() can split them.
        std::string block = readme.substr(from, readme.find("```", from + 5) - from);
        for (size_t p = 0; (p = block.find("\\\n", p)) != std::string::npos;)
            block.replace(p, 2, " ");  // a command continued on the next line
        for (const auto& l : lines(block)) {
            if (l.rfind("./modalis --batch", 0) != 0) continue;
            // Cuts off the "./" and a trailing comment set off by two blanks. In "./modalis
            // --batch --tm  # note" the comment is found at 22, so 20 characters from 2 on remain:
            // "modalis --batch --tm". Without a comment the count is huge and the whole rest of
            // the line is taken.
            const std::string cmd = squeeze(l.substr(2, l.find("  #") - 2));
            EXPECT_NE(man.find(cmd), std::string::npos) << "EXAMPLES lacks " << cmd;
            ++examples;
        }
        // Guards against a loop that passes because it recognised no command in the block.
        EXPECT_GE(examples, 5);
    }
}

TEST_F(Installed, DesktopEntryValidates) {
    // A missing validator fails the test here, unlike a missing lintian, which makes its test
    // skip.
    ASSERT_TRUE(have("desktop-file-validate"))
        << "desktop-file-utils is not installed (scripts/setup.sh)";
    const fs::path entry = prefix_ / "share/applications/modalis.desktop";
    const Result r = sh("desktop-file-validate '" + entry.string() + "'", work_, scratch_);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
    const std::string text = slurp(entry);
    EXPECT_NE(text.find("Categories=Education;Physics;"), std::string::npos)
        << "one main category, with its additional one";
    EXPECT_NE(text.find("Exec=modalis"), std::string::npos);
    EXPECT_NE(text.find("Icon=modalis"), std::string::npos);
}

TEST_F(Installed, BatchRunsFromAnEmptyFolderWithTheDeliveredFiles) {
    const Result r =
        program("--batch --geometry circular --tm --m 1 --n 2 --a 2 --report --png shot.png");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("fc_hz = "), std::string::npos) << r.out;
    EXPECT_EQ(png_size(work_ / "shot.png"), std::make_pair(640, 480));
    // Nothing else appears in the folder, and no user folder is made.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(work_)) ++entries, (void)e;
    // The one entry is shot.png. The captured output of the run lies in scratch_ and is therefore
    // not counted.
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(fs::exists(xdg_));
}

TEST_F(Installed, SavedPreferencesGoToTheUsersCopyAndLoadBack) {
    // Where the screen's controls are: the build's program in-process.
    const fs::path probe = tmp_.path() / "probe";
    fs::create_directories(probe);
    // The script needs screen positions for its mouse presses. They are taken from a run inside
    // this process, which needs the runtime files in its current folder; the probe folder keeps
    // those files out of work_.
    ASSERT_TRUE(copy_runtime(probe)) << "no font files in the runtime folder";
    fs::current_path(probe);
    const Layout l = probe_layout();
    fs::current_path(tmp_.path());

    std::string s;
    s += press(l.cavities.x, l.cavities.y);
    s += menu(l, 1, 5) + file_name("kvt.ini");  // Save preferences, the default name
    // Switching to the waveguide between saving and loading makes the load visible: without it
    // check.ini would say "CV" even if the load had done nothing.
    s += press(l.waveguides.x, l.waveguides.y);
    s += menu(l, 1, 4) + file_name("kvt.ini");    // Load preferences: the cavity comes back
    s += menu(l, 1, 5) + file_name("check.ini");  // what is in force now, in this folder
    s += menu(l, 1, 7);
    spit(scratch_ / "s.txt", s);
    const std::string share = slurp(prefix_ / "share/modalis/kvt.ini");

    const Result r = program("--headless --script '" + (scratch_ / "s.txt").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path user = xdg_ / "modalis" / "kvt.ini";
    ASSERT_TRUE(fs::exists(user)) << r.err;
    // Comparing the whole file shows that the other lines of the delivered preferences come
    // through the save unchanged, not just the structure line.
    EXPECT_EQ(slurp(user), prefs_with("CV"));
    EXPECT_FALSE(fs::exists(work_ / "kvt.ini")) << "the current folder had none and gets none";
    EXPECT_EQ(slurp(prefix_ / "share/modalis/kvt.ini"), share)
        << "the delivered copy is never written";
    EXPECT_EQ(slurp(work_ / "check.ini"), prefs_with("CV"))
        << "loading the user's copy brought the cavity back";

    // The next start reads the user's copy.
    EXPECT_EQ(report_structure(), "cavity");
}

TEST_F(Installed, PreferencesOfTheCurrentFolderWinOverTheUsersCopy) {
    // The copies are taken away one at a time, so the report must change at each step: waveguide
    // from the current folder, cavity from the user's copy, then waveguide again from the
    // delivered one.
    fs::create_directories(xdg_ / "modalis");
    spit(xdg_ / "modalis" / "kvt.ini", prefs_with("CV"));
    spit(work_ / "kvt.ini", prefs_with("WG"));
    EXPECT_EQ(report_structure(), "waveguide");
    fs::remove(work_ / "kvt.ini");
    EXPECT_EQ(report_structure(), "cavity");
    fs::remove(xdg_ / "modalis" / "kvt.ini");
    EXPECT_EQ(report_structure(), "waveguide") << "the delivered copy";
}

TEST_F(Installed, MissingFilesNameEveryPlaceLookedAt) {
    // A tree with the program and nothing else, then one with only the
    // preferences beside it.
    const fs::path bare = tmp_.path() / "bare";
    // The expected bare/share/modalis below follows from this layout: the program looks for its
    // shared files relative to its own bin folder.
    fs::create_directories(bare / "bin");
    fs::copy_file(prefix_ / "bin" / "modalis", bare / "bin" / "modalis");
    spit(scratch_ / "quit.txt", "key Esc\n");
    const std::string args = "--headless --script '" + (scratch_ / "quit.txt").string() + "'";

    Result r = program(args, bare / "bin" / "modalis");
    EXPECT_EQ(r.status, 1) << r.err;
    for (const fs::path& p :
         {work_ / "kvt.ini", xdg_ / "modalis" / "kvt.ini", bare / "share/modalis/kvt.ini"})
        EXPECT_NE(r.err.find(p.string()), std::string::npos) << p << "\n" << r.err;
    EXPECT_NE(r.err.find("53"), std::string::npos) << r.err;

    // With preferences in place the start gets further and stops at the fonts. That message is
    // expected on standard output, the folders searched on the error stream, and the user's folder
    // is not among those checked.
    fs::create_directories(bare / "share/modalis");
    fs::copy_file(prefix_ / "share/modalis/kvt.ini", bare / "share/modalis/kvt.ini");
    r = program(args, bare / "bin" / "modalis");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("CANNOT LOCATE FONT FILE"), std::string::npos) << r.out;
    for (const fs::path& p : {work_, bare / "bin", bare / "share/modalis"})
        EXPECT_NE(r.err.find(p.string()), std::string::npos) << p << "\n" << r.err;
}

TEST_F(Installed, RefusedPreferencesNameTheFolderOfTheCopyRead) {
    // The delivered copy, read for a start folder and a user without one.
    spit(prefix_ / "share/modalis/kvt.ini", " 2\r\nWG\r\nvector\r\n");
    spit(scratch_ / "quit.txt", "key Esc\n");
    const Result r = program("--headless --script '" + (scratch_ / "quit.txt").string() + "'");
    EXPECT_EQ(r.status, 1) << r.err;
    // Neither work_ nor xdg_ holds a kvt.ini in this test, so the copy written above is the one
    // read. The newline in the expected text makes the folder's name end the line.
    EXPECT_NE(r.err.find(" in the folder " + (prefix_ / "share/modalis").string() + "\n"),
              std::string::npos)
        << r.err;
}

// The .deb that cpack makes from this build, in `out`; empty on failure.
fs::path make_package(const fs::path& out, const fs::path& dir, const fs::path& scratch) {
    Result r = sh("'" + std::string(MODALIS_CPACK) + "' -G DEB --config '" + MODALIS_BINARY_DIR +
                      "/CPackConfig.cmake' -B '" + out.string() + "'",
                  dir, scratch);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    r = sh("dpkg --print-architecture", dir, scratch);
    const std::string arch = lines(r.out).empty() ? "" : lines(r.out)[0];
    // The Debian naming scheme, name_version_architecture. The architecture is asked of dpkg, and
    // an empty answer gives an empty string rather than a read of a line that is not there.
    const fs::path deb = out / ("modalis_" + std::string(MODALIS_VERSION) + "_" + arch + ".deb");
    EXPECT_TRUE(fs::exists(deb)) << deb;
    // The checks above are EXPECTs and let the function go on; the empty path tells the caller to
    // stop, which both callers do with an ASSERT.
    return fs::exists(deb) ? deb : fs::path();
}

// The package of this build: its files, its version and the runtime
// packages of the libraries the program is linked with or opens.
TEST_F(Installed, DebianPackageHoldsTheFilesAndItsDependencies) {
    const fs::path deb = make_package(tmp_.path() / "package", tmp_.path(), scratch_);
    ASSERT_FALSE(deb.empty());
    Result r;

    r = sh("dpkg-deb -c '" + deb.string() + "'", tmp_.path(), scratch_);
    ASSERT_EQ(r.status, 0) << r.err;
    std::set<std::string> listed;
    for (const auto& l : lines(r.out)) {
        // The listing shows archive paths such as "./usr/bin/modalis" at the end of the line; what
        // follows "./" is kept.
        const size_t p = l.find("./");
        if (p != std::string::npos) listed.insert(l.substr(p + 2));
    }
    for (const std::string& f : installed_files())
        EXPECT_TRUE(listed.count("usr/" + f)) << "usr/" << f << " not in the package";

    r = sh("dpkg-deb -I '" + deb.string() + "'", tmp_.path(), scratch_);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string depends;
    for (const auto& l : lines(r.out)) {
        // dpkg-deb -I prints the control fields with one blank in front, which is part of the
        // texts compared here; " Depends: " with it is 10 characters long.
        if (l.find(" Package: ") == 0) {
            EXPECT_EQ(l, " Package: modalis");
        }
        if (l.find(" Version: ") == 0) {
            EXPECT_EQ(l, std::string(" Version: ") + MODALIS_VERSION);
        }
        if (l.find(" Depends: ") == 0) depends = l.substr(10);
    }
    ASSERT_FALSE(depends.empty()) << r.out;
    std::set<std::string> needed;
    // Reduces the field to bare package names. In ",libc6 (>= 2), libx1," the name runs from 1 to
    // the blank at 6, the jump to the comma at 13 passes over the version, and "libx1" follows.
    // The added commas give the last name an end like the others. Of alternatives written "a | b"
    // the first is recorded.
    for (const std::string& d : {std::string(",") + depends + ","}) {
        for (size_t p = 0; (p = d.find_first_not_of(", ", p)) != std::string::npos;) {
            const size_t e = d.find_first_of(" ,(", p);
            needed.insert(d.substr(p, e - p));
            p = d.find(',', p);
            if (p == std::string::npos) break;
        }
    }

    // The libraries the packaged program needs, and the packages that hold them.
    r = sh("dpkg-deb -x '" + deb.string() + "' '" + (tmp_.path() / "x").string() + "'", tmp_.path(),
           scratch_);
    ASSERT_EQ(r.status, 0) << r.err;
    // The program is unpacked from the package, so the libraries examined are those of the file a
    // user would receive.
    const fs::path exe = tmp_.path() / "x/usr/bin/modalis";
    // Its own NEEDED entries, not what those pull in.
    r = sh("objdump -p '" + exe.string() + "'", tmp_.path(), scratch_);
    ASSERT_EQ(r.status, 0) << r.err;
    std::set<std::string> direct;
    for (const auto& l : lines(r.out)) {
        std::istringstream in(l);
        std::string key, name;
        if (in >> key >> name && key == "NEEDED") direct.insert(name);
    }
    EXPECT_FALSE(direct.empty());
    r = sh("ldd '" + exe.string() + "'", tmp_.path(), scratch_);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& l : lines(r.out)) {
        // Lines of ldd without a path, such as the one for the kernel's virtual library, have
        // nothing that dpkg could look up.
        const size_t arrow = l.find("=> /");
        if (arrow == std::string::npos) continue;
        std::istringstream in(l);
        std::string name;
        in >> name;
        // ldd also lists the libraries of the libraries; those are for the packages of the direct
        // ones to depend on.
        if (!direct.count(name)) continue;
        // The path starts 3 characters after the arrow and ends before the load address. In "a =>
        // /lib/a (0x1)" the arrow is at 2 and " (" at 11, so 11 - 2 - 3 = 6 characters from 5 on
        // give "/lib/a".
        const std::string lib = l.substr(arrow + 3, l.find(" (", arrow) - arrow - 3);
        // dpkg knows a library under the name its package installed it by,
        // with or without the /usr of a merged root.
        std::string owner;
        for (const std::string& q :
             {lib, lib.rfind("/usr/", 0) == 0 ? lib.substr(4) : "/usr" + lib}) {
            const Result o = sh("dpkg -S '" + q + "'", tmp_.path(), scratch_);
            if (o.status == 0) {
                // dpkg -S may answer "libc6:amd64: /lib/...". Cutting at the first colon or comma
                // leaves the plain name, as the Depends field has it.
                owner = o.out.substr(0, o.out.find_first_of(":,"));
                break;
            }
        }
        if (owner.empty()) continue;  // not from a package: nothing to depend on
        EXPECT_TRUE(needed.count(owner))
            << lib << " comes from " << owner << ", not in Depends: " << depends;
        EXPECT_EQ(lib.find("libSDL2"), std::string::npos)
            << "the video library is opened, not linked";
    }
    // The window opens the video library at run time: the package that
    // holds it must be among the dependencies all the same.
    r = sh("dpkg -S '" MODALIS_SDL_LIBRARY "'", tmp_.path(), scratch_);
    std::string sdl;
    // A bare name given to dpkg -S also matches longer paths that contain it, so the line must end
    // in a slash and exactly this name. sizeof of the literal counts its terminating zero, which
    // makes it equal to the length of the name with the slash in front.
    for (const auto& l : lines(r.out))
        if (l.size() > sizeof MODALIS_SDL_LIBRARY &&
            l.substr(l.size() - sizeof MODALIS_SDL_LIBRARY) == "/" MODALIS_SDL_LIBRARY)
            sdl = l.substr(0, l.find_first_of(":,"));
    ASSERT_FALSE(sdl.empty()) << r.out << r.err;
    EXPECT_TRUE(needed.count(sdl))
        << sdl << " holds " MODALIS_SDL_LIBRARY ", not in Depends: " << depends;
}

// The package as Debian would take it: lintian, pedantic, reports neither an
// error nor a warning; the copyright file is machine-readable and carries the
// program's licence as LICENSE states it; the description is the synopsis and
// a paragraph of lines dpkg wraps (none starting with two spaces).
TEST_F(Installed, DebianPackagePassesLintian) {
    const fs::path deb = make_package(tmp_.path() / "package", tmp_.path(), scratch_);
    ASSERT_FALSE(deb.empty());
    Result r = sh("dpkg-deb -I '" + deb.string() + "'", tmp_.path(), scratch_);
    ASSERT_EQ(r.status, 0) << r.err;
    bool in_description = false;
    int extended = 0;
    for (const auto& l : lines(r.out)) {
        if (l.rfind(" Description: ", 0) == 0) {
            in_description = true;
            continue;
        }
        if (!in_description) continue;
        // In this output a continuation line has two blanks, its own and the one dpkg-deb adds,
        // while a new field has one.
        if (l.rfind("  ", 0) != 0) break;  // the next field
        ++extended;
        // Index 2 is the first character of the text; a further blank there is what marks a line
        // as preformatted.
        EXPECT_NE(l[2], ' ') << "a line dpkg shows verbatim: " << l;
        // The limit is 81 because the blank added by dpkg-deb is counted: 80 characters remain for
        // the line as the control file has it.
        EXPECT_LE(l.size(), 81u) << l;
    }
    EXPECT_GE(extended, 2) << r.out;
    EXPECT_EQ(r.out.find("localhost"), std::string::npos) << r.out;

    r = sh("dpkg-deb -x '" + deb.string() + "' '" + (tmp_.path() / "x").string() + "'", tmp_.path(),
           scratch_);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string copyright = slurp(tmp_.path() / "x/usr/share/doc/modalis/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/"
                              "copyright-format/1.0/\n",
                              0),
              0u)
        << copyright.substr(0, 200);
    // The licence's text, line for line as LICENSE has it.
    for (const auto& l : lines(slurp(fs::path(MODALIS_SOURCE_DIR) / "LICENSE"))) {
        // The two headings are left out because the machine-readable form words them differently:
        // the licence appears as "License: Expat", checked below. An empty line would be found in
        // any text.
        if (l.empty() || l.rfind("MIT License", 0) == 0 || l.rfind("Copyright", 0) == 0) continue;
        std::string words = l.substr(0, 30);
        EXPECT_NE(copyright.find(words), std::string::npos) << "copyright lacks: " << l;
    }
    for (const char* word : {"License: Expat", "Adobe Systems Incorporated", "public domain"})
        EXPECT_NE(copyright.find(word), std::string::npos) << word;
    EXPECT_TRUE(fs::is_regular_file(tmp_.path() / "x/usr/share/doc/modalis/changelog.gz"));

    if (!have("lintian")) GTEST_SKIP() << "lintian is not installed (scripts/setup.sh)";
    r = sh("lintian --pedantic --tag-display-limit 0 '" + deb.string() + "'", tmp_.path(),
           scratch_);
    std::string reported;
    // The verdict rests on the lines tagged as errors and warnings, not on the exit status. Notes
    // of lower levels, which --pedantic adds, stay in r.out and do not fail the test.
    for (const auto& l : lines(r.out))
        if (l.rfind("E: ", 0) == 0 || l.rfind("W: ", 0) == 0) reported += l + "\n";
    EXPECT_EQ(reported, "") << r.out << r.err;
}

// An environment variable set (or unset, with nullptr) for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the variable is changed, because the pointer from getenv
        // may not outlive that change. had_ keeps a variable that was set to an empty string apart
        // from one that was not set.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Scopes may nest: the inner object is destroyed first and puts back the value that the outer
    // one had set.
    ~ScopedEnv() {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

// A null pointer for xdg or home means that the variable is unset, which is a different case from
// an empty string.
struct UserFolderCase {
    const char* xdg;
    const char* home;
    const char* want;
};
// GoogleTest finds this function by the type of its argument and uses it to describe a case. Null
// pointers are replaced because they must not be streamed as text.
void PrintTo(const UserFolderCase& c, std::ostream* os) {
    *os << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
}

class UserFolder : public ::testing::TestWithParam<UserFolderCase> {};

// An absolute XDG_CONFIG_HOME gives the folder directly, otherwise an absolute HOME gives it
// through .config, and with neither the result is empty.
TEST_P(UserFolder, FromXdgConfigHomeElseHome) {
    const UserFolderCase c = GetParam();
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(USERPREFSFOLDERHOST(), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UserFolder,
    ::testing::Values(UserFolderCase{"/x/cfg", "/home/u", "/x/cfg/modalis"},
                      // A relative XDG_CONFIG_HOME is ignored.
                      UserFolderCase{"cfg", "/home/u", "/home/u/.config/modalis"},
                      UserFolderCase{"", "/home/u", "/home/u/.config/modalis"},
                      UserFolderCase{nullptr, "/home/u", "/home/u/.config/modalis"},
                      UserFolderCase{nullptr, "home", ""}, UserFolderCase{nullptr, nullptr, ""}));

// The file dialog's target for the preferences commands, in a start folder
// of a temporary folder.
class PrefsTarget : public ::testing::Test {
protected:
    void SetUp() override {
        RESETALL();
        // DRIVE carries its trailing backslash, so that file names can be appended to it directly.
        DRIVE = pc::current_dir() + "\\";
        start_ = DRIVE + "kvt.ini";
    }
    std::string user_dos() const {
        return pc::host_to_dos((dir_.path() / "xdg/modalis/kvt.ini").string());
    }
    TempDir dir_;
    // Declared after dir_ because members are initialised in that order and this one uses its
    // path. It sets only the variable; no folder is made, which the tests rely on when they check
    // that xdg is absent.
    ScopedEnv xdg_{"XDG_CONFIG_HOME", (dir_.path() / "xdg").c_str()};
    std::string start_;
};

TEST_F(PrefsTarget, SaveOfTheStartFoldersMissingFileWritesTheUsersCopy) {
    FTITLE = "Save preferences";
    // PREFSTARGET takes the command from these globals rather than from arguments. The tests here
    // use 2 with the save title and 1 with the load title.
    NIO = 2;
    EXPECT_EQ(PREFSTARGET(start_), user_dos());
    EXPECT_TRUE(fs::is_directory(dir_.path() / "xdg/modalis"))
        << "the folder is made for the write";
    // Spelled in capitals it is the same file.
    std::string upper = DRIVE + "KVT.INI";
    // The first call made the folder but no file, so this second one still finds the user's copy
    // missing and must give the same answer.
    EXPECT_EQ(PREFSTARGET(upper), user_dos());
}

TEST_F(PrefsTarget, OtherNamesFoldersAndCommandsAreOpenedAsChosen) {
    FTITLE = "Save preferences";
    NIO = 2;
    // From here on one thing at a time differs from the redirected case above: the name, the
    // folder, the command's title, and last the presence of the file in the current folder.
    const std::string other = DRIVE + "mine.ini";
    EXPECT_EQ(PREFSTARGET(other), other);
    fs::create_directories(dir_.path() / "sub");
    const std::string elsewhere = DRIVE + "sub\\kvt.ini";
    EXPECT_EQ(PREFSTARGET(elsewhere), elsewhere);
    FTITLE = "Write Data to file";
    EXPECT_EQ(PREFSTARGET(start_), start_);
    // The current folder's own file is written where it is.
    FTITLE = "Save preferences";
    spit(dir_.path() / "kvt.ini", "x");
    EXPECT_EQ(PREFSTARGET(start_), start_);
    // None of the calls above was redirected, so none had a reason to make the user's folder.
    EXPECT_FALSE(fs::exists(dir_.path() / "xdg"));
}

TEST_F(PrefsTarget, UserFolderOutsideTheDrivesRootIsNotUsed) {
    ScopedEnv root("MODALIS_ROOT", dir_.path().c_str());
    // At the root the DOS path already ends in a backslash, so none is added as in SetUp. start_
    // is built again because the new root changes how the same folder is spelled.
    DRIVE = pc::current_dir();  // the root itself: "C:\\"
    ASSERT_EQ(DRIVE, "C:\\");
    start_ = DRIVE + "kvt.ini";
    FTITLE = "Save preferences";
    NIO = 2;
    EXPECT_EQ(PREFSTARGET(start_), "C:\\xdg\\modalis\\kvt.ini")
        << "inside the root: reached through C:";
    const TempDir outside;  // a sibling of the root
    // Makes dir_ the current folder again after the second TempDir, so that start_ still names a
    // file of the start folder.
    fs::current_path(dir_.path());
    // Replaces the fixture's value for the rest of this test with a folder that no path on C: can
    // reach.
    ScopedEnv xdg("XDG_CONFIG_HOME", (outside.path() / "cfg").c_str());
    EXPECT_EQ(PREFSTARGET(start_), start_);
    EXPECT_FALSE(fs::exists(outside.path() / "cfg"))
        << "nothing is made where the file could not be opened";
}

TEST_F(PrefsTarget, LoadOfTheStartFoldersMissingFileReadsTheFirstCopyFound) {
    FTITLE = "Load preferences";
    NIO = 1;
    EXPECT_EQ(PREFSTARGET(start_), start_) << "none anywhere: the dialog reports the missing file";
    EXPECT_FALSE(fs::exists(dir_.path() / "xdg")) << "loading makes no folder";
    fs::create_directories(dir_.path() / "xdg/modalis");
    spit(dir_.path() / "xdg/modalis/kvt.ini", "x");
    // The same call as the first one, now that a user's copy exists: the answer changes from the
    // start folder's name to that copy.
    EXPECT_EQ(PREFSTARGET(start_), user_dos());
}

}  // namespace
