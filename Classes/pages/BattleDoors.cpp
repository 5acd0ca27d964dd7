/*
 * Passes battle requests and queries on to the one NewBattleData instance, keeping no state here,
 * so callers need not include its header.
 */
#include "Classes/shell/BattleDoors.h"

#include "Classes/battle/NewBattleData.h"

namespace BattleDoors {

void requestBattleStart(int stageId) {
    NewBattleData::getInstance()->requestBattleStart(stageId);
}

bool isLastWave() {
    return NewBattleData::getInstance()->isLastWave();
}

int strategyGauge() {
    return NewBattleData::getInstance()->getStrategyGauge();
}

}  // namespace BattleDoors
