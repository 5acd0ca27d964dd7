/*
 * Feeds enemy rows to the table through t_enemy.xml and checks how their attributes are parsed,
 * including odd, empty and absent cells. Most tests list cells with the expected results, let
 * writeCells turn them into rows with ids from 1, and read them back through enemy(). The table is
 * one shared instance filled from the file, so rows have to be written before the first lookup,
 * and TearDown destroys the instance before the next test.
 */
#include "Classes/data/EnemyTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

class EnemyTableTest : public ConfigFilesTest {
protected:
    void TearDown() override {
        EnemyTable::destroyInstance();
        ConfigFilesTest::TearDown();
    }

    // One enemy row per cell of the attribute, under the ids 1, 2, ...
    void writeCells(const char* attribute, const std::vector<std::string>& cells) const {
        std::string rows;
        for (size_t i = 0; i < cells.size(); ++i) {
            rows +=
                "<e enemy_id=\"" + std::to_string(i + 1) + "\" " + attribute + "=\"" + cells[i] + "\"/>\n";
        }
        // One more row leaves the attribute out, so the id after the last cell stands for the
        // absent case. With three cells that is id 4.
        rows += "<e enemy_id=\"" + std::to_string(cells.size() + 1) + "\"/>\n";
        writeRows("t_enemy.xml", rows);
    }

    // Returns a reference so that callers can chain getters. An unknown id is reported as a
    // failure and answered with an empty record, which lets the test go on without dereferencing
    // null. ASSERT_NE would not compile here, since it needs a function returning void.
    static const EnemyRecord& enemy(int id) {
        static const EnemyRecord none;
        const EnemyRecord* record = EnemyTable::getInstance()->find(id);
        EXPECT_NE(record, nullptr) << "enemy " << id;
        return record ? *record : none;
    }
};

TEST_F(EnemyTableTest, AnEnemyKeepsEveryAttribute) {
    writeRows("t_enemy.xml",
              R"(<e enemy_id="1000003" enemy_name="张角" enemy_maxhp="5000" enemy_cooldown="2" EnemyType="1"
                    TypeNation="7" TypeTroop="14" AnimID="3003" SkillAnimId1="2" SkillAnimId2="3"
                    enemy_damage_min="150" enemy_damage="180" enemy_atk_min="160" enemy_atk_max="200"
                    Skill1="太平要术" Skill2="雷公" EnemyPic="zhangjiao" action_rule="7,8"
                    enemy_skill1_cooldown="3" enemy_skill2_cooldown="5" taunt="1" default_buff="20002"
                    skill_Anim="3#4"/>)");
    const EnemyRecord& e = enemy(1000003);
    EXPECT_EQ(e.getId(), 1000003);
    EXPECT_EQ(e.getName(), "张角");
    EXPECT_EQ(e.getMaxHp(), 5000);
    EXPECT_EQ(e.getCooldown(), 2);
    EXPECT_EQ(e.getEnemyType(), 1);
    EXPECT_EQ(e.getNation(), 7);
    EXPECT_EQ(e.getTroopType(), 14);
    EXPECT_EQ(e.getAnimId(), 3003);
    EXPECT_EQ(e.getSkillAnimId1(), 2);
    EXPECT_EQ(e.getSkillAnimId2(), 3);
    EXPECT_EQ(e.getDamageMin(), 150);
    EXPECT_EQ(e.getDamage(), 180);
    EXPECT_EQ(e.getAtkMin(), 160);
    EXPECT_EQ(e.getAtkMax(), 200);
    EXPECT_EQ(e.getSkill1(), "太平要术");
    EXPECT_EQ(e.getSkill2(), "雷公");
    EXPECT_EQ(e.getEnemyPic(), "zhangjiao");
    EXPECT_EQ(e.getActionRules(), (std::vector<int>{7, 8}));
    EXPECT_EQ(e.getFirstActionRule(), 7);
    EXPECT_EQ(e.getSkill1Cooldown(), 3);
    EXPECT_EQ(e.getSkill2Cooldown(), 5);
    EXPECT_TRUE(e.isTaunt());
    EXPECT_EQ(e.getDefaultBuff(), "20002");
    // The first token of "3#4" belongs to action 2 and the second to action 3.
    EXPECT_EQ(e.getSkillAnimIndex(2), 3);
    EXPECT_EQ(e.getSkillAnimIndex(3), 4);
}

