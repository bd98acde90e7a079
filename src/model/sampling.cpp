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
//
// Space and time apart. Every stored component of a sample is a spatial
// factor times one factor of the instant: in a guide cos or sin of
// (theta - k_z z), transverse components the cosine, longitudinal ones the
// sine; in a cavity the electric field carries cos theta (TE) or sin theta
// (TM, TEM), the magnetic field the other. On a plane of fixed z that factor
// is one number per component for the whole plane; where z runs along the
// rows or the columns it is one number per row or column. So a sampler run
// is a spatial pass, which keeps per sample (or, on the separable planes,
// per row and column) the factors at a unit instant, and a combine, which
// multiplies them by the instant's factors, stores the products and holds
// the samples beyond the peak. A later run whose parameter record differs
// only in OMEGAT (an animation frame, the frames of a GIF, a typed omega t)
// takes the combine alone (COMBINEINSTANT).
#include "model/sampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/fields.h"
#include "model/geometries.h"
#include "model/hooks.h"
#include "model/problem.h"
#include "records/loop.h"

namespace {

void hold_at_peak(float& u, float& v, float& n);

// ---- What the kept factors were computed from ------------------------------

// The fields of the parameter record that the samplers write, and the
// instant: every other field is an input of the spatial pass (the geometry,
// the mode and its root, the dimensions and planes, the divisions, the
// frequency and what follows from it, the filling and the walls). Any new
// field of the record is an input until it is named here.
constexpr std::string_view kWrittenFields[] = {"OMEGAT", "XIN",  "YIN",   "ZIN",   "NX",
                                               "NY",     "DX",   "DY",    "AX",    "BY",
                                               "XCEN",   "YCEN", "MAXDE", "MAXDH", "WUEPS"};

constexpr bool written(std::string_view name) {
    for (const std::string_view w : kWrittenFields)
        if (w == name) return true;
    return false;
}

// Equal in every bit (a float -0 is not 0, a NaN is itself): the spatial
// pass then computes the same factors, whatever the values.
template <class T>
bool samebits(const T& a, const T& b) {
    if constexpr (std::is_arithmetic_v<T>)
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    else
        return a == b;
}

// A copy of the input fields of the parameter record.
struct RECORDKEY {
#define SAMPLING_KEY_FIELD(type, name, ...) type name{};
#define SAMPLING_KEY_ARRAY(type, name, size, ...) type name[size]{};
    PARAMS_RECORD(SAMPLING_KEY_FIELD, SAMPLING_KEY_ARRAY)
#undef SAMPLING_KEY_FIELD
#undef SAMPLING_KEY_ARRAY

