// Buttons: creation, drawing, states and press feedback.
#include <cstdio>
#include <cstdlib>

#include "base/runerror.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "toolkit/internal.h"
#include "toolkit/tavik.h"

using tavik::current;
using tavik::rnd;

// Keeps the buttons of all windows in one table, GBUTTON, and draws them in screen pixels. The
// used entries are 1..NBUTTONS without gaps, and slot 0 stays free so that index 0 can mean "not
// found". make_button turns the request record BOT into a new entry and draws it. The state calls
// take a handle, find its index with FINDBUTTON among the current window's buttons, change the
// entry and redraw it. Deleting an entry moves the later ones down, so an index must be looked up
// again after a deletion.
void RESETBUTTONS() {
    GBUTTON.assign(static_cast<size_t>(std::max<int>(MAXBUTTON, 0)) + 1, GBUTTONENTRY{});
    NBUTTONS = 0;
}

namespace tavik {

namespace {
// Rows of the five 15 x 15 glyphs, the area and the offsets made from them.
struct CheckGlyphs {
    // Each glyph takes 31 bytes, one width byte and 15 rows of two bytes, so the offsets come out
    // as 0, 31, 62, 93 and 124. The remaining offsets stay 0.
    std::vector<uint8_t> area;
    std::array<uint16_t, 96> offsets{};
    CheckGlyphs() {
        // Rows of the five 15 x 15 glyphs, most significant bit leftmost.
        static const uint16_t ROWS[5][15] = {
            {0xFFFE, 0x8002, 0x8002, 0x8002, 0x8002, 0x8002, 0x8002, 0x8002, 0x8002, 0x8002, 0x8002,
             0x8002, 0x8002, 0x8002, 0xFFFE},
            {0xFFFE, 0xE00E, 0xF01E, 0xB83A, 0x9C72, 0x8EE2, 0x87C2, 0x8382, 0x87C2, 0x8EE2, 0x9C72,
             0xB83A, 0xF01E, 0xE00E, 0xFFFE},
            {0x07C0, 0x1830, 0x2008, 0x4004, 0x4004, 0x8002, 0x8002, 0x8002, 0x8002, 0x8002, 0x4004,
             0x4004, 0x2008, 0x1830, 0x07C0},
            {0x07C0, 0x1830, 0x27C8, 0x4FE4, 0x5FF4, 0xBFFA, 0xBFFA, 0xBFFA, 0xBFFA, 0xBFFA, 0x5FF4,
             0x4FE4, 0x27C8, 0x1830, 0x07C0},
            {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
             0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}};
        for (int g = 0; g < 5; ++g) {
            offsets[static_cast<size_t>(g)] = static_cast<uint16_t>(area.size());
            area.push_back(15);
            for (uint16_t r : ROWS[g]) {
                area.push_back(static_cast<uint8_t>(r >> 8));
                area.push_back(static_cast<uint8_t>(r & 0xFF));
            }
        }
    }
};
// The local static is built on the first call. CKOPDAT and CKOPDAT_OFFSET are initialised through
// it before main, so it must not depend on another global being ready.
const CheckGlyphs& check_glyphs() {
    static const CheckGlyphs g;
    return g;
}
}  // namespace

std::vector<uint8_t> check_glyph_area() {
    return check_glyphs().area;
}

std::array<uint16_t, 96> check_glyph_offsets() {
    return check_glyphs().offsets;
}

namespace {

// Area, inert and scroll-bar types accept any state here; only push buttons, check boxes and radio
// buttons have a limited range. A type outside 1..7 fails.
bool valid(int16_t type, int16_t state) {
    if (type == COMMANDBUTTON) return state >= 1 && state <= 3;
    if (type == CHECKBOXBUTTON || type == RADIOBUTTON) return state >= 1 && state <= 2;
    return type >= AREABUTTON && type <= HSCROLLBUTTON;
}

// Glyph 1..5 is passed as character 33..37, the first codes of the offset table. Glyph 4, for
// example, becomes character 36, whose offset is 93.
void check_glyph(int glyph, int row, int col, int colour) {
    const std::string text(1, static_cast<char>(32 + glyph));
    DRAWTEXT1(text, static_cast<int16_t>(row), static_cast<int16_t>(col), 0,
              static_cast<int16_t>(colour), CKOPDAT_OFFSET.data(), CKOPDAT, 15, 15);
}

// The up (down = false) or down arrow of a scroll bar, ten rows in pairs
// narrowing towards the tip.
void arrow(const GBUTTONENTRY& b, bool down) {
    // Each k gives two rows of equal width, and the widths run 9, 7, 5, 3, 1. The up arrow covers
    // ROW1 + 12 up to ROW1 + 3, the down arrow ROW2 - 12 down to ROW2 - 3.
    for (int k = 0; k < 5; ++k) {
        const int l = b.COL1 + 4 + k, r = b.COL1 + 12 - k;
        for (int j = 0; j < 2; ++j) {
            const int y = down ? b.ROW2 - 12 + 2 * k + j : b.ROW1 + 12 - 2 * k - j;
            pc::line(l, y, r, y, b.TEXTCOLOR);
        }
    }
}

// Screen rectangle of a scroll bar's arrow box (arrow -1 up, -2 down).
void arrow_box(const GBUTTONENTRY& b, int which, int& t, int& l, int& bo, int& r) {
    // The box is 15 x 15 pixels, one pixel inside the bar's edge. Any value other than -1 selects
    // the lower box, so callers check the value first.
    l = b.COL1 + 1;
    r = b.COL1 + 15;
    t = which == -1 ? b.ROW1 + 1 : b.ROW2 - 15;
    bo = which == -1 ? b.ROW1 + 15 : b.ROW2 - 1;
}

}  // namespace

// Carries out the request in BOT for the current window. The type and state are checked before
// anything else, so a delete-all request with handle 0 needs a valid pair as well.
void make_button() {
    if (!valid(BOT.BUTTONTYPE, BOT.STATE)) {
        std::fprintf(stderr,
                     "MAKEBUTTON: invalid button type %d with state %d (handle %d, \"%s\")\n",
                     BOT.BUTTONTYPE, BOT.STATE, BOT.HANDLE, tavik::upto_nul(BOT.TEXT).c_str());
        std::exit(2);
    }
    const GWINDOWENTRY* w = current();
    if (!w) raise_error(rterr::ILLEGAL_FUNCTION_CALL, "button without a window");
    if (BOT.HANDLE == 0) {
        // Runs from the end because DELETEBUTTON moves later entries down; counting upwards would
        // skip the entry after each deleted one.
        for (int i = NBUTTONS; i >= 1; --i)
            if (GBUTTON[i].WINDOW == w->HANDLE) DELETEBUTTON(static_cast<int16_t>(i));
        return;
    }
    // A handle already in use in this window is replaced. Deleting the old entry first frees its
    // slot, so this works with a full table too; the new button gets the last index.
    const int16_t old = FINDBUTTON(BOT.HANDLE);
    if (old) DELETEBUTTON(old);
    if (NBUTTONS >= MAXBUTTON || NBUTTONS + 1 >= static_cast<int>(GBUTTON.size()))
        raise_error(rterr::SUBSCRIPT_OUT_OF_RANGE,
                    "more than " + std::to_string(MAXBUTTON) + " buttons");
    GBUTTONENTRY& b = GBUTTON[NBUTTONS + 1];
    b.HANDLE = BOT.HANDLE;
    b.WINDOW = w->HANDLE;
    b.TEXT = tavik::upto_nul(BOT.TEXT).substr(0, 30);
    b.STATE = BOT.STATE;
    b.BACKCOLOR = BOT.BACKCOLOR;
    b.TEXTCOLOR = BOT.TEXTCOLOR;
    b.LIGHTCOLOR = BOT.LIGHTCOLOR;
    b.DARKCOLOR = BOT.DARKCOLOR;
    // The request is relative to the window, the table holds screen pixels: with ORIGIN 100, a
    // ROW1 of 20 is stored as 120.
    b.ROW1 = static_cast<int16_t>(w->ORIGIN + BOT.ROW1);
    b.COL1 = static_cast<int16_t>(w->LEFT + BOT.COL1);
    b.ROW2 = static_cast<int16_t>(w->ORIGIN + BOT.ROW2);
    b.COL2 = static_cast<int16_t>(w->LEFT + BOT.COL2);
    b.BUTTONTYPE = BOT.BUTTONTYPE;
    std::string font = BOT.FONTID.FILENAME.substr(0, 8);
    b.FONTNAME = font;
    // The count must go up before the drawing, because DRAWBUTTON ignores an index above NBUTTONS.
    ++NBUTTONS;
    DRAWBUTTON(NBUTTONS, true);
}

}  // namespace tavik

