// The built program run as a student would use it, through headless scripts
// in a folder of its own: every step of the typical use, the end of a script,
// the beep report and a missing preferences file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver.h"
#include "gscheck.h"
#include "pngread.h"
#include "programtest.h"
#include "shelltest.h"

namespace {

using namespace shelltest;

struct RunResult {
    int status = -1;
    std::string err;
};

RunResult run_program(const fs::path& dir, const std::string& script,
                      const std::string& extra = "") {
    spit(dir / "s.txt", script);
    const std::string cmd = "cd '" + dir.string() + "' && '" + std::string(MODALIS_PROGRAM) +
                            "' --headless --script s.txt " + extra + " > out.txt 2> err.txt";
    const int rc = std::system(cmd.c_str());
    RunResult r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.err = slurp(dir / "err.txt");
    return r;
}

using gscheck::have_gs;

// Renders without error and leaves the operand stack empty.
bool renders(const fs::path& eps) {
    return gscheck::check_eps(eps, eps.string() + ".png").ok();
}

// The program run as a process in the fixture's folder; the screenshots of
// the typical use are kept for review.
class Program : public ProgramTest<> {
protected:
    static std::string shot(const char* name) { return "shot " + keep(name) + "\n"; }
};

TEST_F(Program, ScriptThatRunsOutEndsWithStatus3) {
    const RunResult r = run_program(dir_.path(), menu(layout_, 2, 1), "--beeps");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("script ended"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("beeps: 0"), std::string::npos) << r.err;
}

// Headless nobody sees the error box: standard error names the error shown,
// and the program goes on to the end of the script.
TEST_F(Program, HeadlessRunReportsTheErrorBoxOnStandardError) {
    const RunResult r =
        run_program(dir_.path(), menu(layout_, 1, 1) + file_name("missing.dat") + "key Esc\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("modalis: run time error 53 (file not found: "), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("missing.dat) shown\n"), std::string::npos) << r.err;
}

TEST_F(Program, QuitEndsWithStatus0) {
    const RunResult r = run_program(dir_.path(), menu(layout_, 1, 7));
    EXPECT_EQ(r.status, 0) << r.err;
}

// A script whose last line has no line end, as an editor may leave it, runs
// that line too, from a file and from standard input: the release that ends
// the click on Quit's "OK", and a shot taken as the very last action.
TEST_F(Program, LastLineWithoutALineEndIsRun) {
    std::string quit = menu(layout_, 1, 7);
    ASSERT_EQ(quit.substr(quit.size() - 4), "\nup\n");
    quit.pop_back();
    const std::string last_shot = "shot " + (dir_.path() / "last.png").string();
    for (const char* source : {"file", "standard input"}) {
        SCOPED_TRACE(source);
        const bool piped = std::string(source) != "file";
        const auto run = [&](const std::string& script) {
            if (!piped) return run_program(dir_.path(), script);
            spit(dir_.path() / "in.txt", script);
            const std::string cmd = "cd '" + dir_.path().string() + "' && '" +
                                    std::string(MODALIS_PROGRAM) +
                                    "' --headless --script - < in.txt > out.txt 2> err.txt";
            const int rc = std::system(cmd.c_str());
            RunResult r;
            r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
            r.err = slurp(dir_.path() / "err.txt");
            return r;
        };
        const RunResult q = run(quit);
        EXPECT_EQ(q.status, 0) << "the release on OK was not taken: " << q.err;
        fs::remove(dir_.path() / "last.png");
        const RunResult s = run(last_shot);
        EXPECT_EQ(s.status, 3) << s.err;
        EXPECT_TRUE(fs::exists(dir_.path() / "last.png")) << "the last shot was not taken";
        EXPECT_EQ(s.err.find("script line"), std::string::npos) << s.err;
    }
}

TEST_F(Program, MissingPreferencesNamesFileAndFolder) {
    fs::remove(dir_.path() / "kvt.ini");
    const RunResult r = run_program(dir_.path(), menu(layout_, 1, 7));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.status, 3) << "ends before waiting for input";
    EXPECT_NE(r.err.find("kvt.ini"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(dir_.path().filename().string()), std::string::npos) << r.err;
}

TEST_F(Program, WithoutADisplayTheMessageAndTwoBeeps) {
    const std::string cmd = "cd '" + dir_.path().string() +
                            "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                            std::string(MODALIS_PROGRAM) + "' --beeps > out.txt 2> err.txt";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    const std::string out = slurp(dir_.path() / "out.txt");
    EXPECT_EQ(out.rfind("This demo REQUIRES a VGA adaptor\n", 0), 0u) << out;
    EXPECT_NE(out.find("DISPLAY"), std::string::npos) << "the reason on the second line: " << out;
    EXPECT_NE(slurp(dir_.path() / "err.txt").find("beeps: 2"), std::string::npos);
}

// A bad option is named in one line, followed by where the usage is, not the usage.
TEST_F(Program, BadOptionsAreRefused) {
    const struct {
        const char* opts;
        const char* fault;
    } cases[] = {
        {"--scale 0", "--scale needs a whole number from 1 to 16, not 0"},
        {"--scale x", "--scale needs a whole number from 1 to 16, not x"},
        {"--scale=17", "--scale needs a whole number from 1 to 16, not 17"},
        {"--frobnicate", "unknown option --frobnicate"},
        {"-x", "unknown option -x"},
        {"--script", "missing value for --script"},
        {"--script ''", "empty value for --script"},
        {"--scale ''", "empty value for --scale"},
        {"--beeps=1", "--beeps takes no value"},
    };
    for (const auto& c : cases) {
        const std::string cmd = "cd '" + dir_.path().string() + "' && '" +
                                std::string(MODALIS_PROGRAM) + "' --headless " + c.opts +
                                " > out.txt 2> err.txt";
        const int rc = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(rc)) << c.opts;
        EXPECT_EQ(WEXITSTATUS(rc), 2) << c.opts;
        EXPECT_EQ(
            slurp(dir_.path() / "err.txt"),
            std::string("modalis: ") + c.fault + "\nTry 'modalis --help' for more information.\n")
            << c.opts;
    }
}

// A script that cannot be read is refused in one line that says why (it
// said only "cannot read the script s.txt", or put the reason on a line of
// its own before it).
TEST_F(Program, UnreadableScriptIsRefusedWithItsReason) {
    fs::create_directory(dir_.path() / "folder");
    spit(dir_.path() / "bad.txt", "move 1 1\njump 2 3\n");
    const struct {
        const char* script;
        const char* reason;
    } cases[] = {
        {"missing.txt", "No such file or directory"},
        {"folder", "Is a directory"},
        {"bad.txt", "line 2"},
        {"/dev/zero", "longer than 16777216 bytes, not a script"},
    };
    for (const auto& c : cases) {
        const std::string cmd = "cd '" + dir_.path().string() + "' && '" +
                                std::string(MODALIS_PROGRAM) + "' --headless --script " + c.script +
                                " > out.txt 2> err.txt";
        const int rc = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(rc)) << c.script;
        EXPECT_EQ(WEXITSTATUS(rc), 2) << c.script;
        const std::string err = slurp(dir_.path() / "err.txt");
        const std::string head = std::string("modalis: cannot read the script ") + c.script + ": ";
        EXPECT_EQ(err.rfind(head, 0), 0u) << err;
        EXPECT_NE(err.find(c.reason, head.size()), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    }
}

// A shot that cannot be written says why, on its line, and the run goes on
// (it said only "shot: cannot write FILE").
TEST_F(Program, ShotThatCannotBeWrittenSaysWhy) {
    fs::create_directory(dir_.path() / "folder");
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"nowhere/s.png", "No such file or directory"},
        {"folder", "is a directory"},
        {"/dev/full", "No space left on device"},
    };
    std::string script;
    for (const auto& c : cases) script += std::string("shot ") + c.file + "\n";
    script += "shot fine.png\n";
    spit(dir_.path() / "s.txt", script);
    const std::string cmd = "cd '" + dir_.path().string() + "' && '" +
                            std::string(MODALIS_PROGRAM) +
                            "' --headless --script s.txt > out.txt 2> err.txt";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 3) << "the script used up";
    const std::string err = slurp(dir_.path() / "err.txt");
    for (const auto& c : cases)
        EXPECT_NE(err.find(std::string("shot: cannot write ") + c.file + ": " + c.reason + "\n"),
                  std::string::npos)
            << err;
    EXPECT_TRUE(fs::exists(dir_.path() / "fine.png")) << "the run went on";
    EXPECT_FALSE(fs::exists(dir_.path() / "nowhere"));
}

