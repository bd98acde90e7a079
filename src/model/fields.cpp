// Mode fields of waveguides and cavities at one point, and the normalising
// divisors.
//
// Method: the closed-form TE and TM mode fields with unit amplitude. Cavity
// longitudinal components carry the transverse cutoff wave number squared
// (+k_c^2 for the circular families, -(beta_x^2 + beta_y^2) for the
// rectangular cavity, whose E_z and H_z are read along -z), which is what
// div E = 0 (TM) and div H = 0 (TE) demand; the circular TE cavity has
// H_phi = -nu K R1 c_z s_nu S_t / r, as curl E = -mu dH/dt demands. Range:
// any admitted mode; r > 0 for the circular families. Accuracy: 64-bit
// arithmetic on the 32-bit parameters. A fourth-order finite-difference
// check over every family measured div E and div H below 1E-10 of k |F|, the
// curl equations to 1E-6 relative and wall values below 1E-6 of the field
// scale (the residue of the 32-bit wave numbers).
#include "model/fields.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/bessel.h"
#include "model/geometries.h"
#include "model/modelist.h"
#include "model/problem.h"
#include "model/zeros.h"

void SETUPMODE(MODECONST& mc) {
    mc = MODECONST{};
    mc.kind = CTYPE;
    mc.family = CURRENTGEOMETRY().FAMILY;
    mc.te = (TEMODE == 2);
    mc.tem = TEMSELECTED();
    if (mc.tem) mc.te = false;
    mc.cavity = (KVT == "CV");
    mc.a = ACM / 100.0;
    mc.b = BCM / 100.0;
    mc.c = CCM / 100.0;
    mc.mu = MU;
    mc.eps = EPS;
    WUEPS = MU * OMEGA * EPS;
    // The products of omega are taken in 64 bits: in 32 the one of mu omega
    // eps falls below the smallest float under about 1E-22 Hz (at 1E-30 Hz
    // it is 0, and the TEM fields divided by it were NaN).
    const double omega = 2.0 * static_cast<double>(PI) * static_cast<double>(F);
    mc.omgue = static_cast<double>(MU) * omega * static_cast<double>(EPS);
    mc.theta = static_cast<double>(PI) * OMEGAT;
    mc.ct = std::cos(mc.theta);
    mc.st = std::sin(mc.theta);
    if (mc.family == 1) {
        mc.betax = BETAX;
        mc.betay = BETAY;
        mc.betac2 = mc.betax * mc.betax + mc.betay * mc.betay;
        mc.kz = BETAZ;
        mc.lcoef = -mc.betac2;
        return;
    }
    mc.nu = (mc.family == 2) ? SM : XM;
    // XMN is kept as a 32-bit float; the fields use the root refined to
    // double precision so that they vanish on the walls to round-off.
    const int which = (mc.family == 2 ? 0 : 2) + (mc.te ? 1 : 0);
    const double root =
        mc.tem ? 0.0 : POLISHROOT(which, mc.nu, mc.family == 3 ? mc.b / mc.a : 0.0, XMN);
    mc.kc = (mc.family == 2) ? root / mc.a : root / mc.b;
    mc.betac2 = mc.kc * mc.kc;
    if (mc.cavity) {
        mc.kz = LPI / mc.c;
    } else {
        const double k = static_cast<double>(SQEU) * omega;
        mc.kz = std::sqrt(std::max(0.0, k * k - mc.kc * mc.kc));
    }
    mc.K = mc.kz / mc.omgue;
    mc.lcoef = mc.betac2;
    if (mc.family == 3 && !mc.tem) {
        double j, dj, y, dy;
        BESSELJY(mc.nu, mc.kc * mc.b, j, dj, y, dy);
        mc.q = mc.te ? dy / dj : y / j;
        mc.yq = 1.0;
        mc.jq = mc.q;
        // A core far smaller than the outer wall puts the root next to a
        // zero of J_nu (TM) or J'_nu (TE) at k b, so q grows without bound
        // (b = 2E6 a, order 1.5: infinite, and every sample NaN). The same
        // function from the core's wall, J - (J'(ka) / Y'(ka)) Y for TE and
        // J - (J(ka) / Y(ka)) Y for TM, has no such division. Taken from the
        // outer wall, J(kb) Y - Y(kb) J, it kept the root's round-off as the
        // factor of Y, which near a small core of high order is huge (order
        // 30, b = 1E9 a: its size at the core divided every sample
        // below the smallest float and the page came out empty); the exact
        // factor is 0 once Y at the core passes the largest double.
        double ja, dja, ya, dya;
        BESSELJY(mc.nu, mc.kc * mc.a, ja, dja, ya, dya);
        if (!std::isfinite(mc.q) || std::fabs(mc.q) > 1E12) {
            const double ratio = mc.te ? dja / dya : ja / ya;
            mc.yq = std::isfinite(ratio) ? ratio : 0.0;
            mc.jq = 1.0;
        }
        // The radial function is largest at the core, where Y_nu of a high
        // order and a small argument is huge (order 30, k a = 1.6: about
        // 1E40, a sector of 30 degrees with p = 5 and b = 20 a); the
        // components, stored as 32-bit floats, then overflowed and the grids
        // held NaN. It is divided by its size at the core when that is large;
        // the normalised fields do not depend on the factor.
        const double size =
            std::max(std::fabs(mc.yq * ya - mc.jq * ja), std::fabs(mc.yq * dya - mc.jq * dja));
        mc.rscale = (std::isfinite(size) && size > 1E10) ? size : 1.0;
    }
}

