// Field data file: writing and the all-or-nothing reading.

#include "datafile/filer.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/runerror.h"
#include "files/files.h"
#include "model/geometries.h"
#include "model/modelist.h"
#include "model/numtext.h"
#include "model/problem.h"
#include "model/sampling.h"
#include "records/loop.h"
#include "records/paramfields.h"

namespace {

// Frees a numbered file when the routine that owns it leaves through a
// run-time error, so that the next file command finds the number free; an
// output is then abandoned, and the file it was to replace stays whole.
// A routine that completes closes its file itself.
struct CloseOnExit {
    int number;
    ~CloseOnExit() { pc::abandon_file(number); }
};

void write_line(const std::string& line) {
    pc::write_text(DATAOUTFILE, line + "\r\n");
}

// One record of the file: the next line that is not blank, split at blanks,
// tabs and commas into exactly `count` numbers.
std::vector<double> read_record(size_t count) {
    std::string line;
    for (;;) {
        line = pc::read_line(DATAINFILE);  // raises 62 at the end of the file
        if (line.find_first_not_of(" \t\r") != std::string::npos) break;
    }
    std::vector<double> values;
    size_t pos = 0;
    while (pos < line.size()) {
        const size_t start = line.find_first_not_of(" \t,\r", pos);
        if (start == std::string::npos) break;
        size_t end = line.find_first_of(" \t,\r", start);
        if (end == std::string::npos) end = line.size();
        values.push_back(PARSENUMBER(line.substr(start, end - start)));
        pos = end;
    }
    if (values.size() != count)
        raise_error(rterr::TYPE_MISMATCH, "expected " + std::to_string(count) + " numbers, found " +
                                              std::to_string(values.size()));
    return values;
}

// A number read for an integer variable is rounded to the nearest integer,
// halves to the even neighbour, as integer conversion does everywhere in
// the program.
int16_t to_int16(double v) {
    const double r = std::nearbyint(v);
    if (r < -32768.0 || r > 32767.0) raise_error(rterr::NUMERIC_OVERFLOW, "integer out of range");
    return static_cast<int16_t>(r);
}

float to_float(double v) {
    if (std::fabs(v) > static_cast<double>(FLT_MAX))
        raise_error(rterr::NUMERIC_OVERFLOW, "number out of range");
    return static_cast<float>(v);
}

int16_t read_int() {
    return to_int16(read_record(1)[0]);
}
float read_float() {
    return to_float(read_record(1)[0]);
}

int16_t checked(int16_t v, int lo, int hi, const char* what) {
    if (v < lo || v > hi) raise_error(rterr::SUBSCRIPT_OUT_OF_RANGE, what);
    return v;
}

}  // namespace

void ZONEAPPEND(std::string& line, const std::string& value) {
    if (!line.empty()) {
        // The next zone boundary strictly after the text, so at least one
        // blank always separates two values.
        const size_t next = (line.size() / PRINTZONE + 1) * PRINTZONE;
        line.append(next - line.size(), ' ');
    }
    line += value;
}

double PARSENUMBER(const std::string& token) {
    // [sign] digits [. digits] | [sign] . digits, then [E|D [sign] digits]
    std::string t = token;
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    }
    if (digits == 0) raise_error(rterr::TYPE_MISMATCH, "not a number: " + rterr::excerpt(token));
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        t[i] = 'E';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expdigits = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++expdigits;
        if (expdigits == 0)
            raise_error(rterr::TYPE_MISMATCH, "not a number: " + rterr::excerpt(token));
    }
    if (i != t.size()) raise_error(rterr::TYPE_MISMATCH, "not a number: " + rterr::excerpt(token));
    const double v = std::strtod(t.c_str(), nullptr);
    if (!std::isfinite(v))
        raise_error(rterr::NUMERIC_OVERFLOW, "number out of range: " + rterr::excerpt(token));
    return v;
}

