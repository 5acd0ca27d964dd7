#include "Classes/campaign/CBossLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/GxScheduler.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/nodes/GxScene.h"
#include "engine/sprites/GxSprite.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

// Called back at the banner's end: notes whether the banner was still on its parent then.
class BannerWatcher : public GxObject {
public:
    void onBannerEnd() {
        ++calls;
        stillShown = banner && banner->getParent() != nullptr;
    }
    GxNode* banner = nullptr;
    int calls = 0;
    bool stillShown = true;
};

// The boss banner on a running scene whose frames the test steps in hundredths of a second.
class CBossLayerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Uncompressed/"});
        m_scene = GxScene::create();
        director()->runWithScene(m_scene);
        refresh();
        m_watcher = new BannerWatcher();
    }
    void TearDown() override {
        m_watcher->release();
        GameFixture::TearDown();
    }
    // Steps to the banner's time t (seconds since it entered).
    void runTo(float t) {
        while (m_time < t - 0.001f) {
            director()->getScheduler()->update(0.01f);
            m_time += 0.01f;
        }
    }

    GxScene* m_scene = nullptr;
    BannerWatcher* m_watcher = nullptr;
    float m_time = 0.0f;
};

// Lights, words, portrait, name and flash at the moments of the timeline; gone at 2.2 s, then the call.
TEST_F(CBossLayerTest, TheTimelineShowsEachElementInTurnAndCallsBackOnceGone) {
    CBossLayer* banner = CBossLayer::create(1000003, m_watcher, gxSelector(&BannerWatcher::onBannerEnd));
    ASSERT_NE(banner, nullptr);
    m_watcher->banner = banner;
    ASSERT_NE(banner->getPortrait(), nullptr);
    ASSERT_NE(banner->getNameLabel(), nullptr);
    EXPECT_STREQ(banner->getNameLabel()->getString(), "张角");
    m_scene->addChild(banner);
    // The first frame starts the actions.
    m_time = -0.01f;
    struct Moment {
        float t;
        GxNode* node;
        int low;
        int high;
        const char* what;
    };
    const auto opacity = [](GxNode* node) {
        auto* rgba = dynamic_cast<GxRGBAProtocol*>(node);
        return rgba ? static_cast<int>(rgba->getOpacity()) : -1;
    };
    const Moment moments[] = {
        {0.05f, banner->getLight(0), 1, 254, "the first light fading in"},
        {0.05f, banner->getLight(1), 0, 10, "the second light waits"},
        {0.05f, banner->getBannerWord(), 0, 10, "the banner word waits"},
        {0.05f, banner->getFlash(), 0, 10, "no flash yet"},
        {0.80f, banner->getFlash(), 245, 255, "the flash at its peak"},
        {0.80f, banner->getBannerWord(), 245, 255, "the banner word landed"},
        {0.80f, banner->getSecondCharacter(), 245, 255, "the second character landed"},
        {0.96f, banner->getFlash(), 0, 10, "the flash gone"},
        {0.96f, banner->getPortrait(), 245, 255, "the portrait at full"},
        {0.96f, banner->getNameLabel(), 245, 255, "the name at full"},
        {0.96f, banner->getNameFrame(), 245, 255, "the name's frame at full"},
        {2.06f, banner->getPortrait(), 0, 10, "the portrait left"},
        {2.06f, banner->getNameLabel(), 0, 10, "the name left"},
        {2.06f, banner->getFirstCharacter(), 245, 255, "the characters still stand"},
    };
    for (const Moment& moment : moments) {
        runTo(moment.t);
        ASSERT_NE(moment.node, nullptr) << moment.what;
        EXPECT_GE(opacity(moment.node), moment.low) << moment.what << " at " << moment.t;
        EXPECT_LE(opacity(moment.node), moment.high) << moment.what << " at " << moment.t;
    }
    runTo(2.15f);
    EXPECT_EQ(m_watcher->calls, 0);
    EXPECT_NE(banner->getParent(), nullptr);
    runTo(2.25f);
    EXPECT_EQ(m_watcher->calls, 1);
    EXPECT_FALSE(m_watcher->stillShown) << "the banner was off the scene before the call";
    runTo(3.0f);
    EXPECT_EQ(m_watcher->calls, 1);
}

// Without a target the banner plays and goes; a boss without a record has no portrait and no name.
TEST_F(CBossLayerTest, NoTargetAndNoRecord) {
    CBossLayer* banner = CBossLayer::create(4242, nullptr, nullptr);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getPortrait(), nullptr);
    EXPECT_EQ(banner->getNameLabel(), nullptr);
    EXPECT_NE(banner->getNameFrame(), nullptr);
    m_scene->addChild(banner);
    runTo(2.35f);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace gx::test
