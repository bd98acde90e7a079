// Numbered files and the named devices (serial and printer ports).
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/runerror.h"
#include "files/files.h"
#include "files/filesys.h"
#include "files/serial.h"

namespace pc {
namespace {

constexpr int MAX_NUMBER = 255;
constexpr int DEFAULT_WRITE_TIMEOUT_MS = 10000;
// Output to a regular file is gathered into blocks of this size: a printed
// page is tens of thousands of short lines, one write() each otherwise.
constexpr size_t OUTPUT_BLOCK = 64 * 1024;

enum class SlotKind { File, Device, StringSink, StringSource };

struct Slot {
    SlotKind kind = SlotKind::File;
    OpenMode mode = OpenMode::Input;
    int fd = -1;
    std::string name;  // as given, for messages
    dev_t dev = 0;
    ino_t ino = 0;
    // input buffer
    std::vector<char> buf;
    size_t pos = 0;
    bool eof = false;
    // device output
    int write_timeout_ms = DEFAULT_WRITE_TIMEOUT_MS;
    bool lf_after_cr = false;
    // Output to a regular file goes through `pending`, written out when a
    // block is full and when the number is closed. A device, FIFO or socket
    // is written at once, so that a printer or a reader sees each line as it
    // is sent. `failed` keeps the error of a write that did not go through:
    // the output is then lost, and closing the number reports it again
    // rather than putting a short file in the old one's place.
    bool buffered = false;
    std::string pending;
    int failed = 0;
    // string source; the text of a string sink while it is open
    std::string text;
    // output replacing a file: its temporary and target (fd stays in `fd`)
    detail::OutputFile out;
};

std::array<std::unique_ptr<Slot>, MAX_NUMBER + 1> g_slots;
std::map<int, std::string> g_sinks;

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void check_number(int number) {
    if (number < 1 || number > MAX_NUMBER)
        raise_error(rterr::BAD_FILE_NUMBER, "file number " + std::to_string(number));
}

Slot& open_slot(int number) {
    check_number(number);
    if (!g_slots[number])
        raise_error(rterr::BAD_FILE_NUMBER, "file #" + std::to_string(number) + " is not open");
    return *g_slots[number];
}

// --- devices ------------------------------------------------------------------------

struct DeviceName {
    bool is_device = false;
    bool serial = false;
    int unit = 0;          // COM1 -> 1
    std::string settings;  // text after "COMn:"
    bool has_settings = false;
};

// "COM1", "COM1:", "COM1:9600,N,8,1", "LPT2:", "PRN" (case-insensitive).
DeviceName parse_device(const std::string& name) {
    DeviceName d;
    const std::string u = upper(name);
    const size_t colon = u.find(':');
    const std::string head = u.substr(0, colon);
    if (head.size() == 4 && (head.compare(0, 3, "COM") == 0 || head.compare(0, 3, "LPT") == 0) &&
        std::isdigit(static_cast<unsigned char>(head[3]))) {
        d.unit = head[3] - '0';
        d.serial = head[0] == 'C';
        if (d.unit < 1 || d.unit > (d.serial ? 4 : 3)) return d;
        d.is_device = true;
    } else if (head == "PRN") {
        d.is_device = true;
        d.unit = 1;
    } else {
        return d;
    }
    if (colon != std::string::npos) {
        d.settings = name.substr(colon + 1);
        d.has_settings = d.settings.find_first_not_of(" \t") != std::string::npos;
    }
    return d;
}

std::string device_host_path(const DeviceName& d) {
    const std::string var =
        std::string(d.serial ? "MODALIS_COM" : "MODALIS_LPT") + std::to_string(d.unit);
    if (const char* v = std::getenv(var.c_str()); v && *v) return v;
    return d.serial ? "/dev/ttyS" + std::to_string(d.unit - 1)
                    : "/dev/lp" + std::to_string(d.unit - 1);
}

speed_t baud_constant(long baud) {
    switch (baud) {
        case 50:
            return B50;
        case 75:
            return B75;
        case 110:
            return B110;
        case 134:
            return B134;
        case 150:
            return B150;
        case 200:
            return B200;
        case 300:
            return B300;
        case 600:
            return B600;
        case 1200:
            return B1200;
        case 1800:
            return B1800;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        default:
            return 0;
    }
}

[[noreturn]] void bad_setting(const std::string& name, const std::string& why) {
    raise_error(rterr::BAD_FILE_NAME, name + ": " + why);
}

bool parse_count(const std::string& s, long& v) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = std::strtol(s.c_str(), nullptr, 10);
    return true;
}

}  // namespace

