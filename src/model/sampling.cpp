// Sampling of the current mode over the cutting plane.
//
// Grid: NDIM divisions along the longer side of the plane; sample (i, j),
// 1 <= i <= NX, 1 <= j <= NY, sits one step in from the plane's start
// (start + i step), so the last row and column fall one step beyond the far
// side and are outside. Rows are walked bottom to top with one progress-bar
// step each; trigonometric factors are computed once per plane, row or
// column as their argument changes, radial functions of a phi plane once per
// column. Per sample nothing is allocated.
//
// One z convention for every kind, the one the parameter screen states: the
// structure reaches from z = 0 back to z = -c, the cross-section (x-y)
// plane lies at z = -|ZINCM|, and a plane that holds z plots -z along its
// axis (rightwards on the y-z cut, upwards on the x-z cut and the phi
// plane), so a sample's vertical or horizontal z component is the one along
// -z.
//
// Divisors: the peaks of |E| and |H| over the structure and a period
// (fields.cpp), so that 0 dB means the same on every plane and at every
// instant. Samples inside the disc around a re-entrant edge, where the field
// is singular, would exceed the peak: they are held at magnitude 1.
#include "model/sampling.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/fields.h"
#include "model/geometries.h"
#include "model/hooks.h"
#include "model/problem.h"
#include "records/loop.h"

