// JPEG files, as the texture loader decodes them.
#include <cstddef>
#include <cstdint>

#include "engine/platform/linux/GxJpegDecoder.h"
#include "engine/platform/linux/GxRgbaBitmap.h"
#include "fuzz/support/GxFuzzCheck.h"

// Checks the bitmap only when decoding succeeds; an input the decoder refuses passes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gx::GxRgbaBitmap bitmap;
    if (gx::GxJpegDecoder::decode(data, size, bitmap)) {
        GX_FUZZ_CHECK(bitmap.pixels && gx::gxBitmapSizeAllowed(bitmap.width, bitmap.height));
        // JPEG has no alpha channel, so hasAlpha must stay false.
        GX_FUZZ_CHECK(!bitmap.hasAlpha);
    }
    return 0;
}
