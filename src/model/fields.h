// Field components of one TE or TM mode of a waveguide or a cavity at one
// point, and the normalising divisors.
//
// Rectangular family: components (x, y, z) at (x, y, z) in metres. Its E_z
// and H_z are the components along -z (the axis the plots and the 3-D
// picture carry as "-z"): the formulas give the opposite sign of the
// physical z component, and the samplers store them on plot axes that run
// along -z, so the plotted arrows are right.
// Circular families: components (r, phi, z) at (r, phi, z), r > 0, E_z and
// H_z along +z; the phi plane's sampler stores them as -E_z, -H_z, along its
// vertical axis.
#pragma once

#include <cstdint>
#include <vector>

// The constants of one mode, computed once per field computation from the
// parameter record (after CUTOFF and the derived quantities).
// (DIVISORS keeps the peaks of the last mode and compares every field but
// the instant's, theta, ct and st: a new field is compared there too.)
struct MODECONST {
    int family = 0;               // GFRECTANGULAR, GFBESSELJ or GFBESSELJY (model/geometries.h)
    bool te = false;              // TE (true) or TM (false)
    bool tem = false;             // the TEM mode of the coaxial line (te false, kc 0, nu 0)
    bool cavity = false;          // "CV" (true) or "WG" (false)
    int kind = 0;                 // CTYPE
    double a = 0, b = 0, c = 0;   // dimensions in metres
    double betax = 0, betay = 0;  // m pi / a, n pi / b (rectangular)
    double betac2 = 0;            // transverse cutoff wave number squared
    double kc = 0;                // transverse cutoff wave number (circular families)
    double kz = 0;                // z wave number
    double nu = 0;                // Bessel order (circular families)
    double K = 0;                 // k_z / (mu omega eps)
    double q = 0;                 // Y/J (TM) or Y'/J' (TE) at the outer radius (cored family)
    double yq = 1, jq = 0;  // the cored radial function is yq Y - jq J (1 and q, see SETUPMODE)
    double rscale = 1;      // its divisor (see SETUPMODE)
    double omgue = 0;       // mu omega eps
    double mu = 0, eps = 0;
    double theta = 0;       // phase pi OMEGAT
    double ct = 1, st = 0;  // cos theta, sin theta (cavity time factors)
    double lcoef = 0;       // coefficient of the longitudinal component
};

// Fills mc from the parameter record. Uses F, BETAZ, XMN, SM/XM and the
// dimensions as left by CUTOFF and DERIVEDQUANTITIES (omega and its
// products in 64 bits from F).
void SETUPMODE(MODECONST& mc);

// Rectangular components at (x, y, z): e[0..2] = E_x, E_y, E_z (along -z),
// h[0..2] = H_x, H_y, H_z (along -z).
void RECTFIELDS(const MODECONST& mc, double x, double y, double z, double e[3], double h[3]);

// Radial functions R1, R2 of the circular families at radius r (TEM: both
// b/r, the 1/r of the coaxial line's transverse fields).
void RADIAL(const MODECONST& mc, double r, double& R1, double& R2);

// Radial functions per distinct radius. The samples of a circular
// cross-section lie on a square grid, so many share a radius (by symmetry
// and by the rounding of r = sqrt(x^2 + y^2) to a 32-bit float); LOOKUP
// evaluates RADIAL once per distinct value of r and hands out the stored
// pair afterwards, with the same values RADIAL gives. RESERVE empties the
// table and sizes it for up to n distinct radii before the sampling loop
// (keeping the storage of an earlier, larger reservation), so a lookup
// allocates nothing; beyond n radii it falls back to RADIAL.
struct RADIALTABLE {
    void RESERVE(int n);
    void LOOKUP(const MODECONST& mc, float r, double& R1, double& R2);

    struct SLOT {
        uint32_t key;   // bit pattern of r; kEmpty marks a free slot
        int32_t index;  // position of the pair in values
    };
    std::vector<SLOT> slots;     // open addressing, load at most one half
    std::vector<double> values;  // R1, R2 of each distinct radius, in order of first use
    uint32_t mask = 0;           // slot count - 1 (a power of two)
    int shift = 31;              // 32 - log2(slot count)
    int limit = 0;               // distinct radii the reservation holds
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
};

// Circular components from the radial functions and the trigonometric
// factors: cnu = cos(nu phi), snu = sin(nu phi); for a waveguide zc, zs are
// the travelling factors cos(theta - kz z), sin(theta - kz z); for a cavity
// zc, zs are cos(kz z), sin(kz z) and the time factors are taken from mc
// (ct, st). e = E_r, E_phi, E_z, h = H_r, H_phi, H_z.
void CIRCCOMBINE(const MODECONST& mc, double r, double R1, double R2, double cnu, double snu,
                 double zc, double zs, double e[3], double h[3]);

// Circular components at (r, phi, z).
void CIRCFIELDS(const MODECONST& mc, double r, double phi, double z, double e[3], double h[3]);

// Normalising divisors into MAXDE and MAXDH: the peak of |E| and of |H|
// (all three components) over the whole structure and a period, to 1E-6
// relative, the same for every plane and instant. Where the field is
// singular (see PEAKEXCLUSION) the peak is taken outside the excluded disc.
void DIVISORS(const MODECONST& mc);

// Radius of the disc around a re-entrant edge on the axis (a core-less
// sector wider than 180 degrees or a baffle: Bessel order below 1), inside
// which |E| or |H| grows without bound: a / 100; 0 where the field is finite.
double PEAKEXCLUSION(const MODECONST& mc);

// The share of its peak (over the structure and a period, the divisor) that
// |E| (efield) or |H| reaches anywhere in the structure at the instant
// OMEGAT: 1 in a waveguide, whose travelling wave peaks somewhere along z at
// every instant; in a cavity, where E and H stand in time quadrature, the
// size of the field's time factor: |sin(pi OMEGAT)| for E of a TM or TEM
// mode and H of a TE mode, |cos(pi OMEGAT)| for the other field.
double INSTANTPEAK(const MODECONST& mc, bool efield);
// The same for the mode of the parameter record (KVT, TEMODE, TEM, OMEGAT).
double INSTANTPEAK(bool efield);

// Rectangular components from precomputed factors cos/sin(beta_x x),
// cos/sin(beta_y y) and the z factors as for CIRCCOMBINE.
void RECTCOMBINE(const MODECONST& mc, double cx, double sx, double cy, double sy, double zc,
                 double zs, double e[3], double h[3]);
