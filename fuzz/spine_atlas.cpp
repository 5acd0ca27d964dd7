// Text atlases of the skeleton runtime. Every region kept lies on a page of its atlas and is found again
// by its name; the texture hook runs only for an atlas that was read whole.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "extensions/spine/spAtlas.h"
#include "fuzz/support/GxFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t textures = 0;
    spine::spHooks hooks;
    // A size of 0 now and then: pages without texture must give zero UVs, not divide by zero.
    hooks.createTexture = [&](spine::spAtlasPage* page, const char*, int) {
        page->width = (textures++ % 3) * 128;
        page->height = 64;
    };
    const auto atlas =
        spine::spAtlas::create(std::string_view(reinterpret_cast<const char*>(data), size), "dir/", 1, hooks);
    if (!atlas) {
        GX_FUZZ_CHECK(textures == 0);
        return 0;
    }
    GX_FUZZ_CHECK(textures == atlas->getPages().size());
    const auto& pages = atlas->getPages();
    for (const spine::spAtlasRegion& region : atlas->getRegions()) {
        GX_FUZZ_CHECK(region.page >= pages.data() && region.page < pages.data() + pages.size());
        GX_FUZZ_CHECK(atlas->findRegion(region.name) != nullptr);
        GX_FUZZ_CHECK(region.originalWidth > 0 && region.originalHeight > 0);
        if (region.page->width == 0) {
            GX_FUZZ_CHECK(region.u == 0 && region.v == 0 && region.u2 == 0 && region.v2 == 0);
        }
    }
    return 0;
}
