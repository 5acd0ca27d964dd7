/*
 * Turns the camera of a node with two kinds of orbit action and checks where its eye lies, then
 * draws a turned layer and checks its width in pixels. Eye positions are divided by the default
 * eye distance, so the expectations are points around a unit sphere. One kind takes a radius and
 * angles, each of which may be NaN to be read from the current eye; the other takes angles alone
 * and keeps the eye on the front side. A witness object called from within a sequence catches the
 * eye between two turns.
 */
#include "engine/actions/GxOrbitCamera.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/actions/GxCallFuncN.h"
#include "engine/actions/GxNewOrbitCamera.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxReverseTime.h"
#include "engine/actions/GxSequence.h"
#include "engine/nodes/GxCamera.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/EAGLView.h"
#include "tests/support/GxActionTest.h"
#include "tests/support/GxDirectorFixture.h"

namespace gx::test {
namespace {

// As a start value of the orbit, NaN means that the value is to be read from the node's eye at the
// start.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A camera eye in eye distance units.
struct Eye {
    float x;
    float y;
    float z;
};

Eye eyeOf(GxNode* node) {
    Eye eye{};
    node->getCamera()->getEye(&eye.x, &eye.y, &eye.z);
    // The raw eye is scaled by this distance; dividing by it lets one tolerance and plain numbers
    // such as sqrt(0.5) serve throughout.
    const float unit = GxCamera::getZEye();
    return Eye{eye.x / unit, eye.y / unit, eye.z / unit};
}

::testing::AssertionResult eyeNear(const Eye& eye, float x, float y, float z) {
    const float tolerance = 1e-4f;
    if (std::fabs(eye.x - x) < tolerance && std::fabs(eye.y - y) < tolerance &&
        std::fabs(eye.z - z) < tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "eye (" << eye.x << ", " << eye.y << ", " << eye.z
                                         << ") instead of (" << x << ", " << y << ", " << z << ")";
}

// Notes where the eye of the node it is called with lies.
class EyeWitness : public GxObject {
public:
    // Stores a copy of the position, since the next action in the sequence moves the eye on.
    void look(GxNode* node) { seen.push_back(eyeOf(node)); }
    std::vector<Eye> seen;
};

class GxOrbitCameraTest : public GxActionTest {};

TEST_F(GxOrbitCameraTest, ANewOrbitTurnsAFaceOnCardEdgeOn) {
    GxNode* card = node();
    run(GxNewOrbitCamera::create(0.1f, 0.0f, 90.0f, 0.0f, 0.0f), card);
    step(0.0f);
    EXPECT_TRUE(eyeNear(eyeOf(card), 0.0f, 0.0f, 1.0f));
    step(0.05f);
    // Halfway is 45 degrees, where x is the sine and z the cosine, both sqrt(0.5).
    EXPECT_TRUE(eyeNear(eyeOf(card), std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
    step(0.05f);
    EXPECT_NEAR(std::fabs(eyeOf(card).x), 1.0f, 1e-6f) << "edge-on";
    EXPECT_NEAR(eyeOf(card).z, 0.0f, 1e-6f);
    EXPECT_FALSE(running(card));
}

TEST_F(GxOrbitCameraTest, TheGamesFlipsTurnEdgeOnForTheCallAndFaceOnAgain) {
    struct Flip {
        const char* name;
        float firstStart;
        float secondStart;
        float turn;
        float firstHalfX;
        float secondHalfX;
    };
    // Beyond 90 degrees the eye is flipped to the opposite point so that z does not go negative.
    // At 135 degrees (0.707, 0, -0.707) becomes (-0.707, 0, 0.707), and at 180 degrees the eye is
    // back at (0, 0, 1). This is why the new card, starting at 180, is seen face-on from its first
    // step.
    const Flip flips[] = {
        {"the old card", 0.0f, 90.0f, 90.0f, std::sqrt(0.5f), -std::sqrt(0.5f)},
        {"the new card", 180.0f, 90.0f, -90.0f, -std::sqrt(0.5f), std::sqrt(0.5f)},
    };
    for (const Flip& flip : flips) {
        SCOPED_TRACE(flip.name);
        GxNode* card = node();
        auto* witness = new EyeWitness();
        run(makeSequence(GxNewOrbitCamera::create(0.1f, flip.firstStart, flip.turn, 0.0f, 0.0f),
                         GxCallFuncN::create(witness, gxSelector(&EyeWitness::look)),
                         GxNewOrbitCamera::create(0.1f, flip.secondStart, flip.turn, 0.0f, 0.0f)),
            card);
        step(0.0f);
        EXPECT_TRUE(eyeNear(eyeOf(card), 0.0f, 0.0f, 1.0f));
        step(0.05f);
        EXPECT_TRUE(eyeNear(eyeOf(card), flip.firstHalfX, 0.0f, std::sqrt(0.5f)));
        step(0.05f);
        // The call has to come in the very step that completes the first turn, and just once.
        ASSERT_EQ(witness->seen.size(), 1u);
        // At 90 degrees x may be 1 or -1, as both are edge-on, so the sign is left out of the
        // check.
        EXPECT_NEAR(std::fabs(witness->seen[0].x), 1.0f, 1e-6f)
            << "the face changes while the card is edge-on";
        step(0.05f);
        EXPECT_TRUE(eyeNear(eyeOf(card), flip.secondHalfX, 0.0f, std::sqrt(0.5f)));
        step(0.05f);
        EXPECT_TRUE(eyeNear(eyeOf(card), 0.0f, 0.0f, 1.0f)) << "face-on, not mirrored";
        EXPECT_FALSE(running(card));
        witness->release();
    }
}

TEST_F(GxOrbitCameraTest, AnOrbitByTheZenithTurnsOnceAroundAndForeverSpins) {
    GxNode* once = node();
    run(GxOrbitCamera::create(1.0f, 1.0f, 0.0f, 0.0f, -360.0f, 0.0f, 0.0f), once);
    step(0.0f);
    EXPECT_TRUE(eyeNear(eyeOf(once), 0.0f, 0.0f, 1.0f));
    step(0.25f);
    // The sweep is negative, so a quarter of it is -90 degrees and x is -1. Halfway, this orbit
    // does go behind the node, to z = -1, where the other kind would stay in front.
    EXPECT_TRUE(eyeNear(eyeOf(once), -1.0f, 0.0f, 0.0f));
    step(0.25f);
    EXPECT_TRUE(eyeNear(eyeOf(once), 0.0f, 0.0f, -1.0f));
    step(0.5f);
    EXPECT_TRUE(eyeNear(eyeOf(once), 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(running(once));

    GxNode* spinning = node();
    run(GxRepeatForever::create(GxOrbitCamera::create(1.0f, 1.0f, 0.0f, 0.0f, -360.0f, 0.0f, 0.0f)),
        spinning);
    step(0.0f);
    // Nine quarter steps make two and a quarter turns, so the eye must be where it was after the
    // first quarter; any loss at the repeats would show as an offset.
    step(0.25f, 9);
    EXPECT_TRUE(eyeNear(eyeOf(spinning), -1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(running(spinning));
}

TEST_F(GxOrbitCameraTest, StartValuesGivenAsNaNAreReadFromTheEye) {
    // Several eyes lie on an axis, where two coordinates are zero and a plain quotient for an
    // angle could divide by zero. The last two are off the axes, with radii of sqrt(14) and 1.5.
    // With all deltas zero, reading and writing back must not move the eye.
    const Eye eyes[] = {{0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {2, 0, 0}, {1, 2, 3}, {-1, -1, 0.5f}};
    for (const Eye& eye : eyes) {
        SCOPED_TRACE(::testing::Message() << eye.x << ", " << eye.y << ", " << eye.z);
        GxNode* n = node();
        const float unit = GxCamera::getZEye();
        n->getCamera()->setEye(eye.x * unit, eye.y * unit, eye.z * unit);
        run(GxOrbitCamera::create(1.0f, kNaN, 0.0f, kNaN, 0.0f, kNaN, 0.0f), n);
        step(0.0f);
        EXPECT_TRUE(eyeNear(eyeOf(n), eye.x, eye.y, eye.z)) << "the eye stays where it was";
    }
}

TEST_F(GxOrbitCameraTest, ValuesReadOnceAreKeptWhileACopyReadsAgain) {
    GxNode* n = node();
    // Radius 1 grows by 1 and the zenith of 0 turns by 90 degrees, which ends at (2, 0, 0).
    GxOrbitCamera* orbit = run(GxOrbitCamera::create(1.0f, kNaN, 1.0f, kNaN, 90.0f, kNaN, 0.0f), n);
    step(0.0f);
    step(1.0f);
    EXPECT_TRUE(eyeNear(eyeOf(n), 2.0f, 0.0f, 0.0f)) << "radius 1, zenith 0 and azimuth 0 read at start";

    // The copy is made after the original has read its values, yet it must take over the NaNs and
    // not the numbers found.
    auto* copy = static_cast<GxOrbitCamera*>(orbit->copy());
    run(orbit, n);
    step(0.0f);
    EXPECT_TRUE(eyeNear(eyeOf(n), 0.0f, 0.0f, 1.0f)) << "the same sweep again";
    // Finishing the repeated sweep puts the eye back at (2, 0, 0), which the copy then reads as
    // its start.
    step(1.0f);
    run(copy, n);
    copy->release();
    step(0.0f);
    EXPECT_TRUE(eyeNear(eyeOf(n), 2.0f, 0.0f, 0.0f)) << "the copy starts from the eye it finds";
    step(1.0f);
    // From radius 2 and zenith 90 the copy goes on to radius 3 and zenith 180.
    EXPECT_TRUE(eyeNear(eyeOf(n), 0.0f, 0.0f, -3.0f));
}

TEST_F(GxOrbitCameraTest, CameraActionsReverseByPlayingBackwards) {
    GxNode* n = node();
    GxNewOrbitCamera* turn = GxNewOrbitCamera::create(0.5f, 0.0f, 45.0f, 0.0f, 45.0f);
    GxActionInterval* reversed = turn->reverse();
    ASSERT_NE(dynamic_cast<GxReverseTime*>(reversed), nullptr);
    EXPECT_NE(dynamic_cast<GxReverseTime*>(GxOrbitCamera::create(1, 1, 0, 0, 0, 0, 0)->reverse()), nullptr);
    run(reversed, n);
    // Played backwards, the first step already shows the end of the turn.
    step(0.0f);
    // With both angles at 45 degrees the eye lies along (1, 1, 1), and scaling that to length 1
    // leaves 1/sqrt(3), about 0.577, for each part. Zenith and azimuth angles of 45 would give
    // (0.5, 0.5, 0.707) instead.
    const float third = 1.0f / std::sqrt(3.0f);
    EXPECT_TRUE(eyeNear(eyeOf(n), third, third, third));
    step(0.5f);
    EXPECT_TRUE(eyeNear(eyeOf(n), 0.0f, 0.0f, 1.0f));

    auto* copy = static_cast<GxNewOrbitCamera*>(turn->copy());
    run(copy, n);
    copy->release();
    step(0.0f);
    step(0.5f);
    EXPECT_TRUE(eyeNear(eyeOf(n), third, third, third));
}

// A 32 x 32 layer in the middle of the frame, turned about its vertical axis by a camera action, seen
// through the 2D projection: turned by 60 degrees it is half as wide.
class GxOrbitCameraDrawTest : public GxDirectorFixture {
protected:
    void SetUp() override {
        GxDirectorFixture::SetUp();
        attachView();
        // This projection has no perspective, so the width on screen shrinks exactly with the
        // cosine of the turn.
        director()->setProjection(kGxDirectorProjection2D);
        m_scene = GxScene::create();
        m_layer = GxLayerColor::create(gxColor4B{255, 255, 255, 255}, 32.0f, 32.0f);
        m_layer->setPosition(16.0f, 16.0f);
        // One and zero make the layer replace what is beneath it, so a lit pixel is pure white.
        m_layer->setBlendFunc(gxBlendFunc{GL_ONE, GL_ZERO});
        m_scene->addChild(m_layer);
        director()->runWithScene(m_scene);
        refresh();
    }

    void turnAndDraw(float angle, const std::vector<int>& lit, const std::vector<int>& dark) {
        GxActionManager* actions = director()->getActionManager();
        // The start angle is given as 0 on each call, so a turn does not build on the one before.
        // After the two updates the action is finished and the camera keeps the final angle for
        // drawing.
        actions->addAction(GxNewOrbitCamera::create(1.0f, 0.0f, angle, 0.0f, 0.0f), m_layer, false);
        actions->update(0.0f);
        actions->update(1.0f);
        gxTestEAGLView()->setFrameObserver([&] {
            for (int x : lit) {
                EXPECT_TRUE(pixelNear(x, 32, {255, 255, 255, 255})) << "x " << x;
            }
            for (int x : dark) {
                EXPECT_TRUE(pixelNear(x, 32, {0, 0, 0, 255})) << "x " << x;
            }
        });
        refresh();
        // The observer refers to this call's own arguments, so it must be removed before
        // returning; a later frame would otherwise use lists that are gone.
        gxTestEAGLView()->setFrameObserver(nullptr);
    }

    GxScene* m_scene = nullptr;
    GxLayerColor* m_layer = nullptr;
};

TEST_F(GxOrbitCameraDrawTest, ATurnedLayerNarrowsAroundItsCentre) {
    turnAndDraw(0.0f, {17, 32, 46}, {14, 50});
    // The layer spans 16 to 48 when flat. At 60 degrees its width is 32 x 0.5 = 16, so it spans 24
    // to 40: 25 and 38 are lit while 20 and 44 have gone dark. At 180 degrees it has its full
    // width again.
    turnAndDraw(60.0f, {25, 32, 38}, {14, 20, 44, 50});
    turnAndDraw(180.0f, {17, 32, 46}, {14, 50});
}

}  // namespace
}  // namespace gx::test
