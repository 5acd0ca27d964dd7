/*
 * Sends the exchange of a hand card for an offered card once both are chosen; -1 marks either
 * choice as still open.
 */
#include "Classes/campaign/StrategyRadio.h"

#include "Classes/base/TextUtils.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CPokerView.h"

void StrategyRadio::initWithUI() {
    PokerSelectWindow::initWithUI();
    raisePanel(kOfferRaise);
    requestOffers();
    m_chosenOffer = -1;
    showHandSelectedPanel();
}

bool StrategyRadio::onOfferTouched(int ordinal, CPokerView* view) {
    // Unselecting all of them first leaves a single card marked, and a second tap on the marked
    // card keeps it chosen.
    for (CPokerView* offered : m_offerViews) {
        offered->unselect();
    }
    view->select();
    m_chosenOffer = ordinal;
    return true;
}

void StrategyRadio::onConfirm() {
    if (m_singleChoice == -1) {
        WindowManager::getInstance()->showToast("请选择手牌");
        return;
    }
    if (m_chosenOffer == -1) {
        WindowManager::getInstance()->showToast("请选择扑克");
        return;
    }
    sendChoice(getSelectedPositions(), intToString(m_chosenOffer));
}
