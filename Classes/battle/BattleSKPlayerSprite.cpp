#include "Classes/battle/BattleSKPlayerSprite.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Classes/base/GameRandom.h"
#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleBuffSprite.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/NewSKEffectSprite.h"
#include "Classes/battle/SkeletonRefAnimation.h"
#include "Classes/data/BuffConfigTable.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CTroop.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/TroopTable.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxObject.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/spine/spAnimation.h"
#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spSkeletonData.h"
#include "extensions/spine/spTrackEntry.h"

namespace {

constexpr int kFirstGeneral = 110001;
constexpr int kFirstTroop = 120001;
constexpr int kFirstEnemy = 1000001;
// Buff visuals are drawn over what lies below them, and effects removed this long after they asked.
constexpr int kNormalBlend = 771;
constexpr float kEffectRemovalDelay = 0.02f;
// The buff type whose visual sits on the unit's state bar.
constexpr int kStateBarBuffType = 10011;
// The card mark's second visual is the one of its value plus this.
constexpr int kCardMarkVisual = 100000;
// The shadow lies under everything else of the figure.
constexpr int kShadowZ = -100;
constexpr const char* kShadow = "di_ying_1.png";
// The attacks a figure may have: "gongji_1" to "gongji_6".
constexpr int kAttackAnimations = 6;
// How often a unit looks whether it should stand idle again.
constexpr float kIdleCheckInterval = 0.2f;
// Signals reach the battle screen this long after their moment, from its timer.
constexpr float kSignalDelay = 0.02f;
// "yidong" crosses the screen's width in the row's move time.
constexpr float kScreenWidth = 960.0f;
// The vanishing effect stands over everything of the figure.
constexpr int kVanishEffectZ = 2147483646;
constexpr const char* kVanishEffect = "xiaoshi";

}  // namespace

BattleSKPlayerSprite* BattleSKPlayerSprite::create(int unitId, int battlePosition, bool withBodyEffects) {
    auto* sprite = new BattleSKPlayerSprite(unitId, battlePosition, withBodyEffects);
    return gx::gxAutoreleaseIfInit(sprite, sprite->init());
}

int BattleSKPlayerSprite::skeletonIdOf(int unitId) {
    if (unitId >= kFirstEnemy) {
        const EnemyRecord* enemy = EnemyTable::getInstance()->find(unitId);
        return enemy ? enemy->getAnimId() : 0;
    }
    if (unitId >= kFirstTroop) {
        const CTroop* troop = TroopTable::getInstance()->find(unitId);
        return troop ? troop->getAnimType() : 0;
    }
    if (unitId >= kFirstGeneral) {
        const CGeneral* general = GeneralTable::getInstance()->find(unitId);
        return general ? general->getAnimType() : 0;
    }
    return 0;
}

bool BattleSKPlayerSprite::init() {
    if (!NewSKPlayerSprite::init()) {
        return false;
    }
    // The player's side looks right as drawn; the others are mirrored.
    if (m_battlePosition <= -1) {
        setFacing(2);
    } else {
        setFacing(1);
    }
    m_bodyEffectLayer = gx::GxNode::create();
    addChild(m_bodyEffectLayer);
    addChild(gx::GxSprite::create(kShadow), kShadowZ);
    if (m_withBodyEffects) {
        addAnimationEventCallback(
            kEventStart,
            [](NewSKBaseSprite* sprite) {
                static_cast<BattleSKPlayerSprite*>(sprite)->m_bodyEffectLayer->removeAllChildren();
            },
            true);
        addAnimationEventCallback(
            kEventJiatexiao,
            [](NewSKBaseSprite* sprite) {
                const char* name = sprite->getEventString();
                static_cast<BattleSKPlayerSprite*>(sprite)->attachBodyEffect(name ? name : "");
            },
            true);
    }
    m_updating = true;
    return true;
}

void BattleSKPlayerSprite::attachBodyEffect(const std::string& name) {}

void BattleSKPlayerSprite::onEnter() {
    NewSKPlayerSprite::onEnter();
    scheduleUpdate();
}

void BattleSKPlayerSprite::onExit() {
    unscheduleUpdate();
    NewSKPlayerSprite::onExit();
}

void BattleSKPlayerSprite::update(float dt) {
    if (!m_updating) {
        return;
    }
    if (dt <= m_idleCheckCountdown) {
        m_idleCheckCountdown -= dt;
        return;
    }
    m_idleCheckCountdown = kIdleCheckInterval;
    const int action = getAction();
    if (action == kActionIdle || action == kActionMove || action == kActionDeath || action == kActionVanish ||
        getSkeleton()->getCurrent(kTrack)) {
        return;
    }
    playAction(kActionIdle, true);
}

bool BattleSKPlayerSprite::hasAction(int action) const {
    std::string name;
    switch (action) {
        case kActionDeath:
            name = "siwang";
            break;
        case kActionVanish:
            name = "xiaoshi";
            break;
        default:
            if (action <= kActionAttack) {
                return false;
            }
            name = "gongji_" + intToString(action - kActionAttack);
            break;
    }
    return getSkeleton()->getSkeleton()->getData().findAnimation(name) != nullptr;
}

