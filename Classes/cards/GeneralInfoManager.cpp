/*
 * Keeps one derived record per general in m_infos and updates it after each change. Login text
 * goes through loadFromUserInfo and a newly obtained general through addGeneral; both end in
 * buildRecord, which fills the whole record from the tables, the state store and the bag. Later
 * changes come in through AccountKeeper: refresh re-derives the fields its reason code touches,
 * then onGeneralInfoChanged tells the delegates and posts the reminder notice. The request methods
 * test conditions and send to the server or show a toast, but do not change the records
 * themselves.
 */
#include "Classes/cards/GeneralInfoManager.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Classes/base/GlobalConfig.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CExchangeManager.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CItem.h"
#include "Classes/data/CTroop.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/ExchangeTable.h"
#include "Classes/data/GeneralInfoKeeper.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/TroopTable.h"
#include "Classes/net/CWeb.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxLog.h"
#include "engine/services/GxNotificationCenter.h"

namespace {

// The numbers of a login detail entry.
constexpr size_t kDetailNumbers = 12;
// An entry holds the general id, level and grade at 0 to 2, five slot flags at 3 to 7, the
// equipment's attack, defence and hit points at 8 to 10, and the rarity at 11.
constexpr size_t kDetailFirstSlot = 3;
// Refreshes re-derive the troops the training page shows, the first three.
constexpr size_t kRefreshedTroops = 3;
// Rarities 0 to 5 can be raised, each by its own fragment count.
constexpr int kLastRaisableRarity = 5;
constexpr int kTopGrade = 9;

// The account record's view of the manager. It holds no instance: tests and the close path make the manager
// anew, so each call asks for the current one.
class AccountKeeper final : public GeneralInfoKeeper {
public:
    // Without a record it returns false and leaves the figures as the caller set them.
    bool figuresOf(int generalId, Figures& figures) override {
        const GeneralInfo* info = GeneralInfoManager::getInstance()->getInfo(generalId);
        if (!info) {
            return false;
        }
        figures.rarity = info->rarity;
        figures.fragmentId = info->fragmentId;
        figures.fragmentsToBreak = info->fragmentsToBreak;
        return true;
    }

    void changed(int generalId, int reason) override {
        GeneralInfoManager* manager = GeneralInfoManager::getInstance();
        // The refresh runs first, so delegates are handed values already up to date, or null when
        // the refresh returns no record.
        manager->onGeneralInfoChanged(reason, manager->refresh(generalId, reason));
    }

