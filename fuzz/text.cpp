// Texts drawn by the text rasteriser (labels, the edit box): the first bytes choose the font, the size,
// the box, the alignment, the stroke and the shadow; the rest is the UTF-8 text, at most 256 bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/linux/GxRgbaBitmap.h"
#include "engine/platform/linux/GxTextRasterizer.h"
#include "fuzz/support/GxFuzzCheck.h"

namespace {

constexpr size_t kStyleBytes = 8;
constexpr size_t kMaxTextBytes = 256;
const char* const kFonts[] = {"Arial", "Arial-BoldMT", "FZDaHei-B02S", "Helvetica", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kStyleBytes) {
        return 0;
    }
    gx::GxTextStyle style;
    style.fontName = kFonts[data[0] % (sizeof(kFonts) / sizeof(kFonts[0]))];
    style.fontSize = data[1] % 48;
    style.width = data[2] % 4 == 0 ? 0 : data[2];
    style.height = data[3] % 4 == 0 ? 0 : data[3] / 2;
    style.alignCode = data[4];
    style.stroke = (data[5] & 1) != 0;
    style.strokeSize = static_cast<float>(data[5] >> 1) / 8.0f;
    style.shadow = (data[6] & 1) != 0;
    style.shadowOffsetX = static_cast<float>(static_cast<int8_t>(data[6])) / 4.0f;
    style.shadowOffsetY = static_cast<float>(static_cast<int8_t>(data[7])) / 4.0f;
    style.shadowBlur = static_cast<float>(data[7] % 16);
    style.shadowOpacity = 0.5f;
    const size_t textBytes = size - kStyleBytes < kMaxTextBytes ? size - kStyleBytes : kMaxTextBytes;
    const std::string text(reinterpret_cast<const char*>(data + kStyleBytes), textBytes);

    gx::GxRgbaBitmap bitmap;
    if (gx::GxTextRasterizer::rasterize(text.c_str(), style, bitmap)) {
        GX_FUZZ_CHECK(bitmap.pixels && gx::gxBitmapSizeAllowed(bitmap.width, bitmap.height));
    }
    return 0;
}