void BattleSKPlayerSprite::signal(unsigned signalId, BattleSignal kind) {
    const gx::GxRetainRef held(this);
    NewBattleLayer::getInstance()->performAfterDelay(
        kSignalDelay,
        [held, signalId, kind] {
            NewBattleLayer::getInstance()->handleSignal(
                kind, {gx::GxInteger::create(static_cast<int>(signalId)), held.get()});
        },
        false);
}

void BattleSKPlayerSprite::moveTo(unsigned signalId, const gx::GxPoint& point, int moveAction,
                                  bool relative) {
    const gx::GxPoint from = getPosition();
    const gx::GxPoint target = relative ? gx::GxPoint(from.x + point.x, from.y + point.y) : point;
    if (std::fabs(target.x - from.x) < 1.0f) {
        signal(signalId, SIGNAL_MOVE_DONE);
        return;
    }
    const int action = moveAction == 0 ? kActionMove : moveAction;
    playAction(action, false);
    if (getFacing() == 1 && target.x > from.x) {
        setFacing(2);
    } else if (getFacing() == 2 && target.x < from.x) {
        setFacing(1);
    }
    float duration = 0.0f;
    if (action == kActionMove) {
        duration = std::fabs(target.x - from.x) / kScreenWidth * getMove();
    } else if (const spine::spTrackEntry* walk = getSkeleton()->getCurrent(kTrack)) {
        duration = walk->endTime;
    }
    gx::GxArray* keyAndSignal = gx::GxArray::create();
    keyAndSignal->addObject(gx::GxInteger::create(static_cast<int>(signalId)));
    keyAndSignal->addObject(gx::GxInteger::create(SIGNAL_MOVE_DONE));
    runAction(gx::GxSequence::createWithTwoActions(
        gx::GxMoveTo::create(duration, target),
        gx::GxCallFuncO::create(this, gxSelector(&BattleSKPlayerSprite::arrive), keyAndSignal)));
}

void BattleSKPlayerSprite::arrive(gx::GxObject* keyAndSignal) {
    auto* values = dynamic_cast<gx::GxArray*>(keyAndSignal);
    auto* key = values ? dynamic_cast<gx::GxInteger*>(values->objectAtIndex(0)) : nullptr;
    auto* kind = values ? dynamic_cast<gx::GxInteger*>(values->objectAtIndex(1)) : nullptr;
    playAction(kActionIdle, true);
    if (key && kind) {
        signal(static_cast<unsigned>(key->getValue()), static_cast<BattleSignal>(kind->getValue()));
    }
}

void BattleSKPlayerSprite::attack(unsigned signalId, int attackAction) {
    if (attackAction == 0) {
        signal(signalId, SIGNAL_STRIKE);
        return;
    }
    playAction(attackAction, false);
    // An attack the skeleton lacks never keys a strike, and the playback would wait for it for ever.
    if (!hasAction(attackAction)) {
        signal(signalId, SIGNAL_STRIKE);
        return;
    }
    // The strike comes with the "gongji" key, or with the end of an animation that keys none; once.
    auto struck = std::make_shared<bool>(false);
    auto strike = [struck, signalId](NewSKBaseSprite* sprite) {
        if (!*struck) {
            *struck = true;
            static_cast<BattleSKPlayerSprite*>(sprite)->signal(signalId, SIGNAL_STRIKE);
        }
    };
    addAnimationEventCallback(kEventGongji, strike, false);
    addAnimationEventCallback(kEventEnd, strike, false);
}

void BattleSKPlayerSprite::injured(unsigned signalId, bool report) {
    playAction(kActionHit, false);
    if (report) {
        signal(signalId, SIGNAL_HURT_DONE);
    }
}

void BattleSKPlayerSprite::healed(unsigned signalId, bool report) {
    if (report) {
        signal(signalId, SIGNAL_HEAL_DONE);
    }
}

void BattleSKPlayerSprite::dead(unsigned signalId) {
    playAction(kActionDeath, false);
    removeAllBuffVisuals();
    if (!hasAction(kActionDeath)) {
        signal(signalId, SIGNAL_UNIT_DEAD);
        return;
    }
    addAnimationEventCallback(
        kEventEnd,
        [signalId](NewSKBaseSprite* sprite) {
            static_cast<BattleSKPlayerSprite*>(sprite)->signal(signalId, SIGNAL_UNIT_DEAD);
        },
        false);
}

void BattleSKPlayerSprite::disappear(unsigned signalId) {
    if (getAction() == kActionIdle) {
        vanish(signalId);
        return;
    }
    addAnimationEventCallback(
        kEventStart,
        [signalId](NewSKBaseSprite* sprite) {
            const gx::GxRetainRef held(sprite);
            NewBattleLayer::getInstance()->performAfterDelay(
                kSignalDelay,
                [held, signalId] { static_cast<BattleSKPlayerSprite*>(held.get())->vanish(signalId); },
                false);
        },
        false);
}

