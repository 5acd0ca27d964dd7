// The campaign's stage, chapter and enemy tables, each read from the same bytes. Whatever they hold,
// every record sits under its own id, a stage has a wave at least and its final enemy is the enemy
// table's record of the second id of its last wave, rewards are never negative, an enemy's actions 0 and
// 1 keep the default animation, and the names that become file names stay resource names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/BattlefieldTable.h"
#include "Classes/data/EnemyTable.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"
#include "fuzz/support/GxFuzzTables.h"

namespace {

void checkRewards(const std::vector<ItemCount>& rewards) {
    for (const ItemCount& reward : rewards) {
        GX_FUZZ_CHECK(reward.itemId >= 0 && reward.count >= 0 && !reward.flag);
    }
}

void checkStage(int id, const BattleStageRecord& stage) {
    GX_FUZZ_CHECK(stage.getId() == id);
    const std::vector<std::string> waves = stage.getEnemyWaves();
    GX_FUZZ_CHECK(!waves.empty() && stage.getWaveCount() == static_cast<int>(waves.size()));
    const std::vector<int> lastWave = splitToInts(waves.back(), ",");
    const EnemyRecord* expected =
        lastWave.size() < 2 ? nullptr : EnemyTable::getInstance()->find(lastWave[1]);
    GX_FUZZ_CHECK(stage.getFinalEnemy() == expected);
    GX_FUZZ_CHECK(stage.getFinalEnemyId() == (expected ? expected->getId() : 0));
    for (const auto& rewards :
         {stage.getLoot1(), stage.getLoot2(), stage.getLoot3(), stage.getLoot4(), stage.getFinishLoot()}) {
        checkRewards(rewards);
    }
    GX_FUZZ_CHECK(gx::fuzz::isResourceNameOrEmpty(stage.getBattleground()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gx::GxResourceRoot::setPath(gx::fuzz::GxFuzzScratch::folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gx::fuzz::writeTables({"t_battleinfo.xml", "t_battlefieldInfo.xml", "t_enemy.xml"}, data, size);
    BattleStageTable::destroyInstance();
    BattlefieldTable::destroyInstance();
    EnemyTable::destroyInstance();

    const size_t enemies = EnemyTable::getInstance()->records().size();
    for (const auto& [id, enemy] : EnemyTable::getInstance()->records()) {
        GX_FUZZ_CHECK(enemy->getId() == id);
        GX_FUZZ_CHECK(enemy->getSkillAnimIndex(0) == 1 && enemy->getSkillAnimIndex(1) == 1);
        const std::vector<int>& rules = enemy->getActionRules();
        GX_FUZZ_CHECK(enemy->getFirstActionRule() == (rules.empty() ? 0 : rules.front()));
        GX_FUZZ_CHECK(gx::fuzz::isResourceNameOrEmpty(enemy->getEnemyPic()));
    }
    for (const auto& [id, stage] : BattleStageTable::getInstance()->records()) {
        checkStage(id, *stage);
    }
    GX_FUZZ_CHECK(EnemyTable::getInstance()->records().size() == enemies);
    for (const auto& [id, chapter] : BattlefieldTable::getInstance()->records()) {
        GX_FUZZ_CHECK(chapter->getId() == id);
        GX_FUZZ_CHECK(!chapter->getBattleList().empty() && !chapter->getEliteBattleList().empty());
        GX_FUZZ_CHECK(gx::fuzz::isResourceNameOrEmpty(chapter->getEnemyPic()));
        GX_FUZZ_CHECK(gx::fuzz::isResourceNameOrEmpty(chapter->getTitle()));
    }
    return 0;
}
