// The hand types of the chosen cards: eighteen detectors, one per type, run in ascending id over the choice,
// each later one free to build on the result of an earlier one; the strongest type found wins.
#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"

namespace {

using Cards = std::vector<CPoker*>;
using Results = std::map<int, Cards>;

bool holds(const Cards& cards, const CPoker* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// The first card j after a card i of the same number: [j, i].
Cards findPair(const Cards& list) {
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
CPoker* firstWithNumber(const Cards& choice, int number, const Cards& cards) {
    for (CPoker* card : choice) {
        if (card->getNumber() == number && !holds(cards, card)) {
            return card;
        }
    }
    return nullptr;
}

// A run one card longer: below its low end first (not below an ace), else above its high end (an ace above
// a king; nothing above an ace).
Cards extendRun(const Cards& choice, const Cards& run) {
    const int low = run.front()->getNumber();
    const int high = run.back()->getNumber();
    if (low != 1) {
        for (CPoker* card : choice) {
            if (card->getNumber() == low - 1 && card->getNumber() != high && !holds(run, card)) {
                Cards longer{card};
                longer.insert(longer.end(), run.begin(), run.end());
                return longer;
            }
        }
    }
    if (high != 1) {
        if (CPoker* card = firstWithNumber(choice, high == 13 ? 1 : high + 1, run)) {
            Cards longer(run);
            longer.push_back(card);
            return longer;
        }
    }
    return {};
}

// A group one card bigger: a card of the number of its first or its last card, put in front.
Cards extendGroup(const Cards& choice, const Cards& group) {
    for (CPoker* card : choice) {
        if (!holds(group, card) && (card->getNumber() == group.front()->getNumber() ||
                                    card->getNumber() == group.back()->getNumber())) {
            Cards bigger{card};
            bigger.insert(bigger.end(), group.begin(), group.end());
            return bigger;
        }
    }
    return {};
}

// Every card of the suit of the first; a card without suit matches none.
bool oneSuit(const Cards& cards) {
    if (cards.empty() || cards.front()->getSuit() == 0) {
        return false;
    }
    const int suit = cards.front()->getSuit();
    return std::all_of(cards.begin(), cards.end(),
                       [suit](const CPoker* card) { return card->getSuit() == suit; });
}

// Three in a row in ace-high order; of several cards of one number the later stays in the run; queen,
// king, ace runs, and without any other run ace, two, three.
Cards findRun(const Cards& choice) {
    Cards sorted(choice);
    std::stable_sort(sorted.begin(), sorted.end(), CPokerManager::aceHighBefore);
    Cards run;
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
        if (CPoker* three = firstWithNumber(sorted, 3, {})) {
            return {sorted.back(), sorted.front(), three};
        }
    }
    return {};
}

}  // namespace

bool CPokerManager::aceHighBefore(const CPoker* a, const CPoker* b) {
    return a->getNumber() != 1 && (b->getNumber() == 1 || a->getNumber() < b->getNumber());
}

void CPokerManager::generatePokerType() {
    m_handCards.clear();
    const Cards& choice = m_selected;
    if (choice.empty()) {
        m_typeId = -1;
        return;
    }
    m_typeId = 0;
    const size_t n = choice.size();
    Results found;
    const auto result = [&found](int type) -> const Cards& { return found[type]; };
    // A detector of a type that builds on another: nothing unless the choice is big enough and the other was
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

    std::vector<std::pair<int, std::function<Cards(const Cards&)>>> detectors = {
        {1, [n](const Cards& cards) { return n >= 2 ? findPair(cards) : Cards{}; }},
        {2, [n](const Cards& cards) { return n >= 3 ? findRun(cards) : Cards{}; }},
        {3, on(4, 1, 0,
               [&choice](const Cards& pair) {
                   Cards rest;
                   for (CPoker* card : choice) {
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
    std::stable_sort(detectors.begin(), detectors.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [type, detect] : detectors) {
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
