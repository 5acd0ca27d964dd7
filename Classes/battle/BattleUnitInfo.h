#pragma once

#include <vector>

// A buff sitting on a battle unit, as the server counts it.
struct BattleUnitBuff {
    int buffId = 0;
    int turns = 0;

    bool operator==(const BattleUnitBuff& other) const {
        return buffId == other.buffId && turns == other.turns;
    }
};

// One unit on the battlefield as the server described it, keyed by its position: 0 to 2 the enemies'
// places (1 in the middle), -1 the player's army. A value record: the battle model hands out copies.
struct BattleUnitInfo {
    // The player's army, a boss (the middle of the stage's last wave), an ordinary enemy.
    static constexpr int kArmy = 1;
    static constexpr int kBoss = 2;
    static constexpr int kEnemy = 3;

    int position = 0;
    int kind = 0;
    int hp = 0;
    int maxHp = 0;
    // Turns until the enemy acts.
    int countdown = 0;
    // The enemy's current action rule; above 1 the unit wears its status mark.
    int actionMark = 0;
    // An enemy id, or for the army the lead general of the current legion.
    int unitId = 0;
    // In the order they were added.
    std::vector<BattleUnitBuff> buffs;
};

// One place of the next wave: the enemy that will stand there (0 for none) and its countdown.
struct WaveEnemySlot {
    int enemyId = 0;
    int countdown = 0;
};
