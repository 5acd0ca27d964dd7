#pragma once

#include "Classes/battle/BattleFigureHost.h"
#include "Classes/battle/BuffEffectRecord.h"
#include "engine/nodes/GxNode.h"

class NewSKEffectSprite;

// The visual of one buff on a battle unit, or of a battle card's state: the effects "buff_effect.xml"
// gives its buff type (BuffEffectTable), each an effect of "effect_item.xml" drawn with the creator's
// blend destination (771 normal, 1 additive). The start effect plays once as the buff arrives, then the
// loop effect (a child tagged kLoopTag) plays until the buff ends; an animated end lets the loop finish its
// cycle, plays the end effect and removes the node 0.1 s after it (on the host's clock; a card's visual,
// given none, on the fallback host's, and by its own actions when there is none either). A reaction plays
// at the unit, in the host's reaction container, not in the node.
//
// Once ending, the node ignores further ends and never starts its loop again. Effects are let go through
// BattleSKPlayerSprite::doRemoveEffect, never inside their own callbacks. Main thread only.
class BattleBuffSprite : public gx::GxNode {
public:
    static constexpr int kLoopTag = 54745;

    // Null when the type's start effect is -1 (no visual at all); a type without a row gives a node
    // without visuals.
    static BattleBuffSprite* create(int buffType, int blendDestination);

    ~BattleBuffSprite() override;

    // Starts the start effect, or the loop when there is none.
    bool init() override;
    // Replaces the loop effect with a new one (none when the type has none).
    void startLoopEffect();
    // Shows a hidden loop effect where it is in its cycle, or starts one when there is none.
    void showLoopEffect();
    // false: hides the loop effect, the buff stays; true: ends the buff (see above).
    void endBuff(bool animated);
    // Plays the reaction effect at the unit carrying the node, mirrored and scaled with it; nothing unless
    // the type reacts, the node has a host and its parent is a battle unit.
    void reactBuff();
    // The battle field the unit wearing the node was given; without one, the fallback host.
    void setHost(BattleFigureHost* host) { m_host = host; }
    BattleFigureHost* getHost() const;
    // Whose clock ends the visuals given no host (the hand's cards): the battle screen installs its field
    // while it lives, null uninstalls.
    static void setFallbackHost(BattleFigureHost* host);
    static BattleFigureHost* getFallbackHost();

    int getBuffType() const { return m_buffType; }
    const BuffEffectRecord& getRecord() const { return *m_record; }
    bool isEnding() const { return m_ending; }

private:
    BattleBuffSprite(int buffType, int blendDestination, const BuffEffectRecord& record);

    // The effect of the id, its animation looping or not and drawn with the node's blend destination;
    // null for id 0 or an effect that cannot be made.
    NewSKEffectSprite* makeEffect(int effectId, bool loop) const;
    // The end effect, whose end hides the node and has it removed; without one the node goes 0.1 s later
    // (hidden meanwhile when hide is set).
    void playEnd(bool hide);
    void removeLater();

    BattleFigureHost* m_host = nullptr;
    int m_blendDestination;
    int m_buffType;
    // Inside BuffEffectTable, which lives for the run.
    const BuffEffectRecord* m_record;
    bool m_ending = false;
};
