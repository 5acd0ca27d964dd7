#pragma once

#include <GLES2/gl2.h>

namespace gx {

// The GL limits the texture code checks on the main thread while it creates GL objects. They come from
// the configuration once it has gathered the GPU information; before that (the configuration answers a
// maximum texture size of 0) they are asked of the current GL, so textures made before the GL view is
// set are held to the real limits rather than refused. Main thread only, with the GL context current.
class GxTextureSupport {
public:
    static int maxTextureSize();
    // GL_OES_compressed_ETC1_RGB8_texture, the only way ".pkm" pixels reach the GPU.
    static bool supportsETC1();
    // Drops errors left by earlier GL calls, so an upload is judged by its own.
    static void discardGLErrors();
    // Filters of the texture bound on the active unit, its edges clamped.
    static void setClampedFilters(GLint minFilter, GLint magFilter);
    // Deletes a colour name (bound on unit 0) and an alpha name (unit 1) through the state cache, and
    // zeroes both; zero names are skipped.
    static void deleteNames(GLuint& name, GLuint& alphaName);
};

}  // namespace gx
