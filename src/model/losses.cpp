// Propagation quantities and losses of one mode.
//
// Method: the power-loss (perturbation) method on the complex mode
// amplitudes. Every TE or TM mode is written through its potential psi, the
// z component of H (TE) or E (TM), which solves (nabla_t^2 + kc^2) psi = 0
// with psi_n = 0 (TE) or psi = 0 (TM) on the walls; the transverse fields
// follow from grad_t psi in their proper quadrature, so the integrals below
// are of psi alone (Pozar, Microwave Engineering, 3.1 and 6.7; Collin, Field
// Theory of Guided Waves, 5.2 and 7.1):
//   guide  alpha_c = P_loss / (2 P), P_loss = (Rs/2) \oint |H_tan|^2 dl,
//          TE: \oint |H_tan|^2 = B0 + (beta^2 / kc^4) B1, P = (omega mu beta / (2 kc^2)) A
//          TM: \oint |H_tan|^2 = (omega eps / kc^2)^2 Bn, P = (omega eps beta / (2 kc^2)) A
//   with A = \int |psi|^2 dA, B0 = \oint |psi|^2, B1 = \oint |d psi / dt|^2, Bn =
//   \oint |d psi / dn|^2 over every wall (outer wall, core, both sector walls or
//   both faces of a baffle). A cavity of length c adds its end plates and
//   takes Qc = omega W / P_loss with W the time-averaged stored energy; the
//   coaxial TEM line and cavity use E_r = 1/r, H_phi = 1/(eta r). Rs =
//   sqrt(omega mu0 / (2 sigma)); alpha_d = k^2 tan d / (2 beta) (TE, TM),
//   k tan d / 2 (TEM); Qd = 1 / tan d; 1/Q = 1/Qc + 1/Qd.
// The rectangle's psi is cos cos (TE) or sin sin (TM), the circular kinds'
// R(r) cos(nu phi) (TE) or R(r) sin(nu phi) (TM) with R = J_nu(kc r), or the
// cored cross product J_nu(kc r) Y_nu(kc a) - Y_nu(kc r) J_nu(kc a) (primes on
// the core values for TE). Angular integrals are exact; every radial and
// side integral is one adaptive Gauss-Kronrod rule, to 1E-10 relative.
// Without a core and with 1/2 < nu < 1 the radial-wall integrands grow as
// r^(2 nu - 2) towards the apex: the leading term G0 r^(2 nu - 2), G0 =
// ((kc/2)^nu / Gamma(nu))^2 (from J_nu(x) ~ (x/2)^nu / Gamma(nu + 1)), is
// integrated in closed form and the bounded rest by the rule. At nu = 1/2
// (a free baffle edge, a sector of 360 degrees with p = 1) the integral
// diverges: the loss of the ideal knife edge is unbounded.
// Accuracy: against the textbook closed forms to 1E-9 relative (the roots
// are the finder's, refined to double precision).
#include "model/losses.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "model/bessel.h"
#include "model/geometries.h"
#include "model/modelist.h"
#include "model/problem.h"
#include "model/zeros.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMu0 = 4E-7 * kPi;
constexpr double kEps0 = 8.854187818E-12;

// ---- adaptive Gauss-Kronrod 7-15 ------------------------------------------

constexpr double kXgk[8] = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.000000000000000000000000000000000};
constexpr double kWgk[8] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr double kWg[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                           0.381830050505118944950369775488975,
                           0.417959183673469387755102040816327};

struct Piece {
    double k, err;
};

Piece gk15(double (*f)(double, const void*), const void* ctx, double lo, double hi) {
    const double c = 0.5 * (lo + hi), h = 0.5 * (hi - lo);
    const double fc = f(c, ctx);
    double rk = fc * kWgk[7], rg = fc * kWg[3];
    for (int j = 0; j < 7; ++j) {
        const double d = h * kXgk[j];
        const double s = f(c - d, ctx) + f(c + d, ctx);
        rk += kWgk[j] * s;
        if (j % 2 == 1) rg += kWg[j / 2] * s;
    }
    return {rk * h, std::fabs((rk - rg) * h)};
}

