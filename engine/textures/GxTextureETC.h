#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/base/GxObject.h"

namespace gx {

constexpr size_t kGxPKMHeaderLength = 16;

// The ETC1 ".pkm" header (16 bytes: "PKM 10", type 0, then the encoded and the real width and height as
// big-endian 16-bit numbers). Valid when the magic and the type match and each encoded size is at least
// the real one and less than it plus 4.
bool etc1PkmIsValid(const unsigned char* header);
uint32_t etc1PkmGetWidth(const unsigned char* header);
uint32_t etc1PkmGetHeight(const unsigned char* header);

// Reads an ETC1 ".pkm" file and its required "_alpha.pkm" companion (an ETC1 image whose colour carries
// the alpha), then uploads both through GL_OES_compressed_ETC1_RGB8_texture: the colour on unit 0 and
// the alpha on unit 1. Parsing touches no GL, so the texture loader runs it on its thread; the textures
// are created later on the main thread. A GL without ETC1 gets no texture: the creation fails.
class GxTextureETC : public GxObject {
public:
    GxTextureETC();
    // Deletes the GL names unless a texture has taken them over (setRetainName).
    ~GxTextureETC() override;

    virtual bool hasAlpha() { return m_hasAlpha; }
    virtual void setHasAlpha(bool hasAlpha) { m_hasAlpha = hasAlpha; }

    // Loads path and its companion (path less its last four characters, then "_alpha.pkm"), which must
    // be of the same size, then creates the textures when createTextures is set (main thread). On failure
    // the parser releases itself, with a log line, before answering false: the caller must not touch it.
    bool initWithFile(const char* path, bool createTextures = true);
    // Reads one ".pkm" file into the alpha data when has alpha is set, else into the colour data. False
    // for a file that is missing, whose header is invalid or has a zero size, or that holds fewer bytes
    // than its blocks need.
    bool loadPKM(const char* path);
    // Uploads what was loaded and frees the loaded bytes (main thread). False, with a log line, when the
    // GL lacks ETC1 or refuses the data.
    bool createTextures();

    GLuint getName() const { return m_name; }
    GLuint getAlphaName() const { return m_alphaName; }
    uint32_t getWidth() const { return m_width; }
    uint32_t getHeight() const { return m_height; }
    void setRetainName(bool retainName) { m_retainName = retainName; }

private:
    bool fail(const char* path, const char* reason);
    void deleteNames();
    bool upload(GLuint unit, GLuint* name, const unsigned char* data, size_t length);

    GLuint m_name = 0;
    GLuint m_alphaName = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::unique_ptr<unsigned char[]> m_colorData;
    size_t m_colorDataLength = 0;
    std::unique_ptr<unsigned char[]> m_alphaData;
    size_t m_alphaDataLength = 0;
    bool m_hasAlpha = false;
    bool m_retainName = false;
};

}  // namespace gx
