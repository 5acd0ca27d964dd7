#include "Classes/net/PublishManager.h"

PublishManager* PublishManager::getInstance() {
    static PublishManager* const instance = new PublishManager();
    return instance;
}

void PublishManager::onLoginResult(int flag, const char* text) {
    if (flag == 0 && text) {
        m_token = text;
    }
}
