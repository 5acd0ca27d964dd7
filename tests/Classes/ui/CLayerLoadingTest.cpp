#include "Classes/ui/CLayerLoading.h"

#include <gtest/gtest.h>

#include "Classes/shell/GameScene.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/input/GxTouchDispatcher.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

class CLayerLoadingTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        director()->runWithScene(GameScene::getInstance());
        refresh(2);
        ASSERT_EQ(director()->getRunningScene(), GameScene::getInstance());
    }

    static CLayerLoading* overlay() { return CLayerLoading::getInstance(); }
    // Scheduler time in frames of 1/20 s.
    void advance(float seconds) {
        for (float passed = 0.0f; passed < seconds - 0.001f; passed += 0.05f) {
            director()->getScheduler()->update(0.05f);
        }
    }
    bool attached() const { return overlay()->getParent() == GameScene::getInstance(); }
    bool touchesFlow() const { return director()->getTouchDispatcher()->isDispatchEvents(); }
};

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

    overlay()->hide();
    EXPECT_EQ(overlay()->getPendingCount(), 0) << "a hide without a show changes nothing";
    overlay()->show();
    EXPECT_EQ(overlay()->getPendingCount(), 1);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
}

TEST_F(CLayerLoadingTest, DrawsOnlyForRequestsLongerThanItsDelay) {
    overlay()->show();
    advance(1.5f);
    EXPECT_EQ(overlay()->getChildrenCount(), 0u);
    overlay()->hide();
    advance(1.0f);
    EXPECT_EQ(overlay()->getChildrenCount(), 0u) << "the pending visuals were cancelled";

    overlay()->show();
    overlay()->show();
    advance(1.7f);
    EXPECT_GT(overlay()->getChildrenCount(), 0u);
    overlay()->hide();
    overlay()->hide();
    EXPECT_EQ(overlay()->getChildrenCount(), 0u);
}

TEST_F(CLayerLoadingTest, APageSwitchTakingThePopupsDownEndsTheBusyPeriod) {
    overlay()->show();
    overlay()->show();
    GameScene::getInstance()->removePopups();
    EXPECT_FALSE(attached());
    EXPECT_FALSE(overlay()->isShown());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    overlay()->hide();
    EXPECT_EQ(overlay()->getPendingCount(), 0);
    overlay()->show();
    EXPECT_TRUE(attached()) << "the next request brings it up again";
}

}  // namespace
}  // namespace gx::test
