#pragma once

#include <functional>
#include <map>
#include <string>

#include "Classes/battle/BattleFigureHost.h"
#include "Classes/battle/BattleSignal.h"
#include "Classes/ui/NewSKPlayerSprite.h"
#include "engine/base/GxGeometry.h"
#include "engine/base/GxRetainRef.h"

namespace gx {
class GxArray;
class GxObject;
}  // namespace gx

class BattleBuffSprite;
struct EffectItemRecord;

// The skeleton figure of a battle unit (a general, a troop or an enemy) at a battlefield position, or of
// a general outside battle (position 9999). It stands idle on its shadow and looks right on the player's
// side (positions -3 to -1), left anywhere else, and carries the visuals of its buffs.
//
// The battle's field drives it with commands (walk, attack, be hurt or healed, die, vanish); each reports
// back once with a signal to the host the field gave it, sent on the host's clock 0.02 s after its moment
// (never from inside an animation callback), carrying the attack's key and the sprite, which the pending
// signal holds until it is delivered or dropped. A hurt or an attack falls back to idle within 0.2 s of
// its end; death and vanishing are final. Without a host (a figure outside battle) it reports nothing,
// shows no effects, tips or seals, and its timed steps do not run. Main thread only.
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
    void onEnter() override;
    void onExit() override;
    // Keeps the unit idle between commands: every 0.2 s a finished hurt or attack gives way to "daiji".
    void update(float dt) override;

    // Walks to the point (relative: by it), with the walk action (0: "yidong", which takes the row's
    // move time per screen width; another lasts its animation), facing the way it goes; reports
    // SIGNAL_MOVE_DONE on arrival, or at once for a walk under one point.
    void moveTo(unsigned signalId, const gx::GxPoint& point, int moveAction, bool relative);
    // Plays the attack and reports SIGNAL_STRIKE at its "gongji" event, at its end when it keys none, and
    // at once for attack 0 or an attack the skeleton lacks.
    void attack(unsigned signalId, int attackAction);
    // Plays "shouji_1"; reports SIGNAL_HURT_DONE when asked, without waiting for its end.
    void injured(unsigned signalId, bool report);
    // Reports SIGNAL_HEAL_DONE when asked; nothing plays.
    void healed(unsigned signalId, bool report);
    // Plays "siwang", takes the buff visuals off and reports SIGNAL_UNIT_DEAD at its end (at once without
    // the animation); the unit then keeps its last pose.
    void dead(unsigned signalId);
    // Vanishes ("xiaoshi", with the effect of that name over it) once the unit stands idle (a unit busy
    // with something else vanishes 0.02 s after its next animation starts), then hides its skeleton and
    // reports SIGNAL_ATTACKER_HOME.
    void disappear(unsigned signalId);
    // Hands the signal with the key and this sprite to the host 0.02 s later, on its clock.
    void signal(unsigned signalId, BattleSignal kind);

    // Hides the effect at once and removes it from its parent 0.02 s later on the host's clock (without a
    // host, on BattleBuffSprite's fallback host's, and by the effect's own actions when there is none
    // either), holding it meanwhile: how an effect goes from inside one of its own callbacks.
    static void doRemoveEffect(NewSKBaseSprite* effect, BattleFigureHost* host);
    // doRemoveEffect with the host, as an animation callback.
    static std::function<void(NewSKBaseSprite*)> removerFor(BattleFigureHost* host);

    // The effect of the row as this unit shows it: a copy of the unit's own figure playing the row's
    // character state, or the row's effect sprite; turned, scaled and tinted by the row. Null for an
    // effect without name or a sprite that cannot be made.
    NewSKBaseSprite* createEffect(int effectId);
    // Shows an effect this unit casts at the target (placed by the row's type from the unit's "action"
    // point and the target's "shouji" point, facing as the unit does). A row asking for the hit reports
    // SIGNAL_EFFECT_DONE once, at the first of its "shouji" event, its injDelay and its end, also when it
    // cannot be shown; type 100 shades the whole screen. Each effect goes once, at its end or after its
    // life.
    void actionEffect(unsigned signalId, BattleSKPlayerSprite* target, int effectId);
    // Shows an effect on this unit as the one hit (types 1 and 3 only); reports nothing.
    void injuredEffect(int effectId);
    // Reports the effect's hit for the key while it is pending and not reported yet.
    void effectHit(NewSKBaseSprite* effect, unsigned signalId);
    // Takes the effect out of the pending hits and lets it go (doRemoveEffect); once.
    static void removeEffect(NewSKBaseSprite* effect, BattleFigureHost* host);
    // The end of a flight: 0.02 s later a still pending effect's animation is cleared, which ends it.
    void finishEffectHelper(gx::GxObject* object);
    // Whether the effect's hit is still awaited.
    static bool isHitPending(NewSKBaseSprite* effect);
    // Forgets every pending hit and lets the effects go: the battle screen leaves.
    static void dropPendingHitEffects();

    // Adds the visual of the buff ("buff_config.xml" gives its type, "buff_effect.xml" its visual) and lists
    // it under the buff id; nothing for an id listed already, a buff without type or visual row, or a
    // hidden or dead unit. A state-bar buff (10011) sits over the countdown icon of the unit's bar (without
    // bar it shows nowhere and is not listed); a card-mark buff (30008) seals the hand with its value and
    // also shows the visual of its value + 100000.
    void addBuff(int buffId);
    // Floats the buff's tip (with an arrow by its tip type) over the unit.
    void showBuffTip(int buffId);
    // Ends the listed visual of the buff (animated) and unlists it; a card mark takes the hand's seal off.
    void removeBuff(int buffId);
    // The reaction of every listed visual whose react type is reactType.
    void reactBuffs(int reactType);
    // Every listed visual but the state bar's shows its loop again.
    void showBuffLoops();
    // Every listed visual ends (animated when all is set, else only its loop hides; the state bar's only
    // with all); they stay listed.
    void endAllBuffs(bool all);
    // Takes every listed visual off the unit and unlists them (a card mark's seal goes too).
    void removeAllBuffVisuals();
    // The status mark n: the looping effect n + 10001 under the unit, in place of an earlier one.
    void showStatusMark(int n);
    void removeStatusMark();
    static constexpr int kStatusMarkTag = 334565;
    // The visual listed under the buff id, or null.
    BattleBuffSprite* getBuffVisual(int buffId) const;

    // The field the figure reports to and draws its effects into; the effects it makes share it.
    void setHost(BattleFigureHost* host) { m_host = host; }
    BattleFigureHost* getHost() const { return m_host; }

    virtual int getUnitId() const { return m_unitId; }
    virtual int getBattlePosition() const { return m_battlePosition; }
    // Holds the effects attached to the body.
    gx::GxNode* getBodyEffectLayer() const { return m_bodyEffectLayer; }

