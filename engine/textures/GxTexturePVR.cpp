/*
 * Turns a PVR file into a checked list of mip levels and then into one GL texture. Loading goes
 * from readFile, which inflates compressed files, through one of the two unpack methods to
 * listLevels, which fills m_mipmaps. The entries point into the parsed bytes and are not copies;
 * for a loaded file m_data owns those bytes, so it must stay until createGLTexture has run. Format
 * codes are looked up in one table per version, and both lead to rows of a shared table of GL
 * parameters.
 */
#include "engine/textures/GxTexturePVR.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/GxLog.h"
#include "engine/files/GxFileUtils.h"
#include "engine/files/ZipUtils.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/services/GxConfiguration.h"
#include "engine/textures/GxTextureFileKind.h"
#include "engine/textures/GxTextureSupport.h"

namespace gx {

namespace {

// Both unpack methods ask for this many bytes before anything else, which keeps their reads at
// fixed offsets, the last ending at byte 51, inside the data.
constexpr size_t kHeaderLength = 52;
// No GL takes a side this long; the bound keeps every size computed from a header far from overflow.
constexpr uint32_t kMaxSide = 65535;

// The values are indexes into kFormatInfo, so the two lists must keep the same order: kRowRGB565
// is 4 and picks the fifth entry.
enum FormatRow : int {
    kRowBGRA8888,
    kRowRGBA8888,
    kRowRGBA4444,
    kRowRGBA5551,
    kRowRGB565,
    kRowRGB888,
    kRowA8,
    kRowL8,
    kRowLA88,
    kRowPVRTC2RGB,
    kRowPVRTC2RGBA,
    kRowPVRTC4RGB,
    kRowPVRTC4RGBA,
};

// The compressed rows leave format and type at 0, since glCompressedTexImage2D takes neither. The
// alpha column serves version 3 files; version 2 files go by the alpha mask in their header.
const GxPVRTexturePixelFormatInfo kFormatInfo[] = {
    {GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 32, false, true, kGxTexture2DPixelFormatRGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, kGxTexture2DPixelFormatRGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true, kGxTexture2DPixelFormatRGBA4444},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true, kGxTexture2DPixelFormatRGB5A1},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false, kGxTexture2DPixelFormatRGB565},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, kGxTexture2DPixelFormatRGB888},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false, kGxTexture2DPixelFormatA8},
    {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false, kGxTexture2DPixelFormatI8},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true, kGxTexture2DPixelFormatAI88},
    {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, 2, true, false, kGxTexture2DPixelFormatPVRTC2},
    {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, 2, true, true, kGxTexture2DPixelFormatPVRTC2},
    {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, 4, true, false, kGxTexture2DPixelFormatPVRTC4},
    {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, 4, true, true, kGxTexture2DPixelFormatPVRTC4},
};

// The key is the lowest byte of the version 2 flags word.
struct V2Format {
    uint32_t key;
    FormatRow row;
};

// In search order; the PVRTC rows last, as they count only where the GL decodes PVRTC.
constexpr V2Format kV2Formats[] = {
    {0x1A, kRowBGRA8888}, {0x12, kRowRGBA8888},   {0x10, kRowRGBA4444},   {0x11, kRowRGBA5551},
    {0x13, kRowRGB565},   {0x15, kRowRGB888},     {0x1B, kRowA8},         {0x16, kRowL8},
    {0x17, kRowLA88},     {0x18, kRowPVRTC2RGBA}, {0x19, kRowPVRTC4RGBA},
};
// Entries 0 to 8 of kV2Formats are uncompressed. An entry added among them must raise this index,
// or findRow would ask for PVRTC support for the wrong rows.
constexpr size_t kV2PVRTCFirst = 9;

// A version 3 pixel format: the channel letters in the low word, the bits per channel in the high word,
// the first of each in the lowest byte.
constexpr uint64_t v3Format(char c0, char c1, char c2, char c3, uint8_t b0, uint8_t b1, uint8_t b2,
                            uint8_t b3) {
    // Going through uint8_t keeps a negative char from spreading its sign over the other letters,
    // and widening before the shift keeps the top byte out of the sign bit of an int. The key for
    // r, g, b with 5, 6, 5 bits comes out as 0x0005060500626772.
    const uint64_t letters = static_cast<uint64_t>(static_cast<uint8_t>(c0)) |
                             static_cast<uint64_t>(static_cast<uint8_t>(c1)) << 8 |
                             static_cast<uint64_t>(static_cast<uint8_t>(c2)) << 16 |
                             static_cast<uint64_t>(static_cast<uint8_t>(c3)) << 24;
    const uint64_t bits = static_cast<uint64_t>(b0) | static_cast<uint64_t>(b1) << 8 |
                          static_cast<uint64_t>(b2) << 16 | static_cast<uint64_t>(b3) << 24;
    return letters | bits << 32;
}

