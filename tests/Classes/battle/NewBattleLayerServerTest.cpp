// The battle screen's turn and retreat against the local server's battle peer.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/NewBattleUnitStateBar.h"
#include "Classes/localserver/BattlePeer.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/ButtonNode.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "engine/base/GxInteger.h"
#include "engine/files/GxFileUtils.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GxFingers.h"
#include "tests/support/NotificationRecorder.h"

namespace gx::test {
namespace {

class NewBattleLayerServerTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // A player past the tutorial: no tutorial step starts with the wave.
        GameGuideManager::setEnabled(false);
        GxFileUtils::sharedFileUtils()->setSearchPaths(searchPaths());
        showLoadingPage();
        BattlePeer::install(m_server, m_peer);
        // As the application does at its start: the screen listens to the model before any reply.
        screen();
        // Stage 10101's first wave: the taunting 1000001 at 0, 1000002 at 1, nobody at 2.
        battle()->requestBattleStart(10101);
        ASSERT_TRUE(waitForAnswers());
        ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
        ASSERT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_BATTLE);
        ASSERT_TRUE(screen()->isRunning());
        // The wave walks in, the hand is dealt and the turn comes to the player.
        ASSERT_TRUE(refreshUntil([] {
            return screen()->getState() == NewBattleLayer::kStatePlayerTurn &&
                   NewBattleLayer::getBusyCount() == 0;
        }));
    }

    void TearDown() override {
        EXPECT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
        GameServerFixture::TearDown();
    }

    // Without the skeletons the units have no figures, bars or strikes to play.
    virtual std::vector<std::string> searchPaths() const { return {"Data/", "Uncompressed/"}; }

    static NewBattleData* battle() { return NewBattleData::getInstance(); }
    // Chooses the dealt cards of those indices, in that order, as taps do.
    void choose(const std::vector<int>& indices) {
        CPokerManager* hand = screen()->getPokerManager();
        ASSERT_TRUE(refreshUntil(
            [hand] { return hand->getHandList().size() == static_cast<size_t>(CPokerManager::kRowLength); }));
        for (const int index : indices) {
            CPoker* card = hand->findCardByIndex(index);
            ASSERT_NE(card, nullptr) << index;
            card->postTouchIn();
        }
    }
    static NewBattleLayer* screen() { return NewBattleLayer::getInstance(); }
    static CLayerConfirmationDialog* retreatDialog() {
        return dynamic_cast<CLayerConfirmationDialog*>(
            screen()
                ->getLayer(NewBattleLayer::kDialogContainer)
                ->getChildByTag(NewBattleLayer::kRetreatDialogTag));
    }
    static bool playersTurn() {
        return screen()->getState() == NewBattleLayer::kStatePlayerTurn &&
               NewBattleLayer::getBusyCount() == 0;
    }
    static NewBattleUnitStateBar* bar(int position) { return screen()->getUnit(position).getStateBar(); }
    // A finger's tap in the middle of the touch area of the unit's bar.
    void tapBar(int position) {
        ASSERT_NE(bar(position), nullptr) << position;
        CommonUtils::ButtonNode* button = bar(position)->getTapButton();
        ASSERT_NE(button, nullptr) << position;
        m_fingers.tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }
    // The hand as the screen holds it, by index: "card id,number,kind" each.
    static std::vector<std::string> shownHand() {
        std::vector<std::string> cards;
        const CPokerManager* hand = screen()->getPokerManager();
        for (int index = 0; index < static_cast<int>(hand->getHandList().size()); ++index) {
            const CPoker* card = hand->findCardByIndex(index);
            cards.push_back(card ? intToString(card->getCardId()) + "," + intToString(card->getNumber()) +
                                       "," + intToString(card->getKind())
                                 : "none");
        }
        return cards;
    }
    // The hand as the peer keeps it, in the same form.
    std::vector<std::string> peerHand() {
        FakeGameRequest request;
        request.action = "User/GetBattle";
        request.params = {{"userid", m_server.lastRequest("user/creatbattle_pve1").params["userid"]}};
        for (const std::string& field : splitString(m_peer->answer(request).body, "#")) {
            const std::vector<std::string> cards = splitString(field, "$");
            if (cards.size() == BattlePeer::kHandSize) {
                std::vector<std::string> hand;
                for (const std::string& card : cards) {
                    const std::vector<std::string> values = splitString(card, ",");
                    hand.push_back(values.size() == 4 ? values[0] + "," + values[2] + "," + values[3] : card);
                }
                return hand;
            }
        }
        return {};
    }
    std::map<std::string, std::string> sentTurn() const {
        std::map<std::string, std::string> params = m_server.lastRequest("user/battle_pve1").params;
        for (const char* session : {"userid", "pwd", "clientver"}) {
            params.erase(session);
        }
        return params;
    }

    const std::shared_ptr<BattlePeer> m_peer =
        std::make_shared<BattlePeer>(std::string(GX_RES_DIR) + "/Data/");
    GxFingers m_fingers;
};

