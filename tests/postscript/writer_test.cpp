// The EPS writer: header and prolog, number forms, viewport and window,
// primitives, colours, arcs and the document life cycle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "base/runerror.h"
#include "files/date.h"
#include "files/files.h"
#include "model/problem.h"
#include "postscript/prgraph.h"
#include "pstest_support.h"

namespace {

// The header and prolog as the writer must produce them; the date line is
// checked separately.
const char* const kHeader = R"(%!PS-Adobe-2.0 EPSF-2.0
%%Title: Waveguide
%%Creators: the MODALIS authors
%%Pages: 1
%%CreationDate: DATE
%%BoundingBox:   72  216  504  648
%%EndComments
%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%
%%                                                %%
%%    The dictionary entry called 'rescale' is    %%
%%    used to proportionally re-size the ouput.   %%
%%                                                %%
%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%
/rescale 1.00 def

%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%
%%                                                %%
%%    The dictionary entries called 'xoffset'     %%
%%    and 'yoffset' are used to offset the top    %%
%%    left corner of the image (in inches) from   %%
%%    the current position of the image.          %%
%%    (+x is right, +y is down)                   %%
%%                                                %%
%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%
/xoffset 0.00 def
/yoffset 0.75 def

%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%
%%     Now, here are the library definitions      %%
%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%
/A /scale load def
/C /closepath load def
/E /curveto load def
/F /fill load def
/G /setgray load def
/I /setlinewidth load def
/L /lineto load def
/LS /setdash load def
/M /moveto load def
/N /newpath load def
/O /stroke load def
/R /grestore load def
/RM /rmoveto load def
/S /gsave load def
/SC /setrgbcolor load def
/T /translate load def
/U /sub load def
/V /add load def
/W /show load def
/B { 2 div sub } def
/P { -90 rotate } def
/Q { 90 rotate } def
/CENTER { dup stringwidth
          2 div neg exch
          2 div neg exch
          rmoveto show    } def
/X { stringwidth pop } def
/Y { stringwidth pop add } def
/CC { M L L L L clip } def
/CI { 0 360 arc } def
/BB { 2 div add } def
/myproc { 3 index mul 5 index add } def
/MA { 6 1 roll dup cos myproc 1 index sin
      myproc moveto 6 5 roll
      { 5 index add dup cos myproc
        1 index sin myproc lineto } repeat
      pop pop pop pop pop pop } def
/RW { dup currentlinewidth
      exch div setlinewidth
      currentdash pop dup length 1 eq
      { aload pop exch div 1 array astore
        0 setdash } { pop } ifelse } def
/SF  { findfont  111.1111  scalefont setfont } def
/SSF { findfont  88.88889  scalefont setfont } def
/SBT { findfont  155.5556  scalefont setfont } def
0 G  5  I
18 xoffset 72 mul add yoffset 72 mul 300 add T
 .09  rescale mul  .09  rescale mul A
S
)";

// Runs the writer against a string sink, with no file involved. Tests of the primitives use the
// document opened in SetUp, while tests of the header call INITPOST again and read what it writes.
class Writer : public ::testing::Test {
protected:
    void SetUp() override {
        RESETPARAMS();
        RESETPOSTSCRIPT();
        PRUSESINK(&sink);
        // An open document (its header dropped) for the primitives to write into.
        ASSERT_TRUE(INITPOST());
        sink.clear();
    }
    void TearDown() override { RESETPOSTSCRIPT(); }
    // Lines written since the last call.
    std::vector<std::string> take() {
        auto l = pstest::lines_of(sink.text());
        sink.clear();
        return l;
    }
    StringSink sink;
};