// --help and --version answer on standard output with status 0 and start
// nothing (no window, no script needed, no preferences read): the help names
// the window, headless and batch forms, one line each, and where the batch
// options are listed; the version is the project's, as on the title panel.
TEST_F(Program, HelpAndVersionAnswerWithStatus0) {
    fs::remove(dir_.path() / "kvt.ini");
    const auto ask = [this](const std::string& opts, std::string& out, std::string& err) {
        const std::string cmd =
            "cd '" + dir_.path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
            std::string(MODALIS_PROGRAM) + "' " + opts + " > out.txt 2> err.txt < /dev/null";
        const int rc = std::system(cmd.c_str());
        out = slurp(dir_.path() / "out.txt");
        err = slurp(dir_.path() / "err.txt");
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    };
    std::string out, err;
    for (const char* opts : {"--help", "--headless --help", "-h"}) {
        SCOPED_TRACE(opts);
        ASSERT_EQ(ask(opts, out, err), 0) << err;
        EXPECT_EQ(err, "");
        std::vector<std::string> lines;
        for (size_t at = 0; at < out.size();) {
            const size_t nl = out.find('\n', at);
            lines.push_back(out.substr(at, nl - at));
            at = nl == std::string::npos ? out.size() : nl + 1;
        }
        const auto count = [&lines](const std::string& what) {
            int n = 0;
            for (const std::string& l : lines) n += l.find(what) != std::string::npos;
            return n;
        };
        EXPECT_EQ(count("modalis --headless [--script FILE|-]"), 1) << out;
        EXPECT_EQ(count("modalis --batch [options]"), 1) << out;
        EXPECT_EQ(count("usage: modalis [--scale N]"), 1) << out << "the window form";
        EXPECT_EQ(count("--batch --help"), 1) << out;
    }
    for (const char* opts : {"--version", "-V"}) {
        ASSERT_EQ(ask(opts, out, err), 0) << err;
        EXPECT_EQ(out, std::string("modalis ") + MODALIS_VERSION + "\n");
        EXPECT_EQ(err, "");
    }
    // An unknown option is still refused, with where the usage is.
    EXPECT_EQ(ask("--helpme", out, err), 2);
    EXPECT_EQ(err,
              "modalis: unknown option --helpme\nTry 'modalis --help' for more information.\n");
    EXPECT_EQ(out, "");
}

