/*
 * Checks how event rows from t_eventbattlefield.xml are parsed: plain attributes, weakness pairs,
 * and opening and closing moments. The case tests write one row per cell with ids from 1 and
 * compare what the getters put into their output arguments. Those arguments are filled with junk
 * beforehand, so a getter that leaves them untouched is caught. The table is a shared instance
 * read from the file, which is why rows are written before the first lookup and TearDown destroys
 * it.
 */
#include "Classes/data/EventBattlefieldTable.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

class EventBattlefieldTableTest : public ConfigFilesTest {
protected:
    void TearDown() override {
        EventBattlefieldTable::destroyInstance();
        ConfigFilesTest::TearDown();
    }

    // One event row per cell of the attribute, under the ids 1, 2, ...
    void writeCells(const char* attribute, const std::vector<std::string>& cells) const {
        std::string rows;
        for (size_t i = 0; i < cells.size(); ++i) {
            rows += "<e ID=\"" + std::to_string(i + 1) + "\" " + attribute + "=\"" + cells[i] + "\"/>\n";
        }
        writeRows("t_eventbattlefield.xml", rows);
    }

    // Fails the test for an unknown id but still returns a usable empty record, so getters chained
    // onto the result have something to work on.
    static const EventBattlefieldRecord& event(int id) {
        static const EventBattlefieldRecord none;
        const EventBattlefieldRecord* record = EventBattlefieldTable::getInstance()->find(id);
        EXPECT_NE(record, nullptr) << "event " << id;
        return record ? *record : none;
    }
};

using Moment = std::array<int, 5>;

// Gathers the five output arguments into one array that can be compared at once, and passes the
// getter's success flag out through read.
Moment openTime(const EventBattlefieldRecord& event, bool* read) {
    // Starts at -1, a value no case expects, so the zeros expected after a failed read prove that
    // the getter wrote them.
    Moment m{-1, -1, -1, -1, -1};
    *read = event.getOpenTime(m[0], m[1], m[2], m[3], m[4]);
    return m;
}

TEST_F(EventBattlefieldTableTest, AnEventKeepsEveryAttribute) {
    writeRows("t_eventbattlefield.xml",
              R"(<e ID="1" Name="追击黄巾" battleList="90001,90002" EnemyPic="1000003"
                    Time_Open="2014/10/1/10/5" Time_End="2014/10/8/22/30" CreditLoot="100,5001,1#300,5002,2"
                    number_Loot="10^5003,2$5002,2#100^5001,1" weaknesses="22,2#21,1" introduce="追击 &lt;张角&gt;"
                    title="追击黄巾" EventBossPic="zhangjiao"/>)");
    const EventBattlefieldRecord& e = event(1);
    EXPECT_EQ(e.getId(), 1);
    EXPECT_EQ(e.getName(), "追击黄巾");
    EXPECT_EQ(e.getBattleList(), (std::vector<int>{90001, 90002}));
    EXPECT_EQ(e.getEnemyPic(), 1000003);
    EXPECT_EQ(e.getCreditLoot(), "100,5001,1#300,5002,2");
    EXPECT_EQ(e.getNumberLoot(), "10^5003,2$5002,2#100^5001,1");
    EXPECT_EQ(e.getWeaknessesText(), "22,2#21,1");
    // The XML entities in the file arrive decoded as angle brackets.
    EXPECT_EQ(e.getIntroduce(), "追击 <张角>");
    EXPECT_EQ(e.getTitle(), "追击黄巾");
    EXPECT_EQ(e.getEventBossPic(), "zhangjiao");
    bool read = false;
    EXPECT_EQ(openTime(e, &read), (Moment{2014, 10, 1, 10, 5}));
    EXPECT_TRUE(read);
    Moment end{};
    EXPECT_TRUE(e.getEndTime(end[0], end[1], end[2], end[3], end[4]));
    EXPECT_EQ(end, (Moment{2014, 10, 8, 22, 30}));
}

