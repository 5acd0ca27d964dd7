#pragma once

#include "engine/actions/GxActionInterval.h"

namespace gx {

// Turns its node by an angle (degrees) from where it is at start; the x and y rotations separately.
class GxRotateBy : public GxActionInterval {
public:
    static GxRotateBy* create(float duration, float angle);
    static GxRotateBy* create(float duration, float angleX, float angleY);

    bool initWithDuration(float duration, float angleX, float angleY);

    // The same duration and angles.
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    void update(float t) override;
    // A turn by the negated angles.
    GxRotateBy* reverse() override;

private:
    float m_angleX = 0.0f;
    float m_startAngleX = 0.0f;
    float m_angleY = 0.0f;
    float m_startAngleY = 0.0f;
};

}  // namespace gx
