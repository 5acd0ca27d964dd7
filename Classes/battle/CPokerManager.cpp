#include "Classes/battle/CPokerManager.h"

#include <string>

#include "Classes/base/StandInCalls.h"
#include "Classes/base/TextUtils.h"

void CPokerManager::setTypeId(int typeId) {
    StandInCalls::record("CPokerManager::setTypeId(" + intToString(typeId) + ")");
    m_typeId = typeId;
}

void CPokerManager::collectUnusedCards(const std::vector<Poker>& played) {
    std::string cards;
    for (const Poker& card : played) {
        cards += (cards.empty() ? "" : ";") + intToString(card.cardId) + "," + intToString(card.number);
    }
    StandInCalls::record("CPokerManager::collectUnusedCards(" + cards + ")");
}
