// The PNG writer's parts: CRC-32 and Adler-32, a small deflate (fixed Huffman
// codes over greedy hash-chain matches, stored blocks when that would not be
// smaller) in a zlib stream, and 4-bit palette images. No library is needed,
// so every build writes the same bytes for the same screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"

namespace pc::png {

// CRC-32 of ISO 3309 (polynomial 0xEDB88320 reflected), continued from `crc`
// (0 to start), as PNG chunks carry it.
uint32_t crc32(uint32_t crc, const uint8_t* data, size_t n);
// Adler-32 of RFC 1950, continued from `adler` (1 to start).
uint32_t adler32(uint32_t adler, const uint8_t* data, size_t n);

// A complete zlib stream (RFC 1950) holding `data` deflated (RFC 1951).
std::vector<uint8_t> zlib_compress(const uint8_t* data, size_t n);

// A PNG file of a width x height image of palette indices 0..15 (row-major,
// one byte per pixel, the high four bits ignored), stored as a 4-bit palette
// image with the 16 colours of `palette`. Width and height 1..65535.
std::vector<uint8_t> encode_indexed4(int width, int height, const uint8_t* indices,
                                     const Rgb8 palette[16]);

// The screen as PNG bytes: the framebuffer's attributes with the colours
// they show now (palette through the attribute map).
std::vector<uint8_t> screen_png();

}  // namespace pc::png
