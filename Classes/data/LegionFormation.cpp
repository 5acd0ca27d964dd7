/*
 * Keeps one legion in three shapes at once: the positions, a flat list of general slots and a flat
 * list of troop slots. appendPosition grows the three together and writeSlot changes an id in the
 * position and in its flat list, so the shapes agree as long as changes go through these two.
 * parse rebuilds them from the legion string and toString writes them back. autoFill places
 * generals before troops, because the troops come from the general found in each position. Power
 * is summed afresh from the general slots at each call.
 */
#include "Classes/data/LegionFormation.h"

#include <algorithm>
#include <cmath>

#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/GeneralRecordSource.h"
#include "Classes/data/GeneralTable.h"

namespace {

// Indexed by slot number, general slot first. It needs an entry for each of the kSlots slots: a
// shorter list would leave null pointers, which the constructor below would assign to strings.
constexpr const char* kSlotCodes[LegionPosition::kSlots] = {"0", "21", "22", "23"};

// The flat troop list's index of a position's troop slot (slot 1 to 3).
int troopIndex(int position, int slot) {
    // Position 2, slot 3 gives 2 * 3 + 3 - 1 = 8. Slot 0 must not be passed: it would give the
    // last troop slot of the position before.
    return position * LegionPosition::kTroopSlots + slot - 1;
}

}  // namespace

LegionPosition::LegionPosition() {
    for (int slot = 0; slot < kSlots; ++slot) {
        slots[slot].code = kSlotCodes[slot];
    }
}

// Id 0 stands for an empty position and is skipped without a lookup. An id listed twice is counted
// twice.
LegionPower LegionPower::ofGenerals(const std::vector<int>& generalIds) {
    LegionPower sums;
    const GeneralTable* generals = GeneralTable::getInstance();
    const GeneralRecordSource* troops = GeneralRecordSource::installed();
    for (const int generalId : generalIds) {
        const CGeneral* general = generalId != 0 ? generals->find(generalId) : nullptr;
        if (!general) {
            continue;
        }
        sums.add(general->getAtk(), general->getDef(), general->getHp());
        // The record source may not be installed; the sums then hold the generals' own values
        // alone.
        if (troops) {
            troops->forEachTroop(generalId, [&sums](const GeneralRecordSource::Troop& troop) {
                sums.add(troop.attack, troop.defence, troop.hitPoints);
            });
        }
    }
    return sums;
}

// Each sum is held to its range at every addition, so a long list stops at the limit and does not
// turn negative.
void LegionPower::add(int atk, int def, int hp) {
    atkSum = saturatingSum(atkSum, atk);
    defSum = saturatingSum(defSum, def);
    hpSum = saturatingSum(hpSum, hp);
}

int LegionPower::getPower() const {
    // Adding as double keeps two sums near the int limit from overflowing before saturatingInt
    // cuts the result. With attack 100, defence 50 and hit points 30 the last term is floor(7.5) =
    // 7 and the power 157.
    return saturatingInt(static_cast<double>(atkSum) + defSum + std::floor(hpSum * 0.25));
}

// All three lists are cleared first, as appendPosition only adds. "5,11,12$7" gives position 0 the
// ids 5, 11, 12, 0 and position 1 the ids 7, 0, 0, 0; padPositions then adds three empty
// positions.
void LegionFormation::parse(const std::string& legion) {
    m_generalSlots.clear();
    m_troopSlots.clear();
    m_positions.clear();
    forEachField(legion, "$", [this](std::string_view text) {
        LegionPosition position;
        int slot = 0;
        forEachField(text, ",", [&](std::string_view value) {
            // Values past the fourth have no slot; missing ones stay 0.
            if (slot < LegionPosition::kSlots) {
                // The slot keeps the code that the LegionPosition constructor gave it; the string
                // carries ids alone.
                position.slots[slot++].id = stringToInt(value);
            }
        });
        appendPosition(position);
    });
    padPositions();
}

// The reported count becomes five even when parse kept more positions, since the loop adds
// positions but removes none.
void LegionFormation::padPositions() {
    m_positionCount = kPositions;
    while (m_positions.size() < static_cast<size_t>(kPositions)) {
        appendPosition(LegionPosition());
    }
}

void LegionFormation::setGeneral(int position, int generalId) {
    if (position < 0 || static_cast<size_t>(position) >= m_positions.size()) {
        return;
    }
    // The range was checked above because writeSlot indexes without a check. The flag is set even
    // when the id is the one already there.
    writeSlot(position, 0, generalId);
    m_changed = true;
}

void LegionFormation::setTroop(int flatIndex, int troopId) {
    if (flatIndex < 0 || static_cast<size_t>(flatIndex) >= m_troopSlots.size()) {
        return;
    }
    // Undoes troopIndex: flat index 7 is position 7 / 3 = 2 and slot 7 % 3 + 1 = 2. The 1 added
    // steps over the general slot.
    writeSlot(flatIndex / LegionPosition::kTroopSlots, flatIndex % LegionPosition::kTroopSlots + 1, troopId);
    m_changed = true;
}

// The positions and their codes stay and just the ids go to 0, so the setters and fillGenerals
// still have slots to write to.
void LegionFormation::clear() {
    for (size_t position = 0; position < m_positions.size(); ++position) {
        for (int slot = 0; slot < LegionPosition::kSlots; ++slot) {
            writeSlot(static_cast<int>(position), slot, 0);
        }
    }
}

