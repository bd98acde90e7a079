// Mouse driver calls and the event loop.
#include <algorithm>

#include "platform/framebuffer.h"
#include "platform/input.h"
#include "toolkit/internal.h"
#include "toolkit/tavik.h"

using tavik::current;

// The assignments are expanded from the EVENT_STATE list in the header, so a variable added there
// is reset here too. HELPHOOK goes back to nullptr and HOTSPOTLIMIT to its default, so a caller
// that wants other values has to set them again after a reset.
void RESETEVENTS() {
    EVENT_STATE(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
}

// Register-style front end to the platform mouse calls: ax selects the function, and the results
// come back in the same references. cx carries columns and dx rows. An ax without a case changes
// no register, but MOUSEFIRST is cleared all the same.
void MOUSEDRIVER(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx) {
    MOUSEFIRST = 0;
    switch (ax) {
        case 0: {
            const int status = pc::mouse_reset();
            // The driver answers -1 (all bits set) when a mouse is present.
            ax = status ? int16_t(-1) : int16_t(0);
            bx = status ? int16_t(2) : int16_t(0);
            MOUSEPRESENT = status ? int16_t(-1) : int16_t(0);
            break;
        }
        case 1:
            pc::mouse_show();
            break;
        case 2:
            pc::mouse_hide();
            break;
        case 3: {
            int x = 0, y = 0, buttons = 0;
            pc::mouse_state(x, y, buttons);
            bx = static_cast<int16_t>(buttons);
            cx = static_cast<int16_t>(x);
            dx = static_cast<int16_t>(y);
            break;
        }
        case 4:
            pc::mouse_set_position(cx, dx);
            break;
        case 7:
            pc::mouse_horizontal_limits(cx, dx);
            break;
        case 8:
            pc::mouse_vertical_limits(cx, dx);
            break;
        default:
            break;
    }
}

void MOUSEINIT() {
    int16_t ax = 0, bx = 0, cx = 0, dx = 0;
    MOUSEDRIVER(ax, bx, cx, dx);
    MOUSESHOW();
}

void MOUSESHOW() {
    int16_t ax = 1, bx = 0, cx = 0, dx = 0;
    MOUSEDRIVER(ax, bx, cx, dx);
}

void MOUSEHIDE() {
    int16_t ax = 2, bx = 0, cx = 0, dx = 0;
    MOUSEDRIVER(ax, bx, cx, dx);
}

// The position also goes to MOUSEROW and MOUSECOL, which GETEVENT compares with the last reported
// pointer position. The flags test bx for exactly 1 or 2, so any other value sets neither.
void MOUSEPOLL(int16_t& row, int16_t& col, int16_t& left, int16_t& right) {
    int16_t ax = 3, bx = 0, cx = 0, dx = 0;
    MOUSEDRIVER(ax, bx, cx, dx);
    row = dx;
    col = cx;
    MOUSEROW = row;
    MOUSECOL = col;
    left = bx == 1 ? int16_t(-1) : int16_t(0);
    right = bx == 2 ? int16_t(-1) : int16_t(0);
}

void MOUSEPOSITION(int16_t col, int16_t row) {
    int16_t ax = 4, bx = 0, cx = col, dx = row;
    MOUSEDRIVER(ax, bx, cx, dx);
}

// Takes rows before columns, while the driver is given the column limits first (function 7) and
// the row limits second (function 8).
void MOUSEBORDER(int16_t row1, int16_t col1, int16_t row2, int16_t col2) {
    int16_t ax = 7, bx = 0, cx = col1, dx = col2;
    MOUSEDRIVER(ax, bx, cx, dx);
    ax = 8;
    cx = row1;
    dx = row2;
    MOUSEDRIVER(ax, bx, cx, dx);
}

namespace {

// Shortest time a pushed-in button face stays visible, milliseconds.
constexpr int FEEDBACK_MS = 60;

// Shown by Ctrl+Alt+F9: seven lines of at most 50 characters.
const char* const NOTICE[7] = {"  TAVIK  1.02O  window toolkit                   ",
                               "                                                  ",
                               "  Stacked modal windows, buttons, edit fields,    ",
                               "  list boxes and message boxes in sixteen colours ",
                               "  with proportional bitmap fonts.                 ",
                               "                                                  ",
                               "  Press any key to continue.                      "};

void show_notice() {
    // Seven 16-row lines from row 100 reach row 211.
    pc::mouse_hide();
    // The pointer is hidden before the save so that its image does not end up in the saved pixels
    // and come back with them.
    const pc::ScreenArea under = pc::save_area(120, 100, 520, 211);
    pc::fill_box(120, 100, 520, 211, 15);
    // Text column 16 starts at pixel 8 * 15 = 120, the left edge of the box; 50 characters of 8
    // pixels end at 519, still inside it.
    for (int i = 0; i < 7; ++i) ROMTEXT(NOTICE[i], int16_t(100 + 16 * i), 16, 0);
    pc::key_read();
    pc::restore_area(under);
    pc::mouse_show();
}

// Takes a snapshot of the current window's clickable areas. Buttons go in before edit fields, and
// mouse_step takes the first match, so where areas overlap a button wins over a field and a lower
// table index over a higher one. BSTATE is copied too, so a later state change counts only after
// the next rebuild.
void build_hotspots() {
    HOTSPOTS.clear();
    const GWINDOWENTRY* w = current();
    if (!w) return;
    // A negative limit is raised to 0 first; cast directly to size_t it would become a huge number
    // and no limit at all.
    const size_t limit = static_cast<size_t>(std::max<int>(HOTSPOTLIMIT, 0));
    for (int i = 1; i <= NBUTTONS && HOTSPOTS.size() < limit; ++i) {
        const GBUTTONENTRY& b = GBUTTON[i];
        if (b.WINDOW != w->HANDLE || b.BUTTONTYPE == INERTBUTTON) continue;
        HOTSPOT h;
        h.TOP = b.ROW1;
        h.BOTTOM = b.ROW2;
        h.LEFT = b.COL1;
        h.RIGHT = b.COL2;
        if (b.BUTTONTYPE == CHECKBOXBUTTON) {
            h.BOTTOM = static_cast<int16_t>(b.ROW1 + 12);
            h.RIGHT = static_cast<int16_t>(b.COL1 + 100);
        } else if (b.BUTTONTYPE == RADIOBUTTON) {
            // The area reaches above and left of the button's ROW1 and COL1: with ROW1 50 and COL1
            // 80 it covers rows 44..62 and columns 68..130.
            h.TOP = static_cast<int16_t>(b.ROW1 - 6);
            h.BOTTOM = static_cast<int16_t>(b.ROW1 + 12);
            h.LEFT = static_cast<int16_t>(b.COL1 - 12);
            h.RIGHT = static_cast<int16_t>(b.COL1 + 50);
        }
        h.KIND = 1;
        h.HANDLE = b.HANDLE;
        h.INDEX = static_cast<int16_t>(i);
        h.BTYPE = b.BUTTONTYPE;
        h.BSTATE = b.STATE;
        HOTSPOTS.push_back(h);
    }
    for (int i = 1; i <= NEDITS && HOTSPOTS.size() < limit; ++i) {
        const GEDITENTRY& f = GEDIT[i];
        if (f.WINDOW != w->HANDLE) continue;
        HOTSPOT h;
        // Field positions are window-relative, so the window's ORIGIN and LEFT are added; button
        // rectangles are used above as they stand.
        h.TOP = static_cast<int16_t>(w->ORIGIN + f.ROW);
        h.LEFT = static_cast<int16_t>(w->LEFT + f.COL);
        h.BOTTOM = static_cast<int16_t>(h.TOP + FONTHEIGHT);
        h.RIGHT = static_cast<int16_t>(h.LEFT + AVEWIDTH * f.LENGTH - 1);
        h.KIND = 2;
        h.HANDLE = f.HANDLE;
        h.INDEX = static_cast<int16_t>(i);
        HOTSPOTS.push_back(h);
    }
}

// Holds the event back until no button is down, so one press gives one event. It reads the
// platform directly, leaving MOUSEROW and MOUSECOL at the place of the press.
void wait_release() {
    for (;;) {
        int x = 0, y = 0, buttons = 0;
        pc::mouse_state(x, y, buttons);
        if (buttons == 0) return;
    }
}

}  // namespace

namespace tavik {

bool mouse_step() {
    int16_t row = 0, col = 0, left = 0, right = 0;
    MOUSEPOLL(row, col, left, right);
    if (!left && !right) return false;
    WHICHMOUSEBUTTON = left ? 1 : 2;
    // Points into HOTSPOTS, so the list must not be rebuilt before this step is done with it.
    const HOTSPOT* hit = nullptr;
    for (const HOTSPOT& h : HOTSPOTS)
        if (row >= h.TOP && row <= h.BOTTOM && col >= h.LEFT && col <= h.RIGHT) {
            hit = &h;
            break;
        }
    if (!hit) {
        wait_release();
        return false;
    }
    EVENTRECORD& e = EVENTPENDING;
    if (hit->KIND == 2) {
        wait_release();
        e.KIND = EVEDITFIELD;
        e.EDITFIELD = hit->HANDLE;
        return true;
    }
    switch (hit->BTYPE) {
        case COMMANDBUTTON:
            if (hit->BSTATE != ACTIVE) {
                wait_release();
                return false;
            }
            BUTTONFEEDBACK(hit->INDEX, true);
            wait_release();
            // Keep the pushed-in face on screen a moment even for a quick click.
            pc::delay_ms(FEEDBACK_MS);
            BUTTONFEEDBACK(hit->INDEX, false);
            break;
        case AREABUTTON:
            // Counted from 1 at the place of the press: a press on row 100 of an area whose TOP is
            // 100 gives 1. Moving before the release changes nothing.
            e.AREAROW = static_cast<int16_t>(row - hit->TOP + 1);
            e.AREACOL = static_cast<int16_t>(col - hit->LEFT + 1);
            wait_release();
            break;
        case VSCROLLBUTTON: {
            // The first and last 16 rows are the ends. With TOP 100 and BOTTOM 200, row 110 gives
            // -1, row 190 gives -2 and row 150 gives the offset 50. The top is tested first, so it
            // wins on a bar too short for both. Only the ends show feedback.
            int16_t code = static_cast<int16_t>(row - hit->TOP);
            if (row - hit->TOP <= 15)
                code = -1;
            else if (hit->BOTTOM - row <= 15)
                code = -2;
            e.SCROLL = code;
            if (code < 0) BUTTONFEEDBACK(hit->INDEX, true, code);
            wait_release();
            if (code < 0) {
                pc::delay_ms(FEEDBACK_MS);
                BUTTONFEEDBACK(hit->INDEX, false, code);
            }
            break;
        }
        case HSCROLLBUTTON:
            e.SCROLL = col == hit->LEFT    ? int16_t(-1)
                       : col == hit->RIGHT ? int16_t(-2)
                                           : static_cast<int16_t>(col - hit->LEFT);
            wait_release();
            break;
        default:  // check boxes and radio buttons: the application changes their state
            wait_release();
            break;
    }
    e.KIND = EVBUTTON;
    e.BUTTON = hit->HANDLE;
    return true;
}

bool help_offered() {
    const GWINDOWENTRY* w = current();
    return HELPHOOK && w && !w->HELP.empty() && GWSDEPTH < MAXWINDOW;
}

void show_help() {
    if (!help_offered()) return;
    // The help runs an event loop of its own in its own window.
    const std::string topic = current()->HELP;
    const EVENTRECORD pending = EVENTPENDING, latched = EVENTLATCHED;
    const uint8_t which = WHICHMOUSEBUTTON;
    HELPHOOK(topic);
    EVENTPENDING = pending;
    EVENTLATCHED = latched;
    WHICHMOUSEBUTTON = which;
    // The help's own GETEVENT calls replaced the list with the areas of its window.
    build_hotspots();
}

int read_key() {
    const pc::Key k = pc::key_read();
    // Extended keys have no character code and are returned negated, which keeps them apart from
    // characters. The key that shows the notice is still returned afterwards.
    if (k.ch != 0) return k.ch;
    if (k.scan == pc::scan::CTRL_ALT_F9 && (pc::shift_state() & pc::SHIFT_CTRL)) show_notice();
    return -k.scan;
}

}  // namespace tavik

void GETEVENT(int16_t field) {
    if (!current()) return;
    build_hotspots();
    const int16_t index = field != 0 ? FINDEDITFIELD(field) : int16_t(0);
    if (index) {
        EDITFIELDLOOP(index);
        return;
    }
    for (;;) {
        if (tavik::mouse_step()) return;
        // mouse_step must run first, since its poll refreshes MOUSEROW and MOUSECOL. Storing the
        // new position before returning makes each move count once.
        if (POINTERWINDOW != 0 && current()->HANDLE == POINTERWINDOW && field == 0 &&
            (MOUSEROW != POINTERROW || MOUSECOL != POINTERCOL)) {
            POINTERROW = MOUSEROW;
            POINTERCOL = MOUSECOL;
            EVENTPENDING.KIND = EVPOINTER;
            return;
        }
        if (field != 0 || !pc::key_waiting()) continue;
        const int key = tavik::read_key();
        // When no help can be opened, F1 falls through to the switch and becomes an ordinary
        // event.
        if (key == -pc::scan::F1 && tavik::help_offered()) {
            tavik::show_help();
            continue;
        }
        int16_t kind;
        switch (key) {
            case 9:
                kind = EVTAB;
                break;
            case 13:
                kind = EVENTER;
                break;
            case -pc::scan::SHIFT_TAB:
                kind = EVSHIFTTAB;
                break;
            case 27:
                kind = EVESCAPE;
                break;
            default:
                kind = static_cast<int16_t>(key);
                break;
        }
        EVENTPENDING.KIND = kind;
        return;
    }
}

bool SHOWWINDOWHELP() {
    if (!tavik::help_offered()) return false;
    tavik::show_help();
    return true;
}

// EVENT(0) must be called before the other selectors, which read only the latched copy. It clears
// the pending details but keeps the kind: after a click on button 7, EVENT(0) gives 1 and EVENT(1)
// gives 7; a second EVENT(0) without a new event gives 1 again, but EVENT(1) then gives 0.
int16_t EVENT(int16_t which) {
    switch (which) {
        case 0: {
            const int16_t kind = EVENTPENDING.KIND;
            EVENTLATCHED = EVENTPENDING;
            EVENTPENDING = EVENTRECORD{};
            EVENTPENDING.KIND = kind;
            return kind;
        }
        case 1:
            return EVENTLATCHED.BUTTON;
        case 2:
            return EVENTLATCHED.EDITFIELD;
        case 17:
            return EVENTLATCHED.AREAROW;
        case 18:
            return EVENTLATCHED.AREACOL;
        case 19:
            return EVENTLATCHED.SCROLL;
        default:
            return 0;
    }
}
