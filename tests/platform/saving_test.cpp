// Outputs that cannot cost the old file: what stands at an output's path
// (a file, a private file, a link, a device, a FIFO, nothing) and what the
// save does to it, a disk that runs full half-way, and outputs held until a
// whole run was written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "base/runerror.h"
#include "errorof.h"
#include "files/files.h"
#include "smalldisk.h"
#include "tempdir.h"

namespace {

namespace fs = std::filesystem;

using testutil::error_of;

// Binary mode keeps "\r\n" as two bytes. A file that cannot be opened gives an empty string, so
// comparing with a non-empty text also proves that the file exists.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The unnamed stream is destroyed at the end of the statement, so the text has reached the file
// when the function returns. Existing contents are truncated.
void spit(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Real host paths: C:\ is the host's root here, so that devices can be named.
class Saving : public ::testing::Test {
protected:
    testutil::TempDir dir;
    std::optional<testutil::ScopedEnv> root;
    // Declared after dir and therefore destroyed before it: the working directory is given up
    // before the temporary folder's object goes.
    std::optional<testutil::ScopedCwd> cwd;
    void SetUp() override {
        // Open file numbers are state shared by the whole process, so they are reset before and
        // after each test. A test may therefore end with numbers still open.
        pc::reset_files();
        root.emplace("MODALIS_ROOT", std::nullopt);
        cwd.emplace(dir.path());
    }
    void TearDown() override { pc::reset_files(); }
    fs::path at(const std::string& rel) const { return fs::path(dir.path()) / rel; }
    static std::string dos(const fs::path& p) { return pc::host_to_dos(p.string()); }
    // Entries of a folder whose names start with a dot: the temporaries.
    static int hidden(const fs::path& folder) {
        // directory_iterator leaves out "." and "..", so a folder in which the test made no dot
        // files itself must count 0.
        int n = 0;
        for (const auto& e : fs::directory_iterator(folder))
            n += e.path().filename().string()[0] == '.';
        return n;
    }
    // A call that throws skips the ones after it, so number 2 may still be open. Tests that catch
    // an error from here follow up with abandon_file(2).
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
        // Called inside the loop, not while the table is built, so each case sets up its path just
        // before its own save.
        std::function<fs::path()> make;  // what stands at the path; returns the path to save to
        fs::path receiver;               // the file that must hold the new text
        bool link_stays;                 // the path is still a symbolic link afterwards
        mode_t mode;                     // permission bits of the receiver afterwards
    };
    // The umask can only be read by setting it, so it is set to 0 and put back at once. With a
    // umask of 022, for example, a fresh file gets 0666 & ~022 = 0644.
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
             // A relative link target is resolved from the folder holding the link, here the test
             // folder, so this names other/t.txt.
             fs::create_symlink("other/t.txt", at("l.txt"));
             return at("l.txt");
         },
         at("other/t.txt"), true, 0604},
        {"a link to a name not made yet",
         [&] {
             // The link dangles: its target does not exist until the save creates it, so the new
             // file gets the fresh mode and the link itself must survive.
             fs::create_symlink("other/d.txt", at("d.txt"));
             return at("d.txt");
         },
         at("other/d.txt"), true, fresh},
        {"a link to a link",
         [&] {
             spit(at("other/c.txt"), "old");
             // Two hops: a.txt holds an absolute path to other/b.txt, which holds the bare name
             // c.txt. That name has to be resolved inside "other"; resolved from the test folder
             // it would give the wrong file.
             fs::create_symlink("c.txt", at("other/b.txt"));
             fs::create_symlink(at("other/b.txt"), at("a.txt"));
             return at("a.txt");
         },
         at("other/c.txt"), true, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = c.make();
        // Fixes the starting mode regardless of the umask; the link-to-link case sets none of its
        // own and relies on this. A receiver not made yet is skipped and must come out with the
        // fresh mode.
        if (fs::exists(c.receiver)) ::chmod(c.receiver.c_str(), c.mode);
        save(p, "new text\r\n");
        EXPECT_EQ(slurp(c.receiver), "new text\r\n");
        // is_symlink looks at the path itself without following it, so a rename over the link
        // would show here even if the text were right.
        EXPECT_EQ(fs::is_symlink(p), c.link_stays);
        struct stat st {};
        ASSERT_EQ(::stat(c.receiver.c_str(), &st), 0);
        // The mask removes the file type bits and keeps the permissions along with the set-id and
        // sticky bits.
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(hidden(dir.path()), 0) << "no temporary left";
        // A temporary may stand beside the link's target instead of beside the link, so both
        // folders are checked.
        EXPECT_EQ(hidden(at("other")), 0) << "no temporary left";
    }
}

