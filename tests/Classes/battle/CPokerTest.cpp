/*
 * Puts battle cards on a scene, touches them with simulated fingers, steps the scheduler and then
 * checks the card's state, the sprites of its view and the visuals in its effect and glow layers.
 * A card answers a tap with a request and leaves its own choice unchanged, so the tests collect
 * the requests in m_notes and call select() or postTouchIn() themselves. Animations and long
 * presses advance only by the steps a test makes, which makes the step sums part of what is
 * checked. The glow test goes through the hand manager, because the glow depends on the type the
 * chosen cards form together.
 */
#include "Classes/battle/CPoker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/BattleBuffSprite.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/Poker.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/ui/CPokerView.h"
#include "engine/base/GxPoolManager.h"
#include "engine/base/GxRetainRef.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureCache.h"
#include "tests/Classes/battle/BattleCardFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

// The sample pack's cards: 110001 (关羽, hearts, cavalry 13, kingdom 2; card effects at office grade 1 for
// hand types 3 and 4, at grade 3 for the numbers 10 and 11), his troops 120002 (diamonds, infantry 12) and
// 120003 (clubs, cavalry 13).
constexpr const char* kGuanYu = "110001,110001,7,0";

// The fourth value of the text lands in the last field of Poker, while the fourth field, the
// place, is filled from fromText's first argument, here 2. Values the text leaves out read 0, so a
// short or empty text still gives a card.
TEST(PokerTest, ACardTextIsFourValuesAndItsPlaceComesFromItsMaker) {
    struct Case {
        const char* text;
        Poker card;
    };
    // In the last case "a" is no number and reads 0, the empty third value reads 0, 9 becomes the
    // last field and the surplus 5 is dropped.
    for (const Case& c : {Case{"110001,110001,7,3", Poker{110001, 110001, 7, 2, 3}},
                          Case{"120002,110001,12", Poker{120002, 110001, 12, 2, 0}},
                          Case{"120002", Poker{120002, 0, 0, 2, 0}}, Case{"", Poker{0, 0, 0, 2, 0}},
                          Case{"a,7,,9,5", Poker{0, 7, 0, 2, 9}}}) {
        EXPECT_EQ(Poker::fromText(2, c.text), c.card) << c.text;
    }
    EXPECT_EQ((Poker{120002, 110001, 12, 4, 3}.toText()), "120002,110001,12,3") << "no place in the text";
    // A general's own card is one whose first two ids are equal; number and place play no part.
    EXPECT_TRUE((Poker{110001, 110001, 1, 0, 0}.isGeneralCard()));
    EXPECT_FALSE((Poker{120002, 110001, 1, 0, 0}.isGeneralCard()));
}

class CPokerTest : public BattleCardFixture {
protected:
    // Whether the sprite is there, shown, with the sheet's frame of that name.
    static bool shows(GxSprite* sprite, const char* frame) {
        // A name for which the cache gives no frame answers false, as does a null or hidden
        // sprite, so a true answer needs all three to be right.
        GxSpriteFrame* expected = GxSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame);
        return sprite && sprite->isVisible() && expected && sprite->isFrameDisplayed(expected);
    }
    // The buff visual the card shows for its kind, or -1.
    static int kindVisual(CPoker* card) {
        // The layer may hold visuals beside the one for the kind. Those with tag -1 are passed
        // over and the first one with another tag is taken.
        const std::vector<BattleBuffSprite*> visuals = childrenOf<BattleBuffSprite>(card->getEffectLayer());
        for (BattleBuffSprite* visual : visuals) {
            if (visual->getTag() != -1) {
                return visual->getBuffType();
            }
        }
        return -1;
    }

    GxPoint centreOf(CPoker* card) const {
        // This takes the position as the card's lower corner and adds half the size. It is worked
        // out anew at each call, so a tap still lands on a card that select() has raised.
        const GxSize& size = card->getContentSize();
        return GxPoint(card->getPosition().x + size.width / 2, card->getPosition().y + size.height / 2);
    }

    GxFingers m_fingers;
    // The requests in the order they were made. Taps name the card id ("in 110001", "out 110001"),
    // long presses the card's index ("long in 4", "long out 4").
    std::vector<std::string> m_notes;
};

