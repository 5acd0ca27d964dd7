#pragma once

#include <cstring>
#include <string>

#include "extensions/spine/spAtlas.h"
#include "extensions/spine/spHooks.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {

// Skeleton hooks that read files straight from disk and make no textures, for reading skeletons and
// atlases without GL. A missing or empty file reads as none.
inline spine::spHooks gxSpineDiskHooks() {
    spine::spHooks hooks;
    hooks.readFile = [](const char* path, unsigned long* length) -> unsigned char* {
        const std::string bytes = gxReadFile(path);
        *length = 0;
        if (bytes.empty()) {
            return nullptr;
        }
        auto* buffer = new unsigned char[bytes.size()];
        std::memcpy(buffer, bytes.data(), bytes.size());
        *length = bytes.size();
        return buffer;
    };
    hooks.createTexture = [](spine::spAtlasPage*, const char*, int) {};
    hooks.disposeTexture = [](spine::spAtlasPage*) {};
    return hooks;
}

}  // namespace gx::test
