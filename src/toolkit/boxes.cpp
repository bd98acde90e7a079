// The list box and the message box: modal dialogs on their own saving window.
#include <algorithm>

#include "platform/display.h"
#include "toolkit/internal.h"
#include "toolkit/tavik.h"

using tavik::rnd;

void RESETBOXES() {
    LBDT = LISTBOXDATATYPE{};
    MBDT = MESSAGEBOXDATATYPE{};
}

namespace {

// The caller's text settings, kept across a dialog.
struct TextSettings {
    int16_t bold, shadow, raised;
    uint8_t charspace;
    std::string font;

    TextSettings() : bold(BOLD), shadow(SHADOW), raised(RAISED), charspace(CHARSPACE), font(FONTNAME) {}
    void put_back_effects() const {
        BOLD = bold;
        SHADOW = shadow;
        RAISED = raised;
        CHARSPACE = charspace;
    }
    void restore() const {
        put_back_effects();
        if (!font.empty()) LOADFONT(font);
    }
};

// The window and the button roles of a list-box or message-box request.
template <class Request>
COLOURROLES boxroles(const Request& r) {
    return {r.BOXBACKCOLOR, r.BOXLIGHTCOLOR, r.BOXDARKCOLOR, r.BOXTEXTCOLOR, r.BOXBORDERCOLOR};
}
template <class Request>
COLOURROLES buttonroles(const Request& r) {
    return {r.BUTBACKCOLOR, r.BUTLIGHTCOLOR, r.BUTDARKCOLOR, r.BUTTEXTCOLOR, 0};
}

void push_button(int16_t handle, const std::string& text, int row1, int col1, int row2, int col2,
                 const COLOURROLES& roles) {
    MAKEBUTTONAT(handle, COMMANDBUTTON, ACTIVE, text, int16_t(row1), int16_t(col1), int16_t(row2),
                 int16_t(col2), "dub8b", roles);
}

// A box's own window: no title, saving the screen below it.
void open_window(int top, int left, int bottom, int right, const COLOURROLES& roles) {
    MAKEWINDOWAT(WINDOWNEXT(), int16_t(top), int16_t(left), int16_t(bottom), int16_t(right), roles,
                 "", 1);
}

bool is_separator(const std::string& s) {
    return !s.empty() && static_cast<unsigned char>(s[0]) == SEPARATORCHAR;
}

}  // namespace

int16_t LISTBOX(const std::vector<std::string>& items) {
    const int n = std::min<int>(LBDT.ITEMS, static_cast<int>(items.size()) - 1);
    // Nothing to choose from: the same answer as Cancel.
    if (n < 1) return 0;
    const TextSettings saved;
    BOLD = SHADOW = RAISED = 0;
    CHARSPACE = 2;

    const int top = LBDT.ROW;
    const int left = (std::max<int>(LBDT.COL, 8) + 7) / 8 * 8;
    const int v = std::clamp<int>(LBDT.HEIGHT, 2, 20);
    std::vector<std::string> shown(static_cast<size_t>(n) + 1);
    size_t longest = 0;
    for (int i = 1; i <= n; ++i) {
        shown[i] = tavik::upto_nul(items[i]) + " ";
        longest = std::max(longest, shown[i].size());
    }
    const int w = 8 * static_cast<int>(longest);
    const bool scroll = v < n;
    int right, bottom;
    if (scroll) {
        right = left + w + 48;
        bottom = top + 18 * v + 65;
    } else {
        right = left + w + 32;
        bottom = top + 18 * n + 65;
        for (int i = 1; i <= n; ++i)
            if (is_separator(shown[i])) shown[i] = std::string(static_cast<size_t>(w / 8), char(SEPARATORCHAR));
    }
    if (right - left < 160) right = left + (scroll ? 168 : 170);
    const int visible = scroll ? v : n;

    open_window(top, left, bottom, right, boxroles(LBDT));
    const int ct = CLIENTTOP(), cl = CLIENTLEFT(), cb = CLIENTBOTTOM(), cr = CLIENTRIGHT();
    const int cw = cr - cl, ch = cb - ct;
    const GWINDOWENTRY& win = GWINDOW[CURWINDOW];

    push_button(1, "OK", ch - 30, 10, ch - 10, 70, buttonroles(LBDT));
    push_button(2, "Cancel", ch - 30, cw - 70, ch - 10, cw - 10, buttonroles(LBDT));
    MAKEBUTTONAT(3, AREABUTTON, ACTIVE, "", 1, 1, int16_t(ch - 45), int16_t(cw - 20), "", {});
    if (scroll)
        MAKEBUTTONAT(4, VSCROLLBUTTON, ACTIVE, "", 1, int16_t(cw - 17), int16_t(ch - 40), int16_t(cw), "",
                     {win.BACKCOLOR, win.LIGHTCOLOR, win.DARKCOLOR, win.TEXTCOLOR, 0});

    const int lr = scroll ? cr - 18 : cr;
    BEVEL(1, int16_t(ct + 1), int16_t(cl + 1), int16_t(cb - 40), int16_t(lr), 1, win.LIGHTCOLOR,
          win.DARKCOLOR);
    BEVEL(0, int16_t(ct + 2), int16_t(cl + 2), int16_t(cb - 41), int16_t(lr - 1), 1,
          win.LIGHTCOLOR, win.DARKCOLOR);

    auto enabled = [&](int item) {
        return !(item >= 1 && static_cast<size_t>(item) <= LBDT.ACTIVEITEMS.size() &&
                 LBDT.ACTIVEITEMS[static_cast<size_t>(item - 1)] == '0');
    };
    auto highlight = [&](int item, int first, bool on) {
        const int row = item - first + 1;
        if (row < 1 || row > visible) return;
        const int y = ct + 5 + 18 * (row - 1);
        BEVEL(0, int16_t(y), int16_t(cl + 5), int16_t(y + 18), int16_t(cl + 5 + w), 2,
              on ? win.LIGHTCOLOR : win.BACKCOLOR, on ? win.DARKCOLOR : win.BACKCOLOR);
    };

    int first = 1, selected = 1, lit = 0, drawn_first = 0, last_clicked = 1;
    auto draw = [&]() {
        if (first != drawn_first) {
            pc::fill_box(cl + 4, ct + 4, cr - 20, cb - 42, win.BACKCOLOR);
            for (int k = 1; k <= visible && first + k - 1 <= n; ++k) {
                const int item = first + k - 1;
                const int y = ct + 5 + 18 * (k - 1);
                ROMTEXT(shown[item], int16_t(y + 1), int16_t(cl / 8 + 2),
                        enabled(item) ? LBDT.BOXTEXTCOLOR : win.DARKCOLOR);
            }
            drawn_first = first;
            lit = 0;
        } else if (lit) {
            highlight(lit, first, false);
            lit = 0;
        }
        if (selected - first + 1 >= 1 && enabled(selected)) {
            highlight(selected, first, true);
            lit = selected;
        }
    };
    draw();

    int16_t result = -1;
    while (result < 0) {
        GETEVENT(0);
        const int16_t kind = EVENT(0);
        const int16_t button = EVENT(1);
        if (kind == EVESCAPE) {
            result = 0;
        } else if (kind != EVBUTTON) {
            continue;
        } else if (button == 1) {
            result = static_cast<int16_t>(selected);
        } else if (button == 2) {
            result = 0;
        } else if (button == 3) {
            // Row k of the list starts 5 pixels into the area, 18 pixels per row.
            const int r = EVENT(17) - 5;
            if (r < 0) continue;
            const int item = first + r / 18;
            if (item > n || item > first + visible - 1) continue;
            if (WHICHMOUSEBUTTON == 1) {
                last_clicked = item;
                selected = item;
                if (enabled(item)) draw();
            } else if (item == last_clicked) {
                result = static_cast<int16_t>(item);
            }
        } else if (button == 4) {
            const int code = EVENT(19);
            const int before_sel = selected, before_first = first;
            if (code == -2) {
                first += v;
                if (first + v - 1 > n) {
                    first = n - v + 1;
                    selected = n;
                } else {
                    selected += v;
                }
            } else if (code == -1) {
                first -= v;
                if (first < 1) {
                    first = 1;
                    selected = 1;
                } else {
                    selected -= v;
                }
            } else {
                continue;
            }
            if (selected != before_sel || first != before_first) draw();
        }
    }
    CLOSEWINDOW();
    saved.restore();
    return result;
}

