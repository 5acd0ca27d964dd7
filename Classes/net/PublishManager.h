#pragma once

#include <functional>
#include <string>

// What a store login answers: on success the login token, else the failure text ("登录失败").
struct PublishLoginInfo {
    bool success = false;
    std::string text;
};

// The bridge to the store platform's login: the publishing channel and platform of this build, the last
// login token, which account creation sends to the game server, and the one callback waiting for a
// login's result. The platform side (the application's store login controller) answers through
// onLoginResult.
//
// Made on first use, kept for the whole run. Main thread only.
class PublishManager {
public:
    using LoginCallback = std::function<void(PublishLoginInfo)>;

    static PublishManager* getInstance();

    // 4, the channel of this build.
    int getChannel() const { return m_channel; }
    // "ios".
    std::string getPlatform() const { return m_platform; }
    // Empty until the first successful login, then the last login's token.
    std::string getToken() const { return m_token; }

    // Opens the platform's login; its result, and any later one, goes to callback, which replaces the
    // callback of an earlier login.
    void login(LoginCallback callback);
    // Shows the platform's user centre.
    void openUserCenter();

    // The platform's answer to a login: flag 0 is a success, whose text is the token. A failure keeps the
    // token of an earlier success. The waiting callback hears of either and stays for later results.
    void onLoginResult(int flag, const char* text);

private:
    PublishManager() = default;

    const int m_channel = 4;
    const std::string m_platform = "ios";
    std::string m_token;
    LoginCallback m_loginCallback;
};