void BattleSKPlayerSprite::vanish(unsigned signalId) {
    playAction(kActionVanish, false);
    if (NewSKEffectSprite* effect = NewSKEffectSprite::create(std::string(kVanishEffect))) {
        effect->addAnimationEventCallback(kEventEnd, &BattleSKPlayerSprite::doRemoveEffect, false);
        addChild(effect, kVanishEffectZ);
    }
    if (!hasAction(kActionVanish)) {
        getSkeleton()->setVisible(false);
        signal(signalId, SIGNAL_ATTACKER_HOME);
        return;
    }
    addAnimationEventCallback(
        kEventEnd,
        [signalId](NewSKBaseSprite* sprite) {
            sprite->getSkeleton()->setVisible(false);
            static_cast<BattleSKPlayerSprite*>(sprite)->signal(signalId, SIGNAL_ATTACKER_HOME);
        },
        false);
}

void BattleSKPlayerSprite::doRemoveEffect(NewSKBaseSprite* effect) {
    if (!effect) {
        return;
    }
    effect->setVisible(false);
    gx::GxRetainRef held(effect);
    NewBattleLayer::getInstance()->performAfterDelay(
        kEffectRemovalDelay, [held] { static_cast<gx::GxNode*>(held.get())->removeFromParent(); }, false);
}

void BattleSKPlayerSprite::addBuff(int buffId) {
    const BuffConfigRecord* buff = BuffConfigTable::getInstance()->find(buffId);
    // A state-bar buff shows on the unit's state bar, which comes with the battle screen: without it, it
    // shows nowhere.
    if (!buff || buff->getBuffType() == 0 || buff->getBuffType() == kStateBarBuffType || !isVisible() ||
        getAction() == kActionDeath) {
        return;
    }
    BattleBuffSprite* visual = BattleBuffSprite::create(buff->getBuffType(), kNormalBlend);
    if (!visual) {
        return;
    }
    m_buffVisuals.try_emplace(buffId, visual);
    addChild(visual);
    if (buff->getBuffType() == BuffConfigRecord::kEffectBuffType) {
        const int mark = stringToInt(buff->getBuffValue()) + kCardMarkVisual;
        if (BattleBuffSprite* markVisual = BattleBuffSprite::create(mark, kNormalBlend)) {
            addChild(markVisual, 0, mark);
        }
    }
}

BattleBuffSprite* BattleSKPlayerSprite::getBuffVisual(int buffId) const {
    const auto listed = m_buffVisuals.find(buffId);
    return listed == m_buffVisuals.end() ? nullptr : dynamic_cast<BattleBuffSprite*>(listed->second.get());
}

void BattleSKPlayerSprite::removeBuff(int buffId) {
    BattleBuffSprite* visual = getBuffVisual(buffId);
    if (!visual) {
        return;
    }
    const BuffConfigRecord* buff = BuffConfigTable::getInstance()->find(buffId);
    if (buff && buff->getBuffType() == BuffConfigRecord::kEffectBuffType) {
        removeChildByTag(stringToInt(buff->getBuffValue()) + kCardMarkVisual);
    }
    const gx::GxRetainRef held(visual);
    m_buffVisuals.erase(buffId);
    visual->endBuff(true);
}

void BattleSKPlayerSprite::reactBuffs(int reactType) {
    for (const auto& [id, node] : std::map<int, gx::GxRetainRef>(m_buffVisuals)) {
        auto* visual = dynamic_cast<BattleBuffSprite*>(node.get());
        if (visual && visual->getRecord().reactType == reactType) {
            visual->reactBuff();
        }
    }
}

void BattleSKPlayerSprite::showBuffLoops() {
    for (const auto& [id, node] : std::map<int, gx::GxRetainRef>(m_buffVisuals)) {
        if (auto* visual = dynamic_cast<BattleBuffSprite*>(node.get())) {
            visual->showLoopEffect();
        }
    }
}

void BattleSKPlayerSprite::endAllBuffs(bool all) {
    for (const auto& [id, node] : std::map<int, gx::GxRetainRef>(m_buffVisuals)) {
        if (auto* visual = dynamic_cast<BattleBuffSprite*>(node.get())) {
            visual->endBuff(all);
        }
    }
}

void BattleSKPlayerSprite::removeAllBuffVisuals() {
    const std::map<int, gx::GxRetainRef> listed = std::move(m_buffVisuals);
    m_buffVisuals.clear();
    for (const auto& [id, node] : listed) {
        static_cast<gx::GxNode*>(node.get())->removeFromParent();
    }
}

void BattleSKPlayerSprite::playRandomAttack() {
    spine::SkeletonRefAnimation* skeleton = getSkeleton();
    if (!skeleton) {
        return;
    }
    std::vector<int> attacks;
    for (int n = 1; n <= kAttackAnimations; ++n) {
        if (skeleton->getSkeleton()->getData().findAnimation("gongji_" + intToString(n))) {
            attacks.push_back(n);
        }
    }
    if (attacks.empty()) {
        return;
    }
    const int drawn = attacks[static_cast<size_t>(GameRandom::draw(static_cast<int>(attacks.size())) - 1)];
    playAction(kActionAttack + drawn, false);
}
