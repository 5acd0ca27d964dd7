#pragma once

#include <array>
#include <string>
#include <vector>

#include "Classes/data/CItem.h"

// A strategy card (type 14): a CItem whose item value holds the numbers "first,second,kind,extra,…" and
// whose item text three "#"-separated parts. Both are cut with the trimming split, so empty pieces do not
// count; with fewer than three pieces the numbers stay first -1, second 0, kind 0, no extras, and the
// three texts stay empty.
class StrategyItem : public CItem {
public:
    void parse(const TableRow& row) override;

    virtual int getSecondNumber() const { return m_secondNumber; }
    // What the battle compares with the kind of strategy in use.
    virtual int getStrategyKind() const { return m_strategyKind; }
    virtual int getFirstNumber() const { return m_firstNumber; }
    // The fourth and later numbers, in order.
    virtual std::vector<int> getExtraNumbers() const { return m_extraNumbers; }
    virtual std::string getTextPart1() const { return m_textParts[0]; }
    virtual std::string getTextPart2() const { return m_textParts[1]; }
    virtual std::string getTextPart3() const { return m_textParts[2]; }

private:
    int m_secondNumber = 0;
    int m_strategyKind = 0;
    int m_firstNumber = -1;
    std::vector<int> m_extraNumbers;
    std::array<std::string, 3> m_textParts;
};
