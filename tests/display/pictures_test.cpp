#include "display/pictures.h"

#include <cmath>

#include "display/frame.h"
#include "display/primitives.h"
#include "displayfixture.h"

using displaytest::count_colour;
using displaytest::DisplayTest;
using displaytest::pixel;

namespace {

const float SQ2 = std::sqrt(2.0f);
constexpr double PI_D = 3.141592653589793;

class PicturesTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // Distinct colours so that every role can be told apart.
        WAVEGCOLOR = 8;
        HWAVEGCOLOR = 7;
        AXISCOLOR = 5;
        HAXISCOLOR = 4;
        CUTCOLOR = 1;
        SELCOLOR = 15;
    }
    // The picture view of the main window, a 90 x 90 pixel square.
    void picture_view() {
        pc::fill_box(250 + 16, 300 + 44, 360 + 16, 410 + 44, SELCOLOR);
        MYVIEW(260, 310, 350, 400);
    }
    int at(float x, float y) const { return pixel(MAPX(x), MAPY(y)); }
    // Whether any pixel within one of world point (x, y) has colour c.
    bool near_colour(float x, float y, int c) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (pixel(MAPX(x) + dx, MAPY(y) + dy) == c) return true;
        return false;
    }
};

struct ScaleCase {
    float a, b, c;  // height, width, length
    float w, h, d;
};

TEST_F(PicturesTest, BoxScaleDrawsTheLargestDimensionFortyFiveUnits) {
    const ScaleCase cases[] = {
        {1, 1, 1, 45, 45, 45 / SQ2},                       // cube: S = a since a > c/sqrt(2)
        {1, 1, 10, 45 / (10 / SQ2), 45 / (10 / SQ2), 45},  // long guide: the depth is 45
        {2, 1, 2, 22.5f, 45, 45 / SQ2},                    // taller than wide
    };
    for (const auto& c : cases) {
        const BOXSCALE s = BOXSCALEOF(c.a, c.b, c.c);
        EXPECT_NEAR(s.W, c.w, 1e-4);
        EXPECT_NEAR(s.H, c.h, 1e-4);
        EXPECT_NEAR(s.D, c.d, 1e-4);
    }
    EXPECT_NEAR(BOXSCALEOF(1, 1, 1).D, 31.82f, 0.01f);
}

TEST_F(PicturesTest, CubeShowsHiddenCornerEdgesBeyondTheFrontFace) {
    picture_view();
    RECTANGLE(1, 1, 1, 0, 0, 0);
    const float w = 45, d = 45 / SQ2;
    EXPECT_EQ(at(w / 2, 0), WAVEGCOLOR);              // front face bottom
    EXPECT_EQ(at(w + d / 2, w + d / 2), WAVEGCOLOR);  // receding top-right edge
    EXPECT_EQ(at(d / 2, d / 2), WAVEGCOLOR);          // hidden corner edge inside the front face
    EXPECT_EQ(at((w + w + d) / 2, d), HWAVEGCOLOR);   // back bottom edge beyond the front face
    EXPECT_EQ(at(d, (w + w + d) / 2), HWAVEGCOLOR);   // back left edge beyond it
    EXPECT_EQ(count_colour(CUTCOLOR), 0) << "no cutting plane on the selection screen";
}

TEST_F(PicturesTest, LongGuideHidesTheWholeCornerEdgesPastTheFace) {
    picture_view();
    RECTANGLE(1, 1, 10, 0, 0, 0);
    const BOXSCALE s = BOXSCALEOF(1, 1, 10);
    const float m = s.W, d = s.D;
    EXPECT_EQ(at(m / 2, m / 2), WAVEGCOLOR);
    EXPECT_EQ(at((m + d) / 2, (m + d) / 2), HWAVEGCOLOR);
    EXPECT_EQ(at(d, d + s.H / 2), HWAVEGCOLOR);
    EXPECT_EQ(at(s.W + d, d + s.H / 2), WAVEGCOLOR);  // back right edge stays in view
}

struct CutCase {
    int cut;
    float cv;
    float probe_x, probe_y;  // a point inside the plane, in units of (w, h, d)
};

