// The file dialog.

#include "dialogs/filedlg.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "base/runerror.h"
#include "dialogs/dlgparts.h"
#include "files/files.h"
#include "platform/input.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "toolkit/tavik.h"

namespace {

// Layout of the dialog, window-relative.
constexpr int16_t LISTTOP = 100, LISTLEFT = 24, LISTBOTTOM = 360, LISTRIGHT = 580;
constexpr int16_t CELLTOP = 102, CELLLEFT = 26, CELLBOTTOM = 360, CELLRIGHT = 579;

const std::string MASKALL = "*.*";

// Integer rounding as the program does it everywhere: to the nearest
// integer, halves to the even neighbour.
int16_t roundhalfeven(double v) {
    return static_cast<int16_t>(std::nearbyint(v));
}

std::string padded(const std::string& s, size_t width) {
    std::string r = s;
    if (r.size() < width) r.append(width - r.size(), ' ');
    return r;
}

// The text of an edit field as a name or mask: leading blanks skipped, cut
// at the first blank or NUL (the fields are padded with blanks).
std::string fieldword(const std::string& text) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    const size_t end = text.find_first_of(std::string(" \0", 2), start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool isroot(const std::string& dir) {
    return dir.size() <= 3;
}

// The directory as the display-only field shows it: the field has 40 cells
// and does not clip, so a longer path is shown by its last 37 characters
// after "...".
std::string dirfieldtext(const std::string& dir) {
    if (dir.size() <= static_cast<size_t>(FDFIELDLEN)) return padded(dir, FDFIELDLEN);
    return "..." + dir.substr(dir.size() - (FDFIELDLEN - 3));
}

void editfield(int16_t handle, int16_t state, const std::string& text, int16_t row, int16_t col) {
    MAKEEDITFIELDAT(handle, state, text, row, col, FDFIELDLEN, FIELDROLES());
}

// The working location the program started in; everything outside MYCHDIR
// runs there.
void gohome() {
    if (!TD.empty()) pc::change_drive(TD[0]);
    pc::change_dir(TP.empty() ? "\\" : TP);
}

void redrawlist(int16_t page) {
    MOUSEHIDE();
    FILLDIRECTORYLIST(LISTTOP, LISTLEFT, LISTBOTTOM, LISTRIGHT, FDFIRSTCELL, FDROWS, FDCOLS, page);
    MOUSESHOW();
}

void setnamefield(const std::string& text) {
    EDITFIELDSETSTRING(FDNAMEFIELD, padded(text, FDFIELDLEN));
    REDRAWEDITFIELD(FDNAMEFIELD);
}

}  // namespace

void DIALOGDUB8() {
    FONTLOADED = LOADFONT("dub8");
    if (FONTLOADED) return;
    if (BADFONTHOOK) BADFONTHOOK();
    raise_error(rterr::FILE_NOT_FOUND, "font dub8");
}

void MAKELISTAREA(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t first,
                  int16_t rows, int16_t cols) {
    const int16_t h = roundhalfeven(static_cast<double>(bottom - top) / rows);
    const int16_t w = roundhalfeven(static_cast<double>(right - left) / cols);
    for (int16_t c = 0; c < cols; ++c) {
        for (int16_t r = 0; r < rows; ++r) {
            MAKEBUTTONAT(static_cast<int16_t>(first + rows * c + r), AREABUTTON, ACTIVE, "",
                         static_cast<int16_t>(top + h * r), static_cast<int16_t>(left + w * c),
                         static_cast<int16_t>(top + h * (r + 1)),
                         static_cast<int16_t>(left + w * (c + 1)), "dub10", {});
        }
    }
}

std::string LISTNAMETEXT(const std::string& name, int width) {
    if (GETGTEXTLEN(name) <= width) return name;
    // Cut with a mark, so that the cut name is not taken for a whole one.
    const std::string mark = LISTCUTMARK;
    std::string shown = name;
    while (!shown.empty() && GETGTEXTLEN(shown + mark) > width) shown.pop_back();
    return GETGTEXTLEN(shown + mark) <= width ? shown + mark : std::string();
}

void FILLDIRECTORYLIST(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t first,
                       int16_t rows, int16_t cols, int16_t page) {
    FILLEDTHREEDBOX(1, top, left, bottom, right, TEXTBACK);
    FONTLOADED = LOADFONT("dub10");
    const int16_t h = roundhalfeven(static_cast<double>(bottom - top) / rows);
    const int16_t w = roundhalfeven(static_cast<double>(right - left) / cols);
    const int cells = rows * cols;
    int k = 0;
    int index = rows * page;
    while (index < NFILES && k < cells) {
        const int c = k / rows;
        const int r = k - rows * c;
        const int16_t colour = index < NDIRS ? TEXTLIGHT : TEXTCOLOR;
        const int16_t row = roundhalfeven(h * r + top + h / 2.0 - FONTHEIGHT / 2.0);
        const int16_t col = static_cast<int16_t>(w * c + left + 3 * AVEWIDTH);
        // A long host name ends before the next column starts (or inside
        // the frame in the last column), with a gap, so that it neither
        // reads as one with the name beside it nor reaches into the next
        // column's click cells; the entry itself keeps the whole name.
        const int limit = (c + 1 < cols ? left + w * (c + 1) : right) - LISTNAMEGAP;
        WINDOWPRINT(row, col, LISTNAMETEXT(NAMES[index], limit - col), colour);
        BUTTONSETSTATE(static_cast<int16_t>(first + k), ACTIVE);
        ++k;
        ++index;
    }
    BUTTONSETSTATE(static_cast<int16_t>(first - 1), index < NFILES ? ACTIVE : NOTACTIVE);
    BUTTONSETSTATE(static_cast<int16_t>(first - 2), page > 0 ? ACTIVE : NOTACTIVE);
    for (int j = k; j < cells; ++j) BUTTONSETSTATE(static_cast<int16_t>(first + j), NOTACTIVE);
}

void MYCHDIR(const std::string& path) {
    try {
        if (!CDIR.empty()) {
            pc::change_drive(CDIR[0]);
            pc::change_dir(CDIR.size() > 2 ? CDIR.substr(2) : "\\");
        }
        if (path.size() >= 2 && path[1] == ':') {
            pc::change_drive(path[0]);
            if (path.size() > 2) pc::change_dir(path.substr(2));
        } else {
            pc::change_dir(path);
        }
        CDIR = pc::current_dir();
    } catch (...) {
        // A directory that does not exist is reported by the error trap;
        // the working location still goes back to the start.
        gohome();
        throw;
    }
    gohome();
    EDITFIELDSETSTRING(FDDIRFIELD, dirfieldtext(CDIR));
    REDRAWEDITFIELD(FDDIRFIELD);
}

void GETFILES(const std::string& fieldtext) {
    const std::string pattern = fieldword(fieldtext);
    std::string mask = pattern;
    size_t p = std::string::npos;  // 0-based position of the last "\" from the second character on
    for (size_t i = pattern.size(); i-- > 1;) {
        if (pattern[i] == '\\') {
            p = i;
            break;
        }
    }
    if (p != std::string::npos) {
        std::string dir = pattern.substr(0, p);
        // "C:\*.DAT" names the root of C:, not its current directory.
        if (dir.size() == 2 && dir[1] == ':') dir += '\\';
        MYCHDIR(dir);
        mask = pattern.substr(p + 1);
    } else if (!pattern.empty() && pattern[0] == '\\') {
        MYCHDIR("\\");
        mask = pattern.substr(1);
    }
    if (mask.empty()) mask = MASKALL;
    if (CDIR.empty()) CDIR = pc::current_dir();

    const std::string prefix = isroot(CDIR) ? CDIR : CDIR + "\\";
    // The counts are 8-bit: the list stops at 255 names.
    constexpr int LIMIT = 255;
    int nfiles = 0, ndirs = 0;
    if (!isroot(CDIR)) {
        NAMES[0] = "..";
        nfiles = ndirs = 1;
    }
    // One read of the folder gives both the directories (all of them) and
    // the files that match the mask, directories first.
    for (auto& e : pc::list_folder(prefix, mask, static_cast<size_t>(LIMIT - nfiles))) {
        if (e.attr == pc::ATTR_DIRECTORY) ++ndirs;
        NAMES[nfiles++] = std::move(e.name);
    }
    NFILES = static_cast<uint8_t>(nfiles);
    NDIRS = static_cast<uint8_t>(ndirs);
}

std::string GETFNAME(const std::string& text) {
    const size_t end = text.find_first_of(std::string(" \0", 2));
    const std::string name = text.substr(0, end);
    return isroot(CDIR) ? CDIR + name : CDIR + "\\" + name;
}

namespace {

// A font file of the font folder the program draws from: written over, the
// next screen that loads it would end the program.
bool programfont(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext != ".FNT") return false;
    std::error_code e1, e2;
    try {
        const std::filesystem::path file =
            std::filesystem::weakly_canonical(pc::host_path(path), e1);
        const std::filesystem::path fonts =
            std::filesystem::weakly_canonical(pc::host_path(FONTPATH + "x"), e2);
        return !e1 && !e2 && file.parent_path() == fonts.parent_path();
    } catch (const RunError&) {
        return false;  // not on the drive
    }
}

}  // namespace

