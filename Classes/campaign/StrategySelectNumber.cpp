/*
 * Adds a row of number cells to the base window and sends the highlighted hand cards together with
 * the chosen number. Each cell sits in a touch zone whose handler moves the highlight and stores
 * the number, and the confirm refuses until there is both a card and a number other than 0.
 */
#include "Classes/campaign/StrategySelectNumber.h"

#include "Classes/base/TextUtils.h"
#include "Classes/campaign/SelectNumberCell.h"
#include "Classes/data/CStrategy.h"
#include "Classes/net/CWeb.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/ButtonNode.h"
#include "Classes/ui/CPokerView.h"
#include "engine/sprites/GxSprite.h"

void StrategySelectNumber::initWithUI() {
    PokerSelectWindow::initWithUI();
    const std::vector<std::string> numbers = splitString(m_strategy->getValue(), ",");
    for (size_t i = 0; i < numbers.size(); ++i) {
        addNumber(static_cast<int>(i), numbers[i]);
    }
    centreRow(static_cast<int>(numbers.size()), CARD_SIZE.width + kChoiceGap);
    showHandSelectedPanel();
    raisePanel(kNumberRaise);
}

void StrategySelectNumber::addNumber(int ordinal, const std::string& text) {
    SelectNumberCell* cell = SelectNumberCell::create(text);
    // Without a cell there is no zone either; the later numbers keep their places, as x comes from
    // the ordinal in the list.
    if (!cell) {
        return;
    }
    const gx::GxSize size = cell->getContentSize();
    CommonUtils::ButtonNode* zone = CommonUtils::ButtonNode::create(size);
    zone->setTouchPriority(kChoicePriority);
    zone->setPosition(gx::GxPoint(static_cast<float>(ordinal) * (size.width + kChoiceGap), 0.0f));
    // The cell's origin is its lower-left corner, so it is moved back by half its size to sit
    // centred on the zone: a cell of 80 x 100 goes to (-40, -50).
    cell->setPosition(gx::GxPoint(-size.width / 2.0f, -size.height / 2.0f));
    zone->addChild(cell);
    zone->setTouchBeganHandler([this, cell](CommonUtils::ButtonNode* node, gx::GxTouch* touch, gx::GxEvent*) {
        if (!node->isTouchInside(touch)) {
            return false;
        }
        for (SelectNumberCell* other : m_numberCells) {
            other->setHighlighted(other == cell);
        }
        m_chosenNumber = cell->getNumber();
        return true;
    });
    m_centre->addChild(zone);
    m_numberCells.push_back(cell);
}

void StrategySelectNumber::onConfirm() {
    if (countSelectedHandCards() == 0) {
        WindowManager::getInstance()->showToast("请选择至少一张手牌");
        return;
    }
    if (m_chosenNumber == 0) {
        WindowManager::getInstance()->showToast("请选择一个数字");
        return;
    }
    // The highlights mark the chosen cards, so the positions are read here, before
    // clearHandHighlights runs at the end.
    std::vector<int> positions;
    for (const BattleScreenAccess::HandCard& card : handCards()) {
        if (card.highlighted) {
            positions.push_back(card.index);
        }
    }
    lockForStrategyRequest();
    CWeb::getInstance()->strategySelect(m_strategyId, joinInts(positions), m_chosenNumber);
    clearHandHighlights();
}
