// The file dialog, driven through the headless backend with injected clicks
// and keys over a temporary folder of real files.

#include "dialogs/filedlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/runerror.h"
#include "dialogfixture.h"
#include "files/files.h"
#include "files/filesys.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "toolkit/tavik.h"

namespace {

class FileDialog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        origin_ = titledorigin("dub12b", FDWINTOP);
    }
    // Screen centre of a control given by its window-relative rectangle.
    int x(int col1, int col2) const { return FDCLIENTLEFT + (col1 + col2) / 2; }
    int y(int row1, int row2) const { return origin_ + (row1 + row2) / 2; }
    void clickok() { click(x(480, 580), y(20, 40)); }
    void clickcancel() { click(x(480, 580), y(56, 76)); }
    void clickforward() { click(x(530, 580), y(FDPAGEROW, FDPAGEROW + 20)); }
    void clickback() { click(x(24, 74), y(FDPAGEROW, FDPAGEROW + 20)); }
    // Cell of column c, row r of the grid (cells are 22 by 184 from (102, 26)).
    void clickcell(int c, int r) {
        click(x(26 + 184 * c, 26 + 184 * (c + 1)), y(102 + 22 * r, 124 + 22 * r));
    }
    void type(const std::string& text) { pc::push_script("type " + text); }
    void key(const std::string& name) { pc::push_script("key " + name); }
    // The name field holds "*.*" and 37 blanks at the start; Home, then
    // overwrite its first characters (a name shorter than the mask is
    // followed by blanks in the field anyway).
    void typename_(const std::string& name) {
        key("home");
        for (int i = 0; i < 8; ++i) key("del");
        type(name);
    }
    int origin_ = 0;
};

int indexof(const std::string& name) {
    for (int i = 0; i < NFILES; ++i)
        if (NAMES[i] == name) return i;
    return -1;
}

// ---- the grid -------------------------------------------------------------------------

TEST_F(FileDialog, ListAreaCellsRunColumnByColumn) {
    WOT = WINDOWOPENTYPE{};
    WOT.HANDLE = WINDOWNEXT();
    WOT.ROW1 = 8, WOT.COL1 = 8, WOT.ROW2 = 469, WOT.COL2 = 629;
    WOT.SAVEBKGD = 1;
    GUILIB(MAKEWINDOW);
    const int top = ORIGINROW(), left = CLIENTLEFT();
    MAKELISTAREA(102, 26, 360, 579, 5, 12, 3);
    EXPECT_EQ(NBUTTONS, 36);
    struct Cell {
        int handle, row1, col1;
    };
    // 22-pixel rows and 184-pixel columns.
    for (const Cell c : {Cell{5, 102, 26}, Cell{6, 124, 26}, Cell{16, 344, 26}, Cell{17, 102, 210},
                         Cell{29, 102, 394}, Cell{40, 344, 394}}) {
        const int i = FINDBUTTON(static_cast<int16_t>(c.handle));
        ASSERT_GT(i, 0) << c.handle;
        EXPECT_EQ(GBUTTON[i].BUTTONTYPE, AREABUTTON);
        EXPECT_EQ(GBUTTON[i].ROW1, top + c.row1) << c.handle;
        EXPECT_EQ(GBUTTON[i].ROW2, top + c.row1 + 22) << c.handle;
        EXPECT_EQ(GBUTTON[i].COL1, left + c.col1) << c.handle;
        EXPECT_EQ(GBUTTON[i].COL2, left + c.col1 + 184) << c.handle;
    }
    EXPECT_EQ(FINDBUTTON(41), 0);
    CLOSEWINDOW();
}

TEST_F(FileDialog, PageButtonsFollowTheEntriesLeft) {
    struct Case {
        int nfiles, page, forward, back;
    };
    const Case cases[] = {
        {0, 0, NOTACTIVE, NOTACTIVE}, {1, 0, NOTACTIVE, NOTACTIVE}, {36, 0, NOTACTIVE, NOTACTIVE},
        {37, 0, ACTIVE, NOTACTIVE},   {37, 1, NOTACTIVE, ACTIVE},   {48, 1, NOTACTIVE, ACTIVE},
        {49, 1, ACTIVE, ACTIVE},      {255, 0, ACTIVE, NOTACTIVE},  {255, 18, ACTIVE, ACTIVE},
        {255, 21, NOTACTIVE, ACTIVE},
    };
    WOT = WINDOWOPENTYPE{};
    WOT.HANDLE = WINDOWNEXT();
    WOT.ROW1 = 8, WOT.COL1 = 8, WOT.ROW2 = 469, WOT.COL2 = 629;
    WOT.SAVEBKGD = 1;
    GUILIB(MAKEWINDOW);
    for (int16_t h : {FDBACKBUTTON, FDFORWARDBUTTON}) {
        BOT = BUTTONOPENTYPE{};
        BOT.HANDLE = h, BOT.STATE = NOTACTIVE, BOT.TEXT = "x", BOT.BUTTONTYPE = COMMANDBUTTON;
        BOT.ROW1 = 380, BOT.ROW2 = 400, BOT.COL1 = static_cast<int16_t>(24 + 100 * h),
        BOT.COL2 = BOT.COL1 + 50;
        BOT.FONTID.FILENAME = "dub8b";
        GUILIB(MAKEBUTTON);
    }
    MAKELISTAREA(102, 26, 360, 579, 5, 12, 3);
    for (int i = 0; i < NAMES_SIZE; ++i) NAMES[i] = "F" + std::to_string(i) + ".DAT";
    for (const Case& c : cases) {
        NFILES = static_cast<uint8_t>(c.nfiles);
        NDIRS = 0;
        FILLDIRECTORYLIST(100, 24, 360, 580, 5, 12, 3, static_cast<int16_t>(c.page));
        EXPECT_EQ(BUTTONGETSTATE(FDFORWARDBUTTON), c.forward)
            << c.nfiles << " entries, page " << c.page;
        EXPECT_EQ(BUTTONGETSTATE(FDBACKBUTTON), c.back) << c.nfiles << " entries, page " << c.page;
    }
    CLOSEWINDOW();
}

