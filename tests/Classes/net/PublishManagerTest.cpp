/*
 * Plays the platform's part in a login: the tests call onLoginResult themselves, then look at the
 * stored token and at which callback heard the result. Both tests work on the one shared instance,
 * so a token or callback left by one is still there for the other.
 */
#include "Classes/net/PublishManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/net/PlatformBridge.h"

namespace {

TEST(PublishManagerTest, KeepsTheTokenOfTheLastSuccessfulLogin) {
    PublishManager* publish = PublishManager::getInstance();
    EXPECT_EQ(publish->getChannel(), 4);
    EXPECT_EQ(publish->getPlatform(), "ios");
    publish->onLoginResult(0, "first");
    EXPECT_EQ(publish->getToken(), "first");
    publish->onLoginResult(1, "登录失败");
    EXPECT_EQ(publish->getToken(), "first") << "a failure keeps the earlier token";
    publish->onLoginResult(0, "second");
    EXPECT_EQ(publish->getToken(), "second");
}

// Each login opens the platform's login and replaces the waiting callback, which stays for later results;
// a callback may log in again from inside.
TEST(PublishManagerTest, ResultsReachTheCallbackOfTheLatestLogin) {
    int opened = 0;
    int centres = 0;
    setPlatformBridge({[&opened] { ++opened; }, [&centres] { ++centres; }});
    PublishManager* publish = PublishManager::getInstance();
    std::vector<std::string> first;
    std::vector<std::string> second;
    // The failure arrives while this callback is running, and its nested login replaces the very
    // callback being run. So first gets just the failure, and tok-2 and tok-3 both land in second.
    publish->login([&](PublishLoginInfo info) {
        first.push_back(info.text);
        if (!info.success) {
            publish->login([&second](PublishLoginInfo again) {
                second.push_back((again.success ? "ok " : "failed ") + again.text);
            });
        }
    });
    EXPECT_EQ(opened, 1);
    publish->onLoginResult(1, "登录失败");
    EXPECT_EQ(opened, 2);
    publish->onLoginResult(0, "tok-2");
    publish->onLoginResult(0, "tok-3");
    EXPECT_EQ(first, std::vector<std::string>{"登录失败"});
    EXPECT_EQ(second, (std::vector<std::string>{"ok tok-2", "ok tok-3"}));
    EXPECT_EQ(publish->getToken(), "tok-3");

    publish->openUserCenter();
    EXPECT_EQ(centres, 1);
    // The bridge's lambdas and the waiting callback refer to locals of this test, so both are
    // replaced before it returns.
    setPlatformBridge({});
    publish->login(nullptr);
}

}  // namespace