double adapt(double (*f)(double, const void*), const void* ctx, double lo, double hi, double whole,
             double tol, int depth) {
    const Piece p = gk15(f, ctx, lo, hi);
    if (depth >= 40 || p.err <= tol || !std::isfinite(p.k)) return p.k;
    const double mid = 0.5 * (lo + hi);
    (void)whole;
    return adapt(f, ctx, lo, mid, whole, 0.5 * tol, depth + 1) +
           adapt(f, ctx, mid, hi, whole, 0.5 * tol, depth + 1);
}

// ---- the potential of each family ------------------------------------------

struct Radial {
    double nu = 0, kc = 0;
    bool te = false, cored = false;
    double jq = 0, yq = 0;  // cored: the core values of J, Y (TM) or J', Y' (TE), scaled
};

// R and dR/dr.
void radial(const Radial& q, double r, double& R, double& dR) {
    const double x = q.kc * r;
    if (!q.cored) {
        double j, dj;
        BESSELJ(q.nu, x, j, dj);
        R = j;
        dR = q.kc * dj;
        return;
    }
    double j, dj, y, dy;
    BESSELJY(q.nu, x, j, dj, y, dy);
    R = j * q.yq - y * q.jq;
    dR = q.kc * (dj * q.yq - dy * q.jq);
}

double area_integrand(double r, const void* ctx) {
    double R, dR;
    radial(*static_cast<const Radial*>(ctx), r, R, dR);
    return R * R * r;
}
double psi2_integrand(double r, const void* ctx) {
    double R, dR;
    radial(*static_cast<const Radial*>(ctx), r, R, dR);
    return R * R;
}
double dpsi2_integrand(double r, const void* ctx) {
    double R, dR;
    radial(*static_cast<const Radial*>(ctx), r, R, dR);
    return dR * dR;
}
double over_r2_integrand(double r, const void* ctx) {
    const Radial& q = *static_cast<const Radial*>(ctx);
    double R, dR;
    radial(q, r, R, dR);
    return q.nu * q.nu * R * R / (r * r);
}

// The singular-at-the-apex integrands less their leading term.
struct Apex {
    const Radial* q;
    double g0;
    bool te;
};
double apex_rest(double r, const void* ctx) {
    const Apex& a = *static_cast<const Apex*>(ctx);
    const double v = a.te ? dpsi2_integrand(r, a.q) : over_r2_integrand(r, a.q);
    return v - a.g0 * std::pow(r, 2.0 * a.q->nu - 2.0);
}

// The radial-wall integral of |dpsi/dr|^2 (TE) or (nu/r)^2 |psi|^2 (TM)
// from r0 to r1; r0 = 0 without a core.
double wall_derivative_integral(const Radial& q, double r0, double r1, double tol) {
    if (q.cored || q.nu >= 1.0 || q.nu == 0.0)
        return INTEGRATE(q.te ? dpsi2_integrand : over_r2_integrand, &q, r0, r1, tol);
    const double g = std::pow(0.5 * q.kc, q.nu) / std::tgamma(q.nu);
    Apex a{&q, g * g, q.te};
    const double e = 2.0 * q.nu - 1.0;
    return a.g0 * std::pow(r1, e) / e + INTEGRATE(apex_rest, &a, 0.0, r1, tol);
}

double rect_cos2(double x, const void* ctx) {
    const double b = *static_cast<const double*>(ctx);
    const double c = std::cos(b * x);
    return c * c;
}
double rect_sin2(double x, const void* ctx) {
    const double b = *static_cast<const double*>(ctx);
    const double s = std::sin(b * x);
    return s * s;
}

