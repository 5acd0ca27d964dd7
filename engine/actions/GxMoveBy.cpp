/*
 * Start records where the node is, and each update passes both stored positions by reference to
 * the helper at the end, which shifts them when the node was moved from outside.
 */
#include "engine/actions/GxMoveBy.h"

#include "engine/nodes/GxNode.h"

namespace gx {

GxMoveBy* GxMoveBy::create(float duration, const GxPoint& delta) {
    auto* action = new GxMoveBy();
    return gxAutoreleaseIfInit(action, action->initWithDuration(duration, delta));
}

bool GxMoveBy::initWithDuration(float duration, const GxPoint& delta) {
    m_delta = delta;
    return GxActionInterval::initWithDuration(duration);
}

GxObject* GxMoveBy::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxMoveBy>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    copy->GxMoveBy::initWithDuration(getDuration(), m_delta);
    return copy;
}

void GxMoveBy::startWithTarget(GxNode* target) {
    GxActionInterval::startWithTarget(target);
    if (target) {
        // Both must begin equal to the node's position, or the first update would take the
        // difference for outside movement.
        m_startPosition = m_previousPosition = target->getPosition();
    }
}

void GxMoveBy::update(float t) {
    if (GxNode* target = getTarget()) {
        gxMoveCarryingAlong(target, m_startPosition, m_previousPosition, m_delta * t);
    }
}

GxMoveBy* GxMoveBy::reverse() {
    return create(getDuration(), -m_delta);
}

void gxMoveCarryingAlong(GxNode* target, GxPoint& start, GxPoint& previous, const GxPoint& offset) {
    // With start 0, previous 5 and the node found at 7, start becomes 2; an offset of 6 then puts
    // the node at 8.
    start = start + (target->getPosition() - previous);
    previous = start + offset;
    target->setPosition(previous);
}

}  // namespace gx
