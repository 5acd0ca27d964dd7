/*
 * Exercises the store login from the request to the callback. A test registers a callback with
 * PublishManager, builds a PPLoginController, which configures the platform and asks for an update
 * check, and then steps the scheduler until the platform has answered. The outcome reaches the
 * callback, which records it in m_results as "ok" plus the token or "failed" plus the message. The
 * platform instance and its login token are static state, so the fixture resets them on both sides
 * of each test.
 */
#include "app/PPLoginController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Classes/net/PublishManager.h"
#include "engine/GxScheduler.h"
#include "engine/platform/linux/GxCredentialStore.h"
#include "engine/platform/linux/GxStorePlatform.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

// The login controller against the desktop's store platform, whose answers come at the next steps.
class PPLoginControllerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxStorePlatform::destroyInstance();
        GxStorePlatform::setLoginToken(std::nullopt);
    }

    void TearDown() override {
        // The platform is reset while the game fixture is still up, in the reverse order of SetUp.
        GxStorePlatform::setLoginToken(std::nullopt);
        GxStorePlatform::destroyInstance();
        GameFixture::TearDown();
    }

    void login() {
        PublishManager::getInstance()->login([this](PublishLoginInfo info) {
            m_results.push_back((info.success ? "ok " : "failed ") + info.text);
        });
    }

    // Platform answers arrive on scheduler updates: the first step brings the version answer and
    // the login view, the second the login result. Tests that need a result therefore take two
    // steps.
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            director()->getScheduler()->update(1.0f / 30.0f);
        }
    }

    std::vector<std::string> m_results;
};

TEST_F(PPLoginControllerTest, ConfiguresThePlatformThenShowsTheLoginOnceTheVersionPasses) {
    PPLoginController controller(5012, kKey);
    GxStorePlatform* platform = GxStorePlatform::getInstance();
    EXPECT_EQ(platform->getCalls(),
              (std::vector<std::string>{"setAppId", "setDelegate", "setLogEnabled", "setRechargeAmount",
                                        "setShowLoginAfterLogoff", "setRechargeOpen",
                                        "setCloseRechargeAlertMessage", "setLandscapeOrientations",
                                        "checkGameUpdate"}));
    EXPECT_EQ(platform->getAppId(), 5012);
    EXPECT_TRUE(platform->hasAppKey());
    EXPECT_EQ(platform->getCloseRechargeAlertMessage(), "关闭充值?");
    EXPECT_EQ(platform->getDelegate(), &controller);
    steps(1);
    EXPECT_EQ(platform->getCalls().back(), "showLoginView");
}

TEST_F(PPLoginControllerTest, ASuccessDeliversTheTokenAndALaterClosedPageNothing) {
    GxStorePlatform::setLoginToken("tok-store");
    login();
    PPLoginController controller(1, kKey);
    steps(2);
    EXPECT_EQ(m_results, std::vector<std::string>{"ok tok-store"});
    EXPECT_TRUE(controller.isInit());
    EXPECT_EQ(PublishManager::getInstance()->getToken(), "tok-store");
    // The login has already been answered, so closing a page now must not add a "failed" entry;
    // the count stays at one.
    controller.storePageClosed(GxStorePlatform::kUserCenterPage);
    EXPECT_EQ(m_results.size(), 1u);
}

TEST_F(PPLoginControllerTest, WithoutATokenSettingTheGuestTokenLogsIn) {
    login();
    PPLoginController controller(1, kKey);
    steps(2);
    const std::optional<std::string> guest = GxStorePlatform::guestToken();
    ASSERT_TRUE(guest);
    EXPECT_EQ(m_results, std::vector<std::string>{"ok " + *guest});
}

TEST_F(PPLoginControllerTest, APageClosedBeforeALoginFailsAndTheNextLoginAnswersItsOwnCallback) {
    // No guest token can be kept, so the login view closes without a login.
    std::filesystem::create_directory(GxCredentialStore::getPath());
    login();
    PPLoginController first(1, kKey);
    steps(2);
    EXPECT_EQ(m_results, std::vector<std::string>{"failed 登录失败"});
    EXPECT_FALSE(first.isInit());

    std::vector<std::string> second;
    // With the directory gone and a token set, the second attempt can succeed. The first
    // controller is still alive at this point, so this also shows that the newer one takes over
    // the answer.
    std::filesystem::remove(GxCredentialStore::getPath());
    GxStorePlatform::setLoginToken("tok-again");
    PublishManager::getInstance()->login([&second](PublishLoginInfo info) { second.push_back(info.text); });
    PPLoginController next(1, kKey);
    steps(2);
    EXPECT_EQ(second, std::vector<std::string>{"tok-again"});
    EXPECT_EQ(m_results.size(), 1u) << "the first callback was replaced";
}

TEST_F(PPLoginControllerTest, AnAnswerAfterTheControllerWentReachesNothing) {
    GxStorePlatform::setLoginToken("tok-late");
    login();
    { PPLoginController gone(1, kKey); }
    // The controller was destroyed before a single step ran, so the platform still has answers to
    // give. Its destructor must clear the delegate, or the steps below would call into a dead
    // object.
    EXPECT_EQ(GxStorePlatform::getInstance()->getDelegate(), nullptr);
    steps(2);
    EXPECT_TRUE(m_results.empty());
}

}  // namespace
}  // namespace gx::test
