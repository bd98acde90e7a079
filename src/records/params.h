// The problem-parameter record: which structure and mode is studied, its
// dimensions, the operating frequency, where the field is cut and how finely
// it is sampled, the derived propagation quantities, the physical constants
// (the field grids are the model's: model/problem.h). One process-wide set
// of globals (single-threaded).
//
// Units: dimensions and cut positions entered in centimetres (the model
// divides by 100 wherever it uses them), angles in degrees, frequencies in Hz,
// wave numbers in rad/m, lengths derived by the model in metres.
// Selection variables hold 2 = selected, 1 = not selected.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "base/record.h"

// Each entry: type, name, initial value (the value RESETPARAMS gives), then
// range, unit and meaning. The constants start at the values INITCONSTANTS
// computes in its fixed order at start-up and on reset (written as it
// computes them where the rounded float differs from the literal).
// clang-format off
#define PARAMS_RECORD(FIELD, ARRAY) \
    /* ---- Structure selection */             \
    FIELD(uint8_t, CTYPE, 0)                   /* geometry kind 0..8 (0 none chosen, 1 plates, 2 rect, 3 circ, 4 coax, 5 sector, 6 sector+core, 7 circ+baffle, 8 coax+baffle) */ \
    FIELD(std::string, KVT, "WG")              /* "WG" waveguide or "CV" cavity */ \
    FIELD(int16_t, TEMODE, 1)                  /* 2 TE selected, 1 not */ \
    FIELD(int16_t, TMMODE, 2)                  /* 2 TM selected, 1 not */ \
    FIELD(int16_t, TEMMODE, 1)                 /* 2 TEM selected (coaxial guide, kind 4, only; TEMODE = TMMODE = 1 then), 1 not */ \
    /* ---- Mode indices */                    \
    FIELD(int16_t, M, 1)                       /* first index m (x variation or azimuthal order), >= 0 */ \
    FIELD(int16_t, NM, 2)                      /* second index n (y variation or number of the Bessel zero), >= 0 */ \
    FIELD(int16_t, P, 1)                       /* azimuthal index p of kinds 5..8, >= 0 */ \
    FIELD(int16_t, LM, 1)                      /* standing-wave order l along z of a cavity, >= 0 */ \
    /* ---- Derived Bessel order and ratio */  \
    FIELD(float, SM, 0.0f)                     /* Bessel order of the core-less family (M or 180 P / SPHI0D), >= 0 */ \
    FIELD(float, XM, 0.0f)                     /* Bessel order of the cored family, >= 0 */ \
    FIELD(double, XC, 0.0)                     /* radius ratio b/a of the cored family, > 1 */ \
    FIELD(float, XMN, 0.0f)                    /* root found for the mode: k_c a or k_c b (dimensionless) */ \
    /* ---- Dimensions and cut positions */    \
    FIELD(float, ACM, 1.0f)                    /* dimension a in cm (> 0) */ \
    FIELD(float, BCM, 2.0f)                    /* dimension b in cm (>= 0) */ \
    FIELD(float, CCM, 3.0f)                    /* dimension c (length) in cm (> 0) */ \
    FIELD(float, SPHI0D, 360.0f)               /* sector angle in degrees, 0 < SPHI0D <= 360 */ \
    FIELD(float, XINCM, 0.5f)                  /* x of the y-z cut, cm */ \
    FIELD(float, YINCM, 0.75f)                 /* y of the x-z cut, cm */ \
    FIELD(float, ZINCM, 1.5f)                  /* z of the cross-section cut, cm */ \
    FIELD(float, PHIPLANED, 60.0f)             /* azimuth of the phi-plane cut, degrees 0..360 */ \
    FIELD(float, XIN, 0.0f)                    /* working x position in m; after sampling the grid origin (world x) */ \
    FIELD(float, YIN, 0.0f)                    /* working y position in m; after sampling the grid origin (world y) */ \
    FIELD(float, ZIN, 0.0f)                    /* working z position in m */ \
    /* ---- Cut-plane selection */             \
    FIELD(int16_t, CUT1, 1)                    /* cross-section cut, 2 selected / 1 not */ \
    FIELD(int16_t, CUT2, 1)                    /* y-z cut (rect) or phi plane (circular), 2/1 */ \
    FIELD(int16_t, CUT3, 2)                    /* x-z cut (rect only), 2/1 */ \
    /* ---- Sampling */                        \
    FIELD(int16_t, NDIM, 60)                   /* divisions along the longer side, >= 2 */ \
    FIELD(int16_t, NX, 1)                      /* samples along the horizontal plot axis */ \
    FIELD(int16_t, NY, 1)                      /* samples along the vertical plot axis */ \
    FIELD(float, DX, 0.0f)                     /* horizontal sample spacing, m */ \
    FIELD(float, DY, 0.0f)                     /* vertical sample spacing, m */ \
    FIELD(int16_t, SKIPXPTS, 5)                /* vector-plot thinning along x, >= 1 */ \
    FIELD(int16_t, SKIPYPTS, 5)                /* vector-plot thinning along y, >= 1 */ \
    FIELD(float, AX, 0.0f)                     /* plotted width, m */ \
    FIELD(float, BY, 0.0f)                     /* plotted height, m */ \
    FIELD(float, XCEN, 0.0f)                   /* horizontal centre offset of the plot, m; always 0 */ \
    FIELD(float, YCEN, 0.0f)                   /* vertical centre offset of the plot, m; always 0 */ \
    /* ---- Frequencies and propagation quantities (SI) */ \
    FIELD(float, F, 0.0f)                      /* operating frequency, Hz (> 0) */ \
    FIELD(float, FC, 0.0f)                     /* cutoff (waveguide) or resonant (cavity) frequency, Hz */ \
    FIELD(float, OMEGA, 0.0f)                  /* angular frequency 2 pi F, rad/s */ \
    FIELD(float, OMGUE, 0.0f)                  /* MU OMEGA EPS, s/m^2 */ \
    FIELD(float, WUEPS, 0.0f)                  /* copy of OMGUE */ \
    FIELD(float, LAMBDA, 0.0f)                 /* wavelength in the filling V / F (free space when unfilled), m */ \
    FIELD(float, LAMBDAC, 0.0f)                /* cutoff wavelength 2 pi / BETAC, m (rectangular kinds) */ \
    FIELD(float, LAMBDAG, 0.0f)                /* guide wavelength, m */ \
    FIELD(float, BETAAIR, 0.0f)                /* wave number of the filling 2 pi / LAMBDA, rad/m */ \
    FIELD(float, BETA, 0.0f)                   /* guide wave number 2 pi / LAMBDAG, rad/m */ \
    FIELD(float, BETA2, 0.0f)                  /* BETA squared, rad^2/m^2 */ \
    FIELD(float, BETAX, 0.0f)                  /* m pi / a, rad/m */ \
    FIELD(float, BETAY, 0.0f)                  /* n pi / b, rad/m */ \
    FIELD(float, BETAZ, 0.0f)                  /* z wave number, rad/m */ \
    FIELD(float, BETAX2, 0.0f)                 /* BETAX squared */ \
    FIELD(float, BETAY2, 0.0f)                 /* BETAY squared */ \
    FIELD(float, BETAZ2, 0.0f)                 /* BETAZ squared */ \
    FIELD(float, BETAC, 0.0f)                  /* cutoff wave number, rad/m */ \
    FIELD(float, BETAC2, 0.0f)                 /* BETAC squared */ \
    FIELD(float, MPI, 0.0f)                    /* pi M */ \
    FIELD(float, NPI, 0.0f)                    /* pi NM */ \
    FIELD(float, LPI, 0.0f)                    /* pi LM */ \
    FIELD(float, OMEGAT, 0.25f)                /* phase omega t shown, in units of pi rad (0..2) */ \
    FIELD(float, MAXDE, 1.0f)                  /* normalising divisor of E (largest |E| of the mode), > 0 */ \
    FIELD(float, MAXDH, 1.0f)                  /* normalising divisor of H (largest |H| of the mode), > 0 */ \
    /* ---- Losses of the filling and the walls (the filling itself: EPSR, MUR below) */ \
    FIELD(float, TAND, 0.0f)                   /* loss tangent of the filling, 0..0.1 */ \
    FIELD(float, SIGMA, 0.0f)                  /* wall conductivity, S/m, 1E5..1E8; 0 = perfectly conducting walls */ \
    /* ---- Physical and mathematical constants (set by INITCONSTANTS) */ \
    FIELD(float, PI, 3.14159265f)              /* 4 arctan(1) */ \
    FIELD(float, DTR, 0.0174532925f)           /* PI/180, degrees to radians */ \
    FIELD(float, RTD, 57.2957795f)             /* 1/DTR, radians to degrees */ \
    FIELD(float, TPI, 6.28318531f)             /* 2 PI */ \
    FIELD(float, U0, PI * 4.0f * 1E-7f)        /* PI 4E-7, permeability of free space, H/m */ \
    FIELD(float, EPS0, 8.854187818e-12f)       /* permittivity of free space, F/m */ \
    FIELD(float, MUR, 1.0f)                    /* relative permeability of the filling */ \
    FIELD(float, EPSR, 1.0f)                   /* relative permittivity of the filling */ \
    FIELD(float, MU, U0 * MUR)                 /* U0 MUR, H/m */ \
    FIELD(float, EPS, 8.854187818e-12f)        /* EPS0 EPSR, F/m */ \
    FIELD(float, ETA0, 376.730313f)            /* sqrt(U0/EPS0), ohm */ \
    FIELD(float, SQEU, std::sqrt(MU * EPS))    /* sqrt(MU EPS), s/m */ \
    FIELD(float, LIGHTSPEED, 2.997924574e8f)   /* m/s */ \
    FIELD(float, V, 2.997924574e8f)            /* phase velocity of the filling (LIGHTSPEED), m/s */ \
    /* end of the record */
// clang-format on

PARAMS_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)
