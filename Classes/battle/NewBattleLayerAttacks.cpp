// The battle screen's attacks, played blow by blow: who comes on, walks, strikes, which effects fly, how
// each target takes its hits, who dies, how the attacker goes home and when the side's next attack starts;
// and the influences (buffs, heals, damage, points, cards) that stand between the steps.
#include <algorithm>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleInfluenceKind.h"
#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/EffectItemTable.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/NewBattleUnitStateBar.h"
#include "Classes/battle/SKAnimationSprite.h"
#include "Classes/battle/SkillAnimTable.h"
#include "Classes/battle/StrategyButton.h"
#include "Classes/data/EnemyTable.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxHide.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxScene.h"
#include "engine/sprites/GxSprite.h"

namespace {

// Counters of the signal machine: a signal value alone, or times 65536 plus the attack's key.
constexpr int kCounterStride = 65536;
// Number of attacks begun and not yet counted down. It uses the bare signal value, while the
// counters of single attacks start at a multiple of 65536, so attack keys must stay below 65536 or
// they run into the next signal's range.
constexpr int kAttacksInFlight = SIGNAL_STRIKE;
// Hits of the attack still to be reported. SIGNAL_ATTACK_BEGIN sets it to the sum over the targets
// and onTargetDone lowers it.
int hitsKey(int attackKey) {
    return SIGNAL_STRIKE * kCounterStride + attackKey;
}
// Thrown effects that must land before the targets react, counted in attackerEffect.
int effectsKey(int attackKey) {
    return SIGNAL_EFFECT_DONE * kCounterStride + attackKey;
}
// Holds which walk is under way, not a count: kWalkToStrike, kWalkHome, or 0 once the walk has
// been reported.
int walkKey(int attackKey) {
    return SIGNAL_MOVE_DONE * kCounterStride + attackKey;
}
// What a walk of the attacker leads to.
constexpr int kWalkToStrike = 99;
// Both walks end in SIGNAL_MOVE_DONE, so this value is what tells the handler whether to strike or
// to close the attack.
constexpr int kWalkHome = 100;

constexpr int kPlayerSide = 1;
constexpr int kOrdinaryEnemy = 3;
// Unit actions (BattleSKPlayerSprite).
constexpr int kActionIdle = 1;
constexpr int kActionDeath = 4;
// Facing: 1 looks left (mirrored).
constexpr int kFacingLeft = 1;
// Kinds of place (unitPosition).
constexpr int kOffStage = 0;
constexpr int kStanding = 1;
constexpr int kStandingToo = 5;

// Just above the 0.01 s below which performAfterDelay runs its function at once, so a report sent
// with it really leaves the current call first.
constexpr float kReportDelay = 0.02f;
// Spacing of the hits on one target when the row gives no delay of its own: the third hit (index
// 2) comes at 0.8 s.
constexpr float kHitInterval = 0.4f;
constexpr float kNoStrikeTime = 0.5f;
constexpr float kFadeTime = 0.32f;
constexpr float kScoreDelay = 0.2f;
constexpr float kFriendFlashTime = 0.4f;
// A heal on an absorbed target takes the id after it, 10001.
constexpr int kHealEffect = 10000;
constexpr int kAllEnemiesEffect = 1004;

constexpr float kInfluenceDelay = 0.2f;
constexpr float kDealDelay = 3.0f;
constexpr int kMostPoints = NewBattleData::kMaxStrategyPoints;

// The whole text as a decimal integer (an optional sign, then digits only).
bool wholeInt(const std::string& text, int& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over by hand; a
    // lone "+" then leaves nothing to read and is refused.
    if (first != last && *first == '+') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    // "12a" stops before the end and a number too large for int gives an error, so both are
    // refused. "12a" has by then written 12 into value, so callers must test the answer before
    // using it.
    return first != last && error == std::errc() && end == last;
}

// Lowers the screen's counter when it is above 0; answers whether that brought it to 0.
bool countDown(NewBattleLayer* screen, int counter) {
    const int left = screen->getCounter(counter);
    // A report that comes after the count has reached 0 answers false, so a late or doubled report
    // cannot start the next step a second time.
    if (left <= 0) {
        return false;
    }
    screen->setCounter(counter, left - 1);
    return left == 1;
}

gx::GxInteger* keyObject(int attackKey) {
    return gx::GxInteger::create(attackKey);
}

}  // namespace

// May be called with nothing left to play: both branches return on an empty list or once the army
// is down.
void NewBattleLayer::startNextAttack(int actorKind) {
    if (actorKind == kPlayerSide) {
        startNextPlayerAttack();
    } else {
        startNextEnemyAttack();
    }
}

// Takes the next record off the model's list and makes a new figure for it. The figure is not on
// the field yet; the SIGNAL_UNIT_PLACED case adds it to the unit container.
void NewBattleLayer::startNextPlayerAttack() {
    if (m_armyDown || battle()->isPlayerAttackListEmpty()) {
        return;
    }
    const BattleAttackRecord record = battle()->popPlayerAttack();
    BattleSKPlayerSprite* general = BattleSKPlayerSprite::create(record.actorId, record.actorPosition, true);
    // A missing figure does not stop the attack. The steps that follow test for null and report
    // themselves, so the attack is still counted and the phase can end.
    if (general) {
        general->setScaleX(general->getScaleFix().x);
        general->setScaleY(general->getScaleFix().y);
    } else {
        gx::GxLog("battle: general %d of attack %d has no figure; the attack plays without him",
                  record.actorId, record.serial);
    }
    // Stored before it begins, because handleAttackSignal drops signals whose key it does not
    // find.
    storeAction(record, general);
    beginAttack(record.serial);
}

