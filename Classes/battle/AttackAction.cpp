/*
 * Recovers the attacker's figure from the held sprite by a checked cast.
 */
#include "Classes/battle/AttackAction.h"

#include "Classes/battle/BattleSKPlayerSprite.h"

BattleSKPlayerSprite* AttackAction::getSprite() const {
    return dynamic_cast<BattleSKPlayerSprite*>(sprite.get());
}
