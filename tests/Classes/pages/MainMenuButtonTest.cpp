/*
 * Drives the town's picture buttons with simulated fingers and checks their clicks, pictures and
 * red dots. The plain button is tested through a counting target behind its action, which also
 * shows when the button lets that action go. The sign-in, events and recharge buttons are placed
 * at fixed points and tapped there, and the outcome is read from the window stack or the toasts.
 * The dots are checked both as a button is put on stage and while it stays there.
 */
#include "Classes/pages/MainMenuButton.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/pages/GameTips.h"
#include "Classes/pages/MMBGameEvent.h"
#include "Classes/pages/MMBRecharge.h"
#include "Classes/pages/MMBRegistration.h"
#include "Classes/quests/CLayerEverydaySignIn.h"
#include "Classes/quests/CLayerGameEvents.h"
#include "Classes/quests/EveryDay.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/sprites/GxSprite.h"
#include "tests/Classes/ui/TopBarFixture.h"

namespace gx::test {
namespace {

class MainMenuButtonTest : public TopBarFixture {
protected:
    // Counts the clicks. It is a reference-counted object so that a test can also see who still
    // holds it.
    struct Target : GxObject {
        void hit() { ++hits; }
        int hits = 0;
    };
    void TearDown() override {
        // Tests that never call plainButton leave this null. The release gives up only the test's
        // own reference; a button still on stage keeps the target through its action.
        if (m_target) {
            m_target->release();
        }
        TopBarFixture::TearDown();
    }
    // Call it once per test: m_target keeps a single reference, and a second call would overwrite
    // it before TearDown could release it.
    MainMenuButton* plainButton() {
        m_target = new Target();
        return add(MainMenuButton::create("zhu_jie_mian_wu_jiang.png", "zhu_jie_mian_jun_tuan.png",
                                          GxCallFunc::create(m_target, gxSelector(&Target::hit))),
                   GxPoint(400.0f, 300.0f));
    }

