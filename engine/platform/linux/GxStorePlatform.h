#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gx {

// What the store platform tells its one delegate. Every call arrives on the main thread.
class GxStorePlatformDelegate {
public:
    virtual ~GxStorePlatformDelegate() = default;

    // The platform found the game's version fine: its login may be shown.
    virtual void storeVersionCheckPassed() {}
    virtual void storeLoginSucceeded(const std::string& token) {}
    // One of the platform's pages was closed (the login view among them).
    virtual void storePageClosed(int pageCode) {}
    virtual void storePaymentResult(int resultCode) {}
    virtual void storeWebViewClosed(int code) {}
    virtual void storeLoggedOff() {}
};

// The stand-in for the app-store platform's account service: the desktop has none, so its login view is
// answered at once, on the main thread at the next scheduler step, with the token of the setting
// (setLoginToken) or, without one, with a guest token: drawn at random the first time and kept in the
// credential store of the writable folder (a file of mode 0600), so the same player logs in at every
// start. When no guest token can be kept, the login view closes as if the player had closed it. Its
// version check always passes. The application's credentials are kept in memory only, never logged; the
// configuration calls are remembered by name (getCalls) so the order a caller configures it in can be
// checked.
//
// Process-wide, made on first use. Main thread only.
class GxStorePlatform {
public:
    // The page code of the login view.
    static constexpr int kLoginPage = 1;
    static constexpr int kUserCenterPage = 2;

    static GxStorePlatform* getInstance();
    // Forgets the delegate, the configuration and the calls; answers still queued are dropped.
    static void destroyInstance();

    // The setting: the token a login answers; none leaves it to the guest token.
    static void setLoginToken(std::optional<std::string> token);
    // The writable folder's guest token, made and kept now when there is none; none when it cannot be
    // kept.
    static std::optional<std::string> guestToken();
    // A token is at most this long and holds no control character.
    static bool isValidToken(const std::string& token);
    // The application key the platform issues: 32 lowercase hexadecimal digits.
    static bool isValidAppKey(const std::string& key);

    void setAppId(int appId, const std::string& appKey);
    // Not owned; null silences the answers.
    void setDelegate(GxStorePlatformDelegate* delegate);
    GxStorePlatformDelegate* getDelegate() const { return m_delegate; }
    void setLogEnabled(bool enabled);
    void setRechargeAmount(int amount);
    void setShowLoginAfterLogoff(bool show);
    void setRechargeOpen(bool open);
    void setCloseRechargeAlertMessage(const std::string& message);
    void setLandscapeOrientations(bool left, bool right);
    // Answers storeVersionCheckPassed.
    void checkGameUpdate();
    // Answers storeLoginSucceeded with the setting's token, else the guest token, else
    // storePageClosed(kLoginPage).
    void showLoginView();
    // Logs; the desktop has no user centre to show.
    void showUserCenter();

    // The configuration and view calls received, by name ("setAppId", "setDelegate", ...), in order.
    const std::vector<std::string>& getCalls() const { return m_calls; }
    int getAppId() const { return m_appId; }
    bool hasAppKey() const { return !m_appKey.empty(); }
    const std::string& getCloseRechargeAlertMessage() const { return m_closeRechargeAlert; }

private:
    GxStorePlatform();
    void record(const char* call) { m_calls.emplace_back(call); }
    // Runs answer on the delegate of the moment at the next scheduler step, unless the platform is gone.
    void answerLater(void (*answer)(GxStorePlatformDelegate&, const std::string&), std::string text);

    GxStorePlatformDelegate* m_delegate = nullptr;
    int m_appId = 0;
    std::string m_appKey;
    std::string m_closeRechargeAlert;
    std::vector<std::string> m_calls;
    std::shared_ptr<GxStorePlatform*> m_self;
};

}  // namespace gx
