// The field data file loader (File, Read data; batch --load) over hostile
// bytes in a real file. A refusal (return 1 or 2, or a RunError) must leave
// every value a load may change as it was; an accepted file must go through
// the batch mode's consumers (report, printed page, main window, data file)
// and the data file written from it must load again.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "base/runerror.h"
#include "datafile/filer.h"
#include "files/files.h"
#include "model/freq.h"
#include "model/problem.h"
#include "platform/backend.h"
#include "records/loop.h"
#include "records/paramfields.h"
#include "sandbox.h"
#include "shell/batch.h"
#include "shell/dataload.h"
#include "shell/kvt.h"
#include "shell/msgroute.h"
#include "shell/paramscreen.h"

namespace {

// Everything a load may change, as text (floats as exact hex).
std::string snapshot() {
    std::ostringstream s;
    char buf[64];
    const auto f = [&](double v) {
        std::snprintf(buf, sizeof buf, "%a", v);
        s << buf << ' ';
    };
    const auto i = [&](int v) { s << v << ' '; };
    i(CTYPE), i(TEMODE), i(TMMODE), i(TEMMODE), i(M), i(NM), i(P), i(LM);
    f(SM), f(XM), f(XC), f(XMN), f(ACM), f(BCM), f(CCM), f(SPHI0D);
    f(XINCM), f(YINCM), f(ZINCM), f(PHIPLANED), f(OMEGAT);
    i(CUT1), i(CUT2), i(CUT3), i(NDIM), i(SKIPXPTS), i(SKIPYPTS);
    i(NX), i(NY), f(DX), f(DY), f(XIN), f(YIN), f(AX), f(BY);
    f(F), f(FC), f(BETAC), f(LAMBDAG), f(LAMBDAC);
    for (int16_t ef : {EFM, EFP, EFNM, EFLM, EFACM, EFBCM, EFCCM, EFSPHI0D, EFZINCM, EFXINCM,
                       EFYINCM, EFPHIPLANED, EFNDIM, EFTIME, EFFC, EFF})
        i(ef);
    i(DRAWFIELD);
    s << KVT << ' ' << UNITS << '\n';
    for (int jj = 0; jj <= EX.UBOUND2(); ++jj)
        for (int ii = 0; ii <= EX.UBOUND1(); ++ii)
            f(EX(ii, jj)), f(EY(ii, jj)), f(HX(ii, jj)), f(HY(ii, jj)), i(PAINTQUAD(ii, jj));
    return s.str();
}

// A computed rectangular waveguide, as the screens leave it.
void otherstate() {
    RESETALL();
    pc::start_headless();
    pc::reset_headless();
    INITTABLES();
    MSGCONSOLE = -1;
    CTYPE = 2;
    SETDEFAULTS();
    CPARMS();
    NDIM = 6;
    CUTOFF();
    CALCEH();
    DRAWFIELD = -1;
}

int16_t load(const char* name) {
    pc::open_file(DATAINFILE, pc::host_to_dos((fuzzsandbox::folder() / name).string()),
                  pc::OpenMode::Input);
    return LOADDATAFILE();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsandbox::enter();
    fuzzsandbox::copy_fonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsandbox::tidy();
    fuzzsandbox::spit(fuzzsandbox::folder() / "in.dat", data, size);
    otherstate();
    const std::string before = snapshot();
    int16_t r = -1;
    try {
        r = load("in.dat");
    } catch (const RunError&) {
        r = -2;
    }
    if (pc::is_open(DATAINFILE)) fuzzsandbox::fault("file 1 left open");
    if (r != 0) {
        if (snapshot() != before) fuzzsandbox::fault("refused file changed the state");
        return 0;
    }
    if (!(F > FC)) fuzzsandbox::fault("accepted with F not above FC");
    if (NX != EX.UBOUND1() || NY != EX.UBOUND2()) fuzzsandbox::fault("grid and NX, NY disagree");

    // What the batch mode makes of it, and the file it writes back.
    const char* argv[] = {"modalis", "--batch", "--load",  "in.dat", "--report", "--eps",
                          "out.eps", "--png",   "out.png", "--data", "out.dat"};
    const int status = BATCHMAIN(static_cast<int>(std::size(argv)), const_cast<char**>(argv));
    if (status != BATCHOK) fuzzsandbox::fault("accepted file refused by the batch mode");
    otherstate();
    try {
        if (load("out.dat") != 0) fuzzsandbox::fault("the file written from it is refused");
    } catch (const RunError& e) {
        fuzzsandbox::fault(std::string("the file written from it raises ") + e.what());
    }
    return 0;
}
