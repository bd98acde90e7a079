// Print to File onto a file that exists, through the screens: the dialog
// asks before it replaces the file, and the question is on the screen while
// it waits; "No" keeps the old page and leaves the dialog open, "Yes"
// replaces the page with the printed one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver.h"
#include "gscheck.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "programtest.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "shelltest.h"
#include "toolkit/tavik.h"

namespace {

using namespace shelltest;

const char kOldPage[] = "%!PS-Adobe-2.0 EPSF-2.0\n%%Title: the old page\n%%EOF\n";

class PrintToFile : public ProgramTest<> {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) return;
        spit(dir_.path() / "page.eps", kOldPage);
    }
    // The electric field of the rectangular waveguide printed under `name`.
    std::string print(const char* name) const {
        return menu(layout_, 2, 1) + tile(layout_, 2) + menu(layout_, 2, 3) + menu(layout_, 4, 1) +
               file_name(name);
    }
    std::string quit() const { return menu(layout_, 1, 7); }
};

TEST_F(PrintToFile, AnExistingPageIsReplacedOnlyAfterYes) {
    // Before Enter: the dialog with the name typed.
    std::string typed = print("page.eps");
    typed = typed.substr(0, typed.rfind("key Enter\n"));
    const std::vector<int> dialog = screen_after(typed);
    ASSERT_EQ(GWINDOW[static_cast<size_t>(CURWINDOW)].TITLE, "Print To File");

    // After Enter: the question, in a box of its own over the dialog.
    const std::vector<int> asked = screen_after(print("page.eps"));
    ASSERT_GT(CURWINDOW, 0);
    const GWINDOWENTRY box = GWINDOW[static_cast<size_t>(CURWINDOW)];
    EXPECT_NE(box.TITLE, "Print To File") << "no question: the dialog is still on top";
    ASSERT_GT(FINDBUTTON(1), 0);
    ASSERT_GT(FINDBUTTON(2), 0);
    EXPECT_EQ(GBUTTON[static_cast<size_t>(FINDBUTTON(1))].TEXT, "Yes");
    EXPECT_EQ(GBUTTON[static_cast<size_t>(FINDBUTTON(2))].TEXT, "No");
    const Point yes = centre_of_button(1), no = centre_of_button(2);
    EXPECT_EQ(slurp(dir_.path() / "page.eps"), kOldPage) << "replaced before the answer";
    // On the screen: the box's face, its text and the two buttons, where
    // the dialog was before.
    int face = 0, text = 0, changed = 0, area = 0;
    for (int y = box.TOP; y <= box.BOTTOM; ++y)
        for (int x = box.LEFT; x <= box.RIGHT; ++x) {
            const size_t at = static_cast<size_t>(y) * pc::SCREEN_W + static_cast<size_t>(x);
            ++area;
            face += asked[at] == MSGBACK;
            text += asked[at] == TEXTCOLOR;
            changed += asked[at] != dialog[at];
        }
    EXPECT_GT(face, area / 2) << "the box's face is not on the screen";
    EXPECT_GT(text, 100) << "the question's lines are not on the screen";
    EXPECT_GT(changed, area / 2);
    for (const int16_t handle : {1, 2}) {
        const GBUTTONENTRY& b = GBUTTON[static_cast<size_t>(FINDBUTTON(handle))];
        int button = 0;
        for (int y = b.ROW1; y <= b.ROW2; ++y)
            for (int x = b.COL1; x <= b.COL2; ++x)
                button += asked[static_cast<size_t>(y) * pc::SCREEN_W + static_cast<size_t>(x)] ==
                          BUTTONBACK;
        EXPECT_GT(button, (b.ROW2 - b.ROW1) * (b.COL2 - b.COL1) / 2)
            << "the button \"" << b.TEXT << "\" is not on the screen";
    }

    // "No": the dialog stays with the name; Escape leaves it, the page is the old one.
    fresh();
    ASSERT_EQ(run(print("page.eps") + press(no.x, no.y) + "key Esc\n" + quit()), 0);
    EXPECT_EQ(pc::pending_actions(), 0u);
    EXPECT_EQ(slurp(dir_.path() / "page.eps"), kOldPage) << "\"No\" replaced the page";

    // "Yes": the printed page in its place.
    fresh();
    ASSERT_EQ(run(print("page.eps") + press(yes.x, yes.y) + quit()), 0);
    EXPECT_EQ(pc::pending_actions(), 0u);
    const std::string page = slurp(dir_.path() / "page.eps");
    EXPECT_NE(page, kOldPage) << "\"Yes\" kept the old page";
    EXPECT_EQ(page.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_NE(page.find("showpage"), std::string::npos);
    if (gscheck::have_gs()) {
        EXPECT_TRUE(gscheck::check_eps(dir_.path() / "page.eps", file("page.png")).ok());
    }
}

}  // namespace
