/*
 * Checks what item avatars draw and how they answer touches. The picture tests create avatars from
 * item ids and look at frames, labels or pixels of a rendered scene. The touch tests place a
 * CItemAvatar in the scene, drive it with simulated fingers, and compare the Listener's records
 * with the shared HoverFrame tooltip. A press tells the listener false and shows the tooltip; the
 * end of the press tells true and hides it, and a click follows only when the release is on the
 * frame.
 */
#include "Classes/ui/CItemAvatar.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/data/BagManager.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/ui/BaseItemAvatar.h"
#include "Classes/ui/EquipAvatar.h"
#include "Classes/ui/HoverFrame.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxBool.h"
#include "tests/Classes/ui/InterfaceFixture.h"
#include "tests/support/GxDesignSnapshot.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

constexpr int kSword = 200001;           // equipment of quality 4
constexpr int kGuanYu = 110001;          // general card of quality 3
constexpr int kGuanYuFragment = 310001;  // quality 3
constexpr int kCounsellor = 700001;      // quality 5
constexpr int kProvisions = 5001;

// Records what an avatar tells: the touch target's values and the clicks.
class Listener : public GxObject {
public:
    // The value is cast without a check, so the touch target must be told with a GxBool. The order
    // of the values matters: false for a press, true for its end.
    void touched(GxObject* value) { values.push_back(static_cast<GxBool*>(value)->getValue()); }
    void clicked() { ++clicks; }
    std::vector<bool> values;
    int clicks = 0;
};

class CItemAvatarTest : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        m_listener = new Listener();
    }
    void TearDown() override {
        InterfaceFixture::TearDown();
        // Given up only after the base teardown, as avatars placed in the scene have actions that
        // point to the listener.
        m_listener->release();
    }

    // A touchable avatar at the middle of the screen, telling the listener.
    CItemAvatar* place(int itemId, bool touchable = true) {
        // The count of 3 plays no part in the touch tests. Both actions are set before the avatar
        // joins the scene, so no touch can come before they are in place.
        CItemAvatar* avatar = CItemAvatar::create(itemId, 3, touchable, false, CItemAvatar::kDefaultPriority);
        avatar->setPosition(kMiddle);
        avatar->setTouchTarget(GxCallFuncO::create(m_listener, gxSelector(&Listener::touched), nullptr));
        avatar->setClickAction(GxCallFunc::create(m_listener, gxSelector(&Listener::clicked)));
        GameScene::getInstance()->addChild(avatar);
        return avatar;
    }
    // Both stores are needed: the bag makes the general owned, and the details carry his star in
    // their last field.
    static void ownGuanYuAtStar(int star) {
        BagManager::getInstance()->init("110001,1,0");
        GeneralStateStore::getInstance()->initDetails("110001,1,0,0,0,0,0,0,0,0,0," + std::to_string(star));
    }

    const GxPoint kMiddle{480.0f, 320.0f};
    Listener* m_listener = nullptr;
    GxFingers m_fingers;
};

TEST_F(CItemAvatarTest, TheCountShowsAboveOneInUnitsOfTenThousandPastFourDigits) {
    const struct {
        int count;
        const char* shown;
        // Ten thousands are cut and not rounded to a fraction: 123456 shows as 12, while the full
        // number is kept for getCount().
        int kept;
    } cases[] = {{-1, "", -1}, {0, "", 0}, {1, "", 1}, {25, "25", 25}, {123456, "12万", 123456}};
    for (const auto& c : cases) {
        CItemAvatar* avatar =
            CItemAvatar::create(kSword, c.count, false, false, CItemAvatar::kDefaultPriority);
        EXPECT_STREQ(avatar->getCountLabel()->getString(), c.shown) << c.count;
        // On creation every count is kept, even -1 and 0, which show nothing.
        EXPECT_EQ(avatar->getCount(), c.kept);
        EXPECT_TRUE(avatar->getCountLabel()->getPosition().equals(GxPoint(40.0f, -28.0f)));
    }
    CItemAvatar* avatar = CItemAvatar::create(kSword, 25, false, false, CItemAvatar::kDefaultPriority);
    // setCount() differs from create() here: a count of 0 clears the label but leaves the 25 kept
    // before, so getCount() need not match what is shown.
    avatar->setCount(0);
    EXPECT_STREQ(avatar->getCountLabel()->getString(), "");
    EXPECT_EQ(avatar->getCount(), 25) << "only a count above 1 is kept";
}