TEST_F(FileDialog, DirectoriesAreDrawnInTheDirectoryColour) {
    WOT = WINDOWOPENTYPE{};
    WOT.HANDLE = WINDOWNEXT();
    WOT.ROW1 = 8, WOT.COL1 = 8, WOT.ROW2 = 469, WOT.COL2 = 629;
    WOT.SAVEBKGD = 1;
    GUILIB(MAKEWINDOW);
    NAMES[0] = "..", NAMES[1] = "DATA", NAMES[2] = "FIELD.DAT";
    NFILES = 3, NDIRS = 2;
    FILLDIRECTORYLIST(100, 24, 360, 580, 5, 12, 3, 0);
    const int top = ORIGINROW() + 100, left = CLIENTLEFT() + 24;
    for (int r = 0; r < 4; ++r) {
        const int t = top + 22 * r + 2, b = top + 22 * r + 20;
        const int light = countcolour(t, left + 2, b, left + 180, TEXTLIGHT);
        const int plain = countcolour(t, left + 2, b, left + 180, TEXTCOLOR);
        SCOPED_TRACE("row " + std::to_string(r));
        if (r < 2) {
            EXPECT_GT(light, 4);
            EXPECT_EQ(plain, 0);
        } else if (r == 2) {
            EXPECT_EQ(light, 0);
            EXPECT_GT(plain, 10);
        } else {
            EXPECT_EQ(light + plain, 0) << "an empty row stays blank";
        }
    }
    CLOSEWINDOW();
}

TEST_F(FileDialog, LongNamesStayInsideTheirColumn) {
    WOT = WINDOWOPENTYPE{};
    WOT.HANDLE = WINDOWNEXT();
    WOT.ROW1 = 8, WOT.COL1 = 8, WOT.ROW2 = 469, WOT.COL2 = 629;
    WOT.SAVEBKGD = 1;
    GUILIB(MAKEWINDOW);
    const int top = ORIGINROW() + 100, left = CLIENTLEFT() + 24;
    const std::string longname = std::string(40, 'W') + ".DAT";
    // Entries 0, 12 and 24 share the first row, in columns 0, 1 and 2.
    const auto show = [&](const std::string& a, const std::string& b, const std::string& c) {
        for (int i = 0; i < 25; ++i) NAMES[i].clear();
        NAMES[0] = a, NAMES[12] = b, NAMES[24] = c;
        NFILES = 25, NDIRS = 0;
        FILLDIRECTORYLIST(100, 24, 360, 580, 5, 12, 3, 0);
    };
    const int nexttext = left + 185 + 3 * AVEWIDTH;  // where column 1 prints its names

    show(longname, "", "");
    EXPECT_GT(countcolour(top + 2, left, top + 20, nexttext - 1, TEXTCOLOR), 50);
    EXPECT_EQ(countcolour(top + 2, nexttext - 3, top + 20, 639, TEXTCOLOR), 0);

    show("", "", longname);  // the last column stops inside the frame
    EXPECT_GT(countcolour(top + 2, left + 370, top + 20, left + 553, TEXTCOLOR), 50);
    EXPECT_EQ(countcolour(top + 2, left + 554, top + 20, 639, TEXTCOLOR), 0);

    // A name that fits with the margin is shown whole.
    show("SECTOR_CAVITY.DAT", "", "");
    int rightmost = 0;
    for (int y = top + 2; y <= top + 20; ++y)
        for (int x = left; x < 640; ++x)
            if (pc::point(x, y) == TEXTCOLOR) rightmost = std::max(rightmost, x);
    FONTLOADED = LOADFONT("dub10");
    EXPECT_GE(rightmost - (left + 3 * AVEWIDTH), GETGTEXTLEN("SECTOR_CAVITY.DAT") - 4);
    CLOSEWINDOW();
}