    void equipped(const EquipGain& gain, int reason) override {
        GeneralInfoManager* manager = GeneralInfoManager::getInstance();
        GeneralInfo* info = manager->refresh(gain.generalId, reason);
        if (info) {
            // Stored between the refresh and the notice, so a delegate told of the equipping can
            // already read the gains. The braces follow the field order of LastEquip.
            info->lastEquip = {gain.generalId, gain.slot, gain.attack, gain.defence, gain.hitPoints};
        }
        manager->onGeneralInfoChanged(reason, info);
    }
};

const CGeneral* generalRecord(int generalId) {
    return GeneralTable::getInstance()->find(generalId);
}

int configuredFragmentsToBreak(int rarity) {
    return GeneralInfoManager::fragmentsToBreakAt(GlobalConfig::getInstance()->getValue("fragsNeededToBreak"),
                                                  rarity);
}

int fragmentCountOf(int fragmentId) {
    return ItemTable::getInstance()->find(fragmentId) ? BagManager::getInstance()->getItemCount(fragmentId)
                                                      : 0;
}

GeneralTroopInfo troopInfo(int troopId, int generalId) {
    GeneralTroopInfo troop;
    troop.troopId = troopId;
    const CTroop* record = TroopTable::getInstance()->find(troopId);
    if (!record) {
        gx::GxLog("GeneralInfoManager: general %d leads troop %d, which the troop table lacks", generalId,
                  troopId);
        // A missing troop still yields an entry with its id and zero values, so the list keeps the
        // order of the general's troop list.
        return troop;
    }
    troop.attack = record->getAtkWithGeneral(generalId);
    troop.defence = record->getDefWithGeneral(generalId);
    troop.hitPoints = record->getHpWithGeneral(generalId);
    return troop;
}

// The grade's equipment in slot order, at most five; a slot is filled where its flag is not 0.
std::vector<GeneralEquipInfo> equipsOfGrade(const CGeneral& general, int grade,
                                            const std::vector<int>& flags) {
    std::vector<int> ids = general.getEquipListForGrade(grade);
    if (ids.size() > static_cast<size_t>(GeneralInfoManager::kEquipSlots)) {
        gx::GxLog("GeneralInfoManager: grade %d of general %d lists %zu pieces of equipment; five are kept",
                  grade, general.getId(), ids.size());
        ids.resize(GeneralInfoManager::kEquipSlots);
    }
    std::vector<GeneralEquipInfo> equips;
    for (size_t slot = 0; slot < ids.size(); ++slot) {
        GeneralEquipInfo equip;
        equip.itemId = ids[slot];
        equip.ownedCount = BagManager::getInstance()->getItemCount(equip.itemId);
        // Flags may be fewer than the slots, and a slot without a flag counts as empty.
        // refreshGrade relies on this when it passes no flags.
        equip.equipped = slot < flags.size() && flags[slot] != 0;
        const CItem* item = ItemTable::getInstance()->find(equip.itemId);
        if (!item) {
            gx::GxLog("GeneralInfoManager: general %d asks for equipment %d, which the item table lacks",
                      general.getId(), equip.itemId);
        }
        equip.exchangeable = item && item->getExchangeId() != 0;
        // A piece missing from the item table is kept too: its position is the slot number that
        // requestEquip sends to the server.
        equips.push_back(equip);
    }
    return equips;
}

// The current values and those of the next level and of the next rarity.
void deriveValues(GeneralInfo& info, const CGeneral& general) {
    info.attack = general.getAtk();
    info.defence = general.getDef();
    info.hitPoints = general.getHp();
    // The next-level values use the level and grade in the record, so both must be set before this
    // runs; the current values above are asked of the general without them.
    const int nextLevel = saturatingSum(info.level, 1);
    info.nextLevelAttack = general.getAtkAt(nextLevel, info.grade);
    info.nextLevelDefence = general.getDefAt(nextLevel, info.grade);
    info.nextLevelHitPoints = general.getHpAt(nextLevel, info.grade);
    info.nextRarityAttack = general.getNextRarityAtk();
    info.nextRarityDefence = general.getNextRarityDef();
    info.nextRarityHitPoints = general.getNextRarityHp();
}

// Sets the cap and the cost together because both can move with the general's level;
// refreshAllLevelCaps repeats this after an account level up.
void deriveLevelCap(GeneralInfo& info, int generalId) {
    const GeneralStateStore* store = GeneralStateStore::getInstance();
    info.levelCap = store->getLevelCap(generalId);
    info.trainCost = store->getTrainCost(generalId);
}

// Takes the store's totals for the general, not the gain of a single piece, so calling it again
// does not add anything twice.
void deriveEquipBonuses(GeneralInfo& info, int generalId) {
    const GeneralStateStore* store = GeneralStateStore::getInstance();
    info.equipAttack = store->getEquipAtk(generalId);
    info.equipDefence = store->getEquipDef(generalId);
    info.equipHitPoints = store->getEquipHp(generalId);
}

void refreshFirstTroops(GeneralInfo& info, int generalId) {
    const size_t count = std::min(info.troops.size(), kRefreshedTroops);
    for (size_t i = 0; i < count; ++i) {
        // Entries are replaced in place by their own troop id; those after the third keep the
        // values they were built with.
        info.troops[i] = troopInfo(info.troops[i].troopId, generalId);
    }
}

// Whether the bag holds every material of the recipe that makes the item: an empty recipe is made of
// nothing, a missing one makes nothing.
bool canMake(int itemId) {
    const CItem* item = ItemTable::getInstance()->find(itemId);
    const ExchangeRecord* recipe =
        item ? ExchangeTable::getInstance()->findByExchangeId(item->getExchangeId()) : nullptr;
    if (!recipe) {
        return false;
    }
    const BagManager* bag = BagManager::getInstance();
    const std::vector<ItemCount>& materials = recipe->getMaterials();
    // Each material must be covered by itself: for a recipe of 3 and 2, a bag holding 5 and 1
    // fails.
    return std::all_of(materials.begin(), materials.end(), [bag](const ItemCount& material) {
        return bag->getItemCount(material.itemId) >= material.count;
    });
}

// Whether the slot's piece can go on now: not worn, and held or makeable (as makeable answers).
template <class Makeable>
bool fillable(const GeneralEquipInfo& equip, Makeable&& makeable) {
    // The cheap tests come first, so makeable is asked just for an unworn, exchangeable piece of
    // which the bag holds none.
    return !equip.equipped && (equip.ownedCount > 0 || (equip.exchangeable && makeable(equip.itemId)));
}

// Returns false so that a request method can show its reason and fail in one statement.
bool refuse(const char* text) {
    WindowManager::getInstance()->showToast(text);
    return false;
}

}  // namespace

