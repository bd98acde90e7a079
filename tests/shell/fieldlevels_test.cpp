// What the contour cells of the main window say, against the fields written
// once more here from the textbook's closed forms (the standard library's
// Bessel functions, not the model's): 0 dB is the peak of |E| (or |H|) over
// the whole structure and a period, so a longitudinal plane through the peak
// has its largest cell at level 1; and each contour choice (in the plane,
// through it, the total) gives a rectangular mode's cells the level of the
// closed form; and the depth typed beside the parameter screen's "x-y plane
// at -z" puts every kind's cross-section at z = -d.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "display/frame.h"
#include "driver.h"
#include "model/freq.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "plotgeom/fieldgeom.h"
#include "plotgeom/legendlines.h"
#include "plotgeom/levels.h"
#include "programtest.h"
#include "records/loop.h"
#include "records/paramfields.h"
#include "records/prefs.h"
#include "shell/kvt.h"
#include "shell/mainwin.h"
#include "shell/paramscreen.h"
#include "shell/readout.h"
#include "shelltest.h"
#include "toolkit/tavik.h"

namespace {

using namespace shelltest;

constexpr double PIE = 3.14159265358979323846;

// ---- The textbook's fields -----------------------------------------------------------
//
// Physical components: (x, y, z) for the rectangular guide, (r, phi, z) for
// the round ones, z growing from the open end (z = 0) away from the
// structure, which reaches back to z = -c. The instant is counted so that a
// guide's transverse fields go as cos(omega t - kz z) and its longitudinal
// ones as sin(omega t - kz z); a cavity's TM electric field goes as
// sin(omega t) and its magnetic field as cos(omega t) (TE the other way
// round). Amplitudes are those of the textbook up to one common factor per
// field, so only ratios and magnitudes are used (and the sign of the whole
// field, which is the program's choice).
struct Textbook {
    int kind = 2;
    bool te = false, cavity = false;
    double a = 0, b = 0, c = 0;  // metres
    double bx = 0, by = 0;       // rectangular: m pi / a, n pi / b
    double nu = 0, kc = 0;       // round: Bessel order and cutoff wave number
    double kz = 0, omega = 0, mu = 0, eps = 0;
    double theta = 0;  // omega t
    bool cored = false;
    double ya = 0, ja = 0;  // cored radial function: J(kc r) ya - Y(kc r) ja
    bool fullcircle = false;

    // The radial function and its derivative by kc r.
    void radial(double r, double& z, double& dz) const {
        const double x = kc * r;
        const double j = std::cyl_bessel_j(nu, x), jn = std::cyl_bessel_j(nu + 1, x);
        const double dj = nu * j / x - jn;
        if (!cored) {
            z = j;
            dz = dj;
            return;
        }
        const double y = std::cyl_neumann(nu, x), yn = std::cyl_neumann(nu + 1, x);
        const double dy = nu * y / x - yn;
        z = j * ya - y * ja;
        dz = dj * ya - dy * ja;
    }