int16_t MESSAGEBOX(const std::vector<std::string>& lines) {
    const TextSettings saved;
    LOADFONT(MBDT.FONTID.FILENAME);
    const int n = std::max<int>(static_cast<int>(lines.size()) - 1, 0);
    int wmax = 0;
    for (int i = 1; i <= n; ++i) wmax = std::max<int>(wmax, GETGTEXTLEN(lines[i]));
    const int bw = std::max(wmax + 10, 200);
    const int bh = 5 * n + n * FONTHEIGHT + 60;
    const int top = rnd((480 - bh) / 2.0);
    const int left = rnd((640 - bw) / 2.0) - 16;
    open_window(top, left, top + bh, left + bw + 16, boxroles(MBDT));
    // The etched line runs 55 rows above the window's bottom, like the button
    // rows below it (bh - 45 .. bh - 25), so it falls between text and buttons.
    THREEDLINE(0, HORZ, int16_t(bh - 55), 1, 600);

    BOLD = RAISED = SHADOW = 0;
    CHARSPACE = 2;
    const std::string one = tavik::upto_nul(MBDT.BUTONETEXT).substr(0, 10);
    const std::string two = tavik::upto_nul(MBDT.BUTTWOTEXT).substr(0, 10);
    const int c1 = two.empty() ? (bw - 80) / 2 : 10;
    push_button(1, one, bh - 45, c1, bh - 25, c1 + 80, buttonroles(MBDT));
    if (!two.empty()) push_button(2, two, bh - 45, bw - 90, bh - 25, bw - 10, buttonroles(MBDT));
    saved.put_back_effects();

    // The buttons loaded their own font; the lines are in the message font.
    LOADFONT(MBDT.FONTID.FILENAME);
    int y = 4;
    for (int i = 1; i <= n; ++i) {
        if (is_separator(lines[i])) {
            THREEDLINE(0, HORZ, int16_t(y + FONTHEIGHT / 2 - 4), 0, int16_t(bw + 1));
        } else {
            const int col = rnd((bw - GETGTEXTLEN(lines[i])) / 2.0);
            DRAWTEXT(lines[i], int16_t(ORIGINROW() + y), int16_t(CLIENTLEFT() + col), CHARSPACE,
                     MBDT.BOXTEXTCOLOR);
        }
        y += FONTHEIGHT + 5;
    }

    int16_t result = -1;
    while (result < 0) {
        GETEVENT(0);
        const int16_t kind = EVENT(0);
        const int16_t button = EVENT(1);
        if (kind == EVESCAPE)
            result = 0;
        else if (kind == EVBUTTON && (button == 1 || (button == 2 && !two.empty())))
            result = button;
    }
    CLOSEWINDOW();
    saved.restore();
    return result;
}
