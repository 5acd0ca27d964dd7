#include "Classes/battle/CPokerManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/CLayerPokerTable.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/HandView.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/ui/CPokerView.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxPoolManager.h"
#include "engine/base/GxRetainRef.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "tests/Classes/battle/BattleCardFixture.h"
#include "tests/support/NotificationRecorder.h"

namespace gx::test {
namespace {

// A card by its number and suit: "5h" is a five of hearts (关羽, 110001), "c" clubs (张飞, 110005), "s"
// spades (曹操, 110002), "d" diamonds (孙权, 110003), "x" a card no table knows (no suit).
std::string cardText(const std::string& spec) {
    const char suit = spec.back();
    const std::string number = spec.substr(0, spec.size() - 1);
    const char* id = suit == 'h'   ? "110001"
                     : suit == 'c' ? "110005"
                     : suit == 's' ? "110002"
                     : suit == 'd' ? "110003"
                                   : "99";
    return std::string(id) + "," + id + "," + number + ",0";
}

std::string handText(const std::vector<std::string>& specs) {
    std::string text;
    for (const std::string& spec : specs) {
        text += (text.empty() ? "" : "$") + cardText(spec);
    }
    return text;
}

class CPokerManagerTest : public BattleCardFixture {
protected:
    void SetUp() override {
        BattleCardFixture::SetUp();
        m_manager = new CPokerManager();
        newTable();
    }
    void TearDown() override {
        // As the battle screen does: the calls waiting on the table hold the manager until stopped.
        m_manager->resetTable();
        m_manager->release();
        BattleCardFixture::TearDown();
    }

    // A new battle's table on the scene, handed to the manager as the battle screen does.
    void newTable() {
        if (m_table) {
            m_table->removeFromParent();
        }
        m_table = layPokerTable(m_manager, m_scene);
    }
    // Deals the cards and lets the deal and the sort run out.
    void deal(const std::vector<std::string>& specs) {
        m_manager->dealHand(handText(specs));
        step(0.1f, 25);
        m_audio.take();
    }
    // The row's card of that index.
    CPoker* at(int index) const { return m_manager->findCardByIndex(index); }
    // The choice positions of the cards.
    std::vector<int> positionsOf(const std::vector<CPoker*>& cards) const {
        std::vector<int> positions;
        for (CPoker* card : cards) {
            positions.push_back(card ? card->getIndex() : -1);
        }
        return positions;
    }
    std::vector<int> slotsOf(const std::vector<CPoker*>& cards) const {
        std::vector<int> slots;
        for (CPoker* card : cards) {
            slots.push_back(card->getTouchKey());
        }
        return slots;
    }
    static bool standsInItsSlot(CPoker* card) {
        return card->getPositionX() == card->getTouchKey() * CPoker::kSlotWidth &&
               card->getPositionY() == (card->isSelected() ? CPoker::kRaise : 0.0f);
    }

