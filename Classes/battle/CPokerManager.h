#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Classes/battle/BattleHand.h"
#include "Classes/battle/HandRules.h"
#include "Classes/battle/Poker.h"
#include "engine/base/GxObject.h"

namespace gx {
class GxArray;
class GxFiniteTimeAction;
class GxNode;
struct GxPoint;
}  // namespace gx
class CPoker;
class HandView;

// The battle hand of the battle screen: the row of up to seven cards on the card table, the player's
// choice of up to five (chosen and dropped through the cards' touch notifications), the hand type the
// choice forms, and the deal, sort, discard, refill and break of the row with their waits and sounds. What
// the hand is and may do (the lists, the choice, the types, the slots, the seal) is decided by HandRules;
// the nodes (the table, the cards' walks, shakes and flights) are moved by the HandView it owns; this class
// joins the two, posts the notices and plays the sounds.
//
// The battle screen makes the card table and hands the manager the two parts of it the hand needs: the card
// holder, which owns the cards once they are dealt, and the background the first deal fades in. The lists
// here point at the cards, and a card that leaves the table leaves every list first. Calls that wait run as
// actions on the card holder or its cards, which hold the manager or its view: resetTable stops them, so
// the manager and the table it holds never keep each other alive. A break's wait runs on the running scene,
// holding the manager and the card holder it was meant for, which must still be the manager's. A replacement
// under way holds its old and new cards until it swaps them or the table goes. Main thread only.
class CPokerManager : public gx::GxObject, public BattleHand {
public:
    static constexpr int kMostChosen = HandRules<CPoker>::kMostChosen;
    static constexpr int kRowLength = HandRules<CPoker>::kRowLength;

    CPokerManager();
    ~CPokerManager() override;

    // The current hand type: -1 with nothing chosen, 0 when the choice forms none, else its id.
    virtual int getTypeId() const { return m_rules.typeId(); }
    void setTypeId(int typeId) override { m_rules.setTypeId(typeId); }

    // What the strategies do to the hand (BattleHand): the row's positions a replacement may name (its
    // cards, a full row at most); a card's replacement readied, turned over and swapped in; a number's flash
    // and change.
    int rowSize() const override;
    bool prepareReplacement(int position, const std::string& text) override;
    gx::GxFiniteTimeAction* turnReplacedCards(bool newCards) override;
    void swapReplacedCards() override;
    gx::GxFiniteTimeAction* flashNumber(int index, float wait, gx::GxFiniteTimeAction* then) override;
    void changeNumber(int index, int number) override;

    // A new battle's table: its card holder and its background (both held). resetTable starts over without
    // one: it stops the calls waiting on the old holder and its cards, lets go of both with every card the
    // lists name and forgets the type and the seal; the screen takes the table off itself.
    void setTable(gx::GxNode* cardHolder, gx::GxNode* background);
    void resetTable();
    gx::GxNode* getCardHolder() const;

    // The first hand of a battle: card texts joined by "$" (empty pieces are skipped). The cards wait left
    // of the row while the table and the strategy button fade in over 0.5 s, then come in and are sorted.
    void dealHand(const std::string& text);
    // The indices of the chosen cards, in the order they were chosen, joined by ",".
    std::string getSelectedIndexText() const;
    // After a turn's attack: the chosen cards fade out and leave the row.
    void discardSelected();
    // The server's new cards ("cardId,generalId,number" each), at most count of them, after the row is
    // renumbered; they come in at once.
    void addNewCards(const std::vector<std::string>& texts, int count);
    // The chosen cards the server's hand left out (card id and number tell them apart); hideUnusedCards
    // hides them as the reply plays.
    void collectUnusedCards(const std::vector<Poker>& played);
    void hideUnusedCards();
    // Cards 0 to k - 1 shake and break; 1.5 s later they leave the row and the k replacements come in.
    void breakCards(const std::vector<Poker>& replacements);
    // Launches the first chosen card not sent yet of that card id (and number, unless 0) at the target (world
    // coordinates), after the delay; onArrival runs as it arrives, once. No such card: nothing flies and
    // onArrival is dropped. The level is that of the turn's hand type: 3 and 2 fly higher and hit the ground.
    // Answers whether a card flies.
    bool sendCard(float delay, const gx::GxPoint& target, int level, int cardId, int number,
                  std::function<void()> onArrival);
    // The node the ground hits of levels 3 and 2 land in (the battle screen's container 2; held).
    void setEffectLayer(gx::GxNode* layer);
    // A seal on one type for every card of the row; clearSeal lifts it only when it names the current one.
    void applySeal(int value);
    void clearSeal(int value);
    int getSeal() const { return m_rules.seal(); }

