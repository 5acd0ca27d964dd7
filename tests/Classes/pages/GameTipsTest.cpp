/*
 * Exercises the reminder dots: eight yes/no kinds computed from the game's managers, and the
 * listeners told about them. State enters through small helpers that feed sample text to the
 * managers, and is then picked up by init, by a posted notice, or by one of the timer checks that
 * run on the server clock. Listeners are keyed by node, so the fixture keeps two nodes and counts
 * the calls made for the first. The clock has to be running before init, or no checks are
 * scheduled; start keeps that order.
 */
#include "Classes/pages/GameTips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/battle/PVEManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/net/WebEvent.h"
#include "Classes/quests/EveryDay.h"
#include "Classes/quests/GameEventsManager.h"
#include "Classes/quests/QuestManager.h"
#include "Classes/quests/TaskManager.h"
#include "Classes/shell/TimeManager.h"
#include "Classes/social/CMailboxs.h"
#include "engine/GxScheduler.h"
#include "engine/nodes/GxNode.h"
#include "engine/services/GxNotificationCenter.h"
#include "tests/Classes/quests/ExploreDataText.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

// The sample's VIP table opens the VIP explore draw at level 8.
constexpr int kExploreVipLevel = 8;

class GameTipsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/"});
        m_owner = new GxNode();
        m_other = new GxNode();
    }
    // The base teardown runs first, so both nodes are still alive for whatever it takes down; only
    // then does the test give up the references it got from new.
    void TearDown() override {
        GameFixture::TearDown();
        m_owner->release();
        m_other->release();
    }

    // Fetched anew on each use, because some tests destroy the instance midway and a stored
    // pointer would dangle.
    static GameTips* tips() { return GameTips::getInstance(); }
    // Enough fragments to summon a general the player does not own: a general's next step is ready.
    static void ownFragmentsToSummon() { BagManager::getInstance()->init("310002,40,0"); }
    static QuestManager* quests() { return QuestManager::getInstance(); }
    // Lists the sample's event 1 with task 101 counted to its five.
    static void listReadyEventTask() { GameEventsManager::getInstance()->parseEventInfo("1;101,5;"); }
    // Lists main task 1001 (its stage won: ready) or 1002 (its stage not won), and daily task 3 counted to
    // its three times or not, from the sample's task tables.
    static void listTasks(bool dailyReady, bool mainReady) {
        // The stage is marked won in both cases, so readiness of the main task depends only on
        // which id is listed. For example, listTasks(true, false) passes "1002;3,3": main task not
        // ready, daily task ready.
        PVEManager::getInstance()->markCompleted(10101);
        TaskManager::getInstance()->init(std::string(mainReady ? "1001" : "1002") +
                                         (dailyReady ? ";3,3" : ";3,0"));
    }
    static void post(const char* name) {
        GxNotificationCenter::sharedNotificationCenter()->postNotification(name);
    }
    // The listener of m_owner, counting its calls.
    void listen() {
        tips()->addListener(m_owner, [this] { ++m_calls; });
    }
    // Starts the clock and the reminders.
    void start() {
        // The clock comes first: init run without it leaves the timer ids at 0, and later changes
        // would go unnoticed.
        TimeManager::getInstance()->start();
        tips()->init();
    }
    // Seconds of the server clock and of scheduler time, in frames.
    void pass(float seconds) {
        // Quarter seconds are exact in binary, so the step count is exact too: pass(1.5f) makes
        // six steps. The clock moves before the scheduler in each step, so whatever the update
        // runs already sees the new time.
        for (float done = 0; done < seconds; done += 0.25f) {
            m_clock.advance(0.25);
            director()->getScheduler()->update(0.25f);
        }
    }

    GxNode* m_owner = nullptr;
    GxNode* m_other = nullptr;
    int m_calls = 0;
};

