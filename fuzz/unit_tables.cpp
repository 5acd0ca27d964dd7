// The general and troop tables over any bytes (the input is read as both files, so one row may be a
// general and a troop at once, and troops are led by the generals it defines). Every stored record is
// found under its id, the lists taken apart from a general's composite attributes keep their shapes,
// and no value computed at any level, grade, rarity and equipment bonus leaves the range of int (the
// sanitizers see a conversion that would).
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/TroopTable.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"

namespace {

constexpr int kMaxRecords = 32;
constexpr int kExtremes[] = {INT_MIN, -1, 0, 1, 9, 10, INT_MAX};

void checkGeneral(int id, const CGeneral& general) {
    GX_FUZZ_CHECK(general.getId() == id && general.isGeneral());
    GX_FUZZ_CHECK(general.getType3Ref() == general.getType3());
    GX_FUZZ_CHECK(general.matchesCondition("0") && general.matchesCondition(""));
    GX_FUZZ_CHECK(!general.getTroopList().empty());
    GX_FUZZ_CHECK(!general.getEquipListForGrade(0).empty());
    GX_FUZZ_CHECK(general.getEquipListForGrade(-1).empty() &&
                  general.getEquipListForGrade(CGeneral::kGrades).empty());
    GX_FUZZ_CHECK(!general.getSkillEntries().empty());
    for (const int level : kExtremes) {
        for (const int grade : kExtremes) {
            general.getAtkAt(level, grade);
            general.getDefAt(level, grade);
            general.getHpAt(level, grade);
        }
    }
    // Owned at the far ends of every number the server sends.
    GeneralStateStore* store = GeneralStateStore::getInstance();
    for (const int value : {INT_MIN, INT_MAX, 6}) {
        store->setLevel(id, value);
        store->setGrade(id, value);
        store->setRarity(id, value);
        store->putOnEquip(id, 0, INT_MAX, INT_MAX, INT_MAX);
        general.getPower();
        general.getPrevRarityAtk();
        general.getPrevRarityDef();
        general.getPrevRarityHp();
        if (value == 6) {
            GX_FUZZ_CHECK(general.getNextRarityAtk() == general.getAtk());
            GX_FUZZ_CHECK(general.getNextRarityDef() == general.getDef());
            GX_FUZZ_CHECK(general.getNextRarityHp() == general.getHp());
        }
        store->clearEquipSlots(id);
    }
}

void checkTroop(int id, const CTroop& troop, int generalId) {
    GX_FUZZ_CHECK(troop.getId() == id && !troop.isGeneral());
    GX_FUZZ_CHECK(troop.getType3Ref() == troop.getType3());
    GX_FUZZ_CHECK(troop.matchesCondition("0"));
    troop.getPower();
    troop.getPowerWithGeneral(generalId);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gx::GxResourceRoot::setPath(gx::fuzz::GxFuzzScratch::folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gx::fuzz::GxFuzzScratch::write("t_general.xml", data, size);
    gx::fuzz::GxFuzzScratch::write("t_troops.xml", data, size);
    GeneralTable::destroyInstance();
    TroopTable::destroyInstance();
    GeneralStateStore::destroyInstance();
    const GeneralTable* generals = GeneralTable::getInstance();
    const TroopTable* troops = TroopTable::getInstance();

    int checked = 0;
    int lastGeneral = 0;
    for (const auto& [id, general] : generals->records()) {
        GX_FUZZ_CHECK(generals->find(id) == general.get());
        checkGeneral(id, *general);
        lastGeneral = id;
        if (++checked == kMaxRecords) {
            break;
        }
    }
    checked = 0;
    for (const auto& [id, troop] : troops->records()) {
        GX_FUZZ_CHECK(troops->find(id) == troop.get());
        checkTroop(id, *troop, lastGeneral);
        if (++checked == kMaxRecords) {
            break;
        }
    }
    return 0;
}
