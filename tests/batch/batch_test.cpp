// `modalis --batch`: the real program in a temporary folder, with its exit
// status, standard output and standard error, and the files it writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "giffile.h"
#include "gscheck.h"
#include "model/geometries.h"
#include "pngfile.h"
#include "smalldisk.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = -1;
    std::string out, err;
    std::map<std::string, std::string> report;  // name = value lines of stdout
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Batch : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("modalis_batch_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // `prefix` goes before the program (a command that limits it).
    Result run(const std::string& args, const std::string& prefix = "") {
        const std::string cmd = "cd '" + dir_.string() + "' && " + prefix +
                                "'" MODALIS_RUNTIME_DIR "/modalis' --batch " + args +
                                " >out.txt 2>err.txt";
        Result r;
        const int rc = std::system(cmd.c_str());
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = slurp(dir_ / "out.txt");
        r.err = slurp(dir_ / "err.txt");
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            const size_t eq = line.find(" = ");
            if (eq != std::string::npos) r.report[line.substr(0, eq)] = line.substr(eq + 3);
        }
        fs::remove(dir_ / "out.txt");
        fs::remove(dir_ / "err.txt");
        return r;
    }
    static std::string text(const Result& r, const std::string& name) {
        const auto it = r.report.find(name);
        return it == r.report.end() ? std::string("<missing>") : it->second;
    }
    static double number(const Result& r, const std::string& name) {
        const auto it = r.report.find(name);
        if (it == r.report.end()) return std::nan("");
        return std::strtod(it->second.c_str(), nullptr);
    }
    void fullDisk(bool mount);
    // Files left in the folder other than the ones named.
    int strayfiles(std::initializer_list<std::string> expected) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir_)) {
            bool known = false;
            for (const auto& x : expected) known = known || e.path().filename() == x;
            n += !known;
        }
        return n;
    }
    fs::path dir_;
};

TEST_F(Batch, WorkedExamplesGiveTheirCutoffFrequencies) {
    const struct {
        const char* args;
        double fc;
        double tolerance;
        const char* root;  // quantity that must also be reported
    } cases[] = {
        {"--geometry rectangular --a 1 --b 2 --tm --m 1 --n 2 --report", 21.20E9, 0.01E9,
         "lambda_c_m"},
        {"--geometry circular --a 2 --tm --m 1 --n 2 --report", 16.75E9, 0.05E9, "root"},
        {"--geometry 3 --report", 16.75E9, 0.05E9, "root"},
    };
    for (const auto& c : cases) {
        const Result r = run(c.args);
        SCOPED_TRACE(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NEAR(number(r, "fc_hz"), c.fc, c.tolerance);
        EXPECT_NEAR(number(r, "f_hz"), 1.1 * number(r, "fc_hz"), 1E-6 * number(r, "f_hz"));
        EXPECT_EQ(r.report.count(c.root), 1u) << r.out;
    }
    const Result circ = run("--geometry circular --report");
    EXPECT_NEAR(number(circ, "root"), 7.0156, 1E-3);
    const Result rect = run("--report");
    EXPECT_EQ(text(rect, "geometry"), "rectangular");
    EXPECT_EQ(text(rect, "structure"), "waveguide");
    EXPECT_EQ(text(rect, "mode"), "TM");
    EXPECT_EQ(text(rect, "indices"), "1 2");
    EXPECT_NEAR(number(rect, "lambda_c_m"), 2 * M_PI / 444.29, 1E-5);
}

TEST_F(Batch, EveryGeometryRunsWithItsDefaults) {
    const char* names[] = {"rectangular",   "circular", "coaxial",       "sectoral",
                           "sectoral-core", "baffle",   "coaxial-baffle"};
    for (const char* name : names) {
        for (const char* kvt : {"--waveguide", "--cavity"}) {
            const Result r = run(std::string("--geometry ") + name + " " + kvt + " --report");
            SCOPED_TRACE(std::string(name) + " " + kvt);
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(text(r, "geometry"), name);
            EXPECT_EQ(text(r, "structure"),
                      std::string(kvt) == "--cavity" ? "cavity" : "waveguide");
            EXPECT_GT(number(r, "fc_hz"), 1E9);
            EXPECT_LT(number(r, "fc_hz"), 1E12);
            EXPECT_NEAR(number(r, "f_hz") / number(r, "fc_hz"), 1.1, 1E-5);
            if (std::string(kvt) == "--waveguide") {
                EXPECT_GT(number(r, "lambda_g_m"), 0.0);
            } else {
                EXPECT_EQ(number(r, "fres_hz"), number(r, "fc_hz"));
            }
            EXPECT_GT(number(r, "nx"), 1.0);
            EXPECT_GT(number(r, "ny"), 1.0);
            EXPECT_EQ(r.report.count("l"), std::string(kvt) == "--cavity" ? 1u : 0u);
        }
    }
}

TEST_F(Batch, RefusedValuesPrintTheScreenMessages) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--geometry coaxial --a 2", "ERROR:\ninner radius larger than outer radius\n"},
        {"--geometry coaxial --b 0.4", "ERROR:\nouter radius smaller than inner radius\n"},
        {"--a 2 --b 2 --c 9 --cavity", "ERROR:\nunacceptable dimension\n"},
        {"--divisions 4", "Dimension is less than 5\n"},
        {"--divisions 101", "Dimension is greater than 100\n"},
        {"--time 2.0001", " 2.0001 \nis not in the range (0.,2.)\n"},
        {"--te --m 0 --n 0", "mode\nm= 0, n= 0\ndoes not exist\n"},
        {"--tm --m 1 --n 0", "mode\nm= 1, n= 0\ndoes not exist\n"},
        {"--n 6", "mode\nm= 1, n= 6\nexceeds limits\n"},
        {"--cavity --te --l 0", "mode\nm= 1, n= 2, l= 0\ndoes not exist\n"},
        {"--frequency 20G", "ERROR:\n 20 G < "},
        {"--plane x=5", "ERROR:\ny-z plane beyond dimension\n"},
        {"--geometry sectoral --sector 10", "ERROR:\nphi dimension is less than 15\n"},
        // A gap too thin for the root finder: no root (a cutoff of 0 and a
        // run-time error at Generate), or a wrong one.
        {"--geometry coaxial --a 3 --b 3.0000003", "ERROR:\nunacceptable dimension\n"},
        {"--geometry coaxial --tm --m 0 --n 5 --a 1 --b 1.001", "ERROR:\nunacceptable dimension\n"},
        {"--geometry coaxial-baffle --b 0.501", "ERROR:\nunacceptable dimension\n"},
        // A radius made smaller than a quarter of the length in force (3 cm):
        // the data file written was refused on reading.
        {"--geometry circular --a 0.5", "ERROR:\nunacceptable dimension\n"},
        {"--geometry coaxial-baffle --cavity --a 1E-6 --b 7E-6",
         "ERROR:\nunacceptable dimension\n"},
        // A radius whose squared wave numbers overflow: an infinite cutoff.
        {"--geometry circular --a 1e-38", "ERROR:\nunacceptable dimension\n"},
        // Above the cutoff of 4.740135E+10 Hz by less than its seventh digit:
        // the data file could not tell the two apart.
        {"--te --m 3 --n 2 --c 2 --plane y=1 --frequency 4.74013547e+10",
         "ERROR:\n 47.40135 G <  47.40135 G\n"},
    };
    for (const auto& c : cases) {
        const Result r = run(std::string(c.args) + " --report");
        SCOPED_TRACE(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // the same values accepted at their limits
    const char* accepted[] = {"--a 2 --b 2 --c 8 --cavity",
                              "--divisions 5",
                              "--divisions 100",
                              "--time 2",
                              "--cavity --tm --l 0",
                              "--te --m 1 --n 0",
                              "--geometry coaxial --a 3 --b 4",
                              "--geometry coaxial --a 1 --b 1.006 --tm --m 5 --n 5",
                              "--geometry circular --a 1e-10 --c 4e-10 --plane z=0",
                              "--geometry circular --a 0.5 --c 2 --plane z=0",
                              "--te --m 3 --n 2 --c 2 --plane y=1 --frequency 4.7401360e+10"};
    for (const char* a : accepted) {
        const Result r = run(std::string(a) + " --report");
        EXPECT_EQ(r.status, 0) << a << '\n' << r.err;
    }
}

TEST_F(Batch, UsageErrorsExitWithStatusTwo) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--bogus", "unknown option --bogus"},
        {"--a", "missing value for --a"},
        {"--geometry hexagonal", "unknown geometry hexagonal"},
        {"--plot pie", "--plot takes vector, both or contour"},
        {"--plane w=3", "--plane needs"},
        {"--plot=pie", "--plot takes vector, both or contour"},
        {"--report=yes", "--report takes no value"},
        {"-x", "unknown option -x"},
        {"--geometry=circular --plane=x=0.1", "--plane x does not apply"},
        {"--geometry circular --b 1", "--b does not apply to the circular waveguide"},
        {"--l 2", "--l does not apply to the rectangular waveguide"},
        {"--geometry circular --plane x=0.1", "--plane x does not apply"},
        {"--load ''", "empty value for --load"},
        {"--eps ''", "empty value for --eps"},
        {"--a ''", "empty value for --a"},
        {"--eps same.eps --data same.eps", "--eps and --data name the same file"},
        {"--data d.dat --png ./sub/../d.dat", "--data and --png name the same file"},
        {"--eps link.eps --png target.png", "--eps and --png name the same file"},
        {"--load f.dat --epsr 2", "--load takes the parameters from the file"},
        {"--load f.dat --metal copper", "--load takes the parameters from the file"},
        {"--load f.dat --sigma 1E6", "--load takes the parameters from the file"},
        {"--animate 4", "--animate needs --gif FILE"},
        {"--gif a.gif", "--gif needs --animate N"},
        {"--animate 0 --gif a.gif", "--animate takes 1 to 120 frames"},
        {"--animate 121 --gif a.gif", "--animate takes 1 to 120 frames"},
        {"--animate 99999999999999 --gif a.gif", "--animate takes a count of frames"},
        {"--animate -3 --gif a.gif", "--animate takes a count of frames"},
        {"--animate 4x --gif a.gif", "--animate takes a count of frames"},
        {"--animate 4 --gif target.png --png target.png", "--png and --gif name the same file"},
    };
    std::ofstream(dir_ / "target.png") << "old";
    fs::create_symlink("target.png", dir_ / "link.eps");
    for (const auto& c : cases) {
        const Result r = run(c.args);
        SCOPED_TRACE(c.args);
        EXPECT_EQ(r.status, 2);
        // One line that names the fault, then where the usage is.
        EXPECT_EQ(r.err.rfind(std::string("modalis: ") + c.message, 0), 0u) << r.err;
        const std::string tryline = "\nTry 'modalis --batch --help' for more information.\n";
        EXPECT_EQ(r.err.find('\n'), r.err.size() - tryline.size()) << r.err;
        EXPECT_EQ(r.err.substr(r.err.find('\n')), tryline) << r.err;
        EXPECT_EQ(strayfiles({"target.png", "link.eps"}), 0) << "nothing written";
    }
    EXPECT_EQ(slurp(dir_ / "target.png"), "old");
    for (const char* h : {"--help", "-h", "--report -h"}) {
        const Result help = run(h);
        EXPECT_EQ(help.status, 0) << h;
        EXPECT_EQ(help.out.rfind("usage: modalis --batch [options]\n", 0), 0u) << h;
        EXPECT_EQ(help.err, "") << h;
    }
    for (const char* v : {"--version", "-V"}) {
        const Result version = run(v);
        EXPECT_EQ(version.status, 0) << v;
        EXPECT_EQ(version.out, std::string("modalis ") + MODALIS_VERSION + "\n") << v;
    }
}

