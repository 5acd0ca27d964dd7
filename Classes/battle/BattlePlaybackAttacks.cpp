// The turn's attacks, played blow by blow: who comes on, walks, strikes, which effects fly, how each target
// takes its hits, who dies, how the attacker goes home and when the side's next attack starts; and the
// influences (buffs, heals, damage, points, cards) that stand between the steps.
#include <algorithm>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleControlsView.h"
#include "Classes/battle/BattleFieldView.h"
#include "Classes/battle/BattleInfluenceKind.h"
#include "Classes/battle/BattlePlayback.h"
#include "Classes/battle/EffectItemTable.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/SkillAnimTable.h"
#include "Classes/data/EnemyTable.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"

namespace {

// Counters of the signal machine: a signal value alone, or times 65536 plus the attack's key.
constexpr int kCounterStride = 65536;
// Attacks begun and not yet counted down. SIGNAL_ATTACK_BEGIN raises it and countDownAttacks
// lowers it; a side's phase can end only when it stands at 0.
constexpr int kAttacksInFlight = SIGNAL_STRIKE;
// Hits of the attack still to be reported. Attack 7 counts under SIGNAL_STRIKE * 65536 + 7, so an
// attack key must stay below 65536 or it would run into the counters of the next signal value.
int hitsKey(int attackKey) {
    return SIGNAL_STRIKE * kCounterStride + attackKey;
}
// Area effects that must still report before the targets take their hits; effects whose table row
// has no needInj are not counted here.
int effectsKey(int attackKey) {
    return SIGNAL_EFFECT_DONE * kCounterStride + attackKey;
}
// Holds a purpose, not a count: kWalkToStrike or kWalkHome while the attacker walks, 0 once that
// walk's report has been taken. Both walks report with SIGNAL_MOVE_DONE, and this tells them
// apart.
int walkKey(int attackKey) {
    return SIGNAL_MOVE_DONE * kCounterStride + attackKey;
}
// What a walk of the attacker leads to.
constexpr int kWalkToStrike = 99;
constexpr int kWalkHome = 100;

constexpr int kPlayerSide = 1;
constexpr int kOrdinaryEnemy = 3;
// Moments at which buffs react.
constexpr int kOnAppearing = 1;
constexpr int kOnHit = 2;

constexpr float kReportDelay = 0.02f;
constexpr float kHitInterval = 0.4f;
constexpr float kNoStrikeTime = 0.5f;
constexpr float kScoreDelay = 0.2f;
constexpr int kHealEffect = 10000;
constexpr int kAllEnemiesEffect = 1004;

constexpr float kInfluenceDelay = 0.2f;
constexpr float kDealDelay = 3.0f;
constexpr int kMostPoints = NewBattleData::kMaxStrategyPoints;

// The whole text as a decimal integer (an optional sign, then digits only).
bool wholeInt(const std::string& text, int& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over here.
    if (first != last && *first == '+') {
        ++first;
    }
    // from_chars skips no blanks and reports overflow as an error; comparing end with last turns
    // down trailing text. For "12a" the answer is false although value already holds 12, so
    // callers must look at the answer before using value.
    const auto [end, error] = std::from_chars(first, last, value);
    return first != last && error == std::errc() && end == last;
}

gx::GxInteger* keyObject(int attackKey) {
    return gx::GxInteger::create(attackKey);
}

const SkillAnimRecord& rowOf(const BattleAttackRecord& record) {
    return SkillAnimTable::getInstance()->find(record.animationIndex);
}

}  // namespace

void BattlePlayback::startNextAttack(int actorKind) {
    if (actorKind == kPlayerSide) {
        startNextPlayerAttack();
    } else {
        startNextEnemyAttack();
    }
}

void BattlePlayback::startNextPlayerAttack() {
    // Calls to start an attack may still be waiting on the clock when the army falls or the list
    // runs out; they end here without effect.
    if (m_armyDown || battle()->isPlayerAttackListEmpty()) {
        return;
    }
    AttackAction action;
    action.record = battle()->popPlayerAttack();
    m_field->makeGeneral(action);
    if (!action.sprite.get()) {
        gx::GxLog("battle: general %d of attack %d has no figure; the attack plays without him",
                  action.record.actorId, action.record.serial);
    }
    storeAction(std::move(action));
}

void BattlePlayback::startNextEnemyAttack() {
    if (m_armyDown || battle()->isEnemyAttackListEmpty()) {
        return;
    }
    AttackAction action;
    action.record = battle()->popEnemyAttack();
    m_field->readyEnemyAttacker(action);
    if (!action.sprite.get()) {
        gx::GxLog("battle: attack %d comes from %d, where no unit stands", action.record.serial,
                  action.record.actorPosition);
    }
    storeAction(std::move(action));
}

