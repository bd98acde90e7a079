// The parameter list on paper: the screen legend's line description drawn
// with the PostScript text primitives. Greek letters and the degree sign come
// from the Symbol font; each text follows the one printed before it, so no
// glyph positions are computed here.
#include <string>

#include "plotgeom/legendlines.h"
#include "postscript/prgraph.h"
#include "postscript/prpage.h"

namespace {

constexpr float PRLEFT = 5.0f;      // first column and line starts, world units
constexpr float PRSECOND = 110.0f;  // second column
constexpr float PRTOP = 15.0f;      // baseline of the first line
constexpr float PRDY = 15.0f;       // line spacing

void symbol_glyph(const std::string& ch) {
    SYMBOL();
    PRPRINT(ch);
    ROMAN();
}

// The number texts of the screen carry blanks that make room for the glyphs
// drawn over them; on paper the glyphs take their own room.
std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    const auto b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// "plane phi= 60 deg", the phi plane of a circular or sectoral geometry.
void phiplane(const std::string& t) {
    PRPRINT("plane ");
    symbol_glyph(PRSMALLPHICHR);
    PRPRINT("=" + t);
    symbol_glyph(PRDEGREECHR);
}

}  // namespace

void PRPRINTPARMS(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    PRVIEW(X1, Y1, X2, Y2);
    PRWINDOW(0, 0, 230, 110);
    PRBOX(0, 0, 230, 110, 0);
    ROMAN();
    for (const LEGENDITEM& it : LEGENDLINES()) {
        const float y = PRTOP + PRDY * static_cast<float>(it.ROW);
        switch (it.KIND) {
            case LEGENDKIND::MODE:
            case LEGENDKIND::FREQ:
            case LEGENDKIND::DIMPLANE:
                // A dimension with its plane is a long text: it always starts
                // at the left so that it stays inside the panel.
                PRMOVETO(PRLEFT, y);
                PRPRINT(it.TEXT);
                break;
            case LEGENDKIND::DIM:
                PRMOVETO(it.COLUMN == 0 ? PRLEFT : PRSECOND, y);
                PRPRINT(it.TEXT);
                break;
            case LEGENDKIND::SECTOR: {
                PRMOVETO(PRLEFT, y);
                symbol_glyph(PRSMALLPHICHR);
                // Subscript nought: the Symbol degree sign, lowered by 6 units.
                SYMBOL();
                RMOVETO(0, 6);
                PRPRINT(PRNOTCHR);
                RMOVETO(0, -6);
                ROMAN();
                PRPRINT("= " + trim(it.S.substr(it.S.find('=') + 1)));
                symbol_glyph(PRDEGREECHR);
                if (!it.T.empty()) {
                    PRPRINT(", ");
                    phiplane(it.T);
                }
                break;
            }
            case LEGENDKIND::PHIPLANE:
                PRMOVETO(PRLEFT, y);
                phiplane(it.T);
                break;
            case LEGENDKIND::TIME:
                PRMOVETO(PRLEFT, y);
                symbol_glyph("w");
                PRPRINT("t=" + it.S);
                symbol_glyph("p");
                break;
        }
    }
}
