/*
 * Answers texture limits from the gathered configuration or, before that, straight from GL, and
 * holds small helpers for GL errors, texture parameters and texture names. No answer is cached
 * here, so each call looks at the configuration again and switches to it once it is filled.
 */
#include "engine/textures/GxTextureSupport.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "engine/gl/GxGLStateCache.h"
#include "engine/services/GxConfiguration.h"

namespace gx {

namespace {

constexpr const char* kETC1Extension = "GL_OES_compressed_ETC1_RGB8_texture";

// A maximum size of 0 doubles as the sign that nothing was gathered, since a real GL limit is
// above 0.
bool gathered(const GxConfiguration* configuration) {
    return configuration->getMaxTextureSize() > 0;
}

}  // namespace

int GxTextureSupport::maxTextureSize() {
    const GxConfiguration* configuration = GxConfiguration::sharedConfiguration();
    if (gathered(configuration)) {
        return configuration->getMaxTextureSize();
    }
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

bool GxTextureSupport::supportsETC1() {
    const GxConfiguration* configuration = GxConfiguration::sharedConfiguration();
    if (gathered(configuration)) {
        return configuration->checkForGLExtension(kETC1Extension);
    }
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // glGetString gives null when it fails, and the answer is then false.
    return extensions && std::strstr(extensions, kETC1Extension) != nullptr;
}

void GxTextureSupport::discardGLErrors() {
    // GL keeps one flag per kind of error, so a handful of reads clears them all.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

void GxTextureSupport::setClampedFilters(GLint minFilter, GLint magFilter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The names come by reference and are zeroed, so a second call with the same variables deletes
// nothing.
void GxTextureSupport::deleteNames(GLuint& name, GLuint& alphaName) {
    if (name != 0) {
        gxGLDeleteTexture(name);
        name = 0;
    }
    if (alphaName != 0) {
        gxGLDeleteTextureN(1, alphaName);
        alphaName = 0;
    }
}

}  // namespace gx
