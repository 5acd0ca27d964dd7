#pragma once

#include "engine/actions/GxActionInterval.h"

namespace gx {

// Turns its node to an angle (degrees) the short way: from 350 to 10 it turns by +20, not by -340.
// The x and y rotations turn separately.
class GxRotateTo : public GxActionInterval {
public:
    static GxRotateTo* create(float duration, float angle);

    using GxActionInterval::initWithDuration;
    virtual bool initWithDuration(float duration, float angleX, float angleY);

    // The same duration and angles.
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    void update(float t) override;

private:
    float m_dstAngleX = 0.0f;
    float m_startAngleX = 0.0f;
    float m_diffAngleX = 0.0f;
    float m_dstAngleY = 0.0f;
    float m_startAngleY = 0.0f;
    float m_diffAngleY = 0.0f;
};

}  // namespace gx
