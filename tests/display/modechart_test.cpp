// The mode chart's description (a line per mode at its frequency, in the
// colour of its type; the operating frequency dotted for a waveguide only;
// an axis with labelled ticks from 0 to the ceiling, the ceiling stated) and
// its drawing on
// screen, where each mode line stands at its frequency's column.
#include "display/modechart.h"

#include <algorithm>

#include "display/primitives.h"
#include "displayfixture.h"
#include "model/freq.h"
#include "model/modelist.h"

namespace {

using namespace displaytest;

class ModeChart : public DisplayTest {
protected:
    MODESPECTRUM rows() const {
        MODESPECTRUM s;
        s.ROWS.resize(3);
        s.ROWS[0].type = MTTEM, s.ROWS[0].fc = 0.0f;
        s.ROWS[1].type = MTTE, s.ROWS[1].fc = 4.0E9f;
        s.ROWS[2].type = MTTM, s.ROWS[2].fc = 11.5E9f;
        s.CEILING = 12.0E9f;
        return s;
    }
};

TEST_F(ModeChart, DescribesEveryModeAndTheOperatingFrequency) {
    const auto r = rows();
    for (bool guide : {true, false}) {
        SCOPED_TRACE(guide);
        const CHARTDESC d = MODECHARTLINES(r, 7.0E9f, guide);
        EXPECT_LT(d.WX1, 0.0f);
        EXPECT_GT(d.WX2, 12.0E9f);
        EXPECT_EQ(d.AXISEND, 12.0E9f);
        const int16_t colours[3] = {ARROWCOLOR, WAVEGCOLOR, AXISCOLOR};
        for (const auto& m : r.ROWS) {
            const auto it = std::find_if(d.ITEMS.begin(), d.ITEMS.end(), [&](const CHARTITEM& i) {
                return i.KIND == CHARTKIND::LINE && i.X1 == m.fc && i.X2 == m.fc &&
                       i.Y1 == CHARTAXISY && i.Y2 == CHARTTOP(m.type);
            });
            ASSERT_NE(it, d.ITEMS.end()) << m.fc;
            EXPECT_EQ(it->COLOUR, colours[m.type]);
        }
        const auto dotted = std::count_if(d.ITEMS.begin(), d.ITEMS.end(), [](const CHARTITEM& i) {
            return i.KIND == CHARTKIND::DOTTED && i.X1 == 7.0E9f;
        });
        EXPECT_EQ(dotted, guide ? 1 : 0);
        std::vector<std::string> labels;
        for (const auto& i : d.ITEMS)
            if (i.KIND == CHARTKIND::TEXT || i.KIND == CHARTKIND::LEFTTEXT)
                labels.push_back(i.TEXT);
        for (const char* l :
             {"0", "5 G", "10 G", "Hz", "TEM", "TE", "TM", "all modes below 12 GHz"})
            EXPECT_NE(std::find(labels.begin(), labels.end(), l), labels.end()) << l;
    }
}

TEST_F(ModeChart, ScreenLinesStandAtTheirFrequencies) {
    load_block_font();
    const auto r = rows();
    const CHARTDESC d = MODECHARTLINES(r, 7.0E9f, true);
    DRAWMODECHART(d, 10, 272, 600, 410);
    // The frame the chart left: each mode's column holds its colour above the axis.
    const int top = MAPY(CHARTTOP(MTTM)), axis = MAPY(CHARTAXISY);
    for (const auto& m : r.ROWS) {
        const int x = MAPX(m.fc);
        const int16_t c = m.type == MTTE ? WAVEGCOLOR : m.type == MTTM ? AXISCOLOR : ARROWCOLOR;
        EXPECT_GT(count_colour(c, x, top, x, axis - 2), (axis - top) / 2) << m.fc;
    }
    EXPECT_GT(count_colour(BDCOL, MAPX(7.0E9), top, MAPX(7.0E9), axis - 2), 3)
        << "the operating frequency";
}

}  // namespace
