#pragma once

#include <GLES2/gl2.h>

namespace gx {

class GxTexture2D;

// Redirects drawing into a texture: between beforeRender and afterRender everything drawn lands in the
// texture attached by grab, and afterwards the framebuffer and the clear colour are what they were.
// Owns its GL framebuffer. Main thread only, with the GL context current.
class GxGrabber {
public:
    GxGrabber();
    ~GxGrabber();
    GxGrabber(const GxGrabber&) = delete;
    GxGrabber& operator=(const GxGrabber&) = delete;

    // Makes texture the colour attachment of the framebuffer; false, with a log line, when GL does not
    // accept the framebuffer so made.
    bool grab(GxTexture2D* texture);
    // Binds the framebuffer and clears it to transparent black.
    void beforeRender(GxTexture2D* texture);
    // Binds the previous framebuffer again and restores the clear colour.
    void afterRender(GxTexture2D* texture);

    GLuint getFramebuffer() const { return m_framebuffer; }

private:
    GLuint m_framebuffer = 0;
    GLint m_previousFramebuffer = 0;
    GLfloat m_previousClearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace gx
