#include "shell/animate.h"

#include <algorithm>
#include <cmath>

#include "model/freq.h"
#include "model/hooks.h"
#include "model/problem.h"
#include "platform/input.h"
#include "records/loop.h"
#include "shell/mainwin.h"
#include "shell/readout.h"
#include "toolkit/tavik.h"

namespace {

// The progress bar stays off while the frames are computed: a bar flashing
// twelve times a second would hide the plots it covers.
struct NoBar {
    ModelBarHook start = STARTBARHOOK, step = STEPBARHOOK, clear = CLEARBARHOOK;
    NoBar() { STARTBARHOOK = STEPBARHOOK = CLEARBARHOOK = nullptr; }
    ~NoBar() {
        STARTBARHOOK = start;
        STEPBARHOOK = step;
        CLEARBARHOOK = clear;
    }
};

// A key or a click ends the animation; it is taken here so that it does
// nothing else. A click is waited out until every button is up, so the
// window's event loop never sees it.
bool stopped_by_key() {
    if (!pc::key_waiting()) return false;
    (void)pc::key_read();
    return true;
}

bool stopped_by_click() {
    int16_t row = 0, col = 0, left = 0, right = 0;
    MOUSEPOLL(row, col, left, right);
    if (!left && !right) {
        // The value under the pointer follows it while the frames run.
        if (POINTERWINDOW != 0 && (row != POINTERROW || col != POINTERCOL)) {
            POINTERROW = row;
            POINTERCOL = col;
            SHOWREADOUT(POINTERROW, POINTERCOL);
        }
        return false;
    }
    int x = 0, y = 0, buttons = 1;
    while (buttons != 0) pc::mouse_state(x, y, buttons);
    return true;
}

}  // namespace

float ANIMPHASE(float start, int k) {
    double t = std::fmod(static_cast<double>(start) + (k % ANIMFRAMES) * ANIMSTEP, 2.0);
    if (t < 0) t += 2.0;
    // 2 - epsilon in double may round to 2 in float: that instant is 0.
    const float f = static_cast<float>(t);
    return f >= 2.0f ? 0.0f : f;
}

void ANIMFRAME(float omegat) {
    OMEGAT = omegat;
    {
        NoBar quiet;
        CALCEH();
    }
    DRAWFIELDPLOTS();
    DRAWLEGEND();
}

void ANIMATE() {
    RESETANIMATE();
    if (!DRAWFIELD || CTYPE == 0) return;
    const float start = OMEGAT;
    // The frame on screen is frame 0; the next one is due a frame time later.
    double due = static_cast<double>(pc::clock_ms()) + ANIMFRAMEMS;
    int k = 0;
    auto next = [&] {
        if (static_cast<double>(pc::clock_ms()) < due) return;
        const uint64_t began = pc::clock_ms();
        k = (k + 1) % ANIMFRAMES;
        ANIMFRAME(ANIMPHASE(start, k));
        const uint64_t took = pc::clock_ms() - began;
        ++ANIMSHOWN;
        ANIMWORSTMS = std::max(ANIMWORSTMS, took);
        ANIMTOTALMS += took;
        // The value under the pointer follows the frame.
        SHOWREADOUT(POINTERROW, POINTERCOL);
        due = static_cast<double>(began) + ANIMFRAMEMS;
    };
    // The clock is looked at before every poll: a poll that lets time pass
    // (a script's `wait`) is followed by the frame now due before the next
    // poll takes anything else.
    struct Paced {
        Paced() { pc::set_paced(true); }
        ~Paced() { pc::set_paced(false); }
    } paced;
    for (;;) {
        next();
        if (stopped_by_key()) break;
        next();
        if (stopped_by_click()) break;
        pc::wait_until_ms(static_cast<uint64_t>(std::ceil(due)));
    }
}
