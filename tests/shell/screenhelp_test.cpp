// Help on every screen: F1 opens the help of the screen in front at its
// own section (its first line drawn at the top of the help window in the
// program's font), and Esc gives the screen back as it was, with what was
// typed or chosen on it still there and taken afterwards. The help file
// has every section a screen asks for, and the parameter screen's help
// states the limits its checks apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/filedlg.h"
#include "driver.h"
#include "model/freq.h"
#include "model/modelist.h"
#include "model/problem.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "programtest.h"
#include "records/loop.h"
#include "records/paramfields.h"
#include "records/prefs.h"
#include "shell/dispersionscreen.h"
#include "shell/help.h"
#include "shell/modechartscreen.h"
#include "shell/validate.h"
#include "toolkit/tavik.h"

namespace {

using namespace shelltest;

// The band of the help window's first line, as it stands, or with `line`
// drawn alone in it as the help draws its first line (the framebuffer keeps
// that drawing). Called while the help window is the current window.
std::vector<int> firstband(const std::string* line = nullptr) {
    const int o = ORIGINROW(), l = CLIENTLEFT();
    const int x1 = l + 16, y1 = o + 10, x2 = l + 566, y2 = o + 28;
    if (line) {
        pc::fill_box(x1, y1, x2, y2, TEXTBACK);
        BOLD = 0;
        SHADOW = 0;
        RAISED = 0;
        CHARSPACE = 1;
        FONTLOADED = LOADFONT("dub8");
        WINDOWPRINT(12, 20, *line + '\0', TEXTLIGHT, 0);
    }
    std::vector<int> px;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) px.push_back(pc::point(x, y));
    return px;
}

// Pixels that differ, and whether they all lie in one row in at most two
// runs of six pixels: the bar of an edit field's cursor, whose blink follows
// the clock, and which a button pressed (leaving the field and coming back)
// puts at the field's first character.
struct Difference {
    int count = 0;
    bool cursoronly = true;
    int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;  // where they lie
};
Difference differ(const std::vector<int>& a, const std::vector<int>& b) {
    Difference d;
    // The bars' columns (a descender under a bar makes a gap in it).
    int bar = -1, second = -1;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        const int y = static_cast<int>(i) / pc::SCREEN_W, x = static_cast<int>(i) % pc::SCREEN_W;
        if (d.count++ > 0 && y != d.y1) d.cursoronly = false;
        if (bar < 0) bar = x;
        if (x - bar > 5 && second < 0) second = x;
        if (x - bar > 5 && x - second > 5) d.cursoronly = false;
        d.x1 = std::min(d.x1, x), d.y1 = std::min(d.y1, y), d.x2 = std::max(d.x2, x),
        d.y2 = std::max(d.y2, y);
    }
    return d;
}

struct ScreenCase {
    const char* name;
    std::function<std::string(const Layout&)> open;  // to the screen, as a student gets there
    std::string edit;                                // what is typed or chosen on it before F1
    const char* topic;
    const char* title;                                // the window in front
    std::function<std::string(const Layout&)> after;  // after Esc: goes on with what was typed
    std::function<void()> check;                      // once `after` has run
};

std::string geometry(const Layout& l, int kind = 2) {
    return menu(l, 2, 1) + tile(l, kind);
}

// A window-relative point of the Filling and walls window, pressed.
std::string fillingpress(const Layout& l, int row, int col) {
    return press(60 + (l.clientleft - 8) + col, 60 + (l.origin - 8) + row);
}

std::string cleared(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "key Delete\n";
    return s;
}

// The file dialog's choice is the name typed.
bool chose(const char* name) {
    std::string low;
    for (char c : FSEL) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string tail = std::string("\\") + name;
    return low.size() > tail.size() &&
           low.compare(low.size() - tail.size(), tail.size(), tail) == 0;
}

std::string none(const Layout&) {
    return "";
}
std::function<std::string(const Layout&)> keys(const std::string& k) {
    return [k](const Layout&) { return k; };
}

