// Helpers of the shell tests: a temporary folder that becomes the current
// directory, file reading, and the runtime folder's font files.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace shelltest {

namespace fs = std::filesystem;

// A fresh folder under the system temporary folder, entered on construction
// and removed (after returning to the previous folder) on destruction.
class TempDir {
public:
    TempDir() {
        previous_ = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "modalis-shell-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
        fs::current_path(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::current_path(previous_, ec);
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path previous_;
    fs::path path_;
};

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void spit(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Copies the font files and the delivered preferences of the runtime folder
// into `to`. Returns false when the runtime folder has no fonts yet.
inline bool copy_runtime(const fs::path& to, bool with_prefs = true) {
    const fs::path rt = MODALIS_RUNTIME_DIR;
    bool fonts = false;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(rt, ec)) {
        const std::string ext = e.path().extension().string();
        if (ext == ".FNT") {
            fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
            fonts = true;
        }
    }
    if (with_prefs)
        fs::copy_file(fs::path(MODALIS_SOURCE_DIR) / "data" / "kvt.ini", to / "kvt.ini",
                      fs::copy_options::overwrite_existing);
    // The help screens' text, as the runtime folder holds it beside the fonts.
    fs::copy_file(fs::path(MODALIS_SOURCE_DIR) / "data" / "modalis.hlp", to / "modalis.hlp",
                  fs::copy_options::overwrite_existing);
    return fonts;
}

}  // namespace shelltest
