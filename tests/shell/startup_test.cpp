// Start-up: the tables in their fixed order, the start directory, the
// missing preferences file, and the error line of the trap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "display/legend.h"
#include "files/files.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "plotgeom/levels.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "records/pswriter.h"
#include "shell/kvt.h"
#include "shell/plotroles.h"
#include "shelltest.h"
#include "toolkit/tavik.h"

namespace {

// The settings under test are program-wide variables, so SetUp runs before each test here and puts
// the program and the headless screen back before the test body touches them.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        RESETALL();
        pc::start_headless();
        pc::reset_headless();
    }
};

// Each disturbed value differs from the one checked below, so a check can pass only if INITTABLES
// really assigned the variable. TEMODE and TMMODE, for example, start as 2 and 1 and must end as 1
// and 2.
TEST_F(Startup, TablesTakeTheirStartValuesWhateverTheyHeld) {
    // Disturb values that the tables must set, then build them.
    PI = 0;
    ETA0 = 0;
    MAGCOLOR[3] = 0;
    RMINMAG[10] = 0;
    BOLD = 0;
    SHADOW = -1;
    CTYPE = 5;
    TEMODE = 2;
    TMMODE = 1;
    DRAWFIELD = -1;
    ALLCOLOR[7] = 0;
    ALLBLACK[7] = 7;
    VERSION = 9;
    OMEGAT = 1;
    SPHI0D = 10;
    MSGBORDER = 0;
    INITTABLES();

    // Constants in 32-bit floats, each from the ones before it.
    const float pi = 4.0f * std::atan(1.0f);
    EXPECT_FLOAT_EQ(PI, pi);
    EXPECT_FLOAT_EQ(DTR, pi / 180.0f);
    EXPECT_FLOAT_EQ(U0, 4.0f * pi * 1e-7f);
    EXPECT_FLOAT_EQ(ETA0, std::sqrt(U0 / EPS0));
    // The line above takes EPS0 from the program itself, so it would still pass with a wrong EPS0.
    // This literal pins the result independently.
    EXPECT_NEAR(ETA0, 376.7303f, 1e-3f);
    EXPECT_FLOAT_EQ(LIGHTSPEED, 2.997924574e8f);
    EXPECT_FLOAT_EQ(V, LIGHTSPEED);
    EXPECT_FLOAT_EQ(OMEGAT, 0.25f);
    EXPECT_FLOAT_EQ(SPHI0D, 360.0f);

    // Entry 0 is only a filler that keeps the indexes equal to those of the program's tables; the
    // loop checks 1 to 10.
    const int16_t colours[11] = {0, 6, 5, 4, 13, 12, 11, 10, 9, 8, 7};
    const float db[11] = {0, -1, -3, -5, -10, -15, -20, -25, -35, -45, -55};
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(MAGCOLOR[i], colours[i]) << i;
        EXPECT_FLOAT_EQ(MINMAGDB[i], db[i]) << i;
        // The limits are amplitude ratios, hence the division by 20: entry 6 is -20 dB, which
        // gives 10^-1 = 0.1.
        EXPECT_NEAR(RMINMAG[i], std::pow(10.0, db[i] / 20.0), 1e-6) << i;
    }
    // This is the lowest limit of the table, the -55 dB of entry 10: 10^-2.75 = 0.00177828.
    EXPECT_NEAR(MINMAG, 0.0017782794, 1e-8);

    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(ALLBLACK[i], 0);
        EXPECT_EQ(ALLCOLOR[i], i);
    }
    EXPECT_EQ(CTYPE, 0);
    EXPECT_EQ(TEMODE, 1);
    EXPECT_EQ(TMMODE, 2);
    EXPECT_EQ(BOLD, -1);
    EXPECT_EQ(SHADOW, 0);
    EXPECT_EQ(DRAWFIELD, 0);
    EXPECT_EQ(VERSION, 2);
    EXPECT_EQ(PRDUMP, 0);
    EXPECT_EQ(XRATIO, 6400);
    EXPECT_EQ(YRATIO, 4800);
    EXPECT_EQ(XPIXWIDTH, 5);
    EXPECT_EQ(FONTPATH, ".\\");
    EXPECT_EQ(MAXWINDOW, 5);
    EXPECT_EQ(MAXBUTTON, 50);
    EXPECT_EQ(MAXEDITFIELD, 50);
    EXPECT_FALSE(BOUNDBOX.empty());
    // The expected strings are built from character codes. The cast keeps the byte for 176 even
    // where char is signed. The degree sign has a different code in the PR variant, while small
    // phi has 106 in both.
    EXPECT_EQ(DEGREECHR, std::string(1, static_cast<char>(69)));
    EXPECT_EQ(NOTCHR, std::string(1, static_cast<char>(66)));
    EXPECT_EQ(SMALLPHICHR, std::string(1, static_cast<char>(106)));
    EXPECT_EQ(PRDEGREECHR, std::string(1, static_cast<char>(176)));
    EXPECT_EQ(PRSMALLPHICHR, std::string(1, static_cast<char>(106)));
}