namespace {

// Rectangular components from the trigonometric factors; for a waveguide
// zc, zs are cos and sin of (theta - kz z), for a cavity cos and sin of kz z.
void rect_combine(const MODECONST& mc, double cx, double sx, double cy, double sy, double zc,
                  double zs, double e[3], double h[3]) {
    const double bx = mc.betax, by = mc.betay, kz = mc.kz, w = mc.omgue;
    if (!mc.cavity) {
        if (!mc.te) {
            e[0] = -bx * kz * cx * sy * zc / w;
            e[1] = -by * kz * sx * cy * zc / w;
            e[2] = mc.lcoef * sx * sy * zs / w;
            h[0] = by * sx * cy * zc / mc.mu;
            h[1] = -bx * cx * sy * zc / mc.mu;
            h[2] = 0.0;
        } else {
            e[0] = by * cx * sy * zc / mc.eps;
            e[1] = -bx * sx * cy * zc / mc.eps;
            e[2] = 0.0;
            h[0] = kz * bx * sx * cy * zc / w;
            h[1] = kz * by * cx * sy * zc / w;
            h[2] = mc.lcoef * cx * cy * zs / w;
        }
        return;
    }
    const double ct = mc.ct, st = mc.st;
    if (!mc.te) {
        e[0] = -bx * kz * cx * sy * zs * st / w;
        e[1] = -by * kz * sx * cy * zs * st / w;
        e[2] = mc.lcoef * sx * sy * zc * st / w;
        h[0] = by * sx * cy * zc * ct / mc.mu;
        h[1] = -bx * cx * sy * zc * ct / mc.mu;
        h[2] = 0.0;
    } else {
        e[0] = by * cx * sy * zs * ct / mc.eps;
        e[1] = -bx * sx * cy * zs * ct / mc.eps;
        e[2] = 0.0;
        h[0] = -bx * kz * sx * cy * zc * st / w;
        h[1] = -by * kz * cx * sy * zc * st / w;
        h[2] = mc.lcoef * cx * cy * zs * st / w;
    }
}

}  // namespace

void RECTFIELDS(const MODECONST& mc, double x, double y, double z, double e[3], double h[3]) {
    const double arg = mc.cavity ? mc.kz * z : mc.theta - mc.kz * z;
    rect_combine(mc, std::cos(mc.betax * x), std::sin(mc.betax * x), std::cos(mc.betay * y),
                 std::sin(mc.betay * y), std::cos(arg), std::sin(arg), e, h);
}

void RECTCOMBINE(const MODECONST& mc, double cx, double sx, double cy, double sy, double zc,
                 double zs, double e[3], double h[3]) {
    rect_combine(mc, cx, sx, cy, sy, zc, zs, e, h);
}

void RADIAL(const MODECONST& mc, double r, double& R1, double& R2) {
    if (mc.tem) {
        R1 = R2 = mc.b / r;
        return;
    }
    const double x = mc.kc * r;
    if (mc.family == 2) {
        double j, dj;
        BESSELJ(mc.nu, x, j, dj);
        if (mc.te) {
            R1 = j;
            R2 = dj;
        } else {
            R1 = dj;
            R2 = j;
        }
        return;
    }
    double j, dj, y, dy;
    BESSELJY(mc.nu, x, j, dj, y, dy);
    const double f = (mc.yq * y - mc.jq * j) / mc.rscale;
    const double df = (mc.yq * dy - mc.jq * dj) / mc.rscale;
    if (mc.te) {
        R1 = f;
        R2 = df;
    } else {
        R1 = df;
        R2 = f;
    }
}

