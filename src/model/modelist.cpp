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
#include "model/problem.h"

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

namespace {

// Whether indices name no mode of the kind (the index limit aside).
bool missingmode(int kind, bool cavity, int type, int m, int n, int p, int l) {
    const bool te = type == MTTE, tm = type == MTTM;
    const GEOMETRY& g = GEOMETRYOF(kind);
    if (type == MTTEM) {
        // m and n do not apply; a TEM cavity needs at least one half wave.
        if (!g.TEM) return true;
        return cavity && l < 1;
    }
    if (cavity && te && l < 1) return true;
    if (tm && l < 0) return true;
    if (!g.OFFERED) return false;  // parallel plates have no rule
    if (g.RECTANGULAR()) return te ? ((m == 0 && n == 0) || m < 0 || n < 0) : (m < 1 || n < 1);
    if (!g.USESP()) return m < 0 || n < 1;
    return n < 1 || (te && p < 0) || (tm && p < 1);
}

}  // namespace

int MODEREFUSAL(int kind, bool cavity, int type, int m, int n, int p, int l) {
    if (n > MODEINDEXLIMIT || m > MODEINDEXLIMIT || p > MODEINDEXLIMIT || l > MODEINDEXLIMIT)
        return 1;
    return missingmode(kind, cavity, type, m, n, p, l) ? 2 : 0;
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

namespace {

// Every mode of the current structure whose indices in use run 0..limit,
// unsorted; the record is left as it was. Warnings are held and issued once.
std::vector<MODEROW> enumerate(int16_t limit) {
    std::vector<MODEROW> rows;
    const bool cavity = KVT == "CV";
    const float f = F;
    {
        Guard guard;
        const bool withp = CURRENTGEOMETRY().USESP();
        const int16_t lmax = cavity ? limit : 0;
        auto add = [&](int type, int16_t first, int16_t n, int16_t l) {
            MODEROW r;
            r.type = type;
            r.m = withp ? guard.s.m : first;
            r.p = withp ? first : guard.s.p;
            r.n = n;
            r.l = cavity ? l : guard.s.lm;
            if (missingmode(CTYPE, cavity, type, r.m, r.n, r.p, r.l)) return;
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
            for (int16_t a = 0; a <= limit; ++a)
                for (int16_t n = 0; n <= limit; ++n)
                    for (int16_t l = 0; l <= lmax; ++l) add(type, a, n, l);
    }
    if (HELDWARNINGS > 0) {
        std::vector<std::string> lines = FIRSTWARNING;
        if (HELDWARNINGS > 1) lines.push_back("(" + std::to_string(HELDWARNINGS) + " modes)");
        MODELWARN(lines);
    }
    return rows;
}

// The indices a row of the current structure uses: m or p, n (not TEM's),
// and l for a cavity.
int16_t largestindex(const MODEROW& r) {
    int16_t k = 0;
    if (r.type != MTTEM) k = std::max(CURRENTGEOMETRY().USESP() ? r.p : r.m, r.n);
    if (KVT == "CV") k = std::max(k, r.l);
    return k;
}

// Sorted by frequency (ties: TEM, TE, TM, then by indices), with the marks.
void finishrows(std::vector<MODEROW>& rows) {
    const bool cavity = KVT == "CV";
    const auto key = [&](const MODEROW& r) {
        return std::make_tuple(r.fc, r.type, CURRENTGEOMETRY().USESP() ? r.p : r.m, r.n, r.l);
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const MODEROW& x, const MODEROW& y) { return key(x) < key(y); });
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].propagates = !cavity && F > rows[i].fc;
        rows[i].degenerate = false;
    }
    for (size_t i = 1; i < rows.size(); ++i) {
        const double a = rows[i - 1].fc, b = rows[i].fc;
        if (std::fabs(a - b) <= DEGENERACYTOL * std::max(std::fabs(a), std::fabs(b)))
            rows[i - 1].degenerate = rows[i].degenerate = true;
    }
}

}  // namespace

std::vector<MODEROW> MODELIST() {
    if (!CURRENTGEOMETRY().OFFERED) return {};
    std::vector<MODEROW> rows = enumerate(MODEINDEXLIMIT);
    finishrows(rows);
    return rows;
}

MODESPECTRUM CHARTMODES() {
    MODESPECTRUM out;
    if (!CURRENTGEOMETRY().OFFERED) return out;
    // One index beyond the limit: the lowest mode that needs it bounds
    // what the list can hold, since no cutoff falls when an index of the
    // limit or more is raised.
    const int16_t beyond = MODEINDEXLIMIT + 1;
    std::vector<MODEROW> all = enumerate(beyond);
    double lowest = 0.0, beyondlow = 0.0;
    for (const MODEROW& r : all) {
        const double fc = r.fc;
        if (fc > 0.0 && (lowest == 0.0 || fc < lowest)) lowest = fc;
        if (largestindex(r) >= beyond && (beyondlow == 0.0 || fc < beyondlow)) beyondlow = fc;
    }
    out.LOWEST = static_cast<float>(lowest);
    out.BEYOND = static_cast<float>(beyondlow);
    out.SPAN = static_cast<float>(std::max(3.0 * lowest, 1.2 * static_cast<double>(F)));
    out.CEILING = out.BEYOND > 0.0f ? std::min(out.SPAN, out.BEYOND) : out.SPAN;
    // A mode beyond the limits at the lowest cutoff leaves nothing below the
    // ceiling: the modes within the limits that share it are listed instead.
    out.SHARED = out.BEYOND > 0.0f && out.BEYOND <= out.LOWEST;
    for (const MODEROW& r : all)
        if (largestindex(r) < beyond && (r.fc < out.CEILING || (out.SHARED && r.fc <= out.CEILING)))
            out.ROWS.push_back(r);
    finishrows(out.ROWS);
    out.FABOVE = F > out.CEILING;
    return out;
}

float CEILINGSHOWN(float ceiling) {
    if (!(ceiling > 0.0f)) return 0.0f;
    // Three significant digits, rounded down: every mode below the value
    // shown is listed.
    const double p = std::pow(10.0, std::floor(std::log10(static_cast<double>(ceiling))) - 2);
    double v = std::floor(static_cast<double>(ceiling) / p) * p;
    // The float nearest v may lie just above the ceiling.
    float shown = static_cast<float>(v);
    while (shown > ceiling) shown = std::nextafter(shown, 0.0f);
    return shown;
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
