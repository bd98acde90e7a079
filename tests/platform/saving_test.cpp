// Outputs that cannot cost the old file: what stands at an output's path
// (a file, a private file, a link, a device, a FIFO, nothing) and what the
// save does to it, a disk that runs full half-way, and outputs held until a
// whole run was written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "base/runerror.h"
#include "errorof.h"
#include "files/files.h"
#include "files/filesys.h"
#include "smalldisk.h"
#include "tempdir.h"

namespace {

namespace fs = std::filesystem;

using testutil::error_of;

// A path that cannot be opened reads as an empty string, the same as an empty file, so tests that
// care whether a file is there ask fs::exists as well.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes the file in place with the standard library rather than through pc, so an existing file
// keeps its inode and mode and a link is followed. The unnamed stream closes at the end of the
// statement, so the text is in the file before the next line runs.
void spit(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Real host paths: C:\ is the host's root here, so that devices can be named.
class Saving : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the guards for the working directory and the
    // environment go before the folder object does. Keep this one first.
    testutil::TempDir dir;
    std::optional<testutil::ScopedEnv> root;
    std::optional<testutil::ScopedCwd> cwd;
    void SetUp() override {
        pc::reset_files();
        root.emplace("MODALIS_ROOT", std::nullopt);
        cwd.emplace(dir.path());
    }
    // Runs after a failed ASSERT too, so a number that a test left open does not reach the next
    // test.
    void TearDown() override { pc::reset_files(); }
    // `rel` must be relative: the path operator drops its left side when the right side is
    // absolute.
    fs::path at(const std::string& rel) const { return fs::path(dir.path()) / rel; }
    static std::string dos(const fs::path& p) { return pc::host_to_dos(p.string()); }
    // Entries of a folder whose names start with a dot: the temporaries.
    static int hidden(const fs::path& folder) {
        // The iterator leaves out "." and "..", so 0 means no dotted entry at all. It does not
        // descend, which is why tests with a second folder count there separately.
        int n = 0;
        for (const auto& e : fs::directory_iterator(folder))
            n += e.path().filename().string()[0] == '.';
        return n;
    }
    // A file of old text with the mode bits `mode`.
    static fs::path made(const fs::path& p, mode_t mode) {
        // The bits are set after the write, since creating a file through a stream is subject to
        // the umask and gives no set-group-id or sticky bit.
        spit(p, "old");
        ::chmod(p.c_str(), mode);
        return p;
    }
    // Uses number 2, which must be free when this is called. If the write raises an error, the
    // close is not reached; some callers that expect trouble therefore call abandon_file(2)
    // afterwards. While outputs are held, the close leaves the old file standing until
    // commit_outputs.
    static void save(const fs::path& p, const std::string& text) {
        pc::open_file(2, dos(p), pc::OpenMode::Output);
        pc::write_text(2, text);
        pc::close_file(2);
    }
};

TEST_F(Saving, WhatStandsAtThePathIsWrittenThroughOrReplacedKeepingItsMode) {
    fs::create_directory(at("other"));
    struct Case {
        const char* name;
        // Called inside the loop, just before the save, not when the table is built. All cases
        // share one folder, so each must use names of its own.
        std::function<fs::path()> make;  // what stands at the path; returns the path to save to
        // Differs from the path returned by `make` where that path is a link: the text must then
        // land at the end of the chain.
        fs::path receiver;               // the file that must hold the new text
        bool link_stays;                 // the path is still a symbolic link afterwards
        mode_t mode;                     // permission bits of the receiver afterwards
    };
    // The umask can be read only by setting it, so it is set to 0 and put back at once. With a
    // umask of 022, a new file is expected to have 0666 & ~022 = 0644.
    const mode_t fresh = 0666 & ~[] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    const Case cases[] = {
        {"nothing yet", [&] { return at("new.txt"); }, at("new.txt"), false, fresh},
        {"a file",
         [&] {
             spit(at("f.txt"), "old");
             ::chmod(at("f.txt").c_str(), 0640);
             return at("f.txt");
         },
         at("f.txt"), false, 0640},
        {"a private file",
         [&] {
             spit(at("p.txt"), "old");
             ::chmod(at("p.txt").c_str(), 0600);
             return at("p.txt");
         },
         at("p.txt"), false, 0600},
        {"a link to a file in another folder",
         [&] {
             spit(at("other/t.txt"), "old");
             ::chmod(at("other/t.txt").c_str(), 0604);
             // The link's text is relative and is resolved from the folder holding the link, here
             // the test's folder.
             fs::create_symlink("other/t.txt", at("l.txt"));
             return at("l.txt");
         },
         at("other/t.txt"), true, 0604},
        {"a link to a name not made yet",
         [&] {
             // The link dangles: its target must be created in the other folder, with the mode of
             // a new file, and the link itself must survive.
             fs::create_symlink("other/d.txt", at("d.txt"));
             return at("d.txt");
         },
         at("other/d.txt"), true, fresh},
        {"a link to a link",
         [&] {
             spit(at("other/c.txt"), "old");
             // This inner link says only "c.txt", which means other/c.txt because the link lies in
             // other. Resolving it from the folder of the first link would create a stray c.txt
             // beside a.txt and leave the receiver with its old text.
             fs::create_symlink("c.txt", at("other/b.txt"));
             fs::create_symlink(at("other/b.txt"), at("a.txt"));
             return at("a.txt");
         },
         at("other/c.txt"), true, 0644},
        // The set-group-id bit of a group-executable file is what a change of
        // owner clears: the owner is set first, then the mode.
        {"a set-group-id file", [&] { return made(at("g.txt"), 02750); }, at("g.txt"), false,
         02750},
        {"a sticky file", [&] { return made(at("s.txt"), 01644); }, at("s.txt"), false, 01644},
        {"a set-group-id sticky file", [&] { return made(at("gs.txt"), 03775); }, at("gs.txt"),
         false, 03775},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = c.make();
        // Gives an existing receiver exactly the expected bits, whatever the umask made of it, so
        // the later comparison shows whether the save kept them. The two cases without a receiver
        // skip this and so test the mode of a new file.
        if (fs::exists(c.receiver)) ::chmod(c.receiver.c_str(), c.mode);
        save(p, "new text\r\n");
        EXPECT_EQ(slurp(c.receiver), "new text\r\n");
        EXPECT_EQ(fs::is_symlink(p), c.link_stays);
        struct stat st {};
        ASSERT_EQ(::stat(c.receiver.c_str(), &st), 0);
        // The mask 07777 takes in the set-user-id, set-group-id and sticky bits; 0777 would let
        // their loss go unseen.
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(hidden(dir.path()), 0) << "no temporary left";
        EXPECT_EQ(hidden(at("other")), 0) << "no temporary left";
    }
}

TEST_F(Saving, ReplacedFileKeepsItsOwnerWherePermitted) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
    spit(at("owned.txt"), "old");
    // Owner first, then mode: on Linux a change of owner clears the set-group-id bit of a
    // group-executable file. The ids are plain numbers and need no account behind them.
    ASSERT_EQ(::chown(at("owned.txt").c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(at("owned.txt").c_str(), 02750), 0);
    save(at("owned.txt"), "new");
    struct stat st {};
    ASSERT_EQ(::stat(at("owned.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(st.st_mode & 07777, 02750u) << "the new owner's file keeps its set-group-id bit";
    EXPECT_EQ(slurp(at("owned.txt")), "new");
}

TEST_F(Saving, DevicesAreWrittenDirectlyAndStayDevices) {
    // Only the writing is tried here: the devices themselves are never
    // replaced, and as root a rename over them would succeed.
    struct Case {
        const char* path;
        int error;  // of writing and closing
    };
    // Linux's /dev/full accepts an open but fails every write with "no space left", so a full disk
    // can be tried without filling one.
    const Case cases[] = {{"/dev/null", 0}, {"/dev/full", rterr::DISK_FULL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        struct stat before {};
        if (::stat(c.path, &before) != 0 || !S_ISCHR(before.st_mode))
            GTEST_SKIP() << "no " << c.path;
        // All three calls share one error_of because buffered text may meet the device at the
        // write or not until the close; either place is accepted.
        const int got = error_of([&] {
            pc::open_file(5, dos(c.path), pc::OpenMode::Output);
            pc::write_text(5, std::string(10000, 'x'));
            pc::close_file(5);
        });
        pc::abandon_file(5);
        EXPECT_EQ(got, c.error);
        struct stat after {};
        ASSERT_EQ(::stat(c.path, &after), 0);
        EXPECT_TRUE(S_ISCHR(after.st_mode)) << "still a device";
        // The device number alone would not show a replaced node, since a new node can carry the
        // same number; the inode number tells the two apart.
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
}

TEST_F(Saving, FifoIsWrittenThroughAndOneWithoutReaderRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    EXPECT_EQ(error_of([&] { pc::open_file(5, dos(at("pipe")), pc::OpenMode::Output); }),
              rterr::DEVICE_UNAVAILABLE)
        << "no reader: refused instead of blocking";
    std::string got;
    // Opening a FIFO for reading blocks until a writer opens it, so this needs a thread of its own
    // while the test goes on to open the output.
    std::thread reader([&] {
        std::ifstream in(at("pipe"), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        got = ss.str();
    });
    // The reader's open waits for a writer; retry until it is there.
    int err = rterr::DEVICE_UNAVAILABLE;
    // At most 2000 tries with 5 ms between them, about ten seconds. Any error other than
    // DEVICE_UNAVAILABLE ends the loop at once and fails the assertion below it.
    for (int i = 0; i < 2000 && err == rterr::DEVICE_UNAVAILABLE; ++i) {
        err = error_of([&] { pc::open_file(5, dos(at("pipe")), pc::OpenMode::Output); });
        if (err) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(err, 0);
    pc::write_text(5, "through the pipe");
    pc::close_file(5);
    // The reader sees end of file only once the writer has closed, so close_file has to come
    // before the join, and the join before `got` is read.
    reader.join();
    EXPECT_EQ(got, "through the pipe");
    struct stat st {};
    ASSERT_EQ(::lstat(at("pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "still a FIFO";
}

TEST_F(Saving, DescriptorOfTheProgramIsWrittenThroughAsItWasOpened) {
    // "/dev/stdout" and its kin name a descriptor the program holds: a pipe
    // to another program, or a file the shell opened (">>" appends). The
    // text goes down that descriptor; nothing is put in the file's place.
    int pipefd[2];
    ASSERT_EQ(::pipe(pipefd), 0);
    spit(at("log.txt"), "earlier lines\n");
    // O_APPEND belongs to this open descriptor. On Linux, opening /proc/self/fd/N for a regular
    // file opens that file afresh, without the flag, so a save that did so would write from the
    // start or truncate. The old lines survive only if the text goes down the descriptor itself.
    const int logfd = ::open(at("log.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(logfd, 0);
    struct stat logbefore {};
    ASSERT_EQ(::fstat(logfd, &logbefore), 0);
    for (const std::string folder : {"/dev/fd/", "/proc/self/fd/"}) {
        SCOPED_TRACE(folder);
        if (!fs::exists(folder)) continue;
        EXPECT_EQ(error_of([&] { save(folder + std::to_string(pipefd[1]), "down the pipe"); }), 0);
        pc::abandon_file(2);
        char buf[64] = {};
        // Reading is made non-blocking for this one call, so that text which never arrived shows
        // as a failed comparison and not as a hang. The read then gives -1, which the test on n
        // turns into an empty string.
        const int flags = ::fcntl(pipefd[0], F_GETFL);
        ::fcntl(pipefd[0], F_SETFL, flags | O_NONBLOCK);
        const ssize_t n = ::read(pipefd[0], buf, sizeof buf);
        ::fcntl(pipefd[0], F_SETFL, flags);
        EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), "down the pipe");
        EXPECT_EQ(error_of([&] { save(folder + std::to_string(logfd), "appended\n"); }), 0);
        pc::abandon_file(2);
    }
    // rfind with position 0 tests for a prefix. Equality would not do: with both folders present
    // the loop appends its line twice.
    EXPECT_EQ(slurp(at("log.txt")).rfind("earlier lines\nappended\n", 0), 0u)
        << "the old lines stay";
    struct stat logafter {};
    ASSERT_EQ(::stat(at("log.txt").c_str(), &logafter), 0);
    EXPECT_EQ(logafter.st_ino, logbefore.st_ino) << "the shell's file is the one written";
    EXPECT_EQ(hidden(dir.path()), 0);
    ::close(logfd);
    ::close(pipefd[0]);
    ::close(pipefd[1]);
}

TEST_F(Saving, AbandonedOrRefusedOutputLeavesTheOldFileWhole) {
    spit(at("keep.dat"), "old contents");
    pc::open_file(2, dos(at("keep.dat")), pc::OpenMode::Output);
    pc::write_text(2, "half");
    EXPECT_EQ(slurp(at("keep.dat")), "old contents") << "nothing replaced while writing";
    // abandon_file drops the new text, where close_file would put it in place of the old file.
    pc::abandon_file(2);
    EXPECT_EQ(slurp(at("keep.dat")), "old contents");
    EXPECT_EQ(hidden(dir.path()), 0);

    pc::open_file(2, dos(at("keep.dat")), pc::OpenMode::Output);
    pc::write_text(2, "half");
    pc::close_all();  // as the error trap does
    EXPECT_EQ(slurp(at("keep.dat")), "old contents");
    EXPECT_EQ(hidden(dir.path()), 0);

    // A folder at the path and a missing folder on the way to it are different errors, and both
    // are raised by the open, before any text is written.
    fs::create_directory(at("folder"));
    EXPECT_EQ(error_of([&] { pc::open_file(2, dos(at("folder")), pc::OpenMode::Output); }),
              rterr::PATH_ACCESS_ERROR);
    EXPECT_EQ(error_of([&] { pc::open_file(2, dos(at("none/x.dat")), pc::OpenMode::Output); }),
              rterr::PATH_NOT_FOUND);
    // Number 2 stays open on purpose for the next two checks: the same file may be opened a second
    // time neither for output nor for input. TearDown clears what is left open.
    pc::open_file(2, dos(at("keep.dat")), pc::OpenMode::Output);
    EXPECT_EQ(error_of([&] { pc::open_file(5, dos(at("keep.dat")), pc::OpenMode::Output); }),
              rterr::FILE_ALREADY_OPEN);
    EXPECT_EQ(error_of([&] { pc::open_file(1, dos(at("keep.dat")), pc::OpenMode::Input); }),
              rterr::FILE_ALREADY_OPEN);
    // Until the close, this name does not exist on the disk, so the clash on number 4 has to be
    // found from the names already open and not by comparing existing files.
    pc::open_file(3, dos(at("new.dat")), pc::OpenMode::Output);
    EXPECT_EQ(error_of([&] { pc::open_file(4, dos(at("new.dat")), pc::OpenMode::Output); }),
              rterr::FILE_ALREADY_OPEN)
        << "one new name on two numbers";
}

TEST_F(Saving, FullDiskHalfWayKeepsTheOldFileAndReportsDiskFull) {
    // The small tmpfs as root, and the file-size limit in every case.
    for (const bool mount : {true, false}) {
        SCOPED_TRACE(mount ? "small tmpfs" : "file-size limit");
        smalldisk::SmallDisk disk(at(mount ? "disk" : "limited"), 64 * 1024, mount);
        // Where the small file system could not be mounted, this round is passed over and the
        // file-size limit alone is tried.
        if (mount && !disk.mounted()) continue;
        const std::string old(3000, 'o');
        spit(disk.folder() / "kvt.ini", old);
        disk.fill(8192);
        // Declared outside the lambda so that the count outlives the error. It holds the writes
        // that were accepted; up to 64 pieces of 1024 bytes are offered, 65536 in all. The close
        // is inside the lambda too, since buffered text may fail only there.
        int written = 0;
        const int got = error_of([&] {
            pc::open_file(2, dos(disk.folder() / "kvt.ini"), pc::OpenMode::Output);
            for (; written < 64; ++written) pc::write_text(2, std::string(1024, 'n'));
            pc::close_file(2);
        });
        pc::abandon_file(2);
        disk.unlimit();
        EXPECT_EQ(got, rterr::DISK_FULL);
        EXPECT_GT(written, 0) << "the write failed part-way, not at once";
        EXPECT_EQ(slurp(disk.folder() / "kvt.ini"), old) << "the old file is whole";
        EXPECT_EQ(disk.names(), std::vector<std::string>{"kvt.ini"}) << "the temporary is removed";
    }
}

TEST_F(Saving, AFailedWriteFailsEveryLaterWriteAndTheClose) {
    // Closing after a write that did not go through must not put the short
    // new file in the old one's place, nor report success.
    for (const bool mount : {true, false}) {
        SCOPED_TRACE(mount ? "small tmpfs" : "file-size limit");
        smalldisk::SmallDisk disk(at(mount ? "disk" : "limited"), 64 * 1024, mount);
        if (mount && !disk.mounted()) continue;
        const std::string old(3000, 'o');
        spit(disk.folder() / "page.eps", old);
        disk.fill(8192);
        pc::open_file(5, dos(disk.folder() / "page.eps"), pc::OpenMode::Output);
        int first = 0;
        // Offers up to 40 pieces of 5001 bytes, 200040 in all, and stops at the first error. There
        // is no close in the loop, so the error has to come from a write.
        for (int k = 0; k < 40 && first == 0; ++k)
            first = error_of([] { pc::write_text(5, std::string(5000, 'n') + "\n"); });
        EXPECT_EQ(first, rterr::DISK_FULL) << "a full block is written while the page goes on";
        // These five bytes might well fit in a buffer or on the disk, yet they must be refused:
        // once a write has failed, the output has a gap and cannot become whole again.
        EXPECT_EQ(error_of([] { pc::write_text(5, "more\n"); }), rterr::DISK_FULL);
        EXPECT_EQ(error_of([] { pc::close_file(5); }), rterr::DISK_FULL);
        // The failed close still frees the number, so no abandon_file is needed here.
        EXPECT_FALSE(pc::is_open(5));
        disk.unlimit();
        EXPECT_EQ(slurp(disk.folder() / "page.eps"), old) << "the old file is whole";
        EXPECT_EQ(disk.names(), std::vector<std::string>{"page.eps"}) << "the temporary is removed";
    }
}

TEST_F(Saving, FileGetsEveryPieceInOrderAcrossItsBlocks) {
    // Pieces of every length up to beyond a block, one far larger, written
    // to a new file and appended to it.
    std::string want;
    pc::open_file(2, dos(at("big.dat")), pc::OpenMode::Output);
    for (int k = 0; k < 3000; ++k) {
        // 7919 and 9000 have no common factor, so the 3000 values of k give 3000 different lengths
        // from 0 to 8999: k = 0 gives 0, k = 1 gives 7919, k = 2 gives 15838 - 9000 = 6838. The
        // order jumps about, so pieces meet the block edges at many offsets.
        std::string piece(static_cast<size_t>((k * 7919) % 9000), static_cast<char>('a' + k % 26));
        if (k == 1500) piece.assign(300000, '#');
        if (k == 1501) piece.assign(65536, '+');
        // The number ending each piece makes a lost, doubled or swapped piece show, and gives text
        // even to the piece of length 0.
        piece += std::to_string(k) + "\r\n";
        pc::write_text(2, piece);
        want += piece;
    }
    pc::close_file(2);
    EXPECT_EQ(slurp(at("big.dat")), want);
    pc::open_file(2, dos(at("big.dat")), pc::OpenMode::Append);
    for (int k = 0; k < 2000; ++k) {
        const std::string line = "appended " + std::to_string(k) + "\r\n";
        pc::write_text(2, line);
        want += line;
    }
    pc::close_file(2);
    EXPECT_EQ(slurp(at("big.dat")), want);
    // An append cut short by the error trap keeps what was written.
    pc::open_file(2, dos(at("big.dat")), pc::OpenMode::Append);
    pc::write_text(2, "last\r\n");
    // For an output opened with Append, close_all keeps the text, whereas for OpenMode::Output it
    // drops the new file. An append has no old version to fall back on, so the lines already
    // accepted are what must survive.
    pc::close_all();
    EXPECT_EQ(slurp(at("big.dat")), want + "last\r\n");
}

TEST_F(Saving, PipeAndPrinterSeeEachTextAsItIsWritten) {
    // A reader opened first (without blocking) lets the output open at once.
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    // A non-blocking open for reading succeeds without a writer. The descriptor stays open through
    // both cases, so each output finds a reader waiting.
    const int reader = ::open(at("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // Empties the pipe and returns at once: read gives -1 when a writer is there but nothing is
    // waiting, and 0 when no writer is left. Either ends the loop.
    auto received = [&] {
        std::string got;
        char buf[256];
        ssize_t n;
        while ((n = ::read(reader, buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
        return got;
    };
    struct Case {
        const char* what;
        std::string name;
    };
    const std::string lpt = "MODALIS_LPT2";
    ::setenv(lpt.c_str(), at("pipe").c_str(), 1);
    // Both names lead to the same FIFO, the second through the environment variable set above, so
    // one reader serves both routes.
    const Case cases[] = {{"FIFO at the path", dos(at("pipe"))}, {"printer port", "LPT2:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc::open_file(5, c.name, pc::OpenMode::Output);
        pc::write_text(5, "%!PS-Adobe-2.0 EPSF-2.0\n");
        EXPECT_EQ(received(), "%!PS-Adobe-2.0 EPSF-2.0\n") << "before the output is closed";
        pc::write_text(5, "showpage\n");
        EXPECT_EQ(received(), "showpage\n");
        pc::close_file(5);
    }
    ::unsetenv(lpt.c_str());
    ::close(reader);
}

TEST_F(Saving, HeldOutputsReplaceTheirFilesTogetherOrNotAtAll) {
    spit(at("a.eps"), "old a");
    spit(at("b.dat"), "old b");
    pc::hold_outputs(true);
    save(at("a.eps"), "new a");
    save(at("b.dat"), "new b");
    EXPECT_EQ(slurp(at("a.eps")), "old a") << "held until the run is complete";
    EXPECT_EQ(slurp(at("b.dat")), "old b");
    // Ending the hold replaces nothing by itself; the files change at commit_outputs, or stay as
    // they were after discard_outputs.
    pc::hold_outputs(false);
    pc::commit_outputs();
    EXPECT_EQ(slurp(at("a.eps")), "new a");
    EXPECT_EQ(slurp(at("b.dat")), "new b");

    pc::hold_outputs(true);
    save(at("a.eps"), "newer a");
    // This name has no old file, so dropping the outputs must leave nothing there at all, not even
    // an empty file.
    save(at("c.png"), "c");
    pc::hold_outputs(false);
    pc::discard_outputs();
    EXPECT_EQ(slurp(at("a.eps")), "new a");
    EXPECT_FALSE(fs::exists(at("c.png")));
    EXPECT_EQ(hidden(dir.path()), 0);
}

// What a flush to the disk sees: whether the new text was all in the
// temporary and the old file still in its place when it ran.
struct FlushSeen {
    int calls = 0;
    off_t size = -1;          // of the file flushed
    std::string target_then;  // what the target held meanwhile
    int fail_with = 0;        // errno to fail with, 0: none
    fs::path target;
};
// seen_flush receives only a descriptor, as ::fsync does, so the target's path and the wanted
// error reach it through this global. Each case starts from a fresh one.
FlushSeen g_flush;

// Stands in for ::fsync during a save. The size comes from the descriptor, which is the temporary,
// while the old text is read through the target's path; together they show the order of writing,
// flushing and renaming.
int seen_flush(int fd) {
    ++g_flush.calls;
    struct stat st {};
    if (::fstat(fd, &st) == 0) g_flush.size = st.st_size;
    g_flush.target_then = slurp(g_flush.target);
    if (g_flush.fail_with == 0) return ::fsync(fd);
    // Set last, because the stream and stat calls above may change errno themselves.
    errno = g_flush.fail_with;
    return -1;
}

TEST_F(Saving, TemporaryIsFlushedBeforeItIsRenamedAndAFailedFlushKeepsTheOldFile) {
    struct Case {
        const char* what;
        int fail_with;
        int error;  // raised by the close, 0: none
    };
    const Case cases[] = {{"flushed", 0, 0},
                          {"the disk fails", EIO, rterr::DEVICE_IO_ERROR},
                          {"the disk is full at last", ENOSPC, rterr::DISK_FULL},
                          {"the quota is spent", EDQUOT, rterr::DISK_FULL}};
    // The part still buffered at the close must be written before the flush: a flush that came too
    // early would report a size below 100000.
    const std::string text(100000, 'n');  // more than a block, some written before the close
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spit(at("k.dat"), "old");
        g_flush = FlushSeen{};
        g_flush.fail_with = c.fail_with;
        g_flush.target = at("k.dat");
        pc::detail::SYNC_TO_DISK = seen_flush;
        const int got = error_of([&] { save(at("k.dat"), text); });
        // Restored before any check. error_of has caught the save's error by then, so this line is
        // reached in the failing cases as well.
        pc::detail::SYNC_TO_DISK = ::fsync;
        EXPECT_EQ(got, c.error);
        EXPECT_EQ(g_flush.calls, 1);
        EXPECT_EQ(g_flush.size, static_cast<off_t>(text.size())) << "all of it, flushed";
        EXPECT_EQ(g_flush.target_then, "old") << "flushed before it took the old one's place";
        EXPECT_EQ(slurp(at("k.dat")), c.error ? "old" : text);
        EXPECT_EQ(hidden(dir.path()), 0) << "no temporary left";
    }
}

// Runs `f` in a child process; its wait status. The child ends with 0 once
// `f` returns, with 99 when it throws.
int in_child(const std::function<void()>& f) {
    // The child has a copy of the test's memory, so hooks it sets and files it opens do not touch
    // the parent, and its failed EXPECTs would not count. What it did is judged by the parent,
    // from the wait status and the files. It leaves by _exit, which skips the destructors and exit
    // handlers that belong to the parent, such as that of the temporary folder.
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            f();
        } catch (...) {
            ::_exit(99);
        }
        ::_exit(0);
    }
    int status = -1;
    ::waitpid(pid, &status, 0);
    return status;
}

// True only if the signal itself ended the process. A handler that tidied up and then called exit
// would not pass, even with a status that looks like the signal's.
bool ended_by(int status, int sig) {
    return WIFSIGNALED(status) && WTERMSIG(status) == sig;
}

TEST_F(Saving, AfterManySavesASignalStillRemovesTheTemporaries) {
    // More saves than the table of temporaries has places: each gives its
    // place back.
    const int status = in_child([&] {
        for (int k = 0; k < 300; ++k) save(at("many" + std::to_string(k % 7) + ".dat"), "x");
        // Two kinds of temporary are alive when the signal comes: one of an output still open on
        // number 5, and one of an output closed but held. The hold begins after the 300 saves, so
        // those are already in place.
        pc::open_file(5, dos(at("last.dat")), pc::OpenMode::Output);
        pc::write_text(5, "half");
        pc::hold_outputs(true);
        save(at("held.dat"), "held");
        ::kill(::getpid(), SIGTERM);
    });
    EXPECT_TRUE(ended_by(status, SIGTERM)) << status;
    EXPECT_EQ(hidden(dir.path()), 0) << "no temporary left";
    EXPECT_FALSE(fs::exists(at("last.dat")));
    EXPECT_FALSE(fs::exists(at("held.dat")));
    EXPECT_EQ(slurp(at("many6.dat")), "x");
}

TEST_F(Saving, SignalDuringTheCommitEndsTheRunOnlyOnceEveryOutputIsInPlace) {
    // The signal comes right after the first rename; it waits for the rest.
    const int status = in_child([&] {
        for (const char* f : {"a.eps", "b.dat", "c.png"}) spit(at(f), "old");
        pc::hold_outputs(true);
        for (const char* f : {"a.eps", "b.dat", "c.png"}) save(at(f), "new");
        pc::hold_outputs(false);
        // Called as each file takes its place. Were the signal not held back, the first call would
        // end the run with a.eps new and the other two still old. The hook needs no restoring,
        // since it is set in the child alone.
        pc::detail::FILE_WRITTEN = [](const std::string&) { ::raise(SIGHUP); };
        pc::commit_outputs();
        ::_exit(0);  // not reached: the held signal ends the run here
    });
    EXPECT_TRUE(ended_by(status, SIGHUP)) << status;
    for (const char* f : {"a.eps", "b.dat", "c.png"}) EXPECT_EQ(slurp(at(f)), "new") << f;
    EXPECT_EQ(hidden(dir.path()), 0);

    // A signal before the commit: every old file stays.
    const int before = in_child([&] {
        for (const char* f : {"a.eps", "b.dat", "c.png"}) spit(at(f), "old");
        pc::hold_outputs(true);
        // The hold is still on and nothing was committed, so the signal must remove three finished
        // temporaries and leave the three old files alone.
        for (const char* f : {"a.eps", "b.dat", "c.png"}) save(at(f), "newer");
        ::raise(SIGHUP);
    });
    EXPECT_TRUE(ended_by(before, SIGHUP)) << before;
    for (const char* f : {"a.eps", "b.dat", "c.png"}) EXPECT_EQ(slurp(at(f)), "old") << f;
    EXPECT_EQ(hidden(dir.path()), 0);
}

TEST_F(Saving, CommitThatFailsPartWayLeavesNoTemporary) {
    for (const char* f : {"a.eps", "b.dat", "c.png"}) spit(at(f), "old");
    pc::hold_outputs(true);
    for (const char* f : {"a.eps", "b.dat", "c.png"}) save(at(f), "new");
    pc::hold_outputs(false);
    // The second cannot take its place: a folder with something in it now stands there.
    fs::remove(at("b.dat"));
    // A file cannot be renamed over a folder, so the second replacement must fail. The old file
    // was removed first because a folder cannot be made where a file stands.
    fs::create_directories(at("b.dat") / "inside");
    EXPECT_NE(error_of([] { pc::commit_outputs(); }), 0);
    // Outputs are put in place in the order they were saved. The one done before the failure stays
    // new; it is not taken back.
    EXPECT_EQ(slurp(at("a.eps")), "new");
    EXPECT_TRUE(fs::is_directory(at("b.dat")));
    EXPECT_EQ(slurp(at("c.png")), "old") << "the rest is dropped";
    EXPECT_EQ(hidden(dir.path()), 0) << "no temporary left";
    pc::commit_outputs();  // nothing is held any more
    EXPECT_EQ(slurp(at("c.png")), "old");
}

// ---- temporaries of runs that were killed outright -----------------------

// Field 22 of /proc/PID/stat, the start time after the boot.
std::string start_of(pid_t pid) {
    const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
    // Field 2 is the program's name in parentheses, and it may itself hold spaces or a ")".
    // Counting therefore starts after the last ")": skipping two characters lands on field 3, and
    // the loop leaves field 22 in `field`. A process number is reused in time, so number and start
    // time together name one process.
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int k = 3; k <= 22; ++k) rest >> field;
    return field;
}

std::string boot_id() {
    std::string id;
    // The kernel's id has hyphens and a line end; keeping the hex digits alone leaves 32
    // characters.
    for (char c : slurp("/proc/sys/kernel/random/boot_id"))
        if (std::isxdigit(static_cast<unsigned char>(c))) id += c;
    return id;
}

std::string pid_space() {
    const std::string link = fs::read_symlink("/proc/self/ns/pid").string();  // "pid:[N]"
    // Drops the five characters "pid:[" and the closing bracket: a link of 16 characters gives the
    // 10 digits from position 5.
    return link.substr(5, link.size() - 6);
}

std::string host_name() {
    // The buffer starts as zeros and one byte is held back, so the name is terminated even if
    // gethostname cuts it short.
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

TEST_F(Saving, TemporaryNamesItsOwner) {
    const std::string host = host_name();
    if (host.find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") !=
        std::string::npos)
        GTEST_SKIP() << "a host name that is written encoded";
    pc::open_file(2, dos(at("owned.dat")), pc::OpenMode::Output);
    std::vector<std::string> temps;
    for (const auto& e : fs::directory_iterator(dir.path()))
        temps.push_back(e.path().filename().string());
    // The temporary exists as soon as the output is open, with nothing written. Its name has been
    // noted, so the output is dropped before the assertions can end the test.
    pc::abandon_file(2);
    ASSERT_EQ(temps.size(), 1u);
    const std::string& t = temps[0];
    ASSERT_EQ(t.rfind(".owned.dat.new-", 0), 0u) << t;
    const std::string space = pid_space();
    // The prefix ".owned.dat.new-" has 15 characters, and the next 6 differ from run to run and
    // are skipped. After them come host, boot, process space, process number and start time,
    // separated by "~".
    EXPECT_EQ(t.substr(15 + 6), "~" + host + "~" + boot_id() + "~" + space + "~" +
                                    std::to_string(::getpid()) + "~" + start_of(::getpid()))
        << t;
}

TEST_F(Saving, LaterOutputRemovesTheTemporariesOfOwnersThatAreGoneOnly) {
    const std::string host = host_name(), boot = boot_id();
    if (boot.size() != 32 || start_of(::getpid()).empty()) GTEST_SKIP() << "no boot id or /proc";
    if (host.find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") !=
        std::string::npos)
        GTEST_SKIP() << "a host name that is written encoded";
    // A child that has ended, and one that runs until the test lets it go.
    int hold[2];
    ASSERT_EQ(::pipe(hold), 0);
    // Each child waits in read on the pipe. It closes its own copy of the writing end; otherwise
    // it would keep the pipe open itself and never see the end of file that comes when the parent
    // closes hold[1].
    auto child = [&] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            char c;
            ::close(hold[1]);
            (void)::read(hold[0], &c, 1);
            ::_exit(0);
        }
        return pid;
    };
    const pid_t gone = child(), living = child();
    ASSERT_GT(gone, 0);
    ASSERT_GT(living, 0);
    ::usleep(1000);
    // The start times must be read before the child is reaped, since its /proc entry goes then.
    // The wait after the kill matters too: an ended child not yet waited for still holds its
    // process number and would look alive.
    const std::string gone_start = start_of(gone), living_start = start_of(living);
    ASSERT_FALSE(gone_start.empty());
    ::kill(gone, SIGKILL);
    ::waitpid(gone, nullptr, 0);

    const std::string space = pid_space();
    auto named = [](const std::string& h, const std::string& b, const std::string& sp, long pid,
                    const std::string& st) {
        return ".page.eps.new-Ab12Cd~" + h + "~" + b + "~" + sp + "~" + std::to_string(pid) + "~" +
               st;
    };
    auto name = [&](const std::string& h, const std::string& b, long pid, const std::string& st) {
        return named(h, b, space, pid, st);
    };
    // As long as a real boot id, so it reads as a different boot; the "0" in the table stands for
    // a boot that is not known.
    const std::string other_boot(32, 'f');
    struct Case {
        const char* what;
        std::string name;
        bool removed;
    };
    // The order of the questions shows in these rows. Another host's file stays, since its
    // processes cannot be looked up here. On this host a different known boot settles it, even for
    // another container, because no process outlives a restart. Within the same boot the process
    // space must match before the number means anything, and then a missing process or a different
    // start time, such as 5000 against 50001, marks the owner as gone. Anything unknown or
    // malformed stays.
    const Case cases[] = {
        {"a killed run", name(host, boot, gone, gone_start), true},
        {"a run still going", name(host, boot, living, living_start), false},
        {"this very run", name(host, boot, ::getpid(), start_of(::getpid())), false},
        {"a number now another process's", name(host, boot, living, living_start + "1"), true},
        {"an earlier boot", name(host, other_boot, ::getpid(), start_of(::getpid())), true},
        {"another host", name("elsewhere.example", boot, gone, gone_start), false},
        {"another host, earlier boot", name("elsewhere.example", other_boot, gone, "5"), false},
        {"an unknown boot", name(host, "0", gone, gone_start), false},
        {"another container", named(host, boot, space + "7", gone, gone_start), false},
        {"another container, earlier boot", named(host, other_boot, space + "7", gone, "5"), true},
        {"an unknown process space", named(host, boot, "0", gone, gone_start), false},
        {"a made-up number", name(host, boot, 0, "1"), false},
        {"the old form", ".page.eps.new-Ab12Cd", false},
        {"no temporary",
         "page~" + host + "~" + boot + "~" + space + "~" + std::to_string(gone) + "~1", false},
    };
    for (const Case& c : cases) spit(at(c.name), "debris");
    fs::create_directory(at("sub"));
    save(at("sub/elsewhere.dat"), "x");  // another folder: nothing here is looked at
    for (const Case& c : cases) EXPECT_TRUE(fs::exists(at(c.name))) << c.what;

    // The file chooser does not show them.
    for (const pc::DirEntry& e : pc::list_folder(dos(dir.path()) + "\\", "*.*", 255))
        EXPECT_NE(e.name[0], '.') << e.name;

    // This save goes to the folder that holds the debris, and that is what sets off the removal;
    // the earlier one into sub did not.
    save(at("out.dat"), "new");
    for (const Case& c : cases) EXPECT_EQ(!fs::exists(at(c.name)), c.removed) << c.what;
    EXPECT_EQ(slurp(at("out.dat")), "new");
    ::close(hold[1]);
    ::waitpid(living, nullptr, 0);
    ::close(hold[0]);
}

}  // namespace

#include "base/console.h"

namespace {

TEST(Console, CodePage437BecomesUtf8) {
    struct Case {
        std::string cp437, utf8;
    } cases[] = {
        {"plain ASCII, 1.5", "plain ASCII, 1.5"},
        {std::string(3, static_cast<char>(196)), "\u2500\u2500\u2500"},  // the rule of a warning
        {"90" + std::string(1, static_cast<char>(248)), "90\u00B0"},     // degree sign
        {std::string(1, static_cast<char>(128)), "\u00C7"},
        {std::string(1, static_cast<char>(227)), "\u03C0"},
        {std::string(1, static_cast<char>(158)), "\u20A7"},
        {std::string(1, static_cast<char>(255)), "\u00A0"},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::cp437_to_utf8(c.cp437), c.utf8) << c.utf8;
    // Every code from 128 up gives one well-formed UTF-8 character.
    for (int code = 128; code < 256; ++code) {
        // Codes below 128 are left out because they give one byte. The assertion on the size also
        // makes reading u[0] valid.
        const std::string u = pc::cp437_to_utf8(std::string(1, static_cast<char>(code)));
        ASSERT_GE(u.size(), 2u) << code;
        const unsigned char lead = static_cast<unsigned char>(u[0]);
        // A lead byte from 0xE0 starts a three-byte character, a lower one a two-byte character:
        // code 248 gives C2 B0, code 196 gives E2 94 80. A four-byte result would fail here, as
        // its lead is also above 0xE0.
        EXPECT_EQ(u.size(), lead >= 0xE0 ? 3u : 2u) << code;
        for (size_t i = 1; i < u.size(); ++i)
            EXPECT_EQ(static_cast<unsigned char>(u[i]) & 0xC0, 0x80) << code;
    }
}

}  // namespace