TEST_F(CItemAvatarTest, AnOwnedGeneralsCardIsFramedByHisStarOnlyWhenAsked) {
    ownGuanYuAtStar(5);
    // The fourth argument asks for the owner's star. The card's own quality is 3, so frame 5 can
    // only come from the star.
    CItemAvatar* asked = CItemAvatar::create(kGuanYu, -1, false, true, 0);
    EXPECT_TRUE(shows(asked->getFrame(), "wu_pin_bian_kuang_5.png"));
    EXPECT_EQ(asked->getTooltipContext(), HoverFrame::kContextOwnedStar);
    CItemAvatar* plain = CItemAvatar::create(kGuanYu, -1, false, false, 0);
    EXPECT_TRUE(shows(plain->getFrame(), "wu_pin_bian_kuang_3.png"));
    EXPECT_EQ(plain->getTooltipContext(), 0);

    // The details store still holds star 5, but without the card in the bag the general is not
    // owned, and the frame falls back to the card's quality.
    BagManager::destroyInstance();
    CItemAvatar* unowned = CItemAvatar::create(kGuanYu, -1, false, true, 0);
    EXPECT_TRUE(shows(unowned->getFrame(), "wu_pin_bian_kuang_3.png"));
    EXPECT_EQ(unowned->getTooltipContext(), 0);
}

TEST_F(CItemAvatarTest, FramesFollowTheItemTypeAndQuality) {
    // The type of item picks the family of frame and the quality its number: equipment has the
    // plain frame, fragments and counsellors each their own.
    EXPECT_TRUE(
        shows(CItemAvatar::create(kSword, -1, false, false, 0)->getFrame(), "wu_pin_bian_kuang_4.png"));
    EXPECT_TRUE(shows(CItemAvatar::create(kGuanYuFragment, -1, false, false, 0)->getFrame(),
                      "tan_suo_fang_sui_3.png"));
    EXPECT_TRUE(
        shows(CItemAvatar::create(kCounsellor, -1, false, false, 0)->getFrame(), "tan_suo_fang_jun_5.png"));
    CItemAvatar* unknown = CItemAvatar::create(404, 7, false, false, 0);
    ASSERT_NE(unknown, nullptr) << "an unknown id gets a placeholder";
    // Quality 0 is used for an id the tables lack, and the count is shown as for a known item.
    EXPECT_TRUE(shows(unknown->getFrame(), "wu_pin_bian_kuang_0.png"));
    EXPECT_STREQ(unknown->getCountLabel()->getString(), "7");
}

// The fragment's icon is cut to the diamond silhouette (scaled to a radius of about 27 points) over its own
// plate: the icon's green ground inside the diamond, the plate's ember outside it.
TEST_F(CItemAvatarTest, AFragmentShowsItsIconCutToTheSilhouetteOnItsOwnPlate) {
    BaseItemAvatar* avatar = BaseItemAvatar::create(kGuanYuFragment);
    avatar->setPosition(kMiddle);
    GameScene::getInstance()->addChild(avatar);
    GxDesignSnapshot shot(GameScene::getInstance());
    const gxColor4B icon{40, 112, 88, 255};
    const gxColor4B plate{70, 40, 30, 255};
    EXPECT_TRUE(shot.near(kMiddle.x, kMiddle.y, icon));
    // For a diamond the distance is the sum of both offsets: 12 + 12 = 24 lies inside the radius
    // of 27, while 20 + 20 = 40 lies outside it, although the icon's square would still cover that
    // point.
    EXPECT_TRUE(shot.near(kMiddle.x - 12.0f, kMiddle.y - 12.0f, icon));
    EXPECT_TRUE(shot.near(kMiddle.x - 20.0f, kMiddle.y - 20.0f, plate)) << "outside the silhouette";
    EXPECT_TRUE(shot.near(kMiddle.x + 30.0f, kMiddle.y + 30.0f, plate));
}

