#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/Poker.h"

// The rules of the battle hand, apart from the cards' nodes and their flights: the row of up to seven
// cards, the choice of up to five in the order chosen, the cards being dealt, the hand type the choice
// forms and the cards that form it, the slots of a deal and a sort, the cards the server left out, which
// chosen card a launch takes, and the seal in force. It decides; whoever holds it moves the cards.
//
// The lists point at cards they do not own. A card is told apart by its identity and reads, through its
// own accessors, its number (1 the ace to 13 the king), its suit (21 to 24, 0 for none), its index in the
// hand, its slot in the row, its card id and whether it was launched: CPoker on the battle screen, a plain
// value in the tests.
template <class Card>
class HandRules {
public:
    using Cards = std::vector<Card*>;
    static constexpr int kMostChosen = 5;
    static constexpr int kRowLength = 7;

    const Cards& hand() const { return m_hand; }
    const Cards& chosen() const { return m_chosen; }
    const Cards& newCards() const { return m_newCards; }
    const Cards& unplayed() const { return m_unplayed; }
    // The cards that form the hand type, as the winning rule gave them.
    const Cards& handCards() const { return m_handCards; }
    // -1 with nothing chosen, 0 when the choice forms no type, else its id (greater is stronger).
    int typeId() const { return m_typeId; }
    void setTypeId(int typeId) { m_typeId = typeId; }
    int seal() const { return m_seal; }

    // A new table: every list empty, no type, no seal.
    void clear() {
        m_hand.clear();
        m_chosen.clear();
        m_newCards.clear();
        m_unplayed.clear();
        m_handCards.clear();
        m_typeId = -1;
        m_seal = 0;
    }

    bool inRow(const Card* card) const { return holds(m_hand, card); }
    bool isChosen(const Card* card) const { return holds(m_chosen, card); }

    // A card of the row not chosen yet may join the choice while it holds fewer than five.
    bool mayChoose(const Card* card) const {
        return inRow(card) && !isChosen(card) && static_cast<int>(m_chosen.size()) < kMostChosen;
    }
    // Answers whether the card joined the choice.
    bool choose(Card* card) {
        if (!mayChoose(card)) {
            return false;
        }
        m_chosen.push_back(card);
        return true;
    }
    // The card leaves the choice; answers whether nothing is chosen now.
    bool drop(Card* card) {
        const auto found = std::find(m_chosen.begin(), m_chosen.end(), card);
        if (found != m_chosen.end()) {
            m_chosen.erase(found);
        }
        return m_chosen.empty();
    }
    // Empties the choice; answers whether anything was chosen.
    bool dropAll() {
        if (m_chosen.empty()) {
            return false;
        }
        m_chosen.clear();
        return true;
    }
    // The row's cards of the listed indices ("," between them, leading and trailing ones ignored) join the
    // choice as they are: each card once, at most five in all, an index without card skipped.
    void listChosen(std::string_view indices) {
        while (!indices.empty() && indices.front() == ',') {
            indices.remove_prefix(1);
        }
        while (!indices.empty() && indices.back() == ',') {
            indices.remove_suffix(1);
        }
        if (indices.empty()) {
            return;
        }
        for (const int index : splitToInts(indices, ",")) {
            Card* card = findByIndex(index);
            if (card && !isChosen(card) && static_cast<int>(m_chosen.size()) < kMostChosen) {
                m_chosen.push_back(card);
            }
        }
    }
    // The chosen cards' indices in the order chosen, joined by "," (what the attack request sends).
    std::string chosenIndexText() const {
        std::vector<int> indices;
        for (const Card* card : m_chosen) {
            indices.push_back(card->getIndex());
        }
        return joinInts(indices);
    }

    // Names the hand type of the choice and the cards that form it (HandRulesTypes.h holds the
    // rules): every rule runs in ascending id, each free to build on an earlier one's cards, and the last
    // that finds something wins.
    void evaluate();
    // Ace-high order: the ace after the king, the other numbers in their order.
    static bool aceHighBefore(const Card* a, const Card* b) {
        return a->getNumber() != 1 && (b->getNumber() == 1 || a->getNumber() < b->getNumber());
    }

