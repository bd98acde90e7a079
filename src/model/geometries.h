// The geometries of the model, one row per kind: what each kind is called on
// the selection screen and on the command line, the shape of its
// cross-section, whether it has a conducting core or a baffle, whether it
// carries TEM, which family of field formulas it uses, and the parameters
// it starts from.
//
// Every question that depends on the kind alone is asked of this table; a
// new geometry is a row here plus its fields, its sampler and its picture.
// The kind numbers are those stored in data files (CTYPE): they never move.
#pragma once

#include <cstdint>
#include <string>

// Families of field formulas (MODECONST::family).
inline constexpr int GFRECTANGULAR = 1;  // sines and cosines of m pi x / a, n pi y / b
inline constexpr int GFBESSELJ = 2;      // J_nu(k_c r), roots of J or J' (no core)
inline constexpr int GFBESSELJY = 3;     // cross products of J and Y between two radii (cored)

// Shapes of the cross-section.
enum class GSHAPE : int8_t {
    NONE,       // no geometry chosen
    PLATES,     // two parallel plates
    RECTANGLE,  // a by b
    CIRCLE,     // the full circle of radius a (or the ring a..b with a core)
    SECTOR,     // the sector of opening SPHI0D (or the ring sector a..b with a core)
};

// A default the geometry leaves as it is (a blank cell of the defaults):
// every parameter it stands for is never negative.
inline constexpr int16_t GKEEPI = -1;
inline constexpr float GKEEP = -1.0f;

// The parameters SETDEFAULTS loads for a kind. FIRST is the first index:
// M, or P for the kinds that use p.
struct GEOMDEFAULTS {
    int16_t FIRST = GKEEPI, NM = GKEEPI, LM = GKEEPI;
    int16_t CUT1 = GKEEPI, CUT2 = GKEEPI, CUT3 = GKEEPI;
    float ACM = GKEEP, BCM = GKEEP, CCM = GKEEP;
    float XINCM = GKEEP, YINCM = GKEEP, ZINCM = GKEEP, PHIPLANED = GKEEP, SPHI0D = GKEEP;
};

// The tile of the selection screen: the top of its row band, the left column
// of its picture, the row of its first label line (from the band's top), the
// label lines (nullptr after the last; an empty line names the structure,
// "waveguide" or "cavity") and the fixed sizes its picture is drawn with.
struct GEOMTILE {
    int16_t TOP = 0, LEFT = 0, LABELROW = 0;
    const char* LABEL[4] = {};
    float A = 0, B = 0, C = 0, PHI = 0;  // picture sizes: a, b (cored), c in cm, sector in degrees
};

struct GEOMETRY {
    uint8_t KIND = 0;       // CTYPE
    const char* NAME = "";  // on the command line and in reports
    bool OFFERED = false;   // chosen on the selection screen: has modes, a frequency rule and
                            // a parameter layout (kind 1 exists only in the pictures)
    GSHAPE SHAPE = GSHAPE::NONE;
    bool CORED = false;    // a conducting core of radius a inside the wall of radius b
    bool BAFFLED = false;  // a conducting half-plane at phi = 0 from the axis (or core) out
    bool TEM = false;      // two conductors the baffle does not join: carries TEM
    int FAMILY = GFRECTANGULAR;
    GEOMDEFAULTS DEFAULTS;
    GEOMTILE TILE;

    bool RECTANGULAR() const { return FAMILY == GFRECTANGULAR; }
    bool SECTORAL() const { return SHAPE == GSHAPE::SECTOR; }
    // The azimuthal index is p (Bessel order 180 p / SPHI0D) where a wall
    // or a baffle stands in the azimuth; m otherwise.
    bool USESP() const { return SECTORAL() || BAFFLED; }
    // b is a dimension: the height of the rectangle or the outer radius.
    bool HASB() const { return SHAPE == GSHAPE::RECTANGLE || CORED; }
};

// The row of a kind; kinds outside the table get the row of kind 0 (none).
const GEOMETRY& GEOMETRYOF(int kind);
// The row of the current kind CTYPE.
const GEOMETRY& CURRENTGEOMETRY();
// The kind named on the command line (NAME or the kind number) among the
// offered ones, 0 when none is.
int GEOMETRYBYNAME(const std::string& name);
// The highest kind of the table (a data file's geometry code runs 1 to it).
int LASTGEOMETRY();
// Number of rows, kind 0 included; row k is kind k.
int GEOMETRYCOUNT();