// Picks the count at the rarity's position: "10,20,30,40,50,60" gives 30 at rarity 2 and -1 at
// rarity 6. With fewer than six numbers the whole setting is refused, so the answer is -1 for any
// rarity; a negative count also becomes -1.
int GeneralInfoManager::fragmentsToBreakAt(const std::string& setting, int rarity) {
    if (rarity < 0 || rarity > kLastRaisableRarity) {
        return -1;
    }
    const std::vector<int> counts = splitToInts(setting, ",");
    if (counts.size() <= static_cast<size_t>(kLastRaisableRarity)) {
        return -1;
    }
    return counts[rarity] < 0 ? -1 : counts[rarity];
}

// Registration lasts as long as the object: the destructor withdraws the same pointer, so the
// record source does not keep a destroyed manager.
GeneralInfoManager::GeneralInfoManager() {
    GeneralRecordSource::install(this);
}

GeneralInfoManager::~GeneralInfoManager() {
    GeneralRecordSource::withdraw(this);
}

void GeneralInfoManager::connectAccount() {
    // Static because a pointer to it is installed and must outlive this call; connecting again
    // installs the same object.
    static AccountKeeper keeper;
    GeneralInfoKeeper::install(&keeper);
}

// The pointer leads to the stored record, not a copy, so a caller writing through it changes what
// others see. Null means the general has no record.
GeneralInfo* GeneralInfoManager::getInfo(int generalId) {
    const auto entry = m_infos.find(generalId);
    return entry == m_infos.end() ? nullptr : &entry->second;
}

void GeneralInfoManager::forEachTroop(int generalId, const std::function<void(const Troop&)>& visit) const {
    const auto entry = m_infos.find(generalId);
    if (entry == m_infos.end()) {
        return;
    }
    for (const GeneralTroopInfo& troop : entry->second.troops) {
        visit(Troop{troop.attack, troop.defence, troop.hitPoints});
    }
}

// An empty result means no record, which a plain 0 could not tell from a general of rarity 0.
std::optional<int> GeneralInfoManager::findRarity(int generalId) const {
    const auto entry = m_infos.find(generalId);
    if (entry == m_infos.end()) {
        return std::nullopt;
    }
    return entry->second.rarity;
}

