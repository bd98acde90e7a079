// Saves from the screens onto a disk that runs full: Save preferences over
// "kvt.ini", Write data over an existing data file and Print to File over an
// existing page, each answered "Yes" at the overwrite question, show
// "run time error # 61" and leave the old files whole, with no temporary
// beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "driver.h"
#include "files/files.h"
#include "pngread.h"
#include "records/loop.h"
#include "shelltest.h"
#include "smalldisk.h"
#include "toolkit/tavik.h"

namespace {

using namespace shelltest;

class FullDiskSaves : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        disk_.emplace(dir_.path() / "disk", 1024 * 1024, GetParam());
        if (GetParam() && !disk_->mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
        if (!copy_runtime(disk_->folder())) GTEST_SKIP() << "no font files in the runtime folder";
        fs::current_path(disk_->folder());
        layout_ = probe_layout();
    }
    void TearDown() override {
        if (pc::in_graphics_mode()) pc::text_mode();
        pc::close_all();
        fs::current_path(dir_.path());
        disk_.reset();
    }
    // Runs the program in-process over `script` until it quits.
    int run(const std::string& script) {
        RESETALL();
        pc::start_headless();
        pc::reset_headless();
        pc::set_script_end_throws(true);
        pc::push_script(script);
        return RUNMODALIS();
    }
    // "Yes" of the overwrite question for `name` in the current folder, placed
    // as the message box places its first button.
    std::string yes(const std::string& name) {
        const std::string line = "File " + pc::current_dir() + "\\" + name + " exists";
        const uint8_t space = CHARSPACE;
        CHARSPACE = 2;
        FONTLOADED = LOADFONT("dub10");
        const int w = std::max<int>(GETGTEXTLEN(line), GETGTEXTLEN("Overwrite?"));
        CHARSPACE = space;
        const int bw = std::max(w + 10, 200);
        const int bh = 5 * 3 + 3 * FONTHEIGHT + 60;
        const int top = static_cast<int>(std::lround((480 - bh) / 2.0));
        const int left = static_cast<int>(std::lround((640 - bw) / 2.0)) - 16;
        return press(left + 8 + 50, top + 8 + bh - 35);
    }
    std::string shot(const std::string& name) const {
        if (!disk_->mounted()) return {};  // under the file-size limit no picture could be written
        return "shot " + (shots() / name).string() + "\n";
    }
    static fs::path shots() {
        const fs::path p = fs::path(MODALIS_BINARY_DIR) / "shots" / "shell";
        fs::create_directories(p);
        return p;
    }
    TempDir dir_;
    std::optional<smalldisk::SmallDisk> disk_;
    Layout layout_;
};

TEST_P(FullDiskSaves, ErrorBoxShowsDiskFullAndTheOldFilesStayWhole) {
    // A rectangular waveguide's fields, written once while there is room.
    const std::string fields = menu(layout_, 2, 1) + tile(layout_, 2) + menu(layout_, 2, 3);
    ASSERT_EQ(run(fields + menu(layout_, 1, 2) + file_name("f.dat") + menu(layout_, 4, 1) +
                  file_name("e.eps") + menu(layout_, 1, 7)),
              0);
    const std::string prefs = slurp("kvt.ini"), data = slurp("f.dat"), page = slurp("e.eps");
    ASSERT_EQ(page.rfind("%!PS-Adobe", 0), 0u);
    ASSERT_GT(data.size(), 8192u);
    std::vector<std::string> before = disk_->names();
    std::sort(before.begin(), before.end());

    // Less room than even the preferences take: under the file-size limit
    // both saves fail part-way, on the tmpfs at their first block.
    disk_->fill(100);

    std::string s = fields;
    s += menu(layout_, 1, 5) + file_name("kvt.ini") + yes("kvt.ini") + shot("full-prefs.png") +
         "key Esc\n";
    s += menu(layout_, 1, 2) + file_name("f.dat") + yes("f.dat") + shot("full-data.png") +
         "key Esc\n";
    s += menu(layout_, 4, 1) + file_name("e.eps") + yes("e.eps") + shot("full-print.png") +
         "key Esc\n";
    s += menu(layout_, 1, 7);
    const int status = run(s);
    disk_->unlimit();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pc::pending_actions(), 0u) << "every step of the script was taken";
    EXPECT_EQ(J, 61) << "disk full";
    EXPECT_EQ(T[1], "run time error # 61 ");
    EXPECT_EQ(slurp("kvt.ini"), prefs) << "the old preferences are whole";
    EXPECT_EQ(slurp("f.dat"), data) << "the old data file is whole";
    EXPECT_EQ(slurp("e.eps"), page) << "the old printed page is whole";
    std::vector<std::string> after = disk_->names();
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "no temporary left";
    if (GetParam()) {
        for (const char* name : {"full-prefs.png", "full-data.png", "full-print.png"}) {
            const Image box = read_png((shots() / name).string());
            ASSERT_TRUE(box.ok()) << name;
            EXPECT_GT(count_colour(box, palette_rgb(47, 21, 21), 220, 200, 420, 280), 2000)
                << name << ": the error box is on the screen";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskSaves, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "tmpfs" : "FileSizeLimit";
                         });

}  // namespace