// A plain item: its icon's quality-coloured edge and its frame's band in the quality colour.
TEST_F(CItemAvatarTest, APlainItemIsDrawnInItsQualityFrame) {
    CItemAvatar* avatar = CItemAvatar::create(kSword, -1, false, false, 0);
    avatar->setPosition(kMiddle);
    GameScene::getInstance()->addChild(avatar);
    GxDesignSnapshot shot(GameScene::getInstance());
    // Quality 4: purple, in the frame's 6-point band round the 86-point plate.
    EXPECT_TRUE(shot.near(kMiddle.x - 41.0f, kMiddle.y, gxColor4B{150, 72, 190, 255}));
    EXPECT_TRUE(shot.near(kMiddle.x, kMiddle.y + 41.0f, gxColor4B{150, 72, 190, 255}));
    // The icon's ground (equipment: bronze) in the middle, off its diamond.
    EXPECT_TRUE(shot.near(kMiddle.x + 5.0f, kMiddle.y + 5.0f, gxColor4B{150, 96, 44, 255}));
}

TEST_F(CItemAvatarTest, APressShowsTheTooltipAndAReleaseOnTheFrameClicks) {
    CItemAvatar* avatar = place(kSword);
    refresh();
    m_fingers.down(kMiddle);
    // The touch target is told at the press itself, before any release.
    EXPECT_EQ(m_listener->values, (std::vector<bool>{false}));
    HoverFrame* tooltip = HoverFrame::getInstance();
    ASSERT_TRUE(tooltip->isShowing());
    EXPECT_EQ(tooltip->getItemId(), kSword);
    // The tooltip is given half the height of the frame, not of the avatar node.
    EXPECT_FLOAT_EQ(tooltip->getHalfHeight(), avatar->getFrame()->getContentSize().height * 0.5f);
    // Thirty points to the side is still on the frame, which reaches 43, so a finger that slips a
    // little still clicks.
    m_fingers.up(kMiddle + GxPoint(30.0f, 0.0f));
    EXPECT_FALSE(tooltip->isShowing());
    EXPECT_EQ(m_listener->values, (std::vector<bool>{false, true}));
    EXPECT_EQ(m_listener->clicks, 1);

    m_fingers.down(kMiddle);
    // Dragged 220 points away, far off the frame. The press still ends with true and the tooltip
    // goes, but there is no click.
    m_fingers.move(GxPoint(700.0f, 320.0f));
    m_fingers.up(GxPoint(700.0f, 320.0f));
    EXPECT_EQ(m_listener->clicks, 1) << "released off the frame";
    EXPECT_FALSE(tooltip->isShowing());

    m_fingers.tap(GxPoint(480.0f, 400.0f));
    // Two presses so far gave two values each. This tap, 80 points above the middle, must add
    // neither a false nor a true.
    EXPECT_EQ(m_listener->values.size(), 4u) << "a touch off the frame is not claimed";
}

TEST_F(CItemAvatarTest, NoTooltipOutlivesItsPress) {
    CItemAvatar* avatar = place(kSword);
    refresh();
    m_fingers.down(kMiddle);
    m_fingers.cancel(kMiddle);
    EXPECT_FALSE(HoverFrame::getInstance()->isShowing()) << "a cancelled touch";
    // A cancelled touch tells true like a release, so that a listener which stopped something at
    // the press can resume it; only the click is missing.
    EXPECT_EQ(m_listener->values, (std::vector<bool>{false, true}));
    EXPECT_EQ(m_listener->clicks, 0);

    m_fingers.down(kMiddle);
    // Locked with the finger still down: the tooltip has to go at once, without waiting for a
    // release that the lock may keep away.
    CommonUtils::lockTouches();
    EXPECT_FALSE(HoverFrame::getInstance()->isShowing()) << "a request locked touches";
    CommonUtils::unlockTouches();
    m_fingers.clear();

    m_fingers.down(kMiddle);
    EXPECT_TRUE(HoverFrame::getInstance()->isShowing());
    // The scene may hold the last reference, so the avatar is not used after this line. Its
    // tooltip is shared and would stay on the screen if leaving the scene did not hide it.
    avatar->removeFromParentAndCleanup(true);
    EXPECT_FALSE(HoverFrame::getInstance()->isShowing()) << "the avatar left";
    m_fingers.up(kMiddle);
    EXPECT_EQ(m_listener->clicks, 0);
}

