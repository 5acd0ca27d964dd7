#include "Classes/battle/BattleUnit.h"

#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/BattleUnitInfo.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/NewBattleUnitStateBar.h"
#include "Classes/data/EnemyTable.h"
#include "engine/base/GxLog.h"

namespace {

// State bars stand over everything else of the container above the units.
constexpr int kStateBarZ = 2147483644;
// Where a unit stands before it walks in.
constexpr int kOffStage = 0;

}  // namespace

BattleUnit::BattleUnit(int position) : m_position(position) {
    if (position == kNoUnit) {
        return;
    }
    const BattleUnitInfo record = NewBattleData::getInstance()->getUnit(position);
    m_sprite = BattleSKPlayerSprite::create(record.unitId, record.position, true);
    if (!m_sprite) {
        gx::GxLog("BattleUnit: unit %d at %d has no figure; the place stays empty", record.unitId, position);
        return;
    }
    NewBattleLayer* screen = NewBattleLayer::getInstance();
    m_sprite->setPosition(NewBattleLayer::unitPosition(record.position, kOffStage, gx::GxPoint()));
    screen->getLayer(NewBattleLayer::kUnitContainer)
        ->addChild(m_sprite, drawOrder(record.position, record.kind));
    int troopType = 0;
    if (record.kind != BattleUnitInfo::kArmy) {
        if (const EnemyRecord* enemy = EnemyTable::getInstance()->find(record.unitId)) {
            troopType = enemy->getTroopType();
        }
    }
    m_stateBar = NewBattleUnitStateBar::create(&record, m_sprite, troopType);
    if (m_stateBar) {
        screen->getLayer(NewBattleLayer::kReactionContainer)->addChild(m_stateBar, kStateBarZ);
    }
}

int BattleUnit::drawOrder(int position, int kind) {
    if (kind == BattleUnitInfo::kArmy) {
        return 0;
    }
    switch (position) {
        case -3:
        case 2:
            return 3;
        case -1:
        case 1:
            return 2;
        case -2:
        case 0:
            return 1;
        default:
            return 0;
    }
}
