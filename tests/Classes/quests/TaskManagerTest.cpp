/*
 * Tests the task manager from the login's task field to the server's reply: what gets listed, how
 * progress is measured, how hour windows open and close on the server's clock, and what pushes and
 * replies do to the lists. SetUp logs in with an empty field, and most tests then call init with
 * their own. TaskNotes records the ids posted, so it is built just before the action under watch.
 * handIn sends a task and waits for the result; frames moves the device clock and the scheduler
 * together, which is what lets the hour timers fire.
 */
#include "Classes/quests/TaskManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Classes/battle/PVEManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/localserver/QuestPeer.h"
#include "Classes/localserver/SocialPeer.h"
#include "Classes/net/PushManager.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/TimeManager.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxSelectors.h"
#include "engine/services/GxNotificationCenter.h"
#include "tests/Classes/data/AccountRecordFixture.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GxPollUntil.h"
#include "tests/support/GxTimeZone.h"

namespace gx::test {
namespace {

using Ids = std::vector<int>;

// The device's clock at login; the sample's server clock then reads 2024-03-10 10:30:15 (UTC+8).
constexpr double kDeviceNow = 1710000000.0;

// Daily tasks: 6 the noon window, 7 the recharge, 8 a count of the event's.
constexpr const char* kDailyRows =
    "<t><q quest_id=\"3\" type=\"3\" info=\"2\"/><q quest_id=\"5\" type=\"3\" info=\"3\"/>"
    "<q quest_id=\"1000\" type=\"3\"/>"
    "<q quest_id=\"6\" type=\"2\" starttime=\"12\" endtime=\"14\" info=\"1\"/>"
    "<q quest_id=\"7\" type=\"1\" info=\"100\"/><q quest_id=\"8\" type=\"8\" info=\"1\"/>"
    "<q quest_id=\"9\" type=\"3\" starttime=\"12\" endtime=\"14\" info=\"1\"/></t>";
// Main tasks of every rule; the sample login holds six generals (three of grade 1 or more, one of 2),
// strategy 600001, counsellor 700001 (type 19), level 1, two friends, stages 10101 to 10103 won and
// hand pattern 0 played three times.
constexpr const char* kMainRows =
    "<t><q quest_id=\"1001\" type=\"1\" next=\"1002\" info=\"10101\"/>"
    "<q quest_id=\"1002\" type=\"2\" info=\"10201\"/><q quest_id=\"1003\" type=\"3\" info=\"6\"/>"
    "<q quest_id=\"1004\" type=\"4\" info=\"2\"/><q quest_id=\"1005\" type=\"5\" info=\"1\"/>"
    "<q quest_id=\"1006\" type=\"6\" info=\"5\"/><q quest_id=\"1007\" type=\"7\" info=\"2\"/>"
    "<q quest_id=\"1008\" type=\"8\" info=\"3,1\"/><q quest_id=\"1009\" type=\"8\" info=\"2,2\"/>"
    "<q quest_id=\"1010\" type=\"8\" info=\"3\"/><q quest_id=\"1011\" type=\"9\" info=\"3,0\"/>"
    "<q quest_id=\"1012\" type=\"9\" info=\"1,20\"/><q quest_id=\"1013\" type=\"9\" info=\"3\"/>"
    "<q quest_id=\"1014\" type=\"12\" info=\"1\"/><q quest_id=\"1015\" type=\"6\" info=\"1\"/></t>";

// All times fall on the day the sample's server clock shows, so two of them differ by their hours,
// minutes and seconds alone.
TimeFormat at(int hour, int minute, int second) {
    return TimeFormat{2024, 3, 10, hour, minute, second};
}

// The quest ids posted as NOTICE_TASK_SINGLE_UPDATE, in order.
class TaskNotes : public GxObject {
public:
    TaskNotes() {
        GxNotificationCenter::sharedNotificationCenter()->addObserver(this, gxSelector(&TaskNotes::onNote),
                                                                      NOTICE_TASK_SINGLE_UPDATE, nullptr);
    }
    // Notes live on a test's stack, so the registration must end with them or the center would
    // call a dead object.
    ~TaskNotes() override { GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }

