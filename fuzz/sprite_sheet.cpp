// Sprite sheets: property lists whose frames the sprite-frame cache registers. A sheet of a format it
// does not read registers nothing, and every alias it registers leads to a frame.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/GxArray.h"
#include "engine/base/GxDictionary.h"
#include "engine/base/GxString.h"
#include "engine/files/GxPropertyList.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "engine/textures/GxTexture2D.h"
#include "fuzz/support/GxFuzzCheck.h"

namespace {

gx::GxDictionary* dictionaryFor(gx::GxDictionary* dictionary, const char* key) {
    return dictionary ? dynamic_cast<gx::GxDictionary*>(dictionary->objectForKey(key)) : nullptr;
}

// The format as its text says, without the engine's reading of it.
bool formatIsRead(gx::GxDictionary* sheet) {
    gx::GxDictionary* metadata = dictionaryFor(sheet, "metadata");
    gx::GxString* format = metadata ? metadata->stringForKey("format") : nullptr;
    if (!format) {
        return true;
    }
    errno = 0;
    const long long value = std::strtoll(format->getCString(), nullptr, 10);
    return errno == 0 && value >= 0 && value <= 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gx::GxObject* top = gx::GxPropertyList::parse(data, size);
    auto* sheet = dynamic_cast<gx::GxDictionary*>(top);
    gx::GxDictionary* frames = dictionaryFor(sheet, "frames");
    if (frames) {
        // A texture without a GL name: frames only hold it.
        auto* texture = new gx::GxTexture2D();
        gx::GxSpriteFrameCache* cache = gx::GxSpriteFrameCache::sharedSpriteFrameCache();
        cache->init();
        cache->addSpriteFramesWithDictionary(sheet, texture);
        const bool read = formatIsRead(sheet);
        for (gx::GxDictElement* element : *frames) {
            gx::GxSpriteFrame* frame = cache->spriteFrameByName(element->getStrKey());
            GX_FUZZ_CHECK(read || !frame);
            auto* frameValues = dynamic_cast<gx::GxDictionary*>(element->getObject());
            auto* aliases =
                frameValues ? dynamic_cast<gx::GxArray*>(frameValues->objectForKey("aliases")) : nullptr;
            if (!frame || !aliases) {
                continue;
            }
            for (gx::GxObject* alias : *aliases) {
                if (auto* name = dynamic_cast<gx::GxString*>(alias)) {
                    GX_FUZZ_CHECK(cache->spriteFrameByName(name->getCString()) != nullptr);
                }
            }
        }
        cache->init();
        texture->release();
    }
    if (top) {
        top->release();
    }
    return 0;
}