TEST_F(PicturesTest, CuttingPlaneOfTheBoxSitsWhereTheParametersPutIt) {
    // a = 2 (x), b = 1 (y), c = 3: S = 3/sqrt(2), k = 45/S.
    const BOXSCALE s = BOXSCALEOF(1, 2, 3);
    const float k = 45.0f / s.S;
    struct Probe {
        int cut;
        float cv;
        float x, y;
        float off_x, off_y;  // a point of the box not on the plane
    };
    const Probe probes[] = {
        {1, 1.5f, s.W / 2 + s.D / 2, s.H / 2 + s.D / 2, s.W / 2 + s.D * 0.9f, s.H / 2 + s.D * 0.9f},
        {3, 0.75f, s.W / 2 + s.D / 2, 0.75f * k + s.D / 2, s.W / 2 + s.D, 0.75f * k + s.D + 5},
        {2, 0.5f, 0.5f * k + s.D / 2, s.H / 4 + s.D / 2, 1.5f * k + s.D / 2, s.H / 2 + s.D / 2},
    };
    for (const auto& p : probes) {
        pc::cls(0);
        picture_view();
        RECTANGLE(1, 2, 3, -1, p.cut, p.cv);
        EXPECT_EQ(at(p.x, p.y), CUTCOLOR) << "cut " << p.cut;
        EXPECT_NE(at(p.off_x, p.off_y), CUTCOLOR) << "cut " << p.cut;
    }
}

TEST_F(PicturesTest, SelectionScreenPictureIsLargerAndHasNoLetters) {
    displaytest::load_block_font();
    picture_view();
    RECTANGLE(1, 1, 1, -1, 1, 0.5f);
    const int with = MAPX(45) - MAPX(0);
    EXPECT_GT(count_colour(CUTCOLOR), 0);
    pc::cls(0);
    picture_view();
    RECTANGLE(1, 1, 1, 0, 1, 0.5f);
    const int without = MAPX(45) - MAPX(0);
    EXPECT_GT(without, with);
    EXPECT_EQ(count_colour(CUTCOLOR), 0);
    EXPECT_EQ(at(110, 0), SELCOLOR) << "no axis letter";
}

TEST_F(PicturesTest, LongCylinderHidesTheWholeFarHalfOfTheBackRim) {
    picture_view();
    COAXIAL(0, 1, 4, 0, 0, 0, 0);  // c/sqrt(2) > radius: L >= 2R
    const float d0 = 4 / SQ2, k = 45 / d0;
    const float R = 1 * k, d = d0 * k;
    for (double a : {PI_D, 5 * PI_D / 4, 1.5 * PI_D})
        EXPECT_TRUE(near_colour(d + R * std::cos(a), d + R * std::sin(a), HWAVEGCOLOR)) << a;
    EXPECT_TRUE(near_colour(d + R * std::cos(PI_D / 4), d + R * std::sin(PI_D / 4), WAVEGCOLOR));
}

TEST_F(PicturesTest, ShortCylinderShowsTheBackRimThroughTheOpening) {
    picture_view();
    COAXIAL(0, 2, 1, 0, 0, 0, 0);  // L < 2R
    const float R = 45, d = 45 / 2 / SQ2;
    const double a = 5 * PI_D / 4;
    EXPECT_TRUE(near_colour(d + R * std::cos(a), d + R * std::sin(a), WAVEGCOLOR));
    // Near the silhouette the rim goes behind the wall.
    const double b = 3 * PI_D / 4 + 0.1;
    EXPECT_TRUE(near_colour(d + R * std::cos(b), d + R * std::sin(b), HWAVEGCOLOR));
}

TEST_F(PicturesTest, CoreHidesThePartOfTheBackRimBehindIt) {
    picture_view();
    COAXIAL(1.5f, 2, 0.6f, 0, 0, 0, 0);
    const float k = 45.0f / 2, R = 45, r = 1.5f * k, d = 0.6f / SQ2 * k;
    const double a = 5 * PI_D / 4;  // straight behind the core
    EXPECT_TRUE(near_colour(d + R * std::cos(a), d + R * std::sin(a), HWAVEGCOLOR));
    // The front of the core's back rim faces the viewer.
    EXPECT_TRUE(near_colour(d + r * std::cos(PI_D / 4), d + r * std::sin(PI_D / 4), WAVEGCOLOR));
}

