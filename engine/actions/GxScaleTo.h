#pragma once

#include "engine/actions/GxActionInterval.h"

namespace gx {

// Scales its node to a scale from the one it has at start.
class GxScaleTo : public GxActionInterval {
public:
    static GxScaleTo* create(float duration, float scale);

    bool initWithDuration(float duration, float scaleX, float scaleY);

    // The same duration and scales.
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    void update(float t) override;

protected:
    float m_startScaleX = 1.0f;
    float m_startScaleY = 1.0f;
    float m_endScaleX = 1.0f;
    float m_endScaleY = 1.0f;
    float m_deltaX = 0.0f;
    float m_deltaY = 0.0f;
};

}  // namespace gx