    Target* m_target = nullptr;
};

// The icon stands on the button's origin, centred sideways: its middle is 40 points above it.
const GxPoint kOnIcon(400.0f, 340.0f);
// 100 points below the button's origin, so under the icon altogether.
const GxPoint kOffIcon(400.0f, 200.0f);

TEST_F(MainMenuButtonTest, ATouchBegunAndEndedOnTheIconClicks) {
    MainMenuButton* button = plainButton();
    m_fingers.down(kOnIcon);
    // The two pictures swap on touch down, so exactly one of them is visible at any moment of the
    // touch.
    EXPECT_TRUE(button->getPressedIcon()->isVisible());
    EXPECT_FALSE(button->getIcon()->isVisible());
    m_fingers.up(kOnIcon);
    EXPECT_EQ(m_target->hits, 1);
    EXPECT_TRUE(button->getIcon()->isVisible());
    EXPECT_FALSE(button->getPressedIcon()->isVisible());
}

TEST_F(MainMenuButtonTest, ATouchEndedOffTheIconRestoresItAndRunsNothing) {
    MainMenuButton* button = plainButton();
    m_fingers.down(kOnIcon);
    m_fingers.up(kOffIcon);
    EXPECT_EQ(m_target->hits, 0);
    EXPECT_TRUE(button->getIcon()->isVisible());
    EXPECT_FALSE(button->getPressedIcon()->isVisible());
    m_fingers.down(kOnIcon);
    // Cancelled right on the icon, where lifting the finger would have clicked: a cancel restores
    // the picture but never runs the action.
    m_fingers.cancel(kOnIcon);
    EXPECT_EQ(m_target->hits, 0);
    EXPECT_TRUE(button->getIcon()->isVisible()) << "cancelled";
}

// The touch is decided where it goes down. Sliding onto the icon afterwards and lifting there does
// not count as a click.
TEST_F(MainMenuButtonTest, ATouchBegunOffTheIconIsNotTaken) {
    MainMenuButton* button = plainButton();
    m_fingers.down(kOffIcon);
    EXPECT_TRUE(button->getIcon()->isVisible());
    m_fingers.up(kOnIcon);
    EXPECT_EQ(m_target->hits, 0);
}

TEST_F(MainMenuButtonTest, LeavingLetsTheActionAndItsTargetGo) {
    MainMenuButton* button = plainButton();
    // Only the button's action holds the target once the pool has let its own claims go.
    drain();
    const unsigned int held = m_target->retainCount();
    // No drain follows, so the drop has to come from the removal itself: the button goes, and its
    // action with it. Reading the count afterwards is fine because the test still holds its own
    // reference.
    button->removeFromParentAndCleanup(true);
    EXPECT_LT(m_target->retainCount(), held);
}

TEST_F(MainMenuButtonTest, TheSignInDotShowsWhileARewardWaits) {
    EveryDay* signIn = user()->getEveryDay();
    // Nothing listed; a plain first day; a first day doubled from VIP 1, the player's level.
    signIn->parseItemList("");
    user()->setVipLevel(1);
    for (const auto& [list, rewards] :
         std::vector<std::pair<const char*, int>>{{"", 0}, {"10,100,0,0", 1}, {"10,100,1,0", 2}}) {
        signIn->parseItemList(list);
        // Checks the premise first, so a wrong count is not mistaken for a fault of the dot. With
        // VIP 1 the last list gives two claims, and the dot is the same as for one.
        ASSERT_EQ(signIn->getAvailableRewardCount(), rewards) << list;
        // A new button each round, so the dot is judged as the button first shows it.
        MMBRegistration* button =
            add(MMBRegistration::create("zhu_xin_jie_ming_qian_dao.png", "zhu_xin_jie_ming_qian_dao.png"),
                GxPoint(241.5f, 537.5f));
        EXPECT_EQ(button->isRedDotVisible(), rewards >= 1) << rewards;
        EXPECT_TRUE(button->getRedDot()->getPosition().equals(GxPoint(24.0f, 22.5f)));
        button->removeFromParentAndCleanup(true);
        // The pointer now serves only as the key the button registered under. A listener left
        // behind would be called for a button that is gone.
        EXPECT_FALSE(GameTips::getInstance()->hasListener(button)) << "it left the reminders";
    }
}

TEST_F(MainMenuButtonTest, TheTopBarButtonsOpenTheirWindowsOrSayRechargingIsNotOffered) {
    add(MMBRegistration::create("zhu_xin_jie_ming_qian_dao.png", "zhu_xin_jie_ming_qian_dao.png"),
        GxPoint(241.5f, 537.5f));
    add(MMBGameEvent::create("zhu_xin_jie_ming_jing_cai_huo_dong.png",
                             "zhu_xin_jie_ming_jing_cai_huo_dong.png"),
        GxPoint(323.5f, 539.0f));
    MMBRecharge* recharge =
        add(MMBRecharge::create("zhu_xin_jie_ming_chong_zhi.png", "zhu_xin_jie_ming_chong_zhi.png"),
            GxPoint(407.5f, 537.5f));
    // The reminder buttons' pictures are centred on them.
    m_fingers.tap(GxPoint(241.5f, 537.5f));
    EXPECT_NE(dynamic_cast<CLayerEverydaySignIn*>(topWindow()), nullptr);
    // Each window is closed before the next tap, so that it neither covers the bar nor spoils the
    // window count of zero after the recharge tap.
    windows()->popWindow(nullptr);
    m_fingers.tap(GxPoint(323.5f, 539.0f));
    EXPECT_NE(dynamic_cast<CLayerGameEvents*>(topWindow()), nullptr);
    windows()->popWindow(nullptr);
    m_fingers.tap(GxPoint(407.5f, 537.5f));
    EXPECT_EQ(windowCount(), 0u);
    EXPECT_EQ(toasts(), std::vector<std::string>{"充值功能暂未开放"});
    EXPECT_FALSE(recharge->isRedDotVisible());
}

// One button stays on stage throughout, so the dot has to change through the reminder's call, in
// both directions, not by building the button again.
TEST_F(MainMenuButtonTest, TheEventsDotFollowsItsReminder) {
    MMBGameEvent* events = add(MMBGameEvent::create("zhu_xin_jie_ming_jing_cai_huo_dong.png",
                                                    "zhu_xin_jie_ming_jing_cai_huo_dong.png"),
                               GxPoint(323.5f, 539.0f));
    EXPECT_FALSE(events->isRedDotVisible());
    remind(GameTips::kEventTask, true);
    EXPECT_TRUE(events->isRedDotVisible());
    remind(GameTips::kEventTask, false);
    EXPECT_FALSE(events->isRedDotVisible());
}

}  // namespace
}  // namespace gx::test
