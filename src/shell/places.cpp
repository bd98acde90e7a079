/*
 * Builds ordered lists of candidate folders for the preferences and font files, picks the first
 * that holds what is wanted, and words the messages for when none does. Folders are worked out as
 * host paths and turned into drive-form names through reachable, which gives "" for what the drive
 * cannot reach. CHOOSEFONTFOLDER leaves its result in the shared FONTPATH, which FONTMISSINGTEXT
 * reads later. PREFSTARGET works from the file dialog's FTITLE, DRIVE and NIO, and is hooked into
 * that dialog by INSTALLPREFSTARGET.
 */
#include "shell/places.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/runerror.h"
#include "dialogs/filedlg.h"
#include "files/files.h"
#include "records/loop.h"
#include "toolkit/tavik.h"

namespace fs = std::filesystem;

namespace {

const char* const PREFSNAME = "kvt.ini";
const char* const FONTNAMES[] = {"dub8", "dub8b", "dub10", "dub12b", "sym8", "math8"};

// The cast to unsigned char is needed because tolower is undefined for negative char values, which
// bytes above 127 can be.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// An unset variable and an empty one both come back as "", so callers test only for emptiness.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string currentfolderhost() {
    std::error_code ec;
    const fs::path p = fs::current_path(ec);
    return ec ? std::string(".") : p.string();
}

// The drive-form name of a host path, or "" when the drive cannot reach it
// (a path outside $MODALIS_ROOT).
std::string reachable(const std::string& host) {
    const std::string dos = pc::host_to_dos(host);
    try {
        // The name counts only if converting it back gives the same host path. The comparison is
        // textual, so the host side is normalised first; a leftover ".." would make equal paths
        // differ.
        return pc::dos_to_host(dos) == fs::path(host).lexically_normal().string() ? dos
                                                                                  : std::string();
    } catch (const RunError&) {
        return {};
    }
}

std::string dosfolder(const std::string& host) {
    const std::string d = reachable(host);
    if (d.empty()) return d;
    // Callers append a bare file name, so the result must end in exactly one backslash.
    return d.back() == '\\' ? d : d + "\\";
}

std::string joinlines(const std::vector<std::string>& places) {
    std::string out;
    for (const auto& p : places) out += "\n  " + p;
    return out;
}

}  // namespace

std::string PROGRAMFOLDERHOST() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string SHAREFOLDERHOST() {
    const std::string prog = PROGRAMFOLDERHOST();
    if (prog.empty()) return {};
    // The ".." is removed textually: a program in /opt/m/bin gives /opt/m/share/modalis. Whether
    // the folder exists is not checked here.
    return (fs::path(prog) / ".." / "share" / "modalis").lexically_normal().string();
}

std::string USERPREFSFOLDERHOST() {
    // A relative XDG_CONFIG_HOME is to be ignored (XDG base directories).
    const std::string xdg = env("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg[0] == '/') return (fs::path(xdg) / "modalis").string();
    const std::string home = env("HOME");
    if (!home.empty() && home[0] == '/') return (fs::path(home) / ".config" / "modalis").string();
    return {};
}

std::vector<std::string> PREFSPLACES() {
    // The current folder is always element 0, even when the other folders are unknown;
    // FINDSTARTPREFS relies on this.
    std::vector<std::string> out{(fs::path(currentfolderhost()) / PREFSNAME).string()};
    for (const std::string& folder : {USERPREFSFOLDERHOST(), SHAREFOLDERHOST()})
        if (!folder.empty()) out.push_back((fs::path(folder) / PREFSNAME).string());
    return out;
}

std::string FINDSTARTPREFS() {
    // The current folder's copy by its own name, as the program always read it.
    if (pc::file_exists(PREFSNAME)) return PREFSNAME;
    const std::vector<std::string> places = PREFSPLACES();
    // Starts at 1 because element 0, the current folder, has just been tried under its plain name.
    for (size_t i = 1; i < places.size(); ++i) {
        const std::string dos = reachable(places[i]);
        if (!dos.empty() && pc::file_exists(dos)) return dos;
    }
    return {};
}

std::string PREFSMISSINGTEXT() {
    return std::string("no preferences file \"") + PREFSNAME +
           "\" in any of these places:" + joinlines(PREFSPLACES());
}

std::vector<std::string> FONTPLACES() {
    std::vector<std::string> out{".\\"};
    // A folder outside the drive's reach is left out, since fonts are opened by drive-form name.
    for (const std::string& folder : {PROGRAMFOLDERHOST(), SHAREFOLDERHOST()})
        if (!folder.empty() && !dosfolder(folder).empty()) out.push_back(dosfolder(folder));
    return out;
}

std::string CHOOSEFONTFOLDER() {
    // One font file is enough to settle on a folder; the others are not checked for, so a folder
    // with a partial set still wins over later ones.
    for (const std::string& folder : FONTPLACES())
        for (const char* name : FONTNAMES)
            if (pc::file_exists(folder + name + ".FNT")) {
                FONTPATH = folder;
                return folder;
            }
    return {};
}

std::string FONTMISSINGTEXT(const std::string& font) {
    std::vector<std::string> places;
    for (const std::string& folder : FONTPLACES()) {
        std::string host;
        try {
            host = pc::dos_to_host(folder);
        } catch (const RunError&) {
            host = folder;
        }
        // The message shows the current folder's full path, as ".\" would tell the user nothing.
        if (folder == ".\\") host = currentfolderhost();
        places.push_back(host);
    }
    std::string folder;
    try {
        folder = FONTPATH == ".\\" ? currentfolderhost() : pc::dos_to_host(FONTPATH);
    } catch (const RunError&) {
        folder = FONTPATH;
    }
    return "font file \"" + font + ".FNT\" not found in the folder " + folder +
           " (the font folder is the first of these that holds font files:" + joinlines(places) +
           ")";
}

std::string PREFSTARGET(const std::string& path) {
    if (FTITLE != "Save preferences" && FTITLE != "Load preferences") return path;
    // Only the start folder's own preferences name is looked up elsewhere; a
    // name in any other folder is taken as chosen.
    if (DRIVE.empty() || lower(path) != lower(DRIVE + PREFSNAME)) return path;
    if (pc::file_exists(path)) return path;
    const std::string user = USERPREFSFOLDERHOST();
    if (NIO == 2) {
        const std::string dos =
            user.empty() ? std::string() : reachable((fs::path(user) / PREFSNAME).string());
        // Tested before the folder is created, so an unusable location leaves no empty folder
        // behind and the save stays with the chosen path.
        if (dos.empty()) return path;
        std::error_code ec;
        fs::create_directories(user, ec);
        if (ec)
            raise_error(rterr::PATH_NOT_FOUND,
                        "cannot create the folder " + user + ": " + ec.message());
        return dos;
    }
    if (NIO == 1) {
        const std::string found = FINDSTARTPREFS();
        // A plain "kvt.ini" means the current folder's copy, which needs no redirection.
        if (!found.empty() && found != PREFSNAME) return found;
    }
    return path;
}

void INSTALLPREFSTARGET() {
    FOPENTARGETHOOK = PREFSTARGET;
}
