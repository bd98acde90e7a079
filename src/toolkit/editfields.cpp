// Edit fields: creation, drawing, the editing loop and its blinking cursor.
#include <cmath>

#include "base/runerror.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "toolkit/internal.h"
#include "toolkit/tavik.h"

using tavik::current;
using tavik::rnd;

// Keeps the edit fields of all windows in one table, GEDIT, with entries 1..NEDITS in use, and
// runs the typing in them. make_editfield turns the request record EFOT into an entry and draws
// it. Positions stay relative to the window, and field_box works out the screen pixels at each
// drawing. EDITFIELDLOOP edits a local copy of the text and stores it back when it ends, so until
// then the table holds the old text.
void RESETEDITFIELDS() {
    GEDIT.assign(static_cast<size_t>(std::max<int>(MAXEDITFIELD, 0)) + 1, GEDITENTRY{});
    NEDITS = 0;
}

namespace {

struct FieldBox {
    int top, left, right, bottom;
};

// With LEFT 100, COL 16 and LENGTH 10 the box runs from column 112 to 196. f.WINDOW must be a
// valid index into GWINDOW; draw_field tests this before calling.
FieldBox field_box(const GEDITENTRY& f) {
    const GWINDOWENTRY& w = GWINDOW[f.WINDOW];
    FieldBox b{};
    b.top = w.ORIGIN + f.ROW - 1;
    b.left = w.LEFT + f.COL - 4;
    b.right = b.left + 8 * f.LENGTH + 4;
    b.bottom = b.top + 18;
    return b;
}

// Text column of the field's first character cell.
int first_cell(const FieldBox& b) {
    // Cells are 8 pixels wide and counted from 1. A left edge of 112 gives cell 15, which starts
    // at pixel 112; 116 rounds up to cell 16.
    return rnd((b.left + 1) / 8.0) + 1;
}

// A field that is not ACTIVE takes the window's colour and so blends into it.
int box_colour(const GEDITENTRY& f) {
    return f.STATE == ACTIVE ? f.BACKCOLOR : GWINDOW[f.WINDOW].BACKCOLOR;
}

// The text is a parameter so that the editing loop can show its buffer before it is stored.
void draw_field(int16_t index, const std::string& text) {
    const GEDITENTRY& f = GEDIT[index];
    if (f.WINDOW < 1 || f.WINDOW >= static_cast<int>(GWINDOW.size())) return;
    const FieldBox b = field_box(f);
    pc::mouse_hide();
    pc::fill_box(b.left, b.top, b.right + 2, b.bottom, box_colour(f));
    // The frame is drawn through the owning window, which is the current one
    // whenever the application draws or edits a field.
    THREEDBOX(1, int16_t(f.ROW - 1), int16_t(f.COL - 5), int16_t(f.ROW + 18),
              int16_t(f.COL + 8 * f.LENGTH + 4));
    const std::string t = tavik::upto_nul(text);
    if (!t.empty()) ROMTEXT(t, int16_t(b.top + 1), int16_t(first_cell(b)), f.FORECOLOR);
    pc::mouse_show();
}

// The cursor is a bar six pixels wide under a character counted from 1. With first cell 15 and
// cursor 3 it starts at pixel 128.
void draw_cursor(int16_t index, int cursor, bool on, const std::string& text) {
    const GEDITENTRY& f = GEDIT[index];
    const FieldBox b = field_box(f);
    const int x = 8 * (first_cell(b) - 1) + 8 * (cursor - 1);
    const int y = b.top + 14;
    pc::line(x, y, x + 5, y, on ? f.FORECOLOR : box_colour(f));
    // Erasing the bar may cut a descender: put the character back.
    if (!on && cursor >= 1 && cursor <= static_cast<int>(text.size()))
        ROMTEXT(text.substr(static_cast<size_t>(cursor - 1), 1), int16_t(b.top + 1),
                int16_t(first_cell(b) + cursor - 1), f.FORECOLOR);
}

}  // namespace

