/*
 * Drives the main page's value panels and its avatar panel with simulated fingers and checks what
 * they show and what a touch sets off. Values go in through the account's setters and the labels
 * are read straight afterwards, with no frame in between, so the panels have to follow at once.
 * Touch points are mostly worked out from the panel's own nodes, and the result is read from the
 * top window, the toasts, the stamina popup or, for the avatar, a target that counts its calls.
 */
#include "Classes/ui/UserInfoPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/CFormationConfig.h"
#include "Classes/quests/CLayerGoldMint.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CLayerEnergyInfo.h"
#include "Classes/ui/UserInfoPanelAvatar.h"
#include "Classes/ui/UserInfoPanelEnergy.h"
#include "Classes/ui/UserInfoPanelMoney.h"
#include "Classes/ui/UserInfoPanelRMB.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "tests/Classes/ui/TopBarFixture.h"

namespace gx::test {
namespace {

const GxPoint kPanelAt(582.0f, 604.5f);

class UserInfoPanelTest : public TopBarFixture {
protected:
    // A point on the frame well away from the plus, and the plus's centre.
    GxPoint onFrame(UserInfoPanel* panel) const { return panel->getPosition() + GxPoint(40.0f, 0.0f); }
    // The plus's position is in the panel's coordinates, while the fingers work in world points,
    // so the panel converts it.
    static GxPoint onPlus(UserInfoPanel* panel) {
        return panel->convertToWorldSpace(panel->getPlus()->getPosition());
    }
    // The popup is one shared instance, so this tells that it is up, not which panel put it there.
    static bool popupShown() { return CLayerEnergyInfo::getInstance()->isShown(); }
    // With no window open topWindow() is null, and the cast of null is null too, so an empty stack
    // reads as no offer.
    static bool offeredPurchase() { return dynamic_cast<CLayerConfirmationDialog*>(topWindow()) != nullptr; }
};

TEST_F(UserInfoPanelTest, APanelShowsItsValueWithEveryDigitAndFollowsTheAccount) {
    // Set before the panels exist, so the first checks cover the value a panel takes when it is
    // made; the setters further down cover the changes it follows later.
    user()->setMoney(1234567);
    user()->setGem(80);
    auto* copper = add(UserInfoPanelMoney::create(), GxPoint(830.0f, 604.5f));
    auto* gems = add(UserInfoPanelRMB::create(), GxPoint(323.0f, 604.5f));
    EXPECT_STREQ(copper->getValueLabel()->getString(), "1234567");
    EXPECT_STREQ(gems->getValueLabel()->getString(), "80");
    // A long number shrinks to end before the icon; a short one keeps its size.
    EXPECT_LT(copper->getValueLabel()->boundingBox().getMaxX(), copper->getIcon()->boundingBox().getMinX());
    EXPECT_FLOAT_EQ(gems->getValueLabel()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(copper->getPlus()->getPositionX(), -0.5f * copper->getFrame()->getContentSize().width);
    auto* parentLayer = dynamic_cast<GxLayer*>(copper->getParent());
    // The parent need not be a layer: the cast then gives null and the expected priority is 0.
    // With a layer at -10 the panel is expected at -11, the smaller number coming first.
    EXPECT_EQ(copper->getTouchPriority(), parentLayer ? parentLayer->getTouchPriority() - 1 : 0)
        << "one before its parent layer's";
    user()->setMoney(5);
    user()->setGem(7);
    EXPECT_STREQ(copper->getValueLabel()->getString(), "5");
    EXPECT_STREQ(gems->getValueLabel()->getString(), "7");
    copper->removeFromParentAndCleanup(true);
    // No expectation follows: the point is that a change of money runs through after the panel has
    // left. The copper pointer must not be used from here on, as nothing in the test keeps the
    // panel alive.
    user()->setMoney(6);
}

TEST_F(UserInfoPanelTest, ATapAnywhereOnTheCopperFrameOpensTheGoldMint) {
    auto* copper = add(UserInfoPanelMoney::create(), GxPoint(830.0f, 604.5f));
    m_fingers.down(onFrame(copper));
    // The finger is 40 points from the panel's centre and not on the plus, yet the plus shows as
    // pressed: on this panel the whole frame is the button.
    EXPECT_TRUE(copper->getPressedPlus()->isVisible());
    EXPECT_FALSE(copper->getPlus()->isVisible());
    m_fingers.up(onFrame(copper));
    EXPECT_NE(dynamic_cast<CLayerGoldMint*>(topWindow()), nullptr);
    EXPECT_TRUE(copper->getPlus()->isVisible());
    EXPECT_FALSE(copper->getPressedPlus()->isVisible());
}

TEST_F(UserInfoPanelTest, ATouchLiftedOffTheFrameOpensNothing) {
    auto* copper = add(UserInfoPanelMoney::create(), GxPoint(830.0f, 604.5f));
    m_fingers.down(onFrame(copper));
    // 204.5 points below the panel, far off its frame. The plus must return to its normal look
    // even though nothing is opened.
    m_fingers.up(GxPoint(830.0f, 400.0f));
    EXPECT_EQ(windowCount(), 0u);
    EXPECT_TRUE(copper->getPlus()->isVisible());
}

TEST_F(UserInfoPanelTest, TheGemPanelSaysRechargingIsNotOffered) {
    auto* gems = add(UserInfoPanelRMB::create(), GxPoint(323.0f, 604.5f));
    m_fingers.tap(onFrame(gems));
    // The list is compared whole, so one tap that raised two toasts would fail as well.
    EXPECT_EQ(toasts(), std::vector<std::string>{"充值功能暂未开放"});
    EXPECT_EQ(windowCount(), 0u);
}

// The plus is drawn centred on the frame's left edge: its centre and its left half, outside the frame,
// answer as the frame does, on both panels whose plus a tap anywhere runs.
TEST_F(UserInfoPanelTest, TheWholePlusOfTheCopperAndGemPanelsAnswersWhereItIsDrawn) {
    struct Case {
        const char* panel;
        // The two create() functions return different types. Lambdas without captures convert to
        // this plain function pointer and cast the result to the shared base, so one loop can run
        // both panels.
        UserInfoPanel* (*create)();
        bool opensTheMint;
    };
    const Case cases[] = {
        {"gems", [] { return static_cast<UserInfoPanel*>(UserInfoPanelRMB::create()); }, false},
        {"copper", [] { return static_cast<UserInfoPanel*>(UserInfoPanelMoney::create()); }, true},
    };
    for (const Case& c : cases) {
        UserInfoPanel* panel = add(c.create(), GxPoint(830.0f, 604.5f));
        const float plusWidth = panel->getPlus()->getContentSize().width;
        // A quarter of the width left of the centre is the middle of the left half: 10 points for
        // a plus 40 wide. The assertion below makes sure that this point really lies outside the
        // frame; inside it, the frame would answer and the case would prove nothing.
        const GxPoint leftHalf = onPlus(panel) - GxPoint(plusWidth / 4.0f, 0.0f);
        ASSERT_LT(panel->convertToNodeSpace(leftHalf).x, panel->getFrame()->boundingBox().getMinX());
        // Both points are tried on the same panel, so each round has to clear away what its tap
        // opened before the next finger goes down.
        for (const GxPoint& point : {onPlus(panel), leftHalf}) {
            SCOPED_TRACE(std::string(c.panel) + " at x " + std::to_string(point.x));
            m_fingers.down(point);
            EXPECT_TRUE(panel->getPressedPlus()->isVisible());
            m_fingers.up(point);
            EXPECT_TRUE(panel->getPlus()->isVisible());
            if (c.opensTheMint) {
                // The mint, modal, stays open for the next tap to find the plus under it.
                ASSERT_NE(dynamic_cast<CLayerGoldMint*>(topWindow()), nullptr);
                while (windowCount() > 0) {
                    windows()->popWindow(nullptr);
                }
            } else {
                EXPECT_EQ(toasts(), std::vector<std::string>{"充值功能暂未开放"});
                EXPECT_EQ(windowCount(), 0u);
                // The toast holds the touches while it shows.
                step(5.0f);
                // An assertion that ends the test, because a toast still showing would take the
                // next touch and make the next point fail for a reason unrelated to the plus.
                ASSERT_TRUE(toasts().empty());
            }
        }
        // Both cases use the same spot, so the first panel has to go before the second is added,
        // or the two would lie on top of each other.
        panel->removeFromParentAndCleanup(true);
    }
}

TEST_F(UserInfoPanelTest, StaminaAboveTheMaximumIsBlue) {
    // The fixture's account has 60 of 100 stamina, which is what the first expectations read.
    auto* energy = add(UserInfoPanelEnergy::create(), kPanelAt);
    EXPECT_STREQ(energy->getCurrentLabel()->getString(), "60");
    EXPECT_STREQ(energy->getMaximumLabel()->getString(), "100");
    EXPECT_STREQ(energy->getCurrentLabel()->getFntFile(), UserInfoPanel::kWhiteFont);
    // Blue begins above the maximum, not at it: 120 of 100 turns the current number blue and
    // leaves the maximum white, and 100 of 100 is white again.
    user()->setPower(120);
    EXPECT_STREQ(energy->getCurrentLabel()->getString(), "120");
    EXPECT_STREQ(energy->getCurrentLabel()->getFntFile(), UserInfoPanel::kBlueFont);
    EXPECT_STREQ(energy->getMaximumLabel()->getFntFile(), UserInfoPanel::kWhiteFont);
    user()->setPower(100);
    EXPECT_STREQ(energy->getCurrentLabel()->getFntFile(), UserInfoPanel::kWhiteFont) << "at the maximum";
    // The stamina ends before the slash, the maximum starts after it.
    EXPECT_STREQ(energy->getSlashLabel()->getString(), "/");
    // Measured at 100 of 100, the state the last setter left, so both numbers have three digits
    // here.
    EXPECT_LT(energy->getCurrentLabel()->boundingBox().getMaxX(),
              energy->getSlashLabel()->boundingBox().getMinX());
    EXPECT_LT(energy->getSlashLabel()->boundingBox().getMaxX(),
              energy->getMaximumLabel()->boundingBox().getMinX());
}

TEST_F(UserInfoPanelTest, AFingerOnTheStaminaFrameShowsThePopupUntilItLiftsAndBuysNothing) {
    auto* energy = add(UserInfoPanelEnergy::create(), kPanelAt);
    m_fingers.down(onFrame(energy));
    EXPECT_TRUE(popupShown());
    // Unlike the copper panel, a touch on this frame does not press the plus: here the frame shows
    // the popup and only the plus buys.
    EXPECT_TRUE(energy->getPlus()->isVisible());
    m_fingers.up(onFrame(energy));
    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(offeredPurchase());
    EXPECT_EQ(windowCount(), 0u);
}

TEST_F(UserInfoPanelTest, ATouchLiftedOnThePlusOffersStaminaWithoutThePopup) {
    auto* energy = add(UserInfoPanelEnergy::create(), kPanelAt);
    m_fingers.down(onPlus(energy));
    // The plus takes the touch for itself, so the popup stays away from the moment the finger
    // lands.
    EXPECT_FALSE(popupShown());
    EXPECT_TRUE(energy->getPressedPlus()->isVisible());
    m_fingers.up(onPlus(energy));
    EXPECT_TRUE(offeredPurchase());
    EXPECT_TRUE(energy->getPlus()->isVisible());
}

TEST_F(UserInfoPanelTest, AFingerSlidFromTheFrameOntoThePlusBuysOnLifting) {
    auto* energy = add(UserInfoPanelEnergy::create(), kPanelAt);
    // Where the finger ends decides, not where it began: the touch starts on the frame, which
    // would show the popup, and by the end of the drag the popup is gone and the purchase is
    // offered.
    m_fingers.drag(onFrame(energy), {onPlus(energy)});
    EXPECT_FALSE(popupShown());
    EXPECT_TRUE(offeredPurchase());
}

TEST_F(UserInfoPanelTest, ACancelledTouchOrThePanelLeavingTakesThePopupDown) {
    auto* energy = add(UserInfoPanelEnergy::create(), kPanelAt);
    m_fingers.down(onFrame(energy));
    ASSERT_TRUE(popupShown());
    m_fingers.cancel(onFrame(energy));
    EXPECT_FALSE(popupShown());

    // Pressing again after the cancel also shows that a cancelled touch leaves the panel ready for
    // a new one.
    m_fingers.down(onFrame(energy));
    ASSERT_TRUE(popupShown());
    // The 1 marks a second finger, 10 points to the right of the first and still on the frame.
    // Neither finger is lifted, so the removal below has to take the popup down by itself.
    m_fingers.down(onFrame(energy) + GxPoint(10.0f, 0.0f), 1);
    EXPECT_TRUE(popupShown()) << "a second finger rebuilds it";
    energy->removeFromParentAndCleanup(true);
    EXPECT_FALSE(popupShown());
    // Both fingers are still down and the panel they touched is gone, so they are cleared instead
    // of lifted.
    m_fingers.clear();
}

// Prepares a named account, two formations with different lead generals, and an avatar whose
// action counts its runs on m_target.
class UserInfoPanelAvatarTest : public TopBarFixture {
protected:
    void SetUp() override {
        TopBarFixture::SetUp();
        user()->setName("老将");
        user()->setLevel(20);
        // Two formations joined by '#': the first is led by general 110001, the second by 110002.
        // Their icons differ, which is how a test sees the avatar change.
        CFormationConfig::getInstance()->setFormations(
            "110001,120001,120002,0$0,0,0,0$0,0,0,0$0,0,0,0$0,0,0,0#"
            "110002,120001,120002,0$0,0,0,0$0,0,0,0$0,0,0,0$0,0,0,0");
        CFormationConfig::getInstance()->selectFormation(0);
        // The fixture keeps the claim that comes with new and gives it back in TearDown(), so a
        // test can read the target even after the avatar has left.
        m_target = new Target();
        m_avatar = add(UserInfoPanelAvatar::create(GxCallFunc::create(m_target, gxSelector(&Target::hit)),
                                                   MainMenuPriority),
                       GxPoint(92.0f, 565.5f));
    }
    void TearDown() override {
        m_target->release();
        TopBarFixture::TearDown();
    }

    struct Target : GxObject {
        void hit() { ++hits; }
        int hits = 0;
    };
    static constexpr int MainMenuPriority = -129;
    GxSpriteFrame* frameNamed(const char* name) {
        return GxSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    }

    Target* m_target = nullptr;
    UserInfoPanelAvatar* m_avatar = nullptr;
};

TEST_F(UserInfoPanelAvatarTest, TheNameTheLevelAndTheLeadGeneralFollowTheAccountAndTheLegions) {
    EXPECT_STREQ(m_avatar->getNameLabel()->getString(), "老将");
    EXPECT_STREQ(m_avatar->getLevelLabel()->getString(), "20");
    const GxSize icon = m_avatar->getGeneralIcon()->getContentSize();
    EXPECT_EQ(icon.width, 100.0f) << "the sample pack's 110001_icon.png";

    user()->setName("新名");
    user()->setLevel(21);
    EXPECT_STREQ(m_avatar->getNameLabel()->getString(), "新名");
    EXPECT_STREQ(m_avatar->getLevelLabel()->getString(), "21");

    CFormationConfig::getInstance()->selectFormation(1);
    // Taken after the second formation is selected, so the change of texture seen below has to
    // come from the notice and not from the selection.
    GxTexture2D* before = m_avatar->getGeneralIcon()->getTexture();
    GxNotificationCenter::sharedNotificationCenter()->postNotification(
        UserInfoPanelAvatar::kLegionSavedNotice);
    EXPECT_NE(m_avatar->getGeneralIcon()->getTexture(), before) << "110002's icon";
}

TEST_F(UserInfoPanelAvatarTest, ATouchBegunOnTheFrameActsWhereverItEnds) {
    m_fingers.down(GxPoint(92.0f, 565.5f));
    // Far outside the avatar. The value panels look at where a finger lifts; this one runs its
    // action anyway.
    m_fingers.up(GxPoint(500.0f, 100.0f));
    EXPECT_EQ(m_target->hits, 1);
    m_fingers.tap(GxPoint(500.0f, 100.0f));
    EXPECT_EQ(m_target->hits, 1) << "begun elsewhere";
    m_fingers.down(GxPoint(92.0f, 565.5f));
    m_fingers.cancel(GxPoint(92.0f, 565.5f));
    // The tap after the cancel makes sure that the cancelled touch was dropped and is not
    // completed by the next lift elsewhere.
    m_fingers.tap(GxPoint(500.0f, 100.0f));
    EXPECT_EQ(m_target->hits, 1) << "a cancelled touch runs nothing";
}

TEST_F(UserInfoPanelAvatarTest, LeavingLetsTheActionAndItsTargetGo) {
    // Only the panel's action holds the target once the pool has let its own claims go.
    drain();
    const unsigned int held = m_target->retainCount();
    m_avatar->removeFromParentAndCleanup(true);
    // Compared as fewer instead of with a fixed number, so the test does not depend on how many
    // claims the panel and its action hold.
    EXPECT_LT(m_target->retainCount(), held);
}

}  // namespace
}  // namespace gx::test
