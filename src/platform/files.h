// The stand-in for the DOS file system and devices.
//
// The program speaks of drives and backslash paths ("C:\WORK\EM", a drive
// root is three characters such as "C:\"). That string logic stays with its
// callers; here the drive form is mapped onto the host: one drive, C:, whose
// root is the host's "/" (or MODALIS_ROOT when set); backslashes become
// slashes. Names are matched case-insensitively where the host allows.
//
// Files are opened on numbers (1 read, 2 write, 5 PostScript). Device names
// COM1..COM4, LPT1..LPT3 and PRN map to host devices, configurable through the
// environment (MODALIS_COM1=/dev/ttyS0, MODALIS_LPT1=/dev/usb/lp0, ...); a
// serial name may carry line settings ("COM1:9600,N,8,1,...") that are applied
// through termios. Every failure raises RunError with a number of runerror.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// --- path mapping -----------------------------------------------------------
std::string dos_to_host(const std::string& dos_path);  // "C:\A\B.TXT" -> "/A/B.TXT"
std::string host_to_dos(const std::string& host_path); // "/a/b" -> "C:\a\b"

// Current directory in drive form ("C:\WORK\EM", root "C:\").
std::string current_dir();
// Changes directory (absolute, drive-qualified or relative). Raises
// PATH_NOT_FOUND when it does not exist.
void change_dir(const std::string& dos_path);
char current_drive();                // 'C'
void change_drive(char drive);       // only C exists; others raise DEVICE_UNAVAILABLE
bool file_exists(const std::string& dos_path);

// Directory search by pattern ("*.DAT", "A?.*") and attribute.
inline constexpr int ATTR_READONLY = 0x01, ATTR_HIDDEN = 0x02, ATTR_SYSTEM = 0x04,
                     ATTR_DIRECTORY = 0x10, ATTR_ARCHIVE = 0x20;
struct DirEntry {
    std::string name;  // as on the host (no path)
    int attr = 0;
    uint64_t size = 0;
};
// Entries of the current directory (or the directory part of `pattern`)
// matching the pattern. With ATTR_DIRECTORY in `attr`, directories are listed
// too; "." and ".." are never returned. Sorted by name.
std::vector<DirEntry> find_files(const std::string& pattern, int attr);

// --- numbered files -----------------------------------------------------------
enum class OpenMode { Input, Output, Append };
// Opens a file or a device on `number`. Raises FILE_NOT_FOUND, PATH_NOT_FOUND,
// PERMISSION_DENIED, DEVICE_UNAVAILABLE, FILE_ALREADY_OPEN, ...
void open_file(int number, const std::string& dos_name, OpenMode mode);
void close_file(int number);  // closing a closed number does nothing
void close_all();
bool is_open(int number);
// Writes text as is (callers add "\r\n" where they want line ends).
// Raises DISK_FULL or DEVICE_IO_ERROR.
void write_text(int number, const std::string& text);
// Reads one line (CR LF or LF ends it, neither is returned). Raises
// INPUT_PAST_END at end of file.
std::string read_line(int number);
bool at_eof(int number);

// Replaces a numbered file's sink by an in-memory string (tests).
void open_string_sink(int number);
std::string string_sink_text(int number);

}  // namespace pc
