// The shared window, push-button and message-box pieces, driven through the
// headless backend with injected clicks and keys.

#include "dialogs/dlgparts.h"

#include <string>
#include <vector>

#include "dialogfixture.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "records/prefs.h"
#include "toolkit/tavik.h"

namespace {

// Adds nothing to the base fixture; it only gives these tests their own suite name.
class DialogParts : public DialogTest {};

// Each pass sets the colour roles just before the call, then checks that MBDT took them. The
// answer is queued first because MSGBOXSHOW returns only once it has one: 1 or 2 for the buttons,
// 0 for Escape.
TEST_F(DialogParts, MessageBoxTakesTheRolesOfTheMomentAndPutsBoldBack) {
    const std::vector<std::string> lines = {"", "Something went wrong", "Try again?"};
    struct Case {
        const char* answer;  // "1", "2" or "esc"
        int16_t expected;
    };
    for (const Case c : {Case{"1", 1}, Case{"2", 2}, Case{"esc", 0}}) {
        SCOPED_TRACE(c.answer);
        MSGBACK = 10;
        MSGBORDER = 14;
        BUTTONTEXT = 15;
        BOLD = -1;
        MBDT = MESSAGEBOXDATATYPE{};
        MBDT.FONTID.NUMBER = 7;  // left over from an earlier request: must not survive
        const auto b = messagebuttons(lines);
        if (std::string(c.answer) == "esc") {
            pc::push_script("key esc");
        } else {
            click(c.answer[0] == '1' ? b.x1 : b.x2, b.y);
        }
        EXPECT_EQ(MSGBOXSHOW(lines, "Yes", "No"), c.expected);
        EXPECT_EQ(BOLD, -1);
        EXPECT_EQ(MBDT.BOXBACKCOLOR, 10);
        EXPECT_EQ(MBDT.BOXBORDERCOLOR, 14);
        EXPECT_EQ(MBDT.BOXLIGHTCOLOR, MSGLIGHT);
        EXPECT_EQ(MBDT.BOXDARKCOLOR, MSGDARK);
        EXPECT_EQ(MBDT.BOXTEXTCOLOR, TEXTCOLOR);
        EXPECT_EQ(MBDT.BUTTEXTCOLOR, 15);
        EXPECT_EQ(MBDT.BUTBACKCOLOR, BUTTONBACK);
        EXPECT_EQ(MBDT.FONTID.FILENAME, "dub10");
        EXPECT_EQ(MBDT.FONTID.NUMBER, 0);
        EXPECT_EQ(MBDT.BUTONETEXT, "Yes");
        EXPECT_EQ(MBDT.BUTTWOTEXT, "No");
        EXPECT_EQ(GWSDEPTH, 0) << "the box closes itself";
        // An empty queue shows that the box itself took the scripted answer.
        EXPECT_EQ(pc::pending_actions(), 0u);
    }
}

TEST_F(DialogParts, OneButtonBoxHasNoSecondLabel) {
    // A label from an earlier two-button box, which the empty second argument must clear.
    MBDT.BUTTWOTEXT = "No";
    MSGBOXSETUP("Continue", "");
    EXPECT_EQ(MBDT.BUTONETEXT, "Continue");
    EXPECT_TRUE(MBDT.BUTTWOTEXT.empty());
}

TEST_F(DialogParts, WindowInTheRolesSavesTheScreenAndButtonsAnswerClicks) {
    BORDERCOLOR = 12;
    BACKCOLOR = 11;
    MOUSEHIDE();
    pc::fill_box(100, 100, 200, 200, 12);  // something for the window to cover
    MOUSESHOW();
    // Colour 12 is both the painted patch and the coming border, so the count matches again at the
    // end only if the border has gone and the patch, which lies wholly under the window, is back.
    const int before = countcolour(0, 0, 479, 639, 12);
    DLGWINDOW(WINDOWNEXT(), 50, 50, 310, 410, "Parts");
    EXPECT_EQ(GWSDEPTH, 1);
    EXPECT_EQ(WOT.BORDERCOLOR, 12);
    EXPECT_EQ(WOT.BACKCOLOR, 11);
    EXPECT_EQ(WOT.TITLE, "Parts");
    EXPECT_EQ(WOT.SAVEBKGD, 1);
    EXPECT_GT(countcolour(50, 50, 310, 410, 12), 0) << "border drawn in BORDERCOLOR";
    EXPECT_GT(countcolour(50, 50, 310, 410, 11), 1000) << "face drawn in BACKCOLOR";

    // Changed after the window opened, so the buttons must read the role when they are made.
    BUTTONBACK = 13;
    DLGPUSHBUTTON(4, "Go", 5, 220, 25, 340, "dub10", ACTIVE, BUTTONTEXT);
    DLGPUSHBUTTON(5, "Off", 30, 220, 50, 340, "dub10", NOTACTIVE, BUTTONTEXT);
    EXPECT_EQ(BUTTONGETSTATE(4), ACTIVE);
    EXPECT_EQ(BUTTONGETSTATE(5), NOTACTIVE);
    // BOT still holds the latest request, the one for button 5.
    EXPECT_EQ(BOT.BUTTONTYPE, COMMANDBUTTON);
    EXPECT_EQ(BOT.BACKCOLOR, 13);
    // Centre of button 4: rows 5 to 25 give 15 and columns 220 to 340 give 280, counted from the
    // client origin. The area sampled below, 8 rows and 50 columns either way, stays within the
    // button's rectangle.
    const int row = ORIGINROW() + 15, col = CLIENTLEFT() + 280;
    EXPECT_GT(countcolour(row - 8, col - 50, row + 8, col + 50, 13), 100) << "face in BUTTONBACK";
    click(col, row);
    // Takes the queued click; EVENT(0) then holds the kind of event and EVENT(1) the button's
    // handle.
    GETEVENT(0);
    EXPECT_EQ(EVENT(0), EVBUTTON);
    EXPECT_EQ(EVENT(1), 4);

    CLOSEWINDOW();
    EXPECT_EQ(GWSDEPTH, 0);
    EXPECT_EQ(countcolour(0, 0, 479, 639, 12), before) << "the screen below is back";
}

}  // namespace
