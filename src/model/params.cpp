// Defaults, start-up constants and reset of the problem-parameter record.
#include "model/params.h"

#include <cmath>

#include "model/freq.h"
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

void SETDEFAULTS() {
    NDIM = 60;
    SKIPXPTS = 5;
    SKIPYPTS = 5;
    TMMODE = 2;
    TEMODE = 1;
    TEMMODE = 1;
    // Blank cells of the defaults table leave the field as it is: kinds 5..8
    // keep M, kinds 1..4 keep P, kinds 3..8 keep CUT3 and the x/y cut positions.
    switch (CTYPE) {
        case 1:
        case 2:
            M = 1;
            NM = 2;
            LM = 1;
            CUT1 = 1;
            CUT2 = 1;
            CUT3 = 2;
            ACM = 1.0f;
            BCM = 2.0f;
            CCM = 3.0f;
            XINCM = 0.5f;
            YINCM = 0.75f;
            ZINCM = 1.5f;
            break;
        case 3:
            M = 1;
            NM = 2;
            LM = 1;
            CUT1 = 2;
            CUT2 = 1;
            ACM = 2.0f;
            BCM = 0.0f;
            CCM = 3.0f;
            ZINCM = 2.0f;
            PHIPLANED = 60.0f;
            SPHI0D = 360.0f;
            break;
        case 4:
            M = 1;
            NM = 2;
            LM = 1;
            CUT1 = 2;
            CUT2 = 1;
            ACM = 0.5f;
            BCM = 2.0f;
            CCM = 1.8f;
            ZINCM = 0.5f;
            PHIPLANED = 30.0f;
            SPHI0D = 360.0f;
            break;
        case 5:
            P = 1;
            NM = 2;
            LM = 1;
            CUT1 = 2;
            CUT2 = 1;
            ACM = 2.0f;
            CCM = 2.0f;
            ZINCM = 0.5f;
            PHIPLANED = 75.0f;
            SPHI0D = 245.0f;
            break;
        case 6:
            P = 1;
            NM = 2;
            LM = 1;
            CUT1 = 1;
            CUT2 = 2;
            ACM = 0.5f;
            BCM = 2.0f;
            CCM = 3.0f;
            ZINCM = 2.0f;
            PHIPLANED = 30.0f;
            SPHI0D = 120.0f;
            break;
        case 7:
            P = 1;
            NM = 2;
            LM = 1;
            CUT1 = 2;
            CUT2 = 1;
            ACM = 1.0f;
            CCM = 3.0f;
            ZINCM = 1.5f;
            PHIPLANED = 120.0f;
            SPHI0D = 360.0f;
            break;
        case 8:
            P = 1;
            NM = 2;
            LM = 1;
            CUT1 = 1;
            CUT2 = 2;
            ACM = 0.5f;
            BCM = 2.0f;
            CCM = 3.0f;
            ZINCM = 2.0f;
            PHIPLANED = 120.0f;
            SPHI0D = 360.0f;
            break;
        default:
            break;  // no geometry chosen: only the common settings apply
    }
}

void RESETPARAMS() {
    PARAMS_RECORD(RECORD_ASSIGN)
    EX.REDIM(1, 1);
    EY.REDIM(1, 1);
    HX.REDIM(1, 1);
    HY.REDIM(1, 1);
    PAINTQUAD.REDIM(1, 1);
    FIELDVALUE.assign(2, 0.0f);
    FIELD_CHOICE_RECORD(RECORD_ASSIGN)
    UNITS = " ";
    INITCONSTANTS();
}
