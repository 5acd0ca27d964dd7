/*
 * Checks how a general's table row is parsed and how attack, defence, hit points and power are
 * worked out from it. The tests write a small table, look the record up and, for the computed
 * values, put level, grade, rarity and an equipment bonus into the state store. The record reads
 * that store at each call, so one pointer gives new values after a change of state. Fields differ
 * in how they treat empty pieces between separators: some drop them, others keep them as 0 or as
 * an empty line, and the cases pin down which.
 */
#include "Classes/data/CGeneral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "tests/Classes/data/CardTablesTest.h"

// Found by argument-dependent lookup, so beside the record in the global namespace.
bool operator==(const GeneralIntroLine& a, const GeneralIntroLine& b) {
    return a.text == b.text && a.highlighted == b.highlighted;
}

namespace {

using Ints = std::vector<int>;
using Effects = std::map<int, CGeneral::CardEffect>;

// generalWith spells the same id out in the row it writes, so the two must change together.
constexpr int kId = 110001;

class CGeneralTest : public CardTablesTest {
protected:
    // The general kId of a table holding only it, with these attributes besides its id.
    const CGeneral* generalWith(const std::string& attributes) {
        // The table is destroyed first so that getInstance reads the new file. Records fetched
        // earlier belong to the old table and must not be used after this call. The attributes go
        // into the XML as they are, so special characters have to be escaped by the caller.
        GeneralTable::destroyInstance();
        writeTable("t_general.xml", "<general general_id=\"110001\" " + attributes + "/>");
        return GeneralTable::getInstance()->find(kId);
    }

    // Owns kId at this level, grade and rarity with this attack bonus.
    static void own(int level, int grade, int rarity, int equipAtk) {
        // Equipment adds to attack alone; the defence and hit point bonuses stay 0, which keeps
        // those sums simple in the worked examples.
        GeneralStateStore* states = store();
        states->setLevel(kId, level);
        states->setGrade(kId, grade);
        states->setRarity(kId, rarity);
        ASSERT_TRUE(states->putOnEquip(kId, 0, equipAtk, 0, 0));
    }
};

TEST_F(CGeneralTest, ReadsEveryAttribute) {
    const CGeneral* general = generalWith(
        "general_name=\"关羽 &amp; 赤兔\" hp=\"900\" atk=\"120\" def=\"80\" type1=\"2\" type2=\"13\" "
        "type3=\"32\" "
        "Skill=\"5001,3\" cardEffectCondition=\"2#1#3,4\" startlevel=\"1\" animtype=\"7\" skillanim=\"44\" "
        "Rarity=\"4\" fragsNeedToSummon=\"30\" text=\"武圣#x|斩将#1|过关\" TroopList=\"120001,120003\" "
        "Equip=\"200001,200002#200003\" frag=\"310001\" skill_list=\"1,1001,300\"");
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->getId(), kId);
    EXPECT_EQ(general->getName(), "关羽 & 赤兔");
    EXPECT_EQ(general->getBaseHp(), 900);
    EXPECT_EQ(general->getType1(), 2);
    EXPECT_EQ(general->getType2(), 13);
    EXPECT_EQ(general->getType3(), 32);
    EXPECT_EQ(general->getType3Ref(), 32);
    EXPECT_EQ(general->getSkill(), "5001,3");
    EXPECT_EQ(general->getFirstSkillId(), 5001);
    // The first field of a condition, 2, is the key, the second, 1, its leading number, and the
    // third its list of codes.
    EXPECT_EQ(general->getCardEffectConditions(), (Effects{{2, {1, {3, 4}}}}));
    EXPECT_EQ(general->getStartLevel(), 1);
    EXPECT_EQ(general->getAnimType(), 7);
    EXPECT_EQ(general->getSkillAnim(), 44);
    EXPECT_EQ(general->getRarity(), 4);
    EXPECT_EQ(general->getFragsNeedToSummon(), 30);
    EXPECT_EQ(general->getFragId(), 310001);
    // The first part of the text is the title, cut at its '#', so the "#x" is lost. Each later
    // part is a line, highlighted by the number behind its own '#'.
    EXPECT_EQ(general->getIntroTitle(), "武圣");
    EXPECT_EQ(general->getIntroLines(), (std::vector<GeneralIntroLine>{{"斩将", true}, {"过关", false}}));
    EXPECT_EQ(general->getTroopList(), (Ints{120001, 120003}));
    // In Equip '#' parts the grades, starting from grade 0, and ',' parts the ids within one
    // grade.
    EXPECT_EQ(general->getEquipListForGrade(0), (Ints{200001, 200002}));
    EXPECT_EQ(general->getEquipListForGrade(1), (Ints{200003}));
    EXPECT_EQ(general->getSkillEntries(), (std::vector<std::string>{"1,1001,300"}));
    // The entry 1,1001,300 means grade row 1, the attack column and 300 hundredths of a percent,
    // which is 3 percent.
    EXPECT_EQ(general->getGradeBonuses()[1][CGeneral::kBonusAtk], 300.0f);
    EXPECT_TRUE(general->isGeneral());
    EXPECT_EQ(general->getImageSuffix(), "_Icon_Assign.png");
}