// Unlike the player's attack, this one borrows the figure already standing at the actor's place,
// so attackerHome leaves it on the field.
void NewBattleLayer::startNextEnemyAttack() {
    if (m_armyDown || battle()->isEnemyAttackListEmpty()) {
        return;
    }
    const BattleAttackRecord record = battle()->popEnemyAttack();
    const BattleUnit unit = getUnit(record.actorPosition);
    BattleSKPlayerSprite* attacker = unit.getSprite();
    if (attacker) {
        attacker->endAllBuffs(false);
        if (battle()->getUnit(record.actorPosition).actionMark > 1) {
            attacker->removeStatusMark();
        }
    } else {
        gx::GxLog("battle: attack %d comes from %d, where no unit stands", record.serial,
                  record.actorPosition);
    }
    // The bar stays hidden while the enemy is away from its place; checkAttackCounter shows it
    // again, also for an enemy that does not strike.
    if (record.actorKind == kOrdinaryEnemy && unit.getStateBar()) {
        unit.getStateBar()->hideBar();
    }
    storeAction(record, attacker);
    beginAttack(record.serial);
}

// Keeps a copy of the record, from which the influences are taken off one by one as they are
// applied, and the figure beside it. An entry with the same serial is replaced.
void NewBattleLayer::storeAction(const BattleAttackRecord& record, BattleSKPlayerSprite* attacker) {
    AttackAction action;
    action.holdSprite(attacker);
    action.record = record;
    m_actions.insert_or_assign(record.serial, std::move(action));
}

void NewBattleLayer::beginAttack(int attackKey) {
    // The signal counts the attack and its hits before a step can report. For an unchained attack
    // with a pause below 0.01 s it also starts the side's next attack before it returns, so the
    // key is looked up again afterwards.
    handleSignal(SIGNAL_ATTACK_BEGIN, {keyObject(attackKey)});
    if (!hasAction(attackKey)) {
        return;
    }
    if (getAction(attackKey).record.actorKind != kPlayerSide) {
        beginAttackerMove(attackKey);
    } else if (battle()->isPlayingFriendAttack()) {
        playFriendAttack(attackKey);
    } else {
        sendPoker(attackKey);
    }
}

// The player's attack opens with its card flying from the hand to the general's place; the landing
// sends SIGNAL_UNIT_PLACED, which brings the general on.
void NewBattleLayer::sendPoker(int attackKey) {
    const BattleAttackRecord& record = getAction(attackKey).record;
    // The wait is set before the throw, since SIGNAL_UNIT_PLACED is taken only while it is waited
    // for. Set later, it would miss the direct report below.
    expectStep(attackKey, SIGNAL_UNIT_PLACED);
    const bool thrown = getPokerManager()->sendCard(
        0.0f, unitPosition(record.actorPosition, kStandingToo, gx::GxPoint()), m_handLevel, record.actorId,
        record.cardNumber, [attackKey] {
            NewBattleLayer::getInstance()->handleSignal(SIGNAL_UNIT_PLACED, {keyObject(attackKey)});
        });
    if (!thrown) {
        // No card of the attack in the hand: its general comes on all the same.
        gx::GxLog("battle: no card %d to throw for attack %d", record.actorId, attackKey);
        handleSignal(SIGNAL_UNIT_PLACED, {keyObject(attackKey)});
    }
}

// Stands in for sendPoker when a friend's attack is played: no card leaves the hand, and the end
// of a flash at the general's place sends the same SIGNAL_UNIT_PLACED.
void NewBattleLayer::playFriendAttack(int attackKey) {
    expectStep(attackKey, SIGNAL_UNIT_PLACED);
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    // The flash loops until it has shrunk and gone.
    gx::GxSprite* flash = scene ? createFrameAnimation("xiaoq", 10, 1000, nullptr, "_") : nullptr;
    // With no running scene or no animation there is nothing whose end could report, so the
    // general comes on at once.
    if (!flash) {
        handleSignal(SIGNAL_UNIT_PLACED, {keyObject(attackKey)});
        return;
    }
    flash->setVisible(false);
    flash->setPosition(unitPosition(getAction(attackKey).record.actorPosition, kStandingToo, gx::GxPoint()));
    scene->addChild(flash, kTopZ);
    // The order matters: 0.4 s of shrinking to half size, then the signal that places the general,
    // then the removal that ends the looping flash.
    flash->runAction(
        gx::makeSequence(gx::GxScaleTo::create(kFriendFlashTime, 0.5f),
                         gx::GxCallFuncO::create(this, gx::gxSelector(&NewBattleLayer::onFriendFlashDone),
                                                 keyObject(attackKey)),
                         gx::GxRemoveSelf::create(true)));
}

void NewBattleLayer::onFriendFlashDone(gx::GxObject* key) {
    if (auto* number = dynamic_cast<gx::GxInteger*>(key)) {
        handleSignal(SIGNAL_UNIT_PLACED, {number});
    }
}

// The buffs react here and not in the SIGNAL_ATTACKER_MOVE case, because that signal comes again
// after each influence and would repeat the reaction.
void NewBattleLayer::beginAttackerMove(int attackKey) {
    if (BattleSKPlayerSprite* attacker = getAction(attackKey).getSprite()) {
        attacker->reactBuffs(1);
    }
    handleSignal(SIGNAL_ATTACKER_MOVE, {keyObject(attackKey)});
}

