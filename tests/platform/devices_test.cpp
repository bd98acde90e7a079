// Numbered files over real files, and the serial and printer devices (a
// pseudo-terminal stands in for the serial line).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "base/runerror.h"
#include "errorof.h"
#include "files/files.h"
#include "files/filesys.h"
#include "files/serial.h"
#include "tempdir.h"

namespace {

using testutil::error_of;

// Members are destroyed in reverse order, so cwd and root go before the directory they were built
// from. TearDown runs earlier still, so the file numbers are reset while the directory is in
// place.
class NumberedFiles : public ::testing::Test {
protected:
    testutil::TempDir dir;
    // Optional, because both need the path of dir and are built in SetUp after the file table has
    // been reset.
    std::optional<testutil::ScopedEnv> root;
    std::optional<testutil::ScopedCwd> cwd;
    void SetUp() override {
        // The numbers 1 to 255 are state shared by the whole process; a number left open by an
        // earlier test would otherwise make an opening here fail.
        pc::reset_files();
        root.emplace("MODALIS_ROOT", dir.path());
        cwd.emplace(dir.path());
    }
    void TearDown() override { pc::reset_files(); }
    // Reads the host file directly in binary, past the numbered-file layer, so line ends are
    // compared byte for byte. A file that cannot be opened gives an empty string, just as an empty
    // file does.
    std::string slurp(const std::string& rel) {
        std::ifstream in(dir.path() + "/" + rel, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

// The browser page offers every file the program wrote for download: it
// hears of each output file once it is closed complete, and of nothing else.
std::vector<std::string> g_written;
// The hook takes a plain function pointer, which cannot carry captures, so the names are collected
// in a global that the test clears first.
void note_written(const std::string& host) {
    g_written.push_back(host);
}

TEST_F(NumberedFiles, ClosedOutputFilesAreAnnounced) {
    g_written.clear();
    pc::detail::FILE_WRITTEN = &note_written;
    pc::open_file(2, "OUT.DAT", pc::OpenMode::Output);
    pc::write_text(2, "x\r\n");
    EXPECT_TRUE(g_written.empty()) << "not before it is closed";
    pc::close_file(2);
    pc::open_file(1, "OUT.DAT", pc::OpenMode::Input);
    pc::close_file(1);
    pc::close_file(1);  // closing a closed number announces nothing
    pc::open_string_sink(3);
    pc::close_file(3);
    // Unhooked before the ASSERT below, which leaves the test on failure and would skip a later
    // reset, keeping the hook alive for the tests that follow.
    pc::detail::FILE_WRITTEN = nullptr;
    ASSERT_EQ(g_written.size(), 1u) << "the output, neither the input nor the string sink";
    EXPECT_EQ(g_written[0], dir.path() + "/OUT.DAT") << "the file in its place, not its temporary";
}

TEST_F(NumberedFiles, WrittenLinesReadBack) {
    // Drive C: stands for the directory in MODALIS_ROOT. The same file is reopened below as
    // out.txt, without drive and in lower case, so names must match regardless of case.
    pc::open_file(2, "C:\\OUT.TXT", pc::OpenMode::Output);
    EXPECT_TRUE(pc::is_open(2));
    // One line ends in CR LF and one in LF alone: the writer leaves both as given, and the reader
    // must strip either.
    pc::write_text(2, "first\r\nsecond\n");
    // Lines of the longest length taken, more of them than the read buffer
    // holds, so that lines run across the buffer's refills.
    for (int k = 0; k < 20; ++k)
        pc::write_text(2, std::string(pc::MAXLINE, static_cast<char>('a' + k)) + "\r\n");
    // A last line without a terminator still counts as a line; the end of file is reached only
    // after it has been read.
    pc::write_text(2, "last without end");
    pc::close_file(2);
    EXPECT_FALSE(pc::is_open(2));
    // Each of the two lines takes 7 bytes with its terminator, hence 14; a translated line end
    // would shift the comparison.
    EXPECT_EQ(slurp("OUT.TXT").substr(0, 14), "first\r\nsecond\n");

    pc::open_file(1, "out.txt", pc::OpenMode::Input);
    EXPECT_FALSE(pc::at_eof(1));
    EXPECT_EQ(pc::read_line(1), "first");
    EXPECT_EQ(pc::read_line(1), "second");
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(pc::read_line(1), std::string(pc::MAXLINE, static_cast<char>('a' + k)));
    EXPECT_EQ(pc::read_line(1), "last without end");
    EXPECT_TRUE(pc::at_eof(1));
    EXPECT_EQ(error_of([] { pc::read_line(1); }), rterr::INPUT_PAST_END);
    pc::close_file(1);
    pc::close_file(1);  // twice: nothing happens
}

// Inputs that could hold the program or fill its memory are refused when
// opened or at the first line too long; the number stays free.
TEST_F(NumberedFiles, HostileInputsAreRefused) {
    ASSERT_EQ(::mkfifo((dir.path() + "/pipe.dat").c_str(), 0600),
              0);  // no writer: open() would block
    ::symlink("/dev/zero", (dir.path() + "/zero.dat").c_str());
    // There is no line end in the 200000 characters, so the reader has to stop by length instead
    // of searching on for a terminator.
    std::ofstream(dir.path() + "/endless.dat") << std::string(200000, '7');
    // Together with the next file this pins the limit: MAXLINE characters pass, one more is
    // refused, and the CR LF is not counted.
    std::ofstream(dir.path() + "/justover.dat") << std::string(pc::MAXLINE + 1, '1') << "\r\n";
    std::ofstream(dir.path() + "/justfits.dat") << std::string(pc::MAXLINE, '1') << "\r\n";
    struct Case {
        const char* name;
        int at_open;  // error raised by the opening, 0 when it opens
        int at_read;  // error raised by the first read_line
    };
    const Case cases[] = {
        {"pipe.dat", rterr::PATH_ACCESS_ERROR, 0},
        {"zero.dat", rterr::PATH_ACCESS_ERROR, 0},
        {"endless.dat", 0, rterr::LINE_BUFFER_OVERFLOW},
        {"justover.dat", 0, rterr::LINE_BUFFER_OVERFLOW},
        {"justfits.dat", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int opened = error_of([&] { pc::open_file(1, c.name, pc::OpenMode::Input); });
        EXPECT_EQ(opened, c.at_open);
        if (opened != 0) {
            // Every case uses number 1, so a refused opening that kept it would turn the next
            // case's result into FILE_ALREADY_OPEN.
            EXPECT_FALSE(pc::is_open(1));
            continue;
        }
        EXPECT_EQ(error_of([] { pc::read_line(1); }), c.at_read);
        pc::close_file(1);
    }
    // Error texts quote at most a short printable piece of what they name.
    const std::string bad = std::string("\x1b[2J") + std::string(5000, 'A');
    // The escape byte comes back as a question mark, so it cannot act on a terminal, and the 5004
    // characters are cut short with three dots. The short plain text below is returned unchanged.
    EXPECT_EQ(rterr::excerpt(bad), "?[2JAAAAAAAAAAAAAAAAAAAA...");
    EXPECT_EQ(rterr::excerpt("1.2.3"), "1.2.3");
}

TEST_F(NumberedFiles, OutputReplacesAndAppendExtends) {
    // The old text is longer than the new one, so a file overwritten without being truncated would
    // show the remainder.
    std::ofstream(dir.path() + "/log.txt") << "old contents that are longer\n";
    pc::open_file(2, "LOG.TXT", pc::OpenMode::Output);
    pc::write_text(2, "new\n");
    pc::close_file(2);
    EXPECT_EQ(slurp("log.txt"), "new\n");
    pc::open_file(2, "LOG.TXT", pc::OpenMode::Append);
    pc::write_text(2, "more\n");
    pc::close_all();
    EXPECT_EQ(slurp("log.txt"), "new\nmore\n");
}

TEST_F(NumberedFiles, EmptyFileIsAtEndAtOnce) {
    std::ofstream(dir.path() + "/empty.dat");
    pc::open_file(1, "EMPTY.DAT", pc::OpenMode::Input);
    // The end must be known before the first read, so that a loop testing at_eof first does not
    // run at all.
    EXPECT_TRUE(pc::at_eof(1));
    EXPECT_EQ(error_of([] { pc::read_line(1); }), rterr::INPUT_PAST_END);
}

TEST_F(NumberedFiles, FailuresRaiseTheirErrorNumbers) {
    std::filesystem::create_directory(dir.path() + "/folder");
    std::ofstream(dir.path() + "/in.dat") << "x\n";
    struct Case {
        const char* what;
        std::function<void()> act;
        int code;
    };
    // Apart from the fault under test the arguments are good: IN.DAT exists, so numbers 0 and 256
    // fail on the number alone, and D: fails on the drive alone. A missing file and a missing
    // folder have different codes.
    const Case cases[] = {
        {"missing file", [] { pc::open_file(1, "NOFILE.DAT", pc::OpenMode::Input); },
         rterr::FILE_NOT_FOUND},
        {"missing folder", [] { pc::open_file(1, "C:\\NODIR\\X.DAT", pc::OpenMode::Input); },
         rterr::PATH_NOT_FOUND},
        {"write into missing folder",
         [] { pc::open_file(2, "C:\\NODIR\\X.DAT", pc::OpenMode::Output); }, rterr::PATH_NOT_FOUND},
        {"folder as file", [] { pc::open_file(1, "FOLDER", pc::OpenMode::Input); },
         rterr::PATH_ACCESS_ERROR},
        {"number 0", [] { pc::open_file(0, "IN.DAT", pc::OpenMode::Input); },
         rterr::BAD_FILE_NUMBER},
        {"number 256", [] { pc::open_file(256, "IN.DAT", pc::OpenMode::Input); },
         rterr::BAD_FILE_NUMBER},
        {"empty name", [] { pc::open_file(1, "", pc::OpenMode::Input); }, rterr::BAD_FILE_NAME},
        {"other drive", [] { pc::open_file(1, "D:\\IN.DAT", pc::OpenMode::Input); },
         rterr::DEVICE_UNAVAILABLE},
        {"write on closed number", [] { pc::write_text(3, "x"); }, rterr::BAD_FILE_NUMBER},
        {"read on closed number", [] { pc::read_line(3); }, rterr::BAD_FILE_NUMBER},
        {"eof on closed number", [] { pc::at_eof(3); }, rterr::BAD_FILE_NUMBER},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(c.act), c.code) << c.what;
    EXPECT_FALSE(pc::is_open(1));
}

TEST_F(NumberedFiles, OneFileIsNotOpenedTwiceForWriting) {
    std::ofstream(dir.path() + "/in.dat") << "x\n";
    pc::open_file(1, "IN.DAT", pc::OpenMode::Input);
    // Here the number is what is taken; below, number 3 may read the same file, while number 2,
    // though free, may not write it.
    EXPECT_EQ(error_of([] { pc::open_file(1, "IN.DAT", pc::OpenMode::Input); }),
              rterr::FILE_ALREADY_OPEN);
    EXPECT_NO_THROW(pc::open_file(3, "in.dat", pc::OpenMode::Input));  // two readers are fine
    EXPECT_EQ(error_of([] { pc::open_file(2, "IN.DAT", pc::OpenMode::Output); }),
              rterr::FILE_ALREADY_OPEN);
    EXPECT_EQ(pc::read_line(1), "x");  // and the file was not truncated
    // A number open in the wrong direction gives the same error as a closed one.
    EXPECT_EQ(error_of([] { pc::write_text(1, "y"); }), rterr::BAD_FILE_NUMBER);
    pc::open_file(2, "OUT.DAT", pc::OpenMode::Output);
    EXPECT_EQ(error_of([] { pc::read_line(2); }), rterr::BAD_FILE_NUMBER);
    // On an output number at_eof answers true, whereas on a closed number it raises
    // BAD_FILE_NUMBER.
    EXPECT_TRUE(pc::at_eof(2));
}

TEST_F(NumberedFiles, ReadOnlyFileRefusesWriting) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    std::ofstream(dir.path() + "/ro.dat") << "x\n";
    ::chmod((dir.path() + "/ro.dat").c_str(), 0444);
    // A file that forbids writing has its own code, distinct from the PATH_ACCESS_ERROR given for
    // a folder or a pipe.
    EXPECT_EQ(error_of([] { pc::open_file(2, "RO.DAT", pc::OpenMode::Output); }),
              rterr::PERMISSION_DENIED);
}

TEST_F(NumberedFiles, FullDiskIsReported) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    testutil::ScopedEnv lpt("MODALIS_LPT2", "/dev/full");
    pc::open_file(5, "LPT2:", pc::OpenMode::Output);
    // /dev/full opens normally and fails each write with a full-disk error. Four bytes would fit
    // in any buffer, so write_text has to pass them on at once for the error to appear here
    // instead of at the close.
    EXPECT_EQ(error_of([] { pc::write_text(5, "page"); }), rterr::DISK_FULL);
}

TEST_F(NumberedFiles, StringSinkAndSource) {
    pc::open_file(5, "REAL.EPS", pc::OpenMode::Output);
    pc::open_string_sink(5);  // replaces the open file
    pc::write_text(5, "%!PS\r\n");
    pc::write_text(5, "showpage\r\n");
    pc::close_file(5);
    // The collected text outlives the close, so a caller can fetch it afterwards; reset_files
    // discards it, as checked at the end.
    EXPECT_EQ(pc::string_sink_text(5), "%!PS\r\nshowpage\r\n");
    // The text written after the switch went to the sink only, leaving nothing in the file that
    // was open before.
    EXPECT_EQ(slurp("REAL.EPS"), "");
    pc::open_string_source(1, "2\r\nWG\n");
    EXPECT_EQ(pc::read_line(1), "2");
    EXPECT_EQ(pc::read_line(1), "WG");
    EXPECT_EQ(error_of([] { pc::read_line(1); }), rterr::INPUT_PAST_END);
    pc::reset_files();
    EXPECT_EQ(pc::string_sink_text(5), "");
}

// --- devices ----------------------------------------------------------------------------

TEST_F(NumberedFiles, MissingDevicesAreUnavailable) {
    testutil::ScopedEnv com("MODALIS_COM3", dir.path() + "/no-such-tty");
    testutil::ScopedEnv lpt("MODALIS_LPT1", dir.path() + "/no-such-lp");
    // PRN is another name for LPT1, so it fails through the same missing host path. Port names are
    // accepted in either case, with or without the colon.
    for (const char* name : {"COM3:9600,N,8,1", "COM3", "LPT1:", "LPT1", "PRN", "lpt1:"})
        EXPECT_EQ(error_of([&] { pc::open_file(5, name, pc::OpenMode::Output); }),
                  rterr::DEVICE_UNAVAILABLE)
            << name;
    EXPECT_FALSE(pc::is_open(5));
}

TEST_F(NumberedFiles, BadLineSettingsAreRefusedBeforeOpening) {
    testutil::ScopedEnv com("MODALIS_COM1", dir.path() + "/no-such-tty");
    // Each name spoils one field: speed, parity, data bits, stop bits, an unknown option, and CS
    // with a value that is no number. Since the host device is missing too, BAD_FILE_NAME instead
    // of DEVICE_UNAVAILABLE proves that the settings are parsed first.
    for (const char* name : {"COM1:9601,N,8,1", "COM1:9600,X,8,1", "COM1:9600,N,9,1",
                             "COM1:9600,N,8,3", "COM1:9600,N,8,1,ZZ", "COM1:9600,N,8,1,CSX"})
        EXPECT_EQ(error_of([&] { pc::open_file(5, name, pc::OpenMode::Output); }),
                  rterr::BAD_FILE_NAME)
            << name;
    EXPECT_EQ(error_of([] { pc::open_file(5, "LPT1:", pc::OpenMode::Input); }),
              rterr::ILLEGAL_FUNCTION_CALL);
}

TEST_F(NumberedFiles, PrinterPortWritesToItsHostDevice) {
    const std::string out = dir.path() + "/printer.out";
    std::ofstream(out).flush();
    testutil::ScopedEnv lpt("MODALIS_LPT1", out);
    pc::open_file(5, "PRN", pc::OpenMode::Output);
    pc::write_text(5, "%!PS-Adobe-2.0 EPSF-2.0\r\n");
    pc::close_file(5);
    pc::open_file(5, "lpt1:  ", pc::OpenMode::Append);  // as a port list may spell it
    pc::write_text(5, "showpage\r\n");
    pc::close_file(5);
    // The second job follows the first, so reopening the port must not discard what was already
    // sent.
    EXPECT_EQ(slurp("printer.out"), "%!PS-Adobe-2.0 EPSF-2.0\r\nshowpage\r\n");
}

// The test holds the master end and plays the remote device; the slave's path is passed in
// MODALIS_COM2, so opening COM2 drives a real terminal interface.
class SerialLine : public NumberedFiles {
protected:
    int master = -1;
    std::string slave;
    std::optional<testutil::ScopedEnv> com;
    void SetUp() override {
        NumberedFiles::SetUp();
        // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
        // process.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        // The slave cannot be opened until access has been granted and the pair unlocked, in this
        // order.
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        slave = ::ptsname(master);
        com.emplace("MODALIS_COM2", slave);
    }
    // Replaces the base TearDown and so repeats its reset, before the master is closed, so that
    // the serial number is closed while its other end still exists.
    void TearDown() override {
        pc::reset_files();
        if (master >= 0) ::close(master);
    }
    // Terminal settings belong to the device, not to a descriptor, so a second descriptor on the
    // slave sees what the open number has set.
    termios line_settings() {
        termios t{};
        const int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::tcgetattr(fd, &t), 0);
        ::close(fd);
        return t;
    }
    // Collects what has arrived at the master. Each block received restarts the count; after data,
    // six empty polls about a millisecond apart end the loop, and if nothing ever comes it gives
    // up after fifty and returns an empty string.
    std::string drain() {
        std::string got;
        char buf[256];
        // The flags are saved and put back at the end, so non-blocking mode lasts only for this
        // call.
        const int fl = ::fcntl(master, F_GETFL);
        ::fcntl(master, F_SETFL, fl | O_NONBLOCK);
        for (int i = 0; i < 50; ++i) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) {
                got.append(buf, static_cast<size_t>(n));
                i = 0;
            } else {
                ::usleep(1000);
                if (!got.empty() && i > 5) break;
            }
        }
        ::fcntl(master, F_SETFL, fl);
        return got;
    }
};

