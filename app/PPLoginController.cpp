/*
 * Drives one store login: the constructor configures the platform and starts its update check, and
 * the delegate calls then open the login view and report the outcome.
 */
#include "app/PPLoginController.h"

#include "Classes/net/PublishManager.h"

namespace {

constexpr int kRechargeAmount = 10;
constexpr const char* kCloseRechargeAlert = "关闭充值?";
constexpr const char* kLoginFailed = "登录失败";

}  // namespace

PPLoginController::PPLoginController(int appId, const std::string& appKey) {
    gx::GxStorePlatform* platform = gx::GxStorePlatform::getInstance();
    platform->setAppId(appId, appKey);
    // Set before checkGameUpdate, so that this controller hears of the check's result.
    platform->setDelegate(this);
    platform->setLogEnabled(false);
    platform->setRechargeAmount(kRechargeAmount);
    platform->setShowLoginAfterLogoff(true);
    platform->setRechargeOpen(true);
    platform->setCloseRechargeAlertMessage(kCloseRechargeAlert);
    platform->setLandscapeOrientations(true, true);
    platform->checkGameUpdate();
}

PPLoginController::~PPLoginController() {
    gx::GxStorePlatform* platform = gx::GxStorePlatform::getInstance();
    // A newer controller may have become the delegate since; it must not be unhooked.
    if (platform->getDelegate() == this) {
        platform->setDelegate(nullptr);
    }
}

void PPLoginController::storeVersionCheckPassed() {
    gx::GxStorePlatform::getInstance()->showLoginView();
}

void PPLoginController::storeLoginSucceeded(const std::string& token) {
    m_isInit = true;
    PublishManager::getInstance()->onLoginResult(0, token.c_str());
}

void PPLoginController::storePageClosed(int) {
    // After a delivered login, closing a page must not report a failure.
    if (!m_isInit) {
        PublishManager::getInstance()->onLoginResult(1, kLoginFailed);
    }
}
