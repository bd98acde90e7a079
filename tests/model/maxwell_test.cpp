// The mode fields solve Maxwell's equations and meet the wall conditions:
// checked by fourth-order finite differences on the point evaluators for
// every family, TE and TM, waveguide and cavity.
//
// The rectangular evaluators give E_z and H_z along -z; the check turns them
// into physical z components. Time derivatives are taken in the phase
// theta = omega t; curl E = -kE dH/dtheta and curl H = kH dE/dtheta must
// hold with kE = mu omega and kH = eps omega (waveguides at any frequency
// above cutoff, cavities at resonance).
#include <cmath>
#include <ostream>
#include <string>

#include "model/fields.h"
#include "model/freq.h"
#include "model_fixture.h"

namespace {

struct Vec {
    double v[3];
};
struct EH {
    Vec e, h;
};

struct Case {
    int kind;
    const char* kvt;
    bool te;
    int m, p, n, l;
    float acm, bcm, ccm, sphi0d;
    bool tem = false;  // the coaxial line's TEM mode (te ignored)
};

std::string describe(const Case& c);

void PrintTo(const Case& c, std::ostream* os) {
    *os << describe(c);
}

std::string describe(const Case& c) {
    return testing::PrintToString(c.kind) + " " + c.kvt +
           (c.tem  ? " TEM"
            : c.te ? " TE"
                   : " TM") +
           " m=" + std::to_string(c.m) + " p=" + std::to_string(c.p) + " n=" + std::to_string(c.n) +
           " l=" + std::to_string(c.l) + " sector=" + std::to_string(static_cast<int>(c.sphi0d));
}

class MaxwellTest : public ModelTest, public ::testing::WithParamInterface<Case> {
protected:
    MODECONST mc;
    bool rect = false;

    void SetUpCase(const Case& c) {
        CTYPE = static_cast<uint8_t>(c.kind);
        SETDEFAULTS();
        KVT = c.kvt;
        TEMODE = c.te ? 2 : 1;
        TMMODE = c.te ? 1 : 2;
        TEMMODE = 1;
        if (c.tem) TEMODE = TMMODE = 1, TEMMODE = 2;
        M = static_cast<int16_t>(c.m);
        P = static_cast<int16_t>(c.p);
        NM = static_cast<int16_t>(c.n);
        LM = static_cast<int16_t>(c.l);
        ACM = c.acm;
        BCM = c.bcm;
        CCM = c.ccm;
        SPHI0D = c.sphi0d;
        // A TEM guide keeps the operating frequency it has (its cutoff is 0):
        // half the first higher cutoff c0 / (pi (a + b)), where TEM alone propagates.
        if (c.tem) F = static_cast<float>(0.5 * 2.99792458e8 / (M_PI * (c.acm + c.bcm) / 100.0));
        CUTOFF();
        if (KVT == "CV") F = FC;  // resonance
        DERIVEDQUANTITIES();
        SETUPMODE(mc);
        rect = (mc.family == 1);
    }

    // Physical components at a point (x, y, z) or (r, phi, z) and phase theta.
    EH field(double p0, double p1, double p2, double theta) const {
        MODECONST m = mc;
        m.theta = theta;
        m.ct = std::cos(theta);
        m.st = std::sin(theta);
        EH f;
        if (rect) {
            RECTFIELDS(m, p0, p1, p2, f.e.v, f.h.v);
            f.e.v[2] = -f.e.v[2];
            f.h.v[2] = -f.h.v[2];
        } else {
            CIRCFIELDS(m, p0, p1, p2, f.e.v, f.h.v);
        }
        return f;
    }

