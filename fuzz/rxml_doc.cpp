// The game's rapidxml reader and the global settings read through it. Whatever the bytes, the document
// is loaded exactly when it has a root, its children are reached the same way by index and by walking,
// and the settings hold, for each key a row gives, the value of its last row.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "Classes/base/GlobalConfig.h"
#include "Classes/base/RxmlDoc.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"

namespace {

constexpr unsigned int kMaxRows = 64;

std::string text(const RxmlDoc::Attribute* attribute) {
    return std::string(attribute->value(), attribute->value_size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gx::GxResourceRoot::setPath(gx::fuzz::GxFuzzScratch::folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = gx::fuzz::GxFuzzScratch::write("globalConfig.xml", data, size);
    std::map<std::string, std::string> lastValues;
    {
        RxmlDoc document(path.c_str());
        const RxmlDoc::Node* root = document.getRoot();
        GX_FUZZ_CHECK(document.isLoaded() == (root != nullptr));
        unsigned int index = 0;
        for (const RxmlDoc::Node* row = root ? root->first_node() : nullptr; row && index < kMaxRows;
             row = row->next_sibling(), ++index) {
            GX_FUZZ_CHECK(RxmlDoc::getChildAt(root, index) == row);
            const RxmlDoc::Attribute* key = RxmlDoc::getAttribute(row, "key");
            const RxmlDoc::Attribute* value = RxmlDoc::getAttribute(row, "value");
            if (key && value) {
                lastValues[text(key)] = text(value);
            }
            RxmlDoc::getIntAttribute(row, "value");
            RxmlDoc::getDoubleAttribute(row, "value");
        }
        if (index < kMaxRows) {
            GX_FUZZ_CHECK(RxmlDoc::getChildAt(root, index) == nullptr);
        }
    }
    GlobalConfig::destroyInstance();
    const GlobalConfig* config = GlobalConfig::getInstance();
    for (const auto& [key, value] : lastValues) {
        GX_FUZZ_CHECK(config->getValue(key) == value);
    }
    return 0;
}
