// Serial port setup dialog.

#include "dialogs/comsetup.h"

#include <algorithm>
#include <vector>

#include "dialogs/dlgparts.h"
#include "dialogs/filedlg.h"
#include "dialogs/serialprefs.h"
#include "dialogs/windowcolours.h"
#include "platform/runerror.h"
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

void choicebutton(int16_t type, int16_t handle, int16_t state, const std::string& label, int16_t row,
                  int16_t col) {
    BOT = BUTTONOPENTYPE{};
    BOT.HANDLE = handle;
    BOT.STATE = state;
    BOT.TEXT = label;
    BOT.ROW1 = row;
    BOT.COL1 = col;
    BOT.ROW2 = row;
    BOT.COL2 = col;
    BOT.BUTTONTYPE = type;
    BOT.TEXTCOLOR = TEXTCOLOR;
    BOT.FONTID.FILENAME = "dub8";
    GUILIB(MAKEBUTTON);
}

// OK and Cancel, one above the other at the right.
void pushbutton(int16_t handle, const std::string& text, int16_t row1, int16_t row2) {
    DLGPUSHBUTTON(handle, text, row1, 220, row2, 340, "dub10", ACTIVE, BUTTONTEXT);
}

int16_t radiostate(const RadioGroup& g, int i) { return i == g.choice ? ACTIVE : NOTACTIVE; }

// A group in one column from `row`, 20 pixels apart.
void onecolumn(const RadioGroup& g, const std::vector<std::string>& labels, int16_t row, int16_t col) {
    for (int i = 1; i <= g.count; ++i)
        choicebutton(RADIOBUTTON, static_cast<int16_t>(g.base + i), radiostate(g, i), labels[i],
                     static_cast<int16_t>(row + 20 * (i - 1)), col);
}

