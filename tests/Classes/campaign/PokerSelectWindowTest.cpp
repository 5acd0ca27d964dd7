// The strategy target windows: the hand's selection rule, the confirm refusals and requests, the offers
// and the cards they turn over, and the close button where a window would otherwise hold the player.
#include "Classes/campaign/PokerSelectWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/battle/CPoker.h"
#include "Classes/campaign/SelectNumberCell.h"
#include "Classes/campaign/StrategyMultiple.h"
#include "Classes/campaign/StrategyRadio.h"
#include "Classes/campaign/StrategySelectMini.h"
#include "Classes/campaign/StrategySelectNumber.h"
#include "Classes/ui/CPokerView.h"
#include "engine/base/GxString.h"
#include "engine/services/GxNotificationCenter.h"
#include "tests/Classes/campaign/StrategyWindowFixture.h"

namespace gx::test {
namespace {

// Sample strategies: 151202 troop cards only, two at most (type 36); 600005 three cards (type 36);
// 600003 one card (type 10, a replacement); 152002 the radio window, general cards only; 152003 the
// multiple window, three offers at most (type 34); 600002 a number of "-2,1,3".
constexpr int kTwoTroops = 151202;
constexpr int kThreeCards = 600005;
constexpr int kOneCard = 600003;
constexpr int kRadio = 152002;
constexpr int kMultiple = 152003;
constexpr int kNumber = 600002;

// Cards are named here in two ways: by touch key, the zone of the hand that is tapped, and by
// position, the index that requests to the server carry. The helpers find cards by key and convert
// to a position just where a request or reply is compared.
class PokerSelectWindowTest : public StrategyWindowFixture {
protected:
    // The touch keys of the hand's general cards (general) or troop cards, in key order.
    static std::vector<int> keys(bool general) {
        // The hand is read at the time of the call, so the keys must be fetched again where the
        // hand may have changed. A key without a card gives null and is skipped.
        std::vector<int> found;
        for (int key = 0; key < PokerSelectWindow::kHandKeys; ++key) {
            const CPoker* card = hand()->findCardByKey(key);
            if (card && card->isGeneralCard() == general) {
                found.push_back(key);
            }
        }
        return found;
    }
    // Reads the highlights of the card views, not the window's own list, so a test can check that
    // the two agree. The result is in key order, not in the order of choice.
    static std::vector<int> selectedKeys() {
        std::vector<int> found;
        for (int key = 0; key < PokerSelectWindow::kHandKeys; ++key) {
            const CPoker* card = hand()->findCardByKey(key);
            if (card && card->getView()->isSelected()) {
                found.push_back(key);
            }
        }
        return found;
    }
    // Touch zones lie 117 points apart, starting at x 60; key 2, for example, is tapped at x 294.
    void tapZone(int key) { tapAt(GxPoint(60.0f + 117.0f * static_cast<float>(key), 83.5f)); }
    // The ordinal is the child's place in the centre node, so it matches an offer or a number by
    // order. The child's position is relative to that node, which is shifted to centre its row,
    // and must be converted before it can be tapped.
    void tapCentreChild(PokerSelectWindow* window, int ordinal) {
        GxNode* zone = static_cast<GxNode*>(window->getCentreNode()->getChildren()->objectAtIndex(ordinal));
        tapAt(window->getCentreNode()->convertToWorldSpace(zone->getPosition()));
    }
    // Gives the hand position that the request's list is made of; the key must have a card.
    static int positionOfKey(int key) { return hand()->findCardByKey(key)->getIndex(); }
    // Popping continues until no window is left, so that a following case starts from the bare
    // battle screen.
    void closeAll() {
        while (windowCount() > 0) {
            windows()->popWindow(nullptr);
        }
        step(0.1f);
    }
};

// Each tap, in order, on the general (g) or troop (t) card of that rank; the cards chosen after them.
TEST_F(PokerSelectWindowTest, TheSelectionRule) {
    // A card is described by kind and rank because the keys of generals and troops depend on the
    // hand that was dealt.
    struct Tap {
        bool general;
        int rank;
    };
    struct Case {
        const char* name;
        int strategy;
        std::vector<Tap> taps;
        std::vector<Tap> chosen;
        std::vector<std::string> toasts;
    };
    // In the fourth case t0 and t1 fill both places, the second tap on t0 leaves t1 alone, and t2
    // then joins behind it, giving t1, t2. With a limit of one a new tap replaces the choice, and
    // tapping the chosen card again does not clear it.
    const Tap g0{true, 0}, g1{true, 1}, t0{false, 0}, t1{false, 1}, t2{false, 2};
    for (const Case& c : {
             Case{"troops only refuses a general", kTwoTroops, {g0}, {}, {"只允许选部队牌"}},
             Case{"generals only refuses a troop", kRadio, {t0}, {}, {"只允许选武将牌"}},
             Case{"at most two", kTwoTroops, {t0, t1, t2}, {t0, t1}, {}},
             Case{"a second tap lets go and frees a place", kTwoTroops, {t0, t1, t0, t2}, {t1, t2}, {}},
             Case{"one choice moves", kRadio, {g0, g1}, {g1}, {}},
             Case{"the chosen one stays chosen", kOneCard, {t0, t0}, {t0}, {}},
         }) {
        // The mini window is opened for the radio strategy as well, so these cases test the limits
        // that come with the strategy and not those of a window class.
        auto* window = openTarget<StrategySelectMini>(c.strategy);
        ASSERT_NE(window, nullptr) << c.name;
        for (const Tap& tap : c.taps) {
            // Using at() makes a hand with too few cards of a kind throw here instead of reading
            // past the list.
            tapZone(keys(tap.general).at(tap.rank));
        }
        std::vector<int> expected;
        for (const Tap& tap : c.chosen) {
            expected.push_back(keys(tap.general).at(tap.rank));
        }
        // The chosen keys are compared in the order of choice; the highlights below come in key
        // order, hence the sorted copy.
        EXPECT_EQ(window->getChosenKeys(), expected) << c.name;
        std::vector<int> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(selectedKeys(), sorted) << c.name;
        expectToasts(c.toasts);
        closeAll();
        // Time for a refusal's toast to go away; while it shows it holds touches, and the next
        // case's taps would be lost.
        step(1.0f);
    }
    // The restriction comes first: a chosen card of the refused kind is neither chosen nor let go.
    auto* window = openTarget<StrategySelectMini>(kTwoTroops);
    const int general = keys(true).at(0);
    // The view is selected directly, past the window, because a tap could not choose a general
    // here. This leaves a highlighted card that the window does not count as chosen.
    hand()->findCardByKey(general)->getView()->select();
    tapZone(general);
    EXPECT_TRUE(hand()->findCardByKey(general)->getView()->isSelected());
    EXPECT_TRUE(window->getChosenKeys().empty());
}

// The first strategy insists on exactly three cards, so two are refused before anything is sent.
// The second is content with one and refuses an empty choice with another text.
TEST_F(PokerSelectWindowTest, TheMiniWindowWantsItsCardsAndSendsThem) {
    auto* window = openTarget<StrategySelectMini>(kThreeCards);
    const std::vector<int> troops = keys(false);
    tapZone(troops[1]);
    tapZone(troops[0]);
    pressButton(window->getConfirmButton());
    expectToasts(std::vector<std::string>{"请选择3张牌"});
    EXPECT_TRUE(m_server.requests("user/Sp").empty());
    tapZone(keys(true)[0]);
    // The answer is set before the button is pressed, because the press sends the request.
    m_server.reply("user/Sp", FakeGameReply::success("60#600005#36#1,2,3"));
    pressButton(window->getConfirmButton());
    EXPECT_GT(CommonUtils::getTouchLockCount(), m_locks) << "until the answer";
    ASSERT_TRUE(waitForAnswers());
    // The list carries hand positions in the order of the taps, so the second troop card comes
    // before the first. The number field is still sent, as 0, by a window that has no numbers.
    const FakeGameRequest sent = m_server.lastRequest("user/Sp");
    EXPECT_EQ(requestParam(sent.params, "list"), std::to_string(positionOfKey(troops[1])) + "," +
                                                     std::to_string(positionOfKey(troops[0])) + "," +
                                                     std::to_string(positionOfKey(keys(true)[0])));
    EXPECT_EQ(requestParam(sent.params, "num"), "0");
    step(0.1f);
    EXPECT_EQ(windowCount(), 0u) << "the effect closed it";
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
    // The strategy's hand is played as the turn; then the turn is the player's again.
    ASSERT_TRUE(refreshUntil(playersTurn));

    // Of another type one card is enough; nothing chosen is refused.
    window = openTarget<StrategySelectMini>(kOneCard);
    step(1.0f);
    pressButton(window->getConfirmButton());
    expectToasts(std::vector<std::string>{"请选择至少一张手牌"});
    tapZone(troops[0]);
    // A refusal by the server gives back the touch lock and leaves the window on top, unlike a
    // success, which closes it.
    m_server.reply("user/Sp", FakeGameReply::status('0', "0"));
    pressButton(window->getConfirmButton());
    ASSERT_TRUE(waitForAnswers());
    // Refused: the window stays, with a way back to the battle.
    expectToasts({"计策使用失败"});
    EXPECT_EQ(topWindow(), window);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
    pressButton(window->getCloseButton());
    EXPECT_EQ(windowCount(), 0u);
    // Leaving by the close button also clears the highlight of the card that had been tapped.
    EXPECT_TRUE(selectedKeys().empty());
}

// The confirm checks the hand card first and the number second, so the two refusals come in that
// order as the choices are filled in.
TEST_F(PokerSelectWindowTest, TheNumberWindowSendsTheChosenNumber) {
    auto* window = openTarget<StrategySelectNumber>(kNumber);
    ASSERT_EQ(window->getNumberCells().size(), 3u);
    // The sign is part of the number: -2 is read from the list as it stands and goes into the
    // request unchanged.
    EXPECT_EQ(window->getNumberCells()[0]->getNumber(), -2);
    // The cells are 147 points apart, so three of them reach 147 to either side of the middle one.
    // Starting the row at 286.5 - 147 = 139.5 centres it.
    EXPECT_FLOAT_EQ(window->getCentreNode()->getPositionX(), 573.0f / 2.0f - 147.0f);
    pressButton(window->getConfirmButton());
    expectToasts({"请选择至少一张手牌"});
    tapZone(keys(false)[0]);
    pressButton(window->getConfirmButton());
    expectToasts({"请选择一个数字"});
    tapCentreChild(window, 0);
    EXPECT_EQ(window->getChosenNumber(), -2);
    EXPECT_TRUE(window->getNumberCells()[0]->getHighlight()->isVisible());
    m_server.reply("user/Sp", FakeGameReply::success("1#600002#4#0"));
    pressButton(window->getConfirmButton());
    ASSERT_TRUE(waitForAnswers());
    const FakeGameRequest sent = m_server.lastRequest("user/Sp");
    EXPECT_EQ(requestParam(sent.params, "num"), "-2");
    EXPECT_EQ(requestParam(sent.params, "list"), std::to_string(positionOfKey(keys(false)[0])));
    EXPECT_TRUE(selectedKeys().empty()) << "the hand's highlights go with the request";
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
}

// The offer is read from the fifth non-empty field; three cards are shifted left by 147 points.
TEST_F(PokerSelectWindowTest, TheRadioWindowTradesAHandCardForAnOffer) {
    // The part holding just an x is not an offer and is dropped, which leaves three. The empty
    // field after the 40 does not count when the fields are numbered.
    m_server.reply("user/Sp", FakeGameReply::success("40##152002#20#120001,110001,5,0$110001,110001,9,1$x$"
                                                     "120003,110001,2,0"));
    auto* window = openTarget<StrategyRadio>(kRadio);
    EXPECT_NE(window->getCloseButton(), nullptr) << "until the offer is shown";
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
    // The cost is taken when the offer arrives, not when the card is traded.
    EXPECT_EQ(battle()->getStrategyGauge(), kPointsAtStart - 40) << "the offer's cost, once";
    ASSERT_EQ(window->getOfferViews().size(), 3u);
    // Once the offers are shown and paid for, the close button is gone and the player has to make
    // the trade.
    EXPECT_EQ(window->getCloseButton(), nullptr);
    EXPECT_FLOAT_EQ(window->getCentreNode()->getPositionX(), 763.01f / 2.0f - 147.0f);
    EXPECT_EQ(window->getOffers()[1].cardId, 110001);
    EXPECT_EQ(window->getOffers()[1].kind, 1);

    pressButton(window->getConfirmButton());
    expectToasts({"请选择手牌"});
    const int general = keys(true)[0];
    tapZone(general);
    pressButton(window->getConfirmButton());
    expectToasts({"请选择扑克"});
    // The second tap moves the choice from offer 2 to offer 1, since this window takes one offer
    // at a time.
    tapCentreChild(window, 2);
    tapCentreChild(window, 1);
    EXPECT_EQ(window->getChosenOffer(), 1);
    EXPECT_TRUE(window->getOfferViews()[1]->isSelected());
    EXPECT_FALSE(window->getOfferViews()[2]->isSelected());

    // The position is read before the trade, because both the reply and the checks after it refer
    // to the card by it.
    const int position = positionOfKey(general);
    // The reply pairs a hand position with a new card. The first entry turns the traded card into
    // a 9; the second names position 99, which the hand does not have.
    m_server.reply("user/end_wait", FakeGameReply::success(std::to_string(position) +
                                                           "#110001,110001,9,1$99#120001,110001,4,0"));
    pressButton(window->getConfirmButton());
    EXPECT_GT(CommonUtils::getTouchLockCount(), m_locks) << "until the answer";
    ASSERT_TRUE(waitForAnswers());
    const FakeGameRequest sent = m_server.lastRequest("user/end_wait");
    // The two lists count differently: one holds the position in the hand, the other the index of
    // the chosen offer, starting at 0.
    EXPECT_EQ(requestParam(sent.params, "index_list"), std::to_string(position));
    EXPECT_EQ(requestParam(sent.params, "change_list"), "1");
    // The card at no hand position is skipped; the other turns over.
    EXPECT_EQ(hand()->findCardByIndex(position)->getNumber(), 9);
    EXPECT_EQ(windowCount(), 0u);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
    step(1.0f);
}

// A reply of another type than 34 offers nothing, and the strategy manager plays nothing of it.
TEST_F(PokerSelectWindowTest, TheMultipleWindowTakesOnlyItsOwnOffer) {
    // The numbers are copied out before the reply, since the cards themselves could be changed by
    // it and a list of pointers would then show the new values.
    const std::vector<int> numbers = [] {
        std::vector<int> found;
        for (const CPoker* card : hand()->getHandList()) {
            found.push_back(card->getNumber());
        }
        return found;
    }();
    // The type field is 35 where this window wants 34. The entries name positions 0 and 1 with new
    // numbers, so a reply played by mistake would show up in the hand.
    m_server.reply("user/Sp", FakeGameReply::success("50#152003#35#0,5$1,6"));
    auto* window = openTarget<StrategyMultiple>(kMultiple);
    ASSERT_TRUE(waitForAnswers());
    step(1.0f);
    EXPECT_TRUE(window->getOfferViews().empty());
    // With no offer accepted, the close button has to stay as the one way out.
    EXPECT_NE(window->getCloseButton(), nullptr);
    EXPECT_EQ(topWindow(), window);
    for (size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(hand()->getHandList()[i]->getNumber(), numbers[i]);
    }
    EXPECT_TRUE(window->getHandZones().empty());
    pressButton(window->getCloseButton());
    EXPECT_EQ(windowCount(), 0u);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);

