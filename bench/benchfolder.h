// Folders of the benchmarks: the runtime folder beside the benchmark's own
// folder (build/<x>/runtime), and a temporary copy of its fonts and
// preferences, entered for the benchmark's lifetime.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace benchfolder {

inline std::filesystem::path runtime_folder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "runtime";
}

struct RuntimeCopy {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path path;
    RuntimeCopy() {
        namespace fs = std::filesystem;
        std::string t = (fs::temp_directory_path() / "modalis-bench-XXXXXX").string();
        if (!mkdtemp(t.data())) std::abort();
        path = t;
        for (const auto& e : fs::directory_iterator(runtime_folder()))
            if (e.path().extension() == ".FNT" || e.path().filename() == "kvt.ini")
                fs::copy_file(e.path(), path / e.path().filename());
        fs::current_path(path);
    }
    ~RuntimeCopy() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(path);
    }
    RuntimeCopy(const RuntimeCopy&) = delete;
    RuntimeCopy& operator=(const RuntimeCopy&) = delete;
};

}  // namespace benchfolder
