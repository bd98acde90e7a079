#include "shell/dataload.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "datafile/filer.h"
#include "model/freq.h"
#include "model/geometries.h"
#include "model/hooks.h"
#include "model/problem.h"
#include "model/sampling.h"
#include "records/loop.h"
#include "records/paramfields.h"
#include "shell/paramscreen.h"
#include "shell/units.h"
#include "shell/validate.h"

namespace {

// Every value that completing and checking a file's record may change
// before the file is accepted: the entered parameters, their field numbers,
// the structure flag and what CUTOFF and AXBY derive from them.
// clang-format off
#define LOADSTATE(X)                                                                                   \
    X(CTYPE) X(KVT) X(TEMODE) X(TMMODE) X(TEMMODE) X(M) X(NM) X(P) X(LM) X(SM) X(XM) X(XC) X(XMN) X(ACM) X(BCM)   \
    X(CCM) X(SPHI0D) X(XINCM) X(YINCM) X(ZINCM) X(PHIPLANED) X(CUT1) X(CUT2) X(CUT3) X(NDIM)          \
    X(SKIPXPTS) X(SKIPYPTS) X(OMEGAT) X(F) X(FC) X(LPI) X(MPI) X(NPI) X(BETAX) X(BETAY) X(BETAX2)      \
    X(BETAY2) X(BETAZ) X(BETAZ2) X(BETAC) X(BETAC2) X(LAMBDAC) X(AX) X(BY) X(XCEN) X(YCEN) X(EFM)      \
    X(EFP) X(EFNM) X(EFLM) X(EFACM) X(EFBCM) X(EFCCM) X(EFSPHI0D) X(EFZINCM) X(EFXINCM) X(EFYINCM)    \
    X(EFPHIPLANED) X(EFNDIM) X(EFTIME) X(EFFC) X(EFF) X(UNITS) X(EPSR) X(MUR) X(MU) X(EPS)        \
    X(SQEU) X(V) X(TAND) X(SIGMA)
// clang-format on

#define KEEPVALUE(name) decltype(::name) name = ::name;
#define PUTBACK(name) ::name = saved.name;

// The values as they were, taken when constructed.
struct Before {
    LOADSTATE(KEEPVALUE)
};

void putback(const Before& saved) {
    LOADSTATE(PUTBACK)
}

#undef KEEPVALUE
#undef PUTBACK
#undef LOADSTATE

bool refuse(const std::string& text) {
    SHOWMSG({"ERROR:", text});
    return false;
}

bool cored() {
    return CURRENTGEOMETRY().CORED;
}

// Two values that went through the file's seven significant digits.
bool agrees(double stored, double computed, double scale) {
    return std::fabs(stored - computed) <= 1e-4 * scale;
}

// The current record as the file leaves it: the geometry's defaults, then
// every parameter that the file stores and the geometry's parameter screen
// shows. The file's l flag says cavity or waveguide.
void complete(const FIELDRECORD& d) {
    CTYPE = static_cast<uint8_t>(d.ctype);
    KVT = d.eflm != 0 ? "CV" : "WG";
    // The filling enters the cutoff: a vacuum structure's file puts vacuum
    // back; the walls stay unless the file names them.
    if (d.filled) {
        SETFILLING(d.epsr, d.mur);
        TAND = d.tand;
        SIGMA = d.sigma;
    } else {
        SETFILLING(1.0f, 1.0f);
        TAND = 0.0f;
    }
    SETDEFAULTS();
    CPARMS();
    const auto take = [](int16_t shown, int16_t stored, auto& var, auto value) {
        if (shown != 0 && stored != 0) var = value;
    };
    take(EFNM, d.efnm, NM, d.nm);
    take(EFM, d.efm, M, d.m);
    take(EFP, d.efp, P, d.p);
    take(EFLM, d.eflm, LM, d.lm);
    take(EFXINCM, d.efxincm, XINCM, d.xincm);
    take(EFYINCM, d.efyincm, YINCM, d.yincm);
    take(EFZINCM, d.efzincm, ZINCM, d.zincm);
    take(EFACM, d.efacm, ACM, d.acm);
    take(EFBCM, d.efbcm, BCM, d.bcm);
    take(EFCCM, d.efccm, CCM, d.ccm);
    take(EFPHIPLANED, d.efphiplaned, PHIPLANED, d.phiplaned);
    take(EFSPHI0D, d.efsphi0d, SPHI0D, d.sphi0d);
    take(EFNDIM, d.efndim, NDIM, d.ndim);
    take(EFTIME, d.eftime, OMEGAT, d.omegat);
    CUT1 = d.cut1, CUT2 = d.cut2, CUT3 = d.cut3;
    SKIPXPTS = d.skipx, SKIPYPTS = d.skipy;
    TMMODE = d.tmmode, TEMODE = d.temode, TEMMODE = d.temmode;
}

// The checks that the parameter screen makes on each field and across the
// fields, on the completed record, with their messages; the first failing
// one refuses the file. A negative value, which the screen cannot take in,
// is refused as a dimension or a plane beyond the structure.
bool passesthescreen() {
    if (!CHKMODE(NM, M, P, LM)) return false;
    if (EFACM != 0 && !ACCEPTABLEDIMENSION(ACM)) return refuse("unacceptable dimension");
    if (EFACM != 0 && EFBCM != 0 && cored() && !(ACM < BCM))
        return refuse("inner radius larger than outer radius");
    if (EFBCM != 0 && !ACCEPTABLEDIMENSION(BCM)) return refuse("unacceptable dimension");
    if (EFACM != 0 && EFBCM != 0 && cored() && !ACCEPTABLEGAP(ACM, BCM))
        return refuse("unacceptable dimension");
    if (EFCCM != 0 && (!ACCEPTABLEDIMENSION(CCM) || CCM > 4.0f * std::max(ACM, BCM)))
        return refuse("unacceptable dimension");
    if (EFXINCM != 0 && XINCM < 0.0f) return refuse("y-z plane beyond dimension");
    if (EFYINCM != 0 && YINCM < 0.0f) return refuse("x-z plane beyond dimension");
    if (EFZINCM != 0 && ZINCM < 0.0f) return refuse("x-y plane beyond dimension");
    if (EFPHIPLANED != 0 && PHIPLANED < 0.0f) return refuse("phi plane beyond dimension");
    if (EFTIME != 0 && !(OMEGAT >= 0.0f && OMEGAT <= 2.0f)) {
        SHOWMSG({MYSTR(OMEGAT, 6, 8), "is not in the range (0.,2.)"});
        return false;
    }
    if (EFNDIM != 0 && NDIM > 100) return SHOWMSG({"Dimension is greater than 100"}), false;
    if (EFNDIM != 0 && NDIM < 5) return SHOWMSG({"Dimension is less than 5"}), false;
    return CROSSCHECKS() != 0;
}

// The stored grid must be the one the sampler lays over the stored plane.
bool gridagrees(const FIELDRECORD& d) {
    const GRIDSHAPE g = PLANEGRID();
    const double extent = std::max(std::fabs(AX), std::fabs(BY));
    return d.nx == g.nx && d.ny == g.ny && agrees(d.dx, g.dx, std::fabs(g.dx)) &&
           agrees(d.dy, g.dy, std::fabs(g.dy)) && agrees(d.xin, g.xin, extent) &&
           agrees(d.yin, g.yin, extent);
}

}  // namespace

