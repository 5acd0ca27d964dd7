// XML property lists, the form of the game's data files and sheets. Every key the document gives a value
// the reader keeps must be found again in the dictionary read, under its own text, at any length.
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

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
    // A key given twice holds its last value.
    std::map<std::string, const tinyxml2::XMLElement*> last;
    gx::GxPropertyList::forEachEntry(element, [&](const std::string& key, const tinyxml2::XMLElement* value) {
        if (isKept(value)) {
            last[key] = value;
        }
        return true;
    });
    for (const auto& [key, value] : last) {
        gx::GxObject* found = dictionary->objectForKey(key);
        GX_FUZZ_CHECK(found != nullptr);
        if (std::strcmp(value->Name(), "dict") == 0) {
            auto* inner = dynamic_cast<gx::GxDictionary*>(found);
            GX_FUZZ_CHECK(inner != nullptr);
            checkKeys(value, inner);
        }
    }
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
