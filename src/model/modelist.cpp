// Mode types, the existence rules of the mode indices and the list of the
// modes of the current structure.
//
// The list runs CUTOFF once per candidate mode (at most 2 x 6 x 6 x 6 = 432
// runs for a rectangular cavity; the root finders dominate for the circular
// kinds) and restores every value CUTOFF writes, so the operating frequency
// the user typed is not lost.
#include "model/modelist.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "model/freq.h"
#include "model/geometries.h"
#include "model/hooks.h"
#include "model/params.h"

bool TEMEXISTS(int kind) {
    return GEOMETRYOF(kind).TEM;
}

bool TEMSELECTED() {
    return TEMMODE == 2 && TEMEXISTS(CTYPE);
}

int CURRENTMODETYPE() {
    if (TEMSELECTED()) return MTTEM;
    return TEMODE == 2 ? MTTE : MTTM;
}

void SETMODETYPEFLAGS(int type) {
    TEMODE = type == MTTE ? 2 : 1;
    TMMODE = type == MTTM ? 2 : 1;
    TEMMODE = type == MTTEM ? 2 : 1;
}

int MODEREFUSAL(int kind, bool cavity, int type, int m, int n, int p, int l) {
    if (n > MODEINDEXLIMIT || m > MODEINDEXLIMIT || p > MODEINDEXLIMIT || l > MODEINDEXLIMIT)
        return 1;
    const bool te = type == MTTE, tm = type == MTTM;
    const GEOMETRY& g = GEOMETRYOF(kind);
    if (type == MTTEM) {
        // m and n do not apply; a TEM cavity needs at least one half wave.
        if (!TEMEXISTS(kind)) return 2;
        return (cavity && l < 1) ? 2 : 0;
    }
    bool missing = false;
    if (cavity && te && l < 1)
        missing = true;
    else if (tm && l < 0)
        missing = true;
    else if (!g.OFFERED)
        missing = false;  // parallel plates have no rule
    else if (g.RECTANGULAR())
        missing = te ? ((m == 0 && n == 0) || m < 0 || n < 0) : (m < 1 || n < 1);
    else if (!g.USESP())
        missing = m < 0 || n < 1;
    else
        missing = n < 1 || (te && p < 0) || (tm && p < 1);
    return missing ? 2 : 0;
}

namespace {

// Everything CUTOFF reads as a mode or writes.
struct Snapshot {
    int16_t m, nm, p, lm, te, tm, tem;
    float fc, f, lpi, mpi, npi, betax, betay, betax2, betay2, betaz, betaz2, betac, betac2, lambdac,
        sm, xm, xmn;
    double xc;

    static Snapshot take() {
        return {M,     NM,     P,       LM,    TEMODE, TMMODE, TEMMODE, FC,    F,
                LPI,   MPI,    NPI,     BETAX, BETAY,  BETAX2, BETAY2,  BETAZ, BETAZ2,
                BETAC, BETAC2, LAMBDAC, SM,    XM,     XMN,    XC};
    }
    void restore() const {
        M = m;
        NM = nm;
        P = p;
        LM = lm;
        TEMODE = te;
        TMMODE = tm;
        TEMMODE = tem;
        FC = fc;
        F = f;
        LPI = lpi;
        MPI = mpi;
        NPI = npi;
        BETAX = betax;
        BETAY = betay;
        BETAX2 = betax2;
        BETAY2 = betay2;
        BETAZ = betaz;
        BETAZ2 = betaz2;
        BETAC = betac;
        BETAC2 = betac2;
        LAMBDAC = lambdac;
        SM = sm;
        XM = xm;
        XMN = xmn;
        XC = xc;
    }
};

// Warnings of the root finders while the list is made: the first one is
// kept, the rest counted.
std::vector<std::string> FIRSTWARNING;
int32_t HELDWARNINGS = 0;
void holdwarning(const std::vector<std::string>& lines) {
    if (HELDWARNINGS++ == 0) FIRSTWARNING = lines;
}

// Restores the record and the warning hook however the list ends.
struct Guard {
    Snapshot s = Snapshot::take();
    ModelWarningHook hook = MODELWARNHOOK;
    int32_t count = MODELWARNCOUNT;
    Guard() {
        FIRSTWARNING.clear();
        HELDWARNINGS = 0;
        MODELWARNHOOK = holdwarning;
    }
    ~Guard() {
        s.restore();
        MODELWARNHOOK = hook;
        MODELWARNCOUNT = count;
    }
};

}  // namespace

