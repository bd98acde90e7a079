// The filling and the walls of the structure, and what a homework asks of
// the current mode at the operating frequency: the "Filling and walls" and
// "Propagation" screens of the Options menu, and the lines --report adds.
#pragma once

#include <string>
#include <vector>

// One quantity: its report key (with the unit in it), its screen label,
// its value as text and its unit on the screen ("" for a pure number).
struct PROPLINE {
    std::string KEY, LABEL, VALUE, UNIT;
};

// The quantities of the current mode, filling and walls at F (FC must be
// the current mode's, as CUTOFF leaves it). A guide below cutoff gives its
// decay constant; a cavity its quality factors.
std::vector<PROPLINE> PROPAGATIONLINES();
// The Propagation screen's first line: the mode, and a guide's operating
// frequency ("TE10 waveguide at 10 GHz", "TE101 cavity").
std::string PROPAGATIONTITLE();

struct MODEROW;
// The loss of one row of the mode chart, short: a guide's wall and filling
// attenuation in dB/m where it propagates at F ("" with perfect walls and a
// lossless filling), its decay constant in dB/cm where it is cut off; a
// cavity's unloaded Q ("" when lossless). "knife edge" where the ideal loss
// is unbounded, "near cutoff" where the perturbation result does not hold.
std::string MODELOSSTEXT(const MODEROW& r);

// The wall conductivity as text: "perfect" for 0, else the number.
std::string SIGMATEXT(float sigma);

// "Filling and walls": edit fields for eps_r, mu_r, tan d and sigma (a
// number or "perfect"), a button per named metal; every field is checked
// when left with the limits' message, OK takes the set, Cancel or Escape
// leaves everything as it was. Returns true when eps_r or mu_r changed (the
// caller recomputes the cutoff and discards the fields).
bool FILLINGSCREEN();

// "Propagation": the lines of PROPAGATIONLINES with their units, OK to close.
void PROPAGATIONSCREEN();
