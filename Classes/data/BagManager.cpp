/*
 * Keeps the player's items by id, filled from the saved text and then changed by rewards and
 * removals. A reward first credits the account when its id is a currency, then updates the bag
 * entry, and a first-time item also sets badges and registers troops or generals. The collecting
 * methods filter the same entries by type, legion membership or a condition. The comparison
 * functions at the end order ids largest first, looking figures up through the shared managers on
 * each call.
 */
#include "Classes/data/BagManager.h"

#include <algorithm>
#include <optional>

#include "Classes/base/TextUtils.h"
#include "Classes/data/AnalyticsAgent.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CItem.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralInfoKeeper.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/NewBadgeFlags.h"
#include "Classes/data/OwnedTroopSet.h"

namespace {

// The currency the analytics service is told gems are counted in.
constexpr const char* kGemCurrency = "宝石";

// The item's type, or nothing when the item table lacks it.
std::optional<int> itemType(int itemId) {
    // An unknown item gives an empty optional, which compares unequal to every type, so callers
    // can test the result without checking it first.
    const CItem* item = ItemTable::getInstance()->find(itemId);
    return item ? std::optional<int>(item->getType()) : std::nullopt;
}

// Only the five currency ids have an effect here; any other id falls through to the default and
// leaves the account alone.
void creditAccount(int itemId, int count, const std::string& source) {
    DB_User* user = DB_User::getInstance();
    switch (itemId) {
        case BagManager::kMoneyId:
            user->addMoney(count);
            break;
        case BagManager::kExpId:
            user->addExp(count);
            break;
        case BagManager::kPowerId:
            user->addPower(count, 1);
            break;
        case BagManager::kCappedCounterId:
            user->addCappedCounter(count);
            break;
        case BagManager::kGemId: {
            // The call's result is passed on as the balance of the report, so the credit has to
            // come before it.
            const int gems = user->addGem(count);
            AnalyticsAgent::getInstance()->onReward(source, kGemCurrency, count, gems);
            break;
        }
        default:
            break;
    }
}

// What a newly owned item of the type brings besides its bag entry.
void handOverNewItem(int itemId, int type) {
    NewBadgeFlags* badges = NewBadgeFlags::getInstance();
    // Equipment is tested ahead of the switch because its badge is kept per type, while the other
    // kinds have one badge each.
    if (isEquipType(type)) {
        badges->setEquipNew(type, true);
        return;
    }
    switch (type) {
        case kItemTypeTroopCard:
            OwnedTroopSet::getInstance()->add(itemId);
            badges->setTroopNew(true);
            break;
        case kItemTypeGeneralCard:
            // The general's state is added before the change is announced, so that it is in place
            // when the notification goes out.
            GeneralStateStore::getInstance()->addGeneral(itemId);
            DB_User::getInstance()->notifyGeneralItemChange(itemId);
            badges->setGeneralNew(true);
            break;
        case kItemTypeFormationCard:
            badges->setFormationNew(true);
            break;
        case kItemTypeOrdinary:
            badges->setItemNew(true);
            break;
        default:
            break;
    }
}

// Largest first; a missing key after every present one.
bool largestFirst(std::optional<int> a, std::optional<int> b) {
    // Equal values and two missing ones both give false, which keeps this a strict ordering as
    // std::sort requires.
    if (!a) {
        return false;
    }
    return !b || *a > *b;
}

std::optional<int> ownedValue(int itemId) {
    const _ItemInfo* entry = BagManager::getInstance()->findItem(itemId);
    return entry ? std::optional<int>(entry->value) : std::nullopt;
}

std::optional<int> generalPower(int generalId) {
    const CGeneral* general = GeneralTable::getInstance()->find(generalId);
    return general ? std::optional<int>(general->getPower()) : std::nullopt;
}

std::optional<int> generalRarity(int generalId) {
    // An owned general is judged by the keeper's figures alone: without a keeper or figures the
    // rarity counts as missing, with no fall back to the table. Only generals not in the bag use
    // the table's rarity.
    if (BagManager::getInstance()->hasItem(generalId)) {
        GeneralInfoKeeper* keeper = GeneralInfoKeeper::installed();
        GeneralInfoKeeper::Figures figures;
        return keeper && keeper->figuresOf(generalId, figures) ? std::optional<int>(figures.rarity)
                                                               : std::nullopt;
    }
    const CGeneral* general = GeneralTable::getInstance()->find(generalId);
    return general ? std::optional<int>(general->getRarity()) : std::nullopt;
}

}  // namespace

