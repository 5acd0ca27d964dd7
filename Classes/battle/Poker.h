#pragma once

#include <string>

// One card of the battle hand: the general or troop it shows, the general it belongs to (its own id for
// a general's card), its number (1 the ace to 13 the king; 0 no number), its place in the hand and its
// state. A plain value.
//
// On the wire a card is its card id, general id, number and kind in decimal, joined by ","; its place in
// the hand is not in the text but given by whoever makes the card.
struct Poker {
    int cardId = 0;
    int generalId = 0;
    int number = 0;
    int index = 0;
    int kind = 0;

    // The card of a wire text at the place index: values the text lacks (or that are no numbers) read 0.
    static Poker fromText(int index, const std::string& text);
    // The wire text: "cardId,generalId,number,kind".
    std::string toText() const;
    // A general's own card.
    bool isGeneralCard() const { return cardId == generalId; }

    bool operator==(const Poker& other) const {
        return cardId == other.cardId && generalId == other.generalId && number == other.number &&
               index == other.index && kind == other.kind;
    }
};
