// The fields in motion and the value under the pointer, driven through the
// main window with scripted keys, clicks and pointer moves: a travelling
// TE10 wave moves by half a guide wavelength in half a period and by a
// quarter in a quarter; a cavity's standing wave has a frame of zero field
// and scales with the cosine of omega t; stopping leaves the program at the
// frame shown, its screen the one the window draws for that omega t; the
// stopping click opens no menu; the readout gives the pointer's position,
// the nearest sample's level in dB, or "outside".
#include "shell/animate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/fieldplot.h"
#include "display/frame.h"
#include "driver.h"
#include "model/freq.h"
#include "model/numtext.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "plotgeom/levels.h"
#include "pngread.h"
#include "programtest.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "shell/kvt.h"
#include "shell/mainwin.h"
#include "shell/readout.h"
#include "shelltest.h"
#include "toolkit/tavik.h"

namespace {

using namespace shelltest;

struct Grids {
    std::vector<float> ex, ey, hx, hy;
    std::vector<int16_t> inside;
    int nx = 0, ny = 0;
    float e(const std::vector<float>& g, int i, int j) const {
        return g[static_cast<size_t>(i * (ny + 1) + j)];
    }
    float ein(int i, int j) const { return e(ex, i, j); }
};

Grids grab() {
    Grids g;
    g.nx = NX;
    g.ny = NY;
    for (int i = 0; i <= NX; ++i)
        for (int j = 0; j <= NY; ++j) {
            g.ex.push_back(EX(i, j));
            g.ey.push_back(EY(i, j));
            g.hx.push_back(HX(i, j));
            g.hy.push_back(HY(i, j));
            g.inside.push_back(PAINTQUAD(i, j));
        }
    return g;
}

std::vector<uint8_t> pixels() {
    return std::vector<uint8_t>(pc::framebuffer(), pc::framebuffer() + pc::SCREEN_W * pc::SCREEN_H);
}

// Pixels of the main window (rows 8..469, columns 8..631) that differ.
int windowdiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (int y = 8; y <= 469; ++y)
        for (int x = 8; x <= 631; ++x)
            if (a[static_cast<size_t>(y * pc::SCREEN_W + x)] !=
                b[static_cast<size_t>(y * pc::SCREEN_W + x)])
                ++n;
    return n;
}

std::string waits(int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += "wait 2\n";
    return s;
}

class Animation : public StartedTest<> {
protected:
    // A TE mode of the rectangular guide or cavity, cut by the plane `cut`
    // (1 x-y, 3 x-z), its fields generated.
    void rectangular(const char* kvt, int m, int n, int l, int cut) {
        CTYPE = 2;
        KVT = kvt;
        SETDEFAULTS();
        TEMODE = 2;
        TMMODE = 1;
        M = static_cast<int16_t>(m);
        NM = static_cast<int16_t>(n);
        LM = static_cast<int16_t>(l);
        CUT1 = cut == 1 ? 2 : 1;
        CUT2 = 1;
        CUT3 = cut == 3 ? 2 : 1;
        CUTOFF();
    }
    // The main window with `script`, until the script is used up while the
    // window waits for input.
    void window(const std::string& script) {
        WINDOWINIT();
        pc::push_script(script);
        try {
            MAINWIN();
            ADD_FAILURE() << "the main window returned";
        } catch (const pc::ScriptEnded&) {
        }
    }
    // Runs the animation for `frames` frames from the instant shown and stops it with a key.
    void play(int frames) { window("key A\n" + waits(frames) + "key x\n"); }
    std::string shotfile(const std::string& name) const { return (dir_.path() / name).string(); }
};