namespace tavik {

void make_editfield() {
    const GWINDOWENTRY* w = current();
    if (!w) raise_error(rterr::ILLEGAL_FUNCTION_CALL, "edit field without a window");
    if (EFOT.HANDLE == 0) {
        // Runs backwards because each deletion moves the later entries down.
        for (int i = NEDITS; i >= 1; --i)
            if (GEDIT[i].WINDOW == w->HANDLE) DELETEEDITFIELD(static_cast<int16_t>(i));
        return;
    }
    const int16_t old = FINDEDITFIELD(EFOT.HANDLE);
    if (old) DELETEEDITFIELD(old);
    if (NEDITS >= MAXEDITFIELD || NEDITS + 1 >= static_cast<int>(GEDIT.size()))
        raise_error(rterr::SUBSCRIPT_OUT_OF_RANGE,
                    "more than " + std::to_string(MAXEDITFIELD) + " edit fields");
    GEDITENTRY& f = GEDIT[NEDITS + 1];
    f.HANDLE = EFOT.HANDLE;
    f.STATE = EFOT.STATE;
    f.WINDOW = w->HANDLE;
    f.TEXT = EFOT.TEXT.substr(0, EDITTEXTMAX);
    f.ROW = EFOT.ROW;
    // Rounds down to a multiple of 8, so 21 becomes 16. floor also takes negative columns
    // downwards: -3 becomes -8.
    f.COL = static_cast<int16_t>(8 * static_cast<int>(std::floor(EFOT.COL / 8.0)));
    f.FORECOLOR = EFOT.FORECOLOR;
    f.BACKCOLOR = EFOT.BACKCOLOR;
    // Both colours 0 counts as "not given", and the window's own colours are used.
    if (f.FORECOLOR == 0 && f.BACKCOLOR == 0) {
        f.FORECOLOR = w->TEXTCOLOR;
        f.BACKCOLOR = w->BACKCOLOR;
    }
    f.LENGTH = EFOT.LENGTH;
    ++NEDITS;
    draw_field(NEDITS, f.TEXT);
}

}  // namespace tavik

int16_t FINDEDITFIELD(int16_t handle) {
    const GWINDOWENTRY* w = current();
    if (!w) return 0;
    for (int i = 1; i <= NEDITS; ++i)
        if (GEDIT[i].WINDOW == w->HANDLE && GEDIT[i].HANDLE == handle)
            return static_cast<int16_t>(i);
    return 0;
}

// Later entries move down one place, so indexes kept from before may now mean another field.
void DELETEEDITFIELD(int16_t index) {
    if (index < 1 || index > NEDITS) return;
    for (int i = index; i < NEDITS; ++i) GEDIT[i] = GEDIT[i + 1];
    GEDIT[NEDITS] = GEDITENTRY{};
    --NEDITS;
}

std::string GETEDITFIELD(int16_t handle) {
    const int16_t i = FINDEDITFIELD(handle);
    return i ? tavik::upto_nul(GEDIT[i].TEXT) : std::string();
}

// The added NUL marks the end for upto_nul; it is cut off when the text fills EDITTEXTMAX. The
// screen is not updated, which takes a call to REDRAWEDITFIELD.
void EDITFIELDSETSTRING(int16_t handle, const std::string& text) {
    const int16_t i = FINDEDITFIELD(handle);
    if (i) GEDIT[i].TEXT = (text + '\0').substr(0, EDITTEXTMAX);
}

void REDRAWEDITFIELD(int16_t handle) {
    const int16_t i = FINDEDITFIELD(handle);
    if (i) draw_field(i, GEDIT[i].TEXT);
}

// The state is stored unchecked; any value but ACTIVE is drawn in the window's colour.
void EDITFIELDSETSTATE(int16_t handle, int16_t state) {
    const int16_t i = FINDEDITFIELD(handle);
    if (!i) return;
    GEDIT[i].STATE = state;
    draw_field(i, GEDIT[i].TEXT);
}

int16_t EDITFIELDGETSTATE(int16_t handle) {
    const int16_t i = FINDEDITFIELD(handle);
    return i ? GEDIT[i].STATE : int16_t(0);
}

void EDITFIELDTOGGLESTATE(int16_t handle) {
    const int16_t i = FINDEDITFIELD(handle);
    if (!i) return;
    EDITFIELDSETSTATE(handle, GEDIT[i].STATE == 2 ? int16_t(1) : int16_t(2));
}

