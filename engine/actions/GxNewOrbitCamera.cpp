/*
 * Swings the camera eye by turning two angles into a direction and scaling it to a fixed length.
 * The degrees are kept for copying; stepping uses radians, with the deltas converted at init and
 * the starts in startWithTarget, so both must have run before update.
 */
#include "engine/actions/GxNewOrbitCamera.h"

#include <cmath>

#include "engine/nodes/GxCamera.h"
#include "engine/nodes/GxNode.h"

namespace gx {

namespace {
constexpr float kTwoPi = 6.2831855f;
}  // namespace

GxNewOrbitCamera* GxNewOrbitCamera::create(float duration, float angleX, float deltaAngleX, float angleY,
                                           float deltaAngleY) {
    auto* action = new GxNewOrbitCamera();
    return gxAutoreleaseIfInit(action,
                               action->initWithDuration(duration, angleX, deltaAngleX, angleY, deltaAngleY));
}

bool GxNewOrbitCamera::initWithDuration(float duration, float angleX, float deltaAngleX, float angleY,
                                        float deltaAngleY) {
    m_angleX = angleX;
    m_deltaAngleX = deltaAngleX;
    m_angleY = angleY;
    m_deltaAngleY = deltaAngleY;
    m_radDeltaX = deltaAngleX * kRadiansPerDegree;
    m_radDeltaY = deltaAngleY * kRadiansPerDegree;
    return GxActionCamera::initWithDuration(duration);
}

GxObject* GxNewOrbitCamera::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxNewOrbitCamera>(zone);
    GxZone into(copy);
    GxActionCamera::copyWithZone(&into);
    copy->initWithDuration(getDuration(), m_angleX, m_deltaAngleX, m_angleY, m_deltaAngleY);
    return copy;
}

void GxNewOrbitCamera::startWithTarget(GxNode* target) {
    GxActionCamera::startWithTarget(target);
    m_radX = m_angleX * kRadiansPerDegree;
    m_radY = m_angleY * kRadiansPerDegree;
}

void GxNewOrbitCamera::update(float t) {
    GxNode* target = getTarget();
    if (!target) {
        return;
    }
    // Dropping whole turns leaves the tangent as it was, since it repeats every half turn.
    const float a = std::tan(std::fmod(m_radX + m_radDeltaX * t, kTwoPi));
    const float b = std::tan(std::fmod(m_radY + m_radDeltaY * t, kTwoPi));
    const float z = GxCamera::getZEye();
    // The length of (a, b, 1): dividing by it keeps the eye at distance z whatever the angles. For
    // angles 45 and 0, a is 1, b is 0 and n about 1.414, so the eye goes to about (0.707z, 0,
    // 0.707z).
    const float n = std::sqrt(a * a + b * b + 1.0f);
    target->getCamera()->setEye(a * z / n, b * z / n, z / n);
}

}  // namespace gx
