// Entries of ZIP archives, read by exact name as the file utilities read them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/files/GxFileUtils.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"

// Stores the input as an archive, then looks for two fixed names in it; the returned buffer is
// owned here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = gx::fuzz::GxFuzzScratch::write("pack.zip", data, size);
    for (const char* entry : {"a.txt", "dir/b.bin"}) {
        // Starts non-zero, so a failed read must set it to 0 itself to pass.
        unsigned long length = 99;
        std::unique_ptr<unsigned char[]> bytes(
            gx::GxFileUtils::sharedFileUtils()->getFileDataFromZip(path.c_str(), entry, &length));
        GX_FUZZ_CHECK(bytes ? true : length == 0);
        if (bytes && length > 0) {
            // Touches the buffer's end, so sanitizers notice a length that is too large.
            volatile unsigned char last = bytes[length - 1];
            (void)last;
        }
    }
    return 0;
}
