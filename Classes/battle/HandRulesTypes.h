#pragma once
// The hand types of the chosen cards: eighteen rules, one per type, run in ascending id over the choice, each
// later one free to build on the cards of an earlier one; the strongest type found wins. Cards are told apart
// by identity, never by value, so several cards of one number and suit make five of a kind.

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace hand_rules_detail {

template <class Card>
bool holds(const std::vector<Card*>& cards, const Card* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// The first card j after a card i of the same number: [j, i].
template <class Card>
std::vector<Card*> findPair(const std::vector<Card*>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (list[j]->getNumber() == list[i]->getNumber()) {
                return {list[j], list[i]};
            }
        }
    }
    return {};
}

// The first card of the choice with the number that is not in the cards, or null.
template <class Card>
Card* firstWithNumber(const std::vector<Card*>& choice, int number, const std::vector<Card*>& cards) {
    for (Card* card : choice) {
        if (card->getNumber() == number && !holds(cards, card)) {
            return card;
        }
    }
    return nullptr;
}

// A run one card longer: below its low end first (not below an ace), else above its high end (an ace above
// a king; nothing above an ace).
template <class Card>
std::vector<Card*> extendRun(const std::vector<Card*>& choice, const std::vector<Card*>& run) {
    const int low = run.front()->getNumber();
    const int high = run.back()->getNumber();
    if (low != 1) {
        for (Card* card : choice) {
            if (card->getNumber() == low - 1 && card->getNumber() != high && !holds(run, card)) {
                std::vector<Card*> longer{card};
                longer.insert(longer.end(), run.begin(), run.end());
                return longer;
            }
        }
    }
    if (high != 1) {
        if (Card* card = firstWithNumber(choice, high == 13 ? 1 : high + 1, run)) {
            std::vector<Card*> longer(run);
            longer.push_back(card);
            return longer;
        }
    }
    return {};
}

// A group one card bigger: a card of the number of its first or its last card, put in front.
template <class Card>
std::vector<Card*> extendGroup(const std::vector<Card*>& choice, const std::vector<Card*>& group) {
    for (Card* card : choice) {
        if (!holds(group, card) && (card->getNumber() == group.front()->getNumber() ||
                                    card->getNumber() == group.back()->getNumber())) {
            std::vector<Card*> bigger{card};
            bigger.insert(bigger.end(), group.begin(), group.end());
            return bigger;
        }
    }
    return {};
}

// Every card of the suit of the first; a card without suit matches none.
template <class Card>
bool oneSuit(const std::vector<Card*>& cards) {
    if (cards.empty() || cards.front()->getSuit() == 0) {
        return false;
    }
    const int suit = cards.front()->getSuit();
    return std::all_of(cards.begin(), cards.end(),
                       [suit](const Card* card) { return card->getSuit() == suit; });
}

// Three in a row in ace-high order; of several cards of one number the later stays in the run; queen,
// king, ace runs, and without any other run ace, two, three.
template <class Card>
std::vector<Card*> findRun(const std::vector<Card*>& choice) {
    std::vector<Card*> sorted(choice);
    std::stable_sort(sorted.begin(), sorted.end(), HandRules<Card>::aceHighBefore);
    std::vector<Card*> run;
    for (size_t current = 0; current < sorted.size(); ++current) {
        run.push_back(sorted[current]);
        if (run.size() == 3) {
            return run;
        }
        if (current + 1 == sorted.size()) {
            break;
        }
        const int number = sorted[current]->getNumber();
        const int next = sorted[current + 1]->getNumber();
        if (next == number + 1) {
            continue;
        }
        if (next == number) {
            run.pop_back();
        } else if (!(run.size() == 2 && number == 13 && next == 1)) {
            run.clear();
        }
    }
    if (sorted.back()->getNumber() == 1 && sorted.front()->getNumber() == 2) {
        if (Card* three = firstWithNumber(sorted, 3, {})) {
            return {sorted.back(), sorted.front(), three};
        }
    }
    return {};
}

}  // namespace hand_rules_detail

template <class Card>
void HandRules<Card>::evaluate() {
    using namespace hand_rules_detail;
    m_handCards.clear();
    const Cards& choice = m_chosen;
    if (choice.empty()) {
        m_typeId = -1;
        return;
    }
    m_typeId = 0;
    const size_t n = choice.size();
    std::map<int, Cards> found;
    const auto result = [&found](int type) -> const Cards& { return found[type]; };
    // A rule of a type that builds on another: nothing unless the choice is big enough and the other was
    // found (with at least `least` cards).
    const auto on = [&](size_t needs, int base, size_t least, std::function<Cards(const Cards&)> rule) {
        return [&, needs, base, least, rule](const Cards&) -> Cards {
            const Cards& under = result(base);
            return n >= needs && under.size() >= std::max<size_t>(least, 1) ? rule(under) : Cards{};
        };
    };
    const auto ifOneSuit = [](const Cards& cards) { return oneSuit(cards) ? cards : Cards{}; };
    const auto ifFirstIsSeven = [](const Cards& cards) {
        return cards.front()->getNumber() == 7 ? cards : Cards{};
    };
    const auto grow = [&choice](const Cards& group) { return extendGroup(choice, group); };
    const auto lengthen = [&choice](const Cards& run) { return extendRun(choice, run); };

    std::vector<std::pair<int, std::function<Cards(const Cards&)>>> rules = {
        {1, [n](const Cards& cards) { return n >= 2 ? findPair(cards) : Cards{}; }},
        {2, [n](const Cards& cards) { return n >= 3 ? findRun(cards) : Cards{}; }},
        {3, on(4, 1, 0,
               [&choice](const Cards& pair) {
                   Cards rest;
                   for (Card* card : choice) {
                       if (card->getNumber() != pair.front()->getNumber()) {
                           rest.push_back(card);
                       }
                   }
                   const Cards second = rest.size() >= 2 ? findPair(rest) : Cards{};
                   if (second.empty()) {
                       return Cards{};
                   }
                   Cards both(pair);
                   both.insert(both.end(), second.begin(), second.end());
                   return both;
               })},
        {4, on(4, 2, 0, lengthen)},
        {5, [n](const Cards& cards) { return n >= 5 && oneSuit(cards) ? cards : Cards{}; }},
        {6, on(3, 1, 0, grow)},
        {7, on(3, 6, 0, ifFirstIsSeven)},
        {8, on(5, 4, 0, lengthen)},
        {9, on(5, 3, 0, grow)},
        {11, on(4, 6, 0, grow)},
        {12, on(5, 8, 0,
                [](const Cards& run) {
                    return run.back()->getNumber() == 1 && run.front()->getNumber() == 10 ? run : Cards{};
                })},
        {13, on(5, 9, 5, ifOneSuit)},
        {15, on(5, 11, 0, grow)},
        {16, on(5, 8, 5, ifOneSuit)},
        {17, on(5, 15, 5, ifOneSuit)},
        {18, on(5, 15, 0, ifFirstIsSeven)},
        {19, on(5, 18, 5, ifOneSuit)},
        {20, on(5, 12, 5, ifOneSuit)},
    };
    std::stable_sort(rules.begin(), rules.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [type, detect] : rules) {
        Cards cards = detect(choice);
        if (!cards.empty()) {
            m_typeId = type;
        }
        found[type] = std::move(cards);
    }
    if (m_typeId != 0) {
        m_handCards = found[m_typeId];
    }
}
