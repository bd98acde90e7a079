/*
 * Finds the help text, cuts out the sections a topic names and pages them in a window over the
 * current screen. HELPSCREEN asks HELPLINES for the whole text first, so the file is read once per
 * opening and paging works from memory. A failed search comes back as ordinary lines, which are
 * shown like help. HELPPAGE and HELPPAGES are shared state, and drawpage reads HELPPAGES, so it
 * must be set before the first page is drawn.
 */
#include "shell/help.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "dialogs/dlgparts.h"
#include "files/files.h"
#include "records/prefs.h"
#include "shell/mainwin.h"
#include "shell/places.h"
#include "toolkit/tavik.h"

namespace {

// The NUL counts in the result's size(), which is one more than the text's.
std::string Z(const std::string& s) {
    return s + '\0';
}

constexpr int16_t HSNEXT = 1, HSPREVIOUS = 2, HSOK = 3;
constexpr int16_t KEYPAGEUP = -73, KEYPAGEDOWN = -81;
// Twenty lines from row 12 put the last at 12 + 18 * 19 = 354 and the box's lower edge at 374,
// just above the buttons at 380; a larger HELPPAGELINES would run into them.
constexpr int16_t TOPROW = 12, LINEROW = 18;

// Reads the help file into `text`: false with the reason in `why`, one line
// a part. A place where nothing stands is passed over; the first file found
// is read or refused whole: what is not a regular file (a FIFO would hold
// the program in its open) or is larger than HELPFILEMAX.
bool readhelp(std::string& text, std::vector<std::string>& why) {
    const std::string places[] = {std::string(), PROGRAMFOLDERHOST(), SHAREFOLDERHOST()};
    std::vector<std::string> looked;
    for (size_t k = 0; k < std::size(places); ++k) {
        // Entry 0 is empty on purpose and means the bare name, relative to the current folder; an
        // empty folder later in the list is skipped, since it would give "/modalis.hlp".
        if (k > 0 && places[k].empty()) continue;
        const std::string p = k == 0 ? std::string(HELPFILENAME) : places[k] + "/" + HELPFILENAME;
        std::vector<uint8_t> bytes;
        int error = 0;
        std::string reason;
        if (pc::read_host_file(p, bytes, HELPFILEMAX, error, reason)) {
            text.assign(bytes.begin(), bytes.end());
            return true;
        }
        // Only these two errors move the search on. Any other failure ends it, so a bad copy is
        // reported instead of being hidden by a good one further along.
        if (error == ENOENT || error == ENOTDIR) {
            looked.push_back(k == 0 ? "the current folder" : places[k]);
            continue;
        }
        why = {p + (error == 0 ? " is " + reason : " cannot be read: " + reason) + "."};
        return false;
    }
    why = {std::string("No help file ") + HELPFILENAME + " in any of these places:"};
    why.insert(why.end(), looked.begin(), looked.end());
    return false;
}

// The buttons must exist before this is called, because it sets their states.
void drawpage(const std::vector<std::string>& lines, int page) {
    MOUSEHIDE();
    // The buttons leave their own font and effects behind.
    BOLD = 0;
    CHARSPACE = 1;
    DUB8();
    FILLEDTHREEDBOX(1, TOPROW - 4, 12, TOPROW + LINEROW * HELPPAGELINES + 2, 572, TEXTBACK);
    // Page 2 starts at index 20 and shows up to index 39; only index 0 of the whole text gets the
    // title colour.
    const size_t first = static_cast<size_t>(page - 1) * HELPPAGELINES;
    for (size_t k = first; k < lines.size() && k < first + HELPPAGELINES; ++k)
        WINDOWPRINT(static_cast<int16_t>(TOPROW + LINEROW * static_cast<int>(k - first)), 20,
                    Z(lines[k]), k == 0 ? TEXTLIGHT : TEXTCOLOR, 0);
    const std::string count = "page " + std::to_string(page) + " of " + std::to_string(HELPPAGES);
    FILLEDTHREEDBOX(0, 380, 12, 400, 150, TEXTBACK);
    WINDOWPRINT(383, 20, Z(count), TEXTCOLOR, 0);
    BUTTONSETSTATE(HSPREVIOUS, page > 1 ? ACTIVE : NOTACTIVE);
    BUTTONSETSTATE(HSNEXT, page < HELPPAGES ? ACTIVE : NOTACTIVE);
    MOUSESHOW();
}

}  // namespace

