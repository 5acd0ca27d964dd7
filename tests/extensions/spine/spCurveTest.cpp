/*
 * Checks the fraction a curve gives for a fraction of time, for linear, stepped and Bezier curves,
 * the last of which are followed as straight lines between sampled points.
 */
#include "extensions/spine/spCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace spine::test {
namespace {

TEST(spCurveTest, LinearAndSteppedCurves) {
    const spCurve linear;
    const spCurve stepped = spCurve::stepped();
    for (float p : {0.0f, 0.3f, 1.0f}) {
        EXPECT_EQ(linear.getPercent(p), p);
        EXPECT_EQ(stepped.getPercent(p), 0);
    }
    EXPECT_TRUE(stepped.isStepped());
    EXPECT_FALSE(linear.isStepped());
}

struct BezierCase {
    float p;
    float percent;
};

TEST(spCurveTest, ABezierFollowsTheLineThroughItsSamples) {
    // The ease (0.25, 0, 0.75, 1) passes (0.082, 0.028) at t = 0.1 and (0.918, 0.972) at t = 0.9.
    const spCurve ease = spCurve::bezier(0.25f, 0, 0.75f, 1);
    // Halfway to the first sample, 0.041, the line gives 0.014, half of 0.028; 0.959 lies likewise
    // between (0.918, 0.972) and (1, 1).
    const BezierCase cases[] = {
        {0, 0}, {0.041f, 0.014f}, {0.082f, 0.028f}, {0.5f, 0.5f}, {0.918f, 0.972f}, {0.959f, 0.986f}, {1, 1},
    };
    for (const BezierCase& c : cases) {
        EXPECT_NEAR(ease.getPercent(c.p), c.percent, 1e-5f) << c.p;
    }
}

TEST(spCurveTest, ABezierOnTheDiagonalIsLinearAndOneMayOvershoot) {
    const spCurve diagonal = spCurve::bezier(1 / 3.f, 1 / 3.f, 2 / 3.f, 2 / 3.f);
    for (float p : {0.05f, 0.25f, 0.6f, 0.95f}) {
        EXPECT_NEAR(diagonal.getPercent(p), p, 1e-5f);
    }
    // The handles' low y values pull the curve below 0, so results must not be clamped to the
    // range 0 to 1.
    const spCurve overshoot = spCurve::bezier(0.738f, -1.88f, 0.715f, 0.14f);
    float lowest = 0;
    for (int i = 0; i <= 100; ++i) {
        const float percent = overshoot.getPercent(i / 100.f);
        EXPECT_TRUE(std::isfinite(percent));
        lowest = std::min(lowest, percent);
    }
    EXPECT_LT(lowest, -0.3f);
    EXPECT_NEAR(overshoot.getPercent(1), 1, 1e-5f);
}

}  // namespace
}  // namespace spine::test
