#include "Classes/battle/PokerSkillTable.h"

#include <gtest/gtest.h>

#include "engine/files/GxFileUtils.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

class PokerSkillTableTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths(
            {std::string(GX_FIXTURES_DIR) + "/battle/pokerSkill/"});
    }
};

// Rows by id, the first of an id counting; a row without id is left out; missing numbers read 0 and a
// missing animation "".
TEST_F(PokerSkillTableTest, RowsByIdTheFirstOfAnIdCounting) {
    const PokerSkillTable* table = PokerSkillTable::getInstance();
    const PokerSkillRecord* pair = table->find(1);
    ASSERT_NE(pair, nullptr);
    EXPECT_FLOAT_EQ(pair->multiply, 2.0f);
    EXPECT_FLOAT_EQ(pair->multiplyColor, 3.0f);
    EXPECT_EQ(pair->level, 1);
    EXPECT_EQ(table->getAnimation(1), "pair") << "not the second row of id 1";
    EXPECT_EQ(table->getLevel(4), 4);
    EXPECT_EQ(table->getLevel(5), -1) << "as the file says";
    EXPECT_FLOAT_EQ(table->find(6)->multiply, 0.0f);
    EXPECT_EQ(table->getAnimation(3), "");
    EXPECT_EQ(table->getLevel(0), -1) << "the row without id";
    EXPECT_EQ(table->find(99), nullptr);
    EXPECT_EQ(table->getLevel(99), -1);
    EXPECT_EQ(table->getAnimation(99), "");
}

TEST_F(PokerSkillTableTest, WithoutTheFileEveryTypeIsUnknown) {
    GxFileUtils::sharedFileUtils()->setSearchPaths({std::string(GX_FIXTURES_DIR) + "/battle/"});
    EXPECT_EQ(PokerSkillTable::getInstance()->getLevel(1), -1);
}

// The sample pack's table names every hand type the card manager forms, at levels 0 to 3.
TEST_F(PokerSkillTableTest, TheSamplePackHasHandTypesOneToTwenty) {
    GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/"});
    for (int type = 1; type <= 20; ++type) {
        const int level = PokerSkillTable::getInstance()->getLevel(type);
        EXPECT_GE(level, 0) << type;
        EXPECT_LE(level, 3) << type;
        EXPECT_FALSE(PokerSkillTable::getInstance()->getAnimation(type).empty()) << type;
    }
}

}  // namespace
}  // namespace gx::test
