/*
 * Samples a Bezier once, when it is made, and afterwards answers by interpolating between the
 * stored points.
 */
#include "extensions/spine/spCurve.h"

namespace spine {

spCurve spCurve::stepped() {
    spCurve curve;
    curve.m_kind = Kind::Stepped;
    return curve;
}

spCurve spCurve::bezier(float cx1, float cy1, float cx2, float cy2) {
    spCurve curve;
    curve.m_kind = Kind::Bezier;
    for (int i = 0; i < kPoints; ++i) {
        // For i = 4, t is 0.5: a and b are 0.375 and c is 0.125. The start point (0, 0) adds no
        // term.
        const float t = static_cast<float>(i + 1) / (kPoints + 1);
        const float u = 1 - t;
        const float a = 3 * u * u * t;
        const float b = 3 * u * t * t;
        const float c = t * t * t;
        curve.m_points[i * 2] = a * cx1 + b * cx2 + c;
        curve.m_points[i * 2 + 1] = a * cy1 + b * cy2 + c;
    }
    return curve;
}

float spCurve::getPercent(float p) const {
    switch (m_kind) {
        case Kind::Linear:
            return p;
        case Kind::Stepped:
            return 0;
        case Kind::Bezier:
            break;
    }
    float previousX = 0;
    float previousY = 0;
    for (int i = 0; i < kPoints; ++i) {
        const float x = m_points[i * 2];
        const float y = m_points[i * 2 + 1];
        if (x >= p) {
            // Two points with the same x would divide by zero, so the later y is taken.
            return x == previousX ? y : previousY + (y - previousY) * (p - previousX) / (x - previousX);
        }
        previousX = x;
        previousY = y;
    }
    // Past the ninth point the last segment runs to (1, 1).
    return 1 - previousX == 0 ? 1 : previousY + (1 - previousY) * (p - previousX) / (1 - previousX);
}

}  // namespace spine
