// Field data file: round trips through real files, the exact layout of the
// text, and damaged files that must leave every value untouched.

#include "datafile/filer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/runerror.h"
#include "files/files.h"
#include "model/modelist.h"
#include "model/numtext.h"
#include "model/problem.h"
#include "records/loop.h"
#include "records/paramfields.h"

namespace fs = std::filesystem;

namespace {

// Values in columns 0, 14, 28 ... (every value here is shorter than a zone).
std::string cols(const std::vector<std::string>& values) {
    std::string line;
    for (size_t k = 0; k < values.size(); ++k) {
        // Pads with blanks to column 14 * k before each later value: for k = 1 the line grows to
        // 14 characters and the value starts in column 14. A value longer than its zone would be
        // cut here, not pushed on, so such lines have to be spelled out by hand.
        if (k > 0) line.resize(14 * k, ' ');
        line += values[k];
    }
    return line;
}

// The value a float has after it went through the printed form.
float printed(float v) {
    // The text is parsed with strtod and not with PARSENUMBER, so the expected value does not
    // depend on the reader being tested.
    return static_cast<float>(std::strtod(NUMTEXT(v).c_str(), nullptr));
}

// Everything a data file can change, as text (floats as exact hex), so that
// "nothing changed" is one string comparison.
std::string snapshot() {
    std::ostringstream s;
    char buf[64];
    const auto f = [&](const char* name, float v) {
        // %a writes the exact bits, so even a change in the last bit of a float, or 0 turned into
        // -0, makes two snapshots differ.
        std::snprintf(buf, sizeof buf, "%a", static_cast<double>(v));
        s << name << '=' << buf << '\n';
    };
    const auto i = [&](const char* name, int v) { s << name << '=' << v << '\n'; };
    i("CTYPE", CTYPE), i("NX", NX), i("NY", NY), f("XIN", XIN), f("YIN", YIN);
    i("EFNM", EFNM), i("NM", NM), i("EFM", EFM), i("M", M), i("EFP", EFP), i("P", P);
    i("EFLM", EFLM), i("LM", LM), i("EFXINCM", EFXINCM), f("XINCM", XINCM);
    i("EFYINCM", EFYINCM), f("YINCM", YINCM), i("EFZINCM", EFZINCM), f("ZINCM", ZINCM);
    i("EFACM", EFACM), f("ACM", ACM), i("EFBCM", EFBCM), f("BCM", BCM), i("EFCCM", EFCCM),
        f("CCM", CCM);
    i("EFPHIPLANED", EFPHIPLANED), f("PHIPLANED", PHIPLANED), i("EFSPHI0D", EFSPHI0D),
        f("SPHI0D", SPHI0D);
    i("EFNDIM", EFNDIM), i("NDIM", NDIM), i("EFTIME", EFTIME), f("OMEGAT", OMEGAT);
    i("EFFC", EFFC), f("FC", FC), i("EFF", EFF), f("F", F);
    i("CUT1", CUT1), i("CUT2", CUT2), i("CUT3", CUT3), i("SKIPXPTS", SKIPXPTS),
        i("SKIPYPTS", SKIPYPTS);
    i("TMMODE", TMMODE), i("TEMODE", TEMODE), f("DX", DX), f("DY", DY), f("AX", AX), f("BY", BY);
    // LOADFIELDS sets this to -1 after a good load, so a refused load that still switched the
    // drawing on shows up in the comparison.
    i("DRAWFIELD", DRAWFIELD);
    s << "KVT=" << KVT << '\n';
    // The bounds go in ahead of the samples so that a redimensioned grid is noticed whatever it
    // holds. The loops below index PAINTQUAD and the other grids with the bounds of EX, so all
    // five must be dimensioned alike before this is called.
    i("grid", EX.UBOUND1()), i("grid", EX.UBOUND2()), i("grid", PAINTQUAD.UBOUND1());
    for (int jj = 0; jj <= EX.UBOUND2(); ++jj)
        for (int ii = 0; ii <= EX.UBOUND1(); ++ii) {
            f("EX", EX(ii, jj)), f("EY", EY(ii, jj)), f("HX", HX(ii, jj)), f("HY", HY(ii, jj));
            i("PQ", PAINTQUAD(ii, jj));
        }
    return s.str();
}

// A computed-looking field: values of both signs over several decades,
// zeros with flag 0 outside a disc.
void fillgrids(int nx, int ny) {
    NX = static_cast<int16_t>(nx);
    NY = static_cast<int16_t>(ny);
    // Points outside the disc are skipped below without a write, so their zeros are what REDIM
    // leaves in the grids.
    for (auto* g : {&EX, &EY, &HX, &HY}) g->REDIM(nx, ny);
    PAINTQUAD.REDIM(nx, ny);
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            // Both coordinates are fractions of the grid, at most 0.5, and the disc has a radius
            // of about 0.447. On a 1 x 1 grid the only point has x = y = 0.5, the sum of squares
            // is 0.5, and so it lies outside and stays zero with flag 0.
            const double x = (i - 0.5 * nx) / nx, y = (j - 0.5 * ny) / ny;
            if (x * x + y * y > 0.2) continue;  // outside: 0 with flag 0
            PAINTQUAD(i, j) = -1;
            EX(i, j) = static_cast<float>(std::sin(7.1 * x) * std::cos(3.3 * y));
            EY(i, j) = static_cast<float>(-std::cos(5.0 * x + y) * 1e-3);
            // The last factor runs through 0, 1, -1 for i = 1, 2, 3, so some points inside the
            // disc are zero but still carry flag -1. A zero field and an outside point are
            // therefore different things in this data.
            HX(i, j) =
                static_cast<float>(std::exp(-40 * (x * x + y * y)) * 1.234567e-9 * (i % 3 - 1));
            // i + j * nx is different for each point of the grid, for example 10 at (5, 1) and 11
            // at (1, 2) when nx is 5, so a sample put back at a wrong index gives a different
            // value.
            HY(i, j) = static_cast<float>(1.0 / (1.0 + i + j * nx) - 0.5);
        }
}

