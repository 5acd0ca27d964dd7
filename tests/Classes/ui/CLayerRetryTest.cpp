/*
 * Checks the popup with a message, a title and a button that runs an action and then removes the
 * popup. The tests make it through make(), which packs text, action and caption into the argument
 * array, and add it to GameScene. They then press it by calling onRetry() or by sending touches
 * through the dispatcher. Pressed is the target of the actions, counting the presses and, when
 * asked, removing the popup from inside its own press. Several tests also cover touch locks and
 * priorities, since the popup has to be pressable while the rest of the screen is locked.
 */
#include "Classes/ui/CLayerRetry.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/GameScene.h"
#include "Classes/ui/ButtonNormal.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxSet.h"
#include "engine/base/GxString.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

class Pressed : public GxObject {
public:
    void press() {
        ++presses;
        // With a tag set, the action takes the popup out of the scene while onRetry() is still
        // running, as a real action might. Zero means that nothing is removed.
        if (removeByTag) {
            GameScene::getInstance()->removeChildByTag(removeByTag, true);
        }
    }
    int presses = 0;
    int removeByTag = 0;
};

class CLayerRetryTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        m_pressed = new Pressed();
    }
    void TearDown() override {
        // The scene and its popups go first, so that m_pressed outlives the actions that point at
        // it.
        PopupFixture::TearDown();
        m_pressed->release();
    }

    // Null elements are left out and not stored as gaps, so the later ones move up. A caption
    // without an action would land at index 1, where the popup looks for its action, so pass an
    // action whenever a caption is passed.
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
        // Touches are given with y counted from the top of the 640-point screen, so a design point
        // at y 100 is sent as 540.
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
    // The text is cut at "#" into the message and then the title, and further parts are dropped:
    // "一#二#三" gives 一 and 二. Without a "#" the whole text is the message and the title falls back
    // to 测试使用.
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

// Only the text decides whether a popup is made at all. An action or caption of the wrong class
// falls back to no action and to the caption 重试.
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
    // The lock is taken before the popup exists, so the popup itself has to get touches flowing
    // again. Otherwise nobody could press it and the game would stay stuck.
    CommonUtils::lockTouches();
    CLayerRetry* popup = make(GxString::create("m#t"), pressAction(), GxString::create("关闭"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getButtonTitle(), "关闭");
    popup->setTag(7);
    GameScene::getInstance()->addChild(popup, GameScene::kPopupZOrder);
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents()) << "the popup can be pressed";
    EXPECT_EQ(popup->getTouchPriority(), CLayerRetry::kTouchPriority);

    // The action now removes the popup by its tag before onRetry() has finished, so onRetry() must
    // cope with a popup that has already left the scene. The action must still have run exactly
    // once.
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
    // Five points left of the button at its middle height: the popup must neither run its action
    // nor close.
    tap(GxPoint(button.getMinX() - 5.0f, middleY));
    EXPECT_EQ(m_pressed->presses, 0);
    EXPECT_EQ(popup->getParent(), GameScene::getInstance());
    tap(GxPoint((button.getMinX() + button.getMaxX()) / 2.0f, middleY));
    EXPECT_EQ(m_pressed->presses, 1);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(CLayerRetryTest, SoundsAndReportsItsPress) {
    CLayerRetry* popup = make(GxString::create("m#t"), pressAction());
    // Reading sounds() also empties the list, so the later check sees only the click. The opening
    // sound is already there before the popup is added to the scene, so it comes from the
    // creation.
    EXPECT_EQ(sounds(), std::vector<std::string>{"popup_window"});
    GameScene::getInstance()->addChild(popup, GameScene::kPopupZOrder);
    m_fingers.tap(centreOf(popup->getButtonBox()));
    EXPECT_EQ(m_pressed->presses, 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"click_normal"});
    EXPECT_EQ(GameGuideManager::getInstance()->getReportedNames(), std::vector<std::string>{"select"});
}

// The request core's popups come with the priority -2147483545; one that came with a later priority would
// otherwise have a button behind the popup itself.
TEST_F(CLayerRetryTest, ItsButtonAlwaysComesBeforeThePopup) {
    struct Case {
        int given;
        int button;
    };
    // A lower number is asked first. The first button gets 100 less than the given priority:
    // -2147483545 - 100 = -2147483645. That rule would put the button for -5 at -105, behind the
    // popup, and for INT_MIN it would overflow, so these cases get INT_MIN, the earliest there is.
    for (const Case& c : {Case{-2147483545, -2147483645}, Case{CLayerRetry::kTouchPriority, INT_MIN},
                          Case{-5, INT_MIN}, Case{INT_MIN, INT_MIN}}) {
        CLayerRetry* popup = CLayerRetry::create(makeArray(GxString::create("m")), c.given);
        EXPECT_EQ(popup->getButton()->getTouchPriority(), c.button) << c.given;
        // The inner control is checked as well, since it has a touch priority of its own, and the
        // comparison is strict because an equal priority would not guarantee that the button comes
        // before the popup.
        EXPECT_LT(popup->getButton()->getButton()->getTouchPriority(), CLayerRetry::kTouchPriority);
        EXPECT_EQ(popup->getTouchPriority(), CLayerRetry::kTouchPriority);
    }
}

