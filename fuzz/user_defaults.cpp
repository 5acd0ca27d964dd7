// The legacy "UserDefault.xml" as the user-defaults store migrates it. The first byte chooses what is done
// with every key the file names: read twice as a string (0), an integer (1) or a flag (2), or set and
// read back (3); with bit 2 set the same bytes also stand as the store's own file. A value must never
// change between two reads, and a value the game set must be what it reads.
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/files/GxUserDefault.h"
#include "engine/platform/linux/GxDefaultsFile.h"
#include "engine/platform/linux/GxWritableFolder.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"

namespace {

constexpr size_t kMaxKeys = 8;
const char* const kMissing = "\x01missing";

// The names of the root's child elements, the keys the legacy file holds.
std::vector<std::string> keysOf(const uint8_t* data, size_t size) {
    std::vector<std::string> keys;
    tinyxml2::XMLDocument document;
    document.Parse(reinterpret_cast<const char*>(data), size);
    const tinyxml2::XMLElement* root = document.RootElement();
    for (const tinyxml2::XMLElement* child = root ? root->FirstChildElement() : nullptr;
         child && keys.size() < kMaxKeys; child = child->NextSiblingElement()) {
        keys.emplace_back(child->Name());
    }
    return keys;
}

void exercise(gx::GxUserDefault* defaults, const char* key, int operation) {
    switch (operation) {
        case 0: {
            const std::string first = defaults->getStringForKey(key, kMissing);
            GX_FUZZ_CHECK(defaults->getStringForKey(key, kMissing) == first);
            break;
        }
        case 1: {
            const int first = defaults->getIntegerForKey(key, -12345);
            GX_FUZZ_CHECK(defaults->getIntegerForKey(key, -12345) == first);
            break;
        }
        case 2: {
            const bool first = defaults->getBoolForKey(key, true);
            GX_FUZZ_CHECK(defaults->getBoolForKey(key, true) == first);
            break;
        }
        default:
            defaults->setStringForKey(key, "set");
            GX_FUZZ_CHECK(defaults->getStringForKey(key, kMissing) == "set");
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gx::GxWritableFolder::setPath(gx::fuzz::GxFuzzScratch::folder() + "writable/");
    gx::GxDefaultsFile::setPath(gx::fuzz::GxFuzzScratch::folder() + "writable/UserDefaults.plist");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using gx::fuzz::GxFuzzScratch;
    if (size == 0) {
        return 0;
    }
    gx::GxUserDefault::purgeSharedUserDefault();
    // Made by the first question for it.
    gx::GxWritableFolder::getPath();
    std::remove(gx::GxDefaultsFile::getPath().c_str());
    GxFuzzScratch::write("writable/UserDefault.xml", data + 1, size - 1);
    if (data[0] & 4) {
        GxFuzzScratch::write("writable/UserDefaults.plist", data + 1, size - 1);
    }

    gx::GxUserDefault* defaults = gx::GxUserDefault::sharedUserDefault();
    for (const std::string& key : keysOf(data + 1, size - 1)) {
        exercise(defaults, key.c_str(), data[0] & 3);
    }
    gx::GxUserDefault::purgeSharedUserDefault();
    return 0;
}