    void TAKE() {
#define SAMPLING_TAKE_FIELD(type, name, ...) \
    if constexpr (!written(#name)) name = ::name;
#define SAMPLING_TAKE_ARRAY(type, name, size, ...) \
    if constexpr (!written(#name)) std::copy(std::begin(::name), std::end(::name), name);
        PARAMS_RECORD(SAMPLING_TAKE_FIELD, SAMPLING_TAKE_ARRAY)
#undef SAMPLING_TAKE_FIELD
#undef SAMPLING_TAKE_ARRAY
    }
    // The record holds the same inputs now.
    bool SAME() const {
#define SAMPLING_SAME_FIELD(type, name, ...) \
    if constexpr (!written(#name))           \
        if (!samebits(name, ::name)) return false;
#define SAMPLING_SAME_ARRAY(type, name, size, ...) \
    if constexpr (!written(#name))                 \
        for (size_t k = 0; k < (size); ++k)        \
            if (!samebits(name[k], ::name[k])) return false;
        PARAMS_RECORD(SAMPLING_SAME_FIELD, SAMPLING_SAME_ARRAY)
#undef SAMPLING_SAME_FIELD
#undef SAMPLING_SAME_ARRAY
        return true;
    }
};

// ---- The factors of the last sampler run -----------------------------------

enum class PLANE { NONE, RECT, CROSS, PHI };

// Inside rows j0..j1 of column i.
struct RUN {
    int i, j0, j1;
};

struct KEPT {
    bool valid = false;
    RECORDKEY key;
    PLANE plane = PLANE::NONE;
    MODECONST mc;  // the mode; theta, ct and st are the instant's
    // The record's fields as the sampler left them.
    int16_t nx = 0, ny = 0;
    float dx = 0, dy = 0, xin = 0, yin = 0, zin = 0, ax = 0, by = 0, xcen = 0, ycen = 0;
    float maxde = 1, maxdh = 1, wueps = 0;
    std::vector<RUN> runs;  // in column order, rows upwards
    // Per column whether E and H may reach the peak at some instant (the
    // combine then tests each sample of it).
    std::vector<char> echeck, hcheck;

    // Rectangular planes. Axis 0 is x, 1 is y, 2 is z (the z argument);
    // the cosine and sine of each column's and row's argument, and of the
    // fixed coordinate's; where z runs along the columns or rows of a guide,
    // the cosine and sine of k_z z, from which the instant's argument
    // theta - k_z z is taken.
    int haxis = 0, vaxis = 0, waxis = 0;
    float w = 0;
    int stored[6] = {};
    double sign[6] = {};
    std::vector<double> hcs[2], vcs[2];    // cos, sin of each column's and row's argument
    std::vector<double> hnow[2], vnow[2];  // the moving axis's at the instant
    double wcs[2] = {1, 0};

    // Circular cross-section: per sample the six stored components at a
    // unit instant, divided by the divisors (grid layout, column by column).
    std::vector<double> sx[6];

    // Phi plane: per column the six components at a unit z factor and
    // instant (EX E_r, EY -E_z, EN E_phi, then H), divided by the divisors;
    // per row cos, sin of k_z z.
    std::vector<double> col[6];
    std::vector<double> zcs;

    // The instant's tables: the rectangular planes' column and row factors
    // (rowp points at rowf), the phi plane's row factors.
    std::vector<float> colf[6], rowf[6];
    const float* rowp[6] = {};
    std::vector<double> rowd[4];
};

KEPT& kept() {
    static KEPT k;  // storage kept from one computation to the next
    return k;
}

// The grids to 0..NX by 0..NY; their contents are written by the combine.
void ensure_grids() {
    auto fit = [](auto& g) {
        if (g.UBOUND1() != NX || g.UBOUND2() != NY) g.REDIM(NX, NY);
    };
    fit(PAINTQUAD);
    fit(EX);
    fit(EY);
    fit(HX);
    fit(HY);
    fit(EN);
    fit(HN);
}

// The start of a spatial pass: the factors kept are no longer those of the
// record (should the pass fail, none are), and the inputs are noted.
KEPT& begin_pass(PLANE plane) {
    KEPT& k = kept();
    k.valid = false;
    ++FIELDPASSES;
    k.key.TAKE();
    k.plane = plane;
    k.runs.clear();
    return k;
}

// The end of a spatial pass: the record's fields as the pass left them.
void end_pass(KEPT& k) {
    k.nx = NX, k.ny = NY, k.dx = DX, k.dy = DY, k.xin = XIN, k.yin = YIN, k.zin = ZIN;
    k.ax = AX, k.by = BY, k.xcen = XCEN, k.ycen = YCEN;
    k.maxde = MAXDE, k.maxdh = MAXDH, k.wueps = WUEPS;
    k.valid = true;
}

// The instant's factors of the mode.
void set_instant(MODECONST& mc) {
    mc.theta = static_cast<double>(PI) * OMEGAT;
    mc.ct = std::cos(mc.theta);
    mc.st = std::sin(mc.theta);
}

// One field's three stored components over rows j0..j1 of a column: u, v, n
// = a0 c0, a1 c1, a2 c2, the arrays along the column and the factors
// constant on it, rounded to 32 bits; samples beyond the peak are held at
// it, the three components in proportion, as NORMALIZE holds them. A column
// whose samples stay below the peak at every instant (`check` false) is not
// looked at. (The arrays are only read, so two of them may be one; the
// grids are apart from them and from each other.)
template <class T>
void field_run(const T* __restrict a0, const T* __restrict a1, const T* __restrict a2, T c0, T c1,
               T c2, float* __restrict u, float* __restrict v, float* __restrict n, int j0, int j1,
               bool check) {
    if (!check) {
        for (int j = j0; j <= j1; ++j) {
            u[j] = static_cast<float>(a0[j] * c0);
            v[j] = static_cast<float>(a1[j] * c1);
            n[j] = static_cast<float>(a2[j] * c2);
        }
        return;
    }
    int over = 0;
    for (int j = j0; j <= j1; ++j) {
        const float x = static_cast<float>(a0[j] * c0), y = static_cast<float>(a1[j] * c1),
                    z = static_cast<float>(a2[j] * c2);
        u[j] = x;
        v[j] = y;
        n[j] = z;
        over |= x * x + y * y + z * z > 1.0f;
    }
    if (over)
        for (int j = j0; j <= j1; ++j) hold_at_peak(u[j], v[j], n[j]);
}

// Whether a column whose squared magnitude is at most `bound` at every
// sample and instant (from the factors in 64 bits) needs the test against
// the peak: the products rounded to 32 bits and their squares summed stay
// within 1E-6 of it, so a bound below 1 - 1E-4 keeps every sample below 1
// (and a bound that is NaN is tested).
bool may_reach_peak(double bound) {
    return !(bound <= 1.0 - 1E-4);
}

// The pointers to column i of the six grids and of PAINTQUAD.
struct COLUMN {
    float *ex, *ey, *en, *hx, *hy, *hn;
    int16_t* pq;
    explicit COLUMN(int i)
        : ex(&EX.raw(i, 0)),
          ey(&EY.raw(i, 0)),
          en(&EN.raw(i, 0)),
          hx(&HX.raw(i, 0)),
          hy(&HY.raw(i, 0)),
          hn(&HN.raw(i, 0)),
          pq(&PAINTQUAD.raw(i, 0)) {}
    // Rows j0..j1 outside.
    void clear(int j0, int j1) const {
        if (j1 < j0) return;
        const size_t n = static_cast<size_t>(j1 - j0 + 1);
        std::fill_n(ex + j0, n, 0.0f);
        std::fill_n(ey + j0, n, 0.0f);
        std::fill_n(en + j0, n, 0.0f);
        std::fill_n(hx + j0, n, 0.0f);
        std::fill_n(hy + j0, n, 0.0f);
        std::fill_n(hn + j0, n, 0.0f);
        std::fill_n(pq + j0, n, int16_t{0});
    }
    void inside(int j0, int j1) const {
        std::fill_n(pq + j0, static_cast<size_t>(j1 - j0 + 1), int16_t{-1});
    }
};

// Walks the columns 0..NX: row 0 and the rows outside every run are
// cleared, and fill(column, i, j0, j1) writes each run.
template <class FILL>
void each_run(const KEPT& k, FILL fill) {
    size_t r = 0;
    for (int i = 0; i <= NX; ++i) {
        const COLUMN c(i);
        int next = 0;  // the first row not yet written
        for (; r < k.runs.size() && k.runs[r].i == i; ++r) {
            const RUN& run = k.runs[r];
            c.clear(next, run.j0 - 1);
            c.inside(run.j0, run.j1);
            fill(c, i, run.j0, run.j1);
            next = run.j1 + 1;
        }
        c.clear(next, NY);
    }
}

// ---- Grids of the planes ----------------------------------------------------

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

// ---- Rectangular planes ----------------------------------------------------

// One component of the rectangular family as a coefficient times one
// trigonometric factor per coordinate: which of cos (0) and sin (1) it
// carries in x, y and the z argument. Each component is such a product, so
// evaluating the combine at the vertices of the factors (one of cos and sin
// 1, the other 0) finds its coefficient at the one vertex where it is not 0.
// A cavity's coefficient holds the instant's time factor.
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

// cos and sin of the argument of axis `axis` at t: beta_x x, beta_y y, or
// the z argument, theta - k_z z for a guide and k_z z for a cavity.
void rect_factors(const MODECONST& mc, int axis, double t, double cs[2]) {
    const double arg = axis == 0   ? mc.betax * t
                       : axis == 1 ? mc.betay * t
                                   : (mc.cavity ? mc.kz * t : mc.theta - mc.kz * t);
    cs[0] = std::cos(arg);
    cs[1] = std::sin(arg);
}

// The z axis of a guide along the columns or rows: the spatial pass keeps
// cos and sin of k_z z (`moving` below), the instant's factors are those of
// theta - k_z z from them.
bool moves(const MODECONST& mc, int axis) {
    return !mc.cavity && axis == 2;
}

void moving_factors(const MODECONST& mc, double t, double cs[2]) {
    cs[0] = std::cos(mc.kz * t);
    cs[1] = std::sin(mc.kz * t);
}

// cos and sin of (theta - a) from cos a, sin a.
inline void at_instant(const MODECONST& mc, const double za[2], double cs[2]) {
    cs[0] = mc.ct * za[0] + mc.st * za[1];
    cs[1] = mc.st * za[0] - mc.ct * za[1];
}

// Every stored component is a coefficient times a factor of the column's
// coordinate and one of the row's (the plane's fixed coordinate goes into
// the coefficient, with the divisor and a cavity's time factor): the factors
// are tabulated once per column and once per row, so a sample costs one
// multiplication per component. The tables follow the instant: the
// coefficients, and a guide's z argument where z is the plane's fixed
// coordinate, its columns or its rows.
void rect_instant(KEPT& k) {
    const MODECONST& mc = k.mc;
    constexpr int nq = 6;
    const bool electric[nq] = {true, true, false, false, true, false};
    SEPARABLE comp[nq];
    separate(mc, comp);
    double cs[2] = {k.wcs[0], k.wcs[1]};
    if (!mc.cavity && k.waxis == 2) rect_factors(mc, 2, k.w, cs);
    double kq[nq];
    int fh[nq], fv[nq];
    for (int q = 0; q < nq; ++q) {
        const SEPARABLE& s = comp[k.stored[q]];
        kq[q] = k.sign[q] * s.coef * cs[s.f[k.waxis]] / (electric[q] ? MAXDE : MAXDH);
        fh[q] = s.f[k.haxis];
        fv[q] = s.f[k.vaxis];
    }
    // In 32 bits, as stored: the product of two rounded factors is within
    // 2E-7 of the field's peak.
    // An axis's cosines and sines at the instant: those kept, or, where the
    // axis moves, those of theta - k_z z taken from them.
    auto now = [&](int axis, std::vector<double>* kept, std::vector<double>* scratch,
                   const double* out[2]) {
        out[0] = kept[0].data();
        out[1] = kept[1].data();
        if (!moves(mc, axis)) return;
        const double *c = out[0], *s = out[1];
        double *cn = scratch[0].data(), *sn = scratch[1].data();
        const double ct = mc.ct, st = mc.st;
        for (size_t n = 0; n < kept[0].size(); ++n) {
            cn[n] = ct * c[n] + st * s[n];
            sn[n] = st * c[n] - ct * s[n];
        }
        out[0] = cn;
        out[1] = sn;
    };
    const double *h[2], *v[2];
    now(k.haxis, k.hcs, k.hnow, h);
    now(k.vaxis, k.vcs, k.vnow, v);
    for (int q = 0; q < nq; ++q) {
        const double* from = h[fh[q]];
        float* to = k.colf[q].data();
        for (int i = 1; i <= NX; ++i) to[i] = static_cast<float>(from[i]);
    }
    for (int q = 0; q < nq; ++q) {
        const double* from = v[fv[q]];
        const double kk = kq[q];
        float* to = k.rowf[q].data();
        for (int j = 1; j <= NY; ++j) to[j] = static_cast<float>(kk * from[j]);
    }
    const float* const* r = k.rowp;
    each_run(k, [&](const COLUMN& c, int i, int j0, int j1) {
        field_run<float>(r[0], r[1], r[4], k.colf[0][i], k.colf[1][i], k.colf[4][i], c.ex, c.ey,
                         c.en, j0, j1, true);
        field_run<float>(r[2], r[3], r[5], k.colf[2][i], k.colf[3][i], k.colf[5][i], c.hx, c.hy,
                         c.hn, j0, j1, true);
    });
}

// ---- Circular planes -------------------------------------------------------

// The instant's factors of the electric and magnetic fields of a cavity:
// cos theta for E of a TE mode and H of a TM or TEM mode, sin theta for the
// others.
double cavity_time(const MODECONST& mc, bool electric) {
    return (electric != mc.te) ? mc.st : mc.ct;
}

// Cross-section: per sample the stored components at a unit instant, times
// the plane's factors of the instant, one for the in-plane and one for the
// normal components of each field.
void cross_instant(KEPT& k) {
    const MODECONST& mc = k.mc;
    double ein, enl, hin, hnl;
    if (!mc.cavity) {
        const double arg = mc.theta - mc.kz * ZIN;
        ein = hin = std::cos(arg);
        enl = hnl = std::sin(arg);
    } else {
        ein = enl = cavity_time(mc, true);
        hin = hnl = cavity_time(mc, false);
    }
    const size_t stride = static_cast<size_t>(NY) + 1;
    each_run(k, [&](const COLUMN& c, int i, int j0, int j1) {
        const size_t at = static_cast<size_t>(i) * stride;
        field_run<double>(&k.sx[0][at], &k.sx[1][at], &k.sx[2][at], ein, ein, enl, c.ex, c.ey, c.en,
                          j0, j1, k.echeck[i]);
        field_run<double>(&k.sx[3][at], &k.sx[4][at], &k.sx[5][at], hin, hin, hnl, c.hx, c.hy, c.hn,
                          j0, j1, k.hcheck[i]);
    });
}

// Phi plane: per column the components at a unit z factor and instant,
// times per row the factors of the transverse (r, phi) and the longitudinal
// components of each field: in a guide cos and sin of (theta - k_z z); in a
// cavity sin k_z z for transverse E and longitudinal H, cos k_z z for the
// others, times the field's time factor.
void phi_instant(KEPT& k) {
    const MODECONST& mc = k.mc;
    double* et = k.rowd[0].data();
    double* el = k.rowd[1].data();
    double* ht = k.rowd[2].data();
    double* hl = k.rowd[3].data();
    const double te = cavity_time(mc, true), th = cavity_time(mc, false);
    for (int j = 1; j <= NY; ++j) {
        const double* za = &k.zcs[2 * static_cast<size_t>(j)];
        if (!mc.cavity) {
            double cs[2];
            at_instant(mc, za, cs);
            et[j] = ht[j] = cs[0];
            el[j] = hl[j] = cs[1];
        } else {
            et[j] = za[1] * te;
            el[j] = za[0] * te;
            ht[j] = za[0] * th;
            hl[j] = za[1] * th;
        }
    }
    each_run(k, [&](const COLUMN& c, int i, int j0, int j1) {
        field_run<double>(et, el, et, k.col[0][i], k.col[1][i], k.col[2][i], c.ex, c.ey, c.en, j0,
                          j1, k.echeck[i]);
        field_run<double>(ht, hl, ht, k.col[3][i], k.col[4][i], k.col[5][i], c.hx, c.hy, c.hn, j0,
                          j1, k.hcheck[i]);
    });
}

// The grids for the instant OMEGAT from the kept factors.
void combine(KEPT& k) {
    set_instant(k.mc);
    switch (k.plane) {
        case PLANE::RECT:
            rect_instant(k);
            break;
        case PLANE::CROSS:
            cross_instant(k);
            break;
        case PLANE::PHI:
            phi_instant(k);
            break;
        case PLANE::NONE:
            break;
    }
}

// The runs of the inside samples of a grid of flags (column by column).
void runs_of(KEPT& k, const std::vector<char>& in) {
    const size_t stride = static_cast<size_t>(NY) + 1;
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j) {
            if (!in[static_cast<size_t>(i) * stride + static_cast<size_t>(j)]) continue;
            int j1 = j;
            while (j1 < NY && in[static_cast<size_t>(i) * stride + static_cast<size_t>(j1) + 1])
                ++j1;
            k.runs.push_back(RUN{i, j, j1});
            j = j1;
        }
}

// Cross-section or phi plane of a circular family: the spatial pass.
void circular(bool cored) {
    KEPT& k = begin_pass(CUT1 == 2 ? PLANE::CROSS : PLANE::PHI);
    MODECONST& mc = k.mc;
    SETUPMODE(mc);
    const float a = ACM / 100.0f, b = BCM / 100.0f, c = CCM / 100.0f;
    const float rout = cored ? b : a;
    const float phi0 = SPHI0D * DTR;
    const GEOMETRY& g = CURRENTGEOMETRY();
    const bool sector = g.USESP();  // a wall or the baffle in the azimuth
    AXBY();
    DIVISORS(mc);
    // The components at a unit instant (a cavity's time factors 1).
    MODECONST unit = mc;
    unit.ct = 1.0;
    unit.st = 1.0;
    const double de = MAXDE, dh = MAXDH;
    if (CUT1 == 2) {
        ZIN = -std::fabs(ZINCM) / 100.0f;
        const GRIDSHAPE g = cross_section(rout);
        setsize(g);
        ensure_grids();
        STARTBAR();
        const float x0 = g.xin;
        const float y0 = g.yin;
        // A guide's z factors are the instant's; a cavity's are the plane's.
        const double zc = mc.cavity ? std::cos(mc.kz * ZIN) : 1.0;
        const double zs = mc.cavity ? std::sin(mc.kz * ZIN) : 1.0;
        // The angular factors come from the direction cosines x / r, y / r:
        // for an integer order (or a half-integer one, from the half angle)
        // cos and sin of nu phi by repeated rotation; only a sector whose
        // order is neither takes the angle and its cosine and sine.
        const long twice = std::lround(2.0 * mc.nu);
        const bool rotations = static_cast<double>(twice) == 2.0 * mc.nu && twice <= 64;
        const int steps = static_cast<int>(twice % 2 != 0 ? twice : twice / 2);
        static RADIALTABLE radial;  // storage kept from one computation to the next
        radial.RESERVE(NX * NY);
        const size_t stride = static_cast<size_t>(NY) + 1;
        const size_t cells = (static_cast<size_t>(NX) + 1) * stride;
        for (auto& s : k.sx) s.assign(cells, 0.0);
        std::vector<char> in(cells, 0);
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
                if (out) continue;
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
                CIRCCOMBINE(unit, r, R1, R2, cnu, snu, zc, zs, e, h);
                // x cross y = +z
                const size_t at = static_cast<size_t>(i) * stride + static_cast<size_t>(j);
                in[at] = 1;
                k.sx[0][at] = (cp * e[0] - sp * e[1]) / de;
                k.sx[1][at] = (sp * e[0] + cp * e[1]) / de;
                k.sx[2][at] = e[2] / de;
                k.sx[3][at] = (cp * h[0] - sp * h[1]) / dh;
                k.sx[4][at] = (sp * h[0] + cp * h[1]) / dh;
                k.sx[5][at] = h[2] / dh;
            }
            STEPBAR();
        }
        runs_of(k, in);
        // The largest squared magnitude of each column over its samples and
        // every instant: a guide's in-plane components follow
        // cos(theta - k_z z), the normal ones the sine, so |E|^2 is at most
        // the larger of the two parts; a cavity's all follow one time factor.
        k.echeck.assign(static_cast<size_t>(NX) + 1, 0);
        k.hcheck.assign(static_cast<size_t>(NX) + 1, 0);
        for (int i = 1; i <= NX; ++i) {
            double be = 0.0, bh = 0.0;
            for (int j = 1; j <= NY; ++j) {
                const size_t at = static_cast<size_t>(i) * stride + static_cast<size_t>(j);
                auto bound = [&](const std::vector<double>* x) {
                    const double in = x[0][at] * x[0][at] + x[1][at] * x[1][at],
                                 n = x[2][at] * x[2][at];
                    return mc.cavity ? in + n : std::max(in, n);
                };
                // NaN stays NaN, so that the column is tested.
                const double e = bound(k.sx), h = bound(k.sx + 3);
                be = (e > be || std::isnan(e)) ? e : be;
                bh = (h > bh || std::isnan(h)) ? h : bh;
            }
            k.echeck[i] = may_reach_peak(be);
            k.hcheck[i] = may_reach_peak(bh);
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
        ensure_grids();
        STARTBAR();
        const bool no_plane = (sector || cored) && (phi >= phi0 || (g.BAFFLED && phi == 0.0f));
        const double nphi = mc.nu * phi;
        const double cnu = std::cos(nphi), snu = std::sin(nphi);
        for (auto& v : k.col) v.assign(static_cast<size_t>(NX) + 1, 0.0);
        std::vector<char> inside(static_cast<size_t>(NX) + 1, 0);
        for (int i = 1; i <= NX; ++i) {
            float r = static_cast<float>(i) * DX;
            if (r == 0.0f) r = DX / 100.0f;
            inside[i] = !no_plane && (cored ? (r > a && r < b) : (r < a));
            if (!inside[i]) continue;
            double R1, R2, e[3], h[3];
            RADIAL(mc, r, R1, R2);
            CIRCCOMBINE(unit, static_cast<float>(i) * DX, R1, R2, cnu, snu, 1.0, 1.0, e, h);
            // r cross (-z) = +phi
            k.col[0][i] = e[0] / de;
            k.col[1][i] = -e[2] / de;
            k.col[2][i] = e[1] / de;
            k.col[3][i] = h[0] / dh;
            k.col[4][i] = -h[2] / dh;
            k.col[5][i] = h[1] / dh;
        }
        k.zcs.assign(2 * (static_cast<size_t>(NY) + 1), 0.0);
        int rows = 0;  // the rows inside, from the first, up to the far wall
        for (int j = 1; j <= NY; ++j) {
            const float depth = static_cast<float>(j) * DY;  // -z
            const double z = -static_cast<double>(depth);
            if (depth <= c && rows == j - 1) rows = j;
            k.zcs[2 * static_cast<size_t>(j)] = std::cos(mc.kz * z);
            k.zcs[2 * static_cast<size_t>(j) + 1] = std::sin(mc.kz * z);
            STEPBAR();
        }
        for (int i = 1; i <= NX; ++i)
            if (inside[i] && rows > 0) k.runs.push_back(RUN{i, 1, rows});
        // The transverse components follow one factor of z and the instant,
        // the longitudinal one its complement (cos and sin of one argument,
        // or times one time factor): |E|^2 of a column is at most the larger
        // of the two parts.
        k.echeck.assign(static_cast<size_t>(NX) + 1, 0);
        k.hcheck.assign(static_cast<size_t>(NX) + 1, 0);
        for (int i = 1; i <= NX; ++i) {
            auto bound = [&](const std::vector<double>* x) {
                return std::max(x[0][i] * x[0][i] + x[2][i] * x[2][i], x[1][i] * x[1][i]);
            };
            const double e = bound(k.col), h = bound(k.col + 3);
            k.echeck[i] = std::isnan(e) || may_reach_peak(e);
            k.hcheck[i] = std::isnan(h) || may_reach_peak(h);
        }
        for (auto& v : k.rowd) v.assign(static_cast<size_t>(NY) + 1, 0.0);
        XIN = 0.0f;
        YIN = 0.0f;
    }
    CLEARBAR();
    end_pass(k);
    combine(k);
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

// The rectangular kinds: the spatial pass tabulates the cosine and sine of
// each column's and row's argument and of the fixed coordinate's.
void RWG() {
    KEPT& k = begin_pass(PLANE::RECT);
    MODECONST& mc = k.mc;
    SETUPMODE(mc);
    const float a = ACM / 100.0f, b = BCM / 100.0f, c = CCM / 100.0f;
    AXBY();
    DIVISORS(mc);
    setsize(two_sided(AX, BY));
    ensure_grids();
    STARTBAR();
    // The components stored in EX, EY, HX, HY, EN, HN (0..2 E, 3..5 H) and
    // their signs: the normal ones along h x v of the plot's axes, x cross y
    // = +z (E_z and H_z of the family are along -z), (-z) cross y = +x,
    // x cross (-z) = +y.
    int* stored = k.stored;
    double* sign = k.sign;
    std::fill_n(sign, 6, 1.0);
    if (CUT1 == 2) {
        ZIN = -std::fabs(ZINCM) / 100.0f;
        k.haxis = 0, k.vaxis = 1, k.waxis = 2, k.w = ZIN;
        stored[0] = 0, stored[1] = 1, stored[2] = 3, stored[3] = 4, stored[4] = 2, stored[5] = 5;
        sign[4] = sign[5] = -1;
    } else if (CUT2 == 2) {
        XIN = XINCM / 100.0f;
        k.haxis = 2, k.vaxis = 1, k.waxis = 0, k.w = XIN;
        stored[0] = 2, stored[1] = 1, stored[2] = 5, stored[3] = 4, stored[4] = 0, stored[5] = 3;
    } else {
        YIN = YINCM / 100.0f;
        k.haxis = 0, k.vaxis = 2, k.waxis = 1, k.w = YIN;
        stored[0] = 0, stored[1] = 2, stored[2] = 3, stored[3] = 5, stored[4] = 1, stored[5] = 4;
    }
    // Positions along an axis: x = i DX, y = j DY; z runs to -c, z = -i DX
    // along the columns of the y-z cut and z = -j DY along the rows of the x-z cut.
    auto position = [&](int axis, int n, float step) {
        const float t = static_cast<float>(n) * step;
        return axis == 2 ? -t : t;
    };
    auto inside = [&](int axis, float t) { return axis == 0 ? t < a : axis == 1 ? t < b : t > -c; };
    rect_factors(mc, k.waxis, k.w, k.wcs);
    auto tabulate = [&](int axis, double t, double* cs) {
        if (moves(mc, axis))
            moving_factors(mc, t, cs);
        else
            rect_factors(mc, axis, t, cs);
    };
    const size_t nx1 = static_cast<size_t>(NX) + 1, ny1 = static_cast<size_t>(NY) + 1;
    for (int f = 0; f < 2; ++f) {
        k.hcs[f].assign(nx1, 0.0);
        k.hnow[f].assign(nx1, 0.0);
        k.vcs[f].assign(ny1, 0.0);
        k.vnow[f].assign(ny1, 0.0);
    }
    std::vector<char> colin(nx1, 0);
    double cs[2];
    for (int i = 1; i <= NX; ++i) {
        const float t = position(k.haxis, i, DX);
        colin[i] = inside(k.haxis, t);
        tabulate(k.haxis, t, cs);
        k.hcs[0][i] = cs[0];
        k.hcs[1][i] = cs[1];
    }
    // The inside rows are the first ones, up to the far side; one progress
    // step per row.
    int rows = 0;
    for (int j = 1; j <= NY; ++j) {
        const float t = position(k.vaxis, j, DY);
        if (inside(k.vaxis, t) && rows == j - 1) rows = j;
        tabulate(k.vaxis, t, cs);
        k.vcs[0][j] = cs[0];
        k.vcs[1][j] = cs[1];
        STEPBAR();
    }
    for (int i = 1; i <= NX; ++i)
        if (colin[i] && rows > 0) k.runs.push_back(RUN{i, 1, rows});
    for (int q = 0; q < 6; ++q) {
        k.colf[q].assign(nx1, 0.0f);
        k.rowf[q].assign(ny1, 0.0f);
        k.rowp[q] = k.rowf[q].data();
    }
    XIN = 0.0f;
    YIN = 0.0f;
    CLEARBAR();
    end_pass(k);
    combine(k);
}

void SWG() {
    circular(false);
}

void XWG() {
    circular(true);
}

bool FACTORSCURRENT() {
    const KEPT& k = kept();
    return k.valid && k.key.SAME();
}

void COMBINEINSTANT() {
    KEPT& k = kept();
    if (!k.valid) return;
    NX = k.nx, NY = k.ny, DX = k.dx, DY = k.dy, XIN = k.xin, YIN = k.yin, ZIN = k.zin;
    AX = k.ax, BY = k.by, XCEN = k.xcen, YCEN = k.ycen;
    MAXDE = k.maxde, MAXDH = k.maxdh, WUEPS = k.wueps;
    ensure_grids();
    // The bar runs its course as in a full run.
    STARTBAR();
    for (int j = 1; j <= NY; ++j) STEPBAR();
    combine(k);
    CLEARBAR();
}

void FORGETFACTORS() {
    kept().valid = false;
}
