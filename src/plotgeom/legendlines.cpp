#include "plotgeom/legendlines.h"

#include <algorithm>
#include <cmath>

#include "model/freq.h"
#include "model/geometries.h"
#include "model/modelist.h"
#include "model/numtext.h"
#include "model/problem.h"
#include "records/paramfields.h"

// ---- Number texts -------------------------------------------------------------------

std::string ISTR(int16_t n, int16_t w) {
    // The integer's text with a blank in the sign position (as NUMTEXT writes it).
    std::string s;
    if (n >= 0) s.push_back(' ');
    s.append(std::to_string(n));
    if (w <= 0) return {};
    const std::size_t keep = std::min<std::size_t>(static_cast<std::size_t>(w), s.size());
    return s.substr(s.size() - keep);
}

std::string RSTR2(float x, int16_t d) {
    return NUMTEXT(static_cast<double>(x), d).substr(1);
}

LENGTHUNIT UNITOF(float x) {
    // Decade of the length relative to one metre, halves to even: 10^1.5 cm
    // (31.62 cm) is the first length in metres, 10^-0.5 cm the first in cm.
    int k = -2;  // a length that is not positive stays in centimetres
    if (x > 0.0f && std::isfinite(x)) k = static_cast<int>(std::nearbyint(std::log10(x) - 2.0f));
    if (k >= 0) return LENGTHUNIT::METRES;
    if (k >= -2) return LENGTHUNIT::CENTIMETRES;
    return LENGTHUNIT::MILLIMETRES;
}

std::string RSTRIN(float x, int16_t d, LENGTHUNIT unit) {
    switch (unit) {
        case LENGTHUNIT::METRES:
            return RSTR2(x / 100.0f, d) + " ";
        case LENGTHUNIT::MILLIMETRES:
            return RSTR2(10.0f * x, d) + " m";
        case LENGTHUNIT::CENTIMETRES:
            break;
    }
    return RSTR2(x, d) + " c";
}

std::string RSTR(float x, int16_t d) {
    return RSTRIN(x, d, UNITOF(x));
}

// ---- Line description ---------------------------------------------------------------

namespace {

// The running position of the line bookkeeping: Y in lines, X in columns.
struct Cursor {
    int16_t Y = 0;
    int16_t X = 0;
    std::vector<LEGENDITEM>* items = nullptr;
    LENGTHUNIT unit = LENGTHUNIT::CENTIMETRES;  // of every length in the legend
};

std::string dimtext(const Cursor& c, const std::string& name, float value) {
    return name + "=" + RSTRIN(value, 4, c.unit) + "m";
}

// One dimension in the current column; X moves to the other column.
void PRTFLD1(Cursor& c, float value, const std::string& name) {
    c.Y = static_cast<int16_t>(c.Y + 1);
    LEGENDITEM it;
    it.KIND = LEGENDKIND::DIM;
    it.ROW = c.Y;
    it.COLUMN = c.X;
    it.TEXT = dimtext(c, name, value);
    c.items->push_back(it);
    c.X = static_cast<int16_t>(c.X == 0 ? 1 : 0);
}

// A dimension with its cutting-plane position, on a line of its own.
void PRTFLD2(Cursor& c, float value, float position, const std::string& name,
             const std::string& posname) {
    c.Y = static_cast<int16_t>(c.Y + 1);
    LEGENDITEM it;
    it.KIND = LEGENDKIND::DIMPLANE;
    it.ROW = c.Y;
    it.COLUMN = c.X;
    it.TEXT = dimtext(c, name, value) + ", plane " + posname + RSTRIN(position, 4, c.unit) + "m";
    c.items->push_back(it);
}

std::string modetext() {
    // TEM has no m and n: the cavity states its half waves only.
    if (TEMSELECTED()) return KVT == "CV" ? "TEM: l=" + ISTR(LM, 2) : "TEM";
    std::string s = (TEMODE == 2) ? "TE: " : "TM: ";
    const GEOMETRY& g = CURRENTGEOMETRY();
    if (g.SHAPE == GSHAPE::PLATES)
        s += "n=" + ISTR(NM, 2);
    else if (g.USESP())  // p, and the Bessel order it gives
        s += "p=" + ISTR(P, 2) + ", m=" + RSTR2(g.CORED ? XM : SM, 4) + ", n=" + ISTR(NM, 2);
    else if (g.OFFERED)
        s += "m=" + ISTR(M, 2) + ", n=" + ISTR(NM, 2);
    if (KVT == "CV" && g.SHAPE != GSHAPE::PLATES) s += ", l=" + ISTR(LM, 2);
    return s;
}

std::string freqtext(float v) {
    // The cutoff of TEM is 0, which the engineering notation would show in
    // picohertz.
    if (v == 0.0f && TEMSELECTED()) return " 0 Hz";
    std::string t;
    GETUNITS(t, v);
    return t + "Hz";
}

}  // namespace

