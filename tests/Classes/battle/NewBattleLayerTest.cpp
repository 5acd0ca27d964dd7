#include "Classes/battle/NewBattleLayer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Classes/data/DB_User.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "engine/GxScheduler.h"
#include "engine/files/GxFileUtils.h"
#include "engine/nodes/GxScene.h"
#include "tests/Classes/battle/BattleModelFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;

// The battle screen on a running scene whose frames the test steps, over the sample pack's battle model.
class NewBattleLayerTest : public BattleModelFixture {
protected:
    void SetUp() override {
        BattleModelFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Animation/", "Uncompressed/"});
        m_scene = GxScene::create();
        director()->runWithScene(m_scene);
        refresh();
        m_scene->addChild(layer());
    }

    static NewBattleLayer* layer() { return NewBattleLayer::getInstance(); }
    void step(float dt, int count = 1) {
        for (int i = 0; i < count; ++i) {
            director()->getScheduler()->update(dt);
        }
    }
    // A call that writes its name down when it runs.
    std::function<void()> note(const std::string& name) {
        return [this, name] { m_log.push_back(name); };
    }
    static CLayerConfirmationDialog* retreatDialog() {
        return dynamic_cast<CLayerConfirmationDialog*>(
            layer()
                ->getLayer(NewBattleLayer::kDialogContainer)
                ->getChildByTag(NewBattleLayer::kRetreatDialogTag));
    }

    GxScene* m_scene = nullptr;
    Log m_log;
};

TEST_F(NewBattleLayerTest, EightContainersByTagInDrawingOrder) {
    for (int tag = 0; tag < NewBattleLayer::kContainerCount; ++tag) {
        GxNode* container = layer()->getChildByTag(tag);
        ASSERT_NE(container, nullptr) << tag;
        EXPECT_EQ(layer()->getLayer(tag), container) << tag;
    }
    EXPECT_EQ(layer()->getChildrenCount(), 8u);
    EXPECT_LT(layer()->getChildByTag(2)->getOrderOfArrival(), layer()->getChildByTag(4)->getOrderOfArrival());
    EXPECT_EQ(layer()->getLayer(8), nullptr);
    EXPECT_TRUE(layer()->init()) << "built once";
    EXPECT_EQ(layer()->getChildrenCount(), 8u);
    EXPECT_EQ(layer()->getTouchPriority(), INT_MIN + 3);
}

// The screen's frames drive the battle's clock (its rules are the playback's): a call that leaves the
// battle keeps the others from running, and leaving the stage drops every pending call and empties the
// containers, which stay.
TEST_F(NewBattleLayerTest, TheScreensFramesRunTheCallsAndLeavingTheStageDropsThem) {
    m_log.clear();
    layer()->performAfterDelay(
        0.05f,
        [this] {
            m_log.push_back("leave");
            NewBattleLayer::getInstance()->exitBattle();
            NewBattleLayer::getInstance()->performAfterDelay(0.05f, note("after"), false);
        },
        false);
    layer()->performAfterDelay(0.05f, note("removed"), false);
    step(0.1f);
    EXPECT_EQ(m_log, Log{"leave"});
    step(0.1f);
    EXPECT_EQ(m_log, (Log{"leave", "after"})) << "a call added after the leave is its own";

    layer()->performAfterDelay(0.05f, note("dropped"), false);
    layer()->getChildByTag(NewBattleLayer::kReactionContainer)->addChild(GxNode::create());
    layer()->removeFromParent();
    m_scene->addChild(layer());
    step(0.1f, 2);
    EXPECT_EQ(m_log.back(), "after");
    EXPECT_EQ(layer()->getChildByTag(NewBattleLayer::kReactionContainer)->getChildrenCount(), 0u);
}