// INITPOST is called while the document from SetUp is still open. It starts over with a complete
// header and writes no page end first, so the lines match the expected text from the very first
// one.
TEST_F(Writer, HeaderAndPrologLineForLine) {
    ASSERT_TRUE(INITPOST());
    EXPECT_EQ(PRDUMP, -1);
    auto got = take();
    auto want = pstest::lines_of(kHeader);
    // Asserted, not just expected, because the loop below indexes both lists by the same position.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        if (want[i] == "%%CreationDate: DATE") {
            EXPECT_EQ(got[i], "%%CreationDate: " + pc::date_text());
            // The comparison with date_text would also pass if both had the wrong form, so the
            // pattern of two, two and four digits is checked separately.
            EXPECT_TRUE(std::regex_match(got[i], std::regex(R"(%%CreationDate: \d\d-\d\d-\d{4})")))
                << got[i];
        } else {
            EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
        }
    }
    // Every line of the comment boxes is 52 characters long.
    int boxlines = 0;
    // A box line both starts and ends with "%%". Comments such as "%%Pages: 1" start that way but
    // end otherwise, so they are not counted.
    for (const auto& l : got)
        if (l.size() >= 2 && l.substr(l.size() - 2) == "%%" && l.rfind("%%", 0) == 0) {
            EXPECT_EQ(l.size(), 52u) << l;
            ++boxlines;
        }
    // The three boxes have 6, 9 and 3 lines, borders included.
    EXPECT_EQ(boxlines, 6 + 9 + 3);
}

TEST_F(Writer, CavityTitleAndBoundingBoxString) {
    // Set before INITPOST because the title is chosen while the header is written.
    KVT = "CV";
    ASSERT_TRUE(INITPOST());
    auto got = take();
    EXPECT_EQ(got.at(1), "%%Title: Cavity");
    EXPECT_EQ(BOUNDBOX, "%%BoundingBox:   72  216  504  648");
    EXPECT_EQ(XX1, 72);
    EXPECT_EQ(YY1, 216);
    EXPECT_EQ(XX2, 504);
    EXPECT_EQ(YY2, 648);
}

// PRDUMP tells whether a document is open. The first CLOSEPOST sets it to 0, and a second one then
// writes nothing.
TEST_F(Writer, CloseWritesPageEndOnceOnly) {
    ASSERT_TRUE(INITPOST());
    take();
    CLOSEPOST();
    EXPECT_EQ(PRDUMP, 0);
    // The last entry is a real blank line in the output: lines_of adds no empty entry for a final
    // newline alone.
    EXPECT_EQ(take(), (std::vector<std::string>{"showpage", "initgraphics", ""}));
    CLOSEPOST();
    EXPECT_TRUE(sink.text().empty());
}

// Coordinates are rounded down to whole numbers, so 119.9 gives 119 and -0.5 gives -1. A space
// stands where a minus sign would go, another follows the number, and 1e9 is held at 99999.
TEST(NumberForms, CoordinateTokens) {
    struct Case {
        double v;
        const char* want;
    } cases[] = {{0, " 0 "},    {120, " 120 "},   {-35, "-35 "},     {119.9, " 119 "},
                 {-0.5, "-1 "}, {9999, " 9999 "}, {-4800, "-4800 "}, {1e9, " 99999 "}};
    for (const auto& c : cases) EXPECT_EQ(PSTOKEN(c.v), c.want) << c.v;
}

// Numbers keep seven significant digits, drop the zero before the decimal point and never use an
// exponent: 12345678 becomes 12345680, and 1.5e10 is written out in full. The spaces follow the
// same rule as for coordinates.
TEST(NumberForms, PrintedNumbers) {
    struct Case {
        float v;
        const char* want;
    } cases[] = {{0.09f, " .09 "},
                 {5.0f, " 5 "},
                 {0.0f, " 0 "},
                 {-0.5f, "-.5 "},
                 {111.1111f, " 111.1111 "},
                 {1.0f / 3.0f, " .3333333 "},
                 {1.0f / 11.0f, " .09090909 "},
                 {-360.0f, "-360 "},
                 {1080.0f, " 1080 "},
                 {0.0001234567f, " .0001234567 "},
                 {1.5e10f, " 15000000000 "},
                 {12345678.0f, " 12345680 "},
                 {-0.002f, "-.002 "}};
    for (const auto& c : cases) EXPECT_EQ(PSNUM(c.v), c.want) << c.v;
}

// Parentheses delimit a PostScript string and the backslash is its escape character, so all three
// get a backslash. Byte 176 is written in octal: 2 * 64 + 6 * 8 + 0 gives \260.
TEST(NumberForms, StringsAreEscaped) {
    EXPECT_EQ(PSSTRING("dB mag."), "(dB mag.)");
    EXPECT_EQ(PSSTRING("a(b)c\\"), "(a\\(b\\)c\\\\)");
    EXPECT_EQ(PSSTRING(std::string(1, static_cast<char>(176))), "(\\260)");
}