// Asked with 0, it tells whether no position is empty.
bool LegionFormation::hasNoGeneral(int generalId) const {
    return std::none_of(m_generalSlots.begin(), m_generalSlots.end(),
                        [generalId](const LegionSlot& slot) { return slot.id == generalId; });
}

// Asked with 0, it counts the empty troop slots.
int LegionFormation::countTroop(int troopId) const {
    return static_cast<int>(std::count_if(m_troopSlots.begin(), m_troopSlots.end(),
                                          [troopId](const LegionSlot& slot) { return slot.id == troopId; }));
}

int LegionFormation::getLeadGeneral() const {
    for (const LegionSlot& slot : m_generalSlots) {
        if (slot.id != 0) {
            return slot.id;
        }
    }
    return 0;
}

void LegionFormation::copyPositions(std::vector<LegionPosition>& out) const {
    out = m_positions;
}

std::string LegionFormation::toString() const {
    std::string text;
    for (const LegionPosition& position : m_positions) {
        // Each position writes at least one digit, so an empty text marks the first position,
        // which takes no separator before it.
        if (!text.empty()) {
            text += "$";
        }
        for (int slot = 0; slot < LegionPosition::kSlots; ++slot) {
            text += (slot == 0 ? "" : ",") + intToString(position.slots[slot].id);
        }
    }
    return text;
}

// The two results are taken in separate statements: joined directly by ||, a successful
// fillGenerals would keep fillTroops from running.
bool LegionFormation::autoFill() {
    const bool generalsFilled = fillGenerals();
    const bool troopsFilled = fillTroops();
    return generalsFilled || troopsFilled;
}

bool LegionFormation::fillGenerals() {
    const bool anyEmpty = std::any_of(m_generalSlots.begin(), m_generalSlots.end(),
                                      [](const LegionSlot& slot) { return slot.id == 0; });
    if (!anyEmpty) {
        return false;
    }
    std::vector<int> candidates;
    if (BagManager::getInstance()->collectGenerals(candidates, 1) == 0) {
        return false;
    }
    const GeneralTable* generals = GeneralTable::getInstance();
    std::vector<const CGeneral*> ranked;
    for (const int id : candidates) {
        ranked.push_back(generals->find(id));
    }
    // The stable sort keeps generals of equal rating in the order the bag listed them, so the same
    // bag gives the same choice.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const CGeneral* a, const CGeneral* b) { return a->getPower() > b->getPower(); });

    for (size_t position = 0; position < m_generalSlots.size(); ++position) {
        if (m_generalSlots[position].id != 0) {
            continue;
        }
        const std::string& code = m_generalSlots[position].code;
        // The list runs from the highest rating down, so the first match is the strongest. A
        // general once placed is set to null in the list and passed over here, which keeps him out
        // of a second position. With ratings 90, 80 and 70, two empty positions that accept all
        // three get 90 and 80.
        const auto pick = std::find_if(ranked.begin(), ranked.end(), [&code](const CGeneral* general) {
            return general && general->matchesCondition(code);
        });
        if (pick != ranked.end()) {
            writeSlot(static_cast<int>(position), 0, (*pick)->getId());
            *pick = nullptr;
            m_changed = true;
        }
    }
    return true;
}

// Overwrites the troops that were there, including those set by hand. When it stops early, the
// positions before the stop keep their new troops and the later ones their old.
bool LegionFormation::fillTroops() {
    const GeneralTable* generals = GeneralTable::getInstance();
    for (size_t position = 0; position < m_positions.size(); ++position) {
        const CGeneral* general = generals->find(m_positions[position].getGeneralId());
        if (!general) {
            return false;
        }
        const std::vector<int> troops = general->getTroopList();
        for (int slot = 1; slot < LegionPosition::kSlots; ++slot) {
            const size_t entry = static_cast<size_t>(slot - 1);
            // A list of two troops fills slots 1 and 2 and writes 0 to slot 3, so no troop of an
            // earlier general remains.
            writeSlot(static_cast<int>(position), slot, entry < troops.size() ? troops[entry] : 0);
        }
    }
    return true;
}

int LegionFormation::getPower() const {
    return sumPower().getPower();
}

int LegionFormation::getAtkSum() const {
    return sumPower().atkSum;
}

int LegionFormation::getDefSum() const {
    return sumPower().defSum;
}

int LegionFormation::getHpSum() const {
    return sumPower().hpSum;
}

// One general slot and three troop slots go in per position. This fixed ratio is what lets a
// position index the general list directly and lets troopIndex find a troop.
void LegionFormation::appendPosition(const LegionPosition& position) {
    m_positions.push_back(position);
    m_generalSlots.push_back(position.slots[0]);
    for (int slot = 1; slot < LegionPosition::kSlots; ++slot) {
        m_troopSlots.push_back(position.slots[slot]);
    }
}

// The caller must pass a position and a slot that exist; neither is checked here.
void LegionFormation::writeSlot(int position, int slot, int id) {
    m_positions[position].slots[slot].id = id;
    if (slot == 0) {
        m_generalSlots[position].id = id;
    } else {
        m_troopSlots[troopIndex(position, slot)].id = id;
    }
}

// Empty positions go along as 0, which ofGenerals skips. The troop slots play no part: troop
// values come from the record source by general id.
LegionPower LegionFormation::sumPower() const {
    std::vector<int> generalIds;
    for (const LegionSlot& slot : m_generalSlots) {
        generalIds.push_back(slot.id);
    }
    return LegionPower::ofGenerals(generalIds);
}