TEST_F(CGeneralTest, AMissingOrNonNumericAttributeReadsEmpty) {
    const CGeneral* general = generalWith("atk=\"x12\" Rarity=\"3stars\"");
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->getName(), "");
    // A number is read from its leading digits, so "3stars" gives 3.
    EXPECT_EQ(general->getRarity(), 3);
    EXPECT_EQ(general->getAtkAt(1, 0), 0);
    EXPECT_EQ(general->getFirstSkillId(), 0);
    EXPECT_TRUE(general->getCardEffectConditions().empty());
    EXPECT_EQ(general->getIntroTitle(), "");
    EXPECT_TRUE(general->getIntroLines().empty());
    // An empty list still reads one number, 0, where the field is split with empty pieces kept.
    EXPECT_EQ(general->getTroopList(), Ints{0});
    EXPECT_EQ(general->getEquipListForGrade(0), Ints{0});
    // Grade 1 has no group at all and so no list, unlike grade 0, whose empty group still yields a
    // 0.
    EXPECT_TRUE(general->getEquipListForGrade(1).empty());
    for (const CGeneral::GradeBonusRow& row : general->getGradeBonuses()) {
        for (const float cell : row) {
            EXPECT_EQ(cell, 0.0f);
        }
    }
}

TEST_F(CGeneralTest, CardEffectConditionsIgnoreStraySeparators) {
    const Effects expected{{1, {1, {3, 4}}}, {5, {2, {11}}}};
    struct Case {
        const char* text;
        Effects effects;
    };
    // Empty pieces are dropped at each level before the fields are counted: "#1##1#,3,,4,#" comes
    // down to 1, 1 and the codes 3 and 4. After that 7#2 has two fields and 8#1#2#3 has four, so
    // neither is kept.
    for (const Case& c : {
             Case{"1#1#3,4|5#2#11", expected},
             Case{"|1#1#3,4|5#2#11|", expected},
             Case{"||1#1#3,4||5#2#11||", expected},
             Case{"#1##1#,3,,4,#|5#2#11", expected},
             // A part without exactly three fields is left out.
             Case{"1#1#3,4|7#2|8#1#2#3|5#2#11", expected},
             // A repeated level keeps its first entry.
             Case{"1#1#3,4|1#2#9|5#2#11", expected},
             Case{"|||", {}},
             Case{"", {}},
         }) {
        const CGeneral* general = generalWith(std::string("cardEffectCondition=\"") + c.text + "\"");
        ASSERT_NE(general, nullptr);
        EXPECT_EQ(general->getCardEffectConditions(), c.effects) << c.text;
    }
}

TEST_F(CGeneralTest, TheIntroductionKeepsEveryLine) {
    using Lines = std::vector<GeneralIntroLine>;
    struct Case {
        const char* text;
        const char* title;
        Lines lines;
    };
    // Empty pieces are kept here, so a trailing or doubled '|' makes an empty line, and a leading
    // one an empty title. The field right after the first '#' decides the highlight: 1 and 2 turn
    // it on, 0 and "x" do not, and "a##1" stays plain because that field is empty.
    for (const Case& c : {
             Case{"title#x|a#1|b#0|c", "title", Lines{{"a", true}, {"b", false}, {"c", false}}},
             Case{"|a#2", "", Lines{{"a", true}}},
             Case{"t|a#1|", "t", Lines{{"a", true}, {"", false}}},
             Case{"t||a#1", "t", Lines{{"", false}, {"a", true}}},
             Case{"#t|a##1|b#x", "", Lines{{"a", false}, {"b", false}}},
             Case{"t", "t", Lines{}},
         }) {
        const CGeneral* general = generalWith(std::string("text=\"") + c.text + "\"");
        ASSERT_NE(general, nullptr);
        EXPECT_EQ(general->getIntroTitle(), c.title) << c.text;
        EXPECT_EQ(general->getIntroLines(), c.lines) << c.text;
    }
}

