// Reading GIF files in tests, through giflib's decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

struct GifFile {
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> rgb;  // each frame as 8-bit RGB, width*height*3 bytes
    std::vector<int> delays;                // each frame's delay, hundredths of a second (-1: none)
    int loops = -1;                         // NETSCAPE2.0 loop count (0 for ever), -1 when absent
};

// Reads every frame of a GIF (full-size frames with the global or their own
// colour table). Returns false when giflib cannot decode the file.
bool read_gif(const std::string& path, GifFile& out);

}  // namespace pc