namespace detail {

LineSettings parse_line_settings(const std::string& name, const std::string& text) {
    LineSettings ls;
    std::vector<std::string> f;
    std::stringstream ss(text);
    for (std::string item; std::getline(ss, item, ',');) {
        const size_t b = item.find_first_not_of(' ');
        const size_t e = item.find_last_not_of(' ');
        f.push_back(b == std::string::npos ? std::string() : upper(item.substr(b, e - b + 1)));
    }
    if (!text.empty() && text.back() == ',') f.emplace_back();
    long v = 0;
    if (f.size() > 0 && !f[0].empty()) {
        if (!parse_count(f[0], v) || !baud_constant(v)) bad_setting(name, "baud rate " + f[0]);
        ls.baud = v;
    }
    if (ls.baud <= 110) ls.stop = 2;
    if (f.size() > 1 && !f[1].empty()) {
        if (f[1].size() != 1 || std::string("NEOSM").find(f[1][0]) == std::string::npos)
            bad_setting(name, "parity " + f[1]);
        ls.parity = f[1][0];
    }
    if (f.size() > 2 && !f[2].empty()) {
        if (!parse_count(f[2], v) || v < 5 || v > 8) bad_setting(name, "data bits " + f[2]);
        ls.data = static_cast<int>(v);
    }
    if (f.size() > 3 && !f[3].empty()) {
        if (f[3] == "1")
            ls.stop = 1;
        else if (f[3] == "2" || f[3] == "1.5")
            ls.stop = 2;
        else
            bad_setting(name, "stop bits " + f[3]);
    }
    for (size_t i = 4; i < f.size(); ++i) {
        const std::string& o = f[i];
        if (o.empty()) continue;
        if (o == "RS") {
            ls.rts_low = true;
        } else if (o == "LF") {
            ls.lf = true;
        } else if (o == "PE") {
            ls.parity_check = true;
        } else if (o == "BIN" || o == "ASC") {
            // transfer mode: bytes go out unchanged either way
        } else if (o.size() > 2 && (o.compare(0, 2, "CS") == 0 || o.compare(0, 2, "DS") == 0)) {
            if (!parse_count(o.substr(2), v) || v > 65535) bad_setting(name, "option " + o);
            if (o[0] == 'C' && v > 0) ls.handshake = true;
            if (v > 0) ls.timeout_ms = static_cast<int>(v);
        } else if (o.size() > 2 && (o.compare(0, 2, "CD") == 0 || o.compare(0, 2, "OP") == 0 ||
                                    o.compare(0, 2, "TB") == 0 || o.compare(0, 2, "RB") == 0)) {
            if (!parse_count(o.substr(2), v)) bad_setting(name, "option " + o);
        } else {
            bad_setting(name, "option " + o);
        }
    }
    return ls;
}

void set_line_termios(termios& t, const LineSettings& ls) {
    // Raw 8-bit line: no echo, no signals, no output processing.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | INPCK);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
#ifdef CMSPAR
    t.c_cflag &= ~static_cast<tcflag_t>(CMSPAR);
#endif
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag |= ls.data == 5 ? CS5 : ls.data == 6 ? CS6 : ls.data == 7 ? CS7 : CS8;
    switch (ls.parity) {
        case 'E':
            t.c_cflag |= PARENB;
            break;
        case 'O':
            t.c_cflag |= PARENB | PARODD;
            break;
#ifdef CMSPAR
        case 'M':
            t.c_cflag |= PARENB | PARODD | CMSPAR;
            break;
        case 'S':
            t.c_cflag |= PARENB | CMSPAR;
            break;
#endif
        default:
            break;
    }
    if (ls.parity_check && ls.parity != 'N') t.c_iflag |= INPCK;
    if (ls.stop == 2) t.c_cflag |= CSTOPB;
    if (ls.handshake) t.c_cflag |= CRTSCTS;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    const speed_t sp = baud_constant(ls.baud);
    cfsetispeed(&t, sp);
    cfsetospeed(&t, sp);
}

}  // namespace detail

