// The battle's course on the screen, by the battle's own clock, against replies of the test's fake server:
// waves, turns, their verdicts and the battle's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/NewBattleUnitStateBar.h"
#include "Classes/campaign/CBossLayer.h"
#include "Classes/campaign/CLayerBattleEndGameOver.h"
#include "Classes/campaign/CLayerBattleEndRewardShow.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/SKAnimationSprite.h"
#include "engine/files/GxFileUtils.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/RecordingAudioEngine.h"

namespace gx::test {
namespace {

constexpr float kFrame = 1.0f / 30.0f;
// The opening hand of the tests' battles: seven cards of 110001's troops and his own card.
constexpr const char* kHand =
    "120001,110001,2,0$120001,110001,3,0$120002,110001,4,0$110001,110001,5,0$120001,110001,6,0$"
    "120002,110001,7,0$120001,110001,9,0";
// A turn whose reply changes nothing: every unit keeps its hit points.
constexpr const char* kQuietTurn = "9#500#800#0#3000";

class NewBattleLayerCourseTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        CAudio::getInstance()->setEngine(&m_audio);
        CAudio::getInstance()->loadSettings();
        GameGuideManager::setEnabled(false);
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Animation/", "FNT/", "Uncompressed/"});
        showLoadingPage();
        // The army is led by 110001, who has a figure.
        CFormationConfig::getInstance()->setFormations("0,0,0,0$110001,120001,0,0");
        CFormationConfig::getInstance()->selectFormation(0);
        screen()->setSignalWatcher(
            [this](BattleSignal signal, const std::vector<GxObject*>&) { m_taken.push_back(signal); });
    }

    void TearDown() override {
        screen()->setSignalWatcher(nullptr);
        EXPECT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
        CAudio::getInstance()->setEngine(nullptr);
        GameServerFixture::TearDown();
    }

    static NewBattleData* battle() { return NewBattleData::getInstance(); }
    static NewBattleLayer* screen() { return NewBattleLayer::getInstance(); }
    static GxNode* overlays() { return screen()->getLayer(NewBattleLayer::kOverlayContainer); }
    static bool playersTurn() {
        return screen()->getState() == NewBattleLayer::kStatePlayerTurn &&
               NewBattleLayer::getBusyCount() == 0;
    }

    // The stage's battle created on the server with the enemies ("id#id#id"), their countdowns ("n#n#n")
    // and the bonus pool, entered on the battle page.
    void enter(int stage, const std::string& enemies = "1000001#1000002#0",
               const std::string& countdowns = "2#5#0", int pool = 0) {
        m_server.reply("user/creatbattle_pve1",
                       FakeGameReply::success(std::to_string(stage) + "#" + kHand + "#3000#" + enemies + "#" +
                                              countdowns + "#0,0,0#" + std::to_string(pool)));
        battle()->requestBattleStart(stage);
        ASSERT_TRUE(waitForAnswers());
        ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
        ASSERT_TRUE(screen()->isRunning());
    }

    // Battle time in frames until the predicate holds, at most seconds; whether it held. m_elapsed counts
    // the time stepped, which runs on while the battle's clock waits.
    bool runUntil(const std::function<bool()>& done, float seconds = 20.0f) {
        for (float spent = 0.0f; spent < seconds; spent += kFrame) {
            if (done()) {
                return true;
            }
            step(kFrame);
            m_elapsed += kFrame;
        }
        return done();
    }

    // Frames run until the game has sent action (on the battle's clock); the server, which sees requests in
    // real time, is then waited for until it has it.
    bool runUntilSent(const std::string& action) {
        return runUntil([this, &action] {
                   return !m_server.requests(action).empty() ||
                          CLayerLoading::getInstance()->getPendingCount() > 0;
               }) &&
               gxPollUntil([this, &action] { return !m_server.requests(action).empty(); }, [] {});
    }

