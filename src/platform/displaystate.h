// State of the display stand-in, shared by the drawing routines and the
// backends that show it. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display.h"

namespace pc::detail {

inline uint8_t FRAMEBUF[SCREEN_W * SCREEN_H] = {};  // attribute 0..15 per pixel, row-major; default 0
inline Rgb6 PALETTE[16] = {};                       // DAC registers, 6-bit levels 0..63; set by reset_display
inline uint8_t ATTRMAP[16] = {0, 1, 2,  3,  4,  5,  6,  7,
                              8, 9, 10, 11, 12, 13, 14, 15};  // attribute -> register 0..15; default identity
inline bool GRAPHICS_ON = false;                    // graphics mode selected; default false (text)
inline uint64_t FRAME_VERSION = 1;                  // grows on every change; starts at 1
inline bool DISPLAY_USABLE = true;                  // the active backend can show 640 x 480 x 16; headless yes
inline std::string DISPLAY_REASON;                  // why not, when DISPLAY_USABLE is false

}  // namespace pc::detail
