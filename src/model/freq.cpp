// Cutoff and resonant frequencies, derived propagation quantities and
// engineering notation. Frequencies follow from the closed forms
// f_c = k_c/(2 pi sqrt(mu eps)) (waveguide) and f_r = sqrt(k_c^2 +
// (l pi/c)^2)/(2 pi sqrt(mu eps)) (cavity), k_c from the rectangular wave
// numbers or from the Bessel roots; 32-bit arithmetic, so frequencies carry
// about seven digits (measured against the reference table: within 1E-7
// relative for the rectangular kind, 4E-7 for the circular kinds, where the
// 32-bit radius ratio of thin coaxial gaps dominates).
#include "model/freq.h"

#include <cmath>

#include "base/runerror.h"
#include "model/bessel.h"
#include "model/geometries.h"
#include "model/modelist.h"
#include "model/numtext.h"
#include "model/problem.h"
#include "model/sampling.h"
#include "model/zeros.h"

namespace {

float bessel_order_for(const GEOMETRY& g) {
    if (!g.USESP()) return static_cast<float>(M);
    return 180.0f * static_cast<float>(P) / SPHI0D;
}

}  // namespace

void CUTOFF() {
    LPI = PI * static_cast<float>(LM);
    const float a = ACM / 100.0f, b = BCM / 100.0f, c = CCM / 100.0f;
    const bool cavity = (KVT == "CV");
    const bool te = (TEMODE == 2);
    const GEOMETRY& g = CURRENTGEOMETRY();
    // Parallel plates and no geometry have no frequency rule: FC keeps its value.
    if (!g.OFFERED) {
        F = FC * 1.1f;
        return;
    }
    switch (g.FAMILY) {
        case GFRECTANGULAR: {
            MPI = PI * static_cast<float>(M);
            NPI = PI * static_cast<float>(NM);
            BETAX = MPI / a;
            BETAY = NPI / b;
            BETAX2 = BETAX * BETAX;
            BETAY2 = BETAY * BETAY;
            if (cavity) {
                BETAZ = LPI / c;
                BETAZ2 = BETAZ * BETAZ;
                BETAC2 = BETAY2 + BETAX2 + BETAZ2;
            } else {
                BETAC2 = BETAY2 + BETAX2;
            }
            BETAC = std::sqrt(BETAC2);
            LAMBDAC = 2.0f * PI / BETAC;
            FC = BETAC / 2.0f / PI / SQEU;
            break;
        }
        case GFBESSELJ: {
            SM = bessel_order_for(g);
            XMN = static_cast<float>(te ? ZDBS(SM, NM) : ZBS(SM, NM));
            const float kc = XMN / a;
            if (cavity)
                FC = std::sqrt(kc * kc + (LPI / c) * (LPI / c)) / (2.0f * PI * SQEU);
            else
                FC = XMN / (2.0f * PI * a * SQEU);
            break;
        }
        default: {
            XC = static_cast<double>(b) / static_cast<double>(a);
            XM = bessel_order_for(g);
            if (TEMSELECTED()) {
                // TEM has no transverse cutoff (k_c = 0): the guide carries it
                // at any frequency, the cavity resonates at l c0 / (2 c).
                XM = 0.0f;
                XMN = 0.0f;
                FC = cavity ? (LPI / c) / (2.0f * PI * SQEU) : 0.0f;
                // 1.1 times a cutoff of 0 is no frequency: the guide keeps
                // the operating frequency it has. Every way into TEM comes
                // from a TE or TM mode whose cutoff set a positive one; a
                // record without one is refused where the fields are derived.
                if (cavity) F = FC * 1.1f;
                return;
            }
            XMN = static_cast<float>(te ? ZDBY(XM, XC, NM) : ZBY(XM, XC, NM));
            const float kc = XMN / b;
            if (cavity)
                FC = std::sqrt(kc * kc + (LPI / c) * (LPI / c)) / (2.0f * PI * SQEU);
            else
                FC = XMN / (2.0f * PI * b * SQEU);
            break;
        }
    }
    F = FC * 1.1f;
}