void SAVEIVAR(int16_t flag, int16_t value) {
    write_line(NUMTEXT(static_cast<int>(flag)));
    if (flag != 0) write_line(NUMTEXT(static_cast<int>(value)));
}

void SAVEVAR(int16_t flag, float value) {
    write_line(NUMTEXT(static_cast<int>(flag)));
    if (flag != 0) write_line(NUMTEXT(value));
}

void LOADIVAR(int16_t& flag, int16_t& value) {
    flag = read_int();
    if (flag != 0) value = read_int();
}

void LOADVAR(int16_t& flag, float& value) {
    flag = read_int();
    if (flag != 0) value = read_float();
}

int SAVEFIELDS() {
    CloseOnExit guard{DATAOUTFILE};
    const bool tem = TEMSELECTED();
    const bool filled = !FILLINGISVACUUM();
    write_line(NUMTEXT(static_cast<int>(filled ? FILLEDFILEVERSION
                                        : tem  ? TEMFILEVERSION
                                               : VERSION)));

    std::string line;
    ZONEAPPEND(line, NUMTEXT(static_cast<int>(CTYPE)));
    ZONEAPPEND(line, NUMTEXT(static_cast<int>(NX)));
    ZONEAPPEND(line, NUMTEXT(static_cast<int>(NY)));
    ZONEAPPEND(line, NUMTEXT(XIN));
    ZONEAPPEND(line, NUMTEXT(YIN));
    write_line(line);

    SAVEIVAR(EFNM, NM);
    SAVEIVAR(EFM, M);
    SAVEIVAR(EFP, P);
    SAVEIVAR(EFLM, LM);
    SAVEVAR(EFXINCM, XINCM);
    SAVEVAR(EFYINCM, YINCM);
    SAVEVAR(EFZINCM, ZINCM);
    SAVEVAR(EFACM, ACM);
    SAVEVAR(EFBCM, BCM);
    SAVEVAR(EFCCM, CCM);
    SAVEVAR(EFPHIPLANED, PHIPLANED);
    SAVEVAR(EFSPHI0D, SPHI0D);
    SAVEIVAR(EFNDIM, NDIM);
    SAVEVAR(EFTIME, OMEGAT);
    SAVEVAR(EFFC, FC);
    SAVEVAR(EFF, F);

    const auto ints = [](std::initializer_list<int16_t> vs) {
        std::string l;
        for (int16_t v : vs) ZONEAPPEND(l, NUMTEXT(static_cast<int>(v)));
        write_line(l);
    };
    ints({CUT1, CUT2, CUT3});
    ints({SKIPXPTS, SKIPYPTS});
    if (tem || filled)
        ints({TMMODE, TEMODE, TEMMODE});
    else
        ints({TMMODE, TEMODE});
    if (filled) {
        line.clear();
        ZONEAPPEND(line, NUMTEXT(EPSR));
        ZONEAPPEND(line, NUMTEXT(MUR));
        ZONEAPPEND(line, NUMTEXT(TAND));
        ZONEAPPEND(line, NUMTEXT(SIGMA));
        write_line(line);
    }
    line.clear();
    ZONEAPPEND(line, NUMTEXT(DX));
    ZONEAPPEND(line, NUMTEXT(DY));
    write_line(line);

    // The samples go out as one block: a few thousand lines in one write.
    std::string block;
    block.reserve(static_cast<size_t>(NX > 0 ? NX : 0) * static_cast<size_t>(NY > 0 ? NY : 0) * 72);
    for (int j = 1; j <= NY; ++j) {
        for (int i = 1; i <= NX; ++i) {
            line.clear();
            ZONEAPPEND(line, NUMTEXT(EX(i, j)));
            ZONEAPPEND(line, NUMTEXT(EY(i, j)));
            ZONEAPPEND(line, NUMTEXT(HX(i, j)));
            ZONEAPPEND(line, NUMTEXT(HY(i, j)));
            ZONEAPPEND(line, NUMTEXT(static_cast<int>(PAINTQUAD(i, j))));
            block += line;
            block += "\r\n";
        }
    }
    if (!block.empty()) pc::write_text(DATAOUTFILE, block);
    pc::close_file(DATAOUTFILE);  // the new file takes the old one's place only now
    return 0;
}