void BattlePlayback::storeAction(AttackAction action) {
    // The serial is read before the action is moved into the map. It is the key under which the
    // signals, counters, step waits and delayed calls of this attack find it again.
    const int attackKey = action.record.serial;
    m_actions.insert_or_assign(attackKey, std::move(action));
    beginAttack(attackKey);
}

void BattlePlayback::beginAttack(int attackKey) {
    // Sent before the first step because its handler sets the hit counter and raises the number of
    // attacks in flight, which the later steps count down.
    handleSignal(SIGNAL_ATTACK_BEGIN, {keyObject(attackKey)});
    // The signal is handled before handleSignal returns, and an attack without a pause can start
    // the next one inside it, so the attack is looked up again instead of being held across the
    // call.
    if (!hasAction(attackKey)) {
        return;
    }
    // An enemy already stands on the field and moves at once. A player's attack first waits for
    // the card or the friend's flash, and its SIGNAL_UNIT_PLACED then leads to the same
    // beginAttackerMove.
    if (getAction(attackKey).record.actorKind != kPlayerSide) {
        beginAttackerMove(attackKey);
    } else if (battle()->isPlayingFriendAttack()) {
        playFriendAttack(attackKey);
    } else {
        sendPoker(attackKey);
    }
}

void BattlePlayback::sendPoker(int attackKey) {
    const BattleAttackRecord& record = getAction(attackKey).record;
    // The wait is set before the card is thrown: the handler of SIGNAL_UNIT_PLACED ignores a
    // report nobody waits for, so one arriving during throwCard would otherwise be lost and the
    // attack would stand until the timeout.
    expectStep(attackKey, SIGNAL_UNIT_PLACED);
    const bool thrown = m_controls->throwCard(
        record.actorPosition, m_handLevel, record.actorId, record.cardNumber,
        guarded([this, attackKey] { handleSignal(SIGNAL_UNIT_PLACED, {keyObject(attackKey)}); }));
    if (!thrown) {
        // No card of the attack in the hand: its general comes on all the same.
        gx::GxLog("battle: no card %d to throw for attack %d", getAction(attackKey).record.actorId,
                  attackKey);
        handleSignal(SIGNAL_UNIT_PLACED, {keyObject(attackKey)});
    }
}

void BattlePlayback::playFriendAttack(int attackKey) {
    expectStep(attackKey, SIGNAL_UNIT_PLACED);
    const bool flashing = m_controls->playFriendFlash(
        getAction(attackKey).record.actorPosition,
        guarded([this, attackKey] { handleSignal(SIGNAL_UNIT_PLACED, {keyObject(attackKey)}); }));
    // Without a flash nothing will call the function back, so the report is given here and uses up
    // the wait set above.
    if (!flashing) {
        handleSignal(SIGNAL_UNIT_PLACED, {keyObject(attackKey)});
    }
}

void BattlePlayback::beginAttackerMove(int attackKey) {
    // Reached by enemies straight from beginAttack and by the player's generals after placing, so
    // buffs react to the appearance once the figure stands and before the influences that precede
    // the move.
    if (gx::GxObject* attacker = getAction(attackKey).sprite.get()) {
        m_field->reactBuffs(attacker, kOnAppearing);
    }
    handleSignal(SIGNAL_ATTACKER_MOVE, {keyObject(attackKey)});
}

void BattlePlayback::influenceAction(const BattleUnitAttackInfluence& influence, BattleSignal signal,
                                     int attackKey) {
    // The retained reference is captured by the delayed call, so the key object is still there
    // when the signal goes again. Key 0 gives an empty payload.
    const gx::GxRetainRef key(attackKey != 0 ? keyObject(attackKey) : nullptr);
    const float delay = applyInfluence(influence);
    performAfterDelay(
        delay,
        [this, signal, key] {
            std::vector<gx::GxObject*> payload;
            if (key.get()) {
                payload.push_back(key.get());
            }
            handleSignal(signal, payload);
        },
        false);
}

