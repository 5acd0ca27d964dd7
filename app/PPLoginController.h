#pragma once

#include <string>

#include "engine/platform/linux/GxStorePlatform.h"

// The store platform's login, on the platform side: made for each login, it configures the platform's
// account service with the application's credentials and becomes its delegate; the platform's version
// check passing opens the login view, and the view's outcome goes to PublishManager::onLoginResult.
// A page closed before this controller delivered a login is a failed login ("登录失败"); after one it
// is nothing. The root view controller keeps it. Main thread only.
class PPLoginController : public gx::GxStorePlatformDelegate {
public:
    // appId and appKey: the application's credentials from the platform, settings of the build.
    PPLoginController(int appId, const std::string& appKey);
    ~PPLoginController() override;
    PPLoginController(const PPLoginController&) = delete;
    PPLoginController& operator=(const PPLoginController&) = delete;

    // Whether this controller has delivered a successful login.
    bool isInit() const { return m_isInit; }
    void setIsInit(bool isInit) { m_isInit = isInit; }

    void storeVersionCheckPassed() override;
    void storeLoginSucceeded(const std::string& token) override;
    void storePageClosed(int pageCode) override;

private:
    bool m_isInit = false;
};