TEST_F(EnemyTableTest, SkillAnimationTokensStandForActionsTwoOnwards) {
    struct Case {
        const char* cell;
        std::map<int, int> animations;  // action -> animation number
    };
    // Empty tokens are dropped before actions are numbered, so "#3##4#" equals "3#4". A token that
    // is not a number keeps its place and reads as 0: in " 5 #x#-2" action 3 gets 0 and action 4
    // gets -2.
    const std::vector<Case> cases = {
        {"3#4", {{2, 3}, {3, 4}}},
        {"#3##4#", {{2, 3}, {3, 4}}},
        {"0", {{2, 0}}},
        {"#", {}},
        {"###", {}},
        {"", {}},
        {" 5 #x#-2", {{2, 5}, {3, 0}, {4, -2}}},
    };
    std::vector<std::string> cells;
    for (const Case& c : cases) {
        cells.push_back(c.cell);
    }
    writeCells("skill_Anim", cells);
    // Runs one past the last case to cover the row without the attribute, which expects no
    // entries.
    for (size_t i = 0; i <= cases.size(); ++i) {
        const EnemyRecord& e = enemy(static_cast<int>(i + 1));
        const std::map<int, int> expected = i < cases.size() ? cases[i].animations : std::map<int, int>{};
        // The range reaches below action 2 and beyond the longest list, where the answer has to be
        // the default 1. An explicit "0" stays 0 and is not taken for the default.
        for (int action = -1; action <= 6; ++action) {
            const auto entry = expected.find(action);
            EXPECT_EQ(e.getSkillAnimIndex(action), entry == expected.end() ? 1 : entry->second)
                << (i < cases.size() ? cases[i].cell : "absent") << " action " << action;
        }
    }
}

TEST_F(EnemyTableTest, ActionRules) {
    struct Case {
        const char* cell;
        std::vector<int> rules;
        int first;
    };
    // Just the exact text "0" means no rules. An empty cell and "00" give a list holding one 0,
    // and the trailing comma of "-3," adds a 0. The first rule of an empty list is 0 as well.
    const std::vector<Case> cases = {
        {"0", {}, 0}, {"7,8", {7, 8}, 7}, {"", {0}, 0}, {"00", {0}, 0}, {"-3,", {-3, 0}, -3},
    };
    std::vector<std::string> cells;
    for (const Case& c : cases) {
        cells.push_back(c.cell);
    }
    writeCells("action_rule", cells);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(enemy(static_cast<int>(i + 1)).getActionRules(), cases[i].rules) << cases[i].cell;
        EXPECT_EQ(enemy(static_cast<int>(i + 1)).getFirstActionRule(), cases[i].first) << cases[i].cell;
    }
    EXPECT_EQ(enemy(static_cast<int>(cases.size() + 1)).getActionRules(), std::vector<int>{0}) << "absent";
}

TEST_F(EnemyTableTest, Taunt) {
    // A nonzero number or lower-case "true" sets the flag, while "True" and "yes" do not. The
    // expected values have one entry more than the cells, for the row without the attribute.
    const std::vector<std::string> cells = {"1", "true", "2", "0", "false", "yes", "True", ""};
    const std::vector<bool> taunts = {true, true, true, false, false, false, false, false, false};
    writeCells("taunt", cells);
    for (size_t i = 0; i < taunts.size(); ++i) {
        EXPECT_EQ(enemy(static_cast<int>(i + 1)).isTaunt(), taunts[i])
            << (i < cells.size() ? cells[i] : "absent");
    }
}

TEST_F(EnemyTableTest, ARepeatedIdTakesTheLaterRowAndUnsafePicturesAreEmptied) {
    writeRows("t_enemy.xml", R"(<e enemy_id="5" enemy_name="earlier" taunt="1"/>
                                <e enemy_id="5" enemy_name="later" EnemyPic="..\x"/>)");
    EXPECT_EQ(enemy(5).getName(), "later");
    // The later row replaces the earlier one whole. It has no taunt of its own, so the earlier
    // taunt="1" does not survive.
    EXPECT_FALSE(enemy(5).isTaunt());
    // The raw string puts a real backslash into the file, and a picture name holding "..\" comes
    // back empty.
    EXPECT_EQ(enemy(5).getEnemyPic(), "");
    EXPECT_EQ(EnemyTable::getInstance()->records().size(), 1u);
}

}  // namespace
