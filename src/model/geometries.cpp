// The table of geometries.
#include "model/geometries.h"

#include <iterator>

#include "records/params.h"

namespace {

// Shared by the caption lists of the rows below, so it has to be declared ahead of TABLE.
const char* const S = "";  // the structure: "waveguide" or "cavity"

// Kind k is row k. Defaults: first index, n, l; CUT1, CUT2, CUT3; a, b, c;
// x, y, z of the cuts, phi plane, sector angle (GKEEP: left as it is).
const GEOMETRY TABLE[] = {
    {0, "none", false, GSHAPE::NONE, false, false, false, GFRECTANGULAR, {}, {}},
    {1,
     "parallel-plates",
     false,
     GSHAPE::PLATES,
     false,
     false,
     false,
     GFRECTANGULAR,
     {1, 2, 1, 1, 1, 2, 1.0f, 2.0f, 3.0f, 0.5f, 0.75f, 1.5f, GKEEP, GKEEP},
     {}},
    {2,
     "rectangular",
     true,
     GSHAPE::RECTANGLE,
     false,
     false,
     false,
     GFRECTANGULAR,
     {1, 2, 1, 1, 1, 2, 1.0f, 2.0f, 3.0f, 0.5f, 0.75f, 1.5f, GKEEP, GKEEP},
     {0, 400, 30, {"Rectangular", S}, 2.0f, 1.0f, 3.0f, 0.0f}},
    {3,
     "circular",
     true,
     GSHAPE::CIRCLE,
     false,
     false,
     false,
     GFBESSELJ,
     {1, 2, 1, 2, 1, GKEEPI, 2.0f, 0.0f, 3.0f, GKEEP, GKEEP, 2.0f, 60.0f, 360.0f},
     {105, 150, 30, {"Circular", S}, 1.0f, 0.0f, 3.0f, 0.0f}},
    {4,
     "coaxial",
     true,
     GSHAPE::CIRCLE,
     true,
     false,
     true,
     GFBESSELJY,
     {1, 2, 1, 2, 1, GKEEPI, 0.5f, 2.0f, 1.8f, GKEEP, GKEEP, 0.5f, 30.0f, 360.0f},
     {105,
      400,
      10,
      {"Circular with", "a perfectly", "conducting core", "(COAXIAL)"},
      1.0f,
      2.0f,
      4.0f,
      0.0f}},
    {5,
     "sectoral",
     true,
     GSHAPE::SECTOR,
     false,
     false,
     false,
     GFBESSELJ,
     {1, 2, 1, 2, 1, GKEEPI, 2.0f, GKEEP, 2.0f, GKEEP, GKEEP, 0.5f, 75.0f, 245.0f},
     {210, 150, 30, {"Sectoral", S}, 2.0f, 0.0f, 3.0f, 60.0f}},
    {6,
     "sectoral-core",
     true,
     GSHAPE::SECTOR,
     true,
     false,
     false,
     GFBESSELJY,
     {1, 2, 1, 1, 2, GKEEPI, 0.5f, 2.0f, 3.0f, GKEEP, GKEEP, 2.0f, 30.0f, 120.0f},
     {210, 400, 20, {"Sectoral with", "a perfectly", "conducting core"}, 1.0f, 2.0f, 3.0f, 60.0f}},
    {7,
     "baffle",
     true,
     GSHAPE::CIRCLE,
     false,
     true,
     false,
     GFBESSELJ,
     {1, 2, 1, 2, 1, GKEEPI, 1.0f, GKEEP, 3.0f, GKEEP, GKEEP, 1.5f, 120.0f, 360.0f},
     {315,
      150,
      15,
      {"Circular with", "a perfectly", "conducting", "baffle"},
      1.0f,
      0.0f,
      3.0f,
      0.0f}},
    {8,
     "coaxial-baffle",
     true,
     GSHAPE::CIRCLE,
     true,
     true,
     false,
     GFBESSELJY,
     {1, 2, 1, 1, 2, GKEEPI, 0.5f, 2.0f, 3.0f, GKEEP, GKEEP, 2.0f, 120.0f, 360.0f},
     {315,
      400,
      15,
      {"Circular with", "a perfectly", "conducting core", "and baffle"},
      1.0f,
      2.0f,
      4.0f,
      0.0f}},
};

// Taken from the table itself, so a row added at the end moves the range check, LASTGEOMETRY and
// GEOMETRYCOUNT along with it.
constexpr int ROWS = static_cast<int>(std::size(TABLE));

}  // namespace

// Indexes TABLE directly, which works only while each row's KIND equals its position; a row
// inserted in the middle would shift the later kinds. The reference points into static storage, so
// callers may keep it.
const GEOMETRY& GEOMETRYOF(int kind) {
    // A negative kind or one past the end, such as 9 with the present nine rows, gets row 0. That
    // row is not OFFERED, so CALCEH returns without computing.
    return kind >= 0 && kind < ROWS ? TABLE[kind] : TABLE[0];
}

// CTYPE is read at each call; a reference obtained earlier keeps its old row when CTYPE changes.
const GEOMETRY& CURRENTGEOMETRY() {
    return GEOMETRYOF(CTYPE);
}

// Accepts the exact name or the plain decimal kind: "coaxial" and "4" both give 4, while "04"
// matches nothing.
int GEOMETRYBYNAME(const std::string& name) {
    for (const GEOMETRY& g : TABLE)
        if (g.OFFERED && (name == g.NAME || name == std::to_string(g.KIND))) return g.KIND;
    // Unambiguous as "no match", since row 0 is not OFFERED; "parallel-plates" and "1" end here
    // too.
    return 0;
}

// Highest valid kind, inclusive: 8 for nine rows.
int LASTGEOMETRY() {
    return ROWS - 1;
}

// Counts the rows that are not OFFERED as well, so it is an exclusive bound for kinds, not the
// number of selectable geometries.
int GEOMETRYCOUNT() {
    return ROWS;
}