void RADIALTABLE::RESERVE(int n) {
    if (n < 1) n = 1;
    uint32_t count = 2;
    shift = 31;
    while (count < 2u * static_cast<uint32_t>(n)) {
        count *= 2;
        --shift;
    }
    slots.assign(count, SLOT{kEmpty, 0});
    values.clear();
    values.reserve(2 * static_cast<std::size_t>(n));
    mask = count - 1;
    limit = n;
}

void RADIALTABLE::LOOKUP(const MODECONST& mc, float r, double& R1, double& R2) {
    uint32_t bits;
    std::memcpy(&bits, &r, sizeof bits);
    if (mask == 0 || bits == kEmpty) {
        RADIAL(mc, r, R1, R2);
        return;
    }
    // Fibonacci hashing: the top bits of the product mix every bit of r.
    uint32_t s = (bits * 2654435769u) >> shift;
    for (; slots[s].key != kEmpty; s = (s + 1) & mask) {
        if (slots[s].key == bits) {
            const double* v = &values[2 * static_cast<std::size_t>(slots[s].index)];
            R1 = v[0];
            R2 = v[1];
            return;
        }
    }
    RADIAL(mc, r, R1, R2);
    const int k = static_cast<int>(values.size() / 2);
    if (k >= limit) return;  // table full: evaluate, do not store
    slots[s] = SLOT{bits, k};
    values.push_back(R1);
    values.push_back(R2);
}

void CIRCCOMBINE(const MODECONST& mc, double r, double R1, double R2, double cnu, double snu,
                 double zc, double zs, double e[3], double h[3]) {
    const double nu = mc.nu, kc = mc.kc, K = mc.K, w = mc.omgue, mu = mc.mu, eps = mc.eps;
    if (mc.tem) {
        // TEM: E_r = K R1, H_phi = R1 / mu, so E_r / H_phi = k_z / (omega eps),
        // the wave impedance sqrt(mu / eps) where k_z = k (a guide at any
        // frequency, a cavity at resonance, k_z = l pi / c). The cavity takes
        // the TM time and end-wall convention: E_r sin(k_z z) S_t, H_phi
        // cos(k_z z) C_t.
        e[1] = e[2] = h[0] = h[2] = 0.0;
        if (!mc.cavity) {
            e[0] = K * R1 * zc;
            h[1] = R1 * zc / mu;
        } else {
            e[0] = K * R1 * zs * mc.st;
            h[1] = R1 * zc * mc.ct / mu;
        }
        return;
    }
    if (!mc.te) {
        const bool full = !GEOMETRYOF(mc.kind).USESP();
        const double a1 = full ? snu : cnu;
        const double a2 = full ? -cnu : snu;
        if (!mc.cavity) {
            e[0] = -kc * K * R1 * a2 * zc;
            e[1] = -nu * K * R2 * a1 * zc / r;
            e[2] = mc.lcoef * R2 * a2 * zs / w;
            h[0] = nu * R2 * a1 * zc / (r * mu);
            h[1] = -kc * R1 * a2 * zc / mu;
            h[2] = 0.0;
        } else {
            e[0] = -kc * K * R1 * zs * a2 * mc.st;
            e[1] = -nu * K * R2 * zs * a1 * mc.st / r;
            e[2] = mc.lcoef * R2 * zc * a2 * mc.st / w;
            h[0] = nu * R2 * zc * a1 * mc.ct / (r * mu);
            h[1] = -kc * R1 * zc * a2 * mc.ct / mu;
            h[2] = 0.0;
        }
        return;
    }
    if (!mc.cavity) {
        e[0] = nu * R1 * snu * zc / (r * eps);
        e[1] = kc * R2 * cnu * zc / eps;
        e[2] = 0.0;
        h[0] = -kc * K * R2 * cnu * zc;
        h[1] = nu * K * R1 * snu * zc / r;
        h[2] = mc.lcoef * R1 * cnu * zs / w;
    } else {
        e[0] = nu * R1 * zs * snu * mc.ct / (r * eps);
        e[1] = kc * R2 * zs * cnu * mc.ct / eps;
        e[2] = 0.0;
        h[0] = kc * K * R2 * zc * cnu * mc.st;
        h[1] = -nu * K * R1 * zc * snu * mc.st / r;
        h[2] = mc.lcoef * R1 * zs * cnu * mc.st / w;
    }
}

double INSTANTPEAK(const MODECONST& mc, bool efield) {
    if (!mc.cavity) return 1.0;
    const bool withsin = efield != mc.te;  // E of TM and TEM, H of TE
    return std::fabs(withsin ? mc.st : mc.ct);
}

