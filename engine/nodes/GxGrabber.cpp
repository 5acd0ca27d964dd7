/*
 * Lets drawing go into a texture through a framebuffer object of its own. A successful grab comes
 * first, then beforeRender and afterRender in pairs. The saved binding and clear colour have one
 * slot each, so pairs on the same grabber must not nest.
 */
#include "engine/nodes/GxGrabber.h"

#include "engine/base/GxLog.h"
#include "engine/gl/GxRenderer.h"
#include "engine/textures/GxTexture2D.h"

namespace gx {

GxGrabber::GxGrabber() {
    glGenFramebuffers(1, &m_framebuffer);
}

GxGrabber::~GxGrabber() {
    if (m_framebuffer != 0) {
        glDeleteFramebuffers(1, &m_framebuffer);
    }
}

bool GxGrabber::grab(GxTexture2D* texture) {
    if (!texture) {
        return false;
    }
    // Draws still pending belong to the framebuffer bound now and must be issued before the
    // binding changes.
    gxGLFlushPendingDraws();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Restored before the status is examined, so a refused texture leaves the caller's binding as
    // it was too.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        GxLog("GxGrabber: the texture cannot be a framebuffer attachment (status 0x%x)", status);
        return false;
    }
    return true;
}

void GxGrabber::beforeRender(GxTexture2D*) {
    gxGLFlushPendingDraws();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, m_previousClearColor);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GxGrabber::afterRender(GxTexture2D*) {
    // Flushed while the texture is still the target; otherwise the last draws would land in the
    // previous framebuffer.
    gxGLFlushPendingDraws();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_previousFramebuffer));
    glClearColor(m_previousClearColor[0], m_previousClearColor[1], m_previousClearColor[2],
                 m_previousClearColor[3]);
}

}  // namespace gx