TEST(LineSettings, TranslateToTermios) {
    struct Case {
        const char* settings;
        speed_t speed;
        tcflag_t size;
        bool parity, odd, mark_space, two_stop, handshake;
    };
    // Mark and space parity both set CMSPAR, and PARODD tells them apart: M sets it, S does not.
    // One and a half stop bits are expressed as CSTOPB. Only the row with a CS option gets the
    // hardware handshake.
    const Case cases[] = {
        {"9600,N,8,1", B9600, CS8, false, false, false, false, false},
        {"1200,E,7,2", B1200, CS7, true, false, false, true, false},
        {"19200,O,8,1,CS500,DS0", B19200, CS8, true, true, false, false, true},
        {"4800,n,5,1.5", B4800, CS5, false, false, false, true, false},
        {"2400,S,6,1", B2400, CS6, true, false, true, false, false},
        {"2400,M,8,1,RS,CD0,OP0,TB2048,RB2048,BIN,ASC", B2400, CS8, true, true, true, false, false},
        {",,,", B300, CS7, true, false, false, false, false},  // empty fields: 300, E, 7, 1
        {"110", B110, CS7, true, false, false, true, false},   // 110 baud and below: two stop bits
    };
    for (const Case& c : cases) {
        termios t{};
        // Switched on beforehand, since in a zeroed structure the checks that these flags are
        // cleared would pass without any work being done.
        t.c_oflag = OPOST;
        t.c_lflag = ECHO | ICANON;
        pc::detail::set_line_termios(t, pc::detail::parse_line_settings("COM1", c.settings));
        EXPECT_EQ(cfgetospeed(&t), c.speed) << c.settings;
        EXPECT_EQ(cfgetispeed(&t), c.speed) << c.settings;
        // CSIZE is a mask of several bits, so the size is compared as a value; testing for a
        // nonzero result would confuse the sizes.
        EXPECT_EQ(t.c_cflag & CSIZE, c.size) << c.settings;
        EXPECT_EQ((t.c_cflag & PARENB) != 0, c.parity) << c.settings;
        EXPECT_EQ((t.c_cflag & PARODD) != 0, c.odd) << c.settings;
        EXPECT_EQ((t.c_cflag & CMSPAR) != 0, c.mark_space) << c.settings;
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.two_stop) << c.settings;
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.handshake) << c.settings;
        // CLOCAL makes the line ignore the modem control signals, so opening does not wait for a
        // carrier.
        EXPECT_TRUE(t.c_cflag & CLOCAL) << c.settings;
        EXPECT_FALSE(t.c_oflag & OPOST) << c.settings;
        EXPECT_FALSE(t.c_lflag & (ECHO | ICANON)) << c.settings;
    }
    const auto opts = pc::detail::parse_line_settings("COM1", "9600,N,8,1,LF,PE,CS250");
    EXPECT_TRUE(opts.lf);
    EXPECT_TRUE(opts.parity_check);
    EXPECT_EQ(opts.timeout_ms, 250);
}

