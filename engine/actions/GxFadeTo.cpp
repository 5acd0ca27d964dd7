/*
 * Notes the node's opacity once, at start, and works out each step from that byte, the wanted one
 * and t alone, so an opacity set by anyone else during the fade is overwritten at the next update.
 */
#include "engine/actions/GxFadeTo.h"

#include "engine/nodes/GxNode.h"
#include "engine/nodes/GxRGBAProtocol.h"

namespace gx {

GxFadeTo* GxFadeTo::create(float duration, std::uint8_t opacity) {
    auto* action = new GxFadeTo();
    return gxAutoreleaseIfInit(action, action->initWithDuration(duration, opacity));
}

bool GxFadeTo::initWithDuration(float duration, std::uint8_t opacity) {
    m_toOpacity = opacity;
    return GxActionInterval::initWithDuration(duration);
}

GxObject* GxFadeTo::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxFadeTo>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    copy->initWithDuration(getDuration(), m_toOpacity);
    return copy;
}

void GxFadeTo::startWithTarget(GxNode* target) {
    GxActionInterval::startWithTarget(target);
    // The cast gives null for a null target as well as for a node without the interface; update
    // tests for it.
    m_rgba = dynamic_cast<GxRGBAProtocol*>(target);
    if (m_rgba) {
        m_fromOpacity = m_rgba->getOpacity();
    }
}

void GxFadeTo::update(float t) {
    if (getTarget() && m_rgba) {
        m_rgba->setOpacity(gxByteBetween(m_fromOpacity, m_toOpacity, t));
    }
}

}  // namespace gx