TEST_F(Saving, ReplacedFileKeepsItsOwnerWherePermitted) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
    spit(at("owned.txt"), "old");
    // The two numbers differ so that an owner and group swapped by mistake would be noticed. chown
    // takes plain ids, so no such account has to exist.
    ASSERT_EQ(::chown(at("owned.txt").c_str(), 4321, 4322), 0);
    save(at("owned.txt"), "new");
    struct stat st {};
    ASSERT_EQ(::stat(at("owned.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(slurp(at("owned.txt")), "new");
}

TEST_F(Saving, DevicesAreWrittenDirectlyAndStayDevices) {
    // Only the writing is tried here: the devices themselves are never
    // replaced, and as root a rename over them would succeed.
    struct Case {
        const char* path;
        int error;  // of writing and closing
    };
    // Linux's /dev/full lets itself be opened but fails each write with "no space left", which
    // gives a full disk without filling one.
    const Case cases[] = {{"/dev/null", 0}, {"/dev/full", rterr::DISK_FULL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        struct stat before {};
        // The skip returns from the whole test, so a missing device also ends the cases after it.
        if (::stat(c.path, &before) != 0 || !S_ISCHR(before.st_mode))
            GTEST_SKIP() << "no " << c.path;
        // Opening, writing and closing share one error_of because a buffered write may report its
        // failure only at the close.
        const int got = error_of([&] {
            pc::open_file(5, dos(c.path), pc::OpenMode::Output);
            pc::write_text(5, std::string(10000, 'x'));
            pc::close_file(5);
        });
        // After a failure the number may still be open, and the next case opens 5 again.
        pc::abandon_file(5);
        EXPECT_EQ(got, c.error);
        struct stat after {};
        ASSERT_EQ(::stat(c.path, &after), 0);
        EXPECT_TRUE(S_ISCHR(after.st_mode)) << "still a device";
        // A node put in the device's place could still be a character device; the device number
        // and inode show that it is the same one.
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
}

TEST_F(Saving, FifoIsWrittenThroughAndOneWithoutReaderRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    // No thread has the pipe open for reading yet, so a plain blocking open for writing would hang
    // the test here.
    EXPECT_EQ(error_of([&] { pc::open_file(5, dos(at("pipe")), pc::OpenMode::Output); }),
              rterr::DEVICE_UNAVAILABLE)
        << "no reader: refused instead of blocking";
    std::string got;
    // This open blocks until a writer appears, and the read then runs until the writer closes. It
    // needs its own thread because the writer is this test.
    std::thread reader([&] {
        std::ifstream in(at("pipe"), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        got = ss.str();
    });
    // The reader's open waits for a writer; retry until it is there.
    int err = rterr::DEVICE_UNAVAILABLE;
    // Only "device unavailable" is retried; another error ends the loop and fails the check below.
    // 2000 tries with 5 ms pauses allow the reader about ten seconds to start.
    for (int i = 0; i < 2000 && err == rterr::DEVICE_UNAVAILABLE; ++i) {
        err = error_of([&] { pc::open_file(5, dos(at("pipe")), pc::OpenMode::Output); });
        if (err) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(err, 0);
    pc::write_text(5, "through the pipe");
    // Closing the last writer gives the reader its end of file. Without it join would wait
    // forever, and got may be read only after join.
    pc::close_file(5);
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
    // pipefd[0] is the reading end and pipefd[1] the writing end. The test holds both, so a short
    // text fits in the pipe's buffer with no second thread.
    ASSERT_EQ(::pipe(pipefd), 0);
    spit(at("log.txt"), "earlier lines\n");
    // With O_APPEND each write goes to the end of the file, as with the shell's ">>". A save that
    // opened the file anew and truncated it would lose the earlier line.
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
        // Reading is made non-blocking for a moment, so that a text that never arrived gives an
        // empty string and a failed check instead of a hang. The old flags are restored for the
        // next round.
        const int flags = ::fcntl(pipefd[0], F_GETFL);
        ::fcntl(pipefd[0], F_SETFL, flags | O_NONBLOCK);
        const ssize_t n = ::read(pipefd[0], buf, sizeof buf);
        ::fcntl(pipefd[0], F_SETFL, flags);
        EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), "down the pipe");
        EXPECT_EQ(error_of([&] { save(folder + std::to_string(logfd), "appended\n"); }), 0);
        pc::abandon_file(2);
    }
    // rfind with position 0 tests for a prefix. Equality would not do: when both folders exist the
    // file ends up with "appended" twice, once per round.
    EXPECT_EQ(slurp(at("log.txt")).rfind("earlier lines\nappended\n", 0), 0u)
        << "the old lines stay";
    struct stat logafter {};
    ASSERT_EQ(::stat(at("log.txt").c_str(), &logafter), 0);
    // An equal inode rules out a new file renamed over the log, which the shell's open descriptor
    // would no longer reach.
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
    pc::abandon_file(2);
    EXPECT_EQ(slurp(at("keep.dat")), "old contents");
    EXPECT_EQ(hidden(dir.path()), 0);

    // The same number and path are opened again, which also shows that abandon_file released both.
    pc::open_file(2, dos(at("keep.dat")), pc::OpenMode::Output);
    pc::write_text(2, "half");
    pc::close_all();  // as the error trap does
    EXPECT_EQ(slurp(at("keep.dat")), "old contents");
    EXPECT_EQ(hidden(dir.path()), 0);

    fs::create_directory(at("folder"));
    EXPECT_EQ(error_of([&] { pc::open_file(2, dos(at("folder")), pc::OpenMode::Output); }),
              rterr::PATH_ACCESS_ERROR);
    EXPECT_EQ(error_of([&] { pc::open_file(2, dos(at("none/x.dat")), pc::OpenMode::Output); }),
              rterr::PATH_NOT_FOUND);
    // Number 2 stays open on keep.dat for the next two checks: a second output and an input on the
    // same file are both refused.
    pc::open_file(2, dos(at("keep.dat")), pc::OpenMode::Output);
    EXPECT_EQ(error_of([&] { pc::open_file(5, dos(at("keep.dat")), pc::OpenMode::Output); }),
              rterr::FILE_ALREADY_OPEN);
    EXPECT_EQ(error_of([&] { pc::open_file(1, dos(at("keep.dat")), pc::OpenMode::Input); }),
              rterr::FILE_ALREADY_OPEN);
    // new.dat did not exist before this open, so the clash has to be noticed without an old file
    // to compare with. Numbers 2 and 3 are left to the reset in TearDown.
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
        // Where the small disk could not be mounted, this round is passed over and the file-size
        // limit still tests the failure.
        if (mount && !disk.mounted()) continue;
        const std::string old(3000, 'o');
        spit(disk.folder() / "kvt.ini", old);
        disk.fill(8192);
        // Declared outside the lambda so that the count survives the exception. It is raised only
        // after a write succeeds, so a value above 0 means that at least one piece was accepted.
        int written = 0;
        const int got = error_of([&] {
            pc::open_file(2, dos(disk.folder() / "kvt.ini"), pc::OpenMode::Output);
            // 64 pieces of 1024 bytes make 65536, as much as the whole size given to the disk,
            // which also has to hold the old 3000 bytes. The new file cannot fit beside them.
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
        // The loop stops at the first error. Its upper bound of 40 pieces of 5001 bytes is 200040
        // bytes, about three times the 65536 given to the disk, so buffering cannot hide the
        // failure to the end.
        for (int k = 0; k < 40 && first == 0; ++k)
            first = error_of([] { pc::write_text(5, std::string(5000, 'n') + "\n"); });
        EXPECT_EQ(first, rterr::DISK_FULL) << "a full block is written while the page goes on";
        EXPECT_EQ(error_of([] { pc::write_text(5, "more\n"); }), rterr::DISK_FULL);
        EXPECT_EQ(error_of([] { pc::close_file(5); }), rterr::DISK_FULL);
        // The failed close still frees the number, which is why no abandon_file is needed here,
        // unlike in the test before.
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
        // 7919 and 9000 share no factor, so 3000 different lengths between 0 and 8999 come up in
        // scattered order: 0, then 7919, then 15838 - 9000 = 6838. The changing letter makes
        // pieces written in the wrong order visible.
        std::string piece(static_cast<size_t>((k * 7919) % 9000), static_cast<char>('a' + k % 26));
        // The two large pieces follow each other directly. With the number and line end added
        // below they are 300006 and 65542 bytes long.
        if (k == 1500) piece.assign(300000, '#');
        if (k == 1501) piece.assign(65536, '+');
        piece += std::to_string(k) + "\r\n";
        pc::write_text(2, piece);
        // want is built from the same pieces in memory and serves as the model for the whole file,
        // through the appending as well.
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
    // For an Output, close_all drops the new text, as an earlier test shows. An Append has to keep
    // it, since its text continues the existing file.
    pc::close_all();
    EXPECT_EQ(slurp(at("big.dat")), want + "last\r\n");
}

TEST_F(Saving, PipeAndPrinterSeeEachTextAsItIsWritten) {
    // A reader opened first (without blocking) lets the output open at once.
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    // A non-blocking open for reading succeeds at once even with no writer. This one descriptor
    // serves both cases, since the FIFO can take a new writer after the first has closed.
    const int reader = ::open(at("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // Takes whatever is in the pipe now. The loop ends on -1 when the pipe is empty but has a
    // writer, and on 0 when no writer is left, so it never waits.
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
    // The variable sends the printer port LPT2 to the same FIFO, so both names must behave alike.
    const std::string lpt = "MODALIS_LPT2";
    ::setenv(lpt.c_str(), at("pipe").c_str(), 1);
    const Case cases[] = {{"FIFO at the path", dos(at("pipe"))}, {"printer port", "LPT2:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc::open_file(5, c.name, pc::OpenMode::Output);
        pc::write_text(5, "%!PS-Adobe-2.0 EPSF-2.0\n");
        EXPECT_EQ(received(), "%!PS-Adobe-2.0 EPSF-2.0\n") << "before the output is closed";
        pc::write_text(5, "showpage\n");
        // The first text was already drained, so only the second may arrive; text sent twice or
        // late would show.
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
    // save closes the number, and yet the old contents must still be read below: while outputs are
    // held, a close does not replace the file.
    save(at("a.eps"), "new a");
    save(at("b.dat"), "new b");
    EXPECT_EQ(slurp(at("a.eps")), "old a") << "held until the run is complete";
    EXPECT_EQ(slurp(at("b.dat")), "old b");
    pc::hold_outputs(false);
    pc::commit_outputs();
    EXPECT_EQ(slurp(at("a.eps")), "new a");
    EXPECT_EQ(slurp(at("b.dat")), "new b");

    pc::hold_outputs(true);
    save(at("a.eps"), "newer a");
    save(at("c.png"), "c");
    // Ending the hold does not commit by itself. The discard that follows still finds both outputs
    // waiting and drops them.
    pc::hold_outputs(false);
    pc::discard_outputs();
    // "new a" is the text committed by the first run, so the discard goes back to the last commit
    // and not to the first contents.
    EXPECT_EQ(slurp(at("a.eps")), "new a");
    EXPECT_FALSE(fs::exists(at("c.png")));
    EXPECT_EQ(hidden(dir.path()), 0);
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
        const std::string u = pc::cp437_to_utf8(std::string(1, static_cast<char>(code)));
        // An assertion, because the lead byte is read next and a lone byte could not be a
        // character beyond ASCII.
        ASSERT_GE(u.size(), 2u) << code;
        const unsigned char lead = static_cast<unsigned char>(u[0]);
        // A lead byte of 0xE0 or more announces three bytes, a lower one two. U+03C0 is CF 80 and
        // U+2500 is E2 94 80; no character of this code page needs four.
        EXPECT_EQ(u.size(), lead >= 0xE0 ? 3u : 2u) << code;
        // Each byte after the lead must have the form 10xxxxxx, which the mask 0xC0 reduces to
        // 0x80.
        for (size_t i = 1; i < u.size(); ++i)
            EXPECT_EQ(static_cast<unsigned char>(u[i]) & 0xC0, 0x80) << code;
    }
}

}  // namespace
