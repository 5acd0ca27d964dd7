#pragma once

#include <map>
#include <string>
#include <vector>

// An effect the battle screen shows on a unit, or on none: its kind, a value whose reading the kind
// decides, and the unit's position (9999 or -1 where it acts on no unit).
struct BattleUnitAttackInfluence {
    int kind = 0;
    std::string value;
    int position = 9999;

    bool operator==(const BattleUnitAttackInfluence& other) const {
        return kind == other.kind && value == other.value && position == other.position;
    }
};

// What one attack does to one unit it strikes.
struct BattleAttackTarget {
    // Hit point changes in order: positive damage, negative healing.
    std::vector<int> hits;
    bool killed = false;
    // A negative hit that the unit absorbed rather than a heal.
    bool absorbed = false;
};

// One attack of a turn, as the battle screen plays it.
struct BattleAttackRecord {
    // The attack strikes one unit, all of them, or nobody (the actor only shows its effects).
    static constexpr int kOneTarget = 1;
    static constexpr int kAllTargets = 2;
    static constexpr int kNoStrike = 3;

    int serial = 0;
    // The card played (player attacks) or the enemy.
    int actorId = 0;
    int attackMode = 0;
    // The enemy's position, or -1, -2, -3 for a player attack; 9999 until the first hit places it.
    int actorPosition = 0;
    // The unit struck: -1 for enemy attacks, the first enemy hit for player attacks, 1 for attacks on
    // all; 9999 until placed.
    int targetPosition = 0;
    int actorKind = 0;
    int cardNumber = 0;
    // The row of the skill animation table the attack plays.
    int animationIndex = 0;
    // The side's next attack waits for this one to end; otherwise it starts `pause` seconds after this
    // one began.
    bool chained = false;
    float pause = 0.0f;
    // The actor is a general or a skill-using enemy: its skill's name is shown.
    bool skillAttack = false;
    std::vector<BattleUnitAttackInfluence> influencesBefore;
    std::vector<BattleUnitAttackInfluence> influencesAfter;
    // By the position of the unit struck.
    std::map<int, BattleAttackTarget> targets;
    // The actor's troop type, for the counter mark.
    int troopType = 0;
};
