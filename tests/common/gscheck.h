// Ghostscript checks of the program's EPS output, shared by the tests that
// print. A document passes when it renders inside Ghostscript's EPS frame
// without an error and, run once more as a plain PostScript program
// (-dNOEPS, so that no EPS wrapper saves and restores around it), leaves
// nothing on the operand stack: the wrapper would hide what a page leaves
// behind, and a printer fed the document directly would not.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace gscheck {

inline bool have_gs() {
    return std::system("gs --version > /dev/null 2>&1") == 0;
}

struct Outcome {
    int status = -1;        // exit status of the rendering run
    std::string messages;   // what both runs printed
    int stack = -1;         // operand stack depth after the plain run; -1 when not reported
    bool rendered = false;  // the PNG exists and is not empty
    bool ok() const {
        return status == 0 && rendered && stack == 0 &&
               messages.find("Error") == std::string::npos &&
               messages.find("error") == std::string::npos;
    }
};

inline std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Renders `eps` to `png` at `dpi` and runs it with -dNOEPS; the logs are kept
// beside the PNG.
inline Outcome check_eps(const std::filesystem::path& eps, const std::filesystem::path& png,
                         int dpi = 72) {
    Outcome o;
    const std::string log = png.string() + ".log", stacklog = png.string() + ".stack";
    std::error_code ec;
    std::filesystem::remove(png, ec);
    const std::string render = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r" +
                               std::to_string(dpi) + " -sOutputFile='" + png.string() + "' '" +
                               eps.string() + "' > '" + log + "' 2>&1";
    const int rc = std::system(render.c_str());
    o.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    o.rendered = std::filesystem::exists(png, ec) && std::filesystem::file_size(png, ec) > 0;
    const std::string plain = "gs -q -dSAFER -dBATCH -dNOPAUSE -dNOEPS -sDEVICE=nullpage '" +
                              eps.string() + "' -c \"count (operand stack: ) print = flush\" > '" +
                              stacklog + "' 2>&1";
    (void)std::system(plain.c_str());
    const std::string stack = read_text(stacklog);
    const size_t at = stack.rfind("operand stack: ");
    if (at != std::string::npos) o.stack = std::atoi(stack.c_str() + at + 15);
    o.messages = read_text(log) + stack;
    return o;
}

}  // namespace gscheck