    void onNote(GxObject* object) {
        auto* id = dynamic_cast<GxInteger*>(object);
        // A note without an id is kept as -1, so it shows up as a mismatch instead of being lost.
        ids.push_back(id ? id->getValue() : -1);
    }

    Ids ids;
};

// Keeps the list's own order, which the tests compare along with the contents.
Ids idsOf(const TaskManager::TaskList& tasks) {
    Ids ids;
    for (const auto& task : tasks) {
        ids.push_back(task->id);
    }
    return ids;
}

// Over the sample login, with task tables of the test's own, the server's clock in UTC+8 and the
// device in another zone.
class TaskManagerTest : public AccountRecordFixture<GameServerFixture> {
protected:
    void SetUp() override {
        AccountRecordFixture::SetUp();
        // The clock is set and the tables are written before the login, so the login works with
        // both.
        m_clock.set(gxTimevalFromSeconds(kDeviceNow));
        m_temp.write("tables/t_dayquest.xml", kDailyRows);
        m_temp.write("tables/t_questlist.xml", kMainRows);
        // The test's folder comes first, so its tables are found before those of the same name in
        // Data.
        GxFileUtils::sharedFileUtils()->setSearchPaths({m_temp.path() + "tables/", "Data/"});
        m_server.loadDemoReplies(std::string(GX_RES_DIR) + "/Server/");
        // The reminders' mailbox asks the demo world.
        SocialPeer::install(m_server);
        ASSERT_TRUE(user()->parseUserInfo(loginWith({{27, ""}})));
        // The login's own requests are settled here, before a test sets replies or starts to wait
        // for others.
        ASSERT_TRUE(waitForAnswers());
    }

    static TaskManager* tasks() { return TaskManager::getInstance(); }

    void setServerNow(const TimeFormat& time) {
        // The offset is device time minus server time. With the device at 1710000000 and noon
        // wanted, which is 1710043200, it is -43200, and the server's clock then runs on with the
        // device's.
        user()->setServerOffset(m_clock.now().tv_sec - TimeManager::fromServerFields(time));
    }

    // The clock's timers examine the moment after the frames' time; a frame moves the device clock and
    // the scheduler together.
    void frames(double seconds) {
        // Half seconds are exact in binary, so the count of frames is too: 1.5 seconds make three.
        for (double done = 0; done < seconds; done += 0.5) {
            // The device clock moves first, so that a timer run by the update reads the new time.
            m_clock.advance(0.5);
            director()->getScheduler()->update(0.5f);
        }
    }

    // Hands the task in and answers its result once the reply is handled (-1 while none came).
    int handIn(int id) {
        int result = -1;
        // The callback writes to a local variable, so the wait must end before this method
        // returns. A local refusal sets it at once, inside finishTask.
        tasks()->finishTask(id, [&result](int, TaskErrorType error) { result = error; });
        EXPECT_TRUE(waitForAnswers());
        return result;
    }

    std::pair<int, int> progress(int id) const {
        return {tasks()->getTaskValue(id), tasks()->getTaskTarget(id)};
    }

