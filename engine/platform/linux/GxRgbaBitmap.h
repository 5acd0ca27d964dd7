#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace gx {

// Images are at most 65535 pixels on a side (their sizes are 16-bit) and at most 8192 x 8192 pixels in
// all, 256 MiB of RGBA: the bound every decoder checks before it sizes a buffer from a file's header.
constexpr uint32_t kGxMaxBitmapSide = 65535;
constexpr uint64_t kGxMaxBitmapPixels = 8192ull * 8192ull;

inline bool gxBitmapSizeAllowed(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= kGxMaxBitmapSide && height <= kGxMaxBitmapSide &&
           width * height <= kGxMaxBitmapPixels;
}

// What the platform's decoders and the text rasteriser hand to GxImage: width x height pixels of 4 bytes
// (r, g, b, a), rows top first.
struct GxRgbaBitmap {
    std::unique_ptr<unsigned char[]> pixels;
    uint16_t width = 0;
    uint16_t height = 0;
    // The source carried alpha; its colour bytes are then premultiplied. Without it every alpha is 255.
    bool hasAlpha = false;

    // The bytes pixels holds; a bitmap drawn again into no more keeps them.
    size_t capacity = 0;

    // Zeroed pixels; false, with the bitmap as it was, when the size is outside the bound or memory runs
    // out.
    bool allocate(uint64_t w, uint64_t h) {
        if (!gxBitmapSizeAllowed(w, h)) {
            return false;
        }
        const size_t bytes = static_cast<size_t>(w * h * 4);
        if (pixels && capacity >= bytes) {
            std::memset(pixels.get(), 0, bytes);
        } else {
            std::unique_ptr<unsigned char[]> fresh(new (std::nothrow) unsigned char[bytes]());
            if (!fresh) {
                return false;
            }
            pixels = std::move(fresh);
            capacity = bytes;
        }
        width = static_cast<uint16_t>(w);
        height = static_cast<uint16_t>(h);
        return true;
    }
    size_t rowBytes() const { return static_cast<size_t>(width) * 4; }
};

}  // namespace gx
