/*
 * Checks how the analytics records are kept in the user defaults as one JSON text while the game
 * is in the background. save writes the list out, and load reads the text back, replaces the list
 * if the text is well formed and empties the stored text either way. The manager lives on between
 * tests, so SetUp first brings it to an empty list.
 */
#include "Classes/data/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/AnalyticsAgent.h"
#include "tests/support/GxFileSandbox.h"

namespace {

using Records = std::vector<AnalyticsManager::Record>;

class AnalyticsManagerTest : public gx::test::GxFileSandbox {
protected:
    void SetUp() override {
        GxFileSandbox::SetUp();
        // The manager lives for the process: start each case from an empty list.
        store("7");
        // The stored 7 is valid JSON without a single member, so loading it replaces whatever list
        // an earlier test left behind with an empty one.
        manager()->load();
        ASSERT_TRUE(manager()->getRecords().empty());
    }

    static AnalyticsManager* manager() { return AnalyticsManager::getInstance(); }
    static void store(const std::string& text) {
        gx::GxUserDefault::sharedUserDefault()->setStringForKey(AnalyticsManager::kStoreKey, text);
    }
    // What a fresh store reads from disk.
    static std::string stored() {
        // Purging drops the copy in memory, so the next read comes from disk. The default "absent"
        // keeps a key that was never written apart from one that was emptied.
        gx::GxUserDefault::purgeSharedUserDefault();
        return gx::GxUserDefault::sharedUserDefault()->getStringForKey(AnalyticsManager::kStoreKey, "absent");
    }
    static Records loaded(const std::string& text) {
        store(text);
        manager()->load();
        return manager()->getRecords();
    }
};

TEST_F(AnalyticsManagerTest, RecordsSurviveARoundTripThroughTheBackgroundWithTheirTextsEscaped) {
    // The id 5 occurs twice on purpose: records form a list in file order, not a map, so both have
    // to survive.
    const Records records{{5, "a\"b\\c\n"}, {-3, "战斗"}, {5, ""}};
    ASSERT_EQ(loaded(R"({"5":"a\"b\\c\n","-3":"战斗","5":""})"), records);
    EXPECT_EQ(stored(), "");

    manager()->save();
    EXPECT_EQ(stored(), R"({"5":"a\"b\\c\n","-3":"战斗","5":""})");
    EXPECT_EQ(manager()->getRecords(), records);
    // save leaves the list in memory, so this load shows that the records are replaced and not
    // added a second time.
    manager()->load();
    EXPECT_EQ(manager()->getRecords(), records);
    EXPECT_EQ(stored(), "");
}

TEST_F(AnalyticsManagerTest, AnEmptyListLeavesAStoredTextForTheNextLoad) {
    store(R"({"1":"x"})");
    // With no records there is nothing to write, and overwriting would lose the text that still
    // waits to be loaded.
    manager()->save();
    EXPECT_EQ(stored(), R"({"1":"x"})");
    manager()->load();
    EXPECT_EQ(manager()->getRecords(), (Records{{1, "x"}}));
}

TEST_F(AnalyticsManagerTest, IdsAreTheLeadingNumbersOfTheMemberNames) {
    EXPECT_EQ(loaded(R"({"5":"a","5":"b"})"), (Records{{5, "a"}, {5, "b"}}));
    // A name without a leading number gives id 0, while blanks and a plus sign before the digits
    // are accepted.
    EXPECT_EQ(loaded(R"({"x7":"a"," 12px":"b","+4":"c"})"), (Records{{0, "a"}, {12, "b"}, {4, "c"}}));
    // Numbers, literals and array brackets change no state; strings in an array count like any other.
    EXPECT_EQ(loaded(R"({"1":["a"],"2":"b"})"), (Records{{1, "a"}, {2, "b"}}));
    EXPECT_EQ(loaded("7"), Records{});
    EXPECT_EQ(loaded("[1,true,null]"), Records{});
    // Read without recursion: nesting this deep would overflow a recursive reader's stack.
    EXPECT_EQ(loaded(std::string(200000, '[') + std::string(200000, ']')), Records{});
}

// A text that fails keeps the list as it was, and is emptied all the same.
TEST_F(AnalyticsManagerTest, ATextThatFailsLeavesTheListAndIsDiscarded) {
    const Records before{{9, "kept"}};
    // The texts fail at different points, some after a complete member. In {"5":"a"} x the record
    // 5 has already been read when the stray x is met, so the list may be replaced only once the
    // whole text has passed. The text with the zero byte needs its length of 11, or the string
    // would end at that byte.
    for (const std::string& text : {
             std::string(R"({"5":1})"),
             std::string(R"({"5":{"6":"a"}})"),
             std::string(R"("5")"),
             std::string(R"({"5":"a"} x)"),
             std::string(R"({"5":"a")"),
             std::string("{\"5\":\"a\0b\"}", 11),
             std::string(200000, '[') + "{",
         }) {
        // Each case starts again from the known list, so a record left by the previous text cannot
        // pass for the kept one.
        ASSERT_EQ(loaded(R"({"9":"kept"})"), before);
        store(text);
        manager()->load();
        EXPECT_EQ(manager()->getRecords(), before) << text.substr(0, 20);
        EXPECT_EQ(stored(), "") << text.substr(0, 20);
    }
}

TEST_F(AnalyticsManagerTest, AnEmptyKeyLoadsNothing) {
    ASSERT_EQ(loaded(R"({"9":"kept"})"), (Records{{9, "kept"}}));
    manager()->load();
    EXPECT_EQ(manager()->getRecords(), (Records{{9, "kept"}}));
}

TEST(AnalyticsAgentTest, ReportsOnlyForChannelOneSoNotForThisBuildsChannel) {
    EXPECT_FALSE(AnalyticsAgent::getInstance()->isEnabled());
}

}  // namespace
