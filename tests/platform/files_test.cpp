// Drive-form paths, the current directory, existence tests and directory
// search over real files in a temporary folder; the date.
#include "files/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

#include "base/runerror.h"
#include "errorof.h"
#include "files/date.h"
#include "files/filesys.h"
#include "tempdir.h"

namespace {

namespace fs = std::filesystem;

using testutil::error_of;

TEST(PathMapping, DriveFormToHostAndBack) {
    testutil::ScopedEnv root("MODALIS_ROOT", std::nullopt);
    struct Case {
        const char* dos;
        const char* host;
    };
    const Case to_host[] = {
        {"C:\\A\\B.TXT", "/A/B.TXT"}, {"C:\\", "/"},
        {"c:\\work\\em", "/work/em"}, {"\\DATA\\X.DAT", "/DATA/X.DAT"},
        {"SUB\\F.DAT", "SUB/F.DAT"},  {"C:X.DAT", "X.DAT"},
        {"..\\UP", "../UP"},          {"FILE", "FILE"},
    };
    for (const Case& c : to_host) EXPECT_EQ(pc::dos_to_host(c.dos), c.host) << c.dos;
    const Case to_dos[] = {
        {"C:\\a\\b", "/a/b"},
        {"C:\\", "/"},
        {"C:\\a\\b", "/a/b/"},
        {"x\\y", "x/y"},
    };
    for (const Case& c : to_dos) EXPECT_EQ(pc::host_to_dos(c.host), c.dos) << c.host;
    EXPECT_EQ(error_of([] { pc::dos_to_host("D:\\X"); }), rterr::DEVICE_UNAVAILABLE);
}

TEST(PathMapping, RootFolderStandsForDriveC) {
    testutil::ScopedEnv root("MODALIS_ROOT", "/srv/modalis/");
    EXPECT_EQ(pc::dos_to_host("C:\\WORK\\EM"), "/srv/modalis/WORK/EM");
    EXPECT_EQ(pc::dos_to_host("C:\\"), "/srv/modalis/");
    EXPECT_EQ(pc::dos_to_host("REL\\X"), "REL/X");
    EXPECT_EQ(pc::host_to_dos("/srv/modalis/work/em"), "C:\\work\\em");
    EXPECT_EQ(pc::host_to_dos("/srv/modalis"), "C:\\");
    EXPECT_EQ(pc::host_to_dos("/srv/modalisX/a"), "C:\\srv\\modalisX\\a");  // not under the root
}

class TempFolder : public ::testing::Test {
protected:
    testutil::TempDir dir;
    std::optional<testutil::ScopedEnv> root;
    std::optional<testutil::ScopedCwd> cwd;

