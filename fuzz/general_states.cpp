// The owned generals' store over the login's two lists: the bytes up to the first line feed are the item
// list, the rest the general details. Only general cards the item table knows become owned, an owned
// general's grade name is always its grade's, and no stat computed from what the lists set leaves the
// range of int.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"

namespace {

// 110001 and 110002 are general cards with table rows, 110003 a card without one; 120001 is a troop card
// and 110004 a general without a card.
constexpr int kCards[] = {110001, 110002, 110003};
constexpr int kNotCards[] = {120001, 110004, 0, -1};

bool isOwned(const GeneralStateStore& store, int id) {
    return !store.getEquipSlotFlags(id).empty();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using gx::fuzz::GxFuzzScratch;
    gx::GxResourceRoot::setPath(GxFuzzScratch::folder());
    const std::string items =
        "<t><i itemID=\"110001\" itemType=\"11\"/><i itemID=\"110002\" itemType=\"11\"/>"
        "<i itemID=\"110003\" itemType=\"11\"/><i itemID=\"120001\" itemType=\"10\"/></t>";
    const std::string generals =
        "<t><g general_id=\"110001\" atk=\"180\" def=\"120\" hp=\"1200\" startlevel=\"1\" Rarity=\"3\" "
        "skill_list=\"0,1001,5000|3,1004,3000|9,1014,2000\"/><g general_id=\"110002\" atk=\"2000000000\" "
        "def=\"-2000000000\" hp=\"1\"/><g general_id=\"110004\"/></t>";
    GxFuzzScratch::write("t_iteminfo.xml", reinterpret_cast<const uint8_t*>(items.data()), items.size());
    GxFuzzScratch::write("t_general.xml", reinterpret_cast<const uint8_t*>(generals.data()), generals.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\n');
    GeneralStateStore::destroyInstance();
    GeneralStateStore* store = GeneralStateStore::getInstance();
    store->initFromItems(input.substr(0, split));
    store->initDetails(split == std::string::npos ? std::string() : input.substr(split + 1));

    for (const int id : kNotCards) {
        GX_FUZZ_CHECK(!isOwned(*store, id));
    }
    for (const int id : kCards) {
        if (!isOwned(*store, id)) {
            continue;
        }
        GX_FUZZ_CHECK(store->getGradeName(id) == getGradeName(store->getGrade(id)));
        store->getTrainCost(id);
        if (const CGeneral* general = GeneralTable::getInstance()->find(id)) {
            general->getPower();
            general->getNextRarityAtk();
            general->getPrevRarityHp();
        }
        const int atk = store->getEquipAtk(id);
        if (store->putOnEquip(id, 4, 1, 0, 0)) {
            GX_FUZZ_CHECK(store->getEquipAtk(id) >= atk);
        }
    }
    return 0;
}