int READFIELDS(FIELDRECORD& rec) {
    CloseOnExit guard{DATAINFILE};
    const int16_t version = read_int();
    if (version != VERSION && version != TEMFILEVERSION && version != FILLEDFILEVERSION) return 1;
    const bool filled = version == FILLEDFILEVERSION;
    bool tem = version == TEMFILEVERSION;

    FIELDRECORD& d = rec;
    {
        const auto r = read_record(5);
        d.ctype = checked(to_int16(r[0]), 1, LASTGEOMETRY(), "geometry code");
        d.nx = checked(to_int16(r[1]), 1, MAXGRIDSIDE, "grid width");
        d.ny = checked(to_int16(r[2]), 1, MAXGRIDSIDE, "grid height");
        d.xin = to_float(r[3]);
        d.yin = to_float(r[4]);
    }
    // Optional parameters keep their current value unless the file has one.
    d.nm = NM, d.m = M, d.p = P, d.lm = LM;
    d.xincm = XINCM, d.yincm = YINCM, d.zincm = ZINCM;
    d.acm = ACM, d.bcm = BCM, d.ccm = CCM;
    d.phiplaned = PHIPLANED, d.sphi0d = SPHI0D, d.ndim = NDIM;
    d.omegat = OMEGAT, d.fc = FC, d.f = F;
    LOADIVAR(d.efnm, d.nm);
    LOADIVAR(d.efm, d.m);
    LOADIVAR(d.efp, d.p);
    LOADIVAR(d.eflm, d.lm);
    LOADVAR(d.efxincm, d.xincm);
    LOADVAR(d.efyincm, d.yincm);
    LOADVAR(d.efzincm, d.zincm);
    LOADVAR(d.efacm, d.acm);
    LOADVAR(d.efbcm, d.bcm);
    LOADVAR(d.efccm, d.ccm);
    LOADVAR(d.efphiplaned, d.phiplaned);
    LOADVAR(d.efsphi0d, d.sphi0d);
    LOADIVAR(d.efndim, d.ndim);
    LOADVAR(d.eftime, d.omegat);
    LOADVAR(d.effc, d.fc);
    LOADVAR(d.eff, d.f);
    {
        const auto r = read_record(3);
        d.cut1 = checked(to_int16(r[0]), 1, 2, "cut selection");
        d.cut2 = checked(to_int16(r[1]), 1, 2, "cut selection");
        d.cut3 = checked(to_int16(r[2]), 1, 2, "cut selection");
    }
    {
        // The vector plot steps through the grid by these; 0 would never advance.
        const auto r = read_record(2);
        d.skipx = checked(to_int16(r[0]), 1, 32767, "vector-plot step");
        d.skipy = checked(to_int16(r[1]), 1, 32767, "vector-plot step");
    }
    {
        const auto r = read_record(tem || filled ? 3 : 2);
        d.tmmode = checked(to_int16(r[0]), 1, 2, "mode selection");
        d.temode = checked(to_int16(r[1]), 1, 2, "mode selection");
        // A TEM file holds a geometry that carries TEM, with TEM alone
        // selected; a filled file says by its third flag whether it holds TEM.
        d.temmode = tem      ? checked(to_int16(r[2]), 2, 2, "mode selection")
                    : filled ? checked(to_int16(r[2]), 1, 2, "mode selection")
                             : 1;
        tem = d.temmode == 2;
        if (tem && (!GEOMETRYOF(d.ctype).TEM || d.tmmode != 1 || d.temode != 1))
            raise_error(rterr::SUBSCRIPT_OUT_OF_RANGE, "mode selection");
    }
    if (filled) {
        const auto r = read_record(4);
        d.epsr = to_float(r[0]);
        d.mur = to_float(r[1]);
        d.tand = to_float(r[2]);
        d.sigma = to_float(r[3]);
        d.filled = true;
        const std::string why = FILLINGREFUSAL(d.epsr, d.mur, d.tand, d.sigma);
        if (!why.empty()) raise_error(rterr::SUBSCRIPT_OUT_OF_RANGE, why);
    }
    {
        const auto r = read_record(2);
        d.dx = to_float(r[0]);
        d.dy = to_float(r[1]);
    }
    d.ex.REDIM(d.nx, d.ny);
    d.ey.REDIM(d.nx, d.ny);
    d.hx.REDIM(d.nx, d.ny);
    d.hy.REDIM(d.nx, d.ny);
    d.paint.REDIM(d.nx, d.ny);
    for (int j = 1; j <= d.ny; ++j) {
        for (int i = 1; i <= d.nx; ++i) {
            const auto r = read_record(5);
            d.ex.raw(i, j) = to_float(r[0]);
            d.ey.raw(i, j) = to_float(r[1]);
            d.hx.raw(i, j) = to_float(r[2]);
            d.hy.raw(i, j) = to_float(r[3]);
            d.paint.raw(i, j) = to_int16(r[4]);
        }
    }

    return 0;
}

