#include "Classes/battle/NewBattleData.h"

NewBattleData* NewBattleData::getInstance() {
    static NewBattleData* const instance = new NewBattleData();
    return instance;
}
