#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "engine/base/GxObject.h"

// The player's strategy setup: the current counsellor, the kinds of its four strategy slots and how many
// strategies it carries (both from its counsellor card in the item table), the strategy in each slot, and
// the saved setup of every counsellor configured so far.
//
// A setup entry is ","-separated integers: the counsellor's item id, then the strategy item id of each slot
// in slot order, 0 for an empty slot ("7,11,0,12"). A counsellor card (item type 19) holds in its item
// value a first number (getMaxStrategyCount; the counsellor page reads it as his own strategy's item id),
// then the kind of each slot. There are four slots: numbers that an entry
// or a card names beyond them are ignored.
//
// The account record fills it from the login data (initStrategies with field 23, then initCounselor with
// field 24) and applies the server's answers to a change of counsellor or strategies. Main thread only.
class CStrategyConfig : public gx::GxObject, public ConfigSingleton<CStrategyConfig> {
public:
    static constexpr int kSlotCount = 4;
    using Slots = std::array<int, kSlotCount>;

    // Login field 23: setup entries separated by "#"; "" stores nothing.
    void initStrategies(const std::string& entries);
    // Stores the entry under its first number, replacing that counsellor's earlier entry.
    void addEntry(const std::string& entry);
    // Login field 24: the current counsellor's id; "" changes nothing. Its saved setup fills the slots; a
    // counsellor without one gets an empty setup of as many slots as its card names.
    void initCounselor(const std::string& counselorId);
    // The server accepted a new counsellor: its saved setup fills the slots, or it gets an empty one.
    void changeCounselor(int counselorId);
    // The server accepted the setup entry. An entry of another counsellor than the current one changes
    // nothing.
    void changeStrategy(const std::string& entry);

    int getMaxStrategyCount() const { return m_maxStrategyCount; }
    int getCounselorId() const { return m_counselorId; }
    // The strategy item id in each slot, 0 for an empty one.
    Slots getStrategySlots() const { return m_slots; }
    // The kind of each slot, -1 where the counsellor has no such slot.
    Slots getSlotKinds() const { return m_slotKinds; }
    // Appends the id in every slot that is not empty, in slot order.
    void getEquippedStrategies(std::vector<int>& strategies) const;
    // The saved setup entry of the counsellor, or "".
    std::string getSavedSetup(int counselorId) const;

private:
    // Empties the slots, then fills them from the entry's numbers after the first.
    void fillSlots(const std::vector<int>& entry);
    // The count and the slot kinds from the current counsellor's card, answering how many slots it names
    // (at most four). A counsellor without a card has count 0 and no slot.
    int readCounselorCard();

    Slots m_slots{0, 0, 0, 0};
    Slots m_slotKinds{-1, -1, -1, -1};
    int m_maxStrategyCount = 0;
    int m_counselorId = 0;
    std::map<int, std::string> m_savedSetups;
};
