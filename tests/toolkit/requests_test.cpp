// Requests made in one call: every field comes from the call and the colour
// record, nothing from whatever an earlier request left in WOT, BOT or EFOT.
#include "fixture.h"

// Plants stale values in the shared records, makes a window, two buttons and an edit field through
// the one-call functions, and checks the stored entries. The window comes first because the
// controls belong to it.
class Requests : public Toolkit {};

TEST_F(Requests, EachCallStartsFromAnEmptyRecordAndTakesItsRoles) {
    // In order: back, light, dark, text and border colour, each different so that a swapped role
    // shows.
    const COLOURROLES roles{11, 12, 13, 14, 6};
    WOT.TITLE = "left over";
    WOT.SAVEBKGD = 1;
    MAKEWINDOWAT(WINDOWNEXT(), 40, 40, 300, 400, roles, "", 0);
    EXPECT_EQ(GWSDEPTH, 1);
    EXPECT_EQ(WOT.TITLE, "") << "no title left over";
    EXPECT_EQ(WOT.SAVEBKGD, 0);
    const GWINDOWENTRY& w = GWINDOW[CURWINDOW];
    EXPECT_EQ(w.BACKCOLOR, 11);
    EXPECT_EQ(w.LIGHTCOLOR, 12);
    EXPECT_EQ(w.DARKCOLOR, 13);
    EXPECT_EQ(w.TEXTCOLOR, 14);
    EXPECT_EQ(w.BORDERCOLOR, 6);
    // Eight columns by 261 rows is 2088 pixels, so about half must have the border colour.
    EXPECT_GT(count_colour(40, 40, 47, 300, 6), 1000) << "the border in BORDERCOLOR";

    BOT.FONTID.NUMBER = 7;
    BOT.LIGHTCOLOR = 9;
    // Empty roles mean colour 0, so the 9 planted in LIGHTCOLOR would show up in the entry.
    MAKEBUTTONAT(3, AREABUTTON, ACTIVE, "", 10, 10, 50, 50, "dub8", {});
    EXPECT_EQ(BOT.FONTID.NUMBER, 0);
    MAKEBUTTONAT(4, COMMANDBUTTON, ACTIVE, "Go", 60, 10, 80, 90, "dub8b", roles);
    const GBUTTONENTRY& a = GBUTTON[FINDBUTTON(3)];
    EXPECT_EQ(a.LIGHTCOLOR, 0) << "no colour left over from the record";
    const GBUTTONENTRY& b = GBUTTON[FINDBUTTON(4)];
    EXPECT_EQ(b.TEXT, "Go");
    EXPECT_EQ(b.FONTNAME, "dub8b");
    EXPECT_EQ(b.BACKCOLOR, 11);
    EXPECT_EQ(b.LIGHTCOLOR, 12);
    EXPECT_EQ(b.DARKCOLOR, 13);
    EXPECT_EQ(b.TEXTCOLOR, 14);

    MAKEEDITFIELDAT(5, NOTACTIVE, "abc", 100, 16, 6, roles);
    const GEDITENTRY& f = GEDIT[FINDEDITFIELD(5)];
    EXPECT_EQ(f.STATE, NOTACTIVE);
    EXPECT_EQ(f.FORECOLOR, 14) << "text in the text role";
    EXPECT_EQ(f.BACKCOLOR, 11) << "box in the back role";
    EXPECT_EQ(f.LENGTH, 6);
    CLOSEWINDOW();
}
