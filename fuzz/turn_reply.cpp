// The server's account of a turn, read into a battle of two enemies at places 0 and 1 over small tables of
// every kind of actor. Whatever it holds, no unit is added to the field, the record answered for an empty
// place stays empty, an accepted turn leaves the player's attacks a place to pause, a player's attack
// stands only on the player's side, and the announced points stay within what the gauge can change by.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/battle/NewBattleData.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"

namespace {

void write(const char* name, const std::string& text) {
    gx::fuzz::GxFuzzScratch::write(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void checkUnits(const NewBattleData* battle) {
    for (const auto& [position, unit] : battle->getUnits()) {
        GX_FUZZ_CHECK(position == 0 || position == 1 || position == NewBattleData::kNoUnit);
        GX_FUZZ_CHECK(unit.position == position);
    }
    const BattleUnitInfo none = battle->getUnit(NewBattleData::kNoUnit);
    GX_FUZZ_CHECK(none.hp == 0 && none.maxHp == 0 && none.kind == 0 && none.unitId == 0 &&
                  none.countdown == 0 && none.actionMark == 0 && none.buffs.empty());
}

void checkPlayerAttacks(NewBattleData* battle, bool accepted) {
    bool any = false;
    bool paused = false;
    while (!battle->isPlayerAttackListEmpty()) {
        const BattleAttackRecord attack = battle->popPlayerAttack();
        any = true;
        paused = paused || !attack.chained;
        GX_FUZZ_CHECK(attack.actorPosition == -1 || attack.actorPosition == -2 ||
                      attack.actorPosition == -3 || attack.actorPosition == NewBattleData::kNoUnit);
    }
    GX_FUZZ_CHECK(!accepted || !any || paused);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gx::GxResourceRoot::setPath(gx::fuzz::GxFuzzScratch::folder());
    write("t_battleinfo.xml",
          "<t><s battleID=\"5\" BattleType=\"2\" EnemyList=\"1000001#1000002,1000001\"/></t>");
    write(
        "t_enemy.xml",
        "<t><e enemy_id=\"1000001\" enemy_maxhp=\"900\" EnemyType=\"2\" AnimID=\"20001\" TypeTroop=\"12\"/>"
        "<e enemy_id=\"1000002\" enemy_maxhp=\"2000\" EnemyType=\"1\" skill_Anim=\"3#4\" action_rule=\"2,3\" "
        "default_buff=\"20001\"/></t>");
    write("buff_config.xml", "<t><b buff_id=\"20001\" turn=\"2\"/></t>");
    write("t_troops.xml", "<t><t troop_id=\"120007\" type2=\"11\" animtype=\"20001\"/></t>");
    write("t_general.xml", "<t><g general_id=\"110001\" type2=\"13\" skillanim=\"2\"/></t>");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    NewBattleData* battle = NewBattleData::getInstance();
    battle->clear();
    GX_FUZZ_CHECK(battle->setStage(5));
    GX_FUZZ_CHECK(battle->parseTurnReply("7#0#1000001#1000002#0#2#3#0#0"));
    battle->advanceWave();
    battle->setStrategyGauge(50);

    for (int turn = 0; turn < 2; ++turn) {
        const bool accepted = battle->parseTurnReply(input);
        checkUnits(battle);
        checkPlayerAttacks(battle, accepted);
        GX_FUZZ_CHECK(battle->getStrategyPointChange() >= -50 && battle->getStrategyPointChange() <= 50);
        if (battle->getNextPhase() == NewBattleData::kPhaseWaveOver &&
            battle->getNextWave() != NewBattleData::kBattleWon) {
            battle->advanceWave();
        }
    }
    return 0;
}