// The integrals of psi for one mode: A, B0, B1 (TE) or Bn (TM). False when
// the ideal loss is unbounded (a knife edge).
struct Integrals {
    double A = 0, B0 = 0, B1 = 0, Bn = 0;
};

// Walls (or the baffle's two faces) along radii: the kinds that use p.
bool has_radial_walls(int kind) {
    return GEOMETRYOF(kind).USESP();
}
bool is_cored(int kind) {
    return GEOMETRYOF(kind).CORED;
}
bool is_rectangular(int kind) {
    return GEOMETRYOF(kind).RECTANGULAR();
}

double bessel_order(const MODESPEC& s) {
    if (!has_radial_walls(s.kind)) return s.m;
    return 180.0 * s.p / s.sphi0d;
}

// The transverse cutoff wave number from the roots CUTOFF uses.
double cutoff_kc(const MODESPEC& s, double& nu) {
    nu = 0;
    if (s.type == MTTEM) return 0.0;
    const bool te = (s.type == MTTE);
    if (is_rectangular(s.kind)) {
        const double bx = s.m * kPi / s.a, by = s.n * kPi / s.b;
        return std::sqrt(bx * bx + by * by);
    }
    nu = bessel_order(s);
    if (s.kchint > 0.0) {
        const bool cored = is_cored(s.kind);
        const double r = cored ? s.b : s.a;
        const int which = (cored ? 2 : 0) + (te ? 1 : 0);
        return POLISHROOT(which, nu, cored ? s.b / s.a : 0.0, s.kchint * r) / r;
    }
    if (!is_cored(s.kind))
        return (te ? ZDBS(nu, static_cast<int16_t>(s.n)) : ZBS(nu, static_cast<int16_t>(s.n))) /
               s.a;
    const double c = s.b / s.a;
    const double x0 =
        te ? ZDBY(nu, c, static_cast<int16_t>(s.n)) : ZBY(nu, c, static_cast<int16_t>(s.n));
    return POLISHROOT(te ? 3 : 2, nu, c, x0) / s.b;
}

bool integrals(const MODESPEC& s, double kc, double nu, Integrals& out) {
    constexpr double tol = 1E-10;
    const bool te = (s.type == MTTE);
    if (is_rectangular(s.kind)) {
        // psi = X(x) Y(y) on 0..a by 0..b.
        double bx = s.m * kPi / s.a, by = s.n * kPi / s.b;
        auto I = [&](bool cosine, double beta, double len) {
            return INTEGRATE(cosine ? rect_cos2 : rect_sin2, &beta, 0.0, len, tol);
        };
        const double X2 = I(te, bx, s.a), Y2 = I(te, by, s.b);  // int X^2, int Y^2
        const double dX2 = bx * bx * I(!te, bx, s.a), dY2 = by * by * I(!te, by, s.b);
        out.A = X2 * Y2;
        // Walls x = 0 and x = a (length b), y = 0 and y = b (length a); at
        // each wall X^2 (TE, cos) is 1 and X'^2 (TM, sin) is bx^2.
        if (te) {
            out.B0 = 2.0 * Y2 + 2.0 * X2;
            out.B1 = 2.0 * dY2 + 2.0 * dX2;
        } else {
            out.Bn = 2.0 * bx * bx * Y2 + 2.0 * by * by * X2;
        }
        return true;
    }
    Radial q;
    q.nu = nu;
    q.kc = kc;
    q.te = te;
    q.cored = is_cored(s.kind);
    const double r0 = q.cored ? s.a : 0.0, r1 = q.cored ? s.b : s.a;
    if (q.cored) {
        double j, dj, y, dy;
        BESSELJY(nu, kc * s.a, j, dj, y, dy);
        const double jv = te ? dj : j, yv = te ? dy : y;
        const double scale = std::max(std::fabs(jv), std::fabs(yv));
        q.jq = jv / scale;
        q.yq = yv / scale;
    }
    const double phi0 = !has_radial_walls(s.kind) ? 2.0 * kPi : s.sphi0d * kPi / 180.0;
    const double Ic = (nu == 0.0) ? phi0 : 0.5 * phi0;  // int Phi^2
    const double Id = 0.5 * nu * nu * phi0;             // int Phi'^2
    out.A = Ic * INTEGRATE(area_integrand, &q, r0, r1, tol);
    auto arc = [&](double rho) {
        double R, dR;
        radial(q, rho, R, dR);
        if (te) {
            out.B0 += rho * R * R * Ic;
            out.B1 += R * R / rho * Id;
        } else {
            out.Bn += rho * dR * dR * Ic;
        }
    };
    arc(r1);
    if (q.cored) arc(r0);
    if (has_radial_walls(s.kind)) {
        if (!q.cored && std::fabs(2.0 * nu - 1.0) < 1E-9) return false;
        // Two walls (or both faces of the baffle); Phi^2 = 1 there (TE),
        // Phi'^2 = nu^2 (TM), which over_r2_integrand carries.
        if (te) {
            out.B0 += 2.0 * INTEGRATE(psi2_integrand, &q, r0, r1, tol);
            out.B1 += 2.0 * wall_derivative_integral(q, r0, r1, tol);
        } else {
            out.Bn += 2.0 * wall_derivative_integral(q, r0, r1, tol);
        }
    }
    return true;
}

}  // namespace

