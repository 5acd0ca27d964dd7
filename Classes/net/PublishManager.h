#pragma once

#include <string>

// The bridge to the store platform's login: the publishing channel and platform of this build and the
// last login token, which account creation sends to the game server. Only what account creation reads is
// here yet; the login itself (the platform's login screen) comes with the start screen.
//
// Made on first use, kept for the whole run. Main thread only.
class PublishManager {
public:
    static PublishManager* getInstance();

    // 4, the channel of this build.
    int getChannel() const { return m_channel; }
    // "ios".
    std::string getPlatform() const { return m_platform; }
    // Empty until the first successful login, then the last login's token.
    std::string getToken() const { return m_token; }

    // The platform's answer to a login: flag 0 is a success, whose text is the token. A failure keeps the
    // token of an earlier success.
    void onLoginResult(int flag, const char* text);

private:
    PublishManager() = default;

    const int m_channel = 4;
    const std::string m_platform = "ios";
    std::string m_token;
};
