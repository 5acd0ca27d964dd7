/*
 * Records both rotations at start and sets each from its start plus the share t of its angle.
 * Unlike GxMoveBy, it does not carry outside changes along: the next update overwrites them.
 */
#include "engine/actions/GxRotateBy.h"

#include "engine/nodes/GxNode.h"

namespace gx {

GxRotateBy* GxRotateBy::create(float duration, float angle) {
    return create(duration, angle, angle);
}

GxRotateBy* GxRotateBy::create(float duration, float angleX, float angleY) {
    auto* action = new GxRotateBy();
    return gxAutoreleaseIfInit(action, action->initWithDuration(duration, angleX, angleY));
}

bool GxRotateBy::initWithDuration(float duration, float angleX, float angleY) {
    m_angleX = angleX;
    m_angleY = angleY;
    return GxActionInterval::initWithDuration(duration);
}

GxObject* GxRotateBy::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxRotateBy>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    copy->initWithDuration(getDuration(), m_angleX, m_angleY);
    return copy;
}

void GxRotateBy::startWithTarget(GxNode* target) {
    GxActionInterval::startWithTarget(target);
    if (target) {
        m_startAngleX = target->getRotationX();
        m_startAngleY = target->getRotationY();
    }
}

void GxRotateBy::update(float t) {
    if (GxNode* target = getTarget()) {
        // From 30 with an angle of 90, a t of 0.5 gives 75; the sum is not wrapped at a full turn.
        target->setRotationX(m_startAngleX + m_angleX * t);
        target->setRotationY(m_startAngleY + m_angleY * t);
    }
}

GxRotateBy* GxRotateBy::reverse() {
    // Turns back from wherever the node is when the reverse starts, not from this action's end.
    return create(getDuration(), -m_angleX, -m_angleY);
}

}  // namespace gx
