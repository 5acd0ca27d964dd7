/*
 * Answers the questions the windows over the battle put to its hand, keeping no card state of its
 * own. Requests go through the hand's card manager: cards leave as HandCard copies, and highlights
 * change on a card's view. A slot or index without a card gives false or does nothing.
 */
#include <vector>

#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/Poker.h"
#include "Classes/battle/StrategyButton.h"
#include "Classes/ui/CPokerView.h"

namespace {

// The highlight is read from the view, so the card must already have one.
BattleScreenAccess::HandCard faceOf(const CPoker* card) {
    BattleScreenAccess::HandCard face;
    face.index = card->getIndex();
    face.generalCard = card->isGeneralCard();
    face.highlighted = card->getView()->isSelected();
    return face;
}

}  // namespace

void NewBattleLayer::unselectHand() {
    getPokerManager()->unselectAll();
}

void NewBattleLayer::chooseKind3Cards() {
    getPokerManager()->selectCardsOfKind3();
}

std::vector<BattleScreenAccess::HandCard> NewBattleLayer::handCards() {
    std::vector<HandCard> cards;
    for (const CPoker* card : getPokerManager()->getHandList()) {
        cards.push_back(faceOf(card));
    }
    return cards;
}

// On false the caller's card is left as it was.
bool NewBattleLayer::handCardInSlot(int slot, HandCard& card) {
    const CPoker* found = getPokerManager()->findCardByKey(slot);
    if (!found) {
        return false;
    }
    card = faceOf(found);
    return true;
}

void NewBattleLayer::setHandCardHighlighted(int slot, bool highlighted) {
    if (CPoker* card = getPokerManager()->findCardByKey(slot)) {
        if (highlighted) {
            card->getView()->select();
        } else {
            card->getView()->unselect();
        }
    }
}

void NewBattleLayer::clearHandHighlights() {
    getPokerManager()->clearViewHighlights();
}

// The card is found by its index, not by slot; the object in the hand stays and takes the new
// values.
bool NewBattleLayer::turnOverHandCard(const Poker& card) {
    CPoker* old = getPokerManager()->findCardByIndex(card.index);
    if (!old) {
        return false;
    }
    old->setPokerWithFlip(card);
    return true;
}

// Changes the button's number and leaves the battle model's points alone.
void NewBattleLayer::showStrategyGauge(int points) {
    if (StrategyButton* button = StrategyButton::getCurrent()) {
        button->setValue(points);
    }
}