    // As a member it is in force before SetUp runs, so the login too happens in a zone other than
    // the server's.
    GxTimeZone m_zone{"America/New_York"};
};

struct FieldCase {
    const char* name;
    const char* field;
    Ids daily;
    // In the order the lists return them: tasks that can be finished first, then by id. A count of
    // -1 below means it is not checked.
    Ids main;
    // Daily task 5's count, when listed.
    int fiveCount;
};

// Makes a failing case print its name instead of the bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class TaskManagerFieldTest : public TaskManagerTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(TaskManagerFieldTest, ListsTheTasksOfTheField) {
    const FieldCase& c = GetParam();
    // Built before init, so that a note posted during parsing would be caught.
    TaskNotes notes;
    tasks()->init(c.field);
    EXPECT_EQ(idsOf(tasks()->getDailyTaskList()), c.daily);
    EXPECT_EQ(idsOf(tasks()->getMainTaskList()), c.main);
    if (c.fiveCount >= 0) {
        EXPECT_EQ(tasks()->getTaskValue(5), c.fiveCount);
    }
    EXPECT_EQ(notes.ids, Ids{}) << "nothing posted while parsing";
}

// The id decides the list, not the half of the field it stands in: up to 1000 is daily, above is
// main, so "5;" lists daily task 5 with a count of 0. Ids that are 0, negative or absent from the
// table are dropped. An item needs its count, so "#7" lists nothing, while the extra part of
// "3,1,9" is ignored. In "5;5,4#5,1" the last entry wins and task 5 stands once, at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskManagerFieldTest,
    ::testing::Values(
        FieldCase{"IdsThenItems", "1001,1002;3,0#5,2", {3, 5}, {1001, 1002}, 2},
        FieldCase{"ItemsOnly", ";5,2", {5}, {}, 2}, FieldCase{"Empty", "", {}, {}, -1},
        FieldCase{"KindsByIdAndInvalidOnes", "1000,1001,0,-3,4040;1000,1#0,5#-3,2#7", {1000}, {1001}, -1},
        FieldCase{"AnItemWithoutItsCountIsSkipped", "5;5#3,1,9#,#;", {3, 5}, {}, 0},
        FieldCase{"ALaterEntryReplacesTheEarlier", "5;5,4#5,1", {5}, {}, 1}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST_F(TaskManagerTest, BeforeTheLoginNothingIsListed) {
    // Drops the manager that SetUp's login filled; the next call to tasks() makes a new one.
    TaskManager::destroyInstance();
    EXPECT_FALSE(tasks()->isInitialised());
    EXPECT_FALSE(tasks()->hasCompletableTask(0));
    // Without init, even a valid id gives the answers of an invalid one, -2 and -1. After init, a
    // valid id that is not listed gives -1 and 0.
    EXPECT_EQ(tasks()->getTaskValue(1001), -2);
    EXPECT_EQ(tasks()->getTaskTarget(1001), -1);
    tasks()->init("");
    EXPECT_TRUE(tasks()->isInitialised());
    EXPECT_EQ(progress(1001), std::make_pair(-1, 0)) << "not listed";
    EXPECT_EQ(progress(0), std::make_pair(-2, -1)) << "invalid";
}

// Main tasks' progress from the player's state, by type.
TEST_F(TaskManagerTest, MainTasksMeasureThePlayersState) {
    tasks()->init("1001,1002,1003,1004,1005,1006,1007,1008,1009,1010,1011,1012,1013,1014,1015");
    // The info is "target" or "target,limit". 1008 with "3,1" wants three generals of grade 1 and
    // has them; 1009 with "2,2" wants two of grade 2 and has one. Types 8 and 9 without their
    // second number measure -1, and so do 1012, whose limit is 20, and 1014, whose type 12 also
    // has a target of 0.
    const struct {
        int id;
        int value;
        int target;
    } cases[] = {
        {1001, 1, 1}, {1002, 0, 1},  {1003, 6, 6},  {1004, 1, 2},  {1005, 1, 1},
        {1006, 1, 5}, {1007, 2, 2},  {1008, 3, 3},  {1009, 1, 2},  {1010, -1, 3},
        {1011, 3, 3}, {1012, -1, 1}, {1013, -1, 3}, {1014, -1, 0}, {1015, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(progress(c.id), std::make_pair(c.value, c.target)) << c.id;
        // A measure of -1 stays below even a target of 0, so 1014 cannot be finished.
        EXPECT_EQ(tasks()->canFinishTask(c.id), c.value >= c.target) << c.id;
    }
    // The state moves on, the tasks with it.
    PVEManager::getInstance()->markCompleted(10201);
    // There is no second init here: progress is measured at each call. Level 5 meets 1006's target
    // of 5, and the stage won above meets 1002's.
    user()->setLevel(5);
    EXPECT_TRUE(tasks()->canFinishTask(1002));
    EXPECT_TRUE(tasks()->canFinishTask(1006));
    EXPECT_EQ(idsOf(tasks()->getMainTaskList()),
              (Ids{1001, 1002, 1003, 1005, 1006, 1007, 1008, 1011, 1015, 1004, 1009, 1010, 1012, 1013, 1014}))
        << "the completable ones first, each group by id";
    EXPECT_TRUE(tasks()->hasCompletableTask(TaskManager::kMainList));
    EXPECT_FALSE(tasks()->hasCompletableTask(TaskManager::kDailyList));
    // 0 asks about both lists at once, and the main list alone makes it true.
    EXPECT_TRUE(tasks()->hasCompletableTask(0));
}

TEST_F(TaskManagerTest, DailyTasksCountTheServersNumberTheRechargeOrTheHour) {
    // The login itself fills the lists from field 27, without a call to init. Field 30 holds the
    // recharge.
    ASSERT_TRUE(user()->parseUserInfo(loginWith({{27, ";3,2#5,1#7,0#8,1"}, {30, "150"}})));
    EXPECT_EQ(progress(3), std::make_pair(2, 2));
    EXPECT_EQ(progress(5), std::make_pair(1, 3));
    // The value is not held to its target here: 150 of 100 is returned as it is.
    EXPECT_EQ(progress(7), std::make_pair(150, 100)) << "the recharge, not the count";
    EXPECT_EQ(progress(8), std::make_pair(1, 1));
    // 3, 7 and 8 have reached their targets and come first by id; 5, at 1 of 3, follows.
    EXPECT_EQ(idsOf(tasks()->getDailyTaskList()), (Ids{3, 7, 8, 5}));
    EXPECT_TRUE(tasks()->hasCompletableTask(TaskManager::kDailyList));
    EXPECT_FALSE(tasks()->hasCompletableTask(TaskManager::kMainList));
}

// The noon window, whatever the device's zone.
TEST_F(TaskManagerTest, AHourWindowOpensAndClosesOnTheServersClock) {
    // Guards the test's premise: if the device shared the server's zone, a mix-up of the two would
    // go unnoticed.
    ASSERT_NE(GxTimeZone::utcOffsetAt(1710037815), 8 * 3600);
    struct Case {
        TimeFormat created;
        bool listed;
        int countAtCreation;
    };
    // Task 9 is open from 12 to 14. Made at 9:00 it is listed and waits at 0, at 13:20 it starts
    // at 1, and at 15:00 it is not listed at all.
    for (const Case& c :
         {Case{at(9, 0, 0), true, 0}, Case{at(13, 20, 0), true, 1}, Case{at(15, 0, 0), false, 0}}) {
        SCOPED_TRACE(c.created.hour);
        // A new clock for each case drops the timers the last one left. It is started and set
        // before init, which judges the window by it.
        TimeManager::destroyInstance();
        TimeManager::getInstance()->start();
        setServerNow(c.created);
        TaskNotes notes;
        tasks()->init(";9,0");
        ASSERT_EQ(tasks()->findTask(9) != nullptr, c.listed);
        if (!c.listed) {
            continue;
        }
        EXPECT_EQ(tasks()->getTaskValue(9), c.countAtCreation);
        if (c.created.hour < 12) {
            // Three frames reach 11:59:59.5 and the task still waits; three more reach 12:00:01,
            // past the opening.
            setServerNow(at(11, 59, 58));
            frames(1.5);
            EXPECT_EQ(tasks()->getTaskValue(9), 0);
            frames(1.5);
            EXPECT_EQ(tasks()->getTaskValue(9), 1) << "opened at 12:00:00";
            EXPECT_EQ(notes.ids, Ids{9});
        }
        // The clock jumps to just before the end. It then passes 13:59:59.5, with the task still
        // listed, and 14:00:01, when it is gone.
        setServerNow(at(13, 59, 58));
        frames(1.5);
        EXPECT_NE(tasks()->findTask(9), nullptr);
        frames(1.5);
        EXPECT_EQ(tasks()->findTask(9), nullptr) << "closed at 14:00:00";
        // The closing posts the id as well, though by then the task can no longer be found.
        EXPECT_EQ(notes.ids.back(), 9);
    }
}

TEST_F(TaskManagerTest, TheNoonTaskCountsTheHourItself) {
    // The field's count of 5 is ignored for this type: the value is 0 outside the window and 1
    // inside it. No frame runs here, so the hour is read at the call.
    tasks()->init(";6,5");
    setServerNow(at(11, 59, 0));
    EXPECT_EQ(tasks()->getTaskValue(6), 0) << "not its count";
    setServerNow(at(12, 0, 0));
    EXPECT_EQ(tasks()->getTaskValue(6), 1);
}

TEST_F(TaskManagerTest, ALaterLoginReplacesTheListsAndTheirTimers) {
    setServerNow(at(9, 0, 0));
    tasks()->init(";9,0#3,1");
    // Holding the old record keeps its address in use, so the new one cannot be given the same
    // address and compare equal.
    const gx::GxRetainPtr<BaseTaskInfo> before(tasks()->findTask(9));
    tasks()->init(";9,0");
    EXPECT_NE(tasks()->findTask(9), before.get());
    EXPECT_EQ(tasks()->findTask(3), nullptr);
    // The first record's timers are gone: only the second's open it, once.
    TaskNotes notes;
    setServerNow(at(11, 59, 59));
    frames(3.0);
    // The clock passes noon once, to 12:00:02. A timer left from the first init would have added a
    // second 9.
    EXPECT_EQ(notes.ids, Ids{9});
    // A record made again keeps its own window: the first's closing timer does not take it.
    tasks()->createTask(9, 0);
    setServerNow(at(13, 59, 59));
    frames(3.0);
    EXPECT_EQ(tasks()->findTask(9), nullptr);
    // One note for the opening at 12 and one for the closing at 14, although two records had a
    // window ending then.
    EXPECT_EQ(notes.ids, (Ids{9, 9}));
}

TEST_F(TaskManagerTest, APushedCountReachesAListedDailyTaskOnly) {
    tasks()->init("1001;5,0");
    struct Case {
        const char* payload;
        int count;
        Ids notes;
    };
    // The count carries over from case to case, so the refused payloads still read 3 and the empty
    // notes show that they did nothing. A main id, a missing count and a third part are refused;
    // in "5,,7" the empty part is skipped and 7 is taken.
    for (const Case& c : {Case{"5,3", 3, {5}}, Case{"1001,3", 3, {}}, Case{"5", 3, {}}, Case{"5,3,1", 3, {}},
                          Case{"5,,7", 7, {5}}}) {
        SCOPED_TRACE(c.payload);
        TaskNotes notes;
        m_server.reply(PushManager::kAction, FakeGameReply::success("1#" + std::string(c.payload)));
        bool delivered = false;
        // This handler only signals arrival. A payload that changes nothing would otherwise leave
        // no sign that it had come, and the checks could run too early.
        PushManager::getInstance()->addHandler(
            PUSH_KEY_TASK, [&delivered](const PushObserverInfo&, std::string) { delivered = true; }, false);
        PushManager::getInstance()->poll();
        // The reply comes in through the scheduler, so it is ticked until the flag is set.
        ASSERT_TRUE(gxPollUntil([&delivered] { return delivered; },
                                [this] { m_httpScheduler->update(1.0f / 30.0f); }));
        EXPECT_EQ(tasks()->getTaskValue(5), c.count);
        EXPECT_EQ(notes.ids, c.notes);
    }
}

// Hand-ins and the server's replies.
struct ReplyCase {
    const char* name;
    int task;
    FakeGameReply reply;
    int result;
    // The main list first, then the daily one, each in its own sorted order.
    Ids listedAfter;
    Ids notes;
    // Daily task 5's count after the reply.
    int fiveCount;
};

void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class TaskManagerReplyTest : public TaskManagerTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(TaskManagerReplyTest, TheReplyDecidesTheTasksFate) {
    const ReplyCase& c = GetParam();
    // All three can be finished at the start, 5 with 3 of 3, so each hand-in passes the local
    // check and reaches the server.
    tasks()->init("1001,1015;5,3");
    // Main and daily tasks are sent under different actions; both get the case's reply, so a case
    // may use either kind.
    m_server.reply(TaskManager::kMainAction, c.reply);
    m_server.reply(TaskManager::kDailyAction, c.reply);
    TaskNotes notes;
    EXPECT_EQ(handIn(c.task), c.result);
    Ids listed = idsOf(tasks()->getMainTaskList());
    for (const int id : idsOf(tasks()->getDailyTaskList())) {
        listed.push_back(id);
    }
    EXPECT_EQ(listed, c.listedAfter);
    EXPECT_EQ(notes.ids, c.notes);
    if (c.fiveCount >= 0) {
        EXPECT_EQ(tasks()->getTaskValue(5), c.fiveCount);
    }
    if (BaseTaskInfo* task = tasks()->findTask(c.task)) {
        EXPECT_FALSE(task->submitting) << "a task left listed can be handed in again";
    }
    // The same split as in the lists: ids above 1000 are main tasks.
    const std::string action = c.task > 1000 ? TaskManager::kMainAction : TaskManager::kDailyAction;
    EXPECT_EQ(m_server.lastRequest(action).params["id"], std::to_string(c.task));
}

// The table gives 1002 as the task after 1001, but the reply's 1003 is what gets listed. An
// acceptance posts the finished id before the new one; a drop with a follow-up posts the new one
// first. In "3,1004" the code is 3 and 1004 the follow-up, which at 1 of 2 sorts behind the
// finished 1015. In "1,4" the code is 1 and 4 becomes the count, even above the target of 3. An
// unknown code, an empty one and an HTTP error all leave the task listed and post its id.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskManagerReplyTest,
    ::testing::Values(
        ReplyCase{"AcceptedNamesTheNext",
                  1001,
                  FakeGameReply::success("1003"),
                  TASK_OK,
                  {1003, 1015, 5},
                  {1001, 1003},
                  3},
        ReplyCase{"AcceptedWithoutNext", 1001, FakeGameReply::success("0"), TASK_OK, {1015, 5}, {1001}, 3},
        ReplyCase{"AcceptedEmpty", 1015, FakeGameReply::success(""), TASK_OK, {1001, 5}, {1015}, 3},
        ReplyCase{"NotDoneSetsTheCount",
                  5,
                  FakeGameReply::status('0', "1,4"),
                  TASK_NOT_COMPLETED,
                  {1001, 1015, 5},
                  {5},
                  4},
        ReplyCase{"DroppedWithAFollowUp",
                  1001,
                  FakeGameReply::status('0', "3,1004"),
                  TASK_SERVER_CODE_3,
                  {1015, 1004, 5},
                  {1004, 1001},
                  3},
        ReplyCase{
            "DroppedAlone", 1015, FakeGameReply::status('0', "2"), TASK_SERVER_CODE_2, {1001, 5}, {1015}, 3},
        ReplyCase{
            "AnotherCode", 1001, FakeGameReply::status('0', "7"), TASK_FAILED, {1001, 1015, 5}, {1001}, 3},
        ReplyCase{"NoCode", 1001, FakeGameReply::status('0', ""), TASK_FAILED, {1001, 1015, 5}, {1001}, 3},
        ReplyCase{
            "ServerError", 1001, FakeGameReply::httpError(500), TASK_FAILED, {1001, 1015, 5}, {1001}, 3}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST_F(TaskManagerTest, LocalRefusalsAnswerAtOnce) {
    tasks()->init("1001,1002");
    std::vector<std::pair<int, int>> heard;
    const auto hear = [&heard](int id, TaskErrorType result) { heard.emplace_back(id, result); };
    // 1002 is listed but its stage is not won, 1003 is not listed, and -3 is no valid id. The
    // results are compared without a wait, so each must come from inside the call.
    tasks()->finishTask(1002, hear);
    tasks()->finishTask(1003, hear);
    tasks()->finishTask(-3, hear);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{
                         {1002, TASK_NOT_COMPLETED}, {1003, TASK_NOT_FOUND}, {-3, TASK_NOT_FOUND}}));
    EXPECT_TRUE(m_server.requests(TaskManager::kMainAction).empty());
}

TEST_F(TaskManagerTest, TwoHandInsBeforeTheReplySendOnce) {
    tasks()->init("1001");
    m_server.reply(TaskManager::kMainAction, FakeGameReply::success("0"));
    std::vector<std::pair<int, int>> heard;
    const auto hear = [&heard](int id, TaskErrorType result) { heard.emplace_back(id, result); };
    tasks()->finishTask(1001, hear);
    // The first request is still unanswered, so the second call is refused at once, and its result
    // is heard before the first one's.
    tasks()->finishTask(1001, hear);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1001, TASK_ALREADY_SENT}}));
    ASSERT_TRUE(waitForAnswers());
    // The cast gives both pairs the type pair<int, int>, so that they can be compared.
    EXPECT_EQ(heard.back(), std::make_pair(1001, static_cast<int>(TASK_OK)));
    EXPECT_EQ(m_server.requests(TaskManager::kMainAction).size(), 1u);
}