    // E and H at a point: rectangular (x, y, z), round (r, phi, z); `rad`,
    // when given, holds the radial function and its derivative at r.
    void fields(double p, double q, double z, double e[3], double h[3],
                const double* rad = nullptr) const {
        // Factors along z and in time: a guide's travelling phase; a
        // cavity's standing wave times its time factor.
        const double psi = theta - kz * z;
        const double tz = cavity ? std::sin(kz * z) : std::cos(psi);   // transverse E
        const double lz = cavity ? std::cos(kz * z) : std::sin(psi);   // longitudinal E
        const double te_ = cavity ? std::cos(kz * z) : std::cos(psi);  // transverse H (TM)
        const double et = cavity ? (te ? std::cos(theta) : std::sin(theta)) : 1.0;
        const double ht = cavity ? (te ? std::sin(theta) : std::cos(theta)) : 1.0;
        if (kind == 2) {
            const double cx = std::cos(bx * p), sx = std::sin(bx * p), cy = std::cos(by * q),
                         sy = std::sin(by * q), kc2 = bx * bx + by * by;
            if (!te) {
                e[0] = kz * bx * cx * sy * tz * et;
                e[1] = kz * by * sx * cy * tz * et;
                e[2] = -kc2 * sx * sy * lz * et;
                h[0] = -omega * eps * by * sx * cy * te_ * ht;
                h[1] = omega * eps * bx * cx * sy * te_ * ht;
                h[2] = 0;
            } else {
                // TE: H_z = kc^2 cx cy, the transverse parts from it; a
                // cavity's transverse H goes with cos kz z, its H_z with sin.
                const double hz = cavity ? std::sin(kz * z) : std::sin(psi);
                const double hzt = cavity ? -std::cos(kz * z) : std::cos(psi);
                e[0] = omega * mu * by * cx * sy * tz * et;
                e[1] = -omega * mu * bx * sx * cy * tz * et;
                e[2] = 0;
                h[0] = kz * bx * sx * cy * hzt * ht;
                h[1] = kz * by * cx * sy * hzt * ht;
                h[2] = kc2 * cx * cy * hz * ht;
            }
            return;
        }
        // Round, TM: E_z goes with the azimuthal factor f (cos m phi for the
        // full circle, whose pattern is turned so; sin nu phi where a wall or
        // a baffle stands at phi = 0), E_phi and H_r with the other, g.
        const double r = p, phi = q;
        double zr, dzr;
        if (rad)
            zr = rad[0], dzr = rad[1];
        else
            radial(r, zr, dzr);
        const double f = fullcircle ? std::cos(nu * phi) : std::sin(nu * phi);
        const double g = fullcircle ? std::sin(nu * phi) : std::cos(nu * phi);
        e[2] = zr * f * lz * et;
        e[0] = (kz / kc) * dzr * f * tz * et;
        e[1] = (kz * nu / (kc * kc * r)) * zr * g * tz * et;
        h[0] = (omega * eps * nu / (kc * kc * r)) * zr * g * te_ * ht;
        h[1] = (omega * eps / kc) * dzr * f * te_ * ht;
        h[2] = 0;
    }
    double magnitude(double p, double q, double z, bool efield, const double* rad = nullptr) const {
        double e[3], h[3];
        fields(p, q, z, e, h, rad);
        const double* v = efield ? e : h;
        return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    }
};

// The textbook mode of the parameter record's mode and dimensions (TM for
// the round kinds). The root is refined here by bisection on the standard
// library's functions from the program's, which only brackets it.
Textbook textbook() {
    Textbook t;
    t.kind = CTYPE;
    t.te = TEMODE == 2;
    t.cavity = KVT == "CV";
    t.a = ACM / 100.0;
    t.b = BCM / 100.0;
    t.c = CCM / 100.0;
    t.mu = MU;
    t.eps = EPS;
    t.omega = 2 * PIE * static_cast<double>(F);
    t.theta = PIE * OMEGAT;
    const double k = t.omega * std::sqrt(t.mu * t.eps);
    double kc2 = 0;
    if (t.kind == 2) {
        t.bx = M * PIE / t.a;
        t.by = NM * PIE / t.b;
        kc2 = t.bx * t.bx + t.by * t.by;
    } else {
        t.cored = CTYPE == 4 || CTYPE == 6 || CTYPE == 8;
        t.fullcircle = CTYPE == 3 || CTYPE == 4;
        t.nu = t.fullcircle ? M : 180.0 * P / SPHI0D;
        const double ratio = t.a / t.b;
        auto root = [&](double x) {
            if (!t.cored) return std::cyl_bessel_j(t.nu, x);
            return std::cyl_bessel_j(t.nu, x * ratio) * std::cyl_neumann(t.nu, x) -
                   std::cyl_bessel_j(t.nu, x) * std::cyl_neumann(t.nu, x * ratio);
        };
        double lo = XMN * (1 - 1e-4), hi = XMN * (1 + 1e-4);
        EXPECT_LT(root(lo) * root(hi), 0.0) << "a root of the textbook's function near " << XMN;
        for (int i = 0; i < 200; ++i) {
            const double mid = 0.5 * (lo + hi);
            (root(lo) * root(mid) <= 0 ? hi : lo) = mid;
        }
        t.kc = 0.5 * (lo + hi) / (t.cored ? t.b : t.a);
        kc2 = t.kc * t.kc;
        t.ya = std::cyl_neumann(t.nu, t.kc * t.a);
        t.ja = std::cyl_bessel_j(t.nu, t.kc * t.a);
    }
    t.kz = t.cavity ? LM * PIE / t.c : std::sqrt(k * k - kc2);
    return t;
}

// Where the textbook's field peaks over the structure and a period: a scan
// over the cross-section (whose grid holds the quarter and half periods of
// every factor) and the phase along z (a cavity's kz z over 0..l pi at the
// field's own peak instant), refined along the radius by golden sections.
// Round kinds with a Bessel order below 1 and no core are singular at the
// axis: the peak there is the one outside the disc of radius a / 100.
struct Peak {
    double value = 0;
    double p = 0, q = 0, phase = 0;  // x, y (or r, phi) and kz z (cavity) or omega t - kz z
};
Peak peakof(Textbook t, bool efield) {
    if (t.cavity) t.theta = (efield != t.te) ? PIE / 2 : 0.0;
    const double zmax = t.cavity ? LM * PIE : PIE;  // of the phase
    Peak best;
    auto at = [&](double p, double q, double phase, const double* rad = nullptr) {
        // A phase is reached at z = phase / kz (cavity) or where
        // omega t - kz z = phase: with omega t = phase, at z = 0.
        Textbook u = t;
        double z = 0;
        if (t.cavity)
            z = -phase / t.kz;
        else
            u.theta = phase;
        return u.magnitude(p, q, z, efield, rad);
    };
    const int nq = 36, nz = 36;
    if (t.kind == 2) {
        const int np = 36;
        for (int i = 0; i <= np; ++i)
            for (int j = 0; j <= nq; ++j)
                for (int k = 0; k <= nz; ++k) {
                    const double x = t.a * i / np, y = t.b * j / nq, ph = zmax * k / nz;
                    const double v = at(x, y, ph);
                    if (v > best.value) best = {v, x, y, ph};
                }
        return best;
    }
    const bool singular = !t.cored && t.nu > 0 && t.nu < 1;
    const double r0 = t.cored ? t.a : (singular ? t.a / 100 : t.a * 1e-6);
    const double r1 = t.cored ? t.b : t.a;
    const double qmax = t.fullcircle ? PIE / t.nu : SPHI0D * PIE / 180.0;
    const int nr = 400;
    for (int i = 0; i <= nr; ++i) {
        const double r = r0 + (r1 - r0) * i / nr;
        double rad[2];
        t.radial(r, rad[0], rad[1]);
        for (int j = 0; j <= nq; ++j)
            for (int k = 0; k <= nz; ++k) {
                const double q = qmax * j / nq, ph = zmax * k / nz;
                const double v = at(r, q, ph, rad);
                if (v > best.value) best = {v, r, q, ph};
            }
    }
    double lo = std::max(r0, best.p - (r1 - r0) / nr), hi = std::min(r1, best.p + (r1 - r0) / nr);
    for (int s = 0; s < 200 && hi - lo > 1e-13; ++s) {
        const double x1 = lo + 0.381966 * (hi - lo), x2 = lo + 0.618034 * (hi - lo);
        if (at(x1, best.q, best.phase) < at(x2, best.q, best.phase))
            lo = x1;
        else
            hi = x2;
    }
    const double r = 0.5 * (lo + hi), v = at(r, best.q, best.phase);
    if (v > best.value) best.value = v, best.p = r;
    return best;
}

class FieldLevels : public StartedTest<> {
protected:
    // The main window as it waits for input, the pointer off the plots.
    void window() {
        WINDOWINIT();
        pc::push_script(park() + "wait 1\n");
        try {
            MAINWIN();
            ADD_FAILURE() << "the main window returned";
        } catch (const pc::ScriptEnded&) {
        }
    }
};

// The physical point of node (i, j) of the plane in force, as the plane's
// axes carry it: x-y at z = -|z|, y-z with -z rightwards, x-z and the phi
// planes with -z upwards. Rectangular (x, y, z); round (r, phi, z).
void nodepoint(int i, int j, double& p, double& q, double& z) {
    const double h = XIN + i * DX, v = YIN + j * DY;
    if (CTYPE == 2) {
        if (CUT1 == 2)
            p = h, q = v, z = -std::fabs(ZINCM) / 100.0;
        else if (CUT2 == 2)
            p = XINCM / 100.0, q = v, z = -(i * DX);
        else
            p = h, q = YINCM / 100.0, z = -(j * DY);
        return;
    }
    if (CUT1 == 2) {
        p = std::hypot(h, v);
        q = std::atan2(v, h);
        if (q < 0) q += 2 * PIE;
        z = -std::fabs(ZINCM) / 100.0;
    } else {
        p = h, q = PHIPLANED * PIE / 180.0, z = -v;
    }
}

// ---- 0 dB is the peak ----------------------------------------------------------------

// Every kind's default mode, as a waveguide and as a cavity: the test finds
// where the textbook's |E| (then |H|) peaks, cuts the longitudinal plane
// through that point (the x-z or y-z plane of the rectangle, the phi plane of
// the round kinds) at the instant the peak stands in the middle of the
// plane's length (a cavity: the field's peak instant), and draws the total
// magnitude's contour. Every sample's total magnitude is the closed form's
// over its peak; the largest cell is level 1 (dark red on the screen) and
// the largest sample is the peak to within the grid's step. At a
// re-entrant edge on the axis (a Bessel order below 1 without a core: the
// sectoral guide's 245 degrees, the baffle) the peak is taken outside the
// disc of radius a / 100, which the grid's first column misses: there the
// largest cell is the level that the closed form gives, whatever it is.
TEST_F(FieldLevels, LongitudinalPlaneThroughThePeakHasItsLargestCellAtLevelOne) {
    for (int kind = 2; kind <= 8; ++kind)
        for (const char* kvt : {"WG", "CV"})
            for (bool efield : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << "kind " << kind << " " << kvt << (efield ? " E" : " H"));
                CTYPE = static_cast<uint8_t>(kind);
                KVT = kvt;
                SETDEFAULTS();
                CUTOFF();
                const Textbook base = textbook();
                const Peak peaks[2] = {peakof(base, true), peakof(base, false)};
                const Peak& pk = peaks[efield ? 0 : 1];
                ASSERT_GT(pk.value, 0.0);
                const bool singular = kind != 2 && !base.cored && base.nu < 1;
                // The plane through the peak, off a wall by a hair where the
                // peak lies on one.
                if (kind == 2) {
                    const double y = std::clamp(pk.q, 0.005 * base.b, 0.995 * base.b);
                    CUT1 = 1;
                    CUT2 = 1;
                    CUT3 = 2;
                    YINCM = static_cast<float>(100 * y);
                } else {
                    double deg = pk.q * 180 / PIE;
                    if (!base.fullcircle) deg = std::clamp(deg, 0.5, SPHI0D - 0.5);
                    CUT1 = 1;
                    CUT2 = 2;
                    PHIPLANED = static_cast<float>(deg);
                }
                // The instant: a guide's phase pk.phase in the middle of the
                // plane (z = -c / 2); a cavity's peak instant of the field.
                double t = 0;
                if (base.cavity)
                    t = (efield != base.te) ? 0.5 : 0.0;
                else
                    t = std::fmod((pk.phase - base.kz * base.c / 2) / PIE + 8.0, 2.0);
                OMEGAT = static_cast<float>(t);
                PTYPE = 3;
                CONTOUR = 3;
                generate();
                Textbook tb = base;
                tb.theta = PIE * OMEGAT;
                const double peak[2] = {peaks[0].value, peaks[1].value};
                // Every inside node of both fields against the closed form.
                std::vector<double> want(static_cast<size_t>((NX + 1) * (NY + 1)), 0.0);
                double wantmax = 0, gotmax = 0;
                int nodes = 0;
                for (int i = 1; i <= NX; ++i)
                    for (int j = 1; j <= NY; ++j) {
                        if (!PAINTQUAD(i, j)) continue;
                        double p, q, z;
                        nodepoint(i, j, p, q, z);
                        for (int f = 0; f < 2; ++f) {
                            const bool e = f == 0;
                            const double w = std::min(1.0, tb.magnitude(p, q, z, e) / peak[f]);
                            const double got =
                                e ? std::sqrt(EX(i, j) * EX(i, j) + EY(i, j) * EY(i, j) +
                                              EN(i, j) * EN(i, j))
                                  : std::sqrt(HX(i, j) * HX(i, j) + HY(i, j) * HY(i, j) +
                                              HN(i, j) * HN(i, j));
                            ASSERT_NEAR(got, w, 2e-3) << (e ? "E" : "H") << " at " << i << "," << j
                                                      << " (" << p << ", " << q << ", " << z << ")";
                            if (e == efield) {
                                want[static_cast<size_t>(i * (NY + 1) + j)] = w;
                                wantmax = std::max(wantmax, w);
                                gotmax = std::max(gotmax, got);
                            }
                        }
                        ++nodes;
                    }
                ASSERT_GT(nodes, 100);
                // The largest sample is the peak but for the fall of the
                // field over one step of the grid, whose first sample stands
                // a step off a wall where the peak lies on it (a coaxial
                // line's H at its core).
                if (!singular) {
                    EXPECT_GT(wantmax, 0.97) << "the plane and the instant hold the peak";
                }
                EXPECT_NEAR(gotmax, wantmax, 2e-3) << "the largest sample";
                // The largest cell, by the program's samples and by the
                // closed form, and its colour on the screen.
                EFIELD = efield ? -1 : 0;
                HFIELD = efield ? 0 : -1;
                int bi = 0, bj = 0;
                double bestgot = -1, bestwant = -1;
                for (int i = 1; i < NX; ++i)
                    for (int j = 1; j < NY; ++j) {
                        double got = 0, w = 0;
                        bool inside = true;
                        for (int k = 0; k < 4; ++k) {
                            const int ni = i + (k == 1 || k == 2), nj = j + (k >= 2);
                            inside = inside && PAINTQUAD(ni, nj);
                            got += CONTOURVALUE(ni, nj) / 4;
                            w += want[static_cast<size_t>(ni * (NY + 1) + nj)] / 4;
                        }
                        if (!inside) continue;
                        if (got > bestgot) bestgot = got, bi = i, bj = j;
                        bestwant = std::max(bestwant, w);
                    }
                ASSERT_GT(bi, 0);
                const int16_t level = MAGLEVEL(static_cast<float>(bestgot));
                EXPECT_EQ(level, MAGLEVEL(static_cast<float>(bestwant)));
                if (!singular) {
                    EXPECT_EQ(level, 1) << "largest cell " << bestgot;
                }
                window();
                const Point px = pixel(efield ? EPLOTRECT : HPLOTRECT, XIN + (bi + 0.5) * DX,
                                       YIN + (bj + 0.5) * DY);
                EXPECT_EQ(pc::point(px.x, px.y), MAGCOLOR[level])
                    << "the largest cell " << bi << "," << bj << " on the screen";
            }
}