// Handles may repeat in different windows, so both window and handle must match. Without a current
// window the result is 0, as for an unknown handle.
int16_t FINDBUTTON(int16_t handle) {
    const GWINDOWENTRY* w = current();
    if (!w) return 0;
    for (int i = 1; i <= NBUTTONS; ++i)
        if (GBUTTON[i].WINDOW == w->HANDLE && GBUTTON[i].HANDLE == handle)
            return static_cast<int16_t>(i);
    return 0;
}

// Closes the gap: deleting entry 2 of 4 moves 3 to 2 and 4 to 3, then blanks slot 4. The table
// alone changes; the button's picture is not erased here.
void DELETEBUTTON(int16_t index) {
    if (index < 1 || index > NBUTTONS) return;
    for (int i = index; i < NBUTTONS; ++i) GBUTTON[i] = GBUTTON[i + 1];
    GBUTTON[NBUTTONS] = GBUTTONENTRY{};
    --NBUTTONS;
}

void DRAWBUTTON(int16_t index, bool withlabel) {
    if (index < 1 || index > NBUTTONS) return;
    const GBUTTONENTRY& b = GBUTTON[index];
    const int t = b.ROW1, l = b.COL1, bo = b.ROW2, r = b.COL2;
    pc::mouse_hide();
    if (b.BUTTONTYPE >= COMMANDBUTTON && b.BUTTONTYPE <= RADIOBUTTON) LOADFONT(b.FONTNAME);
    switch (b.BUTTONTYPE) {
        case COMMANDBUTTON: {
            // The fill wipes the old label, so a push button's label is drawn again whatever
            // withlabel says. The outline in colour 0 lies one pixel outside the stored rectangle.
            pc::fill_box(l, t, r, bo, b.BACKCOLOR);
            pc::box(l - 1, t - 1, r + 1, bo + 1, 0);
            BEVEL(0, int16_t(t), int16_t(l), int16_t(bo), int16_t(r), 2, b.LIGHTCOLOR, b.DARKCOLOR);
            if (!b.TEXT.empty()) {
                // Centres the label: with l = 100, r = 180 and a text 40 wide, it starts at 120
                // plus CHARSPACE.
                const int col = l + (r - l - GETGTEXTLEN(b.TEXT)) / 2 + CHARSPACE;
                const int row = t + rnd(((bo - t) - FONTHEIGHT) / 2.0) + 1;
                DRAWTEXT(b.TEXT, int16_t(row), int16_t(col), CHARSPACE,
                         b.STATE == NOTACTIVE ? b.LIGHTCOLOR : b.TEXTCOLOR);
            }
            break;
        }
        case CHECKBOXBUTTON:
        case RADIOBUTTON: {
            const bool on = b.STATE == ACTIVE;
            const int glyph = (b.BUTTONTYPE == CHECKBOXBUTTON ? 1 : 3) + (on ? 1 : 0);
            const int back = b.WINDOW >= 1 && b.WINDOW < static_cast<int>(GWINDOW.size())
                                 ? GWINDOW[b.WINDOW].BACKCOLOR
                                 : 0;
            // The off mark is drawn in the label colour too: in the back colour it
            // would vanish on a window without raised or shadow effects, and the
            // student could not tell that a choice exists. On and off still differ
            // by the glyph (filled circle, crossed box).
            const int colour = b.TEXTCOLOR;
            // The solid block at both offsets wipes the raised and shadow copies of the previous
            // mark, which are drawn at these same offsets. The mark itself comes last, on top of
            // its copies.
            tavik::check_glyph(5, t - 1, l - 1, back);
            tavik::check_glyph(5, t + 1, l + 1, back);
            if (RAISED) {
                tavik::check_glyph(glyph, t + 1, l + 1, SHADOWCOLOR);
                tavik::check_glyph(glyph, t - 1, l - 1, RAISEDCOLOR);
            }
            if (SHADOW) tavik::check_glyph(glyph, t + 1, l + 1, SHADOWCOLOR);
            tavik::check_glyph(glyph, t, l, colour);
            if (withlabel && !b.TEXT.empty())
                DRAWTEXT(b.TEXT, int16_t(t + 2), int16_t(l + 20), CHARSPACE, b.TEXTCOLOR);
            break;
        }
        case VSCROLLBUTTON: {
            BEVEL(1, int16_t(t), int16_t(l), int16_t(bo), int16_t(r), 1, b.LIGHTCOLOR, b.DARKCOLOR);
            for (int which : {-1, -2}) {
                int at, al, ab, ar;
                tavik::arrow_box(b, which, at, al, ab, ar);
                pc::fill_box(al, at, ar, ab, b.BACKCOLOR);
                BEVEL(0, int16_t(at), int16_t(al), int16_t(ab), int16_t(ar), 1, b.LIGHTCOLOR,
                      b.DARKCOLOR);
            }
            // The arrows follow the loop because filling the boxes would cover them.
            tavik::arrow(b, false);
            tavik::arrow(b, true);
            break;
        }
        default:
            break;
    }
    pc::mouse_show();
}

