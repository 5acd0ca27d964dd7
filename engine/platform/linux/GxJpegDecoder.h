#pragma once

#include <cstddef>

#include "engine/platform/linux/GxRgbaBitmap.h"

namespace gx {

// JPEG through libjpeg: colour and greyscale images become 8-bit RGBA with alpha 255. CMYK images are
// refused. Safe on any thread.
class GxJpegDecoder {
public:
    static bool isJpeg(const unsigned char* bytes, size_t length);
    // False, with out untouched, for a malformed, truncated or oversized image.
    static bool decode(const unsigned char* bytes, size_t length, GxRgbaBitmap& out);
};

}  // namespace gx
