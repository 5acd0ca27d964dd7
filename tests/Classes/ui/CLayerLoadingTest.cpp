/*
 * Tests the loading overlay as a counter of running requests: the first show() attaches it to the
 * game scene and locks touches, and the hide() that matches the last one undoes both. Its pictures
 * come later, from the scheduler, so short requests lock touches without drawing anything. Time is
 * moved by hand in small scheduler steps, and the tests look at children, positions and drawn
 * pixels. The overlay is a singleton whose dot counter outlives a busy period, while its children
 * do not.
 */
#include "Classes/ui/CLayerLoading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/shell/GameScene.h"
#include "Classes/ui/ButtonNode.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

class CLayerLoadingTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        director()->runWithScene(GameScene::getInstance());
        // What the first preload brings: the overlay's pictures are in the common sheets.
        GxSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Common/PVR_Common_2.plist");
        refresh(2);
        // A fatal failure in SetUp keeps the test body from running, so no test works on a scene
        // that never started.
        ASSERT_EQ(director()->getRunningScene(), GameScene::getInstance());
    }

    static CLayerLoading* overlay() { return CLayerLoading::getInstance(); }
    // Scheduler time in frames of 1/20 s.
    void advance(float seconds) {
        // The sum of 0.05 steps is not exact in floating point. The small margin keeps a sum just
        // below the target from adding a frame: 0.15 s gives three steps.
        for (float passed = 0.0f; passed < seconds - 0.001f; passed += 0.05f) {
            director()->getScheduler()->update(0.05f);
        }
    }
    bool attached() const { return overlay()->getParent() == GameScene::getInstance(); }
    bool touchesFlow() const { return director()->getTouchDispatcher()->isDispatchEvents(); }
    // Steps the scheduler a dot's interval at a time until the first dot shows; false after a second.
    bool stepUntilADot() {
        for (int tick = 0; tick < 5 && dots().empty(); ++tick) {
            director()->getScheduler()->update(CLayerLoading::kDotInterval);
        }
        return !dots().empty();
    }
    // The x of each dot after the text, in the text's space.
    static std::vector<float> dots() {
        std::vector<float> xs;
        GxNode* text = overlay()->getTextLabel();
        for (GxSprite* dot : text ? childrenOf<GxSprite>(text) : std::vector<GxSprite*>{}) {
            xs.push_back(dot->getPosition().x);
        }
        return xs;
    }
};

// The emblem's two faces as the sample pack draws them (scripts/sample-pictures.py).
constexpr gxColor4B kFront{206, 164, 64, 255};
constexpr gxColor4B kBack{40, 112, 88, 255};

// The count goes 1, 2, 1, 0, while the touch lock goes no higher than 1. Touches flow again at 0
// and not at the first hide().
TEST_F(CLayerLoadingTest, OverlappingRequestsShareOneAttachAndOneTouchLock) {
    overlay()->show();
    overlay()->show();
    EXPECT_TRUE(attached());
    EXPECT_EQ(overlay()->getZOrder(), GameScene::kPopupZOrder);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    EXPECT_FALSE(touchesFlow());
    overlay()->hide();
    EXPECT_TRUE(attached()) << "the second request is still in flight";
    overlay()->hide();
    EXPECT_FALSE(attached());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_TRUE(touchesFlow());

    // A count allowed to fall to -1 would make the next show() reach 0, and that request would
    // neither attach the overlay nor lock touches.
    overlay()->hide();
    EXPECT_EQ(overlay()->getPendingCount(), 0) << "a hide without a show changes nothing";
    overlay()->show();
    EXPECT_EQ(overlay()->getPendingCount(), 1);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
}

TEST_F(CLayerLoadingTest, DrawsOnlyForRequestsLongerThanItsDelay) {
    overlay()->show();
    // The visuals are due at 1.55 s, so 1.5 s is just too early. The further second after hide()
    // passes that moment and would reveal a timer left running.
    advance(1.5f);
    EXPECT_EQ(overlay()->getChildrenCount(), 0u);
    overlay()->hide();
    advance(1.0f);
    EXPECT_EQ(overlay()->getChildrenCount(), 0u) << "the pending visuals were cancelled";

    // Two requests still bring one set of visuals: four children, not eight.
    overlay()->show();
    overlay()->show();
    advance(1.7f);
    EXPECT_EQ(overlay()->getChildrenCount(), 4u) << "the dimming, the text and the emblem's two faces";
    ASSERT_NE(overlay()->getTextLabel(), nullptr);
    EXPECT_STREQ(overlay()->getTextLabel()->getString(), "读取中");
    overlay()->hide();
    overlay()->hide();
    EXPECT_EQ(overlay()->getChildrenCount(), 0u);
    EXPECT_EQ(overlay()->getTextLabel(), nullptr);
    EXPECT_EQ(overlay()->getFrontEmblem(), nullptr);
}

