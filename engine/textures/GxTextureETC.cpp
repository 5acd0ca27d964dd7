/*
 * Loads a pair of ETC1 images of equal size, one for colour and one for alpha, and uploads them as
 * two GL textures. initWithFile runs loadPKM twice, and m_hasAlpha, switched between the two
 * calls, decides which buffer each call fills. createTextures then hands the buffers to upload and
 * drops them whatever the outcome, so another upload needs a fresh load. m_width and m_height come
 * from the last file loaded and serve both uploads.
 */
#include "engine/textures/GxTextureETC.h"

#include <GLES2/gl2ext.h>

#include <cstring>
#include <new>
#include <string>

#include "engine/base/GxLog.h"
#include "engine/files/GxFileUtils.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/textures/GxTextureSupport.h"

namespace gx {

namespace {

constexpr const char* kAlphaSuffix = "_alpha.pkm";
// ETC1 codes each 4 x 4 pixel block in 8 bytes.
constexpr uint32_t kBlockSide = 4;
constexpr size_t kBlockBytes = 8;

// The high byte comes first: the bytes 0x01 0x2C give 300.
uint32_t be16(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 8 | bytes[1];
}

uint32_t encodedWidth(const unsigned char* header) {
    return be16(header + 8);
}

uint32_t encodedHeight(const unsigned char* header) {
    return be16(header + 10);
}

}  // namespace

// Reads up to byte 15 with no length to check against, so the caller must have made sure that
// kGxPKMHeaderLength bytes are there.
bool etc1PkmIsValid(const unsigned char* header) {
    if (!header || std::memcmp(header, "PKM 10", 6) != 0 || be16(header + 6) != 0) {
        return false;
    }
    const uint32_t width = etc1PkmGetWidth(header);
    const uint32_t height = etc1PkmGetHeight(header);
    const uint32_t encodedW = encodedWidth(header);
    const uint32_t encodedH = encodedHeight(header);
    // Each >= test has to come before its subtraction, which would wrap to a huge number in
    // unsigned arithmetic. A real width of 30 accepts encoded widths from 30 to 33.
    return encodedW >= width && encodedW - width < 4 && encodedH >= height && encodedH - height < 4;
}

uint32_t etc1PkmGetWidth(const unsigned char* header) {
    return be16(header + 12);
}

uint32_t etc1PkmGetHeight(const unsigned char* header) {
    return be16(header + 14);
}

GxTextureETC::GxTextureETC() = default;

GxTextureETC::~GxTextureETC() {
    if (!m_retainName) {
        deleteNames();
    }
}

bool GxTextureETC::initWithFile(const char* path, bool createTextures) {
    // Sends the first loadPKM to the colour buffer, even when an earlier load left the flag set.
    m_hasAlpha = false;
    if (!path || !loadPKM(path)) {
        return fail(path, "the colour file cannot be loaded");
    }
    const size_t pathLength = std::strlen(path);
    // Without this test pathLength - 4 would wrap for a shorter name.
    if (pathLength < 4) {
        return fail(path, "the name leaves no room for the alpha companion");
    }
    // Kept aside because the second loadPKM overwrites m_width and m_height.
    const uint32_t width = m_width;
    const uint32_t height = m_height;
    setHasAlpha(true);
    // "hero.pkm" becomes "hero_alpha.pkm". The four characters are cut off whatever they are.
    const std::string companion = std::string(path, pathLength - 4) + kAlphaSuffix;
    if (!loadPKM(companion.c_str())) {
        return fail(path, "its alpha companion cannot be loaded");
    }
    if (m_width != width || m_height != height) {
        return fail(path, "its alpha companion is of another size");
    }
    if (createTextures && !this->createTextures()) {
        return fail(path, "the GL textures cannot be created");
    }
    return true;
}

bool GxTextureETC::loadPKM(const char* path) {
    unsigned long length = 0;
    const std::unique_ptr<unsigned char[]> file(
        GxFileUtils::sharedFileUtils()->getFileData(path, "rb", &length));
    // The length test must stay ahead of etc1PkmIsValid, which reads the whole header.
    if (!file || length < kGxPKMHeaderLength || !etc1PkmIsValid(file.get())) {
        return false;
    }
    const uint32_t width = etc1PkmGetWidth(file.get());
    const uint32_t height = etc1PkmGetHeight(file.get());
    const uint32_t encodedW = encodedWidth(file.get());
    const uint32_t encodedH = encodedHeight(file.get());
    // Whole blocks only: the one encoded size that is valid and a multiple of 4 is the real size rounded
    // up, which is what the upload's block count assumes.
    if (width == 0 || height == 0 || encodedW % kBlockSide != 0 || encodedH % kBlockSide != 0) {
        return false;
    }
    // An image of 30 x 30 pixels is encoded as 32 x 32, that is 8 x 8 blocks or 512 bytes.
    const size_t dataLength =
        static_cast<size_t>(encodedW / kBlockSide) * (encodedH / kBlockSide) * kBlockBytes;
    // Cannot wrap, as length was found to be at least the header length. Bytes beyond dataLength
    // are ignored.
    if (length - kGxPKMHeaderLength < dataLength) {
        GxLog("GxTextureETC: %s holds %lu of its %zu bytes", path, length - kGxPKMHeaderLength, dataLength);
        return false;
    }
    std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[dataLength]);
    if (!data) {
        return false;
    }
    std::memcpy(data.get(), file.get() + kGxPKMHeaderLength, dataLength);
    // The members change only from here on, when nothing can fail any more, so a refused file
    // leaves the earlier data and size in place.
    if (m_hasAlpha) {
        m_alphaData = std::move(data);
        m_alphaDataLength = dataLength;
    } else {
        m_colorData = std::move(data);
        m_colorDataLength = dataLength;
    }
    m_width = width;
    m_height = height;
    return true;
}

