#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/data/ItemCount.h"
#include "Classes/data/_ItemInfo.h"

// What the player owns: one entry per item id (equipment, cards, fragments, strategy items and the
// currency items), kept in id order. The login's item list fills it; afterwards the server's replies add
// to it through the grants and take from it through removeItem. Entries are never erased: a count may fall
// to 0 or below and the entry stays. Counts are held to the range of int, whatever the server sends.
//
// Granting is where a received item reaches everything that cares about it: the currency ids change the
// account, a new troop or general card joins the owned troops or generals, and a new item raises the badge
// of its kind. An id the item table lacks is credited to the bag and nothing more.
//
// Main thread only.
class BagManager : public ConfigSingleton<BagManager> {
public:
    // Attack, defence, hit points.
    using EquipBonus = std::array<int, 3>;

    // The currency items: a grant of one also changes the account.
    static constexpr int kMoneyId = 10;
    static constexpr int kExpId = 20;
    static constexpr int kPowerId = 30;
    static constexpr int kCappedCounterId = 40;
    static constexpr int kGemId = 80;

    // From the login's item list ("id,count,value#id,count,value#…"; a missing or non-numeric field reads
    // 0): each entry replaces the bag's entry of its id with a fresh one holding the count and the value.
    // Ids the list does not name keep their entries; "" changes nothing.
    void init(const std::string& items);
    // Credits one reward from the given source (the analytics reason of a gem grant). An id the bag lacks
    // gets a copy of the reward marked firstTime; one it has adds the count, takes the value and loses its
    // firstTime mark. True when the entry is new.
    bool grantReward(int itemId, const _ItemInfo& reward, const std::string& source);
    // Credits every reward of "header|kind#id#count#value|kind#id#count#value…" (the caller reads the
    // header; the kind is not read; a missing or non-numeric number reads 0).
    void grantRewardList(const std::string& rewards, const std::string& source);
    // Takes the count from the item's entry (the result may fall to 0 or below): 1, or 0 and no change when
    // the bag has no entry for it.
    int removeItem(int itemId, int count);

    // The item's entry, or null.
    const _ItemInfo* findItem(int itemId) const;
    // 0 without an entry.
    int getItemCount(int itemId) const;
    // Whether the item has an entry, whatever its count.
    bool hasItem(int itemId) const;

    // Appends, in id order, every item of that type with a count above 0 (items the item table lacks are
    // left out); answers the list's length.
    int collectItemsOfType(int type, std::vector<int>& ids) const;
    // Appends, in id order, every entry that is a general of the general table, whatever its count; mode 1
    // leaves out the generals of the current legion. Answers the list's length.
    int collectGenerals(std::vector<int>& ids, int mode) const;
    // For every entry that is a general of the general table, in id order: one that matches the condition
    // (CPeople::matchesCondition) goes to passing (mode 1: only when the current legion does not hold it,
    // otherwise to neither list), any other to failing. Answers the passing list's length.
    int splitGeneralsByCondition(std::vector<int>& passing, std::vector<int>& failing,
                                 const std::string& condition, int mode) const;
    // How often an exchange of these materials can be made: the least of owned / needed (truncated) over
    // the materials that need a count above 0, and never below 0; 0 when no material needs a count.
    int getMaxExchangeTimes(const std::vector<ItemCount>& materials) const;

    // The bonus kept for the equipment, or null when there is none. Nothing fills the table, so every
    // lookup answers null.
    const EquipBonus* findEquipBonus(int itemId) const;

private:
    // Whether the current legion holds none of the general (mode 1 of the general lists).
    static bool isOutsideLegion(int generalId);

    std::map<int, _ItemInfo> m_items;
    std::map<int, EquipBonus> m_equipBonuses;
};

// The orders the card lists sort by (the mail list's, compareByMailOrder, is CMail's), each largest first
// and a strict weak order for any ids: an id without the entry or record a function reads comes after every
// id that has one.
//
// The bag entries' values of two owned items.
bool compareByOwnedValue(int a, int b);
// The owned generals' levels (GeneralStateStore; 1 for a general not owned).
bool compareByGeneralLevel(int a, int b);
// The generals' power (CPeople::getPower) of the general table.
bool compareByPower(int a, int b);
// The generals' rarity: for an id in the bag the general information's (GeneralInfoKeeper), otherwise the
// general table's.
bool compareByRarity(int a, int b);
