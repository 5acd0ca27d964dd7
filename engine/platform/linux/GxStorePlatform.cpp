#include "engine/platform/linux/GxStorePlatform.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/platform/linux/GxCredentialStore.h"

namespace gx {

namespace {

constexpr size_t kMaxTokenLength = 4096;
constexpr size_t kAppKeyLength = 32;
// The item of the credential store holding the guest token.
constexpr const char* kGuestTokenKey = "storeGuestToken";
constexpr int kGuestTokenWords = 4;

std::unique_ptr<GxStorePlatform>& instanceSlot() {
    static std::unique_ptr<GxStorePlatform> instance;
    return instance;
}

std::optional<std::string>& loginToken() {
    static std::optional<std::string> token;
    return token;
}

// 128 bits from the system's random device, in hexadecimal.
std::string drawGuestToken() {
    std::random_device device;
    std::string token = "guest-";
    for (int i = 0; i < kGuestTokenWords; ++i) {
        char word[9];
        std::snprintf(word, sizeof(word), "%08x", static_cast<unsigned>(device()));
        token += word;
    }
    return token;
}

}  // namespace

std::optional<std::string> GxStorePlatform::guestToken() {
    std::optional<std::string> kept = GxCredentialStore::stringForKey(kGuestTokenKey);
    if (kept && isValidToken(*kept)) {
        return kept;
    }
    const std::string token = drawGuestToken();
    if (!GxCredentialStore::setStrings({{kGuestTokenKey, token}})) {
        GxLog("store platform: no guest token can be kept in the writable folder; the login is closed");
        return std::nullopt;
    }
    return token;
}

GxStorePlatform::GxStorePlatform() : m_self(std::make_shared<GxStorePlatform*>(this)) {}

GxStorePlatform* GxStorePlatform::getInstance() {
    std::unique_ptr<GxStorePlatform>& slot = instanceSlot();
    if (!slot) {
        slot.reset(new GxStorePlatform());
    }
    return slot.get();
}

void GxStorePlatform::destroyInstance() {
    std::unique_ptr<GxStorePlatform>& slot = instanceSlot();
    if (slot) {
        *slot->m_self = nullptr;
        slot.reset();
    }
}

void GxStorePlatform::setLoginToken(std::optional<std::string> token) {
    loginToken() = std::move(token);
}

bool GxStorePlatform::isValidToken(const std::string& token) {
    return !token.empty() && token.size() <= kMaxTokenLength &&
           std::none_of(token.begin(), token.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool GxStorePlatform::isValidAppKey(const std::string& key) {
    return key.size() == kAppKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void GxStorePlatform::setAppId(int appId, const std::string& appKey) {
    record("setAppId");
    m_appId = appId;
    m_appKey = appKey;
}

void GxStorePlatform::setDelegate(GxStorePlatformDelegate* delegate) {
    record("setDelegate");
    m_delegate = delegate;
}

// The desktop has no store to log, charge or turn: these settings only leave their names behind.
void GxStorePlatform::setLogEnabled(bool) {
    record("setLogEnabled");
}

void GxStorePlatform::setRechargeAmount(int) {
    record("setRechargeAmount");
}

void GxStorePlatform::setShowLoginAfterLogoff(bool) {
    record("setShowLoginAfterLogoff");
}

void GxStorePlatform::setRechargeOpen(bool) {
    record("setRechargeOpen");
}

void GxStorePlatform::setCloseRechargeAlertMessage(const std::string& message) {
    record("setCloseRechargeAlertMessage");
    m_closeRechargeAlert = message;
}

void GxStorePlatform::setLandscapeOrientations(bool, bool) {
    record("setLandscapeOrientations");
}

void GxStorePlatform::checkGameUpdate() {
    record("checkGameUpdate");
    answerLater(
        [](GxStorePlatformDelegate& delegate, const std::string&) { delegate.storeVersionCheckPassed(); },
        "");
}

void GxStorePlatform::showLoginView() {
    record("showLoginView");
    const std::optional<std::string> token = loginToken() ? loginToken() : guestToken();
    if (token) {
        answerLater([](GxStorePlatformDelegate& delegate,
                       const std::string& text) { delegate.storeLoginSucceeded(text); },
                    *token);
    } else {
        answerLater([](GxStorePlatformDelegate& delegate,
                       const std::string&) { delegate.storePageClosed(kLoginPage); },
                    "");
    }
}

void GxStorePlatform::showUserCenter() {
    record("showUserCenter");
    GxLog("store platform: the user centre is not available on this platform");
}

void GxStorePlatform::answerLater(void (*answer)(GxStorePlatformDelegate&, const std::string&),
                                  std::string text) {
    std::weak_ptr<GxStorePlatform*> self = m_self;
    GxDirector::sharedDirector()->performAfterDelay(
        [self, answer, text = std::move(text)] {
            const std::shared_ptr<GxStorePlatform*> platform = self.lock();
            if (platform && *platform && (*platform)->m_delegate) {
                answer(*(*platform)->m_delegate, text);
            }
        },
        0.0f);
}

}  // namespace gx