TEST_F(Writer, ViewportLineAndWindowMapping) {
    PRVIEW(150, -130, 345, -20);
    // "R S N" drops the previous clip, saves the state again and starts a new path. Without the
    // restore, each viewport would be clipped by the one before. The corners are the arguments
    // times ten, and CC takes them off the stack to build the clip.
    EXPECT_EQ(take(),
              (std::vector<std::string>{
                  "R S N", " 1500 -1300  1500 -200  3450 -200  3450 -1300  1500 -1300 CC"}));
    EXPECT_EQ(PRVIEWX1, 1500);
    EXPECT_EQ(PRVIEWY2, -200);
    // Until PRWINDOW is called, one world unit is one device unit, with y pointing down.
    EXPECT_DOUBLE_EQ(PRWINXS, 1.0);
    EXPECT_DOUBLE_EQ(PRWINYS, -1.0);
    // World (0, 0) is the top-left corner; x to the right edge, y to the bottom.
    PRWINDOW(0, 0, 200, 95);
    // The x scale is (3450 - 1500) / 200 = 9.75 and the y scale 1100 / 95, about 11.58. The
    // relative forms apply the scale without the origin: 20 * 9.75 is 195, and 9.5 down is -110.
    EXPECT_EQ(XCOORD(0), " 1500 ");
    EXPECT_EQ(XCOORD(200), " 3450 ");
    EXPECT_EQ(YCOORD(0), "-200 ");
    EXPECT_EQ(YCOORD(95), "-1300 ");
    EXPECT_EQ(RXCOORD(20), " 195 ");
    EXPECT_EQ(RYCOORD(9.5f), "-110 ");
    // SINT multiplies by ten whatever the window is; the window's x scale would have given
    // -302.25.
    EXPECT_EQ(SINT(-31), "-310 ");
}

// A window with equal x limits has no width to divide by. The error is caught by hand, not with
// EXPECT_THROW, so that its code can be checked as well.
TEST_F(Writer, EmptyWindowIsRefused) {
    PRVIEW(0, 0, 100, 100);
    try {
        PRWINDOW(1, 0, 1, 5);
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.code(), rterr::DIVISION_BY_ZERO);
    }
}

TEST_F(Writer, PrimitivesLines) {
    PRVIEW(0, 0, 100, 100);
    take();
    ISCOLOR = -1;
    PRMOVETO(10, 20);
    RMOVETO(0, 6);
    PRLINE(1, 2, 3, 4, 0);
    PRDOTLINE(1, 2, 3, 4, 4);
    PRBOX(1, 2, 3, 4, 15);
    PRFILLEDBOX(1, 2, 3, 4, 8);
    PRPRINT("x=1");
    PRCENTER("Electric Field");
    ROMAN();
    SYMBOL();
    // With 1000 units of height, y = 20 becomes 980, and a move of 6 down becomes -6. M and L take
    // pairs from the top of the stack, so the last pair written is where a box starts. The dash is
    // reset after the dotted line, or later strokes would be dotted too. The filled box needs only
    // four points, because fill closes the path itself.
    EXPECT_EQ(take(), (std::vector<std::string>{
                          " 10  980 N M",
                          " 0 -6 RM",
                          " 1  998 N M",
                          " 3  996 L",
                          "0 0 0 SC",
                          " O",
                          "[ 1 1 ] 0 LS",
                          " 1  998 N M",
                          " 3  996 L",
                          "1 0 0 SC",
                          " O",
                          "[] 0 LS",
                          " 3  998  1  998  1  996  3  996  3  998 N M L L L L",
                          "1 1 1 SC",
                          " O",
                          " 1  998  1  996  3  996  3  998 N M L L L",
                          "0 0 .9 SC",
                          " F",
                          "(x=1) W",
                          "(Electric Field) CENTER",
                          "/Times-Bold SF",
                          "/Symbol SF",
                      }));
}