// Adds or replaces records without clearing the map, so generals not named in the text keep
// theirs. If an id appears twice, the later entry wins.
void GeneralInfoManager::loadFromUserInfo(const std::string& detailList) {
    if (detailList.empty()) {
        return;
    }
    forEachField(detailList, "#", [this](std::string_view entry) {
        const std::vector<int> numbers = splitToInts(entry, ",");
        // A short entry is skipped alone and the rest are still read; numbers beyond the twelfth
        // are ignored. The test also covers all the fixed positions read below.
        if (numbers.size() < kDetailNumbers) {
            return;
        }
        const CItem* item = ItemTable::getInstance()->find(numbers[0]);
        if (!item || item->getType() != kItemTypeGeneralCard) {
            return;
        }
        Detail detail;
        detail.level = numbers[1];
        detail.grade = numbers[2];
        detail.slotFlags.assign(numbers.begin() + kDetailFirstSlot,
                                numbers.begin() + kDetailFirstSlot + kEquipSlots);
        detail.equipAttack = numbers[8];
        detail.equipDefence = numbers[9];
        detail.equipHitPoints = numbers[10];
        // The rarity is bounded before it enters the record, because buildRecord uses it to look
        // up the fragment cost.
        detail.rarity = GeneralStateStore::boundedRarity(numbers[0], numbers[11]);
        buildRecord(numbers[0], detail);
    });
}

// The reason decides how much is derived anew. Cases that touch one general return his record
// directly; those that touch all of them break out to the common return at the end.
GeneralInfo* GeneralInfoManager::refresh(int generalId, int reason) {
    switch (reason) {
        case kReasonTrained:
            return refreshLevel(generalId);
        case kReasonRarityRaised:
            return refreshRarity(generalId);
        case kReasonPromoted:
            return refreshGrade(generalId);
        case kReasonEquipped:
            return refreshEquipped(generalId);
        case kReasonExchanged:
        case kReasonBagChanged:
            refreshAllEquipCounts();
            break;
        case kReasonAccountLevelUp:
            refreshAllLevelCaps();
            break;
        case kReasonGeneralObtained:
            return addGeneral(generalId);
        case kReasonFragments:
            return refreshFragments(generalId);
        default:
            gx::GxLog("GeneralInfoManager: reason %d names no change", reason);
            break;
    }
    // Id 0 stands for no particular general, so delegates then receive null.
    return generalId == 0 ? nullptr : getInfo(generalId);
}

void GeneralInfoManager::onGeneralInfoChanged(int reason, GeneralInfo* info) {
    // List 0 holds the delegates that hear of every reason. They are told after the list of the
    // reason itself, and this test keeps them from being told twice when the reason is 0. A
    // delegate registered in both lists is called once for each.
    if (reason != 0) {
        notifyDelegates(reason, reason, info);
    }
    notifyDelegates(0, reason, info);
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(kRemindNotice);
}

void GeneralInfoManager::addDelegate(GeneralInfoDelegate* delegate, int reason) {
    std::vector<GeneralInfoDelegate*>& list = m_delegates[reason];
    // A delegate stands at most once in a reason's list, so registering again does not double its
    // calls and one removal is enough.
    if (delegate && std::find(list.begin(), list.end(), delegate) == list.end()) {
        list.push_back(delegate);
    }
}

void GeneralInfoManager::removeDelegate(GeneralInfoDelegate* delegate, int reason) {
    const auto list = m_delegates.find(reason);
    if (list != m_delegates.end()) {
        // Just the pointer is erased, and an emptied list stays in the map: notifyDelegates may be
        // holding an iterator to that map entry while a delegate unregisters.
        list->second.erase(std::remove(list->second.begin(), list->second.end(), delegate),
                           list->second.end());
    }
}

// Returns true when the request has gone out, not when the training is done; the level in the
// record moves later, through refreshLevel.
bool GeneralInfoManager::requestTrain(int generalId) {
    const GeneralInfo* info = getInfo(generalId);
    if (!info) {
        return false;
    }
    const DB_User* user = DB_User::getInstance();
    if (user->getMoney() < info->trainCost) {
        return refuse("铜币不足");
    }
    // Tested before the general's own cap, which is never above the highest level: a general at
    // level 100 of 100 would fail both tests, and this message is the one that fits.
    if (info->level >= user->getMaxLevel()) {
        return refuse("武将已达等级上限");
    }
    if (info->level >= info->levelCap) {
        return refuse("武将等级无法高于账户等级，请提升账户等级后再来训练");
    }
    CWeb::getInstance()->trainGeneral(generalId);
    return true;
}