// While the screen holds the lock, a tap reaches no control behind it; at 0 it does.
TEST_F(NewBattleLayerTest, TapsReachTheControlsOnlyWhileNothingIsBusy) {
    struct Control : GxLayer {
        bool touchBegan(GxTouch*, GxEvent*) override {
            ++taps;
            return true;
        }
        int taps = 0;
    };
    auto* control = new Control();
    director()->getTouchDispatcher()->addTargetedDelegate(control, INT_MIN + 4, true);
    GxFingers fingers;
    ASSERT_EQ(NewBattleLayer::getBusyCount(), 0) << "the entry's lock is let go once the wave begins";
    NewBattleLayer::raiseBusy();
    fingers.tap({480, 320});
    EXPECT_EQ(control->taps, 0);
    layer()->releaseBusy();
    fingers.tap({480, 320});
    EXPECT_EQ(control->taps, 1);
    layer()->releaseBusy();
    EXPECT_EQ(NewBattleLayer::getBusyCount(), 0) << "never below 0";
    director()->getTouchDispatcher()->removeDelegate(control);
    control->release();
}

// Entering holds the lock for the wave's start (a count an earlier battle left is dropped), turns the card
// details off in the scripted first battle until the screen is left, and leaving gives the hand up.
TEST_F(NewBattleLayerTest, EnteringAndLeavingTheStage) {
    layer()->removeFromParent();
    NewBattleLayer::raiseBusy();
    NewBattleLayer::raiseBusy();
    startBattle(10000, 0, "1000001,1000002,0", 3000);
    m_scene->addChild(layer());
    EXPECT_EQ(layer()->getState(), NewBattleLayer::kStateUnitsEntering) << "the first wave at once";
    EXPECT_EQ(NewBattleLayer::getBusyCount(), 1) << "the left-over locks dropped, the entry's held";
    EXPECT_FALSE(DB_User::getInstance()->isPokerLongTouchEnabled());
    CPokerManager* hand = layer()->getPokerManager();
    EXPECT_EQ(layer()->getPokerManager(), hand);
    layer()->removeFromParent();
    EXPECT_TRUE(DB_User::getInstance()->isPokerLongTouchEnabled());
    EXPECT_EQ(NewBattleLayer::getBusyCount(), 0);

    battle()->clear();
    ASSERT_TRUE(battle()->setStage(10101));
    m_scene->addChild(layer());
    EXPECT_TRUE(DB_User::getInstance()->isPokerLongTouchEnabled()) << "only the first battle's";
}

// Retreating: the dialog over the battle in container 7; cancel gives the turn back; confirm is taken once,
// and only while the dialog is up.
TEST_F(NewBattleLayerTest, TheRetreatDialogCancelsOrConfirmsOnce) {
    startBattle(10101, 0, "1000001,1000002,0", 3000);
    layer()->setState(NewBattleLayer::kStatePlayerTurn);
    layer()->handleSignal(SIGNAL_EXIT_PRESSED, {});
    EXPECT_EQ(layer()->getState(), NewBattleLayer::kStateEnded);
    CLayerConfirmationDialog* dialog = retreatDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTitle(), "退出战斗");
    EXPECT_EQ(dialog->getMessage(), "退出战斗将无法获得任何奖励和掉落,是否退出?");
    EXPECT_FALSE(dialog->getPopWindowOnClose());
    EXPECT_EQ(dialog->getTouchPriority(), INT_MIN + 103);

    layer()->handleSignal(SIGNAL_ATTACK_PRESSED, {});
    EXPECT_EQ(layer()->getState(), NewBattleLayer::kStateEnded) << "only the dialog acts";
    dialog->onCancel();
    EXPECT_EQ(retreatDialog(), nullptr);
    EXPECT_EQ(layer()->getState(), NewBattleLayer::kStatePlayerTurn);
    layer()->onExitCancelled();
    layer()->onExitConfirmed();
    EXPECT_EQ(layer()->getState(), NewBattleLayer::kStatePlayerTurn) << "no dialog, no answer";
}

}  // namespace
}  // namespace gx::test