TEST_F(Animation, TravellingWaveMovesHalfAGuideWavelengthInHalfAPeriod) {
    // TE10 in the x-z plane (H in the plane, E across it), at the frequency whose guide wavelength
    // is 40 sample rows: half a period moves the pattern by 20 rows, a quarter by 10.
    rectangular("WG", 1, 0, 0, 3);
    generate();
    const float dy = DY;
    const double lg = 40.0 * dy;
    F = static_cast<float>(std::sqrt(std::pow(LIGHTSPEED / lg, 2) + static_cast<double>(FC) * FC));
    generate();
    ASSERT_NEAR(LAMBDAG / 2 / DY, 20.0, 1e-3);

    const float start = OMEGAT;
    play(3);
    EXPECT_EQ(ANIMSHOWN, 3) << "one frame per wait of two ticks";
    EXPECT_FLOAT_EQ(OMEGAT, ANIMPHASE(start, 3));
    const Grids k = grab();
    play(6);
    EXPECT_FLOAT_EQ(OMEGAT, ANIMPHASE(start, 9));
    const Grids quarter = grab();
    play(6);
    EXPECT_FLOAT_EQ(OMEGAT, ANIMPHASE(start, 15));
    const Grids half = grab();

    // The wave goes towards -z, which the plot's vertical axis carries: frame
    // k + s at row j is frame k at row j + shift.
    int compared = 0;
    double moved = 0;
    for (int i = 1; i < k.nx; ++i)
        for (int j = 1; j + 20 < k.ny; ++j) {
            if (!k.inside[static_cast<size_t>(i * (k.ny + 1) + j + 20)]) continue;
            EXPECT_NEAR(half.e(half.hx, i, j), k.e(k.hx, i, j + 20), 2e-3) << i << "," << j;
            EXPECT_NEAR(half.e(half.hy, i, j), k.e(k.hy, i, j + 20), 2e-3) << i << "," << j;
            EXPECT_NEAR(quarter.e(quarter.hx, i, j), k.e(k.hx, i, j + 10), 2e-3) << i << "," << j;
            EXPECT_NEAR(quarter.e(quarter.hy, i, j), k.e(k.hy, i, j + 10), 2e-3) << i << "," << j;
            moved = std::max(
                moved, static_cast<double>(std::fabs(half.e(half.hx, i, j) - k.e(k.hx, i, j))));
            ++compared;
        }
    EXPECT_GT(compared, 500);
    EXPECT_GT(moved, 0.5) << "the frames differ: the pattern moved";
}

TEST_F(Animation, StandingWaveHasAFrameOfZeroFieldAndScalesWithTheCosine) {
    // TE101 cavity across, a quarter of its length in (E_y and H_x both
    // in the plane): every sample of E follows one factor in time, zero at
    // one frame; H is a quarter period away from E.
    rectangular("CV", 1, 0, 1, 1);
    ZINCM = CCM / 4;
    generate();
    std::vector<Grids> frames;
    std::vector<float> t;
    for (int k = 0; k < ANIMFRAMES; ++k) {
        t.push_back(OMEGAT);
        frames.push_back(grab());
        play(1);
        ASSERT_EQ(ANIMSHOWN, 1);
    }
    auto peak = [&](const Grids& g, bool e) {
        double m = 0;
        for (size_t i = 0; i < g.ex.size(); ++i)
            m = std::max(m, static_cast<double>(e ? std::hypot(g.ex[i], g.ey[i])
                                                  : std::hypot(g.hx[i], g.hy[i])));
        return m;
    };
    int ezero = -1, hzero = -1;
    for (int k = 0; k < ANIMFRAMES; ++k) {
        if (peak(frames[static_cast<size_t>(k)], true) < 1e-6 && ezero < 0) ezero = k;
        if (peak(frames[static_cast<size_t>(k)], false) < 1e-6 && hzero < 0) hzero = k;
    }
    ASSERT_GE(ezero, 0) << "a frame without electric field";
    ASSERT_GE(hzero, 0) << "a frame without magnetic field";
    EXPECT_EQ((ezero - hzero + ANIMFRAMES) % (ANIMFRAMES / 2), ANIMFRAMES / 4)
        << "H a quarter period from E";
    // Divided by the largest field of the whole cavity, the peak at a
    // quarter of the length is sin(pi/4) of it.
    EXPECT_NEAR(peak(frames[static_cast<size_t>(hzero)], true), std::sqrt(0.5), 0.01)
        << "E at its peak where H vanishes";
    // E at frame k is E at the frame of its peak (a quarter after the zero)
    // times cos(pi (t_k - t_peak)).
    const int top = (ezero + ANIMFRAMES / 4) % ANIMFRAMES;
    const Grids& p = frames[static_cast<size_t>(top)];
    EXPECT_NEAR(peak(p, true), std::sqrt(0.5), 0.01);
    for (int k = 0; k < ANIMFRAMES; ++k) {
        const double c = std::cos(
            M_PI * (static_cast<double>(t[static_cast<size_t>(k)]) - t[static_cast<size_t>(top)]));
        const Grids& g = frames[static_cast<size_t>(k)];
        for (size_t i = 0; i < g.ex.size(); ++i) {
            ASSERT_NEAR(g.ex[i], c * p.ex[i], 1e-5) << "frame " << k;
            ASSERT_NEAR(g.ey[i], c * p.ey[i], 1e-5) << "frame " << k;
        }
    }
}

