/*
 * Checks the two config tables for tasks and events, each of which reads a pair of files:
 * QuestTable the daily and the main tasks, EventConfigTable the events and their tasks. The tests
 * write small files, let getInstance load them, and look records up by id. In both tables the
 * first row of an id wins, and a pair is taken whole or not at all. The last test stands apart
 * from the files and checks how an event time given relative to the server's clock becomes a local
 * date.
 */
#include "Classes/data/QuestTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "Classes/data/EventConfigRecord.h"
#include "Classes/data/EventConfigTable.h"
#include "tests/Classes/data/ConfigFilesTest.h"
#include "tests/support/GxTempDir.h"

namespace {

class QuestTableTest : public ConfigFilesTest {
protected:
    // Both tables are singletons that keep their rows, so they are destroyed before the next test
    // writes other files.
    void TearDown() override {
        QuestTable::destroyInstance();
        EventConfigTable::destroyInstance();
        ConfigFilesTest::TearDown();
    }

    static const QuestTable* quests() { return QuestTable::getInstance(); }
    static const EventConfigTable* events() { return EventConfigTable::getInstance(); }
};

TEST_F(QuestTableTest, ReadsBothFormsFirstRowOfAnIdWinsAndRowsWithoutIdAreSkipped) {
    // The plain text between the rows is deliberate: reading must step over it and still reach the
    // rows behind it.
    writeRows("t_dayquest.xml",
              "<q quest_id=\"5\" type=\"2\" starttime=\"12\" endtime=\"14\" name=\"午间\" text=\"a &amp; b\" "
              "icon=\"0\" guide=\"main\" loot=\"30,30#10,5\"/>"
              "some text between rows"
              "<q quest_id=\"5\" type=\"9\" info=\"7\"/>"
              "<q type=\"1\" info=\"4\" name=\"no id\"/>"
              "<q quest_id=\"6\" info=\"3x\"/><q quest_id=\"7\" info=\"many\"/>");
    writeRows("t_questlist.xml",
              "<q quest_id=\"1001\" type=\"1\" last=\"0\" next=\"1002\" info=\"10101\" name=\"first\" "
              "icon=\"item_5001\" guide=\"battle\" loot=\"10,500\"/>"
              "<q quest_id=\"1002\" last=\"1001\"/>");

    // This first lookup creates the table, so both files have to be written before it.
    const QuestConfigRecord* noon = quests()->findDailyQuest(5);
    ASSERT_NE(noon, nullptr);
    EXPECT_EQ(noon->getType(), QuestConfigRecord::kTypeHourWindow) << "the first row of id 5";
    EXPECT_EQ(noon->getStartTime(), 12);
    EXPECT_EQ(noon->getEndTime(), 14);
    // The second row of id 5 has info="7". A 1 here shows that the rows are not merged: a missing
    // info counts as one time, even if a later row gives a number.
    EXPECT_EQ(noon->getTimes(), 1) << "info missing";
    EXPECT_EQ(noon->getName(), "午间");
    EXPECT_EQ(noon->getText(), "a & b");
    EXPECT_EQ(noon->getIcon(), "0");
    EXPECT_EQ(noon->getGuide(), "main");
    EXPECT_EQ(noon->getLoot(), "30,30#10,5");
    EXPECT_EQ(quests()->findDailyQuest(0), nullptr) << "the row without quest_id";
    // The number is read from the leading digits, so "3x" gives 3, while "many" has none and gives
    // 0, not the 1 of a missing attribute.
    EXPECT_EQ(quests()->findDailyQuest(6)->getTimes(), 3);
    EXPECT_EQ(quests()->findDailyQuest(7)->getTimes(), 0) << "info present but no number";

    const QuestConfigRecord* first = quests()->findQuest(1001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLast(), 0);
    EXPECT_EQ(first->getNext(), 1002);
    // The same info attribute that gives the number of times for a daily task is read here as the
    // text of the condition.
    EXPECT_EQ(first->getCondition(), "10101");
    EXPECT_EQ(first->getLoot(), "10,500");
    // The row of 1002 has no next attribute, which reads as 0 like the last="0" of the first task.
    EXPECT_EQ(quests()->findQuest(1002)->getNext(), 0);
    EXPECT_EQ(quests()->findQuest(5), nullptr) << "the daily and main tasks are apart";
    EXPECT_EQ(quests()->findDailyQuest(1001), nullptr);
}

// Each case applies to both tables at once: the first files are the daily tasks and the event
// list, the second files the main tasks and the event tasks.
TEST_F(QuestTableTest, UnlessBothFilesOfAPairLoadEveryLookupIsNull) {
    const std::string daily = "<q quest_id=\"5\"/>";
    const std::string main = "<q quest_id=\"1001\"/>";
    const std::string event = "<e event_id=\"1\"/>";
    const std::string eventQuest = "<e id=\"101\"/>";
    struct Case {
        const char* what;
        bool writeFirst;
        bool writeSecond;
        // Bytes to write in place of the well-formed second files, or null to write those.
        const char* secondBytes;
    };
    const Case cases[] = {
        {"both", true, true, nullptr},
        {"first missing", false, true, nullptr},
        {"second missing", true, false, nullptr},
        {"second malformed", true, true, "<t><e id=\"101\"></t>"},
    };
    for (const Case& c : cases) {
        // A table made in the last pass would keep its rows and hide what this case does, so both
        // are destroyed before the files change.
        QuestTable::destroyInstance();
        EventConfigTable::destroyInstance();
        // A new directory for each pass keeps files written by an earlier case from standing in
        // for the missing ones.
        const gx::test::GxTempDir root;
        useRoot(root.path());
        const auto rows = [](const std::string& body) { return "<t>" + body + "</t>"; };
        if (c.writeFirst) {
            root.write("t_dayquest.xml", rows(daily));
            root.write("t_event_list.xml", rows(event));
        }
        if (c.writeSecond) {
            root.write("t_questlist.xml", c.secondBytes ? c.secondBytes : rows(main));
            root.write("t_event_quest.xml", c.secondBytes ? c.secondBytes : rows(eventQuest));
        }
        // The first file is intact in "second malformed", yet its ids must not be found either.
        const bool loaded = c.writeFirst && c.writeSecond && !c.secondBytes;
        EXPECT_EQ(quests()->findDailyQuest(5) != nullptr, loaded) << c.what;
        EXPECT_EQ(quests()->findQuest(1001) != nullptr, loaded) << c.what;
        EXPECT_EQ(events()->findEvent(1) != nullptr, loaded) << c.what;
        EXPECT_EQ(events()->findEventQuest(101) != nullptr, loaded) << c.what;
    }
}

TEST_F(QuestTableTest, EventsAndTheirTasksReadEveryAttribute) {
    writeRows("t_event_list.xml",
              "<e event_id=\"1\" starttime=\"2026/3/8/9\" endtime=\"2026/3/15/21\" name=\"春\" "
              "text=\"line\\nnext\" icon=\"item_5003\" eventlist=\"101,102\"/>"
              "<e event_id=\"1\" name=\"later\"/><e name=\"no id\"/>");
    writeRows(
        "t_event_quest.xml",
        "<e id=\"101\" type=\"2\" text=\"five\" info=\"5\" loot=\"10,3000\"/><e id=\"101\" type=\"3\"/>");
    const EventConfigRecord* spring = events()->findEvent(1);
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->getEventId(), 1);
    EXPECT_EQ(spring->getStartTime(), "2026/3/8/9");
    EXPECT_EQ(spring->getEndTime(), "2026/3/15/21");
    EXPECT_EQ(spring->getName(), "春") << "the first row of id 1";
    // The C++ literal holds a backslash followed by an n, and the same two characters must come
    // back.
    EXPECT_EQ(spring->getText(), "line\\nnext") << "the line break stays the screen's to make";
    EXPECT_EQ(spring->getIcon(), "item_5003");
    EXPECT_EQ(spring->getEventList(), "101,102");
    // The row without an event_id is left out and not kept under 0.
    EXPECT_EQ(events()->findEvent(0), nullptr);

