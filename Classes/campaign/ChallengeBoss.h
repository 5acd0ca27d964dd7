#pragma once

#include <string>

class BattleStageRecord;
class CGeneral;
class EnemyRecord;

// The records a challenge stage is shown by: the stage, its final enemy (the boss) and the general his
// picture name stands for. Each is null when its table lacks it, and so is whatever is found through it.
struct ChallengeBoss {
    const BattleStageRecord* stage = nullptr;
    const EnemyRecord* enemy = nullptr;
    const CGeneral* general = nullptr;

    static ChallengeBoss find(int stageId);
    // The boss's picture name followed by suffix; empty without the enemy.
    std::string picture(const char* suffix) const;
    // "troop_type_<type2>.png" of the general; empty without him.
    std::string troopIcon() const;
};