TEST_F(EventBattlefieldTableTest, AnEventWithoutAttributesHasZerosAndNoPairs) {
    writeRows("t_eventbattlefield.xml", R"(<e ID="4"/>)");
    const EventBattlefieldRecord& e = event(4);
    EXPECT_EQ(e.getEnemyPic(), 0);
    EXPECT_EQ(e.getBattleList(), std::vector<int>{0});
    EXPECT_EQ(e.getName(), "");
    // Both vectors start with an element to show that the getter clears them even when there are
    // no pairs to add.
    std::vector<int> keys{9};
    std::vector<int> values{9};
    e.getWeaknesses(keys, values);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(values.empty());
}

TEST_F(EventBattlefieldTableTest, WeaknessesGoInAscendingKeyOrder) {
    struct Case {
        const char* cell;
        std::vector<int> keys;
        std::vector<int> values;
    };
    // A repeated key keeps its last value, so "21,1#21,3" gives 21 with 3. Numbers after the
    // second are ignored, and text that is not a number reads as 0, which turns "x,y" into the
    // pair 0, 0. The lone "0" yields no pair.
    const std::vector<Case> cases = {
        {"0", {}, {}},
        {"22,2#21,1", {21, 22}, {1, 2}},
        {"21,1#21,3", {21}, {3}},
        {"21,1,9", {21}, {1}},
        // Entries of fewer than two numbers are skipped.
        {"22", {}, {}},
        {"", {}, {}},
        {"22,2#", {22}, {2}},
        {"#22,2##5", {22}, {2}},
        {"x,y", {0}, {0}},
    };
    std::vector<std::string> cells;
    for (const Case& c : cases) {
        cells.push_back(c.cell);
    }
    writeCells("weaknesses", cells);
    for (size_t i = 0; i < cases.size(); ++i) {
        // The starting sizes differ on purpose: keys and values must come back with equal lengths
        // whatever they held before.
        std::vector<int> keys{7, 7};
        std::vector<int> values{7};
        event(static_cast<int>(i + 1)).getWeaknesses(keys, values);
        EXPECT_EQ(keys, cases[i].keys) << cases[i].cell;
        EXPECT_EQ(values, cases[i].values) << cases[i].cell;
    }
}

TEST_F(EventBattlefieldTableTest, OpeningMoments) {
    struct Case {
        const char* cell;
        Moment moment;
        bool read;
    };
    // Five slash-separated fields are needed, and further ones are ignored. An empty field counts
    // and reads as 0: the final slash of "2014/x/1/10/" supplies the fifth field, so the read
    // succeeds with minute 0. The dashed date has no slash and therefore too few fields.
    const std::vector<Case> cases = {
        {"2014/10/1/10/5", {2014, 10, 1, 10, 5}, true},
        {"2014/10/1/10/5/30", {2014, 10, 1, 10, 5}, true},
        {"2014/x/1/10/", {2014, 0, 1, 10, 0}, true},
        // Fewer than five fields: no moment at all, so the event counts as closed.
        {"2014/10/1/10", {0, 0, 0, 0, 0}, false},
        {"", {0, 0, 0, 0, 0}, false},
        {"2014-10-01 10:05", {0, 0, 0, 0, 0}, false},
    };
    std::vector<std::string> cells;
    for (const Case& c : cases) {
        cells.push_back(c.cell);
    }
    writeCells("Time_Open", cells);
    for (size_t i = 0; i < cases.size(); ++i) {
        // Starts as the opposite of the expected answer, so the check below passes only if
        // openTime has stored the flag.
        bool read = !cases[i].read;
        EXPECT_EQ(openTime(event(static_cast<int>(i + 1)), &read), cases[i].moment) << cases[i].cell;
        EXPECT_EQ(read, cases[i].read) << cases[i].cell;
    }
}

TEST_F(EventBattlefieldTableTest, ARepeatedIdTakesTheLaterRow) {
    writeRows("t_eventbattlefield.xml",
              R"(<e ID="2" title="earlier" EnemyPic="5"/><e ID="2" title="later"/>)");
    EXPECT_EQ(event(2).getTitle(), "later");
    // The later row has no EnemyPic, and the 5 of the earlier row is not carried over.
    EXPECT_EQ(event(2).getEnemyPic(), 0);
}

}  // namespace
