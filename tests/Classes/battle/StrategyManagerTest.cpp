// The strategy replies, as the server's "user/Sp" answers them, played on the battle screen's hand.
#include "Classes/battle/StrategyManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/StrategyButton.h"
#include "Classes/campaign/CLayerBattleStrategySelect.h"
#include "Classes/localserver/BattlePeer.h"
#include "Classes/net/CWeb.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxString.h"
#include "engine/files/GxFileUtils.h"
#include "engine/services/GxNotificationCenter.h"
#include "tests/Classes/battle/StrategyBattleFixture.h"
#include "tests/support/NotificationRecorder.h"
#include "tests/support/RecordingAudioEngine.h"

namespace gx::test {
namespace {

// A strategy of each effect kind of the sample pack: 600003 replaces cards (kind 10), 600004 changes
// numbers (17), 600005 attacks as three of a kind (36); 600001 (kind 3) only costs points.
constexpr int kReplace = 600003;
constexpr int kRenumber = 600004;
constexpr int kFixedHand = 600005;

struct CardFace {
    int cardId;
    int number;
    int index;
    bool operator==(const CardFace& other) const {
        return cardId == other.cardId && number == other.number && index == other.index;
    }
};

void PrintTo(const CardFace& card, std::ostream* out) {
    *out << "{" << card.cardId << ", " << card.number << ", " << card.index << "}";
}

class StrategyManagerTest : public StrategyBattleFixture {
protected:
    static std::vector<CardFace> faces() {
        std::vector<CardFace> cards;
        for (const CPoker* card : hand()->getHandList()) {
            cards.push_back({card->getCardId(), card->getNumber(), card->getIndex()});
        }
        return cards;
    }
    static std::vector<CLayerBattleStrategySelect*> windows() {
        return childrenOf<CLayerBattleStrategySelect>(WindowManager::getInstance()->getCurrentSceneNode());
    }
    static void openWindows(int count) {
        for (int i = 0; i < count; ++i) {
            WindowManager::getInstance()->pushWindow(
                WindowManager::factoryOf(GameWindow::BattleStrategySelect), nullptr);
        }
    }
    int soundsOf(const std::string& name) {
        int count = 0;
        for (const std::string& call : m_audio.take()) {
            count += call.find(name) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // The strategy window's request, its touch lock handed to the manager as the windows hand it; the
    // server answers with the whole reply given.
    void use(int itemId, const std::string& reply, bool handLock = true) {
        m_server.reply("user/Sp", FakeGameReply::raw(reply));
        if (handLock) {
            CommonUtils::lockTouches();
            manager()->acceptTouchLock();
        }
        CWeb::getInstance()->strategySelect(itemId, "", 0);
        ASSERT_TRUE(waitForAnswers());
    }
    void assist(const std::string& reply) {
        m_server.reply("user/Sp", FakeGameReply::raw(reply));
        CommonUtils::lockTouches();
        manager()->acceptTouchLock();
        CWeb::getInstance()->friendAttack(151201, 1, 10042);
        ASSERT_TRUE(waitForAnswers());
    }
};

// Positions 0 and 3 turn over and show their gold frames; at once their new cards, still covered, take
// their slots, the old ones leave, and the row is numbered again: the new cards last, as 5 and 6. They turn
// face up 0.5 s later, and touches come back 0.9 s after the start.
TEST_F(StrategyManagerTest, AReplacementSwapsTheCardsAtItsPositions) {
    openWindows(2);
    const std::vector<CPoker*> row = hand()->getHandList();
    CPoker* first = row[0];
    CPoker* fourth = row[3];
    const GxRetainRef keepFirst(first);
    const GxRetainRef keepFourth(fourth);
    const int firstSlot = row[0]->getTouchKey();
    std::vector<CardFace> expected;
    for (const int position : {1, 2, 4, 5, 6}) {
        expected.push_back({row[position]->getCardId(), row[position]->getNumber(), 0});
    }
    expected.push_back({110001, 9, 0});
    expected.push_back({110002, 4, 0});
    for (size_t i = 0; i < expected.size(); ++i) {
        expected[i].index = static_cast<int>(i);
    }

    use(kReplace, "1#20#600003#10#0,3^110001,110001,9,0$110002,110002,4,0");
    EXPECT_EQ(battle()->getStrategyGauge(), 30);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks + 1) << "the sender's lock back, the effect's taken";
    EXPECT_EQ(hand()->getHandList().size(), 9u);
    step(0.25f);
    EXPECT_EQ(faces(), expected);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(fourth->getParent(), nullptr);
    CPoker* replacement = hand()->getHandList()[5];
    EXPECT_EQ(replacement->getTouchKey(), firstSlot);
    EXPECT_TRUE(replacement->isVisible());
    EXPECT_EQ(windows().size(), 1u) << "one window closes";
    step(0.6f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks + 1);
    step(0.1f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
    EXPECT_EQ(windows().size(), 1u);
}

// A repeated position is replaced once; positions outside the hand and card texts without a position are
// left out; what can be applied is.
TEST_F(StrategyManagerTest, AReplacementOutsideTheContractAppliesWhatItCan) {
    const std::vector<CardFace> before = faces();
    use(kReplace,
        "1#0#600003#10#2,2,9,-1,x^110001,110001,9,0$110002,110002,4,0$110003,110003,5,0$"
        "110005,110005,6,0$110001,110001,7,0$110002,110002,8,0");
    step(1.0f);
    const std::vector<CardFace> after = faces();
    ASSERT_EQ(after.size(), 7u);
    EXPECT_EQ(after.back(), (CardFace{110001, 9, 6}));
    EXPECT_EQ(after[2].cardId, before[3].cardId);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);

    use(kReplace, "1#0#600003#10#1");
    step(1.0f);
    EXPECT_EQ(faces().size(), 7u);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
}

// A short hand: the new card is found as itself, wherever the list puts it.
TEST_F(StrategyManagerTest, AReplacementInAShortHandSwapsItsCard) {
    hand()->takeOffTable(hand()->getHandList()[6]);
    hand()->takeOffTable(hand()->getHandList()[5]);
    use(kReplace, "1#0#600003#10#4^110003,110003,13,0");
    step(1.0f);
    const std::vector<CardFace> after = faces();
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after.back(), (CardFace{110003, 13, 4}));
    for (const CPoker* card : hand()->getHandList()) {
        EXPECT_TRUE(card->isVisible());
    }
}

// The cost is spent when it lies in 0..100, never below no points; the button shows what is left.
TEST_F(StrategyManagerTest, TheCostIsSpentWithinItsRange) {
    struct Case {
        int cost;
        int left;
    };
    for (const Case& c : {Case{0, 50}, Case{101, 50}, Case{-1, 50}, Case{30, 20}, Case{80, 0}}) {
        battle()->setStrategyGauge(kPointsAtStart);
        use(600001, "1#" + std::to_string(c.cost) + "#600001#3#-");
        EXPECT_EQ(battle()->getStrategyGauge(), c.left) << c.cost;
        EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks) << c.cost;
        step(1.0f);
        ASSERT_NE(NewBattleLayer::getInstance()->getStrategyButton(), nullptr);
        EXPECT_EQ(NewBattleLayer::getInstance()->getStrategyButton()->getShownValue(), c.left) << c.cost;
    }
}

// Three cards flash and sound at once, get their numbers 0.16 s later, and one window closes.
TEST_F(StrategyManagerTest, ANumberChangeRenumbersEachCard) {
    openWindows(2);
    const std::vector<CPoker*> row = hand()->getHandList();
    const int flashesBefore = row[1]->getChildrenCount();
    const std::string indices[] = {std::to_string(row[1]->getIndex()), std::to_string(row[4]->getIndex()),
                                   std::to_string(row[6]->getIndex())};
    use(kRenumber, "1#30#600004#17#" + indices[0] + ",12$" + indices[1] + ",1$" + indices[2] + ",99");
    EXPECT_EQ(battle()->getStrategyGauge(), 20);
    EXPECT_EQ(soundsOf("card_number_change"), 3);
    EXPECT_EQ(row[1]->getChildrenCount(), flashesBefore + 1);
    step(0.1f);
    EXPECT_NE(row[1]->getNumber(), 12);
    step(0.1f);
    EXPECT_EQ(row[1]->getNumber(), 12);
    EXPECT_EQ(row[4]->getNumber(), 1);
    EXPECT_EQ(row[6]->getNumber(), 99);
    EXPECT_EQ(windows().size(), 1u);
    step(1.0f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
    EXPECT_EQ(row[1]->getChildrenCount(), flashesBefore) << "the flash went";
}

// Records of no card in the hand, or outside what a step can carry, change nothing: the points are spent,
// touches come back on the next frame and no window closes.
TEST_F(StrategyManagerTest, ANumberChangeOfNoCardOnlySpends) {
    openWindows(1);
    const std::vector<CardFace> before = faces();
    use(kRenumber, "1#10#600004#17#97,5$98,6$1000,3$1,100$2,-1$3$x,4");
    EXPECT_EQ(battle()->getStrategyGauge(), 40);
    EXPECT_EQ(soundsOf("card_number_change"), 0);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks + 1);
    step(0.04f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
    EXPECT_EQ(faces(), before);
    step(1.0f);
    EXPECT_EQ(windows().size(), 1u);
}

// The listed cards attack at once as the strategy's hand type; the window closes once the notification
// has reached everyone.
TEST_F(StrategyManagerTest, AFixedHandAttackSendsTheListedCards) {
    openWindows(1);
    IntegerNotifications types(NOTICE_POKER_ATK_CHANGE);
    // The server plays the turn as the strategy's hand.
    m_server.reply("user/battle_pve1", FakeGameReply::success("6#6#120001,110001,3,0"));
    use(kFixedHand, "1#60#600005#36#1,2,3");
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.lastRequest("user/battle_pve1").params.at("poke"), "1,2,3") << "sent as the turn";
    EXPECT_EQ(battle()->getStrategyGauge(), 0);
    EXPECT_EQ(types.values, std::vector<int>{6});
    EXPECT_EQ(hand()->getTypeId(), 6);
    EXPECT_EQ(windows().size(), 1u);
    step(0.04f);
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
}

// Nothing happens for a reply that does not match its strategy item but the sender's lock given back.
TEST_F(StrategyManagerTest, AReplyThatDoesNotMatchItsItemChangesNothing) {
    openWindows(1);
    const std::vector<CardFace> before = faces();
    for (const char* reply : {"1#10#600003#17#0,5", "1#10#400001#10#0^110001,110001,9,0",
                              "1#10#999999#10#0^110001,110001,9,0", "1#10#600003", "1"}) {
        use(kReplace, reply);
        step(1.0f);
        EXPECT_EQ(battle()->getStrategyGauge(), kPointsAtStart) << reply;
        EXPECT_EQ(faces(), before) << reply;
        EXPECT_EQ(windows().size(), 1u) << reply;
        EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks) << reply;
    }
    // A status other than 1 never comes through the request: the server's refusal does not answer it.
    CommonUtils::lockTouches();
    manager()->acceptTouchLock();
    GxNotificationCenter::sharedNotificationCenter()->postNotification(
        "WEBDATA_STRATEGY_USE_SUCCESS", GxString::create("0#10#600003#10#0^110001,110001,9,0"));
    EXPECT_EQ(battle()->getStrategyGauge(), kPointsAtStart);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
}

