/*
 * Drives the strategy button in two settings. StrategyButtonTest puts it into a bare scene and
 * steps time by hand, comparing the bar, label, clip and highlight before and after each delay;
 * StrategyButtonTapTest goes through the real pages, to see the button built by the battle screen
 * and opening its window. Two values matter throughout: the points held by NewBattleData and the
 * value the button shows. The flashing methods work from the difference between them, so the tests
 * set the points first and then call the button. An action spends its first step on starting, so n
 * steps of t move it on by (n - 1) * t.
 */
#include "Classes/battle/StrategyButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/CLayerPokerTable.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/campaign/CLayerBattleStrategySelect.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/WindowManager.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/base/GxRetainRef.h"
#include "engine/clipping/GxClipNode.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/progress/GxProgressTimer.h"
#include "engine/sprites/GxSprite.h"
#include "tests/Classes/battle/BattleCardFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

// The button alone in a scene without a battle page, so its bar and effects can be timed without
// anything else running.
class StrategyButtonTest : public BattleCardFixture {
protected:
    void SetUp() override {
        BattleCardFixture::SetUp();
        // The sheet is loaded before a button is created, so that its frames are in the cache by
        // then.
        GxSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Animation/sp_remove.plist");
    }

    // Puts a button in the middle of the scene with points and shown value equal, so nothing is
    // pending when a test starts. The points are set before the button enters the scene, and the
    // shown value after it.
    StrategyButton* button(int shown) {
        StrategyButton* made = StrategyButton::create();
        EXPECT_NE(made, nullptr);
        made->setPosition(GxPoint(480.0f, 320.0f));
        NewBattleData::getInstance()->setStrategyGauge(shown);
        m_scene->addChild(made);
        made->setValueAtOnce(shown);
        return made;
    }
    // The clip's covered part of the bar, as percentages of it.
    static std::pair<float, float> covered(StrategyButton* made) {
        // The clip's centre is measured from the middle of the bar, so half the bar's width is
        // added to count from its left end. With a bar 200 wide, a clip 130 wide and its centre at
        // 35, left is 35 - 65 + 100 = 70, which gives 35 % to 100 %.
        const float width = made->getBarWidth();
        const GxClipNode* clip = made->getClip();
        const float left = clip->getClipCenter().x - clip->getClipSize().width / 2 + width / 2;
        return {left / width * 100.0f, (left + clip->getClipSize().width) / width * 100.0f};
    }
};

// The child at index 2 is covered only by the count of 6. At rest the highlight is hidden and the
// clip has no width, so neither shows before points change.
TEST_F(StrategyButtonTest, ButtonBarClipAndLabelInTheirOrder) {
    StrategyButton* made = button(0);
    GxArray* children = made->getChildren();
    ASSERT_EQ(children->count(), 6u);
    EXPECT_EQ(children->objectAtIndex(0), made->getButton());
    EXPECT_EQ(children->objectAtIndex(1), made->getHighlight());
    EXPECT_EQ(children->objectAtIndex(3), made->getBar());
    EXPECT_EQ(children->objectAtIndex(4), made->getClip());
    EXPECT_EQ(children->objectAtIndex(5), made->getLabel());
    EXPECT_FALSE(made->getHighlight()->isVisible());
    EXPECT_EQ(made->getButton()->getTouchPriority(), -128);
    EXPECT_TRUE(made->getButton()->isSwallowTouches());
    EXPECT_EQ(made->getClip()->getClipSize().width, 0.0f);
    EXPECT_EQ(std::string(made->getLabel()->getString()), "0%");
}

