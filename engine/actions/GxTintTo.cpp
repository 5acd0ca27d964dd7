/*
 * Looks up the node's colour interface at start, remembers the colour found there, and sets a
 * blend of it and the goal colour on update.
 */
#include "engine/actions/GxTintTo.h"

#include "engine/nodes/GxNode.h"
#include "engine/nodes/GxRGBAProtocol.h"

namespace gx {

GxTintTo* GxTintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    auto* action = new GxTintTo();
    return gxAutoreleaseIfInit(action, action->initWithDuration(duration, red, green, blue));
}

bool GxTintTo::initWithDuration(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    m_to = gxColor3B{red, green, blue};
    return GxActionInterval::initWithDuration(duration);
}

GxObject* GxTintTo::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxTintTo>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    copy->initWithDuration(getDuration(), m_to.r, m_to.g, m_to.b);
    return copy;
}

void GxTintTo::startWithTarget(GxNode* target) {
    GxActionInterval::startWithTarget(target);
    // Looked up again at each start; a null node or one without the interface gives null, so no
    // pointer to an earlier node is left.
    m_rgba = dynamic_cast<GxRGBAProtocol*>(target);
    if (m_rgba) {
        m_from = m_rgba->getColor();
    }
}

void GxTintTo::update(float t) {
    // m_rgba is not retained and stays set after a stop, so the target is tested as well.
    if (getTarget() && m_rgba) {
        m_rgba->setColor(gxColor3B{gxByteBetween(m_from.r, m_to.r, t), gxByteBetween(m_from.g, m_to.g, t),
                                   gxByteBetween(m_from.b, m_to.b, t)});
    }
}

}  // namespace gx
