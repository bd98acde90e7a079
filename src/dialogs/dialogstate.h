// Directory and file-command state shared by the command loop and the file
// dialog. The command loop sets the direction and the title before it calls
// FILEMGR; the dialog keeps its directory here so that the next dialog opens
// where the last one ended.
//
// Paths are in drive form: "C:\WORK\EM", a drive root is three characters
// ("C:\").
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Direction of the pending file command: 1 read (file 1), 2 write (file 2),
// 3 PostScript output (file 5); 0 while none is pending. Default 0.
inline uint8_t NIO = 0;
// Result of the file dialog: non-zero when a file was chosen and opened. Default 0.
inline uint8_t FSELECTED = 0;
// Title of the file dialog window, set by the caller. Default "".
inline std::string FTITLE;
// Directory the file dialog shows, drive form; survives between dialogs. Default "".
inline std::string CDIR;
// Start directory as a prefix for file names: the start directory text with
// "\" appended unless it is a drive root. Default "".
inline std::string DRIVE;
// Start drive letter (one character) and start directory without its drive
// prefix; the working location always returns there. Default "" and "".
inline std::string TD;
inline std::string TP;
// Full drive-form path of the file chosen in the dialog. Default "".
inline std::string FSEL;

// Size of the dialog's entry list; the counts are 8-bit, so a listing stops
// at 255 names.
inline constexpr int NAMES_SIZE = 256;
// Entry list of the dialog, directories first (indices 0..NDIRS-1), then the
// files. Not cleared between listings. Each entry default "".
inline std::array<std::string, NAMES_SIZE> NAMES;
// Number of entries in NAMES, 0..255. Default 0.
inline uint8_t NFILES = 0;
// Number of directory entries ("..", then the subdirectories), 0..NFILES. Default 0.
inline uint8_t NDIRS = 0;

// Restores every value above to its default (tests call it first).
inline void reset_dialogstate() {
    NIO = 0;
    FSELECTED = 0;
    FTITLE.clear();
    CDIR.clear();
    DRIVE.clear();
    TD.clear();
    TP.clear();
    FSEL.clear();
    for (auto& n : NAMES) n.clear();
    NFILES = 0;
    NDIRS = 0;
}