bool GeneralInfoManager::requestPromote(int generalId) {
    const GeneralInfo* info = getInfo(generalId);
    if (!info) {
        return false;
    }
    // A grade listing fewer than five pieces asks only for those.
    if (std::any_of(info->equips.begin(), info->equips.end(),
                    [](const GeneralEquipInfo& equip) { return !equip.equipped; })) {
        return refuse("目前装备不完全不能升官");
    }
    // Reached once no listed slot is empty, so a general at grade 9 with an empty slot is told
    // about the equipment first. Grade 8 is the last that can be promoted.
    if (info->grade < kTopGrade) {
        CWeb::getInstance()->promoteGeneral(generalId);
        return true;
    }
    return refuse("已经满级不能继续升官");
}

bool GeneralInfoManager::requestEquip(int generalId, int slot) {
    const GeneralInfo* info = getInfo(generalId);
    if (!info) {
        return false;
    }
    // The slot is an index into the current grade's list, which can be shorter than five. A slot
    // outside it is logged and refused without a toast.
    if (slot < 0 || static_cast<size_t>(slot) >= info->equips.size()) {
        gx::GxLog("GeneralInfoManager: general %d has no equipment slot %d", generalId, slot);
        return false;
    }
    const GeneralEquipInfo& equip = info->equips[slot];
    if (equip.equipped) {
        return refuse("已经装备");
    }
    // The bag must hold the piece itself; one that could merely be made is refused here and has to
    // go through requestExchange first.
    if (equip.ownedCount > 0) {
        CWeb::getInstance()->generalEquipPutOn(generalId, equip.itemId, slot);
        return true;
    }
    return refuse("装备数量不足");
}

bool GeneralInfoManager::requestExchange(int equipmentItemId) {
    const CItem* item = ItemTable::getInstance()->find(equipmentItemId);
    const ExchangeRecord* recipe =
        item ? ExchangeTable::getInstance()->findByExchangeId(item->getExchangeId()) : nullptr;
    const int times = recipe ? BagManager::getInstance()->getMaxExchangeTimes(recipe->getMaterials()) : 0;
    // A count above 0 implies that a recipe was found, so it can be dereferenced here. Even when
    // the materials would do for several, one exchange is sent.
    if (times > 0) {
        CExchangeManager::getInstance()->exchange(recipe->getExchangeId(), 1, true);
        return true;
    }
    refuse("素材不足");
    // No exchange was sent on this path, so touches are unlocked here.
    CommonUtils::unlockTouches();
    return false;
}

bool GeneralInfoManager::requestRarityUp(int generalId) {
    // Nothing is compared locally: the true below says that the request was sent, not that the
    // fragments suffice.
    CWeb::getInstance()->generalRarityUp(intToString(generalId));
    return true;
}

// Looks for two kinds of reminder: fragments enough to summon a general not yet owned, then an
// equipment slot that can be filled now. The first hit ends the search.
bool GeneralInfoManager::hasPartRemind() const {
    const BagManager* bag = BagManager::getInstance();
    std::vector<int> owned;
    bag->collectItemsOfType(kItemTypeGeneralCard, owned);
    std::vector<int> fragments;
    bag->collectItemsOfType(kItemTypeFragment, fragments);
    for (const int fragmentId : fragments) {
        const CItem* fragment = ItemTable::getInstance()->find(fragmentId);
        const int generalId = fragment ? stringToInt(fragment->getItemValue()) : 0;
        // The binary search needs the owned ids in ascending order. Generals already owned are
        // passed over, since their fragments no longer serve to summon.
        if (generalId == 0 || std::binary_search(owned.begin(), owned.end(), generalId)) {
            continue;
        }
        const CGeneral* general = generalRecord(generalId);
        if (general && bag->getItemCount(fragmentId) >= general->getFragsNeedToSummon()) {
            return true;
        }
    }
    // Many generals ask for the same few pieces: each recipe is checked once.
    std::map<int, bool> makeable;
    // Looks the item up first and calls canMake just on a miss. The answers live for this call
    // alone, because the bag may change before the next.
    const auto canMakeOnce = [&makeable](int itemId) {
        const auto known = makeable.find(itemId);
        return known != makeable.end() ? known->second
                                       : makeable.emplace(itemId, canMake(itemId)).first->second;
    };
    for (const auto& [generalId, info] : m_infos) {
        for (const GeneralEquipInfo& equip : info.equips) {
            if (fillable(equip, canMakeOnce)) {
                return true;
            }
        }
    }
    return false;
}

