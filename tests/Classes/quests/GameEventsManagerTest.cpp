/*
 * Tests the manager of timed game events, whose tasks the player completes and hands in for loot.
 * Its state comes from a text field of the login, is moved on by server pushes, and is closed task
 * by task through accepted hand-ins. Each test starts from a login without events, over event
 * tables written to a temporary folder, and then supplies the field it needs. Targets and loot
 * come from those tables, and progress comes from the field, from pushes or from the player's own
 * record.
 */
#include "Classes/quests/GameEventsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/DB_User.h"
#include "Classes/localserver/SocialPeer.h"
#include "Classes/net/PushManager.h"
#include "Classes/shell/GameConstants.h"
#include "engine/GxScheduler.h"
#include "engine/files/GxFileUtils.h"
#include "tests/Classes/data/AccountRecordFixture.h"
#include "tests/Classes/quests/EventTablesText.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GxPollUntil.h"
#include "tests/support/NotificationRecorder.h"

namespace gx::test {
namespace {

using Ids = std::vector<int>;

// Keeps the order of the tasks, so comparisons check the order as well as the content.
Ids taskIdsOf(const std::vector<GameEventTaskInfo>& tasks) {
    Ids ids;
    for (const GameEventTaskInfo& task : tasks) {
        ids.push_back(task.taskId);
    }
    return ids;
}

// Over the sample login with event tables of the test's own.
class GameEventsManagerTest : public AccountRecordFixture<GameServerFixture> {
protected:
    void SetUp() override {
        AccountRecordFixture::SetUp();
        writeEventTables(m_temp);
        // The folder with the test's tables stands before the game's data, so its event tables are
        // the ones found.
        GxFileUtils::sharedFileUtils()->setSearchPaths({m_temp.path() + "tables/", "Data/"});
        m_server.loadDemoReplies(std::string(GX_RES_DIR) + "/Server/");
        SocialPeer::install(m_server);
        // Field 32 of the login carries the event text. Left empty, it opens no events, and the
        // tests set their own.
        ASSERT_TRUE(user()->parseUserInfo(loginWith({{32, ""}})));
        ASSERT_TRUE(waitForAnswers());
    }

    static GameEventsManager* events() { return GameEventsManager::getInstance(); }

    // Hands the task in; the result once the reply is handled (-1 while none came).
    int handIn(int id, std::string* loot = nullptr) {
        int result = -1;
        events()->finishTask(id, [&result, loot](int, GameEventTaskErrorType error, std::string text) {
            result = error;
            if (loot) {
                *loot = text;
            }
        });
        EXPECT_TRUE(waitForAnswers());
        return result;
    }