TEST_F(Animation, StoppingLeavesTheFrameShownAsIfItsInstantHadBeenTyped) {
    rectangular("WG", 1, 0, 0, 3);
    generate();
    const std::vector<uint8_t> before = pixels();
    window("");
    const std::vector<uint8_t> at_start = pixels();
    const float start = OMEGAT;
    // Shots of successive frames as the script's clock advances, then a key stops.
    window("key A\nwait 2\nshot " + shotfile("f1.png") + "\nwait 2\nshot " + shotfile("f2.png") +
           "\nwait 2\nkey Esc\n");
    EXPECT_EQ(ANIMSHOWN, 3);
    EXPECT_FLOAT_EQ(OMEGAT, ANIMPHASE(start, 3));
    EXPECT_FLOAT_EQ(OMEGAT, start + 3.0f / 12.0f);
    EXPECT_TRUE(DRAWFIELD) << "the fields stand, for printing and saving";
    const Grids shown = grab();
    const std::vector<uint8_t> stopped = pixels();
    EXPECT_GT(windowdiff(stopped, at_start), 1000) << "the fields moved on";

    // The same omega t typed and generated gives the same fields and screen:
    // the plots and the legend, with its omega t line, as the window draws them.
    const float stop = OMEGAT;
    OMEGAT = stop;
    generate();
    const Grids typed = grab();
    EXPECT_EQ(shown.ex, typed.ex);
    EXPECT_EQ(shown.hy, typed.hy);
    window("");
    EXPECT_EQ(windowdiff(stopped, pixels()), 0);

    // Each shot shows its frame as the window draws it.
    for (int k : {1, 2}) {
        OMEGAT = ANIMPHASE(start, k);
        generate();
        window("");
        const Image shot = read_png(shotfile("f" + std::to_string(k) + ".png"));
        ASSERT_TRUE(shot.ok());
        EXPECT_EQ(shot.rgb, pc::rgb_image()) << "frame " << k;
    }
    (void)before;
}

