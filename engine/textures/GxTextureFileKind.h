#pragma once

#include <cstddef>

namespace gx {

// What a texture file holds, told by its first bytes whatever its name says. The compressed containers
// (gzip and ".ccz") carry PVR data in this engine.
enum GxTextureFileKind : int {
    kGxTextureFileUnknown = 0,
    kGxTextureFilePNG,
    kGxTextureFileJPEG,
    kGxTextureFilePVRv2,
    kGxTextureFilePVRv3,
    kGxTextureFilePKM,
    kGxTextureFileGzip,
    kGxTextureFileCCZ,
};

// The bytes a file must offer for every kind to be told apart (a PVR version 2 tag sits at 44).
constexpr size_t kGxTextureFileKindHeadLength = 52;

// The kind of the bytes; a prefix of kGxTextureFileKindHeadLength bytes is enough. Unknown for null.
GxTextureFileKind gxTextureFileKindOfData(const unsigned char* bytes, size_t length);
// The kind of the file the file utilities find under path, from its first bytes only; unknown when it
// cannot be read. Safe on loader threads.
GxTextureFileKind gxTextureFileKindOfFile(const char* path);
// A PVR file, plain or compressed: what GxTexturePVR reads.
bool gxTextureFileKindIsPVR(GxTextureFileKind kind);

}  // namespace gx