bool FOPEN(const std::string& chosen) {
    if (NIO < 1 || NIO > 3) raise_error(rterr::ILLEGAL_FUNCTION_CALL, "no file direction");
    // A copy: `chosen` may be FSEL itself, which changes below.
    const std::string path = FOPENTARGETHOOK ? FOPENTARGETHOOK(chosen) : std::string(chosen);
    if (path != chosen) FSEL = path;
    if ((NIO == 2 || NIO == 3) && pc::file_exists(path) && programfont(path)) {
        MSGBOXSHOW({"", path + " is one of the", "program's fonts: not written"}, "Continue", "");
        return false;
    }
    if ((NIO == 2 || NIO == 3) && pc::file_exists(path)) {
        const std::vector<std::string> lines = {"", "File " + path + " exists", "Overwrite?"};
        if (MSGBOXSHOW(lines, "Yes", "No") != 1) return false;
    }
    switch (NIO) {
        case 1:
            pc::open_file(1, path, pc::OpenMode::Input);
            break;
        case 2:
            pc::open_file(2, path, pc::OpenMode::Output);
            break;
        default:
            pc::open_file(5, path, pc::OpenMode::Output);
            break;
    }
    return true;
}

namespace {

// The start location, noted once, and the folder the dialog opens in: the
// one the last dialog ended in, or the start folder when it has gone since
// (instead of failing every time).
void startfolder() {
    if (TD.empty()) {
        const std::string here = pc::current_dir();
        TD = here.substr(0, 1);
        TP = here.size() > 2 ? here.substr(2) : "\\";
    }
    if (!CDIR.empty()) {
        try {
            pc::change_drive(CDIR[0]);
            pc::change_dir(CDIR.size() > 2 ? CDIR.substr(2) : "\\");
        } catch (const RunError&) {
            CDIR.clear();
        }
        gohome();
    }
    if (CDIR.empty()) CDIR = pc::current_dir();
}

// The window with its buttons (Help too when `withhelp`), the name and
// directory fields, the list frame and its cells.
void opendialog(bool withhelp) {
    const int16_t handle = WINDOWNEXT();
    CHARSPACE = 2;
    BOLD = -1;
    SHADOW = 0;
    FONTLOADED = LOADFONT("dub12b");

    DLGWINDOW(handle, FDWINTOP, FDWINLEFT, FDWINBOTTOM, FDWINRIGHT, FTITLE);

    DLGPUSHBUTTON(FDOKBUTTON, "OK", 20, 480, 40, 580, "dub10", ACTIVE, BUTTONTEXT);
    DLGPUSHBUTTON(FDCANCELBUTTON, "Cancel", 56, 480, 76, 580, "dub10", ACTIVE, BUTTONTEXT);
    if (withhelp)
        DLGPUSHBUTTON(FDHELPBUTTON, "Help", FDPAGEROW, 250, FDPAGEROW + 20, 330, "dub10", ACTIVE,
                      BUTTONTEXT);
    DIALOGDUB8();
    WINDOWPRINT(24, 26, "Filename:", TEXTCOLOR);
    editfield(FDNAMEFIELD, ACTIVE, padded(MASKALL, FDFIELDLEN), 20, 100);
    WINDOWPRINT(60, 26, "Directory: ", TEXTCOLOR);
    editfield(FDDIRFIELD, NOTACTIVE, dirfieldtext(CDIR), 56, 100);
    FILLEDTHREEDBOX(1, LISTTOP, LISTLEFT, LISTBOTTOM, LISTRIGHT, TEXTBACK);
    DLGPUSHBUTTON(FDBACKBUTTON, "<<----", FDPAGEROW, 24, FDPAGEROW + 20, 74, "dub8b", NOTACTIVE,
                  TEXTCOLOR);
    DLGPUSHBUTTON(FDFORWARDBUTTON, "---->>", FDPAGEROW, 530, FDPAGEROW + 20, 580, "dub8b",
                  NOTACTIVE, TEXTCOLOR);
    MAKELISTAREA(CELLTOP, CELLLEFT, CELLBOTTOM, CELLRIGHT, FDFIRSTCELL, FDROWS, FDCOLS);
}

// The open dialog: the page of the list on the screen, and the answers to
// its events. A handler gives the dialog's result when it closes it (-1 a
// file chosen and opened, 0 cancelled), nothing while it stays open.
class FileDialog {
public:
    void firstlist() {
        GETFILES(GETEDITFIELD(FDNAMEFIELD));
        page_ = 0;
        FILLDIRECTORYLIST(LISTTOP, LISTLEFT, LISTBOTTOM, LISTRIGHT, FDFIRSTCELL, FDROWS, FDCOLS,
                          page_);
    }