// A folder of long names filling all three columns: every name, cut or not,
// ends a few pixels before the next column's cells start, so that no name
// reads as one with its neighbour or reaches into the next column's cells;
// the list and the chosen file keep the whole name.
TEST_F(FileDialog, LongNamesOfAFolderEndBeforeTheNextColumn) {
    mkdir("a-directory-with-a-rather-long-name");
    std::vector<std::string> names = {"console-setup-linux.copyright", "xfonts-100dpi.copyright",
                                      "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM.DAT",
                                      "illicit-little-limit-list-fill.ini"};
    while (names.size() < 34)
        names.push_back("long-field-data-file-number-" + std::to_string(names.size()) + ".dat");
    for (const std::string& n : names) makefile(n, n + "\r\n");
    NIO = 1;
    FTITLE = "Read Data from file";
    GETFILES("*.*");
    ASSERT_EQ(NFILES, 36);
    const std::vector<std::string> listed(NAMES.begin(), NAMES.begin() + NFILES);
    for (const std::string& n : names)
        EXPECT_NE(std::find(listed.begin(), listed.end(), n), listed.end()) << n << " listed whole";
    const int pick = indexof("console-setup-linux.copyright");
    ASSERT_GE(pick, 0);
    shot("filedlg_longnames");
    clickcell(pick / 12, pick % 12);
    clickok();
    EXPECT_EQ(FILEMGR(), -1);
    EXPECT_EQ(FSEL, dos("console-setup-linux.copyright"));
    ASSERT_TRUE(pc::is_open(1));
    EXPECT_EQ(pc::read_line(1), "console-setup-linux.copyright");
    pc::close_file(1);

    const Picture img = picture("filedlg_longnames");
    ASSERT_TRUE(img.ok());
    FONTLOADED = LOADFONT("dub10");  // the list's font: names start 3 average widths into a column
    const int top = origin_ + 102, bottom = origin_ + 358;
    const unsigned fill = img.at(x(24, 580), origin_ + 355);  // below the last row's names
    const auto inked = [&](int left, int right) {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int xx = left; xx <= right; ++xx) n += img.at(xx, y) != fill;
        return n;
    };
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        const int next =
            FDCLIENTLEFT + (c < 2 ? 24 + 185 * (c + 1) : 580);  // next column's start, or the frame
        EXPECT_GT(inked(next - 40, next - 4), 12 * 20)
            << "every row's name reaches near the column's end";
        // Nothing from 3 pixels before the next column up to where its own
        // names begin (their bold copy stands one pixel left of that).
        const int stop = c < 2 ? next + 3 * AVEWIDTH - 2 : next - 1;
        EXPECT_EQ(inked(next - 3, stop), 0);
    }
}

// ---- listing and paths --------------------------------------------------------------------

TEST_F(FileDialog, SubdirectoryListsParentThenDirectoriesThenMatchingFiles) {
    mkdir("SUB1");
    mkdir("SUB2");
    makefile("A.DAT");
    makefile("B.TXT");
    makefile("C.DAT");
    makefile("SUB1\\INNER.DAT");
    GETFILES("*.DAT" + std::string(37, ' '));
    ASSERT_EQ(NFILES, 5);
    EXPECT_EQ(NDIRS, 3);
    EXPECT_EQ(NAMES[0], "..");
    EXPECT_GE(indexof("SUB1"), 1);
    EXPECT_LT(indexof("SUB1"), 3);
    EXPECT_LT(indexof("SUB2"), 3);
    EXPECT_GE(indexof("A.DAT"), 3);
    EXPECT_GE(indexof("C.DAT"), 3);
    EXPECT_EQ(indexof("B.TXT"), -1);
    EXPECT_EQ(CDIR, dosdir());
    EXPECT_EQ(pc::current_dir(), start_) << "the working directory goes back to the start";

    // A directory part moves CDIR; directories are all listed, files by mask.
    GETFILES(dos("SUB1") + "\\*.TXT");
    EXPECT_EQ(CDIR, dos("SUB1"));
    EXPECT_EQ(NFILES, 1);
    EXPECT_EQ(NDIRS, 1);
    GETFILES("..\\*.*");
    EXPECT_EQ(CDIR, dosdir());
    EXPECT_EQ(NFILES, 6);
    EXPECT_EQ(pc::current_dir(), start_);
}

