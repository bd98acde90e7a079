// The dispersion diagram, described once in the chart form of the mode
// chart (plotgeom/modechartlines.h) for the screen and the printed page:
// x is the propagation constant beta in rad/m right of the vertical axis and
// the decay constant alpha in Np/m left of it (drawn dashed), y the
// frequency f in Hz from 0 to the chart's ceiling, so that the phase
// velocity is 2 pi times the slope of the line from the origin. Every mode
// of the chart has its curve (degenerate ones share it and its label), the
// light line of the filling is drawn solid in black, the operating
// frequency dotted across, and the current mode's operating point is marked
// with its phase and group velocities; for a cavity, the resonances are the
// points beta = l pi / c on the curves of its guide, marked with their l.
#pragma once

#include <string>
#include <vector>

#include "model/dispersion.h"
#include "plotgeom/modechartlines.h"

// Straight pieces of each curve from its cutoff to the ceiling, and the
// dashes of its evanescent part from 0 to the cutoff.
inline constexpr int DISPSAMPLES = 120;
inline constexpr int DISPDASHES = 24;

struct DISPDESC {
    CHARTDESC CHART;
    std::vector<DISPCURVE> CURVES;
    double KMAX = 1;     // the wave number of the filling at the ceiling, rad/m
    double CEILING = 1;  // Hz
    double KC = 0;       // the current mode's kc
    bool operator==(const DISPDESC&) const = default;
};

// The diagram of the chart's modes at operating frequency f.
DISPDESC DISPERSIONLINES(const MODESPECTRUM& modes, float f);

// What the pointer reads at world point (x, y) of the diagram: "f = 10 GHz,
// beta = 158.1 rad/m: TE10" (alpha on the left), naming the curve nearest
// along x at that frequency; empty outside the axes.
std::string DISPREADOUT(const DISPDESC& d, double x, double y);

// The CSV: a header "f_hz" and two columns a mode ("TE10 beta_rad_m",
// "TE10 alpha_np_m"), then one row a frequency from 0 to the ceiling in
// `rows` - 1 steps, each mode's beta or alpha (the other cell empty).
std::string DISPERSIONCSV(const DISPDESC& d, int rows);
