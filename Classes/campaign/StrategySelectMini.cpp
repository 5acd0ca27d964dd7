/*
 * Checks how many hand cards are chosen, then takes the touch lock and sends the strategy with
 * their positions.
 */
#include "Classes/campaign/StrategySelectMini.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/CStrategy.h"
#include "Classes/net/CWeb.h"
#include "Classes/shell/WindowManager.h"

void StrategySelectMini::initWithUI() {
    PokerSelectWindow::initWithUI();
    showHandSelectedPanel();
}

void StrategySelectMini::onConfirm() {
    const int selected = countSelectedHandCards();
    const int wanted = m_strategy->getSelectedCountMax();
    // Only the full selection type insists on the maximum: with a maximum of 3 and 2 cards chosen
    // it asks for 3, while another type goes ahead with 2.
    if (m_strategy->getStrategyType() == CStrategy::kStrategyTypeFullSelection && selected < wanted) {
        WindowManager::getInstance()->showToast("请选择" + intToString(wanted) + "张牌");
        return;
    }
    if (selected == 0) {
        WindowManager::getInstance()->showToast("请选择至少一张手牌");
        return;
    }
    lockForStrategyRequest();
    CWeb::getInstance()->strategySelect(m_strategyId, getSelectedPositions(), 0);
}
