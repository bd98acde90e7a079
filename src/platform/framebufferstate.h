// State of the display stand-in, shared by the drawing routines and the
// backends that show it. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <string>

#include "base/record.h"
#include "platform/framebuffer.h"

namespace pc::detail {

// The colours a VGA card shows after power-on, in 6-bit DAC levels.
inline constexpr Rgb6 DEFAULT_PALETTE[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

// Drawing clip rectangle CLIPX1..CLIPY2: screen pixels inclusive, the whole
// screen at first.
// clang-format off
#define DISPLAY_STATE(FIELD, ARRAY)                                                                \
    ARRAY(uint8_t, FRAMEBUF, SCREEN_W * SCREEN_H, {}) /* attribute 0..15 per pixel, row-major */    \
    ARRAY(Rgb6, PALETTE, 16, {DEFAULT_PALETTE[0], DEFAULT_PALETTE[1], DEFAULT_PALETTE[2],          \
        DEFAULT_PALETTE[3], DEFAULT_PALETTE[4], DEFAULT_PALETTE[5], DEFAULT_PALETTE[6],             \
        DEFAULT_PALETTE[7], DEFAULT_PALETTE[8], DEFAULT_PALETTE[9], DEFAULT_PALETTE[10],            \
        DEFAULT_PALETTE[11], DEFAULT_PALETTE[12], DEFAULT_PALETTE[13], DEFAULT_PALETTE[14],         \
        DEFAULT_PALETTE[15]})                         /* DAC registers, 6-bit levels 0..63 */       \
    ARRAY(uint8_t, ATTRMAP, 16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) /* attribute -> register 0..15 */ \
    FIELD(int, CLIPX1, 0)                                                                           \
    FIELD(int, CLIPY1, 0)                                                                           \
    FIELD(int, CLIPX2, SCREEN_W - 1)                                                                \
    FIELD(int, CLIPY2, SCREEN_H - 1)                                                                \
    FIELD(bool, GRAPHICS_ON, false)    /* graphics mode selected; false: text */                    \
    FIELD(uint64_t, FRAME_VERSION, 1)  /* grows on every change; starts at 1 */
// clang-format on

DISPLAY_STATE(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

// The display as at power-on (reset_display does it the way the drawing
// routines do, with the change counted for the window).
inline void RESETDISPLAY() {
    DISPLAY_STATE(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(DISPLAY_STATE, RESETDISPLAY);

}  // namespace pc::detail
