/*
 * Checks a 4 x 4 float matrix: its product, its inverse, its projection, view and rotation
 * factories, and how it transforms points. Elements are stored column by column, so row r of
 * column c is m[c * 4 + r], and the right factor of a product acts on a point first. Small helpers
 * compare matrices and vectors within a tolerance, and one list of invertible matrices feeds both
 * the identity and the inverse tests. Where float arithmetic is exact the tolerance is zero;
 * elsewhere it follows from the size of the numbers involved.
 */
#include "engine/math/GxMat4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace gx {
namespace {

constexpr float kPi = 3.14159265f;

// The director's numbers for a perspective projection of a w x h design area.
struct DirectorView {
    float w, h;

    // The eye's distance depends on the height alone: 320 / 1.1566 is about 276.7. The far plane
    // lies at twice that, so the design area at z = 0 is well between the planes.
    float zEye() const { return h / 1.1566f; }
    GxMat4 projection() const { return GxMat4::perspective(60.0f, w / h, 0.1f, 2.0f * zEye()); }
    GxMat4 modelView() const {
        return GxMat4::lookAt({w / 2, h / 2, zEye()}, {w / 2, h / 2, 0.0f}, {0.0f, 1.0f, 0.0f});
    }
};

::testing::AssertionResult matricesNear(const GxMat4& actual, const GxMat4& expected, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        // Written as a negated <= so that a NaN element fails, since every comparison with NaN is
        // false. With a tolerance of 0 the elements must be equal.
        if (!(std::fabs(actual.m[i] - expected.m[i]) <= tolerance)) {
            return ::testing::AssertionFailure() << "element " << i << " is " << actual.m[i] << ", expected "
                                                 << expected.m[i] << " within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

// a * b is the identity to within 1e-5, measured against the size of the terms each element sums, since a
// float product of terms of size 240 cannot be closer than their rounding.
::testing::AssertionResult productIsIdentity(const GxMat4& a, const GxMat4& b) {
    const GxMat4 p = a * b;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Starts at 1, so the tolerance never drops below 1e-5. With a largest term of 240 it
            // becomes 240 * 1e-5 = 0.0024.
            float magnitude = 1.0f;
            for (int k = 0; k < 4; ++k) {
                // fmax passes over a NaN term, but the product then holds a NaN as well and fails
                // the negated comparison below.
                magnitude = std::fmax(magnitude, std::fabs(a.m[k * 4 + row] * b.m[col * 4 + k]));
            }
            const float expected = row == col ? 1.0f : 0.0f;
            if (!(std::fabs(p.m[col * 4 + row] - expected) <= 1e-5f * magnitude)) {
                return ::testing::AssertionFailure()
                       << "row " << row << " col " << col << " is " << p.m[col * 4 + row] << " (terms up to "
                       << magnitude << ")";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Transforms a point and expects that to succeed. The result starts as NaN, so if the call refuses
// and writes nothing, the caller's comparison fails as well instead of reading a plausible value.
GxVec3 project(const GxMat4& m, GxVec3 p) {
    GxVec3 out{std::nanf(""), std::nanf(""), std::nanf("")};
    EXPECT_TRUE(m.transformPoint(p, &out));
    return out;
}

void expectVecNear(const GxVec3& actual, const GxVec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// An affine node transform as the node hands it over: rotation, scale, skew and translation in 2D, a
// vertex Z in element 14.
GxMat4 nodeTransform() {
    GxMat4 m;
    // Elements 0 and 1 are the first column, 4 and 5 the second. Their determinant is 1.8 * 1.2 +
    // 0.6 * 0.9 = 2.7, so the matrix can be inverted.
    m.m[0] = 1.8f;
    m.m[1] = -0.6f;
    m.m[4] = 0.9f;
    m.m[5] = 1.2f;
    m.m[12] = 240.0f;
    m.m[13] = 160.0f;
    m.m[14] = 3.0f;
    return m;
}

// A matrix with the name that the tests put into the failure trace, since the loops would not
// otherwise tell which case failed.
struct NamedMatrix {
    std::string name;
    GxMat4 matrix;
};

// Matrices with a non-zero determinant, from simple ones to a chain of three. The scaling has a
// negative factor, so its determinant is 0.5 * 2 * -4 = -4 and an inverse that accepted only
// positive ones would fail.
std::vector<NamedMatrix> invertibleMatrices() {
    const DirectorView view{480.0f, 320.0f};
    return {
        {"identity", GxMat4{}},
        {"translation", GxMat4::translation(12.5f, -40.0f, 7.0f)},
        {"scaling", GxMat4::scaling(0.5f, 2.0f, -4.0f)},
        {"rotationZ", GxMat4::rotationZ(0.7f)},
        {"rotationAxis", GxMat4::rotation(1.1f, {1.0f, 2.0f, -0.5f})},
        {"node", nodeTransform()},
        {"ortho", GxMat4::orthographic(0.0f, 480.0f, 0.0f, 320.0f, -1024.0f, 1024.0f)},
        {"perspective", view.projection()},
        {"lookAt", GxMat4::lookAt({3.0f, -2.0f, 9.0f}, {0.5f, 1.0f, -1.0f}, {0.0f, 1.0f, 0.0f})},
        {"chain", GxMat4::rotationZ(-0.3f) * GxMat4::scaling(3.0f, 0.25f, 1.0f) *
                      GxMat4::translation(-5.0f, 8.0f, 0.0f)},
    };
}

TEST(GxMat4Test, DefaultIsIdentity) {
    const GxMat4 m;
    for (int i = 0; i < 16; ++i) {
        // The diagonal elements are 0, 5, 10 and 15, the multiples of 5.
        EXPECT_EQ(m.m[i], (i % 5 == 0) ? 1.0f : 0.0f) << "element " << i;
    }
    EXPECT_EQ(m.data(), &m.m[0]);
}

TEST(GxMat4Test, ProductWithIdentityLeavesEveryMatrixUnchanged) {
    for (const NamedMatrix& c : invertibleMatrices()) {
        SCOPED_TRACE(c.name);
        // No tolerance is needed: multiplying by 1 and adding zeros is exact in floats.
        EXPECT_TRUE(matricesNear(GxMat4{} * c.matrix, c.matrix, 0.0f));
        EXPECT_TRUE(matricesNear(c.matrix * GxMat4{}, c.matrix, 0.0f));
    }
}

TEST(GxMat4Test, ProductAppliesTheRightFactorFirst) {
    const GxMat4 translateThenScale =
        GxMat4::scaling(2.0f, 3.0f, 4.0f) * GxMat4::translation(1.0f, 1.0f, 1.0f);
    const GxMat4 scaleThenTranslate =
        GxMat4::translation(1.0f, 1.0f, 1.0f) * GxMat4::scaling(2.0f, 3.0f, 4.0f);
    // (1, 1, 1) is moved to (2, 2, 2) and then scaled to (4, 6, 8). In the other order it is
    // scaled to (2, 3, 4) and then moved to (3, 4, 5).
    expectVecNear(project(translateThenScale, {1.0f, 1.0f, 1.0f}), {4.0f, 6.0f, 8.0f}, 0.0f);
    expectVecNear(project(scaleThenTranslate, {1.0f, 1.0f, 1.0f}), {3.0f, 4.0f, 5.0f}, 0.0f);

    GxMat4 accumulated = GxMat4::translation(1.0f, 1.0f, 1.0f);
    // The compound product puts the new factor on the right, so what is multiplied in last acts on
    // a point first.
    accumulated *= GxMat4::scaling(2.0f, 3.0f, 4.0f);
    EXPECT_TRUE(matricesNear(accumulated, scaleThenTranslate, 0.0f));
}

TEST(GxMat4Test, ProductMatchesTheDefinitionElementByElement) {
    GxMat4 a;
    GxMat4 b;
    for (int i = 0; i < 16; ++i) {
        // No two elements within a matrix are equal, so a swapped row and column or swapped
        // factors show up. Element 0 of the product is 1 * 8 + 5 * 7.5 + 9 * 7 + 13 * 6.5 = 193.
        a.m[i] = float(i + 1);
        b.m[i] = float(16 - i) * 0.5f;
    }
    const GxMat4 p = a * b;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            }
            EXPECT_FLOAT_EQ(p.m[col * 4 + row], sum) << "row " << row << " col " << col;
        }
    }
}

TEST(GxMat4Test, InverseRoundTripsToIdentity) {
    for (const NamedMatrix& c : invertibleMatrices()) {
        SCOPED_TRACE(c.name);
        GxMat4 inv;
        ASSERT_TRUE(c.matrix.inverse(&inv));
        // Both orders are checked, as the inverse must undo the matrix from either side.
        EXPECT_TRUE(productIsIdentity(c.matrix, inv));
        EXPECT_TRUE(productIsIdentity(inv, c.matrix));
    }
}

TEST(GxMat4Test, InverseOfTheDirectorsProjectionTimesModelViewUndoesIt) {
    // The touch conversion inverts projection x model-view; a design point must survive the round trip to
    // well under a pixel. With the near plane at 0.1 the float depth of z = 0 is only good to a few
    // hundredths of a point, which bounds how close the way back can get.
    const DirectorView view{480.0f, 320.0f};
    const GxMat4 t = view.projection() * view.modelView();
    GxMat4 inv;
    ASSERT_TRUE(t.inverse(&inv));
    // Two opposite corners and an inner point of the design area, and a point raised 50 towards
    // the eye, so that depth has to survive the round trip too.
    for (const GxVec3& p : {GxVec3{0, 0, 0}, GxVec3{480, 320, 0}, GxVec3{17, 300, 0}, GxVec3{240, 160, 50}}) {
        expectVecNear(project(inv, project(t, p)), p, 0.1f);
    }
}

TEST(GxMat4Test, SingularInverseIsReportedAndLeavesTheOutputAlone) {
    GxMat4 twoEqualColumns = nodeTransform();
    for (int row = 0; row < 4; ++row) {
        // Copies the first column over the second; two equal columns make the determinant zero.
        twoEqualColumns.m[4 + row] = twoEqualColumns.m[row];
    }
    GxMat4 zero;
    for (float& v : zero.m) {
        v = 0.0f;
    }
    GxMat4 withNan = nodeTransform();
    // A NaN or infinite element cannot give a usable inverse, so it has to be reported like a
    // singular matrix.
    withNan.m[5] = std::numeric_limits<float>::quiet_NaN();
    GxMat4 withInfinity = nodeTransform();
    withInfinity.m[12] = std::numeric_limits<float>::infinity();
    const std::vector<NamedMatrix> cases = {
        {"zero", zero},
        {"flattenedZ", GxMat4::scaling(1.0f, 1.0f, 0.0f)},
        {"flattenedAfterRotation", GxMat4::rotationZ(0.4f) * GxMat4::scaling(0.0f, 2.0f, 1.0f)},
        {"twoEqualColumns", twoEqualColumns},
        {"nan", withNan},
        {"infinity", withInfinity},
    };
    // A recognisable matrix, different from the identity and from the inputs, so that a partly
    // written output or one reset to the identity is noticed.
    const GxMat4 sentinel = GxMat4::translation(9.0f, 9.0f, 9.0f);
    for (const NamedMatrix& c : cases) {
        SCOPED_TRACE(c.name);
        GxMat4 out = sentinel;
        EXPECT_FALSE(c.matrix.inverse(&out));
        EXPECT_TRUE(matricesNear(out, sentinel, 0.0f));
    }
}

TEST(GxMat4Test, InverseKeepsTinyButRegularScales) {
    // The determinant is only about 1e-12, so a check for singular matrices with a fixed threshold
    // such as 1e-6 would wrongly refuse this one.
    const GxMat4 tiny = GxMat4::scaling(1e-4f, 1e-4f, 1e-4f);
    GxMat4 inv;
    ASSERT_TRUE(tiny.inverse(&inv));
    EXPECT_FLOAT_EQ(inv.m[0], 1e4f);
    EXPECT_FLOAT_EQ(inv.m[10], 1e4f);
}

TEST(GxMat4Test, OrthographicMapsTheDesignAreaOntoTheClipCube) {
    struct Case {
        float w, h;
    };
    // Landscape and portrait areas, so that a mix-up of width and height cannot pass.
    for (const Case& c : {Case{480, 320}, Case{1024, 768}, Case{320, 480}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const GxMat4 ortho = GxMat4::orthographic(0.0f, c.w, 0.0f, c.h, -1024.0f, 1024.0f);
        expectVecNear(project(ortho, {0.0f, 0.0f, 0.0f}), {-1.0f, -1.0f, 0.0f}, 1e-6f);
        expectVecNear(project(ortho, {c.w, 0.0f, 0.0f}), {1.0f, -1.0f, 0.0f}, 1e-6f);
        expectVecNear(project(ortho, {0.0f, c.h, 0.0f}), {-1.0f, 1.0f, 0.0f}, 1e-6f);
        expectVecNear(project(ortho, {c.w, c.h, 0.0f}), {1.0f, 1.0f, 0.0f}, 1e-6f);
        expectVecNear(project(ortho, {c.w / 2, c.h / 2, 0.0f}), {0.0f, 0.0f, 0.0f}, 1e-6f);
        // GL looks down -z: the near plane sits at z = -near and maps to -1.
        EXPECT_NEAR(project(ortho, {0.0f, 0.0f, 1024.0f}).z, -1.0f, 1e-6f);
        EXPECT_NEAR(project(ortho, {0.0f, 0.0f, -1024.0f}).z, 1.0f, 1e-6f);
    }
}

TEST(GxMat4Test, OrthographicOfTheRenderTextureCentresTheUnitBox) {
    const float widthRatio = 2.0f;
    const float heightRatio = 0.5f;
    // The box runs from -0.5 to 0.5 across and from -2 to 2 up, so (0.5, 2) is its corner and maps
    // to (1, 1).
    const GxMat4 ortho = GxMat4::orthographic(-1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio,
                                              1.0f / heightRatio, -1, 1);
    expectVecNear(project(ortho, {0.5f, 2.0f, 0.0f}), {1.0f, 1.0f, 0.0f}, 1e-6f);
    expectVecNear(project(ortho, {-0.5f, -2.0f, 0.0f}), {-1.0f, -1.0f, 0.0f}, 1e-6f);
}

TEST(GxMat4Test, DirectorPerspectiveShowsTheDesignAreaEdgeToEdge) {
    // z-eye = h / 1.1566 puts the design area at z = 0 just filling the 60 degree view.
    for (const DirectorView view :
         {DirectorView{480, 320}, DirectorView{960, 640}, DirectorView{768, 1024}}) {
        SCOPED_TRACE(std::to_string(view.w) + "x" + std::to_string(view.h));
        const GxMat4 t = view.projection() * view.modelView();
        const GxVec3 centre = project(t, {view.w / 2, view.h / 2, 0.0f});
        EXPECT_NEAR(centre.x, 0.0f, 1e-6f);
        EXPECT_NEAR(centre.y, 0.0f, 1e-6f);
        // The design area must lie strictly between the near and far planes, or it would be
        // clipped.
        EXPECT_GT(centre.z, -1.0f);
        EXPECT_LT(centre.z, 1.0f);
        const GxVec3 bottomLeft = project(t, {0.0f, 0.0f, 0.0f});
        const GxVec3 topRight = project(t, {view.w, view.h, 0.0f});
        // Only x and y are compared. The wide tolerance comes from the rounded 1.1566: the exact
        // factor is 2 * tan(30 degrees) = 1.1547, so the edges land at about 1.1566 / 1.1547 =
        // 1.0016 instead of 1.
        expectVecNear({bottomLeft.x, bottomLeft.y, 0.0f}, {-1.0f, -1.0f, 0.0f}, 3e-3f);
        expectVecNear({topRight.x, topRight.y, 0.0f}, {1.0f, 1.0f, 0.0f}, 3e-3f);
    }
}

TEST(GxMat4Test, PerspectiveMapsNearAndFarPlanes) {
    const GxMat4 p = GxMat4::perspective(90.0f, 2.0f, 1.0f, 10.0f);
    // At 90 degrees the view reaches as far up as it is deep, so y = 1 at depth 1 is the top edge.
    // With an aspect of 2 it reaches 20 sideways at depth 10, where the far plane maps to 1.
    expectVecNear(project(p, {0.0f, 1.0f, -1.0f}), {0.0f, 1.0f, -1.0f}, 1e-6f);
    expectVecNear(project(p, {20.0f, 0.0f, -10.0f}), {1.0f, 0.0f, 1.0f}, 1e-5f);
}

TEST(GxMat4Test, LookAtPlacesTheEyeAtTheOriginLookingDownMinusZ) {
    struct Case {
        std::string name;
        GxVec3 eye, centre, up;
    };
    // The last case has its eye only about 1.2e-7 from the centre. So short a line of sight must
    // still be normalised and not be taken for zero length.
    const std::vector<Case> cases = {
        {"straightDown", {0, 0, 5}, {0, 0, 0}, {0, 1, 0}},
        {"fromTheSide", {7, 0, 0}, {0, 0, 0}, {0, 0, 1}},
        {"oblique", {3, -2, 9}, {0.5f, 1, -1}, {0, 1, 0}},
        {"cameraDefault", {0, 0, 1.1920929e-07f}, {0, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GxMat4 view = GxMat4::lookAt(c.eye, c.centre, c.up);
        expectVecNear(project(view, c.eye), {0, 0, 0}, 1e-5f);
        // The view only turns and moves the world, so the centre keeps its distance from the eye
        // and ends up straight ahead on the negative z axis.
        const float distance = std::sqrt((c.centre.x - c.eye.x) * (c.centre.x - c.eye.x) +
                                         (c.centre.y - c.eye.y) * (c.centre.y - c.eye.y) +
                                         (c.centre.z - c.eye.z) * (c.centre.z - c.eye.z));
        expectVecNear(project(view, c.centre), {0, 0, -distance}, 1e-5f);
        // The up vector stays in the upper half of the view and off to neither side.
        const GxVec4 up = view.transform({c.up.x, c.up.y, c.up.z, 0.0f});
        // Only the sign of y is checked, because up need not be at right angles to the line of
        // sight: in the oblique case part of it falls on z.
        EXPECT_GT(up.y, 0.0f);
        EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    }
    EXPECT_TRUE(
        matricesNear(GxMat4::lookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0}), GxMat4::translation(0, 0, -5), 0));
}

TEST(GxMat4Test, RotationsTurnCounterClockwise) {
    expectVecNear(project(GxMat4::rotationZ(kPi / 2), {1, 0, 0}), {0, 1, 0}, 1e-6f);
    expectVecNear(project(GxMat4::rotation(kPi / 2, {0, 0, 1}), {1, 0, 0}), {0, 1, 0}, 1e-6f);
    // This axis has length 3, so the factory must normalise it; otherwise the matrix would stretch
    // points as well as turn them.
    expectVecNear(project(GxMat4::rotation(kPi / 2, {3, 0, 0}), {0, 1, 0}), {0, 0, 1}, 1e-6f);
    expectVecNear(project(GxMat4::rotation(kPi / 2, {0, 1, 0}), {0, 0, 1}), {1, 0, 0}, 1e-6f);
    EXPECT_TRUE(matricesNear(GxMat4::rotation(0.8f, {0, 0, 2}), GxMat4::rotationZ(0.8f), 1e-6f));
}

TEST(GxMat4Test, DegenerateParametersGiveTheIdentity) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Inputs for which the formulas would divide by zero, overflow or spread a NaN. A width of
    // 1e-45, for example, is not zero, yet 2 / 1e-45 is beyond the range of a float. An up vector
    // along the line of sight leaves no sideways direction to build the view from.
    const std::vector<NamedMatrix> cases = {
        {"orthoZeroWidth", GxMat4::orthographic(5, 5, 0, 1, -1, 1)},
        {"orthoZeroHeight", GxMat4::orthographic(0, 1, 3, 3, -1, 1)},
        {"orthoZeroDepth", GxMat4::orthographic(0, 1, 0, 1, 2, 2)},
        {"orthoBeyondFloat", GxMat4::orthographic(0, 1e-45f, 0, 1, -1, 1)},
        {"perspectiveZeroAspect", GxMat4::perspective(60, 0, 0.1f, 100)},
        {"perspectiveNearIsFar", GxMat4::perspective(60, 1.5f, 10, 10)},
        {"perspectiveZeroFov", GxMat4::perspective(0, 1.5f, 0.1f, 100)},
        {"perspectiveNan", GxMat4::perspective(nan, 1.5f, 0.1f, 100)},
        {"lookAtEyeIsCentre", GxMat4::lookAt({1, 2, 3}, {1, 2, 3}, {0, 1, 0})},
        {"lookAtUpAlongSight", GxMat4::lookAt({0, 0, 5}, {0, 0, 0}, {0, 0, 1})},
        {"lookAtZeroUp", GxMat4::lookAt({0, 0, 5}, {0, 0, 0}, {0, 0, 0})},
        {"rotationZeroAxis", GxMat4::rotation(1.0f, {0, 0, 0})},
    };
    for (const NamedMatrix& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(matricesNear(c.matrix, GxMat4{}, 0.0f));
    }
}

TEST(GxMat4Test, TransformUsesTheFourthComponent) {
    const GxMat4 m = GxMat4::translation(10, 20, 30) * GxMat4::scaling(2, 2, 2);
    // With w = 1 the point (1, 2, 3) is doubled to (2, 4, 6) and then moved to (12, 24, 36). With
    // w = 0 the translation drops out, as it should for a direction.
    const GxVec4 point = m.transform({1, 2, 3, 1});
    const GxVec4 direction = m.transform({1, 2, 3, 0});
    EXPECT_EQ(point.x, 12.0f);
    EXPECT_EQ(point.y, 24.0f);
    EXPECT_EQ(point.z, 36.0f);
    EXPECT_EQ(point.w, 1.0f);
    EXPECT_EQ(direction.x, 2.0f);
    EXPECT_EQ(direction.y, 4.0f);
    EXPECT_EQ(direction.z, 6.0f);
    EXPECT_EQ(direction.w, 0.0f);
}

TEST(GxMat4Test, TransformPointRefusesPointsAtInfinity) {
    // A perspective projection sends the eye's own plane (z = 0) to w = 0.
    const GxMat4 p = GxMat4::perspective(60, 1.5f, 0.1f, 100);
    // Known values, so that the checks below can tell that a refused point leaves the output as it
    // was.
    GxVec3 out{1, 2, 3};
    EXPECT_FALSE(p.transformPoint({4, 5, 0}, &out));
    EXPECT_EQ(out.x, 1.0f);
    EXPECT_EQ(out.y, 2.0f);
    EXPECT_EQ(out.z, 3.0f);
}

TEST(GxMat4Test, FromColumnMajorKeepsTheElementOrder) {
    float values[16];
    for (int i = 0; i < 16; ++i) {
        // Sixteen different values from -3.5 to 11.5, so that a transposed copy cannot pass.
        values[i] = float(i) - 3.5f;
    }
    const GxMat4 m = GxMat4::fromColumnMajor(values);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m.m[i], values[i]);
    }
}

}  // namespace
}  // namespace gx
