// The samplers' second evaluation: the field at node (i, j) of the plane in
// force computed point by point, for the tests that hold the grids against
// it.
#pragma once

#include <cmath>

#include "model/fields.h"
#include "model/problem.h"
#include "model/sampling.h"

// E and H at node (i, j) through RECTFIELDS, or CIRCFIELDS with the angle
// from atan2 in 64 bits, along the plane's axes: across, up and out of the
// plane (the grids' X, Y and normal components), neither divided nor held.
inline void plane_fields(const MODECONST& mc, bool rect, int cut, int i, int j, double se[3],
                         double sh[3]) {
    double e[3], h[3];
    if (rect && cut == 1) {
        RECTFIELDS(mc, static_cast<float>(i) * DX, static_cast<float>(j) * DY,
                   -std::fabs(ZINCM) / 100.0f, e, h);
        // x cross y = +z; the family's z components are along -z.
        se[0] = e[0], se[1] = e[1], se[2] = -e[2], sh[0] = h[0], sh[1] = h[1], sh[2] = -h[2];
    } else if (rect && cut == 2) {
        RECTFIELDS(mc, XINCM / 100.0f, static_cast<float>(j) * DY, -static_cast<float>(i) * DX, e,
                   h);
        se[0] = e[2], se[1] = e[1], se[2] = e[0], sh[0] = h[2], sh[1] = h[1], sh[2] = h[0];
    } else if (rect) {
        RECTFIELDS(mc, static_cast<float>(i) * DX, YINCM / 100.0f, -static_cast<float>(j) * DY, e,
                   h);
        se[0] = e[0], se[1] = e[2], se[2] = e[1], sh[0] = h[0], sh[1] = h[2], sh[2] = h[1];
    } else if (cut == 1) {
        float x = XIN + static_cast<float>(i) * DX, y = YIN + static_cast<float>(j) * DY;
        if (x == 0.0f) x = DX / 100.0f;
        if (y == 0.0f) y = DY / 100.0f;
        const double r = std::hypot(double{x}, double{y});
        double phi = std::atan2(double{y}, double{x});
        if (phi < 0.0) phi += 2.0 * M_PI;
        CIRCFIELDS(mc, r, phi, -std::fabs(ZINCM) / 100.0f, e, h);
        const double cp = x / r, sp = y / r;
        se[0] = cp * e[0] - sp * e[1], se[1] = sp * e[0] + cp * e[1], se[2] = e[2];
        sh[0] = cp * h[0] - sp * h[1], sh[1] = sp * h[0] + cp * h[1], sh[2] = h[2];
    } else {
        CIRCFIELDS(mc, static_cast<float>(i) * DX, PHIPLANED * DTR, -static_cast<float>(j) * DY, e,
                   h);
        // r cross (-z) = +phi
        se[0] = e[0], se[1] = -e[2], se[2] = e[1], sh[0] = h[0], sh[1] = -h[2], sh[2] = h[1];
    }
}
