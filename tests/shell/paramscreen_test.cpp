// The parameter screen driven through the headless backend: keys and clicks
// are queued as a script; when the script runs out the screen is left open
// (ScriptEnded), so the test looks at the live window, its fields and the
// framebuffer.
#include "shell/paramscreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "display/legend.h"
#include "files/files.h"
#include "model/freq.h"
#include "model/modelist.h"
#include "model/problem.h"
#include "paramstate.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "records/loop.h"
#include "records/paramfields.h"
#include "records/prefs.h"
#include "shell/kvt.h"
#include "shell/units.h"
#include "toolkit/tavik.h"

namespace {

using shelltest::choose;

class ParamScreen : public ::testing::Test {
protected:
    void SetUp() override {
        pc::start_headless();
        RESETALL();
        pc::reset_headless();
        pc::set_script_end_throws(true);
        INITTABLES();
        FONTPATH = pc::host_to_dos(MODALIS_RUNTIME_DIR) + "\\";
        pc::graphics_mode();
        WINDOWINIT();
        COLORINIT();
        MOUSEINIT();
    }
    void TearDown() override { TOOLKITRESET(); }
    // The next case of a test that runs several: the end of the last one,
    // then a fresh start.
    void nextcase() {
        TearDown();
        SetUp();
    }

    // Runs the screen over `script`. True when the screen closed by itself;
    // false when the script ran out first and the window is still open.
    static bool run(const std::string& script) {
        pc::push_script(script);
        try {
            GETCPARMS();
            return true;
        } catch (const pc::ScriptEnded&) {
            return false;
        }
    }
    // Keys that empty the field being edited and type `text` into it.
    static std::string retype(const std::string& text) {
        std::string s = "key home\n";
        for (int i = 0; i < 14; ++i) s += "key delete\n";
        return s + "type " + text + "\n";
    }
    // Screen row and column of window row and column 0 of the parameter
    // screen, taken from the screen itself (opened once and left again).
    void locate() {
        ASSERT_FALSE(run(""));
        top_ = ORIGINROW();
        left_ = CLIENTLEFT();
        bottom_ = CLIENTBOTTOM();
        TOOLKITRESET();
        pc::reset_headless();
        FONTPATH = pc::host_to_dos(MODALIS_RUNTIME_DIR) + "\\";
        WINDOWINIT();
    }
    std::string click(int wrow, int wcol) const {
        return "click " + std::to_string(left_ + wcol) + " " + std::to_string(top_ + wrow) + "\n";
    }
    // The pixels of the three-dimensional picture (window columns 300 to
    // 560, rows 10 to 270).
    std::vector<int> picture() const {
        std::vector<int> px;
        for (int y = top_ + 10; y <= top_ + 270; ++y)
            for (int x = left_ + 300; x <= left_ + 560; ++x) px.push_back(pc::point(x, y));
        return px;
    }
    int top_ = 0, left_ = 0, bottom_ = 0;
    static std::string fieldtext(int16_t handle) {
        const std::string t = GETEDITFIELD(handle);
        return t.substr(0, t.find('\0'));
    }
    static void screenshot(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::path(MODALIS_BINARY_DIR) / "screens";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(pc::write_png((dir / name).string()));
    }
};

TEST_F(ParamScreen, EveryGeometryShowsItsFieldsAndTheFrequencies) {
    const struct {
        int ctype;
        const char* kvt;
        int fields;
    } cases[] = {{2, "WG", 12}, {2, "CV", 13}, {3, "WG", 10}, {4, "CV", 12},
                 {5, "WG", 11}, {6, "CV", 13}, {7, "WG", 10}, {8, "CV", 12}};
    for (const auto& c : cases) {
        nextcase();
        choose(c.ctype, c.kvt);
        F = 5.0f;  // whatever it was, the screen opens at 1.1 times the cutoff
        ASSERT_FALSE(run(""));
        SCOPED_TRACE(::testing::Message() << "kind " << c.ctype << ' ' << c.kvt);
        EXPECT_EQ(EFF, c.fields);
        for (int16_t h = 1; h <= EFF; ++h) {
            EXPECT_NE(FINDEDITFIELD(h), 0) << "field " << h;
            EXPECT_EQ(EDITFIELDGETSTATE(h), h == EFFC ? 1 : 2) << "field " << h;
        }
        EXPECT_FLOAT_EQ(F, 1.1f * FC);
        std::string tf;
        GETUNITS(tf, F);
        EXPECT_EQ(fieldtext(EFF), tf);
        EXPECT_EQ(fieldtext(EFNDIM), " 60       ");
        EXPECT_EQ(BUTTONGETSTATE(PSTMMODE), 2);
        EXPECT_EQ(BUTTONGETSTATE(PSTEMODE), 1);
        if (EFZINCM) {
            EXPECT_EQ(BUTTONGETSTATE(EFZINCM), CUT1);
        }
        if (EFPHIPLANED) {
            EXPECT_EQ(BUTTONGETSTATE(EFPHIPLANED), CUT2);
        }
        screenshot("params_" + std::to_string(c.ctype) + "_" + c.kvt + ".png");
    }
}

TEST_F(ParamScreen, IndexFieldsAreSpreadOverTheModeFrame) {
    const struct {
        const char* kvt;
        int rows[3];
    } cases[] = {{"WG", {23, 55, -1}}, {"CV", {15, 39, 63}}};
    for (const auto& c : cases) {
        nextcase();
        choose(2, c.kvt);
        ASSERT_FALSE(run(""));
        const int16_t handles[] = {EFM, EFNM, EFLM};
        for (int i = 0; i < 3; ++i) {
            if (c.rows[i] < 0) {
                EXPECT_EQ(handles[i], 0);
                continue;
            }
            const int16_t k = FINDEDITFIELD(handles[i]);
            ASSERT_NE(k, 0);
            EXPECT_EQ(GEDIT[k].ROW, c.rows[i]) << c.kvt << " index " << i;
        }
    }
}

TEST_F(ParamScreen, RefusedValueShowsItsMessageAndKeepsTheOldValue) {
    choose(2, "WG");
    // m = 6 is beyond the limits; the script ends while the message is up
    ASSERT_FALSE(run(retype("6") + "key tab\n"));
    EXPECT_EQ(M, 1);
    ASSERT_EQ(T.size(), 4u);
    EXPECT_EQ(T[1], "mode");
    EXPECT_EQ(T[2], std::string("m= 6, n= 2") + '\0');
    EXPECT_EQ(T[3], "exceeds limits");
    // the message box is on top: its face colour fills the middle of the screen
    int face = 0;
    for (int y = 200; y < 280; ++y)
        for (int x = 240; x < 400; ++x) face += pc::point(x, y) == MSGBACK;
    EXPECT_GT(face, 2000);
    screenshot("params_refused.png");

    // Continue (Escape) closes the box; the field shows the stored value again
    nextcase();
    choose(2, "WG");
    ASSERT_FALSE(run(retype("6") + "key tab\nkey esc\n"));
    EXPECT_EQ(M, 1);
    EXPECT_EQ(fieldtext(EFM), " 1        ");
}

// A dimension so large that the squared wave numbers of the cutoff fall
// below the smallest float is refused like a negative one: taken, the mode
// chart listed TE modes at 0 Hz, and one chosen there left an operating
// frequency of 0 that Generate stopped on with a run-time error. So is one so
// small that they overflow (the cutoffs came out infinite, and Generate
// stopped the same way). The largest and the smallest dimension taken keep
// every listed mode's frequency a finite positive number.
TEST_F(ParamScreen, HugeOrTinyDimensionIsRefusedAndTheExtremesKeepEveryCutoffFinite) {
    struct Case {
        const char* kvt;
        int tabs;  // from m: a is the third field of the rectangular guide, b the fourth
        const char* text;
        bool taken;
    };
    const Case cases[] = {
        {"WG", 2, "1E38", false},  {"WG", 3, "1E38", false},  {"WG", 2, "1E21", false},
        {"WG", 2, "1E20", true},   {"WG", 3, "1E20", true},   {"CV", 3, "1E38", false},
        {"CV", 3, "1E20", true},   {"WG", 2, "1E-17", false}, {"WG", 3, "1E-17", false},
        {"WG", 2, "1E-11", false}, {"WG", 2, "1E-10", true},  {"WG", 3, "1E-10", true},
        {"CV", 3, "1E-17", false}, {"CV", 3, "1E-10", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kvt) + " field " + std::to_string(c.tabs + 1) + " = " + c.text);
        nextcase();
        choose(2, c.kvt);
        const float a = ACM, b = BCM;
        std::string keys;
        for (int i = 0; i < c.tabs; ++i) keys += "key tab\n";
        T.clear();
        ASSERT_FALSE(run(keys + retype(c.text) + "key tab\n"));
        const float typed = static_cast<float>(std::stod(c.text));
        const float& field = (KVT == "CV" ? c.tabs == 3 : c.tabs == 2) ? ACM : BCM;
        if (!c.taken) {
            ASSERT_EQ(T.size(), 3u);
            EXPECT_EQ(T[1], "ERROR:");
            EXPECT_EQ(T[2], "unacceptable dimension");
            EXPECT_EQ(ACM, a);
            EXPECT_EQ(BCM, b);
            continue;
        }
        EXPECT_EQ(field, typed);
        EXPECT_GT(FC, 0.0f);
        EXPECT_TRUE(std::isfinite(FC)) << FC;
        for (const MODEROW& r : MODELIST()) {
            EXPECT_GT(r.fc, 0.0f) << r.m << "," << r.n << "," << r.l;
            EXPECT_TRUE(std::isfinite(r.fc)) << r.m << "," << r.n << "," << r.l;
        }
    }
}