TEST_F(Batch, UsageNamesEveryGeometryOfTheTable) {
    const Result help = run("--help");
    ASSERT_EQ(help.status, 0);
    int last = 0;
    for (int k = 0; k < GEOMETRYCOUNT(); ++k) {
        const GEOMETRY& g = GEOMETRYOF(k);
        if (!g.OFFERED) continue;
        last = k;
        const std::string name = std::string(g.NAME);
        EXPECT_TRUE(help.out.find(" " + name + ",") != std::string::npos ||
                    help.out.find(" " + name + " ") != std::string::npos)
            << name;
        const Result r = run("--geometry " + name + " --report");
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(text(r, "geometry"), name);
    }
    EXPECT_NE(help.out.find("(or 2 to " + std::to_string(last) + ")"), std::string::npos);
}

TEST_F(Batch, EpsPageRendersWithGhostscript) {
    const char* cases[] = {
        "--geometry circular --plot both --field e",
        "--geometry circular --plot both --field h",
        "--geometry circular --plot both --field eh",
        "--geometry coaxial-baffle --cavity --plot contour --bw",
        "--geometry sectoral-core --plot vector --color --plane z=1",
        // Dots and crosses of E through the plane, the normal component's cells and bar.
        "--geometry rectangular --te --m 1 --n 0 --plane y=0.5 --plot both --contour normal",
        "--geometry rectangular --te --m 1 --n 0 --plane y=0.5 --plot vector --bw",
        "--geometry circular --tm --m 0 --n 1 --plot contour --contour total --field e",
    };
    for (const char* args : cases) {
        const Result r = run(std::string(args) + " --eps page.eps");
        SCOPED_TRACE(args);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(fs::exists(dir_ / "page.eps"));
        EXPECT_EQ(slurp(dir_ / "page.eps").rfind("%!PS-Adobe", 0), 0u);
        EXPECT_EQ(slurp(dir_ / "page.eps").find("(normal)") != std::string::npos,
                  std::string(args).find("--contour normal") != std::string::npos)
            << "the bar of the normal component is captioned so";
        EXPECT_EQ(strayfiles({"page.eps"}), 0);
        const gscheck::Outcome gs = gscheck::check_eps(dir_ / "page.eps", dir_ / "page.png", 30);
        EXPECT_TRUE(gs.ok()) << gs.messages;
        EXPECT_EQ(gs.stack, 0) << "the page leaves nothing on the operand stack";
        EXPECT_GT(fs::file_size(dir_ / "page.png"), 100u);
        fs::remove(dir_ / "page.png");
        fs::remove(dir_ / "page.png.log");
        fs::remove(dir_ / "page.png.stack");
        fs::remove(dir_ / "page.eps");
    }
}

TEST_F(Batch, DataFileReadsBackAndIsWrittenAgainIdentically) {
    const Result w = run("--geometry coaxial --cavity --divisions 20 --data first.dat --report");
    ASSERT_EQ(w.status, 0) << w.err;
    ASSERT_TRUE(fs::exists(dir_ / "first.dat"));
    const Result again = run("--load first.dat --data second.dat --report");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(slurp(dir_ / "first.dat"), slurp(dir_ / "second.dat"));
    EXPECT_EQ(text(again, "geometry"), "coaxial");
    EXPECT_EQ(text(again, "structure"), "cavity");
    EXPECT_EQ(text(again, "fc_hz"), text(w, "fc_hz"));
    EXPECT_EQ(text(again, "nx"), text(w, "nx"));
    EXPECT_EQ(strayfiles({"first.dat", "second.dat"}), 0);

    const Result mixed = run("--load first.dat --a 2");
    EXPECT_EQ(mixed.status, 2);
    const Result missing = run("--load nosuch.dat");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("run time error # 53"), std::string::npos) << missing.err;
}

// Every run the parameters pass writes a data file that reads back: an
// operating frequency just above the cutoff (5.7181664E+09 Hz, printed
// 5.718166E+09 like the typed one), radii whose seven digits are one, a
// radius made smaller than a quarter of the length in force.
TEST_F(Batch, EveryAcceptedRunWritesADataFileThatReadsBack) {
    const char* cases[] = {
        "--geometry baffle --cavity --te --p 1 --n 1 --a 2 --frequency 5.718166e+09",
        "--geometry baffle --cavity --te --p 1 --n 1 --a 2 --frequency 5.718167e+09",
        "--geometry coaxial --a 1 --b 1.00000005",
        "--geometry circular --a 0.5",
        "--geometry circular --a 0.5 --c 2 --plane z=0",
        "--geometry 8 --cavity --p 3 --n 2 --l 4 --a 0.5 --b 0.5005 --c 2",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        const Result w = run(std::string(c) + " --divisions 10 --data first.dat --report");
        if (w.status == 2) {
            EXPECT_NE(w.err.find("ERROR:"), std::string::npos) << w.err;
            continue;  // refused whole: no file to read back
        }
        ASSERT_EQ(w.status, 0) << w.err;
        const Result again = run("--load first.dat --data second.dat --report");
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(slurp(dir_ / "first.dat"), slurp(dir_ / "second.dat"));
        EXPECT_EQ(text(again, "fc_hz"), text(w, "fc_hz"));
        fs::remove(dir_ / "first.dat");
        fs::remove(dir_ / "second.dat");
    }
}

// The cored fields of a high order (a sector of 30 degrees with p = 5: order
// 30) or of a core far smaller than the outer wall (b = 2E6 a, where the
// root lies next to a zero of J'_1.5 at k b) are finite: the data file and
// the page held NaN.
TEST_F(Batch, CoredFieldsOfHighOrdersAndSmallCoresAreFinite) {
    const char* cases[] = {
        "--geometry sectoral-core --te --p 5 --n 1 --a 0.5 --b 10 --c 2 --sector 30",
        "--geometry sectoral-core --tm --p 5 --n 1 --a 0.5 --b 10 --c 2 --sector 30",
        "--geometry sectoral-core --te --p 1 --n 3 --b 1e6 --c 2",
        "--geometry sectoral-core --cavity --te --p 1 --n 3 --l 1 --b 100T --c 2",
        "--geometry sectoral-core --te --p 5 --n 1 --sector 30 --b 1E11 --c 2",
        "--geometry sectoral-core --cavity --te --p 5 --n 1 --l 1 --sector 30 --b 3.162e13 --c 2",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        const Result r = run(std::string(c) + " --plane z=0 --data f.dat --eps f.eps --report");
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* file : {"f.dat", "f.eps"}) {
            // a number written as NaN or Inf, not a word such as "resonant"
            std::istringstream words(slurp(dir_ / file));
            for (std::string w; words >> w;) {
                std::transform(w.begin(), w.end(), w.begin(), [](unsigned char ch) {
                    return static_cast<char>(std::tolower(ch));
                });
                if (!w.empty() && (w[0] == '-' || w[0] == '+')) w.erase(0, 1);
                EXPECT_NE(w.rfind("nan", 0), 0u) << file << ": " << w;
                EXPECT_NE(w.rfind("inf", 0), 0u) << file << ": " << w;
            }
        }
        const Result again = run("--load f.dat --data g.dat");
        EXPECT_EQ(again.status, 0) << again.err;
    }
}

// Order 30 (p = 5 in a 30 degree sector) with the core at its default and
// b = 1E11 a or more: the root finder once found no root ("Zero was not
// found" twice, run-time error 5). The roots are those of J'_30 (TE) and
// J_30 (TM) at k b, found here by bisection with the standard library.
TEST_F(Batch, TinyCoresOfHighOrdersFindTheCorelessRoots) {
    const auto bisect = [](auto f, double lo, double hi) {
        const bool neg = f(lo) < 0.0;
        for (int k = 0; k < 200 && hi - lo > 1e-15 * hi; ++k) {
            const double mid = 0.5 * (lo + hi);
            ((f(mid) < 0.0) == neg ? lo : hi) = mid;
        }
        return 0.5 * (lo + hi);
    };
    const double te =
        bisect([](double x) { return std::cyl_bessel_j(29.0, x) - std::cyl_bessel_j(31.0, x); },
               31.0, 34.0);
    const double tm = bisect([](double x) { return std::cyl_bessel_j(30.0, x); }, 35.0, 37.0);
    const struct {
        const char* args;
        double root;
    } cases[] = {
        {"--te --b 1E11", te},
        {"--tm --b 1E11", tm},
        {"--te --b 1E15", te},
        {"--cavity --te --l 1 --b 3.162e13", te},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = run(std::string("--geometry 6 --p 5 --n 1 --sector 30 --plane z=1 ") +
                             c.args + " --report");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_NEAR(number(r, "root"), c.root, 1e-6 * c.root);
    }
}

// Inputs that the load must refuse: a record the parameter screen would
// refuse (status 2, as a refused option, with the screen's message), and
// inputs that are no regular file or hold an endless line (run-time errors,
// status 1, with a short message). Nothing is written in any case.
TEST_F(Batch, HostileInputsAreRefusedAndWriteNothing) {
    ASSERT_EQ(run("--geometry coaxial --divisions 20 --data good.dat").status, 0);
    std::vector<std::string> lines;
    {
        std::istringstream in(slurp(dir_ / "good.dat"));
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    ASSERT_GT(lines.size(), 4u);
    lines[3] = " 32767";  // the value line of n
    {
        std::ofstream out(dir_ / "index.dat", std::ios::binary);
        for (const auto& l : lines) out << l << '\n';
    }
    std::ofstream(dir_ / "endless.dat", std::ios::binary) << " 2\r\n" << std::string(300000, '9');
    std::ofstream(dir_ / "token.dat", std::ios::binary) << " 2\r\n"
                                                        << std::string(4000, '\x1b') << "\r\n";
    ASSERT_EQ(::mkfifo((dir_ / "pipe.dat").c_str(), 0600), 0);

    struct Case {
        const char* file;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"index.dat", 2, "exceeds limits"},
        {"pipe.dat", 1, "run time error # 75"},
        {"endless.dat", 1, "run time error # 23"},
        {"token.dat", 1, "run time error # 13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Result r = run(std::string("--load ") + c.file + " --eps page.eps --data out.dat");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_LT(r.err.size(), 400u) << "a short message";
        EXPECT_FALSE(fs::exists(dir_ / "page.eps"));
        EXPECT_FALSE(fs::exists(dir_ / "out.dat"));
    }

    // Preferences that are a FIFO: refused at once, not waited for.
    fs::rename(dir_ / "pipe.dat", dir_ / "kvt.ini");
    const Result prefs = run("--report");
    EXPECT_EQ(prefs.status, 1);
    EXPECT_NE(prefs.err.find("run time error # 75"), std::string::npos) << prefs.err;
    // Preferences with a line no valid one comes near: refused, briefly.
    fs::remove(dir_ / "kvt.ini");
    std::ofstream(dir_ / "kvt.ini", std::ios::binary) << " 2\r\n"
                                                      << std::string(300000, 'W') << "\r\n";
    const Result longline = run("--report");
    EXPECT_EQ(longline.status, 1);
    EXPECT_NE(longline.err.find("run time error # 23"), std::string::npos) << longline.err;
    EXPECT_LT(longline.err.size(), 400u);
}

// Under a root folder of its own ($MODALIS_ROOT) the drive ends there: an
// output named with ".." from the root is written at the root, in either
// form of separator, never in the folder above it.
TEST_F(Batch, OutputsNamedAboveTheRootFolderStayOnTheDrive) {
    const fs::path root = dir_ / "root";
    fs::create_directories(root);
    const Result r =
        run("--geometry circular --divisions 5 --eps '..\\..\\up.eps' --data ../up.dat",
            "cd '" + root.string() + "' && MODALIS_ROOT='" + root.string() + "' ");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(root / "up.eps"));
    EXPECT_TRUE(fs::exists(root / "up.dat"));
    EXPECT_FALSE(fs::exists(dir_ / "up.eps"));
    EXPECT_FALSE(fs::exists(dir_ / "up.dat"));
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "up.eps"));
    fs::remove(dir_.parent_path() / "up.eps");
}