TEST_F(Startup, ColourRoles) {
    INITTABLES();
    // The two lists are matched by position, so a role added or moved in one must be added or
    // moved in the other. A failure reports that position: role 11 is MSGBORDER, for instance.
    const int16_t want[] = {7, 8, 9, 3, 1, 2, 3, 0, 4, 5, 6, 13, 15, 13, 3};
    const int16_t got[] = {LIGHTCOLOR, BACKCOLOR, DARKCOLOR,  BORDERCOLOR, BUTTONHIGH,
                           BUTTONBACK, BUTTONLOW, BUTTONTEXT, MSGLIGHT,    MSGBACK,
                           MSGDARK,    MSGBORDER, TEXTCOLOR,  TEXTLIGHT,   TEXTBACK};
    for (size_t i = 0; i < sizeof want / sizeof want[0]; ++i)
        EXPECT_EQ(got[i], want[i]) << "role " << i;
    EXPECT_EQ(SELCOLOR, 15);
}

// The input is cd; the other three are the values expected in TD, TP and DRIVE after the call.
struct StartDirCase {
    const char* cd;
    const char* td;
    const char* tp;
    const char* drive;
};
// GoogleTest finds this overload by argument lookup and shows a failing case by its directory
// instead of a dump of the struct's bytes.
void PrintTo(const StartDirCase& c, std::ostream* os) {
    *os << c.cd;
}

class StartDir : public ::testing::TestWithParam<StartDirCase> {};

TEST_P(StartDir, DriveDirectoryAndPrefix) {
    const StartDirCase c = GetParam();
    SETSTARTDIR(c.cd);
    EXPECT_EQ(TD, c.td);
    EXPECT_EQ(TP, c.tp);
    EXPECT_EQ(DRIVE, c.drive);
}

// The root is the special case: "C:\" already ends in a backslash, so the prefix must not gain a
// second one, whereas "C:\A" becomes "C:\A\".
INSTANTIATE_TEST_SUITE_P(Table, StartDir,
                         ::testing::Values(StartDirCase{"C:\\WORK\\EM", "C", "\\WORK\\EM",
                                                        "C:\\WORK\\EM\\"},
                                           StartDirCase{"C:\\", "C", "\\", "C:\\"},
                                           StartDirCase{"C:\\A", "C", "\\A", "C:\\A\\"}));

// The one-digit case shows that the number is not padded to a fixed width: one blank stands before
// it and one after it.
TEST(ErrorLine, SignBlankNumberAndTrailingBlank) {
    EXPECT_EQ(ERRORLINE(53), "run time error # 53 ");
    EXPECT_EQ(ERRORLINE(5), "run time error # 5 ");
    EXPECT_EQ(ERRORLINE(62), "run time error # 62 ");
}

TEST_F(Startup, MissingPreferencesStopsBeforeTheGraphicsScreen) {
    shelltest::TempDir dir;  // no kvt.ini here
    testing::internal::CaptureStderr();
    const int status = RUNMODALIS();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(status, 0);
    EXPECT_NE(err.find("kvt.ini"), std::string::npos) << err;
    // The last part of the folder's name is unique to this run, so finding it is enough, whatever
    // form the path before it takes.
    EXPECT_NE(err.find(dir.path().filename().string()), std::string::npos)
        << "names the folder: " << err;
    EXPECT_NE(err.find("53"), std::string::npos) << err;
    EXPECT_FALSE(pc::in_graphics_mode());
    EXPECT_EQ(SCREENREADY, 0);
}