namespace {

using detail::LineSettings;

void apply_settings(int fd, const std::string& name, const LineSettings& ls) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return;  // not a terminal (a plain file stands in): nothing to set
    detail::set_line_termios(t, ls);
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        raise_error(rterr::DEVICE_IO_ERROR, name + ": line settings refused");
    if (ls.rts_low) {
        int bits = TIOCM_RTS;
        (void)::ioctl(fd, TIOCMBIC, &bits);  // lines without modem control ignore it
    }
}

void write_all(Slot& s, const char* data, size_t len) {
    while (len > 0) {
        const ssize_t n = ::write(s.fd, data, len);
        if (n > 0) {
            data += n;
            len -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A device that does not take the data (handshake, paper out)
            // gives up after its timeout rather than hanging the program.
            pollfd p{s.fd, POLLOUT, 0};
            const int r = ::poll(&p, 1, s.write_timeout_ms);
            if (r == 0) raise_error(rterr::DEVICE_TIMEOUT, s.name);
            if (r < 0 && errno != EINTR) raise_error(rterr::DEVICE_IO_ERROR, s.name);
            if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
                raise_error(rterr::DEVICE_FAULT, s.name);
            continue;
        }
        raise_error(n == 0 ? rterr::DEVICE_IO_ERROR
                           : detail::error_from_errno(errno, rterr::DEVICE_IO_ERROR),
                    s.name);
    }
}

// write_all for a buffered output: a failure is kept in the slot.
void guarded_write(Slot& s, const char* data, size_t len) {
    try {
        write_all(s, data, len);
    } catch (const RunError& e) {
        s.failed = e.code();
        s.pending.clear();
        throw;
    }
}

void flush_pending(Slot& s) {
    if (s.pending.empty()) return;
    guarded_write(s, s.pending.data(), s.pending.size());
    s.pending.clear();
}

