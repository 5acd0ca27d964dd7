/*
 * Plays a three-frame animation on a sprite through the director's action manager and checks which
 * frame shows at given times. The fixture cuts one-texel frames from an atlas and shows the red
 * one, which is not part of the animation, so a restored start frame can be told from a played
 * one. The tests build an animation, wrap it in an action, add it to the sprite and feed a
 * timeline of absolute times to the manager. Looping, restoring, removal, reversal, copying, zero
 * duration and a target that is no sprite are covered.
 */
#include "engine/actions/GxAnimate.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/GxActionManager.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxArray.h"
#include "engine/sprites/GxAnimation.h"
#include "engine/sprites/GxAnimationFrame.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

// One texel of each quadrant of the atlas picture, drawn 16 pixels wide from (8, 8): the sprite's
// middle pixel, (16, 16), shows the frame.
class GxAnimateTest : public GxSpriteFixture {
protected:
    void SetUp() override {
        GxSpriteFixture::SetUp();
        GxTexture2D* atlas = cache()->addImage("sheets/atlas.png");
        // Nearest sampling keeps the single texel pure when it is enlarged 16 times; smoothed
        // sampling would mix in the neighbouring texels and the colour checks on the pixel would
        // fail.
        atlas->setAliasTexParameters();
        m_blue = GxSpriteFrame::createWithTexture(atlas, GxRect(0, 0, 1, 1));
        m_yellow = GxSpriteFrame::createWithTexture(atlas, GxRect(3, 0, 1, 1));
        m_red = GxSpriteFrame::createWithTexture(atlas, GxRect(0, 1, 1, 1));
        m_green = GxSpriteFrame::createWithTexture(atlas, GxRect(3, 1, 1, 1));
        // Drawing a frame drains the pool.
        for (GxSpriteFrame* frame : {m_blue, m_yellow, m_red, m_green}) {
            frame->retain();
        }
        // Red is the start frame because animation() leaves it out: seeing red after a run can
        // then mean just one thing, that the start frame was given back.
        m_sprite = GxSprite::createWithSpriteFrame(m_red);
        m_sprite->setAnchorPoint(GxPointZero);
        m_sprite->setPosition(8.0f, 8.0f);
        m_sprite->setScale(16.0f);
        scene()->addChild(m_sprite);
    }
    void TearDown() override {
        // Balances the retain in SetUp, which kept the frames alive through pool drains during the
        // test.
        for (GxSpriteFrame* frame : {m_blue, m_yellow, m_red, m_green}) {
            frame->release();
        }
        GxSpriteFixture::TearDown();
    }

    // Blue, yellow and green for 1, 2 and 1 units of 0.1 s.
    GxAnimation* animation(std::uint32_t loops, bool restore, float delayPerUnit = 0.1f) {
        // One loop lasts 1 + 2 + 1 = 4 units, 0.4 s by default, with frames starting at 0, 0.1 and
        // 0.3 s.
        GxArray* frames = GxArray::create();
        const std::pair<GxSpriteFrame*, float> entries[] = {
            {m_blue, 1.0f}, {m_yellow, 2.0f}, {m_green, 1.0f}};
        for (const auto& [spriteFrame, units] : entries) {
            auto* frame = new GxAnimationFrame();
            frame->setSpriteFrame(spriteFrame);
            frame->setDelayUnits(units);
            frames->addObject(frame);
            // The array holds the frame by now, so the reference that came with new is given up
            // here; without this the frame would leak.
            frame->release();
        }
        GxAnimation* made = GxAnimation::create(frames, delayPerUnit, loops);
        made->setRestoreOriginalFrame(restore);
        return made;
    }

    // Adds the action directly to the manager, with false so that it is not paused, and hands it
    // back for tests that stop it later.
    GxAction* run(GxAction* action) {
        actions()->addAction(action, m_sprite, false);
        return action;
    }
    GxActionManager* actions() { return director()->getActionManager(); }
    bool shows(GxSpriteFrame* frame) { return m_sprite->isFrameDisplayed(frame); }

    // After each step of the frame times (seconds since the first step), the frame shown.
    void expectFrames(const std::vector<std::pair<float, GxSpriteFrame*>>& timeline) {
        float elapsed = 0.0f;
        for (const auto& [time, frame] : timeline) {
            // The timeline holds absolute times while the manager wants differences: going from
            // 0.05 to 0.15 passes 0.1. A timeline therefore has to ascend and open with 0, the
            // step that starts the action.
            actions()->update(time - elapsed);
            elapsed = time;
            EXPECT_TRUE(shows(frame)) << "at " << time << " s";
        }
    }

