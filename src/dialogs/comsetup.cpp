// Serial port setup dialog.

#include "dialogs/comsetup.h"

#include <algorithm>
#include <vector>

#include "base/runerror.h"
#include "dialogs/dlgparts.h"
#include "dialogs/filedlg.h"
#include "records/prefs.h"
#include "toolkit/tavik.h"

namespace {

// One radio group: handles base + 1 .. base + count, the current choice.
struct RadioGroup {
    int16_t base = 0;
    int16_t count = 0;
    int16_t choice = 0;
    bool holds(int16_t h) const { return h > base && h <= base + count; }
};

// A table read from the preferences must have as many entries as its count
// says; anything else is a damaged table, refused before the window opens.
void checklist(const std::vector<std::string>& list, int16_t count) {
    if (count < 0 || static_cast<size_t>(count) + 1 > list.size())
        raise_error(rterr::SUBSCRIPT_OUT_OF_RANGE, "serial table shorter than its count");
}

// A radio button or check box: only its label and mark have a colour.
void choicebutton(int16_t type, int16_t handle, int16_t state, const std::string& label,
                  int16_t row, int16_t col) {
    MAKEBUTTONAT(handle, type, state, label, row, col, row, col, "dub8", {.TEXTCOLOR = TEXTCOLOR});
}

// OK and Cancel, one above the other at the right.
void pushbutton(int16_t handle, const std::string& text, int16_t row1, int16_t row2) {
    DLGPUSHBUTTON(handle, text, row1, 220, row2, 340, "dub10", ACTIVE, BUTTONTEXT);
}

int16_t radiostate(const RadioGroup& g, int i) {
    return i == g.choice ? ACTIVE : NOTACTIVE;
}

// A group in one column from `row`, 20 pixels apart.
void onecolumn(const RadioGroup& g, const std::vector<std::string>& labels, int16_t row,
               int16_t col) {
    for (int i = 1; i <= g.count; ++i)
        choicebutton(RADIOBUTTON, static_cast<int16_t>(g.base + i), radiostate(g, i), labels[i],
                     static_cast<int16_t>(row + 20 * (i - 1)), col);
}

// A group down the first column; for an even count the second half starts
// again at the first row in the second column.
void twocolumns(const RadioGroup& g, const std::vector<std::string>& labels, int16_t row,
                int16_t col1, int16_t col2) {
    int16_t r = row, c = col1;
    for (int i = 1; i <= g.count; ++i) {
        choicebutton(RADIOBUTTON, static_cast<int16_t>(g.base + i), radiostate(g, i), labels[i], r,
                     c);
        if (g.count % 2 == 0 && i == g.count / 2) {
            r = row;
            c = col2;
        } else {
            r = static_cast<int16_t>(r + 20);
        }
    }
}

void choose(RadioGroup& g, int16_t h) {
    // With no valid choice yet there is no button of this group to clear
    // (base + 0 is the last button of the group before).
    if (g.choice != 0) BUTTONSETSTATE(static_cast<int16_t>(g.base + g.choice), NOTACTIVE);
    g.choice = static_cast<int16_t>(h - g.base);
    BUTTONSETSTATE(h, ACTIVE);
}

// The index of a choice, or 0 when the preferences named none in the list.
int16_t validchoice(int16_t n, int16_t count) {
    return n >= 1 && n <= count ? n : 0;
}

}  // namespace

namespace {

// Top row of the lowest choice of a group of n from `first` in steps of 20,
// split into two columns when the group is split (an even count) and runs
// in one column otherwise; `first` for an empty group.
int lastchoice(int first, int n, bool twocolumn) {
    if (n <= 0) return first;
    const int percolumn = twocolumn && n % 2 == 0 ? n / 2 : n;
    return first + 20 * (percolumn - 1);
}

// The bottom edge of a group's frame: where the layout puts it, or lower
// when the group's last choice would otherwise reach it. A frame's edge is
// two lines, its bottom edge the rows bottom and bottom + 1.
int framebottom(int nominal, int first, int n, bool twocolumn) {
    if (n <= 0) return nominal;
    return std::max(nominal, lastchoice(first, n, twocolumn) + CSCHOICEROWS + CSFRAMECLEAR);
}

}  // namespace

CSFRAME CSGROUPFRAME(int16_t group) {
    const auto box = [](int r1, int c1, int r2, int c2) {
        return CSFRAME{static_cast<int16_t>(r1), static_cast<int16_t>(c1), static_cast<int16_t>(r2),
                       static_cast<int16_t>(c2)};
    };
    // The frame heights of the data-size and stop-bit groups (25 + 10 per
    // choice) assume two columns; an odd count keeps one column, and its
    // lower choices would stand on and below the frame's bottom edge.
    const int t3 = 45 + 20 * NPARITYLIST;
    const int stopbottom = framebottom(80 + 10 * NSTOPLIST, 80, NSTOPLIST, true);
    const int t5 = stopbottom + 5;  // 5 below the stop-bit frame
    switch (group) {
        case CSBAUDGROUP:
            return box(5, 5, framebottom(30 + 20 * NBAUDLIST, 30, NBAUDLIST, false), 100);
        case CSPARITYGROUP:
            return box(5, 110, framebottom(30 + 20 * NPARITYLIST, 30, NPARITYLIST, false), 210);
        case CSBITSGROUP:
            return box(t3, 110, framebottom(t3 + 25 + 10 * NBITSLIST, t3 + 25, NBITSLIST, true),
                       210);
        case CSSTOPGROUP:
            return box(55, 220, stopbottom, 340);
        case CSOPTIONGROUP:
            return box(t5, 220,
                       framebottom(t5 + 25 + 20 * NOPTIONLIST, t5 + 25, NOPTIONLIST, false), 340);
        default:
            return box(0, 0, 0, 0);
    }
}