// Refills the input buffer; false at end of file.
bool fill(Slot& s) {
    if (s.pos < s.buf.size()) return true;
    if (s.eof) return false;
    if (s.kind == SlotKind::StringSource) {
        s.eof = true;
        return false;
    }
    s.buf.resize(65536);
    s.pos = 0;
    for (;;) {
        const ssize_t n = ::read(s.fd, s.buf.data(), s.buf.size());
        if (n > 0) {
            s.buf.resize(static_cast<size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        s.buf.clear();
        if (n == 0) {
            s.eof = true;
            return false;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd p{s.fd, POLLIN, 0};
            if (::poll(&p, 1, s.write_timeout_ms) == 0) raise_error(rterr::DEVICE_TIMEOUT, s.name);
            continue;
        }
        raise_error(detail::error_from_errno(errno, rterr::DEVICE_IO_ERROR), s.name);
    }
}

void install(int number, std::unique_ptr<Slot> s) {
    g_slots[number] = std::move(s);
}

void open_device(int number, const std::string& name, const DeviceName& d, OpenMode mode) {
    if (!d.serial && mode == OpenMode::Input)
        raise_error(rterr::ILLEGAL_FUNCTION_CALL, name + ": a printer port cannot be read");
    if (!d.serial && d.has_settings) bad_setting(name, "a printer port takes no settings");
    LineSettings ls;
    if (d.serial && d.has_settings)
        ls = detail::parse_line_settings(name, d.settings);  // before touching the device
    const std::string host = device_host_path(d);
    int flags = (mode == OpenMode::Input ? O_RDONLY : O_WRONLY) | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    if (mode == OpenMode::Append) flags |= O_APPEND;
    const int fd = ::open(host.c_str(), flags);
    if (fd < 0) {
        const int err = errno;
        const int code =
            (err == EACCES || err == EPERM) ? rterr::PERMISSION_DENIED : rterr::DEVICE_UNAVAILABLE;
        raise_error(code, name + " (" + host + "): " + std::strerror(err));
    }
    auto s = std::make_unique<Slot>();
    s->kind = SlotKind::Device;
    s->mode = mode;
    s->fd = fd;
    s->name = name;
    try {
        if (d.serial && d.has_settings) {
            apply_settings(fd, name, ls);
            s->write_timeout_ms = ls.timeout_ms;
            s->lf_after_cr = ls.lf;
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    install(number, std::move(s));
}

// Output to a host file or to what stands at its path (saving.cpp).
void open_host_output(int number, const std::string& name, const std::string& host) {
    detail::OutputFile f = detail::open_output(host, name);
    for (const auto& other : g_slots)
        if (other && other->kind == SlotKind::File && !f.target.empty() &&
            other->out.target == f.target) {
            detail::drop_output(f);
            raise_error(rterr::FILE_ALREADY_OPEN, name);
        }
    std::unique_ptr<Slot> s;
    try {
        s = std::make_unique<Slot>();
        s->name = name;
    } catch (...) {
        detail::drop_output(f);  // out of memory: the temporary goes with it
        throw;
    }
    s->kind = SlotKind::File;
    s->mode = OpenMode::Output;
    s->fd = f.fd;
    s->dev = f.dev;
    s->ino = f.ino;
    s->buffered = !f.temp.empty();  // a regular file, written under a temporary name
    f.fd = -1;
    s->out = std::move(f);
    install(number, std::move(s));
}

void open_host_file(int number, const std::string& name, OpenMode mode) {
    std::string host = host_path(name);
    if (host.empty()) raise_error(rterr::BAD_FILE_NAME, name);
    int flags = O_CLOEXEC;
    switch (mode) {
        // An input is opened without blocking, so that a FIFO with no writer
        // cannot hold the program in open(); what is not a regular file is
        // refused below, and the flag is cleared before reading.
        case OpenMode::Input:
            flags |= O_RDONLY | O_NONBLOCK;
            break;
        case OpenMode::Output:
            flags |= O_WRONLY | O_CREAT;
            break;
        case OpenMode::Append:
            flags |= O_WRONLY | O_CREAT | O_APPEND;
            break;
    }
    // Refuse a second opening of one file unless both are for reading, so
    // that two numbers never write over each other.
    struct stat st;
    if (::stat(host.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) raise_error(rterr::PATH_ACCESS_ERROR, name + " is a directory");
        for (const auto& other : g_slots)
            if (other && other->kind == SlotKind::File && other->dev == st.st_dev &&
                other->ino == st.st_ino &&
                (mode != OpenMode::Input || other->mode != OpenMode::Input))
                raise_error(rterr::FILE_ALREADY_OPEN, name);
    }
    if (mode == OpenMode::Output) {
        open_host_output(number, name, host);
        return;
    }
    const int fd = ::open(host.c_str(), flags, 0666);
    if (fd < 0) {
        const int err = errno;
        int code = detail::error_from_errno(err, rterr::FILE_NOT_FOUND);
        if (err == ENOENT) {
            // Missing folder rather than missing file?
            const size_t slash = host.find_last_of('/');
            const std::string dir = slash == std::string::npos ? "."
                                    : slash == 0               ? "/"
                                                               : host.substr(0, slash);
            struct stat ds;
            if (::stat(dir.c_str(), &ds) != 0 || !S_ISDIR(ds.st_mode)) code = rterr::PATH_NOT_FOUND;
        }
        raise_error(code, detail::errno_detail(err, name));
    }
    struct stat ost;
    if (::fstat(fd, &ost) != 0 || S_ISDIR(ost.st_mode)) {
        ::close(fd);
        raise_error(rterr::PATH_ACCESS_ERROR, name);
    }
    if (mode == OpenMode::Input) {
        // Only a regular file has an end: a FIFO, a socket or a device such
        // as /dev/zero could block for ever or never stop giving bytes.
        if (!S_ISREG(ost.st_mode)) {
            ::close(fd);
            raise_error(rterr::PATH_ACCESS_ERROR, name + " is not a regular file");
        }
        const int fl = ::fcntl(fd, F_GETFL);
        if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
            const int err = errno;
            ::close(fd);
            raise_error(detail::error_from_errno(err, rterr::DEVICE_IO_ERROR), name);
        }
    }
    auto s = std::make_unique<Slot>();
    s->kind = SlotKind::File;
    s->mode = mode;
    s->fd = fd;
    s->name = name;
    s->dev = ost.st_dev;
    s->ino = ost.st_ino;
    s->buffered = mode != OpenMode::Input && S_ISREG(ost.st_mode);
    install(number, std::move(s));
}

}  // namespace

void open_file(int number, const std::string& dos_name, OpenMode mode) {
    check_number(number);
    if (g_slots[number]) raise_error(rterr::FILE_ALREADY_OPEN, "file #" + std::to_string(number));
    if (dos_name.empty() || dos_name.find('\0') != std::string::npos)
        raise_error(rterr::BAD_FILE_NAME, dos_name);
    const DeviceName d = parse_device(dos_name);
    if (d.is_device)
        open_device(number, dos_name, d, mode);
    else
        open_host_file(number, dos_name, mode);
}

void close_file(int number) {
    if (number < 1 || number > MAX_NUMBER || !g_slots[number]) return;
    std::unique_ptr<Slot> s = std::move(g_slots[number]);
    if (s->kind == SlotKind::StringSink) {
        g_sinks[number] = std::move(s->text);
        return;
    }
    // What is still pending is written now; an output that could not be
    // written whole is dropped (the old file stays) and its error raised.
    if (s->buffered && !s->failed) {
        try {
            flush_pending(*s);
        } catch (const RunError&) {
        }
    }
    if (s->failed) {
        s->out.fd = s->fd;
        s->fd = -1;
        detail::drop_output(s->out);
        raise_error(s->failed, s->name);
    }
    if (!s->out.temp.empty()) {
        s->out.fd = s->fd;
        s->fd = -1;
        detail::end_output(s->out,
                           s->name);  // raises when the new file cannot take the old one's place
        return;
    }
    if (s->fd >= 0) ::close(s->fd);
}

void abandon_file(int number) {
    if (number < 1 || number > MAX_NUMBER || !g_slots[number]) return;
    std::unique_ptr<Slot> s = std::move(g_slots[number]);
    if (s->kind == SlotKind::StringSink) {
        g_sinks[number] = std::move(s->text);
        return;
    }
    if (s->buffered && !s->failed && s->out.temp.empty()) {
        // Appended lines are kept as far as they got, as unbuffered they were.
        try {
            flush_pending(*s);
        } catch (...) {
        }
    }
    if (!s->out.temp.empty()) {
        s->out.fd = s->fd;
        s->fd = -1;
        detail::drop_output(s->out);
        return;
    }
    if (s->fd >= 0) ::close(s->fd);
}

void close_all() {
    for (int i = 1; i <= MAX_NUMBER; ++i) abandon_file(i);
}

bool is_open(int number) {
    return number >= 1 && number <= MAX_NUMBER && g_slots[number] != nullptr;
}

void write_text(int number, const std::string& text) {
    Slot& s = open_slot(number);
    if (s.mode == OpenMode::Input)
        raise_error(rterr::BAD_FILE_NUMBER,
                    "file #" + std::to_string(number) + " is open for input");
    if (s.kind == SlotKind::StringSink) {
        s.text += text;
        return;
    }
    if (s.failed) raise_error(s.failed, s.name);
    if (s.buffered) {
        if (s.pending.size() + text.size() > OUTPUT_BLOCK) {
            flush_pending(s);
            if (text.size() >= OUTPUT_BLOCK) {
                guarded_write(s, text.data(), text.size());
                return;
            }
        }
        s.pending += text;
        return;
    }
    if (s.lf_after_cr) {
        std::string out;
        out.reserve(text.size() + text.size() / 16);
        for (size_t i = 0; i < text.size(); ++i) {
            out += text[i];
            if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) out += '\n';
        }
        write_all(s, out.data(), out.size());
        return;
    }
    write_all(s, text.data(), text.size());
}

std::string read_line(int number) {
    Slot& s = open_slot(number);
    if (s.mode != OpenMode::Input)
        raise_error(rterr::BAD_FILE_NUMBER,
                    "file #" + std::to_string(number) + " is open for output");
    if (!fill(s)) raise_error(rterr::INPUT_PAST_END, s.name);
    std::string line;
    for (;;) {
        if (!fill(s)) break;
        const char* begin = s.buf.data() + s.pos;
        const char* end = s.buf.data() + s.buf.size();
        const char* nl =
            static_cast<const char*>(std::memchr(begin, '\n', static_cast<size_t>(end - begin)));
        const size_t take = static_cast<size_t>((nl ? nl : end) - begin);
        // A line is refused as soon as it is longer than any line of the
        // program's files can be (the carriage return before the line feed
        // counts), before the rest of it is read into memory.
        if (line.size() + take > MAXLINE + 1) {
            s.pos = s.buf.size();
            raise_error(rterr::LINE_BUFFER_OVERFLOW,
                        s.name + ": line longer than " + std::to_string(MAXLINE) + " characters");
        }
        line.append(begin, begin + take);
        if (nl) {
            s.pos += take + 1;
            break;
        }
        s.pos = s.buf.size();
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > MAXLINE)
        raise_error(rterr::LINE_BUFFER_OVERFLOW,
                    s.name + ": line longer than " + std::to_string(MAXLINE) + " characters");
    return line;
}

bool at_eof(int number) {
    Slot& s = open_slot(number);
    if (s.mode != OpenMode::Input) return true;
    return !fill(s);
}

void open_string_sink(int number) {
    check_number(number);
    close_file(number);
    auto s = std::make_unique<Slot>();
    s->kind = SlotKind::StringSink;
    s->mode = OpenMode::Output;
    s->name = "string sink #" + std::to_string(number);
    g_sinks[number].clear();
    install(number, std::move(s));
}

std::string string_sink_text(int number) {
    if (number >= 1 && number <= MAX_NUMBER && g_slots[number] &&
        g_slots[number]->kind == SlotKind::StringSink)
        return g_slots[number]->text;
    const auto it = g_sinks.find(number);
    return it == g_sinks.end() ? std::string() : it->second;
}

void open_string_source(int number, const std::string& text) {
    check_number(number);
    close_file(number);
    auto s = std::make_unique<Slot>();
    s->kind = SlotKind::StringSource;
    s->mode = OpenMode::Input;
    s->name = "string source #" + std::to_string(number);
    s->buf.assign(text.begin(), text.end());
    install(number, std::move(s));
}

void reset_files() {
    close_all();
    g_sinks.clear();
}

}  // namespace pc
