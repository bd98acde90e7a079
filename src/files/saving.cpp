// Outputs that cannot cost the old file.
//
// A regular file (or a name where nothing stands yet) is written under a
// temporary name in the folder of the file it replaces; finishing flushes it
// to the disk and renames it over the old one, so the old file stays whole
// until every byte of the new one is stored. A symbolic link is followed to
// the file it names, and that file is replaced in its own folder. A device,
// FIFO or socket is written directly: renaming over it would put a plain
// file in its place. A replaced file keeps its permission bits, and its
// owner and group where the process may set them.
//
// A temporary's name tells who made it (temp_owner_mark in filesys.h), so
// that the debris of a run that was killed outright is recognised and
// removed by the next output into the same folder.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/runerror.h"
#include "files/files.h"
#include "files/filesys.h"

namespace pc {
namespace detail {
namespace {

std::string folder_of(const std::string& p) {
    const size_t slash = p.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

std::string base_of(const std::string& p) {
    const size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// The number of this process's descriptor that `p` names through its fd
// folder ("/proc/self/fd/1", "/dev/fd/1", reached from "/dev/stdout"), or -1.
// Such a link's text is no path ("pipe:[4711]"), and even where it names a
// file, that file was opened by the shell as the user asked (">>" appends).
int own_descriptor(const std::string& p) {
    const size_t slash = p.find_last_of('/');
    const std::string digits = p.substr(slash + 1);
    if (slash == std::string::npos || digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    char real[PATH_MAX];
    if (!::realpath(folder_of(p).c_str(), real)) return -1;
    if (std::string(real) != "/proc/" + std::to_string(::getpid()) + "/fd") return -1;
    return std::stoi(digits);
}

// Follows symbolic links from `p` to the path that finally stands for it;
// `st` describes what is there, `exists` is false when nothing is (a new
// file, or a link to a name not yet made). `fd` is set to the descriptor
// when a link names one of this process's own (own_descriptor).
std::string follow_links(const std::string& p, const std::string& name, struct stat& st,
                         bool& exists, int& fd) {
    std::string cur = p;
    fd = -1;
    for (int hops = 0; hops < 40; ++hops) {
        if (::lstat(cur.c_str(), &st) != 0) {
            const int err = errno;
            if (err != ENOENT)
                raise_error(error_from_errno(err, rterr::PATH_NOT_FOUND), errno_detail(err, name));
            struct stat ds;
            const std::string dir = folder_of(cur);
            if (::stat(dir.c_str(), &ds) != 0 || !S_ISDIR(ds.st_mode))
                raise_error(rterr::PATH_NOT_FOUND, name);
            exists = false;
            return cur;
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            return cur;
        }
        if ((fd = own_descriptor(cur)) >= 0) {
            exists = true;
            return cur;
        }
        std::string link(PATH_MAX + 1, '\0');
        const ssize_t n = ::readlink(cur.c_str(), link.data(), link.size() - 1);
        if (n < 0) raise_error(error_from_errno(errno, rterr::PATH_NOT_FOUND), name);
        link.resize(static_cast<size_t>(n));
        cur = (!link.empty() && link[0] == '/') ? link : folder_of(cur) + "/" + link;
    }
    raise_error(rterr::BAD_FILE_NAME, name + ": " + LOOPTEXT);
}

mode_t current_umask() {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

// At most `max` bytes of a small file (of /proc), "" when it cannot be read.
std::string read_small(const std::string& path, size_t max) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text(max, '\0');
    size_t got = 0;
    while (got < max) {
        const ssize_t n = ::read(fd, text.data() + got, max - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    return text;
}

bool all_digits(const std::string& s, size_t max) {
    return !s.empty() && s.size() <= max && s.find_first_not_of("0123456789") == std::string::npos;
}

// The start time of process `pid` (clock ticks since the boot, field 22 of
// /proc/PID/stat) as digits, "" when it cannot be read. The command name
// in parentheses before it may hold blanks and parentheses of its own.
std::string start_time_of(const std::string& pid) {
    const std::string stat = read_small("/proc/" + pid + "/stat", 4096);
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return {};
    size_t at = close + 1;
    for (int field = 3; field <= 22; ++field) {
        while (at < stat.size() && stat[at] == ' ') ++at;
        const size_t end = std::min(stat.find(' ', at), stat.size());
        if (field == 22) {
            const std::string v = stat.substr(at, end - at);
            return all_digits(v, 20) ? v : std::string();
        }
        at = end;
    }
    return {};
}

// The host name as it may stand in a file name: letters, digits, '.', '-'
// and '_' as they are, every other byte as %XX; one longer than 64 such
// characters (only a strange name is) as "%%" and a hash of it.
std::string host_mark() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "%%unknown";
    std::string out;
    static const char HEX[] = "0123456789ABCDEF";
    for (const char* c = name; *c; ++c) {
        const unsigned char b = static_cast<unsigned char>(*c);
        if (std::isalnum(b) || b == '.' || b == '-' || b == '_') {
            out += static_cast<char>(b);
        } else {
            out += '%';
            out += HEX[b >> 4];
            out += HEX[b & 15];
        }
    }
    if (out.size() <= 64) return out;
    uint64_t h = 1469598103934665603ull;
    for (const char* c = name; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    out = "%%";
    for (int s = 60; s >= 0; s -= 4) out += HEX[(h >> s) & 15];
    return out;
}

// The boot id (/proc/sys/kernel/random/boot_id) as 32 hex digits, "0" when
// it cannot be read.
std::string boot_mark() {
    std::string hex;
    for (const char c : read_small("/proc/sys/kernel/random/boot_id", 64))
        if (std::isxdigit(static_cast<unsigned char>(c))) hex += c;
    return hex.size() == 32 ? hex : std::string("0");
}

// The process-number space this process lives in (the inode of
// /proc/self/ns/pid) as digits, "0" when it cannot be read. Programs in two
// containers on one host share its boot, but not their process numbers.
std::string pid_space_mark() {
    char link[64] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
    if (n <= 0) return "0";
    std::string digits;
    for (const char* c = link; *c; ++c)
        if (*c >= '0' && *c <= '9') digits += *c;
    return all_digits(digits, 20) ? digits : std::string("0");
}

// The fields of a temporary's name after ".NAME.new-XXXXXX".
struct Owner {
    std::string host, boot, space, pid, start;
};

bool parse_mark(const std::string& name, Owner& o) {
    if (name.size() < 2 || name[0] != '.') return false;
    std::string f[6];
    size_t end = name.size();
    for (int k = 5; k >= 1; --k) {
        const size_t tilde = name.rfind('~', end - 1);
        if (tilde == std::string::npos || tilde == 0) return false;
        f[k] = name.substr(tilde + 1, end - tilde - 1);
        end = tilde;
    }
    f[0] = name.substr(0, end);
    // ".NAME.new-" and the six characters mkostemps chose.
    if (f[0].size() < 13 || f[0].compare(f[0].size() - 11, 5, ".new-") != 0) return false;
    o = {f[1], f[2], f[3], f[4], f[5]};
    return !o.host.empty() && !o.boot.empty() && all_digits(o.space, 20) && all_digits(o.pid, 10) &&
           all_digits(o.start, 20);
}

// Whether the process that made a temporary of owner `o` has surely gone:
// it ran on this host (a shared folder's other hosts are never judged) and
// either in an earlier boot, or, in this boot and this process-number space,
// its process is no longer there or the process of that number now is
// another one, started at another time.
bool owner_gone(const Owner& o, const Owner& self) {
    if (o.host != self.host || self.boot == "0" || o.boot == "0") return false;
    if (o.boot != self.boot) return true;
    // Another container's numbers are not ours to look up.
    if (o.space != self.space || self.space == "0") return false;
    const long pid = std::strtol(o.pid.c_str(), nullptr, 10);
    if (pid <= 0 || pid > INT_MAX) return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
    // Alive, or not ours to signal: judged by its start time when it can be read.
    const std::string start = start_time_of(o.pid);
    return !start.empty() && o.start != "0" && start != o.start;
}

}  // namespace

std::string temp_owner_mark() {
    // Made again in a child after a fork: the number and start time are its own.
    static pid_t made_for = 0;
    static std::string mark;
    if (made_for != ::getpid() || mark.empty()) {
        const std::string pid = std::to_string(::getpid());
        std::string start = start_time_of(pid);
        if (start.empty()) start = "0";
        mark = "~" + host_mark() + "~" + boot_mark() + "~" + pid_space_mark() + "~" + pid + "~" +
               start;
        made_for = ::getpid();
    }
    return mark;
}

namespace {

void remove_orphans_of(const std::string& folder) {
    Owner self;
    if (!parse_mark(".x.new-XXXXXX" + temp_owner_mark(), self)) return;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string name = e->d_name;
        Owner o;
        if (name.find(".new-") == std::string::npos || !parse_mark(name, o) || !owner_gone(o, self))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir.get()), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
            (void)::unlinkat(::dirfd(dir.get()), e->d_name, 0);
    }
}

}  // namespace

void remove_orphaned_temps(const std::string& folder) noexcept {
    try {
        remove_orphans_of(folder);
    } catch (...) {
        // Housekeeping only: what cannot be looked at now is looked at next time.
    }
}

namespace {

// The temporaries standing while this process runs. A signal that ends the
// process (Ctrl+C, a kill, a closed terminal) removes them first, so that an
// interrupted run leaves its old files as they were and no hidden half-made
// ones beside them. The handler only reads the slots; a slot is filled with
// a string of its own before it is published and emptied before the string
// is freed, with the signals held off meanwhile.
constexpr size_t TEMP_SLOTS = 64;
std::atomic<char*> g_temps[TEMP_SLOTS];
constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// Set by the handler before it reads the slots: from then on an emptied
// slot's string is left to the ending process, since the handler may be
// reading it on another thread (one that does not hold the signals off).
std::atomic<bool> g_ending{false};

extern "C" void remove_temps_and_end(int sig) {
    g_ending.store(true);
    for (auto& slot : g_temps)
        if (const char* p = slot.load()) ::unlink(p);
    // The handler was reset on entry: the same signal, raised again, ends the
    // process with the status its sender expects once this handler returns.
    ::raise(sig);
}

// Installed with the first temporary, for the signals nobody else handles
// (a window system's library may have taken SIGINT to ask the program to
// quit, which then closes its files itself).
void watch_ending_signals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int sig : ENDING_SIGNALS) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction sa {};
        sa.sa_handler = remove_temps_and_end;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;
        ::sigaction(sig, &sa, nullptr);
    }
}

// Holds the ending signals off in this thread for one scope.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : ENDING_SIGNALS) sigaddset(&set, sig);
        ::pthread_sigmask(SIG_BLOCK, &set, &old_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t old_;
};

// Called with the signals held off, right after the temporary was made.
void note_temp(const std::string& path) {
    watch_ending_signals();
    for (auto& slot : g_temps) {
        if (slot.load() == nullptr) {
            slot.store(::strdup(path.c_str()));
            return;
        }
    }
    // More outputs than slots at once: this one is simply not removed by a signal.
}

void forget_temp(const std::string& path) {
    const SignalsHeld held;
    for (auto& slot : g_temps) {
        char* p = slot.load();
        if (p && path == p) {
            slot.store(nullptr);
            if (!g_ending.load()) std::free(p);
            return;
        }
    }
}

struct Held {
    OutputFile file;
    std::string name;
};
bool g_holding = false;
std::vector<Held> g_held;

}  // namespace

OutputFile open_output(const std::string& host, const std::string& name) {
    // Absolute, so that the replacement lands where the file was opened even
    // when the current folder changes before it is finished.
    std::string path = host;
    if (path.empty() || path[0] != '/') {
        std::string cwd(PATH_MAX + 1, '\0');
        if (!::getcwd(cwd.data(), cwd.size()))
            raise_error(error_from_errno(errno, rterr::PATH_NOT_FOUND), name);
        cwd.resize(std::strlen(cwd.c_str()));
        path = (cwd == "/" ? "" : cwd) + "/" + path;
    }
    struct stat st {};
    bool exists = false;
    int own = -1;
    const std::string target = follow_links(path, name, st, exists, own);
    OutputFile f;
    if (own >= 0) {
        // Written down the descriptor itself, where it stands and with its
        // flags (append, non-blocking), as the program's own output would be.
        const int fl = ::fcntl(own, F_GETFL);
        if (fl < 0) raise_error(error_from_errno(errno, rterr::FILE_NOT_FOUND), name);
        if ((fl & O_ACCMODE) == O_RDONLY)
            raise_error(rterr::PERMISSION_DENIED, name + " is open for reading");
        f.fd = ::fcntl(own, F_DUPFD_CLOEXEC, 0);
        if (f.fd < 0) raise_error(error_from_errno(errno, rterr::PATH_ACCESS_ERROR), name);
        if (::fstat(f.fd, &st) != 0 || S_ISDIR(st.st_mode)) {
            ::close(f.fd);
            raise_error(rterr::PATH_ACCESS_ERROR, name);
        }
        f.dev = st.st_dev;
        f.ino = st.st_ino;
        return f;
    }
    if (exists && S_ISDIR(st.st_mode))
        raise_error(rterr::PATH_ACCESS_ERROR, name + " is a directory");
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or FIFO takes the data itself. Without a reader a FIFO
        // refuses at once (device unavailable) instead of blocking.
        f.fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (f.fd < 0) raise_error(error_from_errno(errno, rterr::FILE_NOT_FOUND), name);
        f.dev = st.st_dev;
        f.ino = st.st_ino;
        return f;
    }
    // A file the user may not write is refused as opening it would be,
    // though its folder would let a new one take its place.
    if (exists && ::access(target.c_str(), W_OK) != 0)
        raise_error(error_from_errno(errno, rterr::PERMISSION_DENIED), name);
    std::string base = base_of(target);
    if (base.size() > 100) base.resize(100);  // room for the marks within a name's length limit
    const std::string folder = folder_of(target);
    remove_orphaned_temps(folder);
    const std::string mark = temp_owner_mark();
    std::string temp = folder + "/." + base + ".new-XXXXXX" + mark;
    f.target = target;
    f.folder = folder;
    f.temp.reserve(temp.size());
    {
        // Made and noted with the signals held off, so that none can come
        // between.
        const SignalsHeld held;
        f.fd = ::mkostemps(temp.data(), static_cast<int>(mark.size()), O_CLOEXEC);
        if (f.fd >= 0) note_temp(temp);
    }
    if (f.fd < 0) raise_error(error_from_errno(errno, rterr::PATH_NOT_FOUND), name);
    f.temp.assign(temp);  // in the room reserved: nothing can fail between
    if (exists) {
        f.dev = st.st_dev;
        f.ino = st.st_ino;
        // Owner first: changing it clears the set-id bits that the mode restores.
        // Failing both, the new file is the writer's, which is no reason to stop.
        if (::fchown(f.fd, st.st_uid, st.st_gid) != 0 &&
            ::fchown(f.fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
        }
        (void)::fchmod(f.fd, st.st_mode & 07777);
    } else {
        (void)::fchmod(f.fd, 0666 & ~current_umask());
    }
    return f;
}

void write_output(OutputFile& f, const uint8_t* data, size_t n, const std::string& name) {
    while (n > 0) {
        const ssize_t k = ::write(f.fd, data, n);
        if (k > 0) {
            data += k;
            n -= static_cast<size_t>(k);
            continue;
        }
        if (k < 0 && errno == EINTR) continue;
        if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{f.fd, POLLOUT, 0};
            if (::poll(&p, 1, 10000) == 0) raise_error(rterr::DEVICE_TIMEOUT, name);
            continue;
        }
        raise_error(
            k == 0 ? rterr::DEVICE_IO_ERROR : error_from_errno(errno, rterr::DEVICE_IO_ERROR),
            name);
    }
}

void finish_output(OutputFile& f, const std::string& name) {
    if (f.fd < 0) return;
    const int fd = f.fd;
    f.fd = -1;
    // What the disk could not take shows here at the latest (a full disk
    // with delayed allocation, a network file system).
    int err = 0;
    if (SYNC_TO_DISK(fd) != 0 && errno != EINVAL && errno != EROFS) err = errno;
    if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
    if (err != 0) {
        drop_output(f);
        raise_error(error_from_errno(err, rterr::DEVICE_IO_ERROR), name);
    }
}

void place_output(OutputFile& f, const std::string& name) {
    if (f.temp.empty()) return;
    // Nothing here allocates, so a run's held outputs are placed all
    // together unless a rename itself fails.
    if (::rename(f.temp.c_str(), f.target.c_str()) != 0) {
        const int err = errno;
        drop_output(f);
        raise_error(error_from_errno(err, rterr::PATH_ACCESS_ERROR), name);
    }
    forget_temp(f.temp);
    f.temp.clear();
    // The rename itself is made durable with the folder.
    const int dfd = ::open(f.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    if (FILE_WRITTEN) FILE_WRITTEN(f.target);
}

void drop_output(OutputFile& f) noexcept {
    if (f.fd >= 0) ::close(f.fd);
    f.fd = -1;
    if (!f.temp.empty()) {
        ::unlink(f.temp.c_str());
        forget_temp(f.temp);
    }
    f.temp.clear();
}

void end_output(OutputFile& f, const std::string& name) {
    finish_output(f, name);
    if (f.temp.empty()) return;
    if (g_holding) {
        try {
            g_held.push_back({f, name});
        } catch (...) {
            drop_output(f);  // no room to keep it: it is dropped, not left behind
            throw;
        }
        f = OutputFile{};
        return;
    }
    place_output(f, name);
}

}  // namespace detail

void hold_outputs(bool on) {
    detail::g_holding = on;
}

void commit_outputs() {
    std::vector<detail::Held> held = std::move(detail::g_held);
    detail::g_held.clear();
    // A signal that would end the program waits until every output is in
    // its place (or the commit failed and the rest were dropped), so that a
    // run never ends with some of its files new and the others old.
    const detail::SignalsHeld signals;
    for (size_t i = 0; i < held.size(); ++i) {
        try {
            detail::place_output(held[i].file, held[i].name);
        } catch (...) {
            for (size_t k = i + 1; k < held.size(); ++k) detail::drop_output(held[k].file);
            throw;
        }
    }
}

void discard_outputs() {
    for (auto& h : detail::g_held) detail::drop_output(h.file);
    detail::g_held.clear();
}

}  // namespace pc
