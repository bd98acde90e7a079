/*
 * Checks the progress bar by its pixels: empty at the start, full after NY steps, then cleared to
 * BACKCOLOR.
 */
#include "display/progressbar.h"

#include "display/frame.h"
#include "displayfixture.h"

using displaytest::count_colour;
using displaytest::DisplayTest;
using displaytest::pixel;

namespace {

class ProgressBarTest : public DisplayTest {};

TEST_F(ProgressBarTest, BarFillsOneCellPerRowAndClears) {
    INSTALLBARHOOKS();
    // Ten rows across 200 pixels give 20 per cell, so cell 2 starts near x = 256 and the probe at
    // 266 hits its middle.
    NY = 10;
    TEXTBACK = 3;
    TEXTCOLOR = 15;
    BACKCOLOR = 8;
    STARTBAR();
    // The strip is (216, 214)-(416, 234); its upper half is the empty bar.
    EXPECT_EQ(pixel(300, 218), TEXTBACK);
    EXPECT_EQ(pixel(300, 230), 0);
    for (int k = 0; k < 3; ++k) STEPBAR();
    EXPECT_EQ(IROTATE, 3);
    EXPECT_EQ(pixel(216 + 10, 218), TEXTCOLOR);  // cell 0
    EXPECT_EQ(pixel(216 + 50, 218), TEXTCOLOR);  // cell 2
    EXPECT_EQ(pixel(216 + 70, 218), TEXTBACK);   // cell 3 not yet
    for (int k = 0; k < 7; ++k) STEPBAR();
    EXPECT_EQ(count_colour(TEXTBACK, 216, 214, 416, 224), 0) << "full after NY rows";
    CLEARBAR();
    // Both edges count: 416 - 216 + 1 = 201 columns, 21 rows.
    EXPECT_EQ(count_colour(BACKCOLOR, 216, 214, 416, 234), 201 * 21);
}

}  // namespace