TEST_F(CGeneralTest, TroopListSkillAndEquipmentKeepEmptyPieces) {
    const CGeneral* general =
        generalWith("TroopList=\",120001,,120002,\" Skill=\",5001\" Equip=\"#1,,2#3#\"");
    ASSERT_NE(general, nullptr);
    // The text has four commas and so five pieces, each empty one reading as 0.
    EXPECT_EQ(general->getTroopList(), (Ints{0, 120001, 0, 120002, 0}));
    // The empty piece before the comma is the first one, so the id is 0 and not 5001.
    EXPECT_EQ(general->getFirstSkillId(), 0);
    // "#1,,2#3#" has four groups, the first and the last empty; each of those reads as a single 0,
    // and grade 4 is past the end.
    EXPECT_EQ(general->getEquipListForGrade(0), Ints{0});
    EXPECT_EQ(general->getEquipListForGrade(1), (Ints{1, 0, 2}));
    EXPECT_EQ(general->getEquipListForGrade(2), Ints{3});
    EXPECT_EQ(general->getEquipListForGrade(3), Ints{0});
    EXPECT_TRUE(general->getEquipListForGrade(4).empty());

    general = generalWith("Skill=\"5001,,3,\" TroopList=\"120001\"");
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->getFirstSkillId(), 5001);
    EXPECT_EQ(general->getSkill(), "5001,,3,");
    EXPECT_EQ(general->getTroopList(), Ints{120001});

    general = generalWith("Equip=\"0#1#2#3#4#5#6#7#8#9#10\"");
    ASSERT_NE(general, nullptr);
    // Each group holds its own grade number, so a list shifted by one grade would show at once.
    for (int grade = 0; grade < 10; ++grade) {
        EXPECT_EQ(general->getEquipListForGrade(grade), Ints{grade});
    }
    // The eleventh group is left out, and grades the server may send outside 0 to 9 have no list.
    for (const int grade : {10, 42, -1, INT_MIN}) {
        EXPECT_TRUE(general->getEquipListForGrade(grade).empty()) << grade;
    }
}

TEST_F(CGeneralTest, SkillListCodesSetTheirColumns) {
    const CGeneral* general = generalWith(
        "skill_list=\"|0,1001,1|1,1002,2||2,1003,3|3,1004,4|4,1011,5|5,1012,6|6,1013,7|9,1014,8|"
        // Ignored: too few numbers, grades outside 0 to 9, codes without a column.
        "7,1001|-1,1001,9|10,1001,9|7,1005,9|7,1010,9|7,1015,9|"
        // A later entry for a cell replaces the earlier one.
        "0,1001,11|\"");
    ASSERT_NE(general, nullptr);
    // The raw entries keep everything, ignored ones included: eight that set a cell, six ignored,
    // one replacement and three empty pieces make 18.
    EXPECT_EQ(general->getSkillEntries().size(), 18u);
    EXPECT_EQ(general->getSkillEntries().front(), "");
    EXPECT_EQ(general->getSkillEntries()[1], "0,1001,1");
    // Starting from zeros makes the loop below check the untouched cells too, so an ignored entry
    // that reached the table would fail.
    float expected[CGeneral::kGrades][CGeneral::kBonusColumns] = {};
    expected[0][CGeneral::kBonusAtk] = 11;
    expected[1][CGeneral::kBonusDef] = 2;
    expected[2][CGeneral::kBonusHp] = 3;
    expected[3][CGeneral::kBonusAll] = 4;
    expected[4][CGeneral::kBonusTroopAtk] = 5;
    expected[5][CGeneral::kBonusTroopDef] = 6;
    expected[6][CGeneral::kBonusTroopHp] = 7;
    expected[9][CGeneral::kBonusTroopAll] = 8;
    for (int grade = 0; grade < CGeneral::kGrades; ++grade) {
        for (int column = 0; column < CGeneral::kBonusColumns; ++column) {
            EXPECT_EQ(general->getGradeBonuses()[grade][column], expected[grade][column])
                << "grade " << grade << ", column " << column;
        }
    }
}

