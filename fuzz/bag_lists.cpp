// The bag over the server's lists: the bytes up to the first line feed are the login's item list, the
// rest a reward list ("header|kind#id#count#value|…"). Only troop cards become owned troops, collected
// items are of their type with a count above 0, an exchange is never made a negative number of times, the
// analytics hook sees the gems after each grant, and the five orders sort every id of the bag (a broken
// order would make the sort read out of bounds, which the sanitizers see).
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/AnalyticsAgent.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/CItem.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/OwnedTroopSet.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "engine/platform/linux/GxWritableFolder.h"
#include "fuzz/support/GxFuzzBag.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"

namespace {

void writeScratch(const char* name, const std::string& text) {
    gx::fuzz::GxFuzzScratch::write(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

template <class Compare>
void checkSorts(std::vector<int> ids, Compare less) {
    std::sort(ids.begin(), ids.end(), less);
    GX_FUZZ_CHECK(std::is_sorted(ids.begin(), ids.end(), less));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using gx::fuzz::GxFuzzScratch;
    gx::GxResourceRoot::setPath(GxFuzzScratch::folder());
    gx::GxWritableFolder::setPath(GxFuzzScratch::folder() + "writable/");
    // One item of every type, the currencies among them; two generals with cards and one without.
    std::string items = "<t>";
    for (int type = 0; type <= 19; ++type) {
        items +=
            "<i itemID=\"" + std::to_string(1000 + type) + "\" itemType=\"" + std::to_string(type) + "\"/>";
    }
    for (const int currency : {10, 20, 30, 40, 80}) {
        items += "<i itemID=\"" + std::to_string(currency) + "\" itemType=\"13\"/>";
    }
    items += "<i itemID=\"110001\" itemType=\"11\"/><i itemID=\"110002\" itemType=\"11\"/></t>";
    writeScratch("t_iteminfo.xml", items);
    writeScratch("t_general.xml",
                 "<t><g general_id=\"110001\" type1=\"1\" atk=\"2000000000\" Rarity=\"3\"/>"
                 "<g general_id=\"110002\" type1=\"2\"/><g general_id=\"110003\" Rarity=\"-1\"/></t>");
    CFormationConfig::getInstance()->setFormations("110002,0,0,0");
    CFormationConfig::getInstance()->selectFormation(0);
    GeneralInfoManager::getInstance()->refresh(110001, 7)->rarity = 5;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\n');
    gx::fuzz::forgetBagAndOwners();

    const std::string items = input.substr(0, split);
    BagManager* bag = BagManager::getInstance();
    bag->init(items);
    OwnedTroopSet::getInstance()->initFromItems(items);
    GeneralStateStore::getInstance()->initFromItems(items);
    bag->grantRewardList(split == std::string::npos ? std::string() : input.substr(split + 1), "fuzz");

    const ItemTable* table = ItemTable::getInstance();
    for (const auto& [id, entry] : OwnedTroopSet::getInstance()->entries()) {
        const CItem* item = table->find(id);
        GX_FUZZ_CHECK(item && item->getType() == kItemTypeTroopCard && entry.itemId == id);
    }
    const std::vector<AnalyticsAgent::RewardReport>& rewards =
        AnalyticsAgent::getInstance()->getRecordedRewards();
    GX_FUZZ_CHECK(rewards.empty() || rewards.back().balance == DB_User::getInstance()->getGem());

    std::vector<int> owned;
    std::vector<ItemCount> materials;
    for (int type = -1; type <= 20; ++type) {
        std::vector<int> ids;
        bag->collectItemsOfType(type, ids);
        for (const int id : ids) {
            GX_FUZZ_CHECK(bag->getItemCount(id) > 0 && table->find(id)->getType() == type);
            owned.push_back(id);
            materials.push_back({id, bag->getItemCount(id) / 3 - 1});
        }
    }
    GX_FUZZ_CHECK(bag->getMaxExchangeTimes(materials) >= 0);

    std::vector<int> passing;
    std::vector<int> failing;
    bag->collectGenerals(owned, 1);
    // Every general matches "0": one the legion holds goes to neither list.
    bag->splitGeneralsByCondition(passing, failing, "0", 1);
    GX_FUZZ_CHECK(failing.empty() && std::find(passing.begin(), passing.end(), 110002) == passing.end());
    owned.insert(owned.end(), {0, -1, INT_MAX, 110001, 110002, 110003});
    checkSorts(owned, compareByOwnedValue);
    checkSorts(owned, compareByGeneralLevel);
    checkSorts(owned, compareByPower);
    checkSorts(owned, compareByRarity);
    return 0;
}
