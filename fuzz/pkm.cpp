// ETC1 texture files (PKM), parsed as the texture loader's thread parses them: no GL. Inputs of odd length
// also stand as their own alpha companion, so the pair's checks are reached too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/textures/GxTextureETC.h"
#include "fuzz/support/GxFuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using gx::fuzz::GxFuzzScratch;
    const std::string path = GxFuzzScratch::write("texture.pkm", data, size);
    const std::string companion = GxFuzzScratch::folder() + "texture_alpha.pkm";
    if (size % 2 == 1) {
        GxFuzzScratch::write("texture_alpha.pkm", data, size);
    } else {
        std::remove(companion.c_str());
    }
    auto* etc = new gx::GxTextureETC();
    // On failure the parser has released itself.
    if (etc->initWithFile(path.c_str(), false)) {
        etc->release();
    }
    return 0;
}
