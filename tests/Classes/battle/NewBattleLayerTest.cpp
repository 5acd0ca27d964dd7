#include "Classes/battle/NewBattleLayer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/data/DB_User.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxInteger.h"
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

// A delay below 0.01 s runs at once; others run on the first frame past their delay on the screen's own
// clock, once or, repeating, every delay since their last run.
TEST_F(NewBattleLayerTest, DelayedCallsRunOnTheScreensOwnClock) {
    EXPECT_EQ(layer()->performAfterDelay(0.005f, note("now"), false), 0);
    EXPECT_EQ(m_log, std::vector<std::string>{"now"});
    const int once = layer()->performAfterDelay(0.3f, note("once"), false);
    const int again = layer()->performAfterDelay(0.2f, note("again"), true);
    EXPECT_GT(once, 0);
    EXPECT_NE(once, again);
    m_log.clear();
    step(0.1f, 2);
    EXPECT_TRUE(m_log.empty()) << "0.2 s is not past 0.2 s";
    step(0.1f);
    EXPECT_EQ(m_log, std::vector<std::string>{"again"});
    step(0.1f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"again", "once"}));
    step(0.1f, 3);
    EXPECT_EQ(m_log, (std::vector<std::string>{"again", "once", "again"}));
}

// At frames of 1/32 s the clock is exact: 0.25 s has passed after eight frames but is only exceeded on the
// ninth. An idle second does not count, and a repeat counts from its last run.
TEST_F(NewBattleLayerTest, TheClockMovesOnlyWhileCallsWaitAndRunsPastTheDelay) {
    constexpr float kFrame = 1.0f / 32.0f;
    step(kFrame, 32);
    layer()->performAfterDelay(0.25f, note("quarter"), false);
    step(kFrame, 8);
    EXPECT_TRUE(m_log.empty()) << "the idle second did not count, and 0.25 s is not past 0.25 s";
    step(kFrame);
    EXPECT_EQ(m_log, Log{"quarter"});
    step(kFrame, 32);
    EXPECT_EQ(m_log, Log{"quarter"}) << "once";

    m_log.clear();
    layer()->performAfterDelay(0.125f, note("tick"), true);
    step(kFrame, 5);
    EXPECT_EQ(m_log, Log{"tick"});
    step(kFrame, 4);
    EXPECT_EQ(m_log, Log{"tick"});
    step(kFrame);
    EXPECT_EQ(m_log, (Log{"tick", "tick"})) << "five frames after its last run";
}

// A call added by a call waits for a later frame; a call that takes others away (leaving the battle)
// keeps them from running in the same walk; leaving the stage drops every pending call and empties the
// containers, which stay.
TEST_F(NewBattleLayerTest, CallsAddedMeanwhileWaitAndRemovedOnesNeverRun) {
    layer()->performAfterDelay(
        0.05f,
        [this] {
            m_log.push_back("first");
            NewBattleLayer::getInstance()->performAfterDelay(0.05f, note("second"), false);
        },
        false);
    step(0.1f);
    EXPECT_EQ(m_log, std::vector<std::string>{"first"});
    step(0.1f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"first", "second"}));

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