void BattlePlayback::attackerMove(int attackKey) {
    const AttackAction& action = getAction(attackKey);
    // The move signal has worked through influencesBefore by now, so those are applied even when
    // the attacker does not strike.
    if (action.record.attackMode == BattleAttackRecord::kNoStrike) {
        // The attacker sits this turn out: counted done, never finished, and forgotten.
        performAfterDelay(
            kNoStrikeTime,
            [this, attackKey] {
                if (hasAction(attackKey)) {
                    // The counter is settled while the record is still in the map, because
                    // checkAttackCounter reads the side, the chaining and the skill flag from it;
                    // erasing first would leave it the shared empty action.
                    checkAttackCounter(attackKey);
                    m_actions.erase(attackKey);
                }
            },
            false);
        return;
    }
    const SkillAnimRecord& row = rowOf(action.record);
    // Purpose and wait are both set before the walk starts. Without a figure the signal below runs
    // at once and goes on to the strike, so a wait set afterwards would replace the strike's own
    // wait.
    setCounter(walkKey(attackKey), kWalkToStrike);
    if (action.record.skillAttack) {
        m_controls->addSkillName(row.skillName, attackKey);
    }
    expectStep(attackKey, SIGNAL_MOVE_DONE);
    if (gx::GxObject* attacker = action.sprite.get()) {
        m_field->walkToStrike(attacker, attackKey, action.record.actorPosition, row);
    } else {
        handleSignal(SIGNAL_MOVE_DONE, {keyObject(attackKey)});
    }
}

void BattlePlayback::attackerStrike(int attackKey) {
    const AttackAction& action = getAction(attackKey);
    // The strike goes on through takeStep, so a second strike report from the same animation finds
    // no wait and cannot start the effects twice.
    expectStep(attackKey, SIGNAL_STRIKE);
    if (gx::GxObject* attacker = action.sprite.get()) {
        m_field->strike(attacker, attackKey, rowOf(action.record).attackAction);
    } else {
        handleSignal(SIGNAL_STRIKE, {keyObject(attackKey)});
    }
}

void BattlePlayback::attackerEffect(int attackKey) {
    // Runs from a delayed call after the strike; the attack may have been dropped in the meantime.
    if (!hasAction(attackKey)) {
        return;
    }
    const AttackAction& action = getAction(attackKey);
    const SkillAnimRecord& row = rowOf(action.record);
    setCounter(effectsKey(attackKey), 0);
    bool waiting = false;
    float latest = 0.0f;
    for (const SkillAnimRecord::TimedEffect& area : row.areaEffect) {
        const EffectItemRecord& effect = EffectItemTable::getInstance()->getById(area.effectId);
        // Without a caster there is nobody to throw the effect, and no hit to wait for.
        if (effect.effectName.empty() || !action.sprite.get()) {
            continue;
        }
        const int effectId = area.effectId;
        performAfterDelay(
            area.delay, [this, attackKey, effectId] { castAreaEffect(attackKey, effectId); }, false);
        if (effect.needInj) {
            setCounter(effectsKey(attackKey), getCounter(effectsKey(attackKey)) + 1);
            waiting = true;
            // The step's time limit has to cover the latest counted effect. With counted effects
            // at 0.3 s and 0.8 s the counter is 2 and the wait lasts 5.0 + 0.8 = 5.8 s.
            latest = std::max(latest, area.delay);
        }
    }
    if (waiting) {
        expectStep(attackKey, SIGNAL_EFFECT_DONE, latest);
    } else {
        // No effect will report, so the hits follow after the same areaToInjuredDelay that
        // otherwise runs from the last effect's report.
        performAfterDelay(
            row.areaToInjuredDelay, [this, attackKey] { unitReact(attackKey); }, false);
    }
}

void BattlePlayback::castAreaEffect(int attackKey, int effectId) {
    const AttackAction& action = getAction(attackKey);
    gx::GxObject* attacker = action.sprite.get();
    // Also covers an attack that has been dropped since the cast was planned: getAction then
    // answers the empty action, which has no figure.
    if (!attacker) {
        return;
    }
    // A multi-target effect is thrown once, at the attack's main target position. Other effects
    // are thrown once for each target that did not absorb the attack.
    if (EffectItemTable::getInstance()->getById(effectId).isMultiTarget) {
        m_field->throwEffect(attacker, attackKey, action.record.targetPosition, effectId);
        return;
    }
    // The attack may end while an effect is thrown: the targets are read from a copy.
    const std::map<int, BattleAttackTarget> targets = action.record.targets;
    // Keeps the caster alive through the loop even if a throw ends the attack and its action
    // releases the figure.
    const gx::GxRetainRef held(attacker);
    for (const auto& [position, target] : targets) {
        if (!target.absorbed) {
            m_field->throwEffect(attacker, attackKey, position, effectId);
        }
    }
}

