#include "Classes/battle/BattleSKPlayerSprite.h"

#include <string>
#include <vector>

#include "Classes/base/GameRandom.h"
#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleBuffSprite.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/SkeletonRefAnimation.h"
#include "Classes/data/BuffConfigTable.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CTroop.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/TroopTable.h"
#include "engine/base/GxObject.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spSkeletonData.h"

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
    }
    return true;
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
