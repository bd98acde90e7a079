// Animated GIF through giflib, written into memory; the caller stores the
// bytes through the output mechanism of saving.cpp like every other output.
#include "platform/gif.h"

#ifndef MODALIS_NO_GIF
#include <gif_lib.h>
#endif

#include <cstring>
#include <string>

#include "base/runerror.h"
#include "platform/displaystate.h"

namespace pc::gif {

#ifndef MODALIS_NO_GIF
namespace {

// The write callback handed to EGifOpen: UserData carries the address of encode_animation's byte
// vector. Returning n reports the whole block as taken; giflib treats a smaller count as a failed
// write.
int append(GifFileType* g, const GifByteType* data, int n) {
    auto* out = static_cast<std::vector<uint8_t>*>(g->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// Closes the encoder on every path; EGifCloseFile frees it even on failure.
struct Encoder {
    GifFileType* g = nullptr;
    // Runs when an error leaves encode_animation early. After a normal finish g is already null,
    // so the encoder is not closed twice.
    ~Encoder() {
        if (g) {
            int err = 0;
            EGifCloseFile(g, &err);
        }
    }
    void check(int status, const char* what) const {
        if (status != GIF_OK)
            raise_error(rterr::ILLEGAL_FUNCTION_CALL, std::string("GIF: ") + what);
    }
};

}  // namespace

std::vector<uint8_t> encode_animation(int width, int height, const std::vector<Frame>& frames,
                                      const Rgb8 palette[16], int delay_cs) {
    if (width < 1 || height < 1 || width > 65535 || height > 65535 || frames.empty())
        raise_error(rterr::ILLEGAL_FUNCTION_CALL, "GIF: no frames or a bad size");
    // Widened before multiplying, because 65535 x 65535 = 4294836225 does not fit a 32-bit int.
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (const Frame& f : frames)
        if (f.size() != pixels)
            raise_error(rterr::ILLEGAL_FUNCTION_CALL, "GIF: a frame of another size");
    // The delay is stored in 16 bits, so 70000 becomes 65535 and a negative delay becomes 0.
    if (delay_cs < 0) delay_cs = 0;
    if (delay_cs > 65535) delay_cs = 65535;

    // Must be declared before the Encoder: locals are destroyed in reverse order, and closing the
    // encoder can still write through append into this vector.
    std::vector<uint8_t> out;
    Encoder e;
    int err = 0;
    e.g = EGifOpen(&out, append, &err);
    if (!e.g) raise_error(rterr::ILLEGAL_FUNCTION_CALL, "GIF: encoder not opened");
    // Has to precede the screen descriptor, since that call writes the header containing the
    // version.
    EGifSetGifVersion(e.g, true);  // GIF89a: delays and the loop extension

    GifColorType colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] = GifColorType{palette[i].r, palette[i].g, palette[i].b};
    ColorMapObject* map = GifMakeMapObject(16, colours);
    if (!map) raise_error(rterr::ILLEGAL_FUNCTION_CALL, "GIF: no colour table");
    // giflib copies the colour map, so ours is freed at once. The status is checked only after
    // that, so an error raised by check cannot leak the map.
    const int screen = EGifPutScreenDesc(e.g, width, height, 4, 0, map);
    GifFreeMapObject(map);
    e.check(screen, "screen descriptor");

    // NETSCAPE2.0 application extension: loop count 0, for ever.
    static const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // Sub-block number 1, then the loop count as two bytes, low byte first.
    static const GifByteType loop[] = {1, 0, 0};
    e.check(EGifPutExtensionLeader(e.g, APPLICATION_EXT_FUNC_CODE), "loop extension");
    e.check(EGifPutExtensionBlock(e.g, sizeof app, app), "loop extension");
    e.check(EGifPutExtensionBlock(e.g, sizeof loop, loop), "loop extension");
    e.check(EGifPutExtensionTrailer(e.g), "loop extension");

    // EGifPutLine wants a writable line, so each row is copied here and the caller's frames stay
    // untouched.
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (const Frame& f : frames) {
        GraphicsControlBlock gcb{};
        // Each frame covers the full screen, so the previous one can be left in place and simply
        // painted over.
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.UserInputFlag = false;
        gcb.DelayTime = delay_cs;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        e.check(EGifPutExtension(e.g, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext),
                "frame delay");
        // No local colour table: the frame uses the global one from the screen descriptor.
        e.check(EGifPutImageDesc(e.g, 0, 0, width, height, false, nullptr), "image descriptor");
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = f.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
            // Keeps each index inside the 16-entry table; a byte of 0x1F, for instance, is written
            // as 15.
            for (int x = 0; x < width; ++x) row[static_cast<size_t>(x)] = src[x] & 0x0F;
            e.check(EGifPutLine(e.g, row.data(), width), "image data");
        }
    }
    // Ownership is taken from e first, because EGifCloseFile frees the encoder even when it fails
    // and the raise below would make the destructor close it again. Closing also writes the file's
    // trailer, so out is complete only afterwards.
    GifFileType* g = e.g;
    e.g = nullptr;
    if (EGifCloseFile(g, &err) != GIF_OK)
        raise_error(rterr::ILLEGAL_FUNCTION_CALL, "GIF: not finished");
    return out;
}

#else
std::vector<uint8_t> encode_animation(int, int, const std::vector<Frame>&, const Rgb8[16], int) {
    raise_error(rterr::ILLEGAL_FUNCTION_CALL, "GIF: not in this build");
}
#endif

Frame screen_frame() {
    // The frame is a copy, so later drawing does not alter it.
    return Frame(detail::FRAMEBUF, detail::FRAMEBUF + static_cast<size_t>(SCREEN_W) * SCREEN_H);
}

// Frames hold attributes, not colours, so read the palette while it still matches the captured
// screen.
void screen_palette(Rgb8 palette[16]) {
    for (int i = 0; i < 16; ++i) palette[i] = attribute_rgb8(i);
}

}  // namespace pc::gif
