/*
 * Checks how the attributes of one script element become a guide step: lists are split at
 * semicolons, positions are turned from a y measured downwards on a 640-high screen into the
 * engine's upward y, and malformed entries are dropped. Each test writes the attributes as text
 * and inspects the parsed step. For hands that move, the test also starts the action on a bare
 * node and advances it itself, so every step call adds to the time already spent and their order
 * matters.
 */
#include "Classes/shell/GuideStep.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <chrono>
#include <string>
#include <vector>

#include "Classes/base/TableRow.h"
#include "engine/actions/GxAction.h"
#include "engine/nodes/GxNode.h"
#include "tests/support/GxPooledTest.h"
#include "tests/support/GxSameRect.h"

namespace gx::test {
namespace {

class GuideStepTest : public GxPooledTest {
protected:
    // The step of one element with the given attributes, id and group included.
    static GuideStep read(const std::string& attributes) {
        // The document is destroyed on return, so the step has to own its values and must not
        // point into the element.
        tinyxml2::XMLDocument document;
        const std::string text = "<step " + attributes + "/>";
        EXPECT_EQ(document.Parse(text.c_str()), tinyxml2::XML_SUCCESS) << text;
        return GuideStep::fromRow(TableRow(*document.FirstChildElement()));
    }
    static GuideStep readWith(const std::string& attributes) {
        return read("id=\"7\" scene=\"3\" " + attributes);
    }
};

TEST_F(GuideStepTest, StrayAndDoubledSeparatorsGiveNoEmptyItems) {
    // The end list splits into five pieces, of which three are empty; only 1 and 100 are kept.
    const GuideStep step = readWith(R"(end=";1;;100;" condition=";select;;popupView" trigger="newRound;"
                                       text=";first line;;second line;")");
    EXPECT_EQ(step.endIds, (std::vector<int>{1, 100}));
    EXPECT_EQ(step.conditions, (std::vector<std::string>{"select", "popupView"}));
    EXPECT_EQ(step.triggers, (std::vector<std::string>{"newRound"}));
    EXPECT_EQ(step.texts, (std::vector<std::string>{"first line", "second line"}));
}

TEST_F(GuideStepTest, ScriptPointsTurnIntoEngineCoordinates) {
    // The usher's y is 640 - 420 = 220. With three pieces the two text positions differ: textPos
    // takes 7 and gives 633, pointerTextPos takes 6 and gives 634.
    const GuideStep step = readWith(
        R"(usherPos="130,420" textPos="5,6,7" pointerTextPos="5,6,7" ContentOffset="600" preId="12")");
    EXPECT_TRUE(step.usherPos.equals(GxPoint(130.0f, 220.0f)));
    EXPECT_TRUE(step.textPos.equals(GxPoint(5.0f, 633.0f))) << "y is the last piece";
    EXPECT_TRUE(step.pointerTextPos.equals(GxPoint(5.0f, 634.0f))) << "y is the second piece";
    EXPECT_EQ(step.contentOffset, 600);
    EXPECT_EQ(step.preId, 12);

    const GuideStep bare = readWith("usherPos=\"\"");
    EXPECT_TRUE(bare.usherPos.equals(GxPoint(-1.0f, -1.0f))) << "empty counts as missing";
    EXPECT_TRUE(bare.textPos.equals(GxPoint(-1.0f, -1.0f)));
    // This default is the engine's origin itself; it is not flipped, which would have made it 640.
    EXPECT_TRUE(bare.pointerTextPos.equals(GxPoint(0.0f, 0.0f)));
    EXPECT_FALSE(bare.hasTextBox());
    EXPECT_EQ(bare.preId, -1);
    EXPECT_EQ(bare.contentOffset, 0);
}

TEST_F(GuideStepTest, ARectangleHasItsLowerLeftCornerAndWholeSides) {
    // Each entry names two opposite corners, the first being the lower left. The first one starts
    // at y 640 - 200 = 440 and is 300 - 100 = 200 wide and 200 - 150 = 50 high. In the second, the
    // sides 20.4 and 9.8 lose their fractions, but the corner keeps its 10.5.
    const GuideStep step = readWith(R"(pointerRect="100,200,300,150;10.5,20,30.9,10.2;1,2,3")");
    ASSERT_EQ(step.rects.size(), 2u) << "three numbers are not a rectangle";
    EXPECT_TRUE(sameRect(step.rects[0], GxRect(100.0f, 440.0f, 200.0f, 50.0f)));
    EXPECT_TRUE(sameRect(step.rects[1], GxRect(10.5f, 620.0f, 20.0f, 9.0f))) << "sides truncated";
}

TEST_F(GuideStepTest, ACircleHasItsCentreAndHalfItsDiameter) {
    // The third number is the diameter, so 160 gives a radius of 80; the centre's y is 640 - 250 =
    // 390.
    const GuideStep step = readWith(R"(pointerCircle="480,250,160;5,5")");
    ASSERT_EQ(step.circles.size(), 1u) << "two numbers are not a circle";
    EXPECT_TRUE(step.circles[0].centre.equals(GxPoint(480.0f, 390.0f)));
    EXPECT_FLOAT_EQ(step.circles[0].radius, 80.0f);
}

TEST_F(GuideStepTest, HandsOfThreeOrNineFieldsAreKeptOthersLeftOut) {
    // The five entries have 3, 4, 8, 9 and 3 fields, so the first, fourth and fifth survive and
    // close up to indices 0, 1 and 2.
    const GuideStep step =
        readWith(R"(pointer="100,200,90;1,2,3,4;1,2,3,4,5,6,7,8;100,200,90,0,1,0.5,0.8,300,440;-5,600,-90")");
    ASSERT_EQ(step.pointers.size(), 3u);
    EXPECT_TRUE(step.pointers[0].position.equals(GxPoint(100.0f, 440.0f)));
    EXPECT_EQ(step.pointers[0].direction, 90);
    EXPECT_EQ(step.pointers[0].getAction(), nullptr) << "three fields: the overlay's default motion";
    EXPECT_NE(step.pointers[1].getAction(), nullptr);
    EXPECT_EQ(step.pointers[2].direction, -90);
    EXPECT_TRUE(step.pointers[2].position.equals(GxPoint(-5.0f, 40.0f)));
}

// 100, 200, 90, forever, played back, 0.5 s wait, 0.8 s move to (300, 440) as written.
TEST_F(GuideStepTest, ANineFieldHandWaitsMovesAndComesBackForEver) {
    const GuideStep step = readWith(R"(pointer="100,200,90,0,1,0.5,0.8,300,440")");
    ASSERT_EQ(step.pointers.size(), 1u);
    GxAction* action = step.pointers[0].getAction();
    ASSERT_NE(action, nullptr);
    GxNode* hand = GxNode::create();
    hand->setPosition(step.pointers[0].position);
    action->startWithTarget(hand);
    // Seconds are added to what has already run: the calls below reach 0.4, 0.9, 1.3, 1.7, 2.1 and
    // 3.0 s. The way back takes 0.8 s with no wait before it, while the next round waits 0.5 s
    // again, so 3.0 s is once more half-way out.
    const auto at = [&](float seconds) {
        action->step(seconds);
        return hand->getPosition();
    };
    action->step(0.0f);
    EXPECT_TRUE(at(0.4f).equals(GxPoint(100.0f, 440.0f))) << "still waiting";
    EXPECT_NEAR(at(0.5f).x, 200.0f, 0.5f) << "half-way at 0.9 s";
    EXPECT_NEAR(at(0.4f).x, 300.0f, 0.5f) << "at the target at 1.3 s";
    EXPECT_NEAR(at(0.4f).x, 200.0f, 0.5f) << "half-way back";
    EXPECT_NEAR(at(0.4f).x, 100.0f, 0.5f) << "back at 2.1 s";
    EXPECT_NEAR(at(0.9f).x, 200.0f, 0.5f) << "and again";
    EXPECT_FALSE(action->isDone());
    action->stop();
}

TEST_F(GuideStepTest, AHandThatReturnsByJumpingHidesOnTheWayBack) {
    // Two runs, a return by jumping, no wait and a move of 1 s. Only the start's y is flipped, 640
    // becoming 0; the target's 100 is used as written.
    const GuideStep step = readWith(R"(pointer="0,640,0,2,0,0,1,0,100")");
    GxAction* action = step.pointers[0].getAction();
    ASSERT_NE(action, nullptr);
    // A new node already stands at (0, 0), the step's start, so it needs no positioning.
    GxNode* hand = GxNode::create();
    action->startWithTarget(hand);
    action->step(0.0f);
    action->step(1.0f);
    EXPECT_NEAR(hand->getPositionY(), 100.0f, 0.5f);
    action->step(0.005f);
    EXPECT_FALSE(hand->isVisible()) << "hidden while it jumps back";
    action->step(0.01f);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_NEAR(hand->getPositionY(), 0.0f, 1.0f) << "back at the start, the next run begun";
    // Brings the total to 2.035 s, enough for two moves of 1 s and the short hidden jump after
    // each.
    action->step(1.02f);
    EXPECT_TRUE(action->isDone()) << "twice, then done";
}

// Found by fuzzing: every value is one the script allows, and the motion of no duration, repeated
// 2147483647 times, once froze the game for minutes in one frame.
TEST_F(GuideStepTest, AHandRepeatingAMotionOfNoDurationWithoutEndCostsAFrameLittle) {
    const GuideStep step = readWith(R"(pointer="480,320,0,2147483647,1,0,0,600,320")");
    ASSERT_EQ(step.pointers.size(), 1u);
    GxAction* action = step.pointers[0].getAction();
    ASSERT_NE(action, nullptr);
    GxNode* hand = GxNode::create();
    action->startWithTarget(hand);
    const auto started = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 30; ++frame) {
        action->step(1.0f / 30.0f);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    // The cheap handling of an empty motion must not end it early: runs are still left after these
    // 30 frames.
    EXPECT_FALSE(action->isDone());
    action->stop();
}

TEST_F(GuideStepTest, AnElementWithoutIdOrSceneIsNotAStep) {
    for (const char* attributes :
         {"scene=\"1\"", "id=\"3\"", "id=\"\" scene=\"1\"", "id=\"x\" scene=\"1\""}) {
        const GuideStep step = read(attributes);
        // -1 in either field marks the element as unusable; an empty or non-numeric id counts as
        // missing, not as 0.
        EXPECT_TRUE(step.id == -1 || step.group == -1) << attributes;
    }
    // Scene 0 is a valid group, so a check for a usable step has to compare with -1 and not with
    // zero.
    const GuideStep step = read(R"(id="3" scene="0")");
    EXPECT_EQ(step.id, 3);
    EXPECT_EQ(step.group, 0);
}

}  // namespace
}  // namespace gx::test