namespace {

void hold_at_peak(float& u, float& v, float& n);

// Stores sample (i, j), the in-plane pair and the normal component (along
// h x v) of E and H, divided by the divisors MAXDE and MAXDH, held at the
// peak (NORMALIZE's work, done as the sample is stored).
void store_normalised(int i, int j, double ex, double ey, double en, double hx, double hy,
                      double hn) {
    float u = static_cast<float>(ex / MAXDE), v = static_cast<float>(ey / MAXDE),
          n = static_cast<float>(en / MAXDE);
    hold_at_peak(u, v, n);
    EX.raw(i, j) = u;
    EY.raw(i, j) = v;
    EN.raw(i, j) = n;
    u = static_cast<float>(hx / MAXDH);
    v = static_cast<float>(hy / MAXDH);
    n = static_cast<float>(hn / MAXDH);
    hold_at_peak(u, v, n);
    HX.raw(i, j) = u;
    HY.raw(i, j) = v;
    HN.raw(i, j) = n;
}

// hold_at_peak without a branch, for loops the compiler vectorises.
inline void hold_branchless(float& u, float& v, float& n) {
    const float m2 = u * u + v * v + n * n;
    const float s = m2 > 1.0f ? 1.0f / std::sqrt(m2) : 1.0f;
    u *= s;
    v *= s;
    n *= s;
}

// cos and sin of half the angle phi in (0, 2 pi) from cos phi and sin phi:
// sin(phi / 2) > 0, and cos(phi / 2) has the sign of sin phi. The larger of
// the two comes from its square root, the other from sin phi = 2 sin cos,
// so neither loses digits to a difference.
void half_angle(double c, double s, double& ch, double& sh) {
    if (c >= 0.0) {
        ch = std::sqrt(0.5 * (1.0 + c));
        if (s < 0.0) ch = -ch;
        sh = s / (2.0 * ch);
    } else {
        sh = std::sqrt(0.5 * (1.0 - c));
        ch = s / (2.0 * sh);
    }
}

// cos(n t) and sin(n t) from cos t and sin t by n rotations.
void rotate(double c, double s, int n, double& cn, double& sn) {
    cn = 1.0;
    sn = 0.0;
    for (int k = 0; k < n; ++k) {
        const double t = cn * c - sn * s;
        sn = sn * c + cn * s;
        cn = t;
    }
}

int16_t nearest(float v) {
    return static_cast<int16_t>(std::lround(v));
}

// Planes with two independent sides: the longer gets NDIM samples.
GRIDSHAPE two_sided(float lh, float lv) {
    GRIDSHAPE g;
    const int16_t nd = std::max<int16_t>(NDIM, 2);
    g.nx = nd;
    g.ny = nd;
    if (lv <= lh)
        g.ny = nearest(lv * g.nx / lh);
    else
        g.nx = nearest(lh * g.ny / lv);
    g.nx = std::max<int16_t>(g.nx, 2);
    g.ny = std::max<int16_t>(g.ny, 2);
    g.dx = lh / static_cast<float>(g.nx - 1);
    g.dy = lv / static_cast<float>(g.ny - 1);
    return g;
}

// Circular cross-sections: an even count, half the rows for a half disc;
// the grid starts at -R on the sides that the sector reaches.
GRIDSHAPE cross_section(float rout) {
    GRIDSHAPE g;
    const int16_t nd = std::max<int16_t>(NDIM, 2);
    g.nx = static_cast<int16_t>(2 * (nd / 2));
    g.ny = g.nx;
    if (SPHI0D > 90.0f && SPHI0D <= 180.0f) g.ny = static_cast<int16_t>(g.nx / 2);
    g.ny = std::max<int16_t>(g.ny, 2);
    g.dx = AX / static_cast<float>(g.nx - 1);
    g.dy = g.dx;
    g.xin = SPHI0D > 90.0f ? -rout : 0.0f;
    g.yin = SPHI0D > 180.0f ? -rout : 0.0f;
    return g;
}

void setsize(const GRIDSHAPE& g) {
    NX = g.nx;
    NY = g.ny;
    DX = g.dx;
    DY = g.dy;
}

void begin(const MODECONST& mc) {
    DIVISORS(mc);
}

// Cross-section or phi plane of a circular family.
void circular(bool cored) {
    MODECONST mc;
    SETUPMODE(mc);
    const float a = ACM / 100.0f, b = BCM / 100.0f, c = CCM / 100.0f;
    const float rout = cored ? b : a;
    const float phi0 = SPHI0D * DTR;
    const GEOMETRY& g = CURRENTGEOMETRY();
    const bool sector = g.USESP();  // a wall or the baffle in the azimuth
    AXBY();
    begin(mc);
    if (CUT1 == 2) {
        ZIN = -std::fabs(ZINCM) / 100.0f;
        const GRIDSHAPE g = cross_section(rout);
        setsize(g);
        SETUPPAINT();
        STARTBAR();
        const float x0 = g.xin;
        const float y0 = g.yin;
        const double arg = mc.cavity ? mc.kz * ZIN : mc.theta - mc.kz * ZIN;
        const double zc = std::cos(arg), zs = std::sin(arg);
        // The angular factors come from the direction cosines x / r, y / r:
        // for an integer order (or a half-integer one, from the half angle)
        // cos and sin of nu phi by repeated rotation; only a sector whose
        // order is neither takes the angle and its cosine and sine.
        const long twice = std::lround(2.0 * mc.nu);
        const bool rotations = static_cast<double>(twice) == 2.0 * mc.nu && twice <= 64;
        const int steps = static_cast<int>(twice % 2 != 0 ? twice : twice / 2);
        static RADIALTABLE radial;  // storage kept from one computation to the next
        radial.RESERVE(NX * NY);
        for (int j = 1; j <= NY; ++j) {
            float y = y0 + static_cast<float>(j) * DY;
            if (y == 0.0f) y = DY / 100.0f;
            for (int i = 1; i <= NX; ++i) {
                float x = x0 + static_cast<float>(i) * DX;
                if (x == 0.0f) x = DX / 100.0f;
                const float r = std::sqrt(x * x + y * y);
                bool out;
                if (cored)
                    out = r <= a || r >= b;
                else
                    out = r > a;
                float phi = 0.0f;
                if (sector && !out) {
                    phi = AATN(y, x);
                    out = phi >= phi0 || phi == 0.0f;
                }
                if (out) {
                    PAINTQUAD.raw(i, j) = 0;  // the fields are 0 from SETUPPAINT
                    continue;
                }
                const double xd = x, yd = y, rd = std::sqrt(xd * xd + yd * yd);
                const double cp = xd / rd, sp = yd / rd;
                double cnu, snu;
                if (rotations) {
                    double c1 = cp, s1 = sp;
                    if (twice % 2 != 0) half_angle(cp, sp, c1, s1);
                    rotate(c1, s1, steps, cnu, snu);
                } else {
                    const double nphi = mc.nu * phi;
                    cnu = std::cos(nphi);
                    snu = std::sin(nphi);
                }
                double R1, R2, e[3], h[3];
                radial.LOOKUP(mc, r, R1, R2);
                CIRCCOMBINE(mc, r, R1, R2, cnu, snu, zc, zs, e, h);
                // x cross y = +z
                store_normalised(i, j, cp * e[0] - sp * e[1], sp * e[0] + cp * e[1], e[2],
                                 cp * h[0] - sp * h[1], sp * h[0] + cp * h[1], h[2]);
            }
            STEPBAR();
        }
        XIN = x0;
        YIN = y0;
    } else {
        // Phi plane: r horizontal, -z vertical (the structure reaches from
        // z = 0 back to z = -c, as for the rectangular kind, and the plot's
        // vertical axis runs along -z). A plane outside the sector
        // (or on the baffle) carries no field. The cored kinds test
        // phi >= phi0 for the full circle too: the coaxial plane at 360
        // degrees lies outside, as the cored baffle's does.
        const float phi = PHIPLANED * DTR;
        setsize(two_sided(AX, BY));
        SETUPPAINT();
        STARTBAR();
        const bool no_plane = (sector || cored) && (phi >= phi0 || (g.BAFFLED && phi == 0.0f));
        const double nphi = mc.nu * phi;
        const double cnu = std::cos(nphi), snu = std::sin(nphi);
        std::vector<double> r1(NX + 1), r2(NX + 1);
        std::vector<char> inside(NX + 1);
        for (int i = 1; i <= NX; ++i) {
            float r = static_cast<float>(i) * DX;
            if (r == 0.0f) r = DX / 100.0f;
            inside[i] = !no_plane && (cored ? (r > a && r < b) : (r < a));
            if (inside[i]) RADIAL(mc, r, r1[i], r2[i]);
        }
        for (int j = 1; j <= NY; ++j) {
            const float depth = static_cast<float>(j) * DY;  // -z
            const double z = -static_cast<double>(depth);
            const double arg = mc.cavity ? mc.kz * z : mc.theta - mc.kz * z;
            const double zc = std::cos(arg), zs = std::sin(arg);
            for (int i = 1; i <= NX; ++i) {
                if (!inside[i] || depth > c) {
                    ZEROXY(i, j);
                    continue;
                }
                const float r = static_cast<float>(i) * DX;
                double e[3], h[3];
                CIRCCOMBINE(mc, r, r1[i], r2[i], cnu, snu, zc, zs, e, h);
                store_normalised(i, j, e[0], -e[2], e[1], h[0], -h[2],
                                 h[1]);  // r cross (-z) = +phi
            }
            STEPBAR();
        }
        XIN = 0.0f;
        YIN = 0.0f;
    }
    CLEARBAR();  // normalised as stored
}

}  // namespace