// Works as one turn of a loop: the influence is applied now, and after its delay the same signal
// returns to its handler, which takes the next influence or goes on when none is left. Two buffs
// before an attack, at 0.2 s each, put the attacker's move 0.4 s later. Key 0 sends an empty
// payload, for influences that belong to no attack.
void NewBattleLayer::influenceAction(const BattleUnitAttackInfluence& influence, BattleSignal signal,
                                     int attackKey) {
    // Held by a retaining reference, since the function that uses the key object may run long
    // after this call.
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

void NewBattleLayer::attackerMove(int attackKey) {
    const AttackAction& action = getAction(attackKey);
    // No walk, strike or hits follow here, yet the attack was counted at its begin, so it must be
    // counted down or the phase would not end. The half second gives the turn a visible beat.
    if (action.record.attackMode == BattleAttackRecord::kNoStrike) {
        // The attacker sits this turn out: counted done, never finished, and forgotten.
        performAfterDelay(
            kNoStrikeTime,
            [this, attackKey] {
                // The army may have fallen during the wait, which empties the actions. The count
                // comes before the erase because it reads the attack's record.
                if (hasAction(attackKey)) {
                    checkAttackCounter(attackKey);
                    m_actions.erase(attackKey);
                }
            },
            false);
        return;
    }
    const SkillAnimRecord& row = SkillAnimTable::getInstance()->find(action.record.animationIndex);
    BattleSKPlayerSprite* attacker = action.getSprite();
    gx::GxPoint offset;
    // Rows with position 2 or 3 shift the destination by the figure's own correction; other rows
    // use none. For an actor at a negative position x is mirrored, so (30, 10) becomes (-30, 10).
    if (attacker && (row.position == 2 || row.position == 3)) {
        offset = attacker->getPositionFix();
        if (action.record.actorPosition < 0) {
            offset.x = -offset.x;
        }
    }
    const gx::GxPoint destination = unitPosition(action.record.actorPosition, row.position, offset);
    // Set before the walk starts: a SIGNAL_MOVE_DONE that finds neither walk value here is
    // ignored.
    setCounter(walkKey(attackKey), kWalkToStrike);
    if (action.record.skillAttack) {
        addSkillName(row.skillName, attackKey);
    }
    expectStep(attackKey, SIGNAL_MOVE_DONE);
    // The figure gets the key so that its arrival can be matched to this attack; without a figure
    // the arrival is reported straight away.
    if (attacker) {
        attacker->moveTo(static_cast<unsigned>(attackKey), destination, row.moveAction, false);
    } else {
        handleSignal(SIGNAL_MOVE_DONE, {keyObject(attackKey)});
    }
}

// Reached when the walk to the strike is reported. The blow itself shows no hit yet: SIGNAL_STRIKE
// leads to attackerEffect, and that to unitReact.
void NewBattleLayer::attackerStrike(int attackKey) {
    const AttackAction& action = getAction(attackKey);
    expectStep(attackKey, SIGNAL_STRIKE);
    if (BattleSKPlayerSprite* attacker = action.getSprite()) {
        attacker->attack(static_cast<unsigned>(attackKey),
                         SkillAnimTable::getInstance()->find(action.record.animationIndex).attackAction);
    } else {
        handleSignal(SIGNAL_STRIKE, {keyObject(attackKey)});
    }
}

// Schedules the row's effects and chooses what the hits wait for: the landing of those marked
// needInj, or just the row's delay when there are none. It runs from a timer, so the attack may
// already be gone.
void NewBattleLayer::attackerEffect(int attackKey) {
    if (!hasAction(attackKey)) {
        return;
    }
    const AttackAction& action = getAction(attackKey);
    const SkillAnimRecord& row = SkillAnimTable::getInstance()->find(action.record.animationIndex);
    setCounter(effectsKey(attackKey), 0);
    bool waiting = false;
    float latest = 0.0f;
    for (const SkillAnimRecord::TimedEffect& area : row.areaEffect) {
        const EffectItemRecord& effect = EffectItemTable::getInstance()->getById(area.effectId);
        // Without a caster there is nobody to throw the effect, and no hit to wait for.
        if (effect.effectName.empty() || !action.getSprite()) {
            continue;
        }
        const int effectId = area.effectId;
        performAfterDelay(
            area.delay, [this, attackKey, effectId] { castAreaEffect(attackKey, effectId); }, false);
        // Effects with needInj at 0.2 s and 0.5 s give a count of 2 and latest 0.5, so the time
        // limit below is counted from the later throw. Effects without the mark are shown but hold
        // nothing up.
        if (effect.needInj) {
            setCounter(effectsKey(attackKey), getCounter(effectsKey(attackKey)) + 1);
            waiting = true;
            latest = std::max(latest, area.delay);
        }
    }
    if (waiting) {
        expectStep(attackKey, SIGNAL_EFFECT_DONE, latest);
    } else {
        performAfterDelay(
            row.areaToInjuredDelay, [this, attackKey] { unitReact(attackKey); }, false);
    }
}

// A multi-target effect is thrown once, at the record's main target; another kind is thrown at
// each target that did not absorb the attack. A dropped attack has no figure and ends here.
void NewBattleLayer::castAreaEffect(int attackKey, int effectId) {
    const AttackAction& action = getAction(attackKey);
    BattleSKPlayerSprite* attacker = action.getSprite();
    if (!attacker) {
        return;
    }
    const auto key = static_cast<unsigned>(attackKey);
    if (EffectItemTable::getInstance()->getById(effectId).isMultiTarget) {
        attacker->actionEffect(key, getUnit(action.record.targetPosition).getSprite(), effectId);
        return;
    }
    // The attack may end while an effect is thrown: the targets are read from a copy.
    const std::map<int, BattleAttackTarget> targets = action.record.targets;
    // Keeps the figure alive through the loop even if the attack ends and lets go of it.
    const gx::GxRetainRef held(attacker);
    for (const auto& [position, target] : targets) {
        if (!target.absorbed) {
            attacker->actionEffect(key, getUnit(position).getSprite(), effectId);
        }
    }
}

// Spreads the hits of the targets over time, with one delayed reactToHit per hit. The attack
// finishes when the last of them is reported, not when this method returns.
void NewBattleLayer::unitReact(int attackKey) {
    if (!hasAction(attackKey)) {
        return;
    }
    // An attack without hits would get no report to finish on, so it finishes here.
    if (getCounter(hitsKey(attackKey)) == 0) {
        handleSignal(SIGNAL_ATTACKER_FINISH, {keyObject(attackKey)});
        return;
    }
    // A copy, because the first hit of a target often has delay 0 and so runs inside this loop,
    // where it can end the attack and erase the stored record.
    const BattleAttackRecord record = getAction(attackKey).record;
    const SkillAnimRecord& row = SkillAnimTable::getInstance()->find(record.animationIndex);
    float latest = 0.0f;
    for (const auto& [position, target] : record.targets) {
        bool counterMark = false;
        // The counter mark is worked out for the player's attacks alone, and for targets the enemy
        // table knows.
        if (record.actorKind == kPlayerSide) {
            if (const EnemyRecord* enemy =
                    EnemyTable::getInstance()->find(battle()->getUnit(position).unitId)) {
                counterMark = troopCounters(record.troopType, enemy->getTroopType());
            }
        }
        const int count = static_cast<int>(target.hits.size());
        for (int i = 0; i < count; ++i) {
            Hit hit{position, target.hits[i], i, count, target.killed, counterMark, -1};
            float delay = kHitInterval * static_cast<float>(i);
            // Negative values are heals and take the heal effect. Other hits take the row's effect
            // of the same index, or the first when the row has fewer: three hits on a row with two
            // effects use 0, 1, 0.
            if (hit.value < 0) {
                hit.effectId = kHealEffect + (target.absorbed ? 1 : 0);
            } else if (!row.injuredEffect.empty()) {
                const size_t index = static_cast<size_t>(i) < row.injuredEffect.size() ? i : 0;
                hit.effectId = row.injuredEffect[index].effectId;
                // A delay given by the row replaces the 0.4 s spacing; one of 0.01 s or less keeps
                // it.
                if (row.injuredEffect[index].delay > 0.01f) {
                    delay = row.injuredEffect[index].delay;
                }
            }
            latest = std::max(latest, delay);
            performAfterDelay(
                delay, [this, attackKey, hit] { reactToHit(attackKey, hit); }, false);
        }
    }
    // Hits with delay 0 have already run, so the attack may be over or its count at 0, and a wait
    // set then would have nothing left to wait for. The limit is lengthened by the latest hit's
    // delay.
    if (hasAction(attackKey) && getCounter(hitsKey(attackKey)) > 0) {
        expectStep(attackKey, SIGNAL_HURT_DONE, latest);
    }
}

// Shows one hit on the bar and the figure. Each path through it leads to one report, from the
// figure or from a short delayed call, and those reports bring the attack's hit count to 0.
void NewBattleLayer::reactToHit(int attackKey, const Hit& hit) {
    if (!hasAction(attackKey)) {
        return;
    }
    const BattleUnit unit = getUnit(hit.position);
    if (NewBattleUnitStateBar* bar = unit.getStateBar()) {
        // A hit's value is damage, so its sign is turned for the HP: 30 takes 30 away, and -20
        // gives 20 back. The number shown keeps the hit's own sign, and a counter mark goes only
        // with real damage.
        bar->changeHP(-hit.value, true);
        bar->showNumber(hit.value, hit.value >= 1 && hit.counterMark);
    }
    BattleSKPlayerSprite* target = unit.getSprite();
    if (!target) {
        // Nobody stands there to take the hit: it counts as taken.
        performAfterDelay(
            kReportDelay, [this, attackKey] { onTargetDone(attackKey); }, false);
        return;
    }
    const auto key = static_cast<unsigned>(attackKey);
    if (hit.effectId != -1) {
        target->injuredEffect(hit.effectId);
    }
    // A heal ends here: it sets off none of the buff reactions to being struck, and its
    // SIGNAL_HEAL_DONE is counted just as a hurt is.
    if (hit.value < 0) {
        target->healed(key, true);
        return;
    }
    target->reactBuffs(2);
    // A hit of 0 plays no hurt animation that could report it, so the report is sent from here.
    if (hit.value == 0) {
        performAfterDelay(
            kReportDelay, [this, attackKey] { handleSignal(SIGNAL_HURT_DONE, {keyObject(attackKey)}); },
            false);
    } else if (hit.index + 1 == hit.count && hit.killed) {
        target->dead(key);
    } else {
        target->injured(key, true);
    }
}

// Called once per hit, despite the name: a target struck three times must report three times. The
// report that brings the count to 0 ends the wait and sends the attacker on. Key 0 marks harm done
// by an influence and counts for no attack.
void NewBattleLayer::onTargetDone(int attackKey) {
    if (attackKey == 0 || !hasAction(attackKey)) {
        return;
    }
    if (countDown(this, hitsKey(attackKey))) {
        takeStep(attackKey, SIGNAL_HURT_DONE);
        handleSignal(SIGNAL_ATTACKER_FINISH, {keyObject(attackKey)});
    }
}

void NewBattleLayer::onUnitDead(int attackKey, BattleSKPlayerSprite* dead) {
    // Without a figure there is nothing to fade, but the hit still has to be counted.
    if (!dead) {
        onTargetDone(attackKey);
        return;
    }
    const int position = dead->getBattlePosition();
    // The army's fall ends the exchange at once: the attacks in flight are dropped and the verdict
    // is asked for, without counting the hit. A second report of the same fall is ignored.
    if (position == NewBattleData::kArmyPosition) {
        if (m_armyDown) {
            return;
        }
        // Set before the two calls below, so that attacks started by timers still pending find it
        // and return.
        m_armyDown = true;
        dropAttacks();
        nextPhase();
        return;
    }
    dead->runAction(gx::makeSequence(gx::GxFadeOut::create(kFadeTime), gx::GxHide::create()));
    dead->endAllBuffs(true);
    NewBattleUnitStateBar* bar = getUnit(position).getStateBar();
    // The bar fades only while this figure is still the one at the place; a unit that has since
    // taken it keeps its bar.
    if (bar && getUnit(position).getSprite() == dead) {
        bar->runAction(
            gx::makeSequence(gx::GxFadeOut::create(kFadeTime), gx::GxHide::create(),
                             gx::GxCallFunc::create(bar, gx::gxSelector(&NewBattleUnitStateBar::hideBar))));
    }
    if (battle()->isScoreBattle()) {
        const auto score = battle()->getExtraValues().find(position);
        // Place and score are read now and copied into the delayed call, because the figure may
        // have left its parent 0.2 s later.
        if (score != battle()->getExtraValues().end() && score->second != 0 && dead->getParent()) {
            const gx::GxPoint from = dead->getParent()->convertToWorldSpace(dead->getPosition());
            const int value = score->second;
            performAfterDelay(
                kScoreDelay, [this, from, value] { flyScore(from, value); }, false);
        }
    }
    // Comes after the dead unit's place and score have been read, as the last hit counted here
    // starts the attacker's way home.
    onTargetDone(attackKey);
}

// Runs when the influences after the hits are used up. The player's general leaves the field,
// while an enemy walks back to its place; both ways end in attackerHome.
void NewBattleLayer::attackerFinish(int attackKey) {
    const AttackAction& action = getAction(attackKey);
    const SkillAnimRecord& row = SkillAnimTable::getInstance()->find(action.record.animationIndex);
    BattleSKPlayerSprite* attacker = action.getSprite();
    if (!attacker) {
        attackerHome(attackKey);
        return;
    }
    if (action.record.actorKind == kPlayerSide) {
        expectStep(attackKey, SIGNAL_ATTACKER_HOME);
        if (!row.isHideSprite) {
            attacker->disappear(static_cast<unsigned>(attackKey));
        } else {
            // Leaving the parent may drop a reference to the figure, and the signal still carries
            // it as payload, so it is held until the handler returns.
            const gx::GxRetainRef held(attacker);
            attacker->removeFromParent();
            handleSignal(SIGNAL_ATTACKER_HOME, {keyObject(attackKey), attacker});
        }
        return;
    }
    // A figure hidden for its strike is shown again off stage, so it walks in from there instead
    // of appearing at its place.
    if (row.isHideSprite) {
        attacker->setPosition(unitPosition(action.record.actorPosition, kOffStage, gx::GxPoint()));
        attacker->setFacing(kFacingLeft);
        attacker->setVisible(true);
    }
    // Must be set before walkHome, which does nothing unless it finds this value.
    setCounter(walkKey(attackKey), kWalkHome);
    expectStep(attackKey, SIGNAL_MOVE_DONE);
    if (attacker->getAction() == kActionIdle) {
        walkHome(attackKey);
        return;
    }
    // Home once the attack's own animation has given way to the next.
    attacker->addAnimationEventCallback(
        NewSKBaseSprite::kEventStart,
        [attackKey](NewSKBaseSprite*) {
            // Put off by 0.02 s so that the walk starts from the battle's clock and not inside the
            // figure's own animation event.
            NewBattleLayer::getInstance()->performAfterDelay(
                kReportDelay, [attackKey] { NewBattleLayer::getInstance()->walkHome(attackKey); }, false);
        },
        false);
}

void NewBattleLayer::walkHome(int attackKey) {
    const AttackAction& action = getAction(attackKey);
    BattleSKPlayerSprite* attacker = action.getSprite();
    // The delayed call may come after the way home has already been closed, by a time limit for
    // instance. The counter is then no longer kWalkHome, and a forgotten attack has no figure, so
    // the enemy is not sent walking again.
    if (!attacker || getCounter(walkKey(attackKey)) != kWalkHome) {
        return;
    }
    attacker->moveTo(static_cast<unsigned>(attackKey),
                     unitPosition(action.record.actorPosition, kStanding, gx::GxPoint()),
                     SkillAnimTable::getInstance()->find(action.record.animationIndex).moveAction, false);
}

// Closes the attack. The count comes first because it reads the record, and the erase comes last;
// signals that carry this key afterwards find no action and are dropped.
void NewBattleLayer::attackerHome(int attackKey) {
    checkAttackCounter(attackKey);
    // The player's general was made for the attack and goes with it.
    const AttackAction& action = getAction(attackKey);
    if (action.record.actorKind == kPlayerSide && action.getSprite()) {
        action.getSprite()->removeFromParent();
    }
    m_stepWaits.erase(attackKey);
    m_actions.erase(attackKey);
}

void NewBattleLayer::checkAttackCounter(int attackKey) {
    const BattleAttackRecord& record = getAction(attackKey).record;
    const int actorKind = record.actorKind;
    // A chained attack starts its successor here, after the row's delay; an unchained one arranged
    // that at its begin, after its pause.
    if (record.chained) {
        const float delay = SkillAnimTable::getInstance()->find(record.animationIndex).afterAttackDelay;
        performAfterDelay(
            delay,
            [this, actorKind] {
                // The next attack starts before this one is counted down, so the number in flight
                // goes 1, 2, 1 and does not touch 0 between two links of a chain. With no attack
                // left nothing starts, and it goes 1, 0, which ends the phase.
                startNextAttack(actorKind);
                countDownAttacks(actorKind);
            },
            false);
    } else {
        countDownAttacks(actorKind);
    }
    if (record.skillAttack) {
        removeSkillName(attackKey);
    }
    if (actorKind == kOrdinaryEnemy) {
        if (NewBattleUnitStateBar* bar = getUnit(record.actorPosition).getStateBar()) {
            bar->showBar();
        }
    }
}

// Called once per finished attack; may end the side's phase.
void NewBattleLayer::countDownAttacks(int actorKind) {
    if (m_armyDown) {
        return;
    }
    const int left = std::max(getCounter(kAttacksInFlight) - 1, 0);
    setCounter(kAttacksInFlight, left);
    if (left != 0) {
        return;
    }
    // A count of 0 is not enough, since an unchained attack may still be waiting out its pause on
    // the list. The player's last attack opens the enemies' phase, and the enemies' last one
    // closes the exchange.
    if (actorKind == kPlayerSide) {
        if (battle()->isPlayerAttackListEmpty()) {
            handleSignal(SIGNAL_ENEMY_PHASE_BEGIN, {});
        }
    } else if (battle()->isEnemyAttackListEmpty()) {
        handleSignal(SIGNAL_ALL_ATTACKS_DONE, {});
    }
}

void NewBattleLayer::handleAttackSignal(BattleSignal signal, int attackKey,
                                        const std::vector<gx::GxObject*>& payload) {
    // The figure in the payload is optional; it stays null when absent or of another type.
    auto* sprite = payload.size() >= 2 ? dynamic_cast<BattleSKPlayerSprite*>(payload[1]) : nullptr;
    if (signal == SIGNAL_UNIT_DEAD) {
        // A unit struck down by an influence (key 0) dies all the same, counting for no attack.
        onUnitDead(attackKey, sprite);
        return;
    }
    // Late reports from an attack that is over, or was dropped, end here.
    const auto found = m_actions.find(attackKey);
    if (found == m_actions.end()) {
        return;
    }
    AttackAction& action = found->second;
    switch (signal) {
        case SIGNAL_ATTACK_BEGIN: {
            // Opens the attack's books: one more in flight, and the hits of all targets summed, so
            // targets with 2 and 3 hits wait for 5 reports.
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
            // The first report ends the wait and a repeated one is refused, so the general is
            // placed and sent off once.
            if (!takeStep(attackKey, SIGNAL_UNIT_PLACED)) {
                break;
            }
            if (BattleSKPlayerSprite* general = action.getSprite()) {
                general->setPosition(unitPosition(action.record.actorPosition, kStandingToo, gx::GxPoint()));
                if (!general->getParent()) {
                    getLayer(kUnitContainer)
                        ->addChild(general, BattleUnit::drawOrder(action.record.actorPosition, 0));
                }
            }
            beginAttackerMove(attackKey);
            break;
        // Both signals come round again until their list of influences is empty: the ones before
        // lead to attackerMove, the ones after to attackerFinish.
        case SIGNAL_ATTACKER_MOVE:
        case SIGNAL_ATTACKER_FINISH: {
            const bool before = signal == SIGNAL_ATTACKER_MOVE;
            std::vector<BattleUnitAttackInfluence>& influences =
                before ? action.record.influencesBefore : action.record.influencesAfter;
            if (influences.empty()) {
                before ? attackerMove(attackKey) : attackerFinish(attackKey);
                break;
            }
            // Copied and taken off the list before it is applied: the erase would leave a
            // reference pointing at another element, and an influence with no delay sends the
            // signal again before influenceAction returns.
            const BattleUnitAttackInfluence influence = influences.front();
            influences.erase(influences.begin());
            influenceAction(influence, signal, attackKey);
            break;
        }
        case SIGNAL_MOVE_DONE: {
            const int walk = getCounter(walkKey(attackKey));
            // The walk counter is the guard of this step: a value of 0 means the arrival has been
            // handled already.
            if (walk != kWalkToStrike && walk != kWalkHome) {
                break;
            }
            takeStep(attackKey, SIGNAL_MOVE_DONE);
            // Cleared before going on, so a second arrival report changes nothing.
            setCounter(walkKey(attackKey), 0);
            if (walk == kWalkToStrike) {
                attackerStrike(attackKey);
                break;
            }
            if (BattleSKPlayerSprite* walker = sprite ? sprite : action.getSprite()) {
                walker->setFacing(kFacingLeft);
            }
            attackerHome(attackKey);
            break;
        }
        case SIGNAL_STRIKE: {
            if (!takeStep(attackKey, SIGNAL_STRIKE)) {
                break;
            }
            const SkillAnimRecord& row = SkillAnimTable::getInstance()->find(action.record.animationIndex);
            // The figure stays hidden while its effects play; attackerFinish brings an enemy back
            // or removes the player's general.
            if (row.isHideSprite && action.getSprite()) {
                action.getSprite()->setVisible(false);
            }
            performAfterDelay(
                row.attackToAreaDelay, [this, attackKey] { attackerEffect(attackKey); }, false);
            break;
        }
        case SIGNAL_EFFECT_DONE: {
            // The report that brings the count to 0 starts the hits; earlier ones just lower it.
            if (countDown(this, effectsKey(attackKey))) {
                takeStep(attackKey, SIGNAL_EFFECT_DONE);
                const float delay =
                    SkillAnimTable::getInstance()->find(action.record.animationIndex).areaToInjuredDelay;
                performAfterDelay(
                    delay, [this, attackKey] { unitReact(attackKey); }, false);
            }
            break;
        }
        // Hurts and heals share one count, so an attack that does both still finishes once.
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

// Sets a time limit on the step the attack waits for, so a figure that does not report cannot hold
// up the battle. An attack has one wait at a time: a new one cancels the timer of the one before.
// The extra seconds are for steps that begin later, such as hits spread over time.
void NewBattleLayer::expectStep(int attackKey, BattleSignal signal, float extra) {
    const auto earlier = m_stepWaits.find(attackKey);
    if (earlier != m_stepWaits.end()) {
        cancelDelayed(earlier->second.timerId);
    }
    const int timer = performAfterDelay(
        kStepTimeout + extra, [this, attackKey] { onStepTimeout(attackKey); }, false);
    m_stepWaits[attackKey] = StepWait{signal, timer};
}

// Accepts a report only if it is the one the attack waits for, and then ends the wait. False means
// it came late, twice or out of turn, and most callers then ignore it.
bool NewBattleLayer::takeStep(int attackKey, BattleSignal signal) {
    const auto wait = m_stepWaits.find(attackKey);
    if (wait == m_stepWaits.end() || wait->second.signal != signal) {
        return false;
    }
    cancelDelayed(wait->second.timerId);
    m_stepWaits.erase(wait);
    return true;
}

void NewBattleLayer::onStepTimeout(int attackKey) {
    const auto wait = m_stepWaits.find(attackKey);
    if (wait == m_stepWaits.end() || !hasAction(attackKey)) {
        return;
    }
    const BattleSignal signal = wait->second.signal;
    gx::GxLog("battle: attack %d waited %.0f s for signal %d; it goes on without", attackKey, kStepTimeout,
              static_cast<int>(signal));
    // The counted steps go on as if their last report had come.
    if (signal == SIGNAL_EFFECT_DONE) {
        // With three reports missing the count drops from 3 to 1, and the signal sent below lowers
        // it to 0, so the step ends in one go.
        setCounter(effectsKey(attackKey), 1);
    } else if (signal == SIGNAL_HURT_DONE) {
        setCounter(hitsKey(attackKey), 1);
    }
    // The wait is left in place on purpose: the handler of the signal takes it with takeStep, just
    // as it does for a figure's own report.
    handleSignal(signal, {keyObject(attackKey), getAction(attackKey).getSprite()});
}

// Cancels the time limits alone. Throws and hits already scheduled still come due, but they look
// the attack up by its key and find nothing to do.
void NewBattleLayer::dropAttacks() {
    for (const auto& [key, wait] : m_stepWaits) {
        cancelDelayed(wait.timerId);
    }
    m_stepWaits.clear();
    m_actions.clear();
}

// Influences.

float NewBattleLayer::influenceDelay(int kind) {
    switch (kind) {
        case INFLUENCE_DEAL_CARDS:
            return kDealDelay;
        case INFLUENCE_UNIT_DOWN:
            // A delay of 0 runs the next step at once, inside the same call.
            return 0.0f;
        default:
            return kInfluenceDelay;
    }
}

// Applies one influence and answers how long to wait before the next step. A missing unit or an
// unreadable value skips the change but still gives a delay, so the chain of influences goes on.
float NewBattleLayer::applyInfluence(const BattleUnitAttackInfluence& influence) {
    const BattleUnit unit = getUnit(influence.position);
    BattleSKPlayerSprite* sprite = unit.getSprite();
    NewBattleUnitStateBar* bar = unit.getStateBar();
    const float delay = influenceDelay(influence.kind);
    int value = 0;
    const bool number = wholeInt(influence.value, value);
    switch (influence.kind) {
        case INFLUENCE_ADD_BUFF: {
            // The buff's id is the first part of the value: "12;3" adds buff 12.
            const std::vector<std::string> parts = splitString(influence.value, ";");
            int buffId = 0;
            if (sprite && wholeInt(parts.front(), buffId)) {
                sprite->addBuff(buffId);
                sprite->showBuffTip(buffId);
            }
            return delay;
        }
        case INFLUENCE_REMOVE_BUFF:
            if (sprite && number) {
                sprite->removeBuff(value);
            }
            return delay;
        case INFLUENCE_HEAL:
            // Signs follow reactToHit, where a shown number below 0 is a heal: a value of 50
            // raises the HP by 50 and shows -50.
            if (bar && number) {
                bar->changeHP(value, true);
                bar->showNumber(-value, false);
            }
            return delay;
        case INFLUENCE_DAMAGE:
            if (bar && number) {
                bar->changeHP(-value, true);
                bar->showNumber(value, false);
            }
            if (sprite && number) {
                // Key 0, as this hurt belongs to no attack and must not lower a hit count.
                sprite->injured(0, false);
            }
            return delay;
        case INFLUENCE_COUNTDOWN:
            if (bar && number) {
                bar->changeCountDown(value, false);
            }
            return delay;
        case INFLUENCE_POINTS_GAIN:
        case INFLUENCE_POINTS_COST:
            // Amounts outside 0 to the maximum are ignored altogether. A gain stops at the
            // maximum: 2 points short of it, a gain of 3 adds 2.
            if (number && value >= 0 && value <= kMostPoints) {
                const int points = battle()->getStrategyGauge();
                const bool gain = influence.kind == INFLUENCE_POINTS_GAIN;
                battle()->setStrategyGauge(gain ? std::min(points + value, kMostPoints) : points - value);
                if (m_strategyButton) {
                    gain ? m_strategyButton->refreshWithHighlight() : m_strategyButton->playConsume();
                }
            }
            return delay;
        case INFLUENCE_DEAL_CARDS: {
            // With no readable count no cards come, so the long wait for a deal gives way to the
            // ordinary 0.2 s.
            if (!number) {
                return kInfluenceDelay;
            }
            float dealDelay = delay;
            // May set the delay to 0, when there are not enough cards waiting.
            dealEffectCards(value, dealDelay);
            return dealDelay;
        }
        case INFLUENCE_CARD_BONUS:
            markCardBonus(influence.value);
            return delay;
        case INFLUENCE_UNIT_DOWN:
            // Only a unit the bar and the model both show with no HP falls, and only once.
            if (sprite && bar && bar->getShownHp() <= 0 && battle()->getUnit(influence.position).hp < 1 &&
                sprite->getAction() != kActionDeath) {
                sprite->dead(0);
            }
            return delay;
        case INFLUENCE_ALL_ENEMIES:
            // Shows an effect on the enemies still alive in the model and changes no HP; the
            // influence's own position plays no part.
            for (const auto& [position, info] : battle()->getUnits()) {
                if (info.hp > 0 && info.kind != BattleUnitInfo::kArmy && position != NewBattleData::kNoUnit) {
                    if (BattleSKPlayerSprite* enemy = getUnit(position).getSprite()) {
                        enemy->injuredEffect(kAllEnemiesEffect);
                    }
                }
            }
            return delay;
        default:
            return kInfluenceDelay;
    }
}

void NewBattleLayer::dealEffectCards(int count, float& delay) {
    // More cards asked for than are waiting, or a negative count: none is taken, and the next step
    // need not wait.
    if (count < 0 || static_cast<size_t>(count) > battle()->getEffectCards().size()) {
        delay = 0.0f;
        return;
    }
    std::vector<std::string> cards;
    for (const std::string& text : battle()->takeEffectCards(count)) {
        const std::vector<std::string> values = splitTrimmed(text, ",");
        if (values.size() < 3) {
            gx::GxLog("battle: a granted card \"%s\" lacks its values; left out", text.c_str());
            continue;
        }
        // The hand gets the first three values of a card: "3,7,2,9" is passed on as "3,7,2".
        cards.push_back(values[0] + "," + values[1] + "," + values[2]);
    }
    if (!cards.empty()) {
        getPokerManager()->addNewCards(cards, static_cast<int>(cards.size()));
    }
}

// Reads a bonus and a list of card indices parted by "$": "$2$0,3$" is stripped to "2$0,3" and
// gives bonus 2 to the cards with index 0 and 3.
void NewBattleLayer::markCardBonus(const std::string& value) {
    std::string text = value;
    while (!text.empty() && text.front() == '$') {
        text.erase(text.begin());
    }
    while (!text.empty() && text.back() == '$') {
        text.pop_back();
    }
    const size_t split = text.find('$');
    int bonus = 0;
    // Without a separator or a whole number before it, the hand keeps the marks it has.
    if (split == std::string::npos || !wholeInt(text.substr(0, split), bonus)) {
        return;
    }
    std::vector<int> indices;
    for (const std::string& index : splitTrimmed(text.substr(split + 1), ",")) {
        int number = 0;
        // An unreadable index is passed over, and the others still count.
        if (wholeInt(index, number)) {
            indices.push_back(number);
        }
    }
    for (CPoker* card : getPokerManager()->getHandList()) {
        const bool listed = std::find(indices.begin(), indices.end(), card->getIndex()) != indices.end();
        // Cards not listed go back to 0, so the marks of an earlier bonus do not add up with this
        // one.
        card->setKind(listed ? bonus : 0);
    }
}

// The skill-name banner.

void NewBattleLayer::addSkillName(const std::string& name, int attackKey) {
    // The banner is made at the first call and used again for later attacks, with its label as a
    // child that moves with it.
    if (!m_skillNameBanner) {
        m_skillNameBanner = SKAnimationSprite::create("chu_shu_zi_ha", "SKAnimationAtlas");
        if (!m_skillNameBanner) {
            gx::GxLog("battle: the skill-name banner could not be made");
            return;
        }
        // It stays on its last frame with the name until the attack takes it away.
        m_skillNameBanner->setHideOnEnd(false);
        m_skillNameBanner->setResetOnEnd(false);
        m_skillNameBanner->setPosition(gx::GxPoint(480.0f, 320.0f));
        getLayer(kInterfaceContainer)->addChild(m_skillNameBanner, kTopZ);
        m_skillNameLabel = gx::GxLabelTTF::create("", "Arial", 30.0f);
        m_skillNameLabel->setAnchorPoint(gx::GxPoint(0.5f, 0.5f));
        m_skillNameLabel->setPosition(gx::GxPoint(0.0f, 265.0f));
        m_skillNameLabel->setColor(gx::gxColor3B{0, 0, 0});
        m_skillNameBanner->addChild(m_skillNameLabel);
    }
    if (name.empty()) {
        return;
    }
    m_skillNameBanner->setFacing(2);
    const bool shown = m_skillNameBanner->playAnimationNumber(1, false);
    m_skillNameLabel->setString("");
    // The newest attack takes the banner over, even while an earlier one's name is up; the earlier
    // attack's removeSkillName then fails the owner test and leaves it alone.
    m_skillNameOwner = attackKey;
    m_skillNameHiding = false;
    m_skillNameShowing = shown;
    if (!shown) {
        return;
    }
    // The name appears when the opening animation ends. Until then m_skillNameShowing tells
    // removeSkillName to wait.
    m_skillNameBanner->addAnimationEventCallback(
        NewSKBaseSprite::kEventEnd,
        [this, name](NewSKBaseSprite*) {
            m_skillNameLabel->setString(name.c_str());
            m_skillNameShowing = false;
        },
        false);
}

void NewBattleLayer::removeSkillName(int attackKey) {
    // Nothing to take away, already going, or taken over by another attack.
    if (!m_skillNameBanner || !m_skillNameBanner->isVisible() || m_skillNameHiding ||
        attackKey != m_skillNameOwner) {
        return;
    }
    // The opening still runs, so the removal is tried again 0.02 s after it ends, once the flag is
    // cleared. The owner is tested again then, so a banner taken over meanwhile stays.
    if (m_skillNameShowing) {
        m_skillNameBanner->addAnimationEventCallback(
            NewSKBaseSprite::kEventEnd,
            [this, attackKey](NewSKBaseSprite*) {
                performAfterDelay(
                    kReportDelay, [this, attackKey] { removeSkillName(attackKey); }, false);
            },
            false);
        return;
    }
    m_skillNameLabel->setString("");
    m_skillNameHiding = m_skillNameBanner->playAnimationNumber(2, false);
    // If the closing animation cannot play, no end event would hide the banner, so it is hidden
    // directly.
    if (!m_skillNameHiding) {
        m_skillNameBanner->setVisible(false);
        return;
    }
    m_skillNameBanner->addAnimationEventCallback(
        NewSKBaseSprite::kEventEnd,
        [this](NewSKBaseSprite* banner) {
            m_skillNameHiding = false;
            banner->setVisible(false);
        },
        false);
}
