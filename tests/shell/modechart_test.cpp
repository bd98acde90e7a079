// The mode chart screen through injected clicks and keys: a chosen row sets
// the mode and the main window's legend shows it; Cancel and Escape change
// nothing; the list pages; the coaxial chart starts with TEM and TEM set
// there reaches the parameter fields and the legend.
#include "shell/modechart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/legend.h"
#include "driver.h"
#include "model/freq.h"
#include "model/hooks.h"
#include "model/modelist.h"
#include "model/params.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "programtest.h"
#include "records/loop.h"
#include "shell/kvt.h"
#include "shell/mainwin.h"
#include "shell/paramscreen.h"
#include "shelltest.h"

namespace {

using namespace shelltest;

class ModeChartScreen : public ProgramTest<> {
protected:
    // The legend panel of the main window (window-relative 370..600, 300..410).
    std::vector<int> legend(const std::vector<int>& px) const {
        std::vector<int> out;
        for (int y = layout_.origin + 300; y <= layout_.origin + 410; ++y)
            for (int x = layout_.clientleft + 370; x <= layout_.clientleft + 600; ++x)
                out.push_back(
                    px.at(static_cast<size_t>(y) * pc::SCREEN_W + static_cast<size_t>(x)));
        return out;
    }
    std::string geometry(int code) const { return menu(layout_, 2, 1) + tile(layout_, code); }
    std::string chart() const { return menu(layout_, 2, 4); }
    std::string row(int k) const {
        return press(layout_.clientleft + (MCLISTLEFT + MCLISTRIGHT) / 2,
                     layout_.origin + MCLISTTOP + k * MCROWHEIGHT + MCROWHEIGHT / 2);
    }
    std::string button(int col) const {
        return press(layout_.clientleft + col, layout_.origin + MCBUTTONROW + 10);
    }
    std::string ok() const { return button(340); }
    std::string cancel() const { return button(426); }
    std::string forward() const { return button(555); }
};

TEST_F(ModeChartScreen, ChosenRowSetsTheModeAndTheLegendShowsIt) {
    const std::vector<int> before = screen_after(geometry(2));
    // Row 2 of the 1 x 2 cm guide: the first is TE01, then TE10 and TE02.
    const std::vector<int> after = screen_after(geometry(2) + chart() + row(0) + ok());
    ASSERT_FALSE(MCLASTROWS.empty());
    EXPECT_EQ(MODESHORTNAME(MCLASTROWS[0]), "TE01");
    EXPECT_EQ(TEMODE, 2);
    EXPECT_EQ(TMMODE, 1);
    EXPECT_EQ(M, 0);
    EXPECT_EQ(NM, 1);
    EXPECT_EQ(DRAWFIELD, 0);
    EXPECT_FLOAT_EQ(FC, MCLASTROWS[0].fc);
    EXPECT_FLOAT_EQ(F, 1.1f * FC);
    EXPECT_EQ(LEGENDLINES().at(0).TEXT, "TE: m= 0, n= 1");

    // The legend on the screen is the one drawn for TE01 directly.
    fresh();
    STARTUP();
    CTYPE = 2;
    SETDEFAULTS();
    CPARMS();
    SETMODETYPEFLAGS(MTTE);
    M = 0;
    NM = 1;
    CUTOFF();
    std::vector<int> direct;
    try {
        MAINWIN();
    } catch (const pc::ScriptEnded&) {
        direct = screen();
    }
    pc::text_mode();
    ASSERT_FALSE(direct.empty());
    EXPECT_TRUE(legend(after) == legend(direct));
    EXPECT_FALSE(legend(after) == legend(before));
}

TEST_F(ModeChartScreen, EnterTakesTheRowAsOkDoes) {
    screen_after(geometry(3) + chart() + row(1) + "key Enter\n");
    ASSERT_GT(MCLASTROWS.size(), 1u);
    EXPECT_EQ(MODESHORTNAME(MCLASTROWS[1]), "TM01");
    EXPECT_EQ(TMMODE, 2);
    EXPECT_EQ(M, 0);
    EXPECT_EQ(NM, 1);
}

TEST_F(ModeChartScreen, CancelAndEscapeChangeNothing) {
    const std::vector<int> before = screen_after(geometry(2));
    const float f = F, fc = FC;
    for (const std::string& leave : {cancel(), std::string("key Esc\n")}) {
        const std::vector<int> after = screen_after(geometry(2) + chart() + row(3) + leave);
        EXPECT_EQ(TMMODE, 2);
        EXPECT_EQ(TEMODE, 1);
        EXPECT_EQ(M, 1);
        EXPECT_EQ(NM, 2);
        EXPECT_EQ(F, f);
        EXPECT_EQ(FC, fc);
        EXPECT_TRUE(after == before) << "the main window changed";
    }
    // OK without a row chosen changes nothing either.
    EXPECT_TRUE(screen_after(geometry(2) + chart() + ok()) == before);
    EXPECT_EQ(M, 1);
}

TEST_F(ModeChartScreen, LongListPagesAndTheRowOfTheNextPageIsTaken) {
    // The rectangular cavity lists hundreds of modes: the second page's first row.
    screen_after(geometry(2) + press(layout_.cavities.x, layout_.cavities.y) + chart() + forward() +
                 row(0) + ok());
    ASSERT_GT(MCLASTROWS.size(), static_cast<size_t>(2 * MCROWS));
    const MODEROW& r = MCLASTROWS[MCROWS];
    EXPECT_EQ(CURRENTMODETYPE(), r.type);
    EXPECT_EQ(M, r.m);
    EXPECT_EQ(NM, r.n);
    EXPECT_EQ(LM, r.l);
    EXPECT_FLOAT_EQ(FC, r.fc);
}

// Every root of a line without a gap fails: one message box for the whole
// list. Escape closes it, a second Escape the chart; a second box would
// leave the chart waiting when the script ends.
TEST_F(ModeChartScreen, RootFailuresShowOneMessage) {
    fresh();
    STARTUP();
    CTYPE = 4;
    SETDEFAULTS();
    CPARMS();
    CUTOFF();
    BCM = ACM;
    const int32_t before = MODELWARNCOUNT;
    pc::push_script("key Esc\nkey Esc\n");
    try {
        DOCOMMAND(6);
    } catch (const pc::ScriptEnded&) {
        ADD_FAILURE() << "more than one message, or the chart did not close";
    }
    EXPECT_EQ(MODELWARNCOUNT, before + 1);
    EXPECT_EQ(T.at(3), "Zero was not found");
    pc::text_mode();
}

TEST_F(ModeChartScreen, ShotsOfTheScreen) {
    screen_after(geometry(3) + chart() + row(1) + "shot " + keep("modechart-circular.png") + "\n");
    screen_after(geometry(2) + press(layout_.cavities.x, layout_.cavities.y) + chart() + forward() +
                 "shot " + keep("modechart-rect-cavity-page2.png") + "\n");
}

TEST_F(ModeChartScreen, CoaxialChartStartsWithTemAndSetsIt) {
    const std::vector<int> before = screen_after(geometry(4));
    const float f = F;
    const std::vector<int> after = screen_after(geometry(4) + chart() + row(0) + ok());
    ASSERT_FALSE(MCLASTROWS.empty());
    EXPECT_EQ(MCLASTROWS[0].type, MTTEM);
    EXPECT_TRUE(TEMSELECTED());
    EXPECT_EQ(FC, 0.0f);
    EXPECT_EQ(F, f);  // the operating frequency of the guide stands
    EXPECT_EQ(LEGENDLINES().at(0).TEXT, "TEM");
    EXPECT_EQ(LEGENDLINES().back().TEXT, "cutoff freq.: 0 Hz");
    EXPECT_FALSE(legend(after) == legend(before));
    const MCROWTEXT t = MODEROWTEXT(MCLASTROWS[0]);
    EXPECT_EQ(t.NAME, "TEM");
    EXPECT_EQ(t.INDICES, "m, n: n/a");
    EXPECT_EQ(t.FREQ, "0 Hz");
    EXPECT_EQ(t.PROPAGATION, "propagates");
}

}  // namespace