void BattlePlayback::unitReact(int attackKey) {
    if (!hasAction(attackKey)) {
        return;
    }
    // Counts the hits over the whole attack, so an attack without targets, or whose targets have
    // no hits, goes straight to its finish instead of waiting for a report.
    if (getCounter(hitsKey(attackKey)) == 0) {
        handleSignal(SIGNAL_ATTACKER_FINISH, {keyObject(attackKey)});
        return;
    }
    // A copy, because a hit with a delay below 0.01 s runs inside the loop, and what it sets off
    // may erase the stored action while its targets are being read.
    const BattleAttackRecord record = getAction(attackKey).record;
    const SkillAnimRecord& row = rowOf(record);
    float latest = 0.0f;
    for (const auto& [position, target] : record.targets) {
        bool counterMark = false;
        // The mark is looked up for the player's attacks alone, by comparing the attacker's troop
        // type with that of the enemy standing at the target position; a unit missing from the
        // enemy table gets none.
        if (record.actorKind == kPlayerSide) {
            if (const EnemyRecord* enemy =
                    EnemyTable::getInstance()->find(battle()->getUnit(position).unitId)) {
                counterMark = troopCounters(record.troopType, enemy->getTroopType());
            }
        }
        const int count = static_cast<int>(target.hits.size());
        for (int i = 0; i < count; ++i) {
            BattleHit hit{position, target.hits[i], i, count, target.killed, counterMark, -1};
            float delay = kHitInterval * static_cast<float>(i);
            // A negative value is a heal and takes the heal effect, or the one numbered next to it
            // when the target absorbed the attack. Otherwise the effect comes from the skill's
            // row, and stays -1 when the row lists none.
            if (hit.value < 0) {
                hit.effectId = kHealEffect + (target.absorbed ? 1 : 0);
            } else if (!row.injuredEffect.empty()) {
                // Hits beyond the listed effects fall back to the first one: with two effects, the
                // third hit (i = 2) uses index 0.
                const size_t index = static_cast<size_t>(i) < row.injuredEffect.size() ? i : 0;
                hit.effectId = row.injuredEffect[index].effectId;
                // A delay given by the effect replaces the even spacing of 0.4 s. The third hit
                // would come at 0.8 s, but with an effect delay of 0.3 it comes at 0.3 s.
                if (row.injuredEffect[index].delay > 0.01f) {
                    delay = row.injuredEffect[index].delay;
                }
            }
            latest = std::max(latest, delay);
            performAfterDelay(
                delay, [this, attackKey, hit] { reactToHit(attackKey, hit); }, false);
        }
    }
    // Hits that ran inside the loop may already have ended the attack. A wait is set only while
    // reports are outstanding, and it is lengthened by the latest hit's delay.
    if (hasAction(attackKey) && getCounter(hitsKey(attackKey)) > 0) {
        expectStep(attackKey, SIGNAL_HURT_DONE, latest);
    }
}

void BattlePlayback::reactToHit(int attackKey, const BattleHit& hit) {
    if (!hasAction(attackKey)) {
        return;
    }
    if (!m_field->takeHit(attackKey, hit)) {
        // Nobody stands there to take the hit: it counts as taken.
        performAfterDelay(
            kReportDelay, [this, attackKey] { onTargetDone(attackKey); }, false);
        return;
    }
    // For a hit of value 0 the playback gives the report itself. As 0.02 s is above the clock's
    // 0.01 s limit, the report comes from a later update and not from within unitReact's loop.
    if (hit.value == 0) {
        performAfterDelay(
            kReportDelay, [this, attackKey] { handleSignal(SIGNAL_HURT_DONE, {keyObject(attackKey)}); },
            false);
    }
}

void BattlePlayback::onTargetDone(int attackKey) {
    if (attackKey == 0 || !hasAction(attackKey)) {
        return;
    }
    const int left = getCounter(hitsKey(attackKey));
    // Reports beyond the expected number stop here, so the attack's finish is not started again by
    // a late one.
    if (left <= 0) {
        return;
    }
    setCounter(hitsKey(attackKey), left - 1);
    // One report stands for one hit, not for one target. With three hits the counter goes 3, 2, 1,
    // 0, and the report that finds 1 ends the wait and starts the finish.
    if (left == 1) {
        takeStep(attackKey, SIGNAL_HURT_DONE);
        handleSignal(SIGNAL_ATTACKER_FINISH, {keyObject(attackKey)});
    }
}