// Entries are parted by "#" and their fields by ",": "101,3,7#102,1" gives item 101 count 3 and
// value 7, and item 102 count 1 with the default value. Fields after the third are ignored. Empty
// text leaves the bag as it is.
void BagManager::init(const std::string& items) {
    if (items.empty()) {
        return;
    }
    forEachField(items, "#", [this](std::string_view entry) {
        int id = 0;
        _ItemInfo info;
        int field = 0;
        forEachField(entry, ",", [&](std::string_view number) {
            if (field == 0) {
                id = stringToInt(number);
            } else if (field == 1) {
                info.count = stringToInt(number);
            } else if (field == 2) {
                info.value = stringToInt(number);
            }
            ++field;
        });
        // A repeated id replaces the earlier entry whole; counts are not added up. Entries the
        // text does not name stay.
        m_items[id] = info;
    });
}

// Returns whether the item had no entry before. The account is credited on every grant, first or
// repeated, and the bag entry is kept for currencies too.
bool BagManager::grantReward(int itemId, const _ItemInfo& reward, const std::string& source) {
    creditAccount(itemId, reward.count, source);

    const std::optional<int> type = itemType(itemId);
    // An existing entry is left untouched by try_emplace, so its old count is still there to add
    // to below.
    const auto [entry, isNew] = m_items.try_emplace(itemId, reward);
    if (isNew) {
        entry->second.firstTime = true;
        if (type) {
            handOverNewItem(itemId, *type);
        }
    } else {
        // Counts add up but the value is overwritten: 5 held with value 2, granted 3 with value 4,
        // become 8 with value 4.
        entry->second.count = saturatingSum(entry->second.count, reward.count);
        entry->second.value = reward.value;
        entry->second.firstTime = false;
    }
    // Announced once the entry holds its new count, for first and repeated grants alike.
    if (type == kItemTypeFragment) {
        DB_User::getInstance()->notifyFragmentChange(itemId);
    }
    return isNew;
}

// The first "|" record is a header and grants nothing. In each later one the number at index 0 is
// ignored: "0|9#101#3#7" grants 3 of item 101 with value 7.
void BagManager::grantRewardList(const std::string& rewards, const std::string& source) {
    bool header = true;
    forEachField(rewards, "|", [&](std::string_view record) {
        if (header) {
            header = false;
            return;
        }
        const std::vector<int> numbers = splitToInts(record, "#");
        // A record that is too short reads its absent numbers as 0.
        const auto number = [&numbers](size_t at) { return at < numbers.size() ? numbers[at] : 0; };
        _ItemInfo reward;
        reward.itemId = number(1);
        reward.count = number(2);
        reward.value = number(3);
        grantReward(reward.itemId, reward, source);
    });
}

// Returns 0 when the bag has no entry, otherwise 1, even if fewer were held than removed. The
// entry stays at a count of 0 or less, so hasItem remains true and a later grant is not a first
// one.
int BagManager::removeItem(int itemId, int count) {
    const auto entry = m_items.find(itemId);
    if (entry == m_items.end()) {
        return 0;
    }
    // Subtracting as double avoids int overflow; holding 2 and removing 5 leaves -3.
    entry->second.count = saturatingInt(static_cast<double>(entry->second.count) - count);
    if (itemType(itemId) == kItemTypeFragment) {
        DB_User::getInstance()->notifyFragmentChange(itemId);
    }
    return 1;
}

