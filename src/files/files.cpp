// Drive-form paths on the host file system: one drive, C:, whose root is
// the host's "/" (or $MODALIS_ROOT); names are found case-insensitively
// when the exact spelling does not exist.
#include "files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "base/runerror.h"
#include "files/filesys.h"

namespace pc {
namespace detail {
namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// An open folder, closed however its reading ends (out of memory, say).
using Folder = std::unique_ptr<DIR, int (*)(DIR*)>;

// Case-insensitive match of `name` among the entries of `dir`; the exact
// spelling wins, then the first match in byte order (so the choice is stable).
bool find_in_dir(const std::string& dir, const std::string& name, std::string& found) {
    const Folder d(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
    if (!d) return false;
    const std::string want = lower(name);
    bool any = false;
    while (dirent* e = ::readdir(d.get())) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        if (lower(n) == want && (!any || n < found)) {
            found = n;
            any = true;
        }
    }
    return any;
}

}  // namespace

std::string host_root() {
    const char* r = std::getenv("MODALIS_ROOT");
    std::string root = (r && *r) ? r : "/";
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

std::string resolve_host(const std::string& host) {
    if (host.empty() || exists(host)) return host;
    // Walk the components, replacing each missing one by a case-insensitive
    // match; past the first component with no match the rest stays as given.
    std::string out;
    size_t pos = 0;
    if (host[0] == '/') {
        out = "/";
        pos = 1;
    }
    bool matching = true;
    while (pos <= host.size()) {
        size_t next = host.find('/', pos);
        if (next == std::string::npos) next = host.size();
        const std::string comp = host.substr(pos, next - pos);
        if (!comp.empty()) {
            std::string piece = comp;
            if (matching && comp != "." && comp != "..") {
                const std::string candidate = out + comp;
                if (!exists(candidate)) {
                    std::string found;
                    if (find_in_dir(out.empty() ? "." : out, comp, found))
                        piece = found;
                    else
                        matching = false;
                }
            }
            out += piece;
            if (next < host.size()) out += '/';
        }
        pos = next + 1;
    }
    return out;
}

std::string errno_detail(int err, const std::string& name) {
    if (err == ELOOP) return name + ": " + LOOPTEXT;
    return name;
}

int error_from_errno(int err, int not_found) {
    switch (err) {
        case ENOENT:
            return not_found;
        case ENOTDIR:
            return rterr::PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
            return rterr::PERMISSION_DENIED;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
        case EFBIG:
            return rterr::DISK_FULL;
        case EIO:
            return rterr::DEVICE_IO_ERROR;
        case EISDIR:
        case EEXIST:
        case EMFILE:
        case ENFILE:
        case ETXTBSY:
            return rterr::PATH_ACCESS_ERROR;
        case ENAMETOOLONG:
        case EINVAL:
        case ELOOP:
            return rterr::BAD_FILE_NAME;
        case ENXIO:
        case ENODEV:
        case EBUSY:
            return rterr::DEVICE_UNAVAILABLE;
        case ETIMEDOUT:
        case EAGAIN:
            return rterr::DEVICE_TIMEOUT;
        case ENOMEM:
            return rterr::OUT_OF_MEMORY;
        default:
            return rterr::DEVICE_IO_ERROR;
    }
}

}  // namespace detail

using detail::host_root;
using detail::resolve_host;

// --- path mapping -----------------------------------------------------------------

namespace {

// Whether a path (separators '/') has a "." or ".." component.
bool has_dot_component(const std::string& p) {
    size_t b = 0;
    while (b <= p.size()) {
        size_t e = p.find('/', b);
        if (e == std::string::npos) e = p.size();
        const std::string_view c(p.data() + b, e - b);
        if (c == "." || c == "..") return true;
        b = e + 1;
    }
    return false;
}

// A path of the drive from its root (separators '/', leading '/') with "."
// and ".." resolved by name; ".." at the root stays at the root, as on the
// PC, so that no name climbs above the folder that stands for C:\.
std::string resolve_dots(const std::string& p) {
    std::vector<std::string> parts;
    size_t b = 1;
    while (b <= p.size()) {
        size_t e = p.find('/', b);
        if (e == std::string::npos) e = p.size();
        const std::string c = p.substr(b, e - b);
        if (c == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!c.empty() && c != ".") {
            parts.push_back(c);
        }
        b = e + 1;
    }
    std::string out;
    for (const std::string& c : parts) out += "/" + c;
    if (out.empty() || (p.size() > 1 && p.back() == '/')) out += "/";
    return out;
}

}  // namespace

std::string dos_to_host(const std::string& dos_path) {
    std::string rest = dos_path;
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        if (std::toupper(static_cast<unsigned char>(rest[0])) != 'C')
            raise_error(rterr::DEVICE_UNAVAILABLE, std::string("drive ") + rest.substr(0, 2));
        rest = rest.substr(2);  // "C:X" is relative to the current directory of C:
    }
    std::replace(rest.begin(), rest.end(), '\\', '/');
    const std::string root = host_root();
    // Under a root folder of its own, a name with ".." in it could climb
    // above that folder ("..\..\X" from C:\, or "C:\..\X"): such a name is
    // taken from the root, with its dots resolved and held at the root. A
    // relative one is taken from the current directory when that lies on
    // the drive.
    if (root != "/" && has_dot_component(rest)) {
        if (rest.empty() || rest[0] != '/') {
            std::string cwd(PATH_MAX + 1, '\0');
            if (::getcwd(cwd.data(), cwd.size())) {
                cwd.resize(std::strlen(cwd.c_str()));
                if (cwd == root)
                    rest = "/" + rest;
                else if (cwd.size() > root.size() && cwd.compare(0, root.size(), root) == 0 &&
                         cwd[root.size()] == '/')
                    rest = cwd.substr(root.size()) + "/" + rest;
            }
        }
        if (!rest.empty() && rest[0] == '/') {
            return root + resolve_dots(rest);
        }
    }
    if (!rest.empty() && rest[0] == '/') return root == "/" ? rest : root + rest;
    return rest;
}