    void SetUp() override {
        root.emplace("MODALIS_ROOT", dir.path());
        cwd.emplace(dir.path());
        for (const char* f : {"A.DAT", "b.dat", "c.txt", "README", "dub10.FNT", ".hidden"})
            touch(f, f);
        fs::create_directory(dir.path() + "/sub");
        fs::create_directory(dir.path() + "/Data.Dir");
        touch("sub/inner.dat", "x");
    }
    void touch(const std::string& rel, const std::string& content) {
        std::ofstream(dir.path() + "/" + rel, std::ios::binary) << content;
    }
    static std::vector<std::string> names(const std::vector<pc::DirEntry>& v) {
        std::vector<std::string> out;
        for (const auto& e : v) out.push_back(e.name);
        return out;
    }
};

// ".." never climbs above the folder that stands for C:\, as on the PC: not
// from the root, not from a folder below it, not in a whole name.
TEST_F(TempFolder, DotsAreHeldAtTheRootFolder) {
    EXPECT_EQ(pc::dos_to_host("..\\..\\X.DAT"), dir.path() + "/X.DAT");
    EXPECT_EQ(pc::dos_to_host("C:\\..\\X.DAT"), dir.path() + "/X.DAT");
    EXPECT_EQ(pc::dos_to_host("\\sub\\..\\..\\.\\sub\\"), dir.path() + "/sub/");
    EXPECT_EQ(pc::dos_to_host("C:\\.."), dir.path() + "/");
    pc::open_file(1, "..\\UP.DAT", pc::OpenMode::Output);
    pc::close_file(1);
    EXPECT_TRUE(fs::exists(dir.path() + "/UP.DAT")) << "written at the root";
    EXPECT_FALSE(fs::exists(fs::path(dir.path()).parent_path() / "UP.DAT"));
    fs::remove(fs::path(dir.path()).parent_path() / "UP.DAT");
    pc::change_dir("sub");
    EXPECT_EQ(pc::dos_to_host("..\\A.DAT"), dir.path() + "/A.DAT");
    EXPECT_EQ(pc::dos_to_host("..\\..\\..\\A.DAT"), dir.path() + "/A.DAT");
    EXPECT_EQ(pc::dos_to_host("inner.dat"), "inner.dat") << "names without dots stay as they are";
    pc::change_dir("..\\..");
    EXPECT_EQ(pc::current_dir(), "C:\\");
    EXPECT_EQ(fs::current_path(), fs::path(dir.path()));
}

TEST_F(TempFolder, CurrentDirectoryInDriveForm) {
    EXPECT_EQ(pc::current_dir(), "C:\\");
    pc::change_dir("C:\\SUB");  // found case-insensitively
    EXPECT_EQ(pc::current_dir(), "C:\\sub");
    pc::change_dir("..");
    EXPECT_EQ(pc::current_dir(), "C:\\");
    pc::change_dir("sub");
    pc::change_dir("\\");
    EXPECT_EQ(pc::current_dir(), "C:\\");
    pc::change_dir("C:");  // a bare drive stays where it is
    EXPECT_EQ(pc::current_dir(), "C:\\");
    EXPECT_EQ(pc::current_drive(), 'C');
    EXPECT_NO_THROW(pc::change_drive('c'));
    EXPECT_EQ(error_of([] { pc::change_drive('D'); }), rterr::DEVICE_UNAVAILABLE);
    EXPECT_EQ(error_of([] { pc::change_dir("C:\\NOWHERE"); }), rterr::PATH_NOT_FOUND);
    EXPECT_EQ(error_of([] { pc::change_dir("README"); }), rterr::PATH_NOT_FOUND);
    EXPECT_EQ(error_of([] { pc::change_dir(""); }), rterr::PATH_NOT_FOUND);
    EXPECT_EQ(pc::current_dir(), "C:\\");
}

TEST_F(TempFolder, NamesAreFoundWhateverTheirCase) {
    EXPECT_TRUE(pc::file_exists("DUB10.FNT"));
    EXPECT_TRUE(pc::file_exists(".\\dub10.fnt"));
    EXPECT_TRUE(pc::file_exists("C:\\SUB\\INNER.DAT"));
    EXPECT_EQ(pc::host_path("C:\\SUB\\INNER.DAT"), dir.path() + "/sub/inner.dat");
    EXPECT_EQ(pc::host_path("C:\\SUB\\NEW.DAT"),
              dir.path() + "/sub/NEW.DAT");    // new names keep their case
    EXPECT_FALSE(pc::file_exists("C:\\SUB"));  // a directory is not a file
    EXPECT_FALSE(pc::file_exists("MISSING.DAT"));
    EXPECT_FALSE(pc::file_exists("D:\\A.DAT"));
    EXPECT_FALSE(pc::file_exists(""));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(pc::read_whole_file("DUB10.FNT", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "dub10.FNT");
    EXPECT_FALSE(pc::read_whole_file("NOPE.FNT", bytes));
    // What is not a regular file, or is larger than asked for, is not read:
    // a FIFO with no writer returns at once.
    ASSERT_EQ(::mkfifo((dir.path() + "/pipe.FNT").c_str(), 0600), 0);
    EXPECT_FALSE(pc::read_whole_file("PIPE.FNT", bytes));
    EXPECT_FALSE(pc::read_whole_file("DUB10.FNT", bytes, 8));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "dub10.FNT") << "left as it was";
    // By host path, with the reason: the errno of a failed open, else what
    // the file is.
    struct Refusal {
        const char* name;
        size_t max;
        int error;
        const char* why;
    };
    const Refusal refusals[] = {{"nope.FNT", 100, ENOENT, "No such file or directory"},
                                {"pipe.FNT", 100, 0, "not a regular file"},
                                {"sub", 100, 0, "not a regular file"},
                                {"dub10.FNT", 8, 0, "larger than 8 bytes"}};
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        int error = -1;
        std::string why;
        EXPECT_FALSE(pc::read_host_file(dir.path() + "/" + r.name, bytes, r.max, error, why));
        EXPECT_EQ(error, r.error);
        EXPECT_EQ(why, r.why);
    }
    int error = -1;
    std::string why = "stale";
    ASSERT_TRUE(pc::read_host_file(dir.path() + "/dub10.FNT", bytes, 9, error, why));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(why, "");
}

