// The mode chart drawn on screen.
#include "display/modechart.h"

#include "display/frame.h"
#include "display/primitives.h"
#include "records/prefs.h"
#include "toolkit/fonts.h"
#include "toolkit/windows.h"

// Paints the panel, then maps the chart's world coordinates onto it and draws the items in list
// order, so later ones cover earlier ones.
void DRAWMODECHART(const CHARTDESC& d, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    PANELFILL(0, X1, Y1, X2, Y2, SELCOLOR);
    MYVIEW(X1, Y1, X2, Y2);
    MYWINDOW(d.WX1, d.WY1, d.WX2, d.WY2);
    // Must stay a named object: a temporary would be destroyed before the loop draws anything.
    const VIEWCLIP clip(X1, Y1, X2, Y2);
    for (const CHARTITEM& it : d.ITEMS) {
        switch (it.KIND) {
            case CHARTKIND::LINE:
                MYLINE(it.X1, it.Y1, it.X2, it.Y2, it.COLOUR);
                break;
            case CHARTKIND::DOTTED:
                DOTLINE(it.X1, it.Y1, it.X2, it.Y2, it.COLOUR);
                break;
            case CHARTKIND::TEXT:
            case CHARTKIND::LEFTTEXT: {
                const std::string t = it.TEXT + '\0';
                // TEXT is centred on its point, LEFTTEXT starts there: a 40-pixel text at column
                // 200 starts at 180 or 200.
                const int px = MAPX(it.X1) - (it.KIND == CHARTKIND::TEXT ? GETGTEXTLEN(t) / 2 : 0);
                // Raised a full font height, so the text stands above its point.
                const int py = MAPY(it.Y1) - FONTHEIGHT;
                DRAWTEXT(t, static_cast<int16_t>(py), static_cast<int16_t>(px), CHARSPACE,
                         it.COLOUR);
                break;
            }
        }
    }
}
