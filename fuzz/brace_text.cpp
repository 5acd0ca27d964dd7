// The brace texts of sheets and property lists: "{x,y}", "{w,h}" and "{{x,y},{w,h}}".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/GxGeometry.h"
#include "fuzz/support/GxFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The readers take C strings: the text ends at its first NUL, as a property-list string would.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> pieces;
    if (gx::splitBracedPair(text.c_str(), pieces)) {
        GX_FUZZ_CHECK(pieces.size() == 2);
    } else {
        GX_FUZZ_CHECK(pieces.empty());
    }
    gx::GxPointFromString(text.c_str());
    gx::GxSizeFromString(text.c_str());
    gx::GxRectFromString(text.c_str());
    return 0;
}