double INSTANTPEAK(bool efield) {
    MODECONST mc;
    mc.te = TEMODE == 2 && !TEMSELECTED();
    mc.cavity = KVT == "CV";
    mc.theta = static_cast<double>(PI) * OMEGAT;
    mc.ct = std::cos(mc.theta);
    mc.st = std::sin(mc.theta);
    return INSTANTPEAK(mc, efield);
}

void CIRCFIELDS(const MODECONST& mc, double r, double phi, double z, double e[3], double h[3]) {
    double R1, R2;
    RADIAL(mc, r, R1, R2);
    const double arg = mc.cavity ? mc.kz * z : mc.theta - mc.kz * z;
    CIRCCOMBINE(mc, r, R1, R2, std::cos(mc.nu * phi), std::sin(mc.nu * phi), std::cos(arg),
                std::sin(arg), e, h);
}

namespace {

// Golden-section search for the largest of g in [x0, x3], which holds one
// maximum, to tol; returns the largest finite value met.
template <class G>
double golden(G g, double x0, double x3, double tol) {
    const double gr = 0.6180339887498949;
    double x1 = x3 - gr * (x3 - x0), x2 = x0 + gr * (x3 - x0);
    double g1 = g(x1), g2 = g(x2);
    while (x3 - x0 > tol) {
        if (g1 < g2) {
            x0 = x1;
            x1 = x2;
            g1 = g2;
            x2 = x0 + gr * (x3 - x0);
            g2 = g(x2);
        } else {
            x3 = x2;
            x2 = x1;
            g2 = g1;
            x1 = x3 - gr * (x3 - x0);
            g1 = g(x1);
        }
    }
    double best = 0.0;
    if (std::isfinite(g1)) best = std::max(best, g1);
    if (std::isfinite(g2)) best = std::max(best, g2);
    return best;
}

// The squared magnitudes of E and H of the circular families at radius r
// for the up to four vertices of the trigonometric factors (azimuthal factor
// cos or sin at 1, z factor cos or sin at 1): out[2 v] = |E|^2 and
// out[2 v + 1] = |H|^2 of vertex v. One evaluation of the radial functions
// serves all of them.
int circular_vertices(const MODECONST& unit, bool zsin, double r, double out[8]) {
    double R1, R2;
    RADIAL(unit, r, R1, R2);
    int n = 0;
    for (int ia = 0; ia < (unit.nu != 0.0 ? 2 : 1); ++ia)
        for (int iz = 0; iz < (zsin ? 2 : 1); ++iz) {
            const double cnu = ia == 0 ? 1.0 : 0.0, zc = iz == 0 ? 1.0 : 0.0;
            double e[3], h[3];
            CIRCCOMBINE(unit, r, R1, R2, cnu, 1.0 - cnu, zc, 1.0 - zc, e, h);
            out[n++] = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
            out[n++] = h[0] * h[0] + h[1] * h[1] + h[2] * h[2];
        }
    return n;
}

}  // namespace

namespace {

// Two modes with the same constants (every field but the instant's).
bool samemode(const MODECONST& x, const MODECONST& y) {
    return x.family == y.family && x.te == y.te && x.tem == y.tem && x.cavity == y.cavity &&
           x.kind == y.kind && x.a == y.a && x.b == y.b && x.c == y.c && x.betax == y.betax &&
           x.betay == y.betay && x.betac2 == y.betac2 && x.kc == y.kc && x.kz == y.kz &&
           x.nu == y.nu && x.K == y.K && x.q == y.q && x.yq == y.yq && x.jq == y.jq &&
           x.rscale == y.rscale && x.omgue == y.omgue && x.mu == y.mu && x.eps == y.eps &&
           x.lcoef == y.lcoef;
}

}  // namespace

double PEAKEXCLUSION(const MODECONST& mc) {
    // A sector wider than 180 degrees or a baffle without a core puts a
    // re-entrant edge on the axis: an order below 1 makes the transverse
    // fields grow as r^(nu - 1) there.
    return (mc.family == 2 && !mc.tem && mc.nu > 0.0 && mc.nu < 1.0) ? mc.a / 100.0 : 0.0;
}

