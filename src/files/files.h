// The stand-in for the DOS file system and devices.
//
// The program speaks of drives and backslash paths ("C:\WORK\EM", a drive
// root is three characters such as "C:\"). That string logic stays with its
// callers; here the drive form is mapped onto the host: one drive, C:, whose
// root is the host's "/" (or MODALIS_ROOT when set); backslashes become
// slashes. Names are matched case-insensitively where the host allows.
//
// Files are opened on numbers 1..255 (the program uses 1 read, 2 write,
// 5 PostScript). Device names COM1..COM4, LPT1..LPT3 and PRN (= LPT1), with
// or without a trailing colon, map to host devices configurable through the
// environment (MODALIS_COM1 .. MODALIS_COM4, default /dev/ttyS0..3;
// MODALIS_LPT1 .. MODALIS_LPT3, default /dev/lp0..2). A serial name may carry
// line settings, "COMn:baud,parity,data,stop[,option...]", applied through
// termios: baud 50..115200; parity N, E, O, S, M; data 5..8; stop 1, 1.5
// (taken as 2) or 2; options RS (RTS held low), CSn (n > 0: RTS/CTS
// handshake, n ms write timeout), DSn, CDn, OPn, TBn, RBn, BIN, ASC, PE
// (parity checking), LF (a line feed after each lone carriage return).
// Fields left empty take 300, E, 7, 1. A bad setting raises BAD_FILE_NAME; a
// device that is not there raises DEVICE_UNAVAILABLE; a write that the
// device does not take within the timeout (10 s unless CSn/DSn give one)
// raises DEVICE_TIMEOUT. Every failure raises RunError with a number of
// runerror.h:
//   ENOENT -> FILE_NOT_FOUND (PATH_NOT_FOUND when the folder is missing),
//   ENOTDIR -> PATH_NOT_FOUND, EACCES/EPERM/EROFS -> PERMISSION_DENIED,
//   ENOSPC/EDQUOT/EFBIG -> DISK_FULL, EIO -> DEVICE_IO_ERROR,
//   EISDIR/EEXIST/EMFILE -> PATH_ACCESS_ERROR, ENAMETOOLONG -> BAD_FILE_NAME,
//   ENXIO/ENODEV/EBUSY -> DEVICE_UNAVAILABLE, EAGAIN/ETIMEDOUT -> DEVICE_TIMEOUT.
// A file may be open on two numbers only when both are for input
// (FILE_ALREADY_OPEN otherwise).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// --- path mapping -----------------------------------------------------------
std::string dos_to_host(const std::string& dos_path);   // "C:\A\B.TXT" -> "/A/B.TXT"
std::string host_to_dos(const std::string& host_path);  // "/a/b" -> "C:\a\b"
// The host folder that is the root of drive C: ("/", or MODALIS_ROOT).
std::string drive_root();
// Whether an absolute host path lies in the folder of drive C: (always true
// unless MODALIS_ROOT is set); host_to_dos gives it a name only then. Its
// dots are not resolved here: on the drive ".." stops at the root.
bool on_drive(const std::string& host_path);

// Current directory in drive form ("C:\WORK\EM", root "C:\").
std::string current_dir();
// Changes directory (absolute, drive-qualified or relative). Raises
// PATH_NOT_FOUND when it does not exist.
void change_dir(const std::string& dos_path);
char current_drive();           // 'C'
void change_drive(char drive);  // only C exists; others raise DEVICE_UNAVAILABLE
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
// A folder as a file chooser lists it, from one read: its directories
// (those find_files(dir + "*.*", ATTR_DIRECTORY) gives), then its ordinary
// files (no directory, hidden or system entries) whose names match `mask`,
// each group sorted as find_files sorts, together at most `limit` entries.
// `dir` is a folder in drive form ("C:\WORK\", "C:\", "" for the current
// one); `mask` is a name pattern only. The size and the read-only bit are
// left 0, which spares a stat and an access call per file. The last few
// listings are kept and given again while their folder stands unchanged
// (its identity and its modification and change times), when the folder
// holds no links and had not changed for a while before it was read.
std::vector<DirEntry> list_folder(const std::string& dir, const std::string& mask, size_t limit);