int16_t LOADDATAFILE() {
    FIELDRECORD d;
    if (READFIELDS(d) != 0) {
        SHOWMSG({BADFORMATTEXT});
        return 1;
    }
    const Before before;
    complete(d);
    if (!passesthescreen()) {
        putback(before);
        return 2;
    }
    if (!gridagrees(d)) {
        putback(before);
        SHOWMSG({BADFORMATTEXT});
        return 2;
    }
    // The orders and the root of the completed record; the cutoff the file
    // shows stands when it is the computed one to the printed precision.
    CUTOFF();
    if (d.effc != 0 && EFFC != 0 && (!CURRENTGEOMETRY().OFFERED || agrees(d.fc, FC, std::fabs(FC))))
        FC = d.fc;
    F = (d.eff != 0 && EFF != 0) ? d.f : 1.1f * FC;
    if (!(F > 0.0f) || !(F > FC)) {
        std::string tf, tfc;
        GETUNITS(tf, F);
        GETUNITS(tfc, FC);
        putback(before);
        refuse(tf + " < " + tfc);
        return 2;
    }
    if (!FREQUENCYINRANGE(F)) {
        putback(before);
        return 2;
    }

    // The file holds the in-plane components only; those normal to the
    // plane follow from its parameters, as the sampler gives them on the
    // same grid (without a progress bar: nothing is shown of it), and stand
    // where the file's samples are inside.
    {
        const ModelBarHook start = STARTBARHOOK, step = STEPBARHOOK, clear = CLEARBARHOOK;
        STARTBARHOOK = STEPBARHOOK = CLEARBARHOOK = nullptr;
        struct Back {
            ModelBarHook a, b, c;
            ~Back() { STARTBARHOOK = a, STEPBARHOOK = b, CLEARBARHOOK = c; }
        } back{start, step, clear};
        CALCEH();
    }
    const bool samegrid = EN.UBOUND1() == d.ex.UBOUND1() && EN.UBOUND2() == d.ex.UBOUND2() &&
                          HN.UBOUND1() == d.ex.UBOUND1() && HN.UBOUND2() == d.ex.UBOUND2();
    if (!samegrid) {
        EN.REDIM(d.ex.UBOUND1(), d.ex.UBOUND2());
        HN.REDIM(d.ex.UBOUND1(), d.ex.UBOUND2());
    }
    for (int i = 0; i <= EN.UBOUND1(); ++i)
        for (int j = 0; j <= EN.UBOUND2(); ++j)
            if (i > d.paint.UBOUND1() || j > d.paint.UBOUND2() || d.paint(i, j) == 0)
                EN(i, j) = HN(i, j) = 0.0f;
    NX = d.nx;
    NY = d.ny;
    XIN = d.xin;
    YIN = d.yin;
    DX = d.dx;
    DY = d.dy;
    EX = std::move(d.ex);
    EY = std::move(d.ey);
    HX = std::move(d.hx);
    HY = std::move(d.hy);
    PAINTQUAD = std::move(d.paint);
    AXBY();
    DERIVEDQUANTITIES();
    DRAWFIELD = -1;
    return 0;
}