// The state machine, one signal at a time from a set state: where it goes, what it counts, which signals
// it goes on to take at once, and whether the wave went on to its deal (the interface shown).
TEST_F(NewBattleLayerTest, EachStateTakesItsSignalsAndIgnoresTheRest) {
    startBattle(10101, 0, "1000001,1000002,0", 3000);
    BattleSKPlayerSprite* figure = BattleSKPlayerSprite::create(110001, 1, false);
    ASSERT_NE(figure, nullptr);
    figure->setHost(NewBattleLayer::getInstance()->getFigureHost());
    const GxRetainRef held(figure);
    struct Case {
        const char* name;
        bool loaded;
        int state;
        int walking;
        BattleSignal signal;
        std::vector<GxObject*> payload;
        int stateAfter;
        int walkingAfter;
        std::vector<int> then;
        bool dealt;
    };
    const auto number = [](int value) -> GxObject* { return GxInteger::create(value); };
    // A reply with nothing chosen plays "no_pair", then the player's phase, which has no attack.
    const std::vector<int> emptyTurn = {SIGNAL_PLAYBACK_START, SIGNAL_PLAYER_PHASE, SIGNAL_ENEMY_PHASE_BEGIN};
    const std::vector<Case> cases = {
        {"a turn's reply while idle", true, 0, 0, SIGNAL_REPLY, {number(18)}, 0, 0, {}, false},
        {"a turn's reply", true, 3, 0, SIGNAL_REPLY, {number(18)}, 4, 0, emptyTurn, false},
        {"a reply without its type", true, 3, 0, SIGNAL_REPLY, {}, 3, 0, {}, false},
        {"a battle left", true, 3, 0, SIGNAL_REPLY, {number(19)}, 5, 0, {}, false},
        {"a battle ended", true, 3, 0, SIGNAL_REPLY, {number(24)}, 5, 0, {}, false},
        {"a created battle while waiting", true, 3, 0, SIGNAL_REPLY, {number(17)}, 3, 0, {}, false},
        {"no battle loaded", false, 3, 0, SIGNAL_REPLY, {number(18)}, 3, 0, {}, false},
        {"the attack button in playback", true, 4, 0, SIGNAL_ATTACK_PRESSED, {}, 4, 0, {}, false},
        {"a strike of no attack in flight", true, 4, 0, SIGNAL_STRIKE, {number(5), figure}, 4, 0, {}, false},
        {"a walk's end of no attack in flight",
         true,
         4,
         0,
         SIGNAL_MOVE_DONE,
         {number(5), figure},
         4,
         0,
         {},
         false},
        {"the enemies' phase in playback", true, 4, 0, SIGNAL_ENEMY_PHASE_BEGIN, {}, 4, 0, {}, false},
        {"the playback's start",
         true,
         4,
         0,
         SIGNAL_PLAYBACK_START,
         {},
         4,
         0,
         {SIGNAL_PLAYER_PHASE, SIGNAL_ENEMY_PHASE_BEGIN},
         false},
        {"the playback's start in the player's turn", true, 2, 0, SIGNAL_PLAYBACK_START, {}, 2, 0, {}, false},
        {"a strike in the player's turn", true, 2, 0, SIGNAL_STRIKE, {number(5), figure}, 2, 0, {}, false},
        {"a unit arrived", true, 1, 2, SIGNAL_MOVE_DONE, {number(0), figure}, 1, 1, {}, false},
        {"the last unit arrived", true, 1, 1, SIGNAL_MOVE_DONE, {number(0), figure}, 1, 0, {}, true},
        {"an arrival without its figure", true, 1, 1, SIGNAL_MOVE_DONE, {number(0)}, 1, 0, {}, true},
        {"a reply while ended", true, 5, 0, SIGNAL_REPLY, {number(18)}, 5, 0, {}, false},
    };
    std::vector<int> taken;
    layer()->setSignalWatcher(
        [&taken](BattleSignal signal, const std::vector<GxObject*>&) { taken.push_back(signal); });
    GxNode* interface = layer()->getLayer(NewBattleLayer::kInterfaceContainer);
    for (const Case& c : cases) {
        if (!c.loaded) {
            battle()->clear();
        }
        layer()->setState(c.state);
        layer()->setCounter(SIGNAL_MOVE_DONE, c.walking);
        interface->setVisible(false);
        taken.clear();
        layer()->handleSignal(c.signal, c.payload);
        EXPECT_EQ(layer()->getState(), c.stateAfter) << c.name;
        EXPECT_EQ(layer()->getCounter(SIGNAL_MOVE_DONE), c.walkingAfter) << c.name;
        if (!taken.empty()) {
            taken.erase(taken.begin());
        }
        EXPECT_EQ(taken, c.then) << c.name;
        EXPECT_EQ(interface->isVisible(), c.dealt) << c.name;
        if (!c.loaded) {
            startBattle(10101, 0, "1000001,1000002,0", 3000);
        }
    }
    layer()->setSignalWatcher(nullptr);
}

TEST_F(NewBattleLayerTest, ChangingStateEmptiesTheCountersAndMissingKeysReadZero) {
    layer()->setCounter(11, 3);
    layer()->setCounter(11 * 65536 + 4, 2);
    EXPECT_EQ(layer()->getCounter(11), 3);
    EXPECT_EQ(layer()->getCounter(12), 0);
    layer()->setState(NewBattleLayer::kStateWaiting);
    EXPECT_EQ(layer()->getCounter(11), 0);
    EXPECT_EQ(layer()->getCounter(11 * 65536 + 4), 0);
    const AttackAction& none = layer()->getAction(7);
    EXPECT_EQ(none.getSprite(), nullptr);
    EXPECT_EQ(&layer()->getAction(8), &none) << "one shared empty attack";
    EXPECT_EQ(none.record.serial, 0);
}

// The chosen enemy while it stands; else a taunting one; else the first of 1, 0 and 2 standing.
TEST_F(NewBattleLayerTest, TheTargetMovesToALivingEnemyTauntersFirst) {
    struct Case {
        const char* enemies;
        int chosen;
        int target;
    };
    for (const Case& c :
         {Case{"1000001,1000002,1000002", 2, 2}, Case{"1000002,0,1000001", 1, 2},
          Case{"1000002,0,1000002", 1, 0}, Case{"0,0,1000002", 1, 2}, Case{"1000002,1000002,0", 2, 1}}) {
        battle()->clear();
        startBattle(10101, 0, c.enemies, 3000);
        layer()->setState(NewBattleLayer::kStatePlayerTurn);
        layer()->handleSignal(SIGNAL_TARGET_SELECTED, {GxInteger::create(c.chosen)});
        EXPECT_EQ(layer()->getTargetPosition(), c.target) << c.enemies << " " << c.chosen;
    }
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
