#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/NewBattleUnitStateBar.h"
#include "Classes/battle/NewSKEffectSprite.h"
#include "Classes/campaign/CLayerBattleEndGameOver.h"
#include "Classes/ui/SKAnimationSprite.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "tests/Classes/battle/BattleUnitFixture.h"

namespace gx::test {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

// The screen's attacks over a skill table of the test's own: the units of the fixture's battle stand at
// their places 0 and 1 and the army at its own, place 2 stays empty. Rows: 1 the enemies' plain attack
// (walks before its foe, strikes at "gongji"), 7 a strike from the attacker's place with no area effect
// (0.1 s to the effects, 0.3 s more to the reactions), 8 the same with an area effect that must hit, 9
// hits with their own delays, 10 a charge that hides the attacker. Effects: 10000 and 10001 (heals) and
// 1004 (every enemy struck) are told apart by their scale.
class NewBattleLayerAttacksTest : public BattleUnitFixture {
protected:
    void SetUp() override {
        m_temp.write("skeletons/skill_anim.xml", R"(<skills>
            <skill id="1" attackAction="10001" position="2" afterAttackDelay="0.1"/>
            <skill id="7" position="1" attackToAreaDelay="0.1" areaToInjuredDelay="0.3"/>
            <skill id="8" position="1" areaEffect="2001,0.1" areaToInjuredDelay="0.2" skillName="斩"/>
            <skill id="9" position="1" injuredEffect="20003,0.5;20003,0.2"/>
            <skill id="10" attackAction="10001" position="3" isHideSprite="1"/>
        </skills>)");
        m_temp.write("skeletons/effect_item.xml", R"(<effects>
            <effect id="2001" effectName="luodi" type="2" param="0,0" needInj="1"/>
            <effect id="20003" effectName="spark" scaleX="5"/>
            <effect id="10000" effectName="spark" scaleX="2"/>
            <effect id="10001" effectName="spark" scaleX="3"/>
            <effect id="1004" effectName="spark" scaleX="4"/>
        </effects>)");
        BattleUnitFixture::SetUp();
        restartBattle();
    }

public:
    static NewBattleData* battle() { return NewBattleData::getInstance(); }
    static BattleSKPlayerSprite* unitAt(int position) { return screen()->getUnit(position).getSprite(); }
    static NewBattleUnitStateBar* barAt(int position) { return screen()->getUnit(position).getStateBar(); }

    void play(const std::string& reply) { ASSERT_TRUE(battle()->parseTurnReply(reply)) << reply; }