    // Sends one push through the real polling path and returns once it has been handed out. The
    // flag is a local that the handler refers to, so delivery must happen before the return. A
    // failed ASSERT leaves only this helper, which is why the caller wraps it in
    // ASSERT_NO_FATAL_FAILURE.
    void push(const std::string& payload) {
        m_server.reply(PushManager::kAction, FakeGameReply::success("3#" + payload));
        bool delivered = false;
        PushManager::getInstance()->addHandler(
            PUSH_KEY_GAME_EVENT, [&delivered](const PushObserverInfo&, std::string) { delivered = true; },
            false);
        PushManager::getInstance()->poll();
        ASSERT_TRUE(gxPollUntil([&delivered] { return delivered; },
                                [this] { m_httpScheduler->update(1.0f / 30.0f); }));
    }
};

TEST_F(GameEventsManagerTest, ReadsTheEventField) {
    struct Case {
        const char* field;
        Ids open;
        Ids tasks;
        Ids finished;
        int twoProgress;
    };
    // The field has three parts split by semicolons: open events, task and progress pairs split by
    // "#", and finished tasks. In "101;2,5;1" task 2 stands at 5 and task 1 is finished, leaving 2
    // and 3. An event missing from the table, 999, stays among the open ones but adds no tasks,
    // and task 99 of event 103 is dropped. A new field replaces the old state: progress 5 is back
    // to 0 in the next case.
    for (const Case& c : {Case{"", {}, {}, {}, 0}, Case{"101;;", {101}, {1, 2, 3}, {}, 0},
                          Case{"101;2,5;1", {101}, {2, 3}, {1}, 5}, Case{"101", {101}, {1, 2, 3}, {}, 0},
                          Case{"101,999,103;2,4#9,1#7;", {101, 999, 103}, {1, 2, 3, 5}, {}, 4},
                          Case{"102;;4", {102}, {}, {4}, 0}}) {
        SCOPED_TRACE(c.field);
        events()->parseEventInfo(c.field);
        EXPECT_EQ(events()->getOpenEvents(), c.open);
        EXPECT_EQ(taskIdsOf(events()->getTasks()), c.tasks);
        for (const int id : c.finished) {
            EXPECT_TRUE(events()->isFinished(id)) << id;
        }
        EXPECT_EQ(events()->getTaskProgress(2), c.twoProgress);
    }
    events()->parseEventInfo("101;;");
    EXPECT_EQ(events()->getTaskTarget(1), 3);
    EXPECT_EQ(events()->getTaskTarget(2), 7);
    // An unknown task gets the unreachable target instead of 0, which no progress at all would
    // already meet.
    EXPECT_EQ(events()->getTaskTarget(999), GameEventsManager::kUnreachable);
    EXPECT_EQ(events()->getEventsWithOpenTasks(), (Ids{101}));
    EXPECT_EQ(events()->getOpenTasksOfEvent(101), (Ids{1, 2, 3}));
    EXPECT_EQ(events()->getOpenTasksOfEvent(5000), Ids{});
}

TEST_F(GameEventsManagerTest, ProgressComesFromTheRecordOrThePlayer) {
    // Tasks 1 and 2 read their progress from the field, and 3, 4 and 5 from the level, the event
    // score and the VIP level. Those three are read when asked, so changing the player is enough
    // and the field need not be parsed again.
    events()->parseEventInfo("101,102,103;1,3;");
    EXPECT_TRUE(events()->canFinishTask(1)) << "its record";
    EXPECT_FALSE(events()->canFinishTask(2));
    user()->setLevel(4);
    EXPECT_FALSE(events()->canFinishTask(3)) << "level 4 of 5";
    user()->setLevel(5);
    EXPECT_TRUE(events()->canFinishTask(3));
    user()->setCurEventPoints(10);
    EXPECT_TRUE(events()->canFinishTask(4));
    user()->setVipLevel(2);
    EXPECT_TRUE(events()->canFinishTask(5));
    // Task 6 belongs to event 104 alone, which is not among the open events here.
    EXPECT_FALSE(events()->canFinishTask(6)) << "no record: not ready";
    EXPECT_TRUE(events()->hasCompletableTask());
    events()->parseEventInfo("");
    EXPECT_FALSE(events()->hasCompletableTask());
    EXPECT_EQ(handIn(1), GAME_EVENT_TASK_NOT_FOUND);
}

TEST_F(GameEventsManagerTest, APushMovesAListedTasksProgressOnceHoweverManyLogins) {
    // The second login after the one in SetUp. If each login added another push handler, a push
    // would be announced twice and the notes would read 2, 2.
    ASSERT_TRUE(user()->parseUserInfo(loginWith({{32, "101;;"}})));
    ASSERT_TRUE(waitForAnswers());
    struct Case {
        const char* payload;
        int progress;
        Ids notes;
    };
    // The cases build on each other. Reaching the target of 7 sends one note, and falling back to
    // 3 sends none. A payload with one number or three changes nothing, while empty parts around a
    // good pair are ignored. Task 9 is not listed, so its push leaves task 2 at 7.
    for (const Case& c : {Case{"2,7", 7, {2}}, Case{"2,3", 3, {}}, Case{"2", 3, {}}, Case{"2,7,1", 3, {}},
                          Case{",2,7,", 7, {2}}, Case{"9,7", 7, {}}}) {
        SCOPED_TRACE(c.payload);
        IntegerNotifications notes(GameEventsManager::kTaskCanFinish);
        ASSERT_NO_FATAL_FAILURE(push(c.payload));
        EXPECT_EQ(events()->getTaskProgress(2), c.progress);
        EXPECT_EQ(notes.values, c.notes);
    }
}

TEST_F(GameEventsManagerTest, AnAcceptedHandInFinishesTheTask) {
    events()->parseEventInfo("101;1,3;");
    m_server.reply(GameEventsManager::kFinishAction, FakeGameReply::success(""));
    std::string loot;
    EXPECT_EQ(handIn(1, &loot), GAME_EVENT_TASK_OK);
    // The reply was empty, so the loot text comes from the task table.
    EXPECT_EQ(loot, "10,3000#5001,2");
    EXPECT_EQ(m_server.lastRequest(GameEventsManager::kFinishAction).params.at("id"), "1");
    EXPECT_FALSE(events()->canFinishTask(1));
    EXPECT_EQ(events()->getOpenTasksOfEvent(101), (Ids{2, 3}));
    const size_t sent = m_server.requests(GameEventsManager::kFinishAction).size();
    // A finished task is turned down without a request, as the unchanged request count shows.
    EXPECT_EQ(handIn(1), GAME_EVENT_TASK_EXPIRED);
    EXPECT_EQ(m_server.requests(GameEventsManager::kFinishAction).size(), sent) << "refused at home";
}

TEST_F(GameEventsManagerTest, RefusalsAndFailuresNameTheirReason) {
    events()->parseEventInfo("101;1,3;");
    struct Case {
        FakeGameReply reply;
        int result;
    };
    // Progress 3 meets the target of 3, so the hand-in reaches the server. Its refusal text picks
    // the reason: "2" and "1" have their own results, while other texts and HTTP errors give the
    // unknown one. The task stays unfinished, so the next case can hand it in again.
    for (const Case& c : {Case{FakeGameReply::status('0', "2"), GAME_EVENT_TASK_NOT_COMPLETED},
                          Case{FakeGameReply::status('0', "1"), GAME_EVENT_TASK_ALREADY_SUBMITTED},
                          Case{FakeGameReply::status('0', "9"), GAME_EVENT_TASK_UNKNOWN},
                          Case{FakeGameReply::httpError(500), GAME_EVENT_TASK_UNKNOWN}}) {
        m_server.reply(GameEventsManager::kFinishAction, c.reply);
        EXPECT_EQ(handIn(1), c.result) << c.reply.body;
        EXPECT_FALSE(events()->isFinished(1));
    }
    m_server.reply(GameEventsManager::kFinishAction, FakeGameReply::stalled());
    int result = -1;
    events()->finishTask(1, [&result](int, GameEventTaskErrorType error, std::string) { result = error; });
    ASSERT_TRUE(m_server.waitForRequests(m_server.requestCount(), std::chrono::seconds(10)));
    // Moves the game's clock on by up to 22 seconds in steps of one, stopping once the time-out
    // has replaced the -1.
    for (int i = 0; i < 22 && result < 0; ++i) {
        director()->getScheduler()->update(1.0f);
    }
    EXPECT_EQ(result, GAME_EVENT_TASK_UNKNOWN) << "a time-out";
}

}  // namespace
}  // namespace gx::test