TEST_F(Batch, PngShowsTheWholeScreen) {
    const Result r = run("--geometry sectoral --plot both --png screen.png");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string png = slurp(dir_ / "screen.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_GT(png.size(), 5000u) << "a picture, not an empty screen";
    EXPECT_EQ(be32(16), 640);
    EXPECT_EQ(be32(20), 480);
    EXPECT_EQ(strayfiles({"screen.png"}), 0);
}

// --region and --scale: each part of the main window at twice its size is
// the crop of the whole screen with every pixel made a 2 x 2 square. The
// crops are where the main window draws its parts (its client area starts at
// column 16, row 44): each takes the frame one pixel around its plot, picture
// or legend, and outside it there is only the window's background.
TEST_F(Batch, RegionsAtScaleTwoAreTheCropsOfTheScreenScaledUp) {
    const std::string mode = "--geometry circular --plot both --tm --m 1 --n 2 ";
    const Result whole = run(mode + "--png screen.png --animate 2 --gif screen.gif");
    ASSERT_EQ(whole.status, 0) << whole.err;
    int sw = 0, sh = 0;
    std::vector<uint8_t> screen;
    ASSERT_TRUE(pc::read_png((dir_ / "screen.png").string(), sw, sh, screen));
    ASSERT_EQ(sw, 640);
    ASSERT_EQ(sh, 480);
    const auto at = [&](const std::vector<uint8_t>& rgb, int w, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 3;
        return (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
    };
    const int back = at(screen, 640, 320, 67);  // the window, between the menu line and the plots
    const struct {
        const char* region;
        int x1, y1, x2, y2;
        bool framed;  // nothing but the window's background around it (the E plot's frame
                      // stands just left of h)
    } cases[] = {
        {"screen", 0, 0, 639, 479, false},    {"e", 19, 68, 342, 340, false},
        {"h", 302, 68, 617, 340, false},      {"plots", 19, 68, 617, 340, true},
        {"legend", 385, 343, 617, 455, true}, {"picture", 265, 343, 377, 455, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        const Result r = run(mode + "--region " + c.region + " --scale=2 --png part.png");
        ASSERT_EQ(r.status, 0) << r.err;
        int w = 0, h = 0;
        std::vector<uint8_t> part;
        ASSERT_TRUE(pc::read_png((dir_ / "part.png").string(), w, h, part));
        ASSERT_EQ(w, 2 * (c.x2 - c.x1 + 1));
        ASSERT_EQ(h, 2 * (c.y2 - c.y1 + 1));
        int wrong = 0, hidden = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int sx = c.x1 + x / 2, sy = c.y1 + y / 2;
                // The H caption (columns 335 to 341, rows 70 to 132) is no
                // part of the E plot's picture: background there.
                const bool caption = c.region == std::string("e") && sx >= 334 && sy <= 139;
                const int want = caption ? back : at(screen, 640, sx, sy);
                wrong += at(part, w, x, y) != want;
                hidden += caption && at(screen, 640, sx, sy) != back;
            }
        EXPECT_EQ(wrong, 0) << "pixels that are not the screen's, scaled up";
        if (c.region == std::string("e")) {
            EXPECT_GT(hidden, 20) << "the H caption left out";
        }
        if (c.framed) {
            int drawn = 0;
            for (int x = c.x1 - 1; x <= c.x2 + 1; ++x)
                drawn +=
                    (at(screen, 640, x, c.y1 - 1) != back) + (at(screen, 640, x, c.y2 + 1) != back);
            for (int y = c.y1; y <= c.y2; ++y)
                drawn +=
                    (at(screen, 640, c.x1 - 1, y) != back) + (at(screen, 640, c.x2 + 1, y) != back);
            EXPECT_EQ(drawn, 0) << "a part of the window drawn just outside the region";
        }
    }
    // The animated picture takes the same crop of every frame.
    const Result anim = run(mode + "--animate 2 --region h --scale 2 --gif part.gif");
    ASSERT_EQ(anim.status, 0) << anim.err;
    pc::GifFile full, part;
    ASSERT_TRUE(pc::read_gif((dir_ / "screen.gif").string(), full));
    ASSERT_TRUE(pc::read_gif((dir_ / "part.gif").string(), part));
    ASSERT_EQ(part.rgb.size(), 2u);
    ASSERT_EQ(part.width, 2 * 316);
    ASSERT_EQ(part.height, 2 * 273);
    EXPECT_EQ(part.delays, full.delays);
    for (size_t k = 0; k < 2; ++k) {
        int wrong = 0;
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x)
                wrong += at(part.rgb[k], part.width, x, y) !=
                         at(full.rgb[k], 640, 302 + x / 2, 68 + y / 2);
        EXPECT_EQ(wrong, 0) << "frame " << k;
    }
    EXPECT_FALSE(part.rgb[0] == part.rgb[1]) << "the frames differ";
    // Without --png or --gif they have nothing to act on.
    for (const char* args : {"--region e", "--scale 2 --eps p.eps"}) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("needs --png or --gif"), std::string::npos) << r.err;
    }
    for (const char* args : {"--scale 0 --png p.png", "--scale 9 --png p.png",
                             "--scale 2x --png p.png", "--region top --png p.png"}) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.err.rfind("modalis: --", 0), 0u) << r.err;
    }
}

TEST_F(Batch, AnimatedGifHoldsTheScreenAtEachInstantOfOnePeriod) {
    // A travelling TE10 wave in the x-z plane: frame k of N is the --png of
    // omega t = 2 pi k / N; the frames loop, a period in about two seconds.
    const std::string mode = "--geometry rectangular --te --m 1 --n 0 --plane y=0.5 --plot both ";
    const int n = 8;
    const Result r = run(mode + "--time 0.3 --animate 8 --gif wave.gif --png typed.png");
    ASSERT_EQ(r.status, 0) << r.err;
    pc::GifFile gif;
    ASSERT_TRUE(pc::read_gif((dir_ / "wave.gif").string(), gif));
    EXPECT_EQ(gif.width, 640);
    EXPECT_EQ(gif.height, 480);
    ASSERT_EQ(gif.rgb.size(), static_cast<size_t>(n));
    EXPECT_EQ(gif.loops, 0) << "loops for ever";
    for (int d : gif.delays) EXPECT_EQ(d, 25) << "8 frames of 25 hundredths: two seconds";
    const char* times[] = {"0", ".25", ".5", ".75", "1", "1.25", "1.5", "1.75"};
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        const Result p = run(mode + "--time " + times[k] + " --png frame.png");
        ASSERT_EQ(p.status, 0) << p.err;
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(pc::read_png((dir_ / "frame.png").string(), w, h, rgb));
        EXPECT_TRUE(rgb == gif.rgb[static_cast<size_t>(k)])
            << "frame " << k << " is the screen at its instant";
        if (k > 0) {
            EXPECT_FALSE(gif.rgb[static_cast<size_t>(k)] == gif.rgb[0]) << "the wave moves";
        }
    }
    // The other outputs keep the instant that was typed.
    int w = 0, h = 0;
    std::vector<uint8_t> typed;
    ASSERT_TRUE(pc::read_png((dir_ / "typed.png").string(), w, h, typed));
    EXPECT_TRUE(typed != gif.rgb[0] && typed != gif.rgb[1]);
    EXPECT_EQ(strayfiles({"wave.gif", "typed.png", "frame.png"}), 0);
}

TEST_F(Batch, FailedOutputLeavesNoFileBehind) {
    const Result r = run("--eps nosuchdir/page.eps");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("run time error #"), std::string::npos) << r.err;
    EXPECT_EQ(strayfiles({}), 0);
    // a refused value writes nothing either
    const Result refused = run("--divisions 4 --eps page.eps --data f.dat");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(strayfiles({}), 0);
}

TEST_F(Batch, FailedRunLeavesNoEarlierOutputAndNamesTheUsersFile) {
    fs::create_directory(dir_ / "out");
    std::ofstream(dir_ / "out" / "old.dat") << "old data";
    struct Case {
        const char* args;
        const char* named;  // the file the message names
    } cases[] = {
        {"--eps out/a.eps --data /nonexistent/x.dat", "/nonexistent/x.dat"},
        {"--eps out/a.eps --png out/b.png --data out/old.dat/x", "out/old.dat/x"},
        {"--data out/old.dat --eps out/c.eps --png /nonexistent/p.png", "/nonexistent/p.png"},
        {"--png out/d.png --animate 3 --gif /nonexistent/a.gif", "/nonexistent/a.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("run time error #"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(".new-"), std::string::npos) << "no temporary named: " << r.err;
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir_ / "out"))
            left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"old.dat"})
            << "no output of the failed run is left";
        EXPECT_EQ(slurp(dir_ / "out" / "old.dat"), "old data");
    }
}

// A run ended by a signal (Ctrl+C, a kill, a closed terminal) while its
// outputs are being written leaves the old files whole and no hidden
// temporaries beside them; it still ends by that signal. The run is held
// inside its data file by a FIFO whose reader takes nothing, after the page
// was written to its temporary.
TEST_F(Batch, ARunEndedByASignalLeavesNoTemporariesBehind) {
    const fs::path pipe = dir_ / "pipe";
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(sig));
        std::ofstream(dir_ / "page.eps") << "old page";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        const int rd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(rd, 0);
        const int capacity = ::fcntl(rd, F_GETPIPE_SZ);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (::chdir(dir_.c_str()) != 0) ::_exit(126);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(MODALIS_RUNTIME_DIR "/modalis", "modalis", "--batch", "--divisions", "100",
                    "--eps", "page.eps", "--data", "pipe", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Until the pipe is full, short of one atomic write that no longer
        // fits (or the run ended on its own, which fails below).
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 6000 && !ended; ++i) {
            int queued = 0;
            if (::ioctl(rd, FIONREAD, &queued) == 0 && queued > capacity - PIPE_BUF) break;
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            ::usleep(10000);
        }
        ASSERT_FALSE(ended) << "the run did not wait on its data file";
        ASSERT_EQ(::kill(pid, sig), 0);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(rd);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_EQ(slurp(dir_ / "page.eps"), "old page");
        fs::remove(pipe);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir_))
            left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"page.eps"});
    }
}

// A run killed outright (SIGKILL cannot be answered) leaves its hidden
// temporary; the next run that writes into the same folder removes it,
// while a run still writing there keeps its own.
TEST_F(Batch, TemporariesOfAKilledRunAreRemovedByTheNextOutputIntoTheFolder) {
    std::ofstream(dir_ / "page.eps") << "old page";
    auto hidden = [&] {
        std::vector<std::string> h;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string()[0] == '.') h.push_back(e.path().filename().string());
        std::sort(h.begin(), h.end());
        return h;
    };
    // Runs held inside their data file by a FIFO whose reader takes
    // nothing, after the page was written to its temporary.
    std::vector<int> readers;
    auto start = [&](const std::string& pipe) {
        EXPECT_EQ(::mkfifo((dir_ / pipe).c_str(), 0600), 0);
        readers.push_back(::open((dir_ / pipe).c_str(), O_RDONLY | O_NONBLOCK));
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir_.c_str()) != 0) ::_exit(126);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(MODALIS_RUNTIME_DIR "/modalis", "modalis", "--batch", "--divisions", "100",
                    "--eps", "page.eps", "--data", pipe.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    };
    auto wait_for = [&](size_t temps) {
        for (int i = 0; i < 2000 && hidden().size() < temps; ++i) ::usleep(10000);
        return hidden().size() == temps;
    };
    const pid_t running = start("pipe1");
    ASSERT_TRUE(wait_for(1)) << "the first run made its temporary";
    const std::vector<std::string> living = hidden();
    const pid_t killed = start("pipe2");
    ASSERT_TRUE(wait_for(2)) << "the second run made its temporary, the first one's kept";
    ASSERT_EQ(::kill(killed, SIGKILL), 0);
    ASSERT_EQ(::waitpid(killed, nullptr, 0), killed);
    std::vector<std::string> debris = hidden();
    debris.erase(std::find(debris.begin(), debris.end(), living[0]));
    ASSERT_EQ(debris.size(), 1u);
    EXPECT_EQ(debris[0].find(".page.eps.new-"), 0u) << debris[0];
    EXPECT_NE(debris[0].find("~" + std::to_string(killed) + "~"), std::string::npos)
        << "the temporary names its owner: " << debris[0];

    const Result r = run("--data other.dat");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(hidden(), living) << "the killed run's temporary is gone, the running one's kept";

    ::kill(running, SIGTERM);
    ::waitpid(running, nullptr, 0);
    for (int rd : readers) ::close(rd);
    EXPECT_EQ(hidden(), std::vector<std::string>{}) << "the ended run removed its own";
    EXPECT_EQ(slurp(dir_ / "page.eps"), "old page");
}

