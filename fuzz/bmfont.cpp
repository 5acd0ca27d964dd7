// Bitmap font (".fnt") files, loaded from a folder as labels load them. A font that loads draws its glyphs
// from an image inside the font's folder, and every character it defines is a 16-bit unit with a finite
// rectangle; nothing is found for a unit beyond 16 bits, which a label may still ask for.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/GxPoolManager.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxBMFontConfiguration.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"

namespace {

// The units looked up: Latin and Greek text, the start of the ideographs and the end of the range.
constexpr std::uint32_t kProbed[][2] = {{0, 0x400}, {0x4E00, 0x5000}, {0xFFF0, 0x10000}};

void checkFont(const gx::GxBMFontConfiguration& font, const std::string& folder) {
    const std::string& atlas = font.getAtlasName();
    GX_FUZZ_CHECK(atlas.compare(0, folder.size(), folder) == 0);
    GX_FUZZ_CHECK(gx::GxFileUtils::isSafeRelativeName(atlas.substr(folder.size())));

    GX_FUZZ_CHECK(font.getCharacterCount() <= 0x10000);
    for (const auto& range : kProbed) {
        for (std::uint32_t unit = range[0]; unit < range[1]; ++unit) {
            if (const gx::gxBMFontDef* def = font.definitionFor(unit)) {
                GX_FUZZ_CHECK(def->charID == unit);
                GX_FUZZ_CHECK(std::isfinite(def->rect.origin.x) && std::isfinite(def->rect.origin.y));
                GX_FUZZ_CHECK(std::isfinite(def->rect.size.width) && std::isfinite(def->rect.size.height));
            }
        }
    }
    for (std::uint32_t unit : {0u, 65u, 0x4E2Du, 0xFFFFu}) {
        GX_FUZZ_CHECK(font.definitionFor(unit | 0x10000) == nullptr);
        GX_FUZZ_CHECK(font.kerningAmount(unit | 0x10000, 86) == 0);
        GX_FUZZ_CHECK(font.kerningAmount(65, unit | 0x10000) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = gx::fuzz::GxFuzzScratch::folder() + "fonts/";
    const std::string path = gx::fuzz::GxFuzzScratch::write("fonts/font.fnt", data, size);
    if (const gx::GxBMFontConfiguration* font = gx::GxBMFontConfiguration::create(path.c_str())) {
        checkFont(*font, folder);
    }
    // The font was handed out autoreleased: the end of the frame lets it go.
    gx::GxPoolManager::sharedPoolManager()->pop();
    return 0;
}
