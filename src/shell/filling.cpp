/*
 * Lets the user edit the filling and wall constants (EPSR, MUR, TAND, SIGMA), and turns the
 * model's propagation results into text. The dialog works on a local copy: each field is checked
 * as it is left, and the globals are written only after OK. The texts are computed from the
 * globals at each call and nothing is cached, so they follow whatever the dialog last stored.
 * PROPAGATIONLINES builds the list that PROPAGATIONSCREEN prints, and MODELOSSTEXT condenses the
 * same calculation to one short entry for a listed mode. Throughout, a conductivity of 0 stands
 * for perfect walls.
 */
#include "shell/filling.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dialogs/dlgparts.h"
#include "model/freq.h"
#include "model/losses.h"
#include "model/modelist.h"
#include "model/numtext.h"
#include "model/problem.h"
#include "records/prefs.h"
#include "shell/help.h"
#include "shell/mainwin.h"
#include "shell/units.h"
#include "shell/validate.h"
#include "toolkit/tavik.h"

namespace {

std::string Z(const std::string& s) {
    return s + '\0';
}

// Seven significant digits, the form of the report's numbers.
std::string num(double v) {
    std::string t = NUMTEXT(static_cast<float>(v));
    return t[0] == ' ' ? t.substr(1) : t;
}

void add(std::vector<PROPLINE>& out, const std::string& key, const std::string& label,
         const std::string& value, const std::string& unit) {
    out.push_back({key, label, value, unit});
}

// ---- the screens' layout ---------------------------------------------------

// Handles of the filling screen.
constexpr int16_t FSEPSR = 1, FSMUR = 2, FSTAND = 3, FSSIGMA = 4;  // edit fields, in Tab order
// Metal handles run upward from 23 and must stay below FSHELP at 40, so there is room for 17 of
// them.
constexpr int16_t FSOK = 20, FSCANCEL = 21, FSPERFECT = 22, FSMETAL = 23;  // FSMETAL + i: METALS[i]
constexpr int16_t FSHELP = 40;                                             // "Help", as F1
constexpr int16_t FIELDCOL = 250, FIELDLEN = 12;

std::string fieldtext(float v) {
    return MYSTR(v, 6, FIELDLEN);
}

void settext(int16_t handle, const std::string& text) {
    EDITFIELDSETSTRING(handle, text);
    REDRAWEDITFIELD(handle);
}

// The dialog's working copy of the four constants; sigma 0 means perfect walls.
struct Filling {
    float epsr, mur, tand, sigma;
};

// Reads one field into f; false (with the limit's message) when refused.
bool takefield(int16_t handle, Filling& f) {
    // All work is done on the copy t, so a refused entry leaves f as it was.
    const std::string text = GETEDITFIELD(handle);
    Filling t = f;
    bool typedsigma = false;  // a number, not a metal's name or "perfect"
    if (handle == FSSIGMA) {
        std::string low;
        // Blanks and NULs are dropped and capitals lowered before names are compared, so " Perfect
        // " and "perfect" are the same entry.
        for (char c : text)
            if (c != ' ' && c != '\0')
                low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // An emptied field also means perfect walls.
        if (low == "perfect" || low.empty()) {
            t.sigma = 0.0f;
        } else {
            const int k = METALINDEX(low);
            typedsigma = k < 0;
            t.sigma = k >= 0 ? static_cast<float>(METALS[k].sigma) : SCALEDVALUE(text, -1.0f);
        }
    } else {
        // Any handle other than the first two lands in the loss tangent here, so callers may pass
        // only the four field handles.
        float& v = handle == FSEPSR ? t.epsr : handle == FSMUR ? t.mur : t.tand;
        v = SCALEDVALUE(text, -1.0f);
    }
    // The four values are judged together, with the new one in place. The further conductivity
    // check applies to typed numbers only: a metal's table value and the 0 of perfect walls skip
    // it.
    std::string why = FILLINGREFUSAL(t.epsr, t.mur, t.tand, t.sigma);
    if (why.empty() && typedsigma) why = CONDUCTIVITYREFUSAL(t.sigma);
    if (!why.empty()) {
        SHOWMSG({"ERROR:", why});
        return false;
    }
    // Held as the report, the screens and the data file print it, so that a
    // file written reads back as the same structure (a permittivity of
    // 1.0000001 prints "1" and is vacuum).
    f = {PRINTEDVALUE(t.epsr), PRINTEDVALUE(t.mur), PRINTEDVALUE(t.tand), PRINTEDVALUE(t.sigma)};
    return true;
}

// Rewrites all four fields from the accepted values, which also replaces a refused entry by the
// last good one. The word shown for sigma 0 is one that takefield reads back as 0.
void showfields(const Filling& f) {
    settext(FSEPSR, fieldtext(f.epsr));
    settext(FSMUR, fieldtext(f.mur));
    settext(FSTAND, fieldtext(f.tand));
    settext(FSSIGMA, f.sigma == 0.0f ? std::string("perfect") + '\0' : fieldtext(f.sigma));
}

void print(int16_t row, int16_t col, const std::string& text) {
    WINDOWPRINT(row, col, Z(text), TEXTCOLOR, 0);
}

}  // namespace