private:
    // Signals reach the battle screen this long after their moment, from its timer.
    static constexpr float kSignalDelay = 0.02f;
    // "yidong" crosses the screen's width in the row's move time; effects mirror about its middle.
    static constexpr float kScreenWidth = 960.0f;

    BattleSKPlayerSprite(int unitId, int battlePosition, bool withBodyEffects)
        : NewSKPlayerSprite(skeletonIdOf(unitId)),
          m_unitId(unitId),
          m_battlePosition(battlePosition),
          m_withBodyEffects(withBodyEffects) {}

    // Whether the skeleton has the animation of the action.
    bool hasAction(int action) const;
    // The arrival of a walk: [key, signal] as GxIntegers.
    void arrive(gx::GxObject* keyAndSignal);
    void vanish(unsigned signalId);
    // A "jiatexiao" event names an effect (its text, trimmed) for the bone of that name, else for each of
    // the bones name_1, name_2, ..., else at the origin; in the body-effect layer, gone at its end.
    void attachBodyEffect(const std::string& text);
    // The host's container an effect of the z order goes to: 1 the ground hits, 3 over the units, any other
    // the units'; null without a host.
    gx::GxNode* effectLayerOf(int zOrder) const;
    // fn after delay seconds of the host's clock; nothing without a host.
    void later(float delay, std::function<void()> fn);
    // Where a point of a row lands against a body point for a unit of the facing.
    static gx::GxPoint placeAgainst(const gx::GxPoint& p, const gx::GxPoint& body, int facing, bool relative);
    // The lifetime of a shown effect: its end, its stop after its life, its hit at the end.
    void keepEffect(NewSKBaseSprite* effect, const EffectItemRecord& row, gx::GxNode* layer,
                    unsigned signalId, bool reportsHit, bool mayLoop);
    // Runs a flight's steps, then stays the rest of its life and hands it to finishEffectHelper.
    void fly(NewSKBaseSprite* effect, gx::GxArray* steps, float rest);
    // A card mark's seal and second visual go with its buff.
    void takeOffCardMark(int buffId);

    BattleFigureHost* m_host = nullptr;
    float m_idleCheckCountdown = 0.0f;
    bool m_updating = false;
    int m_unitId;
    int m_battlePosition;
    bool m_withBodyEffects;
    gx::GxNode* m_bodyEffectLayer = nullptr;  // a child
    // Held, so a visual that removed itself after its end is still safe to reach through the list.
    std::map<int, gx::GxRetainRef> m_buffVisuals;
};
