/*
 * Renders the running scene into a temporary frame buffer at the design resolution and keeps the
 * pixels in memory, where at() and writePng() read them. The constructor does all the GL work
 * under two guards: one binds the off-screen target, the other resizes the view, and both undo
 * themselves on leaving. When the view, the scene, a positive size or a complete frame buffer is
 * lacking, it returns early and the shot stays empty.
 */
#include "tests/support/GxScreenShot.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "engine/GxDirector.h"
#include "engine/gl/GxRenderer.h"
#include "engine/math/GxMatrixStack.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/GxEGLView.h"
#include "engine/platform/linux/GxPngWriter.h"
#include "engine/rendertexture/GxRenderTexture.h"

namespace gx::test {
namespace {

// A frame buffer with a colour and a packed depth-and-stencil render buffer, bound while it lives; the
// binding before it is put back.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height) {
        // Asked for before the bind below replaces it; the window's own buffer need not be 0.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previous);
        glGenFramebuffers(1, &m_frameBuffer);
        glGenRenderbuffers(2, m_renderBuffers);
        glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_renderBuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_renderBuffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, m_renderBuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, kGxDepth24Stencil8, width, height);
        // One packed buffer goes to both attachment points, since OpenGL ES 2.0 has no combined
        // one.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_renderBuffers[1]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_renderBuffers[1]);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        // An incomplete target stays bound too; the destructor still puts the old binding back
        // when the caller gives up.
        m_complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~OffscreenTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_previous));
        glDeleteRenderbuffers(2, m_renderBuffers);
        glDeleteFramebuffers(1, &m_frameBuffer);
    }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool complete() const { return m_complete; }

private:
    GLint m_previous = 0;
    GLuint m_frameBuffer = 0;
    GLuint m_renderBuffers[2] = {};
    bool m_complete = false;
};

// The GL view shows the design on a frame of the design's size while it lives: scale 1, no border.
class DesignSizedFrame {
public:
    explicit DesignSizedFrame(GxEGLViewProtocol* view)
        : m_view(view),
          m_frame(view->getFrameSize()),
          m_design(view->getDesignResolutionSize()),
          m_policy(view->getResolutionPolicy()) {
        m_view->setFrameSize(m_design.width, m_design.height);
        m_view->setDesignResolutionSize(m_design.width, m_design.height, m_policy);
    }
    ~DesignSizedFrame() {
        m_view->setFrameSize(m_frame.width, m_frame.height);
        m_view->setDesignResolutionSize(m_design.width, m_design.height, m_policy);
    }
    DesignSizedFrame(const DesignSizedFrame&) = delete;
    DesignSizedFrame& operator=(const DesignSizedFrame&) = delete;

private:
    GxEGLViewProtocol* m_view;
    GxSize m_frame;
    GxSize m_design;
    ResolutionPolicy m_policy;
};

}  // namespace

GxScreenShot::GxScreenShot() {
    GxDirector* director = GxDirector::sharedDirector();
    GxEGLViewProtocol* view = director->getOpenGLView();
    GxScene* scene = director->getRunningScene();
    if (!view || !scene) {
        return;
    }
    const GxSize design = view->getDesignResolutionSize();
    // A fractional size is cut, not rounded: 480.5 gives 480 pixels.
    const int width = static_cast<int>(design.width);
    const int height = static_cast<int>(design.height);
    if (width <= 0 || height <= 0) {
        return;
    }
    OffscreenTarget target(width, height);
    if (!target.complete()) {
        return;
    }
    // Declared after target, so it is destroyed first: the view gets its frame back while the
    // off-screen buffer is still bound, then the previous buffer returns.
    DesignSizedFrame frame(view);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // As the director draws a frame, without its scheduler tick.
    gxGLPushMatrix();
    scene->visit();
    // Draws may still be queued after the visit; they must reach this buffer before the pixels are
    // read.
    gxGLFlushPendingDraws();
    gxGLPopMatrix();
    // The window shows colour alone; blending leaves what it may in the alpha.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    // The mask is GL state that outlasts the shot: left on alpha alone, later frames would draw no
    // colour.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Set only once a picture is drawn, so after an early return at() finds every point outside
    // and writePng() answers false.
    m_width = width;
    m_height = height;
    m_pixels.resize(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
}

gxColor4B GxScreenShot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return gxColor4B{0, 0, 0, 0};
    }
    // Four bytes a pixel, rows counted from the bottom: with a width of 64, point (3, 2) starts at
    // byte (2 * 64 + 3) * 4 = 524.
    const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    return gxColor4B{p[0], p[1], p[2], p[3]};
}

bool GxScreenShot::writePng(const std::string& path) const {
    // The last argument is true because these rows start at the bottom; the sheet writer, whose
    // rows start at the top, passes false.
    return !m_pixels.empty() && gx::writePng(path, m_width, m_height, m_pixels.data(), true);
}

}  // namespace gx::test
