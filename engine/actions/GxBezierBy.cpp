/*
 * Moves a node along a cubic curve whose points are offsets from its position at start.
 * startWithTarget records that position, and update computes the offset for t and hands it to
 * gxMoveCarryingAlong with the start and previous positions.
 */
#include "engine/actions/GxBezierBy.h"

#include <cmath>

#include "engine/actions/GxMoveBy.h"
#include "engine/nodes/GxNode.h"

namespace gx {

namespace {
// The cubic Bezier polynomial of one axis.
float bezierAt(float a, float b, float c, float d, float t) {
    // The four weights add up to 1, so t = 0 gives a and t = 1 gives d. For 0, 0, 10, 10 at t =
    // 0.5 the result is 3.75 + 1.25 = 5.
    return std::pow(1.0f - t, 3.0f) * a + 3.0f * t * std::pow(1.0f - t, 2.0f) * b +
           3.0f * std::pow(t, 2.0f) * (1.0f - t) * c + std::pow(t, 3.0f) * d;
}
}  // namespace

GxBezierBy* GxBezierBy::create(float duration, const gxBezierConfig& config) {
    auto* action = new GxBezierBy();
    return gxAutoreleaseIfInit(action, action->initWithDuration(duration, config));
}

bool GxBezierBy::initWithDuration(float duration, const gxBezierConfig& config) {
    m_config = config;
    return GxActionInterval::initWithDuration(duration);
}

GxObject* GxBezierBy::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxBezierBy>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    copy->GxBezierBy::initWithDuration(getDuration(), m_config);
    return copy;
}

void GxBezierBy::startWithTarget(GxNode* target) {
    GxActionInterval::startWithTarget(target);
    if (target) {
        m_startPosition = m_previousPosition = target->getPosition();
    }
}

void GxBezierBy::update(float t) {
    GxNode* target = getTarget();
    if (!target) {
        return;
    }
    const GxPoint offset(
        bezierAt(0.0f, m_config.controlPoint1.x, m_config.controlPoint2.x, m_config.endPosition.x, t),
        bezierAt(0.0f, m_config.controlPoint1.y, m_config.controlPoint2.y, m_config.endPosition.y, t));
    gxMoveCarryingAlong(target, m_startPosition, m_previousPosition, offset);
}

GxBezierBy* GxBezierBy::reverse() {
    // The old end becomes the origin and the control points swap: end (10, 0) with controls (2, 5)
    // and (8, 5) becomes end (-10, 0) with controls (-2, 5) and (-8, 5).
    const gxBezierConfig back{-m_config.endPosition, m_config.controlPoint2 - m_config.endPosition,
                              m_config.controlPoint1 - m_config.endPosition};
    return create(getDuration(), back);
}

}  // namespace gx
