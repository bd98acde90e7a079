// The geometry selection screen.
#include "shell/seltype.h"

#include <string>

#include "dialogs/dlgparts.h"
#include "display/frame.h"
#include "display/pictures.h"
#include "model/geometries.h"
#include "model/problem.h"
#include "records/prefs.h"
#include "shell/help.h"
#include "shell/mainwin.h"
#include "shell/paramscreen.h"
#include "shell/plotroles.h"
#include "toolkit/tavik.h"

namespace {

// The NUL is added as a counted string because appending the literal "\0" would add nothing: it
// reads as an empty C string.
std::string Z(const std::string& s) {
    return s + std::string(1, '\0');
}

// A tile: the picture panel at TILE.LEFT (150 left, 400 right) in the row
// band from TILE.TOP, its text panel to its left.
void tile(const GEOMETRY& g) {
    const GEOMTILE& t = g.TILE;
    // The geometry's code doubles as the button handle, so SELTYPE can pass the handle of a click
    // straight to GEOMETRYOF.
    const int16_t code = g.KIND;
    // An area button has no colours of its own.
    MAKEBUTTONAT(code, AREABUTTON, 2, "", t.TOP, t.LEFT, static_cast<int16_t>(t.TOP + 100),
                 static_cast<int16_t>(t.LEFT + 100), "dub8", {});

    FILLEDTHREEDBOX(0, t.TOP, t.LEFT, static_cast<int16_t>(t.TOP + 100),
                    static_cast<int16_t>(t.LEFT + 100), SELCOLOR);
    // The view is inset 10 pixels on each side: a tile at LEFT 150 draws its picture in columns
    // 160 to 240.
    MYVIEW(static_cast<int16_t>(t.LEFT + 10), static_cast<int16_t>(t.TOP + 10),
           static_cast<int16_t>(t.LEFT + 90), static_cast<int16_t>(t.TOP + 90));
    {
        // Each picture stays on its own tile, inside the tile's frame.
        const VIEWCLIP clip(static_cast<int16_t>(t.LEFT + 1), static_cast<int16_t>(t.TOP + 1),
                            static_cast<int16_t>(t.LEFT + 99), static_cast<int16_t>(t.TOP + 99));
        GEOMETRYPICTURE(code, t.A, t.B, t.C, t.PHI, 0, 0, 0.0f);
    }

    const bool leftcolumn = t.LEFT == 150;
    FILLEDTHREEDBOX(1, t.TOP, leftcolumn ? 40 : 290, static_cast<int16_t>(t.TOP + 100),
                    leftcolumn ? 145 : 395, TEXTBACK);
    const TILELABEL label = SELTILELABEL(code, KVT.c_str());
    // The first null line ends the label; an empty but non-null line still takes up its 20-pixel
    // row.
    for (int k = 0; k < 4 && label.LINES[k]; ++k)
        WINDOWPRINT(static_cast<int16_t>(t.TOP + label.FIRSTROW + 20 * k), leftcolumn ? 50 : 300,
                    Z(label.LINES[k]), TEXTLIGHT, 0);
}

}  // namespace

TILELABEL SELTILELABEL(int16_t code, const char* kvt) {
    const std::string k = kvt ? kvt : "";
    const char* structure = k == "WG" ? "waveguide" : k == "CV" ? "cavity" : "";
    const GEOMETRY& g = GEOMETRYOF(code);
    TILELABEL l;
    if (!g.OFFERED) return l;
    l.FIRSTROW = g.TILE.LABELROW;
    // An empty string in the table is a slot for the structure word, while null stays null. With
    // kvt "WG", the entries "A", "", null become "A", "waveguide", null.
    for (int i = 0; i < 4; ++i)
        l.LINES[i] = g.TILE.LABEL[i] && !*g.TILE.LABEL[i] ? structure : g.TILE.LABEL[i];
    return l;
}

void SELTYPE() {
    CTYPE = 0;
    bool done = false;

    OPENSCREENWINDOW("Select One Type", HELPGEOMETRY);

    CHARSPACE = 2;
    DUB8();

    // This panel spans both halves of the left column, text and picture (40 to 250), in rows 0 to
    // 100.
    FILLEDTHREEDBOX(1, 0, 40, 100, 250, TEXTBACK);
    WINDOWPRINT(5, 69, Z("MODALIS"), TEXTLIGHT, 0);
    WINDOWPRINT(25, 108, Z("Version " MODALIS_VERSION), TEXTLIGHT, 0);
    WINDOWPRINT(45, 45, Z("Choose the structure"), TEXTLIGHT, 0);
    WINDOWPRINT(65, 60, Z("by clicking on"), TEXTLIGHT, 0);
    WINDOWPRINT(85, 65, Z("its picture"), TEXTLIGHT, 0);

    for (int kind = 0; kind < GEOMETRYCOUNT(); ++kind)
        if (GEOMETRYOF(kind).OFFERED) tile(GEOMETRYOF(kind));

    MOUSESHOW();
    // Only a click on an offered geometry ends the loop; there is no cancel, so CTYPE is set
    // whenever CPARMS is reached.
    while (!done) {
        GETEVENT(0);
        if (EVENT(0) != EVBUTTON) continue;
        const int16_t h = EVENT(1);
        if (GEOMETRYOF(h).OFFERED) {
            CTYPE = static_cast<uint8_t>(h);
            SETDEFAULTS();
            done = true;
        }
    }
    // CPARMS numbers its fields by CTYPE, so it must follow the choice.
    CPARMS();
    CLOSEWINDOW();
}
