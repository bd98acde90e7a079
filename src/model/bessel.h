// Bessel functions of the first kind J_nu(x) and Neumann functions Y_nu(x)
// of integer and fractional order, and their derivatives, in 64-bit floats.
// The order is always the first argument, the argument x the second.
#pragma once

// J = J_n(x), Y = Y_n(x) for x > 0 and integer n >= 0. A non-positive x or
// a negative n raises run-time error 5 (illegal function call).
void BJYN(double x, int n, double& J, double& Y);

// J_nu(x) for any real order nu and x >= 0 (x < 0 raises error 5).
double ABSL(double nu, double x);

// Y_nu(x) for any real order and x > 0 (x <= 0 raises error 5).
double YV(double nu, double x);

// Gamma(1 + t) for 0 <= t <= 1 by the eight-term polynomial of Abramowitz
// and Stegun 6.1.36 (absolute error below 3E-7).
double GAM(double t);

// dJ_nu(x)/dx. At x = 0: 1/2 for nu = 1, 0 for nu > 1; for other orders
// (where the derivative is 0 by convention or infinite) a warning is shown
// and 0 returned.
double DABSL(double nu, double x);

// dY_nu(x)/dx for x > 0; at x = 0 a warning is shown and 0 returned.
double DYV(double nu, double x);

// The four values J_nu, J'_nu, Y_nu, Y'_nu at one argument x > 0 from one
// evaluation (what the cored field samplers need per sample). Allocation-free.
void BESSELJY(double nu, double x, double& J, double& DJ, double& Y, double& DY);

// J_nu and J'_nu at x >= 0 from one evaluation (core-less samplers). At
// x = 0 the derivative follows DABSL's rules without the warning.
void BESSELJ(double nu, double x, double& J, double& DJ);
