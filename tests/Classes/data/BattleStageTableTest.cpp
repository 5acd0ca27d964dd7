/*
 * Feeds stage rows to BattleStageTable and checks the parsed records: plain fields, lists split at
 * commas, enemy waves split at '#', reward cells and background names. Table-driven tests build
 * their file with stageRows(), which numbers the cases from 1, and read each case back through
 * stage(). The final enemy is looked up in EnemyTable as well, so that test writes both files
 * before its first lookup, and TearDown() drops both singletons.
 */
#include "Classes/data/BattleStageTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Classes/data/EnemyTable.h"
#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

class BattleStageTableTest : public ConfigFilesTest {
protected:
    // Both tables keep their rows between tests. An EnemyTable left alive would go on answering
    // final enemy lookups with the enemies of an earlier test.
    void TearDown() override {
        BattleStageTable::destroyInstance();
        EnemyTable::destroyInstance();
        ConfigFilesTest::TearDown();
    }

    // One stage row per case, the case's attributes under the ids 1, 2, ...
    static std::string stageRows(const std::vector<std::string>& attributes) {
        std::string rows;
        for (size_t i = 0; i < attributes.size(); ++i) {
            // Case i gets the id i + 1, the number the loops pass to stage(). The attributes go in
            // unescaped, so they must be valid XML already and must not contain a battleID of
            // their own.
            rows += "<s battleID=\"" + std::to_string(i + 1) + "\" " + attributes[i] + "/>\n";
        }
        return rows;
    }

    // A missing stage is reported as a non-fatal failure and answered with an empty record, so the
    // caller's checks go on without a null dereference. ASSERT_NE is no option here, as it needs a
    // function returning void. The empty record is static because a reference to it leaves the
    // function.
    static const BattleStageRecord& stage(int id) {
        static const BattleStageRecord none;
        const BattleStageRecord* record = BattleStageTable::getInstance()->find(id);
        EXPECT_NE(record, nullptr) << "stage " << id;
        return record ? *record : none;
    }
};

TEST_F(BattleStageTableTest, AStageKeepsEveryAttribute) {
    writeRows("t_battleinfo.xml",
              R"(<s battleID="10101" battleName="黄巾之乱" BattleType="3" battle_power="2"
                    EnemyList="1000001,1000002#1000003" loot="5001,5002" lastBattle="10100"
                    nextBattle="10102,0" NeedEn="6" battleground="bg_village" bossEnemyId="1000003"
                    bossGeneralId="110001" Base_Credit="100" MinCardCount="10" intro="村外 &amp; 城下"
                    Loot1="5001,2" Loot2="5002,3" Loot3="5003,4" Loot4="5004,5" finish_Loot="5005,6"/>)");
    const BattleStageRecord& s = stage(10101);
    EXPECT_EQ(s.getId(), 10101);
    EXPECT_EQ(s.getName(), "黄巾之乱");
    EXPECT_EQ(s.getBattleType(), 3);
    EXPECT_EQ(s.getBattlePower(), 2);
    // Only '#' is split here: each wave stays one text with its commas, and the count below is the
    // number of these texts.
    EXPECT_EQ(s.getEnemyWaves(), (std::vector<std::string>{"1000001,1000002", "1000003"}));
    EXPECT_EQ(s.getWaveCount(), 2);
    EXPECT_EQ(s.getLoot(), (std::vector<int>{5001, 5002}));
    EXPECT_EQ(s.getLastBattle(), 10100);
    // A 0 in the list is kept as an entry, not dropped as a blank.
    EXPECT_EQ(s.getNextBattles(), (std::vector<int>{10102, 0}));
    EXPECT_EQ(s.getNeedEnergy(), 6);
    EXPECT_EQ(s.getBattleground(), "bg_village");
    EXPECT_EQ(s.getBossEnemyId(), 1000003);
    EXPECT_EQ(s.getBossGeneralId(), 110001);
    EXPECT_EQ(s.getBaseCredit(), 100);
    EXPECT_EQ(s.getMinCardCount(), 10);
    EXPECT_EQ(s.getIntro(), "村外 & 城下");
    EXPECT_EQ(s.getLoot1(), (std::vector<ItemCount>{{5001, 2, false}}));
    EXPECT_EQ(s.getLoot2(), (std::vector<ItemCount>{{5002, 3, false}}));
    EXPECT_EQ(s.getLoot3(), (std::vector<ItemCount>{{5003, 4, false}}));
    EXPECT_EQ(s.getLoot4(), (std::vector<ItemCount>{{5004, 5, false}}));
    EXPECT_EQ(s.getFinishLoot(), (std::vector<ItemCount>{{5005, 6, false}}));
}

