#pragma once

#include <cstddef>
#include <cstdint>

namespace gx {

// Reads whole compressed files into memory for the texture loader, on its thread or the main one.
class ZipUtils {
public:
    // The most bytes an inflated file may hold; a larger one is refused rather than allocated.
    static constexpr size_t kDefaultMaxInflatedSize = 256u * 1024u * 1024u;

    // The decompressed content of a gzip file in a new buffer (freed by the caller with free) and its
    // length; -1 and a null buffer on failure, including a damaged or truncated stream.
    static int inflateGZipFile(const char* path, unsigned char** out);
    // The same for the ".ccz" container, plain or keyed.
    static int inflateCCZFile(const char* path, unsigned char** out);

    // The four key words of keyed ".ccz" files: a start-up setting, never part of the program. Only the
    // key set before the first keyed file is read counts; until one is set, keyed files are refused.
    static void setCCZKey(uint32_t key0, uint32_t key1, uint32_t key2, uint32_t key3);

    static void setMaxInflatedSize(size_t bytes);
    static size_t getMaxInflatedSize();

    // Whether a deflate stream (or a stored one) of streamBytes can inflate to claimedBytes. Deflate turns
    // no byte of its stream into more than 1032 bytes, so a size field claiming more is found false
    // before anything is allocated for it.
    static bool mayInflateTo(uint64_t streamBytes, uint64_t claimedBytes);
};

}  // namespace gx