// Edits one field until a key or mouse action ends it, and returns the event kind, or 0 for the
// mouse or a bad index. The buffer keeps its starting length: every insertion drops the last
// character and every deletion adds a blank. The stored text, blanks included, thus sets how much
// can be typed, not LENGTH; an empty text takes no characters and shows no cursor.
int16_t EDITFIELDLOOP(int16_t index) {
    if (index < 1 || index > NEDITS) return 0;
    std::string buf = tavik::upto_nul(GEDIT[index].TEXT);
    const int len = static_cast<int>(buf.size());
    int cursor = 1;
    bool insert = (pc::shift_state() & pc::SHIFT_INSERT_LOCK) != 0;
    int16_t kind = 0;
    bool cursor_on = false;
    uint32_t blink_tick = pc::clock_ticks();
    draw_field(index, buf);
    // While the field has the cursor, a device without keys shows its own.
    struct TextEntry {
        // The constructor and destructor pair the calls, so every return from the loop switches
        // text entry off again.
        TextEntry() { pc::text_entry(true); }
        ~TextEntry() { pc::text_entry(false); }
    } entry;

    // Common exit: removes the cursor while buf still matches the screen, then stores and redraws
    // the text.
    auto finish = [&](int16_t k) {
        if (cursor_on) draw_cursor(index, cursor, false, buf);
        GEDIT[index].TEXT = (buf + '\0').substr(0, EDITTEXTMAX);
        draw_field(index, GEDIT[index].TEXT);
        return k;
    };

    for (;;) {
        // The cursor blinks with the timer: it changes colour every four ticks.
        const uint32_t now = pc::clock_ticks();
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFF to 2 it
        // gives 3.
        if (len > 0 && (now - blink_tick >= 4 || !cursor_on)) {
            if (now - blink_tick >= 4) blink_tick = now;
            cursor_on = !cursor_on;
            draw_cursor(index, cursor, cursor_on, buf);
        }
        if (len > 0) pc::clock_due(blink_tick + 4);
        if (tavik::mouse_step()) return finish(0);
        if (!pc::key_waiting()) continue;
        // Positive values are characters, negative ones the scan codes of special keys.
        const int key = tavik::read_key();
        bool changed = false;
        const int old_cursor = cursor;
        if (key >= 32 && key <= 254) {
            if (cursor <= len) {
                const char c = static_cast<char>(key);
                if (insert) {
                    // Typing X at cursor 2 of "ABC " gives "AXBC"; the last character drops out to
                    // keep the length.
                    buf.insert(static_cast<size_t>(cursor - 1), 1, c);
                    buf.pop_back();
                } else {
                    buf[cursor - 1] = c;
                }
                // The cursor stops on the last cell, where further typing replaces the character.
                if (cursor < len) ++cursor;
                changed = true;
            }
        } else if (key == 8) {
            // Steps left first, then deletes there: "ABC" with cursor 3 becomes "AC " with cursor
            // 2.
            --cursor;
            if (cursor >= 1) {
                buf.erase(static_cast<size_t>(cursor - 1), 1);
                buf.push_back(' ');
                changed = true;
            } else {
                cursor = 1;
            }
        } else if (key == -pc::scan::DELETE_KEY) {
            if (cursor <= len) {
                buf.erase(static_cast<size_t>(cursor - 1), 1);
                buf.push_back(' ');
                changed = true;
            }
        } else if (key == -pc::scan::LEFT) {
            if (cursor > 1) --cursor;
        } else if (key == -pc::scan::RIGHT) {
            if (cursor < len) ++cursor;
        } else if (key == -pc::scan::HOME) {
            cursor = 1;
        } else if (key == -pc::scan::END) {
            const auto last = buf.find_last_not_of(' ');
            // last counts from 0 and the cursor from 1, so +2 lands just after the text: "AB   "
            // gives 3. A full buffer is held at len.
            cursor = last == std::string::npos ? 1 : static_cast<int>(last) + 2;
            if (cursor > len) cursor = len < 1 ? 1 : len;
        } else if (key == -pc::scan::INSERT) {
            insert = !insert;
            pc::set_insert_lock(insert);
        } else if (key == 13) {
            kind = EVENTER;
        } else if (key == 9) {
            kind = EVTAB;
        } else if (key == -pc::scan::SHIFT_TAB) {
            kind = EVSHIFTTAB;
        } else if (key == 27) {
            kind = EVESCAPE;
        } else if (key == -pc::scan::F1 && tavik::help_offered()) {
            // The help goes over the field, which keeps its text and cursor;
            // it has no field to type into.
            pc::text_entry(false);
            tavik::show_help();
            pc::text_entry(true);
        } else if (key < 0 && -key >= 3 && -key <= 140) {
            // Other special keys end the editing and go to the caller as their negative code.
            kind = static_cast<int16_t>(key);
        }
        if (kind != 0) {
            EVENTPENDING.KIND = kind;
            return finish(kind);
        }
        if (changed || cursor != old_cursor) {
            // The bar is erased at its old place before the new one is drawn. Restarting the blink
            // time keeps the cursor visible while keys arrive.
            if (cursor_on) draw_cursor(index, old_cursor, false, buf);
            if (changed) draw_field(index, buf);
            cursor_on = true;
            blink_tick = pc::clock_ticks();
            draw_cursor(index, cursor, true, buf);
        }
    }
}