std::vector<MODEROW> MODELIST() {
    std::vector<MODEROW> rows;
    if (!CURRENTGEOMETRY().OFFERED) return rows;
    const bool cavity = KVT == "CV";
    const float f = F;
    {
        Guard guard;
        const bool withp = CURRENTGEOMETRY().USESP();
        const int lmax = cavity ? MODEINDEXLIMIT : 0;
        auto add = [&](int type, int16_t first, int16_t n, int16_t l) {
            MODEROW r;
            r.type = type;
            r.m = withp ? guard.s.m : first;
            r.p = withp ? first : guard.s.p;
            r.n = n;
            r.l = cavity ? l : guard.s.lm;
            if (MODEREFUSAL(CTYPE, cavity, type, r.m, r.n, r.p, r.l) != 0) return;
            SETMODEFROMROW(r);
            F = f;  // a TEM guide keeps the operating frequency it is given
            CUTOFF();
            r.fc = FC;
            rows.push_back(r);
        };
        if (TEMEXISTS(CTYPE)) {
            if (cavity)
                for (int16_t l = 1; l <= lmax; ++l) add(MTTEM, guard.s.m, guard.s.nm, l);
            else
                add(MTTEM, guard.s.m, guard.s.nm, guard.s.lm);
        }
        for (int type : {MTTE, MTTM})
            for (int16_t a = 0; a <= MODEINDEXLIMIT; ++a)
                for (int16_t n = 0; n <= MODEINDEXLIMIT; ++n)
                    for (int16_t l = 0; l <= lmax; ++l) add(type, a, n, l);
    }
    const auto key = [&](const MODEROW& r) {
        return std::make_tuple(r.fc, r.type, CURRENTGEOMETRY().USESP() ? r.p : r.m, r.n, r.l);
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const MODEROW& x, const MODEROW& y) { return key(x) < key(y); });
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].propagates = !cavity && F > rows[i].fc;
        if (i > 0) {
            const double a = rows[i - 1].fc, b = rows[i].fc;
            if (std::fabs(a - b) <= DEGENERACYTOL * std::max(std::fabs(a), std::fabs(b)))
                rows[i - 1].degenerate = rows[i].degenerate = true;
        }
    }
    if (HELDWARNINGS > 0) {
        std::vector<std::string> lines = FIRSTWARNING;
        if (HELDWARNINGS > 1) lines.push_back("(" + std::to_string(HELDWARNINGS) + " modes)");
        MODELWARN(lines);
    }
    return rows;
}

std::string MODETYPENAME(int type) {
    return type == MTTEM ? "TEM" : type == MTTE ? "TE" : "TM";
}

std::vector<std::string> MODEINDEXTEXTS(const MODEROW& r) {
    std::vector<std::string> out;
    const bool tem = r.type == MTTEM;
    out.push_back(tem ? "-" : std::to_string(CURRENTGEOMETRY().USESP() ? r.p : r.m));
    out.push_back(tem ? "-" : std::to_string(r.n));
    if (KVT == "CV") out.push_back(std::to_string(r.l));
    return out;
}

std::string MODESHORTNAME(const MODEROW& r) {
    std::string s = MODETYPENAME(r.type);
    if (r.type != MTTEM)
        s += std::to_string(CURRENTGEOMETRY().USESP() ? r.p : r.m) + std::to_string(r.n);
    if (KVT == "CV") s += std::to_string(r.l);
    return s;
}

std::string MODEINDEXLEGEND(const MODEROW& r) {
    // Indices as the legend writes them: a blank before a one-digit value.
    const auto two = [](int v) {
        std::string t = (v >= 0 ? " " : "") + std::to_string(v);
        return t.size() > 2 ? t.substr(t.size() - 2) : t;
    };
    std::string s;
    if (r.type == MTTEM)
        s = "m, n: n/a";
    else
        s = (CURRENTGEOMETRY().USESP() ? "p=" + two(r.p) : "m=" + two(r.m)) + ", n=" + two(r.n);
    if (KVT == "CV") s += ", l=" + two(r.l);
    return s;
}

void SETMODEFROMROW(const MODEROW& r) {
    SETMODETYPEFLAGS(r.type);
    M = r.m;
    P = r.p;
    NM = r.n;
    LM = r.l;
}

MODEROW CURRENTMODEROW() {
    MODEROW r;
    r.type = CURRENTMODETYPE();
    r.m = M;
    r.p = P;
    r.n = NM;
    r.l = LM;
    r.fc = FC;
    r.propagates = KVT != "CV" && F > FC;
    return r;
}
