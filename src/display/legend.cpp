#include "display/legend.h"

#include "display/frame.h"
#include "display/primitives.h"
#include "model/problem.h"
#include "records/paramfields.h"
#include "records/prefs.h"
#include "toolkit/fonts.h"
#include "toolkit/windows.h"

// ---- Screen renderer ------------------------------------------------------------------

namespace {

std::string z(const std::string& s) {
    return s + std::string(1, '\0');
}

// Prints one glyph from another font and comes back to the 8-point font.
void glyph(const char* font, int16_t x, int16_t y, const std::string& ch, int16_t colour) {
    FONTLOADED = LOADFONT(font);
    MYVPRINT(x, y, z(ch), colour);
    FONTLOADED = LOADFONT("dub8");
}

}  // namespace

void PRINTPARMS(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    const int16_t savedbold = BOLD;
    BOLD = 0;
    FONTLOADED = LOADFONT("dub8");
    FILLEDTHREEDBOX(0, Y1, X1, Y2, X2, SELCOLOR);
    MYVIEW(static_cast<int16_t>(X1 + 5), static_cast<int16_t>(Y1 + 5), static_cast<int16_t>(X2 - 5),
           static_cast<int16_t>(Y2 - 5));
    constexpr int16_t DYP = 15;
    // Character pitch of the 8-point font, taken before any other font is loaded.
    const int p = CHARSPACE + AVEWIDTH;
    const int16_t ink = PARMTEXTCOLOR;

    for (const LEGENDITEM& it : LEGENDLINES()) {
        const int16_t Y = static_cast<int16_t>(it.ROW * DYP);
        switch (it.KIND) {
            case LEGENDKIND::MODE:
                MYVPRINT(2, Y, z(it.TEXT), ink);
                break;
            case LEGENDKIND::DIM:
                MYVPRINT(it.COLUMN == 0 ? 0 : 100, Y, z(it.TEXT), 0);
                break;
            case LEGENDKIND::DIMPLANE:
                MYVPRINT(4, Y, z(it.TEXT), 0);
                break;
            case LEGENDKIND::SECTOR: {
                // The 8-point font is proportional: the symbols go where the
                // texts before them end, measured in that font, not at a fixed
                // character pitch (which put the degree sign on the comma and
                // the second phi on the "=").
                std::string s = it.S;
                if (!it.T.empty()) s += ", plane    =" + it.T;
                MYVPRINT(AVEWIDTH, Y, z(s), ink);
                const std::string value = it.S.substr(0, it.S.find_last_not_of(' ') + 1);
                const int16_t degree_x = static_cast<int16_t>(AVEWIDTH + GETGTEXTLEN(value));
                const int16_t phi_x =
                    static_cast<int16_t>(AVEWIDTH + GETGTEXTLEN(it.S + ", plane "));
                const int16_t end_x = static_cast<int16_t>(AVEWIDTH + GETGTEXTLEN(s));
                glyph("sym8", 0, static_cast<int16_t>(Y - 2), SMALLPHICHR, ink);
                const int16_t nought_x =
                    static_cast<int16_t>(2 * AVEWIDTH);  // AVEWIDTH of the 8-point font again
                glyph("math8", nought_x, static_cast<int16_t>(Y + 2), NOTCHR, ink);
                glyph("math8", degree_x, static_cast<int16_t>(Y - 2), DEGREECHR, ink);
                if (!it.T.empty()) {
                    glyph("sym8", phi_x, static_cast<int16_t>(Y - 2), SMALLPHICHR, ink);
                    glyph("math8", end_x, static_cast<int16_t>(Y - 2), DEGREECHR, ink);
                }
                break;
            }
            case LEGENDKIND::PHIPLANE: {
                const std::string s = " plane    =" + it.T;
                MYVPRINT(0, Y, z(s), ink);
                const int16_t phi_x = static_cast<int16_t>(GETGTEXTLEN(" plane "));
                const int16_t end_x = static_cast<int16_t>(GETGTEXTLEN(s));
                glyph("sym8", phi_x, static_cast<int16_t>(Y - 2), SMALLPHICHR, ink);
                glyph("math8", end_x, static_cast<int16_t>(Y - 2), DEGREECHR, ink);
                break;
            }
            case LEGENDKIND::TIME: {
                const int q = 2 * p;
                // omega and pi of the symbol font end on the same glyph row as
                // the letters of the 8-point font (both fonts are 11 rows high), so
                // they share the row of "t=" and stand on its base line.
                glyph("sym8", 0, Y, "w", ink);
                MYVPRINT(static_cast<int16_t>(q), Y, z("t=" + it.S), ink);
                // pi right after the value, wherever the proportional text ends
                glyph("sym8", static_cast<int16_t>(q + GETGTEXTLEN("t=" + it.S)), Y, "p", ink);
                break;
            }
            case LEGENDKIND::FREQ:
                MYVPRINT(0, Y, z(it.TEXT), ink);
                break;
        }
    }
    BOLD = savedbold;
}