TEST_F(Animation, TheStoppingClickOpensNoMenuAndAnyKeyStops) {
    rectangular("WG", 1, 0, 0, 1);
    generate();
    window("");
    const int16_t mainwindow = CURWINDOW;
    // A click on the Options title stops; nothing opens, even a while later.
    const Point o = layout_.menu[2];
    window("key A\nwait 2\nwait 2\nclick " + std::to_string(o.x) + " " + std::to_string(o.y) +
           "\nwait 2\nwait 2\n");
    EXPECT_EQ(ANIMSHOWN, 2);
    EXPECT_EQ(CURWINDOW, mainwindow) << "no drop-down opened";
    const std::vector<uint8_t> after = pixels();
    window("");  // the stopped frame is the window at its instant
    EXPECT_EQ(windowdiff(after, pixels()), 0);
    // A held press on File stops too and is waited out.
    window("key a\nwait 2\n" + press(layout_.menu[1].x, layout_.menu[1].y) + "wait 2\n");
    EXPECT_EQ(ANIMSHOWN, 1);
    EXPECT_EQ(CURWINDOW, mainwindow);
    // Enter, an arrow key and a letter stop it as well.
    for (const char* key : {"Enter", "Down", "q"}) {
        window(std::string("key A\nwait 2\nkey ") + key + "\nwait 2\nwait 2\n");
        EXPECT_EQ(ANIMSHOWN, 1) << key;
    }
}

TEST_F(Animation, DisplayOptionsOffersAnimateOnceFieldsExist) {
    rectangular("WG", 1, 0, 0, 1);
    // No fields: the entry is shown but cannot be taken; the window is rebuilt.
    const float start = OMEGAT;
    WINDOWINIT();
    pc::push_script(menu(layout_, 3, 4));
    EXPECT_EQ(MAINWIN(), -1) << "rebuilt as after any Display Options choice";
    EXPECT_EQ(ANIMSHOWN, 0);
    EXPECT_FLOAT_EQ(OMEGAT, start);
    generate();
    const int16_t ptype = PTYPE;
    window(menu(layout_, 3, 4) + waits(4) + "key Esc\n");
    EXPECT_EQ(ANIMSHOWN, 4);
    EXPECT_FLOAT_EQ(OMEGAT, ANIMPHASE(start, 4));
    EXPECT_EQ(PTYPE, ptype) << "the plot type stays";
    // Round the period and on: 26 frames are 2 past the start.
    window("key A\n" + waits(26) + "key Esc\n");
    EXPECT_FLOAT_EQ(OMEGAT, ANIMPHASE(start, 6));
}

TEST(AnimationPhase, StepsOfATwelfthOfPiWrapAtTwo) {
    EXPECT_FLOAT_EQ(ANIMPHASE(0.25f, 0), 0.25f);
    EXPECT_FLOAT_EQ(ANIMPHASE(0.25f, 3), 0.5f);
    EXPECT_FLOAT_EQ(ANIMPHASE(0.25f, 21), 0.0f);
    EXPECT_FLOAT_EQ(ANIMPHASE(0.25f, 24), 0.25f);
    EXPECT_NEAR(ANIMPHASE(1.95f, 1), 1.95 + 1.0 / 12 - 2, 1e-6);
    for (int k = 0; k < 48; ++k) {
        const float t = ANIMPHASE(1.9999999f, k);
        EXPECT_GE(t, 0.0f);
        EXPECT_LT(t, 2.0f);
    }
}

// ---- The value under the pointer ---------------------------------------------------

