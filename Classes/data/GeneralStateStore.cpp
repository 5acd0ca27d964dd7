/*
 * Keeps one record per owned general in a map by general id. At login the item list makes fresh
 * records and the details then fill them in, so initFromItems must run before initDetails: it
 * resets a record that already exists. The operations reach the map through three helpers: find
 * never adds a record, recordOf adds one when absent, and ownAfresh overwrites whatever was there.
 * Each write of a grade also stores its display name, which later reads return as it stands.
 */
#include "Classes/data/GeneralStateStore.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CItem.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "engine/base/GxLog.h"

namespace {

// Indexed by grade; entry 0 doubles as the name for any grade outside 1 to 9.
constexpr const char* kGradeNames[] = {"无",   "九品", "八品", "七品", "六品",
                                       "五品", "四品", "三品", "二品", "一品"};

bool isGeneralCard(int itemId) {
    const CItem* item = ItemTable::getInstance()->find(itemId);
    return item && item->getType() == kItemTypeGeneralCard;
}

const CGeneral* generalRecord(int generalId) {
    return GeneralTable::getInstance()->find(generalId);
}

}  // namespace

std::string getGradeName(int grade) {
    return grade >= 1 && grade <= 9 ? kGradeNames[grade] : kGradeNames[0];
}

int trainCostAtLevel(int level, int maxPlayerLevel) {
    if (level == maxPlayerLevel) {
        return 0;
    }
    // Reckoned in double so that a large level cannot overflow int before the result is narrowed.
    // Level 9 gives 10 x (45 x 1) + 40 = 490; level 10 gives 11 x (50 x 2) + 40 = 1140, as the
    // floor factor steps up every ten levels.
    const double l = level;
    return saturatingInt((l + 1) * (l * 5 * std::floor(l / 10 + 1)) + 40);
}

void GeneralStateStore::initFromItems(const std::string& items) {
    for (const std::string& entry : splitString(items, "#")) {
        // The entry's leading number, read up to its first ",", is the item id.
        const int id = stringToInt(entry);
        if (isGeneralCard(id)) {
            ownAfresh(id, 0, 0);
        }
    }
}

void GeneralStateStore::initDetails(const std::string& details) {
    if (details.empty()) {
        return;
    }
    for (const std::string& entry : splitString(details, "#")) {
        const std::vector<int> numbers = splitToInts(entry, ",");
        // The count is tested first, so numbers[0] and the fixed indexes below are there to read.
        // In "1001,20,3,1,0,0,0,0,50,30,200,2" the general is level 20 and grade 3, has only slot
        // 0 filled, bonuses of 50, 30 and 200, and rarity 2.
        if (numbers.size() < 12 || !isGeneralCard(numbers[0])) {
            continue;
        }
        State& state = recordOf(numbers[0]);
        state.level = numbers[1];
        state.grade = numbers[2];
        // The "::" picks the free function. Inside the class the plain name means the member,
        // which would take the grade for a general id.
        state.gradeName = ::getGradeName(state.grade);
        std::copy(numbers.begin() + 3, numbers.begin() + 3 + kEquipSlots, state.slots.begin());
        state.equipAtk = numbers[8];
        state.equipDef = numbers[9];
        state.equipHp = numbers[10];
        state.rarity = boundedRarity(numbers[0], numbers[11]);
    }
}

bool GeneralStateStore::addGeneral(int generalId) {
    // Without this test a second grant of the same card would reset the general's progress.
    if (find(generalId)) {
        return false;
    }
    const CGeneral* general = generalRecord(generalId);
    // The table's start level goes in as the office grade; ownAfresh sets the training level to 1
    // itself.
    ownAfresh(generalId, general ? general->getStartLevel() : 0, general ? general->getRarity() : 0);
    return true;
}

int GeneralStateStore::getLevel(int generalId) const {
    const State* state = find(generalId);
    return state ? state->level : 1;
}

void GeneralStateStore::setLevel(int generalId, int level) {
    recordOf(generalId).level = level;
}

int GeneralStateStore::getLevelCap(int) const {
    const DB_User* user = DB_User::getInstance();
    return std::min(user->getLevel(), user->getMaxLevel());
}

int GeneralStateStore::getTrainCost(int generalId) const {
    const State* state = find(generalId);
    // Does not go through getLevel, whose default of 1 would price a general that is not owned at
    // 50 instead of 40.
    return trainCostAtLevel(state ? state->level : 0, DB_User::getInstance()->getMaxLevel());
}