// A move takes |change| / 100 s, at least 0.2 s; the label follows the bar at most every 0.1 s.
TEST_F(StrategyButtonTest, TheBarMovesInAHundredthOfASecondAPointAtLeastTwoTenths) {
    StrategyButton* made = button(0);
    made->setValue(100);
    EXPECT_EQ(made->getShownValue(), 100) << "set when the move starts";
    // 100 points take 1 s. Nine steps bring the move to 0.8 s, where the label must be past 50 but
    // the bar not yet full; two more reach 1 s.
    step(0.1f, 9);
    EXPECT_LT(made->getBar()->getPercentage(), 100.0f);
    EXPECT_GT(made->getLabelValue(), 50) << "the label counts along";
    step(0.1f, 2);
    EXPECT_FLOAT_EQ(made->getBar()->getPercentage(), 100.0f);
    EXPECT_EQ(std::string(made->getLabel()->getString()), "100%");

    made->setValueAtOnce(50);
    // 5 points would take 0.05 s by the rule, so the minimum of 0.2 s applies. The move stands at
    // 0.1 s after the next two steps and is over at 0.21 s.
    made->setValue(55);
    // An action's first frame is its start.
    step(0.1f, 2);
    EXPECT_LT(made->getBar()->getPercentage(), 55.0f) << "0.2 s for 5 points";
    step(0.11f);
    EXPECT_FLOAT_EQ(made->getBar()->getPercentage(), 55.0f);
    // Values above the full bar are cut to 100.
    made->setValue(180);
    EXPECT_EQ(made->getShownValue(), 100);

    // This must also end the move towards 100 still under way, or the bar would not stay where the
    // next line puts it. That line sets the bar behind the button's back, to a fraction the label
    // has to cut to 40 and not round to 41.
    made->setValueAtOnce(40);
    made->getBar()->setPercentage(40.7f);
    step(0.1f, 2);
    EXPECT_EQ(made->getLabelValue(), 40) << "the whole percentage";
    EXPECT_EQ(std::string(made->getLabel()->getString()), "40%");
}

// Without a page to put it on, the window is not opened, and nothing is tagged.
TEST_F(StrategyButtonTest, ATapWithoutAPageOpensNothing) {
    button(0);
    GxFingers fingers;
    fingers.tap(GxPoint(480.0f, 320.0f));
    EXPECT_EQ(m_scene->getChildByTag(StrategyButton::kWindowTag), nullptr);
}

// Shown 60, points 35: the part from 35 to 60 flashes and 0.1 s later the bar drops to 35.
TEST_F(StrategyButtonTest, SpentPointsFlashOverThePartThatEmpties) {
    StrategyButton* made = button(60);
    // The points drop while the button still shows 60; playConsume() takes the flashing part from
    // that difference.
    NewBattleData::getInstance()->setStrategyGauge(35);
    made->playConsume();
    const auto [left, right] = covered(made);
    EXPECT_NEAR(left, 35.0f, 0.01f);
    EXPECT_GT(right, 100.0f) << "to the right of the new level";
    EXPECT_EQ(made->getClip()->getChildrenCount(), 1u) << "the flash";
    // The move stands at 0.05 s here, before the drop at 0.1 s, and at 0.11 s after the following
    // step.
    step(0.05f, 2);
    EXPECT_FLOAT_EQ(made->getBar()->getPercentage(), 60.0f);
    step(0.06f);
    EXPECT_FLOAT_EQ(made->getBar()->getPercentage(), 35.0f);
    EXPECT_EQ(made->getShownValue(), 35);
    step(0.05f, 14);
    EXPECT_EQ(made->getClip()->getChildrenCount(), 0u) << "the flash went";
    EXPECT_EQ(made->getClip()->getClipSize().width, 0.0f) << "and the clip closed";
    // Points and shown value are both 35 now, so the second call has no difference to flash.
    NewBattleData::getInstance()->setStrategyGauge(35);
    made->playConsume();
    EXPECT_EQ(made->getClip()->getChildrenCount(), 0u) << "nothing spent, nothing flashes";
}

// Shown 90, points 120: only the part from 90 to 100 flashes, and 0.3 s later the bar is full.
TEST_F(StrategyButtonTest, RegainedPointsFlashOverThePartThatFills) {
    StrategyButton* made = button(90);
    // 120 is more than the bar can show, so the flashing part ends at 100. Here the clip's right
    // edge must meet the end of the bar, while for spent points it may lie beyond it.
    NewBattleData::getInstance()->setStrategyGauge(120);
    made->playRestore();
    const auto [left, right] = covered(made);
    EXPECT_NEAR(left, 90.0f, 0.01f);
    EXPECT_NEAR(right, 100.0f, 0.01f);
    // Three steps bring the delay to 0.2 s, with the bar still at the old level; the next one
    // passes 0.3 s.
    step(0.1f, 3);
    EXPECT_FLOAT_EQ(made->getBar()->getPercentage(), 90.0f);
    step(0.11f);
    EXPECT_FLOAT_EQ(made->getBar()->getPercentage(), 100.0f);
}

