#include "Classes/social/CStrangerManage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/net/WebEvent.h"
#include "tests/Classes/social/SocialFixture.h"
#include "tests/support/GameLog.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;
using Ids = std::vector<int>;

constexpr int kEvents[] = {CStrangerManage::kEventStrangersChanged};
constexpr const char* kNoNotifications[] = {"none"};

CStrangerManage* strangers() {
    return CStrangerManage::getInstance();
}

using CStrangerManageTest = SocialFixture;

TEST_F(CStrangerManageTest, ARefreshEmptiesTheListAtOnceThenTakesTheServersOrder) {
    Log events;
    GameLog log(kEvents, kNoNotifications, events);
    strangers();
    GameListener::postEvent(kWebEventStrangers, "7,8");
    ASSERT_EQ(strangers()->getStrangerIds(), (Ids{7, 8}));
    strangers()->refresh();
    EXPECT_EQ(strangers()->getStrangerIds(), Ids{}) << "before the answer";
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(strangers()->getStrangerIds(), (Ids{10004, 10005, 10006, 10007, 10008, 10009}));
    EXPECT_EQ(events, (Log{"event 10023: ", "event 10023: "}));
}

TEST_F(CStrangerManageTest, AnEmptyAnswerIsAnEmptyList) {
    Log events;
    GameLog log(kEvents, kNoNotifications, events);
    m_server.reply("User/RefashFirend", FakeGameReply::success(""));
    strangers()->refresh();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(strangers()->getStrangerIds(), Ids{});
    EXPECT_EQ(events, Log{"event 10023: "});
}

TEST_F(CStrangerManageTest, AFailedRefreshLeavesTheListEmpty) {
    strangers();
    GameListener::postEvent(kWebEventStrangers, "7");
    m_server.reply("User/RefashFirend", FakeGameReply::httpError(500));
    strangers()->refresh();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(strangers()->getStrangerIds(), Ids{});
    EXPECT_EQ(popups().size(), 1u);
}

TEST_F(CStrangerManageTest, EveryInvitationIsRecorded) {
    EXPECT_FALSE(strangers()->isInvited(10004));
    strangers()->addInvited(10004);
    strangers()->addInvited(10004);
    EXPECT_TRUE(strangers()->isInvited(10004));
    EXPECT_FALSE(strangers()->isInvited(10005));
}

TEST_F(CStrangerManageTest, TheThrottlesWaitSixteenSecondsOfTheServersClock) {
    EXPECT_TRUE(strangers()->isRefreshDue());
    EXPECT_TRUE(strangers()->isIdSearchDue());
    strangers()->setRefreshTime(kServerNow);
    strangers()->setIdSearchTime(kServerNow - 10);
    strangers()->setNameSearchTime(kServerNow - 3);
    EXPECT_EQ(strangers()->getRefreshTime(), kServerNow);
    EXPECT_EQ(strangers()->getIdSearchTime(), kServerNow - 10);
    EXPECT_EQ(strangers()->getNameSearchTime(), kServerNow - 3);
    EXPECT_FALSE(strangers()->isRefreshDue());
    EXPECT_FALSE(strangers()->isIdSearchDue());
    setServerTime(kServerNow + 6);
    EXPECT_FALSE(strangers()->isRefreshDue());
    EXPECT_TRUE(strangers()->isIdSearchDue());
    setServerTime(kServerNow + 16);
    EXPECT_TRUE(strangers()->isRefreshDue());
    setServerTime(kServerNow - 100);
    EXPECT_TRUE(strangers()->isRefreshDue()) << "stamps ahead of a clock set back";
    EXPECT_TRUE(strangers()->isIdSearchDue());
}

}  // namespace
}  // namespace gx::test