// Four significant digits, for the mode chart's narrow column.
std::string num4(double v) {
    // Zero, negative and non-finite values have no usable logarithm and go to the plain form.
    if (!(v > 0.0) || !std::isfinite(v)) return num(v);
    // p is the place value of the fourth digit. For 0.0123456 the logarithm's floor is -2, so p is
    // 1E-5; v / p is 1234.56, rounds to 1235 and gives 0.01235.
    const double p = std::pow(10.0, std::floor(std::log10(v)) - 3.0);
    return num(std::round(v / p) * p);
}

// Takes the structure from the current mode's description and replaces only the mode with the
// row's. An empty result means there is nothing to show: no usable frequency or root, or no loss.
std::string MODELOSSTEXT(const MODEROW& r) {
    MODESPEC s = CURRENTMODESPEC();
    s.type = r.type;
    s.m = r.m;
    s.n = r.n;
    s.p = r.p;
    s.l = r.l;
    if (!(r.fc > 0.0f) && r.type != MTTEM) return "";
    // The listed frequency gives the root: no second search (and no second
    // warning where the finder failed).
    const double k = 2.0 * 3.14159265358979323846 * r.fc * std::sqrt(MU * EPS);
    // In a cavity the listed frequency includes the variation along the length, which has to be
    // taken out to leave the transverse root: with k = 5 and kz = 3 the root is 4. In a waveguide
    // kz is 0 and the root is k itself.
    const double kz = s.cavity ? r.l * 3.14159265358979323846 / s.c : 0.0;
    // The max keeps a difference that rounding has pushed below zero from turning into a NaN.
    s.kchint = std::sqrt(std::max(0.0, k * k - kz * kz));
    // Only a TEM mode may go on with a root of zero.
    if (r.type != MTTEM && !(s.kchint > 0.0)) return "";
    const PROPAGATION p = PROPAGATIONOF(s, CURRENTMATERIAL(), F);
    // The order of the tests matters: the knife edge comes first because its loss has no value in
    // a cavity or a waveguide. A mode cut off at F shows its decay per centimetre, hence the
    // division by 100, while a propagating one shows its attenuation per metre.
    if (p.wall == WALLKNIFE) return "unbounded (knife edge)";
    if (s.cavity) return p.q > 0 ? "Q " + num4(p.q) : "";
    if (!p.propagates) return num4(p.alpha * DBPERNEPER / 100) + " dB/cm";
    if (p.wall == WALLNEARCUT) return "near cutoff";
    const double db = (p.alphac + p.alphad) * DBPERNEPER;
    return db > 0 ? num4(db) + " dB/m" : "";
}

