#pragma once

#include <memory>
#include <string>

#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/StrategyManager.h"
#include "Classes/localserver/BattlePeer.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/files/GxFileUtils.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/RecordingAudioEngine.h"

namespace gx::test {

// For the strategies used in battle: stage 10101 running on the battle page against the local server's
// battle peer, its hand dealt, the strategy manager made, the points at kPointsAtStart and the sounds
// recorded. m_locks is the touch-lock count every path must end at. Header only.
class StrategyBattleFixture : public GameServerFixture {
protected:
    static constexpr int kPointsAtStart = 50;

    void SetUp() override {
        GameServerFixture::SetUp();
        CAudio::getInstance()->setEngine(&m_audio);
        CAudio::getInstance()->loadSettings();
        // A player past the tutorial: no tutorial step starts with the wave.
        GameGuideManager::setEnabled(false);
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Animation/", "FNT/", "Uncompressed/"});
        showLoadingPage();
        m_peer = std::make_shared<BattlePeer>(std::string(GX_RES_DIR) + "/Data/");
        BattlePeer::install(m_server, m_peer);
        // As the application does at its start: the screen listens to the model before any reply.
        NewBattleLayer::getInstance();
        battle()->requestBattleStart(10101);
        ASSERT_TRUE(waitForAnswers());
        ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
        ASSERT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_BATTLE);
        // The wave walks in, the hand is dealt and the turn comes to the player.
        ASSERT_TRUE(refreshUntil(playersTurn));
        ASSERT_EQ(hand()->getHandList().size(), static_cast<size_t>(CPokerManager::kRowLength));
        manager();
        battle()->setStrategyGauge(kPointsAtStart);
        m_audio.take();
        m_locks = CommonUtils::getTouchLockCount();
    }

    void TearDown() override {
        CAudio::getInstance()->setEngine(nullptr);
        GameServerFixture::TearDown();
    }

    static NewBattleData* battle() { return NewBattleData::getInstance(); }
    // The turn is the player's: the battle screen takes touches.
    static bool playersTurn() {
        return NewBattleLayer::getInstance()->getState() == NewBattleLayer::kStatePlayerTurn &&
               NewBattleLayer::getBusyCount() == 0;
    }
    static StrategyManager* manager() { return StrategyManager::getInstance(); }
    static CPokerManager* hand() { return NewBattleLayer::getInstance()->getPokerManager(); }

    RecordingEngine m_audio;
    std::shared_ptr<BattlePeer> m_peer;
    int m_locks = 0;
};

}  // namespace gx::test