// For a scroll bar the rectangle is narrowed to one arrow box, so the same press code serves both
// kinds. Other button types show no feedback.
void BUTTONFEEDBACK(int16_t index, bool down, int16_t which) {
    if (index < 1 || index > NBUTTONS) return;
    const GBUTTONENTRY& b = GBUTTON[index];
    int t = b.ROW1, l = b.COL1, bo = b.ROW2, r = b.COL2;
    if (b.BUTTONTYPE == VSCROLLBUTTON) {
        if (which != -1 && which != -2) return;
        tavik::arrow_box(b, which, t, l, bo, r);
    } else if (b.BUTTONTYPE != COMMANDBUTTON) {
        return;
    }
    pc::mouse_hide();
    if (down) {
        // Shift the face one pixel down and right inside a flat edge, then sink the frame.
        pc::ScreenArea face = pc::save_area(l + 2, t + 2, r - 2, bo - 2);
        for (int i = 0; i < 2; ++i) pc::box(l + i, t + i, r - i, bo - i, b.BACKCOLOR);
        // Moving the saved rectangle before restoring shifts the picture: a face saved from
        // columns 12..38 goes back at 13..39.
        face.x1 += 1;
        face.x2 += 1;
        face.y1 += 1;
        face.y2 += 1;
        pc::restore_area(face);
        BEVEL(1, int16_t(t), int16_t(l), int16_t(bo), int16_t(r), 1, b.LIGHTCOLOR, b.DARKCOLOR);
    } else if (b.BUTTONTYPE == COMMANDBUTTON) {
        // The whole button is redrawn, since the press moved its label.
        DRAWBUTTON(index, false);
    } else {
        pc::fill_box(l, t, r, bo, b.BACKCOLOR);
        BEVEL(0, int16_t(t), int16_t(l), int16_t(bo), int16_t(r), 1, b.LIGHTCOLOR, b.DARKCOLOR);
        tavik::arrow(b, which == -2);
    }
    pc::mouse_show();
}