void CSHEADING(const std::string& text, int16_t row, int16_t col, const CSFRAME& frame) {
    // Leftmost to rightmost pixel of the text at spacing s: a bold or raised
    // copy stands one pixel left, a shadow or raised copy one right, and no
    // spacing follows the last glyph.
    const uint8_t spacing = CHARSPACE;
    const int lead = (BOLD || RAISED) ? 1 : 0;
    const int trail = (SHADOW || RAISED) ? 1 : 0;
    const auto width = [&](int s) {
        CHARSPACE = static_cast<uint8_t>(s);
        const int w = GETGTEXTLEN(text) - s + lead + trail;
        CHARSPACE = spacing;
        return w;
    };
    const int lo = frame.COL1 + 1 + CSFRAMECLEAR, hi = frame.COL2 - 1 - CSFRAMECLEAR;
    // The widest spacing, up to the current one, at which the heading fits
    // between the frame's sides; below lead + 1 a bold copy would close the
    // gap between the glyphs, so the spacing goes no lower.
    const int least = std::min<int>(spacing, lead + 1);
    int s = spacing;
    while (s > least && width(s) > hi - lo + 1) --s;
    const int w = width(s);
    int left = col - lead;
    if (left + w - 1 > hi) left = hi - w + 1;
    if (left < lo) left = lo + (hi - lo + 1 - w) / 2;  // wider than the frame: centred
    CHARSPACE = static_cast<uint8_t>(s);
    WINDOWPRINT(row, static_cast<int16_t>(left + lead), text, TEXTCOLOR);
    CHARSPACE = spacing;
}

int16_t CSCONTENTBOTTOM() {
    int bottom = 0;
    for (int16_t g = CSBAUDGROUP; g <= CSOPTIONGROUP; ++g)
        bottom = std::max<int>(bottom, CSGROUPFRAME(g).ROW2);
    // Room for the frames' outer bevel and a small margin.
    return static_cast<int16_t>(bottom + 4);
}

std::string PORTDEVICE(const std::string& port) {
    std::string device = port.substr(0, port.find(':'));
    while (!device.empty() && (device.back() == ' ' || device.back() == '\t')) device.pop_back();
    return device;
}

