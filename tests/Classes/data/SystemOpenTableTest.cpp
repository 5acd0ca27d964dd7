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

TEST_F(SystemOpenTableTest, ReadsTheOpenLevelOfEachFeature) {
    writeRows("system_open.xml",
              "<f array_id=\"2\" open_lv=\"10\"/><f array_id=\"1\" open_lv=\"5\"/>"
              "<f array_id=\"2\" open_lv=\"12\"/><f array_id=\"4\"/><f open_lv=\"7\"/>");
    const SystemOpenTable* table = SystemOpenTable::getInstance();
    ASSERT_NE(table->find(2), nullptr);
    EXPECT_EQ(table->find(2)->getOpenLevel(), 12) << "a later row replaces the earlier one";
    EXPECT_EQ(table->find(1)->getArrayId(), 1);
    EXPECT_EQ(table->find(4)->getOpenLevel(), 0) << "a missing level reads 0";
    EXPECT_EQ(table->find(0)->getOpenLevel(), 7) << "so does a missing id";
    EXPECT_EQ(table->find(3), nullptr);
    EXPECT_EQ(table->find(3), nullptr) << "a lookup adds nothing";
    std::vector<int> ids{-1};
    table->getAllIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{-1, 0, 1, 2, 4}));
}

TEST_F(SystemOpenTableTest, TheSamplePackGatesTheThreeFeatures) {
    useSamplePack();
    std::vector<int> ids;
    SystemOpenTable::getInstance()->getAllIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(SystemOpenTable::getInstance()->find(1)->getOpenLevel(), 10);
}

}  // namespace