TEST_F(CGeneralTest, CurrentValuesFollowTheWorkedExample) {
    // Rows 0 and 2 give attack 1000 and all three 500 hundredths of a percent: 15 percent in all.
    const CGeneral* general =
        generalWith("atk=\"100\" def=\"50\" hp=\"1000\" skill_list=\"0,1001,1000|2,1004,500\"");
    ASSERT_NE(general, nullptr);
    // Level 11 gives the factor 2.0 used below, and the last argument is the attack bonus of 40
    // from equipment, added before the percentage.
    own(11, 2, 3, 40);
    // base = floor(3 x 2.0 x 100) = 600, v = 640, 640 + floor(640 x 0.15) = 736.
    EXPECT_EQ(general->getAtk(), 736);
    // v = 300, 300 + floor(300 x 0.05).
    EXPECT_EQ(general->getDef(), 315);
    // v = 6000, 6000 + floor(6000 x 0.05).
    EXPECT_EQ(general->getHp(), 6300);
    // Power adds attack, defence and a quarter of the hit points: 6300 / 4 = 1575.
    EXPECT_EQ(general->getPower(), 736 + 315 + 1575);
    // The base hit points stay the table's.
    EXPECT_EQ(general->getBaseHp(), 1000);

    struct Case {
        int level;
        int grade;
        int atk;
    };
    // Each level away from 1 changes the factor by 0.1. Level 1 gives 3 x 1.0 x 100 + 40 = 340 and
    // level 0 gives 3 x 0.9 x 100 + 40 = 310, whose 15 percent, 46.5, is floored to 46. Grade -1
    // takes no row, grade 0 adds 10 percent, grade 1 finds an empty row, and from grade 2 on the
    // total stays 15 percent.
    for (const Case& c : {Case{11, -1, 640}, Case{11, 0, 640 + 64}, Case{11, 1, 640 + 64}, Case{11, 2, 736},
                          Case{11, 9, 736}, Case{11, 42, 736}, Case{1, 2, 340 + 51}, Case{0, 2, 310 + 46}}) {
        EXPECT_EQ(general->getAtkAt(c.level, c.grade), c.atk) << c.level << ", " << c.grade;
    }
}

TEST_F(CGeneralTest, GradeRowsAreSummedUpToTheGrade) {
    const CGeneral* general = generalWith(
        "atk=\"100\" skill_list=\"0,1001,100|1,1001,100|2,1001,100|3,1001,100|4,1001,100|5,1001,100|"
        "6,1001,100|7,1001,100|8,1001,100|9,1001,100\"");
    ASSERT_NE(general, nullptr);
    own(1, 0, 1, 0);
    // v = 100; each row adds one percent.
    for (int grade = -1; grade <= 12; ++grade) {
        // Grade g sums g + 1 rows, from none at -1 up to all ten at 9. Grades 10 to 12 add nothing
        // more, so the value stops at 110.
        EXPECT_EQ(general->getAtkAt(1, grade), 100 + std::min(grade + 1, 10)) << grade;
    }
}

TEST_F(CGeneralTest, NextAndPreviousRarity) {
    const CGeneral* general =
        generalWith("atk=\"100\" def=\"10\" hp=\"20\" skill_list=\"0,1001,1000|2,1004,500\"");
    ASSERT_NE(general, nullptr);
    own(11, 2, 3, 40);
    // 4 x 200 + 40 = 840, 840 + 126; 2 x 200 + 40 = 440, 440 + 66.
    EXPECT_EQ(general->getNextRarityAtk(), 966);
    EXPECT_EQ(general->getPrevRarityAtk(), 506);
    // Rarity 4 gives 4 x 2.0 x 10 = 80, and 5 percent on top makes 84; rarity 2 gives 40 and then
    // 42. Hit points follow the same steps from a base of 20.
    EXPECT_EQ(general->getNextRarityDef(), 84);
    EXPECT_EQ(general->getPrevRarityDef(), 42);
    EXPECT_EQ(general->getNextRarityHp(), 168);
    EXPECT_EQ(general->getPrevRarityHp(), 84);

    struct Case {
        int rarity;
        bool nextIsCurrent;
        bool prevIsCurrent;
    };
    // Rarity 6 has no next step and 1 no previous one, and the same holds for values beyond those
    // ends. There the getters return the current value; at 5 both neighbours exist and differ from
    // it.
    for (const Case& c : {Case{6, true, false}, Case{7, true, false}, Case{5, false, false},
                          Case{1, false, true}, Case{0, false, true}, Case{-3, false, true}}) {
        store()->setRarity(kId, c.rarity);
        EXPECT_EQ(general->getNextRarityAtk() == general->getAtk(), c.nextIsCurrent) << c.rarity;
        EXPECT_EQ(general->getPrevRarityAtk() == general->getAtk(), c.prevIsCurrent) << c.rarity;
        EXPECT_EQ(general->getNextRarityHp() == general->getHp(), c.nextIsCurrent) << c.rarity;
        EXPECT_EQ(general->getPrevRarityDef() == general->getDef(), c.prevIsCurrent) << c.rarity;
    }
}