class Readout : public Animation {
protected:
    static std::string world(const PLOTRECT& rect, Point p, double& x, double& y) {
        const FIELDFRAME f = FIELDFRAMEOF();
        MYVIEW(rect.X1, rect.Y1, rect.X2, rect.Y2);
        MYWINDOW(f.WX1, f.WY1, f.WX2, f.WY2);
        x = WINXO + (p.x - VIEWX1) / WINXS;
        y = WINYO + (p.y - VIEWY2) / WINYS;
        auto n = [](double v) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.3g", v * 100);
            std::string t = NUMTEXT(std::strtod(buf, nullptr));
            return t[0] == ' ' ? t.substr(1) : t;
        };
        return "x=" + n(x) + " cm  y=" + n(y) + " cm  ";
    }
    static std::string db(float a, float b, const char* name) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3g",
                      20 * std::log10(static_cast<double>(std::hypot(a, b))));
        std::string t = NUMTEXT(std::strtod(buf, nullptr));
        return (t[0] == ' ' ? t.substr(1) : t) + " dB of peak |" + name + "|";
    }
    // The field's part of the line at node (i, j): the in-plane level and the
    // signed component through the plane.
    static std::string field(bool magnetic, int i, int j) {
        char n[32];
        const float v = magnetic ? HN(i, j) : EN(i, j);
        std::snprintf(n, sizeof n, std::fabs(v) < 0.005f ? "0.00" : "%+.2f",
                      static_cast<double>(v));
        return std::string(magnetic ? "H in plane " : "E in plane ") +
               (magnetic ? db(HX(i, j), HY(i, j), "H") : db(EX(i, j), EY(i, j), "E")) +
               ", through plane " + n + " of peak";
    }
    // Pixels of the readout line in the title panel's text colour.
    static int lit() {
        int n = 0;
        for (int y = ORIGINROW() + READOUTROW; y < ORIGINROW() + READOUTROW + READOUTHEIGHT; ++y)
            for (int x = CLIENTLEFT() + READOUTCOL1; x <= CLIENTLEFT() + READOUTCOL2; ++x)
                if (pc::point(x, y) == TEXTLIGHT) ++n;
        return n;
    }
};

TEST_F(Readout, PositionAndLevelOfTheNearestSampleOrOutside) {
    // TE10 cross-section of the 1 cm by 2 cm guide: the plot is 2 cm square,
    // the guide fills its left half.
    rectangular("WG", 1, 0, 0, 1);
    generate();
    struct Case {
        int i, j;    // the node aimed at
        int dx, dy;  // pixels off the node's own pixel
        bool magnetic;
    };
    const Case cases[] = {{5, 10, 0, 0, false},
                          {10, 20, 1, -1, false},
                          {3, 50, 0, 1, true},
                          {NX / 2, NY / 2, -1, 0, true},
                          {1, 1, 0, 0, false}};
    for (const Case& c : cases) {
        const PLOTRECT& rect = c.magnetic ? HPLOTRECT : EPLOTRECT;
        Point p = pixel(rect, XIN + c.i * DX, YIN + c.j * DY);
        p.x += c.dx;
        p.y += c.dy;
        window("move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 1\nshot " +
               keep("readout.png") + "\n");
        double x = 0, y = 0;
        std::string expect = world(rect, p, x, y);
        const int i = static_cast<int>(std::lround((x - XIN) / DX)),
                  j = static_cast<int>(std::lround((y - YIN) / DY));
        ASSERT_EQ(i, c.i) << "a pixel or so off the node still has it nearest";
        ASSERT_EQ(j, c.j);
        ASSERT_NE(PAINTQUAD(i, j), 0);
        expect += field(c.magnetic, i, j);
        EXPECT_EQ(READOUTLINE, expect) << c.i << "," << c.j;
        EXPECT_GT(lit(), 40) << "the line is on the screen";
        const READOUT r = READOUTAT(static_cast<int16_t>(p.y), static_cast<int16_t>(p.x));
        EXPECT_FLOAT_EQ(
            r.MAG, std::hypot(c.magnetic ? HX(i, j) : EX(i, j), c.magnetic ? HY(i, j) : EY(i, j)));
    }
    // A sample without field has no level in decibels.
    {
        const Point p = pixel(EPLOTRECT, XIN + 5 * DX, YIN + 10 * DY);
        EX(5, 10) = 0.0f;
        EY(5, 10) = 0.0f;
        window("move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 1\n");
        double x = 0, y = 0;
        EXPECT_EQ(READOUTLINE, world(EPLOTRECT, p, x, y) + "E zero field");
    }
    // Beyond the guide's right wall (x > a), and over no plot at all.
    const Point out = pixel(EPLOTRECT, 0.015, 0.01);
    window("move " + std::to_string(out.x) + " " + std::to_string(out.y) + "\nwait 1\n");
    double x = 0, y = 0;
    EXPECT_EQ(READOUTLINE, world(EPLOTRECT, out, x, y) + "outside");
    window("move " + std::to_string(out.x) + " " + std::to_string(out.y) +
           "\nwait 1\nmove 320 440\nwait 1\n");
    EXPECT_EQ(READOUTLINE, "");
    EXPECT_EQ(lit(), 0) << "the line is cleared";
}

}  // namespace

