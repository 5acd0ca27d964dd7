#include "Classes/net/PublishManager.h"

#include "Classes/net/PlatformBridge.h"

PublishManager* PublishManager::getInstance() {
    static PublishManager* const instance = new PublishManager();
    return instance;
}

void PublishManager::login(LoginCallback callback) {
    m_loginCallback = std::move(callback);
    callPublishLogin();
}

void PublishManager::openUserCenter() {
    callOpenUserCenter();
}

void PublishManager::onLoginResult(int flag, const char* text) {
    const std::string answer = text ? text : "";
    if (flag == 0) {
        m_token = answer;
    }
    if (m_loginCallback) {
        // The callback may start another login, which replaces the stored one while this copy runs.
        const LoginCallback callback = m_loginCallback;
        callback(PublishLoginInfo{flag == 0, answer});
    }
}
