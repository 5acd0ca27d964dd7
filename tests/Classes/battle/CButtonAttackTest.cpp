#include "Classes/battle/CButtonAttack.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Classes/shell/GameConstants.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "tests/Classes/battle/BattleCardFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

const GxPoint kButtonAt(480.0f, 320.0f);

// What lies under the button: a layer asked after it, which claims every touch it is offered.
struct Below : GxLayer {
    bool touchBegan(GxTouch*, GxEvent*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// Counts the taps the button hands on.
struct Target : GxObject {
    void onAttack() { ++taps; }
    int taps = 0;
};

class CButtonAttackTest : public BattleCardFixture {
protected:
    void SetUp() override {
        BattleCardFixture::SetUp();
        GxSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Battle/PVR_Battle_3.plist");
        m_target = new Target();
        m_button = CButtonAttack::create(m_target, gxSelector(&Target::onAttack));
        ASSERT_NE(m_button, nullptr);
        m_button->setPosition(kButtonAt);
        m_scene->addChild(m_button);
        m_below = new Below();
        director()->getTouchDispatcher()->addTargetedDelegate(m_below, 0, true);
        m_audio.take();
    }
    void TearDown() override {
        director()->getTouchDispatcher()->removeDelegate(m_below);
        m_below->release();
        m_target->release();
        BattleCardFixture::TearDown();
    }

    static void post(const char* name) {
        GxNotificationCenter::sharedNotificationCenter()->postNotification(name);
    }
    GxSprite* picture() const { return m_button->getButtonSprite(); }
    bool showsFrame(const char* name) const {
        GxSpriteFrame* frame = GxSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
        return frame && picture()->getTextureRect().equals(frame->getRect());
    }

    CButtonAttack* m_button = nullptr;
    Target* m_target = nullptr;
    Below* m_below = nullptr;
    GxFingers m_fingers;
};

// Entering leaves the button hidden and still; the first light shows it pulsing, a second changes nothing
// (one pulse: 0.2 s into the fade to 180 the picture is half way there, not at its end; an action's first
// frame counts no time).
TEST_F(CButtonAttackTest, LitTwiceItPulsesOnce) {
    EXPECT_FALSE(m_button->isVisible());
    EXPECT_FALSE(m_button->isLit());
    EXPECT_EQ(picture()->getOpacity(), 255);
    EXPECT_EQ(m_button->getGlowSprite()->getOpacity(), 0);
    post(NOTICE_ATTACK_BUTTON_LIGHT);
    post(NOTICE_ATTACK_BUTTON_LIGHT);
    EXPECT_TRUE(m_button->isVisible());
    EXPECT_TRUE(m_button->isLit());
    step(0.05f, 5);
    EXPECT_NEAR(picture()->getOpacity(), 217, 3);
    EXPECT_NEAR(m_button->getGlowSprite()->getOpacity(), 127, 3);
    post(NOTICE_ATTACK_BUTTON_DIM);
    EXPECT_FALSE(m_button->isVisible());
    EXPECT_EQ(picture()->getOpacity(), 255);
    EXPECT_EQ(m_button->getGlowSprite()->getOpacity(), 0);
    step(0.05f, 6);
    EXPECT_EQ(picture()->getOpacity(), 255) << "still";
}

// A tap released on the button calls the target once and clicks; the button stays shown and still. A touch
// that slides off calls nothing and brings the pulse back. Only touches on the picture are claimed.
TEST_F(CButtonAttackTest, ReleasedInsideItCallsReleasedOutsideItPulsesAgain) {
    post(NOTICE_ATTACK_BUTTON_LIGHT);
    m_fingers.down(kButtonAt);
    EXPECT_TRUE(m_button->isPressed());
    EXPECT_TRUE(showsFrame("xin_zhan_dou_chu_pai_an_down.png"));
    m_fingers.up(kButtonAt);
    EXPECT_EQ(m_target->taps, 1);
    EXPECT_EQ(m_audio.take(), std::vector<std::string>{"effect click_01.wav"});
    EXPECT_TRUE(showsFrame("xin_zhan_dou_chu_pai_an.png"));
    EXPECT_TRUE(m_button->isVisible());
    step(0.05f, 5);
    EXPECT_EQ(picture()->getOpacity(), 255) << "no pulse after a tap";
    EXPECT_EQ(m_below->began, 0) << "swallowed";

    m_fingers.drag(kButtonAt, {GxPoint(kButtonAt.x + 200.0f, kButtonAt.y)});
    EXPECT_EQ(m_target->taps, 1);
    EXPECT_TRUE(m_audio.take().empty());
    step(0.05f, 5);
    EXPECT_NEAR(picture()->getOpacity(), 217, 3) << "the pulse is back";

    m_fingers.tap(GxPoint(kButtonAt.x + 200.0f, kButtonAt.y));
    EXPECT_EQ(m_below->began, 1) << "off the picture";
}

// While the button is hidden a tap on its place goes on to what lies below and calls nothing.
TEST_F(CButtonAttackTest, ATapWhileHiddenReachesTheHandlerBelow) {
    m_fingers.tap(kButtonAt);
    EXPECT_EQ(m_below->began, 1);
    EXPECT_EQ(m_target->taps, 0);
    EXPECT_FALSE(m_button->isPressed());
    EXPECT_TRUE(m_audio.take().empty());
}

// Dimmed while held, the touch sliding off leaves it still; lit again it runs one pulse and one glow, not a
// second copy of either on the same picture.
TEST_F(CButtonAttackTest, DimmedWhileHeldSlidOffAndLitItPulsesOnce) {
    post(NOTICE_ATTACK_BUTTON_LIGHT);
    m_fingers.down(kButtonAt);
    post(NOTICE_ATTACK_BUTTON_DIM);
    m_fingers.move(GxPoint(kButtonAt.x + 200.0f, kButtonAt.y));
    m_fingers.up(GxPoint(kButtonAt.x + 200.0f, kButtonAt.y));
    EXPECT_EQ(m_target->taps, 0);
    EXPECT_FALSE(m_button->isVisible());
    step(0.05f, 5);
    EXPECT_EQ(picture()->getOpacity(), 255) << "a dimmed button stays still";
    post(NOTICE_ATTACK_BUTTON_LIGHT);
    step(0.05f, 5);
    EXPECT_NEAR(picture()->getOpacity(), 217, 3);
    EXPECT_NEAR(m_button->getGlowSprite()->getOpacity(), 127, 3);
    EXPECT_TRUE(showsFrame("xin_zhan_dou_chu_pai_an.png"));
}

// A button without a target only clicks; a cancelled touch puts the resting picture back.
TEST_F(CButtonAttackTest, WithoutATargetATapOnlyClicks) {
    CButtonAttack* lone = CButtonAttack::create(nullptr, nullptr);
    ASSERT_NE(lone, nullptr);
    lone->setPosition(GxPoint(200.0f, 200.0f));
    m_scene->addChild(lone);
    lone->light();
    m_fingers.tap(GxPoint(200.0f, 200.0f));
    EXPECT_EQ(m_audio.take(), std::vector<std::string>{"effect click_01.wav"});
    m_fingers.down(GxPoint(200.0f, 200.0f));
    m_fingers.cancel(GxPoint(200.0f, 200.0f));
    GxSpriteFrame* rest =
        GxSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("xin_zhan_dou_chu_pai_an.png");
    EXPECT_TRUE(lone->getButtonSprite()->getTextureRect().equals(rest->getRect()));
}

// Drawn: nothing while hidden; lit, the lacquer diamond beside the ivory bar at its centre (three times its
// size).
TEST_F(CButtonAttackTest, ItIsDrawnOnlyWhileLit) {
    picture()->setScale(3.0f);
    const GxPoint left(kButtonAt.x - 60.0f, kButtonAt.y);
    refresh();
    EXPECT_TRUE(shownPixelNear(pixelX(left.x), pixelY(left.y), gxColor4B{0, 0, 0, 255}));
    post(NOTICE_ATTACK_BUTTON_LIGHT);
    refresh();
    const gxColor4B lit = readPixel(pixelX(left.x), pixelY(left.y));
    EXPECT_GT(lit.r, 70) << savePng();
    EXPECT_GT(lit.r, lit.g * 2);
}

}  // namespace
}  // namespace gx::test