TEST_F(Writer, ColourLines) {
    const char* colour[16] = {"0 0 0 SC",  ".9 .9 .9 SC", ".8 .8 .8 SC", ".6 .6 .6 SC",
                              "1 0 0 SC",  ".9 0 0 SC",   ".7 0 0 SC",   "0 .8 1 SC",
                              "0 0 .9 SC", "0 0 .7 SC",   "0 1 0 SC",    "0 .9 0 SC",
                              "0 .7 0 SC", "1 1 0 SC",    "0 1 1 SC",    "1 1 1 SC"};
    ISCOLOR = -1;
    for (int16_t c = 0; c < 16; ++c) {
        MYCOLOR(c);
        // Comparing with a list of one line also shows that each colour change writes nothing
        // else.
        EXPECT_EQ(take(), std::vector<std::string>{colour[c]}) << c;
    }
    // Outside the table nothing is written; the previous colour stays.
    MYCOLOR(16);
    MYCOLOR(-1);
    EXPECT_TRUE(take().empty());

    // Grey is the colour number divided by 11, limited to 1: 1 gives .09090909, while 11 and above
    // give white. So 16 is accepted here, although colour output ignores it.
    struct Grey {
        int16_t c;
        const char* line;
    } greys[] = {
        {0, " 0  G"}, {1, " .09090909  G"}, {10, " .9090909  G"}, {11, " 1  G"}, {16, " 1  G"}};
    ISCOLOR = 0;
    for (const auto& g : greys) {
        MYCOLOR(g.c);
        EXPECT_EQ(take(), std::vector<std::string>{g.line}) << g.c;
    }
}

// The line holds the step in degrees, centre, two radii, start angle and segment count, for MA to
// draw. The count is the angle in degrees times MYRAD / 1000, so 360 degrees at radius 3000 give
// 1080 segments of a third of a degree. It does not fall below twelve, which is why a backward
// quarter turn has steps of -90 / 12 = -7.5. The start of one radian, 57.3 degrees, is cut to 57.
TEST_F(Writer, ArcSegmentsFollowRadiusAndAngle) {
    PRVIEW(0, 0, 500, 500);
    take();
    ISCOLOR = 0;
    struct Case {
        float r, a1, a2;
        const char* line;
    } cases[] = {
        // Radius 200: MYRAD is raised to 1000, one segment per degree.
        {200, 0, TPI, " 1   1000  4000  200   200   0   360  N MA"},
        // Radius 3000: three segments per degree.
        {3000, 0, TPI, " .3333333   1000  4000  3000   3000   0   1080  N MA"},
        // Equal angles: twelve segments of zero step.
        {200, 1, 1, " 0   1000  4000  200   200   57   12  N MA"},
        // Backwards: twelve segments, negative step.
        {200, PI / 2, 0, "-7.5   1000  4000  200   200   90   12  N MA"},
    };
    for (const auto& c : cases) {
        PRCIRCLE(1000, 1000, c.r, c.r, c.a1, c.a2, 0);
        auto l = take();
        ASSERT_EQ(l.size(), 3u);
        EXPECT_EQ(l[0], c.line) << c.r << " " << c.a1 << " " << c.a2;
        EXPECT_EQ(l[1], " 0  G");
        EXPECT_EQ(l[2], " O");
    }
    // Both radii use the x scale.
    PRWINDOW(0, 0, 10, 100);
    // The x scale is 5000 / 10 = 500 and the y scale 5000 / 100 = 50. The second radius comes out
    // as 2 * 500 = 1000; the y scale would have made it 100.
    PRCIRCLE(5, 50, 1, 2, 0, TPI, 0);
    EXPECT_EQ(take().at(0), " 1   2500  2500  500   1000   0   360  N MA");
}

// A radius this large stops the page with a run-time error, unlike a large coordinate, which
// PSTOKEN limits.
TEST_F(Writer, ArcRadiusOutOfRangeIsAnOverflow) {
    PRVIEW(0, 0, 500, 500);
    try {
        PRCIRCLE(0, 0, 40000, 40000, 0, 1, 0);
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.code(), rterr::NUMERIC_OVERFLOW);
    }
}