bool GxTextureETC::createTextures() {
    if (!m_retainName) {
        deleteNames();
    }
    // Names that were handed over are only forgotten here, not deleted. The names made below
    // belong to this object again, hence the cleared flag.
    m_name = 0;
    m_alphaName = 0;
    m_retainName = false;
    bool created = false;
    if (!GxTextureSupport::supportsETC1()) {
        GxLog("GxTextureETC: ETC1 textures are not supported by this GL");
    } else if (!m_colorData || (m_hasAlpha && !m_alphaData)) {
        GxLog("GxTextureETC: nothing loaded to upload");
    } else {
        // upload judges success by glGetError, so an error left over from an earlier call would
        // make a good upload look failed.
        GxTextureSupport::discardGLErrors();
        created = upload(0, &m_name, m_colorData.get(), m_colorDataLength) &&
                  (!m_hasAlpha || upload(1, &m_alphaName, m_alphaData.get(), m_alphaDataLength));
    }
    // Reached on every path, including the failed ones.
    m_colorData.reset();
    m_colorDataLength = 0;
    m_alphaData.reset();
    m_alphaDataLength = 0;
    return created;
}

// Stores the new name through the pointer before the data goes up, so after a failed upload the
// member still holds it and the destructor can delete it.
bool GxTextureETC::upload(GLuint unit, GLuint* name, const unsigned char* data, size_t length) {
    glGenTextures(1, name);
    // Through the state cache, so its record of each unit stays true.
    gxGLBindTexture2DN(unit, *name);
    GxTextureSupport::setClampedFilters(GL_LINEAR, GL_LINEAR);
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_ETC1_RGB8_OES, static_cast<GLsizei>(m_width),
                           static_cast<GLsizei>(m_height), 0, static_cast<GLsizei>(length), data);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        GxLog("GxTextureETC: the ETC1 upload on unit %u failed: GL error 0x%04x", unit, error);
        return false;
    }
    return true;
}

// release() comes last because it may destroy this object. Callers return at once and touch no
// member afterwards.
bool GxTextureETC::fail(const char* path, const char* reason) {
    GxLog("GxTextureETC: %s: %s", path ? path : "(null)", reason);
    release();
    return false;
}

void GxTextureETC::deleteNames() {
    GxTextureSupport::deleteNames(m_name, m_alphaName);
}

}  // namespace gx
