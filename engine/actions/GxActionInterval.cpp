/*
 * Turns elapsed seconds into the 0 to 1 progress that update receives, and clamps float values to
 * bytes. startWithTarget and initWithDuration rewind the clock; step then advances it until it
 * reaches the duration and isDone holds.
 */
#include "engine/actions/GxActionInterval.h"

#include <algorithm>
#include <cfloat>

namespace gx {

GxObject* GxActionInterval::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxActionInterval>(zone);
    GxZone into(copy);
    GxFiniteTimeAction::copyWithZone(&into);
    copy->initWithDuration(getDuration());
    return copy;
}

bool GxActionInterval::isDone() {
    return m_elapsed >= getDuration();
}

void GxActionInterval::startWithTarget(GxNode* target) {
    GxFiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0f;
    m_firstTick = true;
}

void GxActionInterval::step(float dt) {
    // The first step gives t = 0 whatever dt is: with duration 2 and steps of 0.5, t runs 0, 0.25,
    // 0.5.
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = 0.0f;
    } else {
        m_elapsed += dt;
    }
    float t = m_elapsed / std::max(getDuration(), FLT_EPSILON);
    if (t >= 1.0f) {
        t = 1.0f;
    } else if (t <= 0.0f) {
        t = 0.0f;
    }
    update(t);
}

GxActionInterval* GxActionInterval::reverse() {
    return nullptr;
}

bool GxActionInterval::initWithDuration(float duration) {
    // A zero duration would make the first step's t = 0 / 0.
    setDuration(duration == 0.0f ? FLT_EPSILON : duration);
    m_elapsed = 0.0f;
    m_firstTick = true;
    return true;
}

std::uint8_t gxTruncateToByte(float value) {
    // Written as a negation so that NaN, which fails the comparison, also gives 0.
    if (!(value > 0.0f)) {
        return 0;
    }
    return value >= 255.0f ? 255 : static_cast<std::uint8_t>(value);
}

std::uint8_t gxByteBetween(std::uint8_t from, std::uint8_t to, float t) {
    return gxTruncateToByte(from + (to - from) * t);
}

}  // namespace gx
