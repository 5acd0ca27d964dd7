/*
 * Sends touches to a bare button node and checks which ones it claims, what it reports and how it
 * shares them with a node behind it. The three callbacks set up for every test write "began",
 * "moved" or "ended" with "in" or "out" to m_calls, so one comparison covers both the order of the
 * events and where the finger was. Touches come from m_fingers through the dispatcher, so the
 * button must be on the running scene to receive them.
 */
#include "Classes/ui/ButtonNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/GxTouchDispatcher.h"
#include "engine/input/GxTouchHandler.h"
#include "engine/nodes/GxScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

// A 100 x 40 button centred at (200, 100) on a running scene, writing down what it is told. Touches reach
// it through the view's scaling, so points near an edge are taken two points off it.
class ButtonNodeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxScene* scene = GxScene::create();
        director()->runWithScene(scene);
        // A frame is run first, so that the button joins a scene that is already running.
        refresh();
        m_button = CommonUtils::ButtonNode::create(GxSize(100.0f, 40.0f));
        m_button->setPosition(GxPoint(200.0f, 100.0f));
        m_button->setBeganCallback(
            [this](bool inside) { m_calls.push_back(inside ? "began in" : "began out"); });
        m_button->setMovedCallback(
            [this](bool inside) { m_calls.push_back(inside ? "moved in" : "moved out"); });
        m_button->setEndedCallback(
            [this](bool inside) { m_calls.push_back(inside ? "ended in" : "ended out"); });
        scene->addChild(m_button);
    }

    CommonUtils::ButtonNode* m_button = nullptr;
    std::vector<std::string> m_calls;
    GxFingers m_fingers;
};

TEST_F(ButtonNodeTest, ClaimsTouchesStrictlyInsideItsSizeAndReportsWhereTheyEnd) {
    struct Case {
        GxPoint down;
        GxPoint up;
        std::vector<std::string> calls;
    };
    // The button covers x 150 to 250 and y 80 to 120. A touch begun inside stays claimed when it
    // slides out to x 252, and its end is reported as out. One begun at x 148 or y 122 is not
    // claimed, so sliding to the centre reports nothing.
    const Case cases[] = {
        {GxPoint(200.0f, 100.0f), GxPoint(200.0f, 100.0f), {"began in", "moved in", "ended in"}},
        {GxPoint(152.0f, 118.0f), GxPoint(252.0f, 100.0f), {"began in", "moved out", "ended out"}},
        {GxPoint(148.0f, 100.0f), GxPoint(200.0f, 100.0f), {}},
        {GxPoint(200.0f, 122.0f), GxPoint(200.0f, 100.0f), {}},
    };
    for (const Case& c : cases) {
        m_calls.clear();
        m_fingers.down(c.down);
        m_fingers.move(c.up);
        m_fingers.up(c.up);
        EXPECT_EQ(m_calls, c.calls) << c.down.x << ", " << c.down.y;
    }
}

TEST_F(ButtonNodeTest, AHandlerTakesThePlaceOfTheCallback) {
    std::vector<float> travels;
    // The handler replaces the ended callback alone: "began in" is still written but "ended in" is
    // not. It also gets the touch, from which it can work out the travel, here 215 - 200 = 15.
    m_button->setTouchEndedHandler([&travels](CommonUtils::ButtonNode* node, GxTouch* touch, GxEvent*) {
        travels.push_back(touch->getLocation().x - touch->getStartLocation().x);
        EXPECT_TRUE(node->isTouchInside(touch));
    });
    m_fingers.down(GxPoint(200.0f, 100.0f));
    m_fingers.up(GxPoint(215.0f, 100.0f));
    EXPECT_EQ(m_calls, std::vector<std::string>{"began in"});
    ASSERT_EQ(travels.size(), 1u);
    EXPECT_NEAR(travels[0], 15.0f, 0.1f);
}

TEST_F(ButtonNodeTest, ADisabledButtonLeavesTheTouchToThoseBehind) {
    m_button->setTouchPriority(-5);
    auto* behind = CommonUtils::ButtonNode::create(GxSize(100.0f, 40.0f));
    behind->setPosition(GxPoint(200.0f, 100.0f));
    behind->setTouchPriority(5);
    // Swallowing at priority 5 takes nothing from m_button, which at -5 has had the touch already.
    behind->setSwallowTouches(true);
    int behindEnds = 0;
    behind->setEndedCallback([&behindEnds](bool) { ++behindEnds; });
    director()->getRunningScene()->addChild(behind);

    GxTouchHandler* handler = director()->getTouchDispatcher()->findHandler(m_button);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getPriority(), -5) << "a registered button moves at once";

    // With an empty path the finger goes down and up without a move, so no "moved in" is expected.
    m_fingers.drag(GxPoint(200.0f, 100.0f), {});
    EXPECT_EQ(m_calls, (std::vector<std::string>{"began in", "ended in"}));
    EXPECT_EQ(behindEnds, 1) << "neither swallows the other's touch by default";

    m_calls.clear();
    // Disabled, the button is passed over and the node behind counts its second end from the same
    // spot.
    m_button->setTouchEnabled(false);
    m_fingers.drag(GxPoint(200.0f, 100.0f), {});
    EXPECT_TRUE(m_calls.empty());
    EXPECT_EQ(behindEnds, 2);

    // Leaving the scene must also take the button out of the dispatcher, or touches would still be
    // sent to a node that is gone.
    m_button->removeFromParent();
    EXPECT_EQ(director()->getTouchDispatcher()->findHandler(m_button), nullptr);
}

}  // namespace
}  // namespace gx::test
