// The command loop and the error trap, driven in-process: menu commands,
// the run-time error box and the return to a fresh loop, the commands that
// must do nothing, and printing through a named port.
#include "records/loop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "driver.h"
#include "files/files.h"
#include "gscheck.h"
#include "model/freq.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "pngread.h"
#include "programtest.h"
#include "records/prefs.h"
#include "records/pswriter.h"
#include "shell/kvt.h"
#include "shell/plotroles.h"
#include "shelltest.h"

namespace {

using namespace shelltest;

const unsigned MSGFACE = palette_rgb(47, 21, 21);     // palette entry 5, the message-box face
const unsigned WINDOWBLUE = palette_rgb(21, 21, 47);  // palette entry 8, the window background

class Loop : public ProgramTest<> {};

// The other tests of this fixture aim their scripted clicks at these coordinates, so when this one
// fails, look here before trusting their failures. Menu titles are indexed from 1.
TEST_F(Loop, LayoutFound) {
    for (int i = 1; i <= 4; ++i) EXPECT_GT(layout_.menu[i].x, 0) << "menu title " << i;
    EXPECT_LT(layout_.menu[1].x, layout_.menu[2].x);
    EXPECT_LT(layout_.menu[3].x, layout_.menu[4].x);
    EXPECT_GT(layout_.waveguides.x, layout_.menu[4].x);
}

// Entry 7 of menu 1 is Quit. Zero pending actions means the script was used up, and the
// preferences file in the test directory must still equal the source tree's copy byte for byte.
TEST_F(Loop, QuitEndsAtOnceAndSavesNothing) {
    const int status = run(menu(layout_, 1, 7));
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(pc::in_graphics_mode());
    EXPECT_EQ(pc::pending_actions(), 0u);
    EXPECT_EQ(slurp(dir_.path() / "kvt.ini"),
              slurp(std::string(MODALIS_SOURCE_DIR) + "/data/kvt.ini"));
}

TEST_F(Loop, RunTimeErrorShowsTheBoxAndReturnsToAFreshLoop) {
    const std::string start = pc::current_dir();
    // The missing file raises the error, so the first shot is taken while the box waits for a key.
    // Escape closes it, the second shot catches the window behind, and Quit works only if the loop
    // is running again.
    const std::string script = menu(layout_, 1, 1) + file_name("nosuch.dat") + "shot " +
                               file("err.png") + "\nkey Esc\nshot " + file("again.png") + "\n" +
                               menu(layout_, 1, 7);
    const int status = run(script);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(J, 53);
    ASSERT_EQ(T.size(), 2u);
    EXPECT_EQ(T[1], "run time error # 53 ");
    // Both the real current directory and the program's own CDIR must be back where they started,
    // and file number 1 must not stay open after the failed read.
    EXPECT_EQ(pc::current_dir(), start);
    EXPECT_EQ(CDIR, start);
    EXPECT_FALSE(pc::is_open(1));

    const Image err = read_png(file("err.png"));
    ASSERT_TRUE(err.ok());
    EXPECT_EQ(err.width, 640);
    EXPECT_EQ(err.height, 480);
    // The region is about 200 by 80 pixels, some 16000 in all. A floor of 2000 leaves room for
    // text and buttons, while after Escape not one pixel of the face colour may remain.
    EXPECT_GT(count_colour(err, MSGFACE, 220, 200, 420, 280), 2000) << "message box in the middle";
    const Image again = read_png(file("again.png"));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(count_colour(again, MSGFACE, 220, 200, 420, 280), 0) << "box gone";
    EXPECT_GT(count_colour(again, WINDOWBLUE, 16, 100, 620, 460), 50000)
        << "main window drawn again";
}

TEST_F(Loop, SelectingEachGeometrySetsItsDefaultsAndClearsFields) {
    for (int code = 2; code <= 8; ++code) {
        // The program's state is global, so each pass resets it first; otherwise geometry 3 would
        // start from what geometry 2 left behind.
        RESETALL();
        pc::reset_headless();
        // Markers for the checks after the run: DRAWFIELD must end at 0, and ACM must no longer be
        // 77, a value that stands for "no defaults loaded".
        DRAWFIELD = -1;
        ACM = 77.0f;
        std::string script = menu(layout_, 2, 1) + tile(layout_, code);
        if (code == 2) script += "shot " + file("select.png") + "\n";
        script += "shot " + file(("main" + std::to_string(code) + ".png").c_str()) + "\n" +
                  menu(layout_, 1, 7);
        EXPECT_EQ(run(script), 0) << code;
        EXPECT_EQ(CTYPE, code);
        EXPECT_EQ(DRAWFIELD, 0) << code;
        EXPECT_NE(ACM, 77.0f) << "defaults loaded for " << code;
        EXPECT_GT(FC, 0.0f) << code;
        EXPECT_FLOAT_EQ(F, 1.1f * FC) << code;
    }
}

TEST_F(Loop, WaveguideCavitySwitchClearsFieldsAndRecomputes) {
    // Fields are generated before Cavities is pressed, so DRAWFIELD at 0 afterwards shows that the
    // switch cleared them.
    const std::string script = menu(layout_, 2, 1) + tile(layout_, 2) + menu(layout_, 2, 3) +
                               press(layout_.cavities.x, layout_.cavities.y) + "shot " +
                               file("cavity.png") + "\n" + menu(layout_, 1, 7);
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(KVT, "CV");
    EXPECT_EQ(DRAWFIELD, 0);
    // A rectangular cavity numbers its fields with l as the third.
    EXPECT_GT(FC, 0.0f);
}

TEST_F(Loop, DisplayOptionsSetThePlotType) {
    // Entry 3 should leave PTYPE at 3, which differs from the 2 that a run ends with when nothing
    // changes it.
    const std::string script = menu(layout_, 3, 3) + menu(layout_, 1, 7);
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(PTYPE, 3);
}

TEST_F(Loop, FilesOfAnotherVersionShowTheFormatMessageAndLoadNothing) {
    // CV and 3 differ from the WG and 2 expected below, so even a partly loaded file would show.
    spit(dir_.path() / "old.ini", " 1\r\nCV\r\n 3\r\n");
    spit(dir_.path() / "old.dat", " 1\r\n");
    const std::string script = menu(layout_, 1, 4) + file_name("old.ini") + "shot " +
                               keep("prefs-format.png") + "\nkey Esc\n" + menu(layout_, 1, 1) +
                               file_name("old.dat") + "shot " + keep("data-format.png") +
                               "\nkey Esc\n" + menu(layout_, 1, 7);
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(KVT, "WG") << "nothing loaded from the preferences";
    EXPECT_EQ(PTYPE, 2);
    EXPECT_EQ(DRAWFIELD, 0) << "nothing loaded from the data file";
    // The format message uses the same box face as a run-time error, so the pixels cannot tell
    // them apart. J can: a missing file leaves 53 there, this message leaves 0.
    EXPECT_EQ(J, 0) << "not a run-time error";
    for (const char* png : {"prefs-format.png", "data-format.png"}) {
        const Image img = read_png(keep(png));
        ASSERT_TRUE(img.ok()) << png;
        EXPECT_GT(count_colour(img, MSGFACE, 220, 200, 420, 280), 2000)
            << png << ": the message box";
    }
    EXPECT_FALSE(pc::is_open(1));
}

// ---- commands without the screens -------------------------------------------------

class Commands : public ::testing::Test {
protected:
    // These tests call DOCOMMAND directly, without a window or script. The order matters: CTYPE is
    // chosen before SETDEFAULTS loads the values for it, and CUTOFF comes last to work from those
    // values.
    void SetUp() override {
        RESETALL();
        pc::start_headless();
        pc::reset_headless();
        INITTABLES();
        INSTALLMODELHOOKS();
        CTYPE = 2;
        SETDEFAULTS();
        CUTOFF();
    }
    // Closes files a failed print may have left open, so the next test does not inherit them.
    void TearDown() override { pc::close_all(); }
    TempDir dir_;
};

TEST_F(Commands, GenerateTwiceComputesOnce) {
    DOCOMMAND(5);
    EXPECT_EQ(DRAWFIELD, -1);
    ASSERT_GT(NX, 1);
    // A marker planted in the finished field. A second computation would overwrite it, so finding
    // 123 again proves the command returned early.
    EX(1, 1) = 123.0f;
    DOCOMMAND(5);
    EXPECT_EQ(EX(1, 1), 123.0f) << "fields already exist: nothing recomputed";
}

using gscheck::have_gs;

// Renders an EPS file with Ghostscript; true when it renders without error
// and leaves the operand stack empty.
bool renders(const std::string& eps, const std::string& png) {
    return gscheck::check_eps(eps, png).ok();
}

TEST_F(Commands, PrintWithoutFieldsDoesNothingAndWithFieldsWritesAPage) {
    PORT = "OUT1.EPS";
    DOCOMMAND(7);
    DOCOMMAND(8);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "OUT1.EPS")) << "no field computed";

    DOCOMMAND(5);
    // Selects the electric field alone for code 7, using -1 for on and 0 for off.
    EFIELD = -1;
    HFIELD = 0;
    DOCOMMAND(7);
    PORT = "OUT2.EPS";
    DOCOMMAND(8);
    for (const char* name : {"OUT1.EPS", "OUT2.EPS"}) {
        const std::string text = slurp(dir_.path() / name);
        ASSERT_FALSE(text.empty()) << name;
        // Searching backwards from position 0 can match only at the very start, so this requires
        // the header to open the file.
        EXPECT_EQ(text.rfind("%!PS-Adobe", 0), 0u) << name;
        EXPECT_NE(text.find("showpage"), std::string::npos) << name;
        // Rendering is checked only where Ghostscript is installed; the text checks run
        // everywhere.
        if (have_gs()) {
            EXPECT_TRUE(
                renders((dir_.path() / name).string(), (dir_.path() / name).string() + ".png"))
                << name;
        }
    }
    // Code 7 prints the chosen field alone, code 8 both fields on one page.
    const std::string one = slurp(dir_.path() / "OUT1.EPS"), both = slurp(dir_.path() / "OUT2.EPS");
    EXPECT_NE(one.find("(Electric Field, dB of peak |E|) CENTER"), std::string::npos);
    EXPECT_EQ(one.find("(Magnetic Field)"), std::string::npos);
    EXPECT_NE(both.find("(Electric Field, dB of peak |E|) CENTER"), std::string::npos);
    EXPECT_NE(both.find("(Magnetic Field, dB of peak |H|) CENTER"), std::string::npos);
    EXPECT_EQ(PRDUMP, 0);
}

