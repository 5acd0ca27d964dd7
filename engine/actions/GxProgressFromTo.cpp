/*
 * Sets the percentage straight from the two stored ends and t, so what the timer showed before the
 * action plays no part. The node's type is tested at each update, not at start, and the reverse is
 * a new action with the ends swapped.
 */
#include "engine/actions/GxProgressFromTo.h"

#include "engine/progress/GxProgressTimer.h"

namespace gx {

GxProgressFromTo* GxProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new GxProgressFromTo();
    return gxAutoreleaseIfInit(action, action->initWithDuration(duration, fromPercentage, toPercentage));
}

bool GxProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    // On failure the two ends keep their earlier values.
    if (!GxActionInterval::initWithDuration(duration)) {
        return false;
    }
    m_from = fromPercentage;
    m_to = toPercentage;
    return true;
}

GxObject* GxProgressFromTo::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxProgressFromTo>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    copy->initWithDuration(getDuration(), m_from, m_to);
    return copy;
}

void GxProgressFromTo::update(float t) {
    // Only a progress timer has a percentage to drive.
    if (auto* timer = dynamic_cast<GxProgressTimer*>(getTarget())) {
        // From 20 to 80, a t of 0.25 gives 35; a falling range works the same way.
        timer->setPercentage(m_from + (m_to - m_from) * t);
    }
}

GxActionInterval* GxProgressFromTo::reverse() {
    return create(getDuration(), m_to, m_from);
}

}  // namespace gx
