/*
 * Checks the view matrix a camera applies to the model-view stack, and when it is rebuilt. Setting
 * the eye marks the camera dirty, and locating it rebuilds the matrix if needed and multiplies it
 * onto the top of the stack.
 */
#include "engine/nodes/GxCamera.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "engine/math/GxMatrixStack.h"

namespace gx::test {
namespace {

class GxCameraTest : public ::testing::Test {
protected:
    // The matrix stacks are global, so they are reset on both sides of a test to keep one test's
    // matrices out of the next.
    void SetUp() override { gxGLFreeAll(); }
    void TearDown() override { gxGLFreeAll(); }

    static GxMat4 modelView() {
        GxMat4 top;
        gxGLGetMatrix(GX_GL_MODELVIEW, &top);
        return top;
    }

    static void expectMatrix(const GxMat4& actual, const GxMat4& expected) {
        for (int i = 0; i < 16; ++i) {
            EXPECT_FLOAT_EQ(actual.m[i], expected.m[i]) << "element " << i;
        }
    }
};

TEST_F(GxCameraTest, NewCameraLooksAtTheOriginAndChangesNothing) {
    GxCamera camera;
    float x = -1, y = -1, z = -1;
    camera.getEye(&x, &y, &z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    // The eye sits a hair in front of the centre, as a look-at matrix needs two distinct points to
    // have a direction.
    EXPECT_EQ(z, FLT_EPSILON);
    camera.getCenter(&x, &y, &z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(z, 0.0f);
    EXPECT_FALSE(camera.isDirty());

    camera.locate();
    expectMatrix(modelView(), GxMat4::identity());
}

TEST_F(GxCameraTest, RebuildsOnceAfterTheEyeChangedAndReusesTheMatrix) {
    GxCamera camera;
    camera.setEye(0.0f, 0.0f, 5.0f);
    camera.setEye(3.0f, 0.0f, 4.0f);
    EXPECT_TRUE(camera.isDirty());

    camera.locate();
    EXPECT_FALSE(camera.isDirty());
    const GxMat4 lookAt = GxMat4::lookAt(GxVec3{3.0f, 0.0f, 4.0f}, GxVec3{}, GxVec3{0.0f, 1.0f, 0.0f});
    expectMatrix(modelView(), lookAt);

    camera.locate();
    // A second call multiplies again instead of loading, so the top holds the product of two equal
    // matrices.
    expectMatrix(modelView(), lookAt * lookAt);
}

TEST_F(GxCameraTest, EyeBehindTheNodeMirrorsItHorizontally) {
    GxCamera camera;
    camera.setEye(0.0f, 0.0f, -GxCamera::getZEye());
    camera.locate();
    // Seen from behind with the up axis unchanged, right becomes left: x = 10 turns into -10 while
    // y stays 20.
    const GxVec4 p = modelView().transform(GxVec4{10.0f, 20.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(p.x, -10.0f);
    EXPECT_FLOAT_EQ(p.y, 20.0f);
}

}  // namespace
}  // namespace gx::test
