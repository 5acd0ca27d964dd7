#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/files/GxFileUtils.h"
#include "fuzz/support/GxFuzzScratch.h"

namespace gx::fuzz {

// The game's table harnesses: the scratch folder is the resource root (set once, in
// LLVMFuzzerInitialize), and each input is written under every file name of the tables under test, so
// rows meant for one table meet the others too and the tables that refer to one another see the same ids.
inline void writeTables(std::initializer_list<const char*> fileNames, const uint8_t* data, size_t size) {
    for (const char* name : fileNames) {
        GxFuzzScratch::write(name, data, size);
    }
}

// What a table keeps of a cell that becomes part of a file name: nothing, or a name that stays inside
// the resource folders.
inline bool isResourceNameOrEmpty(const std::string& name) {
    return name.empty() || (GxFileUtils::isSafeRelativeName(name) && name.find('\\') == std::string::npos);
}

}  // namespace gx::fuzz
