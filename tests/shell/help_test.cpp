// Help on the screen: F1 and Display Options, Help open the main window's
// help from the delivered file, paged with Next and Previous; Esc gives the
// window back as it was. The empty main window says where to begin.
#include "shell/help.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "driver.h"
#include "platform/framebuffer.h"
#include "programtest.h"
#include "records/prefs.h"
#include "shell/places.h"
#include "toolkit/tavik.h"

namespace {

using namespace shelltest;

class Help : public ProgramTest<> {
protected:
    // Pixels of colour c in screen rows y1..y2, columns x1..x2.
    static int count(const std::vector<int>& px, int c, int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += px[static_cast<size_t>(y) * pc::SCREEN_W + x] == c;
        return n;
    }
    // The help window's text area and its Next and Previous buttons (screen
    // pixels: the window's client area starts at column 28, row 56).
    static constexpr int TEXTX1 = 40, TEXTY1 = 66, TEXTX2 = 598, TEXTY2 = 430;
    // The text area's pixels (the pointer and the buttons' focus aside).
    static std::vector<int> textarea(const std::vector<int>& px) {
        std::vector<int> a;
        for (int y = TEXTY1; y <= TEXTY2 - 40; ++y)
            for (int x = TEXTX1; x <= TEXTX2; ++x)
                a.push_back(px[static_cast<size_t>(y) * pc::SCREEN_W + x]);
        return a;
    }
    // The pointer off the text area, below the window.
    static std::string away() { return "move 10 470\nwait 1\n"; }
    static std::string next() { return press(28 + 385, 56 + 390); }
    static std::string previous() { return press(28 + 285, 56 + 390); }
};

TEST_F(Help, EmptyMainWindowSaysWhereToBegin) {
    const std::vector<int> px = screen_after("wait 1\n");
    // The hint's row, in the text colour, across the band of the plots.
    EXPECT_GT(count(px, TEXTCOLOR, 16, 44 + STARTHINTROW, 623, 44 + STARTHINTROW + 12), 150);
    EXPECT_EQ(count(px, TEXTCOLOR, 16, 44 + STARTHINTROW + 20, 623, 44 + 250), 0) << "one line";
    // The structure switch clears the band of the plots: without a
    // geometry the hint stands there again, as the window was built.
    for (const Point p : {layout_.cavities, layout_.waveguides}) {
        const std::vector<int> switched = screen_after(press(p.x, p.y) + "move 10 470\nwait 1\n");
        const std::vector<int> rebuilt =
            screen_after(press(p.x, p.y) + press(layout_.menu[3].x, layout_.menu[3].y) +
                         "key Esc\nmove 10 470\nwait 1\n");
        for (int y = 44 + STARTHINTROW - 2; y <= 44 + STARTHINTROW + 14; ++y)
            for (int x = 16; x <= 623; ++x) {
                const size_t i = static_cast<size_t>(y) * pc::SCREEN_W + x;
                ASSERT_EQ(switched[i], px[i]) << "at " << x << "," << y;
                ASSERT_EQ(rebuilt[i], px[i]) << "at " << x << "," << y;
            }
    }
}

TEST_F(Help, F1AndTheMenuOpenTheMainWindowsHelpPagedAndClosed) {
    const std::vector<int> bare = screen_after("wait 1\n");
    for (const std::string& open : {std::string("key F1\n"), menu(layout_, 3, 13)}) {
        SCOPED_TRACE(open);
        const std::vector<int> first = screen_after(open + away());
        EXPECT_EQ(HELPPAGE, 1);
        const std::vector<std::string> lines = HELPLINES("main");
        ASSERT_GT(lines.size(), static_cast<size_t>(HELPPAGELINES)) << "more than a page";
        EXPECT_EQ(lines[0], "The main window");
        EXPECT_EQ(HELPPAGES, static_cast<int>((lines.size() + HELPPAGELINES - 1) / HELPPAGELINES));
        const int text1 = count(first, TEXTCOLOR, TEXTX1, TEXTY1, TEXTX2, TEXTY2);
        EXPECT_GT(text1, 2000) << "a page of text";
        const std::vector<int> second = screen_after(open + next());
        EXPECT_EQ(HELPPAGE, 2);
        EXPECT_NE(textarea(second), textarea(first));
        EXPECT_GT(count(second, TEXTCOLOR, TEXTX1, TEXTY1, TEXTX2, TEXTY2), 200);
        // Next on the last page stays; Previous comes back to the first page.
        screen_after(open + next() + next() + next());
        EXPECT_EQ(HELPPAGE, HELPPAGES);
        EXPECT_EQ(textarea(screen_after(open + next() + previous() + away())), textarea(first));
        // Esc closes it and the main window is as it was.
        EXPECT_EQ(screen_after(open + next() + "key Esc\nwait 1\n"), bare);
    }
}

// Every line of every section a screen asks for ends inside the help
// window's text box (columns 12 to 572, the text from column 20) in the font
// and spacing it is drawn in.
TEST_F(Help, EveryLineFitsTheHelpWindow) {
    ASSERT_TRUE(LOADFONT("dub8"));
    BOLD = 0;
    CHARSPACE = 1;
    int widest = 0;
    std::string which;
    for (const char* topic : HELPTOPICS)
        for (const std::string& line : HELPLINES(topic)) {
            const int w = GETGTEXTLEN(line + '\0');
            if (w > widest) widest = w, which = line;
        }
    EXPECT_LE(20 + widest, 568) << which;
    EXPECT_GT(widest, 300) << "the lines were measured";
}

// Sections joined by "+" follow one another, a blank line between; a
// missing one is named.
TEST_F(Help, ATopicOfSeveralSectionsShowsThemInTurn) {
    spit(dir_.path() / HELPFILENAME, "@use\nfirst\nsecond\n@how\nthird\n");
    EXPECT_EQ(HELPLINES("use+how"), (std::vector<std::string>{"first", "second", "", "third"}));
    const std::vector<std::string> missing = HELPLINES("use+gone");
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_NE(missing[1].find("(gone)"), std::string::npos) << missing[1];
}

// What stands under the help file's name in the current folder and is no
// file is refused at once, with its reason, in the window F1 opens: a FIFO
// held the program in its open for as long as nothing wrote to it.
TEST_F(Help, AHelpFileThatIsNoRegularFileIsRefusedAtOnceWithItsReason) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "modalis.hlp is not a regular file."},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); },
         "modalis.hlp is not a regular file."},
        {"an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "modalis.hlp is not a regular file."},
        {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
         "modalis.hlp cannot be read: Too many levels of symbolic links."},
    };
    const fs::path p = dir_.path() / HELPFILENAME;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(p);
        c.make(p);
        const std::vector<int> px = screen_after("key F1\n" + away());
        EXPECT_EQ(HELPPAGE, 1) << "the help window is open";
        EXPECT_EQ(HELPPAGES, 1);
        EXPECT_GT(count(px, TEXTCOLOR, TEXTX1, TEXTY1 + 18, TEXTX2, TEXTY1 + 36), 100)
            << "the reason is shown";
        EXPECT_EQ(HELPLINES("main"), (std::vector<std::string>{"Help", c.reason}));
    }
}

