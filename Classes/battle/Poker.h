#pragma once

// One card of the battle hand: the general or troop it shows, the general it belongs to (its own id for
// a general's card), its number (1 the ace to 13 the king; 0 no number), its place in the hand and its
// state. A plain value.
struct Poker {
    int cardId = 0;
    int generalId = 0;
    int number = 0;
    int index = 0;
    int kind = 0;

    bool operator==(const Poker& other) const {
        return cardId == other.cardId && generalId == other.generalId && number == other.number &&
               index == other.index && kind == other.kind;
    }
};