    // Fourth-order central difference of every component along coordinate k
    // (k = 3: the phase).
    EH diff(const double p[3], double theta, int k, double h) const {
        auto at = [&](double s) {
            double q[3] = {p[0], p[1], p[2]};
            double t = theta;
            if (k < 3)
                q[k] += s;
            else
                t += s;
            return field(q[0], q[1], q[2], t);
        };
        const EH a = at(-2 * h), b = at(-h), c = at(h), d = at(2 * h);
        EH r;
        for (int i = 0; i < 3; ++i) {
            r.e.v[i] = (a.e.v[i] - 8 * b.e.v[i] + 8 * c.e.v[i] - d.e.v[i]) / (12 * h);
            r.h.v[i] = (a.h.v[i] - 8 * b.h.v[i] + 8 * c.h.v[i] - d.h.v[i]) / (12 * h);
        }
        return r;
    }
};

double norm(const Vec& v) {
    return std::sqrt(v.v[0] * v.v[0] + v.v[1] * v.v[1] + v.v[2] * v.v[2]);
}

TEST_P(MaxwellTest, FieldsSolveMaxwellAndMeetTheWalls) {
    const Case c = GetParam();
    SCOPED_TRACE(describe(c));
    SetUpCase(c);
    const double a = mc.a, b = mc.b, len = mc.c;
    const double phi0 = SPHI0D * 3.14159265358979 / 180.0;
    ASSERT_EQ(mc.tem, c.tem);
    const double k = std::sqrt(mc.kz * mc.kz + mc.betac2);
    const double omega = OMEGA;
    const double theta = 0.37;

    // Interior points in coordinates of the family (fractions of the extent).
    const double fr[][3] = {
        {0.31, 0.57, 0.23}, {0.62, 0.21, 0.71}, {0.83, 0.76, 0.44}, {0.47, 0.38, 0.91}};
    double escale = 0, hscale = 0;
    double worst_div = 0, worst_curl_e = 0, worst_curl_h = 0;
    for (const auto& f : fr) {
        double p[3];
        if (rect) {
            p[0] = f[0] * a;
            p[1] = f[1] * b;
            p[2] = -f[2] * len;
        } else {
            const double r0 = (mc.family == 3) ? a : 0.0, r1 = (mc.family == 3) ? b : a;
            p[0] = r0 + f[0] * (r1 - r0);
            p[1] = f[1] * (c.kind >= 5 ? phi0 : 2 * 3.14159265358979);
            p[2] = f[2] * len;
        }
        const double hs = 1e-4 / k;  // spatial step
        const EH f0 = field(p[0], p[1], p[2], theta);
        const EH d0 = diff(p, theta, 0, hs);
        const EH d2 = diff(p, theta, 2, hs);
        const EH dt = diff(p, theta, 3, 1e-4);
        EH d1;
        EH dphi;
        double r = 1.0;
        if (rect) {
            d1 = diff(p, theta, 1, hs);
        } else {
            r = p[0];
            dphi = diff(p, theta, 1, hs / r);
        }
        escale = std::max(escale, norm(f0.e));
        hscale = std::max(hscale, norm(f0.h));
        // div and curl of each field.
        auto div = [&](bool e) {
            auto comp = [&](const EH& x, int i) { return e ? x.e.v[i] : x.h.v[i]; };
            if (rect) return comp(d0, 0) + comp(d1, 1) + comp(d2, 2);
            return comp(f0, 0) / r + comp(d0, 0) + comp(dphi, 1) / r + comp(d2, 2);
        };
        auto curl = [&](bool e) {
            auto comp = [&](const EH& x, int i) { return e ? x.e.v[i] : x.h.v[i]; };
            Vec v;
            if (rect) {
                v.v[0] = comp(d1, 2) - comp(d2, 1);
                v.v[1] = comp(d2, 0) - comp(d0, 2);
                v.v[2] = comp(d0, 1) - comp(d1, 0);
            } else {
                v.v[0] = comp(dphi, 2) / r - comp(d2, 1);
                v.v[1] = comp(d2, 0) - comp(d0, 2);
                v.v[2] = comp(f0, 1) / r + comp(d0, 1) - comp(dphi, 0) / r;
            }
            return v;
        };
        const double de = div(true), dh = div(false);
        const Vec ce = curl(true), ch = curl(false);
        worst_div = std::max(worst_div, std::fabs(de) / (k * std::max(norm(f0.e), 1e-30) + 1e-300) *
                                            (norm(f0.e) > 0 ? 1 : 0));
        worst_div = std::max(worst_div, std::fabs(dh) / (k * std::max(norm(f0.h), 1e-30)) *
                                            (norm(f0.h) > 0 ? 1 : 0));
        // curl E = -mu omega dH/dtheta, curl H = eps omega dE/dtheta.
        for (int i = 0; i < 3; ++i) {
            worst_curl_e = std::max(worst_curl_e, std::fabs(ce.v[i] + MU * omega * dt.h.v[i]));
            worst_curl_h = std::max(worst_curl_h, std::fabs(ch.v[i] - EPS * omega * dt.e.v[i]));
        }
    }
    ASSERT_GT(escale, 0.0);
    ASSERT_GT(hscale, 0.0);
    EXPECT_LT(worst_div, 1e-9) << "divergence";
    EXPECT_LT(worst_curl_e / (k * escale), 1e-5) << "curl E = -mu dH/dt";
    EXPECT_LT(worst_curl_h / (k * hscale), 1e-5) << "curl H = eps dE/dt";

    // Wall conditions: tangential E and normal H vanish on every wall.
    double worst_e = 0, worst_h = 0;
    auto wall = [&](double p0, double p1, double p2, int normal) {
        const EH f = field(p0, p1, p2, theta);
        for (int i = 0; i < 3; ++i)
            if (i != normal) worst_e = std::max(worst_e, std::fabs(f.e.v[i]));
        worst_h = std::max(worst_h, std::fabs(f.h.v[normal]));
    };
    for (double s : {0.13, 0.52, 0.88}) {
        for (double t : {0.27, 0.64}) {
            if (rect) {
                wall(0, s * b, -t * len, 0);
                wall(a, s * b, -t * len, 0);
                wall(s * a, 0, -t * len, 1);
                wall(s * a, b, -t * len, 1);
                if (mc.cavity) {
                    wall(s * a, t * b, 0, 2);
                    wall(s * a, t * b, -len, 2);
                }
            } else {
                const double ph = s * (c.kind >= 5 ? phi0 : 2 * 3.14159265358979);
                const double r0 = (mc.family == 3) ? a : 0.0, r1 = (mc.family == 3) ? b : a;
                wall(r1, ph, t * len, 0);
                if (mc.family == 3) wall(r0, ph, t * len, 0);
                if (c.kind >= 5) {
                    const double rr = r0 + s * (r1 - r0);
                    wall(rr, 0.0, t * len, 1);
                    wall(rr, phi0, t * len, 1);
                }
                if (mc.cavity) {
                    const double rr = r0 + t * (r1 - r0);
                    wall(rr, ph, 0.0, 2);
                    wall(rr, ph, len, 2);
                }
            }
        }
    }
    EXPECT_LT(worst_e / escale, 1e-5) << "tangential E on a wall";
    EXPECT_LT(worst_h / hscale, 1e-5) << "normal H on a wall";
}

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const char* kvt : {"WG", "CV"})
        for (bool te : {false, true}) {
            // Rectangular: m or n = 0 only for TE.
            out.push_back({2, kvt, te, 1, 0, 2, 1, 1, 2, 3, 360});
            out.push_back({2, kvt, te, 2, 0, 3, 3, 1.5f, 1, 2, 360});
            if (te) {
                out.push_back({2, kvt, te, 1, 0, 0, 2, 2, 1, 3, 360});
                out.push_back({2, kvt, te, 0, 0, 1, 1, 2, 1, 3, 360});
            }
            // Circular and coaxial, full circle.
            for (int m : {0, 1, 2}) {
                out.push_back({3, kvt, te, m, 0, m == 0 ? 1 : 2, m == 2 ? 3 : 1, 2, 0, 3, 360});
                out.push_back(
                    {4, kvt, te, m, 0, m == 1 ? 2 : 1, m == 0 ? 2 : 1, 0.5f, 2, 1.8f, 360});
            }
            // Sectors, with and without core.
            for (float s : {60.0f, 100.0f, 200.0f, 245.0f})
                for (int p : {1, 2, 3}) {
                    out.push_back({5, kvt, te, 0, p, p == 2 ? 2 : 1, p, 2, 0, 2, s});
                    out.push_back({6, kvt, te, 0, p, 1, p == 3 ? 2 : 1, 0.5f, 2, 3, s});
                }
            // Baffles.
            for (int p : {1, 2, 3}) {
                out.push_back({7, kvt, te, 0, p, 2, 1, 1, 0, 3, 360});
                out.push_back({8, kvt, te, 0, p, p == 1 ? 2 : 1, 2, 0.5f, 2, 3, 360});
            }
        }
    // TEM of the coaxial line: guides at two frequencies, cavities of one to
    // three half waves, a thin and a wide gap.
    for (float bcm : {0.8f, 2.0f}) {
        out.push_back({4, "WG", false, 1, 0, 2, 1, 0.5f, bcm, 1.8f, 360, true});
        out.push_back({4, "WG", false, 3, 0, 4, 1, 0.5f, bcm, 3.0f, 360, true});
        for (int l : {1, 2, 3})
            out.push_back({4, "CV", false, 1, 0, 2, l, 0.5f, bcm, 1.8f, 360, true});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(AllFamilies, MaxwellTest, ::testing::ValuesIn(cases()));

}  // namespace