// A folder of 300 files in mixed case and 13 directories, with the kinds a
// directory entry can be (links to a folder and to a file, a dangling link,
// a pipe, hidden entries, a read-only file): "..", then the directories,
// then the files that match, each group ordered by name without regard to
// case (equal names byte by byte), cut at 255 entries.
TEST_F(FileDialog, ALargeFolderListsDirectoriesThenFilesInNameOrder) {
    static const char* const stems[] = {"Field", "FIELD", "field", "mode",
                                        "Zed",   "[x]",   "_u",    "aB"};
    static const char* const exts[] = {".dat", ".DAT", ".Txt", "", ".d.DAT"};
    std::vector<std::string> files, dirs;
    for (int i = 0; files.size() < 296; ++i) {
        char num[8];
        std::snprintf(num, sizeof num, "%03d", (i * 37) % 1000 / 10);
        const std::string n = std::string(stems[i % 8]) + num + exts[(i / 8) % 5];
        if (std::find(files.begin(), files.end(), n) == files.end()) files.push_back(n);
    }
    for (const char* n : {"abc.dat", "ABC.DAT", "Abc.Dat"})
        files.push_back(n);  // equal but for case
    for (const std::string& n : files) makefile(n);
    makefile("ReadOnly.DAT");
    ASSERT_EQ(::chmod((hostdir() + "/ReadOnly.DAT").c_str(), 0444), 0);
    files.push_back("ReadOnly.DAT");
    for (const char* d : {"Results", "old", "DATA", "data2", "Zeta", "[dir]", "_tmp", "m1.DAT",
                          "M2", "x", "Yy", "q.Txt"})
        mkdir(d), dirs.push_back(d);
    namespace fs = std::filesystem;
    fs::create_directory_symlink(hostdir() + "/old", hostdir() + "/LinkDir");
    dirs.push_back("LinkDir");
    fs::create_symlink(hostdir() + "/abc.dat", hostdir() + "/LinkFile.DAT");
    files.push_back("LinkFile.DAT");
    fs::create_symlink(hostdir() + "/gone.dat", hostdir() + "/Dangling.DAT");
    ASSERT_EQ(::mkfifo((hostdir() + "/Pipe.DAT").c_str(), 0644), 0);
    makefile(".Hidden.DAT");
    mkdir(".hiddendir");

    const auto before = [](const std::string& a, const std::string& b) {
        std::string la = a, lb = b;
        for (char& c : la) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : lb) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return la != lb ? la < lb : a < b;
    };
    std::sort(files.begin(), files.end(), before);
    std::sort(dirs.begin(), dirs.end(), before);
    const auto expected = [&](const std::string& mask) {
        std::vector<std::string> v = {".."};
        v.insert(v.end(), dirs.begin(), dirs.end());
        for (const std::string& f : files)
            if (pc::dos_match(mask, f)) v.push_back(f);
        if (v.size() > 255) v.resize(255);
        return v;
    };
    const auto listed = [] {
        return std::vector<std::string>(NAMES.begin(), NAMES.begin() + NFILES);
    };
    for (const char* mask : {"*.*", "*.DAT", "f*.dat", "*.", "?B0*.*", "*.XYZ"}) {
        SCOPED_TRACE(mask);
        GETFILES(mask + std::string(37, ' '));
        const std::vector<std::string> want = expected(mask);
        EXPECT_EQ(listed(), want);
        EXPECT_EQ(NDIRS, 1 + dirs.size());
        EXPECT_EQ(pc::current_dir(), start_);
    }
    ASSERT_EQ(expected("*.*").size(), 255u) << "the folder is large enough to be cut";

    // And as the dialog opens on it.
    for (auto& n : NAMES) n.clear();
    NIO = 1;
    FTITLE = "Read Data from file";
    key("esc");
    EXPECT_EQ(FILEMGR(), 0);
    EXPECT_EQ(listed(), expected("*.*"));
}

// The mask is a name pattern only: a slash in it does not reach into
// another folder, whose files would be joined to the directory shown.
TEST_F(FileDialog, AMaskWithASlashListsNoFilesOfAnotherFolder) {
    mkdir("SUB1");
    makefile("SUB1\\INNER.DAT");
    makefile("TOP.DAT");
    GETFILES("SUB1/*.DAT");
    EXPECT_EQ(CDIR, dosdir());
    EXPECT_EQ(NFILES, 2);
    EXPECT_EQ(NDIRS, 2);
    EXPECT_EQ(indexof("INNER.DAT"), -1);
}

TEST_F(FileDialog, NamesJoinCdirWithOneBackslash) {
    struct Case {
        std::string cdir, text, path;
    };
    const Case cases[] = {
        {"C:\\", "X.DAT", "C:\\X.DAT"},
        {"C:\\WORK\\EM", "X.DAT", "C:\\WORK\\EM\\X.DAT"},
        {"C:\\WORK", "FIELD.DAT                               ", "C:\\WORK\\FIELD.DAT"},
        {"C:\\WORK", std::string("A.B\0junk", 8), "C:\\WORK\\A.B"},
        {"C:\\", "SUB\\Y.DAT ", "C:\\SUB\\Y.DAT"},
    };
    for (const Case& c : cases) {
        CDIR = c.cdir;
        EXPECT_EQ(GETFNAME(c.text), c.path) << c.cdir << " + " << c.text;
    }
    EXPECT_EQ(GETFNAME(std::string("A.B\0junk", 8)), "C:\\A.B");
}

TEST_F(FileDialog, AMissingDirectoryIsAnErrorAndTheStartStays) {
    try {
        GETFILES(dos("NOPE") + "\\*.*");
        FAIL() << "no run-time error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.code(), rterr::PATH_NOT_FOUND);
    }
    EXPECT_EQ(CDIR, dosdir());
    EXPECT_EQ(pc::current_dir(), start_);
}

