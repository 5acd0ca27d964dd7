#pragma once

struct BattleTurn;

// Told by the battle model of what it has read; the battle screen is the game's one listener.
class BattleDataListener {
public:
    virtual ~BattleDataListener() = default;
    // A turn has been read from a reply (a turn played, or a friend's attack), before the reply is
    // announced: the turn as the model now keeps it.
    virtual void turnRead(const BattleTurn& turn) = 0;
};