TEST_F(CItemAvatarTest, AnUntouchableAvatarTakesNoTouch) {
    // There are two ways to be untouchable: created so, as here, or created touchable and then
    // switched off by disableTouch(), as the second avatar is.
    place(kSword, false);
    CItemAvatar* disabled = place(kProvisions);
    disabled->setPosition(GxPoint(200.0f, 200.0f));
    disabled->disableTouch();
    GxNode* parent = disabled->getParent();
    // Removing the avatar drops its parent's reference, which could destroy it before it is added
    // again; the extra reference keeps it alive in between.
    disabled->retain();
    disabled->removeFromParent();
    // Entering the scene again must not make the avatar touchable again: disableTouch() has to
    // outlast a change of parent.
    parent->addChild(disabled);
    disabled->release();
    refresh();
    m_fingers.tap(kMiddle);
    m_fingers.tap(GxPoint(200.0f, 200.0f));
    EXPECT_FALSE(HoverFrame::getInstance()->isShowing());
    EXPECT_TRUE(m_listener->values.empty());
}

TEST_F(CItemAvatarTest, OpacityReachesEveryPicture) {
    CItemAvatar* avatar = CItemAvatar::create(kSword, 25, false, false, 0);
    EXPECT_EQ(avatar->getOpacity(), 255);
    avatar->setOpacity(100);
    EXPECT_EQ(avatar->getOpacity(), 100);
    // The opacity set on the avatar is checked on its parts as well, since a part left at 255
    // would stand out when the avatar fades.
    EXPECT_EQ(avatar->getFrame()->getOpacity(), 100);
    EXPECT_EQ(avatar->getCountLabel()->getOpacity(), 100);
    EXPECT_EQ(avatar->getColor().r, 255);
    EXPECT_TRUE(avatar->isCascadeOpacityEnabled());
}

TEST_F(CItemAvatarTest, TheRevealEffectsPlayAndTheLightLeaves) {
    CItemAvatar* avatar = place(kSword, false);
    // Taken before the effects are started, so that only the nodes they add are counted, whatever
    // the avatar itself is made of.
    const unsigned int pictures = avatar->getChildrenCount();
    avatar->playAppearLight();
    avatar->playStarPop();
    avatar->addRotatingFlash();
    EXPECT_EQ(avatar->getChildrenCount(), pictures + 3);
    step(0.1f);
    EXPECT_EQ(avatar->getChildrenCount(), pictures + 3);
    // 0.4 s in all: the light has played out and removed its node, while the star and the rotating
    // flash are still there.
    step(0.3f);
    EXPECT_EQ(avatar->getChildrenCount(), pictures + 2) << "the light removed itself";
}

TEST_F(CItemAvatarTest, EquipAndBaseAvatarsDrawTheirPictures) {
    EquipAvatar* equip = EquipAvatar::create(kSword);
    ASSERT_EQ(equip->getChildrenCount(), 2u);
    EXPECT_TRUE(
        shows(static_cast<GxSprite*>(equip->getChildren()->objectAtIndex(1)), "wu_pin_bian_kuang_4.png"));
    // Children are drawn in order, so the icon at index 0 lies under the frame at index 1.
    EXPECT_TRUE(
        shows(static_cast<GxSprite*>(equip->getChildren()->objectAtIndex(0)), "item_200001_icon.png"));
    BaseItemAvatar* base = BaseItemAvatar::create(kGuanYu);
    EXPECT_EQ(base->getChildrenCount(), 3u);
    EXPECT_FLOAT_EQ(static_cast<GxSprite*>(base->getChildren()->objectAtIndex(1))->getScale(), 0.742857f);
    EXPECT_TRUE(base->getContentSize().equals(GxSize(86.0f, 86.0f)));
    // Like CItemAvatar, an unknown id yields an avatar and not null.
    EXPECT_NE(EquipAvatar::create(404), nullptr);
}

}  // namespace
}  // namespace gx::test