void BattlePlayback::onUnitDead(int attackKey, gx::GxObject* dead) {
    // No known figure, so nothing fades, but the report still counts as a hit; otherwise the
    // attack would wait for it until the timeout.
    if (!dead) {
        onTargetDone(attackKey);
        return;
    }
    const int position = m_field->figurePosition(dead);
    if (position == NewBattleData::kArmyPosition) {
        if (m_armyDown) {
            return;
        }
        // Set before the phase changes: from here on startNextPlayerAttack, startNextEnemyAttack
        // and countDownAttacks do nothing, so calls still on the clock cannot bring on another
        // attack or end the phase a second time.
        m_armyDown = true;
        dropAttacks();
        nextPhase();
        return;
    }
    gx::GxPoint at;
    // fadeDead also gives the point where the figure stood. The score flies from that point a
    // little later, so it is copied into the delayed call and does not depend on the figure.
    const bool onField = m_field->fadeDead(dead, at);
    if (battle()->isScoreBattle()) {
        const auto score = battle()->getExtraValues().find(position);
        if (score != battle()->getExtraValues().end() && score->second != 0 && onField) {
            const int value = score->second;
            performAfterDelay(
                kScoreDelay, [this, at, value] { m_controls->flyScore(at, value); }, false);
        }
    }
    onTargetDone(attackKey);
}

void BattlePlayback::attackerFinish(int attackKey) {
    const AttackAction& action = getAction(attackKey);
    const SkillAnimRecord& row = rowOf(action.record);
    gx::GxObject* attacker = action.sprite.get();
    // With no figure there is no walk or fade to wait for; the attack is closed at once.
    if (!attacker) {
        attackerHome(attackKey);
        return;
    }
    if (action.record.actorKind == kPlayerSide) {
        expectStep(attackKey, SIGNAL_ATTACKER_HOME);
        // A figure with isHideSprite was already hidden at the strike, so it has nothing left to
        // fade: it is taken off and its homecoming signalled directly.
        if (!row.isHideSprite) {
            m_field->vanish(attacker, attackKey);
        } else {
            // The figure goes into the signal's payload after it has left the field, and the
            // handler erases the action that refers to it; this reference keeps it alive until the
            // signal returns.
            const gx::GxRetainRef held(attacker);
            m_field->takeOff(attacker);
            handleSignal(SIGNAL_ATTACKER_HOME, {keyObject(attackKey), attacker});
        }
        return;
    }
    // Undoes the hiding done at the strike, so that the enemy is seen again before walking back.
    if (row.isHideSprite) {
        m_field->bringBack(attacker, action.record.actorPosition);
    }
    setCounter(walkKey(attackKey), kWalkHome);
    // One wait covers both the rest of the attack's animation and the walk home. If they take
    // longer than the bound, the timeout closes the attack as though the figure had arrived.
    expectStep(attackKey, SIGNAL_MOVE_DONE);
    if (m_field->isIdle(attacker)) {
        walkHome(attackKey);
        return;
    }
    // Home once the attack's own animation has given way to the next.
    m_field->whenFree(attacker, guarded([this, attackKey] {
                          performAfterDelay(
                              kReportDelay, [this, attackKey] { walkHome(attackKey); }, false);
                      }));
}

void BattlePlayback::walkHome(int attackKey) {
    const AttackAction& action = getAction(attackKey);
    gx::GxObject* attacker = action.sprite.get();
    // The call may come late, after the timeout has already brought the attack home; the figure or
    // the purpose of the walk is then gone and no second walk starts.
    if (!attacker || getCounter(walkKey(attackKey)) != kWalkHome) {
        return;
    }
    m_field->walkHome(attacker, attackKey, action.record.actorPosition, rowOf(action.record).moveAction);
}

void BattlePlayback::attackerHome(int attackKey) {
    // Comes first because it needs the stored record. It can start attacks or change the phase, so
    // the action is looked up again below before it is erased.
    checkAttackCounter(attackKey);
    // The player's general was made for the attack and goes with it.
    const AttackAction& action = getAction(attackKey);
    if (action.record.actorKind == kPlayerSide && action.sprite.get()) {
        m_field->takeOff(action.sprite.get());
    }
    m_stepWaits.erase(attackKey);
    m_actions.erase(attackKey);
}

void BattlePlayback::checkAttackCounter(int attackKey) {
    const BattleAttackRecord& record = getAction(attackKey).record;
    // Copied because the delayed call below runs after attackerHome has erased the record.
    const int actorKind = record.actorKind;
    // A chained attack brings on its successor when it ends, whereas an unchained one did so from
    // its beginning. The successor raises the count before this attack lowers it, so the count
    // goes 1, 2, 1 and the phase stays open.
    if (record.chained) {
        performAfterDelay(
            rowOf(record).afterAttackDelay,
            [this, actorKind] {
                startNextAttack(actorKind);
                countDownAttacks(actorKind);
            },
            false);
    } else {
        countDownAttacks(actorKind);
    }
    if (record.skillAttack) {
        m_controls->removeSkillName(attackKey);
    }
    if (actorKind == kOrdinaryEnemy) {
        m_field->showBar(record.actorPosition);
    }
}