    // Names the hand type of the chosen cards and the cards that form it (-1 and none with nothing chosen).
    void generatePokerType();
    const std::vector<CPoker*>& getHandCards() const { return m_rules.handCards(); }
    // Ace-high order: the ace after the king, the other numbers in their order.
    static bool aceHighBefore(const CPoker* a, const CPoker* b);

    const std::vector<CPoker*>& getHandList() const { return m_rules.hand(); }
    const std::vector<CPoker*>& getSelectedList() const { return m_rules.chosen(); }
    const std::vector<CPoker*>& getNewCards() const { return m_rules.newCards(); }
    const std::vector<CPoker*>& getUnplayedCards() const { return m_rules.unplayed(); }
    // The first card of the row with that index, or with that slot; null when none.
    CPoker* findCardByIndex(int index) const;
    CPoker* findCardByKey(int slot) const;
    // Every chosen card is dropped through the touch notification; the list is left empty.
    void unselectAll();
    // With cards chosen, tells the play-cards button and the hand type panel so again: a turn that begins
    // with cards still chosen (the last reply played none of them) can play them at once.
    void announceChoice();
    // Every card of kind 3 not chosen yet is chosen through the touch notification.
    void selectCardsOfKind3();
    void clearViewHighlights();
    // Puts the row's cards of the listed indices on the chosen list as they are, for an attack sent at once:
    // each card once, at most kMostChosen in all.
    void selectByIndexList(const std::string& text);
    void removeFromHand(CPoker* card);
    // A card its parent holds joins the row after the others.
    void appendToHand(CPoker* card);
    // The card leaves every list, then the table.
    void takeOffTable(CPoker* card);
    // Each card's index becomes its place in the row, counted from 0.
    void renumberHand();

private:
    void onTouchIn(gx::GxObject* object);
    void onTouchOut(gx::GxObject* object);
    // The card of a touch notification when it is one of the row's.
    CPoker* rowCard(gx::GxObject* object) const;
    // Every card of the row takes the seal marks, in order.
    void markRow(const std::vector<int>& marks);
    void refreshHandType();
    // A new card waiting left of the row for its slot.
    void addNewCard(CPoker* card, int slot);
    void putNewCardsOnTable();
    void arrangeAfterDeal();
    // The cards take slots base, base + 1, ... in their slot order and walk there, those bound right first.
    void compactSlots(int base, const std::vector<CPoker*>& cards);
    void mergeAndSortHand();
    void shakeCard(int index);
    void onBreakDone(gx::GxObject* table);
    void removeFirstCards(int count);
    // The flight of a launched card: the array holds the card, its key, the target's x and y and the level.
    void flyCard(gx::GxObject* args);
    // Runs and forgets what waits for the launched card of that key.
    void onCardArrived(gx::GxObject* key);
    // Lets go of the new cards, releasing those that never reached the table.
    void dropNewCards();
    // Lets go of the cards of a replacement under way.
    void dropReplacements();

    HandRules<CPoker> m_rules;  // its new cards off the table hold one reference each
    std::vector<Poker> m_replacements;
    HandView* m_view;  // retained
    int m_launchCounter = 0;
    std::map<int, std::function<void()>> m_arrivals;
    // The replacement under way: each old card with the new one waiting hidden in its slot (both held).
    std::vector<std::pair<CPoker*, CPoker*>> m_swaps;
};
