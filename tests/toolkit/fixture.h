// Common set-up of the toolkit tests: headless backend, graphics screen,
// palette, fresh toolkit tables and the generated fonts.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "toolkit/tavik.h"

class Toolkit : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a window with the usual grey scheme; returns its handle.
    static int16_t open_window(int row1, int col1, int row2, int col2,
                               const std::string& title = "", bool save = true);
    // Makes a button in the current window.
    static void make_button(int16_t handle, int16_t type, int16_t state, int row1, int col1,
                            int row2, int col2, const std::string& text = "",
                            const std::string& font = "dub8b");
    static void make_field(int16_t handle, int row, int col, int length, const std::string& text,
                           int16_t state = ACTIVE);
    // Screen pixels that differ between two framebuffer copies.
    static long differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
    static std::vector<uint8_t> screen();
    // Pixels of `colour` inside a screen rectangle (inclusive).
    static long count_colour(int x1, int y1, int x2, int y2, int colour);
};

// Script lines of a left click at "X Y": a press, a pause on the spot and a
// release, so that the press is seen by a mouse poll whichever poll takes it.
inline std::string press(const std::string& at) {
    return "down " + at + "\nmove " + at + "\nup\n";
}

// The folder of the generated font files in the program's drive form.
std::string font_folder();
// Host path of a generated font file.
std::string font_file(const std::string& name);

// A screenshot written by the script, as 8-bit RGB.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::array<uint8_t, 3> at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Shot read_shot(const std::string& path);
