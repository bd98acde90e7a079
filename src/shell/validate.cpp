#include "shell/validate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "base/console.h"
#include "dialogs/dlgparts.h"
#include "model/freq.h"
#include "model/geometries.h"
#include "model/modelist.h"
#include "model/numtext.h"
#include "model/problem.h"
#include "records/loop.h"
#include "records/paramfields.h"
#include "shell/msgroute.h"
#include "shell/units.h"

// A dimension the formulas can take, in cm: from 1E-10 cm to 1E20 cm.
// The cutoff squares wave numbers such as m pi / a in single precision:
// beyond about 1E21 cm they fall below the smallest float and the cutoff of
// a TE or TM mode comes out as 0 Hz (the mode chart lists such modes at 0 Hz,
// and one chosen there sets an operating frequency of 0 that Generate cannot
// use); below about 1E-16 cm they pass the largest float (with indices up to
// 5) and the cutoff comes out infinite, which Generate cannot use either;
// and near 1E-15 cm the fields of a coaxial cavity overflow on the way. The
// lower end keeps five decades from that (1E-10 cm is a hundredth of an
// atom's size), the upper one a decade: every mode's cutoff is a finite
// positive number and every field finite.
bool ACCEPTABLEDIMENSION(float cm) {
    return cm >= 1E-10f && cm <= 1E20f;
}

// The gap of a cored guide that the root finder can take: b at least 1.005 a.
// The roots of the cross products lie about pi b/(b - a) apart, so a thinner
// gap puts the fifth one beyond the finder's reach (b = 1.001 a: "Zero was
// not found" and a wrong cutoff; b = 1.0002 a: a cutoff of 0 and a run-time
// error at Generate).
// The limit itself is taken as typed: "1.005" with a = 1, or the "b at least"
// value a refusal shows, is a float a part in 1E8 below 1.005 a, so the test
// allows a few float steps (the finder does not tell them apart).
bool ACCEPTABLEGAP(float a, float b) {
    return static_cast<double>(b) >= 1.005 * static_cast<double>(a) * (1.0 - 1E-6);
}

bool FREQUENCYINRANGE(float f) {
    // Judged on the seven digits shown, so that the message never reads
    // " 1E+12 T >  1E+12 T" (the limits stand well inside the model's range).
    const float shown = PRINTEDVALUE(f);
    if (shown >= FMINHZ && shown <= FMAXHZ) return true;
    // The same form as the refusal below the cutoff, the limit in place of
    // the cutoff frequency.
    std::string tf, tlimit;
    GETUNITS(tf, f);
    GETUNITS(tlimit, f < FMINHZ ? FMINHZ : FMAXHZ);
    SHOWMSG({"ERROR:", tf + (f < FMINHZ ? " < " : " > ") + tlimit});
    return false;
}

// A value as the data file and the printed page hold it: seven digits.
float PRINTEDVALUE(float v) {
    return static_cast<float>(std::strtod(NUMTEXT(v).c_str(), nullptr));
}

namespace {

bool cored() {
    return CURRENTGEOMETRY().CORED;
}

// One "ERROR:" message with its text.
void error(const std::string& text) {
    SHOWMSG({"ERROR:", text});
}

std::string shown(double v) {
    const std::string t = NUMTEXT(static_cast<float>(v));
    return t[0] == ' ' ? t.substr(1) : t;
}

// The message of a refused dimension, then the note of the rule it broke.
void dimension(const std::string& text, const char* param, float value, const std::string& rule) {
    error(text);
    if (DIMENSIONREFUSED) DIMENSIONREFUSED(param, value, rule);
}

const char* const RANGERULE = "a dimension lies between 1E-10 and 1E20 cm";

std::string lengthrule() {
    return "the length c may be at most 4 times the larger of a and b (" +
           shown(4.0 * std::max(ACM, BCM)) + " cm)";
}

}  // namespace

void EMSG() {
    if (MSGCONSOLE) {
        std::string joined;
        for (size_t i = 1; i < T.size(); ++i) {
            std::string line = T[i].substr(0, T[i].find('\0'));
            std::cerr << pc::cp437_to_utf8(line) << '\n';
            if (i > 1) joined += '\n';
            joined += line;
        }
        std::cerr.flush();
        MSGLOG.push_back(joined);
        return;
    }
    MSGBOXSHOW(T, "Continue", "");
}

void SHOWMSG(const std::vector<std::string>& lines) {
    T.assign(1, std::string());
    T.insert(T.end(), lines.begin(), lines.end());
    EMSG();
}

int16_t ROUNDINDEX(double value) {
    const double r = std::nearbyint(value);  // default rounding: halves to even
    return static_cast<int16_t>(std::clamp(r, -32768.0, 32767.0));
}

std::string LAST2(int16_t value) {
    const std::string t = NUMTEXT(static_cast<int>(value));
    return t.substr(t.size() - 2);
}