    const EventQuestRecord* five = events()->findEventQuest(101);
    ASSERT_NE(five, nullptr);
    // The second row of id 101 has type 3, so the 2 shows that the first row wins for event tasks
    // too.
    EXPECT_EQ(five->getType(), 2);
    EXPECT_EQ(five->getText(), "five");
    EXPECT_EQ(five->getInfo(), "5");
    EXPECT_EQ(five->getLoot(), "10,3000");
}

// A sample event stays current: its times may be given from the server's clock.
TEST(EventConfigRecordTest, ATimeFromTheServersClockIsDatedInLocalTime) {
    const char* zone = std::getenv("TZ");
    // Copied because setenv below may invalidate the string that getenv returned.
    const std::string kept = zone ? zone : "";
    // The expected dates depend on the local zone, so it is fixed to UTC for the test. tzset makes
    // the C library take the new value.
    setenv("TZ", "UTC0", 1);
    tzset();
    const int64_t now = 1797501600;  // 2026-12-17 10:00 UTC
    // The offsets are in seconds: 172800 is two days back, from the 17th to the 15th, and 432000
    // is five days ahead, to the 22nd. A plain date, an offset that is no number and a word that
    // merely begins like the marker come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"{now}", "2026/12/17/10"},
        {"{now-172800}", "2026/12/15/10"},
        {"{now+432000}", "2026/12/22/10"},
        {"2026/3/8/9", "2026/3/8/9"},
        {"{now+x}", "{now+x}"},
        {"{nowhere", "{nowhere"},
    };
    for (const auto& [time, dated] : cases) {
        EXPECT_EQ(EventConfigRecord::datedAt(time, now), dated) << time;
    }
    // Asks the pointer and not the copy, since the copy is empty both for an unset variable and
    // for one set to nothing. An unset TZ has to be removed again, not set empty.
    if (zone) {
        setenv("TZ", kept.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    // Needed once more, or later tests in this process would go on with UTC.
    tzset();
}

}  // namespace