TEST_F(Batch, OutputsWriteThroughWhatStandsAtThePath) {
    fs::create_directory(dir_ / "sub");
    std::ofstream(dir_ / "sub" / "real.eps") << "old";
    ::chmod((dir_ / "sub" / "real.eps").c_str(), 0640);
    fs::create_symlink("sub/real.eps", dir_ / "link.eps");
    std::ofstream(dir_ / "private.dat") << "old";
    ::chmod((dir_ / "private.dat").c_str(), 0600);
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);

    // Through the link: the file it names is replaced in its own folder.
    Result r = run("--eps link.eps");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.eps"));
    EXPECT_EQ(slurp(dir_ / "sub" / "real.eps").rfind("%!PS-Adobe", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "sub" / "real.eps").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "sub"), fs::directory_iterator()), 1);

    // A private file stays private.
    r = run("--data private.dat");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(::stat((dir_ / "private.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(slurp(dir_ / "private.dat").rfind(" 2", 0), 0u);

    // A FIFO nobody reads: refused at once as an unavailable device.
    r = run("--eps pipe");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("# 68"), std::string::npos) << r.err;
    ASSERT_EQ(::lstat((dir_ / "pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // Devices are written, never replaced (only tried where they are
    // character devices, so a broken run could not make them plain files).
    struct stat dev {};
    if (::stat("/dev/full", &dev) == 0 && S_ISCHR(dev.st_mode)) {
        r = run("--data /dev/full");
        EXPECT_EQ(r.status, 1) << "a full device is a failure";
        EXPECT_NE(r.err.find("# 61"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("/dev/full"), std::string::npos) << r.err;
        ASSERT_EQ(::stat("/dev/full", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    if (::stat("/dev/null", &dev) == 0 && S_ISCHR(dev.st_mode)) {
        r = run("--eps /dev/null --png /dev/null");
        EXPECT_EQ(r.status, 2) << "one device named twice is still one output named twice";
        r = run("--eps /dev/null");
        EXPECT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(::stat("/dev/null", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
        EXPECT_EQ(st.st_rdev, dev.st_rdev);
    }
}

TEST_F(Batch, StandardOutputIsAnOutputLikeTheOthers) {
    // Named as a file, the standard output is written down the pipe the
    // program was given, and the file a shell opened for appending keeps
    // what it held.
    const std::string prog = "'" MODALIS_RUNTIME_DIR "/modalis' --batch ";
    const std::string cd = "cd '" + dir_.string() + "' && ";
    ASSERT_EQ(std::system((cd + prog + "--eps /dev/stdout 2>err.txt | cat >piped.eps").c_str()), 0);
    EXPECT_EQ(slurp(dir_ / "err.txt"), "");
    EXPECT_EQ(slurp(dir_ / "piped.eps").rfind("%!PS-Adobe", 0), 0u);
    std::ofstream(dir_ / "log.txt") << "earlier\n";
    int rc = std::system((cd + prog + "--data /dev/stdout >>log.txt 2>err.txt").c_str());
    EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 0) << slurp(dir_ / "err.txt");
    EXPECT_EQ(slurp(dir_ / "log.txt").rfind("earlier\n 2", 0), 0u);
    // What cannot be written there is a failure, not a quiet success.
    struct stat dev {};
    if (::stat("/dev/full", &dev) == 0 && S_ISCHR(dev.st_mode)) {
        for (const std::string args : {"--report", "--modes", "--help"}) {
            SCOPED_TRACE(args);
            rc = std::system((cd + prog + args + " >/dev/full 2>err.txt").c_str());
            EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 1);
            EXPECT_NE(slurp(dir_ / "err.txt").find("# 61"), std::string::npos)
                << slurp(dir_ / "err.txt");
        }
    }
}

TEST_F(Batch, VersionAndUsageThatCannotBeWrittenAreAFailure) {
    // Outside the batch mode too, what never reached the standard output is
    // no success.
    struct stat dev {};
    if (::stat("/dev/full", &dev) != 0 || !S_ISCHR(dev.st_mode)) GTEST_SKIP() << "no /dev/full";
    const std::string cd = "cd '" + dir_.string() + "' && '" MODALIS_RUNTIME_DIR "/modalis' ";
    for (const std::string args : {"--version", "--help"}) {
        SCOPED_TRACE(args);
        const int rc = std::system((cd + args + " >/dev/full 2>err.txt").c_str());
        EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 1);
        EXPECT_NE(slurp(dir_ / "err.txt").find("run time error # 61 (disk full: standard output)"),
                  std::string::npos)
            << slurp(dir_ / "err.txt");
    }
}

// A small tmpfs that runs full, where one can be mounted (as root).
TEST_F(Batch, FullTmpfsKeepsTheOldFilesAndExitsWithDiskFull) {
    fullDisk(true);
}

// The file-size limit, which needs no privilege: a write fails part-way too.
TEST_F(Batch, FileSizeLimitKeepsTheOldFilesAndExitsWithDiskFull) {
    fullDisk(false);
}

void Batch::fullDisk(bool mount) {
    smalldisk::SmallDisk disk(dir_ / (mount ? "disk" : "limited"), 256 * 1024, mount);
    if (mount && !disk.mounted()) {
        GTEST_SKIP() << (::geteuid() != 0 ? "not root, so no tmpfs can be mounted"
                                          : "mounting a tmpfs was refused here")
                     << "; FileSizeLimitKeepsTheOldFilesAndExitsWithDiskFull covers the "
                        "failing write";
    }
    const std::string d = disk.folder().filename().string();
    const Result first = run("--divisions 30 --data " + d + "/f.dat --eps " + d + "/f.eps");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string data = slurp(disk.folder() / "f.dat"), eps = slurp(disk.folder() / "f.eps");
    ASSERT_GT(data.size(), 8192u);
    disk.fill(4096);  // on the tmpfs; the limit below stands in elsewhere
    disk.unlimit();
    const Result r =
        run("--divisions 40 --eps " + d + "/f.eps --data " + d + "/f.dat", disk.prefix(4096));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("# 61"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(disk.folder() / "f.dat"), data) << "the old data file is whole";
    EXPECT_EQ(slurp(disk.folder() / "f.eps"), eps)
        << "and so is the old page, though it was written first";
    std::vector<std::string> names = disk.names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"f.dat", "f.eps"})) << "no temporary left";
}

TEST_F(Batch, LastPlaneGivenSelectsTheCut) {
    auto grid = [&](const std::string& planes) {
        const Result r = run(planes + " --report");
        EXPECT_EQ(r.status, 0) << planes << '\n' << r.err;
        return text(r, "nx") + " x " + text(r, "ny");
    };
    const std::string z = grid("--plane z=1"), x = grid("--plane x=0.5");
    EXPECT_NE(z, x);
    EXPECT_EQ(grid("--plane x=0.5 --plane z=1"), z);
    EXPECT_EQ(grid("--plane z=1 --plane x=0.5"), x);
}

TEST_F(Batch, RefusedPreferencesNameTheLineWhereReadingStopped) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {" 2\r\nWG\r\nvector\r\n", "refused at line 3"},
        {" 2\r\nWG\r\n 1\r\n", "refused at line 4"},  // ends before ISCOLOR
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::ofstream(dir_ / "kvt.ini", std::ios::binary) << c.text;
        const Result r = run("--report");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    }
}

// The legend of the printed page (the screen draws the same lines): the
// x-y plane at the open end is "z=0", never a signed zero.
TEST_F(Batch, PlaneAtTheOpenEndIsPrintedWithoutASign) {
    const struct {
        const char* plane;
        const char* shown;
    } cases[] = {
        {"z=0", "(c=3 cm, plane z=0 cm)"},
        {"z=-0", "(c=3 cm, plane z=0 cm)"},
        {"z=1.5", "(c=3 cm, plane z=-1.5 cm)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plane);
        const Result r = run(std::string("--plane ") + c.plane + " --eps page.eps --data f.dat");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string eps = slurp(dir_ / "page.eps");
        EXPECT_NE(eps.find(c.shown), std::string::npos);
        EXPECT_EQ(eps.find("-0 "), std::string::npos);
        // The data file writes the plane's position (and every zero sample)
        // as " 0" too.
        std::istringstream data(slurp(dir_ / "f.dat"));
        for (std::string word; data >> word;) ASSERT_NE(word, "-0");
    }
}

// Samples of a phi plane that the data file marks inside (flag -1).
int insidesamples(const std::string& data) {
    std::istringstream in(data);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        n += w.size() == 5 && w[4] == "-1";
    }
    return n;
}

// A phi plane at phi >= phi0 is outside the cored guides, the full coaxial
// circle (phi0 = 360 degrees) included.
TEST_F(Batch, CoredPhiPlaneAtTheFullCircleIsOutside) {
    const struct {
        const char* args;
        bool blank;
    } cases[] = {
        {"--geometry coaxial --plane phi=360", true},
        {"--geometry coaxial --cavity --plane phi=360", true},
        {"--geometry coaxial-baffle --plane phi=360", true},
        {"--geometry coaxial --plane phi=359", false},
        {"--geometry coaxial --plane phi=0", false},
        {"--geometry circular --plane phi=360", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = run(std::string(c.args) + " --data f.dat --report");
        ASSERT_EQ(r.status, 0) << r.err;
        const int inside = insidesamples(slurp(dir_ / "f.dat"));
        if (c.blank)
            EXPECT_EQ(inside, 0);
        else
            EXPECT_GT(inside, number(r, "nx") * number(r, "ny") / 10);
    }
}

TEST_F(Batch, PreferencesOfTheFolderSetTheStructure) {
    fs::copy_file(fs::path(MODALIS_RUNTIME_DIR) / "kvt.ini", dir_ / "kvt.ini");
    const Result r = run("--report");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(text(r, "structure") == "waveguide" || text(r, "structure") == "cavity");
    const Result cv = run("--cavity --report");
    EXPECT_EQ(text(cv, "structure"), "cavity");
}

// --modes of every geometry's defaults, guide and cavity, against --report of
// each listed mode (every guide mode; the first ten and every fifth of the
// long cavity lists): the same frequency text, mode and indices.
TEST_F(Batch, ModesListTheFrequenciesThatReportGivesForEachMode) {
    const char* geometries[] = {"rectangular",   "circular", "coaxial",       "sectoral",
                                "sectoral-core", "baffle",   "coaxial-baffle"};
    for (const char* g : geometries)
        for (const char* s : {"--waveguide", "--cavity"}) {
            const std::string base = std::string("--geometry ") + g + " " + s;
            SCOPED_TRACE(base);
            const Result list = run(base + " --modes");
            ASSERT_EQ(list.status, 0) << list.err;
            std::istringstream lines(list.out);
            std::vector<std::vector<std::string>> rows;
            std::string ceiling;
            ASSERT_TRUE(std::getline(lines, ceiling));
            EXPECT_EQ(ceiling.rfind("all modes below ", 0), 0u) << ceiling;
            for (std::string line; std::getline(lines, line);) {
                // Where f lies above the ceiling, a second line says so.
                if (rows.empty() && line.rfind("f = ", 0) == 0) {
                    EXPECT_NE(line.find("modes above the ceiling are not listed"),
                              std::string::npos);
                    continue;
                }
                std::istringstream words(line);
                std::vector<std::string> w;
                for (std::string x; words >> x;) w.push_back(x);
                ASSERT_EQ(w.size(), 4u) << line;
                rows.push_back(w);
            }
            ASSERT_GE(rows.size(), 3u);
            // Propagation is judged at the operating frequency of the defaults.
            const double f0 = number(run(base + " --divisions 5 --report"), "f_hz");
            double previous = -1;
            const bool cavity = std::string(s) == "--cavity";
            for (size_t k = 0; k < rows.size(); ++k) {
                const auto& w = rows[k];
                const double fc = std::strtod(w[2].c_str(), nullptr);
                EXPECT_GE(fc, previous) << "not sorted at " << k;
                previous = fc;
                EXPECT_EQ(w[3], cavity ? "-" : (f0 > fc ? "yes" : "no"));
                if (cavity && k >= 10 && k % 5 != 0) continue;
                std::vector<std::string> idx;
                std::stringstream ss(w[1]);
                for (std::string t; std::getline(ss, t, ',');) idx.push_back(t);
                ASSERT_EQ(idx.size(), cavity ? 3u : 2u) << w[1];
                std::string args = base + " --divisions 5 --report";
                if (w[0] == "TEM") {
                    args += " --tem";
                } else {
                    const bool withp = std::string(g).find("sector") == 0 ||
                                       std::string(g).find("baffle") != std::string::npos;
                    args += (w[0] == "TE" ? " --te" : " --tm");
                    args += (withp ? " --p " : " --m ") + idx[0] + " --n " + idx[1];
                }
                if (cavity) args += " --l " + idx[2];
                const Result r = run(args);
                SCOPED_TRACE(args);
                ASSERT_EQ(r.status, 0) << r.err;
                EXPECT_EQ(text(r, "fc_hz"), w[2]);
                EXPECT_EQ(text(r, "mode"), w[0]);
                std::string joined;
                for (const auto& t : idx) joined += (joined.empty() ? "" : " ") + t;
                EXPECT_EQ(text(r, "indices"), joined);
            }
            // Only the coaxial line lists TEM, and it lists it first.
            EXPECT_EQ(rows[0][0] == "TEM", std::string(g) == "coaxial");
        }
}

TEST_F(Batch, ModeChartPageRendersWithGhostscript) {
    for (const char* args : {"--geometry rectangular", "--geometry coaxial --tem",
                             "--geometry circular --cavity --bw"}) {
        SCOPED_TRACE(args);
        const Result r = run(std::string(args) + " --modes-eps modes.eps");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string eps = slurp(dir_ / "modes.eps");
        EXPECT_EQ(eps.rfind("%!PS-Adobe", 0), 0u);
        EXPECT_NE(eps.find("(Mode chart)"), std::string::npos);
        const gscheck::Outcome gs = gscheck::check_eps(dir_ / "modes.eps", dir_ / "modes.png", 30);
        EXPECT_TRUE(gs.ok()) << gs.messages;
        EXPECT_EQ(gs.stack, 0);
        EXPECT_GT(fs::file_size(dir_ / "modes.png"), 100u);
        for (const char* f : {"modes.eps", "modes.png", "modes.png.log", "modes.png.stack"})
            fs::remove(dir_ / f);
    }
    // One file named twice is refused, as for the other outputs.
    EXPECT_EQ(run("--modes-eps a.eps --eps a.eps").status, 2);
}

// --svg and --modes-svg write the pages of --eps and --modes-eps as SVG,
// which rsvg-convert renders; the EPS pages beside them are the same bytes
// as without them.
TEST_F(Batch, SvgPagesBesideTheEpsPages) {
    const bool rsvg = std::system("rsvg-convert --version > /dev/null 2>&1") == 0;
    for (const char* args : {"--geometry circular --plot both --field eh",
                             "--geometry sectoral-core --cavity --plane phi=30 --field h --bw",
                             "--geometry rectangular --plot vector --field e"}) {
        SCOPED_TRACE(args);
        Result r = run(std::string(args) + " --eps alone.eps --modes-eps modes-alone.eps");
        ASSERT_EQ(r.status, 0) << r.err;
        r = run(std::string(args) +
                " --eps page.eps --svg page.svg --modes-eps modes.eps --modes-svg modes.svg");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(slurp(dir_ / "page.eps"), slurp(dir_ / "alone.eps"));
        EXPECT_EQ(slurp(dir_ / "modes.eps"), slurp(dir_ / "modes-alone.eps"));
        for (const char* svg : {"page.svg", "modes.svg"}) {
            const std::string text = slurp(dir_ / svg);
            EXPECT_EQ(text.rfind("<?xml", 0), 0u) << svg;
            EXPECT_NE(text.find("</svg>"), std::string::npos) << svg;
            if (!rsvg) continue;
            const std::string cmd = "rsvg-convert -w 300 -o '" + (dir_ / "page.png").string() +
                                    "' '" + (dir_ / svg).string() + "' 2>/dev/null";
            EXPECT_EQ(std::system(cmd.c_str()), 0) << svg;
            EXPECT_GT(fs::file_size(dir_ / "page.png"), 1000u) << svg;
        }
        EXPECT_NE(slurp(dir_ / "modes.svg").find(">Mode chart<"), std::string::npos);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
    }
    // One file named twice is refused, as for the other outputs.
    EXPECT_EQ(run("--svg a.svg --eps a.svg").status, 2);
    EXPECT_EQ(run("--svg a.svg --modes-svg a.svg").status, 2);
    EXPECT_EQ(run("--svg").status, 2);
    EXPECT_FALSE(fs::exists(dir_ / "a.svg"));
}

// The dispersion diagram of WR-90 at 10 GHz and of the coaxial cavity: the
// EPS page through Ghostscript, the SVG through rsvg-convert, the CSV read
// back against beta = sqrt(k^2 - kc^2) of TE10. They need no fields: a
// frequency below the cutoff of the mode in force is taken, as for --modes.
TEST_F(Batch, DispersionDiagramPagesAndCsv) {
    const bool rsvg = std::system("rsvg-convert --version > /dev/null 2>&1") == 0;
    for (const char* args : {"--geometry rectangular --a 2.286 --b 1.016 --frequency 10G",
                             "--geometry coaxial --cavity", "--geometry sectoral --bw"}) {
        SCOPED_TRACE(args);
        const Result r =
            run(std::string(args) +
                " --dispersion-eps d.eps --dispersion-svg d.svg --dispersion-csv d.csv");
        ASSERT_EQ(r.status, 0) << r.err;
        if (gscheck::have_gs()) {
            const gscheck::Outcome gs = gscheck::check_eps(dir_ / "d.eps", dir_ / "d.png", 30);
            EXPECT_TRUE(gs.ok()) << gs.messages;
            EXPECT_EQ(gs.stack, 0);
        }
        const std::string svg = slurp(dir_ / "d.svg");
        EXPECT_NE(svg.find(">Dispersion diagram<"), std::string::npos);
        EXPECT_NE(slurp(dir_ / "d.eps").find("(Dispersion diagram) CENTER"), std::string::npos);
        if (rsvg) {
            const std::string cmd = "rsvg-convert -w 300 -o '" + (dir_ / "s.png").string() + "' '" +
                                    (dir_ / "d.svg").string() + "' 2>/dev/null";
            EXPECT_EQ(std::system(cmd.c_str()), 0);
            EXPECT_GT(fs::file_size(dir_ / "s.png"), 1000u);
        }
        std::istringstream csv(slurp(dir_ / "d.csv"));
        std::string header;
        ASSERT_TRUE(std::getline(csv, header));
        EXPECT_EQ(header.rfind("f_hz,", 0), 0u) << header;
        int rows = 0;
        for (std::string line; std::getline(csv, line); ++rows) {
            const size_t cells = static_cast<size_t>(std::count(line.begin(), line.end(), ',') + 1);
            EXPECT_EQ(cells,
                      static_cast<size_t>(std::count(header.begin(), header.end(), ',') + 1));
            if (std::string(args).find("2.286") == std::string::npos) continue;
            // WR-90: the first mode is TE10, beta or alpha of kc = pi / a.
            std::istringstream cellsin(line);
            std::string f, beta, alpha;
            std::getline(cellsin, f, ',');
            std::getline(cellsin, beta, ',');
            std::getline(cellsin, alpha, ',');
            const double k = 2 * M_PI * std::stod(f) / 2.99792458e8, kc = M_PI / 0.02286;
            if (!beta.empty())
                EXPECT_NEAR(std::stod(beta), std::sqrt(k * k - kc * kc), 1e-3 * kc) << line;
            else
                EXPECT_NEAR(std::stod(alpha), std::sqrt(kc * kc - k * k), 1e-3 * kc) << line;
        }
        EXPECT_EQ(rows, 201);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
    }
    EXPECT_EQ(run("--dispersion-csv a.csv --dispersion-eps a.csv").status, 2);
    EXPECT_EQ(run("--dispersion-svg").status, 2);
    EXPECT_FALSE(fs::exists(dir_ / "a.csv"));
}

TEST_F(Batch, TemOfTheCoaxialLineAndNowhereElse) {
    const Result wg =
        run("--geometry coaxial --tem --frequency 3G --report --data tem.dat --eps tem.eps");
    ASSERT_EQ(wg.status, 0) << wg.err;
    EXPECT_EQ(text(wg, "mode"), "TEM");
    EXPECT_EQ(text(wg, "indices"), "- -");
    EXPECT_EQ(number(wg, "fc_hz"), 0.0);
    EXPECT_NEAR(number(wg, "f_hz"), 3E9, 1.0);
    EXPECT_NEAR(number(wg, "lambda_g_m"), 2.99792458e8 / 3E9, 1E-6);
    const gscheck::Outcome gs = gscheck::check_eps(dir_ / "tem.eps", dir_ / "tem.png", 30);
    EXPECT_TRUE(gs.ok()) << gs.messages;
    EXPECT_NE(slurp(dir_ / "tem.eps").find("(TEM)"), std::string::npos) << "the legend on paper";
    // A TEM data file says so in its version line; it reads back as TEM.
    const std::string data = slurp(dir_ / "tem.dat");
    EXPECT_EQ(data.substr(0, data.find('\r')), " 3");
    const Result back = run("--load tem.dat --report --data again.dat");
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(text(back, "mode"), "TEM");
    EXPECT_EQ(slurp(dir_ / "again.dat"), data);
    // TE and TM files keep version 2.
    ASSERT_EQ(run("--geometry coaxial --te --data te.dat").status, 0);
    const std::string te = slurp(dir_ / "te.dat");
    EXPECT_EQ(te.substr(0, te.find('\r')), " 2");

    const Result cv = run("--geometry coaxial --cavity --tem --l 2 --report");
    ASSERT_EQ(cv.status, 0) << cv.err;
    EXPECT_NEAR(number(cv, "fc_hz"), 2 * 2.99792458e8 / (2 * 0.018), 2E-6 * 1.665514E10);
    EXPECT_EQ(text(cv, "indices"), "- - 2");
    // l = 0 is no TEM resonance: refused with the screen's message.
    const Result l0 = run("--geometry coaxial --cavity --tem --l 0");
    EXPECT_EQ(l0.status, 2);
    EXPECT_NE(l0.err.find("does not exist"), std::string::npos) << l0.err;
    for (const char* g :
         {"rectangular", "circular", "sectoral", "sectoral-core", "baffle", "coaxial-baffle"})
        EXPECT_EQ(run(std::string("--geometry ") + g + " --tem").status, 2) << g;
    EXPECT_EQ(run("--geometry coaxial --tem --m 2").status, 2);
    // Any positive frequency; zero is refused as below cutoff.
    EXPECT_EQ(run("--geometry coaxial --tem --frequency 1k --report").status, 0);
    EXPECT_EQ(run("--geometry coaxial --tem --frequency 0").status, 2);
}

// A rectangular cavity whose side a is 1E9 times b (and c): every TE_m0l
// lies at c/2 sqrt((m/a)^2 + (l/c)^2), the same frequency for every m to
// every digit held, TE601 beyond the index limit included. No ceiling above
// the lowest resonance bounds such a list, so the modes within the limits
// that share it are listed, and the first line says that every index shares
// it; sides merely far apart (1E4) keep the usual ceiling. Each frequency
// against the closed form.
TEST_F(Batch, ModeListWhereModesOfEveryIndexShareTheLowestResonance) {
    const struct {
        const char* a;
        double acm;
        bool shared;
    } cases[] = {{"1E9", 1E9, true}, {"3E9", 3E9, true}, {"1E4", 1E4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        const Result r =
            run(std::string("--cavity --te --m 1 --n 0 --l 1 --a ") + c.a + " --b 1 --c 2 --modes");
        ASSERT_EQ(r.status, 0) << r.err;
        std::istringstream lines(r.out);
        std::string first;
        ASSERT_TRUE(std::getline(lines, first));
        const double lowest = 2.99792458e8 / 2 * std::hypot(1 / (c.acm / 100), 1 / 0.02);
        if (c.shared) {
            char want[96];
            std::snprintf(want, sizeof want,
                          "modes of every index share %.7g GHz: those up to "
                          "index 5 listed",
                          lowest / 1E9);
            EXPECT_EQ(first, want);
        } else {
            EXPECT_EQ(first.rfind("all modes below ", 0), 0u) << first;
        }
        int rows = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("f = ", 0) == 0) continue;  // the note of the operating frequency
            std::istringstream words(line);
            std::string type, indices, fc, mark;
            ASSERT_TRUE(words >> type >> indices >> fc >> mark) << line;
            const int m = indices[0] - '0', n = indices[2] - '0', l = indices[4] - '0';
            const double closed = 2.99792458e8 / 2 *
                                  std::sqrt(std::pow(m / (c.acm / 100), 2) + std::pow(n / 0.01, 2) +
                                            std::pow(l / 0.02, 2));
            EXPECT_NEAR(std::strtod(fc.c_str(), nullptr), closed, 2E-6 * closed) << line;
            if (c.shared) {
                EXPECT_EQ(type + " " + indices, "TE " + std::to_string(rows + 1) + ",0,1") << line;
            }
            ++rows;
        }
        if (c.shared)
            EXPECT_EQ(rows, 5) << "TE101 to TE501\n" << r.out;
        else
            EXPECT_GE(rows, 5) << r.out;
    }
}

// A mode list at a given frequency needs no mode to propagate: the modes of
// WR-90 (2.286 x 1.016 cm) at 10 GHz, the default TM12 far below cutoff, each
// marked against the closed form c/2 sqrt((m/a)^2 + (n/b)^2). What needs the
// fields of the mode in force (the report, a page, a data file) is still
// refused at that frequency, with a message that ends its line.
// The default cross-section lies at z = 2 cm: a structure made shorter than
// that has no such plane, which a list of modes does not draw; the page of
// its fields still needs one.
TEST_F(Batch, ModeListTakesAStructureShorterThanThePlaneInForce) {
    const std::string shortguide =
        "--geometry rectangular --te --m 1 --n 0 --a 2.286 --b 1.016 --c 1";
    const Result list = run(shortguide + " --frequency 10G --modes");
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_TRUE(list.err.empty()) << list.err;
    EXPECT_EQ(list.out.substr(0, list.out.find('\n')), "all modes below 19.6 GHz");
    EXPECT_EQ(run(shortguide + " --frequency 10G --modes-eps modes.eps").status, 0);
    EXPECT_TRUE(fs::exists(dir_ / "modes.eps"));
    const Result fields = run(shortguide + " --frequency 10G --eps page.eps");
    EXPECT_EQ(fields.status, 2);
    EXPECT_NE(fields.err.find("the cross-section lies within the length c"), std::string::npos)
        << fields.err;
    const Result typed = run(shortguide + " --plane z=1.5 --frequency 10G --modes");
    EXPECT_EQ(typed.status, 2) << "a plane typed with the list is held to the structure";
}

TEST_F(Batch, ModeListAtAFrequencyBelowTheCutoffOfTheModeInForce) {
    const std::string wr90 = "--geometry rectangular --a 2.286 --b 1.016 --frequency 10G";
    const Result list = run(wr90 + " --modes");
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_TRUE(list.err.empty()) << list.err;
    std::istringstream lines(list.out);
    int rows = 0, yes = 0;
    // Three times TE10's 6.557 GHz, below TE60's 39.34 GHz.
    std::string ceiling;
    ASSERT_TRUE(std::getline(lines, ceiling));
    EXPECT_EQ(ceiling, "all modes below 19.6 GHz");
    for (std::string line; std::getline(lines, line); ++rows) {
        std::istringstream words(line);
        std::string type, indices, fc, mark;
        ASSERT_TRUE(words >> type >> indices >> fc >> mark) << line;
        const int m = indices[0] - '0', n = indices[2] - '0';
        const double closed = 2.99792458e8 / 2 * std::hypot(m / 0.02286, n / 0.01016);
        EXPECT_NEAR(std::strtod(fc.c_str(), nullptr), closed, 2E-6 * closed) << line;
        EXPECT_EQ(mark, closed < 10E9 ? "yes" : "no") << line;
        yes += mark == "yes";
    }
    EXPECT_EQ(rows, 5) << "TE10, TE20, TE01, TE11 and TM11";
    EXPECT_EQ(yes, 1) << "only TE10 at 10 GHz in WR-90";
    EXPECT_EQ(run(wr90 + " --modes-eps modes.eps").status, 0);
    EXPECT_TRUE(fs::exists(dir_ / "modes.eps"));
    // Below every cutoff, and the cavity (no propagation marks) as well.
    EXPECT_EQ(run(wr90.substr(0, wr90.find(" --frequency")) + " --frequency 1k --modes").status, 0);
    const Result cavity = run("--cavity --frequency 1G --modes");
    EXPECT_EQ(cavity.status, 0) << cavity.err;
    EXPECT_NE(cavity.out.find(" -\n"), std::string::npos);

    for (const char* more : {" --modes --report", " --modes --eps page.eps", " --data d.dat"}) {
        const Result r = run(wr90 + more);
        SCOPED_TRACE(more);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "ERROR:\n 10 G <  30.22692 G\n");
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(strayfiles({"modes.eps"}), 0);
    }
}

// Every message of a refused or failed run ends its line.
TEST_F(Batch, EveryMessageEndsWithANewline) {
    for (const char* args :
         {"--frequency 10G", "--bogus", "--a 1,5", "--geometry coaxial --a 0.1 --b 0.35",
          "--te --m 6 --n 0", "--time 3", "--eps nofolder/x.eps", "--load missing.dat",
          "--divisions 4", "--geometry circular --plane phi=400"}) {
        const Result r = run(args);
        SCOPED_TRACE(args);
        EXPECT_NE(r.status, 0);
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.back(), '\n') << r.err;
    }
}