int16_t CHKMODE(const int16_t& n, const int16_t& m, const int16_t& p, const int16_t& l) {
    // The rules live with the mode list, which leaves out what is refused here.
    const int refusal = MODEREFUSAL(CTYPE, EFLM != 0, CURRENTMODETYPE(), m, n, p, l);
    const std::string reason = refusal == 1   ? "exceeds limits"
                               : refusal == 2 ? "does not exist"
                                              : "";
    if (reason.empty()) return -1;

    std::string mode;
    if (CURRENTMODETYPE() == MTTEM) {
        mode = "TEM";  // m and n do not apply
        if (KVT == "CV") mode += ", l=" + LAST2(l);
    } else {
        mode = CURRENTGEOMETRY().USESP() ? "p=" + LAST2(p) : "m=" + LAST2(m);
        mode += ", n=" + LAST2(n);
        if (KVT == "CV") mode += ", l=" + LAST2(l);
    }
    SHOWMSG({"mode", mode + '\0', reason});
    return 0;
}

int16_t FIELDCHECK(const int16_t& field, const std::string& text) {
    if (field == 0) return -1;
    // A dimension of zero would divide by zero in the frequency and field
    // formulas; it is refused like one that is too long.
    if (field == EFACM) {
        const float a = SCALEDVALUE(text, ACM);
        if (!ACCEPTABLEDIMENSION(a))
            return dimension("unacceptable dimension", "a", a, RANGERULE), 0;
        if (cored() && !(a < BCM))
            return dimension("inner radius larger than outer radius", "a", a,
                             "the inner radius a must be smaller than the outer radius b (" +
                                 shown(BCM) + " cm)"),
                   0;
        if (cored() && !ACCEPTABLEGAP(a, BCM))
            return dimension("unacceptable dimension", "a", a,
                             "the outer radius b must be at least 1.005 times the inner radius "
                             "a: a at most " +
                                 shown(BCM / 1.005) + " cm"),
                   0;
        ACM = a;
    } else if (field == EFBCM) {
        const float b = SCALEDVALUE(text, BCM);
        if (!ACCEPTABLEDIMENSION(b))
            return dimension("unacceptable dimension", "b", b, RANGERULE), 0;
        if (cored() && !(ACM < b))
            return dimension("outer radius smaller than inner radius", "b", b,
                             "the outer radius b must be larger than the inner radius a (" +
                                 shown(ACM) + " cm)"),
                   0;
        if (cored() && !ACCEPTABLEGAP(ACM, b))
            return dimension("unacceptable dimension", "b", b,
                             "the outer radius b must be at least 1.005 times the inner radius "
                             "a: b at least " +
                                 shown(1.005 * ACM) + " cm"),
                   0;
        BCM = b;
    } else if (field == EFCCM) {
        const float c = SCALEDVALUE(text, CCM);
        if (!ACCEPTABLEDIMENSION(c))
            return dimension("unacceptable dimension", "c", c, RANGERULE), 0;
        if (c > 4.0f * std::max(ACM, BCM))
            return dimension("unacceptable dimension", "c", c, lengthrule()), 0;
        CCM = c;
    } else if (field == EFSPHI0D) {
        // The azimuthal order is 180 p / angle: an angle outside 15..360 is
        // refused here, before it reaches the frequency formulas.
        const float phi = SCALEDVALUE(text, SPHI0D);
        const char* const rule = "the sector angle lies between 15 and 360 degrees";
        if (phi < 15.0f) return dimension("phi dimension is less than 15", "sector", phi, rule), 0;
        if (phi > 360.0f)
            return dimension("phi dimension is greater than 360", "sector", phi, rule), 0;
        SPHI0D = phi;
    } else if (field == EFXINCM) {
        XINCM = SCALEDVALUE(text, XINCM);
    } else if (field == EFYINCM) {
        YINCM = SCALEDVALUE(text, YINCM);
    } else if (field == EFZINCM) {
        ZINCM = SCALEDVALUE(text, ZINCM);
    } else if (field == EFPHIPLANED) {
        PHIPLANED = SCALEDVALUE(text, PHIPLANED);
    } else if (field == EFTIME) {
        const double t = NUMVAL(text.substr(0, text.find('\0')));
        if (t < 0.0 || t > 2.0) {
            SHOWMSG({MYSTR(static_cast<float>(t), 6, 8), "is not in the range (0.,2.)"});
            return 0;
        }
        OMEGAT = static_cast<float>(t);
    } else if (field == EFNDIM) {
        const double d = std::nearbyint(NUMVAL(text.substr(0, text.find('\0'))));
        if (d > 100.0) return SHOWMSG({"Dimension is greater than 100"}), 0;
        if (d < 5.0) return SHOWMSG({"Dimension is less than 5"}), 0;
        NDIM = static_cast<int16_t>(d);
    } else if ((field == EFNM || field == EFM) && TEMSELECTED()) {
        // m and n do not apply to TEM: their fields show "n/a" and are kept.
    } else if (field == EFLM || field == EFNM || field == EFP || field == EFM) {
        const int16_t v = ROUNDINDEX(NUMVAL(text.substr(0, text.find('\0'))));
        int16_t n = NM, m = M, p = P, l = LM;
        if (field == EFLM)
            l = v;
        else if (field == EFNM)
            n = v;
        else if (field == EFP)
            p = v;
        else
            m = v;
        if (!CHKMODE(n, m, p, l)) return 0;
        NM = n;
        M = m;
        P = p;
        LM = l;
    } else if (field == EFF) {
        const float f = SCALEDVALUE(text, F);
        // At the cutoff frequency itself the guide wavelength is infinite
        // (1 / sqrt(1 - (fc/f)^2)), so it is refused like a lower one; so is
        // one that the seven digits of the data file cannot tell from the
        // cutoff, as the file would not be read back.
        if (!(f > FC) || !(PRINTEDVALUE(f) > PRINTEDVALUE(FC))) {
            std::string tf, tfc;
            GETUNITS(tf, f);
            GETUNITS(tfc, FC);
            SHOWMSG({"ERROR:", tf + " < " + tfc});
            return 0;
        }
        if (!FREQUENCYINRANGE(f)) return 0;
        F = f;
    }
    return -1;
}