namespace {

using namespace shelltest;

// The readout names the sample under the pointer by its own row and column:
// on a mode whose level changes along both axes a swapped, mirrored or
// wrongly scaled index shows another sample's level.
TEST_F(Readout, RowAndColumnOfTheSampleOnAModeVaryingAlongBothAxes) {
    // TE21 cross-section of the 1 cm by 2 cm guide: the level changes along x and along y.
    rectangular("WG", 2, 1, 0, 1);
    generate();
    const auto level = [](int i, int j) { return db(EX(i, j), EY(i, j), "E"); };
    struct Node {
        int i, j;
    };
    for (const Node n : {Node{7, 19}, Node{11, 43}, Node{4, 52}, Node{9, 33}}) {
        SCOPED_TRACE(::testing::Message() << "node " << n.i << "," << n.j);
        ASSERT_NE(PAINTQUAD(n.i, n.j), 0);
        // The case tells the sample from its neighbours, its mirror images and its transpose.
        for (const Node o :
             {Node{n.i + 1, n.j}, Node{n.i, n.j + 1}, Node{n.i - 1, n.j}, Node{n.i, n.j - 1},
              Node{n.j, n.i}, Node{NX - n.i, n.j}, Node{n.i, NY - n.j}})
            if (o.i >= 1 && o.j >= 1 && o.i <= NX && o.j <= NY && PAINTQUAD(o.i, o.j)) {
                ASSERT_NE(level(o.i, o.j), level(n.i, n.j)) << o.i << "," << o.j;
            }
        const Point p = pixel(EPLOTRECT, XIN + n.i * DX, YIN + n.j * DY);
        window("move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 1\n");
        const READOUT r = READOUTAT(static_cast<int16_t>(p.y), static_cast<int16_t>(p.x));
        EXPECT_EQ(r.I, n.i);
        EXPECT_EQ(r.J, n.j);
        const std::string shown = READOUTLINE;
        const size_t at = shown.rfind("E in plane ");
        ASSERT_NE(at, std::string::npos) << shown;
        EXPECT_EQ(shown.substr(at + 11, shown.find(',', at) - at - 11), level(n.i, n.j)) << shown;
    }
}

// The readout's coordinates are those of the point the sampler evaluated:
// on the rectangular guide's longitudinal planes z runs from 0 at the open
// end to -c, plotted rightwards (y-z) or upwards (x-z); the phi planes of the
// round kinds plot r rightwards and z from 0 down to -c upwards, as the
// rectangular x-z plane does (one z convention for every kind, the
// parameter screen's "x-y plane at -z"); the cross-sections
// give x and y about the axis. The pointer on a node shows that node's
// coordinates, named and signed so, to a pixel.
TEST_F(Readout, CoordinatesOfEveryCuttingPlaneAreNamedAndSigned) {
    struct Case {
        int kind;
        int cut;  // 1 x-y, 2 y-z or phi, 3 x-z
        const char* h;
        const char* v;
    };
    const Case cases[] = {{2, 1, "x", "y"}, {2, 2, "z", "y"}, {2, 3, "x", "z"}, {3, 1, "x", "y"},
                          {3, 2, "r", "z"}, {4, 1, "x", "y"}, {4, 2, "r", "z"}, {5, 1, "x", "y"},
                          {5, 2, "r", "z"}, {6, 1, "x", "y"}, {6, 2, "r", "z"}, {7, 1, "x", "y"},
                          {7, 2, "r", "z"}, {8, 1, "x", "y"}, {8, 2, "r", "z"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " cut " << c.cut);
        CTYPE = static_cast<uint8_t>(c.kind);
        KVT = "WG";
        SETDEFAULTS();
        CUT1 = c.cut == 1 ? 2 : 1;
        CUT2 = c.cut == 2 ? 2 : 1;
        CUT3 = c.cut == 3 ? 2 : 1;
        if (c.kind >= 5) PHIPLANED = SPHI0D / 3;  // a plane inside the sector, off the baffle
        CUTOFF();
        generate();
        // A node inside, about a third of the way along and two thirds up.
        int ni = 0, nj = 0;
        for (int d = 0; d < NX && !ni; ++d)
            for (int i = NX / 3 - d; i <= NX / 3 + d && !ni; ++i)
                for (int j = 2 * NY / 3 - d; j <= 2 * NY / 3 + d && !ni; ++j)
                    if (i >= 2 && j >= 2 && i <= NX && j <= NY && PAINTQUAD(i, j)) ni = i, nj = j;
        ASSERT_NE(ni, 0) << "no sample inside";
        // Where the sampler evaluated the node, in centimetres.
        double h = 0, v = 0;
        if (c.kind == 2 && c.cut == 2)
            h = -ni * DX, v = nj * DY;
        else if (c.cut == 3 || (c.kind != 2 && c.cut == 2))
            h = XIN + ni * DX, v = -nj * DY;
        else
            h = XIN + ni * DX, v = YIN + nj * DY;
        h *= 100, v *= 100;
        const Point p = pixel(EPLOTRECT, XIN + ni * DX, YIN + nj * DY);
        window("move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 1\n");
        const std::string shown = READOUTLINE;
        char hn[8] = {}, vn[8] = {};
        double hv = 0, vv = 0;
        ASSERT_EQ(std::sscanf(shown.c_str(), "%1[a-z]=%lf cm %1[a-z]=%lf cm", hn, &hv, vn, &vv), 4)
            << shown;
        EXPECT_STREQ(hn, c.h) << shown;
        EXPECT_STREQ(vn, c.v) << shown;
        // A pixel of the plot, and the three digits shown.
        const FIELDFRAME f = FIELDFRAMEOF();
        const double pixelcm = 100.0 * std::fabs(f.WX2 - f.WX1) / (EPLOTRECT.X2 - EPLOTRECT.X1);
        EXPECT_NEAR(hv, h, pixelcm + 0.005 * std::fabs(h)) << shown;
        EXPECT_NEAR(vv, v, pixelcm + 0.005 * std::fabs(v)) << shown;
        EXPECT_GT(hv * h, 0.0) << "the sign of " << c.h << ": " << shown;
        EXPECT_GT(vv * v, 0.0) << "the sign of " << c.v << ": " << shown;
    }
}

}  // namespace