// ---- Each contour choice of a rectangular mode -----------------------------------------

// TE10 and TM21 of the rectangular guide on each of its three planes: every
// sample's two in-plane components and its component through the plane
// (along h x v of the plot's axes: +z on the x-y plane, +x on the y-z plane,
// whose horizontal axis carries -z, +y on the x-z plane, whose vertical axis
// does) are the closed form's over its peak, with one sign for the whole
// mode, E and H alike (so that the power flows towards +z); and each contour
// choice paints a cell with the level of the mean of its four corners'
// closed-form values (the in-plane magnitude, the signed normal component,
// the total), in the colour its level has on the screen. Cells within a
// hair of a level's boundary are passed over.
TEST_F(FieldLevels, EachContourChoiceOfARectangularModeAgainstTheClosedForm) {
    const struct {
        bool te;
        int m, n;
    } modes[] = {{true, 1, 0}, {false, 2, 1}};
    for (const auto& md : modes)
        for (int cut = 1; cut <= 3; ++cut) {
            SCOPED_TRACE(testing::Message()
                         << (md.te ? "TE" : "TM") << md.m << md.n << " cut " << cut);
            CTYPE = 2;
            KVT = "WG";
            SETDEFAULTS();
            TEMODE = md.te ? 2 : 1;
            TMMODE = md.te ? 1 : 2;
            M = static_cast<int16_t>(md.m);
            NM = static_cast<int16_t>(md.n);
            CUT1 = cut == 1 ? 2 : 1;
            CUT2 = cut == 2 ? 2 : 1;
            CUT3 = cut == 3 ? 2 : 1;
            XINCM = 0.3f;
            YINCM = 0.75f;
            ZINCM = 1.2f;
            CUTOFF();
            PTYPE = 3;
            generate();
            const Textbook tb = textbook();
            const double peak[2] = {peakof(tb, true).value, peakof(tb, false).value};
            // The closed form on the plot's axes at node (i, j): horizontal,
            // vertical and normal components of E (f = 0) or H (f = 1).
            auto plotted = [&](int i, int j, int f, double out[3]) {
                double p, q, z, e[3], h[3];
                nodepoint(i, j, p, q, z);
                tb.fields(p, q, z, e, h);
                const double* v = f == 0 ? e : h;
                if (cut == 1)
                    out[0] = v[0], out[1] = v[1], out[2] = v[2];
                else if (cut == 2)
                    out[0] = -v[2], out[1] = v[1], out[2] = v[0];
                else
                    out[0] = v[0], out[1] = -v[2], out[2] = v[1];
                for (int k = 0; k < 3; ++k) out[k] /= peak[f];
            };
            auto sampled = [&](int i, int j, int f, double out[3]) {
                out[0] = f == 0 ? EX(i, j) : HX(i, j);
                out[1] = f == 0 ? EY(i, j) : HY(i, j);
                out[2] = f == 0 ? EN(i, j) : HN(i, j);
            };
            // The mode's sign, from E.
            double dot = 0;
            for (int i = 1; i <= NX; ++i)
                for (int j = 1; j <= NY; ++j) {
                    if (!PAINTQUAD(i, j)) continue;
                    double w[3], g[3];
                    plotted(i, j, 0, w);
                    sampled(i, j, 0, g);
                    dot += w[0] * g[0] + w[1] * g[1] + w[2] * g[2];
                }
            ASSERT_NE(dot, 0.0);
            const double sign = dot > 0 ? 1.0 : -1.0;
            for (int i = 1; i <= NX; ++i)
                for (int j = 1; j <= NY; ++j) {
                    if (!PAINTQUAD(i, j)) continue;
                    for (int f = 0; f < 2; ++f) {
                        double w[3], g[3];
                        plotted(i, j, f, w);
                        sampled(i, j, f, g);
                        for (int k = 0; k < 3; ++k)
                            ASSERT_NEAR(g[k], sign * w[k], 3e-3)
                                << (f ? "H" : "E") << " component " << k << " at " << i << "," << j;
                    }
                }
            // The cells of each choice on the screen.
            int seen[2][4] = {};
            for (int16_t choice = 1; choice <= 3; ++choice) {
                CONTOUR = choice;
                window();
                for (int f = 0; f < 2; ++f)
                    for (int i = 2; i < NX - 1; i += 3)
                        for (int j = 2; j < NY - 1; j += 3) {
                            double sum = 0;
                            bool inside = true;
                            for (int c = 0; c < 4; ++c) {
                                const int ni = i + (c == 1 || c == 2), nj = j + (c >= 2);
                                inside = inside && PAINTQUAD(ni, nj);
                                double w[3];
                                plotted(ni, nj, f, w);
                                const double n = sign * w[2], in = std::hypot(w[0], w[1]);
                                sum += choice == 1 ? in : choice == 2 ? n : std::hypot(in, n);
                            }
                            if (!inside) continue;
                            const double v = sum / 4;
                            bool near = false;
                            for (int b = 1; b <= 9; ++b)
                                near = near ||
                                       (choice == 2 ? std::fabs(v - NORMBOUNDARY(b)) < 0.01
                                                    : std::fabs(20 * std::log10(std::max(v, 1e-9)) -
                                                                MINMAGDB[b]) < 0.2);
                            if (near) continue;
                            const float fv = static_cast<float>(v);
                            const int16_t colour =
                                choice == 2 ? NORMCOLOR[NORMLEVEL(fv)] : MAGCOLOR[MAGLEVEL(fv)];
                            const Point px = pixel(f == 0 ? EPLOTRECT : HPLOTRECT,
                                                   XIN + (i + 0.5) * DX, YIN + (j + 0.5) * DY);
                            EXPECT_EQ(pc::point(px.x, px.y), colour)
                                << (f ? "H" : "E") << " contour " << choice << " cell " << i << ","
                                << j << " value " << v;
                            ++seen[f][choice];
                        }
            }
            for (int f = 0; f < 2; ++f) {
                EXPECT_GT(seen[f][1], 10) << (f ? "H" : "E");
                EXPECT_GT(seen[f][3], 10) << (f ? "H" : "E");
            }
            EXPECT_GT(seen[0][2] + seen[1][2], 10) << "cells of the normal component";
        }
}

