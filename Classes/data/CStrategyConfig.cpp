/*
 * Keeps the strategy setup of each counsellor as text and unpacks the current counsellor's into
 * slots. Saved setups should be loaded with initStrategies before initCounselor, because loading
 * them does not refill the slots.
 */
#include "Classes/data/CStrategyConfig.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "Classes/base/TextUtils.h"
#include "Classes/data/CItem.h"
#include "Classes/data/ItemTable.h"
#include "engine/base/GxLog.h"

void CStrategyConfig::initStrategies(const std::string& entries) {
    if (entries.empty()) {
        return;
    }
    forEachField(entries, "#", [this](std::string_view entry) {
        // A stray "#" names no counsellor.
        if (!entry.empty()) {
            addEntry(std::string(entry));
        }
    });
}

void CStrategyConfig::addEntry(const std::string& entry) {
    // The whole entry is kept under its leading number, so a later entry for the same counsellor
    // replaces the earlier one.
    m_savedSetups[stringToInt(entry)] = entry;
}

void CStrategyConfig::initCounselor(const std::string& counselorId) {
    if (!counselorId.empty()) {
        changeCounselor(stringToInt(counselorId));
    }
}

void CStrategyConfig::changeCounselor(int counselorId) {
    // Set first, because readCounselorCard looks the card up by this field.
    m_counselorId = counselorId;
    const int slotCount = readCounselorCard();
    const auto saved = m_savedSetups.find(counselorId);
    if (saved != m_savedSetups.end()) {
        fillSlots(splitToInts(saved->second, ","));
        return;
    }
    fillSlots({});
    // A counsellor without a setup gets an empty one: id 7 with two slots is saved as "7,0,0".
    std::string entry = intToString(counselorId);
    for (int slot = 0; slot < slotCount; ++slot) {
        entry += ",0";
    }
    m_savedSetups[counselorId] = entry;
}

void CStrategyConfig::changeStrategy(const std::string& entry) {
    const std::vector<int> numbers = splitToInts(entry, ",");
    // An entry for another counsellor changes neither the slots nor the saved setups.
    if (numbers[0] != m_counselorId) {
        return;
    }
    fillSlots(numbers);
    m_savedSetups[m_counselorId] = entry;
}

void CStrategyConfig::getEquippedStrategies(std::vector<int>& strategies) const {
    // Appends in slot order without clearing the caller's vector; 0 marks an empty slot.
    std::copy_if(m_slots.begin(), m_slots.end(), std::back_inserter(strategies),
                 [](int strategy) { return strategy != 0; });
}

std::string CStrategyConfig::getSavedSetup(int counselorId) const {
    const auto saved = m_savedSetups.find(counselorId);
    return saved == m_savedSetups.end() ? std::string() : saved->second;
}

void CStrategyConfig::fillSlots(const std::vector<int>& entry) {
    m_slots.fill(0);
    // Element 0 is the counsellor id, so "7,0,5" puts 0 in slot 0 and 5 in slot 1. Slots the entry
    // does not reach stay 0, and surplus numbers are ignored.
    for (size_t slot = 0; slot < kSlotCount && slot + 1 < entry.size(); ++slot) {
        m_slots[slot] = entry[slot + 1];
    }
}

int CStrategyConfig::readCounselorCard() {
    m_maxStrategyCount = 0;
    // -1 marks a slot the card does not provide.
    m_slotKinds.fill(-1);
    const CItem* card = ItemTable::getInstance()->find(m_counselorId);
    if (!card || card->getType() != kItemTypeCounsellorCard) {
        if (m_counselorId != 0) {
            gx::GxLog("strategy setup: item %d is no counsellor card; its slots stay closed", m_counselorId);
        }
        return 0;
    }
    const std::vector<int> values = splitToInts(card->getItemValue(), ",");
    m_maxStrategyCount = values[0];
    int slotCount = 0;
    for (; slotCount < kSlotCount && static_cast<size_t>(slotCount) + 1 < values.size(); ++slotCount) {
        m_slotKinds[slotCount] = values[slotCount + 1];
    }
    // Counts the slot kinds actually read, which can differ from the count the card states in
    // m_maxStrategyCount.
    return slotCount;
}