// A general card of number 7 and kind 3 made at index 2 shows kind 3's visual and ignores taps.
TEST_F(CPokerTest, AGeneralCardOfKindThreeShowsItsStateAndIgnoresTaps) {
    CPoker* general = card(2, "110001,110001,7,3");
    EXPECT_TRUE(general->isGeneralCard());
    EXPECT_EQ(general->getNumber(), 7);
    EXPECT_EQ(general->getIndex(), 2);
    EXPECT_EQ(general->getKind(), 3);
    // The visual's number is 130000 plus the kind: 130003 here, 130005 for kind 5 and 130008 for a
    // seal.
    EXPECT_EQ(kindVisual(general), 130003);
    const CardNotes notes(m_notes);
    m_fingers.tap(centreOf(general));
    EXPECT_TRUE(m_notes.empty());
    // On an ordinary card the choice turns the next tap into a request to drop it, so the kind has
    // to block that request as well as the one to choose.
    general->select();
    m_fingers.tap(centreOf(general));
    EXPECT_TRUE(m_notes.empty()) << "chosen or not";
}

// The view is put together from two sources: the card id decides portrait, suit and troop icon,
// while the number decides whether suit and number face are there at all. The colour of the number
// face follows the suit, so the same 12 has different frames on diamonds and clubs.
TEST_F(CPokerTest, TheFaceShowsPortraitBorderSuitNumberAndTroop) {
    CPokerView* hearts = card(0, kGuanYu)->getView();
    EXPECT_EQ(hearts->getPortrait()->getTexture(),
              GxTextureCache::sharedTextureCache()->addImage("general_110001_battle.png"));
    EXPECT_TRUE(shows(hearts->getBorder(), "general_card_border_battle_1.png"));
    EXPECT_TRUE(shows(hearts->getSuit(), "xin_zhan_dou_hua_se_21.png"));
    EXPECT_TRUE(shows(hearts->getNumberFace(), "xin_zhan_dou_ka_hong_7.png")) << "hearts are red";
    EXPECT_EQ(hearts->getTroopIcon()->getTexture(),
              GxTextureCache::sharedTextureCache()->addImage("troop_type_13.png"));
    // The icon is scaled to a drawn width of 34 points whatever the size of its picture, hence
    // content width times scale.
    EXPECT_FLOAT_EQ(hearts->getTroopIcon()->getContentSize().width * hearts->getTroopIcon()->getScaleX(),
                    34.0f);
    EXPECT_FALSE(hearts->getGoldFrame()->isVisible());
    EXPECT_FALSE(hearts->getSelectionFrame()->isVisible());
    EXPECT_EQ(card(1, "120002,110001,12,0")->getView()->getNumberFace() != nullptr, true);
    // card() adds what it makes to m_cards, so back() is the diamonds card of the check before.
    EXPECT_TRUE(shows(m_cards.back()->getView()->getNumberFace(), "xin_zhan_dou_ka_hong_12.png"))
        << "diamonds";
    EXPECT_TRUE(
        shows(card(2, "120003,110001,12,0")->getView()->getNumberFace(), "xin_zhan_dou_ka_hei_12.png"))
        << "clubs are black";

    CPokerView* blank = card(3, "120002,110001,0,0")->getView();
    EXPECT_NE(blank->getPortrait(), nullptr);
    EXPECT_NE(blank->getBorder(), nullptr);
    EXPECT_NE(blank->getTroopIcon(), nullptr);
    EXPECT_EQ(blank->getSuit(), nullptr) << "no number, no suit";
    EXPECT_EQ(blank->getNumberFace(), nullptr);

    CPokerView* unknown = card(4, "99,99,5,0")->getView();
    EXPECT_EQ(unknown->getSuit(), nullptr) << "an unknown card id shows no suit";
    EXPECT_EQ(unknown->getTroopIcon(), nullptr);
    GxTexture2D* white = GxTextureCache::sharedTextureCache()->textureForKey("gx_2x2_white_image");
    EXPECT_EQ(unknown->getPortrait()->getTexture(), white) << "the placeholder portrait";
    // The card's width does not depend on its id being known, so an unknown card fills its slot
    // like the others.
    EXPECT_EQ(card(5, "120002,110001,3,0")->getContentSize().width, unknown->getContentSize().width);
}

// The value a card adds: the general's attack for his own card, the troop's for a troop card, 0 without
// information.
TEST_F(CPokerTest, ACardsValueComesFromItsGeneralsInformation) {
    EXPECT_EQ(card(0, kGuanYu, false)->getValue(), 0) << "no information";
    GeneralInfo* info = GeneralInfoManager::getInstance()->refresh(110001, 7);
    ASSERT_NE(info, nullptr);
    info->attack = 280;
    // The troop asked for below stands second in the list. An answer of 120 and not 90 shows that
    // the value is found by troop id and not taken from the first entry.
    info->troops = {GeneralTroopInfo{120001, "", 90, 0, 0}, GeneralTroopInfo{120002, "", 120, 0, 0}};
    EXPECT_EQ(card(0, kGuanYu, false)->getValue(), 280);
    EXPECT_EQ(card(1, "120002,110001,4,0", false)->getValue(), 120);
    EXPECT_EQ(card(2, "120004,110001,4,0", false)->getValue(), 0) << "a troop he does not lead";
}

