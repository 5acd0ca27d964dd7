#include "Classes/battle/NewBattleLayer.h"

#include "Classes/battle/CPokerManager.h"

namespace {

NewBattleLayer* s_instance = nullptr;

}  // namespace

NewBattleLayer* NewBattleLayer::getInstance() {
    if (!s_instance) {
        s_instance = new NewBattleLayer();
        s_instance->init();
    }
    return s_instance;
}

void NewBattleLayer::destroyInstance() {
    if (s_instance) {
        s_instance->release();
        s_instance = nullptr;
    }
}

NewBattleLayer::~NewBattleLayer() {
    if (m_pokerManager) {
        m_pokerManager->release();
    }
}

CPokerManager* NewBattleLayer::getPokerManager() {
    if (!m_pokerManager) {
        m_pokerManager = new CPokerManager();
    }
    return m_pokerManager;
}
