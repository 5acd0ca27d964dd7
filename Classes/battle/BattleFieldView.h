#pragma once

#include <functional>
#include <map>

#include "Classes/battle/AttackAction.h"
#include "engine/base/GxGeometry.h"

namespace gx {
class GxObject;
}
struct SkillAnimRecord;

// One hit of an attack on its target, as the playback has timed it: the value (below 0 a heal), which of
// the target's count of hits it is, whether the last one kills, whether the attacker's troop counters the
// target's, and the injured effect to play (-1 none).
struct BattleHit {
    int position = 0;
    int value = 0;
    int index = 0;
    int count = 0;
    bool killed = false;
    bool counterMark = false;
    int effectId = -1;
};

// What the battle's playback asks of the field: the units of the wave, their figures and state bars,
// their effects and buffs, where they stand and how they walk. The playback never touches a node: a figure
// is an object it holds for an attack and hands back. A figure asked to walk, strike, hurt, heal, die or
// vanish reports through the battle's signals (its attack's key and itself), as it did before.
class BattleFieldView {
public:
    virtual ~BattleFieldView() = default;

    // The place of the figure on the field, or 9999 when it is none.
    virtual int figurePosition(gx::GxObject* figure) const = 0;

    // A wave. The model's unit of the position built and listed; a living one walks in (its bar
    // transparent until it arrives; false when it has no figure to walk); a fallen one lies hidden.
    virtual void addUnit(int position) = 0;
    virtual bool walkIn(int position) = 0;
    virtual void layFallen(int position) = 0;
    // Arrived: the bar fades in, the figure takes its buffs and mark.
    virtual void unitArrived(int position) = 0;
    // Every visible enemy bar's countdown less the cards played; answers whether any bar took it.
    virtual bool lowerCountdowns(int cardsPlayed) = 0;
    // The turn's end on every living unit but the army: the model's countdown, buff loops and mark;
    // answers whether any unit showed it.
    virtual bool showTurnEnd() = 0;
    // The enemies still shown walk off; answers whether any did.
    virtual bool enemiesFlee() = 0;
    // The army walks off the field as the wave ends.
    virtual void armyLeaves() = 0;
    // The wave's units taken off, with their actions.
    virtual void removeUnits() = 0;
    // The units forgotten, their nodes left to whoever empties the containers.
    virtual void forgetUnits() = 0;
    // The wave's background laid anew, the effect layer empty over it.
    virtual void loadBackground() = 0;
    // The skill effects behind the fight cleared; the speed lines of a hand of the level.
    virtual void clearEffects() = 0;
    virtual void showSpeedLines(int level) = 0;

    // An attack (its record set). The player's general made for it and held by it, not yet on the field
    // (none without a figure); an enemy's attacker made ready (its buff visuals ended but the taunt's, its
    // mark and, for an ordinary enemy, its bar hidden) and held, the unit's figure or none.
    virtual void makeGeneral(AttackAction& attack) = 0;
    virtual void readyEnemyAttacker(AttackAction& attack) = 0;
    // The general comes on at its standing point.
    virtual void placeGeneral(gx::GxObject* figure, int position) = 0;
    // The figure's buffs that react at the moment (1 appearing, 2 being hit).
    virtual void reactBuffs(gx::GxObject* figure, int moment) = 0;
    // The walk to where the row strikes from; its end reports SIGNAL_MOVE_DONE.
    virtual void walkToStrike(gx::GxObject* figure, int attackKey, int position,
                              const SkillAnimRecord& row) = 0;
    // The attack animation; its strike reports SIGNAL_STRIKE.
    virtual void strike(gx::GxObject* figure, int attackKey, int attackAction) = 0;
    virtual void hideFigure(gx::GxObject* figure) = 0;
    // The effect thrown from the figure at the unit of the position; one that must hit reports
    // SIGNAL_EFFECT_DONE.
    virtual void throwEffect(gx::GxObject* figure, int attackKey, int position, int effectId) = 0;
    // The hit on its target: the bar's change and number, the injured effect, then a heal, the figure's
    // buffs and a hurt or the death (which report); a hit of 0 only shows. False when nobody stands there.
    virtual bool takeHit(int attackKey, const BattleHit& hit) = 0;
    // A dead enemy fades with its bar; at answers where it stood in the world, when it is on the field.
    virtual bool fadeDead(gx::GxObject* figure, gx::GxPoint& at) = 0;
    // The general vanishes (reporting SIGNAL_ATTACKER_HOME), or leaves at once.
    virtual void vanish(gx::GxObject* figure, int attackKey) = 0;
    virtual void takeOff(gx::GxObject* figure) = 0;
    // A hidden enemy attacker back at its off-stage point, facing left, shown.
    virtual void bringBack(gx::GxObject* figure, int position) = 0;
    // Whether the figure stands idle; otherwise free runs when its attack's animation gives way.
    virtual bool isIdle(gx::GxObject* figure) = 0;
    virtual void whenFree(gx::GxObject* figure, std::function<void()> free) = 0;
    // The walk back to its standing point; its end reports SIGNAL_MOVE_DONE.
    virtual void walkHome(gx::GxObject* figure, int attackKey, int position, int moveAction) = 0;
    virtual void faceLeft(gx::GxObject* figure) = 0;
    virtual void showBar(int position) = 0;

    // Influences on the unit of a position (nothing where none stands).
    virtual void addBuff(int position, int buffId) = 0;
    virtual void removeBuff(int position, int buffId) = 0;
    // The bar's HP by delta, showing the number; hurt: the figure plays its hurt without reporting.
    virtual void changeHp(int position, int delta, int shown, bool hurt) = 0;
    virtual void setCountdown(int position, int countdown) = 0;
    // The unit falls (reporting SIGNAL_UNIT_DEAD with key 0) when its bar shows no HP and it is not dying.
    virtual void knockDown(int position) = 0;
    virtual void playInjuredEffect(int position, int effectId) = 0;
};