LENGTHUNIT LEGENDUNIT() {
    // The lengths LEGENDLINES shows: each dimension its geometry uses, and
    // the position of the plane that cuts along it.
    float longest = 0.0f;
    const auto take = [&longest](float v) {
        if (std::isfinite(v)) longest = std::max(longest, std::fabs(v));
    };
    if (EFACM != 0) {
        take(ACM);
        if (EFXINCM != 0 && CUT2 == 2) take(XINCM);
    }
    if (EFBCM != 0) {
        take(BCM);
        if (EFYINCM != 0 && CUT3 == 2) take(YINCM);
    }
    if (EFCCM != 0) {
        take(CCM);
        if (EFZINCM != 0 && CUT1 == 2) take(ZINCM);
    }
    return UNITOF(longest);
}

std::vector<LEGENDITEM> LEGENDLINES() {
    std::vector<LEGENDITEM> items;
    LEGENDITEM first;
    first.KIND = LEGENDKIND::MODE;
    first.TEXT = modetext();
    items.push_back(first);

    Cursor c;
    c.items = &items;
    c.unit = LEGENDUNIT();
    int16_t R = 0;   // row where the current pair of columns started
    int16_t ML = 0;  // lowest line used so far

    if (EFACM != 0) {
        if (EFXINCM != 0 && CUT2 == 2) {
            PRTFLD2(c, ACM, XINCM, "a", "x=");
            R = c.Y;
        } else {
            R = c.Y;
            PRTFLD1(c, ACM, "a");
        }
    }
    ML = c.Y;
    if (EFBCM != 0) {
        if (EFYINCM != 0 && CUT3 == 2) {
            PRTFLD2(c, BCM, YINCM, "b", "y=");
            ML = c.Y;
            c.Y = R;
        } else {
            c.Y = R;
            PRTFLD1(c, BCM, "b");
        }
        if (c.X == 0) R = c.Y;
    }
    if (EFCCM != 0) {
        if (EFZINCM != 0 && CUT1 == 2) {
            // The x-y plane lies at z = -|ZINCM|: the minus belongs to the
            // number, so the plane at the open end reads "z=0", not "z=-0".
            PRTFLD2(c, CCM, ZINCM, "c", ZINCM == 0.0f ? "z=" : "z=-");
            ML = c.Y;
        } else {
            c.Y = R;
            PRTFLD1(c, CCM, "c");
        }
    }
    c.Y = std::max(c.Y, ML);

    // Sector angle, or the phi plane alone, or an empty line.
    c.Y = static_cast<int16_t>(c.Y + 1);
    const bool phiplane = EFPHIPLANED != 0 && CUT2 == 2;
    if (EFSPHI0D != 0) {
        LEGENDITEM it;
        it.KIND = LEGENDKIND::SECTOR;
        it.ROW = c.Y;
        it.S = "  =" + NUMTEXT(static_cast<double>(SPHI0D), 4) + " ";
        if (phiplane) it.T = NUMTEXT(static_cast<double>(PHIPLANED), 4);
        items.push_back(it);
    } else if (phiplane) {
        LEGENDITEM it;
        it.KIND = LEGENDKIND::PHIPLANE;
        it.ROW = c.Y;
        it.T = NUMTEXT(static_cast<double>(PHIPLANED), 4);
        items.push_back(it);
    }

    c.Y = static_cast<int16_t>(c.Y + 1);
    LEGENDITEM tl;
    tl.KIND = LEGENDKIND::TIME;
    tl.ROW = c.Y;
    tl.S = NUMTEXT(static_cast<double>(OMEGAT), 4);
    items.push_back(tl);

    c.Y = static_cast<int16_t>(c.Y + 1);
    LEGENDITEM f1;
    f1.KIND = LEGENDKIND::FREQ;
    f1.ROW = c.Y;
    f1.TEXT = "operating freq.:" + freqtext(F);
    items.push_back(f1);

    c.Y = static_cast<int16_t>(c.Y + 1);
    LEGENDITEM f2;
    f2.KIND = LEGENDKIND::FREQ;
    f2.ROW = c.Y;
    f2.TEXT = std::string(KVT == "CV" ? "resonant freq.:" : "cutoff freq.:") + freqtext(FC);
    items.push_back(f2);
    return items;
}