namespace {

// Every table read from the preferences as long as its count says, before
// anything is drawn.
void checktables() {
    checklist(BAUDLIST, NBAUDLIST);
    checklist(PARITYLIST, NPARITYLIST);
    checklist(PARITYNAME, NPARITYLIST);
    checklist(BITSLIST, NBITSLIST);
    checklist(STOPLIST, NSTOPLIST);
    checklist(OPTIONLIST, NOPTIONLIST);
    checklist(OPTIONNAME, NOPTIONLIST);
    if (NOPTIONLIST < 0 || NOPTION.size() < static_cast<size_t>(NOPTIONLIST) + 1)
        raise_error(rterr::SUBSCRIPT_OUT_OF_RANGE,
                    "serial option settings shorter than their count");
}

// The dialog's own copy of the choices: nothing is written to the
// preferences before OK.
struct Choices {
    RadioGroup baud, parity, bits, stop;
    int16_t optbase = 0;           // the option check boxes are optbase + 1 ..
    std::vector<int16_t> options;  // settings 1..NOPTIONLIST, 1 off, 2 on
    bool complete() const {
        return baud.choice != 0 && parity.choice != 0 && bits.choice != 0 && stop.choice != 0;
    }
};

Choices startchoices() {
    Choices c;
    c.baud = {2, NBAUDLIST, validchoice(NBAUD, NBAUDLIST)};
    c.parity = {static_cast<int16_t>(c.baud.base + NBAUDLIST), NPARITYLIST,
                validchoice(NPARITY, NPARITYLIST)};
    c.bits = {static_cast<int16_t>(c.parity.base + NPARITYLIST), NBITSLIST,
              validchoice(NBITS, NBITSLIST)};
    c.stop = {static_cast<int16_t>(c.bits.base + NBITSLIST), NSTOPLIST,
              validchoice(NSTOP, NSTOPLIST)};
    c.optbase = static_cast<int16_t>(c.stop.base + NSTOPLIST);
    // A check box shows only off (1) or on (2); any other stored setting is off.
    c.options.assign(static_cast<size_t>(NOPTIONLIST) + 1, 1);
    for (int i = 1; i <= NOPTIONLIST; ++i) c.options[i] = NOPTION[i] == 2 ? 2 : 1;
    return c;
}

// The window, tall enough for the tables, with OK and Cancel.
void openwindow() {
    DLGWINDOW(WINDOWNEXT(), 50, 50, 310, 410, "COM Port Setup");
    // The pointer is confined to the client area, so a choice below it could
    // never be clicked: when the tables need more rows than the window has
    // below its title, the window is made again taller, down to the screen's
    // last row at most.
    const int overflow = ORIGINROW() + CSCONTENTBOTTOM() - CLIENTBOTTOM();
    if (overflow > 0) {
        const WINDOWOPENTYPE request = WOT;
        CLOSEWINDOW();
        WOT = request;
        WOT.ROW2 = static_cast<int16_t>(std::min(479, WOT.ROW2 + overflow));
        GUILIB(MAKEWINDOW);
    }
    pushbutton(CSOKBUTTON, "OK", 5, 25);
    pushbutton(CSCANCELBUTTON, "Cancel", 30, 50);
}

// The five groups, each as frame, heading and buttons.
void drawgroups(const Choices& c) {
    const auto group = [](int16_t g, const char* title, int16_t row, int16_t col) {
        const CSFRAME f = CSGROUPFRAME(g);
        THREEDBOX(1, f.ROW1, f.COL1, f.ROW2, f.COL2);
        CSHEADING(title, row, col, f);
    };
    group(CSBAUDGROUP, "Baud Rate", 10, 25);
    onecolumn(c.baud, BAUDLIST, 30, 10);

    group(CSPARITYGROUP, "Parity", 10, 145);
    onecolumn(c.parity, PARITYNAME, 30, 115);

    const int16_t t3 = CSGROUPFRAME(CSBITSGROUP).ROW1;
    group(CSBITSGROUP, "Data Size (bits)", static_cast<int16_t>(t3 + 5), 120);
    twocolumns(c.bits, BITSLIST, static_cast<int16_t>(t3 + 25), 115, 175);

    group(CSSTOPGROUP, "Stop Bits", 60, 250);
    twocolumns(c.stop, STOPLIST, 80, 225, 285);

    const int16_t t5 = CSGROUPFRAME(CSOPTIONGROUP).ROW1;
    group(CSOPTIONGROUP, "Options", static_cast<int16_t>(t5 + 5), 260);
    for (int i = 1; i <= NOPTIONLIST; ++i)
        choicebutton(CHECKBOXBUTTON, static_cast<int16_t>(c.optbase + i), c.options[i],
                     OPTIONNAME[i], static_cast<int16_t>(t5 + 25 + 20 * (i - 1)), 225);
}

// A click on a choice: a radio group takes it as its choice, an option
// check box flips.
void onchoice(Choices& c, int16_t h) {
    if (c.baud.holds(h)) {
        choose(c.baud, h);
    } else if (c.parity.holds(h)) {
        choose(c.parity, h);
    } else if (c.bits.holds(h)) {
        choose(c.bits, h);
    } else if (c.stop.holds(h)) {
        choose(c.stop, h);
    } else if (h > c.optbase && h <= c.optbase + NOPTIONLIST) {
        int16_t& s = c.options[h - c.optbase];
        s = s == 2 ? 1 : 2;
        BUTTONSETSTATE(h, s);
    }
}

// Runs the dialog until OK or Enter (true), Cancel or Escape (false).
bool runloop(Choices& c) {
    while (true) {
        GETEVENT(0);
        const int16_t kind = EVENT(0);
        if (kind == EVBUTTON) {
            const int16_t h = EVENT(1);
            if (h == CSOKBUTTON) return true;
            if (h == CSCANCELBUTTON) return false;
            onchoice(c, h);
        } else if (kind == EVENTER) {
            return true;
        } else if (kind == EVESCAPE) {
            return false;
        }
    }
}

// OK: the choices into the serial preferences, and the device string.
void storechoices(const Choices& c) {
    NBAUD = c.baud.choice;
    BAUD = BAUDLIST[NBAUD];
    NPARITY = c.parity.choice;
    PARITY = PARITYLIST[NPARITY];
    NBITS = c.bits.choice;
    BITS = BITSLIST[NBITS];
    NSTOP = c.stop.choice;
    BSTOP = STOPLIST[NSTOP];
    // Only the device part is kept, so settings from an earlier OK or from
    // the preferences file are replaced rather than appended again.
    PORT = PORTDEVICE(PORT) + ":" + BAUD + "," + PARITY + "," + BITS + "," + BSTOP;
    for (int i = NOPTIONLIST; i >= 1; --i) {
        NOPTION[i] = c.options[i];
        if (c.options[i] == 2) PORT += OPTIONLIST[i];
    }
}

}  // namespace

void COMSETUP(const std::string& help) {
    checktables();
    Choices choices = startchoices();
    MOUSEHIDE();
    openwindow();
    WINDOWSETHELP(help);
    DIALOGDUB8();
    drawgroups(choices);
    MOUSESHOW();
    const bool ok = runloop(choices);
    // A group left without a choice (the preferences named none of its
    // entries) cannot complete the device string; nothing is changed then.
    if (ok && choices.complete()) storechoices(choices);
    CLOSEWINDOW();
}
