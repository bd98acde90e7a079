// A PNG screenshot read back as 8-bit RGB (through the tests' one PNG
// reader), so tests can check pixels of the screens they saved.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pngfile.h"

namespace shelltest {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // width * height * 3
    bool ok() const { return width > 0; }
    // Pixel as 0xRRGGBB.
    unsigned at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
    }
};

inline Image read_png(const std::string& path) {
    Image img;
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (!pc::read_png(path, w, h, rgb)) return img;
    img.width = w;
    img.height = h;
    img.rgb = std::move(rgb);
    return img;
}

// Number of pixels of colour `c` inside the rectangle (inclusive).
inline int count_colour(const Image& img, unsigned c, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (img.at(x, y) == c) ++n;
    return n;
}

// Palette entry of the fixed 16-colour palette as 8-bit RGB (6-bit level
// times 255 / 63, rounded).
inline unsigned palette_rgb(int r6, int g6, int b6) {
    auto s = [](int v) { return static_cast<unsigned>((v * 255 + 31) / 63); };
    return (s(r6) << 16) | (s(g6) << 8) | s(b6);
}

}  // namespace shelltest
