/*
 * Drives the battle model through its public calls and checks what it answers. The usual path
 * binds a stage with setStage or the fixture's startBattle, feeds a turn reply as text to
 * parseTurnReply, then reads the units, attack lists, gauge or next phase that result. A reply is
 * a series of records parted by "|", with fields parted by "#" and a leading number that names the
 * record's kind. Googletest builds a new fixture for each test, so state carries over only between
 * steps within one test, where clear() has to come before another stage can be bound.
 */
#include "Classes/battle/NewBattleData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/data/BattleStageRecord.h"
#include "tests/Classes/battle/BattleModelFixture.h"

namespace gx::test {
namespace {

using NewBattleDataTest = BattleModelFixture;

// Gives a braced list its type: EXPECT_EQ is built on templates, which cannot deduce a type from
// bare braces.
std::vector<BattleUnitBuff> buffs(std::vector<BattleUnitBuff> list) {
    return list;
}

TEST_F(NewBattleDataTest, AFreshModelHoldsNoBattleAndOnlyTheEmptyUnit) {
    EXPECT_EQ(battle()->getStageId(), -1);
    EXPECT_FALSE(battle()->isBattleLoaded());
    EXPECT_EQ(battle()->getStageRecord(), nullptr);
    ASSERT_EQ(battle()->getUnits().size(), 1u);
    // Asking for a place that nobody holds is valid: the answer is the empty unit, recognised by
    // its position being kNoUnit.
    const BattleUnitInfo army = battle()->getUnit(NewBattleData::kArmyPosition);
    EXPECT_EQ(army.position, NewBattleData::kNoUnit);
    EXPECT_EQ(army.hp, 0);
    EXPECT_EQ(battle()->getNextPhase(), NewBattleData::kPhaseNone);
    EXPECT_FALSE(battle()->isLastWave());
}

TEST_F(NewBattleDataTest, AStageIsBoundOnceAndOnlyFromTheTable) {
    EXPECT_FALSE(battle()->setStage(4242)) << "not in the table";
    EXPECT_FALSE(battle()->isBattleLoaded());
    EXPECT_EQ(battle()->getStageId(), -1);

    ASSERT_TRUE(battle()->setStage(10101));
    EXPECT_TRUE(battle()->isBattleLoaded());
    EXPECT_EQ(battle()->getStageId(), 10101);
    ASSERT_NE(battle()->getStageRecord(), nullptr);
    EXPECT_EQ(battle()->getStageRecord()->getId(), 10101);
    EXPECT_FALSE(battle()->isScoreBattle());

    EXPECT_FALSE(battle()->setStage(30101)) << "a battle is bound";
    EXPECT_EQ(battle()->getStageId(), 10101);

    // The refusal above depends on a battle being loaded, so clear() is enough to let a different
    // stage in.
    battle()->clear();
    ASSERT_TRUE(battle()->setStage(30101));
    EXPECT_TRUE(battle()->isScoreBattle()) << "a week battle counts scores";
}

TEST_F(NewBattleDataTest, ResetDoesNothingWhileTheModelIsReset) {
    // A turn read without a battle leaves the model in its reset state.
    ASSERT_TRUE(battle()->parseTurnReply("8#1#1000002|2#120001,110001,3"));
    // Parsing alone does not count as leaving the reset state, so reset() returns with the lists
    // intact, while clear() empties them regardless.
    battle()->reset();
    EXPECT_FALSE(battle()->isEnemyAttackListEmpty());
    EXPECT_EQ(battle()->getDrawnCards().size(), 1u);
    battle()->clear();
    EXPECT_TRUE(battle()->isEnemyAttackListEmpty());
    EXPECT_TRUE(battle()->getDrawnCards().empty());
}

TEST_F(NewBattleDataTest, ClearingEmptiesTheBattleButKeepsWhatTheNextBattlesParsersSet) {
    startBattle(10101, 1, "1000002,1000001,1000002", 3000);
    battle()->setStrategyGauge(40);
    ASSERT_TRUE(
        battle()->parseTurnReply("7#1#0#0#0#0#0#0#70|22#120001#1#3#0|1#120001,3#0,1,1,10#5|5#60|28#1#9"));
    battle()->advanceWave();
    // Kept to compare after the clear; a serial above 0 shows that attacks were already counted,
    // so a restarted count would be noticed below.
    const int serial = battle()->getActionSerial();
    ASSERT_GT(serial, 0);

    battle()->clear();
    EXPECT_FALSE(battle()->isBattleLoaded());
    EXPECT_EQ(battle()->getStageRecord(), nullptr);
    EXPECT_FALSE(battle()->isScoreBattle());
    EXPECT_TRUE(battle()->isPlayerAttackListEmpty());
    EXPECT_EQ(battle()->getStrategyPointChange(), 0);
    EXPECT_EQ(battle()->getUnits().size(), 1u) << "only the empty unit";
    EXPECT_EQ(battle()->getUnit(NewBattleData::kArmyPosition).position, NewBattleData::kNoUnit);
    EXPECT_TRUE(battle()->getNextWaveEnemies().empty());
    EXPECT_EQ(battle()->getNextPhase(), NewBattleData::kPhaseNone);
    // The screen undoes the first battle's settings by the stage it left.
    EXPECT_EQ(battle()->getStageId(), 10101);
    // The index, gauge, bonus pool and extra values outlive clear(), so they can still describe
    // the battle before. The gauge is 40, not the announced 60, because a reply records only the
    // change and leaves the gauge alone.
    EXPECT_EQ(battle()->getWaveIndex(), 1);
    EXPECT_EQ(battle()->getStrategyGauge(), 40);
    EXPECT_EQ(battle()->getBonusPool(), 70);
    EXPECT_EQ(battle()->getExtraValues(), (std::map<int, int>{{1, 9}}));

    // Binding the stage, not clearing, is what drops the extra values. It succeeds although
    // getStageId() still answered 10101, so that id does not tell whether a battle is loaded.
    ASSERT_TRUE(battle()->setStage(10102));
    EXPECT_TRUE(battle()->getExtraValues().empty()) << "no unit flies an earlier battle's score";
    ASSERT_TRUE(battle()->parseTurnReply("22#120001#1#3#0"));
    EXPECT_EQ(battle()->popPlayerAttack().serial, serial + 1) << "attacks keep counting across battles";
}

TEST_F(NewBattleDataTest, EnemiesEnterFromTheTableAndTheMiddleOfTheLastWaveIsTheBoss) {
    // Stage 10101 has two waves; 1000004 starts with buff 20001, which lasts 2 turns.
    startBattle(10101, 0, "1000001,1000002,1000004", 3000);
    EXPECT_FALSE(battle()->isLastWave());
    const BattleUnitInfo middle = battle()->getUnit(1);
    EXPECT_EQ(middle.kind, BattleUnitInfo::kEnemy) << "the middle of an earlier wave";
    EXPECT_EQ(middle.unitId, 1000002);
    EXPECT_EQ(middle.hp, 800);
    EXPECT_EQ(middle.maxHp, 800);
    EXPECT_EQ(middle.countdown, 3);
    EXPECT_EQ(middle.actionMark, 1);
    EXPECT_TRUE(middle.buffs.empty());
    const BattleUnitInfo right = battle()->getUnit(2);
    EXPECT_EQ(right.actionMark, 3);
    EXPECT_EQ(right.buffs, buffs({{20001, 2}}));
    EXPECT_EQ(battle()->getUnit(0).actionMark, 0) << "an enemy without action rules";

    // After the wave number 1 come three enemies, their three countdowns and the bonus pool. Place
    // 0 gets 1000004 with countdown 5 and place 1 gets 1000002 with countdown 6. Place 2 names
    // enemy 0, so its countdown 7 is not used.
    ASSERT_TRUE(battle()->parseTurnReply("7#1#1000004#1000002#0#5#6#7#30"));
    EXPECT_EQ(battle()->getNextWave(), 1);
    EXPECT_EQ(battle()->getNextWaveBonusPool(), 30);
    battle()->advanceWave();
    EXPECT_TRUE(battle()->isLastWave());
    EXPECT_EQ(battle()->getWaveIndex(), 1);
    // Advancing uses up the announcement: the next wave returns to 0 and the announced pool of 30
    // becomes the current one.
    EXPECT_EQ(battle()->getNextWave(), 0);
    EXPECT_EQ(battle()->getBonusPool(), 30);
    EXPECT_EQ(battle()->getUnit(1).kind, BattleUnitInfo::kBoss);
    EXPECT_EQ(battle()->getUnit(1).countdown, 6);
    EXPECT_EQ(battle()->getUnit(0).unitId, 1000004);
    EXPECT_EQ(battle()->getUnit(0).kind, BattleUnitInfo::kEnemy);
    EXPECT_EQ(battle()->getUnit(2).unitId, 1000004) << "a place the wave leaves empty keeps its unit";
    EXPECT_EQ(battle()->getUnit(2).countdown, 4);
}

TEST_F(NewBattleDataTest, AnEnemyTheTableLacksEntersWithoutHitPoints) {
    // An id of 0 means an empty place, whereas an unknown id still makes a unit that keeps its id
    // but has 0 hit points.
    startBattle(10101, 0, "0,1999999,0", 3000);
    const BattleUnitInfo stranger = battle()->getUnit(1);
    EXPECT_EQ(stranger.unitId, 1999999);
    EXPECT_EQ(stranger.hp, 0);
    EXPECT_TRUE(stranger.buffs.empty());
    EXPECT_EQ(battle()->getUnit(0).position, NewBattleData::kNoUnit) << "no enemy at an empty place";
}

// Several cases send competing records to show which wins. In "9#1#1#1#0|27|10" the army's 0 hit
// points beat both the flight and the victory; in "27|10" the flight beats the victory, but only
// because stage 30101 counts scores.
TEST_F(NewBattleDataTest, TheNextPhaseFollowsDefeatFlightWaveAndTurnInThatOrder) {
    struct Case {
        const char* name;
        int stage;
        std::string turn;
        int phase;
    };
    // 30101 is a week battle, which counts scores; 10101 is not.
    for (const Case& c : {Case{"the player's turn", 10101, "", NewBattleData::kPhasePlayerTurn},
                          Case{"the army at 0", 30101, "9#1#1#1#0|27|10", NewBattleData::kPhaseDefeat},
                          Case{"the army below 0", 10101, "9#1#1#1#-5", NewBattleData::kPhaseDefeat},
                          Case{"fled in a score battle", 30101, "27|10", NewBattleData::kPhaseEnemyFled},
                          Case{"fled elsewhere", 10101, "27", NewBattleData::kPhasePlayerTurn},
                          Case{"fled elsewhere, wave over", 10101, "27|7#1", NewBattleData::kPhaseWaveOver},
                          Case{"battle won", 10101, "10", NewBattleData::kPhaseWaveOver}}) {
        battle()->clear();
        startBattle(c.stage, 0, "1000001,0,0", 3000);
        ASSERT_TRUE(battle()->parseTurnReply(c.turn)) << c.name;
        EXPECT_EQ(battle()->getNextPhase(), c.phase) << c.name;
    }
    // Reads what the last case left behind, the "10" reply, so the order of the cases matters
    // here. A won battle shares kPhaseWaveOver with a finished wave, and the next wave tells them
    // apart.
    EXPECT_EQ(battle()->getNextWave(), NewBattleData::kBattleWon);
}

TEST_F(NewBattleDataTest, PopsOfEmptyListsAnswerEmptyRecords) {
    const BattleAttackRecord attack = battle()->popEnemyAttack();
    EXPECT_EQ(attack.serial, 0);
    EXPECT_EQ(attack.actorId, 0);
    EXPECT_TRUE(attack.targets.empty());
    EXPECT_TRUE(attack.influencesBefore.empty());
    EXPECT_EQ(battle()->popPlayerAttack().attackMode, 0);
    for (const BattleUnitAttackInfluence& none :
         {battle()->popOpeningInfluence(), battle()->popPlayerPhaseInfluence(),
          battle()->popEnemyPhaseInfluence()}) {
        // The empty influence has kNoUnit as its position because 0 is a real place. The
        // parentheses around the braces keep the macro from splitting the value at its commas.
        EXPECT_EQ(none, (BattleUnitAttackInfluence{0, "", NewBattleData::kNoUnit}));
    }
}

TEST_F(NewBattleDataTest, TheAnnouncedPointsAreHeldToTheGaugeBeforeTheChange) {
    struct Case {
        int points;
        std::string announced;
        int change;
    };
    // The change is the announced value held to 0..100, minus the current points: 120 becomes 100
    // and 100 - 100 = 0, -5 becomes 0 and 0 - 40 = -40. A number too large for an int still ends
    // at 100, giving 100 - 10 = 90. Each reply replaces the earlier change instead of adding to
    // it.
    for (const Case& c : {Case{100, "120", 0}, Case{40, "70", 30}, Case{40, "-5", -40}, Case{0, "x", 0},
                          Case{10, "99999999999", 90}}) {
        battle()->setStrategyGauge(c.points);
        ASSERT_TRUE(battle()->parseTurnReply("5#" + c.announced));
        EXPECT_EQ(battle()->getStrategyPointChange(), c.change) << c.points << " and " << c.announced;
    }
    battle()->setStrategyGauge(140);
    EXPECT_EQ(battle()->getStrategyGauge(), 100);
    battle()->setStrategyGauge(-3);
    EXPECT_EQ(battle()->getStrategyGauge(), 0);
}

TEST_F(NewBattleDataTest, TheVirtualReadersAnswerTheModelsFlags) {
    gx::GxObject* object = battle();
    // The cast back is unchecked, and holds because the pointer came from battle() just above.
    auto* model = static_cast<NewBattleData*>(object);
    model->setFriendAttackUsed(true);
    EXPECT_TRUE(model->isFriendAttackUsed());
    EXPECT_EQ(model->getOpeningHand(), "");
    EXPECT_FALSE(model->hasEnemyFled());
    // The flag follows the record itself, even with no stage bound; whether a flight ends the
    // battle is decided separately in getNextPhase().
    ASSERT_TRUE(model->parseTurnReply("27"));
    EXPECT_TRUE(model->hasEnemyFled());
}

}  // namespace
}  // namespace gx::test