    // Steps frames until the predicate holds or the seconds are over; answers whether it held.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (float spent = 0.0f; spent < seconds; spent += kFrame) {
            if (done()) {
                return true;
            }
            step();
        }
        return done();
    }
    // One frame, noting when each unit first shows each action and which effect scales appear.
    void step() {
        director()->getScheduler()->update(kFrame);
        const float now = screen()->getClock();
        for (const int position : {0, 1, -1}) {
            if (BattleSKPlayerSprite* unit = unitAt(position)) {
                m_firstAction.try_emplace({position, unit->getAction()}, now);
            }
        }
        for (GxNode* node :
             childrenOf<NewSKEffectSprite>(screen()->getLayer(NewBattleLayer::kUnitContainer))) {
            m_effectScales.push_back(node->getScaleX());
        }
    }

    // The first clock at which the signal with the key (any key for -1) was taken; -1 when it was not.
    float when(BattleSignal signal, int key = -1) const {
        for (const Taken& entry : m_trace) {
            if (entry.signal == signal && (key == -1 || entry.key == key)) {
                return entry.clock;
            }
        }
        return -1.0f;
    }
    int count(BattleSignal signal) const {
        return static_cast<int>(std::count_if(
            m_trace.begin(), m_trace.end(), [signal](const Taken& entry) { return entry.signal == signal; }));
    }
    float firstAction(int position, int action) const {
        const auto found = m_firstAction.find({position, action});
        return found == m_firstAction.end() ? -1.0f : found->second;
    }
    bool sawEffectScale(float scale) const {
        return std::any_of(m_effectScales.begin(), m_effectScales.end(),
                           [scale](float seen) { return std::abs(seen - scale) < 0.01f; });
    }
    // The signals taken so far, "<signal>,<key>@<clock>", for failure messages.
    std::string traceText() const {
        std::string text;
        for (const Taken& entry : m_trace) {
            text += intToString(entry.signal) + "," + intToString(entry.key) + "@" +
                    std::to_string(entry.clock) + " ";
        }
        return text;
    }
    // The ends of the side's phase: the player's leads on to the enemies' phase, whose end is all attacks
    // done.
    int phaseEnds(bool player) const {
        return count(player ? SIGNAL_ENEMY_PHASE_BEGIN : SIGNAL_ALL_ATTACKS_DONE);
    }

    // A battle afresh for the next case: the model's, the units standing at 0, 1 and the army's place.
    void restartBattle(int stage = 10101) {
        battle()->clear();
        // Entered again without a battle: the last case's pending steps are dropped and no wave plays.
        screen()->removeFromParent();
        m_scene->addChild(screen());
        startTestBattle(stage, 1, "1000001,1000002,1000003", 500);
        NewBattleDataProbe::setArmyLeader(battle(), 110001);
        screen()->getLayer(NewBattleLayer::kUnitContainer)->removeAllChildrenWithCleanup(true);
        screen()->getLayer(NewBattleLayer::kReactionContainer)->removeAllChildrenWithCleanup(true);
        screen()->setState(NewBattleLayer::kStatePlayback);
        for (const int position : {0, 1, -1}) {
            BattleSKPlayerSprite* unit = screen()->placeUnit(position).getSprite();
            ASSERT_NE(unit, nullptr) << position;
            unit->setPosition(position == -1 ? GxPoint(NewBattleLayer::kArmyX, NewBattleLayer::kArmyY)
                                             : NewBattleLayer::unitPosition(position, 1, GxPoint()));
        }
        m_trace.clear();
        m_firstAction.clear();
        m_effectScales.clear();
    }

    std::map<std::pair<int, int>, float> m_firstAction;
    std::vector<float> m_effectScales;
};

// Every delay ends on the first frame past it: a few frames of slack.
constexpr float kTolerance = 0.1f;

