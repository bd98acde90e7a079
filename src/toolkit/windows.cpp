// Windows, the window stack, the palette and 3-D frames.
#include <algorithm>

#include "base/runerror.h"
#include "platform/input.h"
#include "toolkit/internal.h"
#include "toolkit/tavik.h"

using tavik::current;
using tavik::rnd;

namespace {

// 6-bit red, green, blue of the sixteen display colours.
constexpr uint8_t PALETTE[16][3] = {{0, 0, 0},    {48, 48, 48}, {37, 37, 37}, {21, 21, 21},
                                    {63, 32, 32}, {47, 21, 21}, {37, 0, 0},   {32, 32, 63},
                                    {21, 21, 47}, {0, 0, 37},   {32, 63, 32}, {21, 43, 21},
                                    {0, 32, 0},   {63, 63, 0},  {37, 63, 63}, {63, 63, 63}};

// The eight nested one-pixel frames fill the border that make_window leaves around the client
// area. The bevel lies one pixel outside the client rectangle, over the innermost frame, so it has
// to be drawn after the frames.
void draw_window(const GWINDOWENTRY& w, int16_t row1, int16_t col1, int16_t row2, int16_t col2) {
    for (int i = 0; i < 8; ++i) pc::box(col1 + i, row1 + i, col2 - i, row2 - i, w.BORDERCOLOR);
    pc::fill_box(w.LEFT, w.TOP, w.RIGHT, w.BOTTOM, w.BACKCOLOR);
    BEVEL(0, static_cast<int16_t>(w.TOP - 1), static_cast<int16_t>(w.LEFT - 1),
          static_cast<int16_t>(w.BOTTOM + 1), static_cast<int16_t>(w.RIGHT + 1), 1, w.LIGHTCOLOR,
          w.DARKCOLOR);
}

}  // namespace

