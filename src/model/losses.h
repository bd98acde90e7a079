// Propagation quantities of one mode at one frequency, and its losses: the
// attenuation of a guide by its walls and its filling, the quality factor
// of a cavity. Free of the parameter record (CURRENTMODESPEC reads it), so
// the mode chart asks the same routine for every listed mode.
#pragma once

#include <string>

// The filling and the walls. sigma = 0 stands for perfectly conducting
// walls; the walls are non-magnetic (mu0).
struct MATERIAL {
    double epsr = 1.0;   // relative permittivity of the filling, 1..100
    double mur = 1.0;    // relative permeability of the filling, 1..1000
    double tand = 0.0;   // loss tangent of the filling, 0..0.1
    double sigma = 0.0;  // wall conductivity, S/m (1E5..1E8), 0 = perfect
};

// One mode of one structure. Dimensions in metres, the sector angle in
// degrees; the indices the kind does not use are ignored.
struct MODESPEC {
    int kind = 2;         // CTYPE 2..8
    bool cavity = false;  // "CV"
    int type = 1;         // MTTEM, MTTE or MTTM (model/modelist.h)
    int m = 1, n = 0, p = 1, l = 0;
    double a = 0, b = 0, c = 0;  // ACM, BCM, CCM in metres
    double sphi0d = 360.0;       // SPHI0D
    // A cutoff wave number already known (from a listed mode's frequency):
    // the root is refined from it instead of searched for, so no root
    // finder runs and none warns. 0: search.
    double kchint = 0.0;
};

// What the wall loss of a mode is.
inline constexpr int WALLPERFECT = 0;  // sigma = 0: no wall loss
inline constexpr int WALLVALUE = 1;    // alphac / qc hold the perturbation result
inline constexpr int WALLKNIFE = 2;    // a knife edge (Bessel order 1/2 at a free baffle
                                       // edge): |H_tan|^2 ~ 1/r, the ideal loss is unbounded
inline constexpr int WALLNEARCUT = 3;  // guide: alphac >= 0.1 beta, the perturbation fails
inline constexpr int WALLCUTOFF = 4;   // guide driven below cutoff: no travelling wave

struct PROPAGATION {
    double fc = 0;   // cutoff (guide) or resonant (cavity) frequency, Hz
    double kc = 0;   // transverse cutoff wave number, rad/m
    double k = 0;    // wave number of the filling at the operating frequency, rad/m
    double eta = 0;  // wave impedance of the filling, ohm
    bool propagates = false;
    // Guide, propagating: the lossless quantities.
    double beta = 0;        // phase constant, rad/m
    double lambdag = 0;     // guide wavelength, m
    double vp = 0, vg = 0;  // phase and group velocity, m/s
    double zw = 0;          // wave impedance of the mode, ohm
    double z0 = 0;          // characteristic impedance of the coaxial TEM line, ohm (else 0)
    // Guide, cut off: the decay constant sqrt(kc^2 - k^2), Np/m.
    double alpha = 0;
    // Losses (guide): Np/m. Cavity: quality factors (0 stands for infinite).
    int wall = WALLPERFECT;
    double alphac = 0, alphad = 0;
    double qc = 0, qd = 0, q = 0;  // cavity: wall, filling and unloaded Q
    double bandwidth = 0;          // cavity: fc / q, Hz (0 when q is infinite)
    double rs = 0;                 // surface resistance of the walls, ohm
};

// Nepers to decibels.
inline constexpr double DBPERNEPER = 8.685889638065035;

// Propagation quantities and losses of mode s filled and walled by mat at
// the operating frequency f (Hz). A cavity's quality factors are taken at
// its resonance. The cutoff is computed in 64-bit arithmetic from the same
// roots CUTOFF uses.
PROPAGATION PROPAGATIONOF(const MODESPEC& s, const MATERIAL& mat, double f);

// The current mode, structure and filling of the parameter record.
MODESPEC CURRENTMODESPEC();
MATERIAL CURRENTMATERIAL();

// Bounded adaptive Gauss-Kronrod (7-15) integration of f over [lo, hi] to
// the relative tolerance rtol; used for every loss integral.
double INTEGRATE(double (*f)(double, const void*), const void* ctx, double lo, double hi,
                 double rtol);

// Named wall metals: conductivities at room temperature (20 degrees C), S/m,
// from the CRC Handbook of Chemistry and Physics (resistivities of the pure
// metals; brass: the common 70/30 alloy).
struct METAL {
    const char* name;
    double sigma;
};
inline constexpr METAL METALS[] = {
    {"copper", 5.96E7},    {"silver", 6.30E7}, {"gold", 4.10E7},
    {"aluminium", 3.77E7}, {"brass", 1.59E7},
};
inline constexpr int NMETALS = 5;
// The metal named (case-insensitive, "aluminum" too), or -1.
int METALINDEX(const std::string& name);
