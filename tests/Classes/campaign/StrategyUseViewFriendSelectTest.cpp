// The friend-assist window: the offered friends' cards once their profiles are there, the choice, and the
// assist sent with the enemy chosen on the battle screen.
#include "Classes/campaign/StrategyUseViewFriendSelect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/campaign/CLayerBattleStrategySelect.h"
#include "Classes/campaign/FriendGeneralPokerCell.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/ui/CPokerView.h"
#include "tests/Classes/campaign/StrategyWindowFixture.h"

namespace gx::test {
namespace {

constexpr int kAssist = 153001;
constexpr const char* kProfiles =
    "10003%江东小霸王%100%80%400%12%3%110003%0^10004%卧龙%90%90%300%10%2%110002%0^"
    "10005%锦马超%120%60%500%15%4%110034%0";

class StrategyUseViewFriendSelectTest : public StrategyWindowFixture {
protected:
    StrategyUseViewFriendSelect* open(const std::vector<int>& friends) {
        battle()->setAssistPlayerIds(friends);
        auto* window = openTarget<StrategyUseViewFriendSelect>(kAssist);
        EXPECT_TRUE(waitForAnswers());
        return window;
    }
    void tapCell(FriendGeneralPokerCell* cell) { tapAt(centreOf(cell)); }
    static std::vector<bool> highlighted(StrategyUseViewFriendSelect* window) {
        std::vector<bool> shown;
        for (const FriendGeneralPokerCell* cell : window->getCells()) {
            shown.push_back(cell->getCardView()->isSelected());
        }
        return shown;
    }
};

// The profiles come first; the three cards stand 131 apart, the row shifted left by 131.
TEST_F(StrategyUseViewFriendSelectTest, ThreeFriendsInARow) {
    m_server.reply("User/GetPlayerInfo", FakeGameReply::success(kProfiles));
    StrategyUseViewFriendSelect* window = open({10003, 10004, 10005});
    ASSERT_TRUE(window->isBuilt());
    EXPECT_EQ(requestParam(m_server.lastRequest("User/GetPlayerInfo").params, "id"), "10003,10004,10005");
    ASSERT_EQ(window->getCells().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(window->getCells()[i]->getPositionX(), 131.0f * static_cast<float>(i));
    }
    EXPECT_FLOAT_EQ(window->getCentreNode()->getPositionX(), 645.0f / 2.0f - 131.0f);
    EXPECT_NE(labelShowing(window->getCells()[1], "卧龙"), nullptr);
    EXPECT_EQ(window->getCells()[2]->getCardView()->getCardId(), 110034);
    EXPECT_EQ(window->getCloseButton(), nullptr);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
}

// A second choice moves the highlight; the chosen one stays chosen; a touch that ends off its card
// chooses nothing.
TEST_F(StrategyUseViewFriendSelectTest, TheChoiceMoves) {
    m_server.reply("User/GetPlayerInfo", FakeGameReply::success(kProfiles));
    StrategyUseViewFriendSelect* window = open({10003, 10004, 10005});
    const std::vector<FriendGeneralPokerCell*> cells = window->getCells();
    const GxPoint first = centreOf(cells[0]);
    m_fingers.down(first);
    m_fingers.up(first + GxPoint(0.0f, 200.0f));
    EXPECT_EQ(window->getChosenFriend(), -1);
    EXPECT_EQ(highlighted(window), (std::vector<bool>{false, false, false}));
    tapCell(cells[0]);
    tapCell(cells[2]);
    EXPECT_EQ(window->getChosenFriend(), 10005);
    EXPECT_EQ(highlighted(window), (std::vector<bool>{false, false, true}));
    tapCell(cells[2]);
    EXPECT_EQ(window->getChosenFriend(), 10005);
    EXPECT_EQ(highlighted(window), (std::vector<bool>{false, false, true}));
}

// Without a choice the confirm asks for one; with one the assist goes out with the battle's target, and
// its answer closes the window, spends the cost and plays the assist, once a battle.
TEST_F(StrategyUseViewFriendSelectTest, TheAssistIsSentOnceABattle) {
    m_server.reply("User/GetPlayerInfo", FakeGameReply::success(kProfiles));
    StrategyUseViewFriendSelect* window = open({10003, 10004, 10005});
    pressButton(window->getConfirmButton());
    expectToasts({"请选择出击好友"});
    EXPECT_TRUE(m_server.requests("user/Sp").empty());
    tapCell(window->getCells()[1]);
    m_server.reply("user/Sp", FakeGameReply::success("20|22#110001#1#13#0|1#110001,13#0,1,1,300#500"));
    pressButton(window->getConfirmButton());
    EXPECT_GT(CommonUtils::getTouchLockCount(), m_locks) << "until the answer";
    ASSERT_TRUE(waitForAnswers());
    const FakeGameRequest sent = m_server.lastRequest("user/Sp");
    EXPECT_EQ(requestParam(sent.params, "itemid"), "153001");
    EXPECT_EQ(requestParam(sent.params, "friend"), "10004");
    EXPECT_EQ(requestParam(sent.params, "enemy"),
              std::to_string(NewBattleLayer::getInstance()->getTargetPosition()));
    step(0.1f);
    EXPECT_EQ(windowCount(), 0u);
    EXPECT_EQ(battle()->getStrategyGauge(), kPointsAtStart - 20);
    EXPECT_TRUE(battle()->isFriendAttackUsed());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
    // The friend's attack is played; then the turn is the player's again.
    ASSERT_TRUE(refreshUntil(playersTurn));

    // The list now greys the assist; the server refuses a second one with "1".
    CLayerBattleStrategySelect* list = openList();
    EXPECT_TRUE(cellOf(list, kAssist)->isDisabled());
    windows()->popWindow(nullptr);
    window = open({10003, 10004, 10005});
    tapCell(window->getCells()[0]);
    m_server.reply("user/Sp", FakeGameReply::status('0', "1"));
    pressButton(window->getConfirmButton());
    ASSERT_TRUE(waitForAnswers());
    expectToasts({"已经使用过该计策"});
    EXPECT_EQ(windowCount(), 0u);
    EXPECT_EQ(battle()->getStrategyGauge(), kPointsAtStart - 20);
    step(1.0f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
}

// Friends the window cannot show get no card: ids below 1 (said once), ids without a profile; then, and
// without any friend, the close button leads back to the battle.
TEST_F(StrategyUseViewFriendSelectTest, MissingFriendsLeaveAWayBack) {
    struct Case {
        const char* name;
        std::vector<int> friends;
        size_t cards;
        std::vector<std::string> toasts;
    };
    m_server.reply("User/GetPlayerInfo", FakeGameReply::success(kProfiles));
    for (const Case& c : {Case{"no friend", {}, 0, {}}, Case{"a bad id", {0, 10003, -4}, 1, {"好友数据异常"}},
                          Case{"no profile", {10003, 10099}, 1, {}}}) {
        StrategyUseViewFriendSelect* window = open(c.friends);
        ASSERT_TRUE(window->isBuilt()) << c.name;
        EXPECT_EQ(window->getCells().size(), c.cards) << c.name;
        expectToasts(c.toasts);
        ASSERT_NE(window->getCloseButton(), nullptr) << c.name;
        pressButton(window->getCloseButton());
        EXPECT_EQ(windowCount(), 0u) << c.name;
        step(1.0f);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks) << c.name;
    }
}

// Until the profiles are there the window shows nothing; closed meanwhile, it is never built.
TEST_F(StrategyUseViewFriendSelectTest, TheWindowWaitsForTheProfiles) {
    m_server.reply("User/GetPlayerInfo", FakeGameReply::stalled());
    battle()->setAssistPlayerIds({10003});
    auto* window = openTarget<StrategyUseViewFriendSelect>(kAssist);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isBuilt());
    EXPECT_EQ(window->getChildrenCount(), 0u);
    const GxRetainRef keep(window);
    windows()->popWindow(nullptr);
    m_server.reply("User/GetPlayerInfo", FakeGameReply::success(kProfiles));
    step(0.1f);
    EXPECT_FALSE(window->isBuilt());
}

}  // namespace
}  // namespace gx::test