TEST_F(ParamScreen, TabSkipsTheCutoffFieldAndWraps) {
    choose(2, "WG");  // m n a b c z x y div time | fc | f
    std::string s;
    for (int i = 0; i < 10; ++i) s += "key tab\n";
    s += retype("30G") + "key tab\n";  // typed into the operating frequency
    ASSERT_FALSE(run(s));
    EXPECT_FLOAT_EQ(F, 30E9f);

    nextcase();
    choose(2, "WG");
    s.clear();
    for (int i = 0; i < 11; ++i) s += "key tab\n";  // from f back to m
    s += retype("2") + "key enter\n";
    ASSERT_FALSE(run(s));
    EXPECT_EQ(M, 2);

    nextcase();
    choose(2, "WG");
    ASSERT_FALSE(run("key shifttab\n" + retype("40G") + "key enter\n"));  // from m back to f
    EXPECT_FLOAT_EQ(F, 40E9f);
}

TEST_F(ParamScreen, AcceptedDimensionRecomputesTheCutoff) {
    choose(2, "WG");
    const float fc = FC;
    ASSERT_FALSE(run("key tab\nkey tab\n" + retype("2") + "key tab\n"));  // a = 2 cm
    EXPECT_FLOAT_EQ(ACM, 2.0f);
    EXPECT_LT(FC, fc);
    EXPECT_FLOAT_EQ(F, 1.1f * FC);
    std::string tfc;
    GETUNITS(tfc, FC);
    EXPECT_EQ(fieldtext(EFFC), tfc);
}

