#include "Classes/battle/NewBattleLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GxScheduler.h"
#include "engine/nodes/GxScene.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

// The battle screen's containers and its timer, on a running scene whose frames the test steps.
class NewBattleLayerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        m_scene = GxScene::create();
        director()->runWithScene(m_scene);
        refresh();
        m_scene->addChild(layer());
    }

    static NewBattleLayer* layer() { return NewBattleLayer::getInstance(); }
    void step(float dt, int count = 1) {
        for (int i = 0; i < count; ++i) {
            director()->getScheduler()->update(dt);
        }
    }

    GxScene* m_scene = nullptr;
    std::vector<std::string> m_log;
};

TEST_F(NewBattleLayerTest, EightContainersByTagInDrawingOrder) {
    for (int tag = 0; tag < NewBattleLayer::kContainerCount; ++tag) {
        GxNode* container = layer()->getChildByTag(tag);
        ASSERT_NE(container, nullptr) << tag;
    }
    EXPECT_LT(layer()->getChildByTag(2)->getOrderOfArrival(), layer()->getChildByTag(4)->getOrderOfArrival());
}

// A delay below 0.01 s runs at once; others run on the first frame past their delay on the screen's own
// clock, once or, repeating, every delay since their last run.
TEST_F(NewBattleLayerTest, DelayedCallsRunOnTheScreensOwnClock) {
    EXPECT_EQ(layer()->performAfterDelay(
                  0.005f, [this] { m_log.push_back("now"); }, false),
              0);
    EXPECT_EQ(m_log, std::vector<std::string>{"now"});
    const int once = layer()->performAfterDelay(
        0.3f, [this] { m_log.push_back("once"); }, false);
    const int again = layer()->performAfterDelay(
        0.2f, [this] { m_log.push_back("again"); }, true);
    EXPECT_GT(once, 0);
    EXPECT_NE(once, again);
    m_log.clear();
    step(0.1f, 2);
    EXPECT_TRUE(m_log.empty()) << "0.2 s is not past 0.2 s";
    step(0.1f);
    EXPECT_EQ(m_log, std::vector<std::string>{"again"});
    step(0.1f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"again", "once"}));
    step(0.1f, 3);
    EXPECT_EQ(m_log, (std::vector<std::string>{"again", "once", "again"}));
}

// A call added by a call waits for a later frame; leaving the stage drops every pending call and empties
// the containers, which stay.
TEST_F(NewBattleLayerTest, CallsAddedMeanwhileWaitAndLeavingDropsThem) {
    layer()->performAfterDelay(
        0.05f,
        [this] {
            m_log.push_back("first");
            NewBattleLayer::getInstance()->performAfterDelay(
                0.05f, [this] { m_log.push_back("second"); }, false);
        },
        false);
    step(0.1f);
    EXPECT_EQ(m_log, std::vector<std::string>{"first"});
    step(0.1f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"first", "second"}));

    layer()->performAfterDelay(
        0.05f, [this] { m_log.push_back("dropped"); }, false);
    layer()->getChildByTag(NewBattleLayer::kReactionContainer)->addChild(GxNode::create());
    layer()->removeFromParent();
    m_scene->addChild(layer());
    step(0.1f, 2);
    EXPECT_EQ(m_log.back(), "second");
    EXPECT_EQ(layer()->getChildByTag(NewBattleLayer::kReactionContainer)->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace gx::test