TEST_F(CPokerTest, ATapAsksForTheCardToBeChosenOrDropped) {
    CPoker* guanYu = card(0, kGuanYu);
    const CardNotes notes(m_notes);
    m_fingers.tap(centreOf(guanYu));
    // The tap before has only asked. Without this call the card would still count as not chosen
    // and the second tap would ask "in" again.
    guanYu->select();
    m_fingers.tap(centreOf(guanYu));
    EXPECT_EQ(m_notes, (std::vector<std::string>{"in 110001", "out 110001"}));
    m_notes.clear();
    m_fingers.down(centreOf(guanYu));
    m_fingers.up(GxPoint(900.0f, 600.0f));
    EXPECT_TRUE(m_notes.empty()) << "released outside";
    m_fingers.tap(GxPoint(900.0f, 600.0f));
    EXPECT_TRUE(m_notes.empty()) << "never on the card";
    // Slot 3 lies at x = 3 * 117 = 351. The card is still chosen from the select() above, which is
    // why it ends its move at y 30 instead of on the row.
    guanYu->setTouchKey(3);
    guanYu->moveToSlot(true);
    EXPECT_TRUE(guanYu->isMoving());
    m_fingers.tap(centreOf(guanYu));
    EXPECT_TRUE(m_notes.empty()) << "a moving card";
    // Three steps make 0.15 s, enough for the move to end and the card to stop counting as moving.
    step(0.05f, 3);
    EXPECT_FALSE(guanYu->isMoving());
    EXPECT_FLOAT_EQ(guanYu->getPositionX(), 3 * 117.0f);
    EXPECT_FLOAT_EQ(guanYu->getPositionY(), 30.0f) << "a chosen card stands 30 points higher";
}

// A press of more than 0.6 s is a long press, reported once, and its release is no tap; while the account
// allows none (the first battle) a press is only ever a tap.
TEST_F(CPokerTest, ALongPressAfterMoreThanSixTenthsOfASecond) {
    CPoker* guanYu = card(4, kGuanYu);
    const CardNotes notes(m_notes);
    m_fingers.down(centreOf(guanYu));
    // Six steps of 0.1 s only reach the limit, which has to be passed, so the release that follows
    // still counts as a tap.
    step(0.1f, 6);
    EXPECT_TRUE(m_notes.empty()) << "0.6 s is no long press";
    m_fingers.up(centreOf(guanYu));
    EXPECT_EQ(m_notes, std::vector<std::string>{"in 110001"});

    m_notes.clear();
    m_fingers.down(centreOf(guanYu));
    // The seventh step passes 0.6 s and gives the one report; the five steps after it show that
    // holding on does not repeat it.
    step(0.1f, 7);
    step(0.1f, 5);
    EXPECT_EQ(m_notes, std::vector<std::string>{"long in 4"});
    // The finger lifts far from the card. A tap would be lost there, but a long press that has
    // been reported must also report its end, wherever the finger is.
    m_fingers.up(GxPoint(900.0f, 600.0f));
    EXPECT_EQ(m_notes, (std::vector<std::string>{"long in 4", "long out 4"})) << "and no tap";

    m_notes.clear();
    DB_User::getInstance()->setPokerLongTouchEnabled(false);
    m_fingers.down(centreOf(guanYu));
    // A full second is well past the limit, yet with long presses switched off the release is
    // still taken as a tap.
    step(0.1f, 10);
    m_fingers.up(centreOf(guanYu));
    EXPECT_EQ(m_notes, std::vector<std::string>{"in 110001"});
}

