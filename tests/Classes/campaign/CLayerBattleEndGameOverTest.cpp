// The defeat window: its build-up, the taps it swallows, and its close with the call it was given.
#include "Classes/campaign/CLayerBattleEndGameOver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/campaign/CLayerBattleEndRewardShow.h"
#include "Classes/shell/WindowManager.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/labels/GxLabelTTF.h"
#include "tests/Classes/campaign/BattleEndFixture.h"
#include "tests/support/NotificationRecorder.h"

namespace gx::test {
namespace {

// Takes the defeat window through simulated time and touches and checks what each tap does to it.
// Each test builds the window with or without a call, adds it to the current scene node, runs the
// clock and then touches it. A Calls object counts how often the call runs, and a recorder logs
// the close notification, so both can be compared around the closing tap.
class Calls : public GxObject {
public:
    void onClose() { ++count; }
    int count = 0;
};

class CLayerBattleEndGameOverTest : public BattleEndFixture {
protected:
    CLayerBattleEndGameOver* open(GxCallFunc* call) {
        CLayerBattleEndGameOver* window = CLayerBattleEndGameOver::create(call);
        WindowManager::getInstance()->getCurrentSceneNode()->addChild(window);
        return window;
    }
};

TEST_F(CLayerBattleEndGameOverTest, ATapAfterTheBuildUpClosesItAndRunsItsCallOnce) {
    auto* calls = new Calls();
    std::vector<std::string> log;
    auto* closes = new NotificationRecorder(CLayerBattleEndRewardShow::kCloseNotification, log);
    CLayerBattleEndGameOver* window = open(GxCallFunc::create(calls, gxSelector(&Calls::onClose)));
    // Closing takes the window off its parent; this extra reference keeps it alive for the checks
    // and the second touch that follow.
    window->retain();
    watchBelow(WindowManager::getInstance()->getCurrentSceneNode(), 0);
    run(0.22f);
    m_fingers.tap(GxPoint(480.0f, 320.0f));
    EXPECT_TRUE(window->isAnimating());
    EXPECT_EQ(window->getParent(), WindowManager::getInstance()->getCurrentSceneNode()) << "too early";
    EXPECT_EQ(m_touchesBelow, 0) << "swallowed";
    // Measured from the 0.22 s already run, so 0.22 + 0.06 gives the 0.28 s in all.
    EXPECT_NEAR(runUntil([window] { return !window->isAnimating(); }), 0.06f, 0.04f) << "0.28 s in all";
    ASSERT_EQ(window->getPanels().size(), 3u);
    EXPECT_TRUE(window->getPanels()[1]->getPosition().equals(GxPoint(353.0f, 72.0f)));
    EXPECT_NE(labelShowing(window->getPanels()[2], "武将升官"), nullptr);
    EXPECT_NE(labelShowing(window->getPanels()[0], "给武将训练，提升武将基础实力"), nullptr);
    refresh();
    // The advice panel's ground, right of its frame.
    EXPECT_TRUE(shownPixelNear(pixelX(62.0f + 245.0f), pixelY(72.0f + 20.0f), gxColor4B{52, 30, 22, 255}, 4))
        << savePng();
    EXPECT_EQ(calls->count, 0);
    // Empties the recorded sounds, so that the later check sees just the closing tap's click.
    sounds();

    m_fingers.tap(GxPoint(480.0f, 320.0f));
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_EQ(calls->count, 1);
    EXPECT_EQ(log, std::vector<std::string>{"note SYSTEM_BATTLE_REWARD_WINDOW_CLOSE: "});
    EXPECT_EQ(sounds(), std::vector<std::string>{"click_normal"});
    // Called directly, since a closed window is out of the scene and a finger would not reach it.
    window->touchBegan(nullptr, nullptr);
    EXPECT_EQ(calls->count, 1) << "once";
    EXPECT_EQ(log.size(), 1u);
    window->release();
    closes->release();
    calls->release();
}

TEST_F(CLayerBattleEndGameOverTest, WithoutACallItOnlyCloses) {
    CLayerBattleEndGameOver* window = open(nullptr);
    // Longer than the 0.28 s build-up, so the touch counts as a closing one.
    run(0.35f);
    window->retain();
    window->touchBegan(nullptr, nullptr);
    EXPECT_EQ(window->getParent(), nullptr);
    window->release();
}

}  // namespace
}  // namespace gx::test