    // A card being dealt, bound for the slot.
    void addNew(Card* card, int slot) {
        card->setTouchKey(slot);
        m_newCards.push_back(card);
    }
    // Slots base, base + 1, ... to the cards in the order of their slots (equal slots in list order);
    // answers them in that order.
    Cards compactSlots(int base, const Cards& cards) {
        Cards bySlot(cards);
        std::stable_sort(bySlot.begin(), bySlot.end(),
                         [](const Card* a, const Card* b) { return a->getTouchKey() < b->getTouchKey(); });
        for (size_t position = 0; position < bySlot.size(); ++position) {
            bySlot[position]->setTouchKey(base + static_cast<int>(position));
        }
        return bySlot;
    }
    // The dealt cards join the row after the others and every card takes the slot of its place in ace-high
    // order (cards of one number in row order).
    void mergeAndSort() {
        m_hand.insert(m_hand.end(), m_newCards.begin(), m_newCards.end());
        m_newCards.clear();
        Cards sorted(m_hand);
        std::stable_sort(sorted.begin(), sorted.end(), aceHighBefore);
        for (size_t slot = 0; slot < sorted.size(); ++slot) {
            sorted[slot]->setTouchKey(static_cast<int>(slot));
        }
    }
    // Each card's index becomes its place in the row, counted from 0.
    void renumber() {
        for (size_t index = 0; index < m_hand.size(); ++index) {
            m_hand[index]->setIndex(static_cast<int>(index));
        }
    }
    // Up to count cards from the front of the row leave every list; answers them in that order.
    Cards takeFirst(int count) {
        Cards taken;
        for (int i = 0; i < count && !m_hand.empty(); ++i) {
            taken.push_back(m_hand.front());
            forget(m_hand.front());
        }
        return taken;
    }
    // The card leaves every list.
    void forget(Card* card) {
        erase(m_hand, card);
        erase(m_chosen, card);
        erase(m_newCards, card);
        erase(m_unplayed, card);
        erase(m_handCards, card);
    }
    void forgetNewCards() { m_newCards.clear(); }
    // A card not in the row joins it at the end.
    void append(Card* card) {
        if (card && !inRow(card)) {
            m_hand.push_back(card);
        }
    }
    // The card's first place in the row goes.
    void removeFromRow(Card* card) {
        const auto found = std::find(m_hand.begin(), m_hand.end(), card);
        if (found != m_hand.end()) {
            m_hand.erase(found);
        }
    }
    Card* findByIndex(int index) const {
        const auto found = std::find_if(m_hand.begin(), m_hand.end(),
                                        [index](const Card* card) { return card->getIndex() == index; });
        return found == m_hand.end() ? nullptr : *found;
    }
    Card* findBySlot(int slot) const {
        const auto found = std::find_if(m_hand.begin(), m_hand.end(),
                                        [slot](const Card* card) { return card->getTouchKey() == slot; });
        return found == m_hand.end() ? nullptr : *found;
    }

    // The chosen cards no record of the server's hand names by card id and number (all of them for an empty
    // hand); takeUnplayed answers them once.
    void collectUnplayed(const std::vector<Poker>& played) {
        m_unplayed.clear();
        for (Card* card : m_chosen) {
            const bool counted = std::any_of(played.begin(), played.end(), [card](const Poker& record) {
                return record.cardId == card->getCardId() && record.number == card->getNumber();
            });
            if (!counted) {
                m_unplayed.push_back(card);
            }
        }
    }
    Cards takeUnplayed() {
        Cards taken;
        taken.swap(m_unplayed);
        return taken;
    }

    // The first chosen card not launched yet of the card id (and number, unless 0), marked launched, so no
    // card flies twice; null when there is none.
    Card* launch(int cardId, int number) {
        const auto found = std::find_if(m_chosen.begin(), m_chosen.end(), [cardId, number](const Card* card) {
            return !card->isSent() && card->getCardId() == cardId &&
                   (number == 0 || card->getNumber() == number);
        });
        if (found == m_chosen.end()) {
            return nullptr;
        }
        (*found)->setSent(true);
        return *found;
    }

    // The seal marks every card of the row must take, in order: for a seal other than the one in force, 0
    // (the old one lifted) and then the new value; nothing for the seal in force.
    std::vector<int> applySeal(int value) {
        if (value == m_seal) {
            return {};
        }
        std::vector<int> marks = clearSeal(m_seal);
        m_seal = value;
        marks.push_back(value);
        return marks;
    }
    // Lifts the seal only when it is the one in force: the mark 0 for every card, else nothing.
    std::vector<int> clearSeal(int value) {
        if (value != m_seal) {
            return {};
        }
        m_seal = 0;
        return {0};
    }

private:
    static bool holds(const Cards& cards, const Card* card) {
        return std::find(cards.begin(), cards.end(), card) != cards.end();
    }
    static void erase(Cards& cards, Card* card) {
        cards.erase(std::remove(cards.begin(), cards.end(), card), cards.end());
    }

    Cards m_hand;
    Cards m_chosen;
    Cards m_newCards;
    Cards m_unplayed;
    Cards m_handCards;
    int m_typeId = -1;
    int m_seal = 0;
};

#include "Classes/battle/HandRulesTypes.h"