bool GeneralInfoManager::hasFillableSlot(const GeneralInfo& info) {
    // Asks canMake directly, without remembering answers, as one general has five slots at most.
    return std::any_of(info.equips.begin(), info.equips.end(),
                       [](const GeneralEquipInfo& equip) { return fillable(equip, canMake); });
}

GeneralInfo* GeneralInfoManager::addGeneral(int generalId) {
    if (generalId == 0) {
        return nullptr;
    }
    const CGeneral* general = generalRecord(generalId);
    Detail detail;
    // No login entry supplies the rarity here, so the general's own is used. A general missing
    // from the table gets 0, and buildRecord then returns null anyway.
    detail.rarity = general ? general->getRarity() : 0;
    return buildRecord(generalId, detail);
}

GeneralInfo* GeneralInfoManager::buildRecord(int generalId, const Detail& detail) {
    const CItem* item = ItemTable::getInstance()->find(generalId);
    const CGeneral* general = generalRecord(generalId);
    // Both tables are needed. Returning before the map is touched leaves any earlier record of
    // this general as it was.
    if (!item || !general) {
        gx::GxLog("GeneralInfoManager: general %d is missing from the %s table; he has no record", generalId,
                  item ? "general" : "item");
        return nullptr;
    }
    GeneralInfo fresh;
    fresh.name = item->getName();
    fresh.title = general->getIntroTitle();
    fresh.introLines = general->getIntroLines();
    fresh.level = detail.level;
    fresh.grade = detail.grade;
    fresh.gradeName = getGradeName(detail.grade);
    fresh.rarity = detail.rarity;
    fresh.equipAttack = detail.equipAttack;
    fresh.equipDefence = detail.equipDefence;
    fresh.equipHitPoints = detail.equipHitPoints;
    // The slots depend on both the grade and the flags of the detail, so they must come from the
    // same login entry or start.
    fresh.equips = equipsOfGrade(*general, detail.grade, detail.slotFlags);
    for (const int troopId : general->getTroopList()) {
        // An empty piece of the list names no troop.
        if (troopId != 0) {
            fresh.troops.push_back(troopInfo(troopId, generalId));
        }
    }
    fresh.fragmentId = general->getFragId();
    fresh.fragmentCount = fragmentCountOf(fresh.fragmentId);
    // Needs the rarity set above, as the count before it needs the fragment id.
    fresh.fragmentsToBreak = configuredFragmentsToBreak(fresh.rarity);
    deriveLevelCap(fresh, generalId);
    deriveValues(fresh, *general);
    // In place: screens keep pointers to the record.
    GeneralInfo& info = m_infos[generalId];
    // The whole content is replaced, so lastEquip goes back to zeros too.
    info = std::move(fresh);
    return &info;
}

GeneralInfo* GeneralInfoManager::refreshLevel(int generalId) {
    GeneralInfo* info = getInfo(generalId);
    const CGeneral* general = generalRecord(generalId);
    // With the record but no table entry, the old record is returned unchanged; with no record,
    // the result is null.
    if (!info || !general) {
        return info;
    }
    info->level = GeneralStateStore::getInstance()->getLevel(generalId);
    refreshFirstTroops(*info, generalId);
    deriveLevelCap(*info, generalId);
    deriveValues(*info, *general);
    return info;
}