// ---- the whole dialog ---------------------------------------------------------------------

TEST_F(FileDialog, PickAFileThenOkOpensItForReading) {
    makefile("A.DAT", "first line\r\n");
    makefile("B.DAT");
    NIO = 1;
    FTITLE = "Read Data from file";
    GETFILES("*.*");  // to know where A.DAT stands
    const int a = indexof("A.DAT");
    ASSERT_GE(a, 0);
    clickcell(a / 12, a % 12);
    clickok();
    EXPECT_EQ(FILEMGR(), -1);
    EXPECT_EQ(FSEL, dos("A.DAT"));
    ASSERT_TRUE(pc::is_open(1));
    EXPECT_EQ(pc::read_line(1), "first line");
    EXPECT_EQ(pc::current_dir(), start_);
    EXPECT_EQ(pc::pending_actions(), 0u);
}

// The dialog is opened again where the last one ended, and a large folder
// is not read again while it stands unchanged; a file saved meanwhile must
// still be there to pick.
TEST_F(FileDialog, AFileMadeBetweenTwoOpeningsCanBePickedInTheSecond) {
    const long long settle = pc::detail::FOLDER_SETTLE_NS;
    pc::detail::FOLDER_SETTLE_NS = 50'000'000;
    makefile("A.DAT");
    makefile("C.DAT");
    std::this_thread::sleep_for(std::chrono::milliseconds(70));  // the folder settles
    NIO = 1;
    FTITLE = "Read Data from file";
    key("esc");
    EXPECT_EQ(FILEMGR(), 0);
    const unsigned long reads = pc::detail::FOLDER_READS;
    key("esc");
    EXPECT_EQ(FILEMGR(), 0);
    // Where its file system's folder times are not trusted (a container's
    // overlay) nothing is kept and the folder is read each time.
    if (pc::detail::keeps_listings_of(hostdir())) {
        EXPECT_EQ(pc::detail::FOLDER_READS, reads) << "the unchanged folder was read again";
    }
    makefile("B.DAT", "second\r\n");
    clickcell(0, 2);  // "..", "A.DAT", "B.DAT", "C.DAT"
    clickok();
    EXPECT_EQ(FILEMGR(), -1);
    pc::detail::FOLDER_SETTLE_NS = settle;
    EXPECT_EQ(FSEL, dos("B.DAT"));
    ASSERT_TRUE(pc::is_open(1));
    EXPECT_EQ(pc::read_line(1), "second");
    EXPECT_EQ(NFILES, 4);
}

TEST_F(FileDialog, WalkIntoADirectoryAndBackThroughTheParentEntry) {
    mkdir("DATA");
    makefile("DATA\\RUN1.DAT", "r1");
    makefile("TOP.DAT");
    NIO = 1;
    FTITLE = "Read Data from file";
    GETFILES("*.*");
    const int d = indexof("DATA");
    ASSERT_EQ(d, 1);
    clickcell(0, 1);  // DATA
    clickcell(0, 0);  // ".." of DATA
    typename_("*.TXT");
    key("enter");     // a filter: DATA stays listed, TOP.DAT goes
    clickcell(0, 1);  // DATA again: its listing uses "*.*" again
    clickcell(0, 1);  // RUN1.DAT
    pc::push_script("key enter");
    EXPECT_EQ(FILEMGR(), -1);
    EXPECT_EQ(CDIR, dos("DATA"));
    EXPECT_EQ(FSEL, dos("DATA\\RUN1.DAT"));
    EXPECT_EQ(pc::read_line(1), "r1");
}

TEST_F(FileDialog, TypedMaskWithDirectoryFiltersWithoutOpening) {
    mkdir("DATA");
    mkdir("DATA\\OLD");
    makefile("DATA\\X.DAT");
    makefile("DATA\\Y.TXT");
    NIO = 1;
    FTITLE = "Read Data from file";
    typename_(dos("DATA") + "\\*.DAT");
    key("enter");
    key("esc");
    EXPECT_EQ(FILEMGR(), 0);
    EXPECT_EQ(CDIR, dos("DATA")) << "Escape keeps the directory change";
    EXPECT_EQ(NFILES, 3);  // "..", OLD, X.DAT
    EXPECT_EQ(NDIRS, 2);
    EXPECT_EQ(indexof("Y.TXT"), -1);
    EXPECT_FALSE(pc::is_open(1));
    EXPECT_EQ(pc::current_dir(), start_);
}