void BattlePlayback::countDownAttacks(int actorKind) {
    if (m_armyDown) {
        return;
    }
    const int left = std::max(getCounter(kAttacksInFlight) - 1, 0);
    setCounter(kAttacksInFlight, left);
    if (left != 0) {
        return;
    }
    if (actorKind == kPlayerSide) {
        // A count of 0 is not enough: an unchained attack can end before its pause has run out,
        // while the next one still waits in the list. The pending call will start that one, and
        // the phase ends after it.
        if (battle()->isPlayerAttackListEmpty()) {
            handleSignal(SIGNAL_ENEMY_PHASE_BEGIN, {});
        }
    } else if (battle()->isEnemyAttackListEmpty()) {
        handleSignal(SIGNAL_ALL_ATTACKS_DONE, {});
    }
}

void BattlePlayback::handleAttackSignal(BattleSignal signal, int attackKey,
                                        const std::vector<gx::GxObject*>& payload) {
    gx::GxObject* sender = payload.size() >= 2 ? payload[1] : nullptr;
    // Handled before the attack is looked up, since a death must take effect even for key 0 or for
    // an attack that has already ended.
    if (signal == SIGNAL_UNIT_DEAD) {
        // A unit struck down by an influence (key 0) dies all the same, counting for no attack.
        onUnitDead(attackKey,
                   sender && m_field->figurePosition(sender) != NewBattleData::kNoUnit ? sender : nullptr);
        return;
    }
    // Signals of an attack that has ended or been dropped find nothing here and go no further.
    const auto found = m_actions.find(attackKey);
    if (found == m_actions.end()) {
        return;
    }
    AttackAction& action = found->second;
    switch (signal) {
        case SIGNAL_ATTACK_BEGIN: {
            // Raised before the next attack is planned: with a pause below 0.01 s that attack
            // begins inside this call. Hits are summed over the targets, so targets with 2 and 3
            // hits give a counter of 5.
            setCounter(kAttacksInFlight, getCounter(kAttacksInFlight) + 1);
            int hits = 0;
            for (const auto& [position, target] : action.record.targets) {
                hits += static_cast<int>(target.hits.size());
            }
            setCounter(hitsKey(attackKey), hits);
            if (!action.record.chained) {
                const int actorKind = action.record.actorKind;
                performAfterDelay(
                    action.record.pause, [this, actorKind] { startNextAttack(actorKind); }, false);
            }
            break;
        }
        case SIGNAL_UNIT_PLACED:
            // The card's report and the timeout can both arrive; the first one takes the wait and
            // the other is ignored, so the general is placed once.
            if (!takeStep(attackKey, SIGNAL_UNIT_PLACED)) {
                break;
            }
            if (gx::GxObject* general = action.sprite.get()) {
                m_field->placeGeneral(general, action.record.actorPosition);
            }
            beginAttackerMove(attackKey);
            break;
        case SIGNAL_ATTACKER_MOVE:
        case SIGNAL_ATTACKER_FINISH: {
            // Both signals work as a loop: each pass takes one influence off the front, applies it
            // and sends the same signal again after its delay, until the list is empty and the
            // actual step runs.
            const bool before = signal == SIGNAL_ATTACKER_MOVE;
            std::vector<BattleUnitAttackInfluence>& influences =
                before ? action.record.influencesBefore : action.record.influencesAfter;
            if (influences.empty()) {
                before ? attackerMove(attackKey) : attackerFinish(attackKey);
                break;
            }
            const BattleUnitAttackInfluence influence = influences.front();
            // Erased before it is applied. An influence without a delay sends the signal again
            // inside influenceAction, which would otherwise find the same influence in front and
            // never come to an end.
            influences.erase(influences.begin());
            influenceAction(influence, signal, attackKey);
            break;
        }
        case SIGNAL_MOVE_DONE: {
            const int walk = getCounter(walkKey(attackKey));
            if (walk != kWalkToStrike && walk != kWalkHome) {
                break;
            }
            takeStep(attackKey, SIGNAL_MOVE_DONE);
            // Cleared before the next step, so a second report of the same walk reads 0 and is
            // ignored above instead of striking or going home twice.
            setCounter(walkKey(attackKey), 0);
            if (walk == kWalkToStrike) {
                attackerStrike(attackKey);
                break;
            }
            // The sender is used only if the field still knows it as a figure; otherwise the
            // attack's own figure, if it has one, is turned.
            const bool figure = sender && m_field->figurePosition(sender) != NewBattleData::kNoUnit;
            if (gx::GxObject* walker = figure ? sender : action.sprite.get()) {
                m_field->faceLeft(walker);
            }
            attackerHome(attackKey);
            break;
        }
        case SIGNAL_STRIKE: {
            if (!takeStep(attackKey, SIGNAL_STRIKE)) {
                break;
            }
            const SkillAnimRecord& row = rowOf(action.record);
            if (row.isHideSprite && action.sprite.get()) {
                m_field->hideFigure(action.sprite.get());
            }
            performAfterDelay(
                row.attackToAreaDelay, [this, attackKey] { attackerEffect(attackKey); }, false);
            break;
        }
        case SIGNAL_EFFECT_DONE: {
            const int left = getCounter(effectsKey(attackKey));
            if (left > 0) {
                setCounter(effectsKey(attackKey), left - 1);
            }
            // Reacts to the step from 1 to 0, not to 0 itself, so further reports after the last
            // one do not make the targets react again.
            if (left == 1) {
                takeStep(attackKey, SIGNAL_EFFECT_DONE);
                performAfterDelay(
                    rowOf(action.record).areaToInjuredDelay, [this, attackKey] { unitReact(attackKey); },
                    false);
            }
            break;
        }
        case SIGNAL_HURT_DONE:
        case SIGNAL_HEAL_DONE:
            onTargetDone(attackKey);
            break;
        case SIGNAL_ATTACKER_HOME:
            if (takeStep(attackKey, SIGNAL_ATTACKER_HOME)) {
                attackerHome(attackKey);
            }
            break;
        default:
            break;
    }
}