void DIVISORS(const MODECONST& mc) {
    // The peak of |E| and of |H| over the structure and a period. Every
    // component is a product of one factor in each coordinate and one time
    // factor, so |E|^2 is a sum of squared products: linear in cos^2 of each
    // trigonometric argument. Over a full range of an argument its largest
    // value is therefore at a vertex, cos = 1 or sin = 1, wherever the range
    // reaches both: the azimuthal (or x, y) factors when their index is not 0,
    // the z factors of a guide (the wave passes every phase) and of a cavity
    // with l >= 1 (sin(l pi z / c) is 0 everywhere for l = 0), the time
    // factors always (E and H each reach their peak instant). What remains is
    // the radius of the circular families, searched numerically.
    //
    // The peaks depend on the mode alone, not on the plane or the instant:
    // the last mode's are kept, so the frames of an animation and a new
    // plane of the same mode do not search again.
    static MODECONST last;
    static float lastde = 0.0f, lastdh = 0.0f;
    MODECONST key = mc;
    key.theta = last.theta;
    key.ct = last.ct;
    key.st = last.st;
    if (lastde > 0.0f && samemode(key, last)) {
        MAXDE = lastde;
        MAXDH = lastdh;
        return;
    }
    MODECONST unit = mc;
    unit.ct = 1.0;
    unit.st = 1.0;
    const bool zsin = !mc.cavity || mc.kz != 0.0;
    double me = 0.0, mh = 0.0;
    auto take = [&](double e2, double h2) {
        if (std::isfinite(e2)) me = std::max(me, e2);
        if (std::isfinite(h2)) mh = std::max(mh, h2);
    };
    if (mc.family == 1) {
        for (int ix = 0; ix < (mc.betax != 0.0 ? 2 : 1); ++ix)
            for (int iy = 0; iy < (mc.betay != 0.0 ? 2 : 1); ++iy)
                for (int iz = 0; iz < (zsin ? 2 : 1); ++iz) {
                    double e[3], h[3];
                    rect_combine(unit, ix == 0 ? 1.0 : 0.0, ix == 0 ? 0.0 : 1.0,
                                 iy == 0 ? 1.0 : 0.0, iy == 0 ? 0.0 : 1.0, iz == 0 ? 1.0 : 0.0,
                                 iz == 0 ? 0.0 : 1.0, e, h);
                    take(e[0] * e[0] + e[1] * e[1] + e[2] * e[2],
                         h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
                }
    } else {
        // Every function of the radius is scanned at 401 points with one
        // evaluation of the radial functions each, shared by all of them;
        // each maximum of a function that stands above 0.99 of its best is
        // then refined by a golden-section search to 1E-9 of the range (the
        // peak to far better than 1E-6: it is flat there).
        const double r0 = mc.family == 3 ? mc.a : std::max(PEAKEXCLUSION(mc), mc.a * 1E-7);
        const double r1 = mc.family == 3 ? mc.b : mc.a;
        constexpr int n = 400;
        std::vector<double> scan(8 * (n + 1), 0.0);
        double best[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        int count = 0;
        for (int k = 0; k <= n; ++k) {
            double* v = &scan[8 * static_cast<std::size_t>(k)];
            count = circular_vertices(unit, zsin, r0 + (r1 - r0) * k / n, v);
            for (int f = 0; f < count; ++f)
                if (std::isfinite(v[f])) best[f] = std::max(best[f], v[f]);
        }
        const double h = (r1 - r0) / n;
        for (int f = 0; f < count; ++f) {
            auto g = [&](double r) {
                double v[8];
                circular_vertices(unit, zsin, r, v);
                return v[f];
            };
            for (int k = 1; k < n; ++k) {
                // A function that is 0 (or flat) over the range has no
                // maximum to refine: only a point above one neighbour is one.
                const double vk = scan[8 * k + f], vl = scan[8 * (k - 1) + f],
                             vr = scan[8 * (k + 1) + f];
                if (!(vk > 0.0 && vk >= vl && vk >= vr && (vk > vl || vk > vr) &&
                      vk >= 0.99 * best[f]))
                    continue;
                best[f] = std::max(best[f],
                                   golden(g, r0 + (k - 1) * h, r0 + (k + 1) * h, 1E-9 * (r1 - r0)));
            }
            if (f % 2 == 0)
                take(best[f], 0.0);
            else
                take(0.0, best[f]);
        }
    }
    MAXDE = static_cast<float>(std::sqrt(me));
    MAXDH = static_cast<float>(std::sqrt(mh));
    if (!(MAXDE > 0.0f) || !std::isfinite(MAXDE)) MAXDE = 1.0f;
    if (!(MAXDH > 0.0f) || !std::isfinite(MAXDH)) MAXDH = 1.0f;
    last = mc;
    lastde = MAXDE;
    lastdh = MAXDH;
}