// The same with the units' figures, their bars and what the turns play on them.
class NewBattleLayerFiguresServerTest : public NewBattleLayerServerTest {
protected:
    std::vector<std::string> searchPaths() const override {
        return {"Data/", "Animation/", "FNT/", "Uncompressed/"};
    }
};

// With the taunting strongman in the wave, a tap on the archer leaves the arrow on the strongman, and the
// turn's cards strike the strongman: the unit marked is the unit damaged. The turn names the enemy tapped.
TEST_F(NewBattleLayerFiguresServerTest, TheTurnStrikesTheEnemyUnderTheArrow) {
    NewBattleUnitStateBar* strongman = bar(0);
    NewBattleUnitStateBar* archer = bar(1);
    ASSERT_NE(strongman, nullptr);
    ASSERT_NE(archer, nullptr);
    ASSERT_TRUE(strongman->isTaunting());
    ASSERT_FALSE(archer->isTaunting());
    ASSERT_NO_FATAL_FAILURE(tapBar(1));
    refresh(1);
    EXPECT_NE(strongman->getTargetMarker(), nullptr);
    EXPECT_EQ(archer->getTargetMarker(), nullptr);

    choose({2, 5});
    screen()->handleSignal(SIGNAL_ATTACK_PRESSED, {});
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(sentTurn().at("enemy"), "1");
    ASSERT_TRUE(refreshUntil(playersTurn));
    EXPECT_LT(strongman->getShownHp(), 1200);
    EXPECT_EQ(strongman->getShownHp(), battle()->getUnit(0).hp);
    EXPECT_EQ(archer->getShownHp(), 800);
    EXPECT_EQ(battle()->getUnit(1).hp, 800);
    EXPECT_NE(strongman->getTargetMarker(), nullptr) << "the arrow stays";
    EXPECT_EQ(archer->getTargetMarker(), nullptr);
}

// Turn after turn, through cards drawn and granted, the cards' marks and the next wave, the screen holds
// the peer's hand card for card in the order of the indices "poke" sends, so the cards each turn throws are
// the ones chosen. Single cards leave the enemies standing to strike until a card is granted; then five a
// turn end the wave.
TEST_F(NewBattleLayerFiguresServerTest, TheScreenHoldsThePeersHandTurnAfterTurn) {
    struct Replies {
        std::mutex mutex;
        std::string all;
    };
    const auto replies = std::make_shared<Replies>();
    m_server.route("user/battle_pve1", [peer = m_peer, replies](const FakeGameRequest& request) {
        FakeGameReply reply = peer->answer(request);
        const std::lock_guard<std::mutex> lock(replies->mutex);
        replies->all += reply.body + "\n";
        return reply;
    });
    const auto seen = [replies](const char* record) {
        const std::lock_guard<std::mutex> lock(replies->mutex);
        return replies->all.find(record) != std::string::npos;
    };
    CPokerManager* hand = screen()->getPokerManager();
    for (int turn = 0;; ++turn) {
        ASSERT_LT(turn, 20) << "no card granted or no next wave";
        ASSERT_TRUE(refreshUntil([hand] {
            return playersTurn() &&
                   hand->getHandList().size() == static_cast<size_t>(CPokerManager::kRowLength);
        })) << "turn "
            << turn;
        ASSERT_EQ(shownHand(), peerHand()) << "turn " << turn;
        if (seen("|7#")) {
            break;
        }
        // A locked card is left alone, one the turn chose by itself kept.
        const size_t cards = seen("|24#") ? 5 : 1;
        for (int index = 0; index < CPokerManager::kRowLength && hand->getSelectedList().size() < cards;
             ++index) {
            CPoker* card = hand->findCardByIndex(index);
            if (card && !card->isSelected() && card->getKind() != 1) {
                card->postTouchIn();
            }
        }
        screen()->handleSignal(SIGNAL_ATTACK_PRESSED, {});
        ASSERT_TRUE(waitForAnswers());
    }
}

