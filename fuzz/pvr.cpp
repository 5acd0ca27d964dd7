// PowerVR texture files (plain, gzip or ".ccz"), parsed as the texture loader's thread parses them: no GL.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/textures/GxTexturePVR.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = gx::fuzz::GxFuzzScratch::write("texture.pvr", data, size);
    auto* pvr = new gx::GxTexturePVR();
    // On failure the parser has released itself.
    if (pvr->initWithContentsOfFile(path.c_str(), false)) {
        GX_FUZZ_CHECK(pvr->getNumberOfMipmaps() <= gx::kGxPVRMipmapMax);
        for (unsigned int i = 0; i < pvr->getNumberOfMipmaps(); ++i) {
            const gx::GxPVRMipmap& level = pvr->getMipmap(i);
            // Every level is read in full by the upload: touch its first and last bytes.
            if (level.len > 0) {
                volatile unsigned char edge = level.address[0];
                edge = level.address[level.len - 1];
                (void)edge;
            }
        }
        pvr->release();
    }
    return 0;
}
