#include "Classes/social/CLayerFriends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/social/CLayerOtherPlayerInfo.h"
#include "Classes/social/CLayerStranger.h"
#include "Classes/social/CLayerWriteMail.h"
#include "Classes/social/FriendsManage.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/Classes/social/SocialWindowFixture.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

class CLayerFriendsTest : public SocialWindowFixture {
protected:
    CLayerFriends* open() {
        WindowManager::getInstance()->pushWindow(&CLayerFriends::create, nullptr);
        return top<CLayerFriends>();
    }

    // The demo player's two friends, their profiles cached.
    void befriendDemoPlayers() {
        FriendsManage::getInstance()->setFriendList("10002,10003");
        ASSERT_TRUE(waitForAnswers());
    }

    static void touchRow(CLayerFriends* window, unsigned int index) {
        extension::GxTableViewCell* cell = window->getTableView()->cellAtIndex(index);
        ASSERT_NE(cell, nullptr);
        window->tableCellTouched(window->getTableView(), cell);
    }

    std::vector<int> rowIds(CLayerFriends* window) {
        std::vector<int> ids;
        for (const OtherPlayerInfo* row : window->getRows()) {
            ids.push_back(row->getId());
        }
        return ids;
    }
};

TEST_F(CLayerFriendsTest, TheListIsAskedForOnceWithinSixtySeconds) {
    CLayerFriends* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(rowIds(window), (std::vector<int>{10002, 10003})) << "the answer's profiles rebuilt it";
    window->onClose();
    setServerTime(kServerNow + 60);
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests("User/getfirned").size(), 1u);
}

TEST_F(CLayerFriendsTest, AFriendWithoutAProfileShowsOnceItArrives) {
    ASSERT_NO_FATAL_FAILURE(cachePlayers({10003}));
    FriendsManage::getInstance()->setFriendList("10002,10003");
    CLayerFriends* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(rowIds(window), std::vector<int>{10003}) << "one row fewer";
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(rowIds(window), (std::vector<int>{10002, 10003})) << "in the server's order";
}

TEST_F(CLayerFriendsTest, AddOpensTheStrangersBelowTheLimitAndSaysSoAtIt) {
    const int limit = FriendsManage::getInstance()->getMaxFriendCount();
    std::vector<int> ids;
    for (int id = 20001; id < 20001 + limit - 1; ++id) {
        ids.push_back(id);
    }
    FriendsManage::getInstance()->setFriendList(joinInts(ids));
    CLayerFriends* window = open();
    ASSERT_NE(window, nullptr);
    click(window->getAddButton());
    ASSERT_NE(top<CLayerStranger>(), nullptr) << "one below the limit";
    top<CLayerStranger>()->onClose();

    ids.push_back(20001 + limit - 1);
    FriendsManage::getInstance()->setFriendList(joinInts(ids));
    click(window->getAddButton());
    EXPECT_EQ(topLayer(), window);
    EXPECT_EQ(toasts(), Texts{CLayerFriends::kLimitText});
}

TEST_F(CLayerFriendsTest, ALetterGoesToTheTouchedFriend) {
    ASSERT_NO_FATAL_FAILURE(befriendDemoPlayers());
    CLayerFriends* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(touchRow(window, 1));
    auto* profile = top<CLayerOtherPlayerInfo>();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getPlayerId(), 10003);
    click(profile->getWriteButton());
    auto* letter = top<CLayerWriteMail>();
    ASSERT_NE(letter, nullptr);
    EXPECT_STREQ(letter->getTitleLabel()->getString(), "收件人:江东小霸王");
    EXPECT_EQ(windows().size(), 2u) << "on the friends' level";
}

TEST_F(CLayerFriendsTest, ADeletionIsToldAndShownOnlyOnTheServersSuccess) {
    ASSERT_NO_FATAL_FAILURE(befriendDemoPlayers());
    CLayerFriends* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(touchRow(window, 0));
    click(top<CLayerOtherPlayerInfo>()->getDeleteButton());
    auto* confirmation = top<CLayerConfirmationDialog>();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->getMessage(), "确定要删除好友 老将 吗？");
    EXPECT_EQ(confirmation->getTitle(), "删除好友");
    confirmation->onConfirm();
    EXPECT_EQ(topLayer(), window);
    EXPECT_EQ(rowIds(window), (std::vector<int>{10002, 10003}));
    EXPECT_EQ(toasts(), Texts{}) << "not before the answer";
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(m_server.requests("User/DelFriend").size(), 1u);
    EXPECT_EQ(m_server.requests("User/DelFriend")[0].params.at("id"), "10002");
    EXPECT_EQ(rowIds(window), std::vector<int>{10003});
    EXPECT_EQ(toasts(), Texts{"已经删除好友老将"});
}

TEST_F(CLayerFriendsTest, AFailedDeletionKeepsTheRowAndTellsNoSuccess) {
    ASSERT_NO_FATAL_FAILURE(befriendDemoPlayers());
    m_server.reply("User/DelFriend", FakeGameReply::status('0', "0"));
    CLayerFriends* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(touchRow(window, 1));
    click(top<CLayerOtherPlayerInfo>()->getDeleteButton());
    top<CLayerConfirmationDialog>()->onConfirm();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(rowIds(window), (std::vector<int>{10002, 10003}));
    EXPECT_EQ(toasts(), Texts{});
    EXPECT_EQ(popups().size(), 1u) << "the error popup";
}

TEST_F(CLayerFriendsTest, AHashInANameCannotBecomeTheTitle) {
    m_server.reply("User/GetPlayerInfo", FakeGameReply::success("10003%江东#小霸王%1%1%1%16%2%110003%" +
                                                                std::to_string(kServerNow)));
    FriendsManage::getInstance()->setFriendList("10003");
    ASSERT_TRUE(waitForAnswers());
    CLayerFriends* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(touchRow(window, 0));
    click(top<CLayerOtherPlayerInfo>()->getDeleteButton());
    auto* confirmation = top<CLayerConfirmationDialog>();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->getMessage(), "确定要删除好友 江东＃小霸王 吗？");
    EXPECT_EQ(confirmation->getTitle(), "删除好友");
}

}  // namespace
}  // namespace gx::test