std::string SIGMATEXT(float sigma) {
    return sigma == 0.0f ? "perfect" : num(sigma);
}

// The filling and wall lines come first for every structure; then exactly one of three groups
// follows: cavity, waveguide mode cut off at F, or propagating mode. The first two return early.
std::vector<PROPLINE> PROPAGATIONLINES() {
    std::vector<PROPLINE> out;
    const MODESPEC s = CURRENTMODESPEC();
    const MATERIAL mat = CURRENTMATERIAL();
    const PROPAGATION p = PROPAGATIONOF(s, mat, F);
    add(out, "epsr", "relative permittivity", num(EPSR), "");
    add(out, "mur", "relative permeability", num(MUR), "");
    add(out, "tand", "loss tangent", num(TAND), "");
    add(out, "sigma_s_per_m", "wall conductivity", SIGMATEXT(SIGMA), SIGMA == 0.0f ? "" : "S/m");
    add(out, "eta_ohm", "wave impedance of the filling", num(p.eta), "ohm");
    const std::string wallnote = p.wall == WALLKNIFE     ? "unbounded (knife edge)"
                                 : p.wall == WALLNEARCUT ? "near cutoff"
                                                         : "";
    if (s.cavity) {
        add(out, "fres_hz", "resonant frequency", num(FC), "Hz");  // as fc_hz shows it
        const bool walls = mat.sigma > 0;
        // A knife edge's loss is unbounded, so its Q has no value either.
        const std::string knife = "unbounded loss (knife edge)";
        // Perfect walls are tested first, so they read as lossless whatever the edge.
        add(out, "qc", "Q of the walls",
            !walls                ? "lossless"
            : p.wall == WALLKNIFE ? knife
                                  : num(p.qc),
            "");
        add(out, "qd", "Q of the filling", p.qd > 0 ? num(p.qd) : "lossless", "");
        add(out, "q", "unloaded Q",
            p.wall == WALLKNIFE ? knife
            : p.q > 0           ? num(p.q)
                                : "lossless",
            "");
        // The unit is left out when words replace the number; a lossless cavity shows 0 Hz.
        add(out, "bandwidth_hz", "bandwidth f/Q",
            p.wall == WALLKNIFE ? knife
            : p.q > 0           ? num(p.bandwidth)
                                : "0",
            p.wall == WALLKNIFE ? "" : "Hz");
        return out;
    }
    if (!p.propagates) {
        add(out, "alpha_np_per_m", "decay constant (cut off)", num(p.alpha), "Np/m");
        add(out, "alpha_db_per_cm", "decay constant (cut off)", num(p.alpha * DBPERNEPER / 100),
            "dB/cm");
        return out;
    }
    add(out, "beta_rad_per_m", "phase constant beta", num(p.beta), "rad/m");
    add(out, "lambda_g_m", "guide wavelength", num(p.lambdag), "m");
    add(out, "vp_m_per_s", "phase velocity", num(p.vp), "m/s");
    add(out, "vg_m_per_s", "group velocity", num(p.vg), "m/s");
    add(out, "z_wave_ohm", "wave impedance of the mode", num(p.zw), "ohm");
    if (s.type == MTTEM) add(out, "z0_ohm", "characteristic impedance Z0", num(p.z0), "ohm");
    // Three cases: a finite wall loss prints its numbers, perfect walls print 0 with the unit, and
    // a knife edge or a frequency near cutoff prints the note without a unit.
    if (mat.sigma > 0 && wallnote.empty()) {
        add(out, "alpha_c_np_per_m", "wall attenuation", num(p.alphac), "Np/m");
        add(out, "alpha_c_db_per_m", "wall attenuation", num(p.alphac * DBPERNEPER), "dB/m");
    } else {
        const std::string v = mat.sigma > 0 ? wallnote : "0";
        add(out, "alpha_c_np_per_m", "wall attenuation", v, mat.sigma > 0 ? "" : "Np/m");
        add(out, "alpha_c_db_per_m", "wall attenuation", v, mat.sigma > 0 ? "" : "dB/m");
    }
    // Stands outside the wall cases, so the filling's loss is listed even where the wall loss has
    // no number.
    add(out, "alpha_d_np_per_m", "filling attenuation", num(p.alphad), "Np/m");
    add(out, "alpha_d_db_per_m", "filling attenuation", num(p.alphad * DBPERNEPER), "dB/m");
    return out;
}