// The emblem turns once a second: its front shows in the first and last quarter of a turn, its back in
// the half between.
TEST_F(CLayerLoadingTest, TheEmblemShowsFrontBackAndFrontAgainOverATurn) {
    overlay()->show();
    advance(1.5f);
    refresh(2);
    EXPECT_FALSE(shownPixelNear(32, 32, kFront, 8)) << "nothing drawn before 1.55 s";
    advance(0.15f);
    ASSERT_NE(overlay()->getFrontEmblem(), nullptr);
    struct Moment {
        float after;  // seconds since the previous moment
        bool front;
    };
    // The first look is at 1.65 s, about 0.1 s into the turn. The next ones fall near 0.5, 0.9 and
    // 1.3, the last being 0.3 of the second turn, which gives front, back, front, back.
    for (const Moment& m :
         {Moment{0.0f, true}, Moment{0.4f, false}, Moment{0.4f, true}, Moment{0.4f, false}}) {
        advance(m.after);
        EXPECT_EQ(overlay()->getFrontEmblem()->isVisible(), m.front);
        EXPECT_EQ(overlay()->getBackEmblem()->isVisible(), !m.front);
        refresh(2);
        EXPECT_TRUE(shownPixelNear(32, 32, m.front ? kFront : kBack, 3)) << (m.front ? "front" : "back");
    }
}

// Dots stand 15 apart from x 125, so the sixth is at 125 + 5 x 15 = 200. The seventh tick clears
// the row and adds none, and the eighth starts again at 125.
TEST_F(CLayerLoadingTest, DotsRunUpToSixThenStartAgainAcrossBusyPeriods) {
    overlay()->show();
    advance(CLayerLoading::kVisualsDelay + 0.1f);
    EXPECT_TRUE(dots().empty());
    ASSERT_TRUE(stepUntilADot());
    EXPECT_EQ(dots(), (std::vector<float>{125.0f}));
    for (int tick = 0; tick < 5; ++tick) {
        director()->getScheduler()->update(CLayerLoading::kDotInterval);
    }
    EXPECT_EQ(dots(), (std::vector<float>{125.0f, 140.0f, 155.0f, 170.0f, 185.0f, 200.0f}));
    director()->getScheduler()->update(CLayerLoading::kDotInterval);
    EXPECT_TRUE(dots().empty()) << "the seventh tick takes them all away";
    director()->getScheduler()->update(CLayerLoading::kDotInterval);
    director()->getScheduler()->update(CLayerLoading::kDotInterval);
    EXPECT_EQ(dots(), (std::vector<float>{125.0f, 140.0f}));
    // The counter holds the number of the next dot, not of those shown: two are up and the third
    // is due.
    EXPECT_EQ(overlay()->getDotCounter(), 3);

    overlay()->hide();
    advance(1.0f);
    EXPECT_EQ(overlay()->getDotCounter(), 3) << "a hidden overlay adds no dots";
    overlay()->show();
    advance(CLayerLoading::kVisualsDelay + 0.1f);
    ASSERT_TRUE(stepUntilADot());
    // Hiding removed the earlier dots but kept the counter at 3, so the new label gets its first
    // dot in third place, 125 + 2 x 15 = 155.
    EXPECT_EQ(dots(), (std::vector<float>{155.0f})) << "the next busy period goes on where this one stopped";
}

// A request sent from a button's press locks touches while the finger is still down.
TEST_F(CLayerLoadingTest, ATouchHeldWhenARequestLocksIsCancelledAndItsEndReachesNobody) {
    auto* button = CommonUtils::ButtonNode::create(GxSize(100.0f, 100.0f));
    button->setPosition(GxPoint(480.0f, 320.0f));
    std::vector<std::string> calls;
    button->setBeganCallback([&calls](bool) { calls.push_back("began"); });
    button->setEndedCallback([&calls](bool) { calls.push_back("ended"); });
    button->setCancelledCallback([&calls](bool) { calls.push_back("cancelled"); });
    GameScene::getInstance()->addChild(button);
    GxFingers fingers;
    fingers.down(GxPoint(480.0f, 320.0f));
    // The first show() locks touches and cancels the held one; the second must not cancel it
    // again. Touches are unlocked before the finger lifts, so the missing "ended" shows that the
    // cancelled touch is forgotten, not merely blocked. The fresh tap proves the button still
    // works.
    overlay()->show();
    overlay()->show();
    EXPECT_EQ(calls, (std::vector<std::string>{"began", "cancelled"}));
    overlay()->hide();
    overlay()->hide();
    fingers.up(GxPoint(480.0f, 320.0f));
    EXPECT_EQ(calls, (std::vector<std::string>{"began", "cancelled"}));
    fingers.tap(GxPoint(480.0f, 320.0f));
    EXPECT_EQ(calls, (std::vector<std::string>{"began", "cancelled", "began", "ended"}));
}

TEST_F(CLayerLoadingTest, APageSwitchTakingThePopupsDownEndsTheBusyPeriod) {
    overlay()->show();
    overlay()->show();
    // Two requests are pending, yet taking the overlay off the scene resets the count to 0 and
    // frees the touch lock at once. Otherwise touches would stay locked with no overlay in sight.
    GameScene::getInstance()->removePopups();
    EXPECT_FALSE(attached());
    EXPECT_FALSE(overlay()->isShown());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    // A request that ends after the switch still calls hide(), which must leave the count at 0 so
    // that the next show() counts as a first one.
    overlay()->hide();
    EXPECT_EQ(overlay()->getPendingCount(), 0);
    overlay()->show();
    EXPECT_TRUE(attached()) << "the next request brings it up again";
}

}  // namespace
}  // namespace gx::test