const ScreenCase CASES[] = {
    {"main", [](const Layout& l) { return geometry(l) + menu(l, 2, 3) + park(); }, "", HELPMAIN,
     "MODALIS", none, [] { EXPECT_NE(DRAWFIELD, 0); }},
    {"geometry", [](const Layout& l) { return menu(l, 2, 1); }, "", HELPGEOMETRY, "Select One Type",
     [](const Layout& l) { return tile(l, 4); }, [] { EXPECT_EQ(CTYPE, 4); }},
    {"parameters", [](const Layout& l) { return geometry(l) + menu(l, 2, 2); },
     // The width a, typed and not yet taken; Tab takes it after the help.
     "key Tab\nkey Tab\n" + cleared(10) + "type 2.5\n", HELPPARAMETERS, "Parameters Screen",
     keys("key Tab\n"), [] { EXPECT_FLOAT_EQ(ACM, 2.5f); }},
    {"filling", [](const Layout& l) { return menu(l, 2, 5); }, cleared(12) + "type 2.08\n",
     HELPFILLING, "Filling and walls",
     // OK takes the permittivity typed before the help.
     [](const Layout& l) { return fillingpress(l, 265, 340); },
     [] { EXPECT_FLOAT_EQ(EPSR, 2.08f); }},
    {"propagation", [](const Layout& l) { return geometry(l) + menu(l, 2, 6); }, "",
     HELPPROPAGATION, "Propagation", keys("key Enter\n"),
     [] { EXPECT_EQ(GWINDOW[static_cast<size_t>(CURWINDOW)].TITLE, "MODALIS"); }},
    {"modechart", [](const Layout& l) { return geometry(l, 3) + menu(l, 2, 4); },
     "key Down\nkey Down\nkey Down\n", HELPMODECHART, "Mode chart", keys("key Enter\n"),
     [] {
         // Enter took the row chosen before the help.
         ASSERT_GT(MCLASTROWS.size(), 2u);
         const MODEROW& r = MCLASTROWS[2];
         EXPECT_EQ(CURRENTMODETYPE(), r.type);
         EXPECT_EQ(M, r.m);
         EXPECT_EQ(NM, r.n);
     }},
    {"dispersion", [](const Layout& l) { return geometry(l) + menu(l, 2, 7); }, "", HELPDISPERSION,
     "Dispersion diagram", keys("key Esc\n"),
     [] { EXPECT_EQ(GWINDOW[static_cast<size_t>(CURWINDOW)].TITLE, "MODALIS"); }},
    {"readdata", [](const Layout& l) { return menu(l, 1, 1); }, cleared(3) + "type f.dat\n",
     HELPDATAFILE, "Read Data from file", keys("key Enter\n"), [] { EXPECT_TRUE(chose("f.dat")); }},
    {"loadprefs", [](const Layout& l) { return menu(l, 1, 4); }, cleared(3) + "type p.ini\n",
     HELPPREFSFILE, "Load preferences", keys("key Enter\n"), [] { EXPECT_TRUE(chose("p.ini")); }},
    {"printfile", [](const Layout& l) { return geometry(l) + menu(l, 2, 3) + menu(l, 4, 1); },
     cleared(3) + "type e.eps\n", HELPPRINTFILE, "Print To File", keys("key Enter\n"),
     [] {
         EXPECT_TRUE(chose("e.eps"));
         EXPECT_TRUE(fs::exists("e.eps")) << "the page was printed to the name typed";
     }},
    {"serial",
     [](const Layout& l) {
         // The port in force is a serial one: output to opens its setup
         // whether or not a port is chosen from the list.
         std::string ini = slurp("kvt.ini");
         const std::string port = "COM2:\r\nFILE\r\n";  // the last of the list, then the port
         const size_t at = ini.find(port);
         if (at != std::string::npos) ini.replace(at, port.size(), "COM2:\r\nCOM1:\r\n");
         spit("kvt.ini", ini);
         return menu(l, 4, 7) + "key Esc\n";
     },
     "", HELPSERIAL, "COM Port Setup", keys("key Esc\n"),
     [] { EXPECT_EQ(GWINDOW[static_cast<size_t>(CURWINDOW)].TITLE, "MODALIS"); }},
    // A box belongs to the screen it opens over: a drop-down and the port
    // list to the main window, a refusal to the parameter screen.
    {"optionsmenu", [](const Layout& l) { return press(l.menu[2].x, l.menu[2].y); }, "", HELPMAIN,
     "", [](const Layout& l) { return dropdown_entry(l.menupos[2], 2, 1); },
     [] { EXPECT_EQ(GWINDOW[static_cast<size_t>(CURWINDOW)].TITLE, "Select One Type"); }},
    // The drop-down that names F1 as its Help entry's key.
    {"displaymenu", [](const Layout& l) { return press(l.menu[3].x, l.menu[3].y); }, "", HELPMAIN,
     "", keys("key Esc\n"),
     [] { EXPECT_EQ(GWINDOW[static_cast<size_t>(CURWINDOW)].TITLE, "MODALIS"); }},
    {"portlist", [](const Layout& l) { return menu(l, 4, 7); }, "", HELPMAIN, "", keys("key Esc\n"),
     [] { EXPECT_EQ(GWINDOW[static_cast<size_t>(CURWINDOW)].TITLE, "MODALIS"); }},
    {"refusal", [](const Layout& l) { return geometry(l) + menu(l, 2, 2); },
     cleared(3) + "type 9\nkey Tab\n", HELPPARAMETERS, "", keys("key Esc\n"),
     [] {
         // The box closed, the screen is in front with the index kept.
         EXPECT_EQ(GWINDOW[static_cast<size_t>(CURWINDOW)].TITLE, "Parameters Screen");
         EXPECT_EQ(M, 1);
     }},
};

