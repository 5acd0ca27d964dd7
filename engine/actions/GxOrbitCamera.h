#pragma once

#include "engine/actions/GxActionCamera.h"

namespace gx {

// Moves its node's camera eye over a sphere around the camera's centre: the radius (in eye distance
// units), the zenith (angle z, degrees from the camera's z axis) and the azimuth (angle x, degrees in
// the x-y plane) each run from a start by a delta. A start value given as NaN is read from where the
// eye is when the action first starts, and kept for later runs.
class GxOrbitCamera : public GxActionCamera {
public:
    static GxOrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX);

    bool initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);

    // An orbit of the creation values (NaN stays NaN).
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    void update(float t) override;

private:
    struct Orbit {
        float radius;
        float deltaRadius;
        float angleZ;
        float deltaAngleZ;
        float angleX;
        float deltaAngleX;
    };

    Orbit m_created{};
    float m_radius = 0.0f;
    float m_angleZ = 0.0f;
    float m_angleX = 0.0f;
    float m_radZ = 0.0f;
    float m_radDeltaZ = 0.0f;
    float m_radX = 0.0f;
    float m_radDeltaX = 0.0f;
};

}  // namespace gx
