/*
 * Decodes a whole GIF with giflib and paints each stored image onto its own black canvas of the
 * logical screen size. Frames are not composited, so whatever lies outside an image's rectangle
 * stays black instead of showing the frame before. The pixel and delay vectors grow together, one
 * entry per image, so an index means the same frame in both.
 */
#include "giffile.h"

#include <gif_lib.h>

#include <cstring>

namespace pc {

bool read_gif(const std::string& path, GifFile& out) {
    int err = 0;
    GifFileType* g = DGifOpenFileName(path.c_str(), &err);
    if (!g) return false;
    if (DGifSlurp(g) != GIF_OK) {
        DGifCloseFile(g, &err);
        return false;
    }
    // Reset only after a successful decode, so a failed read leaves the caller's value untouched.
    out = GifFile{};
    out.width = g->SWidth;
    out.height = g->SHeight;
    for (int k = 0; k < g->ImageCount; ++k) {
        const SavedImage& im = g->SavedImages[k];
        const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : g->SColorMap;
        std::vector<uint8_t> rgb(
            static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3, 0);
        const int w = im.ImageDesc.Width, h = im.ImageDesc.Height;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int px = im.ImageDesc.Left + x, py = im.ImageDesc.Top + y;
                if (!map || px >= out.width || py >= out.height) continue;
                // The raster is packed by the image's own width, while the canvas below is indexed
                // by the screen width.
                const int idx = im.RasterBits[static_cast<size_t>(y) * static_cast<size_t>(w) +
                                              static_cast<size_t>(x)];
                if (idx >= map->ColorCount) continue;
                uint8_t* d = &rgb[(static_cast<size_t>(py) * static_cast<size_t>(out.width) +
                                   static_cast<size_t>(px)) *
                                  3];
                d[0] = map->Colors[idx].Red;
                d[1] = map->Colors[idx].Green;
                d[2] = map->Colors[idx].Blue;
            }
        out.rgb.push_back(std::move(rgb));
        GraphicsControlBlock gcb;
        out.delays.push_back(DGifSavedExtensionToGCB(g, k, &gcb) == GIF_OK ? gcb.DelayTime : -1);
        for (int e = 0; e + 1 < im.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = im.ExtensionBlocks[e];
            const ExtensionBlock& n = im.ExtensionBlocks[e + 1];
            // The count is little-endian in the block after the identifier: bytes 1, 5, 0 give 5.
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && n.ByteCount >= 3 && n.Bytes[0] == 1)
                out.loops = n.Bytes[1] | (n.Bytes[2] << 8);
        }
    }
    DGifCloseFile(g, &err);
    return true;
}

}  // namespace pc