    // The cards of those indices chosen, the turn played with the server's reply, up to the playback.
    void playTurn(const std::vector<int>& chosen, const std::string& reply) {
        ASSERT_TRUE(playersTurn());
        for (const int index : chosen) {
            CPoker* card = screen()->getPokerManager()->findCardByIndex(index);
            ASSERT_NE(card, nullptr) << index;
            card->postTouchIn();
        }
        m_server.reply("user/battle_pve1", FakeGameReply::success(reply));
        screen()->onAttackPressed();
        ASSERT_TRUE(waitForAnswers());
        EXPECT_EQ(screen()->getState(), NewBattleLayer::kStatePlayback);
        EXPECT_EQ(NewBattleLayer::getBusyCount(), 1) << "the playback holds the screen";
    }

    bool took(BattleSignal signal) const {
        return std::find(m_taken.begin(), m_taken.end(), signal) != m_taken.end();
    }
    std::vector<std::string> sentActions() const {
        std::vector<std::string> actions;
        for (const FakeGameRequest& request : sentRequests()) {
            actions.push_back(request.action);
        }
        return actions;
    }
    template <class Layer>
    static size_t overlaysOf() {
        return childrenOf<Layer>(overlays()).size();
    }

    RecordingEngine m_audio;
    std::vector<int> m_taken;
    float m_elapsed = 0.0f;
};

// Entering starts the first wave at once: its units walk in under the lock, the hand is dealt and, after
// the alert, the turn is the player's. A later wave comes 1.3 s after the black fade's call, which itself
// comes 1.3 s after the fade began; being the last, it shows the boss banner before its units.
TEST_F(NewBattleLayerCourseTest, TheFirstWaveBeginsAtOnceALaterOneAfterItsFade) {
    ASSERT_NO_FATAL_FAILURE(enter(10101));
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStateUnitsEntering) << "no wait on entering";
    EXPECT_EQ(NewBattleLayer::getBusyCount(), 1);
    EXPECT_EQ(overlaysOf<CBossLayer>(), 0u) << "not the last wave";
    const std::vector<std::string> sounds = m_audio.takeSoundNames();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "tavrel_04"), sounds.end());
    ASSERT_TRUE(runUntil(playersTurn));
    EXPECT_EQ(screen()->getPokerManager()->getHandList().size(), 7u) << "the opening hand";
    ASSERT_NE(screen()->getNewRoundAlert(), nullptr);
    EXPECT_TRUE(screen()->getLayer(NewBattleLayer::kInterfaceContainer)->isVisible());

    ASSERT_NO_FATAL_FAILURE(playTurn({}, "9#0#0#0#3000|7#1#1000002#1000001#1000002#5#5#5#0"));
    ASSERT_TRUE(runUntil([] { return overlays()->getChildByTag(NewBattleLayer::kFadeTag) != nullptr; }));
    const float faded = m_elapsed;
    EXPECT_EQ(battle()->getWaveIndex(), 1);
    ASSERT_TRUE(runUntil([this] { return overlaysOf<CBossLayer>() == 1u; }));
    EXPECT_NEAR(m_elapsed - faded, 2.6f, 0.1f);
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStatePlayback) << "the units wait for the banner";
    EXPECT_EQ(screen()->getUnit(0).getSprite(), nullptr) << "the last wave's units are gone";
    ASSERT_TRUE(runUntil([] { return screen()->getState() == NewBattleLayer::kStateUnitsEntering; }));
    EXPECT_NEAR(m_elapsed - faded, 2.6f + CBossLayer::kDuration, 0.15f);
    ASSERT_TRUE(runUntil(playersTurn));
    EXPECT_EQ(screen()->getUnit(1).getSprite()->getUnitId(), 1000001) << "the boss in the middle";
}