TEST_F(TempFolder, FindFilesByPatternAndAttribute) {
    using V = std::vector<std::string>;
    struct Case {
        const char* pattern;
        int attr;
        V expect;
    };
    const Case cases[] = {
        {"*.*", 0, V{"A.DAT", "b.dat", "c.txt", "dub10.FNT", "README"}},
        {"*.DAT", 0, V{"A.DAT", "b.dat"}},
        {"?.TXT", 0, V{"c.txt"}},
        {"README.*", 0, V{"README"}},
        {"*.", 0, V{"README"}},
        {"*.*", pc::ATTR_DIRECTORY,
         V{"A.DAT", "b.dat", "c.txt", "Data.Dir", "dub10.FNT", "README", "sub"}},
        {"*.*", pc::ATTR_HIDDEN, V{".hidden", "A.DAT", "b.dat", "c.txt", "dub10.FNT", "README"}},
        {"C:\\SUB\\*.DAT", 0, V{"inner.dat"}},
        {"sub\\*.*", pc::ATTR_DIRECTORY, V{"inner.dat"}},
        {"*.XYZ", 0, V{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(pc::find_files(c.pattern, c.attr)), c.expect) << c.pattern;
    const auto all = pc::find_files("*.*", pc::ATTR_DIRECTORY);
    for (const auto& e : all) {
        if (e.name == "sub") {
            EXPECT_EQ(e.attr, pc::ATTR_DIRECTORY);  // exactly 16: the file dialog relies on it
        }
        if (e.name == "README") {
            EXPECT_EQ(e.attr, pc::ATTR_ARCHIVE);
            EXPECT_EQ(e.size, 6u);
        }
    }
    EXPECT_EQ(error_of([] { pc::find_files("C:\\NOPE\\*.*", 0); }), rterr::PATH_NOT_FOUND);
}

// The kind of an entry is that of what it stands for: a link to a folder is
// a directory, a link to a file a file of the target's size, a dangling link
// is not listed, and a pipe is a system entry.
TEST_F(TempFolder, FindFilesTakesLinksAsWhatTheyPointTo) {
    fs::create_directory_symlink(dir.path() + "/sub", dir.path() + "/ToSub");
    fs::create_symlink(dir.path() + "/README", dir.path() + "/ToReadme.txt");
    fs::create_symlink(dir.path() + "/nowhere", dir.path() + "/Dangling.txt");
    ASSERT_EQ(::mkfifo((dir.path() + "/pipe.txt").c_str(), 0644), 0);
    using V = std::vector<std::string>;
    EXPECT_EQ(names(pc::find_files("*.TXT", 0)), (V{"c.txt", "ToReadme.txt"}));
    EXPECT_EQ(names(pc::find_files("*.TXT", pc::ATTR_SYSTEM)),
              (V{"c.txt", "pipe.txt", "ToReadme.txt"}));
    EXPECT_EQ(names(pc::find_files("T*.*", pc::ATTR_DIRECTORY)), (V{"ToReadme.txt", "ToSub"}));
    for (const auto& e : pc::find_files("*.*", pc::ATTR_DIRECTORY | pc::ATTR_SYSTEM)) {
        if (e.name == "ToSub") {
            EXPECT_EQ(e.attr, pc::ATTR_DIRECTORY);
        }
        if (e.name == "ToReadme.txt") {
            EXPECT_EQ(e.attr, pc::ATTR_ARCHIVE);
            EXPECT_EQ(e.size, 6u);
        }
        if (e.name == "pipe.txt") {
            EXPECT_EQ(e.attr, pc::ATTR_SYSTEM);
        }
        if (e.name == "b.dat") {
            EXPECT_EQ(e.size, 5u);
        }
    }
}

// The file chooser's listings are kept while their folder stands
// unchanged. A kept listing must never be given once the folder has
// changed, whatever the change; and one that is given must be kept indeed,
// or the large-folder figures would be read figures.
class KeptListings : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        settle_ = pc::detail::FOLDER_SETTLE_NS;
        pc::detail::FOLDER_SETTLE_NS = 50'000'000;  // 50 ms, past any folder-time tick
        // On a file system whose folder times are not trusted (a container's
        // overlay) nothing is kept: every listing must then be read.
        kept_ = pc::detail::keeps_listings_of(dir.path());
    }
    void TearDown() override { pc::detail::FOLDER_SETTLE_NS = settle_; }
    // Waits until the folder's last change lies further back than the settle
    // time; not a timing of the program.
    static void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(70)); }
    // The listing of folder `rel` (drive form, inside the temporary root)
    // and whether it was read (not given from a kept listing).
    std::pair<std::vector<std::string>, bool> listing(const std::string& rel,
                                                      const std::string& mask = "*.*") {
        const unsigned long reads = pc::detail::FOLDER_READS;
        auto v = names(pc::list_folder("C:\\" + rel + "\\", mask, 255));
        return {v, pc::detail::FOLDER_READS != reads};
    }
    // A folder of three files and a subfolder.
    std::string folder(const std::string& rel) {
        fs::create_directory(dir.path() + "/" + rel);
        for (const char* f : {"A.DAT", "b.dat", "c.txt"}) touch(rel + "/" + f, f);
        fs::create_directory(dir.path() + "/" + rel + "/Sub");
        return dir.path() + "/" + rel;
    }
    long long settle_ = 0;
    bool kept_ = false;  // whether the temporary folder's listings are kept at all
};

