/*
 * Holds the state of the running battle: the stage, the units by position, the lists of the
 * current turn and the coming wave. setStage opens a battle, the pop methods hand out the turn's
 * records one by one in order, getNextPhase tells what follows, and advanceWave brings in the next
 * enemies. clear ends the battle and must come before another setStage. The instance is made on
 * first use and shared.
 */
#include "Classes/battle/NewBattleData.h"

#include <algorithm>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/BuffConfigTable.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/EnemyTable.h"
#include "engine/base/GxLog.h"
#include "engine/services/GxNotificationCenter.h"

namespace {

NewBattleData* s_instance = nullptr;
// Not owned, and kept apart from the instance, so it outlives destroyInstance.
BattleDataListener* s_listener = nullptr;

// The stage table's battle type of the week battles, which count scores.
constexpr int kScoreBattleType = 2;

// Takes the oldest record out of the list. An empty list gives back the caller's empty record, so
// reading past the end is harmless and the caller tells the end by that record.
template <class Record>
Record popFront(std::deque<Record>& records, Record empty) {
    if (records.empty()) {
        return empty;
    }
    Record first = std::move(records.front());
    records.pop_front();
    return first;
}

BattleUnitAttackInfluence noInfluence() {
    return {0, "", NewBattleData::kNoUnit};
}

}  // namespace

NewBattleData* NewBattleData::getInstance() {
    if (!s_instance) {
        s_instance = new NewBattleData();
        s_instance->reset();
    }
    return s_instance;
}

void NewBattleData::setListener(BattleDataListener* listener) {
    s_listener = listener;
}

BattleDataListener* NewBattleData::getListener() {
    return s_listener;
}

void NewBattleData::destroyInstance() {
    if (s_instance) {
        s_instance->release();
        s_instance = nullptr;
    }
}

NewBattleData::NewBattleData() = default;

NewBattleData::~NewBattleData() {
    // Observers are removed so that no notification reaches the object once it is gone.
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
}

void NewBattleData::reset(int) {
    // A second reset in a row does nothing, so units placed after the first one stay. setStage and
    // clear lower the flag and let the next reset work.
    if (m_resetDone) {
        return;
    }
    m_battleLoaded = false;
    m_enemyFled = false;
    m_scoreBattle = false;
    m_stage = nullptr;
    clearAttackLists();
    m_units.clear();
    m_nextWaveEnemies.clear();
    BattleUnitInfo none;
    none.position = kNoUnit;
    // A placeholder is stored under kNoUnit itself; findUnit refuses that position so that no
    // caller can change it.
    m_units[kNoUnit] = none;
    m_resetDone = true;
    m_assistPlayerIds.clear();
}

void NewBattleData::clear() {
    m_resetDone = false;
    reset();
}

bool NewBattleData::setStage(int stageId) {
    // A loaded battle is never replaced. This refusal and an unknown stage id both leave the data
    // as it was.
    if (m_battleLoaded) {
        return false;
    }
    const BattleStageRecord* stage = BattleStageTable::getInstance()->find(stageId);
    if (!stage) {
        return false;
    }
    m_stage = stage;
    m_stageId = stageId;
    m_battleLoaded = true;
    m_resetDone = false;
    m_scoreBattle = stage->getBattleType() == kScoreBattleType;
    // The scores a unit is worth are the server's per battle: none of an earlier one may fly.
    m_extraValues.clear();
    return true;
}

bool NewBattleData::isLastWave() const {
    // Waves count from 0: with three waves the last has index 2. Without a stage the answer is
    // false.
    return m_stage && m_stage->getWaveCount() == m_waveIndex + 1;
}

// Gives a copy, so changes to it do not reach the battle; use findUnit for that. An unknown
// position gives a unit whose position is kNoUnit.
BattleUnitInfo NewBattleData::getUnit(int position) const {
    const auto unit = m_units.find(position);
    if (unit != m_units.end()) {
        return unit->second;
    }
    BattleUnitInfo none;
    none.position = kNoUnit;
    return none;
}

BattleUnitInfo* NewBattleData::findUnit(int position) {
    if (position == kNoUnit) {
        return nullptr;
    }
    const auto unit = m_units.find(position);
    // Points into the unit map, so the caller must not keep it across a reset, which clears the
    // map.
    return unit == m_units.end() ? nullptr : &unit->second;
}

BattleAttackRecord NewBattleData::popPlayerAttack() {
    return popFront(m_turn.playerAttacks, BattleAttackRecord());
}

BattleAttackRecord NewBattleData::popEnemyAttack() {
    return popFront(m_turn.enemyAttacks, BattleAttackRecord());
}