std::string drive_root() {
    return host_root();
}

bool on_drive(const std::string& host_path) {
    const std::string root = host_root();
    if (root == "/") return true;
    std::string p = host_path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p == root || (p.size() > root.size() && p.compare(0, root.size(), root) == 0 &&
                         p[root.size()] == '/');
}

std::string host_to_dos(const std::string& host_path) {
    std::string p = host_path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (!p.empty() && p[0] == '/') {
        const std::string root = host_root();
        if (root != "/") {
            if (p == root)
                p = "/";
            else if (p.size() > root.size() && p.compare(0, root.size(), root) == 0 &&
                     p[root.size()] == '/')
                p = p.substr(root.size());
        }
        std::replace(p.begin(), p.end(), '/', '\\');
        return "C:" + p;
    }
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

std::string host_path(const std::string& dos_path) {
    return resolve_host(dos_to_host(dos_path));
}

std::string current_dir() {
    std::string buf(PATH_MAX + 1, '\0');
    if (!::getcwd(buf.data(), buf.size())) return "C:\\";
    buf.resize(std::strlen(buf.c_str()));
    return host_to_dos(buf);
}

void change_dir(const std::string& dos_path) {
    std::string p = dos_path;
    if (p.size() == 2 && p[1] == ':') {
        change_drive(p[0]);  // a bare drive: stay in its current directory
        return;
    }
    if (p.empty()) raise_error(rterr::PATH_NOT_FOUND, "empty directory name");
    const std::string host = host_path(p);
    if (::chdir(host.c_str()) != 0)
        raise_error(detail::error_from_errno(errno, rterr::PATH_NOT_FOUND), dos_path);
}

char current_drive() {
    return 'C';
}

void change_drive(char drive) {
    if (std::toupper(static_cast<unsigned char>(drive)) != 'C')
        raise_error(rterr::DEVICE_UNAVAILABLE, std::string("drive ") + drive + ":");
}

bool file_exists(const std::string& dos_path) {
    if (dos_path.empty()) return false;
    std::string host;
    try {
        host = host_path(dos_path);
    } catch (const RunError&) {
        return false;  // another drive: nothing exists there
    }
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool read_whole_file(const std::string& dos_path, std::vector<uint8_t>& bytes, size_t max_bytes) {
    std::string host;
    try {
        host = host_path(dos_path);
    } catch (const RunError&) {
        return false;
    }
    int error = 0;
    std::string why;
    return read_host_file(host, bytes, max_bytes, error, why);
}

bool read_host_file(const std::string& host, std::vector<uint8_t>& bytes, size_t max_bytes,
                    int& error, std::string& why) {
    error = 0;
    why.clear();
    const int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        why = std::strerror(error);
        return false;
    }
    struct stat st;
    std::vector<uint8_t> out;
    bool ok = false;
    if (::fstat(fd, &st) != 0) {
        error = errno;
        why = std::strerror(error);
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > max_bytes) {
        why = "larger than " + std::to_string(max_bytes) + " bytes";
    } else {
        ok = true;
    }
    uint8_t buf[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            why = std::strerror(error);
            ok = false;
            break;
        }
        if (out.size() + static_cast<size_t>(n) > max_bytes) {
            why = "larger than " + std::to_string(max_bytes) + " bytes";  // grew while being read
            ok = false;
        } else {
            out.insert(out.end(), buf, buf + n);
        }
    }
    ::close(fd);
    if (ok) bytes = std::move(out);
    return ok;
}