// A state outside the type's range is ignored, as is an unknown handle. Scroll bars take any
// value. The label of a check box or radio button is not redrawn, since it does not depend on the
// state.
void BUTTONSETSTATE(int16_t handle, int16_t state) {
    const int16_t i = FINDBUTTON(handle);
    if (!i) return;
    GBUTTONENTRY& b = GBUTTON[i];
    switch (b.BUTTONTYPE) {
        case COMMANDBUTTON:
            if (state < 1 || state > 3) return;
            break;
        case CHECKBOXBUTTON:
        case RADIOBUTTON:
            if (state < 1 || state > 2) return;
            break;
        case AREABUTTON:
        case INERTBUTTON:
            return;
        default:
            break;
    }
    b.STATE = state;
    DRAWBUTTON(i, false);
}

// Returns 0 for an unknown handle, but types without a state range may also hold 0.
int16_t BUTTONGETSTATE(int16_t handle) {
    const int16_t i = FINDBUTTON(handle);
    return i ? GBUTTON[i].STATE : int16_t(0);
}

// Swaps states 1 and 2 and leaves any other value, such as PASSIVE, as it is.
void BUTTONTOGGLESTATE(int16_t handle) {
    const int16_t i = FINDBUTTON(handle);
    if (!i) return;
    GBUTTONENTRY& b = GBUTTON[i];
    if (b.STATE == 1)
        b.STATE = 2;
    else if (b.STATE == 2)
        b.STATE = 1;
    DRAWBUTTON(i, false);
}