// The highlight lasts only as long as the gain is shown. The five steps after the first add 0.5 s,
// enough for the 0.4 s that 40 points take, and by then it must be hidden again.
TEST_F(StrategyButtonTest, ANewRoundsGainFillsWithTheHighlightShown) {
    StrategyButton* made = button(20);
    NewBattleData::getInstance()->setStrategyGauge(60);
    made->refreshWithHighlight();
    step(0.05f);
    EXPECT_TRUE(made->getHighlight()->isVisible());
    step(0.1f, 5);
    EXPECT_FALSE(made->getHighlight()->isVisible());
    EXPECT_FLOAT_EQ(made->getBar()->getPercentage(), 60.0f);
}

// A second button entering the scene hides the first at once and takes it away on the next frame.
TEST_F(StrategyButtonTest, OneButtonIsCurrent) {
    StrategyButton* first = button(0);
    EXPECT_EQ(StrategyButton::getCurrent(), first);
    // Keeps the first button alive after the scene lets go of it, so its parent can still be read
    // below.
    const GxRetainRef held(first);
    StrategyButton* second = button(0);
    EXPECT_EQ(StrategyButton::getCurrent(), second);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->getParent(), m_scene) << "not while its parent walks its children";
    step(0.05f);
    EXPECT_EQ(first->getParent(), nullptr);
    // Removing the current button must also clear the pointer to it, or getCurrent() would hand
    // out a button that has left the scene.
    second->removeFromParent();
    EXPECT_EQ(StrategyButton::getCurrent(), nullptr);
}

// The button has to pass its opacity on to its children, since the battle page keeps the whole
// button at 0 until the first deal. The fade shows that an action run on the button reaches them
// as well; six steps cover its 0.5 s.
TEST_F(StrategyButtonTest, OpacityReachesEveryPicture) {
    StrategyButton* made = button(50);
    made->setOpacity(0);
    EXPECT_EQ(made->getOpacity(), 0);
    EXPECT_EQ(made->getBar()->getOpacity(), 0);
    EXPECT_EQ(made->getLabel()->getOpacity(), 0);
    made->runAction(GxFadeTo::create(0.5f, 255));
    step(0.1f, 6);
    EXPECT_EQ(made->getOpacity(), 255);
    EXPECT_EQ(made->getBar()->getOpacity(), 255);
}

// The bar at 35 %: its fill shows over the left 35 % of the frame and the frame's dark inside past it (the
// button drawn three times its size, the bar three pixels high in the test window).
TEST_F(StrategyButtonTest, TheBarFillsFromTheLeft) {
    StrategyButton* made = button(35);
    made->setScale(3.0f);
    refresh();
    const float width = made->getBarWidth();
    const GxPoint bar = made->convertToWorldSpace(made->getBar()->getPosition());
    // The bar's position is its middle and the button is drawn at three times its size, so the
    // left end lies 1.5 widths away. The two samples are taken at 15 % and 70 % of the bar, on
    // either side of the 35 % where the fill ends.
    const float left = bar.x - width * 1.5f;
    const gxColor4B filled = readPixel(pixelX(left + width * 3.0f * 0.15f), pixelY(bar.y));
    const gxColor4B empty = readPixel(pixelX(left + width * 3.0f * 0.7f), pixelY(bar.y));
    EXPECT_GT(filled.g, 90) << "jade fill" << savePng();
    EXPECT_LT(empty.g, 50) << "the frame's dark inside";
}