void DERIVEDQUANTITIES() {
    if (!(F > 0.0f))
        raise_error(rterr::ILLEGAL_FUNCTION_CALL, "operating frequency must be positive");
    const bool waveguide = (KVT != "CV");
    // A waveguide mode at or below cutoff does not propagate: the guide
    // wavelength and the z wave number have no real value.
    const GEOMETRY& g = CURRENTGEOMETRY();
    if (waveguide && g.OFFERED && !(F > FC))
        raise_error(rterr::ILLEGAL_FUNCTION_CALL,
                    "operating frequency must exceed the cutoff frequency");
    OMEGA = F * 2.0f * PI;
    OMGUE = MU * OMEGA * EPS;
    WUEPS = OMGUE;
    LAMBDA = V / F;  // the wavelength in the filling (V = LIGHTSPEED in vacuum)
    BETAAIR = 2.0f * PI / LAMBDA;
    const float ratio = FC / F;
    const float q = 1.0f - ratio * ratio;
    if (q > 0.0f) {
        LAMBDAG = LAMBDA / std::sqrt(q);
        BETA = 2.0f * PI / LAMBDAG;
    } else {
        // A cavity driven at or below its resonance: no guide wavelength.
        LAMBDAG = 0.0f;
        BETA = 0.0f;
    }
    BETA2 = BETA * BETA;
    if (g.OFFERED && g.RECTANGULAR() && waveguide) {
        BETAZ = std::sqrt(q) * BETAAIR;
        BETAZ2 = BETAZ * BETAZ;
    }
    // Far beyond FMINHZ .. FMAXHZ, which the entry keeps, a wavelength or a
    // squared wave number is no float.
    if (!std::isfinite(OMEGA) || !std::isfinite(LAMBDA) || !std::isfinite(LAMBDAG) ||
        !std::isfinite(BETA2) || !std::isfinite(BETAZ2))
        raise_error(rterr::ILLEGAL_FUNCTION_CALL, "operating frequency beyond the model's range");
}

void CALCEH() {
    const GEOMETRY& g = CURRENTGEOMETRY();
    if (!g.OFFERED) return;  // parallel plates and no geometry: nothing to compute
    // The samplers divide by the dimensions and size the grid from them.
    const bool ok = ACM > 0.0f && CCM > 0.0f && (!g.RECTANGULAR() || BCM > 0.0f) &&
                    (!g.CORED || BCM > ACM) && SPHI0D > 0.0f && SPHI0D <= 360.0f;
    if (!ok) raise_error(rterr::ILLEGAL_FUNCTION_CALL, "dimensions out of range");
    DERIVEDQUANTITIES();
    // Only the instant changed (an animation frame, a typed omega t): the
    // factors of the last run serve.
    if (FACTORSCURRENT()) {
        COMBINEINSTANT();
        return;
    }
    switch (g.FAMILY) {
        case GFRECTANGULAR:
            RWG();
            break;
        case GFBESSELJ:
            SWG();
            break;
        default:
            XWG();
            break;
    }
}

void GETUNITS(std::string& text, float v) {
    const double x = v;
    double shown;
    const char* prefix;
    if (x > 1E12) {
        shown = x / 1E12;
        prefix = " T";
    } else if (x > 1E9) {
        shown = x / 1E9;
        prefix = " G";
    } else if (x > 1E6) {
        shown = x / 1E6;
        prefix = " M";
    } else if (x > 1E3) {
        shown = x / 1E3;
        prefix = " k";
    } else if (x > 1) {
        shown = x;
        prefix = " ";
    } else if (x < 1E-8) {
        shown = x * 1E9;
        prefix = " p";
    } else if (x < 1E-5) {
        shown = x * 1E6;
        prefix = " u";
    } else if (x < 1E-2) {
        shown = x * 1E3;
        prefix = " m";
    } else {
        shown = x * 1E2;
        prefix = " c";
    }
    std::string units(prefix);
    text = NUMTEXT(static_cast<float>(shown));
    text += units;
    UNITS.swap(units);
}