TEST_F(GameTipsTest, EveryKindReadsFalseUntilInitComputesThemFromTheirManagers) {
    listReadyEventTask();
    listTasks(false, true);
    // The month's first reward waits.
    DB_User::getInstance()->getEveryDay()->parseItemList("10,100,0,0");
    ownFragmentsToSummon();
    quests()->parseQuestData(exploreDataWithFree({1, 3}));
    // Registered before start, so that a call made from inside init would be counted.
    listen();
    for (int kind = 0; kind < 8; ++kind) {
        EXPECT_FALSE(tips()->getTipState(kind)) << kind;
    }
    EXPECT_FALSE(tips()->getTipState(42)) << "a kind that does not exist";

    start();
    // Indexed by kind. Six things were made ready but only five kinds are true: draw 3 is the VIP
    // one, and no VIP level was set.
    const std::vector<bool> expected{true, true, true, true, false, false, true, false};
    for (int kind = 0; kind < 8; ++kind) {
        EXPECT_EQ(tips()->getTipState(kind), expected[static_cast<size_t>(kind)]) << kind;
    }
    EXPECT_EQ(m_calls, 0) << "init tells nobody";
    // A running check has an id above 0; 0 stands for no timer.
    EXPECT_GT(tips()->getEventLoopTimerId(), 0);
    EXPECT_GT(tips()->getTaskLoopTimerId(), 0);
    EXPECT_GT(tips()->getQuestLoopTimerId(), 0);
}

TEST_F(GameTipsTest, EitherListWithATaskReadyLightsTheTasksDot) {
    struct Case {
        bool daily;
        bool main;
        bool tip;
    };
    // The clock is never started here, so each result comes from init computing the kind again,
    // not from a timed check. The first case also shows that merely listing tasks does not light
    // the dot.
    for (const Case& c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}}) {
        listTasks(c.daily, c.main);
        tips()->init();
        EXPECT_EQ(tips()->getTipState(GameTips::kTask), c.tip) << c.daily << c.main;
    }
}

TEST_F(GameTipsTest, AListenerIsKeptOncePerNodeUntilItRemovesItself) {
    int second = 0;
    listen();
    tips()->addListener(m_owner, [&second] { ++second; });
    EXPECT_TRUE(tips()->hasListener(m_owner));
    // This notice tells listeners even when no state changed, so one post is enough to see who is
    // registered.
    post("MailboxRemindNotice");
    EXPECT_EQ(m_calls, 1);
    EXPECT_EQ(second, 0) << "the first callback stays";
    tips()->removeListener(m_owner);
    // Removing a node that never registered must be harmless.
    tips()->removeListener(m_other);
    post("MailboxRemindNotice");
    EXPECT_EQ(m_calls, 1);
    EXPECT_FALSE(tips()->hasListener(m_owner));
}

// The order in which listeners are called is left open, so the test checks the sum. Each callback
// removes the other node; a pass that walked a copy of the list without checking it again would
// reach both and give 2.
TEST_F(GameTipsTest, AnOwnerRemovedDuringThePassIsNotCalled) {
    int otherCalls = 0;
    // Whichever comes first takes the other off.
    tips()->addListener(m_owner, [this] {
        ++m_calls;
        tips()->removeListener(m_other);
    });
    tips()->addListener(m_other, [this, &otherCalls] {
        ++otherCalls;
        tips()->removeListener(m_owner);
    });
    post("GeneralPartRemindNotice");
    EXPECT_EQ(m_calls + otherCalls, 1);
}

TEST_F(GameTipsTest, AButtonLeavingAfterShutdownLeavesTheNextGamesRemindersListening) {
    GameTips::destroyInstance();
    // A town button leaves the stage after the close path let the reminders go, then the director's
    // notification centre goes with the director.
    GameTips::forgetListener(m_owner);
    GxNotificationCenter::purgeNotificationCenter();
    listen();
    post("MailboxRemindNotice");
    EXPECT_EQ(m_calls, 1);
}

TEST_F(GameTipsTest, TheGeneralAndMailNoticesAlwaysTellAndTheSignInNoticesOnlyOnAChange) {
    start();
    listen();
    post("GeneralPartRemindNotice");
    post("MailboxRemindNotice");
    EXPECT_EQ(m_calls, 2) << "without a change";
    // A new mail: the mailbox's merge posts the notice itself.
    GameListener::postEvent(kWebEventMailList, "1#标题#正文#0#0#1#");
    EXPECT_TRUE(tips()->getTipState(GameTips::kMail));
    ownFragmentsToSummon();
    post("GeneralPartRemindNotice");
    EXPECT_TRUE(tips()->getTipState(GameTips::kGeneralStep));
    // Two calls from before, one from the notice the mail merge posted, and one from the general
    // notice.
    EXPECT_EQ(m_calls, 4);

    post("EveryDayReward");
    post("VipLevelChange");
    EXPECT_EQ(m_calls, 4) << "the sign-in count did not change";
    // A doubled day reached by the player's VIP level: two claims wait.
    DB_User::getInstance()->getEveryDay()->parseItemList("10,100,1,0");
    DB_User::getInstance()->setVipLevel(1);
    post("VipLevelChange");
    EXPECT_EQ(m_calls, 5);
    EXPECT_TRUE(tips()->getTipState(GameTips::kSignIn));
    // The count is still two, so a repeated notice stays silent.
    post("EveryDayReward");
    EXPECT_EQ(m_calls, 5);
}

