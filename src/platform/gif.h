// Animated GIF of screens: frames of palette indices 0..15 with one colour
// table of 16 entries, encoded with giflib. The 16 colours need no
// quantisation: an index on the screen is the index in the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "platform/framebuffer.h"

namespace pc::gif {

// One frame: width x height palette indices (row-major, one byte per pixel,
// the high four bits ignored).
using Frame = std::vector<uint8_t>;

// Whether this build has the encoder (the browser build has none); without
// it Animation and encode_animation raise ILLEGAL_FUNCTION_CALL.
bool available();

// A GIF89a file written frame by frame: each frame is compressed as it is
// added and its bytes are handed to the sink at once, so that what is held
// in memory does not grow with the number of frames. Every frame is shown
// for `delay_cs` hundredths of a second (0..65535), the whole looping for
// ever (the NETSCAPE2.0 extension). Width and height 1..65535; a bad size or
// an encoder failure raises ILLEGAL_FUNCTION_CALL, an encoder short of
// memory OUT_OF_MEMORY; whatever the sink raises (a full disk, say) comes
// out of the call that made the bytes.
class Animation {
public:
    using Sink = std::function<void(const uint8_t* bytes, size_t n)>;
    Animation(int width, int height, const Rgb8 palette[16], int delay_cs, Sink sink);
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Adds one frame of width x height indices.
    void add(const uint8_t* pixels);
    // Writes the trailer; no frame may be added after it. At least one
    // frame must have been added (ILLEGAL_FUNCTION_CALL otherwise).
    void finish();

    // The encoder's callback (internal).
    int take(const uint8_t* bytes, int n);

private:
    void check(int status, const char* what);
    void* gif_ = nullptr;  // GifFileType
    int width_, height_, delay_;
    Sink sink_;
    std::exception_ptr failed_;  // what the sink raised, given again to the caller
    size_t frames_ = 0;
    std::vector<uint8_t> row_;
};

// The whole file of the frames in memory (an Animation into a vector).
// At least one frame, each of width x height pixels, else
// ILLEGAL_FUNCTION_CALL.
std::vector<uint8_t> encode_animation(int width, int height, const std::vector<Frame>& frames,
                                      const Rgb8 palette[16], int delay_cs);

// The framebuffer's attributes now, as one frame of the screen's size.
Frame screen_frame();
// The framebuffer itself, SCREEN_W x SCREEN_H indices (for Animation::add).
const uint8_t* screen_pixels();
// The colours the attributes show now (palette through the attribute map).
void screen_palette(Rgb8 palette[16]);

}  // namespace pc::gif