TEST_F(CGeneralTest, AGeneralNotOwnedHasNoValues) {
    const CGeneral* general = generalWith("atk=\"100\" def=\"50\" hp=\"1000\" startlevel=\"2\"");
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->getAtk(), 0);
    EXPECT_EQ(general->getDef(), 0);
    EXPECT_EQ(general->getHp(), 0);
    EXPECT_EQ(general->getPower(), 0);
    // The missing general counts as rarity 0, which makes the current values 0, and one step up
    // gives 1 x 1.0 x 100. The start level of 2 plays no part, as it would give 110.
    EXPECT_EQ(general->getNextRarityAtk(), 100);
}

TEST_F(CGeneralTest, ValuesOutOfRangeSaturate) {
    const CGeneral* general = generalWith(
        "atk=\"2000000000\" def=\"-2000000000\" hp=\"2000000000\" "
        "skill_list=\"0,1004,2000000000\"");
    ASSERT_NE(general, nullptr);
    // Level and rarity are both pushed to the limit, so the products leave the range of int in the
    // direction of the attribute's sign. Converting such a floating-point value to int is
    // undefined in C++, so it has to be clamped first.
    store()->setLevel(kId, INT_MAX);
    store()->setGrade(kId, 9);
    store()->setRarity(kId, INT_MAX);
    EXPECT_EQ(general->getAtk(), INT_MAX);
    EXPECT_EQ(general->getDef(), INT_MIN);
    EXPECT_EQ(general->getHp(), INT_MAX);
    // A level far below 1 makes the factor negative, so attack and defence change ends. In the
    // last check the lowest grade takes no bonus row, and the product alone is already out of
    // range.
    store()->setLevel(kId, INT_MIN);
    EXPECT_EQ(general->getAtk(), INT_MIN);
    EXPECT_EQ(general->getDef(), INT_MAX);
    EXPECT_EQ(general->getAtkAt(INT_MIN, INT_MIN), INT_MIN);
}

TEST_F(CGeneralTest, MatchesCondition) {
    // Kingdom 1, cavalry, sub-type 31.
    const CGeneral* general = generalWith("type1=\"1\" type2=\"13\" type3=\"31\"");
    ASSERT_NE(general, nullptr);
    struct Case {
        const char* codes;
        bool matches;
    };
    // One fitting group is enough: "2,31" passes on the sub-type although kingdom 2 fails, but
    // "11,13" fails because 11 speaks for its group and 13 is not looked at. 99 belongs to no
    // group, so it neither blocks 13 nor passes alone. An empty text, an empty first piece and "x"
    // all read as code 0, which passes; in ",2" that 0 comes first, so the 2 no longer matters.
    for (const Case& c : {
             // The first code of a group decides: kingdom 2 is not the general's.
             Case{"2,0", false},
             Case{"0", true},
             Case{"31", true},
             Case{"", true},
             Case{",2", true},
             Case{"1", true},
             Case{"13", true},
             Case{"11,13", false},
             Case{"99,13", true},
             Case{"99", false},
             Case{"32", false},
             Case{"21", false},
             Case{"2,31", true},
             Case{"x", true},
         }) {
        EXPECT_EQ(general->matchesCondition(c.codes), c.matches) << '"' << c.codes << '"';
    }
}

TEST_F(CGeneralTest, TheTableKeepsTheLastRowOfAnId) {
    writeTable("t_general.xml",
               "<g general_id=\"110001\" general_name=\"first\"/>"
               "<g general_id=\"110002\" general_name=\"other\"/>"
               "<g general_id=\"110001\" general_name=\"second\"/>");
    GeneralTable* table = GeneralTable::getInstance();
    // The repeated id replaces its earlier row, so three rows leave two records.
    ASSERT_EQ(table->records().size(), 2u);
    EXPECT_EQ(table->find(110001)->getName(), "second");
    EXPECT_EQ(table->find(110003), nullptr);
    // Counting again shows that looking up an unknown id does not add an empty record.
    EXPECT_EQ(table->records().size(), 2u);
}

}  // namespace
