/*
 * Follows a stage id through the stage, enemy and general tables, then builds picture file names
 * from the records found.
 */
#include "Classes/campaign/ChallengeBoss.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/EnemyRecord.h"
#include "Classes/data/GeneralTable.h"

// Each lookup runs only if the one before succeeded. An enemy picture "1203" leads to general
// 1203, and picture("_battle.png") then gives "1203_battle.png".
ChallengeBoss ChallengeBoss::find(int stageId) {
    ChallengeBoss boss;
    boss.stage = BattleStageTable::getInstance()->find(stageId);
    boss.enemy = boss.stage ? boss.stage->getFinalEnemy() : nullptr;
    // A boss's picture is named after the general he is.
    boss.general =
        boss.enemy ? GeneralTable::getInstance()->find(stringToInt(boss.enemy->getEnemyPic())) : nullptr;
    return boss;
}

std::string ChallengeBoss::picture(const char* suffix) const {
    return enemy ? enemy->getEnemyPic() + suffix : std::string();
}

std::string ChallengeBoss::troopIcon() const {
    return general ? "troop_type_" + intToString(general->getType2()) + ".png" : std::string();
}