// The pointer leads into the bag's own entry, so it shows later changes to that item.
const _ItemInfo* BagManager::findItem(int itemId) const {
    const auto entry = m_items.find(itemId);
    return entry == m_items.end() ? nullptr : &entry->second;
}

int BagManager::getItemCount(int itemId) const {
    const _ItemInfo* entry = findItem(itemId);
    return entry ? entry->count : 0;
}

bool BagManager::hasItem(int itemId) const {
    return m_items.count(itemId) != 0;
}

// Entries used up to 0 or below are skipped. Ids are appended, so the returned size includes
// whatever the caller's list already held.
int BagManager::collectItemsOfType(int type, std::vector<int>& ids) const {
    for (const auto& [id, entry] : m_items) {
        if (entry.count > 0 && itemType(id) == type) {
            ids.push_back(id);
        }
    }
    return static_cast<int>(ids.size());
}

int BagManager::collectGenerals(std::vector<int>& ids, int mode) const {
    const GeneralTable* generals = GeneralTable::getInstance();
    for (const auto& [id, entry] : m_items) {
        // Being in the general table is what counts here, not the entry's count. Mode 1 leaves out
        // generals placed in the current legion formation.
        if (generals->find(id) && (mode != 1 || isOutsideLegion(id))) {
            ids.push_back(id);
        }
    }
    return static_cast<int>(ids.size());
}

int BagManager::splitGeneralsByCondition(std::vector<int>& passing, std::vector<int>& failing,
                                         const std::string& condition, int mode) const {
    const GeneralTable* generals = GeneralTable::getInstance();
    for (const auto& [id, entry] : m_items) {
        const CGeneral* general = generals->find(id);
        if (!general) {
            continue;
        }
        // The condition is tested before the legion: in mode 1 a general who matches but stands in
        // the legion goes into neither list, while one who fails is listed wherever he stands.
        if (!general->matchesCondition(condition)) {
            failing.push_back(id);
        } else if (mode != 1 || isOutsideLegion(id)) {
            passing.push_back(id);
        }
    }
    return static_cast<int>(passing.size());
}

int BagManager::getMaxExchangeTimes(const std::vector<ItemCount>& materials) const {
    // Stays empty until a material sets a limit, so a list with no limiting material gives 0.
    // Holding 7 and 10 against needs of 3 and 2 gives quotients 2 and 5, hence 2 exchanges.
    std::optional<int> times;
    for (const ItemCount& material : materials) {
        // A material needing nothing does not limit the exchange (and must not be divided by).
        if (material.count <= 0) {
            continue;
        }
        const int quotient = getItemCount(material.itemId) / material.count;
        times = times ? std::min(*times, quotient) : quotient;
    }
    // A count left below 0 by a removal allows no exchange, not a negative number of them.
    return std::max(times.value_or(0), 0);
}

const BagManager::EquipBonus* BagManager::findEquipBonus(int itemId) const {
    const auto entry = m_equipBonuses.find(itemId);
    return entry == m_equipBonuses.end() ? nullptr : &entry->second;
}

bool BagManager::isOutsideLegion(int generalId) {
    const LegionFormation* legion = CFormationConfig::getInstance()->getCurrentFormation();
    // Without a current formation every general counts as outside.
    return !legion || legion->hasNoGeneral(generalId);
}

bool compareByOwnedValue(int a, int b) {
    return largestFirst(ownedValue(a), ownedValue(b));
}

// Equal levels give false both ways, so neither general is placed before the other.
bool compareByGeneralLevel(int a, int b) {
    const GeneralStateStore* store = GeneralStateStore::getInstance();
    return store->getLevel(a) > store->getLevel(b);
}

bool compareByPower(int a, int b) {
    return largestFirst(generalPower(a), generalPower(b));
}

bool compareByRarity(int a, int b) {
    return largestFirst(generalRarity(a), generalRarity(b));
}
