#include "Classes/battle/BattleSKPlayerSprite.h"

#include "Classes/data/CGeneral.h"
#include "Classes/data/CTroop.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/TroopTable.h"
#include "engine/base/GxObject.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr int kFirstGeneral = 110001;
constexpr int kFirstTroop = 120001;
constexpr int kFirstEnemy = 1000001;
// The shadow lies under everything else of the figure.
constexpr int kShadowZ = -100;
constexpr const char* kShadow = "di_ying_1.png";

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
