#pragma once

#include "engine/actions/GxActionCamera.h"

namespace gx {

// Tilts its node's camera eye by two angles (degrees), each running from a start by a delta: the eye
// looks along (tan angle x, tan angle y, 1), scaled to the eye distance unit. At 0 the node is seen
// face-on, towards 90 edge-on; the tangent repeats every 180 degrees, so 180 is face-on again, not
// mirrored. The game's card flips are made of it: (0, 90) turns a card edge-on, (90, 90) back.
class GxNewOrbitCamera : public GxActionCamera {
public:
    static GxNewOrbitCamera* create(float duration, float angleX, float deltaAngleX, float angleY,
                                    float deltaAngleY);

    bool initWithDuration(float duration, float angleX, float deltaAngleX, float angleY, float deltaAngleY);

    // The same duration and angles.
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    void update(float t) override;

private:
    float m_angleX = 0.0f;
    float m_deltaAngleX = 0.0f;
    float m_angleY = 0.0f;
    float m_deltaAngleY = 0.0f;
    float m_radX = 0.0f;
    float m_radDeltaX = 0.0f;
    float m_radY = 0.0f;
    float m_radDeltaY = 0.0f;
};

}  // namespace gx