std::vector<std::string> HELPSECTION(const std::string& text, const std::string& topic) {
    std::vector<std::string> out;
    bool in = false;
    size_t at = 0;
    // With <= a final line without a newline is read too, and at ends at size() + 1, which stops
    // the loop. A closing newline yields one extra empty line, trimmed below.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '@') {
            in = line.substr(1) == topic;
            continue;
        }
        if (!in || (!line.empty() && line[0] == '#')) continue;
        // Only printable characters of the fonts; a long line is cut.
        std::string shown;
        // Bytes are replaced one by one, so a tab becomes one space and a two-byte UTF-8 character
        // two.
        for (const char c : line)
            shown += (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
                         ? ' '
                         : c;
        if (shown.size() > HELPLINEMAX) shown.resize(HELPLINEMAX);
        out.push_back(shown);
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

std::vector<std::string> HELPLINES(const std::string& topic) {
    std::string text;
    std::vector<std::string> why;
    if (!readhelp(text, why)) {
        // A long path runs on over as many lines as it takes.
        std::vector<std::string> lines{"Help"};
        // The at == 0 test keeps an empty line as one line; 100 characters become pieces of 76 and
        // 24.
        for (const std::string& line : why)
            for (size_t at = 0; at == 0 || at < line.size(); at += HELPLINEMAX)
                lines.push_back(line.substr(at, HELPLINEMAX));
        return lines;
    }
    std::vector<std::string> lines;
    // "datafile+files" gives "datafile", then "files" from index 9; at then becomes 15, past the
    // size of 14.
    for (size_t at = 0; at <= topic.size();) {
        size_t end = topic.find('+', at);
        if (end == std::string::npos) end = topic.size();
        const std::string name = topic.substr(at, end - at);
        at = end + 1;
        const std::vector<std::string> section = HELPSECTION(text, name);
        // One missing section replaces everything gathered so far.
        if (section.empty()) return {"Help", "No help for this screen (" + name + ")."};
        if (!lines.empty()) lines.emplace_back();
        lines.insert(lines.end(), section.begin(), section.end());
    }
    return lines;
}

void HELPSCREEN(const std::string& topic) {
    const std::vector<std::string> lines = HELPLINES(topic);
    // Rounds up: 41 lines give 60 / 20 = 3 pages, and an empty text still has one.
    HELPPAGES = std::max(1, static_cast<int>((lines.size() + HELPPAGELINES - 1) / HELPPAGELINES));
    HELPPAGE = 1;
    // The screen beneath goes on drawing in the effects and font it had.
    const int16_t bold = BOLD, shadow = SHADOW, raised = RAISED;
    const uint8_t spacing = CHARSPACE;
    const std::string font = FONTNAME;
    MOUSEHIDE();
    SHADOW = 0;
    RAISED = 0;
    CHARSPACE = 2;
    BOLD = -1;
    DUB10();
    DLGWINDOW(WINDOWNEXT(), 20, 20, 460, 620, Z("Help"), 1);
    DLGPUSHBUTTON(HSPREVIOUS, "Previous", 380, 240, 400, 330, "dub10", ACTIVE, BUTTONTEXT);
    DLGPUSHBUTTON(HSNEXT, "Next", 380, 340, 400, 430, "dub10", ACTIVE, BUTTONTEXT);
    DLGPUSHBUTTON(HSOK, "OK", 380, 470, 400, 560, "dub10", ACTIVE, BUTTONTEXT);
    drawpage(lines, HELPPAGE);
    MOUSESHOW();
    for (;;) {
        GETEVENT(0);
        const int16_t kind = EVENT(0);
        if (kind == EVESCAPE || kind == EVENTER || (kind == EVBUTTON && EVENT(1) == HSOK)) break;
        int page = HELPPAGE;
        if ((kind == EVBUTTON && EVENT(1) == HSNEXT) || kind == KEYPAGEDOWN) ++page;
        if ((kind == EVBUTTON && EVENT(1) == HSPREVIOUS) || kind == KEYPAGEUP) --page;
        // Page Up on page 1 gives 0, clamped back to 1, so nothing is redrawn.
        page = std::clamp(page, 1, HELPPAGES);
        if (page != HELPPAGE) {
            HELPPAGE = page;
            drawpage(lines, HELPPAGE);
        }
    }
    CLOSEWINDOW();
    BOLD = bold;
    SHADOW = shadow;
    RAISED = raised;
    CHARSPACE = spacing;
    if (!font.empty() && FONTNAME != font) FONTLOADED = LOADFONT(font.c_str());
}

// Returns with the pointer still hidden and the title's font and effects in force, so the caller
// sets its own and shows the pointer when done.
void OPENSCREENWINDOW(const char* title, const char* topic) {
    MOUSEHIDE();
    BOLD = -1;
    CHARSPACE = 3;
    DUB10();
    DLGWINDOW(WINDOWNEXT(), 8, 8, 469, 631, Z(title), 0);
    WINDOWSETHELP(topic);
}
