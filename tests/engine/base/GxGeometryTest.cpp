/*
 * Checks the geometry value types, the point functions and the parsers that turn braced text into
 * points, sizes and rectangles. Most tests run a table of inputs and expected results through one
 * function, and print the failing row with the failure. The tables concentrate on boundaries:
 * tolerances, touching edges, magnitudes whose squares do not fit in float, degenerate lines and
 * malformed text. Parsing is checked in layers, first the splitting into two pieces and then the
 * values built from text.
 */
#include "engine/base/GxGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace gx {
namespace {

// The zero values must be usable from other translation units' static initialisers.
static_assert(GxPointZero.x == 0.0f && GxPointZero.y == 0.0f, "GxPointZero is constant-initialised");
static_assert(GxSizeZero.width == 0.0f && GxSizeZero.height == 0.0f, "GxSizeZero is constant-initialised");
static_assert(GxRectZero.origin.x == 0.0f && GxRectZero.size.height == 0.0f,
              "GxRectZero is constant-initialised");

constexpr float kPi = 3.14159265358979f;

// The tolerance is absolute and absorbs rounding in trigonometry: the sine of kPi as a float is
// about -9e-8, not 0.
void expectPointNear(const GxPoint& actual, const GxPoint& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// EXPECT_FLOAT_EQ allows 4 units in the last place, so an expected 0 leaves practically no room
// for error.
void expectRectEq(const GxRect& actual, const GxRect& expected) {
    EXPECT_FLOAT_EQ(actual.origin.x, expected.origin.x);
    EXPECT_FLOAT_EQ(actual.origin.y, expected.origin.y);
    EXPECT_FLOAT_EQ(actual.size.width, expected.size.width);
    EXPECT_FLOAT_EQ(actual.size.height, expected.size.height);
}

TEST(GxPointTest, ArithmeticIsComponentWise) {
    const GxPoint a(1.0f, 2.0f);
    const GxPoint b(3.0f, -4.0f);
    expectPointNear(a + b, GxPoint(4.0f, -2.0f));
    expectPointNear(a - b, GxPoint(-2.0f, 6.0f));
    expectPointNear(-a, GxPoint(-1.0f, -2.0f));
    expectPointNear(a * 3.0f, GxPoint(3.0f, 6.0f));
    expectPointNear(b / 2.0f, GxPoint(1.5f, -2.0f));
}

// Construction from a size and assignment from a point are checked separately, as each is its own
// conversion.
TEST(GxPointTest, ConvertsFromAndToSize) {
    const GxPoint fromSize(GxSize(5.0f, 6.0f));
    expectPointNear(fromSize, GxPoint(5.0f, 6.0f));

    GxSize size;
    size = GxPoint(7.0f, 8.0f);
    EXPECT_FLOAT_EQ(size.width, 7.0f);
    EXPECT_FLOAT_EQ(size.height, 8.0f);
}

struct EqualsCase {
    GxPoint a;
    GxPoint b;
    bool expected;
};

// The tolerance lies between 1e-7 and 2e-7 and applies to either axis alone and to either sign.
TEST(GxPointTest, EqualsUsesStrictEpsilon) {
    const EqualsCase cases[] = {
        {{0.0f, 0.0f}, {1e-7f, 0.0f}, true},  {{0.0f, 0.0f}, {0.0f, 1e-7f}, true},
        {{0.0f, 0.0f}, {2e-7f, 0.0f}, false}, {{0.0f, 0.0f}, {0.0f, -2e-7f}, false},
        {{1.0f, 2.0f}, {1.0f, 2.0f}, true},
    };
    for (const EqualsCase& c : cases) {
        EXPECT_EQ(c.a.equals(c.b), c.expected) << c.a.x << "," << c.a.y << " vs " << c.b.x << "," << c.b.y;
    }
}

TEST(GxPointTest, FuzzyEqualsIncludesItsBounds) {
    const GxPoint centre(5.0f, 5.0f);
    const EqualsCase cases[] = {
        {centre, {6.0f, 6.0f}, true},   {centre, {4.0f, 4.0f}, true},   {centre, {6.0f, 4.0f}, true},
        {centre, {6.01f, 5.0f}, false}, {centre, {5.0f, 3.99f}, false},
    };
    for (const EqualsCase& c : cases) {
        EXPECT_EQ(c.a.fuzzyEquals(c.b, 1.0f), c.expected) << c.b.x << "," << c.b.y;
    }
}

// The pivot is subtracted, the offset turned and the pivot added back: (2, 1) about (1, 1) has
// offset (1, 0), a quarter turn makes it (0, 1), and the result is (1, 2). A positive angle turns
// the x axis towards the y axis.
TEST(GxPointTest, RotatesAroundPivot) {
    expectPointNear(GxPoint(2.0f, 1.0f).rotateByAngle(GxPoint(1.0f, 1.0f), kPi / 2), GxPoint(1.0f, 2.0f));
    expectPointNear(gxpRotateByAngle(GxPoint(1.0f, 0.0f), GxPointZero, kPi), GxPoint(-1.0f, 0.0f));
}

TEST(GxSizeTest, SetsComparesAndScales) {
    GxSize size;
    size.setSize(4.0f, 6.0f);
    EXPECT_TRUE(size.equals(GxSize(4.0f, 6.0f)));
    EXPECT_FALSE(size.equals(GxSize(4.0f, 6.001f)));
    EXPECT_TRUE((size / 2.0f).equals(GxSize(2.0f, 3.0f)));
    // By component, 4 x 2 - 1 + 0.5 is 7.5 and 6 x 2 - 1 + 0.5 is 11.5.
    EXPECT_TRUE((size * 2.0f - GxSize(1.0f, 1.0f) + GxSize(0.5f, 0.5f)).equals(GxSize(7.5f, 11.5f)));
    EXPECT_TRUE(GxSize(GxPoint(1.0f, 2.0f)).equals(GxSize(1.0f, 2.0f)));
}

// The maxima are origin plus size, so x runs from 1 to 1 + 3 = 4 and y from 2 to 2 + 4 = 6.
TEST(GxRectTest, ExtentsAndEquality) {
    GxRect rect;
    EXPECT_TRUE(rect.equals(GxRectZero));
    rect.setRect(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_FLOAT_EQ(rect.getMinX(), 1.0f);
    EXPECT_FLOAT_EQ(rect.getMaxX(), 4.0f);
    EXPECT_FLOAT_EQ(rect.getMinY(), 2.0f);
    EXPECT_FLOAT_EQ(rect.getMaxY(), 6.0f);
    EXPECT_TRUE(rect.equals(GxRect(1.0f, 2.0f, 3.0f, 4.0f)));
    EXPECT_FALSE(rect.equals(GxRect(1.0f, 2.0f, 3.0f, 4.0001f)));
}

struct ContainsCase {
    GxPoint point;
    bool expected;
};

// All four edges belong to the rectangle, including the far corner at (10, 10). Code that tiles
// rectangles must expect a point on a shared edge to lie in both.
TEST(GxRectTest, ContainsPointIncludesEdges) {
    const GxRect rect(0.0f, 0.0f, 10.0f, 10.0f);
    const ContainsCase cases[] = {
        {{10.0f, 10.0f}, true},  {{0.0f, 0.0f}, true},    {{5.0f, 10.0f}, true},
        {{10.01f, 5.0f}, false}, {{5.0f, -0.01f}, false}, {{-1.0f, -1.0f}, false},
    };
    for (const ContainsCase& c : cases) {
        EXPECT_EQ(rect.containsPoint(c.point), c.expected) << c.point.x << "," << c.point.y;
    }
}

struct IntersectsCase {
    GxRect other;
    bool expected;
};

// Sharing an edge or a single corner counts as intersecting; a gap as small as 0.001 does not.
// "Below" means towards smaller y: a rectangle from -6 to -1 misses one that starts at 0.
TEST(GxRectTest, IntersectsIncludesTouchingRects) {
    const GxRect rect(0.0f, 0.0f, 10.0f, 10.0f);
    const IntersectsCase cases[] = {
        {{10.0f, 0.0f, 5.0f, 5.0f}, true},     // shares the right edge
        {{10.0f, 10.0f, 1.0f, 1.0f}, true},    // shares a corner
        {{2.0f, 2.0f, 1.0f, 1.0f}, true},      // inside
        {{-5.0f, -5.0f, 20.0f, 20.0f}, true},  // around
        {{10.5f, 0.0f, 5.0f, 5.0f}, false},    // right
        {{0.0f, -6.0f, 5.0f, 5.0f}, false},    // below
        {{-6.0f, 0.0f, 5.0f, 5.0f}, false},    // left
        {{0.0f, 10.001f, 5.0f, 5.0f}, false},  // above
    };
    for (const IntersectsCase& c : cases) {
        EXPECT_EQ(rect.intersectsRect(c.other), c.expected) << c.other.origin.x << "," << c.other.origin.y;
        // Swapping the roles also turns the "inside" row into an "around" one, so a check that
        // looks only for corners of one rectangle within the other would fail.
        EXPECT_EQ(c.other.intersectsRect(rect), c.expected) << "symmetry";
    }
}

// The first case is a 3-4-5 triangle. In the last one 3e-25 squared is 9e-50, far under float's
// smallest positive value of about 1.4e-45, so the sum has to be formed in a wider type.
TEST(GxPointFunctionsTest, Distance) {
    EXPECT_FLOAT_EQ(gxpDistance(GxPoint(1.0f, 1.0f), GxPoint(4.0f, 5.0f)), 5.0f);
    EXPECT_FLOAT_EQ(gxpDistance(GxPoint(1.0f, 1.0f), GxPoint(1.0f, 1.0f)), 0.0f);
    // Squaring these in float would underflow to zero.
    EXPECT_FLOAT_EQ(gxpDistance(GxPointZero, GxPoint(3e-25f, 4e-25f)), 5e-25f);
}

struct NormalizeCase {
    GxPoint input;
    GxPoint expected;
};

// The zero vector has no direction and gives (1, 0) instead of a division by zero. The extreme
// rows square to values outside float's range in both directions: 3e20 squared is 9e40, above the
// maximum of about 3.4e38.
TEST(GxPointFunctionsTest, NormalizeGivesUnitVectors) {
    const NormalizeCase cases[] = {
        {{0.0f, 0.0f}, {1.0f, 0.0f}},     {{3.0f, 4.0f}, {0.6f, 0.8f}},   {{0.0f, -7.0f}, {0.0f, -1.0f}},
        {{-3e-25f, 0.0f}, {-1.0f, 0.0f}}, {{3e20f, 4e20f}, {0.6f, 0.8f}},
    };
    for (const NormalizeCase& c : cases) {
        expectPointNear(gxpNormalize(c.input), c.expected);
    }
}

// At 0.25 each component moves a quarter of the way: 0 + 0.25 x 10 is 2.5 and 10 + 0.25 x 10 is
// 12.5.
TEST(GxPointFunctionsTest, Lerp) {
    const GxPoint a(0.0f, 10.0f);
    const GxPoint b(10.0f, 20.0f);
    expectPointNear(gxpLerp(a, b, 0.0f), a);
    expectPointNear(gxpLerp(a, b, 1.0f), b);
    expectPointNear(gxpLerp(a, b, 0.25f), GxPoint(2.5f, 12.5f));
}

struct ClampCase {
    float value;
    float min;
    float max;
    float expected;
};

// Limits given as 10 and 0 act like 0 and 10, so -1 becomes 0 and 11 becomes 10 in either order.
// gxpClamp limits each component on its own: x goes from -5 up to 0 and y from 50 down to 20.
TEST(GxPointFunctionsTest, ClampfSwapsReversedLimits) {
    const ClampCase cases[] = {
        {5.0f, 10.0f, 0.0f, 5.0f}, {-1.0f, 10.0f, 0.0f, 0.0f}, {11.0f, 10.0f, 0.0f, 10.0f},
        {5.0f, 0.0f, 10.0f, 5.0f}, {-1.0f, 0.0f, 10.0f, 0.0f}, {10.0f, 0.0f, 10.0f, 10.0f},
        {3.0f, 3.0f, 3.0f, 3.0f},
    };
    for (const ClampCase& c : cases) {
        EXPECT_FLOAT_EQ(clampf(c.value, c.min, c.max), c.expected)
            << c.value << " in " << c.min << ".." << c.max;
    }
    expectPointNear(gxpClamp(GxPoint(-5.0f, 50.0f), GxPoint(0.0f, 0.0f), GxPoint(10.0f, 20.0f)),
                    GxPoint(0.0f, 20.0f));
}

struct LineCase {
    const char* name;
    GxPoint A, B, C, D;
    bool expected;
    // Whether the function touches its outputs at all, which is separate from whether it reports a
    // hit.
    bool writesOut;
    // Fractions of the way from A to B and from C to D at which the lines meet.
    float s;
    float t;
};

// The lines are endless, not segments: in the second row s is 3, and A + 3 x (B - A) gives (3, 0),
// the same point as halfway from C to D. A line whose two points coincide is refused before
// anything is written.
TEST(GxPointFunctionsTest, LineIntersect) {
    const LineCase cases[] = {
        {"crossing diagonals", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, true, 0.5f, 0.5f},
        {"beyond the segments", {0, 0}, {1, 0}, {3, -1}, {3, 1}, true, true, 3.0f, 0.5f},
        {"parallel distinct", {0, 0}, {1, 1}, {0, 1}, {1, 2}, false, true, 0.0f, 0.0f},
        {"identical lines", {0, 0}, {1, 1}, {0, 0}, {1, 1}, true, true, 0.0f, 0.0f},
        {"A equals B", {1, 1}, {1, 1}, {0, 2}, {2, 0}, false, false, 0.0f, 0.0f},
        {"C equals D", {0, 0}, {2, 2}, {3, 3}, {3, 3}, false, false, 0.0f, 0.0f},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects -99, so an output that was left untouched can be recognised.
        float s = -99.0f;
        float t = -99.0f;
        EXPECT_EQ(gxpLineIntersect(c.A, c.B, c.C, c.D, &s, &t), c.expected);
        if (!c.writesOut) {
            EXPECT_EQ(s, -99.0f);
            EXPECT_EQ(t, -99.0f);
            continue;
        }
        // Identical lines meet everywhere and have no single crossing to compare, so a zero s ends
        // the check at the return value.
        if (c.expected && s != 0.0f) {
            EXPECT_FLOAT_EQ(s, c.s);
            EXPECT_FLOAT_EQ(t, c.t);
            // Both fractions must lead to the same point; for the crossing diagonals each gives
            // (1, 1).
            expectPointNear(c.A + (c.B - c.A) * s, c.C + (c.D - c.C) * t);
        }
    }
    // The outputs are optional; with null for both the hit is still reported.
    EXPECT_TRUE(
        gxpLineIntersect(GxPoint(0, 0), GxPoint(2, 2), GxPoint(0, 2), GxPoint(2, 0), nullptr, nullptr));
}

struct PairCase {
    const char* text;
    bool ok;
    const char* first;
    const char* second;
};

// A valid pair has one comma with text on both sides and no nested braces. Text outside the braces
// is ignored, and the pieces come back as raw text with their blanks, so "{3.5, -2}" gives " -2".
TEST(GxParserTest, SplitBracedPair) {
    const PairCase cases[] = {
        {"{3,4}", true, "3", "4"},
        {"{3.5, -2}", true, "3.5", " -2"},
        {"junk{a,b}junk", true, "a", "b"},
        {nullptr, false, "", ""},
        {"", false, "", ""},
        {"{}", false, "", ""},
        {"{", false, "", ""},
        {"}", false, "", ""},
        {"}3,4{", false, "", ""},
        {"{3,4", false, "", ""},
        {"3,4}", false, "", ""},
        {"3,4", false, "", ""},
        {"{3}", false, "", ""},
        {"{3,4,5}", false, "", ""},
        {"{3,,4}", false, "", ""},
        {"{3,4,}", false, "", ""},
        {"{,4}", false, "", ""},
        {"{3,}", false, "", ""},
        {"{,}", false, "", ""},
        {"{{3,4}}", false, "", ""},
        {"{3,{4}", false, "", ""},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // The old entry shows that the output is replaced on success, not appended to, and cleared
        // on failure.
        std::vector<std::string> pieces{"stale"};
        EXPECT_EQ(splitBracedPair(c.text, pieces), c.ok);
        if (c.ok) {
            EXPECT_EQ(pieces, (std::vector<std::string>{c.first, c.second}));
        } else {
            EXPECT_TRUE(pieces.empty());
        }
    }
}

struct PointTextCase {
    const char* text;
    GxPoint expected;
};

// Malformed text gives the zero value with no other sign of failure, so callers cannot tell it
// from a genuine "{0,0}". Blanks around numbers and exponents are accepted: "{1e3,-0.25}" reads as
// 1000 and -0.25.
TEST(GxParserTest, PointAndSizeFromString) {
    const PointTextCase cases[] = {
        {"{3.5, -2}", {3.5f, -2.0f}},
        {"{ 10 ,20}", {10.0f, 20.0f}},
        {"{1e3,-0.25}", {1000.0f, -0.25f}},
        {"{3,4,5}", GxPointZero},
        {"{3}", GxPointZero},
        {"3,4", GxPointZero},
        {"{,4}", GxPointZero},
        {"{{3,4}}", GxPointZero},
        {"{3,4", GxPointZero},
        {"", GxPointZero},
        {nullptr, GxPointZero},
    };
    for (const PointTextCase& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        const GxPoint point = GxPointFromString(c.text);
        EXPECT_FLOAT_EQ(point.x, c.expected.x);
        EXPECT_FLOAT_EQ(point.y, c.expected.y);
        // Sizes go through the same table, with x as width and y as height.
        const GxSize size = GxSizeFromString(c.text);
        EXPECT_FLOAT_EQ(size.width, c.expected.x);
        EXPECT_FLOAT_EQ(size.height, c.expected.y);
    }
}

struct RectTextCase {
    const char* text;
    GxRect expected;
};

// Both inner pairs must be valid or the whole result is zero: "{{1,2},{}}" does not keep its
// origin of (1, 2). The comma between the pairs and the outer closing brace are required as well.
TEST(GxParserTest, RectFromString) {
    const RectTextCase cases[] = {
        {"{{1,2},{3,4}}", {1.0f, 2.0f, 3.0f, 4.0f}},
        {"{{-1.5, 2}, {30, 0.5}}", {-1.5f, 2.0f, 30.0f, 0.5f}},
        {"{{1,2},{3,4}}}", {1.0f, 2.0f, 3.0f, 4.0f}},  // text after the outer brace is ignored
        {"{{1,2},{3,4}", GxRectZero},                  // missing the outer closing brace
        {"{{1,2}{3,4}}", GxRectZero},                  // no comma between the pairs
        {"{{1,2},{3,4,5}}", GxRectZero},
        {"{{1,2,3},{4,5}}", GxRectZero},
        {"{{,2},{3,4}}", GxRectZero},
        {"{{1,2},{}}", GxRectZero},
        {"{1,2,3,4}", GxRectZero},
        {"}}}{", GxRectZero},
        {"{}}}", GxRectZero},
        {"1,2,3,4", GxRectZero},
        {"", GxRectZero},
        {nullptr, GxRectZero},
    };
    for (const RectTextCase& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        expectRectEq(GxRectFromString(c.text), c.expected);
    }
}

}  // namespace
}  // namespace gx
