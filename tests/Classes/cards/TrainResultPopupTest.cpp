/*
 * Checks the popup that announces a successful training step, through its two concrete layers:
 * when one is made, how its animation runs, how it handles touches and what it does with a touch
 * lock. Popups are mostly pushed through the window manager, as the game's windows are, and the
 * clock is stepped to fixed points of the animation. A lock passes from opener to popup by a call
 * to handOverTouchLock just before the popup is created, so the order of those two calls matters.
 */
#include "Classes/cards/TrainResultPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/cards/CLayerTrainSecPromoteSuccess.h"
#include "Classes/cards/CLayerTrainSecRarityUpSuccess.h"
#include "engine/base/GxString.h"
#include "tests/Classes/cards/CardTablesFixture.h"

namespace gx::test {
namespace {

// How far the angle is from a whole number of turns.
float offWholeTurns(float degrees) {
    // The nearer neighbour is taken, so an angle just short of a full turn counts as close: 359
    // gives min(359, 1) = 1, and 725 gives min(5, 355) = 5.
    const float within = std::fmod(std::fabs(degrees), 360.0f);
    return std::min(within, 360.0f - within);
}

class TrainResultPopupTest : public CardTablesFixture {
protected:
    void SetUp() override {
        CardTablesFixture::SetUp();
        login();
    }

    static TrainResultPopup* push(WindowFactory factory, GxObject* args) {
        // The cast yields null both when no window was made and when the layer is of another type,
        // so callers have one result to test.
        return dynamic_cast<TrainResultPopup*>(WindowManager::getInstance()->pushWindow(factory, args));
    }

