// A headless screen with the toolkit started, the fonts of the runtime
// folder, and a temporary folder of real files, for the dialog tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Temporary folder: host path and drive form.
    std::string hostdir() const { return dir_; }
    std::string dosdir() const;
    std::string dos(const std::string& relative) const;  // "SUB\A.DAT" inside the folder
    void mkdir(const std::string& relative) const;
    void makefile(const std::string& relative, const std::string& content = "x") const;
    std::string readfile(const std::string& relative) const;

    // Screen row of window-relative row 0 in a window whose outer top is
    // `outertop`, titled, made while `font` is the current font.
    static int titledorigin(const std::string& font, int outertop);
    // Screen centres of the two buttons of a message box over `lines`
    // (1-based): columns of button 1 and button 2, and their row.
    struct MessageButtons {
        int x1, x2, y;
    };
    static MessageButtons messagebuttons(const std::vector<std::string>& lines);
    // Queues a click at screen column x, row y.
    static void click(int x, int y);
    // Queues a screenshot into the build folder. The event loops alternate a
    // mouse poll with a key poll and a scripted click is released on the
    // poll after the one that takes it, so a click taken by a key poll is
    // never seen; a harmless move after the shot keeps the next click on a
    // mouse poll.
    static void shot(const std::string& name);
    // Saves the screen as a PNG in the build folder and returns its path.
    static std::string screenshot(const std::string& name);
    // A screenshot saved by `shot`, read back: pixel (x, y) as 0xRRGGBB.
    struct Picture {
        int width = 0, height = 0;
        std::vector<uint8_t> rgb;
        bool ok() const { return width > 0; }
        unsigned at(int x, int y) const {
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
            return (unsigned(rgb[i]) << 16) | (unsigned(rgb[i + 1]) << 8) | rgb[i + 2];
        }
    };
    static Picture picture(const std::string& name);
    // Pixels of colour `colour` in the screen rectangle.
    static int countcolour(int top, int left, int bottom, int right, int colour);

    std::string dir_;
    std::string start_;  // working directory (drive form) when the test began
};