TEST_F(ParamScreen, PlaneBeyondTheDimensionIsReportedUntilCorrected) {
    choose(2, "WG");
    // x plane (field 7) to 5 cm, beyond a = 1 cm: stored, then reported
    std::string s;
    for (int i = 0; i < 6; ++i) s += "key tab\n";
    s += retype("5") + "key tab\nkey esc\nkey tab\n";
    ASSERT_FALSE(run(s));
    EXPECT_FLOAT_EQ(XINCM, 5.0f);
    EXPECT_EQ(T[2], "y-z plane beyond dimension");
}

TEST_F(ParamScreen, TheCommandButtonsLieInsideTheWindow) {
    // Row 0 is 31 rows under the client top for the 12-point title, so the
    // buttons at rows 380..400 end above the client bottom (row 461), where
    // the pointer can reach them; OK answers a click in its middle.
    choose(2, "WG");
    locate();
    EXPECT_EQ(top_, 16 + 31);
    EXPECT_EQ(bottom_, 461);
    EXPECT_LT(top_ + 400, bottom_);
    EXPECT_TRUE(run(click(390, 340)));
}

TEST_F(ParamScreen, PlaneButtonSelectsThatPlaneOnly) {
    choose(2, "WG");  // starts with the x-z plane (y) selected
    locate();
    ASSERT_EQ(CUT3, 2);
    // the x plane's radio button is the second row of the plane frame
    ASSERT_FALSE(run(""));
    const std::vector<int> before = picture();
    nextcase();
    choose(2, "WG");
    ASSERT_FALSE(run(click(305 + 3, 30 + 4)));
    EXPECT_EQ(CUT1, 1);
    EXPECT_EQ(CUT2, 2);
    EXPECT_EQ(CUT3, 1);
    EXPECT_EQ(BUTTONGETSTATE(EFXINCM), 2);
    EXPECT_EQ(BUTTONGETSTATE(EFYINCM), 1);
    EXPECT_EQ(BUTTONGETSTATE(EFZINCM), 1);
    EXPECT_NE(picture(), before) << "the picture shows the new cutting plane";
}

TEST_F(ParamScreen, EscapeBringsBackEverythingChanged) {
    choose(2, "WG");
    locate();
    const float fc = FC, f = F;
    // a = 1.5, m = 2 and TE selected, then Escape
    const std::string s = retype("2") + "key tab\nkey tab\n" + retype("1.5") + "key tab\n" +
                          click(30 + 3, 50 + 4) + "key esc\n";
    ASSERT_TRUE(run(s));
    EXPECT_EQ(M, 1);
    EXPECT_FLOAT_EQ(ACM, 1.0f);
    EXPECT_EQ(TEMODE, 1);
    EXPECT_EQ(TMMODE, 2);
    EXPECT_EQ(FC, fc);
    EXPECT_EQ(F, f);
}

TEST_F(ParamScreen, TeButtonSwitchesTheModeType) {
    choose(2, "WG");
    locate();
    ASSERT_FALSE(run(click(30 + 3, 50 + 4)));
    EXPECT_EQ(TEMODE, 2);
    EXPECT_EQ(TMMODE, 1);
    EXPECT_EQ(BUTTONGETSTATE(PSTEMODE), 2);
    EXPECT_EQ(BUTTONGETSTATE(PSTMMODE), 1);
}

}  // namespace

namespace {

// The command buttons lie on rows 380 to 400 of the window.
TEST_F(ParamScreen, OkClosesOnlyWhenTheCurrentFieldPasses) {
    choose(2, "WG");
    locate();
    DRAWFIELD = -1;
    // m = 6 typed, then OK: refused, the message is acknowledged, the screen stays
    ASSERT_FALSE(run(retype("6") + click(390, 340) + "key esc\n"));
    EXPECT_EQ(M, 1);
    EXPECT_EQ(DRAWFIELD, -1);
    EXPECT_EQ(T[3], "exceeds limits");

    nextcase();
    choose(2, "WG");
    DRAWFIELD = -1;
    ASSERT_TRUE(run(retype("3") + click(390, 340)));
    EXPECT_EQ(M, 3);
    EXPECT_EQ(DRAWFIELD, 0) << "computed fields belong to the old parameters";
}

TEST_F(ParamScreen, CancelAndDefaultsButtons) {
    choose(5, "CV");
    locate();
    const float a = ACM;
    ASSERT_TRUE(run("key tab\nkey tab\nkey tab\n" + retype("1.5") + "key tab\n" + click(390, 426)));
    EXPECT_FLOAT_EQ(ACM, a);

    nextcase();
    choose(5, "CV");
    ACM = 1.25f;
    NDIM = 20;
    ASSERT_FALSE(run(click(390, 516)));
    EXPECT_FLOAT_EQ(ACM, 2.0f);
    EXPECT_EQ(NDIM, 60);
    EXPECT_EQ(fieldtext(EFACM), " 2        ");
    EXPECT_FLOAT_EQ(F, 1.1f * FC);
}

}  // namespace

// ---- Legibility of the finished screen --------------------------------------------

// Screen geometry of an edit field of the open screen.
struct FieldAt {
    int row = 0, col = 0, length = 0;
};
FieldAt field_at(int16_t handle) {
    const int16_t k = FINDEDITFIELD(handle);
    if (k <= 0) return {};
    const GEDITENTRY& e = GEDIT[static_cast<size_t>(k)];
    return {e.ROW, e.COL, e.LENGTH};
}