TEST_F(TaskManagerTest, ATaskThatLeftMeanwhileHearsNotFoundUnlessTheServerGrantedIt) {
    tasks()->init("1001,1015");
    m_server.reply(TaskManager::kMainAction, FakeGameReply::status('0', "2"));
    int refused = -1;
    tasks()->finishTask(1015, [&refused](int, TaskErrorType result) { refused = result; });
    // The new record takes the old one's place while the request is under way. The refusal was
    // meant for the old one, so it must not drop the new one, which code 2 would otherwise do.
    tasks()->createTask(1015, 0);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(refused, TASK_NOT_FOUND);
    EXPECT_NE(tasks()->findTask(1015), nullptr) << "the record made again stays";

    m_server.reply(TaskManager::kMainAction, FakeGameReply::success("1002"));
    int granted = -1;
    TaskNotes notes;
    tasks()->finishTask(1001, [&granted](int, TaskErrorType result) { granted = result; });
    // The task is gone before the reply, but the server has granted it: the caller hears success
    // and the follow-up is listed. Only the follow-up is posted, as removeTask posts nothing.
    tasks()->removeTask(1001);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(granted, TASK_OK);
    EXPECT_NE(tasks()->findTask(1002), nullptr) << "the follow-up";
    EXPECT_EQ(notes.ids, Ids{1002});
}