    // The frames are owned by the fixture from SetUp to TearDown; the sprite is kept by the scene
    // it was added to.
    GxSpriteFrame* m_blue = nullptr;
    GxSpriteFrame* m_yellow = nullptr;
    GxSpriteFrame* m_red = nullptr;
    GxSpriteFrame* m_green = nullptr;
    GxSprite* m_sprite = nullptr;
};

TEST_F(GxAnimateTest, FramesShowFromTheSumOfTheDelaysBeforeThemInEveryLoop) {
    GxAnimate* animate = GxAnimate::create(animation(2, false));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    run(animate);
    // The second loop begins at 0.4 s, so its frames start at 0.4, 0.5 and 0.7 s. The last entry
    // lies beyond the end at 0.8 s and, without the restore flag, still shows green.
    expectFrames({{0.0f, m_blue},
                  {0.05f, m_blue},
                  {0.15f, m_yellow},
                  {0.25f, m_yellow},
                  {0.35f, m_green},
                  {0.45f, m_blue},
                  {0.55f, m_yellow},
                  {0.75f, m_green},
                  {0.85f, m_green}});
    // No tag was set on the action, so the lookup goes by -1, cast to the unsigned parameter.
    EXPECT_EQ(actions()->getActionByTag(static_cast<unsigned int>(-1), m_sprite), nullptr) << "done";
    drawFrame([&] { EXPECT_TRUE(pixelNear(16, 16, kGreen)); });
}

TEST_F(GxAnimateTest, TheRestoreFlagGivesTheStartFrameBackWhenTheActionStops) {
    run(GxAnimate::create(animation(1, true)));
    expectFrames({{0.0f, m_blue}, {0.2f, m_yellow}, {0.5f, m_red}});
    drawFrame([&] { EXPECT_TRUE(pixelNear(16, 16, kRed)); });

    // Inside a sequence the frame comes back when the animation's own part ends at 0.4 s, although
    // the sequence goes on with its delay until 1.4 s.
    run(makeSequence(GxAnimate::create(animation(1, true)), GxDelayTime::create(1.0f)));
    expectFrames({{0.0f, m_blue}, {0.35f, m_green}, {0.45f, m_red}});
}

TEST_F(GxAnimateTest, RemovingTheActionKeepsTheLastFrameShown) {
    GxAction* animate = run(GxAnimate::create(animation(1, true)));
    expectFrames({{0.0f, m_blue}, {0.2f, m_yellow}});
    // Taking the action off the node does not restore the start frame, even with the flag set. The
    // long update afterwards would pass the end at 0.4 s if the action were still running.
    m_sprite->stopAction(animate);
    actions()->update(1.0f);
    EXPECT_TRUE(shows(m_yellow));
}

TEST_F(GxAnimateTest, TheReversePlaysTheFramesBackwardsWithTheSameDelays) {
    GxAnimate* reversed = GxAnimate::create(animation(1, true))->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_TRUE(reversed->getAnimation()->getRestoreOriginalFrame());
    EXPECT_FLOAT_EQ(reversed->getDuration(), 0.4f);
    run(reversed);
    // Backwards, green lasts until 0.1 s, yellow until 0.3 s and blue until 0.4 s; the restore
    // flag is carried over, so red follows.
    expectFrames({{0.0f, m_green}, {0.15f, m_yellow}, {0.35f, m_blue}, {0.45f, m_red}});
}

TEST_F(GxAnimateTest, ACopyPlaysTheSameFrames) {
    GxAnimate* original = GxAnimate::create(animation(2, false));
    run(gxAutoreleasedCopy(original));
    expectFrames({{0.0f, m_blue}, {0.15f, m_yellow}, {0.45f, m_blue}, {0.85f, m_green}});
}

TEST_F(GxAnimateTest, AnAnimationWithoutTimeShowsItsFramesInTurnAndEndsOnTheLast) {
    GxAnimate* animate = GxAnimate::create(animation(1, false, 0.0f));
    // Four units of 0 s add up to nothing, yet the duration is FLT_EPSILON, so it never becomes
    // exactly zero.
    EXPECT_FLOAT_EQ(animate->getDuration(), FLT_EPSILON);
    run(animate);
    expectFrames({{0.0f, m_blue}, {0.1f, m_green}});
}

TEST_F(GxAnimateTest, ATargetThatIsNoSpriteIsLeftAlone) {
    GxNode* plain = GxNode::create();
    scene()->addChild(plain);
    // The action must run to its end on a node without frames; the two updates start and finish
    // it.
    actions()->addAction(GxAnimate::create(animation(1, true)), plain, false);
    actions()->update(0.0f);
    actions()->update(1.0f);
    EXPECT_EQ(GxAnimate::create(nullptr), nullptr);
}

}  // namespace
}  // namespace gx::test