// Every layout, as waveguide and as cavity.
struct Layout {
    int ctype;
    const char* kvt;
};
const Layout every_layout[] = {{2, "WG"}, {2, "CV"}, {3, "WG"}, {3, "CV"}, {4, "WG"},
                               {4, "CV"}, {5, "WG"}, {5, "CV"}, {6, "WG"}, {6, "CV"},
                               {7, "WG"}, {7, "CV"}, {8, "WG"}, {8, "CV"}};

// The labels before the position fields and the sector angle end in "=":
// the last inked column left of the field's frame must be that of the "="
// (ink only on its two bars, glyph rows 4 to 6), not a letter whose "=" went
// under the box.
void PrintTo(const Layout& l, std::ostream* os) {
    *os << "kind " << l.ctype << ' ' << l.kvt;
}

class ParamScreenLayout : public ParamScreen, public ::testing::WithParamInterface<Layout> {};

TEST_P(ParamScreenLayout, LabelsEndWithTheirEqualsSignBeforeTheField) {
    const Layout& c = GetParam();
    choose(c.ctype, c.kvt);
    locate();
    ASSERT_FALSE(run(""));
    for (int16_t h : {EFZINCM, EFXINCM, EFYINCM, EFPHIPLANED, EFSPHI0D}) {
        if (h == 0) continue;
        SCOPED_TRACE(::testing::Message() << "field " << h);
        const FieldAt f = field_at(h);
        const int y1 = top_ + f.row, y2 = top_ + f.row + 15;
        int last = -1;
        for (int x = left_ + f.col - 6; x > left_ + f.col - 60 && last < 0; --x)
            for (int y = y1; y <= y2; ++y)
                if (pc::point(x, y) == TEXTCOLOR) last = x;
        ASSERT_GE(last, 0) << "no label before the field";
        int inked = 0;
        for (int y = y1; y <= y2; ++y) {
            if (pc::point(last, y) != TEXTCOLOR) continue;
            ++inked;
            EXPECT_GE(y, top_ + f.row + 2 + 4) << "ink above the bars of \"=\"";
            EXPECT_LE(y, top_ + f.row + 2 + 6) << "ink below the bars of \"=\"";
        }
        EXPECT_GE(inked, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, ParamScreenLayout, ::testing::ValuesIn(every_layout),
                         [](const ::testing::TestParamInfo<Layout>& i) {
                             return "kind" + std::to_string(i.param.ctype) + i.param.kvt;
                         });

// The frequency fields hold their whole text: it ends inside the box, the
// frame's right edge carries no text, "Hz" stands clear of it, and the text
// reads back as the value shown.
TEST_F(ParamScreen, FrequencyTextsFitTheirFieldsAndReadBack) {
    const struct {
        int ctype;
        const char* kvt;
        const char* typed;  // into the operating frequency, or "" to keep 1.1 fc
    } cases[] = {{2, "WG", ""},
                 {6, "CV", ""},
                 {4, "WG", "123.4567G"},
                 {2, "WG", "999.9999G"},
                 {3, "CV", "1.5T"}};
    for (const auto& c : cases) {
        nextcase();
        choose(c.ctype, c.kvt);
        locate();
        std::string s;
        if (*c.typed) {
            for (int16_t h = 1; h < EFF; ++h)
                if (h != EFFC) s += "key tab\n";
            s += retype(c.typed) + "key enter\n";
        }
        ASSERT_FALSE(run(s));
        SCOPED_TRACE(::testing::Message()
                     << "kind " << c.ctype << ' ' << c.kvt << " typed " << c.typed);
        if (*c.typed) {
            ASSERT_EQ(pc::beep_count(), 0);
        }
        for (int16_t h : {EFFC, EFF}) {
            const FieldAt f = field_at(h);
            const std::string shown = fieldtext(h);
            const std::string trimmed = shown.substr(0, shown.find_last_not_of(' ') + 1);
            EXPECT_LE(trimmed.size(), static_cast<size_t>(f.length)) << '"' << shown << '"';
            EXPECT_NE(trimmed.back(), 'H');
            const float value = h == EFF ? F : FC;
            EXPECT_NEAR(SCALEDVALUE(trimmed, -1.0f), value, 1e-6 * value) << '"' << trimmed << '"';
            // The frame's right edge and the gap before "Hz" carry no text.
            const int right = left_ + f.col + 8 * f.length + 4;
            long ink = 0, unit = 0;
            for (int y = top_ + f.row + 1; y <= top_ + f.row + 16; ++y) {
                for (int x = right - 1; x <= right + 3; ++x) ink += pc::point(x, y) == TEXTCOLOR;
                for (int x = right + 4; x <= left_ + 558; ++x) unit += pc::point(x, y) == TEXTCOLOR;
            }
            EXPECT_EQ(ink, 0) << "text on the frame of field " << h;
            EXPECT_GT(unit, 10) << "no \"Hz\" right of field " << h;
        }
    }
}

// The off choices are visible: the ring of the radio button that is off, for
// the mode type and the planes, in the text colour.
TEST_F(ParamScreen, OffRadioButtonsShowTheirRing) {
    for (const int16_t te : {1, 2}) {
        nextcase();
        choose(2, "WG");
        locate();
        TEMODE = te;
        TMMODE = static_cast<int16_t>(3 - te);
        ASSERT_FALSE(run(""));
        SCOPED_TRACE(::testing::Message() << "TEMODE " << te);
        for (int16_t h : {PSTEMODE, PSTMMODE, EFZINCM, EFXINCM, EFYINCM}) {
            const int16_t k = FINDBUTTON(h);
            ASSERT_GT(k, 0);
            const GBUTTONENTRY& b = GBUTTON[static_cast<size_t>(k)];
            // Left edge of the ring and its centre, 15 x 15 glyph at the top left.
            EXPECT_EQ(pc::point(b.COL1, b.ROW1 + 7), TEXTCOLOR) << "button " << h;
            EXPECT_EQ(pc::point(b.COL1 + 7, b.ROW1 + 7), b.STATE == 2 ? TEXTCOLOR : BACKCOLOR)
                << "button " << h;
        }
    }
}

// The phi before the sector angle is drawn plain: its loop row keeps the gaps
// between the stem and the sides instead of filling into a bar.
TEST_F(ParamScreen, SectorPhiKeepsItsGaps) {
    for (const Layout& c : {Layout{5, "WG"}, Layout{6, "CV"}}) {
        nextcase();
        choose(c.ctype, c.kvt);
        locate();
        ASSERT_FALSE(run(""));
        SCOPED_TRACE(::testing::Message() << "kind " << c.ctype << ' ' << c.kvt);
        const FieldAt f = field_at(EFSPHI0D);
        int gaps = 0, widest = 0;
        for (int y = top_ + f.row; y <= top_ + f.row + 11; ++y) {
            std::string row;
            for (int x = left_ + 73; x <= left_ + 81; ++x)
                row += pc::point(x, y) == TEXTCOLOR ? '#' : '.';
            const size_t a = row.find('#'), z = row.rfind('#');
            if (a == std::string::npos) continue;
            widest = std::max(widest, static_cast<int>(z - a + 1));
            if (row.substr(a, z - a + 1).find('.') != std::string::npos) ++gaps;
        }
        EXPECT_GE(widest, 4) << "no phi drawn";
        EXPECT_GE(gaps, 3) << "the loop of the phi is filled";
    }
}

// ---- The mode type and the typed operating frequency ----------------------------

namespace {

// Window positions of the TE and TM buttons (rows 30..50 and 55..75 from
// column 50) and of OK (rows 380..400, columns 300..380).
constexpr int TEROW = 30 + 4, TMROW = 55 + 4, MODECOL = 50 + 3;
constexpr int OKROW = 390, OKCOL = 340;

// Message-box face pixels in the middle of the screen: the box is up.
int boxface() {
    int face = 0;
    for (int y = 200; y < 280; ++y)
        for (int x = 240; x < 400; ++x) face += pc::point(x, y) == MSGBACK;
    return face;
}

// TE02 exists in the rectangular guide, TM02 does not (TM needs m >= 1):
// pressing TM over m = 0 is refused with the message a typed m = 0 gets
// under TM, and the type stays TE, on the buttons too.
TEST_F(ParamScreen, TmButtonRefusesAModeThatDoesNotExist) {
    choose(2, "WG");
    locate();
    const std::string te_m0 = click(TEROW, MODECOL) + retype("0") + "key tab\n";
    ASSERT_FALSE(run(te_m0 + click(TMROW, MODECOL)));
    EXPECT_EQ(M, 0);
    ASSERT_EQ(T.size(), 4u);
    EXPECT_EQ(T[1], "mode");
    EXPECT_EQ(T[2], std::string("m= 0, n= 2") + '\0');
    EXPECT_EQ(T[3], "does not exist");
    EXPECT_GT(boxface(), 2000) << "the message is shown";
    screenshot("params_tm02_refused.png");

    // Continue: TE stays selected, and OK closes the screen in TE02.
    nextcase();
    choose(2, "WG");
    ASSERT_FALSE(run(te_m0 + click(TMROW, MODECOL) + "key esc\n"));
    EXPECT_EQ(TEMODE, 2);
    EXPECT_EQ(TMMODE, 1);
    EXPECT_EQ(BUTTONGETSTATE(PSTEMODE), 2);
    EXPECT_EQ(BUTTONGETSTATE(PSTMMODE), 1);
    EXPECT_LT(boxface(), 200) << "the message is gone";

    nextcase();
    choose(2, "WG");
    DRAWFIELD = -1;
    ASSERT_TRUE(run(te_m0 + click(TMROW, MODECOL) + "key esc\n" + click(OKROW, OKCOL)));
    EXPECT_EQ(TEMODE, 2);
    EXPECT_EQ(M, 0);
    EXPECT_EQ(DRAWFIELD, 0);

    // The same refusal in a sector: TM needs p >= 1.
    nextcase();
    choose(5, "WG");
    ASSERT_FALSE(run(click(TEROW, MODECOL) + retype("0") + "key tab\n" + click(TMROW, MODECOL) +
                     "key esc\n"));
    EXPECT_EQ(P, 0);
    EXPECT_EQ(T[2], std::string("p= 0, n= 2") + '\0');
    EXPECT_EQ(TEMODE, 2);
}

// A mode left without an index being typed (TE with l = 0 after the
// structure switch turned a waveguide into a cavity) is refused by every
// index field that is left, but the cursor moves on all the same: OK from a
// later field checks the mode too and keeps the screen open until it exists.
TEST_F(ParamScreen, OkRefusesAModeThatDoesNotExist) {
    const auto stale = [this] {
        nextcase();
        choose(2, "CV");
        locate();
        TEMODE = 2;
        TMMODE = 1;
        LM = 0;
        DRAWFIELD = -1;
    };
    // m, n and l are left (each refused, each message acknowledged); OK from a
    std::string past_indices;
    for (int i = 0; i < 3; ++i) past_indices += "key tab\nkey esc\n";
    stale();
    ASSERT_FALSE(run(past_indices + click(OKROW, OKCOL)));
    EXPECT_EQ(DRAWFIELD, -1) << "the screen is still open";
    ASSERT_EQ(T.size(), 4u);
    EXPECT_EQ(T[2], std::string("m= 1, n= 2, l= 0") + '\0');
    EXPECT_EQ(T[3], "does not exist");
    EXPECT_GT(boxface(), 2000) << "the message is shown";

    // Back to l, 1 typed: OK closes the screen in TE121.
    stale();
    ASSERT_TRUE(run(past_indices + click(OKROW, OKCOL) + "key esc\nkey shifttab\n" + retype("1") +
                    click(OKROW, OKCOL)));
    EXPECT_EQ(LM, 1);
    EXPECT_EQ(TEMODE, 2);
    EXPECT_EQ(DRAWFIELD, 0);
}

// The operating frequency the user typed stands as long as the cutoff
// frequency does not change: leaving a field unchanged, a plane, the time or
// the divisions keep it, as does a mode type of the same cutoff; a new
// dimension, index or a type of another cutoff sets 1.1 times the new cutoff.
TEST_F(ParamScreen, TypedFrequencyStandsUntilTheCutoffChanges) {
    struct Case {
        const char* what;
        int ctype;
        std::string after;  // input after the frequency is typed and Tab went on to field 1
        bool ok;            // OK at the end: the screen closes
        bool kept;          // F is still the typed 30 GHz
    };
    const auto tabs = [](int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += "key tab\n";
        return t;
    };
    choose(2, "WG");
    locate();
    const std::string te = click(TEROW, MODECOL);
    // Fields of the rectangular guide: m n a b c z x y divisions time; of
    // the circular one: m n a c z phi divisions time.
    const Case cases[] = {
        {"OK re-validates m", 2, "", true, true},
        {"Tab through m and n", 2, tabs(2), false, true},
        {"Enter on m", 2, "key enter\n", false, true},
        {"plane y moved", 2, tabs(7) + retype("1") + "key tab\n", true, true},
        {"divisions", 2, tabs(8) + retype("30") + "key tab\n", true, true},
        {"time", 2, tabs(9) + retype("1") + "key enter\n", true, true},
        {"TE12 has the cutoff of TM12", 2, te, true, true},
        {"a changed", 2, tabs(2) + retype("1.5") + "key tab\n", false, false},
        {"m changed", 2, retype("2") + "key tab\n", true, false},
        {"circular TE12 has another cutoff", 3, te, true, false},
    };
    for (const Case& c : cases) {
        nextcase();
        choose(c.ctype, "WG");
        locate();
        SCOPED_TRACE(c.what);
        std::string s;
        for (int16_t h = 1; h < EFF; ++h)
            if (h != EFFC) s += "key tab\n";
        s += retype("30G") + "key tab\n";
        s += c.after;
        if (c.ok) s += click(OKROW, OKCOL);
        EXPECT_EQ(run(s), c.ok);
        EXPECT_EQ(pc::beep_count(), 0);
        if (c.kept) {
            EXPECT_FLOAT_EQ(F, 30E9f);
        } else {
            EXPECT_FLOAT_EQ(F, 1.1f * FC);
        }
        EXPECT_GT(F, FC);
        if (!c.ok) {
            // What the screen shows is what is stored.
            std::string tf, tfc;
            GETUNITS(tf, F);
            GETUNITS(tfc, FC);
            EXPECT_EQ(fieldtext(EFF).substr(0, tf.size()), tf);
            EXPECT_EQ(fieldtext(EFFC).substr(0, tfc.size()), tfc);
        }
    }
}

// The TE and TM buttons bring the cutoff shown, and the legend, to the new
// type at once, so that OK from the frequency field cannot leave the cutoff
// of the other type behind.
TEST_F(ParamScreen, ModeTypeButtonShowsTheCutoffOfTheNewType) {
    choose(3, "WG");  // circular TM12
    locate();
    CUTOFF();
    const float tm = FC;
    ASSERT_FALSE(run(click(TEROW, MODECOL)));
    EXPECT_EQ(TEMODE, 2);
    EXPECT_LT(FC, tm) << "TE12 of a circular guide lies below TM12";
    std::string tfc;
    GETUNITS(tfc, FC);
    EXPECT_EQ(fieldtext(EFFC).substr(0, tfc.size()), tfc);
    EXPECT_FLOAT_EQ(F, 1.1f * FC);
}

}  // namespace

namespace {

// y = 5 cm on a 1 x 2 cm guide puts the x-z plane far above the picture:
// the plane is stored (the cross-check reports it) but drawn only inside the
// picture panel; the title bar and the rest of the screen stay as they were,
// before and after the value is corrected.
TEST_F(ParamScreen, PlaneBeyondTheGuideStaysInsideThePicture) {
    choose(2, "WG");
    locate();
    ASSERT_EQ(CUT3, 2);
    const auto outside_picture = [this] {
        // Everything but the picture panel (window rows 10..270, columns
        // 300..560, drawn through the plot frame three rows higher) and the
        // y field, whose text is what changes.
        const FieldAt f = field_at(EFYINCM);
        std::vector<int> px;
        for (int y = 0; y < pc::SCREEN_H; ++y)
            for (int x = 0; x < pc::SCREEN_W; ++x) {
                const bool panel =
                    x >= left_ + 300 && x <= left_ + 560 && y >= top_ + 7 && y <= top_ + 270;
                const bool field = x >= left_ + f.col - 8 &&
                                   x <= left_ + f.col + 8 * f.length + 8 && y >= top_ + f.row - 4 &&
                                   y <= top_ + f.row + 20;
                px.push_back(panel || field ? -2 : pc::point(x, y));
            }
        return px;
    };
    std::string to_y;
    for (int i = 0; i < 7; ++i) to_y += "key tab\n";
    ASSERT_FALSE(run(to_y));
    const std::vector<int> before = outside_picture();

    nextcase();
    choose(2, "WG");
    ASSERT_FALSE(run(to_y + retype("5") + "key enter\nkey esc\n"));
    EXPECT_FLOAT_EQ(YINCM, 5.0f);
    EXPECT_EQ(T[2], "x-z plane beyond dimension");
    screenshot("params_plane_beyond.png");
    EXPECT_TRUE(outside_picture() == before) << "the plane was painted outside the picture";

    nextcase();
    choose(2, "WG");
    ASSERT_FALSE(run(to_y + retype("5") + "key enter\nkey esc\n" + retype(".75") + "key enter\n"));
    EXPECT_FLOAT_EQ(YINCM, 0.75f);
    EXPECT_TRUE(outside_picture() == before) << "the plane's paint stayed after the correction";
}

}  // namespace

namespace {

// The coaxial line's TEM radio button lies at window rows 62 to 80, TM's at 40 to 58.
class TemParamScreen : public ParamScreen {
protected:
    std::string tem() const { return click(62 + 4, 50 + 3); }
    std::string tm() const { return click(40 + 4, 50 + 3); }
};

TEST_F(TemParamScreen, TemButtonTurnsMAndNIntoNotApplicable) {
    choose(4, "WG");
    locate();
    F = 0.0f;
    const int16_t m = M, n = NM;
    ASSERT_FALSE(run(tem()));
    EXPECT_TRUE(TEMSELECTED());
    EXPECT_EQ(TEMODE, 1);
    EXPECT_EQ(TMMODE, 1);
    EXPECT_EQ(BUTTONGETSTATE(PSTEMMODE), 2);
    EXPECT_EQ(BUTTONGETSTATE(PSTEMODE), 1);
    EXPECT_EQ(BUTTONGETSTATE(PSTMMODE), 1);
    for (int16_t f : {EFM, EFNM}) {
        EXPECT_EQ(EDITFIELDGETSTATE(f), 1) << f;  // shown, not editable, skipped by Tab
        EXPECT_EQ(fieldtext(f), " n/a") << f;
    }
    EXPECT_EQ(FC, 0.0f);
    EXPECT_EQ(fieldtext(EFFC), " 0");
    EXPECT_GT(F, 0.0f);
    screenshot("params_4_WG_TEM.png");

    // OK takes it; the indices stay as they were for a later TE or TM.
    nextcase();
    choose(4, "WG");
    ASSERT_TRUE(run(tem() + click(390, 340)));
    EXPECT_TRUE(TEMSELECTED());
    EXPECT_EQ(M, m);
    EXPECT_EQ(NM, n);
    EXPECT_EQ(LEGENDLINES().at(0).TEXT, "TEM");

    // Back to TM: m and n are editable and show their values again.
    nextcase();
    choose(4, "WG");
    ASSERT_FALSE(run(tem() + tm()));
    EXPECT_EQ(TMMODE, 2);
    EXPECT_EQ(TEMMODE, 1);
    EXPECT_EQ(EDITFIELDGETSTATE(EFM), 2);
    EXPECT_EQ(fieldtext(EFM), MYISTR(M).substr(0, MYISTR(M).find('\0')));
}

TEST_F(TemParamScreen, AnyPositiveFrequencyIsTakenAndCancelBringsTmBack) {
    choose(4, "WG");
    locate();
    // Tab from the first active field (a, as m and n are skipped) to the frequency.
    std::string toF;
    for (int i = 0; i < 7; ++i) toF += "key tab\n";
    ASSERT_FALSE(run(tem() + toF + retype("1k") + "key enter\n"));
    EXPECT_FLOAT_EQ(F, 1000.0f);
    EXPECT_TRUE(TEMSELECTED());
    nextcase();
    choose(4, "WG");
    ASSERT_TRUE(run(tem() + click(390, 426)));
    EXPECT_FALSE(TEMSELECTED());
    EXPECT_EQ(TMMODE, 2);
}

TEST_F(TemParamScreen, CavityTemNeedsAHalfWave) {
    choose(4, "CV");
    locate();
    ASSERT_FALSE(run(tem()));
    EXPECT_TRUE(TEMSELECTED());
    EXPECT_EQ(EDITFIELDGETSTATE(EFLM), 2);
    EXPECT_NEAR(FC, 2.99792458e8 / (2 * 0.018), 1E3);
    // l = 0: refused with the mode message; l stays 1.
    nextcase();
    choose(4, "CV");
    ASSERT_FALSE(run(tem() + click(63 + 4, 190) + retype("0") + "key enter\n" + "key esc\n"));
    EXPECT_EQ(LM, 1);
    ASSERT_GE(T.size(), 4u);
    EXPECT_EQ(T[3], "does not exist");
    EXPECT_EQ(T[2].substr(0, T[2].find('\0')), "TEM, l= 0");
}

TEST_F(TemParamScreen, NoTemButtonWhereTemCannotExist) {
    for (int kind : {2, 3, 5, 6, 7, 8}) {
        nextcase();
        choose(kind, "WG");
        ASSERT_FALSE(run(""));
        EXPECT_EQ(FINDBUTTON(PSTEMMODE), 0) << kind;
    }
}

}  // namespace

namespace {

// Cancel and Escape bring back the values CUTOFF derives from the mode and
// the dimensions (Bessel order, root, radius ratio), not only the typed
// ones: Generate computes from them without running CUTOFF again.
TEST_F(TemParamScreen, CancelBringsBackTheDerivedModeValues) {
    struct Case {
        const char* what;
        int ctype;
        const char* kvt;
        int edit;     // 0 the TEM button, 1 the first dimension retyped
        bool cancel;  // Cancel (true) or Escape
    };
    const Case cases[] = {
        {"TEM then Cancel", 4, "WG", 0, true},
        {"TEM then Escape, cavity", 4, "CV", 0, false},
        {"inner radius then Cancel", 4, "WG", 1, true},
        {"radius then Escape, sector", 5, "WG", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextcase();
        choose(c.ctype, c.kvt);
        CALCEH();
        const float de = MAXDE, dh = MAXDH, xm = XM, xmn = XMN, sm = SM, fc = FC, f = F;
        const double xc = XC;
        locate();
        std::string script;
        if (c.edit == 0) {
            script = tem();
        } else {
            const int tabs = EFACM - 1;  // from the first field to the first dimension
            for (int i = 0; i < tabs; ++i) script += "key tab\n";
            script += retype(std::to_string(ACM * 0.8f)) + "key tab\n";
        }
        script += c.cancel ? click(390, 426) : "key esc\n";
        ASSERT_TRUE(run(script));
        EXPECT_EQ(XM, xm);
        EXPECT_EQ(XMN, xmn);
        EXPECT_EQ(SM, sm);
        EXPECT_EQ(XC, xc);
        EXPECT_EQ(FC, fc);
        EXPECT_EQ(F, f);
        CALCEH();
        EXPECT_EQ(MAXDE, de);
        EXPECT_EQ(MAXDH, dh);
    }
}

}  // namespace

namespace {

// A dimension being typed when a mode-type button is clicked is not yet
// taken; it stays in its field and is taken when the field is left, as
// with the TE and TM buttons of a guide without TEM.
TEST_F(TemParamScreen, TextBeingTypedSurvivesTheModeTypeButtons) {
    choose(4, "WG");
    locate();
    const float typed = ACM * 0.8f;
    std::string to_a;
    for (int i = 0; i < EFACM - 1; ++i) to_a += "key tab\n";
    struct Case {
        const char* what;
        std::string buttons;
    };
    const Case cases[] = {
        {"to TEM", tem()},
        {"to TEM and back to TM", tem() + retype(std::to_string(typed)) + tm()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextcase();
        choose(4, "WG");
        ASSERT_FALSE(run(to_a + retype(std::to_string(typed)) + c.buttons + "key enter\n"));
        EXPECT_FLOAT_EQ(ACM, typed);
    }
}

// A frequency whose wavelength or squared wave number is no float is refused
// where it is typed, with the limit it passes in the form of the refusal
// below the cutoff, and the frequency in force stays. Frequencies at the
// limits are taken, and their fields come out finite and normalised (at
// 1E38 Hz the circular fields were NaN; at 1E-30 Hz the TEM ones were, as
// mu omega eps fell below the smallest float).
TEST_F(TemParamScreen, FrequencyBeyondTheModelsRangeIsRefusedWithItsLimit) {
    const struct {
        int ctype;
        bool tem;
        const char* text;
        const char* refusal;  // nullptr: taken
    } cases[] = {
        {3, false, "1E38", " 9.999999E+25 T >  1E+12 T"},
        {3, false, "2E24", " 2E+12 T >  1E+12 T"},
        {3, false, "1E24", nullptr},
        {2, false, "1E30", " 1E+18 T >  1E+12 T"},
        {2, false, "1E24", nullptr},
        {4, true, "1E-45", " 1.401298E-36 p <  1E-21 p"},
        {4, true, "5E-31", " 5E-22 p <  1E-21 p"},
        {4, true, "1E-30", nullptr},
        {4, true, "1E24", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ctype) + (c.tem ? " TEM " : " ") + c.text);
        nextcase();
        choose(c.ctype, "WG");
        locate();
        const float before = F;
        // Tab from field 1 to the operating frequency: every active field
        // before it (m and n are inactive under TEM).
        std::string keys = c.tem ? tem() : "";
        const int tabs = c.tem ? 7 : EFF - 2;
        for (int i = 0; i < tabs; ++i) keys += "key tab\n";
        T.clear();
        ASSERT_FALSE(run(keys + retype(c.text) + "key enter\n"));
        if (c.refusal != nullptr) {
            ASSERT_EQ(T.size(), 3u);
            EXPECT_EQ(T[1], "ERROR:");
            EXPECT_EQ(T[2], c.refusal);
            EXPECT_EQ(F, before);
            continue;
        }
        EXPECT_EQ(T.size(), 0u) << (T.size() > 2 ? T[2] : "");
        EXPECT_EQ(F, static_cast<float>(std::stod(c.text)));
        CALCEH();
        EXPECT_TRUE(std::isfinite(LAMBDAG) && LAMBDAG > 0.0f) << LAMBDAG;
        float largest = 0.0f;
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j)
                for (const Grid2<float>* g : {&EX, &EY, &HX, &HY}) {
                    ASSERT_TRUE(std::isfinite((*g)(i, j))) << i << "," << j;
                    largest = std::max(largest, std::fabs((*g)(i, j)));
                }
        EXPECT_LE(largest, 1.0f + 1E-6f);
        EXPECT_GT(largest, 0.1f);
    }
}

}  // namespace
