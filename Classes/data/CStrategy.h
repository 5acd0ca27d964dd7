#pragma once

#include <string>

class TableRow;

// One row of "t_strategy.xml": how using a strategy item is presented in battle. StrategyTable owns the
// records; they do not change after loading.
class CStrategy {
public:
    // How using the strategy is presented (getPanelType).
    enum PanelType : int {
        kPanelNone = 0,  // used at once, without a window
        kPanelFriendSelect = 1,
        kPanelSelectMini = 2,
        kPanelMultiple = 3,
        kPanelRadio = 4,
        kPanelSelectNumber = 5,
    };
    // getStrategyType of a strategy that refuses to go on with fewer than getSelectedCountMax cards.
    static constexpr int kStrategyTypeFullSelection = 36;
    // getBanPlayerSelected values; any other value restricts nothing.
    static constexpr int kOnlyGeneralCards = 1;
    static constexpr int kOnlyTroopCards = 2;

    // Reads "strategyID", "panelType", "strategytype", "selectedCountMax", "BanPlayerSelected" (0 when
    // missing or not a number), "value", "name", "title" and "tip" ("" when missing).
    explicit CStrategy(const TableRow& row);
    virtual ~CStrategy() = default;

    // The table's key: the strategy item's id.
    const int& getId() const { return m_strategyId; }

    virtual int getStrategyId() const { return m_strategyId; }
    virtual int getPanelType() const { return m_panelType; }
    virtual int getStrategyType() const { return m_strategyType; }
    // How many cards the selection window asks for.
    virtual int getSelectedCountMax() const { return m_selectedCountMax; }
    virtual int getBanPlayerSelected() const { return m_banPlayerSelected; }
    // The ","-separated options the selection window offers.
    virtual std::string getValue() const { return m_value; }
    // The window's heading and its two text lines.
    virtual std::string getName() const { return m_name; }
    virtual std::string getTitle() const { return m_title; }
    virtual std::string getTip() const { return m_tip; }

private:
    int m_strategyId = 0;
    int m_panelType = 0;
    int m_strategyType = 0;
    int m_selectedCountMax = 0;
    int m_banPlayerSelected = 0;
    std::string m_value;
    std::string m_name;
    std::string m_title;
    std::string m_tip;
};
