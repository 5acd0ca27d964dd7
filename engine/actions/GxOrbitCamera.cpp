/*
 * Drives the camera eye by spherical coordinates. Start values that are NaN are filled in by
 * startWithTarget from the eye's present place, through sphericalEye; update then adds the share t
 * of each delta and converts back to x, y and z. The creation values are held apart from the
 * resolved ones, so that a copy can resolve its own.
 */
#include "engine/actions/GxOrbitCamera.h"

#include <cfloat>
#include <cmath>

#include "engine/nodes/GxCamera.h"
#include "engine/nodes/GxNode.h"

namespace gx {

namespace {
constexpr float kPi = 3.14159265f;

// Where the eye lies on a sphere around the centre.
struct Spherical {
    float radius;   // in eye distance units
    float zenith;   // radians
    float azimuth;  // radians
};

Spherical sphericalEye(GxCamera* camera) {
    float eyeX = 0.0f;
    float eyeY = 0.0f;
    float eyeZ = 0.0f;
    float centerX = 0.0f;
    float centerY = 0.0f;
    float centerZ = 0.0f;
    camera->getEye(&eyeX, &eyeY, &eyeZ);
    camera->getCenter(&centerX, &centerY, &centerZ);
    const float x = eyeX - centerX;
    const float y = eyeY - centerY;
    const float z = eyeZ - centerZ;
    float r = std::sqrt(x * x + y * y + z * z);
    float s = std::sqrt(x * x + y * y);
    // With the eye on the centre, z / r would be 0 / 0; the tiny radius makes it 0, which gives a
    // zenith of 90 degrees.
    if (r == 0.0f) {
        r = FLT_EPSILON;
    }
    // Likewise for an eye on the z axis: y is 0 there, so the azimuth comes out as 0.
    if (s == 0.0f) {
        s = FLT_EPSILON;
    }
    float azimuth = std::asin(y / s);
    // The arcsine covers only -90 to 90 degrees, so the half with negative x is mirrored: for x -1
    // and y 1 it gives 45, corrected to 135.
    if (x < 0.0f) {
        azimuth = kPi - azimuth;
    }
    // The division by the eye distance is undone by the multiplication in update.
    return Spherical{r / GxCamera::getZEye(), std::acos(z / r), azimuth};
}
}  // namespace

GxOrbitCamera* GxOrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX) {
    auto* action = new GxOrbitCamera();
    return gxAutoreleaseIfInit(action, action->initWithDuration(duration, radius, deltaRadius, angleZ,
                                                                deltaAngleZ, angleX, deltaAngleX));
}

bool GxOrbitCamera::initWithDuration(float duration, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX) {
    m_created = Orbit{radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX};
    m_radius = radius;
    m_angleZ = angleZ;
    m_angleX = angleX;
    m_radDeltaZ = deltaAngleZ * kRadiansPerDegree;
    m_radDeltaX = deltaAngleX * kRadiansPerDegree;
    return GxActionCamera::initWithDuration(duration);
}

GxObject* GxOrbitCamera::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxOrbitCamera>(zone);
    GxZone into(copy);
    GxActionCamera::copyWithZone(&into);
    copy->initWithDuration(getDuration(), m_created.radius, m_created.deltaRadius, m_created.angleZ,
                           m_created.deltaAngleZ, m_created.angleX, m_created.deltaAngleX);
    return copy;
}

void GxOrbitCamera::startWithTarget(GxNode* target) {
    GxActionCamera::startWithTarget(target);
    if (target) {
        const Spherical eye = sphericalEye(target->getCamera());
        // Only a NaN is replaced, so from the second start on the values found at the first are
        // used again.
        if (std::isnan(m_radius)) {
            m_radius = eye.radius;
        }
        if (std::isnan(m_angleZ)) {
            m_angleZ = eye.zenith * kDegreesPerRadian;
        }
        if (std::isnan(m_angleX)) {
            m_angleX = eye.azimuth * kDegreesPerRadian;
        }
    }
    // This has to follow the NaN replacement above, since update reads only the radians.
    m_radZ = m_angleZ * kRadiansPerDegree;
    m_radX = m_angleX * kRadiansPerDegree;
}

void GxOrbitCamera::update(float t) {
    GxNode* target = getTarget();
    if (!target) {
        return;
    }
    const float r = (m_radius + m_created.deltaRadius * t) * GxCamera::getZEye();
    const float za = m_radZ + m_radDeltaZ * t;
    const float xa = m_radX + m_radDeltaX * t;
    target->getCamera()->setEye(r * std::sin(za) * std::cos(xa), r * std::sin(za) * std::sin(xa),
                                r * std::cos(za));
}

}  // namespace gx
