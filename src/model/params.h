// The problem-parameter record: which structure and mode is studied, its
// dimensions, the operating frequency, where the field is cut and how finely
// it is sampled, the derived propagation quantities, the physical constants
// and the field grids. One process-wide set of globals (single-threaded).
//
// Units: dimensions and cut positions entered in centimetres (the model
// divides by 100 wherever it uses them), angles in degrees, frequencies in Hz,
// wave numbers in rad/m, lengths derived by the model in metres.
// Selection variables hold 2 = selected, 1 = not selected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/grid.h"

// ---- Structure selection -------------------------------------------------
inline uint8_t CTYPE = 0;          // geometry kind 0..8 (0 none chosen, 1 plates, 2 rect, 3 circ, 4 coax, 5 sector, 6 sector+core, 7 circ+baffle, 8 coax+baffle); default 0
inline std::string KVT = "WG";     // "WG" waveguide or "CV" cavity; default "WG"
inline int16_t TEMODE = 1;         // 2 TE selected, 1 not; default 1
inline int16_t TMMODE = 2;         // 2 TM selected, 1 not; default 2
inline int16_t TEMMODE = 1;        // 2 TEM selected (coaxial guide, kind 4, only; TEMODE = TMMODE = 1 then), 1 not; default 1

// ---- Mode indices --------------------------------------------------------
inline int16_t M = 1;              // first index m (x variation or azimuthal order), >= 0; default 1
inline int16_t NM = 2;             // second index n (y variation or number of the Bessel zero), >= 0; default 2
inline int16_t P = 1;              // azimuthal index p of kinds 5..8, >= 0; default 1
inline int16_t LM = 1;             // standing-wave order l along z of a cavity, >= 0; default 1

// ---- Derived Bessel order and ratio --------------------------------------
inline float SM = 0.0f;            // Bessel order of the core-less family (M or 180 P / SPHI0D), >= 0; default 0
inline float XM = 0.0f;            // Bessel order of the cored family, >= 0; default 0
inline double XC = 0.0;            // radius ratio b/a of the cored family, > 1; default 0
inline float XMN = 0.0f;           // root found for the mode: k_c a or k_c b (dimensionless); default 0

// ---- Dimensions and cut positions ----------------------------------------
inline float ACM = 1.0f;           // dimension a in cm (> 0); default 1
inline float BCM = 2.0f;           // dimension b in cm (>= 0); default 2
inline float CCM = 3.0f;           // dimension c (length) in cm (> 0); default 3
inline float SPHI0D = 360.0f;      // sector angle in degrees, 0 < SPHI0D <= 360; default 360
inline float XINCM = 0.5f;         // x of the y-z cut, cm; default 0.5
inline float YINCM = 0.75f;        // y of the x-z cut, cm; default 0.75
inline float ZINCM = 1.5f;         // z of the cross-section cut, cm; default 1.5
inline float PHIPLANED = 60.0f;    // azimuth of the phi-plane cut, degrees 0..360; default 60
inline float XIN = 0.0f;           // working x position in m; after sampling the grid origin (world x); default 0
inline float YIN = 0.0f;           // working y position in m; after sampling the grid origin (world y); default 0
inline float ZIN = 0.0f;           // working z position in m; default 0

// ---- Cut-plane selection -------------------------------------------------
inline int16_t CUT1 = 1;           // cross-section cut, 2 selected / 1 not; default 1
inline int16_t CUT2 = 1;           // y-z cut (rect) or phi plane (circular), 2/1; default 1
inline int16_t CUT3 = 2;           // x-z cut (rect only), 2/1; default 2

// ---- Sampling ------------------------------------------------------------
inline int16_t NDIM = 60;          // divisions along the longer side, >= 2; default 60
inline int16_t NX = 1;             // samples along the horizontal plot axis; default 1
inline int16_t NY = 1;             // samples along the vertical plot axis; default 1
inline float DX = 0.0f;            // horizontal sample spacing, m; default 0
inline float DY = 0.0f;            // vertical sample spacing, m; default 0
inline int16_t SKIPXPTS = 5;       // vector-plot thinning along x, >= 1; default 5
inline int16_t SKIPYPTS = 5;       // vector-plot thinning along y, >= 1; default 5
inline float AX = 0.0f;            // plotted width, m; default 0
inline float BY = 0.0f;            // plotted height, m; default 0
inline float XCEN = 0.0f;          // horizontal centre offset of the plot, m; always 0
inline float YCEN = 0.0f;          // vertical centre offset of the plot, m; always 0