TEST_F(PicturesTest, FullSectorDrawsBothSilhouetteLines) {
    picture_view();
    SECTORAL(0, 1, 360, 1, 0, 0, 0);
    const float R = 45, d = 45 / SQ2, Rc = R / SQ2;
    EXPECT_TRUE(near_colour(-Rc + d / 2, Rc + d / 2, WAVEGCOLOR));
    EXPECT_TRUE(near_colour(Rc + d / 2, -Rc + d / 2, WAVEGCOLOR));
    EXPECT_EQ(ISCUT, -1) << "the hidden region stays set until the next view";
}

TEST_F(PicturesTest, SectorEdgesBehindTheBodyAreInTheHiddenColour) {
    picture_view();
    SECTORAL(0, 1, 90, 1, 0, 0, 0);
    const float R = 45, d = 45 / SQ2;
    // Back edge at phi = 0 from the axis: behind the body except where it
    // passes beyond the front face.
    EXPECT_EQ(at(d + 2, d), HWAVEGCOLOR);
    // Receding edge on the outer wall at phi = 0 and the back arc: in view.
    EXPECT_EQ(at(R + d / 2, d / 2), WAVEGCOLOR);
    EXPECT_TRUE(near_colour(d + R * std::cos(PI_D / 4), d + R * std::sin(PI_D / 4), WAVEGCOLOR));
    // The receding edge on the axis starts on the front face's corner and
    // runs behind the body.
    EXPECT_EQ(at(d / 2, d / 2), HWAVEGCOLOR);
}

TEST_F(PicturesTest, HiddenTestNeedsARegion) {
    picture_view();
    MYWINDOW(-60, -60, 120, 120);
    EXPECT_EQ(TSTRGN(MAPX(10), MAPY(10), 1, 2), 1);
    BIGPIE(45, 30, 0, static_cast<float>(PI_D / 2));
    EXPECT_EQ(ISCUT, -1);
    EXPECT_EQ(CIRCS[1], 1571);
    EXPECT_EQ(CIRCS[5], MAPX(30));
    EXPECT_EQ(CIRCS[8], MAPY(0));
    // A back-face point seen through the body, and one beside it.
    EXPECT_EQ(TSTRGN(MAPX(40), MAPY(40), 1, 2), 2);
    EXPECT_EQ(TSTRGN(MAPX(100), MAPY(30), 1, 2), 1);
}

TEST_F(PicturesTest, BaffleIsHatchedAlongPhiZero) {
    picture_view();
    COAXIAL(0, 1, 1, 0, 0, 0, -1);
    const float R = 45, d = 45 / SQ2;
    // Between the axis and the wall at a small height: seen through the opening.
    int seen = 0, hidden = 0;
    for (int x = 5; x < 40; ++x) seen += at(x + 2, 2) == WAVEGCOLOR;
    for (int x = 0; x < 20; ++x) hidden += at(R + d / 2 + x * 0.1f - 1, d / 2) == HWAVEGCOLOR;
    EXPECT_GT(seen, 5);
    EXPECT_GT(hidden, 0);
}

struct PictureCase {
    int ctype;
    float acm, bcm, ccm, sphi0d;
    int cut;  // 1 cross-section, 2 longitudinal, 3 x-z
};

