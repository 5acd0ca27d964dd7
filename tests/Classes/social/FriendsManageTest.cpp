#include "Classes/social/FriendsManage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/data/DB_User.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/WebEvent.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "tests/Classes/social/SocialFixture.h"
#include "tests/support/GameLog.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;
using Ids = std::vector<int>;

constexpr int kEvents[] = {kWebEventFriendAcceptFailed, FriendsManage::kEventFriendAdded,
                           FriendsManage::kEventFriendListChanged};
constexpr const char* kNoNotifications[] = {"none"};

FriendsManage* friends() {
    return FriendsManage::getInstance();
}

class FriendsManageTest : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        m_log = std::make_unique<GameLog>(kEvents, kNoNotifications, m_events);
    }
    void TearDown() override {
        m_log.reset();
        SocialFixture::TearDown();
    }

    size_t profileRequests() {
        EXPECT_TRUE(waitForAnswers());
        return m_server.requests("User/GetPlayerInfo").size();
    }

    Log m_events;
    std::unique_ptr<GameLog> m_log;
};

TEST_F(FriendsManageTest, TheLoginsListIsStampedAndItsProfilesFetchedInOneRequest) {
    EXPECT_TRUE(friends()->isUpdateDue()) << "never set";
    friends()->setFriendList("10002,10003");
    EXPECT_EQ(friends()->getFriendList(), (Ids{10002, 10003}));
    EXPECT_EQ(friends()->getFriendCount(), 2);
    EXPECT_EQ(friends()->getUpdateTime(), kServerNow);
    EXPECT_TRUE(friends()->isFriend(10003));
    EXPECT_FALSE(friends()->isFriend(10004));
    EXPECT_EQ(sentIds(), std::vector<std::string>{"10002,10003"});
    ASSERT_NE(COtherPlayer::getInstance()->findPlayer(10003), nullptr);
    EXPECT_EQ(COtherPlayer::getInstance()->findPlayer(10003)->getName(), "江东小霸王");
}

TEST_F(FriendsManageTest, AnEmptyAnswerEmptiesTheListAndStillStampsIt) {
    friends()->setFriendList("10002");
    m_server.reply("User/getfirned", FakeGameReply::success(""));
    setServerTime(kServerNow + 100);
    friends()->requestFriendList();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(friends()->getFriendList(), Ids{});
    EXPECT_EQ(friends()->getUpdateTime(), kServerNow + 100);
    setServerTime(kServerNow + 160);
    EXPECT_FALSE(friends()->isUpdateDue()) << "60 s are not more than 60";
    setServerTime(kServerNow + 161);
    EXPECT_TRUE(friends()->isUpdateDue());
    setServerTime(kServerNow + 50);
    EXPECT_TRUE(friends()->isUpdateDue()) << "a clock set back behind the stamp";
    EXPECT_EQ(m_events, Log{}) << "a refresh announces nothing";
}

TEST_F(FriendsManageTest, TheServersListReplacesOursAndAsksForTheProfilesItLacks) {
    friends()->setFriendList("10002");
    ASSERT_EQ(profileRequests(), 1u);
    friends()->requestFriendList();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(friends()->getFriendList(), (Ids{10002, 10003}));
    EXPECT_EQ(sentIds(), (std::vector<std::string>{"10002", "10003"}));
}

TEST_F(FriendsManageTest, AnAcceptedInvitationAddsItsSenderOnce) {
    friends()->setFriendList("10002,10003");
    ASSERT_EQ(profileRequests(), 1u);
    CWeb::getInstance()->addFriend(4);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(friends()->getFriendList(), (Ids{10002, 10003, 10010}));
    EXPECT_EQ(m_events, Log{"event 10076: "});
    EXPECT_EQ(sentIds(), (std::vector<std::string>{"10002,10003", "10010"}));

    CWeb::getInstance()->addFriend(4);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_events, (Log{"event 10076: ", "event 40: 1"})) << "friends already";
    EXPECT_EQ(friends()->getFriendCount(), 3);
}

TEST_F(FriendsManageTest, AddingAFriendAgainFetchesNothingButIsStillAnnounced) {
    friends()->setFriendList("10002");
    ASSERT_EQ(profileRequests(), 1u);
    GameListener::postEvent(kWebEventFriendAccepted, "1#10002");
    EXPECT_EQ(friends()->getFriendList(), Ids{10002});
    EXPECT_EQ(m_events, Log{"event 10076: "});
    EXPECT_EQ(profileRequests(), 1u);
}

TEST_F(FriendsManageTest, DeletingAnAbsentFriendIsStillAnnounced) {
    friends()->setFriendList("10002,10003,10002");
    GameListener::postEvent(kWebEventFriendRemoved, "1#10004");
    EXPECT_EQ(friends()->getFriendList(), (Ids{10002, 10003, 10002}));
    CWeb::getInstance()->deleteFriend("10002");
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(friends()->getFriendList(), (Ids{10003, 10002})) << "the first occurrence";
    EXPECT_EQ(m_events, (Log{"event 10088: ", "event 10088: "}));
}

TEST_F(FriendsManageTest, RepliesThatAreNotASuccessWithAnIdChangeNothing) {
    friends()->setFriendList("10002");
    for (const char* body : {"1", "", "0#10003", "2#10003"}) {
        GameListener::postEvent(kWebEventFriendAccepted, body);
        GameListener::postEvent(kWebEventFriendRemoved, body);
    }
    EXPECT_EQ(friends()->getFriendList(), Ids{10002});
    EXPECT_EQ(m_events, Log{});
}

TEST_F(FriendsManageTest, TheLimitGrowsWithTheLevelUpToSixty) {
    const std::pair<int, int> cases[] = {{1, 20}, {10, 25}, {41, 40}, {79, 59}, {80, 60}, {81, 60}};
    for (const auto& [level, limit] : cases) {
        DB_User::getInstance()->setLevel(level);
        EXPECT_EQ(friends()->getMaxFriendCount(), limit) << "level " << level;
    }
}

}  // namespace
}  // namespace gx::test