    std::optional<int16_t> onbutton(int16_t b) {
        if (b == FDOKBUTTON) return accept();
        if (b == FDCANCELBUTTON) return 0;
        if (b == FDHELPBUTTON) SHOWWINDOWHELP();  // over the dialog as it stands
        if (b == FDBACKBUTTON) {
            if (page_ > 0) --page_;
            redrawlist(page_);
        } else if (b == FDFORWARDBUTTON) {
            ++page_;
            redrawlist(page_);
        } else if (b >= FDFIRSTCELL && b < FDFIRSTCELL + FDROWS * FDCOLS) {
            pick(b - FDFIRSTCELL + FDROWS * page_);
        }
        return std::nullopt;
    }

    // OK or Enter on the text of the name field: a mask lists, a name opens.
    std::optional<int16_t> accept() {
        const std::string text = GETEDITFIELD(FDNAMEFIELD);
        if (text.find_first_of("?*") != std::string::npos) {
            // A mask only filters; nothing is opened. The new list starts
            // at its first page.
            page_ = 0;
            GETFILES(text);
            redrawlist(page_);
            return std::nullopt;
        }
        // A name is opened or, when the user declines to overwrite it, the
        // dialog stays as it is: the page shown is the page the cells pick
        // from, so it is not reset behind the user's back.
        const std::string name = fieldword(text);
        if (name.empty()) {
            // No name typed: there is nothing to open.
            pc::beep();
            return std::nullopt;
        }
        FSEL = GETFNAME(name);
        if (FOPEN(FSEL)) return -1;
        return std::nullopt;
    }

private:
    // A cell of the list: a directory is entered with the mask reset, a file
    // name goes into the name field; an empty cell does nothing.
    void pick(int index) {
        if (index >= NFILES) return;
        if (index < NDIRS) {
            page_ = 0;
            GETFILES(NAMES[index] + "\\" + MASKALL);
            redrawlist(page_);
            setnamefield(MASKALL);
        } else {
            setnamefield(NAMES[index]);
        }
    }

    int16_t page_ = 0;
};

}  // namespace

int16_t FILEMGR(const std::string& help) {
    startfolder();
    MOUSEHIDE();
    opendialog(!help.empty());
    WINDOWSETHELP(help);
    FileDialog dialog;
    dialog.firstlist();
    MOUSESHOW();

    std::optional<int16_t> result;
    while (!result) {
        GETEVENT(FDNAMEFIELD);
        const int16_t kind = EVENT(0);
        if (kind == EVBUTTON) {
            result = dialog.onbutton(EVENT(1));
        } else if (kind == EVENTER) {
            result = dialog.accept();
        } else if (kind == EVESCAPE) {
            result = 0;
        }
    }
    CLOSEWINDOW();
    return *result;
}
