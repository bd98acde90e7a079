// The table of geometries: the rows that stored files and the command line
// depend on, and the answers every branch on the kind takes from it.
#include "model/geometries.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/modelist.h"
#include "model_fixture.h"

namespace {

// What each offered kind is, as the selection screen and the data files
// know it (the codes are stored in data files and never move).
struct Kind {
    int kind;
    const char* name;
    GSHAPE shape;
    bool cored, baffled, tem, usesp;
    int family;
};
const Kind KINDS[] = {
    {2, "rectangular", GSHAPE::RECTANGLE, false, false, false, false, GFRECTANGULAR},
    {3, "circular", GSHAPE::CIRCLE, false, false, false, false, GFBESSELJ},
    {4, "coaxial", GSHAPE::CIRCLE, true, false, true, false, GFBESSELJY},
    {5, "sectoral", GSHAPE::SECTOR, false, false, false, true, GFBESSELJ},
    {6, "sectoral-core", GSHAPE::SECTOR, true, false, false, true, GFBESSELJY},
    {7, "baffle", GSHAPE::CIRCLE, false, true, false, true, GFBESSELJ},
    {8, "coaxial-baffle", GSHAPE::CIRCLE, true, true, false, true, GFBESSELJY},
};

}  // namespace

TEST(GeometryTable, EveryOfferedKindIsWhatItsCodeStoredInFilesMeans) {
    int offered = 0;
    for (int k = 0; k < GEOMETRYCOUNT(); ++k) offered += GEOMETRYOF(k).OFFERED ? 1 : 0;
    EXPECT_EQ(offered, 7);
    for (const Kind& c : KINDS) {
        SCOPED_TRACE(c.name);
        const GEOMETRY& g = GEOMETRYOF(c.kind);
        EXPECT_EQ(g.KIND, c.kind);
        EXPECT_TRUE(g.OFFERED);
        EXPECT_EQ(std::string(g.NAME), c.name);
        EXPECT_EQ(g.SHAPE, c.shape);
        EXPECT_EQ(g.CORED, c.cored);
        EXPECT_EQ(g.BAFFLED, c.baffled);
        EXPECT_EQ(g.TEM, c.tem);
        EXPECT_EQ(g.USESP(), c.usesp);
        EXPECT_EQ(g.FAMILY, c.family);
        EXPECT_EQ(TEMEXISTS(c.kind), c.tem);
    }
    // Parallel plates are known to the pictures and the data file only.
    EXPECT_FALSE(GEOMETRYOF(1).OFFERED);
    EXPECT_EQ(GEOMETRYOF(1).SHAPE, GSHAPE::PLATES);
    EXPECT_EQ(LASTGEOMETRY(), 8);
}

TEST(GeometryTable, RowsAgreeWithThemselves) {
    // What a new row must keep true: the field family follows from the
    // cross-section and the core, TEM needs a core the baffle does not join
    // to the wall, and the tiles of the offered kinds do not overlap.
    std::set<std::string> names;
    std::set<std::pair<int, int>> tiles;
    for (int k = 0; k < GEOMETRYCOUNT(); ++k) {
        const GEOMETRY& g = GEOMETRYOF(k);
        SCOPED_TRACE(k);
        EXPECT_EQ(g.KIND, k);
        EXPECT_TRUE(names.insert(g.NAME).second) << g.NAME;
        const bool flat = g.SHAPE == GSHAPE::RECTANGLE || g.SHAPE == GSHAPE::PLATES;
        if (g.SHAPE != GSHAPE::NONE) {
            EXPECT_EQ(g.FAMILY, flat ? GFRECTANGULAR : g.CORED ? GFBESSELJY : GFBESSELJ);
            EXPECT_FALSE(flat && (g.CORED || g.BAFFLED));
        }
        if (g.TEM) {
            EXPECT_TRUE(g.CORED && !g.BAFFLED);
        }
        if (!g.OFFERED) continue;
        EXPECT_TRUE(tiles.insert({g.TILE.TOP, g.TILE.LEFT}).second);
        EXPECT_TRUE(g.TILE.LEFT == 150 || g.TILE.LEFT == 400);
        EXPECT_GE(g.TILE.TOP, 0);
        EXPECT_LE(g.TILE.TOP + 100, 461 - 8);  // inside the window
        EXPECT_NE(g.TILE.LABEL[0], nullptr);
        EXPECT_GT(g.TILE.A, 0.0f);
        EXPECT_GT(g.TILE.C, 0.0f);
        if (g.CORED) {
            EXPECT_GT(g.TILE.B, g.TILE.A);
        }
        if (g.SECTORAL()) {
            EXPECT_GT(g.TILE.PHI, 0.0f);
        }
        // Every offered kind starts from dimensions its frequency rule takes.
        const GEOMDEFAULTS& d = g.DEFAULTS;
        EXPECT_GT(d.ACM, 0.0f);
        EXPECT_GT(d.CCM, 0.0f);
        if (g.HASB()) {
            EXPECT_GT(d.BCM, g.CORED ? d.ACM : 0.0f);
        }
        EXPECT_EQ(MODEREFUSAL(k, false, MTTM, d.FIRST, d.NM, d.FIRST, 0), 0);
    }
    // The title panel holds the top left place.
    EXPECT_EQ(tiles.count({0, 150}), 0u);
}

TEST(GeometryTable, NamesOnTheCommandLine) {
    for (const Kind& c : KINDS) {
        EXPECT_EQ(GEOMETRYBYNAME(c.name), c.kind) << c.name;
        EXPECT_EQ(GEOMETRYBYNAME(std::to_string(c.kind)), c.kind);
    }
    for (const char* refused : {"none", "parallel-plates", "0", "1", "9", "", "Rectangular", " 2"})
        EXPECT_EQ(GEOMETRYBYNAME(refused), 0) << refused;
    // A kind outside the table is no geometry.
    EXPECT_EQ(GEOMETRYOF(9).KIND, 0);
    EXPECT_EQ(GEOMETRYOF(-1).KIND, 0);
    EXPECT_EQ(GEOMETRYOF(255).OFFERED, false);
}

class GeometryDefaults : public ModelTest {};

TEST_F(GeometryDefaults, BlankCellsLeaveTheRecordAsItIs) {
    // The p kinds keep M, the m kinds keep P; kinds 5 and 7 keep b.
    for (const Kind& c : KINDS) {
        SCOPED_TRACE(c.name);
        RESETPARAMS();
        CTYPE = static_cast<uint8_t>(c.kind);
        M = 4;
        P = 3;
        BCM = 7.0f;
        SETDEFAULTS();
        EXPECT_EQ(c.usesp ? M : P, c.usesp ? 4 : 3);
        EXPECT_EQ(c.usesp ? P : M, 1);
        const bool keepsb = c.kind == 5 || c.kind == 7;
        EXPECT_EQ(BCM == 7.0f, keepsb);
    }
}