// A cavity's title carries no frequency, as its resonance is among the lines below it.
std::string PROPAGATIONTITLE() {
    const std::string mode = MODESHORTNAME(CURRENTMODEROW());
    if (KVT == "CV") return mode + " cavity";
    std::string f;
    GETUNITS(f, F);  // with the sign's blank before the digits
    return mode + " waveguide at " + (f.empty() || f[0] != ' ' ? f : f.substr(1)) + "Hz";
}

// Returns true only when OK was pressed and the permittivity or permeability changed. A new loss
// tangent or conductivity is stored as well but gives false, so false does not mean that nothing
// was changed.
bool FILLINGSCREEN() {
    Filling f{EPSR, MUR, TAND, SIGMA};
    const Filling before = f;
    MOUSEHIDE();
    CHARSPACE = 2;
    BOLD = -1;
    DUB10();
    DLGWINDOW(WINDOWNEXT(), 60, 60, 400, 580, Z("Filling and walls"), 1);
    WINDOWSETHELP(HELPFILLING);
    DUB8();
    print(20, 20, "The filling");
    print(45, 40, "relative permittivity (1 to 100)");
    print(75, 40, "relative permeability (1 to 1000)");
    print(105, 40, "loss tangent (0 to 0.1)");
    print(150, 20, "The walls");
    print(175, 40, "conductivity, S/m (1E5 to 1E8)");
    const struct {
        int16_t handle, row;
    } fields[] = {{FSEPSR, 43}, {FSMUR, 73}, {FSTAND, 103}, {FSSIGMA, 173}};
    for (const auto& e : fields)
        MAKEEDITFIELDAT(e.handle, 2, std::string(FIELDLEN, ' ') + '\0', e.row, FIELDCOL + 90,
                        FIELDLEN, FIELDROLES());
    // The metals: one push button each, and "perfect" walls.
    for (int i = 0; i < NMETALS; ++i) {
        // Buttons are 76 wide at a pitch of 80. The fifth ends at column 416, just before
        // "perfect" at 420; a sixth metal would overlap it.
        const int16_t col = static_cast<int16_t>(20 + i * 80);
        DLGPUSHBUTTON(static_cast<int16_t>(FSMETAL + i), METALS[i].name, 205, col, 225,
                      static_cast<int16_t>(col + 76), "dub8", ACTIVE, BUTTONTEXT);
    }
    DLGPUSHBUTTON(FSPERFECT, "perfect", 205, 420, 225, 496, "dub8", ACTIVE, BUTTONTEXT);
    DLGPUSHBUTTON(FSHELP, "Help", 255, 214, 275, 294, "dub10", ACTIVE, BUTTONTEXT);
    DLGPUSHBUTTON(FSOK, "OK", 255, 300, 275, 380, "dub10", ACTIVE, BUTTONTEXT);
    DLGPUSHBUTTON(FSCANCEL, "Cancel", 255, 386, 275, 466, "dub10", ACTIVE, BUTTONTEXT);
    showfields(f);
    MOUSESHOW();

    // The field being edited, the only one whose text may not be in f yet: the focus moves on only
    // after takefield has accepted it.
    int16_t current = FSEPSR;
    bool ok = false, done = false;
    while (!done) {
        GETEVENT(current);
        const int16_t kind = EVENT(0);
        if (kind == EVBUTTON) {
            const int16_t b = EVENT(1);
            if (b == FSHELP) {
                // Over the fields as they stand, what was typed included.
                SHOWWINDOWHELP();
                continue;
            }
            if (b == FSOK) {
                // Reading the current field is enough, since the others were taken when they were
                // left. If it is refused, done stays false and the dialog remains open.
                done = ok = takefield(current, f);
            } else if (b == FSCANCEL) {
                done = true;
            } else if (b == FSPERFECT || (b >= FSMETAL && b < FSMETAL + NMETALS)) {
                // The walls' button takes what was typed in another field
                // first, as Tab would; a refused value keeps the old walls.
                if (current == FSSIGMA || takefield(current, f))
                    f.sigma = b == FSPERFECT ? 0.0f : static_cast<float>(METALS[b - FSMETAL].sigma);
            }
            if (!done) showfields(f);
        } else if (kind == EVEDITFIELD) {
            const int16_t clicked = EVENT(2);
            // A refused value keeps the focus where it is, and the click is dropped.
            if (takefield(current, f)) current = clicked;
            showfields(f);
        } else if (kind == EVENTER) {
            // Enter accepts the field but does not close the dialog.
            takefield(current, f);
            showfields(f);
        } else if (kind == EVTAB || kind == EVSHIFTTAB) {
            // Relies on the field handles being 1 to 4. Tab from 4 gives (3 + 1) % 4 + 1 = 1;
            // Shift+Tab from 1 gives (0 + 3) % 4 + 1 = 4, where adding 3 instead of subtracting 1
            // keeps the remainder from going negative.
            if (takefield(current, f))
                current = static_cast<int16_t>((current - 1 + (kind == EVTAB ? 1 : 3)) % 4 + 1);
            showfields(f);
        } else if (kind == EVESCAPE) {
            done = true;
        }
    }
    CLOSEWINDOW();
    // Cancel and Escape end here, before any global has been written.
    if (!ok) return false;
    // The losses are computed when they are shown; only eps_r and mu_r
    // change the cutoff and the fields.
    const bool changed = f.epsr != before.epsr || f.mur != before.mur;
    SETFILLING(f.epsr, f.mur);
    TAND = f.tand;
    SIGMA = f.sigma;
    return changed;
}