// ---- One z convention, the parameter screen's ------------------------------------------

// The parameter screen names the cross-section "x-y plane at -z": a depth d
// typed there puts the plane at z = -d, behind the open end, for every kind.
// Driven through the screen (the plane's button, its field, OK), the field
// generated is the closed form's at z = -d, which at this instant differs
// from the one at +d (the travelling phase omega t - kz z is pi / 2 at -d
// and 0 at +d: the longitudinal field alone against the transverse alone),
// and the legend gives the plane as "z=-d".
TEST_F(FieldLevels, CrossSectionStandsAtTheDepthTheParameterScreenNames) {
    for (int kind = 2; kind <= 8; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        CTYPE = static_cast<uint8_t>(kind);
        KVT = "WG";
        SETDEFAULTS();
        CUT1 = 1;
        CUT2 = 2;  // another plane in force, so that the screen's button chooses the cross-section
        CUT3 = 1;
        OMEGAT = 0.25f;
        CPARMS();  // the screen's layout for the kind, as choosing the geometry lays it
        CUTOFF();
        Textbook tb = textbook();
        const double d = 100 * (PIE / 4) / tb.kz;  // cm
        ASSERT_LT(d, CCM);
        char typed[16];
        std::snprintf(typed, sizeof typed, "%.4f", d);
        // The screen once, to find its plane button, the field and OK.
        WINDOWINIT();
        pc::push_script("wait 1\n");
        try {
            DOCOMMAND(3);
            FAIL() << "the parameter screen did not wait for input";
        } catch (const pc::ScriptEnded&) {
        }
        const int16_t kb = FINDBUTTON(EFZINCM);
        ASSERT_GT(kb, 0);
        EXPECT_EQ(GBUTTON[static_cast<size_t>(kb)].TEXT, "x-y plane at -z =");
        // The button's ring, at its left end (its label runs on under the field).
        const Point button{GBUTTON[static_cast<size_t>(kb)].COL1 + 4,
                           GBUTTON[static_cast<size_t>(kb)].ROW1 + 4};
        const Point ok = centre_of_button(PSOK);
        const int16_t kf = FINDEDITFIELD(EFZINCM);
        ASSERT_GT(kf, 0);
        const Point field{CLIENTLEFT() + GEDIT[static_cast<size_t>(kf)].COL + 12,
                          ORIGINROW() + GEDIT[static_cast<size_t>(kf)].ROW + 6};
        TOOLKITRESET();
        pc::reset_headless();
        WINDOWINIT();
        std::string script = "click " + std::to_string(button.x) + " " + std::to_string(button.y) +
                             "\nclick " + std::to_string(field.x) + " " + std::to_string(field.y) +
                             "\nkey home\n";
        for (int k = 0; k < 14; ++k) script += "key delete\n";
        script += std::string("type ") + typed + "\nclick " + std::to_string(ok.x) + " " +
                  std::to_string(ok.y) + "\n";
        pc::push_script(script);
        try {
            DOCOMMAND(3);
        } catch (const pc::ScriptEnded&) {
            FAIL() << "the parameter screen did not close on OK";
        }
        ASSERT_EQ(CUT1, 2) << "the cross-section chosen";
        ASSERT_NEAR(ZINCM, d, 1e-3) << "the depth typed";
        generate();
        tb = textbook();
        const double peaks[2] = {peakof(tb, true).value, peakof(tb, false).value};
        int nodes = 0;
        double apart = 0;
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j) {
                if (!PAINTQUAD(i, j)) continue;
                double p, q, z;
                nodepoint(i, j, p, q, z);
                for (bool e : {true, false}) {
                    const double peak = peaks[e ? 0 : 1];
                    const double got = e ? std::sqrt(EX(i, j) * EX(i, j) + EY(i, j) * EY(i, j) +
                                                     EN(i, j) * EN(i, j))
                                         : std::sqrt(HX(i, j) * HX(i, j) + HY(i, j) * HY(i, j) +
                                                     HN(i, j) * HN(i, j));
                    const double behind = std::min(1.0, tb.magnitude(p, q, z, e) / peak);
                    const double before = std::min(1.0, tb.magnitude(p, q, -z, e) / peak);
                    ASSERT_NEAR(got, behind, 2e-3) << (e ? "E" : "H") << " at " << i << "," << j;
                    apart = std::max(apart, std::fabs(behind - before));
                }
                ++nodes;
            }
        EXPECT_GT(nodes, 100);
        EXPECT_GT(apart, 0.1) << "z = -d and z = +d tell apart";
        bool named = false;
        for (const LEGENDITEM& it : LEGENDLINES())
            named = named || it.TEXT.find("plane z=-") != std::string::npos;
        EXPECT_TRUE(named) << "the legend gives the plane at -z";
    }
}

}  // namespace
