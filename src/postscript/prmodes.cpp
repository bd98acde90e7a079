// The printed mode chart. Its blocks stay inside the bounding box of the
// one-field page (page units 60..540 across, -153..327 up).
#include "postscript/prmodes.h"

#include "postscript/prgraph.h"
#include "postscript/prpage.h"
#include "records/pswriter.h"

void PRMODECHART(const CHARTDESC& d, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    PRVIEW(X1, Y1, X2, Y2);
    // The frame a little inside the viewport, whose clip would take half
    // of a line along its edges.
    PRWINDOW(0, 100, 100, 0);
    PRBOX(0.5f, 0.5f, 99.5f, 99.5f, 0);
    PRWINDOW(d.WX1, d.WY2, d.WX2, d.WY1);
    ROMAN();
    for (const CHARTITEM& it : d.ITEMS) {
        switch (it.KIND) {
            case CHARTKIND::LINE:
                PRLINE(it.X1, it.Y1, it.X2, it.Y2, it.COLOUR);
                break;
            case CHARTKIND::DOTTED:
                PRDOTLINE(it.X1, it.Y1, it.X2, it.Y2, it.COLOUR);
                break;
            case CHARTKIND::TEXT:
                MYCOLOR(it.COLOUR);
                PRMOVETO(it.X1, it.Y1);
                PRCENTER(it.TEXT);
                break;
            case CHARTKIND::LEFTTEXT:
                MYCOLOR(it.COLOUR);
                PRMOVETO(it.X1, it.Y1);
                PRPRINT(it.TEXT);
                break;
        }
    }
    MYCOLOR(0);
}

bool PRINTMODECHART(const CHARTDESC& d, const std::vector<PRMODELINE>& lines) {
    PRPAGEKIND = 1;
    if (!INITPOST()) return false;
    // Title strip above the chart.
    PRVIEW(150, 300, 510, 320);
    PRWINDOW(0, 20, 360, 0);
    ROMAN();
    PRMOVETO(180, 6);
    PRCENTER("Mode chart");
    PRMODECHART(d, 150, 180, 510, 295);

    // The list: two columns of fifteen lines, 11 units apart.
    PRVIEW(150, -12, 510, 172);
    PRWINDOW(0, 0, 360, 184);
    // The smaller roman font: two columns of a mode each fit across.
    PRFONT(FONTLIST, FontSize::SMALL);
    MYCOLOR(0);
    const int shown = static_cast<int>(lines.size()) > PRMODEROWS ? PRMODEROWS - 1
                                                                  : static_cast<int>(lines.size());
    for (int k = 0; k < shown; ++k) {
        const PRMODELINE& l = lines[static_cast<size_t>(k)];
        const float x = k < 15 ? 0.0f : 180.0f;
        const float y = 10.0f + 11.5f * static_cast<float>(k % 15);
        PRMOVETO(x, y);
        PRPRINT(l.NAME);
        PRMOVETO(x + 34, y);
        PRPRINT(l.FREQ);
        PRMOVETO(x + 96, y);
        PRPRINT(l.MARKS);
    }
    if (shown < static_cast<int>(lines.size())) {
        PRMOVETO(180, 10.0f + 11.5f * 14.0f);
        PRPRINT("... and " + std::to_string(lines.size() - static_cast<size_t>(shown)) +
                " more modes");
    }
    ROMAN();
    PRPRINTPARMS(355, -130, 505, -20);
    PROWNER(150, -130, 345, -20);
    CLOSEPOST();
    return true;
}

bool PRINTDISPERSION(const CHARTDESC& d) {
    PRPAGEKIND = 1;
    if (!INITPOST()) return false;
    PRVIEW(150, 300, 510, 320);
    PRWINDOW(0, 20, 360, 0);
    ROMAN();
    PRMOVETO(180, 6);
    PRCENTER("Dispersion diagram");
    PRMODECHART(d, 70, -8, 530, 295);
    PRPRINTPARMS(355, -130, 505, -20);
    PROWNER(150, -130, 345, -20);
    CLOSEPOST();
    return true;
}