// ---- Frequencies and propagation quantities (SI) --------------------------
inline float F = 0.0f;             // operating frequency, Hz (> 0); default 0 (set to 1.1 FC by CUTOFF)
inline float FC = 0.0f;            // cutoff (waveguide) or resonant (cavity) frequency, Hz; default 0
inline float OMEGA = 0.0f;         // angular frequency 2 pi F, rad/s; default 0
inline float OMGUE = 0.0f;         // MU OMEGA EPS, s/m^2; default 0
inline float WUEPS = 0.0f;         // copy of OMGUE; default 0
inline float LAMBDA = 0.0f;        // free-space wavelength, m; default 0
inline float LAMBDAC = 0.0f;       // cutoff wavelength 2 pi / BETAC, m (rectangular kinds); default 0
inline float LAMBDAG = 0.0f;       // guide wavelength, m; default 0
inline float BETAAIR = 0.0f;       // free-space wave number, rad/m; default 0
inline float BETA = 0.0f;          // guide wave number 2 pi / LAMBDAG, rad/m; default 0
inline float BETA2 = 0.0f;         // BETA squared, rad^2/m^2; default 0
inline float BETAX = 0.0f;         // m pi / a, rad/m; default 0
inline float BETAY = 0.0f;         // n pi / b, rad/m; default 0
inline float BETAZ = 0.0f;         // z wave number, rad/m; default 0
inline float BETAX2 = 0.0f;        // BETAX squared; default 0
inline float BETAY2 = 0.0f;        // BETAY squared; default 0
inline float BETAZ2 = 0.0f;        // BETAZ squared; default 0
inline float BETAC = 0.0f;         // cutoff wave number, rad/m; default 0
inline float BETAC2 = 0.0f;        // BETAC squared; default 0
inline float MPI = 0.0f;           // pi M; default 0
inline float NPI = 0.0f;           // pi NM; default 0
inline float LPI = 0.0f;           // pi LM; default 0
inline float OMEGAT = 0.25f;       // phase omega t shown, in units of pi rad (0..2); default 0.25
inline float MAXDE = 1.0f;         // normalising divisor of E (largest |E| of the mode), > 0; default 1
inline float MAXDH = 1.0f;         // normalising divisor of H (largest |H| of the mode), > 0; default 1

// ---- Physical and mathematical constants (set by INITCONSTANTS) ----------
inline float PI = 3.14159265f;     // 4 arctan(1)
inline float DTR = 0.0174532925f;  // PI/180, degrees to radians
inline float RTD = 57.2957795f;    // 1/DTR, radians to degrees
inline float TPI = 6.28318531f;    // 2 PI
inline float U0 = 1.25663706e-6f;  // PI 4E-7, permeability of free space, H/m
inline float EPS0 = 8.854187818e-12f;  // permittivity of free space, F/m
inline float MUR = 1.0f;           // relative permeability of the filling
inline float EPSR = 1.0f;          // relative permittivity of the filling
inline float MU = 1.25663706e-6f;  // U0 MUR, H/m
inline float EPS = 8.854187818e-12f;   // EPS0 EPSR, F/m
inline float ETA0 = 376.730313f;   // sqrt(U0/EPS0), ohm
inline float SQEU = 3.33564095e-9f;    // sqrt(MU EPS), s/m
inline float LIGHTSPEED = 2.997924574e8f;  // m/s
inline float V = 2.997924574e8f;   // phase velocity of the filling (LIGHTSPEED), m/s

// ---- Field grids (bounds 0..NX by 0..NY, index 0 unused) ------------------
inline Grid2<float> EX;            // horizontal in-plane E, normalised to |E| <= 1
inline Grid2<float> EY;            // vertical in-plane E
inline Grid2<float> HX;            // horizontal in-plane H, normalised to |H| <= 1
inline Grid2<float> HY;            // vertical in-plane H
inline Grid2<int16_t> PAINTQUAD;   // -1 inside the cross-section, 0 outside
inline std::vector<float> FIELDVALUE(2, 0.0f);  // sampling scratch, bounds 0..1

// ---- Field selection for plots and printouts ------------------------------
inline int16_t EFIELD = -1;        // -1 the electric field is shown, 0 not; default -1
inline int16_t HFIELD = 0;         // -1 the magnetic field is shown, 0 not; default 0

// Loads the defaults of the current CTYPE (blank cells of the defaults table
// leave fields unchanged). Always NDIM = 60, SKIPXPTS = SKIPYPTS = 5, TM selected.
void SETDEFAULTS();

// Start-up constants, in the fixed order PI, DTR, RTD, TPI, U0, EPS0, MUR,
// EPSR, MU, EPS, ETA0, SQEU, LIGHTSPEED, V; then SPHI0D = 360, OMEGAT = 0.25.
void INITCONSTANTS();

// Puts every variable of this record back to its default above, the grids to
// 0..1 by 0..1, UNITS to " ", and runs INITCONSTANTS. Tests call it first.
void RESETPARAMS();