struct V3Format {
    uint64_t key;
    FormatRow row;
};

// The PVRTC keys are plain numbers with a zero high word. They cannot collide with the letter
// formats, which have bit counts there.
constexpr V3Format kV3Formats[] = {
    {v3Format('b', 'g', 'r', 'a', 8, 8, 8, 8), kRowBGRA8888},
    {v3Format('r', 'g', 'b', 'a', 8, 8, 8, 8), kRowRGBA8888},
    {v3Format('r', 'g', 'b', 'a', 4, 4, 4, 4), kRowRGBA4444},
    {v3Format('r', 'g', 'b', 'a', 5, 5, 5, 1), kRowRGBA5551},
    {v3Format('r', 'g', 'b', 0, 5, 6, 5, 0), kRowRGB565},
    {v3Format('r', 'g', 'b', 0, 8, 8, 8, 0), kRowRGB888},
    {v3Format('a', 0, 0, 0, 8, 0, 0, 0), kRowA8},
    {v3Format('l', 0, 0, 0, 8, 0, 0, 0), kRowL8},
    {v3Format('l', 'a', 0, 0, 8, 8, 0, 0), kRowLA88},
    {0, kRowPVRTC2RGB},
    {1, kRowPVRTC2RGBA},
    {2, kRowPVRTC4RGB},
    {3, kRowPVRTC4RGBA},
};
// Equal to kV2PVRTCFirst only because both tables start with nine uncompressed entries; each index
// follows its own table.
constexpr size_t kV3PVRTCFirst = 9;
constexpr uint32_t kV3Version = 0x03525650;
constexpr uint32_t kV3PremultipliedFlag = 0x02;

