#pragma once

#include <string>
#include <vector>

// What the counsellor page and its strategy windows read of the item table's strategy and counsellor
// cards. A strategy card's ItemValue is its category (1 to 5) then its strategy value; a counsellor
// card's is its exclusive strategy's item id then the type of each slot it carries (-1 locked, 0 any, 1
// to 5 one category). A card the item table lacks reads as empty. Main thread only.
class StrategyItems {
public:
    // The card's ItemValue as integers; empty when the table lacks the card.
    static std::vector<int> numbers(int itemId);
    // The strategy card's category, or -1 when the table lacks it or its ItemValue is empty.
    static int category(int strategyId);
    // Whether the id names a strategy card of the item table.
    static bool isStrategyCard(int itemId);
    // The card's name, "" when the table lacks it.
    static std::string name(int itemId);
    // The card's description: its itemText before the first "#".
    static std::string description(int itemId);
    // The strategy value (the ItemValue's second field, as written) followed by "计策值"; only "计策值"
    // when there is no second field.
    static std::string valueText(int strategyId);
    // A category's name: "换牌类", "弃牌类", "入牌类", "改牌类", "强制牌型类" for 1 to 5, "" otherwise.
    static std::string categoryText(int category);
    // A slot type as a slot button says it: "任意类" for 0, else as categoryText.
    static std::string slotText(int slotType);
    // A carried slot type as the counsellor's details say it: "无限制" for 0, "换牌:1" ... "强制:1" for 1
    // to 5, "" otherwise.
    static std::string carriedSlotText(int slotType);
};
