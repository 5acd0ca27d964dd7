// The sample pack's stage, enemy, event, dialogue, buff and animation tables hold together, with each
// other and with the card tables: every id one of them names is a row of the table it refers to, and the
// rows cover the kinds the screens tell apart.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/data/AvatarAnimationTable.h"
#include "Classes/data/BattleDialogueTable.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/BattlefieldTable.h"
#include "Classes/data/BuffConfigTable.h"
#include "Classes/data/DailyBattlefieldTable.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/data/EventBattlefieldTable.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/TroopTable.h"
#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

// Points the table singletons at the pack's Data folder and follows the links between their rows.
// Chapters, weekdays and the event lead to stages, stages to enemies, rewards and conversations,
// and enemies, generals and troops to their animations. Tests that need some kind of row to occur
// gather what they see in a set or a flag and check it after the loop, which also makes an empty
// table fail there.
class SamplePackTablesTest : public ConfigFilesTest {
protected:
    void SetUp() override {
        ConfigFilesTest::SetUp();
        useRoot(std::string(GX_RES_DIR) + "/Data/");
    }

    static void expectStages(const std::vector<int>& ids, const std::string& where) {
        for (int id : ids) {
            // Reports each missing stage and carries on, so one run shows all broken links; an
            // empty list passes.
            EXPECT_NE(BattleStageTable::getInstance()->find(id), nullptr) << where << " names stage " << id;
        }
    }
};

TEST_F(SamplePackTablesTest, StagesNameEnemiesThatExistAndCoverEveryStageType) {
    std::set<int> types;
    for (const auto& [id, stage] : BattleStageTable::getInstance()->records()) {
        types.insert(stage->getBattleType());
        // A wave is a text of enemy ids separated by commas.
        for (const std::string& wave : stage->getEnemyWaves()) {
            for (int enemy : splitToInts(wave, ",")) {
                EXPECT_NE(EnemyTable::getInstance()->find(enemy), nullptr)
                    << "stage " << id << " enemy " << enemy;
            }
        }
        EXPECT_NE(stage->getFinalEnemy(), nullptr) << "stage " << id;
        EXPECT_FALSE(stage->getBattleground().empty()) << "stage " << id;
        // Fails only if both lists are empty; a stage may leave out one of them.
        EXPECT_FALSE(stage->getFinishLoot().empty() && stage->getLoot1().empty()) << "stage " << id;
        // A 0 counts as no link and isn't looked up, here and in the list of next stages.
        if (stage->getLastBattle() != 0) {
            expectStages({stage->getLastBattle()}, "lastBattle of " + std::to_string(id));
        }
        for (int next : stage->getNextBattles()) {
            if (next != 0) {
                expectStages({next}, "nextBattle of " + std::to_string(id));
            }
        }
    }
    // An exact match: a stage of a new type fails here just as a missing type does.
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 10000}));
}

TEST_F(SamplePackTablesTest, ChaptersWeekBattlesAndEventsNameStagesThatExist) {
    ASSERT_FALSE(BattlefieldTable::getInstance()->records().empty());
    for (const auto& [id, chapter] : BattlefieldTable::getInstance()->records()) {
        expectStages(chapter->getBattleList(), "chapter " + std::to_string(id));
        // Zeros are passed over in the elite list only; a 0 in the ordinary battle list above
        // would be looked up and fail.
        for (int elite : chapter->getEliteBattleList()) {
            if (elite != 0) {
                expectStages({elite}, "elite list of chapter " + std::to_string(id));
            }
        }
    }

    // Checked before the loop, which reads the rows by position from 0 to 6.
    ASSERT_EQ(DailyBattlefieldTable::getInstance()->size(), 7) << "one row per weekday";
    for (int day = 0; day < 7; ++day) {
        for (int stage : DailyBattlefieldTable::getInstance()->at(day)->getBattleList()) {
            expectStages({stage}, "weekday " + std::to_string(day + 1));
            // Stages offered on a weekday must all be of battle type 2.
            EXPECT_EQ(BattleStageTable::getInstance()->find(stage)->getBattleType(), 2) << stage;
        }
    }

    const EventBattlefieldRecord* event = EventBattlefieldTable::getInstance()->find(1);
    ASSERT_NE(event, nullptr);
    expectStages(event->getBattleList(), "event 1");
    // Both calls write into the same variables; only their return values matter here.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    EXPECT_TRUE(event->getOpenTime(year, month, day, hour, minute));
    EXPECT_TRUE(event->getEndTime(year, month, day, hour, minute));
    std::vector<int> frames, kingdoms;
    event->getWeaknesses(frames, kingdoms);
    EXPECT_FALSE(frames.empty());
    // The merit rewards of the event result: threshold, item and count, thresholds ascending.
    int lastThreshold = -1;
    for (const std::string& entry : splitString(event->getCreditLoot(), "#")) {
        const std::vector<int> fields = splitToInts(entry, ",");
        // Stops before the first field is read if an entry isn't made of three numbers.
        ASSERT_EQ(fields.size(), 3u) << entry;
        EXPECT_GT(fields[0], lastThreshold) << entry;
        lastThreshold = fields[0];
    }
}