// A seal on one of the card's types (kingdom 2, cavalry 13, hearts 21) makes it kind 8; another value or 0
// leaves it kind 0.
TEST_F(CPokerTest, ASealOnOneOfTheCardsTypesMarksIt) {
    for (const int type : {2, 13, 21}) {
        CPoker* guanYu = card(0, kGuanYu);
        guanYu->setMarkedType(type);
        EXPECT_EQ(guanYu->getKind(), CPoker::kSealKind) << type;
        EXPECT_EQ(kindVisual(guanYu), 130008) << type;
        const CardNotes notes(m_notes);
        m_fingers.tap(centreOf(guanYu));
        EXPECT_TRUE(m_notes.empty()) << "a sealed card takes no tap";
        guanYu->setMarkedType(0);
        EXPECT_EQ(guanYu->getKind(), 0) << type;
        EXPECT_EQ(kindVisual(guanYu), -1);
        // The next round makes its card with the same index and text. This one, unsealed again,
        // would still lie there and could answer the tap that must stay without a request.
        guanYu->removeFromParent();
    }
    CPoker* missed = card(0, "110001,110001,7,2");
    // 22 is diamonds and the card is hearts (21), so nothing matches. The kind 2 from the text is
    // lost all the same, and the value that missed is not kept as a mark.
    missed->setMarkedType(22);
    EXPECT_EQ(missed->getKind(), 0) << "a seal that misses lifts the card's kind";
    EXPECT_EQ(missed->getMarkedType(), 0);

    // The fourth argument is the seal in force when the card is made. 12 is the infantry type of
    // 120002, so the card starts as kind 8 although its text says 0.
    CPoker* troop = CPoker::create(1, "120002,110001,5,0", 12);
    m_cards.push_back(troop);
    m_scene->addChild(troop);
    EXPECT_EQ(troop->getKind(), CPoker::kSealKind) << "a card made under a seal takes it";
    // The new face brings kind 0. The card has to remember the seal value 12 and match it against
    // the new face, or the flip would lift the seal.
    troop->setPokerWithFlip(Poker{120002, 110001, 7, 1, 0});
    step(0.1f, 3);
    EXPECT_EQ(troop->getNumber(), 7);
    EXPECT_EQ(troop->getKind(), CPoker::kSealKind) << "the new face is weighed against the seal";
    troop->setMarkedType(0);
    troop->setPokerWithFlip(Poker{120002, 110001, 8, 1, 0});
    step(0.1f, 3);
    EXPECT_EQ(troop->getKind(), 0) << "a lifted seal stays lifted";
}

// A kind out of range leaves the present one in place. A valid kind replaces it and ends the old
// visual even when, like 6, it brings none of its own.
TEST_F(CPokerTest, KindsOutsideZeroToEightAreIgnoredAndSixAndSevenShowNothing) {
    CPoker* guanYu = card(0, kGuanYu);
    guanYu->setKind(9);
    guanYu->setKind(-1);
    EXPECT_EQ(guanYu->getKind(), 0);
    guanYu->setKind(5);
    EXPECT_EQ(kindVisual(guanYu), 130005);
    guanYu->setKind(6);
    EXPECT_EQ(kindVisual(guanYu), -1) << "kind 5's visual ends";
    EXPECT_EQ(guanYu->getKind(), 6);
}

// The flip in scheduler time: 0.1 s edge-on, the gold frame, 0.1 s back with the new face under it,
// 0.5 s, the turn back and the gold frame gone.
TEST_F(CPokerTest, AFlipTurnsTheCardOverToItsNewFace) {
    CPoker* guanYu = card(0, kGuanYu);
    CPokerView* old = guanYu->getView();
    // The flip takes the old view off the card. This reference keeps it alive, so that its parent
    // can still be read afterwards.
    const GxRetainRef oldFace(old);
    guanYu->setPokerWithFlip(Poker{120003, 110001, 9, 0, 0});
    EXPECT_EQ(m_audio.take(), std::vector<std::string>{"effect card_come_2.wav"});
    // The card's data change before its picture does: until the middle of the flip getCardId()
    // gives the new card while getView() is still the old face.
    EXPECT_EQ(guanYu->getCardId(), 120003) << "stored at once";
    step(0.05f, 1);
    EXPECT_FALSE(old->getGoldFrame()->isVisible()) << "turning edge-on";
    // The steps now total 0.15 s, past the 0.1 s turn to the edge; two more make 0.25 s, past the
    // 0.2 s at which the new view is in place.
    step(0.05f, 2);
    EXPECT_TRUE(old->getGoldFrame()->isVisible()) << "the gold frame once edge-on";
    EXPECT_EQ(guanYu->getView(), old);
    step(0.05f, 2);
    ASSERT_NE(guanYu->getView(), old) << "the new face";
    CPokerView* face = guanYu->getView();
    EXPECT_EQ(face->getCardId(), 120003);
    EXPECT_EQ(face->getNumber(), 9);
    EXPECT_TRUE(face->getGoldFrame()->isVisible());
    EXPECT_EQ(old->getParent(), nullptr);
    // 0.75 s have passed, just beyond 0.1 + 0.1 + 0.5 = 0.7 s, so the turn back has barely begun
    // and the gold frame must still be there. The next 0.15 s finish it.
    step(0.05f, 10);
    EXPECT_TRUE(face->getGoldFrame()->isVisible()) << "0.5 s face down";
    step(0.05f, 3);
    EXPECT_FALSE(face->getGoldFrame()->isVisible()) << "shown after the turn back";
}