// A refused dimension: the screen's words, then a line with the option, the
// value (typed, or the default in force) and the rule it broke.
TEST_F(Batch, RefusedDimensionsNameTheOptionTheValueAndTheRule) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--geometry coaxial --a 0.1 --b 0.35",
         "ERROR:\nunacceptable dimension\nmodalis: --c 1.8 (the default): the length c may be at "
         "most 4 times the larger of a and b (1.4 cm)\n"},
        {"--a 2 --b 2 --c 9 --cavity",
         "ERROR:\nunacceptable dimension\nmodalis: --c 9: the length c may be at most 4 times the "
         "larger of a and b (8 cm)\n"},
        {"--a 1e-11",
         "ERROR:\nunacceptable dimension\nmodalis: --a 1e-11: a dimension lies "
         "between 1E-10 and 1E20 cm\n"},
        {"--b 2E20",
         "ERROR:\nunacceptable dimension\nmodalis: --b 2E20: a dimension lies "
         "between 1E-10 and 1E20 cm\n"},
        {"--geometry coaxial --a 2",
         "ERROR:\ninner radius larger than outer radius\nmodalis: --a "
         "2: the inner radius a must be smaller than the outer radius "
         "b (2 cm)\n"},
        {"--geometry coaxial --b 0.4",
         "ERROR:\nouter radius smaller than inner radius\nmodalis: --b 0.4: the outer radius b "
         "must be larger than the inner radius a (.5 cm)\n"},
        {"--geometry coaxial --b 0.501",
         "ERROR:\nunacceptable dimension\nmodalis: --b 0.501: the outer radius b must be at least "
         "1.005 times the inner radius a: b at least .5025 cm\n"},
        {"--plane x=5",
         "ERROR:\ny-z plane beyond dimension\nmodalis: --plane x=5: the y-z plane "
         "lies within the width a: x at most 1 cm\n"},
        {"--a 0.4",
         "ERROR:\ny-z plane beyond dimension\nmodalis: --plane x=.5 (the "
         "default): the y-z plane lies within the width a: x at most .4 "
         "cm\n"},
        {"--plane y=3",
         "ERROR:\nx-z plane beyond dimension\nmodalis: --plane y=3: the x-z plane "
         "lies within the height b: y at most 2 cm\n"},
        {"--plane z=4",
         "ERROR:\nx-y plane beyond dimension\nmodalis: --plane z=4: the "
         "cross-section lies within the length c: z at most 3 cm\n"},
        {"--geometry sectoral --plane phi=250",
         "ERROR:\nphi plane beyond dimension\nmodalis: --plane phi=250: the phi plane lies within "
         "the sector angle: phi at most 245 degrees\n"},
        {"--geometry sectoral --sector 10",
         "ERROR:\nphi dimension is less than 15\nmodalis: --sector 10: the sector angle lies "
         "between 15 and 360 degrees\n"},
        {"--geometry sectoral --sector 361",
         "ERROR:\nphi dimension is greater than 360\nmodalis: --sector 361: the sector angle lies "
         "between 15 and 360 degrees\n"},
    };
    for (const auto& c : cases) {
        const Result r = run(c.args);
        SCOPED_TRACE(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.message);
    }
}