    m_server.reply("user/Sp", FakeGameReply::success("50#152003#34#120001,110001,5,0$110001,110001,9,0"));
    window = openTarget<StrategyMultiple>(kMultiple);
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(window->getOfferViews().size(), 2u);
    // Two offers are shifted by 73, half of 147 without its fraction, where three are shifted by
    // the full 147.
    EXPECT_FLOAT_EQ(window->getCentreNode()->getPositionX(), 763.01f / 2.0f - 73.0f);
    pressButton(window->getConfirmButton());
    expectToasts(std::vector<std::string>{"请选择至少一张手牌"});
    // The offers are tapped as 1, then 0, but are sent as 0,1, so this request follows the order
    // of the offers and not that of the taps. No hand card takes part, and the index list is sent
    // empty.
    tapCentreChild(window, 1);
    tapCentreChild(window, 0);
    m_server.reply("user/end_wait", FakeGameReply::success("0#120001,110001,5,0$1#110001,110001,9,0"));
    pressButton(window->getConfirmButton());
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(requestParam(m_server.lastRequest("user/end_wait").params, "change_list"), "0,1");
    EXPECT_EQ(requestParam(m_server.lastRequest("user/end_wait").params, "index_list"), "");
    EXPECT_EQ(windowCount(), 0u);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
    step(1.0f);
}

// A refused offer leaves the close button, and the window goes back to the battle.
TEST_F(PokerSelectWindowTest, ARefusedOfferLeavesAWayBack) {
    // The refusal comes in answer to the opening request, before an offer exists, so the strategy
    // points must still be at their starting value.
    m_server.reply("user/Sp", FakeGameReply::status('0', "0"));
    auto* window = openTarget<StrategyRadio>(kRadio);
    ASSERT_TRUE(waitForAnswers());
    expectToasts({"计策使用失败"});
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
    EXPECT_EQ(battle()->getStrategyGauge(), kPointsAtStart);
    pressButton(window->getCloseButton());
    EXPECT_EQ(windowCount(), 0u);
    step(1.0f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
}

// A strategy request or a choice that the server keeps turning down is given up at its popup after one
// retry: the window stays with its lock given back and its close button, which goes back to the battle.
TEST_F(PokerSelectWindowTest, ARequestTheServerKeepsTurningDownIsGivenUpBackToTheWindow) {
    // The function opens the window and takes it as far as the failing request; the last field is
    // the number of offers that must still be on show afterwards.
    struct Case {
        const char* name;
        const char* route;
        std::function<PokerSelectWindow*()> send;
        size_t offersLeft;
    };
    const Case cases[] = {
        {"the radio window's offer", "user/Sp", [this] { return openTarget<StrategyRadio>(kRadio); }, 0},
        {"the mini window's cards", "user/Sp",
         [this] {
             auto* window = openTarget<StrategySelectMini>(kOneCard);
             step(1.0f);
             tapZone(keys(false)[0]);
             pressButton(window->getConfirmButton());
             return window;
         },
         0},
        {"the radio window's choice", "user/end_wait",
         [this] {
             // The offer itself has to succeed here for there to be something to choose. It is set
             // on the other route, so the error prepared for the choice stays in place.
             m_server.reply("user/Sp",
                            FakeGameReply::success("40##152002#20#120001,110001,5,0$110001,110001,9,1"));
             auto* window = openTarget<StrategyRadio>(kRadio);
             // The offers do not exist until the answer is in, so the taps must wait for it.
             EXPECT_TRUE(waitForAnswers());
             tapZone(keys(true)[0]);
             tapCentreChild(window, 1);
             pressButton(window->getConfirmButton());
             EXPECT_GT(CommonUtils::getTouchLockCount(), m_locks) << "until the answer";
             return window;
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error is set before the window is opened, because in the first case opening already
        // sends the request. The retry has to meet the same error.
        m_server.reply(c.route, FakeGameReply::httpError(500));
        PokerSelectWindow* window = c.send();
        ASSERT_TRUE(waitForAnswers());
        // A fatal failure inside a helper ends just the helper; this wrapper ends the test too, so
        // the checks below do not run on a popup that was never closed.
        ASSERT_NO_FATAL_FAILURE(giveUpAfterOneRetry());
        // A refusal's toast holds touches while it shows.
        step(1.0f);
        EXPECT_EQ(topWindow(), window);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
        EXPECT_EQ(window->getOfferViews().size(), c.offersLeft) << "the offers stay to be chosen again";
        // For the radio window's choice this button had been taken away when the offers appeared,
        // so the failed request must bring it back.
        ASSERT_NE(window->getCloseButton(), nullptr);
        pressButton(window->getCloseButton());
        EXPECT_EQ(windowCount(), 0u);
        step(1.0f);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
    }
}

// A reply gives offers if its status is 1 and its type is the wanted one, with 0 accepting any
// type. In the last case the empty field is skipped, the entry with three values is dropped and
// the trailing separator adds nothing, which leaves one offer.
TEST_F(PokerSelectWindowTest, TheOffersOfAReply) {
    struct Case {
        const char* reply;
        int wanted;
        size_t offers;
    };
    for (const Case& c : {Case{"1#5#1#34#1,2,3,4$5,6,7,8", 34, 2}, Case{"1#5#1#34#1,2,3,4$5,6,7,8", 35, 0},
                          Case{"1#5#1#34#1,2,3,4$5,6,7,8", 0, 2}, Case{"0#5#1#34#1,2,3,4", 0, 0},
                          Case{"1#5#1#34", 0, 0}, Case{"1##5#1#34#1,2,3$5,6,7,8$", 0, 1}}) {
        // The using declaration makes the reader callable from the test. It is called on the type
        // itself, so no window has to be created.
        struct Reader : PokerSelectWindow {
            using PokerSelectWindow::readOffers;
        };
        EXPECT_EQ(Reader::readOffers(c.reply, c.wanted).size(), c.offers) << c.reply << " " << c.wanted;
    }
}

}  // namespace
}  // namespace gx::test