// Builds the number byte by byte, so neither the alignment of the pointer nor the byte order of
// the machine matters.
uint32_t le32(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint64_t le64(const unsigned char* bytes) {
    return static_cast<uint64_t>(le32(bytes)) | static_cast<uint64_t>(le32(bytes + 4)) << 32;
}

// Matches buffers made with new[], as opposed to freeBuffer for malloc memory. Both have the
// signature that DataDeleter stores.
void deleteArray(unsigned char* data) {
    delete[] data;
}

void freeBuffer(unsigned char* data) {
    std::free(data);
}

// Answers the row, or null when the format is unknown here or the GL cannot take it (PVRTC without the
// extension, BGRA without the upload extension); logs the second case.
const GxPVRTexturePixelFormatInfo* acceptRow(FormatRow row, bool pvrtcRow) {
    const GxConfiguration* configuration = GxConfiguration::sharedConfiguration();
    if (pvrtcRow && !configuration->supportsPVRTC()) {
        GxLog("GxTexturePVR: PVRTC textures are not supported by this GL");
        return nullptr;
    }
    if (row == kRowBGRA8888 && !configuration->supportsBGRA8888()) {
        GxLog("GxTexturePVR: BGRA8888 textures are not supported by this GL");
        return nullptr;
    }
    return &kFormatInfo[row];
}

// The row of the first entry of table whose key is value; null (logged) when none is, or when the GL
// cannot take it. Entries from pvrtcFirst on are PVRTC.
template <class Entry, size_t Count, class Key>
const GxPVRTexturePixelFormatInfo* findRow(const Entry (&table)[Count], Key value, size_t pvrtcFirst,
                                           int version) {
    // The first match settles the result: if the GL cannot take that row, the answer is null and
    // no later entry is tried.
    for (size_t i = 0; i < Count; ++i) {
        if (table[i].key == value) {
            return acceptRow(table[i].row, i >= pvrtcFirst);
        }
    }
    GxLog("GxTexturePVR: unknown version %d pixel format 0x%llx", version,
          static_cast<unsigned long long>(value));
    return nullptr;
}

// value & (value - 1) clears the lowest set bit, so nothing remains of a power of two: 64 & 63 is
// 0, but 96 & 95 is 64. Zero needs its own test because it would pass.
bool isPowerOfTwo(uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

}  // namespace

// The release function travels with the pointer, so m_data can hold either a plain file or an
// inflated one and still free it the right way.
void GxTexturePVR::DataDeleter::operator()(unsigned char* data) const {
    if (release) {
        release(data);
    }
}

GxTexturePVR::GxTexturePVR() : m_data(nullptr, DataDeleter{deleteArray}) {}

GxTexturePVR::~GxTexturePVR() {
    if (m_name != 0 && !m_retainName) {
        gxGLDeleteTexture(m_name);
    }
}

bool GxTexturePVR::initWithContentsOfFile(const char* path, bool createGLTexture) {
    if (!path || !readFile(path)) {
        return fail(path, "the file cannot be read");
    }
    // Clears what an earlier parse left but not m_data, which readFile has just filled.
    reset();
    // Each method checks the mark of its own version first, so a version 3 file is turned down by
    // the first call and parsed by the second.
    if (!unpackPVRv2Data(m_data.get(), m_dataLength) && !unpackPVRv3Data(m_data.get(), m_dataLength)) {
        return fail(path, "not a PVR file this GL can use");
    }
    if (createGLTexture && !this->createGLTexture()) {
        return fail(path, "the GL texture cannot be created");
    }
    return true;
}

bool GxTexturePVR::readFile(const char* path) {
    m_data.reset();
    m_dataLength = 0;
    unsigned long length = 0;
    unsigned char* bytes = GxFileUtils::sharedFileUtils()->getFileData(path, "rb", &length);
    m_data = std::unique_ptr<unsigned char[], DataDeleter>(bytes, DataDeleter{deleteArray});
    if (!m_data || length == 0) {
        return false;
    }
    m_dataLength = length;
    // The first bytes decide, not the file name. An unknown kind passes as plain data and is left
    // for the unpack methods to refuse.
    const GxTextureFileKind kind = gxTextureFileKindOfData(m_data.get(), m_dataLength);
    if (kind != kGxTextureFileGzip && kind != kGxTextureFileCCZ) {
        return true;
    }
    unsigned char* inflated = nullptr;
    int inflatedLength = -1;
    // Both inflaters read the file again by its path; the bytes already in m_data served only to
    // tell the kind.
    if (kind == kGxTextureFileCCZ) {
        inflatedLength = ZipUtils::inflateCCZFile(path, &inflated);
    } else {
        // gzopen does not search: it gets the path the plain read found.
        const std::string fullPath = GxFileUtils::sharedFileUtils()->fullPathForFilename(path);
        inflatedLength = ZipUtils::inflateGZipFile(fullPath.c_str(), &inflated);
    }
    // Replaces the compressed bytes with the inflated ones, which must be given back with free and
    // not delete[]. A length of zero or less counts as failure.
    m_data = std::unique_ptr<unsigned char[], DataDeleter>(inflated, DataDeleter{freeBuffer});
    m_dataLength = inflatedLength > 0 ? static_cast<size_t>(inflatedLength) : 0;
    return m_data && m_dataLength > 0;
}

bool GxTexturePVR::fail(const char* path, const char* reason) {
    GxLog("GxTexturePVR: %s: %s", path ? path : "(null)", reason);
    release();
    return false;
}

// A name that was handed over is forgotten without being deleted. Old entries stay in m_mipmaps,
// but the zero count puts them out of range.
void GxTexturePVR::reset() {
    if (m_name != 0 && !m_retainName) {
        gxGLDeleteTexture(m_name);
    }
    m_pixelFormatInfo = nullptr;
    m_hasAlpha = false;
    m_hasPremultipliedAlpha = false;
    m_forcePremultipliedAlpha = false;
    m_retainName = false;
    m_numberOfMipmaps = 0;
    m_width = 0;
    m_height = 0;
    m_name = 0;
}

bool GxTexturePVR::unpackPVRv2Data(const unsigned char* data, size_t length) {
    if (!data || length < kHeaderLength || std::memcmp(data + 44, "PVR!", 4) != 0) {
        return false;
    }
    const uint32_t height = le32(data + 4);
    const uint32_t width = le32(data + 8);
    // Only the low byte selects the format: a flags word of 0x8118 gives 0x18.
    const uint32_t formatCode = le32(data + 16) & 0xFF;
    const uint32_t dataLength = le32(data + 20);
    const uint32_t alphaMask = le32(data + 40);

    if (!GxConfiguration::sharedConfiguration()->supportsNPOT() &&
        (!isPowerOfTwo(width) || !isPowerOfTwo(height))) {
        GxLog("GxTexturePVR: %u x %u is not a power of two and this GL needs one", width, height);
        return false;
    }
    const GxPVRTexturePixelFormatInfo* info = findRow(kV2Formats, formatCode, kV2PVRTCFirst, 2);
    if (!info) {
        return false;
    }
    // The subtraction cannot wrap after the header length check above. Once this passes,
    // dataLength rather than the file's end bounds the levels, so trailing bytes are ignored.
    if (dataLength > length - kHeaderLength) {
        GxLog("GxTexturePVR: the header claims %u bytes of levels, the file holds %zu", dataLength,
              length - kHeaderLength);
        return false;
    }
    m_pixelFormatInfo = info;
    m_width = width;
    m_height = height;
    m_hasAlpha = alphaMask != 0;
    m_format = info->pixelFormat;
    // A count of 0 makes listLevels go on until dataLength is used up: 84 bytes of 4 x 4 RGBA8888
    // give levels of 64, 16 and 4 bytes.
    return listLevels(data + kHeaderLength, dataLength, 0);
}

bool GxTexturePVR::unpackPVRv3Data(const unsigned char* data, size_t length) {
    if (!data || length < kHeaderLength || le32(data) != kV3Version) {
        return false;
    }
    const uint32_t flags = le32(data + 4);
    const uint64_t pixelFormat = le64(data + 8);
    const uint32_t height = le32(data + 24);
    const uint32_t width = le32(data + 28);
    const uint32_t mipmapCount = le32(data + 44);
    const uint32_t metadataLength = le32(data + 48);

    const GxPVRTexturePixelFormatInfo* info = findRow(kV3Formats, pixelFormat, kV3PVRTCFirst, 3);
    if (!info) {
        return false;
    }
    // Metadata lies between the header and the first level and is skipped unread. This check keeps
    // levelsStart, and the length left after it, within the data.
    if (metadataLength > length - kHeaderLength) {
        GxLog("GxTexturePVR: the header claims %u bytes of metadata, the file holds %zu", metadataLength,
              length - kHeaderLength);
        return false;
    }
    // m_mipmaps has kGxPVRMipmapMax entries and listLevels stores one for each level, so a larger
    // count is refused before any member is written.
    if (mipmapCount > kGxPVRMipmapMax) {
        GxLog("GxTexturePVR: %u mip levels, more than the %u a texture can hold", mipmapCount,
              kGxPVRMipmapMax);
        return false;
    }
    m_pixelFormatInfo = info;
    m_hasAlpha = info->alpha;
    // This version states in its flags whether the colours are premultiplied. A version 2 parse
    // leaves both fields alone, which after reset means false.
    m_forcePremultipliedAlpha = true;
    m_hasPremultipliedAlpha = (flags & kV3PremultipliedFlag) != 0;
    m_width = width;
    m_height = height;
    m_format = info->pixelFormat;
    // Has to return here, because listLevels takes 0 to mean as many levels as the bytes hold.
    if (mipmapCount == 0) {
        return true;
    }
    const size_t levelsStart = kHeaderLength + metadataLength;
    return listLevels(data + levelsStart, length - levelsStart, mipmapCount);
}

// Needs m_width, m_height and m_pixelFormatInfo to be set already. Sizes are worked out in 64
// bits, since 65535 x 65535 pixels at 32 bits each would overflow 32-bit arithmetic.
bool GxTexturePVR::listLevels(const unsigned char* levels, uint64_t available, unsigned int count) {
    if (m_width == 0 || m_height == 0 || m_width > kMaxSide || m_height > kMaxSide) {
        GxLog("GxTexturePVR: a texture of %u x %u pixels is refused", m_width, m_height);
        return false;
    }
    const GxPVRTexturePixelFormatInfo& info = *m_pixelFormatInfo;
    const bool pvrtc2 = info.pixelFormat == kGxTexture2DPixelFormatPVRTC2;
    const bool pvrtc4 = info.pixelFormat == kGxTexture2DPixelFormatPVRTC4;
    uint64_t width = m_width;
    uint64_t height = m_height;
    uint64_t offset = 0;
    m_numberOfMipmaps = 0;
    while (count != 0 ? m_numberOfMipmaps < count : offset < available) {
        // Only a count of 0 can lead here, as unpackPVRv3Data has already limited its own count.
        // The test must precede the store below, which would otherwise run past the table.
        if (m_numberOfMipmaps == kGxPVRMipmapMax) {
            GxLog("GxTexturePVR: the data holds more than %u mip levels", kGxPVRMipmapMax);
            m_numberOfMipmaps = 0;
            return false;
        }
        // PVRTC packs 4 x 4 pixels (4 bits each) or 8 x 4 (2 bits) in a block, and a PVRTC level is
        // never less than 2 x 2 blocks. Every other format is counted in pixels, down to the 1 x 1 level:
        // padding a 2 x 1 level to 2 x 2 would take in the next level's bytes and drop that level, and a
        // chain that stops short leaves the texture incomplete, which samples black.
        uint64_t size = width * height * info.bpp / 8;
        // Either block takes 8 bytes: 16 pixels x 4 bits or 32 pixels x 2 bits. At 4 bits, a 64 x
        // 64 level has 16 x 16 blocks or 2048 bytes, while a 4 x 4 level is raised from one block
        // to 2 x 2 and takes 32 bytes.
        if (pvrtc4 || pvrtc2) {
            const uint64_t widthBlocks = std::max<uint64_t>(width / (pvrtc4 ? 4 : 8), 2);
            const uint64_t heightBlocks = std::max<uint64_t>(height / 4, 2);
            size = widthBlocks * heightBlocks * ((pvrtc4 ? 16 : 32) * info.bpp / 8);
        }
        // The upload reads the whole level (levels go up with an unpack alignment of 1).
        if (available - offset < size) {
            GxLog("GxTexturePVR: mip level %u holds %llu of its %llu bytes", m_numberOfMipmaps,
                  static_cast<unsigned long long>(available - offset), static_cast<unsigned long long>(size));
            m_numberOfMipmaps = 0;
            return false;
        }
        m_mipmaps[m_numberOfMipmaps].address = levels + offset;
        m_mipmaps[m_numberOfMipmaps].len = static_cast<unsigned int>(size);
        ++m_numberOfMipmaps;
        offset += size;
        width = std::max<uint64_t>(width >> 1, 1);
        height = std::max<uint64_t>(height >> 1, 1);
    }
    return true;
}

bool GxTexturePVR::createGLTexture() {
    if (m_numberOfMipmaps == 0) {
        return true;
    }
    // An earlier texture is deleted only while this parser still owns it. The flag is then cleared
    // so that the destructor deletes the new name unless it is handed over in turn.
    if (m_name != 0 && !m_retainName) {
        gxGLDeleteTexture(m_name);
    }
    m_name = 0;
    m_retainName = false;
    const GxPVRTexturePixelFormatInfo& info = *m_pixelFormatInfo;
    if (info.compressed && !GxConfiguration::sharedConfiguration()->supportsPVRTC()) {
        GxLog("GxTexturePVR: PVRTC textures are not supported by this GL");
        return false;
    }

    // Rows are stored without padding. With GL's default alignment of 4, a 3 pixel wide RGB888 row
    // would be read as 12 bytes instead of 9, shifting the image and reading beyond the level.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Keeps an older error from being blamed on the first level by the glGetError in the loop.
    GxTextureSupport::discardGLErrors();
    glGenTextures(1, &m_name);
    gxGLBindTexture2D(m_name);
    // A minifying filter that uses mip levels would leave a texture with a single level
    // incomplete, unless it is 1 x 1, so plain GL_LINEAR is used there.
    GxTextureSupport::setClampedFilters(m_numberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST,
                                        GL_LINEAR);

    GLsizei width = static_cast<GLsizei>(m_width);
    GLsizei height = static_cast<GLsizei>(m_height);
    for (unsigned int level = 0; level < m_numberOfMipmaps; ++level) {
        const GxPVRMipmap& mipmap = m_mipmaps[level];
        if (info.compressed) {
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), info.internalFormat, width,
                                   height, 0, static_cast<GLsizei>(mipmap.len), mipmap.address);
        } else {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(info.internalFormat),
                         width, height, 0, info.format, info.type, mipmap.address);
        }
        // The first level that fails ends the upload. m_name keeps the partly filled texture,
        // which the destructor deletes.
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            GxLog("GxTexturePVR: mip level %u (%d x %d) failed to upload: GL error 0x%04x", level, width,
                  height, error);
            return false;
        }
        // Must halve just as listLevels does, since each len was computed for that size: 8 x 2 is
        // followed by 4 x 1, 2 x 1 and 1 x 1.
        width = std::max(width >> 1, 1);
        height = std::max(height >> 1, 1);
    }
    return true;
}

}  // namespace gx
