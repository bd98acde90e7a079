// Reading field data files into the program: hostile files refused with the
// parameter screen's messages and nothing changed, the record completed with
// the geometry's defaults and the structure taken from the file, all through
// the one load routine; then the same through the screens, and the error
// trap when the main window itself cannot be drawn.
#include "shell/dataload.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

#include "base/runerror.h"
#include "datafile/filer.h"
#include "driver.h"
#include "files/files.h"
#include "model/freq.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "pngread.h"
#include "programtest.h"
#include "records/loop.h"
#include "records/paramfields.h"
#include "shell/kvt.h"
#include "shell/msgroute.h"
#include "shell/paramscreen.h"
#include "shelltest.h"

namespace {

using namespace shelltest;

// Everything a load may change, as text (floats as exact hex).
std::string snapshot() {
    std::ostringstream s;
    char buf[64];
    const auto f = [&](const char* name, double v) {
        std::snprintf(buf, sizeof buf, "%a", v);
        s << name << '=' << buf << '\n';
    };
    const auto i = [&](const char* name, int v) { s << name << '=' << v << '\n'; };
    i("CTYPE", CTYPE), i("TE", TEMODE), i("TM", TMMODE), i("M", M), i("NM", NM), i("P", P),
        i("LM", LM);
    f("SM", SM), f("XM", XM), f("XMN", XMN), f("ACM", ACM), f("BCM", BCM), f("CCM", CCM),
        f("SPHI0D", SPHI0D);
    f("XINCM", XINCM), f("YINCM", YINCM), f("ZINCM", ZINCM), f("PHIPLANED", PHIPLANED),
        f("OMEGAT", OMEGAT);
    i("CUT1", CUT1), i("CUT2", CUT2), i("CUT3", CUT3), i("NDIM", NDIM), i("SKIPX", SKIPXPTS),
        i("SKIPY", SKIPYPTS);
    i("NX", NX), i("NY", NY), f("DX", DX), f("DY", DY), f("XIN", XIN), f("YIN", YIN), f("AX", AX),
        f("BY", BY);
    f("F", F), f("FC", FC), f("BETAC", BETAC), f("LAMBDAG", LAMBDAG);
    for (int16_t ef : {EFM, EFP, EFNM, EFLM, EFACM, EFBCM, EFCCM, EFSPHI0D, EFZINCM, EFXINCM,
                       EFYINCM, EFPHIPLANED, EFNDIM, EFTIME, EFFC, EFF})
        i("EF", ef);
    i("DRAWFIELD", DRAWFIELD);
    s << "KVT=" << KVT << '\n';
    for (int jj = 0; jj <= EX.UBOUND2(); ++jj)
        for (int ii = 0; ii <= EX.UBOUND1(); ++ii)
            f("E", EX(ii, jj)), f("E", EY(ii, jj)), f("H", HX(ii, jj)), f("H", HY(ii, jj)),
                i("Q", PAINTQUAD(ii, jj));
    return s.str();
}

// A computed field of geometry `kind`, then `damage` applied to the record,
// written as a data file.
void makefile(const fs::path& path, int kind, const char* kvt,
              const std::function<void()>& damage) {
    RESETALL();
    pc::start_headless();
    pc::reset_headless();
    INITTABLES();
    MSGCONSOLE = -1;
    CTYPE = static_cast<uint8_t>(kind);
    KVT = kvt;
    SETDEFAULTS();
    CPARMS();
    NDIM = 20;
    CUTOFF();
    CALCEH();
    damage();
    pc::open_file(DATAOUTFILE, pc::host_to_dos(path.string()), pc::OpenMode::Output);
    SAVEFIELDS();
}

// The state a load must leave alone: a computed rectangular waveguide.
void otherstate() {
    RESETALL();
    pc::start_headless();
    pc::reset_headless();
    INITTABLES();
    MSGCONSOLE = -1;
    CTYPE = 2;
    SETDEFAULTS();
    CPARMS();
    NDIM = 10;
    CUTOFF();
    CALCEH();
    DRAWFIELD = -1;
}

int16_t load(const fs::path& path) {
    pc::open_file(DATAINFILE, pc::host_to_dos(path.string()), pc::OpenMode::Input);
    return LOADDATAFILE();
}

struct Hostile {
    const char* name;
    int kind;
    const char* kvt;
    std::function<void()> damage;
    const char* message;  // the lines of the one message shown, joined by "\n"
};

const Hostile kHostile[] = {
    {"IndexAtItsLargest", 4, "WG", [] { NM = 32767; }, "mode\nm= 1, n=67\nexceeds limits"},
    {"IndexOfSix", 7, "CV", [] { LM = 6; }, "mode\np= 1, n= 2, l= 6\nexceeds limits"},
    {"ModeThatDoesNotExist", 2, "WG", [] { M = 0; }, "mode\nm= 0, n= 2\ndoes not exist"},
    {"InnerRadiusZero", 4, "WG", [] { ACM = 0.0f; }, "ERROR:\nunacceptable dimension"},
    {"InnerRadiusHuge", 8, "WG", [] { ACM = 1E7f; },
     "ERROR:\ninner radius larger than outer radius"},
    {"SectorRadiusNegative", 5, "WG", [] { ACM = -1E7f; }, "ERROR:\nunacceptable dimension"},
    {"LengthBeyondFourRadii", 3, "CV", [] { CCM = 100.0f; }, "ERROR:\nunacceptable dimension"},
    {"WidthWhoseCutoffUnderflows", 2, "WG", [] { ACM = 1E30f; }, "ERROR:\nunacceptable dimension"},
    {"SectorAngleTooSmall", 6, "WG", [] { SPHI0D = 10.0f, PHIPLANED = 5.0f; },
     "ERROR:\nphi dimension is less than 15"},
    {"DivisionsAbove100", 2, "WG", [] { NDIM = 1000; }, "Dimension is greater than 100"},
    {"TimeOutOfRange", 3, "WG", [] { OMEGAT = 3.0f; }, " 3      \nis not in the range (0.,2.)"},
    {"PlaneBeyondTheLength", 3, "WG", [] { ZINCM = 50.0f; }, "ERROR:\nx-y plane beyond dimension"},
    {"PlaneNegative", 2, "WG", [] { CUT1 = 1, CUT2 = 1, CUT3 = 2, YINCM = -1.0f; },
     "ERROR:\nx-z plane beyond dimension"},
    {"PhiPlaneBeyondTheSector", 6, "WG", [] { PHIPLANED = 200.0f; },
     "ERROR:\nphi plane beyond dimension"},
    {"GridOriginFarAway", 3, "WG", [] { XIN = 1E7f; }, "File is incorrect format"},
    {"GridOriginAtTheFloatLimit", 4, "WG", [] { YIN = -3E38f; }, "File is incorrect format"},
    {"SpacingDisagrees", 2, "WG", [] { DX *= 2.0f; }, "File is incorrect format"},
    {"SamplesDisagreeWithDivisions", 2, "WG", [] { NDIM = 40; }, "File is incorrect format"},
    {"FrequencyBelowCutoff", 2, "WG", [] { F = FC / 2.0f; }, ""},
    // The limits themselves, just past them.
    {"CoredGapUnderTheLimit", 4, "WG", [] { BCM = 1.004f * ACM; },
     "ERROR:\nunacceptable dimension"},
    {"CoredBaffleGapUnderTheLimit", 8, "CV", [] { ACM = 1.0f, BCM = 1.004f; },
     "ERROR:\nunacceptable dimension"},
    {"FrequencyAtTheCutoff", 3, "WG", [] { F = FC; }, "ERROR:\n 16.73689 G <  16.73689 G"},
    {"FrequencyAtTheCutoffOfTheRectangle", 2, "WG", [] { F = FC; },
     "ERROR:\n 21.19853 G <  21.19853 G"},
    {"TimeJustAboveTwo", 3, "WG", [] { OMEGAT = 2.000001f; },
     " 2      \nis not in the range (0.,2.)"},
    {"TimeJustBelowZero", 2, "CV", [] { OMEGAT = -1E-6f; },
     "-.000001\nis not in the range (0.,2.)"},
    {"DivisionsOf101", 2, "WG", [] { NDIM = 101; }, "Dimension is greater than 100"},
    {"DivisionsOf4", 3, "WG", [] { NDIM = 4; }, "Dimension is less than 5"},
};

void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

class HostileDataFile : public ::testing::TestWithParam<Hostile> {
protected:
    void TearDown() override { pc::close_all(); }
    TempDir dir_;
};

TEST_P(HostileDataFile, IsRefusedWithTheScreensMessageAndChangesNothing) {
    const Hostile& c = GetParam();
    const fs::path file = dir_.path() / "bad.dat";
    makefile(file, c.kind, c.kvt, c.damage);
    otherstate();
    const std::string before = snapshot();
    EXPECT_EQ(load(file), 2);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(pc::is_open(DATAINFILE));
    ASSERT_EQ(MSGLOG.size(), 1u) << "one message";
    if (*c.message)
        EXPECT_EQ(MSGLOG[0], c.message);
    else
        EXPECT_EQ(MSGLOG[0].rfind("ERROR:\n", 0), 0u) << MSGLOG[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileDataFile, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// Every geometry's own file, written by the program, loads back: the checks
// refuse nothing that the program writes.
TEST(DataFileLoad, FilesOfEveryGeometryAndStructureLoad) {
    TempDir dir;
    for (int kind = 2; kind <= 8; ++kind)
        for (const char* kvt : {"WG", "CV"})
            for (int cut : {1, 2, 3}) {
                SCOPED_TRACE(std::to_string(kind) + kvt + std::to_string(cut));
                if (cut == 3 && kind != 2) continue;
                const fs::path file = dir.path() / "good.dat";
                makefile(file, kind, kvt, [cut] {
                    CUT1 = cut == 1 ? 2 : 1, CUT2 = cut == 2 ? 2 : 1, CUT3 = cut == 3 ? 2 : 1;
                    CALCEH();
                });
                const float fc = FC, f = F;
                const int16_t nx = NX, ny = NY;
                otherstate();
                ASSERT_EQ(load(file), 0) << (MSGLOG.empty() ? "" : MSGLOG[0]);
                EXPECT_EQ(MSGLOG.size(), 0u);
                EXPECT_EQ(CTYPE, kind);
                EXPECT_EQ(KVT, kvt) << "the structure follows the file's l flag";
                EXPECT_EQ(NX, nx);
                EXPECT_EQ(NY, ny);
                EXPECT_FLOAT_EQ(FC, fc);
                EXPECT_FLOAT_EQ(F, f);
                EXPECT_EQ(DRAWFIELD, -1);
                pc::close_all();
            }
}

// Values at the parameter screen's limits are taken, as the screen takes
// them: the instants 0 and 2 and 5 and 100 divisions.
TEST(DataFileLoad, ValuesAtTheScreensLimitsLoad) {
    const struct {
        const char* what;
        int kind;
        const char* kvt;
        float omegat;
        int16_t ndim;
    } cases[] = {{"time 2", 3, "WG", 2.0f, 20},
                 {"time 0", 2, "CV", 0.0f, 20},
                 {"100 divisions", 2, "WG", 0.25f, 100},
                 {"5 divisions", 4, "WG", 0.25f, 5},
                 {"100 divisions, cored cavity", 8, "CV", 1.0f, 100}};
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir.path() / "edge.dat";
        makefile(file, c.kind, c.kvt, [&c] {
            OMEGAT = c.omegat;
            NDIM = c.ndim;
            CALCEH();
        });
        const int16_t nx = NX, ny = NY;
        otherstate();
        ASSERT_EQ(load(file), 0) << (MSGLOG.empty() ? "" : MSGLOG[0]);
        EXPECT_EQ(MSGLOG.size(), 0u);
        EXPECT_EQ(OMEGAT, c.omegat);
        EXPECT_EQ(NDIM, c.ndim);
        EXPECT_EQ(NX, nx);
        EXPECT_EQ(NY, ny);
        pc::close_all();
    }
}

// Parameters the file does not store take the defaults of its geometry, and
// the derived orders follow: a full-circle file after a sector.
TEST(DataFileLoad, UnstoredParametersTakeTheGeometrysDefaults) {
    TempDir dir;
    const fs::path file = dir.path() / "baffle.dat";
    makefile(file, 7, "WG", [] {});
    const float fc = FC;
    otherstate();
    CTYPE = 6;  // the sectoral guide with core: 120 degrees
    SETDEFAULTS();
    CPARMS();
    CUTOFF();
    ASSERT_EQ(SPHI0D, 120.0f);
    ASSERT_EQ(load(file), 0);
    EXPECT_EQ(SPHI0D, 360.0f);
    EXPECT_FLOAT_EQ(SM, 0.5f) << "180 p / 360";
    EXPECT_FLOAT_EQ(FC, fc);
    // Computing again from the loaded record gives the file's cutoff.
    CUTOFF();
    EXPECT_NEAR(FC, fc, 1E-5 * fc);
}

// ---- through the screens -----------------------------------------------------------

class LoadScreen : public ProgramTest<> {
protected:
    // A script line that writes a screenshot into the test's folder.
    std::string shot(const char* name) const { return "shot " + file(name) + "\n"; }
    // Pixels of the main window that differ between two screenshots.
    int differ(const char* a, const char* b) const {
        const Image ia = read_png(file(a)), ib = read_png(file(b));
        if (!ia.ok() || !ib.ok()) return -1;
        int n = 0;
        for (int y = 8; y <= 469; ++y)
            for (int x = 8; x <= 631; ++x) n += ia.at(x, y) != ib.at(x, y);
        return n;
    }
};

// A baffled cavity written from the screen, then read while a sector
// waveguide (120 degrees) is shown: the main window shows what it showed
// when the fields were generated, cavity switch and legend included.
TEST_F(LoadScreen, ReadDataShowsTheScreenOfTheGeneratedFields) {
    const std::string script =
        menu(layout_, 2, 1) + tile(layout_, 7) + press(layout_.cavities.x, layout_.cavities.y) +
        menu(layout_, 2, 3) + park() + shot("generated.png") + menu(layout_, 1, 2) +
        file_name("cv.dat") + menu(layout_, 2, 1) + tile(layout_, 6) +
        press(layout_.waveguides.x, layout_.waveguides.y) + menu(layout_, 2, 3) +
        menu(layout_, 1, 1) + file_name("cv.dat") + park() + shot("read.png") + menu(layout_, 1, 7);
    ASSERT_EQ(run(script), 0);
    EXPECT_EQ(KVT, "CV");
    EXPECT_EQ(CTYPE, 7);
    EXPECT_EQ(SPHI0D, 360.0f);
    EXPECT_FLOAT_EQ(SM, 0.5f);
    EXPECT_NE(EFLM, 0) << "the cavity's l field is on the parameter screen";
    EXPECT_EQ(differ("generated.png", "read.png"), 0);
}

// Preferences name the structure: loaded while a cavity is shown, waveguide
// preferences switch it as the switch does, so the fields generated then are
// the waveguide's, written and read back as a waveguide, and the screen is
// the one the switch itself gives.
TEST_F(LoadScreen, PreferencesOfTheOtherStructureSwitchItAsTheSwitchDoes) {
    const std::string cavity = menu(layout_, 2, 1) + tile(layout_, 2) +
                               press(layout_.cavities.x, layout_.cavities.y) + menu(layout_, 2, 3);
    ASSERT_EQ(run(cavity + press(layout_.waveguides.x, layout_.waveguides.y) + menu(layout_, 2, 3) +
                  park() + shot("switched.png") + menu(layout_, 1, 7)),
              0);
    const float fc = FC;
    fresh();
    ASSERT_EQ(run(menu(layout_, 1, 5) + file_name("wg.ini") + cavity + menu(layout_, 1, 4) +
                  file_name("wg.ini") + park() + shot("loaded.png") + menu(layout_, 2, 3) +
                  menu(layout_, 1, 2) + file_name("wg.dat") + menu(layout_, 1, 1) +
                  file_name("wg.dat") + park() + shot("read.png") + menu(layout_, 1, 7)),
              0);
    EXPECT_EQ(KVT, "WG");
    EXPECT_EQ(EFLM, 0) << "no l field on a waveguide's parameter screen";
    EXPECT_NEAR(FC, fc, 1E-6 * fc) << "the waveguide's cutoff, as the file gives it";
    EXPECT_EQ(differ("switched.png", "read.png"), 0);
    // Loaded, the cavity's plots are gone as the switch clears them.
    EXPECT_GT(differ("switched.png", "loaded.png"), 10000);
}

// A hostile file chosen in the file dialog: one message box, then the main
// window as before; a FIFO: the run-time error box, nothing blocks.
TEST_F(LoadScreen, RefusedFileAndFifoLeaveTheWindowAsItWas) {
    {
        makefile(dir_.path() / "huge.dat", 4, "WG", [] { NM = 32767; });
        ASSERT_EQ(::mkfifo(file("pipe.dat").c_str(), 0600), 0);
        fresh();
    }
    const std::string script =
        menu(layout_, 2, 1) + tile(layout_, 2) + menu(layout_, 2, 3) + park() + shot("before.png") +
        menu(layout_, 1, 1) + file_name("huge.dat") + shot("message.png") + "key Esc\n" + park() +
        shot("after.png") + menu(layout_, 1, 1) + file_name("pipe.dat") + shot("fifo.png") +
        "key Esc\n" + park() + shot("afterfifo.png") + menu(layout_, 1, 7);
    ASSERT_EQ(run(script), 0);
    EXPECT_EQ(CTYPE, 2);
    EXPECT_EQ(NM, 2);
    EXPECT_EQ(DRAWFIELD, -1);
    EXPECT_EQ(J, rterr::PATH_ACCESS_ERROR);
    const unsigned msgface = palette_rgb(47, 21, 21);
    EXPECT_GT(count_colour(read_png(file("message.png")), msgface, 220, 200, 420, 280), 2000);
    EXPECT_GT(count_colour(read_png(file("fifo.png")), msgface, 220, 200, 420, 280), 2000);
    EXPECT_EQ(differ("before.png", "after.png"), 0);
    EXPECT_EQ(differ("before.png", "afterfifo.png"), 0);
}

// A field whose plot cannot be drawn (a grid origin no window can hold):
// the error box once, then the main window without the plots, and the
// menus work again.
TEST_F(LoadScreen, RedrawThatRaisesComesBackWithoutThePlots) {
    STARTUP();
    CTYPE = 2;
    SETDEFAULTS();
    CPARMS();
    CUTOFF();
    CALCEH();
    DRAWFIELD = -1;
    XIN = 3E38f;
    pc::push_script(shot("error.png") + "key Esc\n" + shot("back.png") + menu(layout_, 1, 7));
    try {
        TRAPPEDLOOP();
    } catch (const pc::ScriptEnded&) {
        FAIL() << "the error box came back again and again";
    }
    EXPECT_EQ(J, rterr::ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(DRAWFIELD, 0);
    EXPECT_EQ(CTYPE, 2) << "the geometry stays";
    EXPECT_EQ(pc::pending_actions(), 0u);
}

}  // namespace
