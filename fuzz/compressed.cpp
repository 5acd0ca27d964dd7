// Compressed files: the same bytes inflated as gzip and as ".ccz" (plain or keyed), with a bound small
// enough that a bomb costs milliseconds; the bound's logic is the same at any size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/files/ZipUtils.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"

namespace {

constexpr size_t kMaxInflatedSize = 4u * 1024u * 1024u;

void inflateWith(int (*inflate)(const char*, unsigned char**), const std::string& path) {
    unsigned char* out = nullptr;
    const int length = inflate(path.c_str(), &out);
    GX_FUZZ_CHECK((length < 0) == (out == nullptr));
    GX_FUZZ_CHECK(length < 0 || static_cast<size_t>(length) <= kMaxInflatedSize);
    if (length > 0) {
        volatile unsigned char last = out[length - 1];
        (void)last;
    }
    std::free(out);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gx::ZipUtils::setMaxInflatedSize(kMaxInflatedSize);
    gx::ZipUtils::setCCZKey(0x12345678u, 0x9abcdef0u, 0x0fedcba9u, 0x87654321u);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = gx::fuzz::GxFuzzScratch::write("file.ccz", data, size);
    inflateWith(gx::ZipUtils::inflateGZipFile, path);
    inflateWith(gx::ZipUtils::inflateCCZFile, path);
    return 0;
}
