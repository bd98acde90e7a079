/*
 * Checks the tables that sort a relative field magnitude into ten colour levels, and MAGLEVEL,
 * which searches them. Level 1 is the strongest; anything below the last threshold still gets
 * level 10.
 */
#include "plotgeom/levels.h"

#include <cmath>

#include "displayfixture.h"

using displaytest::DisplayTest;

namespace {

class LevelsTest : public DisplayTest {};

TEST_F(LevelsTest, ThresholdsAreTheDecibelValuesInSinglePrecision) {
    // Entry 0 is a filler, as levels count from 1.
    const float db[11] = {0, -1, -3, -5, -10, -15, -20, -25, -35, -45, -55};
    const int16_t colours[11] = {0, 6, 5, 4, 13, 12, 11, 10, 9, 8, 7};
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(MINMAGDB[k], db[k]);
        EXPECT_EQ(RMINMAG[k], static_cast<float>(std::pow(10.0, db[k] / 20.0))) << k;
        EXPECT_EQ(MAGCOLOR[k], colours[k]);
    }
    EXPECT_EQ(MINMAG, RMINMAG[10]);
    EXPECT_NEAR(RMINMAG[2], 0.708f, 0.001f);
}

struct LevelCase {
    float mag;
    int level;
};

TEST_F(LevelsTest, LevelIsTheFirstThresholdNotAboveTheMagnitude) {
    const LevelCase cases[] = {
        {1.0f, 1}, {0.95f, 1},   {0.0f, 10},  {1e-9f, 10}, {0.5f, 4},
        {0.2f, 5}, {0.001f, 10}, {0.006f, 9}, {2.0f, 1},  // a rounding overshoot of the maximum
                                                          // still counts as the top level
    };
    // For example, 0.5 is about -6 dB, below the -5 dB of level 3 but above the -10 dB of level 4,
    // so it takes level 4.
    for (const auto& c : cases) EXPECT_EQ(MAGLEVEL(c.mag), c.level) << c.mag;
}

TEST_F(LevelsTest, MagnitudeExactlyAtAThresholdTakesThatLevel) {
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(MAGLEVEL(RMINMAG[k]), k);
        // The next float below a threshold already belongs to the weaker level.
        EXPECT_EQ(MAGLEVEL(std::nextafter(RMINMAG[k], 0.0f)), k + 1);
    }
    // The last threshold has no level of its own beyond 10.
    EXPECT_EQ(MAGLEVEL(RMINMAG[10]), 10);
}

}  // namespace
