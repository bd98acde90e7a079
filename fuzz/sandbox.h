// The folder every harness runs in: a fresh temporary folder that is the
// current directory and the root of the program's drive C:, with the
// printer and serial ports pointing at files inside it, so that no input can
// make the program read or write anything outside.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/files.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "shell/kvt.h"

namespace fuzzsandbox {

namespace fs = std::filesystem;

[[noreturn]] inline void fault(const std::string& what) {
    std::fprintf(stderr, "FAULT: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline fs::path& folder() {
    static fs::path p;
    return p;
}

// Makes the folder and points the environment at it; once per process.
inline void enter() {
    std::string tmpl = (fs::temp_directory_path() / "modalis-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    folder() = tmpl;
    fs::current_path(folder());
    setenv("MODALIS_ROOT", tmpl.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder() / "config").c_str(), 1);
    setenv("HOME", tmpl.c_str(), 1);
    for (int i = 1; i <= 3; ++i)
        setenv(("MODALIS_LPT" + std::to_string(i)).c_str(), (folder() / "lpt").c_str(), 1);
    for (int i = 1; i <= 4; ++i)
        setenv(("MODALIS_COM" + std::to_string(i)).c_str(), (folder() / "com").c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

// Empties the folder except for the font files and the files named in
// `keep`, and returns to it.
inline void tidy(std::initializer_list<const char*> keep = {}) {
    std::error_code ec;
    fs::current_path(folder(), ec);
    for (const auto& e : fs::directory_iterator(folder(), ec)) {
        bool kept = e.path().extension() == ".FNT";
        for (const char* k : keep)
            if (e.path().filename() == k) kept = true;
        if (!kept) fs::remove_all(e.path(), ec);
    }
}

inline void spit(const fs::path& p, const uint8_t* data, size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Copies the font files of the runtime folder (made at build time) into the
// sandbox; false when there are none.
inline bool copy_fonts() {
    bool any = false;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(MODALIS_RUNTIME_DIR, ec)) {
        if (e.path().extension() == ".FNT") {
            std::error_code copied;
            fs::copy_file(e.path(), folder() / e.path().filename(),
                          fs::copy_options::overwrite_existing, copied);
            if (copied) fault("cannot copy " + e.path().string() + ": " + copied.message());
            any = true;
        }
    }
    return any;
}

// The delivered "kvt.ini", written into the sandbox afresh (a run may have
// saved over it).
inline void put_delivered_prefs() {
    static const std::string text = [] {
        std::ifstream in(MODALIS_SOURCE_DIR "/data/kvt.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    spit(folder() / "kvt.ini", reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The whole program over the queued script until it quits or the script is
// used up; then back to text mode with every file closed.
inline void run_program() {
    try {
        RUNMODALIS();
    } catch (const pc::ScriptEnded&) {
    }
    if (pc::in_graphics_mode()) pc::text_mode();
    pc::close_all();
}

}  // namespace fuzzsandbox
