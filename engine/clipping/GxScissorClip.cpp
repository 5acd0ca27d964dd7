#include "engine/clipping/GxScissorClip.h"

#include <algorithm>

#include "engine/gl/GxRenderer.h"
#include "engine/platform/GxEGLViewProtocol.h"

namespace gx {

namespace {

// The rectangle both cover; zero-sized (at the larger origin) when they do not meet.
GxRect intersection(const GxRect& a, const GxRect& b) {
    const float left = std::max(a.getMinX(), b.getMinX());
    const float bottom = std::max(a.getMinY(), b.getMinY());
    const float right = std::min(a.getMaxX(), b.getMaxX());
    const float top = std::min(a.getMaxY(), b.getMaxY());
    return GxRect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
}

}  // namespace

GxScissorClip::GxScissorClip(GxEGLViewProtocol* view, const GxRect& rect) {
    GxRect clip = rect;
    m_enclosed = view->isScissorEnabled();
    if (m_enclosed) {
        // Kept in pixels: a round trip through points could lose one to truncation.
        glGetIntegerv(GL_SCISSOR_BOX, m_enclosingBox);
        clip = intersection(rect, view->getScissorRect());
    } else {
        glEnable(GL_SCISSOR_TEST);
    }
    view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
    // What is pending keeps the scissor it was added with.
    GxRenderer::sharedRenderer()->scissorChanged();
}

GxScissorClip::~GxScissorClip() {
    if (m_enclosed) {
        glScissor(m_enclosingBox[0], m_enclosingBox[1], m_enclosingBox[2], m_enclosingBox[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    GxRenderer::sharedRenderer()->scissorChanged();
}

}  // namespace gx