TEST_F(BattleStageTableTest, AnEmptyRowGivesZerosAndEmptyLists) {
    writeRows("t_battleinfo.xml", "<s/>");
    // Without a battleID the row is filed under 0. Unlike the dialogue files, a row without
    // attributes counts as a row here.
    const BattleStageRecord& s = stage(0);
    EXPECT_EQ(s.getName(), "");
    EXPECT_EQ(s.getBattleType(), 0);
    EXPECT_EQ(s.getLastBattle(), 0);
    EXPECT_EQ(s.getNeedEnergy(), 0);
    EXPECT_EQ(s.getBattleground(), "");
    EXPECT_EQ(s.getEnemyWaves(), std::vector<std::string>{""}) << "one empty wave";
    // Splitting an empty text yields one empty piece, which reads as the number 0, so an absent
    // list has one entry rather than none.
    EXPECT_EQ(s.getNextBattles(), std::vector<int>{0});
    EXPECT_EQ(s.getLoot(), std::vector<int>{0});
    // Reward lists do come out empty: the single empty piece has fewer than two fields and is
    // dropped.
    EXPECT_TRUE(s.getLoot1().empty());
    EXPECT_TRUE(s.getFinishLoot().empty());
}

TEST_F(BattleStageTableTest, RewardCells) {
    struct Case {
        const char* cell;
        std::vector<ItemCount> rewards;
    };
    // Cells split at '#' into entries and at ',' into id and count; a third field is ignored.
    // "#5001,2##5002" gives "", "5001,2", "" and "5002", of which only the second has two fields.
    // A lone "," has two empty fields, so it stays as a reward with id 0 and count 0.
    const std::vector<Case> cases = {
        {"0", {}},
        {"5001,2#5002,10", {{5001, 2, false}, {5002, 10, false}}},
        {"5001,2,9", {{5001, 2, false}}},
        // Entries of fewer than two fields are not rewards.
        {"5001", {}},
        {"", {}},
        {"5001,2#", {{5001, 2, false}}},
        {"#5001,2##5002", {{5001, 2, false}}},
        {",", {{0, 0, false}}},
        // Never negative: a minus sign reads as 0; a number beyond int reads as its top.
        {"-5001,2", {{0, 2, false}}},
        {"5001,99999999999", {{5001, INT_MAX, false}}},
        {" 5001x,2 ", {{5001, 2, false}}},
    };
    std::vector<std::string> attributes;
    for (const Case& c : cases) {
        // The same cell goes into both attributes, so that both reward fields are held to the same
        // parsing rules.
        attributes.push_back(std::string("Loot1=\"") + c.cell + "\" finish_Loot=\"" + c.cell + "\"");
    }
    writeRows("t_battleinfo.xml", stageRows(attributes));
    for (size_t i = 0; i < cases.size(); ++i) {
        const BattleStageRecord& s = stage(static_cast<int>(i + 1));
        EXPECT_EQ(s.getLoot1(), cases[i].rewards) << cases[i].cell;
        EXPECT_EQ(s.getFinishLoot(), cases[i].rewards) << cases[i].cell;
    }
}

