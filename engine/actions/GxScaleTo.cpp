/*
 * Reads the node's scales at start, keeps the differences to the end scales, and sets start plus
 * delta times t on update. A subclass may give the end scales another meaning, as long as it
 * replaces the deltas before the first update.
 */
#include "engine/actions/GxScaleTo.h"

#include "engine/nodes/GxNode.h"

namespace gx {

GxScaleTo* GxScaleTo::create(float duration, float scale) {
    auto* action = new GxScaleTo();
    return gxAutoreleaseIfInit(action, action->initWithDuration(duration, scale, scale));
}

bool GxScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    m_endScaleX = scaleX;
    m_endScaleY = scaleY;
    return GxActionInterval::initWithDuration(duration);
}

GxObject* GxScaleTo::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxScaleTo>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    copy->initWithDuration(getDuration(), m_endScaleX, m_endScaleY);
    return copy;
}

void GxScaleTo::startWithTarget(GxNode* target) {
    GxActionInterval::startWithTarget(target);
    if (target) {
        m_startScaleX = target->getScaleX();
        m_startScaleY = target->getScaleY();
        m_deltaX = m_endScaleX - m_startScaleX;
        m_deltaY = m_endScaleY - m_startScaleY;
    }
}

void GxScaleTo::update(float t) {
    if (GxNode* target = getTarget()) {
        // From 1 to 3 the delta is 2, so t = 0.5 gives 2. A t outside 0 to 1 is not clamped here.
        target->setScaleX(m_startScaleX + m_deltaX * t);
        target->setScaleY(m_startScaleY + m_deltaY * t);
    }
}

}  // namespace gx
