#include "display/progressbar.h"

#include <algorithm>

#include "display/frame.h"
#include "display/primitives.h"
#include "model/hooks.h"
#include "model/problem.h"
#include "records/prefs.h"

namespace {

// The strip's frame, set again before each step so that the bar stays put
// whatever was drawn in between.
void bar_frame() {
    MYVIEW(200, 170, 400, 190);
    MYWINDOW(0, -1, std::max<int16_t>(NY, 1), 1);
}

}  // namespace

void BARSTARTDRAW() {
    bar_frame();
    MYFILLEDBOX(0, 0, std::max<int16_t>(NY, 1), 1, TEXTBACK);
}

void BARSTEPDRAW() {
    bar_frame();
    MYFILLEDBOX(IROTATE, 0, IROTATE + 1, 1, TEXTCOLOR);
}

void BARCLEARDRAW() {
    bar_frame();
    MYFILLEDBOX(0, -1, std::max<int16_t>(NY, 1), 1, BACKCOLOR);
}

void INSTALLBARHOOKS() {
    STARTBARHOOK = &BARSTARTDRAW;
    STEPBARHOOK = &BARSTEPDRAW;
    CLEARBARHOOK = &BARCLEARDRAW;
}
