/*
 * Checks how the table of experience by account level is read from its XML file, including
 * repeated, partial and broken input. The table is a singleton that keeps what it has read, so it
 * is destroyed after each test and whenever a test changes the file.
 */
#include "Classes/data/AccountLevelTable.h"

#include <gtest/gtest.h>

#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

class AccountLevelTableTest : public ConfigFilesTest {
protected:
    void TearDown() override {
        AccountLevelTable::destroyInstance();
        ConfigFilesTest::TearDown();
    }

    static const AccountLevelTable* table() { return AccountLevelTable::getInstance(); }
};

TEST_F(AccountLevelTableTest, ExperienceByLevel) {
    write("t_accountLevel.xml",
          "<levels><l toLevel=\"2\" exp=\"150\"/><l toLevel=\"3\" exp=\"400\"/><l toLevel=\"4\"/>"
          "<l exp=\"9\"/><l toLevel=\"3\" exp=\"450\"/></levels>");
    struct Case {
        int level;
        int exp;
    };
    // Level 3 is given twice (the later row counts); a row without "toLevel" is level 0.
    for (const Case& c : {Case{2, 150}, Case{3, 450}, Case{4, 0}, Case{0, 9}}) {
        const AccountLevelRecord* record = table()->find(c.level);
        ASSERT_NE(record, nullptr) << c.level;
        EXPECT_EQ(record->getLevel(), c.level);
        EXPECT_EQ(record->getExp(), c.exp) << c.level;
    }
    EXPECT_EQ(table()->find(1), nullptr);
    EXPECT_EQ(table()->find(5), nullptr);
    // Five rows give four records, because the second row for level 3 takes the place of the
    // first.
    EXPECT_EQ(table()->records().size(), 4u);
}

TEST_F(AccountLevelTableTest, AMissingOrMalformedFileGivesNoLevels) {
    EXPECT_TRUE(table()->records().empty());
    // The table has already been read without a file, so it must be dropped before it can see the
    // one written next.
    AccountLevelTable::destroyInstance();
    // The row itself is complete, but the root element is not closed, so the whole file is
    // rejected.
    write("t_accountLevel.xml", "<levels><l toLevel=\"2\" exp=\"150\"/>");
    EXPECT_EQ(table()->find(2), nullptr);
}

}  // namespace