TEST_F(TaskManagerTest, ASortedListKeepsItsTasksAfterTheyLeave) {
    tasks()->init("1001,1002");
    const TaskManager::TaskList list = tasks()->getMainTaskList();
    // The manager's lists are emptied, while the copy's entries still hold their records.
    tasks()->init("");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->id, 1001);
    // Ids above 1000 are main records, which makes the cast valid. 1002 is second because its
    // stage is not won.
    EXPECT_EQ(static_cast<MainTaskInfo*>(list[1].get())->info, "10201");
}

// The demo world: the quest peer takes each hand-in of a task done once, a main one naming the next of the
// chain. A daily task the game takes for done that the server counts short is refused with the server's
// count, which the task list then shows.
TEST_F(TaskManagerTest, TheQuestPeerAcceptsEachTaskDoneOnce) {
    // Stage 10101 won; daily task 3 at 2 of 2 and 5 at 1 of 3.
    const std::string login = loginWith({{27, "1001;3,2#5,1"}});
    // The peer judges hand-ins by the same login record and tables as the game, so at first both
    // sides agree on what is done.
    QuestPeer::install(m_server, std::make_shared<QuestPeer>(m_temp.path() + "tables/",
                                                             [login](const std::string&) { return login; }));
    tasks()->init("1001;3,2#5,1");
    EXPECT_EQ(handIn(1001), TASK_OK);
    EXPECT_NE(tasks()->findTask(1002), nullptr);
    EXPECT_EQ(handIn(3), TASK_OK);
    // Puts task 3 back at 2 of 2 on the game's side only. The peer remembers the first hand-in and
    // refuses the second.
    tasks()->createTask(3, 2);
    EXPECT_EQ(handIn(3), TASK_FAILED) << "once";

    // Raises the game's count to 3 of 3 so that the local check lets the request out. The server
    // still counts 1, and its refusal sets the value back.
    tasks()->setTaskValue(5, 3);
    EXPECT_EQ(handIn(5), TASK_NOT_COMPLETED);
    EXPECT_EQ(progress(5), std::make_pair(1, 3));
    // Two hand-ins of task 3 and one of task 5; a local refusal would have left the number at two.
    EXPECT_EQ(m_server.requests(TaskManager::kDailyAction).size(), 3u) << "the refusal came from the server";
}

}  // namespace
}  // namespace gx::test