TEST_F(KeptListings, EveryChangeOfTheFolderShowsInTheNextListing) {
    using V = std::vector<std::string>;
    struct Case {
        const char* change;
        void (*apply)(const std::string& host);
        V after;
    };
    const Case cases[] = {
        {"a file made", [](const std::string& h) { std::ofstream(h + "/New.dat") << "n"; },
         V{"Sub", "A.DAT", "b.dat", "c.txt", "New.dat"}},
        {"a file removed", [](const std::string& h) { fs::remove(h + "/b.dat"); },
         V{"Sub", "A.DAT", "c.txt"}},
        {"a file renamed", [](const std::string& h) { fs::rename(h + "/c.txt", h + "/D.txt"); },
         V{"Sub", "A.DAT", "b.dat", "D.txt"}},
        {"a file replaced by a folder of its name",
         [](const std::string& h) {
             fs::remove(h + "/A.DAT");
             fs::create_directory(h + "/A.DAT");
         },
         V{"A.DAT", "Sub", "b.dat", "c.txt"}},
        {"a folder removed", [](const std::string& h) { fs::remove(h + "/Sub"); },
         V{"A.DAT", "b.dat", "c.txt"}},
        {"a file made and the folder's modification time put back",
         [](const std::string& h) {
             struct stat st;
             ASSERT_EQ(::stat(h.c_str(), &st), 0);
             std::ofstream(h + "/New.dat") << "n";
             const timespec times[2] = {st.st_atim, st.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, h.c_str(), times, 0), 0);
         },
         V{"Sub", "A.DAT", "b.dat", "c.txt", "New.dat"}},
        {"the folder replaced by another of its name",
         [](const std::string& h) {
             fs::rename(h, h + ".old");
             fs::create_directory(h);
             std::ofstream(h + "/Other.dat") << "o";
         },
         V{"Other.dat"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const std::string rel = "case" + std::to_string(n++);
        const std::string host = folder(rel);
        settle();
        const auto first = listing(rel);
        EXPECT_TRUE(first.second);
        EXPECT_EQ(first.first, (V{"Sub", "A.DAT", "b.dat", "c.txt"}));
        const auto again = listing(rel);
        EXPECT_EQ(again.second, !kept_) << "a settled folder is not read again";
        EXPECT_EQ(again.first, first.first);
        c.apply(host);
        const auto after = listing(rel);
        EXPECT_TRUE(after.second);
        EXPECT_EQ(after.first, c.after);
    }
}

TEST_F(KeptListings, AFolderChangedJustBeforeItsReadIsReadAgain) {
    // A change within the folder-time tick of the last one would leave the
    // folder's times as they were; so a folder that changed lately is not
    // kept at all, and the file made right after the listing shows.
    const std::string host = folder("fresh");
    EXPECT_TRUE(listing("fresh").second);
    EXPECT_TRUE(listing("fresh").second) << "a folder changed lately is not kept";
    std::ofstream(host + "/Late.dat") << "l";
    const auto after = listing("fresh");
    EXPECT_TRUE(after.second);
    EXPECT_EQ(after.first,
              (std::vector<std::string>{"Sub", "A.DAT", "b.dat", "c.txt", "Late.dat"}));
}

TEST_F(KeptListings, AFolderWithALinkIsReadEveryTime) {
    // The kind of a link is that of its target, which may change elsewhere.
    const std::string host = folder("links");
    touch("target", "t");
    fs::create_symlink(dir.path() + "/target", host + "/Link.dat");
    settle();
    using V = std::vector<std::string>;
    EXPECT_EQ(listing("links").first, (V{"Sub", "A.DAT", "b.dat", "c.txt", "Link.dat"}));
    fs::remove(dir.path() + "/target");
    fs::create_directory(dir.path() + "/target");
    const auto after = listing("links");
    EXPECT_TRUE(after.second);
    EXPECT_EQ(after.first, (V{"Link.dat", "Sub", "A.DAT", "b.dat", "c.txt"}));
}

TEST_F(KeptListings, EachMaskAndLimitHasItsOwnListing) {
    folder("masks");
    settle();
    using V = std::vector<std::string>;
    EXPECT_EQ(listing("masks").first, (V{"Sub", "A.DAT", "b.dat", "c.txt"}));
    const auto dat = listing("masks", "*.DAT");
    EXPECT_TRUE(dat.second);
    EXPECT_EQ(dat.first, (V{"Sub", "A.DAT", "b.dat"}));
    EXPECT_EQ(names(pc::list_folder("C:\\masks\\", "*.*", 2)), (V{"Sub", "A.DAT"}));
    // Both kept: the folder is not read for either again.
    EXPECT_EQ(listing("masks"), std::make_pair(V{"Sub", "A.DAT", "b.dat", "c.txt"}, !kept_));
    EXPECT_EQ(listing("masks", "*.dat"), std::make_pair(V{"Sub", "A.DAT", "b.dat"}, !kept_));
}

TEST(HostErrors, MapToRunTimeErrorNumbers) {
    struct Case {
        int err, code;
    };
    const Case cases[] = {
        {ENOENT, rterr::FILE_NOT_FOUND},      {ENOTDIR, rterr::PATH_NOT_FOUND},
        {EACCES, rterr::PERMISSION_DENIED},   {EROFS, rterr::PERMISSION_DENIED},
        {ENOSPC, rterr::DISK_FULL},           {EDQUOT, rterr::DISK_FULL},
        {EIO, rterr::DEVICE_IO_ERROR},        {EISDIR, rterr::PATH_ACCESS_ERROR},
        {ENAMETOOLONG, rterr::BAD_FILE_NAME}, {ENXIO, rterr::DEVICE_UNAVAILABLE},
        {ENODEV, rterr::DEVICE_UNAVAILABLE},  {EAGAIN, rterr::DEVICE_TIMEOUT},
        {EPROTO, rterr::DEVICE_IO_ERROR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc::detail::error_from_errno(c.err, rterr::FILE_NOT_FOUND), c.code) << c.err;
    EXPECT_EQ(pc::detail::error_from_errno(ENOENT, rterr::PATH_NOT_FOUND), rterr::PATH_NOT_FOUND);
}

TEST(Wildcards, DosMatchRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.*", "anything", true},     {"*.*", "a.b.c", true},   {"*.DAT", "x.dat", true},
        {"*.DAT", "x.dat.bak", false}, {"A?.*", "AB.TXT", true}, {"A?.*", "A.TXT", false},
        {"A?.*", "ab", true},          {"*.", "noext", true},    {"*.", "has.ext", false},
        {"F*E", "FILE", true},         {"F*E", "FILES", false},  {"*", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc::dos_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(Date, FollowsSourceDateEpoch) {
    {
        testutil::ScopedEnv env("SOURCE_DATE_EPOCH", "1766188800");  // 2025-12-20 00:00 UTC
        EXPECT_EQ(pc::date_text(), "12-20-2025");
    }
    {
        testutil::ScopedEnv env("SOURCE_DATE_EPOCH", "0");
        EXPECT_EQ(pc::date_text(), "01-01-1970");
    }
    testutil::ScopedEnv env("SOURCE_DATE_EPOCH", "garbage");
    const std::string today = pc::date_text();  // falls back to the clock: only the form is fixed
    ASSERT_EQ(today.size(), 10u);
    EXPECT_EQ(today[2], '-');
    EXPECT_EQ(today[5], '-');
}

}  // namespace