// The sequence cases, each from a turn reply, played to the end of the side's phase on the battle clock.
TEST_F(NewBattleLayerAttacksTest, EachAttackPlaysItsStepsInTime) {
    struct Case {
        const char* name;
        std::string reply;
        bool player;
        float enemyPause;  // set on the first enemy attack when not negative
        std::function<void(NewBattleLayerAttacksTest&, int first)> check;
    };
    const std::vector<Case> cases = {
        {"two hits with the kill, reactions 0.4 s after the strike without area effect",
         "22#110001#1#5#7|1#110001,5#0,1,0,300#900|1#110001,5#0,1,0,900#0", true, -1.0f,
         [](NewBattleLayerAttacksTest& t, int key) {
             const float hurt = t.firstAction(0, 3);
             ASSERT_GT(hurt, 0.0f);
             EXPECT_NEAR(hurt - t.when(SIGNAL_STRIKE, key), 0.4f, kTolerance);
             EXPECT_NEAR(t.firstAction(0, 4) - hurt, 0.4f, kTolerance) << "the second hit kills";
             EXPECT_GT(t.when(SIGNAL_UNIT_DEAD, key), t.firstAction(0, 4));
             EXPECT_GE(t.when(SIGNAL_ATTACKER_FINISH, key), t.when(SIGNAL_UNIT_DEAD, key));
             EXPECT_EQ(barAt(0)->getShownHp(), 0);
             EXPECT_EQ(t.count(SIGNAL_ENEMY_PHASE_BEGIN), 1);
         }},
        {"a hit of 0 is done 0.02 s later without a hurt", "22#110001#1#5#7|1#110001,5#0,1,1,0#800", true,
         -1.0f,
         [](NewBattleLayerAttacksTest& t, int key) {
             EXPECT_LT(t.firstAction(1, 3), 0.0f) << "no hurt animation";
             EXPECT_NEAR(t.when(SIGNAL_HURT_DONE, key) - t.when(SIGNAL_STRIKE, key), 0.42f, kTolerance);
             EXPECT_EQ(t.count(SIGNAL_ENEMY_PHASE_BEGIN), 1);
         }},
        {"a heal plays effect 10000", "22#110001#1#5#7|1#110001,5#0,2,1,100#800", true, -1.0f,
         [](NewBattleLayerAttacksTest& t, int key) {
             EXPECT_TRUE(t.sawEffectScale(2.0f * unitAt(1)->getScaleX()));
             EXPECT_GT(t.when(SIGNAL_HEAL_DONE, key), 0.0f);
             EXPECT_EQ(t.count(SIGNAL_ENEMY_PHASE_BEGIN), 1);
         }},
        {"an absorbed heal plays effect 10001", "22#110001#1#5#7|1#110001,5#0,101,1,100#800", true, -1.0f,
         [](NewBattleLayerAttacksTest& t, int key) {
             EXPECT_TRUE(t.sawEffectScale(3.0f * unitAt(1)->getScaleX()));
             EXPECT_GT(t.when(SIGNAL_HEAL_DONE, key), 0.0f);
         }},
        {"hits with their own delays", "22#110001#1#5#9|1#110001,5#0,1,1,10#790|1#110001,5#0,1,1,10#780",
         true, -1.0f,
         [](NewBattleLayerAttacksTest& t, int key) {
             const float strike = t.when(SIGNAL_STRIKE, key);
             EXPECT_NEAR(t.firstAction(1, 3) - strike, 0.2f, kTolerance) << "the second hit comes first";
             EXPECT_TRUE(t.sawEffectScale(5.0f * unitAt(1)->getScaleX()));
             EXPECT_EQ(barAt(1)->getShownHp(), 780);
         }},
        {"an area effect that must hit before the reactions", "22#110001#1#5#8|1#110001,5#0,1,1,50#750", true,
         -1.0f,
         [](NewBattleLayerAttacksTest& t, int key) {
             EXPECT_GT(t.when(SIGNAL_EFFECT_DONE, key), t.when(SIGNAL_STRIKE, key) + 0.1f);
             EXPECT_GT(t.firstAction(1, 3), t.when(SIGNAL_EFFECT_DONE, key) + 0.2f - kTolerance);
             EXPECT_EQ(t.count(SIGNAL_ENEMY_PHASE_BEGIN), 1);
         }},
        {"an attack that does not strike is done after 0.5 s and forgotten", "8#0#1000001|17", false, -1.0f,
         [](NewBattleLayerAttacksTest& t, int key) {
             EXPECT_NEAR(t.when(SIGNAL_ALL_ATTACKS_DONE) - t.when(SIGNAL_ATTACK_BEGIN, key), 0.5f,
                         kTolerance);
             EXPECT_LT(t.when(SIGNAL_ATTACKER_FINISH, key), 0.0f) << "no finish";
             EXPECT_LT(t.firstAction(0, 2), 0.0f) << "no walk";
             EXPECT_FALSE(screen()->hasAction(key));
         }},
        {"two unchained attacks 0.3 s apart", "8#0#1000001|3#50##450|8#1#1000002|3#60##390", false, 0.3f,
         [](NewBattleLayerAttacksTest& t, int key) {
             EXPECT_NEAR(t.when(SIGNAL_ATTACK_BEGIN, key + 1) - t.when(SIGNAL_ATTACK_BEGIN, key), 0.3f,
                         kTolerance);
             EXPECT_GT(t.when(SIGNAL_ALL_ATTACKS_DONE), t.when(SIGNAL_ATTACKER_HOME, key));
             EXPECT_GT(t.when(SIGNAL_ALL_ATTACKS_DONE), t.when(SIGNAL_MOVE_DONE, key + 1));
             EXPECT_EQ(t.count(SIGNAL_ALL_ATTACKS_DONE), 1);
             EXPECT_EQ(barAt(-1)->getShownHp(), 390);
         }},
        {"a chained pair, the second on an empty place",
         "22#110001#1#5#7|1#110001,5#0,1,0,100#1100|"
         "22#110002#1#6#7|1#110002,6#0,1,2,100#3000",
         true, -1.0f,
         [](NewBattleLayerAttacksTest& t, int key) {
             EXPECT_GE(t.when(SIGNAL_ATTACK_BEGIN, key + 1), t.when(SIGNAL_ATTACKER_HOME, key));
             EXPECT_GT(t.when(SIGNAL_ATTACKER_HOME, key + 1), 0.0f);
             EXPECT_EQ(t.count(SIGNAL_ENEMY_PHASE_BEGIN), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartBattle();
        const int first = battle()->getActionSerial() + 1;
        play(c.reply);
        if (c.enemyPause >= 0.0f) {
            NewBattleDataProbe::enemyAttacks(battle()).front().pause = c.enemyPause;
        }
        c.player ? screen()->startNextPlayerAttack() : screen()->startNextEnemyAttack();
        ASSERT_TRUE(runUntil([this, &c] { return phaseEnds(c.player) > 0; }, 12.0f)) << traceText();
        runUntil([] { return false; }, 1.0f);
        c.check(*this, first);
        EXPECT_EQ(phaseEnds(c.player), 1) << "the side's phase ends once";
        EXPECT_FALSE(screen()->hasAction(first));
    }
}

// Each influence kind: what it changes and how long the screen waits before the signal goes again.
TEST_F(NewBattleLayerAttacksTest, EachInfluenceActsAndWaitsItsDelay) {
    play("8#0#1000001|24#120001,110001,3,0$120002,110001,4,0$120003,110001");
    battle()->setStrategyGauge(50);
    barAt(0)->changeHP(-500, false);
    struct Case {
        const char* name;
        BattleUnitAttackInfluence influence;
        float delay;
        std::function<bool()> done;
    };
    CPokerManager* hand = screen()->getPokerManager();
    // The first battle's opening hand.
    hand->dealHand(
        "120010,110015,2,0$120012,110015,2,0$110012,110012,4,0$110015,110015,7,0$"
        "120008,110012,9,0$120002,110012,11,0$120002,110012,1,0");
    runUntil([hand] { return hand->getHandList().size() >= 7; }, 3.0f);
    m_trace.clear();
    const size_t cards = hand->getHandList().size();
    ASSERT_GE(cards, 3u);
    const std::vector<Case> cases = {
        {"a buff and its tip",
         {1, "20001;2", 0},
         0.2f,
         [] { return unitAt(0)->getBuffVisual(20001) != nullptr; }},
        {"the buff taken off",
         {2, "20001", 0},
         0.2f,
         [] { return unitAt(0)->getBuffVisual(20001) == nullptr; }},
        {"a heal", {3, "100", 0}, 0.2f, [] { return barAt(0)->getShownHp() == 800; }},
        {"damage, with the hurt",
         {4, "50", 0},
         0.2f,
         [] { return barAt(0)->getShownHp() == 750 && unitAt(0)->getAction() == 3; }},
        {"damage that is not a number", {4, "5x", 0}, 0.2f, [] { return barAt(0)->getShownHp() == 750; }},
        {"a countdown", {5, "7", 0}, 0.2f, [] { return barAt(0)->getShownCountdown() == 7; }},
        {"points gained, to 100 at most",
         {6, "70", 9999},
         0.2f,
         [] { return battle()->getStrategyGauge() == 100; }},
        {"points of 120 ignored", {7, "120", -1}, 0.2f, [] { return battle()->getStrategyGauge() == 100; }},
        {"points spent", {7, "30", -1}, 0.2f, [] { return battle()->getStrategyGauge() == 70; }},
        {"nothing", {8, "text", 0}, 0.2f, [] { return true; }},
        {"more cards than granted deal none",
         {9, "4", 9999},
         0.0f,
         [hand, cards] {
             return hand->getHandList().size() == cards && battle()->getEffectCards().size() == 3;
         }},
        {"granted cards dealt, one without its values left out",
         {9, "3", 9999},
         3.0f,
         [hand, cards] {
             return hand->getHandList().size() == cards + 2 && battle()->getEffectCards().empty();
         }},
        {"a bonus on the listed cards",
         {10, "$3$0,2$", 9999},
         0.2f,
         [hand] {
             const std::vector<CPoker*>& row = hand->getHandList();
             return row[0]->getKind() == 3 && row[1]->getKind() == 0 && row[2]->getKind() == 3;
         }},
        {"a bonus without its cards ignored",
         {10, "4", 9999},
         0.2f,
         [hand] { return hand->getHandList()[0]->getKind() == 3; }},
        {"a unit with HP left does not fall", {11, "", 0}, 0.0f, [] { return unitAt(0)->getAction() != 4; }},
        {"every standing enemy struck",
         {12, "", 9999},
         0.2f,
         [this] {
             return sawEffectScale(4.0f * unitAt(0)->getScaleX()) &&
                    sawEffectScale(4.0f * unitAt(1)->getScaleX());
         }},
        {"an unknown kind as nothing", {99, "1", 0}, 0.2f, [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_trace.clear();
        m_effectScales.clear();
        const float start = screen()->getClock();
        screen()->influenceAction(c.influence, SIGNAL_PLAYER_PHASE, 0);
        ASSERT_TRUE(runUntil([this] { return when(SIGNAL_PLAYER_PHASE) >= 0.0f; }, 4.0f));
        EXPECT_NEAR(when(SIGNAL_PLAYER_PHASE) - start, c.delay, kTolerance);
        EXPECT_TRUE(c.done());
    }
}

// A unit whose bar and record both show no HP falls without attack: it fades and counts for none.
TEST_F(NewBattleLayerAttacksTest, AUnitDownFallsAndFades) {
    play("9#0#800#5000#500");
    barAt(0)->changeHP(-1200, false);
    screen()->influenceAction({11, "", 0}, SIGNAL_PLAYER_PHASE, 0);
    EXPECT_EQ(unitAt(0)->getAction(), 4);
    ASSERT_TRUE(runUntil([this] { return when(SIGNAL_UNIT_DEAD, 0) >= 0.0f; }, 3.0f));
    runUntil([] { return false; }, 0.5f);
    EXPECT_FALSE(unitAt(0)->isVisible());
    EXPECT_FALSE(barAt(0)->isVisible());
    m_trace.clear();
    screen()->influenceAction({11, "", 0}, SIGNAL_PLAYER_PHASE, 0);
    runUntil([] { return false; }, 2.0f);
    EXPECT_EQ(count(SIGNAL_UNIT_DEAD), 0) << "a fallen unit falls once";
}

// The army falls in the enemies' phase: one defeat, then nothing more of the turn plays.
TEST_F(NewBattleLayerAttacksTest, TheArmyFallsOnce) {
    play("8#0#1000001|3#600##0|8#1#1000002|3#100##0|9#1200#800#5000#0");
    screen()->startNextEnemyAttack();
    runUntil([] { return false; }, 12.0f);
    EXPECT_EQ(
        childrenOf<CLayerBattleEndGameOver>(screen()->getLayer(NewBattleLayer::kOverlayContainer)).size(), 1u)
        << "one defeat window";
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStateEnded);
    EXPECT_EQ(phaseEnds(false), 0);
    EXPECT_FALSE(screen()->hasAction(battle()->getActionSerial()));
    EXPECT_FALSE(screen()->hasAction(battle()->getActionSerial() - 1));
}

// In a score battle the fallen enemy's score flies up 0.2 s after its death and counts into the kills.
TEST_F(NewBattleLayerAttacksTest, AScoreFliesAfterTheDeath) {
    restartBattle(30101);
    ASSERT_TRUE(battle()->isScoreBattle());
    const int kills = battle()->getKillScore();
    play("22#110001#1#5#7|1#110001,5#0,1,0,1200#0|28#0#150");
    screen()->startNextPlayerAttack();
    GxNode* interface = screen()->getLayer(NewBattleLayer::kInterfaceContainer);
    const size_t labels = childrenOf<GxLabelBMFont>(interface).size();
    ASSERT_TRUE(runUntil([this] { return when(SIGNAL_UNIT_DEAD) >= 0.0f; }, 6.0f));
    runUntil([] { return false; }, 0.1f);
    EXPECT_EQ(childrenOf<GxLabelBMFont>(interface).size(), labels) << "not yet";
    runUntil([] { return false; }, 0.2f);
    EXPECT_EQ(childrenOf<GxLabelBMFont>(interface).size(), labels + 1) << "flying";
    runUntil([] { return false; }, 2.0f);
    EXPECT_EQ(battle()->getKillScore(), kills + 150);
}

// A general without a figure, a figure that never reports and hits on an empty place: the attacks still
// apply their hits and end.
TEST_F(NewBattleLayerAttacksTest, AttacksEndWithoutFiguresOrReports) {
    play("22#119999#1#5#7|1#119999,5#0,1,1,100#700");
    screen()->startNextPlayerAttack();
    ASSERT_TRUE(runUntil([this] { return count(SIGNAL_ENEMY_PHASE_BEGIN) == 1; }, 3.0f));
    EXPECT_EQ(barAt(1)->getShownHp(), 700);

    restartBattle();
    play("8#2#1000003|3#40##460");
    screen()->startNextEnemyAttack();
    ASSERT_TRUE(runUntil([this] { return count(SIGNAL_ALL_ATTACKS_DONE) == 1; }, 3.0f))
        << "from an empty place";
    EXPECT_EQ(barAt(-1)->getShownHp(), 460);

    restartBattle();
    play("8#0#1000001|3#40##460");
    const int key = battle()->getActionSerial();
    const float start = screen()->getClock();
    screen()->startNextEnemyAttack();
    // Off the stage the figure neither walks nor strikes nor goes home.
    const GxRetainRef held(unitAt(0));
    unitAt(0)->removeFromParentAndCleanup(true);
    ASSERT_TRUE(runUntil([this] { return count(SIGNAL_ALL_ATTACKS_DONE) == 1; }, 20.0f));
    EXPECT_NEAR(when(SIGNAL_MOVE_DONE, key) - start, NewBattleLayer::kStepTimeout, kTolerance);
    EXPECT_EQ(barAt(-1)->getShownHp(), 460);
    EXPECT_FALSE(screen()->hasAction(key));
}

// The skill's name shows for its attack and only that attack takes it away, once it has shown.
TEST_F(NewBattleLayerAttacksTest, TheSkillNameBannerBelongsToItsAttack) {
    screen()->addSkillName("", 3);
    SKAnimationSprite* banner = screen()->getSkillNameBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isVisible()) << "made, not shown, for an empty name";
    const auto label = [] { return std::string(screen()->getSkillNameLabel()->getString()); };

    screen()->addSkillName("斩", 3);
    screen()->removeSkillName(4);
    runUntil([] { return false; }, 0.05f);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(label(), "") << "the name comes as the banner has unrolled";
    ASSERT_TRUE(runUntil([&label] { return label() == "斩"; }, 1.0f));
    runUntil([] { return false; }, 0.3f);
    EXPECT_TRUE(banner->isVisible()) << "another attack's key changes nothing";
    screen()->removeSkillName(4);
    EXPECT_EQ(label(), "斩");
    screen()->removeSkillName(3);
    EXPECT_EQ(label(), "");
    ASSERT_TRUE(runUntil([banner] { return !banner->isVisible(); }, 1.0f));

    screen()->addSkillName("雷", 5);
    screen()->removeSkillName(5);
    ASSERT_TRUE(runUntil([&label] { return label() == "雷"; }, 1.0f)) << "shown before it goes";
    ASSERT_TRUE(runUntil([banner] { return !banner->isVisible(); }, 1.0f));
}

}  // namespace
}  // namespace gx::test
