// PNG files, as the texture loader decodes them.
#include <cstddef>
#include <cstdint>

#include "engine/platform/linux/GxPngDecoder.h"
#include "engine/platform/linux/GxRgbaBitmap.h"
#include "fuzz/support/GxFuzzCheck.h"

// Requires pixels and an allowed size of a bitmap the decoder accepts; hasAlpha goes unchecked,
// since a PNG may carry alpha or not.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gx::GxRgbaBitmap bitmap;
    if (gx::GxPngDecoder::decode(data, size, bitmap)) {
        GX_FUZZ_CHECK(bitmap.pixels && gx::gxBitmapSizeAllowed(bitmap.width, bitmap.height));
    }
    return 0;
}
