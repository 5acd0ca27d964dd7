#include "engine/clipping/GxClipNode.h"

#include <algorithm>
#include <cmath>

#include "engine/GxDirector.h"
#include "engine/clipping/GxScissorClip.h"
#include "engine/platform/linux/GxEGLView.h"

namespace gx {

GxClipNode* GxClipNode::create(const GxSize& size) {
    auto* node = new GxClipNode(size);
    node->autorelease();
    return node;
}

void GxClipNode::visit() {
    // Written to fail for a size that is not a number too.
    if (!isVisible() || !(static_cast<double>(m_clipSize.width) >= 0.1) ||
        !(static_cast<double>(m_clipSize.height) >= 0.1)) {
        return;
    }
    const GxPoint half(m_clipSize.width * 0.5f, m_clipSize.height * 0.5f);
    const GxPoint corner = convertToWorldSpace(m_clipCenter - half);
    const GxPoint opposite = convertToWorldSpace(m_clipCenter + half);
    // A mirrored node turns the corners round; the box is the same.
    const GxRect box(std::min(corner.x, opposite.x), std::min(corner.y, opposite.y),
                     std::abs(opposite.x - corner.x), std::abs(opposite.y - corner.y));
    GxEGLView* view = GxDirector::sharedDirector()->getOpenGLView();
    if (!view) {
        // Nothing reaches a window without a view; there is no scissor to set either.
        GxNode::visit();
        return;
    }
    GxScissorClip clip(view, box);
    GxNode::visit();
}

const GxSize& GxClipNode::getClipSize() const {
    return m_clipSize;
}

void GxClipNode::setClipSize(const GxSize& size) {
    m_clipSize = size;
}

const GxPoint& GxClipNode::getClipCenter() const {
    return m_clipCenter;
}

void GxClipNode::setClipCenter(const GxPoint& center) {
    m_clipCenter = center;
}

}  // namespace gx
