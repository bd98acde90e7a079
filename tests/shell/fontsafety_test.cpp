// The program's own fonts are not written over: a field data file, the
// preferences or a printed page named as a font file of the font folder is
// refused in a box, the font stays whole and the screens that load it go on
// (written over, the next of them ended the program: "font file dub10.FNT
// not found").
#include <gtest/gtest.h>

#include <string>

#include "driver.h"
#include "programtest.h"
#include "toolkit/tavik.h"

namespace {

using namespace shelltest;

class FontSafety : public ProgramTest<> {};

TEST_F(FontSafety, AnOutputNamedAsAFontOfTheFontFolderIsRefused) {
    const std::string font = slurp(dir_.path() / "dub10.FNT");
    ASSERT_GT(font.size(), 194u);
    const std::string generated = menu(layout_, 2, 1) + tile(layout_, 2) + menu(layout_, 2, 3);
    struct Case {
        const char* what;
        std::string open;
    };
    const Case cases[] = {{"Write data", generated + menu(layout_, 1, 2)},
                          {"Save preferences", generated + menu(layout_, 1, 5)},
                          {"Print to file", generated + menu(layout_, 4, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen_after(c.open + file_name("dub10.FNT"));
        ASSERT_GT(CURWINDOW, 0);
        ASSERT_GT(FINDBUTTON(1), 0) << "a box in front";
        EXPECT_EQ(GBUTTON[static_cast<size_t>(FINDBUTTON(1))].TEXT, "Continue");
        EXPECT_EQ(FINDBUTTON(2), 0) << "no question: nothing to answer";
        EXPECT_EQ(slurp(dir_.path() / "dub10.FNT"), font);
        pc::text_mode();
        // The box and the dialog closed, the parameter screen (drawn in
        // dub10) opens as ever.
        screen_after(c.open + file_name("dub10.FNT") + "key Esc\nkey Esc\n" + menu(layout_, 2, 2));
        EXPECT_EQ(GWINDOW[static_cast<size_t>(CURWINDOW)].TITLE, "Parameters Screen");
        EXPECT_EQ(slurp(dir_.path() / "dub10.FNT"), font);
        pc::text_mode();
    }
}

}  // namespace