// --- directory search ------------------------------------------------------------

namespace {

// DOS wildcard match on a pattern and a name both lower-cased already.
bool match_lowered(std::string_view p, std::string_view n) {
    if (p == "*.*" || p == "*") return true;
    auto glob = [](std::string_view pat, std::string_view s) {
        size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
        while (si < s.size()) {
            if (pi < pat.size() && (pat[pi] == '?' || pat[pi] == s[si])) {
                ++pi;
                ++si;
            } else if (pi < pat.size() && pat[pi] == '*') {
                star = pi++;
                mark = si;
            } else if (star != std::string_view::npos) {
                pi = star + 1;
                si = ++mark;
            } else {
                return false;
            }
        }
        while (pi < pat.size() && pat[pi] == '*') ++pi;
        return pi == pat.size();
    };
    if (p.size() >= 2 && p.substr(p.size() - 2) == ".*" && n.find('.') == std::string_view::npos)
        return glob(p.substr(0, p.size() - 2), n);
    if (!p.empty() && p.back() == '.')
        return n.find('.') == std::string_view::npos && glob(p.substr(0, p.size() - 1), n);
    return glob(p, n);
}

// An entry found by a search with the key it sorts by, made once: names
// compare without regard to case, equal ones byte by byte.
struct Found {
    std::string key;  // the name lower-cased
    DirEntry entry;
};

bool comes_before(std::string_view akey, std::string_view aname, const Found& b) {
    const int c = akey.compare(b.key);
    return c != 0 ? c < 0 : aname < std::string_view(b.entry.name);
}
bool before(const Found& a, const Found& b) {
    return comes_before(a.key, a.entry.name, b);
}

// The first `keep` entries in name order of those offered, found while the
// folder is read: once `keep` are held they form a heap whose top is the
// last of them, and an entry after it is passed over without being stored.
struct Selection {
    size_t keep = SIZE_MAX;
    std::vector<Found> held;

    // Whether an entry of this key and name would be held.
    bool wants(std::string_view key, std::string_view name) const {
        return held.size() < keep || (keep > 0 && comes_before(key, name, held.front()));
    }
    void add(Found&& f) {
        if (held.size() < keep) {
            held.push_back(std::move(f));
            if (held.size() == keep && keep != SIZE_MAX)
                std::make_heap(held.begin(), held.end(), before);
            return;
        }
        std::pop_heap(held.begin(), held.end(), before);
        held.back() = std::move(f);
        std::push_heap(held.begin(), held.end(), before);
    }
    // The held entries in name order, at most n of them.
    std::vector<DirEntry> sorted(size_t n = SIZE_MAX) {
        std::sort(held.begin(), held.end(), before);
        std::vector<DirEntry> out;
        out.reserve(std::min(n, held.size()));
        for (size_t i = 0; i < held.size() && i < n; ++i) out.push_back(std::move(held[i].entry));
        return out;
    }
};

// What a read of a folder found out about the folder itself.
struct FolderFacts {
    // Every entry's kind came from the directory entry and stays what it is
    // while the folder is unchanged: no link (whose target may change
    // elsewhere), no entry of unknown kind, and the folder searchable.
    bool plain = true;
    // The folder's own file system is a local one whose folder times move
    // with every change of an entry.
    bool local = false;
    bool stat_ok = false;
    struct stat st {};  // the folder, taken after its entries were read
};

// Local disk and memory file systems: a folder's modification and change
// times move with every entry made, removed or renamed in it, at a tick of
// at most a few milliseconds. Network and foreign file systems are left out
// (a server's clock, or a granularity of seconds).
bool local_times(int fd) {
#ifdef __linux__
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0xEF53UL:      // ext2, ext3, ext4
        case 0x58465342UL:  // XFS
        case 0x9123683EUL:  // Btrfs
        case 0x01021994UL:  // tmpfs
            return true;
        default:
            return false;
    }
#else
    (void)fd;
    return false;
#endif
}

}  // namespace

bool detail::keeps_listings_of(const std::string& host) {
    const int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool kept = local_times(fd);
    ::close(fd);
    return kept;
}