// One geometry to save. setrecord uses the type code, the structure flag and the grid size; the
// name and the two plane letters matter only to the round trip test.
struct Case {
    // Becomes the suffix of the test name, so in the parameter list it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    uint8_t ctype;
    const char* kvt;
    int nx, ny;
    char across, up;  // dimensions of the plotted plane for the y-z / phi cut (CUT2)
};

// The record, the field flags and the numbered files are global to the process. This fixture puts
// them back to their start values and gives each test a folder of its own, so that tests do not
// depend on the order they run in.
class DataFile : public ::testing::Test {
protected:
    void SetUp() override {
        RESETPARAMS();
        RESETLOOP();
        RESETPARAMFIELDS();
        // A test that ended early can leave a numbered file open, and the next open on that number
        // should not meet it.
        pc::close_all();
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and dir_ can be set only after the call.
        char tmpl[] = "/tmp/modalis_datafile_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        pc::close_all();
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string hostpath(const std::string& name) const { return (fs::path(dir_) / name).string(); }
    // The program's own file calls take DOS names, while the streams in these tests take host
    // names; both lead to the same file.
    std::string dospath(const std::string& name) const { return pc::host_to_dos(hostpath(name)); }

    void save(const std::string& name) {
        // SAVEFIELDS writes to a file that is already open under DATAOUTFILE and closes it itself,
        // which the last check confirms.
        pc::open_file(DATAOUTFILE, dospath(name), pc::OpenMode::Output);
        EXPECT_EQ(SAVEFIELDS(), 0);
        EXPECT_FALSE(pc::is_open(DATAOUTFILE));
    }
    int load(const std::string& name) {
        pc::open_file(DATAINFILE, dospath(name), pc::OpenMode::Input);
        // There are three outcomes: 0 for a loaded file, 1 for a version that is not supported,
        // and a RunError thrown for damaged contents.
        return LOADFIELDS();
    }
    std::string text(const std::string& name) const {
        // Binary mode keeps the carriage returns, which the layout tests compare.
        std::ifstream in(hostpath(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write(const std::string& name, const std::string& content) const {
        // The stream is a temporary, closed at the end of this statement, so a load that follows
        // sees the whole text.
        std::ofstream(hostpath(name), std::ios::binary) << content;
    }
    // The state to save: a recognisable value in every parameter.
    void setrecord(const Case& c) {
        // TEMMODE, the filling, the walls and DRAWFIELD are not touched here. They keep their
        // earlier values, so a test that needs them in a known state sets them itself.
        CTYPE = c.ctype;
        KVT = c.kvt;
        // The flags are 1 to 15, each used once, so two exchanged fields cannot go unnoticed. Only
        // EFP is 0: the file then holds that flag without a value, and P = 7 is not saved.
        EFM = 1, M = 3, EFNM = 2, NM = 4, EFP = 0, P = 7, EFLM = 3, LM = 2;
        EFACM = 4, ACM = 2.286f, EFBCM = 5, BCM = 1.016f, EFCCM = 6, CCM = 3.3333333f;
        EFSPHI0D = 7, SPHI0D = 245.0f, EFZINCM = 8, ZINCM = -0.125f, EFXINCM = 9, XINCM = 0.5f;
        EFYINCM = 10, YINCM = 0.75f, EFPHIPLANED = 11, PHIPLANED = 60.0f;
        EFNDIM = 12, NDIM = 37, EFTIME = 13, OMEGAT = 0.25f, EFFC = 14, FC = 6.5571234e9f;
        EFF = 15, F = 7.2128357e9f;
        CUT1 = 1, CUT2 = 2, CUT3 = 1, SKIPXPTS = 3, SKIPYPTS = 4, TMMODE = 1, TEMODE = 2;
        XIN = -0.02f, YIN = 1.0e-7f, DX = 4.0f / 59 / 100, DY = 3.0e-4f;
        fillgrids(c.nx, c.ny);
    }
    std::string dir_;
};

// ---- round trip ----------------------------------------------------------------------

class RoundTrip : public DataFile, public ::testing::WithParamInterface<Case> {};

TEST_P(RoundTrip, RestoresEveryParameterAndSampleToThePrintedPrecision) {
    const Case c = GetParam();
    setrecord(c);
    save("field.dat");
    // Scramble everything the file holds, keep KVT as a different structure.
    const std::string kvt = std::string(c.kvt) == "WG" ? "CV" : "WG";
    RESETPARAMS();
    RESETPARAMFIELDS();
    KVT = kvt;
    CTYPE = 0;
    // A 3 x 2 grid differs from every geometry in the list, so the load has to redimension the
    // arrays and not just fill them.
    fillgrids(3, 2);
    DRAWFIELD = 0;

    ASSERT_EQ(load("field.dat"), 0);
    EXPECT_FALSE(pc::is_open(DATAINFILE));
    EXPECT_EQ(DRAWFIELD, -1);
    EXPECT_EQ(KVT, kvt) << "the structure flag is not in the file";

    // Rebuild the expected record from the saved one, rounded as printed.
    EXPECT_EQ(CTYPE, c.ctype);
    EXPECT_EQ(NX, c.nx);
    EXPECT_EQ(NY, c.ny);
    EXPECT_EQ(CUT1, 1);
    EXPECT_EQ(CUT2, 2);
    EXPECT_EQ(CUT3, 1);
    EXPECT_EQ(TMMODE, 1);
    EXPECT_EQ(TEMODE, 2);
    EXPECT_EQ(SKIPXPTS, 3);
    EXPECT_EQ(SKIPYPTS, 4);
    EXPECT_EQ(M, 3);
    EXPECT_EQ(NM, 4);
    EXPECT_EQ(LM, 2);
    EXPECT_EQ(NDIM, 37);
    EXPECT_EQ(P, 1) << "flag 0: the current P (the default) stays";
    EXPECT_EQ(EFP, 0);
    EXPECT_EQ(EFF, 15);
    EXPECT_EQ(EFM, 1);
    EXPECT_FLOAT_EQ(ACM, printed(2.286f));
    EXPECT_FLOAT_EQ(CCM, printed(3.3333333f));
    EXPECT_EQ(ZINCM, printed(-0.125f));
    EXPECT_EQ(FC, printed(6.5571234e9f));
    EXPECT_EQ(F, printed(7.2128357e9f));
    EXPECT_EQ(XIN, printed(-0.02f));
    EXPECT_EQ(YIN, printed(1.0e-7f));
    EXPECT_EQ(DX, printed(4.0f / 59 / 100));
    // The plotted extent is recomputed from the restored dimensions.
    const auto dim = [](char d) { return d == 'a' ? ACM : d == 'b' ? BCM : CCM; };
    // Dimensions are kept in centimetres and the extent in metres: with 'b' across, AX must be
    // 1.016 / 100 = 0.01016.
    EXPECT_FLOAT_EQ(AX, dim(c.across) / 100);
    EXPECT_FLOAT_EQ(BY, dim(c.up) / 100);

    // Every sample, compared with its printed value and with the original.
    RESETPARAMS();
    // The first load left rounded values in memory. Building the record again brings back the
    // unrounded samples, which are copied out before the second load overwrites them.
    setrecord(c);
    std::vector<float> want;
    for (int j = 1; j <= c.ny; ++j)
        for (int i = 1; i <= c.nx; ++i)
            for (auto* g : {&EX, &EY, &HX, &HY}) want.push_back((*g)(i, j));
    std::vector<int16_t> wantflags;
    for (int j = 1; j <= c.ny; ++j)
        for (int i = 1; i <= c.nx; ++i) wantflags.push_back(PAINTQUAD(i, j));
    ASSERT_EQ(load("field.dat"), 0);
    // These counters walk the copied samples in the order they were pushed: j outside, i inside,
    // then EX, EY, HX, HY. Both loops must keep that order.
    size_t k = 0, kf = 0;
    for (int j = 1; j <= c.ny; ++j)
        for (int i = 1; i <= c.nx; ++i) {
            for (auto* g : {&EX, &EY, &HX, &HY}) {
                const float w = want[k++];
                ASSERT_EQ((*g)(i, j), printed(w)) << "sample " << i << "," << j;
                // Seven significant digits give a relative error of at most 5e-7, which fits in
                // this tolerance. For a zero sample the tolerance is zero too, so it must come
                // back as exactly 0.
                ASSERT_NEAR((*g)(i, j), w, 1e-6 * std::fabs(w)) << "sample " << i << "," << j;
            }
            ASSERT_EQ(PAINTQUAD(i, j), wantflags[kf++]);
        }
    EXPECT_EQ(EX.UBOUND1(), c.nx);
    EXPECT_EQ(EX.UBOUND2(), c.ny);
    EXPECT_EQ(PAINTQUAD.UBOUND2(), c.ny);

    // A second save of the loaded record writes the same text.
    save("again.dat");
    // Printing a value that was read back must give the same digits, so repeated saving and
    // loading does not let the data drift.
    EXPECT_EQ(text("again.dat"), text("field.dat"));
}

INSTANTIATE_TEST_SUITE_P(Geometries, RoundTrip,
                         ::testing::Values(Case{"RectangularWaveguide", 2, "WG", 60, 40, 'c', 'b'},
                                           Case{"CircularCavity", 3, "CV", 60, 60, 'a', 'c'},
                                           Case{"SectorWithCore", 6, "CV", 30, 15, 'b', 'c'},
                                           Case{"SingleSample", 8, "WG", 1, 1, 'b', 'c'}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- layout ---------------------------------------------------------------------------

TEST_F(DataFile, RectangularWaveguideLayoutLineByLine) {
    // The numbering the parameter screen gives a rectangular waveguide: no
    // p, no l, no angles.
    CTYPE = 2;
    // The flags follow the order on the screen, but the file has a fixed order of its own: n, m,
    // p, l, x, y, z, a, b, c and so on. That is why they appear below as 2, 1, 0, 0, 7, 8, 6, 3,
    // 4, 5.
    EFM = 1, EFNM = 2, EFP = 0, EFLM = 0, EFACM = 3, EFBCM = 4, EFCCM = 5;
    EFZINCM = 6, EFXINCM = 7, EFYINCM = 8, EFPHIPLANED = 0, EFSPHI0D = 0;
    EFNDIM = 9, EFTIME = 10, EFFC = 11, EFF = 12;
    M = 1, NM = 2, ACM = 1, BCM = 2, CCM = 3, ZINCM = 1.5f, XINCM = 0.5f, YINCM = 0.75f;
    NDIM = 60, OMEGAT = 0.25f, FC = 1.5e10f, F = 1.65e10f;
    CUT1 = 1, CUT2 = 1, CUT3 = 2, SKIPXPTS = 5, SKIPYPTS = 5, TMMODE = 2, TEMODE = 1;
    XIN = 0, YIN = 0, DX = 0.0003f, DY = -0.00025f;
    // With one row y is 0.5, so both points fall outside the disc and the samples are set by hand
    // below.
    fillgrids(2, 1);
    EX(1, 1) = 0.09f, EY(1, 1) = -1, HX(1, 1) = 0, HY(1, 1) = 1.5e-8f, PAINTQUAD(1, 1) = -1;
    EX(2, 1) = 0, EY(2, 1) = 0, HX(2, 1) = 0, HY(2, 1) = 0, PAINTQUAD(2, 1) = 0;
    save("rect.dat");

    // The second line holds CTYPE, NX, NY, XIN and YIN. After that each flag stands on its own
    // line, followed by its value unless the flag is 0. A positive number starts with a blank
    // where the minus sign would be, and a fraction has no zero before its point.
    const std::vector<std::string> want = {
        " 2",
        cols({" 2", " 2", " 1", " 0", " 0"}),
        " 2",
        " 2",  // n
        " 1",
        " 1",  // m
        " 0",  // p: flag only
        " 0",  // l: flag only (a waveguide)
        " 7",
        " .5",
        " 8",
        " .75",
        " 6",
        " 1.5",
        " 3",
        " 1",
        " 4",
        " 2",
        " 5",
        " 3",
        " 0",  // phi plane
        " 0",  // sector angle
        " 9",
        " 60",
        " 10",
        " .25",
        " 11",
        " 1.5E+10",
        " 12",
        " 1.65E+10",
        cols({" 1", " 1", " 2"}),
        cols({" 5", " 5"}),
        cols({" 2", " 1"}),
        cols({" .0003", "-.00025"}),
        cols({" .09", "-1", " 0", " 1.5E-08", "-1"}),
        cols({" 0", " 0", " 0", " 0", " 0"}),
    };
    std::string expected;
    for (const auto& l : want) expected += l + "\r\n";
    EXPECT_EQ(text("rect.dat"), expected);
}

TEST_F(DataFile, ReaderAcceptsCommasTabsAndBareLineFeeds) {
    setrecord({"", 3, "WG", 4, 4, 'a', 'c'});
    save("zones.dat");
    const std::string original = text("zones.dat");
    // The record is loaded once before the snapshot so that the reference holds values rounded as
    // printed; the unrounded ones from setrecord would not match any later load.
    ASSERT_EQ(load("zones.dat"), 0);
    const std::string want = snapshot();

    // The same numbers separated differently.
    std::string commas, tabs;
    std::istringstream in(original);
    for (std::string line; std::getline(in, line);) {
        // getline leaves the carriage return in place. It is dropped here so that the comma file
        // ends its lines in a bare line feed, while the tab file gets both characters back.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string w, c, t;
        while (words >> w) {
            c += (c.empty() ? "" : ",") + w;
            t += (t.empty() ? "" : "\t") + w;
        }
        commas += c + "\n";
        tabs += t + "\r\n";
    }
    for (const auto& [name, content] :
         {std::pair{"commas.dat", commas}, std::pair{"tabs.dat", tabs}}) {
        write(name, content);
        RESETPARAMS();
        P = 7;  // not in the file (flag 0): the value in memory stays
        ASSERT_EQ(load(name), 0) << name;
        EXPECT_EQ(snapshot(), want) << name;
    }
}

// ---- refused files ----------------------------------------------------------------------

TEST_F(DataFile, OtherVersionIsRefusedWithoutChangingAnything) {
    setrecord({"", 2, "WG", 5, 3, 'c', 'b'});
    save("v2.dat");
    std::string v1 = text("v2.dat");
    // The replacement is as long as the original " 2", so nothing but the version number changes.
    v1.replace(0, 2, " 1");
    write("v1.dat", v1);

    RESETPARAMS();
    fillgrids(2, 2);
    const std::string before = snapshot();
    // An unsupported version is reported by the return value and BADFORMATTEXT, not by an
    // exception as for damaged contents.
    EXPECT_EQ(load("v1.dat"), 1);
    EXPECT_EQ(std::string(BADFORMATTEXT), "File is incorrect format");
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(pc::is_open(DATAINFILE));
}

struct Damage {
    const char* name;
    // Turns the lines of a valid file into a damaged one.
    void (*apply)(std::vector<std::string>& lines);
    int code;
};

// Line numbers of a file written by setrecord (every flag non-zero but p):
// 0 version, 1 grid line, 2..32 optional parameters, then cuts, steps,
// modes, steps in metres, samples.
constexpr size_t CUTLINE = 2 + 2 * 16 - 1;
constexpr size_t SKIPLINE = CUTLINE + 1;
constexpr size_t MODELINE = CUTLINE + 2;
constexpr size_t FIRSTSAMPLE = CUTLINE + 4;

const Damage kDamages[] = {
    {"EmptyFile", [](auto& l) { l.clear(); }, rterr::INPUT_PAST_END},
    {"EndsAfterVersion", [](auto& l) { l.resize(1); }, rterr::INPUT_PAST_END},
    {"EndsInsideParameters", [](auto& l) { l.resize(9); }, rterr::INPUT_PAST_END},
    {"EndsAfterTheSteps", [](auto& l) { l.resize(FIRSTSAMPLE); }, rterr::INPUT_PAST_END},
    {"LastSampleMissing", [](auto& l) { l.pop_back(); }, rterr::INPUT_PAST_END},
    {"TextInVersion", [](auto& l) { l[0] = "two"; }, rterr::TYPE_MISMATCH},
    {"TextInSample", [](auto& l) { l[FIRSTSAMPLE + 5] = " .5  x  .1  .2  -1"; },
     rterr::TYPE_MISMATCH},
    {"TwoPointsInNumber", [](auto& l) { l.back() = " 1.2.3 0 0 0 0"; }, rterr::TYPE_MISMATCH},
    {"SampleShortOfValues", [](auto& l) { l.back() = " 0 0 0 0"; }, rterr::TYPE_MISMATCH},
    {"SampleWithExtraValue", [](auto& l) { l.back() = " 0 0 0 0 0 0"; }, rterr::TYPE_MISMATCH},
    {"HexNumber", [](auto& l) { l[3] = " 0x10"; }, rterr::TYPE_MISMATCH},
    {"InfinityInSample", [](auto& l) { l.back() = " inf 0 0 0 0"; }, rterr::TYPE_MISMATCH},
    {"FloatBeyondItsRange", [](auto& l) { l.back() = " 1E+39 0 0 0 0"; }, rterr::NUMERIC_OVERFLOW},
    {"IntegerBeyondItsRange", [](auto& l) { l[3] = " 40000"; }, rterr::NUMERIC_OVERFLOW},
    {"HugeGridWidth", [](auto& l) { l[1] = " 3  30000  3  0  0"; }, rterr::SUBSCRIPT_OUT_OF_RANGE},
    {"GridWidthFarAbove100Divisions", [](auto& l) { l[1] = " 3  1000  1000  0  0"; },
     rterr::SUBSCRIPT_OUT_OF_RANGE},
    {"ZeroGridHeight", [](auto& l) { l[1] = " 3  5  0  0  0"; }, rterr::SUBSCRIPT_OUT_OF_RANGE},
    {"NegativeGridWidth", [](auto& l) { l[1] = " 3  -5  3  0  0"; }, rterr::SUBSCRIPT_OUT_OF_RANGE},
    {"GeometryCodeNine", [](auto& l) { l[1] = " 9  5  3  0  0"; }, rterr::SUBSCRIPT_OUT_OF_RANGE},
    {"GeometryCodeZero", [](auto& l) { l[1] = " 0  5  3  0  0"; }, rterr::SUBSCRIPT_OUT_OF_RANGE},
    {"CutSelectionThree", [](auto& l) { l[CUTLINE] = " 1 3 1"; }, rterr::SUBSCRIPT_OUT_OF_RANGE},
    {"VectorStepZero", [](auto& l) { l[SKIPLINE] = " 0 5"; }, rterr::SUBSCRIPT_OUT_OF_RANGE},
    {"ModeSelectionZero", [](auto& l) { l[MODELINE] = " 0 2"; }, rterr::SUBSCRIPT_OUT_OF_RANGE},
    // A TEM file (version 3) holds the coaxial line with TEM alone selected.
    {"TemVersionForTheCircularGuide",
     [](auto& l) {
         // The version and the mode line are changed together so that they agree and only the
         // geometry, code 3, is at fault. The next two cases change one of them alone, which
         // leaves the wrong number of values on the mode line.
         l[0] = " 3";
         l[MODELINE] = " 1 1 2";
     },
     rterr::SUBSCRIPT_OUT_OF_RANGE},
    {"TemVersionWithoutTheTemFlag", [](auto& l) { l[0] = " 3"; }, rterr::TYPE_MISMATCH},
    {"TemFlagInAVersionTwoFile", [](auto& l) { l[MODELINE] = " 1 1 2"; }, rterr::TYPE_MISMATCH},
};

class DamagedFile : public DataFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, RaisesTheRunTimeErrorAndChangesNothing) {
    setrecord({"", 3, "CV", 5, 3, 'a', 'c'});
    save("good.dat");
    std::vector<std::string> lines;
    {
        std::istringstream in(text("good.dat"));
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    // The table edits lines by number, so the layout is checked first: 37 lines and 15 samples
    // make 52. If the format changes, the test stops here instead of damaging some other line.
    ASSERT_EQ(lines.size(), FIRSTSAMPLE + 5 * 3);
    GetParam().apply(lines);
    std::string damaged;
    for (const auto& l : lines) damaged += l + "\n";
    write("bad.dat", damaged);

    // A different record in memory, which must survive.
    RESETPARAMS();
    RESETPARAMFIELDS();
    setrecord({"", 2, "WG", 4, 2, 'c', 'b'});
    // Flag and value of P are set because the file has flag 0 there, and DRAWFIELD is cleared
    // because a good load would set it to -1.
    ACM = 9.5f, EFP = 4, P = 2, DRAWFIELD = 0;
    const std::string before = snapshot();

    try {
        load("bad.dat");
        // FAIL returns from the test, so the checks after the handler run only when a RunError was
        // caught.
        FAIL() << "no run-time error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.code(), GetParam().code) << e.what();
    }
    // Some cases fail only at the last sample, so the reader must not store anything in the record
    // until the whole file has been accepted.
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(pc::is_open(DATAINFILE)) << "file 1 must be free for the next command";
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataFile, TemFileCarriesItsOwnVersionAndReadsBack) {
    setrecord({"", 4, "WG", 5, 3, 'b', 'c'});
    // In these selections 1 means off and 2 means on, so this is TEM alone.
    TEMODE = 1, TMMODE = 1, TEMMODE = 2;
    save("tem.dat");
    std::vector<std::string> lines;
    {
        std::istringstream in(text("tem.dat"));
        for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.find('\r')));
    }
    EXPECT_EQ(lines.at(0), " 3");
    // The mode line gives TM first, then TE, then TEM.
    EXPECT_EQ(lines.at(MODELINE), cols({" 1", " 1", " 2"}));

    RESETPARAMS();
    EXPECT_EQ(load("tem.dat"), 0);
    EXPECT_EQ(TEMMODE, 2);
    EXPECT_EQ(TEMODE, 1);
    EXPECT_EQ(TMMODE, 1);
    EXPECT_TRUE(TEMSELECTED());

    // The same record with TE: version 2, two values, as every earlier file.
    setrecord({"", 4, "WG", 5, 3, 'b', 'c'});
    // setrecord has already switched TE back on; the TEM flag is still 2 from the load above and
    // has to be cleared here.
    TEMMODE = 1;
    save("te.dat");
    EXPECT_EQ(text("te.dat").substr(0, 4), " 2\r\n");
    RESETPARAMS();
    // A version 2 file has no TEM flag, so the load itself must set it to 1 or the old selection
    // would survive.
    TEMMODE = 2;  // left over from an earlier TEM mode
    EXPECT_EQ(load("te.dat"), 0);
    EXPECT_EQ(TEMMODE, 1);
    EXPECT_EQ(TEMODE, 2);
}

TEST_F(DataFile, FilledFileCarriesTheFillingAndReadsBack) {
    // A filled structure: version 4, the three mode flags, then the filling.
    setrecord({"", 3, "WG", 5, 3, 'a', 'c'});
    // SETFILLING also updates the constants derived from the filling, such as SQEU, whereas the
    // loss tangent and the wall conductivity are plain assignments.
    SETFILLING(2.08f, 1.5f);
    TAND = 4E-4f;
    SIGMA = 5.96E7f;
    save("filled.dat");
    std::vector<std::string> lines;
    {
        std::istringstream in(text("filled.dat"));
        for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.find('\r')));
    }
    EXPECT_EQ(lines.at(0), " 4");
    EXPECT_EQ(lines.at(MODELINE), cols({" 1", " 2", " 1"}));
    EXPECT_EQ(lines.at(MODELINE + 1), cols({" 2.08", " 1.5", " .0004", " 5.96E+07"}));

    // (2, 2) lies inside the disc and (5, 3) is the last point, outside it and zero. Together they
    // show that the samples are still read from the right lines after the extra filling line.
    const float ex = EX(2, 2), hy = HY(5, 3);
    RESETPARAMS();
    EXPECT_EQ(load("filled.dat"), 0);
    EXPECT_EQ(EPSR, 2.08f);
    EXPECT_EQ(MUR, 1.5f);
    EXPECT_EQ(TAND, 4E-4f);
    EXPECT_EQ(SIGMA, 5.96E7f);
    EXPECT_FLOAT_EQ(SQEU * SQEU, MU * EPS);  // the constants follow the filling
    EXPECT_EQ(EX(2, 2), ex);
    EXPECT_EQ(HY(5, 3), hy);

    // Loading a vacuum structure's file puts the vacuum filling back; the
    // walls stay.
    setrecord({"", 3, "WG", 5, 3, 'a', 'c'});
    SETFILLING(1.0f, 1.0f);
    TAND = 0.0f;
    // SIGMA is still 5.96E7 here, yet the file is version 2: the walls alone do not call for the
    // filled format.
    save("vacuum.dat");
    EXPECT_EQ(text("vacuum.dat").substr(0, 4), " 2\r\n");
    SETFILLING(4.0f, 1.0f);
    TAND = 1E-3f;
    SIGMA = 1E6f;
    EXPECT_EQ(load("vacuum.dat"), 0);
    EXPECT_EQ(EPSR, 1.0f);
    EXPECT_EQ(TAND, 0.0f);
    EXPECT_EQ(SIGMA, 1E6f);
    EXPECT_EQ(SQEU, std::sqrt(U0 * EPS0));

    // A filling outside the limits is refused whole.
    std::string bad;
    for (size_t i = 0; i < lines.size(); ++i)
        bad += (i == MODELINE + 1 ? cols({" 0.5", " 1", " 0", " 0"}) : lines[i]) + "\n";
    write("bad.dat", bad);
    // 3 is neither the refused 0.5 nor the 1 left by the previous load, so the last check can pass
    // only if the old filling was kept.
    SETFILLING(3.0f, 1.0f);
    try {
        load("bad.dat");
        FAIL() << "no run-time error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.code(), rterr::SUBSCRIPT_OUT_OF_RANGE);
        // Several other lines can raise the same code, so the message is checked to show that the
        // permittivity was the cause.
        EXPECT_NE(std::string(e.what()).find("permittivity"), std::string::npos) << e.what();
    }
    EXPECT_EQ(EPSR, 3.0f);
}

// ---- number text -----------------------------------------------------------------------

TEST(NumberText, ParsesTheNumbersTheReaderAccepts) {
    // A D exponent counts as E, so "1D2" is 1 times 10 to the power 2, which is 100.
    const std::pair<const char*, double> good[] = {
        {"0", 0},
        {"-1", -1},
        {"+7", 7},
        {".5", 0.5},
        {"-.00025", -0.00025},
        {"5.", 5},
        {"1.5E+10", 1.5e10},
        {"1.5E-08", 1.5e-8},
        {"2e3", 2000},
        {"1D2", 100},
        {"1.234567E-05", 1.234567e-05},
    };
    for (const auto& [t, v] : good) EXPECT_DOUBLE_EQ(PARSENUMBER(t), v) << t;

    // strtod alone would take "0x10", "inf" and "nan", and the leading part of "1.2.3" or "1E+",
    // so the parser has to be stricter and use the whole text.
    const char* bad[] = {"",      "-",   ".",    "E5",  "1E",  "1E+", "abc",
                         "1.2.3", "1,5", "0x10", "inf", "nan", "--1", "1 2"};
    for (const char* t : bad) {
        try {
            PARSENUMBER(t);
            // ADD_FAILURE does not end the test, so the remaining strings are still tried.
            ADD_FAILURE() << "accepted '" << t << "'";
        } catch (const RunError& e) {
            EXPECT_EQ(e.code(), rterr::TYPE_MISMATCH) << t;
        }
    }
}

TEST(NumberText, ValuesStartAtPrintZonesWithAtLeastOneBlank) {
    struct Z {
        std::vector<std::string> values;
        std::string line;
    };
    // A value of 13 characters ends in column 12 and leaves one blank before the zone at 14. One
    // of 14 characters ends in column 13 with no room for a blank, so the next value moves on to
    // column 28. cols would place it at 14, so that line is written out.
    const Z cases[] = {
        {{" 1"}, " 1"},
        {{" 1", "-2"}, cols({" 1", "-2"})},
        {{" 1", " 2", " 3"}, cols({" 1", " 2", " 3"})},
        // A value that fills its zone exactly still gets a blank before the next.
        {{"-1.234567E-05", "-1"}, "-1.234567E-05 -1"},
        {{" 1.234567E-05", "-1"}, " 1.234567E-05 -1"},
        {{"12345678901234", "-1"}, "12345678901234              -1"},
    };
    for (const auto& c : cases) {
        std::string line;
        // The position of the next zone depends on what the line already holds, so each case
        // starts from an empty line and appends its values in order.
        for (const auto& v : c.values) ZONEAPPEND(line, v);
        EXPECT_EQ(line, c.line);
    }
}

}  // namespace