double INTEGRATE(double (*f)(double, const void*), const void* ctx, double lo, double hi,
                 double rtol) {
    if (!(hi > lo)) return 0.0;
    const Piece first = gk15(f, ctx, lo, hi);
    const double tol = std::max(std::fabs(first.k) * rtol, 1E-300);
    if (first.err <= tol) return first.k;
    const double mid = 0.5 * (lo + hi);
    return adapt(f, ctx, lo, mid, first.k, 0.5 * tol, 1) +
           adapt(f, ctx, mid, hi, first.k, 0.5 * tol, 1);
}

PROPAGATION PROPAGATIONOF(const MODESPEC& s, const MATERIAL& mat, double f) {
    PROPAGATION out;
    const double mu = kMu0 * mat.mur, eps = kEps0 * mat.epsr;
    const double sqeu = std::sqrt(mu * eps);
    out.eta = std::sqrt(mu / eps);
    double nu = 0;
    out.kc = cutoff_kc(s, nu);
    const bool tem = (s.type == MTTEM), te = (s.type == MTTE);
    const double kz = s.cavity ? s.l * kPi / s.c : 0.0;
    out.fc = std::sqrt(out.kc * out.kc + kz * kz) / (2.0 * kPi * sqeu);
    const double fw = s.cavity ? out.fc : f;  // a cavity's losses are those at resonance
    const double omega = 2.0 * kPi * fw;
    out.k = 2.0 * kPi * f * sqeu;
    out.rs = mat.sigma > 0 ? std::sqrt(omega * kMu0 / (2.0 * mat.sigma)) : 0.0;

    if (!s.cavity) {
        const double k2 = out.k * out.k, kc2 = out.kc * out.kc;
        out.propagates = k2 > kc2;
        if (!out.propagates) {
            out.alpha = std::sqrt(kc2 - k2);
            out.wall = WALLCUTOFF;
            return out;
        }
        out.beta = std::sqrt(k2 - kc2);
        out.lambdag = 2.0 * kPi / out.beta;
        const double w = 2.0 * kPi * f;
        out.vp = w / out.beta;
        out.vg = out.beta / (w * mu * eps);
        out.zw = tem ? out.eta : te ? w * mu / out.beta : out.beta / (w * eps);
        if (tem) out.z0 = out.eta * std::log(s.b / s.a) / (2.0 * kPi);
        out.alphad = tem ? 0.5 * out.k * mat.tand : k2 * mat.tand / (2.0 * out.beta);
    } else {
        out.qd = mat.tand > 0 ? 1.0 / mat.tand : 0.0;
    }

    if (mat.sigma > 0) {
        out.wall = WALLVALUE;
        const double c = s.c;
        const double beta = s.cavity ? kz : out.beta;
        double ploss = 0, power = 0, energy = 0;
        if (tem) {
            // E_r = 1/r, H_phi = 1/(eta r) over the gap a..b.
            const double L = std::log(s.b / s.a), H2 = 1.0 / (out.eta * out.eta);
            const double side = 0.5 * out.rs * 2.0 * kPi * (1.0 / s.a + 1.0 / s.b) * H2;
            if (!s.cavity) {
                ploss = side;
                power = 0.5 * out.eta * H2 * 2.0 * kPi * L;
            } else {
                ploss = side * 0.5 * c + out.rs * H2 * 2.0 * kPi * L;
                energy = 0.5 * mu * H2 * 2.0 * kPi * L * 0.5 * c;
            }
        } else {
            Integrals I;
            if (!integrals(s, out.kc, nu, I)) {
                out.wall = WALLKNIFE;
            } else {
                const double kc2 = out.kc * out.kc;
                if (te) {
                    const double side = 0.5 * out.rs * (I.B0 + beta * beta / (kc2 * kc2) * I.B1);
                    if (!s.cavity) {
                        ploss = side;
                        power = omega * mu * beta / (2.0 * kc2) * I.A;
                    } else {
                        ploss = side * 0.5 * c + out.rs * beta * beta / kc2 * I.A;
                        const double k2 = kc2 + beta * beta;
                        energy = mu * c * k2 * I.A / (4.0 * kc2);
                    }
                } else {
                    const double g = (s.cavity && s.l == 0) ? 1.0 : 0.5;
                    const double we = omega * eps / kc2;
                    const double side = 0.5 * out.rs * we * we * I.Bn;
                    if (!s.cavity) {
                        ploss = side;
                        power = omega * eps * beta / (2.0 * kc2) * I.A;
                    } else {
                        ploss = side * c * g + out.rs * omega * omega * eps * eps / kc2 * I.A;
                        energy = mu * omega * omega * eps * eps * I.A * c * g / (2.0 * kc2);
                    }
                }
            }
        }
        if (out.wall == WALLVALUE) {
            if (!s.cavity) {
                out.alphac = ploss / (2.0 * power);
                if (!(out.alphac < 0.1 * out.beta)) out.wall = WALLNEARCUT;
            } else {
                out.qc = omega * energy / ploss;
            }
        }
    }
    if (s.cavity) {
        double inv = 0;
        if (out.wall == WALLVALUE && out.qc > 0) inv += 1.0 / out.qc;
        if (out.qd > 0) inv += 1.0 / out.qd;
        if (out.wall != WALLKNIFE && inv > 0) {
            out.q = 1.0 / inv;
            out.bandwidth = out.fc / out.q;
        }
    }
    return out;
}

MODESPEC CURRENTMODESPEC() {
    MODESPEC s;
    s.kind = CTYPE;
    s.cavity = (KVT == "CV");
    s.type = CURRENTMODETYPE();
    s.m = M;
    s.n = NM;
    s.p = P;
    s.l = LM;
    s.a = ACM / 100.0;
    s.b = BCM / 100.0;
    s.c = CCM / 100.0;
    s.sphi0d = SPHI0D;
    return s;
}

MATERIAL CURRENTMATERIAL() {
    MATERIAL m;
    m.epsr = EPSR;
    m.mur = MUR;
    m.tand = TAND;
    m.sigma = SIGMA;
    return m;
}

int METALINDEX(const std::string& name) {
    std::string low;
    for (char ch : name) low += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (low == "aluminum") low = "aluminium";
    for (int i = 0; i < NMETALS; ++i)
        if (low == METALS[i].name) return i;
    return -1;
}