// The glow of a general's card effect: a chosen general card in the hand that forms a type named by one of
// his conditions his office grade reaches (关羽: hand types 3 and 4 from grade 1, numbers 10 and 11 from
// grade 3).
TEST_F(CPokerTest, TheCardEffectGlowsForAChosenGeneralCardWhoseHandMeetsACondition) {
    CPokerManager* hand = NewBattleLayer::getInstance()->getPokerManager();
    layPokerTable(hand, NewBattleLayer::getInstance());
    // "$" parts the cards. Two tens and two fives let the same hand be a pair first and two pairs
    // later, and the 2.5 s of steps let the deal run before cards are looked up.
    hand->dealHand("110001,110001,10,0$120001,110001,10,0$110005,110005,5,0$110003,110003,5,0");
    step(0.1f, 25);
    CPoker* guanYu = hand->findCardByIndex(0);
    ASSERT_NE(guanYu, nullptr);
    guanYu->postTouchIn();
    hand->findCardByIndex(1)->postTouchIn();
    EXPECT_EQ(hand->getTypeId(), 1);
    EXPECT_FALSE(guanYu->isGlowShown()) << "no information, no glow";
    GeneralInfo* info = GeneralInfoManager::getInstance()->refresh(110001, 7);
    ASSERT_NE(info, nullptr);
    info->grade = 3;
    // Type and cards are read from the hand at each call, so the checks below can change the grade
    // or the choice and simply ask again.
    const auto refresh = [hand, guanYu] {
        return guanYu->refreshEffectGlow(hand->getTypeId(), hand->getHandCards());
    };
    EXPECT_TRUE(refresh()) << "number 10 at grade 3";
    const std::vector<BattleBuffSprite*> glows = childrenOf<BattleBuffSprite>(guanYu->getGlowLayer());
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_EQ(glows[0]->getBuffType(), 100000);
    EXPECT_EQ(glows[0]->getTag(), CPoker::kGlowTag);
    EXPECT_TRUE(refresh());
    EXPECT_EQ(childrenOf<BattleBuffSprite>(guanYu->getGlowLayer()).size(), 1u) << "shown once";

    info->grade = 1;
    EXPECT_FALSE(refresh()) << "a pair is no type of his, and 10 needs grade 3";
    // The glow is not cut off: the same sprite stays and plays its ending. No step has run since
    // it was fetched, so the pointer is still good.
    EXPECT_TRUE(glows[0]->isEnding());
    hand->findCardByIndex(2)->postTouchIn();
    hand->findCardByIndex(3)->postTouchIn();
    EXPECT_EQ(hand->getTypeId(), 3);
    EXPECT_TRUE(guanYu->isGlowShown()) << "two pairs at grade 1, refreshed with the type";
    guanYu->postTouchOut();
    EXPECT_FALSE(guanYu->isGlowShown()) << "not chosen";
    EXPECT_FALSE(refresh());
    // Type 3 with this card in the hand meets his grade 1 condition, so being not chosen is the
    // one thing left to refuse the glow.
    EXPECT_FALSE(guanYu->refreshEffectGlow(3, {guanYu})) << "not chosen, whatever the hand";
    guanYu->postTouchIn();
    guanYu->removeFromParent();
    EXPECT_FALSE(guanYu->refreshEffectGlow(3, {guanYu})) << "off the stage";
    // The hand belongs to the shared battle screen, so its cards are cleared away here instead of
    // staying on the table after the test.
    hand->resetTable();
}

// Cards are made with one reference for their maker; a discarded card fades and leaves, and nothing of it
// stays.
TEST_F(CPokerTest, DiscardedCardsGoWhole) {
    CPoker* kept = CPoker::create(0, kGuanYu);
    ASSERT_NE(kept, nullptr);
    // Popping the pool carries out the releases waiting in it. A count still at 1 afterwards shows
    // that the reference belongs to the caller, who has to release it.
    GxPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(kept->retainCount(), 1u) << "not autoreleased";
    m_scene->addChild(kept);
    // The scene took its own reference in addChild. With the maker's given back, leaving the scene
    // at the end of the fade frees the card.
    kept->release();
    kept->discard();
    step(0.1f, 3);
    EXPECT_EQ(m_scene->getChildrenCount(), 1u) << "only the battle screen is left";
    // This card never joins a scene, so the maker's release is its last one and has to free it
    // whole.
    CPoker* loose = CPoker::create(1, "120002,110001,3,4");
    loose->release();
}

}  // namespace
}  // namespace gx::test
