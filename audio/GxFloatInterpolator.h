#pragma once

#include "engine/base/GxObject.h"

namespace gx {

enum GxInterpolationType : int { Linear = 0, SCurve = 1, Exponential = 2 };

// A value between a start and an end along a curve, for a fraction from 0 to 1.
class GxFloatInterpolator : public GxObject {
public:
    static GxFloatInterpolator* create(int type, float start, float end);
    bool init(int type, float start, float end);

    // The end value from t = 1 on (and for a t that is not a number); 0 for an unknown type.
    float interpolate(float t) const;

    float start() const { return m_start; }
    void setStart(float start) { m_start = start; }
    float end() const { return m_end; }
    void setEnd(float end) { m_end = end; }
    int interpolationType() const { return m_interpolationType; }
    void setInterpolationType(int type) { m_interpolationType = type; }

private:
    float m_start = 0.0f;
    float m_end = 0.0f;
    int m_interpolationType = Linear;
};

}  // namespace gx