// A stage of one wave is its last: the boss banner and its music at once, the units after it. Its win
// asks for the end without scores; the victory window gives the lock back when its show is over.
TEST_F(NewBattleLayerCourseTest, AOneWaveStageShowsTheBannerAtOnceAndEndsWithoutScores) {
    ASSERT_NO_FATAL_FAILURE(enter(10201));
    EXPECT_EQ(overlaysOf<CBossLayer>(), 1u);
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStateIdle);
    const std::vector<std::string> sounds = m_audio.takeSoundNames();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "tavrel_05"), sounds.end());
    ASSERT_TRUE(runUntil(playersTurn));

    m_server.reply("user/endbattle", FakeGameReply::success("0"));
    ASSERT_NO_FATAL_FAILURE(playTurn({}, "9#0#0#0#3000|10#10201"));
    ASSERT_TRUE(runUntilSent("user/endbattle"));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_TRUE(m_server.requests("user/getscores").empty());
    EXPECT_EQ(overlaysOf<CLayerBattleEndRewardShow>(), 1u);
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStateEnded);
    EXPECT_TRUE(runUntil([] { return NewBattleLayer::getBusyCount() == 0; }));
    runUntil([] { return false; }, 2.0f);
    EXPECT_EQ(m_server.requests("user/endbattle").size(), 1u) << "one end";
}

// A turn without cards has no banner: "no_pair" and straight to the player's phase. The next turn comes
// back to the player with the lock free.
TEST_F(NewBattleLayerCourseTest, NoCardsThrownPlaysNoPairAndGoesOn) {
    ASSERT_NO_FATAL_FAILURE(enter(10101));
    ASSERT_TRUE(runUntil(playersTurn));
    m_audio.take();
    m_taken.clear();
    ASSERT_NO_FATAL_FAILURE(playTurn({}, kQuietTurn));
    const std::vector<std::string> sounds = m_audio.takeSoundNames();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "no_pair"), sounds.end());
    EXPECT_TRUE(took(SIGNAL_PLAYER_PHASE)) << "at once";
    EXPECT_EQ(screen()->getPokerTypeAnimation(), nullptr);
    EXPECT_EQ(screen()->getPlayedCardCount(), 0);
    ASSERT_TRUE(runUntil(playersTurn));
    EXPECT_TRUE(took(SIGNAL_AFTER_PHASE));
}

// Three cards on an enemy counting 2 and one counting 5: before the enemies' phase their bars show 0 (never
// below) and 2; the hand's banner plays; the drawn cards fill the hand again; the aftermath shows the
// model's countdowns again.
TEST_F(NewBattleLayerCourseTest, ThreeCardsLowerTheCountdownsNotBelowZero) {
    ASSERT_NO_FATAL_FAILURE(enter(10101));
    ASSERT_TRUE(runUntil(playersTurn));
    ASSERT_NO_FATAL_FAILURE(playTurn({0, 1, 4},
                                     "6#3#120001,110001,2,0$120001,110001,3,0$120001,110001,6,0|"
                                     "2#120002,110001,8|2#120002,110001,10|2#120001,110001,11|" +
                                         std::string(kQuietTurn)));
    EXPECT_EQ(screen()->getPlayedCardCount(), 3);
    EXPECT_EQ(screen()->getHandType(), 3);
    ASSERT_NE(screen()->getPokerTypeAnimation(), nullptr) << "the banner of a hand";
    EXPECT_TRUE(screen()->getPokerTypeAnimation()->isVisible());
    EXPECT_FALSE(took(SIGNAL_PLAYBACK_START)) << "not before the banner ends";
    step(0.35f);
    refresh();
    EXPECT_TRUE(shownPixelNear(pixelX(480.0f), pixelY(320.0f), gxColor4B{40, 112, 88, 255}))
        << "the jade plate of a first-level hand, landed in the middle";
    // What the bars show as the enemies' phase begins.
    std::vector<int> shown;
    screen()->setSignalWatcher([&shown](BattleSignal signal, const std::vector<GxObject*>&) {
        if (signal == SIGNAL_ENEMY_PHASE && shown.empty()) {
            for (const int position : {0, 1}) {
                shown.push_back(screen()->getUnit(position).getStateBar()->getShownCountdown());
            }
        }
    });
    ASSERT_TRUE(runUntil([&shown] { return !shown.empty(); }));
    EXPECT_EQ(shown, (std::vector<int>{0, 2}));
    ASSERT_TRUE(runUntil(playersTurn));
    EXPECT_EQ(screen()->getUnit(0).getStateBar()->getShownCountdown(), 2);
    EXPECT_EQ(screen()->getUnit(1).getStateBar()->getShownCountdown(), 5);
    EXPECT_EQ(screen()->getPokerManager()->getHandList().size(), 7u);
    EXPECT_TRUE(screen()->getPokerManager()->getSelectedList().empty());
}