// The button as the battle screen builds it, reached through the window manager. The guide is
// switched off so that no tutorial step mixes with the taps.
class StrategyButtonTapTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Animation/", "FNT/", "Uncompressed/"});
        GameGuideManager::setEnabled(false);
        director()->runWithScene(GameScene::getInstance());
        refresh(2);
        // With synchronous loading the result of preload() can be asserted at once, before the
        // pages that follow are entered.
        ResourceManager::getInstance()->setSynchronous(true);
        ASSERT_TRUE(ResourceManager::getInstance()->preload(GAME_SCENE_FIRST_LOAD, nullptr, {}));
        WindowManager::getInstance()->switchTo(GAME_SCENE_LOADING, nullptr);
        WindowManager::getInstance()->switchTo(GAME_SCENE_BATTLE, nullptr);
        ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    }
    // Finds the windows by their type and not by their tag, so a second window would be counted
    // and the tag can be checked on its own.
    static std::vector<GxLayer*> strategyWindows() {
        std::vector<GxLayer*> found;
        for (const auto& window : WindowManager::getInstance()->getWindows(GAME_SCENE_BATTLE)) {
            if (dynamic_cast<CLayerBattleStrategySelect*>(window->getLayer())) {
                found.push_back(window->getLayer());
            }
        }
        return found;
    }
    GxFingers m_fingers;
};

// The battle page builds the interface as it enters: the table and the button, which a tap opens the
// strategy window through, once.
TEST_F(StrategyButtonTapTest, ATapOpensTheStrategyWindowOnce) {
    NewBattleLayer* screen = NewBattleLayer::getInstance();
    GxNode* interface = screen->getChildByTag(NewBattleLayer::kInterfaceContainer);
    StrategyButton* made = screen->getStrategyButton();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getParent(), interface);
    EXPECT_EQ(made->getZOrder(), 2);
    EXPECT_TRUE(made->getPosition().equals(GxPoint(890.0f, 95.0f)));
    EXPECT_EQ(made->getOpacity(), 0) << "until the first deal";
    CLayerPokerTable* table = screen->getPokerTable();
    EXPECT_EQ(table->getParent(), interface);
    EXPECT_EQ(table->getZOrder(), 1);
    EXPECT_EQ(table->getBackground()->getOpacity(), 0);
    EXPECT_TRUE(table->getCardHolder()->getPosition().equals(GxPoint(7.0f, 4.0f)));

    // The button is still fully transparent here: opacity 0 hides it but does not keep it from
    // taking a tap.
    m_fingers.tap(GxPoint(890.0f, 95.0f));
    ASSERT_EQ(strategyWindows().size(), 1u);
    EXPECT_EQ(strategyWindows()[0]->getTag(), StrategyButton::kWindowTag);
    EXPECT_EQ(static_cast<CLayerBattleStrategySelect*>(strategyWindows()[0])->getStrategyIds(),
              std::vector<int>{153001})
        << "without a counsellor, the friend assist alone";
    // The window takes the page's touches; with them let through, the tap reaches the button, which
    // finds the window open.
    WindowManager::getInstance()->getWindows(GAME_SCENE_BATTLE).back()->getLayer()->setTouchEnabled(false);
    m_fingers.tap(GxPoint(890.0f, 95.0f));
    EXPECT_EQ(strategyWindows().size(), 1u) << "a tap with the window open";
}

// Every entry builds one table and one button: a later entry replaces them.
TEST_F(StrategyButtonTapTest, ALaterEntryReplacesTableAndButton) {
    WindowManager::getInstance()->switchTo(GAME_SCENE_MAIN, nullptr);
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    WindowManager::getInstance()->switchTo(GAME_SCENE_BATTLE, nullptr);
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    NewBattleLayer* screen = NewBattleLayer::getInstance();
    // Builds the interface once more without leaving the page, on top of the two entries before
    // it, so replacing has to work inside one visit too.
    screen->initBattleUI();
    GxNode* interface = screen->getChildByTag(NewBattleLayer::kInterfaceContainer);
    // A replaced button is only hidden at first and leaves its parent on the next frame, so the
    // children are counted after one.
    refresh();
    EXPECT_EQ(childrenOf<StrategyButton>(interface).size(), 1u);
    EXPECT_EQ(childrenOf<CLayerPokerTable>(interface).size(), 1u);
}

}  // namespace
}  // namespace gx::test