TEST_F(BattleStageTableTest, TheFinalEnemyIsTheSecondIdOfTheLastWave) {
    // 1000002 and 1000005 are absent on purpose: the cases below use 1000002 as an id that the
    // enemy table lacks.
    writeRows("t_enemy.xml",
              R"(<e enemy_id="1000001" enemy_name="first"/><e enemy_id="1000003" enemy_name="third"/>
                                <e enemy_id="1000004" enemy_name="fourth"/>)");
    struct Case {
        const char* enemyList;
        int waves;
        int finalEnemyId;
    };
    // In the first case the last wave is "1000003,1000004,1000005", whose second id is 1000004.
    // "1000003,1000004#" ends in an empty second wave, and the result is 0: the search does not
    // fall back to the wave before it.
    const std::vector<Case> cases = {
        {"1000001,1000002#1000003,1000004,1000005", 2, 1000004},
        {"1000004,1000003", 1, 1000003},
        // Safe forms: a last wave of fewer than two ids, or an id the enemy table lacks, has no final enemy.
        {"", 1, 0},
        {"1000003,1000004#1000003", 2, 0},
        {"1000003,1000004#", 2, 0},
        {"1000003,1000002", 1, 0},
        {"#1000003,x", 2, 0},
    };
    std::vector<std::string> attributes;
    for (const Case& c : cases) {
        attributes.push_back(std::string("EnemyList=\"") + c.enemyList + "\"");
    }
    writeRows("t_battleinfo.xml", stageRows(attributes));
    for (size_t i = 0; i < cases.size(); ++i) {
        const BattleStageRecord& s = stage(static_cast<int>(i + 1));
        EXPECT_EQ(s.getWaveCount(), cases[i].waves) << cases[i].enemyList;
        EXPECT_EQ(s.getFinalEnemyId(), cases[i].finalEnemyId) << cases[i].enemyList;
        const EnemyRecord* enemy = s.getFinalEnemy();
        // A null enemy is mapped to 0, so one expected number covers both getters and shows that
        // they agree.
        EXPECT_EQ(enemy ? enemy->getId() : 0, cases[i].finalEnemyId) << cases[i].enemyList;
    }
    EXPECT_EQ(stage(1).getFinalEnemy()->getName(), "fourth");
    EXPECT_EQ(EnemyTable::getInstance()->records().size(), 3u) << "looking up a missing enemy adds nothing";
    // A default record has an empty wave list, whereas a loaded row has at least one wave, if only
    // an empty one. Taking the last wave must therefore allow for there being none.
    EXPECT_EQ(BattleStageRecord().getFinalEnemy(), nullptr) << "a record with no waves at all";
}

TEST_F(BattleStageTableTest, ARepeatedIdTakesTheLaterRow) {
    writeRows("t_battleinfo.xml", R"(<s battleID="7" battleName="earlier" NeedEn="3"/>
                                     <s battleID="7" battleName="later"/>)");
    EXPECT_EQ(stage(7).getName(), "later");
    // The later row replaces the record as a whole: it has no NeedEn, so the 3 does not carry
    // over.
    EXPECT_EQ(stage(7).getNeedEnergy(), 0) << "nothing of the earlier row is left";
    EXPECT_EQ(BattleStageTable::getInstance()->records().size(), 1u);
}

TEST_F(BattleStageTableTest, ABackgroundThatIsNotAResourceNameIsEmptied) {
    // The first three names each break one rule: a step up with "..", a leading slash, a
    // backslash. The raw string keeps that backslash as a single character. A slash inside a name
    // is allowed, as the fourth shows.
    writeRows("t_battleinfo.xml", stageRows({R"(battleground="../../etc/passwd")", R"(battleground="/bg")",
                                             R"(battleground="bg\village")", R"(battleground="maps/bg_1")"}));
    EXPECT_EQ(stage(1).getBattleground(), "");
    EXPECT_EQ(stage(2).getBattleground(), "");
    EXPECT_EQ(stage(3).getBattleground(), "");
    EXPECT_EQ(stage(4).getBattleground(), "maps/bg_1");
}

}  // namespace
