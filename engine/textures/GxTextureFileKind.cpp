/*
 * Tells texture formats apart by the marks in their first bytes, tested in a fixed order where the
 * first match wins. The file variant resolves the path, reads a short head and hands it to the
 * byte variant, so both apply the same tests.
 */
#include "engine/textures/GxTextureFileKind.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxJpegDecoder.h"
#include "engine/platform/linux/GxPngDecoder.h"

namespace gx {

namespace {

constexpr size_t kPVRv2TagOffset = 44;

// The length is compared first, so memcmp never reads past a buffer shorter than the magic.
bool startsWith(const unsigned char* bytes, size_t length, const char* magic, size_t magicLength) {
    return length >= magicLength && std::memcmp(bytes, magic, magicLength) == 0;
}

// unique_ptr skips its deleter for a null pointer, so a failed fopen does not reach fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

GxTextureFileKind gxTextureFileKindOfData(const unsigned char* bytes, size_t length) {
    if (!bytes) {
        return kGxTextureFileUnknown;
    }
    if (GxPngDecoder::isPng(bytes, length)) {
        return kGxTextureFilePNG;
    }
    if (GxJpegDecoder::isJpeg(bytes, length)) {
        return kGxTextureFileJPEG;
    }
    // Version 3 starts with "PVR" and the byte 3 (its version word 0x03525650 read little-endian).
    if (startsWith(bytes, length, "PVR\3", 4)) {
        return kGxTextureFilePVRv3;
    }
    // The tag fills bytes 44 to 47, so at least 48 bytes are needed before comparing.
    if (length >= kPVRv2TagOffset + 4 && std::memcmp(bytes + kPVRv2TagOffset, "PVR!", 4) == 0) {
        return kGxTextureFilePVRv2;
    }
    if (startsWith(bytes, length, "PKM 10", 6)) {
        return kGxTextureFilePKM;
    }
    if (startsWith(bytes, length, "\x1f\x8b", 2)) {
        return kGxTextureFileGzip;
    }
    if (startsWith(bytes, length, "CCZ!", 4) || startsWith(bytes, length, "CCZp", 4)) {
        return kGxTextureFileCCZ;
    }
    return kGxTextureFileUnknown;
}

GxTextureFileKind gxTextureFileKindOfFile(const char* path) {
    if (!path) {
        return kGxTextureFileUnknown;
    }
    GxFileUtils* fileUtils = GxFileUtils::sharedFileUtils();
    const std::string fullPath = fileUtils->fullPathForFilename(path);
    // As the whole-file readers do: a name that resolved to nothing is not looked for in the working
    // folder.
    if (!fileUtils->isAbsolutePath(fullPath)) {
        return kGxTextureFileUnknown;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fullPath.c_str(), "rb"));
    if (!file) {
        return kGxTextureFileUnknown;
    }
    unsigned char head[kGxTextureFileKindHeadLength];
    // A file shorter than the head is fine: read holds the true count, and the unfilled rest of
    // head stays out of the tests.
    const size_t read = std::fread(head, 1, sizeof(head), file.get());
    return gxTextureFileKindOfData(head, read);
}

// Gzip and CCZ are counted by their container alone; the content is checked only when GxTexturePVR
// has inflated it.
bool gxTextureFileKindIsPVR(GxTextureFileKind kind) {
    return kind == kGxTextureFilePVRv2 || kind == kGxTextureFilePVRv3 || kind == kGxTextureFileGzip ||
           kind == kGxTextureFileCCZ;
}

}  // namespace gx