TEST_F(SamplePackTablesTest, EnemiesHaveTheirAnimationsAndBuffs) {
    bool taunting = false;
    bool buffed = false;
    std::set<int> kinds;
    for (const auto& [id, enemy] : EnemyTable::getInstance()->records()) {
        // Type 1 is one kind and every other value is folded into 2, so the check below asks for
        // both kinds and not for exact type numbers.
        kinds.insert(enemy->getEnemyType() == 1 ? 1 : 2);
        taunting = taunting || enemy->isTaunt();
        EXPECT_NE(AvatarAnimationTable::getInstance()->find(enemy->getAnimId()), nullptr) << "enemy " << id;
        const int buff = stringToInt(enemy->getDefaultBuff());
        // The buff is stored as text; a value that reads as 0 means there is none to look up.
        if (buff != 0) {
            buffed = true;
            EXPECT_NE(BuffConfigTable::getInstance()->find(buff), nullptr) << "enemy " << id;
        }
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2})) << "general-like and troop-like enemies";
    EXPECT_TRUE(taunting);
    EXPECT_TRUE(buffed);

    // One row of the effect type is enough.
    bool effectBuff = false;
    for (const auto& [id, buff] : BuffConfigTable::getInstance()->records()) {
        effectBuff = effectBuff || buff->getBuffType() == BuffConfigRecord::kEffectBuffType;
    }
    EXPECT_TRUE(effectBuff);
    for (const auto& [id, animation] : AvatarAnimationTable::getInstance()->records()) {
        EXPECT_FALSE(animation->getAvatarName().empty()) << "animation " << id;
    }
}

TEST_F(SamplePackTablesTest, TheConversationOpensAWaveOfAStageAndItsLinesExist) {
    bool found = false;
    for (const auto& [id, stage] : BattleStageTable::getInstance()->records()) {
        for (int wave = 1; wave <= stage->getWaveCount(); ++wave) {
            // A conversation's key is the stage id plus ten times the wave: stage 10103, wave 3
            // gives 10133.
            const BattleDialogueRecord* conversation =
                BattleDialogueTable::getInstance()->findBattleDialogue(id + 10 * wave);
            if (!conversation) {
                continue;
            }
            found = true;
            // Different pairs can give the same key: 10103 with wave 1 and 10093 with wave 2 both
            // make 10113. The record's own battle id shows whether it belongs to this stage.
            EXPECT_EQ(conversation->getBattleId(), id);
            for (int line : splitToInts(conversation->getDialogueIds(), ",")) {
                EXPECT_NE(BattleDialogueTable::getInstance()->findDialogue(line), nullptr) << "line " << line;
            }
        }
    }
    // Most waves may have no conversation, but at least one in the pack must.
    EXPECT_TRUE(found);
}

TEST_F(SamplePackTablesTest, RewardsAreItemsAndEveryUnitHasItsSkeleton) {
    const ItemTable* items = ItemTable::getInstance();
    for (const auto& [id, stage] : BattleStageTable::getInstance()->records()) {
        for (const auto& rewards : {stage->getLoot1(), stage->getLoot2(), stage->getLoot3(),
                                    stage->getLoot4(), stage->getFinishLoot()}) {
            for (const ItemCount& reward : rewards) {
                EXPECT_NE(items->find(reward.itemId), nullptr) << "stage " << id << " item " << reward.itemId;
            }
        }
    }
    for (const std::string& entry :
         splitString(EventBattlefieldTable::getInstance()->find(1)->getCreditLoot(), "#")) {
        // The second field of a merit reward is the item: "100,5,20" looks up item 5.
        EXPECT_NE(items->find(splitToInts(entry, ",")[1]), nullptr) << "merit reward " << entry;
    }

    const AvatarAnimationTable* skeletons = AvatarAnimationTable::getInstance();
    ASSERT_FALSE(GeneralTable::getInstance()->records().empty());
    for (const auto& [id, general] : GeneralTable::getInstance()->records()) {
        // Generals and troops name their skeleton by the animation type, which is a key of the
        // same table the enemies' animation ids refer to.
        EXPECT_NE(skeletons->find(general->getAnimType()), nullptr) << "general " << id;
    }
    ASSERT_FALSE(TroopTable::getInstance()->records().empty());
    for (const auto& [id, troop] : TroopTable::getInstance()->records()) {
        EXPECT_NE(skeletons->find(troop->getAnimType()), nullptr) << "troop " << id;
    }
    const BattleDialogueRecord* conversation =
        BattleDialogueTable::getInstance()->findBattleDialogue(10103 + 10 * 3);
    ASSERT_NE(conversation, nullptr);
    for (int general : conversation->getBossEnemyIds()) {
        // These ids are looked up among the generals, not in the enemy table.
        EXPECT_NE(GeneralTable::getInstance()->find(general), nullptr) << "general " << general;
    }
}

}  // namespace
