#include "Classes/ui/CLayerRetry.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/shell/GameScene.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxSet.h"
#include "engine/base/GxString.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

class Pressed : public GxObject {
public:
    void press() {
        ++presses;
        if (removeByTag) {
            GameScene::getInstance()->removeChildByTag(removeByTag, true);
        }
    }
    int presses = 0;
    int removeByTag = 0;
};

class CLayerRetryTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        director()->runWithScene(GameScene::getInstance());
        refresh(2);
        m_pressed = new Pressed();
    }
    void TearDown() override {
        GameFixture::TearDown();
        m_pressed->release();
    }

    CLayerRetry* make(GxObject* text, GxObject* action = nullptr, GxObject* caption = nullptr) {
        GxArray* args = GxArray::create();
        for (GxObject* element : {text, action, caption}) {
            if (element) {
                args->addObject(element);
            }
        }
        return CLayerRetry::create(args, -5);
    }

    GxCallFunc* pressAction() { return GxCallFunc::create(m_pressed, gxSelector(&Pressed::press)); }

    // A tap at a point of the window (design points, origin bottom left), through the director's
    // dispatcher.
    void tap(const GxPoint& point) {
        auto* touch = new GxTouch();
        touch->setTouchInfo(0, point.x, 640.0f - point.y);
        GxSet touches;
        touches.addObject(touch);
        director()->getTouchDispatcher()->touchesBegan(&touches, nullptr);
        director()->getTouchDispatcher()->touchesEnded(&touches, nullptr);
        touch->release();
    }

    Pressed* m_pressed = nullptr;
};

TEST_F(CLayerRetryTest, SplitsItsTextIntoMessageAndTitle) {
    struct Case {
        const char* text;
        const char* message;
        const char* title;
    };
    const Case cases[] = {
        {"退出战斗将无法获得任何奖励和掉落,是否退出?#退出战斗", "退出战斗将无法获得任何奖励和掉落,是否退出?",
         "退出战斗"},
        {"命石不足，是否充值", "命石不足，是否充值", "测试使用"},
        {"一#二#三", "一", "二"},
        {"#", "", ""},
    };
    for (const Case& c : cases) {
        CLayerRetry* popup = make(GxString::create(c.text));
        ASSERT_NE(popup, nullptr) << c.text;
        EXPECT_EQ(popup->getMessage(), c.message);
        EXPECT_EQ(popup->getTitle(), c.title);
        EXPECT_EQ(popup->getButtonTitle(), "重试");
    }
}

TEST_F(CLayerRetryTest, RefusesArgumentsWithoutAText) {
    EXPECT_EQ(CLayerRetry::create(nullptr, 0), nullptr);
    EXPECT_EQ(CLayerRetry::create(GxArray::create(), 0), nullptr);
    EXPECT_EQ(make(GxInteger::create(1)), nullptr);
    CLayerRetry* popup =
        make(GxString::create("m#t"), GxString::create("not an action"), GxInteger::create(2));
    ASSERT_NE(popup, nullptr) << "elements of another class count as absent";
    EXPECT_EQ(popup->getAction(), nullptr);
    EXPECT_EQ(popup->getButtonTitle(), "重试");
}

TEST_F(CLayerRetryTest, ItsButtonRunsTheActionOnceAndRemovesThePopupEvenUnderATouchLock) {
    CommonUtils::lockTouches();
    CLayerRetry* popup = make(GxString::create("m#t"), pressAction(), GxString::create("关闭"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getButtonTitle(), "关闭");
    popup->setTag(7);
    GameScene::getInstance()->addChild(popup, GameScene::kPopupZOrder);
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents()) << "the popup can be pressed";
    EXPECT_EQ(popup->getTouchPriority(), CLayerRetry::kTouchPriority);

    m_pressed->removeByTag = 7;
    popup->onRetry();
    EXPECT_EQ(m_pressed->presses, 1);
    EXPECT_EQ(GameScene::getInstance()->getChildByTag(7), nullptr);
}

TEST_F(CLayerRetryTest, OnlyATapOnTheButtonPressesIt) {
    CLayerRetry* popup = make(GxString::create("m#t"), pressAction());
    GameScene::getInstance()->addChild(popup, GameScene::kPopupZOrder);
    const GxRect button = popup->getButtonBox();
    const float middleY = (button.getMinY() + button.getMaxY()) / 2.0f;
    tap(GxPoint(button.getMinX() - 5.0f, middleY));
    EXPECT_EQ(m_pressed->presses, 0);
    EXPECT_EQ(popup->getParent(), GameScene::getInstance());
    tap(GxPoint((button.getMinX() + button.getMaxX()) / 2.0f, middleY));
    EXPECT_EQ(m_pressed->presses, 1);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(CLayerRetryTest, WithoutAnActionTheButtonOnlyCloses) {
    CLayerRetry* popup = make(GxString::create("m"));
    GameScene::getInstance()->addChild(popup, GameScene::kPopupZOrder);
    popup->onRetry();
    EXPECT_EQ(popup->getParent(), nullptr);
}

}  // namespace
}  // namespace gx::test