    CPokerManager* m_manager = nullptr;
    CLayerPokerTable* m_table = nullptr;  // on the scene
    std::vector<std::string> m_notes;
};

// Up to five cards are chosen, each rising with a sound and the notices; a sixth tap is silent; dropping
// the last card says none is chosen and the type is -1; a notice without a card changes nothing.
TEST_F(CPokerManagerTest, ChoosingAndDroppingCards) {
    deal({"2h", "2c", "9h", "4c", "5h", "12c", "13h"});
    const NotificationRecorder chosen("unLuckAttackButton", m_notes);
    const NotificationRecorder none("luckAttackButton", m_notes);
    const NotificationRecorder type("PokerATKChange", m_notes);
    for (const int index : {4, 0, 2}) {
        at(index)->postTouchIn();
    }
    EXPECT_EQ(m_manager->getSelectedIndexText(), "4,0,2") << "in the order chosen";
    EXPECT_EQ(m_notes, (std::vector<std::string>{"note unLuckAttackButton: ", "note PokerATKChange: 0",
                                                 "note unLuckAttackButton: ", "note PokerATKChange: 0",
                                                 "note unLuckAttackButton: ", "note PokerATKChange: 0"}));
    EXPECT_EQ(m_audio.take().size(), 3u);
    at(1)->postTouchIn();
    EXPECT_EQ(m_manager->getTypeId(), 1) << "the twos";
    EXPECT_EQ(positionsOf(m_manager->getHandCards()), (std::vector<int>{1, 0}));
    at(3)->postTouchIn();
    step(0.1f, 2);
    EXPECT_TRUE(standsInItsSlot(at(3))) << "risen";
    EXPECT_FLOAT_EQ(at(3)->getPositionY(), 30.0f);
    m_notes.clear();
    m_audio.take();
    at(5)->postTouchIn();
    EXPECT_EQ(m_manager->getSelectedList().size(), 5u) << "a sixth card is not chosen";
    EXPECT_FALSE(at(5)->isSelected());
    EXPECT_TRUE(m_notes.empty());
    EXPECT_TRUE(m_audio.take().empty()) << "silent";

    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(NOTICE_POKER_TOUCH_OUT, nullptr);
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(NOTICE_POKER_TOUCH_IN,
                                                                           GxInteger::create(3));
    EXPECT_TRUE(m_notes.empty()) << "no card, nothing";
    EXPECT_EQ(m_manager->getSelectedList().size(), 5u);

    m_manager->unselectAll();
    EXPECT_TRUE(m_manager->getSelectedList().empty());
    EXPECT_EQ(m_notes.back(), "note PokerATKChange: -1");
    EXPECT_EQ(m_notes[m_notes.size() - 2], "note luckAttackButton: ") << "the last one dropped";
    step(0.1f, 2);
    for (CPoker* card : m_manager->getHandList()) {
        EXPECT_TRUE(standsInItsSlot(card)) << card->getIndex();
    }
}

// A hand listed for an attack sent at once holds each card once, five at most, and a refused turn's
// dropping of the choice leaves nothing of it for the next turn to send again.
TEST_F(CPokerManagerTest, AListedHandHoldsEachCardOnceAndIsDroppedWhole) {
    deal({"2h", "2c", "9h", "4c", "5h", "12c", "13h"});
    struct Case {
        const char* listed;
        const char* sent;
    };
    for (const Case& c :
         {Case{"0,1,2", "0,1,2"}, Case{"1,1,2,9,2", "1,2"}, Case{"6,5,4,3,2,1,0", "6,5,4,3,2"}}) {
        m_manager->selectByIndexList(c.listed);
        m_manager->selectByIndexList(c.listed);
        EXPECT_EQ(m_manager->getSelectedIndexText(), c.sent) << c.listed;
        m_manager->unselectAll();
        EXPECT_TRUE(m_manager->getSelectedList().empty()) << c.listed;
        EXPECT_EQ(m_manager->getTypeId(), -1) << c.listed;
    }
    // Picks by touch and a listed hand, dropped together before the next listed hand.
    at(0)->postTouchIn();
    at(3)->postTouchIn();
    m_manager->selectByIndexList("0,1,2");
    m_manager->unselectAll();
    m_manager->selectByIndexList("0,1,2,3,4");
    EXPECT_EQ(m_manager->getSelectedIndexText(), "0,1,2,3,4");
}

// The deal: the cards wait left of the row while the table fades in, come in from slot 0, those bound right
// first, then gather under their gold frames and are sorted with the ace after the king, aces in their
// order. Times in steps of 0.05 s; an action's first frame is its start.
TEST_F(CPokerManagerTest, DealAndSort) {
    m_manager->dealHand(handText({"4h", "1c", "13h", "1h", "9c"}) + "$");
    const std::vector<CPoker*> dealt = m_manager->getNewCards();
    ASSERT_EQ(dealt.size(), 5u) << "the empty piece is skipped";
    for (CPoker* card : dealt) {
        EXPECT_FLOAT_EQ(card->getPositionX(), -117.0f);
        EXPECT_EQ(card->getParent(), nullptr);
    }
    step(0.05f, 12);
    EXPECT_EQ(m_table->getBackground()->getOpacity(), 255) << "faded in over 0.5 s";
    EXPECT_EQ(m_audio.take(), std::vector<std::string>{"effect card_come_2.wav"});
    EXPECT_EQ(dealt[0]->getParent(), m_table->getCardHolder()) << "on the table after 0.5 s";
    EXPECT_EQ(slotsOf(dealt), (std::vector<int>{0, 1, 2, 3, 4}));
    step(0.05f, 5);
    EXPECT_TRUE(standsInItsSlot(dealt[4])) << "slot 4 waited 0.1 s and moved for 0.1 s";
    EXPECT_FLOAT_EQ(dealt[0]->getPositionX(), -117.0f) << "slot 0 waits 0.3 s";
    step(0.05f, 2);
    EXPECT_TRUE(standsInItsSlot(dealt[0]));
    EXPECT_TRUE(m_manager->getHandList().empty());
    step(0.05f, 6);
    const std::vector<CPoker*>& hand = m_manager->getHandList();
    ASSERT_EQ(hand.size(), 5u) << "sorted 0.7 s after they came";
    EXPECT_TRUE(m_manager->getNewCards().empty());
    EXPECT_EQ(slotsOf(hand), (std::vector<int>{0, 3, 2, 4, 1})) << "4, 9, king, ace, ace";
    EXPECT_EQ(m_audio.take(), std::vector<std::string>{"effect card_come_2.wav"});
    step(0.05f, 7);
    EXPECT_TRUE(hand[0]->getView()->getGoldFrame()->isVisible()) << "gathered under the gold frame";
    EXPECT_FLOAT_EQ(hand[0]->getPositionX(), (hand[0]->getContentSize().width + 6.0f) * 3.0f + 56.0f);
    step(0.05f, 7);
    for (CPoker* card : hand) {
        EXPECT_TRUE(standsInItsSlot(card)) << card->getIndex();
        EXPECT_FALSE(card->getView()->getGoldFrame()->isVisible());
    }
}

// After a turn with two of seven chosen: they go, the five left close up to slots 2 to 6 and the two new
// cards, numbered 5 and 6, come in at slots 0 and 1 before the row is sorted.
TEST_F(CPokerManagerTest, AfterATurn) {
    deal({"2h", "3c", "4h", "5c", "6h", "7c", "8h"});
    at(1)->postTouchIn();
    at(4)->postTouchIn();
    const GxRetainRef played(at(1));
    m_manager->discardSelected();
    EXPECT_EQ(m_manager->getTypeId(), -1);
    EXPECT_EQ(m_manager->getHandList().size(), 5u);
    EXPECT_TRUE(m_manager->getSelectedList().empty());
    step(0.1f, 4);
    EXPECT_EQ(dynamic_cast<CPoker*>(played.get())->getParent(), nullptr) << "faded and gone";

    const std::vector<CPoker*> left = m_manager->getHandList();
    m_manager->addNewCards({"110001,110001,10", "110005,110005,1", "110002,110002,3"}, 2);
    EXPECT_EQ(positionsOf(left), (std::vector<int>{0, 1, 2, 3, 4})) << "renumbered";
    EXPECT_EQ(slotsOf(left), (std::vector<int>{2, 3, 4, 5, 6}));
    const std::vector<CPoker*> fresh = m_manager->getNewCards();
    ASSERT_EQ(fresh.size(), 2u) << "no more cards than announced";
    EXPECT_EQ(positionsOf(fresh), (std::vector<int>{5, 6}));
    EXPECT_EQ(slotsOf(fresh), (std::vector<int>{0, 1}));
    EXPECT_EQ(fresh[0]->getKind(), 0);
    step(0.05f, 3);
    EXPECT_FALSE(standsInItsSlot(left[0])) << "slot 2 waits 0.2 s";
    step(0.05f, 7);
    EXPECT_TRUE(standsInItsSlot(left[0]));
    step(0.1f, 5);
    EXPECT_EQ(m_manager->getHandList().size(), 7u);
    EXPECT_EQ(m_manager->findCardByIndex(6), fresh[1]);
    EXPECT_EQ(fresh[1]->getTouchKey(), 6) << "the ace at the right end";
}

// A break of two: cards 0 and 1 shake twelve times with the shards over them, hide, and 1.5 s after the
// break they leave the row, which takes the replacements as cards 5 and 6.
TEST_F(CPokerManagerTest, ABreakReplacesTheFirstCards) {
    GxSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Animation/card_posui.plist");
    deal({"2h", "3c", "4h", "5c", "6h", "7c", "8h"});
    CPoker* first = at(0);
    const GxRetainRef firstHeld(first);
    const float x = first->getPositionX();
    m_manager->breakCards({Poker{110001, 110001, 9, 0, 0}, Poker{110005, 110005, 10, 0, 0}});
    step(0.067f, 6);
    EXPECT_EQ(childrenOf<GxSprite>(first).size(), 1u) << "the shards after four shakes";
    step(0.067f, 8);
    EXPECT_NEAR(first->getPositionX(), x, 0.01f) << "the shakes add up to nothing";
    EXPECT_FALSE(first->getView()->isVisible());
    step(0.1f, 4);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(m_manager->getHandList().size(), 7u) << "until 1.5 s";
    m_audio.take();
    step(0.1f, 4);
    EXPECT_EQ(m_manager->getHandList().size(), 5u);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(positionsOf(m_manager->getNewCards()), (std::vector<int>{5, 6}));
    EXPECT_EQ(m_audio.take(), (std::vector<std::string>{"effect card_come_2.wav", "effect card_break.wav"}));
    step(0.1f, 15);
    EXPECT_EQ(m_manager->getHandList().size(), 7u);
    EXPECT_EQ(m_manager->findCardByIndex(0)->getNumber(), 4);
}

// A seal marks the row's cards of the sealed type; the same seal again changes nothing, and only the seal
// in force is lifted.
TEST_F(CPokerManagerTest, Seals) {
    deal({"2h", "3c", "4h"});
    m_manager->applySeal(13);
    EXPECT_EQ(at(0)->getKind(), CPoker::kSealKind) << "关羽 leads cavalry";
    EXPECT_EQ(at(1)->getKind(), 0) << "张飞 does not";
    at(0)->setMarkedType(0);
    m_manager->applySeal(13);
    EXPECT_EQ(at(0)->getKind(), 0) << "the same seal again changes nothing";
    at(0)->setMarkedType(13);
    m_manager->clearSeal(12);
    EXPECT_EQ(at(0)->getKind(), CPoker::kSealKind) << "another value lifts nothing";
    EXPECT_EQ(m_manager->getSeal(), 13);
    m_manager->clearSeal(13);
    EXPECT_EQ(at(0)->getKind(), 0);
    EXPECT_EQ(m_manager->getSeal(), 0);

    m_manager->applySeal(13);
    m_manager->addNewCards({"110001,110001,10", "110005,110005,11"}, 2);
    ASSERT_EQ(m_manager->getNewCards().size(), 2u);
    EXPECT_EQ(m_manager->getNewCards()[0]->getKind(), CPoker::kSealKind) << "dealt under the seal";
    EXPECT_EQ(m_manager->getNewCards()[1]->getKind(), 0);
}

// The chosen cards the server's hand left out, told apart by card id and number.
TEST_F(CPokerManagerTest, CardsTheServerLeftOut) {
    deal({"2h", "3c", "4h", "5c"});
    for (const int index : {0, 1, 2}) {
        at(index)->postTouchIn();
    }
    m_manager->collectUnusedCards({Poker{110001, 110001, 2, 0, 0}, Poker{110005, 110005, 4, 0, 0}});
    EXPECT_EQ(positionsOf(m_manager->getUnplayedCards()), (std::vector<int>{1, 2})) << "3c and 4h";
    m_manager->collectUnusedCards({});
    EXPECT_EQ(positionsOf(m_manager->getUnplayedCards()), (std::vector<int>{0, 1, 2}));
    m_manager->hideUnusedCards();
    EXPECT_FALSE(at(2)->isVisible());
    EXPECT_TRUE(at(3)->isVisible());
    EXPECT_TRUE(m_manager->getUnplayedCards().empty());
}

// The screen's manager on the screen: leaving the screen during a deal, a sort and a break, or letting the
// manager go during a break, reaches no freed card or manager (the sanitizer watches).
TEST_F(CPokerManagerTest, LeavingMidwayTouchesNothingFreed) {
    NewBattleLayer* screen = NewBattleLayer::getInstance();
    // The first battle's opening hand, dealt as the screen deals it once its wave has walked in.
    const std::string opening =
        "120010,110015,2,0$120012,110015,2,0$110012,110012,4,0$110015,110015,7,0$120008,110012,9,0$"
        "120002,110012,11,0$120002,110012,1,0";
    for (const float leaveAfter : {0.3f, 1.4f}) {
        screen->removeFromParent();
        m_scene->addChild(screen);
        screen->getPokerManager()->dealHand(opening);
        step(leaveAfter, 1);
        const GxRetainRef left(screen->getPokerManager());
        screen->removeFromParent();
        GxPoolManager::sharedPoolManager()->pop();
        EXPECT_EQ(left.get()->retainCount(), 1u) << "nothing that waited holds the manager any more";
        step(0.1f, 30);
    }
    m_scene->addChild(screen);
    screen->getPokerManager()->dealHand(opening);
    step(0.1f, 25);
    CPokerManager* hand = screen->getPokerManager();
    ASSERT_EQ(hand->getHandList().size(), 7u);
    hand->breakCards({Poker{110001, 110001, 9, 0, 0}});
    step(0.5f, 1);
    screen->removeFromParent();
    step(0.1f, 30);
    m_scene->addChild(screen);
    screen->getPokerManager()->dealHand(opening);
    step(0.1f, 25);
    EXPECT_EQ(screen->getPokerManager()->getHandList().size(), 7u) << "the new entry's hand";

    deal({"2h", "3c", "4h"});
    m_manager->breakCards({Poker{110001, 110001, 9, 0, 0}});
    m_manager->release();
    m_manager = new CPokerManager();
    step(0.1f, 40);
}

// A launch takes the first chosen card not sent yet of the card id (and number, unless 0); the card rises
// and hides, and the arrival runs once, the level's wait, 0.1 s and the flight time after the start.
TEST_F(CPokerManagerTest, LaunchedCardsArriveOnTime) {
    deal({"2h", "2h", "5h", "7c"});
    for (const int index : {0, 1, 2, 3}) {
        at(index)->postTouchIn();
    }
    std::vector<std::string> arrived;
    const auto note = [&arrived](const std::string& what) {
        return [&arrived, what] { arrived.push_back(what); };
    };
    struct Launch {
        int level;
        int cardId;
        int number;
        float arrivesAfter;
        int card;  // the index of the card sent, -1 for none
    };
    const Launch launches[] = {
        {3, 110001, 2, 0.5f, 0},   {2, 110001, 2, 0.62f, 1}, {-1, 110001, 2, 0.0f, -1},
        {-1, 110001, 0, 0.42f, 2}, {7, 110005, 0, 0.42f, 3},
    };
    for (const Launch& launch : launches) {
        const std::string name = std::to_string(launch.level) + "/" + std::to_string(launch.card);
        std::vector<bool> sentBefore;
        for (CPoker* card : m_manager->getSelectedList()) {
            sentBefore.push_back(card->isSent());
        }
        m_manager->sendCard(0.0f, GxPoint(480.0f, 400.0f), launch.level, launch.cardId, launch.number,
                            note(name));
        if (launch.card < 0) {
            for (size_t i = 0; i < sentBefore.size(); ++i) {
                EXPECT_EQ(m_manager->getSelectedList()[i]->isSent(), sentBefore[i])
                    << name << " sends nothing";
            }
            continue;
        }
        EXPECT_TRUE(at(launch.card)->isSent()) << name;
        step(0.0f, 1);
        step(launch.arrivesAfter - 0.02f, 1);
        EXPECT_TRUE(arrived.empty() || arrived.back() != name) << name << " not yet";
        step(0.04f, 1);
        ASSERT_FALSE(arrived.empty()) << name;
        EXPECT_EQ(arrived.back(), name) << name << " arrived";
        EXPECT_FALSE(at(launch.card)->isVisible()) << name << " the card hid";
        step(0.5f, 2);
    }
    EXPECT_EQ(arrived.size(), 4u) << "each arrival once";
}

// The sample pack has every frame a launch and a strategy's number change play, and both lights over a card.
TEST_F(CPokerManagerTest, TheSamplePackHasTheFlightsPictures) {
    GxSpriteFrameCache* frames = GxSpriteFrameCache::sharedSpriteFrameCache();
    struct Sheet {
        const char* name;
        int frames;
    };
    for (const Sheet& sheet : {Sheet{"xiaoq", 10}, Sheet{"xiaoq_2", 15}, Sheet{"xiaoq_3", 15},
                               Sheet{"landing_2", 10}, Sheet{"kapai_shuzibianhuan_zt", 15}}) {
        frames->addSpriteFramesWithFile((std::string(sheet.name) + ".plist").c_str());
        for (int k = 0; k < sheet.frames; ++k) {
            EXPECT_NE(frames->spriteFrameByName(
                          (std::string(sheet.name) + "_" + std::to_string(k) + ".png").c_str()),
                      nullptr)
                << sheet.name << " " << k;
        }
    }
    for (const char* light :
         {"xin_zhan_dou_wu_jiang_ka_tou_ming.png", "xin_zhan_dou_wu_jiang_ka_tou_ming_1.png"}) {
        EXPECT_NE(frames->spriteFrameByName(light), nullptr) << light;
    }
}

// Levels 3 and 2 land their impact in the effect layer 50 points above the target as they arrive; other
// levels land nothing. A delayed launch waits on the running scene, holding the manager and the layer
// even when both are let go meanwhile.
TEST_F(CPokerManagerTest, LaunchedCardsHitTheGroundByLevel) {
    GxNode* ground = GxNode::create();
    m_scene->addChild(ground);
    m_manager->setEffectLayer(ground);
    deal({"2h", "3h", "4h", "5h"});
    for (const int index : {0, 1, 2, 3}) {
        at(index)->postTouchIn();
    }
    struct Hit {
        int level;
        int number;
        float arrivesAfter;
        unsigned int impacts;
    };
    for (const Hit& hit : {Hit{3, 2, 0.5f, 1}, Hit{2, 3, 0.62f, 1}, Hit{-1, 4, 0.42f, 0}}) {
        bool arrived = false;
        m_manager->sendCard(0.0f, GxPoint(300.0f, 200.0f), hit.level, 110001, hit.number,
                            [&arrived] { arrived = true; });
        step(0.0f, 1);
        step(hit.arrivesAfter + 0.02f, 1);
        ASSERT_TRUE(arrived) << hit.level;
        ASSERT_EQ(ground->getChildrenCount(), hit.impacts) << hit.level;
        if (hit.impacts > 0) {
            auto* impact = static_cast<GxNode*>(ground->getChildren()->objectAtIndex(0));
            EXPECT_TRUE(impact->getPosition().equals(GxPoint(300.0f, 250.0f))) << hit.level;
        }
        step(1.0f, 10);
        EXPECT_EQ(ground->getChildrenCount(), 0u) << hit.level << ": the impact went";
    }

    bool late = false;
    m_manager->sendCard(0.3f, GxPoint(300.0f, 200.0f), 2, 110001, 5, [&late] { late = true; });
    m_manager->release();
    m_manager = new CPokerManager();
    step(0.05f, 22);
    EXPECT_TRUE(late) << "the flight went on with the manager it held";
    EXPECT_EQ(ground->getChildrenCount(), 1u);
    step(1.0f, 10);

    // Off the stage, neither the card nor the layer takes an action that could never run.
    bool gone = false;
    newTable();
    deal({"2h"});
    at(0)->postTouchIn();
    GxNode* detached = GxNode::create();
    m_manager->setEffectLayer(detached);
    m_manager->sendCard(0.3f, GxPoint(300.0f, 200.0f), 2, 110001, 2, [&gone] { gone = true; });
    m_table->removeFromParent();
    m_table = nullptr;
    m_manager->resetTable();
    step(0.05f, 22);
    EXPECT_TRUE(gone);
    EXPECT_EQ(detached->getChildrenCount(), 0u);
    m_manager->setEffectLayer(nullptr);
    newTable();
    step(1.0f, 10);
}

// The hand's view is a node of the table it works: it moves to each new table and leaves with reset.
TEST_F(CPokerManagerTest, TheViewLiesOnTheTableItWorks) {
    ASSERT_EQ(childrenOf<HandView>(m_table).size(), 1u);
    HandView* view = childrenOf<HandView>(m_table)[0];
    CLayerPokerTable* first = m_table;
    const GxRetainRef keepFirst(first);
    newTable();
    EXPECT_TRUE(childrenOf<HandView>(first).empty());
    EXPECT_EQ(childrenOf<HandView>(m_table), std::vector<HandView*>{view});
    m_manager->resetTable();
    EXPECT_TRUE(childrenOf<HandView>(m_table).empty());
    EXPECT_EQ(view->getParent(), nullptr);
}

}  // namespace
}  // namespace gx::test