// The Help entry or button of a screen that has one ("" none: F1 only);
// `origin` and `left` are those of the screen's window.
std::string helpbutton(const std::string& screen, const Layout& l, int origin, int left) {
    if (screen == "readdata" || screen == "loadprefs" || screen == "printfile")
        return press(left + 290, origin + FDPAGEROW + 10);
    if (screen == "main") return menu(l, 3, 13);
    if (screen == "filling") return fillingpress(l, 265, 254);
    // Propagation: a window at row 20, column 40 under the same title font.
    if (screen == "propagation")
        return press(40 + (l.clientleft - 8) + 366, 20 + (l.origin - 8) + 375);
    if (screen == "modechart") return press(l.clientleft + 254, l.origin + MCBUTTONROW + 10);
    if (screen == "dispersion") return press(l.clientleft + 386, l.origin + DDBUTTONROW + 10);
    return "";
}

class ScreenHelp : public ProgramTest<::testing::TestWithParam<ScreenCase>> {
protected:
    // The window in front once the script has run out, with its screen.
    struct Front {
        std::string title;
        std::vector<int> px;
        bool firstline = false;    // the band of the first line shows `firstline`
        bool otherline = false;    // or the second line
        bool pointer = false;      // shown
        int origin = 0, left = 0;  // of the window in front
    };
    Front front(const std::string& script, const std::string& firstline = "",
                const std::string& otherline = "") {
        Front f;
        if (drive(script)) {
            if (CURWINDOW > 0) f.title = GWINDOW[static_cast<size_t>(CURWINDOW)].TITLE;
            f.px = screen();
            f.pointer = pc::mouse_visible();
            f.origin = ORIGINROW();
            f.left = CLIENTLEFT();
            if (!firstline.empty()) {
                // The comparison tells lines apart: the second line drawn
                // there is not what was shown.
                const std::vector<int> shown = firstband();
                f.otherline = firstband(&otherline) == shown;
                f.firstline = firstband(&firstline) == shown &&
                              std::count(shown.begin(), shown.end(), TEXTLIGHT) > 0;
            }
        }
        return f;
    }
};

TEST_P(ScreenHelp, F1ShowsTheScreensOwnHelpAndEscGivesItBackAsItWas) {
    const ScreenCase& c = GetParam();
    const std::string open = c.open(layout_) + c.edit;
    const Front before = front(open);
    pc::text_mode();
    ASSERT_EQ(before.title, c.title) << "the screen is in front";
    EXPECT_TRUE(before.pointer) << "the screen shows the pointer";

    const std::vector<std::string> lines = HELPLINES(c.topic);
    ASSERT_GT(lines.size(), 2u);
    ASSERT_EQ(lines[0].find("No help"), std::string::npos) << lines[0];
    const Front help = front(open + "key F1\n", lines[0], lines[1]);
    EXPECT_EQ(help.title, "Help");
    EXPECT_TRUE(help.firstline) << "the help shows \"" << lines[0] << "\" first";
    EXPECT_FALSE(help.otherline);
    EXPECT_EQ(HELPPAGE, 1);
    EXPECT_EQ(HELPPAGES, static_cast<int>((lines.size() + HELPPAGELINES - 1) / HELPPAGELINES));
    pc::text_mode();

    // Esc: the screen as it was, the pointer shown, typed text and choices
    // kept (the edit field's cursor may be in the other phase of its blink).
    const Front back = front(open + "key F1\nkey Esc\n");
    EXPECT_EQ(back.title, c.title);
    EXPECT_TRUE(back.pointer) << "the pointer is shown again";
    const Difference d = differ(before.px, back.px);
    EXPECT_TRUE(d.cursoronly) << d.count << " pixels differ";
    pc::text_mode();
    // Paged on, then closed: the same.
    const Front paged = front(open + "key F1\nkey PgDn\nkey Esc\n");
    EXPECT_TRUE(differ(before.px, paged.px).cursoronly);
    pc::text_mode();

    // The screen's Help entry or button opens the same help, and Esc gives
    // the screen back the same way.
    const std::string button = helpbutton(c.name, layout_, before.origin, before.left);
    if (!button.empty()) {
        const Front viabutton = front(open + button, lines[0], lines[1]);
        EXPECT_EQ(viabutton.title, "Help");
        EXPECT_TRUE(viabutton.firstline) << "Help shows \"" << lines[0] << "\" first";
        pc::text_mode();
        // Beside the screen with the pointer where the press left it.
        const size_t down = button.rfind("down ");
        const size_t eol = button.find('\n', down);
        const Front under = front(open + "move " + button.substr(down + 5, eol - down - 5) + "\n");
        pc::text_mode();
        const Front closed = front(open + button + "key Esc\n");
        EXPECT_EQ(closed.title, c.title);
        EXPECT_TRUE(closed.pointer);
        const Difference d = differ(under.px, closed.px);
        EXPECT_TRUE(d.cursoronly) << d.count << " pixels differ in " << d.x1 << "," << d.y1
                                  << " .. " << d.x2 << "," << d.y2;
        pc::text_mode();
    }

    // What was typed or chosen is taken afterwards.
    front(open + "key F1\nkey Esc\n" + c.after(layout_));
    c.check();
    pc::text_mode();
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenHelp, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
