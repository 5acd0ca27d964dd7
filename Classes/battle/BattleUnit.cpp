/*
 * Builds the handle for one battlefield place and ranks figures for drawing by position.
 */
#include "Classes/battle/BattleUnit.h"

#include "Classes/battle/BattleUnitInfo.h"

BattleUnit::BattleUnit(int position, BattleSKPlayerSprite* sprite, NewBattleUnitStateBar* stateBar)
    : m_position(position), m_sprite(sprite), m_stateBar(sprite ? stateBar : nullptr) {}
int BattleUnit::drawOrder(int position, int kind) {
    // Tested first, so the army at -1 gets 0, not the 2 its position would give.
    if (kind == BattleUnitInfo::kArmy) {
        return 0;
    }
    switch (position) {
        case -3:
        case 2:
            return 3;
        case -1:
        case 1:
            return 2;
        case -2:
        case 0:
            return 1;
        default:
            return 0;
    }
}
