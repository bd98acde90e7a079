/*
 * Runs EPS text through Ghostscript and gathers what a test can judge: render_eps writes the text
 * to a temporary file, gscheck renders it, and Render::ok combines exit status, stack depth,
 * messages and PNG into one answer. The temporary folder is made on first use, shared by later
 * calls and removed when the tests end. The remaining helpers split output into lines and draw the
 * two-field page through the writer's global settings.
 */
#include "pstest_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gscheck.h"
#include "postscript/prpage.h"
#include "records/loop.h"

namespace pstest {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : text) {
        if (ch == '\n') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    // A final newline adds no empty entry, but blank lines count: "a\n\n" gives "a" and "".
    if (!cur.empty()) out.push_back(cur);
    return out;
}

bool Render::ok() const {
    // The existence test comes first because file_size throws for a missing file.
    return status == 0 && stack == 0 && messages.find("Error") == std::string::npos &&
           messages.find("error") == std::string::npos && std::filesystem::exists(png) &&
           std::filesystem::file_size(png) > 0;
}

bool have_ghostscript() {
    return std::system("gs --version >/dev/null 2>&1") == 0;
}

std::string temp_dir() {
    static std::string dir;
    if (dir.empty()) {
        std::string base = (std::filesystem::temp_directory_path() / "modalis_ps_XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs a writable, terminated copy.
        std::vector<char> buf(base.begin(), base.end());
        buf.push_back('\0');
        const char* made = mkdtemp(buf.data());
        dir = made ? made : std::filesystem::temp_directory_path().string();
    }
    return dir;
}

Render render_eps(const std::string& eps_text, const std::string& name) {
    Render r;
    const std::string eps = temp_dir() + "/" + name + ".eps";
    r.png = temp_dir() + "/" + name + ".png";
    {
        // The inner block closes the stream, so the text is flushed before gs opens it.
        std::ofstream f(eps, std::ios::binary);
        f << eps_text;
    }
    const gscheck::Outcome o = gscheck::check_eps(eps, r.png, 72);
    r.status = o.status;
    r.messages = o.messages;
    r.stack = o.stack;
    return r;
}

namespace {

// Removes the temporary folder after the last test; set
// MODALIS_KEEP_TEST_FILES to keep the EPS and PNG files for a look.
class TempCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        if (std::getenv("MODALIS_KEEP_TEST_FILES")) return;
        std::error_code ec;
        std::filesystem::remove_all(temp_dir(), ec);
    }
};
[[maybe_unused]] ::testing::Environment* const cleanup =
    ::testing::AddGlobalTestEnvironment(new TempCleanup);

}  // namespace

bool both_fields_page() {
    if (!PRBOTHOPEN()) return false;
    EFIELD = -1;
    HFIELD = 0;
    PRUPPERPLOT();
    HFIELD = -1;
    EFIELD = 0;
    PRLOWERPLOT();
    PRBOTHCLOSE();
    return true;
}

}  // namespace pstest
