#include "Classes/battle/CPokerManager.h"

#include <string>

#include "Classes/base/StandInCalls.h"
#include "Classes/base/TextUtils.h"
#include "Classes/battle/CLayerPokerTable.h"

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

CPokerManager::~CPokerManager() {
    resetTable();
}

CLayerPokerTable* CPokerManager::getTable() {
    if (!m_table) {
        m_table = CLayerPokerTable::create();
        if (m_table) {
            m_table->retain();
        }
    }
    return m_table;
}

void CPokerManager::resetTable() {
    if (m_table) {
        m_table->removeFromParent();
        m_table->release();
        m_table = nullptr;
    }
}
