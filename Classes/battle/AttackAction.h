#pragma once

#include "Classes/battle/BattleAttackRecord.h"
#include "engine/base/GxRetainRef.h"

class BattleSKPlayerSprite;

// One attack in flight on the battle screen: its attacker's figure, held while the attack lasts, and the
// attack as the turn's account gave it. The record's serial is the attack's key.
struct AttackAction {
    gx::GxRetainRef sprite;
    BattleAttackRecord record;

    // Holds the attacker's figure (null: none).
    template <class Figure>
    void holdSprite(Figure* figure) {
        sprite = figure;
        m_figure = figure;
    }
    // The attacker's figure, or null.
    BattleSKPlayerSprite* getSprite() const { return m_figure; }

private:
    BattleSKPlayerSprite* m_figure = nullptr;  // the one sprite holds
};
