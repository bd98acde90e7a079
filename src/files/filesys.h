// Helpers shared by the path mapping and the numbered files. Internal to
// the file side and to the screen side that stands on it (screenshots are
// written as every output is; the browser backend keeps the drive).
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/record.h"

namespace pc::detail {

// Host folder that stands for C:\ ("/" or $MODALIS_ROOT without a trailing slash).
std::string host_root();
// The host path itself when it exists, else the same path with every
// component that does not exist replaced by a case-insensitive match.
std::string resolve_host(const std::string& host);
// Run-time error number for a failed host call; `not_found` is used for ENOENT.
int error_from_errno(int err, int not_found);
// How a loop of symbolic links is told (the host's words for ELOOP).
inline constexpr const char* LOOPTEXT = "too many levels of symbolic links";
// The detail of that error: `name`, and for an error the number alone does
// not tell (a loop of symbolic links) the host's words for it.
std::string errno_detail(int err, const std::string& name);

// An output being written: either directly to what stands at the path (a
// device or FIFO; `temp` empty) or to a temporary that replaces `target`
// when finished. `dev`/`ino` identify what stood at the path (0 for a new
// name), so that one file is never written on two numbers.
struct OutputFile {
    int fd = -1;
    std::string target, temp;
    std::string folder;  // of target, made when opened: placing allocates nothing
    dev_t dev = 0;
    ino_t ino = 0;
};
// Opens host path `host` for output as saving.cpp describes; raises
// RunError naming `name` (the user's spelling) on failure.
OutputFile open_output(const std::string& host, const std::string& name);
// Writes all of `data` (a device that takes nothing for 10 s times out).
void write_output(OutputFile& f, const uint8_t* data, size_t n, const std::string& name);
// Flushes to the disk and closes; on failure the temporary is removed and
// the error raised.
void finish_output(OutputFile& f, const std::string& name);
// Renames the finished temporary over its target; raises on failure (the
// temporary is then removed and the old file untouched).
void place_output(OutputFile& f, const std::string& name);
// Closes and removes the temporary, leaving the old file as it was.
void drop_output(OutputFile& f) noexcept;
// finish_output, then place_output, or keeps the output for
// commit_outputs while outputs are held.
void end_output(OutputFile& f, const std::string& name);

// A temporary is named ".NAME.new-XXXXXX~HOST~BOOT~SPACE~PID~START" in the
// folder of the file NAME it is to replace: XXXXXX is chosen when it is
// made, HOST is the host name (letters, digits, '.', '-', '_' as they are,
// other bytes as %XX; a longer name than 64 such characters as "%%" and a
// hash), BOOT the boot id's 32 hex digits, SPACE the process-number space
// (the inode of /proc/self/ns/pid: containers on one host share its boot),
// PID the process number and START the process's start time in clock ticks
// after the boot (field 22 of /proc/PID/stat); a field that cannot be read
// is "0". This returns the part from the first '~' on, for this process.
std::string temp_owner_mark();
// Removes the temporaries in host folder `folder` whose owner has gone: made
// on this host, in an earlier boot or, in this one and in this process-number
// space, by a process that is no longer there (or whose number now belongs to
// a process started at another time). A temporary of a running program, of
// another host or container, of unknown boot or in no form of the above is
// left alone. Called by every output that makes a
// temporary, before it makes its own; never fails.
void remove_orphaned_temps(const std::string& folder) noexcept;
// How a finished output is flushed to the disk before it is renamed into
// place (fsync); tests make it fail.
inline int (*SYNC_TO_DISK)(int fd) = ::fsync;

// How long a folder must have stood unchanged before a read of it for the
// file chooser's listing of it to be kept (list_folder): longer than the
// tick of any file system's folder times that it trusts. Tests shorten it.
// FOLDER_READS: folders list_folder has read, as opposed to answered from a
// kept listing.
#define FOLDERS_RECORD(FIELD, ARRAY)                           \
    FIELD(long long, FOLDER_SETTLE_NS, 2'000'000'000) /* ns */ \
    FIELD(unsigned long, FOLDER_READS, 0)

FOLDERS_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

inline void RESETFOLDERS() {
    FOLDERS_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(FOLDERS_RECORD, RESETFOLDERS);
// Whether list_folder keeps listings of the host folder `host` at all: its
// file system is a local one whose folder times it trusts (none in the
// browser build). Elsewhere (a container's overlay, a network share) every
// listing is read afresh.
bool keeps_listings_of(const std::string& host);

// Called with the host path of a file once it stands complete in its place;
// null when nobody asks (the browser build offers such files for download
// and keeps them across reloads).
inline void (*FILE_WRITTEN)(const std::string& host_path) = nullptr;

}  // namespace pc::detail