// Sets no sink, so INITPOST goes through the open hook or to the file named in PRFILENAME.
class Output : public ::testing::Test {
protected:
    void SetUp() override {
        RESETPARAMS();
        RESETPOSTSCRIPT();
        pc::close_all();
        // Each test gets a folder named after itself, so a PAGE.EPS written by one test cannot
        // affect another's check that no such file exists.
        dir = pstest::temp_dir() + "/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
        PRFILENAME = pc::host_to_dos(dir + "/PAGE.EPS");
    }
    void TearDown() override {
        pc::close_all();
        RESETPOSTSCRIPT();
    }
    // A file that cannot be opened reads as an empty string, so callers check the content or the
    // line count before relying on it.
    std::string read(const std::string& host) {
        std::ifstream f(host, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    std::string dir;
};

TEST_F(Output, NamedFileGetsTheWholeDocument) {
    ASSERT_TRUE(INITPOST());
    PRVIEW(0, 0, 100, 100);
    CLOSEPOST();
    // Channel 5 is the one the writer prints to; CLOSEPOST has to release it.
    EXPECT_FALSE(pc::is_open(5));
    const auto l = pstest::lines_of(read(dir + "/PAGE.EPS"));
    // Guards the indexes below, since l.size() - 3 would wrap around for a shorter list.
    ASSERT_GT(l.size(), 10u);
    EXPECT_EQ(l.front(), "%!PS-Adobe-2.0 EPSF-2.0");
    EXPECT_EQ(l[l.size() - 3], "showpage");
    EXPECT_EQ(l[l.size() - 1], "");
}

TEST_F(Output, HookThatOpensTheChannelItself) {
    // Static, so the lambda can use it without a capture.
    static std::string target;
    target = pc::host_to_dos(dir + "/CHOSEN.EPS");
    PROPENHOOK = [](std::string&, PageFormat&) {
        pc::open_file(5, target, pc::OpenMode::Output);
        // Opened tells INITPOST that channel 5 is ready for writing, so PRFILENAME is not opened
        // and PAGE.EPS never appears.
        return PsOpen::Opened;
    };
    ASSERT_TRUE(INITPOST());
    CLOSEPOST();
    EXPECT_FALSE(std::filesystem::exists(dir + "/PAGE.EPS"));
    EXPECT_NE(read(dir + "/CHOSEN.EPS").find("%%EndComments"), std::string::npos);
}

TEST_F(Output, HookThatNamesADeviceOrFile) {
    static std::string target;
    target = pc::host_to_dos(dir + "/LPT.OUT");
    PROPENHOOK = [](std::string& name, PageFormat&) {
        // The name is passed by reference, and Named makes INITPOST open whatever the hook put
        // there instead of PRFILENAME.
        name = target;
        return PsOpen::Named;
    };
    ASSERT_TRUE(INITPOST());
    CLOSEPOST();
    EXPECT_FALSE(std::filesystem::exists(dir + "/PAGE.EPS"));
    const auto l = pstest::lines_of(read(dir + "/LPT.OUT"));
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.front(), "%!PS-Adobe-2.0 EPSF-2.0");
}

// A cancelled choice makes INITPOST return false and leaves PRDUMP at 0. The drawing and closing
// calls that follow must then do nothing, without the caller having to skip them.
TEST_F(Output, CancelledChoiceWritesNothing) {
    PROPENHOOK = [](std::string&, PageFormat&) { return PsOpen::Cancelled; };
    EXPECT_FALSE(INITPOST());
    EXPECT_EQ(PRDUMP, 0);
    PRVIEW(0, 0, 10, 10);  // drawing while closed goes nowhere
    CLOSEPOST();
    EXPECT_FALSE(std::filesystem::exists(dir + "/PAGE.EPS"));
    EXPECT_FALSE(pc::is_open(5));
}

TEST_F(Output, PageAbandonedByAnErrorDoesNotBlockTheNext) {
    ASSERT_TRUE(INITPOST());
    PRVIEW(0, 0, 100, 100);
    EXPECT_THROW(PRWINDOW(0, 0, 0, 1), RunError);  // the page stops half-way
    // The error left the first document open, with its channel in use. INITPOST must still succeed
    // and start the file afresh: a single header line shows that the new page replaced the old one
    // and was not appended to it.
    ASSERT_TRUE(INITPOST());
    CLOSEPOST();
    const auto l = pstest::lines_of(read(dir + "/PAGE.EPS"));
    EXPECT_EQ(l.front(), "%!PS-Adobe-2.0 EPSF-2.0");
    EXPECT_EQ(std::count(l.begin(), l.end(), std::string("%!PS-Adobe-2.0 EPSF-2.0")), 1);
}

TEST_F(Output, MissingFolderIsARunTimeError) {
    PRFILENAME = pc::host_to_dos(dir + "/no/such/dir/X.EPS");
    EXPECT_THROW(INITPOST(), RunError);
    // After a failed open the writer still counts as closed, so later drawing calls do not write
    // to a channel that was never opened.
    EXPECT_EQ(PRDUMP, 0);
}

}  // namespace
