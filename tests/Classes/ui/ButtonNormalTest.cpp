/*
 * Taps and drags a dialog button and checks when its click action runs, how its title shows the
 * disabled state and when it gives the action up. The button is an outer node around an inner
 * control button, each with its own touch priority. A Clicks object is the target of the actions
 * and counts their runs, and it can also take a node off the stage in the middle of one.
 */
#include "Classes/ui/ButtonNormal.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/actions/GxCallFunc.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

class Clicks : public GxObject {
public:
    void click() {
        ++count;
        // The removal happens while the action is still running, so the button has to keep that
        // action alive until it returns.
        if (leave) {
            leave->removeFromParentAndCleanup(true);
        }
    }
    int count = 0;
    GxNode* leave = nullptr;
};

// A 144 x 54 dialog button centred at (480, 200) on the game scene.
class ButtonNormalTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // The fixture owns this reference and gives it back in TearDown, after the base class has
        // finished, so the target outlasts the scene's buttons and their actions.
        m_clicks = new Clicks();
        m_button = CommonControls::ButtonNormal::create(
            "确认", GxCallFunc::create(m_clicks, gxSelector(&Clicks::click)), 144.0f, 54.0f, 0, -50, 25);
        m_button->setPosition(GxPoint(480.0f, 200.0f));
        GameScene::getInstance()->addChild(m_button);
    }
    void TearDown() override {
        PopupFixture::TearDown();
        m_clicks->release();
    }

    // The title's colour, as r, g, b.
    static std::array<int, 3> titleColour(CommonControls::ButtonNormal* button) {
        // As an array of ints the colour can be compared whole in one expectation.
        const gxColor3B& colour = button->getTitleLabel()->getColor();
        return {colour.r, colour.g, colour.b};
    }

    Clicks* m_clicks = nullptr;
    CommonControls::ButtonNormal* m_button = nullptr;
};

TEST_F(ButtonNormalTest, ATapRunsTheClickActionAndTheInnerButtonComesFirst) {
    EXPECT_EQ(m_button->getTouchPriority(), -50);
    // The inner button is one below its owner's -50, so it gets the touch before the owner does.
    EXPECT_EQ(m_button->getButton()->getTouchPriority(), -51);
    EXPECT_TRUE(m_button->getButton()->getPreferredSize().equals(GxSize(144.0f, 54.0f)));
    EXPECT_FALSE(m_button->getButton()->getZoomOnTouchDown());
    EXPECT_STREQ(m_button->getTitleLabel()->getString(), "确认");
    m_fingers.tap(GxPoint(480.0f, 200.0f));
    EXPECT_EQ(m_clicks->count, 1);
    // The button reaches from y 173 to 227, so this tap is 33 points above it.
    m_fingers.tap(GxPoint(480.0f, 260.0f));
    EXPECT_EQ(m_clicks->count, 1) << "beside the button";
}

TEST_F(ButtonNormalTest, ADisabledButtonHasABlackTitleAndTakesNoTouch) {
    m_button->setTitleColor(gxColor3B{250, 200, 100});
    m_button->setEnabled(false);
    EXPECT_EQ(titleColour(m_button), (std::array<int, 3>{0, 0, 0}));
    // A colour set while disabled is stored without being shown. Enabling then brings up this
    // latest one, not the 250, 200, 100 set before.
    m_button->setTitleColor(gxColor3B{10, 20, 30});
    EXPECT_EQ(titleColour(m_button), (std::array<int, 3>{0, 0, 0})) << "remembered for later";
    m_fingers.tap(GxPoint(480.0f, 200.0f));
    EXPECT_EQ(m_clicks->count, 0);
    m_button->setEnabled(true);
    EXPECT_EQ(titleColour(m_button), (std::array<int, 3>{10, 20, 30}));
    m_fingers.tap(GxPoint(480.0f, 200.0f));
    EXPECT_EQ(m_clicks->count, 1);
}

TEST_F(ButtonNormalTest, AnOwnerThatTakesTouchesTurnsALongDragIntoNoClick) {
    m_button->setTouchEnabled(true);
    struct Case {
        float travel;
        int clicks;
    };
    // A travel of 5 points still clicks and one of 8 does not, so the limit lies between them.
    // Even x 468 is well inside the button, which ends at 552, so the click is lost to the travel
    // and not to leaving the button. The last case shows that a refused drag does not spoil the
    // next tap.
    for (const Case& c : {Case{5.0f, 1}, Case{8.0f, 0}, Case{0.0f, 1}}) {
        m_clicks->count = 0;
        m_fingers.drag(GxPoint(460.0f, 200.0f), {GxPoint(460.0f + c.travel, 200.0f)});
        EXPECT_EQ(m_clicks->count, c.clicks) << c.travel;
    }
}

TEST_F(ButtonNormalTest, LeavingTheStageLetsTheActionGoButNotWhileItRuns) {
    m_clicks->leave = m_button;
    m_fingers.tap(GxPoint(480.0f, 200.0f));
    EXPECT_EQ(m_clicks->count, 1) << "the action took its button away and returned";
    EXPECT_EQ(m_button->getParent(), nullptr);

    auto* other = CommonControls::ButtonNormal::create(
        "x", GxCallFunc::create(m_clicks, gxSelector(&Clicks::click)), 100.0f, 40.0f, 0, -50, 25);
    GameScene::getInstance()->addChild(other);
    // Going off the stage drops the click action, so a button that is to be used again needs a new
    // one through setClickAction, which works off the stage too.
    other->removeFromParent();
    EXPECT_EQ(other->getClickAction(), nullptr);
    other->setClickAction(GxCallFunc::create(m_clicks, gxSelector(&Clicks::click)));
    EXPECT_NE(other->getClickAction(), nullptr);
}

TEST_F(ButtonNormalTest, AnotherSkinHasNoPictures) {
    // A null action and skin 3 still give a button of the size asked for.
    auto* plain = CommonControls::ButtonNormal::create("x", nullptr, 100.0f, 40.0f, 3, -50, 25);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->getButton()->getPreferredSize().equals(GxSize(100.0f, 40.0f)));
}

}  // namespace
}  // namespace gx::test