    static size_t windows() { return WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING).size(); }
};

TEST_F(TrainResultPopupTest, OnlyAnIntegerOfAKnownGeneralMakesOne) {
    for (const WindowFactory factory :
         {&CLayerTrainSecRarityUpSuccess::create, &CLayerTrainSecPromoteSuccess::create}) {
        EXPECT_EQ(factory(nullptr, -1000), nullptr);
        // The text holds the id of a known general, but the argument must be an integer object, so
        // it is refused all the same.
        EXPECT_EQ(factory(GxString::create("110001"), -1000), nullptr);
        EXPECT_EQ(factory(GxInteger::create(4242), -1000), nullptr) << "a general the tables lack";
        EXPECT_NE(factory(GxInteger::create(kGeneral), -1000), nullptr);
    }
    // A lock handed over to a popup that is not made comes back at once.
    CommonUtils::lockTouches();
    TrainResultPopup::handOverTouchLock();
    // No popup exists here to give the lock back when it enters, so the refused creation has to do
    // it, or touches would stay locked.
    EXPECT_EQ(CLayerTrainSecPromoteSuccess::create(nullptr, -1000), nullptr);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(TrainResultPopupTest, ThePanelPopsInThenTheTitleAndTheFlashTurnsOnceEveryEightSeconds) {
    TrainResultPopup* popup = push(&CLayerTrainSecRarityUpSuccess::create, GxInteger::create(kGeneral));
    ASSERT_NE(popup, nullptr);
    // These are the values before any time has passed: the content almost at no size, the dimming
    // almost clear. The rest of the test walks along the animation from here.
    EXPECT_TRUE(popup->getContent()->getPosition().equals(GxPoint(480.0f, 320.0f)));
    EXPECT_FLOAT_EQ(popup->getContent()->getScale(), 0.001f);
    EXPECT_EQ(popup->getDim()->getOpacity(), 12);
    EXPECT_TRUE(shows(popup->getTitle(), "wu_jiang_xin_xing_ji_ti_sheng.png"));
    EXPECT_FLOAT_EQ(popup->getTitle()->getPositionY(), 188.0f);
    EXPECT_TRUE(popup->getCloseButton()->getPosition().equals(GxPoint(248.5f, 160.0f)));
    step(0.15f);
    // 0.15 s is in the middle of the pop, so only a range is checked. The title waits until the
    // content has arrived.
    EXPECT_GT(popup->getContent()->getScale(), 0.2f);
    EXPECT_LT(popup->getContent()->getScale(), 1.2f);
    EXPECT_FALSE(popup->getTitle()->isVisible());
    step(0.05f);
    EXPECT_EQ(popup->getDim()->getOpacity(), 178);
    step(0.1f);
    EXPECT_FLOAT_EQ(popup->getContent()->getScale(), 1.0f);
    for (GxSprite* sprite : {popup->getTitle(), popup->getLight(), popup->getFlash()}) {
        EXPECT_TRUE(sprite->isVisible());
    }
    step(0.3f);
    EXPECT_EQ(popup->getTitle()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(popup->getTitle()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(popup->getFlash()->getScale(), 0.65f);

    // The flash started its turns 0.28 s in, 0.6 s ago.
    step(4.0f - 0.32f);
    // The steps up to here add up to 4.28 s and the turning began at 0.28 s, so it has run 4 s. At
    // 360 degrees in 8 s that is 45 degrees a second, or 180 degrees. The tolerance of 2 degrees
    // stands for about 0.04 s.
    EXPECT_NEAR(std::fmod(popup->getFlash()->getRotation(), 360.0f), 180.0f, 2.0f);
    step(4.0f);
    // Near a full turn the remainder may be just above 0 or just below 360, so plain fmod could
    // not be compared with 0 here.
    EXPECT_LT(offWholeTurns(popup->getFlash()->getRotation()), 2.0f) << "8 s";
    step(4.0f);
    // The second turn is checked as well, to show that the rotation repeats and does not stop
    // after 8 s.
    EXPECT_NEAR(std::fmod(popup->getFlash()->getRotation(), 360.0f), 180.0f, 2.0f);
    step(4.0f);
    EXPECT_LT(offWholeTurns(popup->getFlash()->getRotation()), 2.0f) << "16 s";
}

TEST_F(TrainResultPopupTest, ItTakesEveryTouchBelowItAndItsCloseButtonCloses) {
    struct Below : GxLayer {
        bool touchBegan(GxTouch*, GxEvent*) override {
            ++began;
            // Claiming the touch would make this layer its owner, so the counter tells whether the
            // touch got past the popup at all.
            return true;
        }
        int began = 0;
    };
    auto* below = new Below();
    // Lower numbers are asked first, so with priority 0 this layer comes after the popup and its
    // button.
    director()->getTouchDispatcher()->addTargetedDelegate(below, 0, true);
    TrainResultPopup* popup = push(&CLayerTrainSecPromoteSuccess::create, GxInteger::create(kGeneral));
    ASSERT_NE(popup, nullptr);
    // The button stands 100 ahead of its own window, or the popup, which takes every touch, would
    // get the touch before it.
    EXPECT_EQ(popup->getCloseButton()->getTouchPriority(),
              WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING).back()->getTouchPriority() - 100);
    auto* touch = new GxTouch();
    GxSet touches;
    touches.addObject(touch);
    director()->getTouchDispatcher()->touchesBegan(&touches, nullptr);
    // Every touch that begins is also ended, so the dispatcher holds no claim on it when the same
    // object is used again.
    director()->getTouchDispatcher()->touchesEnded(&touches, nullptr);
    EXPECT_EQ(below->began, 0);

    popup->getCloseButton()->sendActionsForControlEvents(extension::GxControlEventTouchUpInside);
    EXPECT_EQ(windows(), 0u);
    director()->getTouchDispatcher()->touchesBegan(&touches, nullptr);
    EXPECT_EQ(below->began, 1) << "the popup's handler went with it";
    director()->getTouchDispatcher()->touchesEnded(&touches, nullptr);
    // The delegate leaves the dispatcher before the test gives up its own reference to it.
    director()->getTouchDispatcher()->removeDelegate(below);
    touch->release();
    below->release();
}

TEST_F(TrainResultPopupTest, OnlyTheLockItsOpenerHandedOverIsGivenBackOnce) {
    // The opener's lock, handed over: the popup gives it back when it enters.
    CommonUtils::lockTouches();
    TrainResultPopup::handOverTouchLock();
    ASSERT_NE(push(&CLayerTrainSecRarityUpSuccess::create, GxInteger::create(kGeneral)), nullptr);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);

    // Anyone else's lock stays, whoever pushes one, and a rebuild frees nothing either.
    CommonUtils::lockTouches();
    // Nothing was handed over this time, and the first popup has used up the earlier hand-over, so
    // the new lock is not this popup's to release.
    ASSERT_NE(push(&CLayerTrainSecPromoteSuccess::create, GxInteger::create(kGeneral)), nullptr);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    // A rebuild makes the layer again from the window's recipe.
    GxLayer* rebuilt = CLayerTrainSecRarityUpSuccess::create(GxInteger::create(kGeneral), -200000);
    ASSERT_NE(rebuilt, nullptr);
    // Adding the layer makes it enter, which is the moment a handed-over lock would be given back.
    // The count must stay at 1.
    WindowManager::getInstance()->getCurrentSceneNode()->addChild(rebuilt);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
}

}  // namespace
}  // namespace gx::test