namespace {

using namespace shelltest;

// ---- The field through the plane ------------------------------------------------------

// TE10 seen from above (the x-z plane): E stands across the plane, E_y, with
// no part in it. Written once more here: with the peak of |E| as 1,
// E_y = -sin(pi x / a) cos(omega t - k_z z) up to a sign that the
// direction of the power fixes: the wave carries it towards +z, so
// E_y H_x < 0. The plane's normal, h x v = x cross (-z), is +y: the
// plot shows a dot (out, towards the viewer) where E_y > 0 and a cross
// where E_y < 0, and the readout gives the signed fraction of the peak.
TEST_F(Readout, Te10FromAboveShowsTheElectricFieldThroughThePlane) {
    rectangular("WG", 1, 0, 0, 3);
    generate();
    PTYPE = 2;  // marks at every fifth node, large enough to tell apart
    CONTOUR = 1;
    const double a = ACM / 100.0, k = 2 * M_PI * static_cast<double>(F) / 299792458.0;
    const double kz = std::sqrt(k * k - std::pow(M_PI / a, 2));
    const double theta = M_PI * OMEGAT;
    int dots = 0, crosses = 0, read = 0;
    window(park() + "wait 1\n");
    for (int j = 5; j < NY; j += 5)
        for (int i = 5; i < NX; i += 5) {
            if (!PAINTQUAD(i, j)) continue;
            const double x = i * DX, z = -j * DY;
            const double ey = std::sin(M_PI * x / a) * std::cos(theta - kz * z);
            ASSERT_NEAR(std::fabs(EN(i, j)), std::fabs(ey), 5e-3) << i << "," << j;
            ASSERT_LT(std::hypot(EX(i, j), EY(i, j)), 1e-6) << "no E in the plane";
            if (std::fabs(HX(i, j)) > 1e-3) {
                ASSERT_LT(EN(i, j) * HX(i, j), 0.0f) << i << "," << j;
            }
            if (std::fabs(ey) < 0.3) continue;
            // The mark on the screen: a dot fills the node's row beside its
            // centre, a cross's strokes run diagonally only.
            const Point p = pixel(EPLOTRECT, XIN + i * DX, YIN + j * DY);
            const bool side =
                pc::point(p.x + 2, p.y) == ARROWCOLOR && pc::point(p.x - 2, p.y) == ARROWCOLOR;
            const bool diagonal = pc::point(p.x + 2, p.y + 2) == ARROWCOLOR &&
                                  pc::point(p.x - 2, p.y - 2) == ARROWCOLOR;
            if (EN(i, j) > 0) {
                EXPECT_TRUE(side) << "a dot at " << i << "," << j;
                ++dots;
            } else {
                EXPECT_TRUE(diagonal && !side) << "a cross at " << i << "," << j;
                ++crosses;
            }
            if (read < 4) {
                window("move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 1\n");
                const std::string line = READOUTLINE;
                window(park() + "wait 1\n");
                char n[32];
                std::snprintf(n, sizeof n, "%+.2f", static_cast<double>(EN(i, j)));
                EXPECT_NE(
                    line.find(std::string("E in plane zero, through plane ") + n + " of peak"),
                    std::string::npos)
                    << line;
                EXPECT_NEAR(std::strtod(n, nullptr), EN(i, j) > 0 ? std::fabs(ey) : -std::fabs(ey),
                            0.006);
                ++read;
            }
        }
    EXPECT_GT(dots, 2);
    EXPECT_GT(crosses, 0);  // the wave's trough reaches z = 0 at this instant
    EXPECT_EQ(read, 4);
}

}  // namespace

