#pragma once

#include <deque>
#include <string>
#include <vector>

#include "Classes/battle/BattleAttackRecord.h"
#include "Classes/battle/Poker.h"

// One turn as the server's reply tells it, read into plain values: the attacks of both sides in the order
// they are played, the effects that open the turn and follow each side's attacks, the cards drawn and
// granted, the change of strategy points and the hand the server counted. The battle model keeps the last
// one, which the playback drains attack by attack, and hands each new one to its listener.
struct BattleTurn {
    std::deque<BattleAttackRecord> playerAttacks;
    std::deque<BattleAttackRecord> enemyAttacks;
    std::deque<BattleUnitAttackInfluence> openingInfluences;
    std::deque<BattleUnitAttackInfluence> playerPhaseInfluences;
    std::deque<BattleUnitAttackInfluence> enemyPhaseInfluences;
    // Card texts: drawn after the turn, and granted by an enemy's effect.
    std::vector<std::string> drawnCards;
    std::vector<std::string> effectCards;
    int strategyPointChange = 0;
    // The hand the server played, when the reply names one: its type and the cards it counted. The flag
    // goes once the hand has let the spent cards go.
    bool handPlayed = false;
    int handType = 0;
    std::vector<Poker> playedCards;
};
