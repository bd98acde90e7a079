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
        {1, 1, 1, 45, 45, 45 / SQ2},                    // cube: S = a since a > c/sqrt(2)
        {1, 1, 10, 45 / (10 / SQ2), 45 / (10 / SQ2), 45},  // long guide: the depth is 45
        {2, 1, 2, 22.5f, 45, 45 / SQ2},                 // taller than wide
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
    EXPECT_EQ(at(w / 2, 0), WAVEGCOLOR);             // front face bottom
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

TEST_F(PicturesTest, EveryGeometryDrawsItsPlaneAndRestoresTheStandardView) {
    const PictureCase cases[] = {
        {1, 1, 2, 3, 360, 1}, {1, 1, 2, 3, 360, 2}, {1, 1, 2, 3, 360, 3},
        {2, 1, 2, 3, 360, 1}, {2, 1, 2, 3, 360, 2}, {2, 1, 2, 3, 360, 3},
        {3, 2, 0, 3, 360, 1}, {3, 2, 0, 3, 360, 2}, {4, 0.5f, 2, 1.8f, 360, 1},
        {4, 0.5f, 2, 1.8f, 360, 2}, {5, 2, 0, 2, 245, 1}, {5, 2, 0, 2, 245, 2},
        {6, 0.5f, 2, 3, 120, 1}, {6, 0.5f, 2, 3, 120, 2}, {7, 1, 0, 3, 360, 1},
        {7, 1, 0, 3, 360, 2}, {8, 0.5f, 2, 3, 360, 1}, {8, 0.5f, 2, 3, 360, 2},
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

}  // namespace