namespace {

using namespace shelltest;

// Display Options chooses what the contour cells show; the choice is marked
// in the drop-down and the colour bar follows it: the normal component's
// bar carries its own ten colours.
TEST_F(Animation, DisplayOptionsChoosesWhatTheContourCellsShow) {
    rectangular("WG", 1, 0, 0, 3);
    generate();
    EXPECT_EQ(CONTOUR, 1) << "the in-plane magnitude by default";
    const struct {
        int entry;
        int16_t contour;
    } choices[] = {{10, 2}, {11, 3}, {9, 1}};
    for (const auto& c : choices) {
        WINDOWINIT();
        pc::push_script(menu(layout_, 3, c.entry));
        EXPECT_EQ(MAINWIN(), -1) << "rebuilt as after any Display Options choice";
        EXPECT_EQ(CONTOUR, c.contour);
        window(park() + "wait 1\n");
        // The bar between the plots (window-relative 290..325 by 100..295).
        int normal = 0;  // pixels of the weakest outward level's colour, which no dB level has
        for (int y = ORIGINROW() + 100; y <= ORIGINROW() + 295; ++y)
            for (int x = CLIENTLEFT() + 292; x <= CLIENTLEFT() + 323; ++x)
                if (pc::point(x, y) == NORMCOLOR[5]) ++normal;
        if (c.contour == 2)
            EXPECT_GT(normal, 20) << "the light grey of the weakest outward level";
        else
            EXPECT_EQ(normal, 0);
    }
}

}  // namespace