int GeneralStateStore::getGrade(int generalId) const {
    if (const State* state = find(generalId)) {
        return state->grade;
    }
    const CGeneral* general = generalRecord(generalId);
    return general ? general->getStartLevel() : 0;
}

void GeneralStateStore::setGrade(int generalId, int grade) {
    State& state = recordOf(generalId);
    state.grade = grade;
    state.gradeName = ::getGradeName(grade);
}

std::string GeneralStateStore::getGradeName(int generalId) const {
    if (const State* state = find(generalId)) {
        return state->gradeName;
    }
    const CGeneral* general = generalRecord(generalId);
    return general ? ::getGradeName(general->getStartLevel()) : std::string();
}

int GeneralStateStore::getRarity(int generalId) const {
    const State* state = find(generalId);
    return state ? state->rarity : 0;
}

void GeneralStateStore::setRarity(int generalId, int rarity) {
    if (State* state = find(generalId)) {
        state->rarity = boundedRarity(generalId, rarity);
    }
}

int GeneralStateStore::boundedRarity(int generalId, int rarity) {
    // A rarity of 7 is kept as 6 and -1 as 0; only a changed value is logged.
    const int kept = std::clamp(rarity, 0, kTopRarity);
    if (kept != rarity) {
        gx::GxLog("GeneralStateStore: general %d's rarity %d is outside 0 to %d; %d is kept", generalId,
                  rarity, kTopRarity, kept);
    }
    return kept;
}

bool GeneralStateStore::putOnEquip(int generalId, int slot, int atk, int def, int hp) {
    State* state = find(generalId);
    // Every test comes before the first write, so a refusal leaves the record whole, and the range
    // test precedes the indexing of slots. Refusing a filled slot keeps a repeated call from
    // adding the bonuses twice.
    if (!state || slot < 0 || slot >= kEquipSlots || atk < 0 || def < 0 || hp < 0 ||
        state->slots[slot] != 0) {
        return false;
    }
    state->slots[slot] = 1;
    state->equipAtk = saturatingSum(state->equipAtk, atk);
    state->equipDef = saturatingSum(state->equipDef, def);
    state->equipHp = saturatingSum(state->equipHp, hp);
    return true;
}

void GeneralStateStore::clearEquipSlots(int generalId) {
    if (State* state = find(generalId)) {
        // The bonuses are running totals over all grades, so equipment put into the emptied slots
        // adds to them.
        state->slots.fill(0);
    }
}

int GeneralStateStore::getEquipAtk(int generalId) const {
    const State* state = find(generalId);
    return state ? state->equipAtk : 0;
}

int GeneralStateStore::getEquipDef(int generalId) const {
    const State* state = find(generalId);
    return state ? state->equipDef : 0;
}

int GeneralStateStore::getEquipHp(int generalId) const {
    const State* state = find(generalId);
    return state ? state->equipHp : 0;
}

std::vector<int> GeneralStateStore::getEquipSlotFlags(int generalId) const {
    const State* state = find(generalId);
    return state ? std::vector<int>(state->slots.begin(), state->slots.end()) : std::vector<int>();
}

const GeneralStateStore::State* GeneralStateStore::find(int generalId) const {
    const auto entry = m_states.find(generalId);
    return entry == m_states.end() ? nullptr : &entry->second;
}

GeneralStateStore::State* GeneralStateStore::find(int generalId) {
    // as_const selects the const overload; without it this function would call itself without end.
    // Casting const away is allowed because the map is not const in this non-const member.
    return const_cast<State*>(std::as_const(*this).find(generalId));
}

GeneralStateStore::State& GeneralStateStore::recordOf(int generalId) {
    // Indexing adds a missing entry, so this is for writers only. Unlike one from ownAfresh, a
    // record added here starts at level 0 with an empty grade name, until the caller sets them.
    State& state = m_states[generalId];
    state.generalId = generalId;
    return state;
}

GeneralStateStore::State& GeneralStateStore::ownAfresh(int generalId, int grade, int rarity) {
    State& state = m_states[generalId];
    // Clears the slots and bonuses of an earlier record, which the lines below do not touch.
    state = State();
    state.generalId = generalId;
    state.level = 1;
    state.grade = grade;
    state.gradeName = ::getGradeName(grade);
    state.rarity = rarity;
    return state;
}
