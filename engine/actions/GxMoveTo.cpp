#include "engine/actions/GxMoveTo.h"

#include "engine/nodes/GxNode.h"

namespace gx {

GxMoveTo* GxMoveTo::create(float duration, const GxPoint& position) {
    auto* action = new GxMoveTo();
    return gxAutoreleaseIfInit(action, action->initWithDuration(duration, position));
}

bool GxMoveTo::initWithDuration(float duration, const GxPoint& position) {
    m_endPosition = position;
    // The delta is known only at start; until then the reverse is a move by nothing.
    return GxMoveBy::initWithDuration(duration, GxPointZero);
}

GxObject* GxMoveTo::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxMoveTo>(zone);
    GxZone into(copy);
    GxMoveBy::copyWithZone(&into);
    copy->GxMoveTo::initWithDuration(getDuration(), m_endPosition);
    return copy;
}

void GxMoveTo::startWithTarget(GxNode* target) {
    GxMoveBy::startWithTarget(target);
    if (target) {
        m_delta = m_endPosition - target->getPosition();
    }
}

}  // namespace gx
