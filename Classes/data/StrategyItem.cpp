/*
 * Cuts the item value and item text of a row into a strategy card's numbers and texts.
 */
#include "Classes/data/StrategyItem.h"

#include "Classes/base/TextUtils.h"

void StrategyItem::parse(const TableRow& row) {
    // Runs first because the splits below read m_itemValue and m_text, which come from the base.
    CItem::parse(row);
    const std::vector<std::string> numbers = splitTrimmed(m_itemValue, ",");
    // "5,2,10,7" gives first 5, second 2, kind 10 and the extras {7}.
    if (numbers.size() >= 3) {
        m_firstNumber = stringToInt(numbers[0]);
        m_secondNumber = stringToInt(numbers[1]);
        m_strategyKind = stringToInt(numbers[2]);
        for (size_t i = 3; i < numbers.size(); ++i) {
            m_extraNumbers.push_back(stringToInt(numbers[i]));
        }
    }
    const std::vector<std::string> parts = splitTrimmed(m_text, "#");
    if (parts.size() >= 3) {
        for (size_t i = 0; i < m_textParts.size(); ++i) {
            m_textParts[i] = parts[i];
        }
    }
}
