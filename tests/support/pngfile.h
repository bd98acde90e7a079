// Reading PNG files in tests (through libpng; the program itself only
// writes them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// Reads a PNG of any kind (palette, grey, 16-bit, alpha are converted) into
// `rgb` as 8-bit RGB (width*height*3 bytes). Returns false when it cannot be
// read, including a bad checksum or a truncated stream.
bool read_png(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb);

}  // namespace pc
