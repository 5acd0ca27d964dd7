#pragma once

#include "Classes/battle/NewSKPlayerSprite.h"

// The skeleton figure of a battle unit (a general, a troop or an enemy) at a battlefield position, or of
// a general outside battle (position 9999). It stands idle on its shadow and looks right on the player's
// side (positions -3 to -1), left anywhere else. So far only what the screens outside battle use: the
// battle's commands (moving, attacking, being hit, dying), its effects and its buffs come with the battle
// screen. Main thread only.
class BattleSKPlayerSprite : public NewSKPlayerSprite {
public:
    // Null when the unit has no skeleton (an unknown id, no row in "animation.xml", unreadable files).
    // withBodyEffects: the effects the skeleton attaches to the body are cleared whenever an animation
    // starts.
    static BattleSKPlayerSprite* create(int unitId, int battlePosition, bool withBodyEffects);
    // The "animation.xml" id of the unit: an enemy's (from 1000001), a troop's (120001 to 1000000) or a
    // general's (110001 to 120000); 0 for anything else or a unit without record.
    static int skeletonIdOf(int unitId);

    bool init() override;

    virtual int getUnitId() const { return m_unitId; }
    virtual int getBattlePosition() const { return m_battlePosition; }
    // Holds the effects attached to the body.
    gx::GxNode* getBodyEffectLayer() const { return m_bodyEffectLayer; }

private:
    BattleSKPlayerSprite(int unitId, int battlePosition, bool withBodyEffects)
        : NewSKPlayerSprite(skeletonIdOf(unitId)),
          m_unitId(unitId),
          m_battlePosition(battlePosition),
          m_withBodyEffects(withBodyEffects) {}

    int m_unitId;
    int m_battlePosition;
    bool m_withBodyEffects;
    gx::GxNode* m_bodyEffectLayer = nullptr;  // a child
};