void BattlePlayback::expectStep(int attackKey, BattleSignal signal, float extra) {
    // An attack has one wait at a time. The earlier timer is cancelled, because left running it
    // would fire early against the new wait.
    const auto earlier = m_stepWaits.find(attackKey);
    if (earlier != m_stepWaits.end()) {
        cancelDelayed(earlier->second.timerId);
    }
    const int timer = performAfterDelay(
        kStepTimeout + extra, [this, attackKey] { onStepTimeout(attackKey); }, false);
    m_stepWaits[attackKey] = StepWait{signal, timer};
}

bool BattlePlayback::takeStep(int attackKey, BattleSignal signal) {
    const auto wait = m_stepWaits.find(attackKey);
    // A wait for a different signal is left untouched, so a stray report cannot end the step the
    // attack is really in.
    if (wait == m_stepWaits.end() || wait->second.signal != signal) {
        return false;
    }
    cancelDelayed(wait->second.timerId);
    m_stepWaits.erase(wait);
    return true;
}

void BattlePlayback::onStepTimeout(int attackKey) {
    const auto wait = m_stepWaits.find(attackKey);
    if (wait == m_stepWaits.end() || !hasAction(attackKey)) {
        return;
    }
    // The wait stays in the map while the signal is sent, because steps such as the strike go on
    // only if takeStep still finds it.
    const BattleSignal signal = wait->second.signal;
    gx::GxLog("battle: attack %d waited %.0f s for signal %d; it goes on without", attackKey, kStepTimeout,
              static_cast<int>(signal));
    // The counted steps go on as if their last report had come.
    if (signal == SIGNAL_EFFECT_DONE) {
        // Set to 1 so that the signal below counts as the last report: with three effects
        // outstanding the step still ends now and not two reports later.
        setCounter(effectsKey(attackKey), 1);
    } else if (signal == SIGNAL_HURT_DONE) {
        setCounter(hitsKey(attackKey), 1);
    }
    handleSignal(signal, {keyObject(attackKey), getAction(attackKey).sprite.get()});
}

void BattlePlayback::dropAttacks() {
    // Cancels the step timers only. Hits, casts and other calls already on the clock still run,
    // but find no attack under their key and do nothing.
    for (const auto& [key, wait] : m_stepWaits) {
        cancelDelayed(wait.timerId);
    }
    m_stepWaits.clear();
    m_actions.clear();
}

// Influences.

float BattlePlayback::influenceDelay(int kind) {
    switch (kind) {
        case INFLUENCE_DEAL_CARDS:
            return kDealDelay;
        // A delay of 0 lies below the clock's 0.01 s limit, so influenceAction sends its signal
        // again at once.
        case INFLUENCE_UNIT_DOWN:
            return 0.0f;
        default:
            return kInfluenceDelay;
    }
}