// A turn whose reply counts two chosen cards and draws none in their place has spent them all the same:
// they leave the row, the five others are numbered from 0 again as the server's hand is, nothing stays
// chosen, and the next turn sends only what is chosen then.
TEST_F(NewBattleLayerCourseTest, ATurnThatDrawsNothingStillSpendsTheChosenCards) {
    ASSERT_NO_FATAL_FAILURE(enter(10101));
    ASSERT_TRUE(runUntil(playersTurn));
    CPokerManager* hand = screen()->getPokerManager();
    std::vector<CPoker*> kept = hand->getHandList();
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [](CPoker* card) { return card->getIndex() == 1 || card->getIndex() == 4; }),
               kept.end());
    ASSERT_NO_FATAL_FAILURE(
        playTurn({1, 4}, "6#0#120001,110001,3,0$120001,110001,6,0|" + std::string(kQuietTurn)));
    ASSERT_TRUE(runUntil(playersTurn));
    EXPECT_EQ(hand->getHandList(), kept);
    EXPECT_TRUE(hand->getSelectedList().empty());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i]->getIndex(), static_cast<int>(i));
    }

    ASSERT_NO_FATAL_FAILURE(playTurn({1}, kQuietTurn));
    EXPECT_EQ(m_server.lastRequest("user/battle_pve1").params.at("poke"), "1");
}

// The army falls to an enemy's strike in the enemies' phase: one defeat window, the battle ended with the
// lock free; its close leaves the battle on the server and brings the main page.
TEST_F(NewBattleLayerCourseTest, TheArmyDyingInTheEnemyPhaseOpensOneDefeat) {
    ASSERT_NO_FATAL_FAILURE(enter(10101));
    ASSERT_TRUE(runUntil(playersTurn));
    ASSERT_NO_FATAL_FAILURE(playTurn({}, "8#0#1000001|3#3000#0#0|9#500#800#0#0"));
    ASSERT_TRUE(runUntil([this] { return overlaysOf<CLayerBattleEndGameOver>() > 0; }));
    runUntil([] { return false; }, 3.0f);
    EXPECT_EQ(overlaysOf<CLayerBattleEndGameOver>(), 1u);
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStateEnded);
    EXPECT_EQ(NewBattleLayer::getBusyCount(), 0);
    const std::vector<std::string> sounds = m_audio.takeSoundNames();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "battle_fail"), sounds.end());

    m_server.reply("user/cancelbattle1", FakeGameReply::success("0"));
    screen()->onExitConfirmed();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests("user/cancelbattle1").size(), 1u);
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_MAIN);
}

// A score battle: the pool left at the wave's end moves to the bonus before the next wave, which brings its
// own pool; the win asks for the scores, then for the end.
TEST_F(NewBattleLayerCourseTest, ThePoolMovesBeforeTheNextWaveAndScoresComeBeforeTheEnd) {
    ASSERT_NO_FATAL_FAILURE(enter(30101, "1000001#1000002#0", "2#5#0", 40));
    ASSERT_TRUE(battle()->isScoreBattle());
    ASSERT_TRUE(runUntil(playersTurn));
    ASSERT_NO_FATAL_FAILURE(playTurn({}, "9#0#0#0#3000|7#1#1000002#1000003#0#3#3#0#25"));
    ASSERT_TRUE(runUntil([] { return overlays()->getChildByTag(NewBattleLayer::kFadeTag) != nullptr; }));
    EXPECT_EQ(battle()->getBonusScore(), 40);
    EXPECT_EQ(battle()->getBonusPool(), 25) << "the next wave's";
    ASSERT_TRUE(runUntil(playersTurn));

    m_server.reply("user/getscores", FakeGameReply::success("500#10"));
    m_server.reply("user/endbattle", FakeGameReply::success("0"));
    ASSERT_NO_FATAL_FAILURE(playTurn({}, "9#0#0#0#3000|10#30101"));
    ASSERT_TRUE(runUntilSent("user/getscores"));
    ASSERT_TRUE(waitForAnswers());
    // The end follows the scores' answer without a frame between.
    ASSERT_TRUE(gxPollUntil([this] { return !m_server.requests("user/endbattle").empty(); },
                            [this] { m_httpScheduler->update(1.0f / 30.0f); }));
    ASSERT_TRUE(waitForAnswers());
    std::vector<std::string> ends;
    for (const std::string& action : sentActions()) {
        if (action == "user/getscores" || action == "user/endbattle") {
            ends.push_back(action);
        }
    }
    EXPECT_EQ(ends, (std::vector<std::string>{"user/getscores", "user/endbattle"}));
    EXPECT_TRUE(runUntil([] { return NewBattleLayer::getBusyCount() == 0; }));
}

