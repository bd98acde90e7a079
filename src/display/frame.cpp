/*
 * Turns world coordinates into screen pixels through one shared frame record. MYVIEW has to run
 * before MYWINDOW, because it resets the window to the identity and MYWINDOW derives its scales
 * from the view's edges. MAPX, MAPY and MAPLEN then read those scales.
 */
#include "display/frame.h"

#include <cmath>
#include <limits>

#include "base/runerror.h"
#include "platform/framebuffer.h"

namespace {

// Nearest integer with halves to even (the default IEEE rounding mode), kept
// inside the 16-bit range so that absurd coordinates cannot overflow.
int16_t round_pixel(double v) {
    // NaN would fail both range tests below and reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    if (r > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (r < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(r);
}

}  // namespace

void MYVIEW(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    IXOFF = 16;
    IYOFF = 44;
    VIEWX1 = static_cast<int16_t>(X1 + IXOFF);
    VIEWY1 = static_cast<int16_t>(Y1 + IYOFF);
    VIEWX2 = static_cast<int16_t>(X2 + IXOFF);
    VIEWY2 = static_cast<int16_t>(Y2 + IYOFF);
    WINXO = 0.0;
    WINYO = 0.0;
    WINXS = 1.0;
    WINYS = -1.0;
    ISCUT = 0;
    for (auto& c : CIRCS) c = 0;
}

VIEWCLIP::VIEWCLIP(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    pc::set_clip(X1 + IXOFF, Y1 + IYOFF, X2 + IXOFF, Y2 + IYOFF);
}

VIEWCLIP::~VIEWCLIP() {
    pc::reset_clip();
}

void MYWINDOW(double X1, double Y1, double X2, double Y2) {
    // The finite tests also refuse NaN and infinite spans, not just empty ones.
    if (X2 == X1 || Y2 == Y1 || !std::isfinite(X2 - X1) || !std::isfinite(Y2 - Y1))
        raise_error(rterr::ILLEGAL_FUNCTION_CALL, "empty world window");
    WINXO = X1;
    WINYO = Y1;
    // With VIEWX1 = 16 and VIEWX2 = 616, x from 0 to 10 gives 60 pixels per unit, so x = 5 lands
    // on column 316.
    WINXS = (static_cast<double>(VIEWX2) - VIEWX1) / (X2 - X1);
    WINYS = (static_cast<double>(VIEWY1) - VIEWY2) / (Y2 - Y1);
}

int16_t MAPX(double x) {
    return round_pixel(WINXS * (x - WINXO) + VIEWX1);
}
int16_t MAPY(double y) {
    return round_pixel(WINYS * (y - WINYO) + VIEWY2);
}
int16_t MAPLEN(double len) {
    return round_pixel(WINXS * len);
}
