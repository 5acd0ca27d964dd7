/*
 * Checks that BuffConfigTable keeps the attributes of a buff row, that a later row with the same
 * id replaces the earlier one and that an unreadable number becomes 0. The rows are written before
 * the first getInstance(), and TearDown() destroys the instance so that its rows do not reach
 * another test.
 */
#include "Classes/data/BuffConfigTable.h"

#include <gtest/gtest.h>

#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

class BuffConfigTableTest : public ConfigFilesTest {
protected:
    void TearDown() override {
        BuffConfigTable::destroyInstance();
        ConfigFilesTest::TearDown();
    }
};

TEST_F(BuffConfigTableTest, ABuffKeepsEveryAttributeAndARepeatedIdTakesTheLaterRow) {
    writeRows("buff_config.xml",
              R"(<b buff_id="20002" bufftype="30008" team="2" turn="1" turntype="4" buffTipsType="2"
                    buffvalue="12 sparks"/>
                 <b buff_id="20001" bufftype="30001" turn="9"/>
                 <b buff_id="20001" bufftype="30002" turn="x"/>)");
    const BuffConfigRecord* buff = BuffConfigTable::getInstance()->find(20002);
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(buff->getId(), 20002);
    // The row says 30008, so this also ties the constant to the number used in the file.
    EXPECT_EQ(buff->getBuffType(), BuffConfigRecord::kEffectBuffType);
    EXPECT_EQ(buff->getTeam(), 2);
    EXPECT_EQ(buff->getTurn(), 1);
    EXPECT_EQ(buff->getTurnType(), 4);
    EXPECT_EQ(buff->getBuffTipsType(), 2);
    // The value is kept as text, so the words after the number survive.
    EXPECT_EQ(buff->getBuffValue(), "12 sparks");

    const BuffConfigRecord* later = BuffConfigTable::getInstance()->find(20001);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->getBuffType(), 30002);
    // The 9 of the earlier row does not show through either.
    EXPECT_EQ(later->getTurn(), 0) << "no number: the field stays at 0";
    EXPECT_EQ(later->getBuffValue(), "");
}

}  // namespace
