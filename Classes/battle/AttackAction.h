#pragma once

#include "Classes/battle/BattleAttackRecord.h"
#include "engine/base/GxRetainRef.h"

class BattleSKPlayerSprite;

// One attack in flight on the battle screen: its attacker's figure, held while the attack lasts, and the
// attack as the turn's account gave it. The record's serial is the attack's key.
struct AttackAction {
    gx::GxRetainRef sprite;
    BattleAttackRecord record;

    // The attacker's figure, or null.
    BattleSKPlayerSprite* getSprite() const;
};