GeneralInfo* GeneralInfoManager::refreshRarity(int generalId) {
    GeneralInfo* info = getInfo(generalId);
    const CGeneral* general = generalRecord(generalId);
    if (!info || !general) {
        return info;
    }
    info->fragmentCount = fragmentCountOf(info->fragmentId);
    info->rarity = GeneralStateStore::getInstance()->getRarity(generalId);
    // Follows the rarity just read: a rise from 5 to 6 turns the count into -1, as no further
    // rarity can be bought.
    info->fragmentsToBreak = configuredFragmentsToBreak(info->rarity);
    deriveValues(*info, *general);
    return info;
}

GeneralInfo* GeneralInfoManager::refreshGrade(int generalId) {
    GeneralInfo* info = getInfo(generalId);
    const CGeneral* general = generalRecord(generalId);
    if (!info || !general) {
        return info;
    }
    const GeneralStateStore* store = GeneralStateStore::getInstance();
    // The grade is taken first because the slot list and the next-level values below are derived
    // from it.
    info->grade = store->getGrade(generalId);
    info->gradeName = store->getGradeName(generalId);
    // The new grade's slots start empty.
    info->equips = equipsOfGrade(*general, info->grade, {});
    deriveEquipBonuses(*info, generalId);
    deriveValues(*info, *general);
    refreshFirstTroops(*info, generalId);
    return info;
}

GeneralInfo* GeneralInfoManager::refreshEquipped(int generalId) {
    GeneralInfo* info = getInfo(generalId);
    const CGeneral* general = generalRecord(generalId);
    if (!info || !general) {
        return info;
    }
    const std::vector<int> flags = GeneralStateStore::getInstance()->getEquipSlotFlags(generalId);
    // Stops at the shorter of the two lists; slots without a flag keep their state.
    for (size_t slot = 0; slot < info->equips.size() && slot < flags.size(); ++slot) {
        info->equips[slot].equipped = flags[slot] != 0;
    }
    deriveEquipBonuses(*info, generalId);
    deriveValues(*info, *general);
    // The piece put on left the bag, and every other general asking for it sees that too.
    refreshAllEquipCounts();
    return info;
}

GeneralInfo* GeneralInfoManager::refreshFragments(int generalId) {
    GeneralInfo* info = getInfo(generalId);
    if (info) {
        info->fragmentCount = fragmentCountOf(info->fragmentId);
    }
    return info;
}

// Walks all the records, since one bag item may be wanted by several generals. Just the counts
// change; which slots are filled stays as it was.
void GeneralInfoManager::refreshAllEquipCounts() {
    const BagManager* bag = BagManager::getInstance();
    for (auto& [generalId, info] : m_infos) {
        for (GeneralEquipInfo& equip : info.equips) {
            equip.ownedCount = bag->getItemCount(equip.itemId);
        }
    }
}

void GeneralInfoManager::refreshAllLevelCaps() {
    for (auto& [generalId, info] : m_infos) {
        deriveLevelCap(info, generalId);
    }
}

void GeneralInfoManager::notifyDelegates(int key, int reason, GeneralInfo* info) {
    const auto list = m_delegates.find(key);
    if (list == m_delegates.end()) {
        return;
    }
    // A delegate may unregister itself or others, and the others may be gone by their turn: the copy says
    // whom to ask, the list as it stands whether each is still there.
    const std::vector<GeneralInfoDelegate*> registered = list->second;
    for (GeneralInfoDelegate* delegate : registered) {
        const std::vector<GeneralInfoDelegate*>& now = list->second;
        // If the copy holds A, B and C, and A removes B, B is skipped and C is still told. A
        // delegate added meanwhile is not in the copy and waits for a later round.
        if (std::find(now.begin(), now.end(), delegate) != now.end()) {
            delegate->onGeneralInfoChanged(reason, info);
        }
    }
}