// A reply gives back only a lock handed over: a request that took none leaves the others' locks held. A
// refusal gives the handed lock back once, with its toast.
TEST_F(StrategyManagerTest, OnlyAHandedLockIsGivenBack) {
    CommonUtils::lockTouches();
    use(600001, "1#0#600001#3#-", false);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks + 1);
    CommonUtils::unlockTouches();

    m_server.reply("user/Sp", FakeGameReply::status('0', "refused"));
    CommonUtils::lockTouches();
    manager()->acceptTouchLock();
    CWeb::getInstance()->strategySelect(kReplace, "0", 0);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(manager()->getHandedLockCount(), 0);
    EXPECT_EQ(toasts(), std::vector<std::string>{"计策使用失败"});
    EXPECT_EQ(battle()->getStrategyGauge(), kPointsAtStart);
    step(5.0f);
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks) << "the toast's lock and the request's back";
}

// The assist's cost is its first record's second value; the whole reply is played as a friend's turn.
// Without "|", or with a one-value first record, no points are spent.
TEST_F(StrategyManagerTest, AnAssistAttackSpendsItsCostAndIsPlayed) {
    struct Case {
        const char* reply;
        int left;
        bool played;
    };
    NotificationCounter playbacks(NOTICE_ATTACK_BUTTON_DIM);
    for (const Case& c : {Case{"1#10", 50, false}, Case{"10|17", 50, false},
                          Case{"1#10|22#110001#2#11#0|1#110001,11#0,1,1,300#500|5#60", 40, true}}) {
        openWindows(1);
        assist(c.reply);
        EXPECT_EQ(battle()->getStrategyGauge(), c.left) << c.reply;
        EXPECT_EQ(battle()->isFriendAttackUsed(), c.played) << c.reply;
        EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks) << c.reply;
        step(0.1f);
        EXPECT_TRUE(windows().empty()) << c.reply;
    }
    EXPECT_EQ(playbacks.count(), 1) << "the played one";
    EXPECT_EQ(NewBattleLayer::getInstance()->getHandLevel(), 1);
}

}  // namespace
}  // namespace gx::test
