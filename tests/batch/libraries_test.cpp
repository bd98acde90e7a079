// Which shared libraries the real program loads: the batch and headless
// forms never load the video library (nor the X, Wayland and sound
// libraries behind it); the window form opens it, and says so plainly and
// ends with a failure status when it cannot.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string out;  // standard output and standard error together
};

class Libraries : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("modalis_libs_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The program in its runtime folder (fonts, kvt.ini) with `env` before it.
    Outcome run(const std::string& env, const std::string& args) {
        const std::string cmd = "cd '" MODALIS_RUNTIME_DIR "' && env " + env + " ./modalis " +
                                args + " >'" + (dir_ / "out.txt").string() + "' 2>&1 </dev/null";
        Outcome r;
        const int rc = std::system(cmd.c_str());
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        std::ifstream in(dir_ / "out.txt", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        r.out = ss.str();
        return r;
    }
    fs::path dir_;
};

TEST_F(Libraries, BatchAndHeadlessRunsLoadNoVideoLibrary) {
    std::ofstream(dir_ / "quit.txt") << "key Esc\n";
    const std::string d = dir_.string();
    struct Case {
        const char* name;
        std::string args;
        int status;
    } const cases[] = {
        {"report", "--batch --report", 0},
        {"page and picture",
         "--batch --geometry circular --divisions 20 --plot both --eps '" + d + "/p.eps' --png '" +
             d + "/p.png'",
         0},
        {"headless script", "--headless --script '" + d + "/quit.txt'", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dynamic loader names every library it loads, opened ones too.
        const Outcome r = run("LD_DEBUG=libs DISPLAY=:0 SDL_VIDEODRIVER=dummy", c.args);
        EXPECT_EQ(r.status, c.status)
            << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
        EXPECT_NE(r.out.find("calling init:"), std::string::npos) << "no loader trace";
        EXPECT_EQ(r.out.find("libSDL2"), std::string::npos);
        EXPECT_EQ(r.out.find("libX11"), std::string::npos);
    }
}

TEST_F(Libraries, WindowWithoutAUsableVideoLibraryEndsWithTheReason) {
    // A file of the library's name that is no library comes first in the search.
    std::ofstream(dir_ / "libSDL2-2.0.so.0") << "not a library\n";
    const Outcome r =
        run("LD_LIBRARY_PATH='" + dir_.string() + "' DISPLAY=:0 ASAN_OPTIONS=detect_leaks=0", "");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("This demo REQUIRES a VGA adaptor"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the video library libSDL2-2.0.so.0 cannot be loaded"), std::string::npos)
        << r.out;
}

}  // namespace