// The cutting plane of the cylinder and the sector, drawn in a large view:
// the centroid of its pixels is the centroid of the plane's projection (the
// ring or ring sector shifted along the diagonal by d CV / C, or the strip
// from the core to the wall at the phi plane's angle, receding by (d, d)).
TEST_F(PicturesTest, CuttingPlaneOfTheCylinderAndTheSectorSitsWhereTheParametersPutIt) {
    struct Row {
        bool sector;
        float a, b, c, phi;  // inner radius, outer radius, length, sector angle
        int cut;
        float cv;  // z (cm) or phi-plane angle (degrees)
    };
    const Row rows[] = {
        {false, 0, 2, 3, 360, 1, 0.5f},    {false, 0, 2, 3, 360, 1, 2.5f},
        {false, 0.5f, 2, 1.8f, 360, 1, 1}, {false, 0, 2, 3, 360, 2, 60},
        {false, 0.5f, 2, 3, 360, 2, 200},  {true, 0, 2, 2, 245, 1, 0.5f},
        {true, 0.5f, 2, 3, 120, 1, 2},     {true, 0.5f, 2, 3, 120, 2, 100},
        {true, 0, 2, 2, 300, 2, 250},
    };
    for (const auto& w : rows) {
        SCOPED_TRACE(testing::Message()
                     << (w.sector ? "sector" : "cylinder") << " cut " << w.cut << " at " << w.cv);
        pc::cls(0);
        MYVIEW(0, 0, 400, 400);
        if (w.sector)
            SECTORAL(w.a, w.b, w.phi, w.c, static_cast<int16_t>(w.cut), w.cv, -1);
        else
            COAXIAL(w.a, w.b, w.c, -1, static_cast<int16_t>(w.cut), w.cv, 0);
        // The picture's scale: the largest of the outer radius and c/sqrt(2)
        // is drawn 45 units long.
        const float k = 45.0f / std::max(w.b, w.c / SQ2);
        const double R = w.b * k, r = w.a * k, d = w.c / SQ2 * k;
        double ex, ey;
        if (w.cut == 1) {
            const double o = d * w.cv / w.c;
            const double phi0 = w.phi * PI_D / 180.0;
            double rho = 0.0;  // centroid distance of the ring sector from its centre
            if (w.phi < 360)
                rho = 2.0 / 3.0 * (R * R * R - r * r * r) / (R * R - r * r) * std::sin(phi0 / 2) /
                      (phi0 / 2);
            ex = o + rho * std::cos(phi0 / 2);
            ey = o + rho * std::sin(phi0 / 2);
        } else {
            const double p = w.cv * PI_D / 180.0, m = (r + R) / 2;
            ex = m * std::cos(p) + d / 2;
            ey = m * std::sin(p) + d / 2;
        }
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < pc::SCREEN_H; ++y)
            for (int x = 0; x < pc::SCREEN_W; ++x)
                if (pixel(x, y) == CUTCOLOR) sx += x, sy += y, ++n;
        ASSERT_GT(n, 200);
        EXPECT_NEAR(sx / n, MAPX(static_cast<float>(ex)), 4.0);
        EXPECT_NEAR(sy / n, MAPY(static_cast<float>(ey)), 4.0);
    }
}

TEST_F(PicturesTest, EveryGeometryDrawsItsPlaneAndRestoresTheStandardView) {
    const PictureCase cases[] = {
        {1, 1, 2, 3, 360, 1},       {1, 1, 2, 3, 360, 2},    {1, 1, 2, 3, 360, 3},
        {2, 1, 2, 3, 360, 1},       {2, 1, 2, 3, 360, 2},    {2, 1, 2, 3, 360, 3},
        {3, 2, 0, 3, 360, 1},       {3, 2, 0, 3, 360, 2},    {4, 0.5f, 2, 1.8f, 360, 1},
        {4, 0.5f, 2, 1.8f, 360, 2}, {5, 2, 0, 2, 245, 1},    {5, 2, 0, 2, 245, 2},
        {6, 0.5f, 2, 3, 120, 1},    {6, 0.5f, 2, 3, 120, 2}, {7, 1, 0, 3, 360, 1},
        {7, 1, 0, 3, 360, 2},       {8, 0.5f, 2, 3, 360, 1}, {8, 0.5f, 2, 3, 360, 2},
    };
    for (const auto& c : cases) {
        pc::cls(0);
        CTYPE = static_cast<uint8_t>(c.ctype);
        ACM = c.acm;
        BCM = c.bcm;
        CCM = c.ccm;
        SPHI0D = c.sphi0d;
        CUT1 = c.cut == 1 ? 2 : 1;
        CUT2 = c.cut == 2 ? 2 : 1;
        CUT3 = c.cut == 3 ? 2 : 1;
        ZINCM = c.ccm / 2;
        XINCM = c.acm / 2;
        YINCM = c.bcm / 2;
        PHIPLANED = 30;
        DRAWCTYPE(250, 300, 360, 410);
        const int cut = count_colour(CUTCOLOR, 266, 344, 376, 454);
        EXPECT_GT(cut, 20) << "kind " << c.ctype << " cut " << c.cut;
        EXPECT_GT(count_colour(WAVEGCOLOR, 266, 344, 376, 454), 50) << "kind " << c.ctype;
        EXPECT_EQ(count_colour(WAVEGCOLOR, 0, 0, 639, 343), 0) << "nothing above the panel";
        EXPECT_EQ(VIEWX1, 16);
        EXPECT_EQ(VIEWY2, 469);
        EXPECT_EQ(ISCUT, 0);
    }
}