TEST_F(FileDialog, ALongDirectoryIsShownByItsEndInsideItsField) {
    const std::string deep = "A_RATHER_LONG_FOLDER\\ANOTHER_LONG_FOLDER\\RESULTS";
    mkdir(deep);
    WOT = WINDOWOPENTYPE{};
    WOT.HANDLE = WINDOWNEXT();
    WOT.ROW1 = 8, WOT.COL1 = 8, WOT.ROW2 = 469, WOT.COL2 = 629;
    WOT.SAVEBKGD = 1;
    GUILIB(MAKEWINDOW);
    EFOT = EDITFIELDOPENTYPE{};
    EFOT.HANDLE = FDDIRFIELD, EFOT.STATE = NOTACTIVE, EFOT.TEXT = std::string(40, ' ');
    EFOT.ROW = 56, EFOT.COL = 100, EFOT.FORECOLOR = TEXTCOLOR, EFOT.BACKCOLOR = TEXTBACK,
    EFOT.LENGTH = 40;
    GUILIB(MAKEEDITFIELD);

    MYCHDIR(deep);
    ASSERT_EQ(CDIR, dos(deep));
    ASSERT_GT(CDIR.size(), 40u);
    const std::string shown = GETEDITFIELD(FDDIRFIELD);
    EXPECT_EQ(shown.size(), 40u);
    EXPECT_EQ(shown.substr(0, 3), "...");
    EXPECT_EQ(shown.substr(3), CDIR.substr(CDIR.size() - 37));
    // Nothing of the text beyond the field's frame (window column 420).
    const int y = ORIGINROW() + 56, x = CLIENTLEFT();
    EXPECT_GT(countcolour(y, x + 96, y + 16, x + 420, TEXTCOLOR), 40);
    EXPECT_EQ(countcolour(y, x + 424, y + 16, x + 600, TEXTCOLOR), 0);

    MYCHDIR("..");
    EXPECT_EQ(GETEDITFIELD(FDDIRFIELD).substr(0, CDIR.size() <= 40 ? CDIR.size() : 3),
              CDIR.size() <= 40 ? CDIR : "...");
    CLOSEWINDOW();
}

TEST_F(FileDialog, AVanishedDirectoryOpensAtTheStart) {
    mkdir("GONE");
    CDIR = dos("GONE");
    std::filesystem::remove(hostdir() + "/GONE");
    key("esc");
    EXPECT_EQ(FILEMGR(), 0);
    EXPECT_EQ(CDIR, start_);
}

TEST_F(FileDialog, CancelAndEscapeOpenNothing) {
    makefile("A.DAT");
    for (const char* how : {"cancel", "escape"}) {
        SCOPED_TRACE(how);
        NIO = 2;
        FTITLE = "Write Data to file";
        clickcell(0, 1);
        if (std::string(how) == "cancel")
            clickcancel();
        else
            key("esc");
        EXPECT_EQ(FILEMGR(), 0);
        EXPECT_FALSE(pc::is_open(2));
        EXPECT_EQ(readfile("A.DAT"), "x");
        EXPECT_EQ(CURWINDOW, 0) << "the dialog window is closed";
    }
}

TEST_F(FileDialog, OverwriteAnsweredNoKeepsTheFileAndTheDialog) {
    makefile("OLD.DAT", "keep me");
    NIO = 2;
    FTITLE = "Write Data to file";
    const auto b = messagebuttons({"", "File " + dos("OLD.DAT") + " exists", "Overwrite?"});

    clickcell(0, 1);  // OLD.DAT, after ".."
    clickok();
    shot("filedlg_overwrite");
    click(b.x2, b.y);  // "No"
    key("esc");
    EXPECT_EQ(FILEMGR(), 0);
    EXPECT_EQ(MBDT.BUTONETEXT, "Yes") << "the question was asked";
    EXPECT_EQ(MBDT.BUTTWOTEXT, "No");
    EXPECT_EQ(readfile("OLD.DAT"), "keep me");
    EXPECT_FALSE(pc::is_open(2));
    EXPECT_EQ(pc::pending_actions(), 0u);

    // After "No" the name is still in the field: Enter asks again, and
    // Escape at the question is a refusal too.
    MBDT = MESSAGEBOXDATATYPE{};
    clickcell(0, 1);
    clickok();
    click(b.x2, b.y);
    key("enter");
    key("esc");  // at the question
    key("enter");
    shot("filedlg_asked_again");
    click(b.x1, b.y);  // "Yes" at last
    EXPECT_EQ(FILEMGR(), -1);
    EXPECT_EQ(FSEL, dos("OLD.DAT"));
    EXPECT_TRUE(pc::is_open(2));
    EXPECT_EQ(pc::pending_actions(), 0u);
}

TEST_F(FileDialog, OverwriteAnsweredYesOpensForOutput) {
    makefile("OLD.DAT", "old text");
    struct Case {
        int nio, number;
    };
    for (const Case c : {Case{2, 2}, Case{3, 5}}) {
        NIO = static_cast<uint8_t>(c.nio);
        FTITLE = "Print To File";
        typename_("OLD.DAT");
        key("enter");
        const auto b = messagebuttons({"", "File " + dos("OLD.DAT") + " exists", "Overwrite?"});
        click(b.x1, b.y);  // "Yes"
        EXPECT_EQ(FILEMGR(), -1) << "NIO " << c.nio;
        ASSERT_TRUE(pc::is_open(c.number));
        pc::write_text(c.number, "new");
        pc::close_file(c.number);
        EXPECT_EQ(readfile("OLD.DAT"), "new");
    }
}