// The turn carries the wave, the chosen cards and the target: the empty place chosen gives way to the
// taunting enemy. Its reply starts the playback.
TEST_F(NewBattleLayerServerTest, TheAttackButtonSendsTheTurnAndItsReplyIsPlayed) {
    choose({2, 5});
    screen()->handleSignal(SIGNAL_TARGET_SELECTED, {GxInteger::create(2)});
    screen()->handleSignal(SIGNAL_ATTACK_PRESSED, {});
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStateWaiting);
    screen()->handleSignal(SIGNAL_ATTACK_PRESSED, {});
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests("user/battle_pve1").size(), 1u)
        << "a second press while waiting sends nothing";
    EXPECT_EQ(sentTurn(),
              (std::map<std::string, std::string>{{"stage", "0"}, {"poke", "2,5"}, {"enemy", "0"}}));
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStatePlayback);
    EXPECT_EQ(NewBattleLayer::getBusyCount(), 1) << "the playback holds the screen";
}

// A successful turn reply that names no played cards and deals none gives the turn back with the chosen
// cards still up and the play-cards button lit for them; the next turn sends each of them once.
TEST_F(NewBattleLayerServerTest, ATurnReplyWithoutCardsLeavesTheChoicePlayable) {
    CPokerManager* hand = screen()->getPokerManager();
    for (const char* payload : {"", "xyz"}) {
        SCOPED_TRACE(payload);
        std::vector<std::string> notes;
        const NotificationRecorder lit(NOTICE_ATTACK_BUTTON_LIGHT, notes);
        const NotificationRecorder dimmed(NOTICE_ATTACK_BUTTON_DIM, notes);
        choose({0, 1, 2, 3, 4});
        m_server.reply("user/battle_pve1", FakeGameReply::success(payload));
        screen()->handleSignal(SIGNAL_ATTACK_PRESSED, {});
        ASSERT_TRUE(waitForAnswers());
        EXPECT_EQ(sentTurn().at("poke"), "0,1,2,3,4");
        ASSERT_TRUE(refreshUntil([] {
            return screen()->getState() == NewBattleLayer::kStatePlayerTurn &&
                   NewBattleLayer::getBusyCount() == 0;
        }));
        EXPECT_EQ(hand->getSelectedIndexText(), "0,1,2,3,4");
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.back(), std::string("note ") + NOTICE_ATTACK_BUTTON_LIGHT + ": ")
            << "the button shows";
    }
}

// Cancelling the retreat gives the same turn back; confirming sends one leave, whose reply brings the main
// page with the model emptied.
TEST_F(NewBattleLayerServerTest, TheRetreatCancelledKeepsTheHandAndConfirmedLeavesOnce) {
    CPokerManager* hand = screen()->getPokerManager();
    choose({1});
    screen()->handleSignal(SIGNAL_EXIT_PRESSED, {});
    ASSERT_NE(retreatDialog(), nullptr);
    retreatDialog()->onCancel();
    EXPECT_EQ(retreatDialog(), nullptr);
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStatePlayerTurn);
    EXPECT_EQ(screen()->getPokerManager(), hand);
    EXPECT_EQ(hand->getSelectedIndexText(), "1");
    EXPECT_TRUE(m_server.requests("user/cancelbattle1").empty());

    screen()->handleSignal(SIGNAL_EXIT_PRESSED, {});
    ASSERT_NE(retreatDialog(), nullptr);
    retreatDialog()->onConfirm();
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStateWaiting);
    screen()->onExitConfirmed();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests("user/cancelbattle1").size(), 1u);
    EXPECT_FALSE(battle()->isBattleLoaded());
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStateIdle);
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_MAIN);
    EXPECT_EQ(screen()->getParent(), nullptr);
}

}  // namespace
}  // namespace gx::test
