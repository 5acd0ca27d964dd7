#include "Classes/shell/GameGuideManager.h"

namespace {

GameGuideManager* s_instance = nullptr;
bool s_enabled = true;

}  // namespace

GameGuideManager* GameGuideManager::getInstance() {
    if (!s_instance) {
        s_instance = new GameGuideManager();
    }
    return s_instance;
}

void GameGuideManager::destroyInstance() {
    if (s_instance) {
        s_instance->release();
        s_instance = nullptr;
    }
}

void GameGuideManager::setEnabled(bool enabled) {
    s_enabled = enabled;
}

bool GameGuideManager::isEnabled() {
    return s_enabled;
}
