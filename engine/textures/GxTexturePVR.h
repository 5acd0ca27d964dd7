#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/base/GxObject.h"
#include "engine/textures/GxTexture2DPixelFormat.h"

namespace gx {

constexpr unsigned int kGxPVRMipmapMax = 16;

// One mip level inside the parsed file's bytes.
struct GxPVRMipmap {
    const unsigned char* address = nullptr;
    unsigned int len = 0;
};

// How a PVR pixel format reaches GL.
struct GxPVRTexturePixelFormatInfo {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    uint32_t bpp;
    bool compressed;
    bool alpha;
    GxTexture2DPixelFormat pixelFormat;
};

// Reads a PowerVR texture file (version 2 or 3; plain, gzip or ".ccz", told apart by their first bytes)
// with all its mip levels, and makes the GL texture from it. Parsing touches no GL, so the texture
// loader runs it on its thread and the main thread creates the texture later. A parser lives only until
// a GxTexture2D has taken over its texture.
//
// Nothing in a header is trusted: the levels must lie inside the file, hold at least the bytes their
// upload reads, and fit the 16-entry level table; a file that breaks any of this is refused.
class GxTexturePVR : public GxObject {
public:
    GxTexturePVR();
    // Deletes the GL name unless a texture has taken it over (setRetainName).
    ~GxTexturePVR() override;

    // Reads and parses path, then creates the GL texture when createGLTexture is set (main thread). On
    // failure the parser releases itself, with a log line, before answering false: the caller must not
    // touch it again.
    bool initWithContentsOfFile(const char* path, bool createGLTexture = true);
    // Each parses data (length bytes, which must outlive the levels) when it is of its version and
    // answers false otherwise; neither releases the parser.
    bool unpackPVRv2Data(const unsigned char* data, size_t length);
    bool unpackPVRv3Data(const unsigned char* data, size_t length);
    // Uploads every level (main thread). True, and no GL name, when the file has no levels.
    bool createGLTexture();

    unsigned int getNumberOfMipmaps() const { return m_numberOfMipmaps; }
    // Level index of 0 .. getNumberOfMipmaps() - 1.
    const GxPVRMipmap& getMipmap(unsigned int index) const { return m_mipmaps[index]; }
    uint32_t getWidth() const { return m_width; }
    uint32_t getHeight() const { return m_height; }
    GLuint getName() const { return m_name; }
    bool hasAlpha() const { return m_hasAlpha; }
    bool hasPremultipliedAlpha() const { return m_hasPremultipliedAlpha; }
    bool isForcePremultipliedAlpha() const { return m_forcePremultipliedAlpha; }
    GxTexture2DPixelFormat getFormat() const { return m_format; }
    void setRetainName(bool retainName) { m_retainName = retainName; }
    bool isRetainName() const { return m_retainName; }

private:
    struct DataDeleter {
        void (*release)(unsigned char*) = nullptr;
        void operator()(unsigned char* data) const;
    };

    bool readFile(const char* path);
    bool fail(const char* path, const char* reason);
    void reset();
    // Lists the levels of the parsed size and format found in the available bytes at levels: count
    // levels, or as many as the bytes hold when count is 0.
    bool listLevels(const unsigned char* levels, uint64_t available, unsigned int count);

    GxPVRMipmap m_mipmaps[kGxPVRMipmapMax];
    unsigned int m_numberOfMipmaps = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    GLuint m_name = 0;
    bool m_hasAlpha = false;
    bool m_hasPremultipliedAlpha = false;
    bool m_forcePremultipliedAlpha = false;
    bool m_retainName = false;
    GxTexture2DPixelFormat m_format = kGxTexture2DPixelFormatRGBA8888;
    std::unique_ptr<unsigned char[], DataDeleter> m_data;
    size_t m_dataLength = 0;
    const GxPVRTexturePixelFormatInfo* m_pixelFormatInfo = nullptr;
};

}  // namespace gx