TEST_F(Program, MissingScreenFontEndsWithItsMessage) {
    for (const char* font : {"dub10", "dub8"}) {
        copy_runtime(dir_.path());
        fs::remove(dir_.path() / (std::string(font) + ".FNT"));
        const RunResult r = run_program(dir_.path(), menu(layout_, 1, 7), "--beeps");
        EXPECT_EQ(r.status, 1) << font;
        EXPECT_NE(slurp(dir_.path() / "out.txt").find("CANNOT LOCATE FONT FILE"), std::string::npos)
            << font;
        EXPECT_NE(r.err.find(std::string(font) + ".FNT"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("beeps: 2"), std::string::npos) << r.err;
    }
}

TEST_F(Program, TypicalUseEndToEnd) {
    const fs::path d = dir_.path();
    std::string s;
    s += shot("01-start.png");
    // A rectangular waveguide, its fields, and the three plot types.
    s += menu(layout_, 2, 1) + shot("02-select.png") + tile(layout_, 2);
    s += shot("03-geometry.png");
    s += menu(layout_, 2, 3) + shot("04-vector.png");
    s += menu(layout_, 3, 2) + shot("05-vector-contour.png");
    s += menu(layout_, 3, 3) + shot("06-contour.png");
    // Print the electric field and both fields to files through the dialog.
    s += menu(layout_, 4, 1) + shot("07-print-dialog.png") + file_name("e.eps");
    s += menu(layout_, 4, 3) + file_name("both.eps");
    // Write the field data, read it back: the same plots.
    s += menu(layout_, 1, 2) + file_name("f.dat");
    s += park() + shot("08-before-read.png");
    s += menu(layout_, 1, 1) + file_name("f.dat") + park() + shot("09-after-read.png");
    // Preferences out and in again.
    s += menu(layout_, 1, 5) + file_name("p.ini");
    s += menu(layout_, 1, 4) + file_name("p.ini");
    // The parameter screen, left with Escape.
    s += menu(layout_, 2, 2) + shot("10-parameters.png") + "key Esc\n";
    // A run-time error and back.
    s += menu(layout_, 1, 1) + file_name("missing.dat") + shot("11-error.png") + "key Esc\n";
    s += park() + shot("12-after-error.png");
    s += menu(layout_, 1, 7);

    const RunResult r = run_program(d, s);
    ASSERT_EQ(r.status, 0) << r.err;

    for (const char* eps : {"e.eps", "both.eps"}) {
        ASSERT_TRUE(fs::exists(d / eps)) << eps;
        EXPECT_EQ(slurp(d / eps).rfind("%!PS-Adobe", 0), 0u) << eps;
        if (have_gs()) {
            EXPECT_TRUE(renders(d / eps)) << eps;
        }
    }
    ASSERT_TRUE(fs::exists(d / "f.dat"));
    EXPECT_EQ(slurp(d / "f.dat").rfind(" 2", 0), 0u);

    // Saved preferences: the delivered ones with plot type 3.
    const std::string prefs = slurp(d / "p.ini");
    std::string expected = slurp(fs::path(MODALIS_SOURCE_DIR) / "data" / "kvt.ini");
    const size_t third = expected.find("\r\n", expected.find("\r\n") + 2) + 2;
    expected.replace(third, expected.find("\r\n", third) - third, " 3");
    EXPECT_EQ(prefs, expected);

    // Reading the data file redraws the same plots.
    const Image before = read_png(keep("08-before-read.png"));
    const Image after = read_png(keep("09-after-read.png"));
    ASSERT_TRUE(before.ok() && after.ok());
    int differ = 0;
    for (int y = 40; y < 330; ++y)
        for (int x = 16; x < 624; ++x)
            if (before.at(x, y) != after.at(x, y)) ++differ;
    EXPECT_EQ(differ, 0) << "plots after reading the data file differ";

    // The error box, then the main window again.
    const Image err = read_png(keep("11-error.png"));
    ASSERT_TRUE(err.ok());
    EXPECT_GT(count_colour(err, palette_rgb(47, 21, 21), 220, 200, 420, 280), 2000);
    // Back in the main window: the same picture as before the error.
    const Image back = read_png(keep("12-after-error.png"));
    ASSERT_TRUE(back.ok());
    int changed = 0;
    for (int y = 8; y <= 469; ++y)  // the window; below it lie remnants of earlier screens
        for (int x = 8; x <= 631; ++x)
            if (back.at(x, y) != after.at(x, y)) ++changed;
    EXPECT_EQ(changed, 0) << "main window after the error differs from the one before it";
}

// Print To File with a name ending in .svg writes the page as SVG; any
// other name gets EPS.
TEST_F(Program, PrintToFileNamedSvgWritesAnSvgPage) {
    const fs::path d = dir_.path();
    std::string s = menu(layout_, 2, 1) + tile(layout_, 3) + menu(layout_, 2, 3);
    s += menu(layout_, 4, 1) + file_name("e.svg");
    s += menu(layout_, 4, 3) + file_name("BOTH.SVG");
    s += menu(layout_, 4, 3) + file_name("both.eps");
    s += menu(layout_, 1, 7);
    const RunResult r = run_program(d, s);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* svg : {"e.svg", "BOTH.SVG"}) {
        const std::string text = slurp(d / svg);
        EXPECT_EQ(text.rfind("<?xml", 0), 0u) << svg;
        EXPECT_NE(text.find("</svg>"), std::string::npos) << svg;
    }
    EXPECT_NE(slurp(d / "e.svg").find(">Electric Field, dB of peak |E|<"), std::string::npos);
    EXPECT_EQ(slurp(d / "e.svg").find(">Magnetic Field, dB of peak |H|<"), std::string::npos);
    EXPECT_NE(slurp(d / "BOTH.SVG").find(">Magnetic Field, dB of peak |H|<"), std::string::npos);
    EXPECT_EQ(slurp(d / "both.eps").rfind("%!PS-Adobe", 0), 0u);
    if (have_gs()) {
        EXPECT_TRUE(renders(d / "both.eps"));
    }
}

}  // namespace
