/*
 * Checks that an update node passes each frame's time to its callback only while it is in the
 * running scene and set to updating. The fixture starts a scene, keeps the node off it, and
 * collects every time the callback receives in m_times. A test steps the scheduler by hand and
 * compares that list with the steps that should have got through.
 */
#include "Classes/ui/UpdateNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/GxScheduler.h"
#include "engine/nodes/GxScene.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

class UpdateNodeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        m_scene = GxScene::create();
        director()->runWithScene(m_scene);
        refresh();
        m_node = CommonUtils::UpdateNode::create();
        m_node->setUpdateCallback([this](float dt) { m_times.push_back(dt); });
    }
    void step(float dt) { director()->getScheduler()->update(dt); }

    GxScene* m_scene = nullptr;
    CommonUtils::UpdateNode* m_node = nullptr;
    std::vector<float> m_times;
};

TEST_F(UpdateNodeTest, HandsOnEachFramesTimeWhileOnStageAndUpdating) {
    step(0.1f);
    EXPECT_TRUE(m_times.empty()) << "off stage";
    m_scene->addChild(m_node);
    step(0.1f);
    step(0.25f);
    EXPECT_EQ(m_times, (std::vector<float>{0.1f, 0.25f}));

    // Pausing is a state, not a count: two calls with false are undone by one with true. The 0.1
    // stepped in between is dropped and not added to the 0.5 that follows.
    m_node->setUpdating(false);
    step(0.1f);
    m_node->setUpdating(false);
    m_node->setUpdating(true);
    step(0.5f);
    EXPECT_EQ(m_times, (std::vector<float>{0.1f, 0.25f, 0.5f}));

    m_node->removeFromParent();
    step(0.1f);
    EXPECT_EQ(m_times.size(), 3u);
}

TEST_F(UpdateNodeTest, ANodeEnteringPausedWaitsUntilItIsResumed) {
    m_node->setUpdating(false);
    m_scene->addChild(m_node);
    step(0.1f);
    EXPECT_TRUE(m_times.empty());
    m_node->setUpdating(true);
    step(0.2f);
    EXPECT_EQ(m_times, (std::vector<float>{0.2f}));

    m_node->setUpdateCallback(nullptr);
    step(0.1f);
    EXPECT_EQ(m_times.size(), 1u) << "no callback, nothing called";
}

}  // namespace
}  // namespace gx::test
