/*
 * Evaluates a straight, an S-shaped or an exponential curve between two values.
 */
#include "audio/GxFloatInterpolator.h"

#include <cmath>

namespace gx {

GxFloatInterpolator* GxFloatInterpolator::create(int type, float start, float end) {
    auto* interpolator = new GxFloatInterpolator();
    return gxAutoreleaseIfInit(interpolator, interpolator->init(type, start, end));
}

bool GxFloatInterpolator::init(int type, float start, float end) {
    m_interpolationType = type;
    m_start = start;
    m_end = end;
    return true;
}

float GxFloatInterpolator::interpolate(float t) const {
    // Negated so that NaN, which fails every comparison, ends up here too.
    if (!(t < 1.0f)) {
        return m_end;
    }
    float a = m_start;
    float b = m_end;
    switch (m_interpolationType) {
        case Linear:
            return a + t * (b - a);
        case SCurve: {
            // At t = 0.25 this is 0.0625 * 2.5 = 0.15625, so 0 to 10 gives 1.5625.
            double u = static_cast<double>(t) * t * (3.0 - 2.0 * static_cast<double>(t));
            return a + static_cast<float>(u) * (b - a);
        }
        case Exponential:
            if (b > a) {
                // The formula below would give about -0.00002 of the range here, just short of the
                // start.
                if (t == 0.0f) {
                    return a;
                }
                return a + (std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f) * (b - a);
            }
            // Falls fast at first: 10 to 0 is at 0.3125 by t = 0.5.
            return a + (b - a) * (1.0f - std::pow(2.0f, -10.0f * t));
        default:
            return 0.0f;
    }
}

}  // namespace gx