float BattlePlayback::applyInfluence(const BattleUnitAttackInfluence& influence) {
    const int position = influence.position;
    const float delay = influenceDelay(influence.kind);
    int value = 0;
    // When a kind needs a number and the text is not one, nothing is applied, but a delay is still
    // answered so that the attack's sequence goes on.
    const bool number = wholeInt(influence.value, value);
    switch (influence.kind) {
        case INFLUENCE_ADD_BUFF: {
            // The buff's id is the part before the first semicolon: "12;3" adds buff 12.
            const std::vector<std::string> parts = splitString(influence.value, ";");
            int buffId = 0;
            if (wholeInt(parts.front(), buffId)) {
                m_field->addBuff(position, buffId);
            }
            return delay;
        }
        case INFLUENCE_REMOVE_BUFF:
            if (number) {
                m_field->removeBuff(position, value);
            }
            return delay;
        case INFLUENCE_HEAL:
            if (number) {
                m_field->changeHp(position, value, -value, false);
            }
            return delay;
        case INFLUENCE_DAMAGE:
            if (number) {
                m_field->changeHp(position, -value, value, true);
            }
            return delay;
        case INFLUENCE_COUNTDOWN:
            if (number) {
                m_field->setCountdown(position, value);
            }
            return delay;
        case INFLUENCE_POINTS_GAIN:
        case INFLUENCE_POINTS_COST:
            // Values outside 0 to kMostPoints are ignored altogether, not cut to the range. A gain
            // that would pass the limit stops at it.
            if (number && value >= 0 && value <= kMostPoints) {
                const int points = battle()->getStrategyGauge();
                const bool gain = influence.kind == INFLUENCE_POINTS_GAIN;
                battle()->setStrategyGauge(gain ? std::min(points + value, kMostPoints) : points - value);
                m_controls->showStrategyPoints(gain);
            }
            return delay;
        case INFLUENCE_DEAL_CARDS: {
            if (!number) {
                return kInfluenceDelay;
            }
            // Passed by reference: dealEffectCards sets it to 0 when it cannot deal, so the attack
            // does not pause for cards that never come.
            float dealDelay = delay;
            dealEffectCards(value, dealDelay);
            return dealDelay;
        }
        case INFLUENCE_CARD_BONUS:
            markCardBonus(influence.value);
            return delay;
        case INFLUENCE_UNIT_DOWN:
            // Only a unit the bar and the model both show with no HP falls, and only once.
            if (battle()->getUnit(position).hp < 1) {
                m_field->knockDown(position);
            }
            return delay;
        case INFLUENCE_ALL_ENEMIES:
            // The influence's own position plays no part here; the effect is shown on each living
            // unit other than the army.
            for (const auto& [at, info] : battle()->getUnits()) {
                if (info.hp > 0 && info.kind != BattleUnitInfo::kArmy && at != NewBattleData::kNoUnit) {
                    m_field->playInjuredEffect(at, kAllEnemiesEffect);
                }
            }
            return delay;
        default:
            return kInfluenceDelay;
    }
}

void BattlePlayback::dealEffectCards(int count, float& delay) {
    // Asking for more cards than are waiting deals none of them, not just those there are.
    if (count < 0 || static_cast<size_t>(count) > battle()->getEffectCards().size()) {
        delay = 0.0f;
        return;
    }
    std::vector<std::string> cards;
    for (const std::string& text : battle()->takeEffectCards(count)) {
        const std::vector<std::string> values = splitTrimmed(text, ",");
        // A card with too few values has already been taken from the model's list; it is left out
        // of the hand and the remaining ones still go.
        if (values.size() < 3) {
            gx::GxLog("battle: a granted card \"%s\" lacks its values; left out", text.c_str());
            continue;
        }
        // Values after the third are dropped: "3,5,7,9" is passed on as "3,5,7".
        cards.push_back(values[0] + "," + values[1] + "," + values[2]);
    }
    if (!cards.empty()) {
        m_controls->addCards(cards);
    }
}

void BattlePlayback::markCardBonus(const std::string& value) {
    std::string text = value;
    // Dollar signs at either end are removed, then the first one left separates the bonus from the
    // card indices: "$5$1,2$" becomes "5$1,2", which is bonus 5 for indices 1 and 2.
    while (!text.empty() && text.front() == '$') {
        text.erase(text.begin());
    }
    while (!text.empty() && text.back() == '$') {
        text.pop_back();
    }
    const size_t split = text.find('$');
    int bonus = 0;
    // Text without a separator or with a bonus that is not a whole number marks nothing.
    if (split == std::string::npos || !wholeInt(text.substr(0, split), bonus)) {
        return;
    }
    std::vector<int> indices;
    for (const std::string& index : splitTrimmed(text.substr(split + 1), ",")) {
        int number = 0;
        // An index that is not a number is skipped and the others still count.
        if (wholeInt(index, number)) {
            indices.push_back(number);
        }
    }
    m_controls->markCardBonus(bonus, indices);
}