TEST_F(FileDialog, ReadingNeverAsksAndAMissingFileIsAnError) {
    makefile("OLD.DAT", "data");
    NIO = 1;
    FTITLE = "Read Data from file";
    typename_("OLD.DAT");
    key("enter");
    EXPECT_EQ(FILEMGR(), -1);
    EXPECT_TRUE(pc::is_open(1));
    pc::close_file(1);

    typename_("NOPE.DAT");
    key("enter");
    try {
        FILEMGR();
        FAIL() << "no run-time error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.code(), rterr::FILE_NOT_FOUND);
    }
    EXPECT_EQ(pc::current_dir(), start_);
}

// 36 entries fill the three columns exactly; a 37th makes the forward
// button live, and one step moves the grid by one column of 12.
TEST_F(FileDialog, ThirtySixEntriesFitAThirtySeventhPages) {
    for (int files : {35, 36}) {
        SCOPED_TRACE(std::to_string(files + 1) + " entries");
        const std::string sub = "S" + std::to_string(files);
        mkdir(sub);
        for (int i = 0; i < files; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "F%02d.DAT", i);
            makefile(sub + "\\" + name, name);
        }
        CDIR = dos(sub);
        NIO = 1;
        FTITLE = "Read Data from file";
        GETFILES("*.*");
        ASSERT_EQ(NFILES, files + 1);
        const std::vector<std::string> listed(NAMES.begin(), NAMES.begin() + NFILES);
        clickforward();
        // A click on a dead button is taken and released without an event;
        // a move keeps the next click on a mouse poll (see shot()).
        if (files + 1 == 36) pc::push_script("move 0 0");
        shot("filedlg_paging" + std::to_string(files + 1));
        clickcell(0, 1);
        clickok();
        EXPECT_EQ(FILEMGR(), -1);
        // Forward dead with 36: index 1. Live with 37: page 1 starts at 12.
        const int want = files + 1 == 36 ? 1 : 13;
        EXPECT_EQ(FSEL, dos(sub) + "\\" + listed[want]);
        pc::close_file(1);

        // And back again: forward, back, then the same cell is index 1.
        if (files + 1 == 37) {
            clickforward();
            clickback();
            clickcell(0, 1);
            clickok();
            EXPECT_EQ(FILEMGR(), -1);
            EXPECT_EQ(FSEL, dos(sub) + "\\" + listed[1]);
            pc::close_file(1);
        }
    }
}

// "No" at the overwrite question on a later page leaves the list as it is
// shown, and a click on a cell picks the name drawn in it: the cell of the
// first column, second row on page 1 is entry 13 before and after the question.
TEST_F(FileDialog, DecliningToOverwriteKeepsThePageAClickPicksFrom) {
    mkdir("MANY");
    for (int i = 0; i < 36; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%02d.DAT", i);
        makefile(std::string("MANY\\") + name, name);
    }
    CDIR = dos("MANY");
    GETFILES("*.*");
    ASSERT_EQ(NFILES, 37);
    const std::vector<std::string> listed(NAMES.begin(), NAMES.begin() + NFILES);
    NIO = 2;
    FTITLE = "Write Data to file";
    const std::string first = dos("MANY") + "\\" + listed[13];
    const auto question = messagebuttons({"", "File " + first + " exists", "Overwrite?"});

    clickforward();
    clickcell(0, 1);
    shot("filedlg_page1_picked");
    pc::push_script("move 0 0");
    clickok();
    click(question.x2, question.y);  // "No"
    shot("filedlg_page1_declined");
    pc::push_script("move 0 0");
    clickcell(0, 1);  // the same cell, as shown
    clickok();
    const auto again = messagebuttons({"", "File " + first + " exists", "Overwrite?"});
    click(again.x1, again.y);  // "Yes"
    EXPECT_EQ(FILEMGR(), -1);
    EXPECT_EQ(FSEL, first) << "the cell showing " << listed[13] << " picked another name";
    EXPECT_TRUE(pc::is_open(2));
    pc::close_file(2);

    // What is shown after "No" is the list the click was made on.
    const Picture picked = picture("filedlg_page1_picked"),
                  declined = picture("filedlg_page1_declined");
    ASSERT_TRUE(picked.ok());
    ASSERT_TRUE(declined.ok());
    int differ = 0;
    for (int row = origin_ + 100; row <= origin_ + 360; ++row)
        for (int col = FDCLIENTLEFT + 24; col <= FDCLIENTLEFT + 580; ++col)
            differ += picked.at(col, row) != declined.at(col, row);
    EXPECT_EQ(differ, 0) << "the list changed under the question";
}

TEST_F(FileDialog, ClicksOnEmptyCellsAndEmptyNamesAreIgnored) {
    makefile("ONLY.DAT");
    NIO = 1;
    FTITLE = "Read Data from file";
    clickcell(2, 11);  // no entry there
    typename_("        ");
    key("enter");  // nothing typed: stays open
    clickcell(0, 1);
    clickok();
    EXPECT_EQ(FILEMGR(), -1);
    EXPECT_EQ(FSEL, dos("ONLY.DAT"));
}