// DOS wildcard test used by find_files (case-insensitive; "*.*" matches all).
bool dos_match(const std::string& pattern, const std::string& name);
// The host path a drive-form path stands for, with the case-insensitive
// fallback applied ("DUB10.FNT" finds "dub10.FNT").
std::string host_path(const std::string& dos_path);
// Reads a whole file (binary). Returns false when it cannot be read, when it
// is not a regular file (it is opened without blocking, so a FIFO cannot
// hold the caller) or when it holds more than max_bytes.
bool read_whole_file(const std::string& dos_path, std::vector<uint8_t>& bytes,
                     size_t max_bytes = 1u << 24);
// The same for a host path, saying why a file was not read: `error` gets
// the errno of a failed open or read (ENOENT: nothing stands there), 0 when
// the file opened; `why` the system's words for that error, "not a regular
// file" or "larger than N bytes".
bool read_host_file(const std::string& host, std::vector<uint8_t>& bytes, size_t max_bytes,
                    int& error, std::string& why);

// --- numbered files -----------------------------------------------------------
enum class OpenMode { Input, Output, Append };
// Opens a file or a device on `number`. Raises BAD_FILE_NUMBER (number
// outside 1..255), FILE_ALREADY_OPEN, BAD_FILE_NAME, FILE_NOT_FOUND,
// PATH_NOT_FOUND, PERMISSION_DENIED, DEVICE_UNAVAILABLE, ...
//
// Output to a regular file goes to a temporary in the same folder, which
// close_file puts in the file's place once all was written and flushed: a
// failed save (a full disk, an error half-way) leaves the old file whole.
// A symbolic link is followed and the file it names replaced in its folder,
// keeping that file's mode (and owner where permitted); a device or FIFO is
// written directly. Append writes directly at the end of the file.
// A file opened for input never blocks in the opening and must be a regular
// file (a FIFO, socket or device node raises PATH_ACCESS_ERROR); the serial
// ports are read through their device names.
void open_file(int number, const std::string& dos_name, OpenMode mode);
// Closes a number; closing a closed number does nothing. For an output that
// replaces a file this is the moment the new file takes the old one's place:
// a failure then (DISK_FULL when the disk could not take the data, ...) is
// raised after the temporary was removed, with the old file untouched.
void close_file(int number);
// Closes a number without finishing its output: a replacement in progress
// is dropped and the old file stays as it was (what was appended to a file
// is written as far as it goes). Never throws.
void abandon_file(int number);
// Abandons every number (the error trap, resets). Never throws.
void close_all();
// While held, a finished replacement waits for commit_outputs (or
// discard_outputs), so that a run of several outputs replaces all of them
// or none.
void hold_outputs(bool on);
// Puts every held output in its place, in the order they were finished.
// Raises on the first failure; the outputs not yet placed are dropped.
void commit_outputs();
// Drops every held output; the files they were to replace stay as they were.
void discard_outputs();
bool is_open(int number);
// Writes text as is (callers add "\r\n" where they want line ends).
// Output to a regular file is gathered in memory and written in blocks of
// 64 KiB, the rest when the number is closed; a device, FIFO or socket gets
// each text at once. Raises DISK_FULL or DEVICE_IO_ERROR (for a file: here
// when a block is written, or in close_file for the last one; once a write
// failed, every later write and the close raise the same error and the file
// is not replaced); BAD_FILE_NUMBER when the number is not open for output.
void write_text(int number, const std::string& text);
// Reads one line (CR LF or LF ends it, neither is returned; a last line
// without an end is returned as it is). Raises INPUT_PAST_END at end of
// file; BAD_FILE_NUMBER when the number is not open for input;
// LINE_BUFFER_OVERFLOW for a line of more than MAXLINE characters, which is
// not read further.
inline constexpr size_t MAXLINE = 4096;
std::string read_line(int number);
// True when an input number has nothing left to read (always true for an
// output number). Raises BAD_FILE_NUMBER when the number is not open.
bool at_eof(int number);

// Replaces a numbered file's sink by an in-memory string (tests): the
// number is (re)opened for output into memory; the text stays readable
// through string_sink_text after the number is closed, until the next
// open_string_sink on it or reset_files().
void open_string_sink(int number);
std::string string_sink_text(int number);
// Opens `number` for input from an in-memory text (tests).
void open_string_source(int number, const std::string& text);
// Closes every number and forgets the string sinks (tests call it first).
void reset_files();

}  // namespace pc