void AXBY() {
    const float a = ACM / 100.0f, b = BCM / 100.0f, c = CCM / 100.0f;
    XCEN = 0.0f;
    YCEN = 0.0f;
    const GEOMETRY& g = CURRENTGEOMETRY();
    if (g.SHAPE == GSHAPE::NONE) return;
    if (g.RECTANGULAR()) {
        if (CUT1 == 2) {
            AX = a;
            BY = b;
        } else if (CUT2 == 2) {
            AX = c;
            BY = b;
        } else {
            AX = a;
            BY = c;
        }
        return;
    }
    const float r = g.CORED ? b : a;  // the outer wall
    if (CUT1 != 2) {
        AX = r;
        BY = c;
    } else if (!g.SECTORAL() || SPHI0D > 180.0f) {
        AX = 2 * r;
        BY = 2 * r;
    } else if (SPHI0D <= 90.0f) {
        AX = r;
        BY = r;
    } else {
        AX = 2 * r;
        BY = r;
    }
}

GRIDSHAPE PLANEGRID() {
    AXBY();
    const GEOMETRY& g = CURRENTGEOMETRY();
    if (g.OFFERED && !g.RECTANGULAR() && CUT1 == 2)
        return cross_section((g.CORED ? BCM : ACM) / 100.0f);
    return two_sided(AX, BY);
}