void TOOLKITRESET() {
    // The limits first: the tables are sized by them.
    TOOLKIT_LIMITS(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
    WINDOW_STATE(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
    BUTTON_STATE(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
    EDITFIELD_STATE(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
    BOX_STATE(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
    EVENT_STATE(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY)
    RESETFONTS();
    WINDOWINIT();
}

// Each table gets one slot more than MAXWINDOW so that a handle serves directly as index; a
// negative limit still leaves slot 0. Changed limits take effect here. The display is not
// repainted, so windows already drawn stay visible although their entries are gone.
void WINDOWINIT() {
    const int nw = std::max<int>(MAXWINDOW, 0);
    GWINDOW.assign(nw + 1, GWINDOWENTRY{});
    SCREENDATA.assign(nw + 1, pc::ScreenArea{});
    GWS.assign(nw + 1, 0);
    GWSDEPTH = 0;
    CURWINDOW = -1;
    RESETBUTTONS();
    RESETEDITFIELDS();
    HOTSPOTLIMIT = static_cast<int16_t>(MAXBUTTON + MAXEDITFIELD);
}

void COLORINIT() {
    for (int i = 0; i < 16; ++i) pc::set_palette(i, PALETTE[i][0], PALETTE[i][1], PALETTE[i][2]);
}

// Levels arrive as blue, green, red and are handed on in the opposite order. The mask wraps
// instead of clamping: 63 stays 63, but 64 becomes 0.
void PALLETE(int16_t index, int16_t blue, int16_t green, int16_t red) {
    if (index < 0 || index > 15) return;
    // The colour registers keep six bits per level.
    pc::set_palette(index, red & 63, green & 63, blue & 63);
}

// Finds the lowest free handle without reserving it: a second call before GUILIB(MAKEWINDOW) gives
// the same number. 0 means the table is full, and make_window rejects it as a handle. The size
// test matters when MAXWINDOW was raised after the tables were made.
int16_t WINDOWNEXT() {
    for (int h = 1; h <= MAXWINDOW && h < static_cast<int>(GWINDOW.size()); ++h)
        if (GWINDOW[h].HANDLE == -1) return static_cast<int16_t>(h);
    return 0;
}

std::string WHATVERSION() {
    return "TAVIK  1.02O";
}

namespace {

// Turns the request in WOT into a table entry, saves the screen below, paints the frame and title,
// and pushes the handle. Both range checks come first, so a refused request changes neither table
// nor screen.
void make_window() {
    const int16_t h = WOT.HANDLE;
    // A handle outside the table, or a window beyond the stack's depth, would
    // write past the tables.
    if (h < 1 || h > MAXWINDOW || h >= static_cast<int>(GWINDOW.size()))
        raise_error(rterr::SUBSCRIPT_OUT_OF_RANGE, "window handle " + std::to_string(h));
    if (GWSDEPTH >= MAXWINDOW)
        raise_error(rterr::SUBSCRIPT_OUT_OF_RANGE,
                    "more than " + std::to_string(MAXWINDOW) + " windows");

    // A first edge within 8 pixels of the screen edge snaps to it: ROW1 = 7 becomes 0, while 8
    // stays 8.
    int16_t row1 = WOT.ROW1 < 8 ? int16_t(0) : WOT.ROW1;
    int16_t col1 = WOT.COL1 < 8 ? int16_t(0) : WOT.COL1;
    int16_t row2 = WOT.ROW2 > 479 ? int16_t(479) : WOT.ROW2;
    int16_t col2 = WOT.COL2 > 639 ? int16_t(639) : WOT.COL2;
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);

    GWINDOWENTRY& w = GWINDOW[h];
    w.HANDLE = h;
    // The inset must equal the number of frames draw_window draws. Outer rows 100 to 300 give a
    // client area from 108 to 292.
    w.TOP = static_cast<int16_t>(row1 + 8);
    w.LEFT = static_cast<int16_t>(col1 + 8);
    w.BOTTOM = static_cast<int16_t>(row2 - 8);
    w.RIGHT = static_cast<int16_t>(col2 - 8);
    // Without a title, relative row 0 is the client top; the title branch below moves it down.
    w.ORIGIN = w.TOP;
    w.BORDERCOLOR = WOT.BORDERCOLOR;
    w.BACKCOLOR = WOT.BACKCOLOR;
    w.LIGHTCOLOR = WOT.LIGHTCOLOR;
    w.DARKCOLOR = WOT.DARKCOLOR;
    w.TEXTCOLOR = WOT.TEXTCOLOR;
    w.TITLE = tavik::upto_nul(WOT.TITLE.substr(0, 80)).substr(0, 60);
    w.HELP.clear();

    pc::mouse_hide();
    if (WOT.SAVEBKGD != 0) {
        // Whole display bytes: eight-pixel column groups.
        SCREENDATA[h] = pc::save_area(col1 & ~7, row1, col2 | 7, row2);
        w.SAVED = 1;
    } else {
        SCREENDATA[h] = pc::ScreenArea{};
        // CLOSEWINDOW reads this flag: with 0 it resets the whole toolkit instead of uncovering
        // the window below.
        w.SAVED = 0;
    }
    draw_window(w, row1, col1, row2, col2);
    if (!w.TITLE.empty()) {
        // The band sits right under the title: h = FONTHEIGHT - 34 puts the
        // dark line two rows below a title cell that starts 4 rows down, and
        // row 0 of the window at FONTHEIGHT + 14 below the client top (28 for
        // the 14-pixel title font, the offset the plot frames assume).
        const int hh = FONTHEIGHT - 34;
        const int width = w.RIGHT - w.LEFT;
        // With LEFT 108, RIGHT 308 and a title 60 pixels wide, the text starts at 108 + 70 = 178.
        const int col = w.LEFT + rnd((width - GETGTEXTLEN(w.TITLE)) / 2.0);
        DRAWTEXT(w.TITLE, static_cast<int16_t>(w.TOP + 4), static_cast<int16_t>(col), CHARSPACE,
                 w.TEXTCOLOR);
        // One pixel wider than the client area on both sides, so the band crosses the bevel's
        // vertical edges and joins the border.
        const int l = w.LEFT - 1, r = w.RIGHT + 1;
        // For FONTHEIGHT 14, hh is -20: dark line at TOP + 20, band at TOP + 21 to TOP + 25, light
        // line at TOP + 26.
        pc::line(l, w.TOP + hh + 40, r, w.TOP + hh + 40, w.DARKCOLOR);
        pc::fill_box(l, w.TOP + hh + 41, r, w.TOP + hh + 45, w.BORDERCOLOR);
        pc::line(l, w.TOP + hh + 46, r, w.TOP + hh + 46, w.LIGHTCOLOR);
        w.ORIGIN = static_cast<int16_t>(w.TOP + hh + 48);
    }
    // The depth is raised before storing because the stack starts at GWS[1]. CURWINDOW must stay
    // equal to the top entry, which CLOSEWINDOW relies on when it steps back.
    ++GWSDEPTH;
    GWS[GWSDEPTH] = h;
    CURWINDOW = h;
    MOUSEBORDER(w.TOP, w.LEFT, w.BOTTOM, w.RIGHT);
    pc::mouse_show();
}

}  // namespace

// A window request carries no arguments: the caller fills WOT first. Unknown codes are ignored
// without an error.
void GUILIB(int16_t request) {
    switch (request) {
        case MAKEWINDOW:
            make_window();
            break;
        case MAKEBUTTON:
            tavik::make_button();
            break;
        case MAKEEDITFIELD:
            tavik::make_editfield();
            break;
        default:
            break;
    }
}

void CLOSEWINDOW() {
    GWINDOWENTRY* w = current();
    if (!w) return;
    // With no saved screen there is nothing to put back, so every window, button and edit field is
    // dropped, not just this one.
    if (!w->SAVED) {
        WINDOWINIT();
        return;
    }
    const int16_t h = w->HANDLE;
    pc::mouse_hide();
    // Counting down means that a deletion which shifts later entries or lowers the count cannot
    // make the loop skip one. Controls of the windows below are kept.
    for (int i = NEDITS; i >= 1; --i)
        if (GEDIT[i].WINDOW == h) DELETEEDITFIELD(static_cast<int16_t>(i));
    for (int i = NBUTTONS; i >= 1; --i)
        if (GBUTTON[i].WINDOW == h) DELETEBUTTON(static_cast<int16_t>(i));
    // Restored after the deletions, so whatever they may draw is covered by the old screen.
    pc::restore_area(SCREENDATA[h]);
    SCREENDATA[h] = pc::ScreenArea{};
    *w = GWINDOWENTRY{};
    if (GWSDEPTH > 0) --GWSDEPTH;
    if (GWSDEPTH > 0) {
        CURWINDOW = GWS[GWSDEPTH];
        const GWINDOWENTRY& below = GWINDOW[CURWINDOW];
        MOUSEBORDER(below.TOP, below.LEFT, below.BOTTOM, below.RIGHT);
    } else {
        CURWINDOW = 0;
        MOUSEBORDER(0, 0, 479, 639);
    }
    pc::mouse_show();
}

// Call it after the window is made, since make_window clears the topic; without a current window
// it does nothing.
void WINDOWSETHELP(const std::string& topic) {
    if (GWINDOWENTRY* w = current()) w->HELP = topic;
}

int16_t CLIENTTOP() {
    return current() ? current()->TOP : int16_t(-1);
}
int16_t CLIENTLEFT() {
    return current() ? current()->LEFT : int16_t(-1);
}
int16_t CLIENTBOTTOM() {
    return current() ? current()->BOTTOM : int16_t(-1);
}
int16_t CLIENTRIGHT() {
    return current() ? current()->RIGHT : int16_t(-1);
}
int16_t ORIGINROW() {
    return current() ? current()->ORIGIN : int16_t(-1);
}

namespace {

// Screen column of a text placed at `col`: centred between the client edges
// when col <= 0.
int text_column(int col, const std::string& text) {
    const GWINDOWENTRY* w = current();
    const int left = w ? w->LEFT : 0;
    const int right = w ? w->RIGHT : pc::SCREEN_W - 1;
    // Without a window the text is centred on the whole screen: 39 pixels wide, it starts at (639
    // - 39) / 2 = 300.
    if (col <= 0) return left + rnd((right - left - GETGTEXTLEN(text)) / 2.0);
    return col;
}

}  // namespace

void WINDOWPRINT(int16_t row, int16_t col, const std::string& text, int16_t colour, int16_t) {
    const GWINDOWENTRY* w = current();
    // Only a positive row is offset by the origin: with ORIGIN 136, row 10 becomes 146, while 0 or
    // less is passed on unchanged.
    const int srow = row <= 0 ? row : (w ? w->ORIGIN : 0) + row;
    const int scol = col <= 0 ? text_column(col, text) : (w ? w->LEFT : 0) + col;
    DRAWTEXT(text, static_cast<int16_t>(srow), static_cast<int16_t>(scol), CHARSPACE, colour);
}

// Positive positions are screen pixels, yet a column of 0 or less still centres within the current
// window.
void WINDOWPRINTABS(int16_t row, int16_t col, const std::string& text, int16_t colour, int16_t) {
    DRAWTEXT(text, row, static_cast<int16_t>(text_column(col, text)), CHARSPACE, colour);
}

namespace {

// A one-pixel line from window-relative (row, col), clipped to the client area.
void client_line(int row, int col, int length, int direction, int colour) {
    const GWINDOWENTRY* w = current();
    if (!w || length <= 0) return;
    // Rows count from ORIGIN but are clipped against TOP, so a negative row can reach the title
    // band.
    const int y = w->ORIGIN + row, x = w->LEFT + col;
    if (direction == HORZ) {
        if (y < w->TOP || y > w->BOTTOM) return;
        // The length includes the first pixel. With LEFT 108 and RIGHT 308, col 190 and length 50
        // span 298 to 347, cut to 308.
        const int x1 = std::max<int>(x, w->LEFT), x2 = std::min<int>(x + length - 1, w->RIGHT);
        if (x1 <= x2) pc::line(x1, y, x2, y, colour);
    } else {
        if (x < w->LEFT || x > w->RIGHT) return;
        const int y1 = std::max<int>(y, w->TOP), y2 = std::min<int>(y + length - 1, w->BOTTOM);
        if (y1 <= y2) pc::line(x, y1, x, y2, colour);
    }
}

}  // namespace

void WINDOWLINE(int16_t row, int16_t col, int16_t length, int16_t direction, int16_t colour) {
    client_line(row, col, length, direction, colour);
}

void BEVEL(int16_t style, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t width,
           int16_t light, int16_t dark) {
    if (style == 1) std::swap(light, dark);
    pc::mouse_hide();
    for (int i = 0; i < width; ++i) {
        const int t = top + i, l = left + i, b = bottom - i, r = right - i;
        pc::line(l, b, l, t, light);
        pc::line(l, t, r, t, light);
        // Drawn after the light edges, the dark ones take the top right and bottom left corner
        // pixels.
        pc::line(r, t, r, b, dark);
        pc::line(r, b, l, b, dark);
    }
    pc::mouse_show();
}

// Unlike WINDOWLINE, the frame is not clipped, so the caller must keep it inside the client area.
void PANEL(int16_t style, int16_t row1, int16_t col1, int16_t row2, int16_t col2, int16_t width) {
    const GWINDOWENTRY* w = current();
    if (!w) return;
    BEVEL(style == 1 ? 1 : 0, static_cast<int16_t>(w->ORIGIN + row1),
          static_cast<int16_t>(w->LEFT + col1), static_cast<int16_t>(w->ORIGIN + row2),
          static_cast<int16_t>(w->LEFT + col2), width, w->LIGHTCOLOR, w->DARKCOLOR);
}

// Two opposite bevels side by side make the edge look like a groove (style 1) or a ridge (any
// other). The outer one lies a pixel outside the given rectangle: row1 = 10 draws at ORIGIN + 9
// and ORIGIN + 10.
void THREEDBOX(int16_t style, int16_t row1, int16_t col1, int16_t row2, int16_t col2) {
    const GWINDOWENTRY* w = current();
    if (!w) return;
    const int16_t outer = style == 1 ? 1 : 0, inner = style == 1 ? 0 : 1;
    const int t = w->ORIGIN + row1, l = w->LEFT + col1, b = w->ORIGIN + row2, r = w->LEFT + col2;
    BEVEL(outer, int16_t(t - 1), int16_t(l - 1), int16_t(b + 1), int16_t(r + 1), 1, w->LIGHTCOLOR,
          w->DARKCOLOR);
    BEVEL(inner, int16_t(t), int16_t(l), int16_t(b), int16_t(r), 1, w->LIGHTCOLOR, w->DARKCOLOR);
}

void FILLEDTHREEDBOX(int16_t style, int16_t row1, int16_t col1, int16_t row2, int16_t col2,
                     int16_t colour) {
    const GWINDOWENTRY* w = current();
    if (!w) return;
    const int t = w->ORIGIN + row1, l = w->LEFT + col1, b = w->ORIGIN + row2, r = w->LEFT + col2;
    // Fills only inside the inner frame; a box under three pixels high or wide has no interior and
    // gets just its edges.
    if (t + 1 <= b - 1 && l + 1 <= r - 1) pc::fill_box(l + 1, t + 1, r - 1, b - 1, colour);
    THREEDBOX(style, row1, col1, row2, col2);
}

void THREEDLINE(int16_t style, int16_t direction, int16_t row, int16_t col, int16_t length) {
    const GWINDOWENTRY* w = current();
    if (!w) return;
    // Style 0 is etched in (dark, then light); any other style stands out.
    const int first = style == 0 ? w->DARKCOLOR : w->LIGHTCOLOR;
    const int second = style == 0 ? w->LIGHTCOLOR : w->DARKCOLOR;
    // The two lines are clipped separately, so at the client's edge one may be drawn without the
    // other.
    client_line(row, col, length, direction, first);
    if (direction == HORZ)
        client_line(row + 1, col, length, direction, second);
    else
        client_line(row, col + 1, length, direction, second);
}
