#pragma once

#include <map>

#include "Classes/battle/NewSKPlayerSprite.h"
#include "engine/base/GxRetainRef.h"

class BattleBuffSprite;

// The skeleton figure of a battle unit (a general, a troop or an enemy) at a battlefield position, or of
// a general outside battle (position 9999). It stands idle on its shadow and looks right on the player's
// side (positions -3 to -1), left anywhere else, and carries the visuals of its buffs. The battle's
// commands (moving, attacking, being hit, dying) and its attack effects come with the battle screen.
// Main thread only.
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

    // Hides the effect at once and removes it from its parent 0.02 s later on the battle screen's timer,
    // holding it meanwhile: how an effect goes from inside one of its own callbacks.
    static void doRemoveEffect(NewSKBaseSprite* effect);

    // Adds the visual of the buff ("buff_config.xml" gives its type) as a child and lists it under the buff
    // id (an id listed already keeps its first visual); nothing for a buff without type or visual, or on a
    // hidden or dead unit, and for a state-bar buff (type 10011), which needs the state bar the battle
    // screen brings. A card-mark buff (type 30008) also shows the visual of its value + 100000.
    void addBuff(int buffId);
    // Ends the listed visual of the buff (animated) and unlists it.
    void removeBuff(int buffId);
    // The reaction of every listed visual whose react type is reactType.
    void reactBuffs(int reactType);
    // Every listed visual shows its loop again.
    void showBuffLoops();
    // Every listed visual ends (animated when all is set, else only its loop hides); they stay listed.
    void endAllBuffs(bool all);
    // Takes every listed visual off the unit and unlists them.
    void removeAllBuffVisuals();
    // The visual listed under the buff id, or null.
    BattleBuffSprite* getBuffVisual(int buffId) const;

    // Plays once one of the attacks "gongji_1" to "gongji_6" the skeleton has, drawn at random; nothing
    // when it has none.
    void playRandomAttack();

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
    // Held, so a visual that removed itself after its end is still safe to reach through the list.
    std::map<int, gx::GxRetainRef> m_buffVisuals;
};