void SETUPPAINT() {
    PAINTQUAD.REDIM(NX, NY);
    EX.REDIM(NX, NY);
    EY.REDIM(NX, NY);
    HX.REDIM(NX, NY);
    HY.REDIM(NX, NY);
    EN.REDIM(NX, NY);
    HN.REDIM(NX, NY);
    for (int i = 1; i <= NX; ++i) {
        int16_t* column = &PAINTQUAD.raw(i, 0);
        std::fill(column + 1, column + NY + 1, int16_t{-1});
    }
}

void ZEROXY(int i, int j) {
    PAINTQUAD(i, j) = 0;
    EX(i, j) = 0.0f;
    EY(i, j) = 0.0f;
    HX(i, j) = 0.0f;
    HY(i, j) = 0.0f;
    EN(i, j) = 0.0f;
    HN(i, j) = 0.0f;
}

void POLARTOXY(int i, int j, float hphi, float hr, float ephi, float er, float phi) {
    const float c = std::cos(phi), s = std::sin(phi);
    EX(i, j) = c * er - s * ephi;
    EY(i, j) = s * er + c * ephi;
    HX(i, j) = c * hr - s * hphi;
    HY(i, j) = s * hr + c * hphi;
}

namespace {

void hold_at_peak(float& u, float& v, float& n) {
    const float m2 = u * u + v * v + n * n;
    if (m2 > 1.0f) {
        const float s = 1.0f / std::sqrt(m2);
        u *= s;
        v *= s;
        n *= s;
    }
}

}  // namespace

void NORMALIZE() {
    const int nx = std::min({static_cast<int>(NX), EX.UBOUND1(), EY.UBOUND1(), EN.UBOUND1(),
                             HX.UBOUND1(), HY.UBOUND1(), HN.UBOUND1()});
    const int ny = std::min({static_cast<int>(NY), EX.UBOUND2(), EY.UBOUND2(), EN.UBOUND2(),
                             HX.UBOUND2(), HY.UBOUND2(), HN.UBOUND2()});
    const float de = MAXDE, dh = MAXDH;  // local: the grids cannot alias them
    for (int i = 1; i <= nx; ++i)
        for (int j = 1; j <= ny; ++j) {
            EX.raw(i, j) /= de;
            EY.raw(i, j) /= de;
            HX.raw(i, j) /= dh;
            HY.raw(i, j) /= dh;
            EN.raw(i, j) /= de;
            HN.raw(i, j) /= dh;
            // Beyond the peak only next to a singular edge (and by the last
            // bit of rounding): shown at the peak.
            hold_at_peak(EX.raw(i, j), EY.raw(i, j), EN.raw(i, j));
            hold_at_peak(HX.raw(i, j), HY.raw(i, j), HN.raw(i, j));
        }
}

float AATN(float y, float x) {
    PI = 4.0f * std::atan(1.0f);
    if (x == 0.0f) {
        if (y > 0.0f) return PI / 2.0f;
        if (y < 0.0f) return -PI / 2.0f;
        return 0.0f;
    }
    float t = std::atan(y / x);
    if (x < 0.0f)
        t += PI;
    else if (y < 0.0f)
        t += 2.0f * PI;
    if (t < 0.0f) t += 2.0f * PI;
    return t;
}