namespace {

// The host folder that `dir` (drive form, the current directory when empty,
// or a bare drive) stands for.
std::string folder_host(const std::string& dir) {
    if (dir.empty()) return ".";
    if (dir.size() == 2 && dir[1] == ':') {
        change_drive(dir[0]);
        return ".";
    }
    std::string host = host_path(dir);
    return host.empty() ? "." : host;
}

// One read of the host folder `host`: the entries other than "." and ".." that match
// `mask` (directories whatever the mask when `mask_dirs` is false) and pass
// the attribute rules of find_files, offered to `dirs` (directories) and
// `others` (the rest), which may be one selection. `pattern` names the
// search in a failure.
// The kind is taken from the directory entry where the host gives it; stat
// is asked only for a link (which counts as what it points to), an entry of
// unknown kind, and, with `details`, a regular file for its size and
// read-only bit. When the folder cannot be searched, every entry is asked
// for, as a stat of its entries would fail (they are left out then).
// With `facts`, what the read found out about the folder is noted there.
void read_folder(const std::string& pattern, const std::string& host, const std::string& name_mask,
                 int attr, bool details, bool mask_dirs, Selection& dirs, Selection& others,
                 FolderFacts* facts = nullptr) {
    const std::string mask = detail::lower(name_mask.empty() ? "*.*" : name_mask);
    const detail::Folder folder(::opendir(host.c_str()), ::closedir);
    if (!folder) raise_error(detail::error_from_errno(errno, rterr::PATH_NOT_FOUND), pattern);
    DIR* const d = folder.get();
    const bool searchable = ::faccessat(::dirfd(d), ".", X_OK, AT_EACCESS) == 0;
    if (facts) facts->plain = searchable;
    const std::string base = host.back() == '/' ? host : host + "/";
    std::string key;  // reused: most names are passed over without a copy
    while (dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        key.assign(name);
        for (char& c : key)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');  // the C locale's tolower
        const bool matches = match_lowered(mask, key);
        if (!matches && mask_dirs) continue;
        unsigned char type = searchable ? e->d_type : static_cast<unsigned char>(DT_UNKNOWN);
        if (facts && (type == DT_LNK || type == DT_UNKNOWN)) facts->plain = false;
        // A name that comes after everything held is passed over unless it
        // may be a directory held elsewhere.
        if (type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN && !others.wants(key, name))
            continue;
        struct stat st;
        if (type == DT_LNK || type == DT_UNKNOWN || (type == DT_REG && details)) {
            if (::stat((base + e->d_name).c_str(), &st) != 0)
                continue;  // dangling link or vanished entry
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_FIFO;
        }
        if (!matches && type != DT_DIR) continue;
        DirEntry de;
        if (type == DT_DIR) {
            de.attr = ATTR_DIRECTORY;
        } else if (type == DT_REG) {
            de.attr = ATTR_ARCHIVE;
            if (details) {
                if (::access((base + e->d_name).c_str(), W_OK) != 0) de.attr |= ATTR_READONLY;
                de.size = static_cast<uint64_t>(st.st_size);
            }
        } else {
            de.attr = ATTR_SYSTEM;  // devices, pipes, sockets
        }
        if (name[0] == '.') de.attr |= ATTR_HIDDEN;
        // As the DOS search does: hidden, system and directory entries only
        // when asked for; ordinary files always.
        if ((de.attr & ATTR_DIRECTORY) && !(attr & ATTR_DIRECTORY)) continue;
        if ((de.attr & ATTR_HIDDEN) && !(attr & ATTR_HIDDEN)) continue;
        if ((de.attr & ATTR_SYSTEM) && !(attr & ATTR_SYSTEM)) continue;
        Selection& to = de.attr == ATTR_DIRECTORY ? dirs : others;
        if (!to.wants(key, name)) continue;
        de.name = name;
        to.add(Found{key, std::move(de)});
    }
    if (facts) {
        facts->stat_ok = ::fstat(::dirfd(d), &facts->st) == 0;
        facts->local = local_times(::dirfd(d));
    }
}

long long nanoseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The last listings the file chooser asked for, kept while their folder
// stands unchanged, so that opening the chooser again, or going back to a
// folder, does not read a large folder again. A listing is kept only when
// nothing but the folder itself can change it (see FolderFacts), and only
// when the folder had stood unchanged for FOLDER_SETTLE_NS before it was
// read: any later change then gives the folder a later modification or
// change time, which a lookup compares. A listing is at most `limit` names.
struct KeptListing {
    dev_t dev = 0;
    ino_t ino = 0;
    long long mtime = 0, ctime = 0;
    std::string mask;  // lower-cased
    size_t limit = 0;
    std::vector<DirEntry> entries;
    unsigned long long used = 0;  // for replacing the longest unused
};
constexpr size_t KEPT_LISTINGS = 4;
std::vector<KeptListing> KEPT;
unsigned long long KEPT_CLOCK = 0;

bool same_folder_state(const KeptListing& k, const struct stat& st) {
    return k.dev == st.st_dev && k.ino == st.st_ino && k.mtime == nanoseconds(st.st_mtim) &&
           k.ctime == nanoseconds(st.st_ctim);
}

KeptListing* kept_listing(const std::string& host, const std::string& mask, size_t limit) {
    if (KEPT.empty()) return nullptr;
    struct stat st;
    if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    for (KeptListing& k : KEPT) {
        if (k.limit == limit && k.mask == mask && same_folder_state(k, st)) {
            // Searchable when kept; a change of its mode moves its change time,
            // but the user the program runs as may have changed.
            if (::faccessat(AT_FDCWD, host.c_str(), X_OK, AT_EACCESS) != 0) return nullptr;
            k.used = ++KEPT_CLOCK;
            return &k;
        }
    }
    return nullptr;
}

void keep_listing(const FolderFacts& f, long long read_start, const std::string& mask, size_t limit,
                  const std::vector<DirEntry>& entries) {
    if (!f.plain || !f.local || !f.stat_ok) return;
    const long long settled = read_start - detail::FOLDER_SETTLE_NS;
    const long long mtime = nanoseconds(f.st.st_mtim), ctime = nanoseconds(f.st.st_ctim);
    if (mtime >= settled || ctime >= settled) return;  // changed too lately to tell
    KeptListing k;
    k.dev = f.st.st_dev;
    k.ino = f.st.st_ino;
    k.mtime = mtime;
    k.ctime = ctime;
    k.mask = mask;
    k.limit = limit;
    k.entries = entries;
    k.used = ++KEPT_CLOCK;
    // An older listing of the same folder and mask is replaced, else the
    // longest unused one once four are kept.
    for (KeptListing& old : KEPT) {
        if (old.dev == k.dev && old.ino == k.ino && old.mask == mask && old.limit == limit) {
            old = std::move(k);
            return;
        }
    }
    if (KEPT.size() < KEPT_LISTINGS) {
        KEPT.push_back(std::move(k));
        return;
    }
    *std::min_element(KEPT.begin(), KEPT.end(), [](const KeptListing& a, const KeptListing& b) {
        return a.used < b.used;
    }) = std::move(k);
}

}  // namespace

