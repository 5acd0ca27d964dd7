#pragma once

#include <cstddef>

#include "engine/platform/linux/GxRgbaBitmap.h"

namespace gx {

// PNG through libpng: every colour type and bit depth becomes 8-bit RGBA; an image with an alpha channel
// or a transparency chunk comes out premultiplied, any other with alpha 255. Safe on any thread.
class GxPngDecoder {
public:
    static bool isPng(const unsigned char* bytes, size_t length);
    // False, with out untouched, for a malformed, truncated or oversized image.
    static bool decode(const unsigned char* bytes, size_t length, GxRgbaBitmap& out);
};

}  // namespace gx
