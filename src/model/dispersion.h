// The dispersion of the modes of the chart: for each mode of the guide (of
// a cavity, the guide it closes) its transverse cutoff wave number kc, and
// at a frequency f the lossless propagation constant beta = sqrt(k^2 -
// kc^2) above cutoff or the decay constant alpha = sqrt(kc^2 - k^2) below
// it, with k = 2 pi f sqrt(mu eps) of the filling (MU, EPS).
#pragma once

#include <string>
#include <vector>

#include "model/modelist.h"

// One curve: the modes that share it (degenerate modes of the guide have
// one kc), the first of them naming it, and for a cavity the resonances on
// it: the l of each and its frequency, at beta = l pi / c.
struct DISPCURVE {
    std::vector<MODEROW> MODES;  // guide modes (l as the record holds it)
    double KC = 0;               // rad/m
    std::vector<int16_t> L;      // cavity: the l of each resonance on the curve
    std::vector<double> FR;      // and its frequency, Hz
    bool operator==(const DISPCURVE&) const = default;
};

// The wave number of the filling at f: 2 pi f sqrt(MU EPS), rad/m.
double FILLINGK(double f);
// beta (>= 0, rad/m) above cutoff, or -alpha (< 0, Np/m) below it.
double PROPCONST(double kc, double f);
// The frequency where the curve of kc has propagation constant beta.
double CURVEFREQ(double kc, double beta);
// Phase and group velocity at f above cutoff (m/s): vp = omega / beta,
// vg = d omega / d beta = beta / (omega mu eps); 0 at or below cutoff.
double PHASEVELOCITY(double kc, double f);
double GROUPVELOCITY(double kc, double f);

// The curves of the modes of the chart, in the order of their lowest mode;
// modes whose kc agree within DEGENERACYTOL share a curve.
std::vector<DISPCURVE> DISPERSIONCURVES(const MODESPECTRUM& modes);
// A mode's name in its guide: type and the transverse indices ("TE11", "TEM").
std::string GUIDEMODENAME(const MODEROW& m);
// The names of a curve's modes joined: "TE11, TM11" (guide names, no l).
std::string CURVENAME(const DISPCURVE& c);
// The transverse cutoff wave number of the current mode (the record's).
double CURRENTKC();
