// XML property lists, the form of the game's data files and sheets. Every key the document gives a value
// the reader keeps must be found again in the dictionary read, under its own text, at any length.
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/base/GxDictionary.h"
#include "engine/files/GxPropertyList.h"
#include "fuzz/support/GxFuzzCheck.h"

namespace {

bool isKept(const tinyxml2::XMLElement* value) {
    for (const char* kind : {"string", "integer", "real", "true", "false", "dict", "array"}) {
        if (std::strcmp(value->Name(), kind) == 0) {
            return true;
        }
    }
    return false;
}

void checkKeys(const tinyxml2::XMLElement* element, gx::GxDictionary* dictionary) {
    gx::GxPropertyList::forEachEntry(element, [&](const std::string& key, const tinyxml2::XMLElement* value) {
        if (!isKept(value)) {
            return true;
        }
        gx::GxObject* found = dictionary->objectForKey(key);
        GX_FUZZ_CHECK(found != nullptr);
        if (std::strcmp(value->Name(), "dict") == 0) {
            auto* inner = dynamic_cast<gx::GxDictionary*>(found);
            // A later entry of the same key may have replaced it with another kind.
            if (inner) {
                checkKeys(value, inner);
            }
        }
        return true;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gx::GxObject* top = gx::GxPropertyList::parse(data, size);
    if (auto* dictionary = dynamic_cast<gx::GxDictionary*>(top)) {
        tinyxml2::XMLDocument document;
        document.Parse(reinterpret_cast<const char*>(data), size);
        const tinyxml2::XMLElement* element = gx::GxPropertyList::topValue(document);
        GX_FUZZ_CHECK(element && std::strcmp(element->Name(), "dict") == 0);
        checkKeys(element, dictionary);
    }
    if (top) {
        top->release();
    }
    return 0;
}