// The server's word that the battle is won ends it after the first of two waves: no fade, one end.
TEST_F(NewBattleLayerCourseTest, TheServersWinEndsTheBattleBeforeTheTablesLastWave) {
    ASSERT_NO_FATAL_FAILURE(enter(10101));
    ASSERT_TRUE(runUntil(playersTurn));
    m_server.reply("user/endbattle", FakeGameReply::success("0"));
    ASSERT_NO_FATAL_FAILURE(playTurn({}, "9#0#0#0#3000|10#10101"));
    ASSERT_TRUE(runUntilSent("user/endbattle"));
    EXPECT_EQ(overlays()->getChildByTag(NewBattleLayer::kFadeTag), nullptr);
    EXPECT_EQ(battle()->getWaveIndex(), 0);
}

// A battle taken up at login in its last wave with every enemy down: the verdict waits for the army to
// arrive, then one victory and one end, the lock balanced. With the army down as well, one defeat.
TEST_F(NewBattleLayerCourseTest, AResumedWaveWithoutALiveEnemyGivesOneVerdictAfterTheArmyArrives) {
    struct Case {
        const char* name;
        int armyHp;
        size_t ends;
        size_t defeats;
    };
    m_server.reply("user/endbattle", FakeGameReply::success("0"));
    for (const Case& c : {Case{"the army standing", 3000, 1, 0}, Case{"the army down", 0, 0, 1}}) {
        const size_t endsBefore = m_server.requests("user/endbattle").size();
        // Stage 10201 in its only wave: 1000002 and 1000001 down, the army at armyHp.
        const std::string state = "1#10201#0#0#0##0#1000002#0#0##0#1000001#0#0##0#0#" + std::string(kHand) +
                                  "#0#" + std::to_string(c.armyHp) + "#3000##0#0#0#0#0";
        ASSERT_TRUE(battle()->parseBattleInfo(state)) << c.name;
        ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); })) << c.name;
        ASSERT_TRUE(screen()->isRunning()) << c.name;
        if (c.armyHp > 0) {
            ASSERT_TRUE(runUntil([] { return screen()->getState() == NewBattleLayer::kStateUnitsEntering; }))
                << c.name;
            EXPECT_EQ(screen()->getCounter(SIGNAL_MOVE_DONE), 1) << c.name << ": the army walks in first";
        }
        runUntil([] { return false; }, 5.0f);
        ASSERT_TRUE(waitForAnswers());
        runUntil([] { return false; }, 5.0f);
        EXPECT_EQ(m_server.requests("user/endbattle").size() - endsBefore, c.ends) << c.name;
        EXPECT_EQ(overlaysOf<CLayerBattleEndGameOver>(), c.defeats) << c.name;
        EXPECT_EQ(overlaysOf<CLayerBattleEndRewardShow>(), c.ends) << c.name;
        EXPECT_EQ(NewBattleLayer::getBusyCount(), 0) << c.name;
        screen()->exitBattle();
        ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    }
}

}  // namespace
}  // namespace gx::test
