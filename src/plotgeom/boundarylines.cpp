#include "plotgeom/boundarylines.h"

#include <cmath>

#include "model/geometries.h"
#include "model/problem.h"

namespace {

constexpr float TWO_PI_F = 6.28318531f;

void put_line(int k, float kind, float f1, float f2, float f3, float f5 = 0.0f) {
    BOLINES[4][k] = kind;
    BOLINES[1][k] = f1;
    BOLINES[2][k] = f2;
    BOLINES[3][k] = f3;
    BOLINES[5][k] = f5;
    if (k > BDRYLINES) BDRYLINES = static_cast<int16_t>(k);
}

void clear_table() {
    for (auto& field : BOLINES)
        for (auto& v : field) v = 0.0f;
    BDRYLINES = 0;
}

bool is_cavity() {
    return KVT == "CV";
}

}  // namespace

void RESETBOUNDARY() {
    BOUNDARY_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
}

void INCLINEDBOUNDARY() {
    // The horizontal plot axis is the radius, the vertical one the length.
    clear_table();
    const float a = ACM / 100.0f;
    put_line(1, 1, 0.0f, 0.0f, AX);  // the start face z = 0
    put_line(2, 2, AX, 0.0f, BY);    // the outer wall
    put_line(3, 2, 0.0f, 0.0f, BY);  // the axis side
    int k = 3;
    if (CURRENTGEOMETRY().CORED) put_line(++k, 2, a, 0.0f, BY);  // the core surface
    if (is_cavity()) put_line(++k, 1, BY, 0.0f, AX);             // the far end wall
}

void ADDBOUNDARY() {
    clear_table();
    const float a = ACM / 100.0f;
    const float b = BCM / 100.0f;
    const float phi0 = SPHI0D * 3.14159265f / 180.0f;
    const bool cross = CUT1 == 2;
    const GEOMETRY& g = CURRENTGEOMETRY();
    if (g.SHAPE == GSHAPE::NONE) return;  // no geometry chosen: no walls

    if (g.RECTANGULAR()) {
        put_line(1, 1, 0.0f, 0.0f, AX);
        put_line(2, 2, 0.0f, 0.0f, BY);
        put_line(3, 1, BY, 0.0f, AX);
        put_line(4, 2, AX, 0.0f, BY);
        // The far end of a waveguide is open: the right edge of the y-z plane
        // and the top edge of the x-z plane carry no wall.
        if (!is_cavity()) {
            if (CUT2 == 2)
                BOLINES[4][4] = 0.0f;
            else if (CUT3 == 2)
                BOLINES[4][3] = 0.0f;
        }
        return;
    }
    if (!cross) {
        INCLINEDBOUNDARY();
        return;
    }
    if (g.SECTORAL()) {
        // The side wall at phi = 0, the arc, the side wall at phi0 (the core
        // surface and the outer arc for a cored sector).
        if (g.CORED) {
            put_line(1, 1, 0.0f, a, b);
            put_line(2, 3, a, 0.0f, phi0);
            put_line(3, 4, a * std::cos(phi0), a * std::sin(phi0), b * std::cos(phi0),
                     b * std::sin(phi0));
            put_line(4, 3, b, 0.0f, phi0);
        } else {
            put_line(1, 1, 0.0f, 0.0f, a);
            put_line(2, 3, a, 0.0f, phi0);
            put_line(3, 4, 0.0f, 0.0f, a * std::cos(phi0), a * std::sin(phi0));
        }
        return;
    }
    int k = 0;
    if (g.CORED) {
        put_line(++k, 3, a, 0.0f, TWO_PI_F);
        put_line(++k, 3, b, 0.0f, TWO_PI_F);
    } else {
        put_line(++k, 3, AX / 2.0f, 0.0f, TWO_PI_F);
    }
    // The baffle, from the axis (or the core) to the wall.
    if (g.BAFFLED) {
        if (g.CORED)
            put_line(++k, 1, 0.0f, a, b);
        else
            put_line(++k, 1, 0.0f, 0.0f, AX / 2.0f);
    }
}

int BOLINEKIND(int k) {
    if (k < 1 || k > BOLINEMAX) return 0;
    return static_cast<int>(std::lround(BOLINES[4][k]));
}

int BOLINESDRAWN() {
    int n = 0;
    for (int k = 1; k <= BDRYLINES; ++k)
        if (BOLINEKIND(k) >= 1 && BOLINEKIND(k) <= 4) ++n;
    return n;
}
