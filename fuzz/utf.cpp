// UTF-8 and UTF-16 conversions of the labels' texts. The input is read both as UTF-8 bytes and as 16-bit
// units; every conversion must agree on the number of characters.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/GxUtf.h"
#include "fuzz/support/GxFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int max = size > 4096 ? 4096 : static_cast<int>(size);
    // Bounded by max, so no terminator is needed; the sanitizers see any read past the input.
    const auto* text = reinterpret_cast<const char*>(data);
    const int length = gx::gxUtf8Length(text, max);
    int count = -1;
    std::unique_ptr<unsigned short[]> units(gx::gxUtf8ToUtf16(text, max, &count));
    GX_FUZZ_CHECK(units && count == length && gx::gxUtf16Length(units.get()) <= count);
    GX_FUZZ_CHECK(static_cast<int>(gx::gxUtf8ToCodePoints(text, max).size()) == length);

    std::vector<unsigned short> wide(size / 2 + 1, 0);
    std::memcpy(wide.data(), data, size / 2 * 2);
    int read = 0;
    int written = 0;
    std::unique_ptr<char[]> back(gx::gxUtf16ToUtf8(wide.data(), -1, &read, &written));
    if (back) {
        GX_FUZZ_CHECK(static_cast<int>(std::strlen(back.get())) == written);
    }
    std::vector<unsigned short> copied = gx::gxUtf16ToVector(wide.data());
    gx::gxUtf16TrimTrailingSpace(copied);
    gx::gxUtf16FindLastNotChar(copied, ' ');
    return 0;
}
