// The parameter legend on screen, drawn into the headless framebuffer with
// the program's own fonts.
#include <gtest/gtest.h>

#include "datafile/fieldflags.h"
#include "display/frame.h"
#include "display/legend.h"
#include "display/plotcolours.h"
#include "model/params.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/files.h"
#include "toolkit/fonts.h"
#include "toolkit/windows.h"

namespace {

int count_in(int c, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (pc::point(x, y) == c) ++n;
    return n;
}

TEST(ScreenLegend, PanelLinesAndColours) {
    RESETPARAMS();
    reset_fieldflags();
    RESETLEGEND();
    RESETPLOTCOLOURS();
    RESETFRAME();
    RESETFONTS();
    pc::start_headless();
    pc::reset_headless();
    pc::graphics_mode();
    TOOLKITRESET();
    FONTPATH = pc::host_to_dos(MODALIS_RUNTIME_DIR) + "\\";
    if (LOADFONT("dub8") == 0 || LOADFONT("sym8") == 0 || LOADFONT("math8") == 0)
        GTEST_SKIP() << "fonts not assembled in " << MODALIS_RUNTIME_DIR;

    // The main window: the whole screen, client area from (16, 44) as the frame assumes.
    WOT = WINDOWOPENTYPE{};
    WOT.HANDLE = WINDOWNEXT();
    WOT.ROW1 = 0;
    WOT.COL1 = 0;
    WOT.ROW2 = 479;
    WOT.COL2 = 639;
    WOT.BACKCOLOR = 8;
    WOT.LIGHTCOLOR = 7;
    WOT.DARKCOLOR = 9;
    WOT.BORDERCOLOR = 3;
    WOT.TITLE = "MODALIS";
    GUILIB(MAKEWINDOW);

    CTYPE = 2;
    CUT1 = 2;
    CUT2 = CUT3 = 1;
    EFACM = 4;
    EFBCM = 5;
    EFCCM = 6;
    EFZINCM = 7;
    EFXINCM = 8;
    EFYINCM = 9;
    F = 1.65e10f;
    FC = 1.5e10f;
    PARMTEXTCOLOR = 4;  // the mode and time lines, told apart from the dimensions (colour 0)
    SELCOLOR = 15;
    BOLD = -1;
    PRINTPARMS(370, 300, 600, 410);
    EXPECT_EQ(BOLD, -1);
    EXPECT_EQ(FONTNAME, "dub8");
    CLOSEWINDOW();

    // Client (370, 300) is screen (386, 344); the text view starts 5 further in.
    const int vx = 386 + 5, vy = 344 + 5;
    // Line 0 (mode) in the text colour, line 1 (a and b) in black, line 3 empty.
    EXPECT_GT(count_in(4, vx, vy, vx + 200, vy + 12), 20);
    EXPECT_EQ(count_in(0, vx, vy, vx + 200, vy + 10), 0);
    EXPECT_GT(count_in(0, vx, vy + 15, vx + 90, vy + 27), 10);    // a in the first column
    EXPECT_GT(count_in(0, vx + 100, vy + 15, vx + 190, vy + 27), 10);  // b in the second
    EXPECT_EQ(count_in(4, vx, vy + 15, vx + 200, vy + 27), 0);
    EXPECT_EQ(count_in(0, vx, vy + 47, vx + 200, vy + 56) + count_in(4, vx, vy + 47, vx + 200, vy + 56), 0);
    EXPECT_GT(count_in(4, vx, vy + 60, vx + 200, vy + 72), 10);    // the time line
}

}  // namespace