void PROPAGATIONSCREEN() {
    const std::vector<PROPLINE> lines = PROPAGATIONLINES();
    MOUSEHIDE();
    CHARSPACE = 2;
    BOLD = -1;
    DUB10();
    DLGWINDOW(WINDOWNEXT(), 20, 40, 460, 600, Z("Propagation"), 1);
    WINDOWSETHELP(HELPPROPAGATION);
    DUB8();
    print(12, 20, PROPAGATIONTITLE());
    int16_t row = 40;
    // The list is at most 15 lines long, for a propagating TEM mode, so the last stands at row 40
    // + 14 * 18 = 292, above the buttons at 365. The loop itself has no limit, so added lines must
    // be checked against that row.
    for (const PROPLINE& l : lines) {
        print(row, 20, l.LABEL);
        print(row, 300, l.VALUE + (l.UNIT.empty() ? "" : " " + l.UNIT));
        row = static_cast<int16_t>(row + 18);
    }
    DLGPUSHBUTTON(FSOK, "OK", 365, 240, 385, 320, "dub10", ACTIVE, BUTTONTEXT);  // below 16 lines
    DLGPUSHBUTTON(FSHELP, "Help", 365, 326, 385, 406, "dub10", ACTIVE, BUTTONTEXT);
    MOUSESHOW();
    for (;;) {
        GETEVENT(0);
        const int16_t kind = EVENT(0);
        if (kind == EVESCAPE || kind == EVENTER || (kind == EVBUTTON && EVENT(1) == FSOK)) break;
        if (kind == EVBUTTON && EVENT(1) == FSHELP) SHOWWINDOWHELP();
    }
    CLOSEWINDOW();
}
