// Defaults, start-up constants and reset of the problem-parameter record.
#include "model/problem.h"

#include <cmath>

#include "model/freq.h"
#include "model/geometries.h"
#include "model/sampling.h"
#include "records/loop.h"

void INITCONSTANTS() {
    // Each constant is a 32-bit float computed from the ones before it, in
    // this order, so that every later formula sees the same rounded values.
    PI = 4.0f * std::atan(1.0f);
    DTR = PI / 180.0f;
    RTD = 1.0f / DTR;
    TPI = 2.0f * PI;
    U0 = PI * 4.0f * 1E-7f;
    EPS0 = 8.854187818E-12f;
    MUR = 1.0f;
    EPSR = 1.0f;
    MU = U0 * MUR;
    EPS = EPS0 * EPSR;
    ETA0 = std::sqrt(U0 / EPS0);
    SQEU = std::sqrt(MU * EPS);
    LIGHTSPEED = 2.997924574E8f;
    V = LIGHTSPEED;
    SPHI0D = 360.0f;
    OMEGAT = 0.25f;
}

void SETFILLING(float epsr, float mur) {
    // The same order and rounding as INITCONSTANTS, so that a vacuum filling
    // gives the start-up constants bit for bit.
    MUR = mur;
    EPSR = epsr;
    MU = U0 * MUR;
    EPS = EPS0 * EPSR;
    SQEU = std::sqrt(MU * EPS);
    V = LIGHTSPEED / std::sqrt(MUR * EPSR);
}

std::string FILLINGREFUSAL(float epsr, float mur, float tand, float sigma) {
    // Written so that NaN fails every test.
    if (!(epsr >= EPSRMIN && epsr <= EPSRMAX))
        return "the relative permittivity lies between 1 and 100";
    if (!(mur >= MURMIN && mur <= MURMAX))
        return "the relative permeability lies between 1 and 1000";
    if (!(tand >= 0.0f && tand <= TANDMAX)) return "the loss tangent lies between 0 and 0.1";
    if (sigma != 0.0f) return CONDUCTIVITYREFUSAL(sigma);
    return "";
}

std::string CONDUCTIVITYREFUSAL(float sigma) {
    if (!(sigma >= SIGMAMIN && sigma <= SIGMAMAX))
        return "the wall conductivity lies between 1E5 and 1E8 S/m";
    return "";
}

bool FILLINGISVACUUM() {
    return EPSR == 1.0f && MUR == 1.0f && TAND == 0.0f;
}

void SETDEFAULTS() {
    NDIM = 60;
    SKIPXPTS = 5;
    SKIPYPTS = 5;
    TMMODE = 2;
    TEMODE = 1;
    TEMMODE = 1;
    // Blank cells of the defaults leave the field as it is: the kinds that
    // use p keep M, the others keep P, the circular kinds keep CUT3 and the
    // x/y cut positions.
    const GEOMETRY& g = CURRENTGEOMETRY();
    const GEOMDEFAULTS& d = g.DEFAULTS;
    const auto load = [](auto& field, auto value) {
        if (value >= 0) field = value;
    };
    load(g.USESP() ? P : M, d.FIRST);
    load(NM, d.NM);
    load(LM, d.LM);
    load(CUT1, d.CUT1);
    load(CUT2, d.CUT2);
    load(CUT3, d.CUT3);
    load(ACM, d.ACM);
    load(BCM, d.BCM);
    load(CCM, d.CCM);
    load(XINCM, d.XINCM);
    load(YINCM, d.YINCM);
    load(ZINCM, d.ZINCM);
    load(PHIPLANED, d.PHIPLANED);
    load(SPHI0D, d.SPHI0D);
}

void RESETPARAMS() {
    PARAMS_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
    GRIDS_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
    FIELD_CHOICE_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
    UNITS = " ";
    INITCONSTANTS();
    FORGETFACTORS();
}
