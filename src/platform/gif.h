// Animated GIF of screens: frames of palette indices 0..15 with one colour
// table of 16 entries, written with giflib into memory. The 16 colours need
// no quantisation: an index on the screen is the index in the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display.h"

namespace pc::gif {

// One frame: width x height palette indices (row-major, one byte per pixel,
// the high four bits ignored).
using Frame = std::vector<uint8_t>;

// A GIF89a file of the frames, each shown for `delay_cs` hundredths of a
// second, looping for ever (the NETSCAPE2.0 extension). Width and height
// 1..65535, every frame of width x height pixels, at least one frame; a
// mismatch or an encoder failure raises ILLEGAL_FUNCTION_CALL.
std::vector<uint8_t> encode_animation(int width, int height, const std::vector<Frame>& frames,
                                      const Rgb8 palette[16], int delay_cs);

// The framebuffer's attributes now, as one frame of the screen's size.
Frame screen_frame();
// The colours the attributes show now (palette through the attribute map).
void screen_palette(Rgb8 palette[16]);

}  // namespace pc::gif
