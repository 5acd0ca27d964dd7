/*
 * Checks how the staging rows of skills are read from XML, using a small table written into a
 * temporary folder instead of the pack's own. The text must be written before the table is asked
 * for a row, since that is the file it is to read. One test covers a full row, a sparse row and an
 * id without a row.
 */
#include "Classes/battle/SkillAnimTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/GxFileUtils.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

using Effects = std::vector<SkillAnimRecord::TimedEffect>;

class SkillAnimTableTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Only the temporary folder is searched, so the pack's skill_anim.xml cannot be found in
        // place of the test's.
        GxFileUtils::sharedFileUtils()->setSearchPaths({m_temp.path() + "tables/"});
    }
};

// Every attribute of a row; the first row of an id wins; a row without id is skipped; a skill without row
// stages with place 2 and nothing else.
TEST_F(SkillAnimTableTest, RowsByIdWithTheirEffectListsAndTheDefault) {
    m_temp.write("tables/skill_anim.xml",
                 "<t><s id=\"7\" attackAction=\"10002\" moveAction=\"3\" position=\"4\" "
                 "areaEffect=\"1001,0.3;0,1;1002,0.5\" injuredEffect=\"2001;;2002,0.25;\" "
                 "attackToAreaDelay=\"0.1\" areaToInjuredDelay=\"0.2\" afterAttackDelay=\"0.4\" "
                 "isHideSprite=\"1\" skillName=\"火攻\"/>"
                 "<s id=\"7\" skillName=\"second\"/><s skillName=\"no id\"/>"
                 "<s id=\"8\" areaEffect=\"0\" injuredEffect=\"\" isHideSprite=\"true\"/></t>");
    const SkillAnimRecord& row = SkillAnimTable::getInstance()->find(7);
    EXPECT_EQ(row.attackAction, 10002);
    EXPECT_EQ(row.moveAction, 3);
    EXPECT_EQ(row.position, 4);
    // From "1001,0.3;0,1;1002,0.5" the middle entry is dropped because its effect id is 0. In
    // "2001;;2002,0.25;" the empty pieces are skipped, and 2001 without a delay gets 0.
    EXPECT_EQ(row.areaEffect, (Effects{{1001, 0.3f}, {1002, 0.5f}}));
    EXPECT_EQ(row.injuredEffect, (Effects{{2001, 0.0f}, {2002, 0.25f}})) << "no delay: at once";
    EXPECT_FLOAT_EQ(row.attackToAreaDelay, 0.1f);
    EXPECT_FLOAT_EQ(row.areaToInjuredDelay, 0.2f);
    EXPECT_FLOAT_EQ(row.afterAttackDelay, 0.4f);
    EXPECT_TRUE(row.isHideSprite);
    EXPECT_EQ(row.skillName, "火攻");

    const SkillAnimRecord& plain = SkillAnimTable::getInstance()->find(8);
    EXPECT_TRUE(plain.areaEffect.empty());
    EXPECT_TRUE(plain.injuredEffect.empty());
    EXPECT_FALSE(plain.isHideSprite) << "only \"1\" hides";
    EXPECT_EQ(plain.position, 2);

    // No row has id 9, yet find() still returns a usable record, so callers need no null check.
    const SkillAnimRecord& none = SkillAnimTable::getInstance()->find(9);
    EXPECT_EQ(none.position, 2);
    EXPECT_EQ(none.attackAction, 0);
    EXPECT_TRUE(none.areaEffect.empty());
    EXPECT_EQ(none.skillName, "");
}

}  // namespace
}  // namespace gx::test