BattleUnitAttackInfluence NewBattleData::popOpeningInfluence() {
    return popFront(m_turn.openingInfluences, noInfluence());
}

BattleUnitAttackInfluence NewBattleData::popPlayerPhaseInfluence() {
    return popFront(m_turn.playerPhaseInfluences, noInfluence());
}

BattleUnitAttackInfluence NewBattleData::popEnemyPhaseInfluence() {
    return popFront(m_turn.enemyPhaseInfluences, noInfluence());
}

std::vector<std::string> NewBattleData::takeEffectCards(int count) {
    std::vector<std::string>& granted = m_turn.effectCards;
    // All or nothing: with three cards granted, asking for two takes the first two and leaves the
    // third, while asking for four returns none and removes none.
    if (count < 0 || static_cast<size_t>(count) > granted.size()) {
        return {};
    }
    std::vector<std::string> taken(granted.begin(), granted.begin() + count);
    granted.erase(granted.begin(), granted.begin() + count);
    return taken;
}

void NewBattleData::clearAttackLists() {
    // A fresh turn object empties the attack and influence lists together and drops effect cards
    // not yet taken.
    m_turn = BattleTurn();
}

int NewBattleData::getNextPhase() const {
    if (!m_battleLoaded) {
        return kPhaseNone;
    }
    // The order of the tests decides: a defeated army ends the battle even if the enemy fled or a
    // new wave waits. A fled enemy counts in score battles alone, and a next wave of 0 means that
    // none is pending.
    if (getUnit(kArmyPosition).hp <= 0) {
        return kPhaseDefeat;
    }
    if (m_scoreBattle && m_enemyFled) {
        return kPhaseEnemyFled;
    }
    return m_nextWave != 0 ? kPhaseWaveOver : kPhasePlayerTurn;
}

void NewBattleData::advanceWave() {
    // The index has to change before the units are made, because makeEnemyUnit asks isLastWave:
    // moving to index 2 of three waves makes the enemy at position 1 the boss. Call this when a
    // wave is pending, as m_nextWave 0 would lead back to the first.
    m_waveIndex = m_nextWave;
    m_bonusPool = m_nextWaveBonusPool;
    m_nextWave = 0;
    m_enemyFled = false;
    for (int position = 0; position <= 2; ++position) {
        const auto slot = m_nextWaveEnemies.find(position);
        // A slot that is missing or has enemy id 0 leaves the unit at that position unchanged.
        if (slot != m_nextWaveEnemies.end() && slot->second.enemyId != 0) {
            m_units[position] = makeEnemyUnit(position, slot->second.enemyId, slot->second.countdown);
        }
    }
}

BattleUnitInfo NewBattleData::makeEnemyUnit(int position, int enemyId, int countdown) const {
    BattleUnitInfo unit;
    unit.position = position;
    unit.kind = isLastWave() && position == 1 ? BattleUnitInfo::kBoss : BattleUnitInfo::kEnemy;
    unit.unitId = enemyId;
    unit.countdown = countdown;
    const EnemyRecord* enemy = EnemyTable::getInstance()->find(enemyId);
    if (!enemy) {
        gx::GxLog("battle: enemy %d is not in the enemy table", enemyId);
        // An unknown enemy still takes its place, with its id, kind and countdown but without
        // health or buffs from the table.
        return unit;
    }
    unit.hp = enemy->getMaxHp();
    unit.maxHp = enemy->getMaxHp();
    unit.actionMark = enemy->getFirstActionRule();
    const int buffId = stringToInt(enemy->getDefaultBuff());
    if (buffId != 0) {
        const BuffConfigRecord* buff = BuffConfigTable::getInstance()->find(buffId);
        if (!buff) {
            gx::GxLog("battle: enemy %d starts with buff %d, which the buff table lacks", enemyId, buffId);
        }
        // A buff missing from its table is still added, with 0 turns.
        unit.buffs.push_back({buffId, buff ? buff->getTurn() : 0});
    }
    return unit;
}

void NewBattleData::placeArmy(int hp, int maxHp, std::vector<BattleUnitBuff> buffs) {
    BattleUnitInfo army;
    army.position = kArmyPosition;
    army.kind = BattleUnitInfo::kArmy;
    army.hp = hp;
    army.maxHp = maxHp;
    // The whole army stands as one unit at one position, under the id of the lead general; placing
    // it again replaces the former unit entirely.
    army.unitId = CFormationConfig::getInstance()->getLeadGeneral();
    army.buffs = std::move(buffs);
    m_units[kArmyPosition] = std::move(army);
}

void NewBattleData::setStrategyGauge(int points) {
    // Points outside the range are pulled to its nearer end: -5 becomes 0.
    m_strategyPoints = std::clamp(points, 0, kMaxStrategyPoints);
}