// A group down the first column; for an even count the second half starts
// again at the first row in the second column.
void twocolumns(const RadioGroup& g, const std::vector<std::string>& labels, int16_t row, int16_t col1,
                int16_t col2) {
    int16_t r = row, c = col1;
    for (int i = 1; i <= g.count; ++i) {
        choicebutton(RADIOBUTTON, static_cast<int16_t>(g.base + i), radiostate(g, i), labels[i], r, c);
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
int16_t validchoice(int16_t n, int16_t count) { return n >= 1 && n <= count ? n : 0; }

}  // namespace

int16_t CSCONTENTBOTTOM() {
    // The last row of a group of n choices from `first` in steps of 20,
    // split into two columns when n is even; a choice is 15 rows high.
    const auto lastchoice = [](int first, int n) {
        if (n <= 0) return first;
        const int perColumn = n % 2 == 0 ? n / 2 : n;
        return first + 20 * (perColumn - 1) + 15;
    };
    const int t3 = 45 + 20 * NPARITYLIST;
    const int t5 = 85 + 10 * NSTOPLIST;
    const int bottom = std::max({30 + 20 * NBAUDLIST, 30 + 20 * NPARITYLIST, t3 + 25 + 10 * NBITSLIST,
                                 lastchoice(t3 + 25, NBITSLIST), 80 + 10 * NSTOPLIST, lastchoice(80, NSTOPLIST),
                                 t5 + 25 + 20 * NOPTIONLIST});
    // Room for the frames' outer bevel and a small margin.
    return static_cast<int16_t>(bottom + 4);
}

std::string PORTDEVICE(const std::string& port) {
    std::string device = port.substr(0, port.find(':'));
    while (!device.empty() && (device.back() == ' ' || device.back() == '\t')) device.pop_back();
    return device;
}

void COMSETUP() {
    checklist(BAUDLIST, NBAUDLIST);
    checklist(PARITYLIST, NPARITYLIST);
    checklist(PARITYNAME, NPARITYLIST);
    checklist(BITSLIST, NBITSLIST);
    checklist(STOPLIST, NSTOPLIST);
    checklist(OPTIONLIST, NOPTIONLIST);
    checklist(OPTIONNAME, NOPTIONLIST);
    if (NOPTIONLIST < 0 || NOPTION.size() < static_cast<size_t>(NOPTIONLIST) + 1)
        raise_error(rterr::SUBSCRIPT_OUT_OF_RANGE, "serial option settings shorter than their count");

    RadioGroup baud{2, NBAUDLIST, validchoice(NBAUD, NBAUDLIST)};
    RadioGroup parity{static_cast<int16_t>(baud.base + NBAUDLIST), NPARITYLIST,
                      validchoice(NPARITY, NPARITYLIST)};
    RadioGroup bits{static_cast<int16_t>(parity.base + NPARITYLIST), NBITSLIST, validchoice(NBITS, NBITSLIST)};
    RadioGroup stop{static_cast<int16_t>(bits.base + NBITSLIST), NSTOPLIST, validchoice(NSTOP, NSTOPLIST)};
    const int16_t optbase = static_cast<int16_t>(stop.base + NSTOPLIST);
    // A check box shows only off (1) or on (2); any other stored setting is off.
    std::vector<int16_t> options(static_cast<size_t>(NOPTIONLIST) + 1, 1);
    for (int i = 1; i <= NOPTIONLIST; ++i) options[i] = NOPTION[i] == 2 ? 2 : 1;

    MOUSEHIDE();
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
    DIALOGDUB8();

    THREEDBOX(1, 5, 5, static_cast<int16_t>(30 + 20 * NBAUDLIST), 100);
    WINDOWPRINT(10, 25, "Baud Rate", TEXTCOLOR);
    onecolumn(baud, BAUDLIST, 30, 10);

    THREEDBOX(1, 5, 110, static_cast<int16_t>(30 + 20 * NPARITYLIST), 210);
    WINDOWPRINT(10, 145, "Parity", TEXTCOLOR);
    onecolumn(parity, PARITYNAME, 30, 115);

    const int16_t t3 = static_cast<int16_t>(45 + 20 * NPARITYLIST);
    THREEDBOX(1, t3, 110, static_cast<int16_t>(t3 + 25 + 10 * NBITSLIST), 210);
    WINDOWPRINT(static_cast<int16_t>(t3 + 5), 120, "Data Size (bits)", TEXTCOLOR);
    twocolumns(bits, BITSLIST, static_cast<int16_t>(t3 + 25), 115, 175);

    THREEDBOX(1, 55, 220, static_cast<int16_t>(80 + 10 * NSTOPLIST), 340);
    WINDOWPRINT(60, 250, "Stop Bits", TEXTCOLOR);
    twocolumns(stop, STOPLIST, 80, 225, 285);

    const int16_t t5 = static_cast<int16_t>(85 + 10 * NSTOPLIST);
    THREEDBOX(1, t5, 220, static_cast<int16_t>(t5 + 25 + 20 * NOPTIONLIST), 340);
    WINDOWPRINT(static_cast<int16_t>(t5 + 5), 260, "Options", TEXTCOLOR);
    for (int i = 1; i <= NOPTIONLIST; ++i)
        choicebutton(CHECKBOXBUTTON, static_cast<int16_t>(optbase + i), options[i], OPTIONNAME[i],
                     static_cast<int16_t>(t5 + 25 + 20 * (i - 1)), 225);
    MOUSESHOW();

    bool done = false, ok = false;
    while (!done) {
        GETEVENT(0);
        const int16_t kind = EVENT(0);
        if (kind == EVBUTTON) {
            const int16_t h = EVENT(1);
            if (h == CSOKBUTTON) {
                done = ok = true;
            } else if (h == CSCANCELBUTTON) {
                done = true;
            } else if (baud.holds(h)) {
                choose(baud, h);
            } else if (parity.holds(h)) {
                choose(parity, h);
            } else if (bits.holds(h)) {
                choose(bits, h);
            } else if (stop.holds(h)) {
                choose(stop, h);
            } else if (h > optbase && h <= optbase + NOPTIONLIST) {
                int16_t& s = options[h - optbase];
                s = s == 2 ? 1 : 2;
                BUTTONSETSTATE(h, s);
            }
        } else if (kind == EVENTER) {
            done = ok = true;
        } else if (kind == EVESCAPE) {
            done = true;
        }
    }

    // A group left without a choice (the preferences named none of its
    // entries) cannot complete the device string; nothing is changed then.
    if (ok && (baud.choice == 0 || parity.choice == 0 || bits.choice == 0 || stop.choice == 0)) {
        ok = false;
    }
    if (ok) {
        NBAUD = baud.choice;
        BAUD = BAUDLIST[NBAUD];
        NPARITY = parity.choice;
        PARITY = PARITYLIST[NPARITY];
        NBITS = bits.choice;
        BITS = BITSLIST[NBITS];
        NSTOP = stop.choice;
        BSTOP = STOPLIST[NSTOP];
        // Only the device part is kept, so settings from an earlier OK or from
        // the preferences file are replaced rather than appended again.
        PORT = PORTDEVICE(PORT) + ":" + BAUD + "," + PARITY + "," + BITS + "," + BSTOP;
        for (int i = NOPTIONLIST; i >= 1; --i) {
            NOPTION[i] = options[i];
            if (options[i] == 2) PORT += OPTIONLIST[i];
        }
    }
    CLOSEWINDOW();
}