int16_t GEFL() {
    EFIELD = -1;
    HFIELD = 0;
    return 0;
}

int16_t GHFL() {
    HFIELD = -1;
    EFIELD = 0;
    return 0;
}

namespace {

// One component of the rectangular family as a coefficient times one
// trigonometric factor per coordinate: which of cos (0) and sin (1) it
// carries in x, y and the z argument. Each component is such a product, so
// evaluating the combine at the vertices of the factors (one of cos and sin
// 1, the other 0) finds its coefficient at the one vertex where it is not 0.
struct SEPARABLE {
    double coef = 0.0;
    int f[3] = {0, 0, 0};
};

void separate(const MODECONST& mc, SEPARABLE comp[6]) {
    for (int q = 0; q < 6; ++q) comp[q] = SEPARABLE{};
    for (int v = 0; v < 8; ++v) {
        const int fx = v & 1, fy = (v >> 1) & 1, fz = (v >> 2) & 1;
        double e[3], h[3];
        RECTCOMBINE(mc, 1.0 - fx, fx, 1.0 - fy, fy, 1.0 - fz, fz, e, h);
        for (int q = 0; q < 6; ++q) {
            const double x = q < 3 ? e[q] : h[q - 3];
            if (x != 0.0) comp[q] = SEPARABLE{x, {fx, fy, fz}};
        }
    }
}

}  // namespace