TEST_F(Commands, UnknownCodesDoNothing) {
    const float f = F;
    // The codes lie on both sides of the range in use. MAINWIN itself returns -1 after a Display
    // Options choice.
    for (int16_t code : {-1, 12, 13, 100})
        DOCOMMAND(code);  // 6 mode chart, 9 filling, 10 propagation, 11 dispersion diagram
    EXPECT_EQ(DRAWFIELD, 0);
    EXPECT_EQ(F, f);
}

}  // namespace

namespace {

// TM120 of a rectangular cavity exists; as a waveguide the l index is not
// shown and TE12 is chosen; back to a cavity the mode is TE120, which does
// not exist. Generate does not compute it: the mode message is shown and
// there are no fields.
TEST_F(Loop, GenerateRefusesAModeTheStructureSwitchLeft) {
    // The parameter screen's window row 0 and column 0 on the screen.
    const auto params = [](int row, int col) { return press(16 + col, 16 + 31 + row); };
    // Window positions become screen clicks: row 390, column 340 gives x = 16 + 340 = 356 and y =
    // 16 + 31 + 390 = 437.
    const std::string ok = params(390, 340), te = params(30 + 4, 50 + 3);
    // Two tabs move on to the l field, then fourteen deletes from its start empty it before 0 is
    // typed.
    std::string l0 = "key tab\nkey tab\nkey home\n";
    for (int i = 0; i < 14; ++i) l0 += "key delete\n";
    l0 += "type 0\n";
    // The l index must be set to 0 while the structure is a cavity, because the waveguide's
    // parameter screen does not show it. TE is then chosen as a waveguide, and the second press of
    // Cavities brings the stale l back into use.
    const std::string script =
        menu(layout_, 2, 1) + tile(layout_, 2) + press(layout_.cavities.x, layout_.cavities.y) +
        menu(layout_, 2, 2) + l0 + ok + press(layout_.waveguides.x, layout_.waveguides.y) +
        menu(layout_, 2, 2) + te + ok + press(layout_.cavities.x, layout_.cavities.y) +
        menu(layout_, 2, 3) + "shot " + keep("te120-refused.png") + "\nkey Esc\n" +
        menu(layout_, 1, 7);
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(KVT, "CV");
    EXPECT_EQ(TEMODE, 2);
    EXPECT_EQ(LM, 0);
    EXPECT_EQ(DRAWFIELD, 0) << "no fields of a mode that does not exist";
    ASSERT_EQ(T.size(), 4u);
    EXPECT_EQ(T[1], "mode");
    // The line ends in a NUL that counts in the comparison, so it is appended to a std::string;
    // inside a plain literal it would be cut off.
    EXPECT_EQ(T[2], std::string("m= 1, n= 2, l= 0") + '\0');
    EXPECT_EQ(T[3], "does not exist");
    const Image img = read_png(keep("te120-refused.png"));
    ASSERT_TRUE(img.ok());
    EXPECT_GT(count_colour(img, MSGFACE, 220, 200, 420, 280), 2000) << "the message is shown";
}

}  // namespace
