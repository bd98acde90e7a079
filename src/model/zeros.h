// Zeros of Bessel functions, of their derivatives and of the cross products
// of the coaxial and cored structures. Roots are counted from the smallest
// positive one; the trivial root x = 0 of J'_0 is not counted.
#pragma once

#include <cstdint>

// J_nu(x/c) Y_nu(x) - J_nu(x) Y_nu(x/c); c = b/a > 1, x the argument at the outer radius.
double XBY(double nu, double c, double x);
// J'_nu(x/c) Y'_nu(x) - J'_nu(x) Y'_nu(x/c).
double DXBY(double nu, double c, double x);

// n-th zero of J_nu (n >= 1).
double ZBS(double nu, int16_t n);
// n-th nonzero zero of J'_nu.
double ZDBS(double nu, int16_t n);
// n-th zero of XBY(nu, c, x) in x.
double ZBY(double nu, double c, int16_t n);
// n-th zero of DXBY(nu, c, x) in x.
double ZDBY(double nu, double c, int16_t n);

// The root of the finder's function nearest to x0 (a root stored as a 32-bit
// float), refined to double precision by the secant method; which = 0 J_nu,
// 1 J'_nu, 2 XBY, 3 DXBY. Returns x0 when the refinement would leave the
// neighbourhood of x0 (relative 1E-5).
double POLISHROOT(int which, double nu, double c, double x0);