void COMMITFIELDS(FIELDRECORD& d) {
    CTYPE = static_cast<uint8_t>(d.ctype);
    NX = d.nx;
    NY = d.ny;
    XIN = d.xin;
    YIN = d.yin;
    EFNM = d.efnm, NM = d.nm;
    EFM = d.efm, M = d.m;
    EFP = d.efp, P = d.p;
    EFLM = d.eflm, LM = d.lm;
    EFXINCM = d.efxincm, XINCM = d.xincm;
    EFYINCM = d.efyincm, YINCM = d.yincm;
    EFZINCM = d.efzincm, ZINCM = d.zincm;
    EFACM = d.efacm, ACM = d.acm;
    EFBCM = d.efbcm, BCM = d.bcm;
    EFCCM = d.efccm, CCM = d.ccm;
    EFPHIPLANED = d.efphiplaned, PHIPLANED = d.phiplaned;
    EFSPHI0D = d.efsphi0d, SPHI0D = d.sphi0d;
    EFNDIM = d.efndim, NDIM = d.ndim;
    EFTIME = d.eftime, OMEGAT = d.omegat;
    EFFC = d.effc, FC = d.fc;
    EFF = d.eff, F = d.f;
    CUT1 = d.cut1, CUT2 = d.cut2, CUT3 = d.cut3;
    SKIPXPTS = d.skipx, SKIPYPTS = d.skipy;
    TMMODE = d.tmmode, TEMODE = d.temode, TEMMODE = d.temmode;
    DX = d.dx, DY = d.dy;
    if (d.filled) {
        SETFILLING(d.epsr, d.mur);
        TAND = d.tand;
        SIGMA = d.sigma;
    } else {
        SETFILLING(1.0f, 1.0f);  // a file of a vacuum structure
        TAND = 0.0f;
    }
    EX = std::move(d.ex);
    EY = std::move(d.ey);
    HX = std::move(d.hx);
    HY = std::move(d.hy);
    PAINTQUAD = std::move(d.paint);
    // The file holds the in-plane components only.
    EN.REDIM(EX.UBOUND1(), EX.UBOUND2());
    HN.REDIM(EX.UBOUND1(), EX.UBOUND2());
}

int LOADFIELDS() {
    FIELDRECORD d;
    if (READFIELDS(d) != 0) return 1;
    // The whole file has been read: commit. KVT is not in the file and keeps
    // its value.
    COMMITFIELDS(d);
    AXBY();
    DRAWFIELD = -1;
    return 0;
}
