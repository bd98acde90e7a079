// The geometry selection screen.
#include "shell/seltype.h"

#include <string>

#include "dialogs/dlgparts.h"
#include "display/frame.h"
#include "display/pictures.h"
#include "model/params.h"
#include "records/prefs.h"
#include "shell/mainwin.h"
#include "shell/paramscreen.h"
#include "shell/plotroles.h"
#include "toolkit/tavik.h"

namespace {

// Appends a real NUL character to the text. Adding the literal "\0" instead would append nothing,
// because it is read as an empty C string.
std::string Z(const std::string& s) {
    return s + std::string(1, '\0');
}

// Where each tile sits: the top of its row band and the left column of the
// picture (150 left, 400 right); its text panel lies to its left.
struct TILE {
    int16_t TOP;
    int16_t LEFT;
};
// Entries 0 and 1 are fillers so that the geometry code is the index itself; code 6 gives top 210,
// left 400. There is no range check, so code must be 2..8. Tops lie 105 apart, which leaves 5
// pixels between the 100-pixel tiles.
TILE tileof(int16_t code) {
    static const TILE tiles[9] = {{0, 0},     {0, 0},     {0, 400},   {105, 150}, {105, 400},
                                  {210, 150}, {210, 400}, {315, 150}, {315, 400}};
    return tiles[code];
}

// The arguments are fixed sample proportions, unrelated to the current parameters. Codes 7 and 8
// repeat the calls of 3 and 4 with only the last argument changed to -1.
void drawpicture(int16_t code) {
    switch (code) {
        case 2:
            RECTANGLE(1.0f, 2.0f, 3.0f, 0, 0, 0.0f);
            break;
        case 3:
            COAXIAL(0.0f, 1.0f, 3.0f, 0, 0, 0.0f, 0);
            break;
        case 4:
            COAXIAL(1.0f, 2.0f, 4.0f, 0, 0, 0.0f, 0);
            break;
        case 5:
            SECTORAL(0.0f, 2.0f, 60.0f, 3.0f, 0, 0.0f, 0);
            break;
        case 6:
            SECTORAL(1.0f, 2.0f, 60.0f, 3.0f, 0, 0.0f, 0);
            break;
        case 7:
            COAXIAL(0.0f, 1.0f, 3.0f, 0, 0, 0.0f, -1);
            break;
        case 8:
            COAXIAL(1.0f, 2.0f, 4.0f, 0, 0, 0.0f, -1);
            break;
        default:
            break;
    }
}

// Registers the button under the geometry code itself, which lets SELTYPE use the handle of a
// click directly as CTYPE.
void tile(int16_t code) {
    const TILE t = tileof(code);
    // An area button has no colours of its own.
    MAKEBUTTONAT(code, AREABUTTON, 2, "", t.TOP, t.LEFT, static_cast<int16_t>(t.TOP + 100),
                 static_cast<int16_t>(t.LEFT + 100), "dub8", {});

    // The filled box has to come before the picture, which it would otherwise paint over.
    FILLEDTHREEDBOX(0, t.TOP, t.LEFT, static_cast<int16_t>(t.TOP + 100),
                    static_cast<int16_t>(t.LEFT + 100), SELCOLOR);
    // The view is inset by 10 pixels on each side: code 3 (top 105, left 150) draws in columns
    // 160..240 and rows 115..195.
    MYVIEW(static_cast<int16_t>(t.LEFT + 10), static_cast<int16_t>(t.TOP + 10),
           static_cast<int16_t>(t.LEFT + 90), static_cast<int16_t>(t.TOP + 90));
    {
        // Each picture stays on its own tile, inside the tile's frame.
        const VIEWCLIP clip(static_cast<int16_t>(t.LEFT + 1), static_cast<int16_t>(t.TOP + 1),
                            static_cast<int16_t>(t.LEFT + 99), static_cast<int16_t>(t.TOP + 99));
        drawpicture(code);
    }

    // The panel ends 5 pixels left of its picture: columns 40..145 beside 150, or 290..395 beside
    // 400.
    const bool leftcolumn = t.LEFT == 150;
    FILLEDTHREEDBOX(1, t.TOP, leftcolumn ? 40 : 290, static_cast<int16_t>(t.TOP + 100),
                    leftcolumn ? 145 : 395, TEXTBACK);
    const TILELABEL label = SELTILELABEL(code, KVT.c_str());
    // Stops at the first null line or after four. Lines are 20 rows apart, so code 4 with FIRSTROW
    // 10 prints at 10, 30, 50 and 70 below the tile's top.
    for (int k = 0; k < 4 && label.LINES[k]; ++k)
        WINDOWPRINT(static_cast<int16_t>(t.TOP + label.FIRSTROW + 20 * k), leftcolumn ? 50 : 300,
                    Z(label.LINES[k]), TEXTLIGHT, 0);
}

}  // namespace

