/*
 * Drives the stamina purchase from the price window through the request to the account record,
 * with a fake server answering. A test sets the VIP level and the day's purchases, opens the offer
 * with buyEnergy() and confirms or cancels it. The outcome is then read from the windows, prompts,
 * toasts, sent requests, the purchase event and the account. Settings, VIP table and account are
 * singletons, so they are dropped around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/base/GlobalConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/VipLevelTable.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/net/WebEvent.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CLayerSearchPlayerAlert.h"
#include "Classes/ui/BaseDialog.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CLayerLoading.h"
#include "Classes/ui/CLayerRetry.h"
#include "engine/GxScheduler.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "tests/support/GameServerFixture.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

// Real-time limit for the retried request to arrive, so a retry that sends nothing fails the test
// instead of hanging it.
constexpr auto kWallTimeout = std::chrono::seconds(20);

// Counts the purchases the account record is told of.
class PurchaseCounter final : public GameListener {
public:
    // Registers on construction. As a member of the fixture it already listens before SetUp()
    // runs.
    PurchaseCounter() { addListener(kWebEventPowerBought, this); }
    void onEvent(int, std::string payload) override { bodies.push_back(payload); }

    Texts bodies;
};

// The purchase on the loading page of a launched game, against the fake server, with the sample pack's
// settings (a cap of 500 stamina, 120 a purchase) and VIP table (level v allows v + 1 purchases a day).
class BuyEnergyTest : public GameServerFixture {
protected:
    // The search path is added before the singletons are dropped, so the settings and the VIP
    // table are read from the sample pack at their next use. The account starts at 40 stamina,
    // well below the cap of 500, so a purchase is possible unless a test changes that.
    void SetUp() override {
        GameServerFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(showLoadingPage());
        GxFileUtils::sharedFileUtils()->addSearchPath("Data");
        releaseAccount();
        DB_User* user = DB_User::getInstance();
        user->setMaxPower(100);
        user->setPower(40);
        user->setLastPowerRecoveryTime(user->getServerSeconds());
    }

    void TearDown() override {
        releaseAccount();
        GameServerFixture::TearDown();
    }

    // Keeps values from passing between tests. A pointer taken from one of these getInstance()
    // calls must not be used after this.
    static void releaseAccount() {
        DB_User::destroyInstance();
        GlobalConfig::destroyInstance();
        VipLevelTable::destroyInstance();
    }

    static GxNode* page() { return WindowManager::getInstance()->getCurrentSceneNode(); }

    static void setAccount(int vipLevel, int purchasesToday) {
        DB_User::getInstance()->setVipLevel(vipLevel);
        DB_User::getInstance()->setPowerBuyCount(purchasesToday);
    }

    // Looks only at the topmost window of the loading page. Null means either that no window is
    // open or that the top one is of another kind.
    static CLayerConfirmationDialog* confirmation() {
        const WindowManager::WindowStack& windows =
            WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
        return windows.empty() ? nullptr
                               : dynamic_cast<CLayerConfirmationDialog*>(windows.back()->getLayer());
    }

    // Buys through the confirmation window against the server's reply.
    void buy(const FakeGameReply& reply) {
        // The reply must be in place before onConfirm(), which sends the request. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        m_server.reply("User/BuyEn", reply);
        WindowManager::getInstance()->buyEnergy();
        ASSERT_NE(confirmation(), nullptr);
        confirmation()->onConfirm();
        EXPECT_EQ(confirmation(), nullptr) << "confirming closes the window";
        ASSERT_TRUE(waitForAnswers());
    }

    PurchaseCounter m_purchases;
};

TEST_F(BuyEnergyTest, TheConfirmationShowsTheDaysPrice) {
    struct Case {
        int vipLevel;
        int purchasesToday;
        const char* text;
    };
    // The VIP level is chosen so that one purchase is still left: level 11 allows 12, so with 11
    // made the window opens. A negative count also passes, is shown as it is and costs the top
    // price.
    const Case cases[] = {
        {0, 0, "是否要花费50命石购买120体力   （今日已购买0次）"},
        {11, 11, "是否要花费300命石购买120体力   （今日已购买11次）"},
        {12, 12, "是否要花费400命石购买120体力   （今日已购买12次）"},
        {3, -2, "是否要花费400命石购买120体力   （今日已购买-2次）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        setAccount(c.vipLevel, c.purchasesToday);
        WindowManager::getInstance()->buyEnergy();
        ASSERT_NE(confirmation(), nullptr);
        EXPECT_EQ(confirmation()->getMessage(), c.text);
        EXPECT_EQ(confirmation()->getTitle(), "购买体力");
        confirmation()->onCancel();
        EXPECT_EQ(confirmation(), nullptr);
    }
    EXPECT_EQ(m_server.requestCount(), 0u) << "cancelling sends nothing";

    // Indexed by the purchases already made: 0 and 1 cost 50, 2 to 5 cost 100, 6 to 8 cost 200, 9
    // to 11 cost 300, and from 12 on it is 400.
    const int prices[] = {50, 50, 100, 100, 100, 100, 200, 200, 200, 300, 300, 300, 400, 400};
    for (int count = 0; count < 14; ++count) {
        EXPECT_EQ(WindowManager::getEnergyPrice(count), prices[count]) << count;
    }
    EXPECT_EQ(WindowManager::getEnergyPrice(-1), 400);
}

TEST_F(BuyEnergyTest, NothingIsOfferedAtTheCapOrWithThePurchasesUsedUp) {
    DB_User::getInstance()->setPower(500);
    WindowManager::getInstance()->buyEnergy();
    EXPECT_EQ(toasts(), Texts{"当前体力已满"});

    // Back below the cap, so the next refusal can come only from the purchase count.
    DB_User::getInstance()->setPower(40);
    // Level 15 allows 16 purchases and all are used, which gives a plain toast. Level 14 with its
    // 15 used is just as spent, but there the player is asked to recharge for a higher level.
    setAccount(15, 16);
    WindowManager::getInstance()->buyEnergy();
    EXPECT_EQ(toasts(), (Texts{"当前体力已满", "今日体力次数已达上限"}));
    EXPECT_TRUE(childrenOf<BaseDialog>(page()).empty());

    setAccount(14, 15);
    WindowManager::getInstance()->buyEnergy();
    const std::vector<BaseDialog*> prompts = childrenOf<BaseDialog>(page());
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(std::string(prompts[0]->getTextLabel()->getString()),
              "今日体力次数已用尽，提升VIP等级可获得更多次数，是否充值？");
    EXPECT_EQ(std::string(prompts[0]->getTitleLabel()->getString()), "充值提醒");
    EXPECT_EQ(std::string(prompts[0]->getOkLabel()->getString()), "充值");
    // The priority is INT_MIN + 3 and the z-order INT_MAX - 1.
    EXPECT_EQ(prompts[0]->getTouchPriority(), -2147483645);
    EXPECT_EQ(prompts[0]->getZOrder(), 2147483646);
    EXPECT_TRUE(WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING).empty()) << "not a window";
    prompts[0]->onOk();
    // The prompt shrinks away (an action's first step only starts its clock), then says what its button
    // does.
    director()->getScheduler()->update(0.0f);
    // At 0.1 s the prompt is still shrinking and at 0.2 s it is gone, so the toast is tied to the
    // end of the action and not to the button press.
    director()->getScheduler()->update(0.1f);
    EXPECT_NE(toasts().back(), "充值功能暂未开放") << "not before the shrink has ended";
    director()->getScheduler()->update(0.1f);
    EXPECT_TRUE(childrenOf<BaseDialog>(page()).empty());
    EXPECT_EQ(toasts().back(), "充值功能暂未开放");
    EXPECT_EQ(m_server.requestCount(), 0u);
}

TEST_F(BuyEnergyTest, APurchaseReachesTheAccountOnce) {
    setAccount(11, 11);
    // Eleven purchases made puts the price at 300, so 450 gems become 150, and 40 stamina plus 120
    // becomes 160. The reply carries these new totals, not the differences.
    DB_User::getInstance()->setGem(450);
    buy(FakeGameReply::success("160#150#12"));

    EXPECT_EQ(m_server.lastRequest("User/BuyEn").body, "&clientver=0") << "no parameters";
    // Listeners get the whole answer, including the leading status 1 that the reply helper puts in
    // front.
    EXPECT_EQ(m_purchases.bodies, Texts{"1#160#150#12"});
    DB_User* user = DB_User::getInstance();
    EXPECT_EQ(user->getPower(), 160);
    EXPECT_EQ(user->getGem(), 150);
    EXPECT_EQ(user->getPowerBuyCount(), 12);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(BuyEnergyTest, TheServersRefusalsAreToldToThePlayer) {
    struct Case {
        const char* code;
        const char* toast;
    };
    // Codes 1 and 2 have messages of their own, while 7 gets the general failure text.
    const Case cases[] = {
        {"1", "当前能量值满"},
        {"2", "购买次数已达上限"},
        {"7", "网络请求失败"},
    };
    // Level 2 allows three purchases, yet four are tried below. That works because a refusal
    // leaves the day's count at 0.
    setAccount(2, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        buy(FakeGameReply::status('0', c.code));
        ASSERT_FALSE(toasts().empty());
        EXPECT_EQ(toasts().back(), c.toast);
    }
    EXPECT_EQ(toasts().size(), 3u);
    EXPECT_TRUE(childrenOf<BaseDialog>(page()).empty());

    // Code 3, too few gems, opens a recharge prompt instead of a toast, so the toast count stays
    // at the three from the loop.
    buy(FakeGameReply::status('0', "3"));
    const std::vector<BaseDialog*> prompts = childrenOf<BaseDialog>(page());
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(std::string(prompts[0]->getTextLabel()->getString()), "命石不足，是否充值？");
    EXPECT_EQ(std::string(prompts[0]->getTitleLabel()->getString()), "充值提醒");
    EXPECT_EQ(prompts[0]->getTouchPriority(), -2147483645);
    EXPECT_EQ(prompts[0]->getZOrder(), 2147483646);
    EXPECT_EQ(toasts().size(), 3u);

    EXPECT_TRUE(m_purchases.bodies.empty());
    EXPECT_EQ(DB_User::getInstance()->getPowerBuyCount(), 0);
    // A refusal is a valid answer, so the retry popup for failed requests does not appear.
    EXPECT_TRUE(popups().empty());
}

TEST_F(BuyEnergyTest, AServerErrorOffersTheSamePurchaseAgain) {
    setAccount(2, 0);
    // The scripted replies are used in order: the first sending fails with 500 and the retry
    // succeeds. The window is confirmed by hand below because buy() would set a reply of its own.
    m_server.script("User/BuyEn", {FakeGameReply::httpError(500), FakeGameReply::success("160#0#1")});
    WindowManager::getInstance()->buyEnergy();
    ASSERT_NE(confirmation(), nullptr);
    confirmation()->onConfirm();
    ASSERT_TRUE(waitForAnswers());
    const std::vector<CLayerRetry*> shown = popups();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(m_purchases.bodies.empty());

    shown[0]->onRetry();
    // Waits for the second request to reach the server first, so the wait for answers starts with
    // the retry already sent.
    ASSERT_TRUE(m_server.waitForRequests(2, kWallTimeout));
    ASSERT_TRUE(waitForAnswers());
    const std::vector<FakeGameRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].action, "User/BuyEn");
    EXPECT_EQ(requests[1].idempotencyKey, requests[0].idempotencyKey) << "the same purchase, not a second";
    EXPECT_EQ(m_purchases.bodies, Texts{"1#160#0#1"});
    EXPECT_EQ(DB_User::getInstance()->getPowerBuyCount(), 1);
}

}  // namespace
}  // namespace gx::test