// DOS wildcard match, case-insensitive: '*' any run of characters, '?' one
// character. "*.*" and "*" match every name; "X.*" also matches "X" (a name
// without an extension), and a pattern ending in "." matches names without one.
bool dos_match(const std::string& pattern, const std::string& name) {
    return match_lowered(detail::lower(pattern), detail::lower(name));
}

std::vector<DirEntry> find_files(const std::string& pattern, int attr) {
    // Split into directory part and mask at the last separator (or drive colon).
    std::string dir, mask = pattern;
    const size_t cut = pattern.find_last_of("\\/");
    if (cut != std::string::npos) {
        dir = pattern.substr(0, cut + 1);
        mask = pattern.substr(cut + 1);
    } else if (pattern.size() >= 2 && pattern[1] == ':') {
        dir = pattern.substr(0, 2);
        mask = pattern.substr(2);
    }
    Selection all;
    read_folder(pattern, folder_host(dir), mask, attr, true, true, all, all);
    return all.sorted();
}

std::vector<DirEntry> list_folder(const std::string& dir, const std::string& mask, size_t limit) {
    const std::string host = folder_host(dir);
    const std::string lowered = detail::lower(mask.empty() ? "*.*" : mask);
    if (const KeptListing* k = kept_listing(host, lowered, limit)) return k->entries;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    ++detail::FOLDER_READS;
    // Each group is cut at the limit while the folder is read; the files
    // then take what the directories leave.
    Selection dirs{limit, {}}, files{limit, {}};
    FolderFacts facts;
    read_folder(dir + mask, host, mask, ATTR_DIRECTORY, false, false, dirs, files, &facts);
    std::vector<DirEntry> out = dirs.sorted();
    std::vector<DirEntry> rest = files.sorted(limit - out.size());
    out.insert(out.end(), std::make_move_iterator(rest.begin()),
               std::make_move_iterator(rest.end()));
    keep_listing(facts, nanoseconds(now), lowered, limit, out);
    return out;
}

}  // namespace pc
