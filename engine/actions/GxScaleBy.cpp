/*
 * Reuses the update and copy of GxScaleTo with the inherited end scales holding factors, and works
 * out its own deltas at start.
 */
#include "engine/actions/GxScaleBy.h"

namespace gx {

GxScaleBy* GxScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

GxScaleBy* GxScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new GxScaleBy();
    return gxAutoreleaseIfInit(action, action->initWithDuration(duration, factorX, factorY));
}

GxObject* GxScaleBy::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxScaleBy>(zone);
    GxZone into(copy);
    GxScaleTo::copyWithZone(&into);
    return copy;
}

void GxScaleBy::startWithTarget(GxNode* target) {
    GxScaleTo::startWithTarget(target);
    // The base call comes first because it reads the start scales. Start 2 and factor 3 give 2 * 3
    // - 2 = 4, so the update ends at 6.
    m_deltaX = m_startScaleX * m_endScaleX - m_startScaleX;
    m_deltaY = m_startScaleY * m_endScaleY - m_startScaleY;
}

GxScaleBy* GxScaleBy::reverse() {
    return create(getDuration(), 1.0f / m_endScaleX, 1.0f / m_endScaleY);
}

}  // namespace gx
