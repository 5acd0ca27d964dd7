/*
 * Checks GxFloatInterpolator against worked values for its linear, S-shaped and exponential
 * curves, including the limits of t and an unknown type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio/GxFloatInterpolator.h"

namespace gx::test {
namespace {

TEST(GxFloatInterpolatorTest, CurvesBetweenStartAndEnd) {
    struct Case {
        int type;
        float start;
        float end;
        float t;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // SCurve at 0.25 gives 3t² - 2t³ = 0.1875 - 0.03125 = 0.15625. A rising Exponential follows
    // 2^(10(t - 1)) - 0.001, which would be slightly negative at t = 0, so 0 is expected exactly
    // there. The unknown type 7 yields the start value.
    const Case cases[] = {
        {Linear, 1, 0, 0.5f, 0.5f},
        {SCurve, 1, 0, 0.5f, 0.5f},
        {SCurve, 0, 1, 0.25f, 0.15625f},
        {Exponential, 1, 0, 0.5f, 1.0f - (1.0f - std::pow(2.0f, -5.0f))},
        {Exponential, 0, 1, 0.0f, 0.0f},
        {Exponential, 0, 1, 0.5f, std::pow(2.0f, -5.0f) - 0.001f},
        {Linear, 0, 1, 0.25f, 0.25f},
        // From t = 1 on, and for a t that is not a number, the end value exactly.
        {Exponential, 0, 1, 1.0f, 1.0f},
        {Linear, 2, 7, 3.0f, 7.0f},
        {SCurve, 2, 7, nan, 7.0f},
        {7, 0, 1, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        GxFloatInterpolator interpolator;
        interpolator.init(c.type, c.start, c.end);
        EXPECT_NEAR(interpolator.interpolate(c.t), c.expected, 1e-6f)
            << "type " << c.type << " from " << c.start << " to " << c.end << " at " << c.t;
    }
}

TEST(GxFloatInterpolatorTest, ExponentialRiseStaysBelowTheEndUntilTheEnd) {
    GxFloatInterpolator interpolator;
    interpolator.init(Exponential, 0, 1);
    // The curve gives 2^-0.01 - 0.001, about 0.992, just short of the end.
    float nearEnd = interpolator.interpolate(0.999f);
    EXPECT_LT(nearEnd, 1.0f);
    EXPECT_GT(nearEnd, 0.98f);
}

}  // namespace
}  // namespace gx::test
