/*
 * Turns item table records into the numbers and texts that the counsellor page shows. Every lookup
 * asks the ItemTable singleton afresh, so nothing is kept between calls and no item pointer leaves
 * the method that fetched it. The ItemValue is split in two ways: into integers by numbers, which
 * category builds on, and into strings by valueText, which shows the field as it is written.
 */
#include "Classes/cards/StrategyItems.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/CItem.h"
#include "Classes/data/ItemTable.h"

namespace {

constexpr int kFirstCategory = 1;
constexpr int kLastCategory = 5;

bool isCategory(int value) {
    return value >= kFirstCategory && value <= kLastCategory;
}

}  // namespace

std::vector<int> StrategyItems::numbers(int itemId) {
    const CItem* item = ItemTable::getInstance()->find(itemId);
    if (!item || item->getItemValue().empty()) {
        return {};
    }
    return splitToInts(item->getItemValue(), ",");
}

int StrategyItems::category(int strategyId) {
    const std::vector<int> values = numbers(strategyId);
    // An ItemValue of "3,20" gives {3, 20} and so category 3; the first field is passed on without
    // a range check.
    return values.empty() ? -1 : values[0];
}

bool StrategyItems::isStrategyCard(int itemId) {
    const CItem* item = ItemTable::getInstance()->find(itemId);
    return item && item->getType() == kItemTypeStrategyCard;
}

std::string StrategyItems::name(int itemId) {
    const CItem* item = ItemTable::getInstance()->find(itemId);
    return item ? item->getName() : std::string();
}

std::string StrategyItems::description(int itemId) {
    const CItem* item = ItemTable::getInstance()->find(itemId);
    return item ? splitString(item->getText(), "#")[0] : std::string();
}

std::string StrategyItems::valueText(int strategyId) {
    const CItem* item = ItemTable::getInstance()->find(strategyId);
    const std::vector<std::string> fields =
        item ? splitString(item->getItemValue(), ",") : std::vector<std::string>();
    return (fields.size() > 1 ? fields[1] : std::string()) + "计策值";
}

std::string StrategyItems::categoryText(int category) {
    static const char* const kTexts[] = {"换牌类", "弃牌类", "入牌类", "改牌类", "强制牌型类"};
    // Categories start at 1 and the array at 0, so 5 reads kTexts[4]. The check comes first
    // because -1, a locked slot, would index before the array.
    return isCategory(category) ? kTexts[category - kFirstCategory] : "";
}

std::string StrategyItems::slotText(int slotType) {
    return slotType == 0 ? "任意类" : categoryText(slotType);
}

std::string StrategyItems::carriedSlotText(int slotType) {
    static const char* const kTexts[] = {"换牌:1", "弃牌:1", "入牌:1", "改牌:1", "强制:1"};
    if (slotType == 0) {
        return "无限制";
    }
    return isCategory(slotType) ? kTexts[slotType - kFirstCategory] : "";
}
