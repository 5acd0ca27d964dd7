/*
 * Checks how BattleDialogueTable turns XML rows into two lookups: a conversation found by a number
 * built from stage and wave, and a line found by its dialogue id. Each test writes its rows first
 * and then asks through table(), because the shared instance keeps what it has read until
 * destroyInstance(). The tests also settle which row wins a shared key, where reading ends and how
 * one broken file affects the other.
 */
#include "Classes/data/BattleDialogueTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

class BattleDialogueTableTest : public ConfigFilesTest {
protected:
    // The singleton outlives the fixture object, so without this the next test would be answered
    // from the rows of the previous one.
    void TearDown() override {
        BattleDialogueTable::destroyInstance();
        ConfigFilesTest::TearDown();
    }

    static const BattleDialogueTable* table() { return BattleDialogueTable::getInstance(); }
};

TEST_F(BattleDialogueTableTest, ConversationsAreKeyedByStagePlusTenTimesTheWave) {
    writeRows("t_battledialogue.xml",
              R"(<c battleID="10101" waveID="2" dialogueID="1,2,3" bossEnemyId="110001,110002"/>
                 <c battleID="10110" waveID="1" dialogueID="first"/>
                 <c battleID="10100" waveID="2" dialogueID="second"/>
                 <c battleID="2147483647" waveID="1" dialogueID="beyond int"/>
                 <c battleID="-2147483648" waveID="-1" dialogueID="below int"/>)");
    // 10101 + 10 x 2 = 10121, so the wave shifts the tens digit of the stage id.
    const BattleDialogueRecord* conversation = table()->findBattleDialogue(10121);
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(conversation->getBattleId(), 10101);
    EXPECT_EQ(conversation->getWaveId(), 2);
    EXPECT_EQ(conversation->getDialogueIds(), "1,2,3");
    EXPECT_EQ(conversation->getBossEnemyIds(), (std::vector<int>{110001, 110002}));
    // The bare stage id is no key: with no wave added, nothing is filed under 10101.
    EXPECT_EQ(table()->findBattleDialogue(10101), nullptr);

    // 10110 + 10 x 1 and 10100 + 10 x 2 meet at 10120: the later row holds it.
    ASSERT_NE(table()->findBattleDialogue(10120), nullptr);
    EXPECT_EQ(table()->findBattleDialogue(10120)->getDialogueIds(), "second");
    EXPECT_EQ(table()->findBattleDialogue(10120)->getBossEnemyIds(), std::vector<int>{0})
        << "excludes nobody";

    // A key that does not fit an int belongs to no battle.
    EXPECT_EQ(table()->findBattleDialogue(-2147483639), nullptr);
    EXPECT_EQ(table()->findBattleDialogue(2147483647 - 10), nullptr);
}

TEST_F(BattleDialogueTableTest, LinesKeepTheirTextsAndALaterRowWins) {
    writeRows(
        "t_dialogue.xml",
        R"(<l dialogueID="1" speakerType="2" speakerPic="zhangjiao" content="苍天已死" speakerName="张角"/>
                 <l dialogueID="2" speakerType="1" content="earlier"/>
                 <l dialogueID="2" speakerType="1" content="later" speakerPic="../x"/>)");
    const DialogueRecord* line = table()->findDialogue(1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getId(), 1);
    EXPECT_EQ(line->getSpeakerType(), 2);
    EXPECT_EQ(line->getSpeakerPic(), "zhangjiao");
    EXPECT_EQ(line->getContent(), "苍天已死");
    EXPECT_EQ(line->getSpeakerName(), "张角");
    ASSERT_NE(table()->findDialogue(2), nullptr);
    EXPECT_EQ(table()->findDialogue(2)->getContent(), "later");
    // Only the rejected picture name is emptied; the rest of the row, such as its content, is
    // still used.
    EXPECT_EQ(table()->findDialogue(2)->getSpeakerPic(), "") << "not a resource name";
    EXPECT_EQ(table()->findDialogue(3), nullptr);
}

TEST_F(BattleDialogueTableTest, ReadingAFileStopsAtTheFirstRowWithoutAttributes) {
    // Rows 1 and 2 come before the bare row and are kept, while row 4 comes after it and is never
    // reached.
    writeRows("t_dialogue.xml", R"(<l dialogueID="1"/><l dialogueID="2"/><l/><l dialogueID="4"/>)");
    // An opening and closing pair without attributes ends reading just as a self-closed element
    // does. The row before it is filed under 100 + 10 = 110, and 210 is never reached.
    writeRows("t_battledialogue.xml",
              R"(<c battleID="100" waveID="1"/><l></l><c battleID="200" waveID="1"/>)");
    EXPECT_NE(table()->findDialogue(1), nullptr);
    EXPECT_NE(table()->findDialogue(2), nullptr);
    EXPECT_EQ(table()->findDialogue(4), nullptr);
    EXPECT_EQ(table()->findDialogue(0), nullptr) << "the bare row is no line either";
    EXPECT_NE(table()->findBattleDialogue(110), nullptr);
    EXPECT_EQ(table()->findBattleDialogue(210), nullptr);
}

TEST_F(BattleDialogueTableTest, AFileThatCannotBeReadLeavesOnlyItsOwnMapEmpty) {
    writeRows("t_dialogue.xml", R"(<l dialogueID="1"/>)");
    EXPECT_NE(table()->findDialogue(1), nullptr) << "no t_battledialogue.xml at all";

    // The instance has already read the first files, so it must go before the rewritten ones can
    // be seen.
    BattleDialogueTable::destroyInstance();
    // The root element is left unclosed, which makes the XML malformed. Its one row is complete,
    // yet nothing of it may be kept.
    write("t_dialogue.xml", "<t><l dialogueID=\"1\"/>");
    writeRows("t_battledialogue.xml", R"(<c battleID="100" waveID="1"/>)");
    EXPECT_EQ(table()->findDialogue(1), nullptr);
    EXPECT_NE(table()->findBattleDialogue(110), nullptr);
}

}  // namespace