TILELABEL SELTILELABEL(int16_t code, const char* kvt) {
    const std::string k = kvt ? kvt : "";
    // An unknown flag gives an empty string rather than a null pointer, so the line still counts
    // but shows blank. These are literals, so the returned pointers stay valid after k is gone.
    const char* second = k == "WG" ? "waveguide" : k == "CV" ? "cavity" : "";
    TILELABEL l;
    switch (code) {
        case 2:
            l = {30, {"Rectangular", second}};
            break;
        case 3:
            l = {30, {"Circular", second}};
            break;
        case 4:
            l = {10, {"Circular with", "a perfectly", "conducting core", "(COAXIAL)"}};
            break;
        case 5:
            l = {30, {"Sectoral", second}};
            break;
        case 6:
            l = {20, {"Sectoral with", "a perfectly", "conducting core"}};
            break;
        case 7:
            l = {15, {"Circular with", "a perfectly", "conducting", "baffle"}};
            break;
        case 8:
            l = {15, {"Circular with", "a perfectly", "conducting core", "and baffle"}};
            break;
        // Other codes return the label with all lines null, for which tile prints nothing.
        default:
            break;
    }
    return l;
}

void SELTYPE() {
    MOUSEHIDE();
    // Holds no geometry until a tile is clicked; the loop below ends only once a code 2..8 has
    // been stored.
    CTYPE = 0;
    bool done = false;

    BOLD = -1;
    CHARSPACE = 3;
    DUB10();
    DLGWINDOW(WINDOWNEXT(), 8, 8, 469, 631, Z("Select One Type"), 0);

    CHARSPACE = 2;
    DUB8();

    FILLEDTHREEDBOX(1, 0, 40, 100, 250, TEXTBACK);
    WINDOWPRINT(5, 69, Z("MODALIS"), TEXTLIGHT, 0);
    WINDOWPRINT(25, 108, Z("Version " MODALIS_VERSION), TEXTLIGHT, 0);
    WINDOWPRINT(45, 45, Z("Choose the structure"), TEXTLIGHT, 0);
    WINDOWPRINT(65, 60, Z("by clicking on"), TEXTLIGHT, 0);
    WINDOWPRINT(85, 65, Z("its picture"), TEXTLIGHT, 0);

    for (int16_t code = 2; code <= 8; ++code) tile(code);

    MOUSESHOW();
    while (!done) {
        GETEVENT(0);
        // Events other than buttons are dropped, and handles outside 2..8 just lead to another
        // wait.
        if (EVENT(0) != EVBUTTON) continue;
        const int16_t h = EVENT(1);
        if (h >= 2 && h <= 8) {
            // Set before SETDEFAULTS, so that the defaults are loaded with the new geometry in
            // force.
            CTYPE = static_cast<uint8_t>(h);
            SETDEFAULTS();
            done = true;
        }
    }
    // Field numbering depends on CTYPE, so it has to wait until the choice has been made.
    CPARMS();
    CLOSEWINDOW();
}
