// Animated GIF through giflib. The encoder hands its bytes to the caller's
// sink as it makes them (the batch mode sends them through the output
// mechanism of saving.cpp like every other output), so a long animation is
// never held whole in memory: a frame is compressed and gone before the next
// one is drawn.
#include "platform/gif.h"

#ifndef MODALIS_NO_GIF
#include <gif_lib.h>
#endif

#include <cstring>
#include <string>
#include <utility>

#include "base/runerror.h"
#include "platform/framebufferstate.h"

namespace pc::gif {

bool available() {
#ifndef MODALIS_NO_GIF
    return true;
#else
    return false;
#endif
}

#ifndef MODALIS_NO_GIF
namespace {

// The class keeps the library's handle as void*, so the header can do without gif_lib.h; casts
// back to the real type go through here.
GifFileType* encoder(void* g) {
    return static_cast<GifFileType*>(g);
}

// giflib calls this for output. UserData is the `this` given to EGifOpen, and a count other than n
// tells the library that the write failed.
extern "C" int take_bytes(GifFileType* g, const GifByteType* data, int n) {
    return static_cast<Animation*>(g->UserData)->take(data, n);
}

}  // namespace

// The sink is already called from here, since the header, colour table and loop extension are
// written during construction.
Animation::Animation(int width, int height, const Rgb8 palette[16], int delay_cs, Sink sink)
    : width_(width), height_(height), delay_(delay_cs), sink_(std::move(sink)) {
    if (width < 1 || height < 1 || width > 65535 || height > 65535)
        raise_error(rterr::ILLEGAL_FUNCTION_CALL, "GIF: a bad size");
    // A delay out of range is clamped, not refused: -5 becomes 0 and 70000 becomes 65535, the most
    // its 16-bit field holds.
    if (delay_ < 0) delay_ = 0;
    if (delay_ > 65535) delay_ = 65535;
    row_.resize(static_cast<size_t>(width));
    int err = 0;
    gif_ = EGifOpen(this, take_bytes, &err);
    if (!gif_)
        raise_error(
            err == E_GIF_ERR_NOT_ENOUGH_MEM ? rterr::OUT_OF_MEMORY : rterr::ILLEGAL_FUNCTION_CALL,
            "GIF: encoder not opened");
    // A constructor that throws never gets its destructor run, so the encoder has to be closed
    // here.
    try {
        // Must precede the screen descriptor, which is what writes the signature with the version.
        EGifSetGifVersion(encoder(gif_), true);  // GIF89a: delays and the loop extension
        GifColorType colours[16];
        for (int i = 0; i < 16; ++i)
            colours[i] = GifColorType{palette[i].r, palette[i].g, palette[i].b};
        ColorMapObject* map = GifMakeMapObject(16, colours);
        if (!map) raise_error(rterr::OUT_OF_MEMORY, "GIF: no colour table");
        // The status is checked only after the map is freed, because check may throw and would
        // leak it. The library keeps its own copy of the colours.
        const int screen = EGifPutScreenDesc(encoder(gif_), width, height, 4, 0, map);
        GifFreeMapObject(map);
        check(screen, "screen descriptor");

        // NETSCAPE2.0 application extension: loop count 0, for ever.
        static const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        // Sub-block id 1, then the 16-bit loop count, low byte first.
        static const GifByteType loop[] = {1, 0, 0};
        check(EGifPutExtensionLeader(encoder(gif_), APPLICATION_EXT_FUNC_CODE), "loop extension");
        check(EGifPutExtensionBlock(encoder(gif_), sizeof app, app), "loop extension");
        check(EGifPutExtensionBlock(encoder(gif_), sizeof loop, loop), "loop extension");
        check(EGifPutExtensionTrailer(encoder(gif_)), "loop extension");
    } catch (...) {
        sink_ = nullptr;  // the trailer of an abandoned file goes nowhere
        int e = 0;
        EGifCloseFile(encoder(gif_), &e);
        throw;
    }
}

// Closes an animation that was never finished. Dropping the sink first keeps the closing bytes
// from reaching a caller who may already be unwinding.
Animation::~Animation() {
    if (!gif_) return;
    sink_ = nullptr;
    int err = 0;
    EGifCloseFile(encoder(gif_), &err);  // frees it even on failure
}

// Returns n for bytes accepted and 0 for failure. After one failure the sink is not called again;
// with no sink the bytes are swallowed as if written.
int Animation::take(const uint8_t* bytes, int n) {
    if (failed_) return 0;
    if (!sink_) return n;
    // Nothing may be thrown through the C library: it is kept and raised
    // again once the library has returned.
    try {
        sink_(bytes, static_cast<size_t>(n));
    } catch (...) {
        failed_ = std::current_exception();
        return 0;
    }
    return n;
}

// The sink's own exception goes first: the library would report it merely as a failed write, and
// the caller would lose the real cause.
void Animation::check(int status, const char* what) {
    if (failed_) std::rethrow_exception(failed_);
    if (status == GIF_OK) return;
    raise_error(encoder(gif_)->Error == E_GIF_ERR_NOT_ENOUGH_MEM ? rterr::OUT_OF_MEMORY
                                                                 : rterr::ILLEGAL_FUNCTION_CALL,
                std::string("GIF: ") + what);
}

// `pixels` must hold width x height bytes. The order is fixed by the format: the control extension
// applies to the image that follows it.
void Animation::add(const uint8_t* pixels) {
    if (!gif_) raise_error(rterr::ILLEGAL_FUNCTION_CALL, "GIF: a frame after the end");
    GraphicsControlBlock gcb{};
    // Each frame covers the whole screen from 0,0, so the previous one can simply stay in place.
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delay_;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    const size_t n = EGifGCBToExtension(&gcb, ext);
    check(EGifPutExtension(encoder(gif_), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext),
          "frame delay");
    // No local colour map: the frame uses the table written by the constructor.
    check(EGifPutImageDesc(encoder(gif_), 0, 0, width_, height_, false, nullptr),
          "image descriptor");
    for (int y = 0; y < height_; ++y) {
        // Widened before multiplying: at 65535 x 65535 the offsets pass four thousand million,
        // beyond a 32-bit int.
        const uint8_t* src = pixels + static_cast<size_t>(y) * static_cast<size_t>(width_);
        // Masked into a row of our own because the caller's pixels are const; 0x1F is written as
        // index 15.
        for (int x = 0; x < width_; ++x) row_[static_cast<size_t>(x)] = src[x] & 0x0F;
        check(EGifPutLine(encoder(gif_), row_.data(), width_), "image data");
    }
    ++frames_;
}

// With no frames this raises before anything is closed, so frames can still be added afterwards.
void Animation::finish() {
    if (!gif_) raise_error(rterr::ILLEGAL_FUNCTION_CALL, "GIF: finished twice");
    if (frames_ == 0) raise_error(rterr::ILLEGAL_FUNCTION_CALL, "GIF: no frames");
    GifFileType* g = encoder(gif_);
    // Cleared before closing, since EGifCloseFile frees the handle even on failure and the
    // destructor must not close it again. The sink stays set, so the trailer reaches it.
    gif_ = nullptr;
    int err = 0;
    const int status = EGifCloseFile(g, &err);
    if (failed_) std::rethrow_exception(failed_);
    if (status != GIF_OK)
        raise_error(
            err == E_GIF_ERR_NOT_ENOUGH_MEM ? rterr::OUT_OF_MEMORY : rterr::ILLEGAL_FUNCTION_CALL,
            "GIF: not finished");
}

#else
Animation::Animation(int width, int height, const Rgb8[16], int delay_cs, Sink sink)
    : width_(width), height_(height), delay_(delay_cs), sink_(std::move(sink)) {
    (void)gif_;
    (void)width_;
    (void)height_;
    (void)delay_;
    (void)failed_;
    (void)frames_;
    (void)row_;
    raise_error(rterr::ILLEGAL_FUNCTION_CALL, "GIF: not in this build");
}
Animation::~Animation() = default;
int Animation::take(const uint8_t*, int n) {
    return n;
}
void Animation::check(int, const char*) {}
// Not reached through an object, as the constructor above always raises.
void Animation::add(const uint8_t*) {}
void Animation::finish() {}
#endif

std::vector<uint8_t> encode_animation(int width, int height, const std::vector<Frame>& frames,
                                      const Rgb8 palette[16], int delay_cs) {
    if (width < 1 || height < 1 || width > 65535 || height > 65535 || frames.empty())
        raise_error(rterr::ILLEGAL_FUNCTION_CALL, "GIF: no frames or a bad size");
    // Every frame is measured before the encoder opens, because add gets a bare pointer and cannot
    // check its length.
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (const Frame& f : frames)
        if (f.size() != pixels)
            raise_error(rterr::ILLEGAL_FUNCTION_CALL, "GIF: a frame of another size");
    // Declared before the Animation, whose sink refers to it, so that it is destroyed after it.
    std::vector<uint8_t> out;
    Animation a(width, height, palette, delay_cs,
                [&out](const uint8_t* b, size_t n) { out.insert(out.end(), b, b + n); });
    for (const Frame& f : frames) a.add(f.data());
    a.finish();
    return out;
}

// A copy, which later drawing leaves unchanged, whereas screen_pixels points at the live buffer.
Frame screen_frame() {
    return Frame(detail::FRAMEBUF, detail::FRAMEBUF + static_cast<size_t>(SCREEN_W) * SCREEN_H);
}

const uint8_t* screen_pixels() {
    return detail::FRAMEBUF;
}

void screen_palette(Rgb8 palette[16]) {
    for (int i = 0; i < 16; ++i) palette[i] = attribute_rgb8(i);
}

}  // namespace pc::gif