// A cutting plane far outside the structure (typed on the parameter screen
// before the cross-check refuses it) maps far outside the picture: whatever
// it draws stays on the panel inside its frame, on every geometry, for
// planes beyond either end.
TEST_F(PicturesTest, EveryPictureStaysOnItsPanel) {
    const struct {
        int ctype;
        int cut;
        float position;
    } cases[] = {
        {2, 3, 5},  {2, 3, -8},  {2, 2, 40},  {2, 2, -40}, {2, 1, 60},   {2, 1, -60},
        {3, 1, 50}, {3, 1, -50}, {4, 1, 40},  {5, 1, 45},  {5, 1, -45},  {6, 1, 50},
        {7, 1, 50}, {8, 1, -50}, {3, 2, 400}, {5, 2, 999}, {6, 3, 1E6f}, {8, 2, -720},
    };
    const int left = 250 + 16, top = 300 + 44, right = 360 + 16, bottom = 410 + 44;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "kind " << c.ctype << " cut " << c.cut << " at " << c.position);
        pc::cls(3);  // a colour no role of the picture has
        CTYPE = static_cast<uint8_t>(c.ctype);
        SETDEFAULTS();
        CUT1 = c.cut == 1 ? 2 : 1;
        CUT2 = c.cut == 2 ? 2 : 1;
        CUT3 = c.cut == 3 ? 2 : 1;
        if (c.cut == 1) ZINCM = c.position;
        if (c.cut == 2) (c.ctype == 2 ? XINCM : PHIPLANED) = c.position;
        if (c.cut == 3) YINCM = c.position;
        DRAWCTYPE(250, 300, 360, 410);
        int outside = 0;
        for (int y = 0; y < pc::SCREEN_H; ++y)
            for (int x = 0; x < pc::SCREEN_W; ++x) {
                const bool panel = x >= left && x <= right && y >= top && y <= bottom;
                if (!panel && pixel(x, y) != 3) ++outside;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(count_colour(WAVEGCOLOR, left, top, right, bottom), 50)
            << "the structure is drawn";
        // Drawing after the picture reaches the whole screen again.
        pc::pset(0, 0, 9);
        EXPECT_EQ(pixel(0, 0), 9);
    }
}

}  // namespace

namespace {

// Dimensions that no check let through (a core a million times the outer
// wall, a negative sector radius) still give a picture that ends: every
// edge far outside the window costs no more than one across it.
TEST_F(PicturesTest, AbsurdDimensionsStillGiveAPictureThatEnds) {
    struct Absurd {
        int kind;
        float a, b;
    };
    const Absurd cases[] = {
        {4, 1E7f, 2.0f}, {6, 1E7f, 2.0f}, {8, 1E7f, 2.0f}, {5, -1E7f, 2.0f}, {6, -1E7f, 2.0f}};
    for (const Absurd& c : cases) {
        SCOPED_TRACE(c.kind);
        pc::cls(0);
        CTYPE = static_cast<uint8_t>(c.kind);
        ACM = c.a;
        BCM = c.b;
        CCM = 3.0f;
        SPHI0D = 245.0f;
        CUT1 = 2, CUT2 = 1, CUT3 = 1;
        DRAWCTYPE(250, 300, 360, 410);
        EXPECT_GT(count_colour(SELCOLOR), 0) << "the panel was drawn";
    }
}

}  // namespace