TEST_F(FileDialog, Screenshot) {
    mkdir("RESULTS");
    mkdir("OLD");
    for (const char* n : {"RECT.DAT", "COAX.DAT", "SECTOR_CAVITY.DAT", "KVT.INI", "PLOT.EPS"})
        makefile(n);
    NIO = 1;
    FTITLE = "Read Data from file";
    shot("filedlg");
    key("esc");
    EXPECT_EQ(FILEMGR(), 0);
    // The saved background is back.
    EXPECT_EQ(countcolour(0, 0, 479, 639, 0), 640 * 480);

    // The window took rows 8..469 only, and the list with its page buttons
    // lay inside the client area under the title.
    const Picture img = picture("filedlg");
    ASSERT_TRUE(img.ok());
    const unsigned black = 0, border = img.at(100, 8);
    EXPECT_NE(border, black);
    struct Case {
        int row;
        bool window;
    };
    for (const Case c : {Case{0, false}, Case{7, false}, Case{8, true}, Case{469, true},
                         Case{470, false}, Case{479, false}})
        EXPECT_EQ(img.at(300, c.row) != black, c.window) << "row " << c.row;
    EXPECT_EQ(img.at(300, 469), border);
    // Both page buttons stand out from the back colour between them, on the
    // rows below the list frame.
    const int buttonrow = origin_ + FDPAGEROW + 10;
    const unsigned back = img.at(x(74, 530), buttonrow);
    EXPECT_EQ(back, img.at(x(74, 530), origin_ + FDPAGEROW - 10));
    EXPECT_NE(img.at(x(24, 74) - 20, buttonrow), back);
    EXPECT_NE(img.at(x(530, 580) + 20, buttonrow), back);
    EXPECT_NE(img.at(x(74, 530), origin_ + 360 - 10), back);  // the list frame's fill
    EXPECT_LT(origin_ + FDPAGEROW + 20, FDCLIENTBOTTOM);
}

}  // namespace

namespace {

// The temporary folder as the whole C: drive, the working directory at its
// root: the listing at a drive root has no "..", and names join without a
// second backslash.
class FileDialogAtRoot : public FileDialog {
protected:
    void SetUp() override {
        FileDialog::SetUp();
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        oldcwd_ = buf;
        ASSERT_EQ(setenv("MODALIS_ROOT", hostdir().c_str(), 1), 0);
        ASSERT_EQ(chdir(hostdir().c_str()), 0);
        // The fonts must be reachable on the drive.
        std::filesystem::create_directory_symlink(MODALIS_RUNTIME_DIR, hostdir() + "/FONTS");
        FONTPATH = "C:\\FONTS\\";
        start_ = pc::current_dir();
        ASSERT_EQ(start_, "C:\\");
        TD = "C";
        TP = "\\";
        CDIR = "C:\\";
    }
    void TearDown() override {
        unsetenv("MODALIS_ROOT");
        if (!oldcwd_.empty()) {
            EXPECT_EQ(chdir(oldcwd_.c_str()), 0);
        }
        FileDialog::TearDown();
    }
    std::string oldcwd_;
};

TEST_F(FileDialogAtRoot, NoParentEntryAndOneBackslash) {
    mkdir("DATA");
    makefile("DATA\\IN.DAT", "inner");
    makefile("A.DAT", "root file");
    makefile("B.TXT");
    GETFILES("*.*");
    EXPECT_EQ(indexof(".."), -1);
    EXPECT_EQ(NDIRS, 2);  // DATA and FONTS
    EXPECT_EQ(NFILES, 4);
    EXPECT_EQ(GETFNAME("X.DAT"), "C:\\X.DAT");

    // Into DATA ("..": back to the root), then the root file.
    NIO = 1;
    FTITLE = "Read Data from file";
    const int data = indexof("DATA");
    const int a = indexof("A.DAT");
    clickcell(0, data);
    clickcell(0, 0);  // ".." inside DATA
    clickcell(0, a);
    clickok();
    EXPECT_EQ(FILEMGR(), -1);
    EXPECT_EQ(CDIR, "C:\\");
    EXPECT_EQ(FSEL, "C:\\A.DAT");
    EXPECT_EQ(pc::read_line(1), "root file");
    EXPECT_EQ(pc::current_dir(), "C:\\");
}

TEST_F(FileDialogAtRoot, MaskWithTheRootAsDirectoryListsTheRoot) {
    mkdir("DATA");
    makefile("A.DAT");
    makefile("DATA\\IN.DAT");
    CDIR = "C:\\DATA";
    GETFILES("C:\\*.DAT");
    EXPECT_EQ(CDIR, "C:\\");
    EXPECT_EQ(indexof("A.DAT"), NDIRS);
    EXPECT_EQ(indexof("IN.DAT"), -1);
    GETFILES("\\DATA\\*.DAT");
    EXPECT_EQ(CDIR, "C:\\DATA");
    EXPECT_EQ(NFILES, 2);  // "..", IN.DAT
}

}  // namespace