// On the command line a value is one whole number, with a unit letter where
// the parameter screen takes one; anything else is a usage error that names
// the option and the value (the screen reads the leading number: "1,5" is 1).
TEST_F(Batch, OptionValuesAreWholeNumbers) {
    const struct {
        const char* args;
        const char* message;
    } refused[] = {
        {"--a 1,5", "--a takes a number with an optional unit letter, not 1,5\n"},
        {"--a '1 5'", "--a takes a number with an optional unit letter, not 1 5\n"},
        {"--frequency 0x10", "--frequency takes a number with an optional unit letter, not 0x10\n"},
        {"--frequency 2.4Gx", "not 2.4Gx\n"},
        {"--frequency 10Hz", "not 10Hz\n"},
        {"--frequency 1E", "not 1E\n"},
        {"--frequency inf", "not inf\n"},
        {"--frequency nan", "not nan\n"},
        {"--a ' 1'", "not  1\n"},
        {"--a .", "not .\n"},
        {"--a 1.5x", "not 1.5x\n"},
        {"--plane z=1cm", "--plane z= takes a number with an optional unit letter, not 1cm\n"},
        {"--m 1k", "--m takes a number, not 1k\n"},
        {"--divisions 20x", "--divisions takes a number, not 20x\n"},
        {"--time 0.5p", "--time takes a number, not 0.5p\n"},
        {"--a -3", "--a takes a number of 0 or more, not -3\n"},
        {"--frequency -1G", "--frequency takes a number of 0 or more, not -1G\n"},
        {"--frequency 1e39", "--frequency takes a number up to 3.402823E+38, not 1e39\n"},
        {"--frequency 1e30T", "not 1e30T\n"},
        {"--time 1e400", "--time takes a number up to 3.402823E+38, not 1e400\n"},
    };
    for (const auto& c : refused) {
        const Result r = run(c.args);
        SCOPED_TRACE(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("modalis: --", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("\nTry 'modalis --batch --help'"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // Numbers in every form the screen reads, and each unit letter.
    const struct {
        const char* args;
        const char* name;
        double value;
    } taken[] = {
        {"--frequency 25G", "f_hz", 25E9},       {"--frequency 25e9", "f_hz", 25E9},
        {"--frequency 25D9", "f_hz", 25E9},      {"--frequency +.025T", "f_hz", 25E9},
        {"--frequency 25000M", "f_hz", 25E9},    {"--frequency 25000000k", "f_hz", 25E9},
        {"--frequency 25000000K", "f_hz", 25E9}, {"--frequency 2.5E12c", "f_hz", 25E9},
        {"--frequency 2.5E13m", "f_hz", 25E9},   {"--frequency 2.5E16u", "f_hz", 25E9},
        {"--frequency 2.5E19p", "f_hz", 25E9},   {"--frequency 25000000000.", "f_hz", 25E9},
        {"--m 1.4 --report", "indices", 1},
    };
    for (const auto& c : taken) {
        const Result r = run(std::string(c.args) + " --report");
        SCOPED_TRACE(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NEAR(number(r, c.name), c.value, 1E-6 * c.value);
    }
    // The unit letters are listed in the help.
    const std::string help = run("--help").out;
    EXPECT_NE(help.find("unit letter: T 1E12, G 1E9,"), std::string::npos) << help;
    EXPECT_NE(help.find("M 1E6, k or K 1E3, c 1E-2, m 1E-3, u 1E-6, p 1E-9"), std::string::npos);
}

// Refusals keep what tells them apart: a loop of links, a path off the drive
// of a root folder, the mode as it was typed.
TEST_F(Batch, RefusalsSayWhatWasWrong) {
    fs::create_symlink("loop2.gif", dir_ / "loop1.gif");
    fs::create_symlink("loop1.gif", dir_ / "loop2.gif");
    fs::create_symlink("dirloop2", dir_ / "dirloop1");
    fs::create_symlink("dirloop1", dir_ / "dirloop2");
    for (const char* args : {"--animate 2 --gif loop1.gif", "--eps loop2.gif",
                             "--data dirloop1/x.dat", "--load loop1.gif"}) {
        const Result r = run(args);
        SCOPED_TRACE(args);
        EXPECT_EQ(r.status, 1);
        const std::string path = std::string(args).substr(std::string(args).rfind(' ') + 1);
        EXPECT_EQ(r.err, "modalis: run time error # 64 (bad file name: " + path +
                             ": too many levels of symbolic links)\n");
    }

    const fs::path root = dir_ / "root", outside = dir_ / "outside";
    fs::create_directories(root);
    fs::create_directories(outside);
    const std::string env = "MODALIS_ROOT='" + root.string() + "' ";
    for (const std::string& path : {outside.string() + "/page.eps", std::string("/tmp/page.eps")}) {
        const Result r = run("--eps '" + path + "'", env);
        SCOPED_TRACE(path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "modalis: run time error # 64 (bad file name: " + path +
                             ": outside drive C: (MODALIS_ROOT=" + root.string() + "))\n");
        EXPECT_TRUE(fs::is_empty(outside));
    }
    const Result load = run("--load '" + outside.string() + "/x.dat'", env);
    EXPECT_NE(load.err.find("outside drive C:"), std::string::npos) << load.err;
    const Result inside = run("--eps '" + root.string() + "/page.eps'", env);
    EXPECT_EQ(inside.status, 0) << inside.err;
    EXPECT_TRUE(fs::exists(root / "page.eps"));

    const struct {
        const char* args;
        const char* mode;
    } modes[] = {
        {"--te --m 6 --n 0", "m= 6, n= 0\nexceeds limits"},
        {"--te --n 0 --m 0", "m= 0, n= 0\ndoes not exist"},
        {"--tm --m 0 --n 7", "m= 0, n= 7\nexceeds limits"},
        {"--cavity --te --m 2 --n 1 --l 0", "m= 2, n= 1, l= 0\ndoes not exist"},
        {"--geometry sectoral --tm --p 0 --n 3", "p= 0, n= 3\ndoes not exist"},
    };
    for (const auto& c : modes) {
        const Result r = run(c.args);
        SCOPED_TRACE(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, std::string("mode\n") + c.mode + "\n");
    }
}

// The operating frequencies taken are those whose wavelengths and squared
// wave numbers are floats: 1E-30 Hz (the TEM line, whose cutoff is 0, is the
// one mode that gets so low) to 1E24 Hz. At both ends every kind and mode
// type gives a finite report, a guide wavelength as the closed form
// c / sqrt(f^2 - fc^2) has it, and a data file that loads back and is
// written again identically; beyond them the run is refused with the limit
// in the screen's form of message (1E38 Hz gave 2,724 NaN samples and a file
// that --load refused; 1E-30 Hz NaN TEM fields; 1E-45 Hz lambda_g = Inf).
TEST_F(Batch, EveryFrequencyTakenGivesFiniteFieldsAndADataFileThatReadsBack) {
    const char* geometries[] = {"rectangular",   "circular", "coaxial",       "sectoral",
                                "sectoral-core", "baffle",   "coaxial-baffle"};
    std::vector<std::string> modes;
    for (const char* g : geometries)
        for (const char* s : {"--waveguide", "--cavity"})
            for (const char* t : {"--te", "--tm", "--tem"}) {
                if (std::string(t) == "--tem" && std::string(g) != "coaxial") continue;
                const bool tecavity = std::string(t) == "--te" && std::string(s) == "--cavity";
                modes.push_back(std::string("--geometry ") + g + " " + s + " " + t +
                                (tecavity ? " --l 1" : ""));
            }
    std::vector<std::pair<std::string, double>> runs;
    for (const std::string& m : modes) runs.push_back({m + " --frequency 1E24", 1E24});
    runs.push_back({"--geometry coaxial --waveguide --tem --frequency 1E-30", 1E-30});
    runs.push_back({"--geometry coaxial --waveguide --tem --frequency 1.0000003E-30", 1E-30});
    for (const auto& [args, f] : runs) {
        SCOPED_TRACE(args);
        const Result r = run(args + " --divisions 20 --report --data f.dat");
        ASSERT_EQ(r.status, 0) << r.err;
        for (const auto& [name, value] : r.report)
            EXPECT_EQ(value.find_first_of("IN"), std::string::npos) << name << " = " << value;
        const double fc = number(r, "fc_hz"), fhz = number(r, "f_hz");
        EXPECT_NEAR(fhz, f, 1E-6 * f);
        if (args.find("--waveguide") != std::string::npos) {
            const double lg = 2.99792458e8 / std::sqrt(fhz * fhz - fc * fc);
            EXPECT_NEAR(number(r, "lambda_g_m"), lg, 1E-5 * lg);
        }
        const std::string data = slurp(dir_ / "f.dat");
        std::string lower = data;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        EXPECT_EQ(lower.find("nan"), std::string::npos);
        EXPECT_EQ(lower.find("inf"), std::string::npos);
        const Result back = run("--load f.dat --report --data again.dat");
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(slurp(dir_ / "again.dat"), data);
        // The file holds the frequency to seven digits (a cavity has no
        // guide wavelength: its resonance).
        const char* key = r.out.find("lambda_g_m") != std::string::npos ? "lambda_g_m" : "fres_hz";
        EXPECT_NEAR(number(back, key), number(r, key), 1E-6 * number(r, key));
    }

    const struct {
        const char* args;
        const char* message;
    } refused[] = {
        {"--geometry circular --tm --frequency 1e38", "ERROR:\n 9.999999E+25 T >  1E+12 T\n"},
        {"--geometry circular --tm --frequency 3.4e38", "ERROR:\n 3.4E+26 T >  1E+12 T\n"},
        {"--frequency 1.000001e24", "ERROR:\n 1.000001E+12 T >  1E+12 T\n"},
        {"--geometry coaxial --cavity --frequency 5E37", "ERROR:\n 5E+25 T >  1E+12 T\n"},
        {"--geometry coaxial --tem --frequency 1e-45", "ERROR:\n 1.401298E-36 p <  1E-21 p\n"},
        {"--geometry coaxial --tem --frequency 9.99999e-31", "ERROR:\n 9.99999E-22 p <  1E-21 p\n"},
    };
    for (const auto& c : refused) {
        const Result r = run(std::string(c.args) + " --report --data f2.dat");
        SCOPED_TRACE(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.message);
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(fs::exists(dir_ / "f2.dat"));
    }
    // A mode list alone takes any frequency of the model's range, and no other.
    EXPECT_EQ(run("--geometry coaxial --tem --frequency 1e-30 --modes").status, 0);
    const Result list = run("--geometry circular --frequency 1e38 --modes");
    EXPECT_EQ(list.status, 2);
    EXPECT_EQ(list.err, "ERROR:\n 9.999999E+25 T >  1E+12 T\n");

    // A data file whose frequency lies beyond the range is refused on loading.
    ASSERT_EQ(run("--geometry coaxial --tem --frequency 1e-30 --divisions 5 --data t.dat").status,
              0);
    std::string t = slurp(dir_ / "t.dat");
    const size_t at = t.find(" 1E-30\r\n");
    ASSERT_NE(at, std::string::npos) << t.substr(0, 400);
    t.replace(at, 8, " 1E-35\r\n");
    std::ofstream(dir_ / "low.dat", std::ios::binary) << t;
    const Result low = run("--load low.dat --report");
    EXPECT_EQ(low.status, 2);
    EXPECT_EQ(low.err, "ERROR:\n 1E-26 p <  1E-21 p\n");
}

}  // namespace

namespace {

// The filling and the walls from the command line: the report's
// propagation quantities of WR-90's TE10 in copper at 10 GHz against the
// closed forms (Pozar 3.84: alpha_c = Rs (2 b pi^2 + a^3 k^2) / (a^3 b beta k
// eta)), a PTFE-filled guide's cutoff at 1/sqrt(2.08) of the empty one,
// a cavity's Q lines, the knife edge, and the limits refused with status 2.
TEST_F(Batch, FillingAndWallsReachTheReport) {
    const double pi = 3.141592653589793, mu0 = 4E-7 * pi, eps0 = 8.854187818E-12;
    const Result r =
        run("--geometry rectangular --te --m 1 --n 0 --a 2.286 --b 1.016 "
            "--frequency 10G --metal copper --report");
    ASSERT_EQ(r.status, 0) << r.err;
    const double a = 0.02286, b = 0.01016, k = 2 * pi * 1E10 * std::sqrt(mu0 * eps0);
    const double beta = std::sqrt(k * k - (pi / a) * (pi / a)), eta = std::sqrt(mu0 / eps0);
    const double rs = std::sqrt(2 * pi * 1E10 * mu0 / (2 * 5.96E7));
    const double alpha =
        rs * (2 * b * pi * pi + a * a * a * k * k) / (a * a * a * b * beta * k * eta);
    EXPECT_NEAR(number(r, "beta_rad_per_m"), beta, 1E-5 * beta);
    EXPECT_NEAR(number(r, "alpha_c_np_per_m"), alpha, 1E-5 * alpha);
    EXPECT_NEAR(number(r, "alpha_c_db_per_m"), 8.685889638 * alpha, 1E-5 * 8.69 * alpha);
    EXPECT_NEAR(number(r, "vp_m_per_s") * number(r, "vg_m_per_s"), 1 / (mu0 * eps0),
                1E-4 / (mu0 * eps0));
    EXPECT_EQ(text(r, "sigma_s_per_m"), "5.96E+07");

    const Result empty = run("--geometry circular --report");
    const Result ptfe = run("--geometry circular --epsr 2.08 --tand 3E-4 --report --data f.dat");
    ASSERT_EQ(ptfe.status, 0) << ptfe.err;
    EXPECT_NEAR(number(ptfe, "fc_hz"), number(empty, "fc_hz") / std::sqrt(2.08),
                1E-6 * number(empty, "fc_hz"));
    EXPECT_EQ(text(empty, "sigma_s_per_m"), "perfect");
    EXPECT_EQ(text(empty, "alpha_c_np_per_m"), "0");
    // The filled data file reads back with its filling.
    const Result back = run("--load f.dat --report");
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(text(back, "epsr"), "2.08");
    EXPECT_EQ(text(back, "fc_hz"), text(ptfe, "fc_hz"));

    const Result cv =
        run("--geometry circular --cavity --te --m 0 --n 1 --l 1 --tand 1E-3 "
            "--metal silver --report");
    ASSERT_EQ(cv.status, 0) << cv.err;
    EXPECT_NEAR(number(cv, "qd"), 1000, 1E-3);  // 1 / tan d of the 32-bit loss tangent
    EXPECT_NEAR(1 / number(cv, "q"), 1 / number(cv, "qc") + 1 / number(cv, "qd"),
                1E-6 / number(cv, "q"));
    EXPECT_EQ(text(cv, "fres_hz"), text(cv, "fc_hz"));
    EXPECT_EQ(r.out.find("fres_hz"), std::string::npos);
    EXPECT_EQ(cv.out.find("lambda_g_m"), std::string::npos) << "a cavity has no guide wavelength";

    EXPECT_EQ(text(run("--geometry baffle --metal copper --report"), "alpha_c_db_per_m"),
              "unbounded (knife edge)");

    // A number given for the walls that comes to 0 is refused, not taken as
    // perfect walls (those are --metal perfect).
    for (const char* bad : {"--epsr 0.5", "--mur 2000", "--tand 0.2", "--sigma 10", "--sigma 0",
                            "--sigma -0", "--sigma 1E-300"}) {
        const Result x = run(std::string("--report ") + bad);
        EXPECT_EQ(x.status, 2) << bad;
        EXPECT_NE(x.err.find("lies between"), std::string::npos) << bad << ": " << x.err;
    }
    EXPECT_EQ(run("--metal tin").status, 2);

    // A filling is held as it prints: one that prints as vacuum is vacuum,
    // and its data file reads back and is written again byte for byte (a
    // version 4 file with "1 1 0 0" was read back as vacuum and written as
    // version 2).
    for (const char* args : {"--epsr 1.0000001", "--epsr 2.0000001 --mur 1.00000001",
                             "--tand 1.00000001E-3 --sigma 5.80000001E7"}) {
        SCOPED_TRACE(args);
        const Result once = run(std::string("--report --data once.dat ") + args);
        ASSERT_EQ(once.status, 0) << once.err;
        const Result again = run("--load once.dat --report --data again.dat");
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(slurp(dir_ / "once.dat"), slurp(dir_ / "again.dat"));
        for (const char* key : {"epsr", "mur", "tand", "sigma_s_per_m", "fc_hz"})
            EXPECT_EQ(text(again, key), text(once, key)) << key;
    }
    EXPECT_EQ(text(run("--epsr 1.0000001 --report"), "fc_hz"), text(run("--report"), "fc_hz"));
}

}  // namespace

// A cavity's E and H stand in time quadrature: at the instants where one of
// them is near zero everywhere its plot says so across its middle (black
// text on a white strip) on the screen and on paper, the other plot stays as
// it is; between those instants, and in a waveguide, neither says anything.
TEST_F(Batch, CavityFrameWhereAFieldVanishesSaysSo) {
    const struct {
        const char* args;
        bool enote, hnote;
    } cases[] = {
        // TE101: E goes with cos(omega t), H with sin(omega t).
        {"--cavity --te --m 1 --n 0 --l 1 --time 0", false, true},
        {"--cavity --te --m 1 --n 0 --l 1 --time 0.5", true, false},
        {"--cavity --te --m 1 --n 0 --l 1 --time 1", false, true},
        {"--cavity --te --m 1 --n 0 --l 1 --time 0.25", false, false},
        // TM110: the other way round.
        {"--cavity --tm --m 1 --n 1 --l 0 --time 0", true, false},
        {"--cavity --tm --m 1 --n 1 --l 0 --time 1.5", false, true},
        {"--waveguide --te --m 1 --n 0 --time 0", false, false},
    };
    // Black pixels in the band across the middle of a plot (screen pixels
    // of the main window's plot rectangles); a contour plot has no black
    // of its own there.
    const auto black = [](const std::vector<uint8_t>& rgb, int x1, int x2) {
        int n = 0;
        for (int y = 44 + 160 - 15; y <= 44 + 160 + 15; ++y)
            for (int x = x1; x <= x2; ++x) {
                const uint8_t* p = &rgb[(static_cast<size_t>(y) * 640 + x) * 3];
                n += p[0] == 0 && p[1] == 0 && p[2] == 0;
            }
        return n;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = run(std::string("--geometry rectangular --plot contour --field eh ") +
                             c.args + " --png s.png --eps p.eps");
        ASSERT_EQ(r.status, 0) << r.err;
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(pc::read_png((dir_ / "s.png").string(), w, h, rgb));
        ASSERT_EQ(w, 640);
        const int e = black(rgb, 16 + 14 + 20, 16 + 284 - 20);
        const int hh = black(rgb, 16 + 330 + 20, 16 + 600 - 20);
        EXPECT_EQ(e > 60, c.enote) << e << " black pixels across the electric plot";
        EXPECT_EQ(hh > 60, c.hnote) << hh << " black pixels across the magnetic plot";
        if (!c.enote) {
            EXPECT_EQ(e, 0);
        }
        if (!c.hnote) {
            EXPECT_EQ(hh, 0);
        }
        // On paper: the note after the plot's title, its sign from the Symbol font.
        const std::string eps = slurp(dir_ / "p.eps");
        const size_t etitle = eps.find("(Electric Field, dB of peak |E|) CENTER");
        const size_t htitle = eps.find("(Magnetic Field, dB of peak |H|) CENTER");
        ASSERT_NE(etitle, std::string::npos);
        ASSERT_NE(htitle, std::string::npos);
        const std::string enote =
            "(E ) W\n/Symbol SF\n(\\273) W\n/Times-Bold SF\n( 0 at this instant) W";
        std::string hnote = enote;
        hnote[1] = 'H';
        const size_t ep = eps.find(enote), hp = eps.find(hnote);
        EXPECT_EQ(ep != std::string::npos, c.enote);
        EXPECT_EQ(hp != std::string::npos, c.hnote);
        if (c.enote) {
            EXPECT_TRUE(ep > etitle && ep < htitle) << "inside the electric plot";
        }
        if (c.hnote) {
            EXPECT_GT(hp, htitle) << "inside the magnetic plot";
        }
        EXPECT_NE(eps.find("(dB pk) CENTER"), std::string::npos);
        if (c.enote || c.hnote) {
            const gscheck::Outcome gs = gscheck::check_eps(dir_ / "p.eps", dir_ / "p.png", 30);
            EXPECT_TRUE(gs.ok()) << gs.messages;
        }
    }
}

// The ordered colour scale, as the screen (the PNG of the main window, the
// legend's boxes) and the paper (the EPS page rendered by Ghostscript, the
// bar's cells) show it: each level lighter than the one above it by at least
// 5 units of CIE lightness L*, so that the scale reads in grey, and any two
// levels at least 12 units of CIE76 colour difference apart under the
// simulations of protanopia, deuteranopia and tritanopia of Machado,
// Oliveira and Fernandes (2009, severity 1) and without simulation. The
// standard scale fails both (its -1 and -15 dB levels come within 11 units
// under deuteranopia, and its lightness goes up and down), which shows the
// measure tells them apart.
namespace colourvision {

using Rgb = std::array<double, 3>;  // 0..1, sRGB

double linear(double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
// CIE L*a*b* (D65) of linear RGB.
Rgb lab(const Rgb& l) {
    const double X = 0.4124 * l[0] + 0.3576 * l[1] + 0.1805 * l[2];
    const double Y = 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    const double Z = 0.0193 * l[0] + 0.1192 * l[1] + 0.9505 * l[2];
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    const double fx = f(X / 0.95047), fy = f(Y), fz = f(Z / 1.08883);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}
using Matrix = std::array<Rgb, 3>;
const Matrix NONE = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const Matrix PROTANOPIA = {{{0.152286, 1.052583, -0.204868},
                            {0.114503, 0.786281, 0.099216},
                            {-0.003882, -0.048116, 1.051998}}};
const Matrix DEUTERANOPIA = {{{0.367322, 0.860646, -0.227968},
                              {0.280085, 0.672501, 0.047413},
                              {-0.011820, 0.042940, 0.968881}}};
const Matrix TRITANOPIA = {{{1.255528, -0.076749, -0.178779},
                            {-0.078411, 0.930809, 0.147602},
                            {0.004733, 0.691367, 0.303900}}};
// L*a*b* of an sRGB colour as seen through a simulation (in linear RGB).
Rgb seen(const Rgb& srgb, const Matrix& m) {
    const Rgb l = {linear(srgb[0]), linear(srgb[1]), linear(srgb[2])};
    Rgb o{};
    for (int i = 0; i < 3; ++i)
        o[i] = std::clamp(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2], 0.0, 1.0);
    return lab(o);
}
double distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}
// Level colours 1..10 (index 0 unused): the smallest lightness step from a
// level to the next weaker one (negative when it gets darker), and the
// smallest difference of two levels under each simulation.
struct Measure {
    double step = 1e9;
    double apart[4] = {1e9, 1e9, 1e9, 1e9};  // none, protanopia, deuteranopia, tritanopia
};
Measure measure(const std::array<Rgb, 11>& c) {
    Measure m;
    for (int k = 1; k < 10; ++k)
        m.step = std::min(m.step, seen(c[k + 1], NONE)[0] - seen(c[k], NONE)[0]);
    const Matrix* sims[4] = {&NONE, &PROTANOPIA, &DEUTERANOPIA, &TRITANOPIA};
    for (int s = 0; s < 4; ++s)
        for (int i = 1; i <= 10; ++i)
            for (int j = i + 1; j <= 10; ++j)
                m.apart[s] =
                    std::min(m.apart[s], distance(seen(c[i], *sims[s]), seen(c[j], *sims[s])));
    return m;
}

}  // namespace colourvision

TEST_F(Batch, OrderedPaletteFallsInLightnessAndStaysDistinctForEveryone) {
    using colourvision::Rgb;
    const auto pixel = [](const std::vector<uint8_t>& rgb, int w, int x, int y) {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        return Rgb{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
    };
    for (const char* palette : {"ordered", "standard"}) {
        SCOPED_TRACE(palette);
        const Result r =
            run(std::string("--geometry rectangular --plot contour --field e --palette ") +
                palette + " --png s.png --eps p.eps");
        ASSERT_EQ(r.status, 0) << r.err;
        // The screen: legend box k (level 11 - k) in the middle of its
        // coloured part, the legend at (290, 100)-(325, 295) of the client area.
        int w = 0, h = 0;
        std::vector<uint8_t> png;
        ASSERT_TRUE(pc::read_png((dir_ / "s.png").string(), w, h, png));
        std::array<Rgb, 11> screen{};
        for (int k = 1; k <= 10; ++k)
            screen[11 - k] = pixel(png, w, 16 + 290 + 26, 44 + 295 - (15 * k + 7));
        // The paper at 72 dpi: bar cell I (level I) at page units x 487,
        // y 245 - (I + 1.5) 15, 18 points from the left and 354 above the
        // bottom edge, one unit 0.9 point; the page cropped to its bounding
        // box (72 216 504 648).
        const gscheck::Outcome gs = gscheck::check_eps(dir_ / "p.eps", dir_ / "p.png", 72);
        ASSERT_TRUE(gs.ok()) << gs.messages;
        std::vector<uint8_t> page;
        ASSERT_TRUE(pc::read_png((dir_ / "p.png").string(), w, h, page));
        std::array<Rgb, 11> paper{};
        for (int I = 1; I <= 10; ++I) {
            const double x = 18 + 0.9 * 487 - 72, y = 648 - (354 + 0.9 * (245 - (I + 1.5) * 15));
            paper[I] = pixel(page, w, static_cast<int>(x), static_cast<int>(y));
        }
        for (const auto& [where, c] : {std::pair{"screen", screen}, std::pair{"paper", paper}}) {
            const colourvision::Measure m = colourvision::measure(c);
            const bool ordered = std::string(palette) == "ordered";
            SCOPED_TRACE(where);
            if (ordered) {
                EXPECT_GE(m.step, 5.0) << "each level lighter than the next stronger one";
                for (int s = 0; s < 4; ++s) EXPECT_GE(m.apart[s], 12.0) << "simulation " << s;
            } else {
                EXPECT_LT(m.step, 0.0) << "the standard scale's lightness goes up and down";
                EXPECT_LT(m.apart[2], 12.0) << "two standard levels close under deuteranopia";
            }
        }
    }
}