TEST_F(Startup, DamagedPreferencesStopTheProgramToo) {
    shelltest::TempDir dir;
    shelltest::spit(dir.path() / "kvt.ini", " 2\r\nWG\r\nvector\r\n");
    testing::internal::CaptureStderr();
    const int status = RUNMODALIS();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(status, 0);
    EXPECT_NE(err.find("13"), std::string::npos) << err;
    EXPECT_NE(err.find("at line 3 of \"kvt.ini\""), std::string::npos)
        << "names where reading stopped: " << err;
    EXPECT_FALSE(pc::in_graphics_mode());
}

TEST_F(Startup, RefusedPreferencesNameTheFolderOfTheFileRead) {
    // The user's copy is read when the start folder has none: the message
    // names its folder, not the start folder.
    const shelltest::TempDir cfg;
    // The value is copied into a string at once, because the pointer from getenv may no longer be
    // valid after setenv changes the variable.
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = old ? old : "";
    setenv("XDG_CONFIG_HOME", cfg.path().c_str(), 1);
    std::filesystem::create_directories(cfg.path() / "modalis");
    shelltest::spit(cfg.path() / "modalis" / "kvt.ini", " 2\r\nWG\r\nvector\r\n");
    std::string err;
    {
        // The inner block makes this folder go first: its destructor returns to the cfg folder,
        // and cfg's own destructor later returns to where the test began.
        const shelltest::TempDir dir;  // empty: no kvt.ini here
        testing::internal::CaptureStderr();
        EXPECT_NE(RUNMODALIS(), 0);
        err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find(dir.path().filename().string()), std::string::npos) << err;
    }
    // An unset variable and an empty one both leave kept as "", so the old pointer decides which
    // state to restore. The EXPECT checks above do not end the test, so a failed one still gets
    // here.
    if (old)
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    // The words before the path and the line break after it pin the whole folder name; a longer or
    // shorter path would not match.
    EXPECT_NE(err.find(" in the folder " + (cfg.path() / "modalis").string() + "\n"),
              std::string::npos)
        << err;
}

TEST_F(Startup, NoDisplayGivesTwoBeepsAndBothLines) {
    NODISPLAYREASON = "no X server";
    // The counter runs on across calls, so only the difference over this run is compared.
    const int beeps = pc::beep_count();
    testing::internal::CaptureStdout();
    const int status = RUNMODALIS();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(pc::beep_count() - beeps, 2);
    EXPECT_NE(out.find("This demo REQUIRES a VGA adaptor"), std::string::npos) << out;
    EXPECT_NE(out.find("no X server"), std::string::npos) << out;
    EXPECT_NE(status, 0);
    EXPECT_FALSE(pc::in_graphics_mode());
}

TEST_F(Startup, FullStartupReadsPreferencesAndStartsTheScreen) {
    shelltest::TempDir dir;
    shelltest::copy_runtime(dir.path());
    // STARTUP is called directly, not through RUNMODALIS, so the test can look at the state right
    // after the start-up.
    STARTUP();
    EXPECT_TRUE(pc::in_graphics_mode());
    EXPECT_EQ(SCREENREADY, -1);
    EXPECT_EQ(NIO, 1);
    EXPECT_EQ(KVT, "WG");
    EXPECT_EQ(TD, "C");
    // The first two characters are the drive letter and its colon. TP keeps the rest, with its
    // leading backslash, as in the StartDir cases.
    EXPECT_EQ(TP, pc::current_dir().substr(2));
    EXPECT_EQ(DRIVE, pc::current_dir() + "\\");
    EXPECT_FALSE(pc::is_open(1));
    // The palette is the fixed one: entry 8 is the window blue.
    const pc::Rgb6 blue = pc::get_palette(8);
    EXPECT_EQ(blue.r, 21);
    EXPECT_EQ(blue.g, 21);
    EXPECT_EQ(blue.b, 47);
    // Leaves the graphics screen that this test, unlike the failing starts above, has entered.
    pc::text_mode();
}

}  // namespace
