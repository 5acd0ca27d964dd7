/*
 * Lets the player mark several offered cards and sends their indices as one joined list. The marks
 * live in the card views themselves, so the confirm reads them back from there, in the order of
 * the offer.
 */
#include "Classes/campaign/StrategyMultiple.h"

#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/data/CStrategy.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CPokerView.h"

void StrategyMultiple::initWithUI() {
    PokerSelectWindow::initWithUI();
    raisePanel(kOfferRaise);
    requestOffers();
}

bool StrategyMultiple::onOfferTouched(int, CPokerView* view) {
    if (view->isSelected()) {
        // With a maximum of 1 a tap on another card moves the mark. With a maximum of 3 and three
        // cards marked, a fourth tap changes nothing until one is unmarked.
        view->unselect();
    } else if (m_strategy->getSelectedCountMax() == 1) {
        for (CPokerView* offered : m_offerViews) {
            offered->unselect();
        }
        view->select();
    } else if (countSelectedOffers() < m_strategy->getSelectedCountMax()) {
        view->select();
    }
    return true;
}

void StrategyMultiple::onConfirm() {
    std::vector<int> chosen;
    for (size_t i = 0; i < m_offerViews.size(); ++i) {
        if (m_offerViews[i]->isSelected()) {
            chosen.push_back(static_cast<int>(i));
        }
    }
    if (chosen.empty()) {
        WindowManager::getInstance()->showToast("请选择至少一张手牌");
        return;
    }
    sendChoice(getSelectedPositions(), joinInts(chosen));
}
