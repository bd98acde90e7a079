/*
 * Puts the headless screen, toolkit and preferences into one starting state before a dialog test
 * and gives the test a temporary folder. The input helpers only queue script actions, so a test
 * queues its clicks and shots first and then calls the dialog, whose event loop takes them.
 * Measuring helpers work out click positions beforehand, and shots are read back from PNG files
 * once the dialog has returned.
 */
#include "dialogfixture.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "dialogs/filedlg.h"
#include "files/files.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "pngfile.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "toolkit/tavik.h"

namespace fs = std::filesystem;

void DialogTest::SetUp() {
    char tmpl[] = "/tmp/modalis_dialogs_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;

    pc::start_headless();
    pc::reset_headless();
    pc::set_script_end_throws(true);
    pc::close_all();
    pc::graphics_mode();
    TOOLKITRESET();
    RESETWINDOWCOLOURS();
    RESETLOOP();
    RESETSERIALPREFS();
    BADFONTHOOK = nullptr;
    FONTPATH = pc::host_to_dos(MODALIS_RUNTIME_DIR) + "\\";
    WINDOWINIT();
    COLORINIT();
    MOUSEINIT();

    start_ = pc::current_dir();
    // A start of C:\WORK gives drive C and path \WORK; the colon at index 1 goes into neither.
    // CDIR points at the temporary folder instead, while the working directory stays put.
    TD = start_.substr(0, 1);
    TP = start_.substr(2);
    CDIR = dosdir();
}

void DialogTest::TearDown() {
    // Open files are closed before their folder goes; the error_code overload keeps a failed
    // delete from throwing.
    pc::close_all();
    pc::reset_headless();
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string DialogTest::dosdir() const {
    return pc::host_to_dos(dir_);
}

std::string DialogTest::dos(const std::string& relative) const {
    return dosdir() + "\\" + relative;
}

void DialogTest::mkdir(const std::string& relative) const {
    std::string r = relative;
    std::replace(r.begin(), r.end(), '\\', '/');
    fs::create_directories(fs::path(dir_) / r);
}

void DialogTest::makefile(const std::string& relative, const std::string& content) const {
    std::string r = relative;
    std::replace(r.begin(), r.end(), '\\', '/');
    std::ofstream(fs::path(dir_) / r, std::ios::binary) << content;
}

std::string DialogTest::readfile(const std::string& relative) const {
    std::string r = relative;
    std::replace(r.begin(), r.end(), '\\', '/');
    std::ifstream in(fs::path(dir_) / r, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opens a real window, reads the row while it is open, and closes it. WOT is overwritten and the
// font stays loaded, so a caller needing another font loads it afterwards.
int DialogTest::titledorigin(const std::string& font, int outertop) {
    FONTLOADED = LOADFONT(font);
    WOT = WINDOWOPENTYPE{};
    WOT.HANDLE = WINDOWNEXT();
    WOT.ROW1 = static_cast<int16_t>(outertop);
    WOT.COL1 = 100;
    WOT.ROW2 = 400;
    WOT.COL2 = 500;
    WOT.TITLE = "Measure";
    WOT.SAVEBKGD = 1;
    GUILIB(MAKEWINDOW);
    const int origin = ORIGINROW();
    CLOSEWINDOW();
    return origin;
}

// Repeats the box's layout arithmetic. Text up to 190 pixels wide gives bw = 200, so left = 220 -
// 16 = 204 and the buttons centre on columns 262 and 362. CHARSPACE is 2 only while measuring;
// dub10 stays loaded.
DialogTest::MessageButtons DialogTest::messagebuttons(const std::vector<std::string>& lines) {
    const uint8_t space = CHARSPACE;
    CHARSPACE = 2;
    FONTLOADED = LOADFONT("dub10");
    int wmax = 0;
    for (size_t i = 1; i < lines.size(); ++i) wmax = std::max<int>(wmax, GETGTEXTLEN(lines[i]));
    CHARSPACE = space;
    const int n = static_cast<int>(lines.size()) - 1;
    const int bw = std::max(wmax + 10, 200);
    const int bh = 5 * n + n * FONTHEIGHT + 60;
    const int top = static_cast<int>(std::lround((480 - bh) / 2.0));
    const int left = static_cast<int>(std::lround((640 - bw) / 2.0 - 16));
    // Client area 8 pixels in; rows bh-45..bh-25; button 1 at columns 10..90,
    // button 2 at bw-90..bw-10.
    return {left + 8 + 50, left + 8 + bw - 50, top + 8 + bh - 35};
}

void DialogTest::click(int x, int y) {
    pc::push_script("click " + std::to_string(x) + " " + std::to_string(y));
}

void DialogTest::shot(const std::string& name) {
    pc::push_script("shot " + std::string(MODALIS_BINARY_DIR) + "/" + name + ".png");
    pc::push_script("move 0 0");
}

std::string DialogTest::screenshot(const std::string& name) {
    const std::string path = std::string(MODALIS_BINARY_DIR) + "/" + name + ".png";
    EXPECT_TRUE(pc::write_png(path));
    return path;
}

DialogTest::Picture DialogTest::picture(const std::string& name) {
    Picture p;
    // Clearing the width makes ok() false, whatever a failed read left behind.
    if (!pc::read_png(std::string(MODALIS_BINARY_DIR) + "/" + name + ".png", p.width, p.height,
                      p.rgb))
        p.width = 0;
    return p;
}

int DialogTest::countcolour(int top, int left, int bottom, int right, int colour) {
    int n = 0;
    // Both edges are counted, so 0, 0, 479, 639 covers the full 640 by 480 screen.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += pc::point(x, y) == colour;
    return n;
}
