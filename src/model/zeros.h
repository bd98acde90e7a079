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
