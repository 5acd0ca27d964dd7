#include "Classes/net/PublishManager.h"

#include <gtest/gtest.h>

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

}  // namespace
