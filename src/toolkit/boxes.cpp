// The list box and the message box: modal dialogs on their own saving window.
#include <algorithm>

#include "platform/framebuffer.h"
#include "toolkit/internal.h"
#include "toolkit/tavik.h"

using tavik::rnd;

void RESETBOXES() {
    BOX_STATE(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
}

namespace {

// The caller's text settings, kept across a dialog.
struct TextSettings {
    int16_t bold, shadow, raised;
    uint8_t charspace;
    std::string font;

    TextSettings()
        : bold(BOLD), shadow(SHADOW), raised(RAISED), charspace(CHARSPACE), font(FONTNAME) {}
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

// A box's own window: no title, saving the screen below it. A box belongs
// to the window it opens over (a drop-down to its menu line, a refusal to
// the screen whose field it refuses): F1 in it opens that window's help.
void open_window(int top, int left, int bottom, int right, const COLOURROLES& roles) {
    const GWINDOWENTRY* below = tavik::current();
    const std::string help = below ? below->HELP : std::string();
    MAKEWINDOWAT(WINDOWNEXT(), int16_t(top), int16_t(left), int16_t(bottom), int16_t(right), roles,
                 "", 1);
    WINDOWSETHELP(help);
}

bool is_separator(const std::string& s) {
    return !s.empty() && static_cast<unsigned char>(s[0]) == SEPARATORCHAR;
}

}  // namespace

namespace {

// Where a list box stands and what it shows, worked out before its window
// opens.
struct ListLayout {
    int n = 0;                                     // items offered
    int top = 0, left = 0, bottom = 0, right = 0;  // the window, screen pixels
    int v = 0;                                     // rows of a page (HEIGHT held to 2..20)
    int visible = 0;                               // rows shown: v with a scroll bar, else n
    int w = 0;                                     // width of the widest item, pixels
    bool scroll = false;                           // more items than rows: a scroll bar
    std::vector<std::string> shown;                // items 1..n as drawn
};

ListLayout list_layout(const std::vector<std::string>& items, int n) {
    ListLayout l;
    l.n = n;
    l.top = LBDT.ROW;
    l.left = (std::max<int>(LBDT.COL, 8) + 7) / 8 * 8;
    l.v = std::clamp<int>(LBDT.HEIGHT, 2, 20);
    l.shown.resize(static_cast<size_t>(n) + 1);
    size_t longest = 0;
    for (int i = 1; i <= n; ++i) {
        l.shown[i] = tavik::upto_nul(items[i]) + " ";
        longest = std::max(longest, l.shown[i].size());
    }
    l.w = 8 * static_cast<int>(longest);
    l.scroll = l.v < n;
    if (l.scroll) {
        l.right = l.left + l.w + 48;
        l.bottom = l.top + 18 * l.v + 65;
    } else {
        l.right = l.left + l.w + 32;
        l.bottom = l.top + 18 * n + 65;
        for (int i = 1; i <= n; ++i)
            if (is_separator(l.shown[i]))
                l.shown[i] = std::string(static_cast<size_t>(l.w / 8), char(SEPARATORCHAR));
    }
    if (l.right - l.left < 160) l.right = l.left + (l.scroll ? 168 : 170);
    l.visible = l.scroll ? l.v : n;
    return l;
}

// The window with "OK", "Cancel", the list's click area and, when needed,
// the scroll bar, and the sunken frame of the list.
void open_list(const ListLayout& l) {
    open_window(l.top, l.left, l.bottom, l.right, boxroles(LBDT));
    const int ct = CLIENTTOP(), cl = CLIENTLEFT(), cb = CLIENTBOTTOM(), cr = CLIENTRIGHT();
    const int cw = cr - cl, ch = cb - ct;
    const GWINDOWENTRY& win = GWINDOW[CURWINDOW];

    push_button(1, "OK", ch - 30, 10, ch - 10, 70, buttonroles(LBDT));
    push_button(2, "Cancel", ch - 30, cw - 70, ch - 10, cw - 10, buttonroles(LBDT));
    MAKEBUTTONAT(3, AREABUTTON, ACTIVE, "", 1, 1, int16_t(ch - 45), int16_t(cw - 20), "", {});
    // The scroll bar is drawn in the window's own colours.
    const COLOURROLES bar{win.BACKCOLOR, win.LIGHTCOLOR, win.DARKCOLOR, win.TEXTCOLOR, 0};
    if (l.scroll)
        MAKEBUTTONAT(4, VSCROLLBUTTON, ACTIVE, "", 1, int16_t(cw - 17), int16_t(ch - 40),
                     int16_t(cw), "", bar);

    const int lr = l.scroll ? cr - 18 : cr;
    BEVEL(1, int16_t(ct + 1), int16_t(cl + 1), int16_t(cb - 40), int16_t(lr), 1, win.LIGHTCOLOR,
          win.DARKCOLOR);
    BEVEL(0, int16_t(ct + 2), int16_t(cl + 2), int16_t(cb - 41), int16_t(lr - 1), 1, win.LIGHTCOLOR,
          win.DARKCOLOR);
}

// The open list: which items are on the screen, which is selected and
// highlighted, and the answers to its events.
class ListView {
public:
    explicit ListView(const ListLayout& l)
        : l_(l),
          win_(GWINDOW[CURWINDOW]),
          ct_(CLIENTTOP()),
          cl_(CLIENTLEFT()),
          cb_(CLIENTBOTTOM()),
          cr_(CLIENTRIGHT()) {}

    // Redraws the visible items when the page changed, else only moves the
    // highlight; a disabled selection is not highlighted.
    void draw() {
        if (first_ != drawn_first_) {
            pc::fill_box(cl_ + 4, ct_ + 4, cr_ - 20, cb_ - 42, win_.BACKCOLOR);
            for (int k = 1; k <= l_.visible && first_ + k - 1 <= l_.n; ++k) {
                const int item = first_ + k - 1;
                const int y = ct_ + 5 + 18 * (k - 1);
                ROMTEXT(l_.shown[item], int16_t(y + 1), int16_t(cl_ / 8 + 2),
                        enabled(item) ? LBDT.BOXTEXTCOLOR : win_.DARKCOLOR);
            }
            drawn_first_ = first_;
            lit_ = 0;
        } else if (lit_) {
            highlight(lit_, false);
            lit_ = 0;
        }
        if (selected_ - first_ + 1 >= 1 && enabled(selected_)) {
            highlight(selected_, true);
            lit_ = selected_;
        }
    }

    // One event: the box's answer, or -1 while it stays open.
    int16_t take(int16_t kind, int16_t button) {
        if (kind == EVESCAPE) return 0;
        if (kind != EVBUTTON) return -1;
        if (button == 1) return static_cast<int16_t>(selected_);
        if (button == 2) return 0;
        if (button == 3) return click();
        if (button == 4) scrolled(EVENT(19));
        return -1;
    }

private:
    bool enabled(int item) const {
        return !(item >= 1 && static_cast<size_t>(item) <= LBDT.ACTIVEITEMS.size() &&
                 LBDT.ACTIVEITEMS[static_cast<size_t>(item - 1)] == '0');
    }

    void highlight(int item, bool on) const {
        const int row = item - first_ + 1;
        if (row < 1 || row > l_.visible) return;
        const int y = ct_ + 5 + 18 * (row - 1);
        BEVEL(0, int16_t(y), int16_t(cl_ + 5), int16_t(y + 18), int16_t(cl_ + 5 + l_.w), 2,
              on ? win_.LIGHTCOLOR : win_.BACKCOLOR, on ? win_.DARKCOLOR : win_.BACKCOLOR);
    }

    // A click on the list: the left button selects, the right one takes the
    // item last selected with the left.
    int16_t click() {
        // Row k of the list starts 5 pixels into the area, 18 pixels per row.
        const int r = EVENT(17) - 5;
        if (r < 0) return -1;
        const int item = first_ + r / 18;
        if (item > l_.n || item > first_ + l_.visible - 1) return -1;
        if (WHICHMOUSEBUTTON == 1) {
            last_clicked_ = item;
            selected_ = item;
            if (enabled(item)) draw();
        } else if (item == last_clicked_) {
            return static_cast<int16_t>(item);
        }
        return -1;
    }

    // The scroll bar's arrows move a page; the trough does nothing.
    void scrolled(int code) {
        const int v = l_.v, n = l_.n;
        const int before_sel = selected_, before_first = first_;
        if (code == -2) {
            first_ += v;
            if (first_ + v - 1 > n) {
                first_ = n - v + 1;
                selected_ = n;
            } else {
                selected_ += v;
            }
        } else if (code == -1) {
            first_ -= v;
            if (first_ < 1) {
                first_ = 1;
                selected_ = 1;
            } else {
                selected_ -= v;
            }
        } else {
            return;
        }
        if (selected_ != before_sel || first_ != before_first) draw();
    }

    const ListLayout& l_;
    const GWINDOWENTRY& win_;
    const int ct_, cl_, cb_, cr_;
    int first_ = 1, selected_ = 1, lit_ = 0, drawn_first_ = 0, last_clicked_ = 1;
};

}  // namespace

int16_t LISTBOX(const std::vector<std::string>& items) {
    const int n = std::min<int>(LBDT.ITEMS, static_cast<int>(items.size()) - 1);
    // Nothing to choose from: the same answer as Cancel.
    if (n < 1) return 0;
    const TextSettings saved;
    BOLD = SHADOW = RAISED = 0;
    CHARSPACE = 2;

    const ListLayout layout = list_layout(items, n);
    open_list(layout);
    ListView view(layout);
    view.draw();
    int16_t result = -1;
    while (result < 0) {
        GETEVENT(0);
        // EVENT(0) latches the event that EVENT(1) then reads.
        const int16_t kind = EVENT(0);
        result = view.take(kind, EVENT(1));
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
