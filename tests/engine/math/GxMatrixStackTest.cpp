/*
 * Exercises a matrix stack that keeps a separate stack per mode, first through local GxMatrixStack
 * objects and then through the gxGL free functions. Operations change the top of whichever mode
 * matrixMode selected last, while depth and getMatrix take the mode as an argument, so a check
 * never has to switch modes. Expected matrices come from the GxMat4 factories and are compared
 * element by element, with zero tolerance except where a case table includes a rotation.
 */
#include "engine/math/GxMatrixStack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace gx {
namespace {

constexpr GxGLMatrixMode kModes[] = {GX_GL_MODELVIEW, GX_GL_PROJECTION, GX_GL_TEXTURE};

::testing::AssertionResult matricesNear(const GxMat4& actual, const GxMat4& expected, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        // The test is written as a negated <= rather than as >, because each comparison with NaN
        // is false: a NaN element therefore fails here instead of slipping through.
        if (!(std::fabs(actual.m[i] - expected.m[i]) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << "element " << i << " is " << actual.m[i] << ", expected " << expected.m[i];
        }
    }
    return ::testing::AssertionSuccess();
}

GxMat4 topOf(const GxMatrixStack& stack, GxGLMatrixMode mode) {
    // Starts from a matrix that no test expects, so a getMatrix that returned true without writing
    // its output would still fail the comparison that follows.
    GxMat4 out = GxMat4::scaling(-7, -7, -7);
    EXPECT_TRUE(stack.getMatrix(mode, &out));
    return out;
}

TEST(GxMatrixStackTest, StartsWithOneIdentityPerModeAndModelViewCurrent) {
    const GxMatrixStack stack;
    EXPECT_EQ(stack.getMatrixMode(), GX_GL_MODELVIEW);
    for (GxGLMatrixMode mode : kModes) {
        EXPECT_EQ(stack.depth(mode), 1u);
        EXPECT_TRUE(matricesNear(topOf(stack, mode), GxMat4{}, 0.0f));
    }
}

TEST(GxMatrixStackTest, OperationsPostMultiplyTheCurrentTop) {
    struct Case {
        std::string name;
        void (*apply)(GxMatrixStack&);
        GxMat4 expected;
    };
    // A translation as base makes the multiplication order visible. With scale(2, 3, 4), base *
    // scale keeps the offset at (1, 2, 3), while the reverse order would turn it into (2, 6, 12).
    const GxMat4 base = GxMat4::translation(1, 2, 3);
    // rotate takes degrees and GxMat4::rotationZ radians, hence 90 against 1.5707964. A
    // zero-length axis gives no direction to turn about, so the top must stay as it was. The two
    // load cases replace the top, which is why base is absent from their expected values.
    const std::vector<Case> cases = {
        {"translate", [](GxMatrixStack& s) { s.translate(4, 5, 6); }, base * GxMat4::translation(4, 5, 6)},
        {"scale", [](GxMatrixStack& s) { s.scale(2, 3, 4); }, base * GxMat4::scaling(2, 3, 4)},
        {"rotateDegrees", [](GxMatrixStack& s) { s.rotate(90, 0, 0, 1); },
         base * GxMat4::rotationZ(1.5707964f)},
        {"rotateZeroAxis", [](GxMatrixStack& s) { s.rotate(90, 0, 0, 0); }, base},
        {"mult", [](GxMatrixStack& s) { s.multMatrix(GxMat4::scaling(5, 5, 1)); },
         base * GxMat4::scaling(5, 5, 1)},
        {"load", [](GxMatrixStack& s) { s.loadMatrix(GxMat4::scaling(9, 8, 7)); }, GxMat4::scaling(9, 8, 7)},
        {"loadIdentity", [](GxMatrixStack& s) { s.loadIdentity(); }, GxMat4{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GxMatrixStack stack;
        stack.loadMatrix(base);
        c.apply(stack);
        // The small tolerance is for the rotation, where the cosine of a rounded quarter turn is
        // not exactly zero.
        EXPECT_TRUE(matricesNear(topOf(stack, GX_GL_MODELVIEW), c.expected, 1e-6f));
        // Each operation rewrites the top in place; only a push may add a level.
        EXPECT_EQ(stack.depth(GX_GL_MODELVIEW), 1u);
    }
}

TEST(GxMatrixStackTest, NestedPushAndPopRestoreEachLevel) {
    GxMatrixStack stack;
    stack.translate(10, 0, 0);
    const GxMat4 level1 = topOf(stack, GX_GL_MODELVIEW);
    stack.pushMatrix();
    // A push duplicates the top, so the new level starts from the parent's transform and not from
    // the identity.
    EXPECT_TRUE(matricesNear(topOf(stack, GX_GL_MODELVIEW), level1, 0.0f));
    stack.scale(2, 2, 1);
    const GxMat4 level2 = topOf(stack, GX_GL_MODELVIEW);
    stack.pushMatrix();
    stack.rotate(30, 0, 0, 1);
    EXPECT_EQ(stack.depth(GX_GL_MODELVIEW), 3u);

    stack.popMatrix();
    // Zero tolerance holds because a pop uncovers the stored copy; undoing the rotation by an
    // inverse would leave rounding errors.
    EXPECT_TRUE(matricesNear(topOf(stack, GX_GL_MODELVIEW), level2, 0.0f));
    stack.popMatrix();
    EXPECT_TRUE(matricesNear(topOf(stack, GX_GL_MODELVIEW), level1, 0.0f));
    EXPECT_EQ(stack.depth(GX_GL_MODELVIEW), 1u);
}

TEST(GxMatrixStackTest, ModesKeepSeparateStacks) {
    GxMatrixStack stack;
    stack.matrixMode(GX_GL_PROJECTION);
    stack.loadMatrix(GxMat4::orthographic(0, 480, 0, 320, -1024, 1024));
    stack.pushMatrix();
    stack.matrixMode(GX_GL_TEXTURE);
    stack.scale(0.5f, 0.5f, 1);
    stack.matrixMode(GX_GL_MODELVIEW);
    stack.translate(3, 4, 0);
    // The two pushes here and the single one under projection give each mode a different depth (3,
    // 2 and 1), so a push that landed on the wrong stack would show in the counts.
    stack.pushMatrix();
    stack.pushMatrix();

    EXPECT_EQ(stack.depth(GX_GL_PROJECTION), 2u);
    EXPECT_EQ(stack.depth(GX_GL_TEXTURE), 1u);
    EXPECT_EQ(stack.depth(GX_GL_MODELVIEW), 3u);
    EXPECT_TRUE(matricesNear(topOf(stack, GX_GL_PROJECTION),
                             GxMat4::orthographic(0, 480, 0, 320, -1024, 1024), 0.0f));
    EXPECT_TRUE(matricesNear(topOf(stack, GX_GL_TEXTURE), GxMat4::scaling(0.5f, 0.5f, 1), 0.0f));
    EXPECT_TRUE(matricesNear(topOf(stack, GX_GL_MODELVIEW), GxMat4::translation(3, 4, 0), 0.0f));
}

TEST(GxMatrixStackTest, PopAtTheBottomKeepsTheLastMatrix) {
    GxMatrixStack stack;
    for (GxGLMatrixMode mode : kModes) {
        stack.matrixMode(mode);
        // Each mode loads its own x offset, so a pop that reset the matrix to the identity or
        // exposed another mode's matrix would be caught. Both pops below run at depth 1 and must
        // do nothing.
        stack.loadMatrix(GxMat4::translation(float(mode) + 1, 0, 0));
        stack.popMatrix();
        stack.popMatrix();
        EXPECT_EQ(stack.depth(mode), 1u);
        EXPECT_TRUE(matricesNear(topOf(stack, mode), GxMat4::translation(float(mode) + 1, 0, 0), 0.0f));
    }
}

TEST(GxMatrixStackTest, GrowsPastItsReserveAndUnwindsCompletely) {
    GxMatrixStack stack;
    // A thousand unit steps add up to exactly 1000 in float, since whole numbers of this size have
    // no rounding, so the sum can be compared with zero tolerance. The depth is 1001 because the
    // initial matrix counts too.
    constexpr int kDepth = 1000;
    for (int i = 0; i < kDepth; ++i) {
        stack.pushMatrix();
        stack.translate(1, 0, 0);
    }
    EXPECT_EQ(stack.depth(GX_GL_MODELVIEW), std::size_t(kDepth) + 1);
    EXPECT_TRUE(matricesNear(topOf(stack, GX_GL_MODELVIEW), GxMat4::translation(kDepth, 0, 0), 0.0f));
    for (int i = 0; i < kDepth; ++i) {
        stack.popMatrix();
    }
    EXPECT_TRUE(matricesNear(topOf(stack, GX_GL_MODELVIEW), GxMat4{}, 0.0f));
}

TEST(GxMatrixStackTest, UnknownModeIsIgnored) {
    GxMatrixStack stack;
    // Projection is selected first so that ignoring a bad mode can be told apart from falling back
    // to model-view, the initial mode.
    stack.matrixMode(GX_GL_PROJECTION);
    stack.matrixMode(static_cast<GxGLMatrixMode>(7));
    stack.matrixMode(static_cast<GxGLMatrixMode>(-1));
    EXPECT_EQ(stack.getMatrixMode(), GX_GL_PROJECTION);

    // On failure the output must be left alone, which only a recognisable value placed there
    // beforehand can show.
    GxMat4 out = GxMat4::translation(1, 2, 3);
    EXPECT_FALSE(stack.getMatrix(static_cast<GxGLMatrixMode>(3), &out));
    EXPECT_TRUE(matricesNear(out, GxMat4::translation(1, 2, 3), 0.0f));
    EXPECT_FALSE(stack.getMatrix(GX_GL_MODELVIEW, nullptr));
    // Zero is unambiguous for an unknown mode, because a real one is never expected to drop below
    // 1.
    EXPECT_EQ(stack.depth(static_cast<GxGLMatrixMode>(3)), 0u);
}

// The free functions share one process-wide stack; every test leaves it freed.
class GxGLMatrixFunctionsTest : public ::testing::Test {
protected:
    // Freeing before as well as after protects the first test here from matrices that other code
    // in the same process left on the shared stack.
    void SetUp() override { gxGLFreeAll(); }
    void TearDown() override { gxGLFreeAll(); }

    static GxMat4 top(GxGLMatrixMode mode) {
        GxMat4 out = GxMat4::scaling(-7, -7, -7);
        EXPECT_TRUE(gxGLGetMatrix(mode, &out));
        return out;
    }
};

TEST_F(GxGLMatrixFunctionsTest, DirectorProjectionThenNodeVisit) {
    const float w = 480;
    const float h = 320;
    gxGLMatrixMode(GX_GL_PROJECTION);
    gxGLLoadIdentity();
    gxGLMultMatrix(GxMat4::orthographic(0, w, 0, h, -1024, 1024));
    gxGLMatrixMode(GX_GL_MODELVIEW);
    gxGLLoadIdentity();

    gxGLPushMatrix();
    gxGLMultMatrix(GxMat4::translation(100, 50, 0));
    gxGLPushMatrix();
    // Calls multiply on the right, so the last one acts first on a point: (5, 0) is scaled to (10,
    // 0), turned to (0, 10) and only then moved.
    gxGLTranslatef(20, 10, 0);
    gxGLRotatef(90, 0, 0, 1);
    gxGLScalef(2, 2, 1);
    // A child point (5, 0) lands at the parent's (100, 50) + (20, 10) + rotated and scaled (0, 10).
    GxVec3 world;
    ASSERT_TRUE(top(GX_GL_MODELVIEW).transformPoint({5, 0, 0}, &world));
    EXPECT_NEAR(world.x, 120.0f, 1e-4f);
    EXPECT_NEAR(world.y, 70.0f, 1e-4f);
    GxVec3 clip;
    // The projection goes on the left so that it applies after the model-view. It maps 0..480 and
    // 0..320 to -1..1, so (120, 70) becomes (-0.5, -0.5625).
    ASSERT_TRUE((top(GX_GL_PROJECTION) * top(GX_GL_MODELVIEW)).transformPoint({5, 0, 0}, &clip));
    EXPECT_NEAR(clip.x, 2 * 120.0f / w - 1, 1e-5f);
    EXPECT_NEAR(clip.y, 2 * 70.0f / h - 1, 1e-5f);
    gxGLPopMatrix();
    EXPECT_TRUE(matricesNear(top(GX_GL_MODELVIEW), GxMat4::translation(100, 50, 0), 0.0f));
    gxGLPopMatrix();
    EXPECT_TRUE(matricesNear(top(GX_GL_MODELVIEW), GxMat4{}, 0.0f));
    // One pop more than there were pushes; the bottom matrix has to survive it.
    gxGLPopMatrix();
    EXPECT_TRUE(matricesNear(top(GX_GL_MODELVIEW), GxMat4{}, 0.0f));
}

TEST_F(GxGLMatrixFunctionsTest, FreeAllThenReuseStartsFromIdentities) {
    gxGLMatrixMode(GX_GL_PROJECTION);
    gxGLLoadMatrix(GxMat4::perspective(60, 1.5f, 0.1f, 500));
    gxGLPushMatrix();
    gxGLMatrixMode(GX_GL_TEXTURE);
    gxGLScalef(3, 3, 3);
    gxGLMatrixMode(GX_GL_MODELVIEW);
    gxGLPushMatrix();
    gxGLTranslatef(1, 1, 1);

    gxGLFreeAll();
    // The second call finds everything already freed and must be harmless.
    gxGLFreeAll();

    // The pointer is fetched after the frees, so the test does not rely on an earlier stack object
    // surviving them.
    const GxMatrixStack* stack = GxMatrixStack::sharedMatrixStack();
    EXPECT_EQ(stack->getMatrixMode(), GX_GL_MODELVIEW);
    for (GxGLMatrixMode mode : kModes) {
        EXPECT_EQ(stack->depth(mode), 1u);
        EXPECT_TRUE(matricesNear(top(mode), GxMat4{}, 0.0f));
    }
    gxGLTranslatef(4, 0, 0);
    EXPECT_TRUE(matricesNear(top(GX_GL_MODELVIEW), GxMat4::translation(4, 0, 0), 0.0f));
    EXPECT_TRUE(matricesNear(top(GX_GL_PROJECTION), GxMat4{}, 0.0f));
}

}  // namespace
}  // namespace gx