TEST_F(GameTipsTest, TheEventAndTaskChecksTellOnlyOfAChangeOnceASecond) {
    start();
    listen();
    pass(3.0f);
    EXPECT_EQ(m_calls, 0) << "nothing changed";
    listReadyEventTask();
    // One and a half seconds hold at least one run of a once-a-second check, wherever its phase
    // stands. If a second run falls inside, it finds nothing new and adds no call.
    pass(1.5f);
    EXPECT_EQ(m_calls, 1);
    EXPECT_TRUE(tips()->getTipState(GameTips::kEventTask));
    listTasks(true, false);
    pass(1.5f);
    EXPECT_EQ(m_calls, 2);
    EXPECT_TRUE(tips()->getTipState(GameTips::kTask));
    pass(3.0f);
    EXPECT_EQ(m_calls, 2);
}

// Both kinds are updated before listeners are told, so a listener called once can read both new
// states.
TEST_F(GameTipsTest, TwoExploreKindsChangingInOnePassTellOnce) {
    start();
    listen();
    quests()->parseQuestData(exploreDataWithFree({1, 2}));
    pass(1.5f);
    EXPECT_EQ(m_calls, 1);
    EXPECT_TRUE(tips()->getTipState(GameTips::kExploreType1));
    EXPECT_TRUE(tips()->getTipState(GameTips::kMainPageRedDot));
}

TEST_F(GameTipsTest, TheVipDrawIsFalseBelowItsLevelAndFollowsItFromThere) {
    // Set before start, so init already computes the kind at level 7. The draw stays free
    // throughout, which leaves the level as the only thing that changes.
    DB_User::getInstance()->setVipLevel(kExploreVipLevel - 1);
    quests()->parseQuestData(exploreDataWithFree({3}));
    start();
    listen();
    EXPECT_FALSE(tips()->getTipState(GameTips::kExploreVip));
    pass(2.0f);
    EXPECT_FALSE(tips()->getTipState(GameTips::kExploreVip)) << "the check leaves it below the level";
    EXPECT_EQ(m_calls, 0);
    DB_User::getInstance()->setVipLevel(kExploreVipLevel);
    pass(1.5f);
    EXPECT_TRUE(tips()->getTipState(GameTips::kExploreVip));
    EXPECT_EQ(m_calls, 1);
}

TEST_F(GameTipsTest, ALaterLoginStopsTheEarlierChecksFirst) {
    start();
    const size_t timers = TimeManager::getInstance()->getTimerCount();
    // The three are the event, task and quest checks. Nothing else is on the clock, so the total
    // can be read as the reminders' own.
    EXPECT_EQ(timers, 3u);
    const int firstEventLoop = tips()->getEventLoopTimerId();
    tips()->init();
    EXPECT_EQ(TimeManager::getInstance()->getTimerCount(), timers);
    // A new id shows that the old timer was replaced; an equal count alone would also fit an init
    // that kept it.
    EXPECT_NE(tips()->getEventLoopTimerId(), firstEventLoop);
    GameTips::destroyInstance();
    EXPECT_EQ(TimeManager::getInstance()->getTimerCount(), 0u) << "the reminders' checks leave with them";
}

TEST_F(GameTipsTest, WithoutTheClockNoCheckRuns) {
    tips()->init();
    EXPECT_EQ(tips()->getEventLoopTimerId(), 0);
    listen();
    // Listed after init, so only a timed check could find it.
    listReadyEventTask();
    pass(2.0f);
    EXPECT_EQ(m_calls, 0);
    EXPECT_FALSE(tips()->getTipState(GameTips::kEventTask));
}

}  // namespace
}  // namespace gx::test