TEST_F(SerialLine, LineSettingsReachTheDevice) {
    // A pseudo-terminal keeps speed, stop bits and handshake (it forces
    // eight data bits without parity, whatever is asked).
    struct Case {
        const char* name;
        speed_t speed;
        bool two_stop, handshake;
    };
    const Case cases[] = {
        {"COM2:9600,N,8,1", B9600, false, false},
        {"COM2:1200,E,7,2", B1200, true, false},
        {"com2:19200,O,8,1,CS500,DS0", B19200, false, true},
    };
    for (const Case& c : cases) {
        pc::open_file(5, c.name, pc::OpenMode::Output);
        // Read while number 5 still holds the line, before the close can affect the settings.
        const termios t = line_settings();
        EXPECT_EQ(cfgetospeed(&t), c.speed) << c.name;
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.two_stop) << c.name;
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.handshake) << c.name;
        EXPECT_FALSE(t.c_oflag & OPOST) << c.name;  // bytes go out unchanged
        EXPECT_FALSE(t.c_lflag & ECHO) << c.name;
        pc::close_file(5);
    }
}

TEST_F(SerialLine, TextGoesOutAsWritten) {
    pc::open_file(5, "COM2:9600,N,8,1,RS", pc::OpenMode::Output);
    pc::write_text(5, "%!PS\r\nshowpage\r\n");
    // With output processing left on, the terminal could turn each LF into CR LF, and the text
    // would arrive with doubled CRs.
    EXPECT_EQ(drain(), "%!PS\r\nshowpage\r\n");
    pc::close_file(5);
    pc::open_file(5, "COM2:9600,N,8,1,LF", pc::OpenMode::Output);  // a line feed after each lone CR
    // The CR after a and the one ending the text each gain a line feed; the CR after b already has
    // one and stays as it is.
    pc::write_text(5, "a\rb\r\nc\r");
    EXPECT_EQ(drain(), "a\r\nb\r\nc\r\n");
}

TEST_F(SerialLine, AStalledLineTimesOutInsteadOfHanging) {
    // Nobody reads the other end: once the line's buffer is full the write
    // gives up after the CS timeout.
    pc::open_file(5, "COM2:9600,N,8,1,CS50", pc::OpenMode::Output);
    const std::string block(1 << 16, 'x');
    int code = 0;
    // The loop stops at the first error. Its bound of 64 blocks of 65536 bytes, 4 MiB in all, is
    // meant to exceed what the line can buffer; if every write succeeded, code would stay 0 and
    // the check below would fail.
    for (int i = 0; i < 64 && code == 0; ++i) code = error_of([&] { pc::write_text(5, block); });
    EXPECT_EQ(code, rterr::DEVICE_TIMEOUT);
}

}  // namespace
