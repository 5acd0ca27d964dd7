// The item table over any bytes. Every stored record is found under its id and is of the class its type
// asks for; equipment keeps the base's values empty; a strategy card has its three text parts all or
// none.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/data/CEquip.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/StrategyItem.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"

namespace {

void checkItem(int id, const CItem& item) {
    GX_FUZZ_CHECK(item.getId() == id);
    GX_FUZZ_CHECK(item.getIcon() == item.getImage());
    GX_FUZZ_CHECK((item.asEquip() != nullptr) == isEquipType(item.getType()));
    GX_FUZZ_CHECK((item.asStrategyItem() != nullptr) == (item.getType() == kItemTypeStrategyCard));
    if (const CEquip* equip = item.asEquip()) {
        GX_FUZZ_CHECK(item.getFromBattle().empty() && item.getItemValue().empty() && item.getCooldown() == 0);
        GX_FUZZ_CHECK(equip->getTotalAtk() == equip->getAtk() && equip->getTotalDef() == equip->getDef() &&
                      equip->getTotalHp() == equip->getHp());
    }
    if (const StrategyItem* strategy = item.asStrategyItem()) {
        const bool noParts = strategy->getTextPart1().empty();
        GX_FUZZ_CHECK(strategy->getTextPart2().empty() == noParts &&
                      strategy->getTextPart3().empty() == noParts);
        const std::vector<int> extra = strategy->getExtraNumbers();
        GX_FUZZ_CHECK(extra.empty() || strategy->getItemValue().size() >= 7);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gx::GxResourceRoot::setPath(gx::fuzz::GxFuzzScratch::folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gx::fuzz::GxFuzzScratch::write("t_iteminfo.xml", data, size);
    ItemTable::destroyInstance();
    const ItemTable* items = ItemTable::getInstance();
    for (const auto& [id, item] : items->records()) {
        GX_FUZZ_CHECK(items->find(id) == item.get());
        checkItem(id, *item);
    }
    return 0;
}