// Without a help file anywhere, the help names every place it looked in.
TEST_F(Help, WithoutAHelpFileThePlacesLookedInAreNamed) {
    fs::remove(dir_.path() / HELPFILENAME);
    const std::string places[] = {PROGRAMFOLDERHOST(), SHAREFOLDERHOST()};
    for (const std::string& place : places)
        if (!place.empty() && fs::exists(fs::path(place) / HELPFILENAME))
            GTEST_SKIP() << "a help file beside the test program";
    const std::vector<std::string> lines = HELPLINES("main");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Help");
    EXPECT_EQ(lines[1], "No help file modalis.hlp in any of these places:");
    std::string named, expected = "the current folder";
    for (size_t k = 2; k < lines.size(); ++k) {
        EXPECT_LE(lines[k].size(), HELPLINEMAX);
        named += lines[k];
    }
    for (const std::string& place : places) expected += place;
    EXPECT_EQ(named, expected) << "long paths run on over the next lines";
    screen_after("key F1\n" + away());
    EXPECT_EQ(HELPPAGE, 1);
}

TEST(HelpFile, SectionsCommentsAndLongLines) {
    const std::string text =
        "# comment\n@main\nfirst\n# not shown\nsecond\r\n\n@other\nthird\n@main2\nx\n";
    EXPECT_EQ(HELPSECTION(text, "main"), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(HELPSECTION(text, "other"), (std::vector<std::string>{"third"}));
    EXPECT_TRUE(HELPSECTION(text, "none").empty());
    const std::vector<std::string> cut =
        HELPSECTION("@a\n" + std::string(200, 'w') + "\ttab\n", "a");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].size(), HELPLINEMAX);
    EXPECT_EQ(HELPSECTION("@a\nb\tc\n", "a")[0], "b c") << "a control character shows as a blank";
}

TEST(HelpFile, AnOversizeOrMissingFileIsRefusedWhole) {
    TempDir dir;
    {
        std::ofstream out(dir.path() / HELPFILENAME, std::ios::binary);
        out << "@main\nfirst line\n" << std::string(HELPFILEMAX, 'x') << "\n";
    }
    std::vector<std::string> lines = HELPLINES("main");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("larger than 65536 bytes"), std::string::npos) << lines[1];
    {
        std::ofstream out(dir.path() / HELPFILENAME, std::ios::binary | std::ios::trunc);
        out << "@other\nline\n";
    }
    lines = HELPLINES("main");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("No help for this screen (main)"), std::string::npos);
}

}  // namespace