int16_t CROSSCHECKS(bool planes) {
    int16_t ok = -1;
    const auto plane = [](const char* text, const char* param, float value, const char* rule,
                          float limit, const char* unit) {
        dimension(text, param, value, std::string(rule) + shown(limit) + unit);
    };
    if (planes && EFXINCM != 0 && ACM < XINCM)
        plane("y-z plane beyond dimension", "plane-x", XINCM,
              "the y-z plane lies within the width a: x at most ", ACM, " cm"),
            ok = 0;
    if (planes && EFYINCM != 0 && BCM < YINCM)
        plane("x-z plane beyond dimension", "plane-y", YINCM,
              "the x-z plane lies within the height b: y at most ", BCM, " cm"),
            ok = 0;
    if (planes && EFZINCM != 0 && CCM < ZINCM)
        plane("x-y plane beyond dimension", "plane-z", ZINCM,
              "the cross-section lies within the length c: z at most ", CCM, " cm"),
            ok = 0;
    if (planes && EFPHIPLANED != 0 && SPHI0D < PHIPLANED)
        plane("phi plane beyond dimension", "plane-phi", PHIPLANED,
              "the phi plane lies within the sector angle: phi at most ", SPHI0D, " degrees"),
            ok = 0;
    const char* const sector = "the sector angle lies between 15 and 360 degrees";
    if (EFSPHI0D != 0 && SPHI0D < 15.0f)
        dimension("phi dimension is less than 15", "sector", SPHI0D, sector), ok = 0;
    if (EFSPHI0D != 0 && SPHI0D > 360.0f)
        dimension("phi dimension is greater than 360", "sector", SPHI0D, sector), ok = 0;
    // The length is held to 4 times the larger of a and b when it is entered;
    // a radius or side made smaller afterwards would leave a longer one,
    // which the data file reader refuses, so it is checked here as well.
    if (EFCCM != 0 && CCM > 4.0f * std::max(ACM, BCM))
        dimension("unacceptable dimension", "c", CCM, lengthrule()), ok = 0;
    return ok;
}

void RECUTOFF() {
    const float fc = FC, f = F;
    CUTOFF();
    // Leaving a field unchanged, or changing one the cutoff does not depend
    // on, is no new mode: the operating frequency the user typed stands.
    if (FC == fc && f > FC) F = f;
}

int16_t SETMODETYPE(int16_t te) {
    return SETMODETYPETO(te ? MTTE : MTTM);
}

int16_t SETMODETYPETO(int type) {
    const int16_t te0 = TEMODE, tm0 = TMMODE, tem0 = TEMMODE;
    SETMODETYPEFLAGS(type);
    // The indices stand; whether they name a mode depends on the type
    // (TM needs m, n >= 1 in the rectangular guide, p >= 1 in a sector; a
    // TEM cavity l >= 1).
    if (!CHKMODE(NM, M, P, LM)) {
        TEMODE = te0;
        TMMODE = tm0;
        TEMMODE = tem0;
        return 0;
    }
    RECUTOFF();
    return -1;
}

int16_t SETMODEROW(const MODEROW& row) {
    const int16_t te0 = TEMODE, tm0 = TMMODE, tem0 = TEMMODE;
    SETMODETYPEFLAGS(row.type);
    if (!CHKMODE(row.n, row.m, row.p, row.l)) {
        TEMODE = te0;
        TMMODE = tm0;
        TEMMODE = tem0;
        return 0;
    }
    M = row.m;
    P = row.p;
    NM = row.n;
    LM = row.l;
    RECUTOFF();
    DRAWFIELD = 0;
    return -1;
}

int16_t LEAVEFIELD(const int16_t& field, const std::string& text) {
    const int16_t fieldok = FIELDCHECK(field, text);
    const int16_t crossok = CROSSCHECKS();
    if (field < EFFC) RECUTOFF();
    return (fieldok && crossok) ? -1 : 0;
}
