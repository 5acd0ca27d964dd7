/*
 * Checks the arithmetic of 2D affine transforms: building them, applying them to points and
 * rectangles, combining and inverting them. A point maps to x' = a*x + c*y + tx and y' = b*x + d*y
 * + ty, and the expected values follow from that. Two helpers compare with a small tolerance,
 * since rotation and inversion round; values that must be exact are compared directly.
 */
#include "engine/base/GxAffineTransform.h"

#include <gtest/gtest.h>

namespace gx {
namespace {

// Compiles only if the identity is a constant expression, so other static objects can use it
// whatever the order of their initialisation.
static_assert(GxAffineTransformIdentity.a == 1.0f && GxAffineTransformIdentity.d == 1.0f &&
                  GxAffineTransformIdentity.b == 0.0f && GxAffineTransformIdentity.tx == 0.0f,
              "the identity is constant-initialised");

constexpr float kPi = 3.14159265358979f;

void expectTransformNear(const GxAffineTransform& actual, const GxAffineTransform& expected) {
    const float tolerance = 1e-5f;
    EXPECT_NEAR(actual.a, expected.a, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.c, expected.c, tolerance);
    EXPECT_NEAR(actual.d, expected.d, tolerance);
    EXPECT_NEAR(actual.tx, expected.tx, tolerance);
    EXPECT_NEAR(actual.ty, expected.ty, tolerance);
}

// Looser than the transform check, as products and sums add to the rounding of the elements.
void expectPointNear(const GxPoint& actual, const GxPoint& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(GxAffineTransformTest, MakeAndIdentity) {
    expectTransformNear(GxAffineTransformMakeIdentity(), GxAffineTransformMake(1, 0, 0, 1, 0, 0));
    const GxAffineTransform t = GxAffineTransformMake(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(t.a, 1.0f);
    EXPECT_EQ(t.b, 2.0f);
    EXPECT_EQ(t.c, 3.0f);
    EXPECT_EQ(t.d, 4.0f);
    EXPECT_EQ(t.tx, 5.0f);
    EXPECT_EQ(t.ty, 6.0f);
}

TEST(GxAffineTransformTest, ApplyToPoint) {
    const GxAffineTransform t = GxAffineTransformMake(1, 2, 3, 4, 5, 6);
    // With x = y = 1 the elements simply add up, to (9, 12). Swapping b and c would give (8, 13)
    // and fail.
    expectPointNear(GxPointApplyAffineTransform(GxPoint(1, 1), t), GxPoint(1 + 3 + 5, 2 + 4 + 6));
    expectPointNear(GxPointApplyAffineTransform(GxPoint(7, -3), GxAffineTransformIdentity), GxPoint(7, -3));
}

TEST(GxAffineTransformTest, ApplyToPointSumsInDoublePrecision) {
    // 16777215 * 3 needs 26 significant bits: rounded to float first it would cancel to 0 below.
    const GxAffineTransform t = GxAffineTransformMake(16777215.0f, 0, -12582911.0f, 0, 0, 0);
    // In full the sum is 50331645 - 50331644 = 1. Floats of this size are 4 apart, so the first
    // product would round to 50331644 and the difference would be lost.
    EXPECT_EQ(GxPointApplyAffineTransform(GxPoint(3, 4), t).x, 1.0f);
}

struct RectCase {
    const char* name;
    GxAffineTransform t;
    GxRect input;
    // Origin and size of the upright box around the transformed corners, with a size that stays
    // positive even when mirrored.
    GxRect expected;
};

TEST(GxAffineTransformTest, ApplyToRectGivesAxisAlignedBounds) {
    // In the mirror case x runs from 1 to 4 and becomes -4 to -1, so the origin is the former far
    // corner. The quarter turn maps (x, y) to (-y, x), which swaps width and height. The eighth
    // turn stands the unit square on its corner, so its box is as wide as the diagonal, the root
    // of 2.
    const RectCase cases[] = {
        {"identity", GxAffineTransformIdentity, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"translate and scale", GxAffineTransformMake(2, 0, 0, 3, 10, 20), {1, 1, 2, 2}, {12, 23, 4, 6}},
        {"mirror", GxAffineTransformMake(-1, 0, 0, -1, 0, 0), {1, 2, 3, 4}, {-4, -6, 3, 4}},
        {"quarter turn",
         GxAffineTransformRotate(GxAffineTransformIdentity, kPi / 2),
         {0, 0, 2, 1},
         {-1, 0, 1, 2}},
        {"eighth turn",
         GxAffineTransformRotate(GxAffineTransformIdentity, kPi / 4),
         {0, 0, 1, 1},
         {-0.70710678f, 0, 1.41421356f, 1.41421356f}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GxRect r = GxRectApplyAffineTransform(c.input, c.t);
        expectPointNear(r.origin, c.expected.origin);
        // Turning the sizes into points lets the same helper compare width and height.
        expectPointNear(GxPoint(r.size), GxPoint(c.expected.size));
    }
}

TEST(GxAffineTransformTest, TranslateAndRotateActBeforeTheTransform) {
    const GxAffineTransform scale = GxAffineTransformMake(2, 0, 0, 2, 0, 0);
    const GxAffineTransform translated = GxAffineTransformTranslate(scale, 5, -1);
    // Moved first, then scaled: (1, 1) goes to (6, 0) and on to (12, 0). The other order would
    // give (7, 1).
    expectPointNear(GxPointApplyAffineTransform(GxPoint(1, 1), translated), GxPoint(12, 0));

    const GxAffineTransform rotated = GxAffineTransformRotate(scale, kPi / 2);
    // The turn takes (1, 0) to (0, 1), and the scale then doubles it.
    expectPointNear(GxPointApplyAffineTransform(GxPoint(1, 0), rotated), GxPoint(0, 2));
    EXPECT_EQ(rotated.tx, 0.0f);
    EXPECT_EQ(rotated.ty, 0.0f);
}

TEST(GxAffineTransformTest, ConcatAppliesFirstThenSecond) {
    const GxAffineTransform translate = GxAffineTransformMake(1, 0, 0, 1, 10, 0);
    const GxAffineTransform scale = GxAffineTransformMake(2, 0, 0, 2, 0, 0);
    // The origin shows the order: moved to 10 and doubled it is 20, but doubled first it stays 0
    // and ends at 10.
    expectPointNear(GxPointApplyAffineTransform(GxPointZero, GxAffineTransformConcat(translate, scale)),
                    GxPoint(20, 0));
    expectPointNear(GxPointApplyAffineTransform(GxPointZero, GxAffineTransformConcat(scale, translate)),
                    GxPoint(10, 0));
}

TEST(GxAffineTransformTest, Invert) {
    // Undoing x' = 2x + 10 gives x = 0.5x' - 5, so the offset is scaled too and not just negated.
    expectTransformNear(GxAffineTransformInvert(GxAffineTransformMake(2, 0, 0, 2, 10, 0)),
                        GxAffineTransformMake(0.5f, 0, 0, 0.5f, -5, 0));

    // An inverse needs a*d - b*c to differ from zero. Here it is 1, then 4 - 6 = -2, then 3 * -0.5
    // = -1.5, so mirroring transforms are covered as well.
    const GxAffineTransform transforms[] = {
        GxAffineTransformIdentity,
        GxAffineTransformMake(1, 2, 3, 4, 5, 6),
        GxAffineTransformTranslate(GxAffineTransformRotate(GxAffineTransformMake(3, 0, 0, -0.5f, 0, 0), 1.0f),
                                   7, 8),
    };
    for (const GxAffineTransform& t : transforms) {
        // Checked from both sides, because the order matters when transforms are combined.
        expectTransformNear(GxAffineTransformConcat(t, GxAffineTransformInvert(t)),
                            GxAffineTransformIdentity);
        expectTransformNear(GxAffineTransformConcat(GxAffineTransformInvert(t), t),
                            GxAffineTransformIdentity);
    }
}

}  // namespace
}  // namespace gx
