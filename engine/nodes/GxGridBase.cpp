/*
 * Captures a node's drawing in a texture and hands it to the subclass's blit. beforeDraw and
 * afterDraw form a pair around the drawing: the first saves the director's projection, which the
 * second puts back. Without a successful initWithTexture there is no grabber, and the drawing is
 * not redirected.
 */
#include "engine/nodes/GxGridBase.h"

#include <GLES2/gl2.h>

#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxRenderer.h"
#include "engine/math/GxMatrixStack.h"
#include "engine/nodes/GxCamera.h"
#include "engine/nodes/GxGrabber.h"
#include "engine/nodes/GxNode.h"
#include "engine/textures/GxTexture2D.h"

namespace gx {

GxGridBase::GxGridBase() = default;

GxGridBase::~GxGridBase() {
    // The grabber's framebuffer has the texture attached, so it goes before the texture is
    // released.
    m_grabber.reset();
    gxReleaseNull(m_texture);
}

bool GxGridBase::initWithTexture(GxTexture2D* texture) {
    if (!texture) {
        return false;
    }
    // A new grabber is tried first, so a texture that is refused leaves the present texture and
    // grabber untouched.
    auto grabber = std::make_unique<GxGrabber>();
    if (!grabber->grab(texture)) {
        return false;
    }
    gxAssignRetained(m_texture, texture);
    m_grabber = std::move(grabber);
    return true;
}

void GxGridBase::beforeDraw() {
    m_directorProjection = GxDirector::sharedDirector()->getProjection();
    set2DProjection();
    if (m_grabber) {
        m_grabber->beforeRender(m_texture);
    }
}

void GxGridBase::afterDraw(GxNode* target) {
    if (m_grabber) {
        m_grabber->afterRender(m_texture);
    }
    GxDirector::sharedDirector()->setProjection(m_directorProjection);
    GxCamera* camera = target->getCamera();
    if (camera->isDirty()) {
        const GxPoint& anchor = target->getAnchorPointInPoints();
        // Moving to the anchor point and back makes the camera's turn pivot on that point instead
        // of the node's origin.
        gxGLTranslatef(anchor.x, anchor.y, 0.0f);
        camera->locate();
        gxGLTranslatef(-anchor.x, -anchor.y, 0.0f);
    }
    if (m_texture) {
        gxGLBindTexture2DN(0, m_texture->getName());
    }
    blit();
}

void GxGridBase::set2DProjection() {
    // Pending draws were meant for the old viewport and matrices, so they go out first.
    gxGLFlushPendingDraws();
    const GxSize size = GxDirector::sharedDirector()->getWinSizeInPixels();
    glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
    gxGLMatrixMode(GX_GL_PROJECTION);
    gxGLLoadIdentity();
    // One unit is one pixel: in a window 960 wide, x = 0 maps to -1, 480 to 0 and 960 to 1.
    gxGLMultMatrix(GxMat4::orthographic(0.0f, size.width, 0.0f, size.height, -1.0f, 1.0f));
    gxGLMatrixMode(GX_GL_MODELVIEW);
    gxGLLoadIdentity();
    gxMarkProjectionMatrixDirty();
}

}  // namespace gx
