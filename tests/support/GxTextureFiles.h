#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/base/GxTypes.h"

namespace gx::test {

// Synthetic texture files, built byte by byte so a test can make any header lie.

inline void putLE32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

inline void putBE16(std::string& out, uint32_t value) {
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

// count texels of one colour, 4 bytes each (r, g, b, a).
inline std::string rgbaTexels(gxColor4B color, size_t count) {
    std::string texels;
    for (size_t i = 0; i < count; ++i) {
        texels += static_cast<char>(color.r);
        texels += static_cast<char>(color.g);
        texels += static_cast<char>(color.b);
        texels += static_cast<char>(color.a);
    }
    return texels;
}

// Version 2 format codes (the low byte of the flags).
constexpr uint32_t kPVRv2RGBA8888 = 0x12;
constexpr uint32_t kPVRv2RGB565 = 0x13;
constexpr uint32_t kPVRv2BGRA8888 = 0x1A;
constexpr uint32_t kPVRv2PVRTC4 = 0x19;

struct PVRv2Header {
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t formatCode = kPVRv2RGBA8888;
    // The level bytes' length unless set.
    int64_t dataLength = -1;
    uint32_t alphaMask = 0xFF;
    const char* tag = "PVR!";
};

inline std::string pvrV2File(const PVRv2Header& header, const std::string& levels) {
    std::string file;
    putLE32(file, 52);
    putLE32(file, header.height);
    putLE32(file, header.width);
    putLE32(file, 0);
    putLE32(file, header.formatCode);
    putLE32(file, header.dataLength < 0 ? static_cast<uint32_t>(levels.size())
                                        : static_cast<uint32_t>(header.dataLength));
    putLE32(file, 32);
    putLE32(file, 0xFF000000u);
    putLE32(file, 0x00FF0000u);
    putLE32(file, 0x0000FF00u);
    putLE32(file, header.alphaMask);
    file.append(header.tag, 4);
    putLE32(file, 1);
    return file + levels;
}

// Version 3 pixel formats: channel letters in the low word, bits per channel in the high word.
constexpr uint64_t pvrV3Format(const char letters[4], std::initializer_list<uint8_t> bits) {
    uint64_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<uint64_t>(static_cast<uint8_t>(letters[i])) << (8 * i);
    }
    int i = 0;
    for (uint8_t b : bits) {
        value |= static_cast<uint64_t>(b) << (32 + 8 * i++);
    }
    return value;
}
constexpr uint64_t kPVRv3RGBA8888 = pvrV3Format("rgba", {8, 8, 8, 8});
constexpr uint64_t kPVRv3RGB565 = pvrV3Format("rgb\0", {5, 6, 5, 0});
constexpr uint64_t kPVRv3L8 = pvrV3Format("l\0\0\0", {8, 0, 0, 0});
constexpr uint64_t kPVRv3PVRTC4RGBA = 3;

struct PVRv3Header {
    uint32_t flags = 0;
    uint64_t pixelFormat = kPVRv3RGBA8888;
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t mipmaps = 1;
    // The metadata's length unless set.
    int64_t metadataLength = -1;
};

inline std::string pvrV3File(const PVRv3Header& header, const std::string& levels,
                             const std::string& metadata = {}) {
    std::string file;
    putLE32(file, 0x03525650);
    putLE32(file, header.flags);
    putLE32(file, static_cast<uint32_t>(header.pixelFormat));
    putLE32(file, static_cast<uint32_t>(header.pixelFormat >> 32));
    putLE32(file, 0);
    putLE32(file, 0);
    putLE32(file, header.height);
    putLE32(file, header.width);
    putLE32(file, 1);
    putLE32(file, 1);
    putLE32(file, 1);
    putLE32(file, header.mipmaps);
    putLE32(file, header.metadataLength < 0 ? static_cast<uint32_t>(metadata.size())
                                            : static_cast<uint32_t>(header.metadataLength));
    return file + metadata + levels;
}

struct PKMHeader {
    uint32_t encodedWidth = 4;
    uint32_t encodedHeight = 4;
    uint32_t width = 4;
    uint32_t height = 4;
    uint32_t type = 0;
    const char* magic = "PKM 10";
};

inline std::string pkmHeader(const PKMHeader& header) {
    std::string file(header.magic, 6);
    putBE16(file, header.type);
    putBE16(file, header.encodedWidth);
    putBE16(file, header.encodedHeight);
    putBE16(file, header.width);
    putBE16(file, header.height);
    return file;
}

// One ETC1 block of a single colour: differential mode with both halves at the 5-bit colour (r, g, b)
// and every pixel on the first modifier of table 0, which adds 2 to each expanded channel.
inline std::string etc1SolidBlock(uint8_t r5, uint8_t g5, uint8_t b5) {
    std::string block(8, '\0');
    block[0] = static_cast<char>(r5 << 3);
    block[1] = static_cast<char>(g5 << 3);
    block[2] = static_cast<char>(b5 << 3);
    block[3] = 0x02;
    return block;
}

// What etc1SolidBlock decodes to, per channel.
constexpr uint8_t etc1SolidChannel(uint8_t c5) {
    const int expanded = (c5 << 3) | (c5 >> 2);
    return static_cast<uint8_t>(expanded + 2 > 255 ? 255 : expanded + 2);
}

}  // namespace gx::test
