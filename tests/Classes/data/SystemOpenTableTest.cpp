/*
 * Small system_open.xml files are written and read back through the shared SystemOpenTable. One
 * test covers the listing of ids and rows that repeat an id, the other the level check. Each test
 * writes its file before it first asks for the table, and TearDown drops the instance so that the
 * next test reads its own rows.
 */
#include "Classes/data/SystemOpenTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

class SystemOpenTableTest : public ConfigFilesTest {
protected:
    void TearDown() override {
        SystemOpenTable::destroyInstance();
        ConfigFilesTest::TearDown();
    }
};

TEST_F(SystemOpenTableTest, AllIdsAscendAndALaterRowReplacesAnEarlierOne) {
    writeRows(
        "system_open.xml",
        "<f array_id=\"3\" open_lv=\"15\"/><f array_id=\"1\" open_lv=\"8\"/><f array_id=\"2\" open_lv=\"4\"/>"
        "<f array_id=\"2\" open_lv=\"10\"/>");
    // The 0 is there to survive the call, and id 2 must appear once although two rows carry it.
    std::vector<int> ids{0};
    SystemOpenTable::getInstance()->getAllIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3})) << "appended";
    const SystemOpenRecord* trial = SystemOpenTable::getInstance()->find(SystemOpenTable::kGeneralsTrial);
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(trial->getArrayId(), 2);
    EXPECT_EQ(trial->getOpenLevel(), 10);
}

TEST_F(SystemOpenTableTest, AFeatureOpensAtItsLevelAndOneWithoutARowNever) {
    // Feature 3 has a row without open_lv and feature 1 has no row at all; the two must not be
    // treated alike.
    writeRows("system_open.xml", "<f array_id=\"2\" open_lv=\"10\"/><f array_id=\"3\"/>");
    struct Case {
        int feature;
        int level;
        bool open;
    };
    const Case cases[] = {
        {2, 9, false}, {2, 10, true},  {2, 11, true},           // the feature's own level opens it
        {3, 0, true},  {3, 1, true},                            // a row without a level: open from the start
        {1, 1, false}, {1, 99, false}, {1, 2000000000, false},  // no row: closed at every level
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemOpenTable::getInstance()->isOpen(c.feature, c.level), c.open)
            << "feature " << c.feature << " at level " << c.level;
    }
    EXPECT_EQ(SystemOpenTable::getInstance()->find(1), nullptr) << "asking adds no row";
}

}  // namespace