TEST_F(CLayerRetryTest, UnderTwoLocksItCanBePressedAndTheLocksHoldAgainWhenTheLastPopupGoes) {
    CommonUtils::lockTouches();
    CommonUtils::lockTouches();
    CLayerRetry* first = make(GxString::create("m#t"), pressAction());
    CLayerRetry* second = make(GxString::create("m#t"));
    GameScene::getInstance()->addChild(first, GameScene::kPopupZOrder);
    GameScene::getInstance()->addChild(second, GameScene::kPopupZOrder);
    // The popup added last gets the tap first. It has no action, so the single press counted below
    // can only come from the first popup.
    m_fingers.tap(centreOf(second->getButtonBox()));
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents()) << "another popup is still shown";
    m_fingers.tap(centreOf(first->getButtonBox()));
    EXPECT_EQ(m_pressed->presses, 1);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_FALSE(offerTouch()) << "the locks are held still";
    // The popups suspended the two locks without using them up. Both are still owed after the last
    // popup has gone, so one unlock is not enough and the second lets touches through.
    CommonUtils::unlockTouches();
    EXPECT_FALSE(offerTouch());
    CommonUtils::unlockTouches();
    EXPECT_TRUE(offerTouch());
}

TEST_F(CLayerRetryTest, DrawsTheSharedPanelWithOneButtonInTheMiddle) {
    GameScene::getInstance()->addChild(make(GxString::create("m#t")), GameScene::kPopupZOrder);
    refresh(2);
    // As the sample pack draws them (scripts/sample-pictures.py), through the test window's viewport (y 10
    // to 52): the frame between the message and the button, the button's left part.
    EXPECT_TRUE(shownPixelNear(26, 30, gxColor4B{52, 30, 22, 255})) << "the frame";
    EXPECT_TRUE(shownPixelNear(28, 26, gxColor4B{120, 28, 24, 255})) << "the button";
}

TEST_F(CLayerRetryTest, ALongMessageStaysBetweenTheTitleBandAndTheButton) {
    const std::string message =
        "类型：请求类型错误(7)\n信息：http://127.0.0.1:60147/tavrel/index.php?r=User/GetMail";
    CLayerRetry* popup = make(GxString::create(message + "#网络错误"));
    ASSERT_NE(popup, nullptr);
    GameScene::getInstance()->addChild(popup, GameScene::kPopupZOrder);
    GxLabelTTF* label = nullptr;
    // The title and the button's caption can be labels too, so the message is found by its full
    // text. A label that held a shortened message would not be found and the test would fail.
    for (GxLabelTTF* text : childrenOf<GxLabelTTF>(popup)) {
        if (text->getString() == message) {
            label = text;
        }
    }
    ASSERT_NE(label, nullptr);
    // The room for the message runs from y 281 to 409.5, which is 128.5 points. The text has to
    // fit inside it, yet stay over 90 high, so shrinking it much further than the room demands
    // fails too.
    const GxRect box = label->boundingBox();
    // Design points from the bottom: the title band ends 230.5 below the top, the buttons' row begins
    // 359 below it.
    EXPECT_LE(box.getMaxY(), 640.0f - 230.5f);
    EXPECT_GE(box.getMinY(), 640.0f - 359.0f);
    EXPECT_GT(box.size.height, 90.0f) << "made smaller only as far as needed";
}

TEST_F(CLayerRetryTest, WithoutAnActionTheButtonOnlyCloses) {
    CLayerRetry* popup = make(GxString::create("m"));
    GameScene::getInstance()->addChild(popup, GameScene::kPopupZOrder);
    popup->onRetry();
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(CLayerRetryTest, AWayOutStandsLeftOfTheButtonAndIsPressedAlike) {
    CLayerRetry* popup = make(GxString::create("m#t"));
    // Taken before the way out is added, because addWayOut() moves the main button. Afterwards the
    // two stand 125 to either side of this middle, 250 apart.
    const float middle = centreOf(popup->getButtonBox()).x;
    popup->addWayOut(pressAction(), "放弃");
    // The second call must change nothing: the first title stays and no third place is made in the
    // row.
    popup->addWayOut(pressAction(), "again");
    EXPECT_EQ(popup->getWayOutTitle(), "放弃") << "one way out per popup";
    EXPECT_FLOAT_EQ(centreOf(popup->getButtonBox()).x, middle + 125.0f);
    EXPECT_FLOAT_EQ(centreOf(popup->getWayOutBox()).x, middle - 125.0f);
    GameScene::getInstance()->addChild(popup, GameScene::kPopupZOrder);
    // Drops the sound of the popup's opening, so that the check after the tap sees only what the
    // tap played.
    sounds();
    m_fingers.tap(centreOf(popup->getWayOutBox()));
    EXPECT_EQ(m_pressed->presses, 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"click_normal"});
    EXPECT_EQ(popup->getParent(), nullptr);
}

}  // namespace
}  // namespace gx::test
