/*
 * Converts a card to and from its wire text by position, so fromText and toText must keep the same
 * field order.
 */
#include "Classes/battle/Poker.h"

#include <vector>

#include "Classes/base/TextUtils.h"

Poker Poker::fromText(int index, const std::string& text) {
    const std::vector<int> values = splitToInts(text, ",");
    // Short texts are accepted: "7,3,12" leaves kind at 0.
    const auto value = [&values](size_t at) { return at < values.size() ? values[at] : 0; };
    Poker card;
    card.cardId = value(0);
    card.generalId = value(1);
    card.number = value(2);
    card.kind = value(3);
    card.index = index;
    return card;
}

std::string Poker::toText() const {
    return joinInts({cardId, generalId, number, kind});
}