// The rectangular kinds. Every stored component is a coefficient times a
// factor of the column's coordinate and one of the row's (the plane's fixed
// coordinate goes into the coefficient, with the divisor): the factors are
// tabulated once per column and once per row, so a sample costs one
// multiplication per component.
void RWG() {
    MODECONST mc;
    SETUPMODE(mc);
    const float a = ACM / 100.0f, b = BCM / 100.0f, c = CCM / 100.0f;
    AXBY();
    begin(mc);
    setsize(two_sided(AX, BY));
    SETUPPAINT();
    STARTBAR();
    // Axis 0 is x, 1 is y, 2 is z; the factor of axis 2 is that of the z
    // argument, theta - k_z z for a guide and k_z z for a cavity.
    auto factors = [&](int axis, double t, double cs[2]) {
        const double arg = axis == 0   ? mc.betax * t
                           : axis == 1 ? mc.betay * t
                                       : (mc.cavity ? mc.kz * t : mc.theta - mc.kz * t);
        cs[0] = std::cos(arg);
        cs[1] = std::sin(arg);
    };
    int haxis, vaxis, waxis;  // column, row and fixed axes
    // The components stored in EX, EY, HX, HY, EN, HN (0..2 E, 3..5 H) and
    // their signs: the normal ones along h x v of the plot's axes, x cross y
    // = +z (E_z and H_z of the family are along -z), (-z) cross y = +x,
    // x cross (-z) = +y.
    int stored[6];
    double sign[6] = {1, 1, 1, 1, 1, 1};
    float w;
    if (CUT1 == 2) {
        ZIN = -std::fabs(ZINCM) / 100.0f;
        haxis = 0, vaxis = 1, waxis = 2, w = ZIN;
        stored[0] = 0, stored[1] = 1, stored[2] = 3, stored[3] = 4, stored[4] = 2, stored[5] = 5;
        sign[4] = sign[5] = -1;
    } else if (CUT2 == 2) {
        XIN = XINCM / 100.0f;
        haxis = 2, vaxis = 1, waxis = 0, w = XIN;
        stored[0] = 2, stored[1] = 1, stored[2] = 5, stored[3] = 4, stored[4] = 0, stored[5] = 3;
    } else {
        YIN = YINCM / 100.0f;
        haxis = 0, vaxis = 2, waxis = 1, w = YIN;
        stored[0] = 0, stored[1] = 2, stored[2] = 3, stored[3] = 5, stored[4] = 1, stored[5] = 4;
    }
    // Positions along an axis: x = i DX, y = j DY; z runs to -c, z = -i DX
    // along the columns of the y-z cut and z = -j DY along the rows of the x-z cut.
    auto position = [&](int axis, int k, float step) {
        const float t = static_cast<float>(k) * step;
        return axis == 2 ? -t : t;
    };
    auto inside = [&](int axis, float t) { return axis == 0 ? t < a : axis == 1 ? t < b : t > -c; };
    SEPARABLE comp[6];
    separate(mc, comp);
    constexpr int nq = 6;
    const bool electric[nq] = {true, true, false, false, true, false};
    double k[nq];
    std::vector<double> col(nq * static_cast<std::size_t>(NX + 1));
    std::vector<char> colin(NX + 1);
    double cs[2];
    factors(waxis, w, cs);
    for (int q = 0; q < nq; ++q) {
        const SEPARABLE& s = comp[stored[q]];
        k[q] = sign[q] * s.coef * cs[s.f[waxis]] / (electric[q] ? MAXDE : MAXDH);
    }
    for (int i = 1; i <= NX; ++i) {
        const float t = position(haxis, i, DX);
        colin[i] = inside(haxis, t);
        factors(haxis, t, cs);
        for (int q = 0; q < nq; ++q) col[nq * i + q] = cs[comp[stored[q]].f[haxis]];
    }
    // The rows' factors, one progress step per row; then the grids are
    // filled a column at a time, along their storage.
    // The inside rows are the first ones, up to the far side.
    std::vector<double> row(nq * static_cast<std::size_t>(NY + 1));
    int rows = 0;
    for (int j = 1; j <= NY; ++j) {
        const float t = position(vaxis, j, DY);
        if (inside(vaxis, t) && rows == j - 1) rows = j;
        factors(vaxis, t, cs);
        for (int q = 0; q < nq; ++q) row[nq * j + q] = k[q] * cs[comp[stored[q]].f[vaxis]];
        STEPBAR();
    }
    std::vector<float> rowf(row.begin(), row.end());
    for (int i = 1; i <= NX; ++i) {
        int16_t* pq = &PAINTQUAD.raw(i, 0);
        if (!colin[i]) {
            for (int j = 1; j <= NY; ++j) pq[j] = 0;  // the fields are 0
            continue;
        }
        float* ex = &EX.raw(i, 0);
        float* ey = &EY.raw(i, 0);
        float* hx = &HX.raw(i, 0);
        float* hy = &HY.raw(i, 0);
        float* en = &EN.raw(i, 0);
        float* hn = &HN.raw(i, 0);
        // In 32 bits, as stored: the product of two rounded factors is
        // within 2E-7 of the field's peak.
        const double* cd = &col[nq * static_cast<std::size_t>(i)];
        const float c0 = static_cast<float>(cd[0]), c1 = static_cast<float>(cd[1]),
                    c2 = static_cast<float>(cd[2]), c3 = static_cast<float>(cd[3]),
                    c4 = static_cast<float>(cd[4]), c5 = static_cast<float>(cd[5]);
        for (int j = rows + 1; j <= NY; ++j) pq[j] = 0;
        for (int j = 1; j <= rows; ++j) {
            const float* rf = &rowf[nq * static_cast<std::size_t>(j)];
            float u = rf[0] * c0, v = rf[1] * c1, n = rf[4] * c4;
            hold_branchless(u, v, n);
            ex[j] = u;
            ey[j] = v;
            en[j] = n;
            u = rf[2] * c2;
            v = rf[3] * c3;
            n = rf[5] * c5;
            hold_branchless(u, v, n);
            hx[j] = u;
            hy[j] = v;
            hn[j] = n;
        }
    }
    XIN = 0.0f;
    YIN = 0.0f;
    CLEARBAR();  // normalised as stored
}

void SWG() {
    circular(false);
}

void XWG() {
    circular(true);
}
