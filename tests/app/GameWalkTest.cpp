#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Classes/base/GameRandom.h"
#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleBuffSprite.h"
#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/BattleScriptStore.h"
#include "Classes/battle/BattleTranscript.h"
#include "Classes/battle/CButtonAttack.h"
#include "Classes/battle/CLayerGeneralSelector.h"
#include "Classes/battle/CLayerLegion.h"
#include "Classes/battle/CLayerLegionGeneralList.h"
#include "Classes/battle/CLayerLegionListSelect.h"
#include "Classes/battle/CLayerLegionTeamSel.h"
#include "Classes/battle/CLayerPokerTable.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/LegionGeneralCell.h"
#include "Classes/battle/LegionTeamList.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/NewBattleUnitStateBar.h"
#include "Classes/battle/PVEManager.h"
#include "Classes/battle/StrategyButton.h"
#include "Classes/campaign/BattleLegionSelectView.h"
#include "Classes/campaign/BattleMapSelectCell.h"
#include "Classes/campaign/BattleMapSelectView.h"
#include "Classes/campaign/BattleSelectCell.h"
#include "Classes/campaign/BattleSelectView.h"
#include "Classes/campaign/BattleSweepView.h"
#include "Classes/campaign/CLayerBattleEndGameOver.h"
#include "Classes/campaign/CLayerBattleEndLevelUp.h"
#include "Classes/campaign/CLayerBattleEndRewardShow.h"
#include "Classes/campaign/CLayerBattleStrategySelect.h"
#include "Classes/campaign/CLayerChallenge.h"
#include "Classes/campaign/CLayerChallengeBossInfo.h"
#include "Classes/campaign/CLayerEventBattleEndDetailWindow.h"
#include "Classes/campaign/CLayerGetItemBattleGuide.h"
#include "Classes/campaign/CLayerNewEventBattleEnd.h"
#include "Classes/campaign/CStrategyCell.h"
#include "Classes/campaign/ChallengeBossCell.h"
#include "Classes/campaign/FriendGeneralPokerCell.h"
#include "Classes/campaign/StrategyMultiple.h"
#include "Classes/campaign/StrategyRadio.h"
#include "Classes/campaign/StrategyUseViewFriendSelect.h"
#include "Classes/campaign/WeekBattleSelectCell.h"
#include "Classes/campaign/WeekBattleSelectView.h"
#include "Classes/cards/CDBreakLayer.h"
#include "Classes/cards/CDEquipLayer.h"
#include "Classes/cards/CDExchangeLayer.h"
#include "Classes/cards/CDGradeLayer.h"
#include "Classes/cards/CDTrainLayer.h"
#include "Classes/cards/CLayerCounselorAvatar.h"
#include "Classes/cards/CLayerGeneralHandbook.h"
#include "Classes/cards/CLayerGeneralHandbookListSel.h"
#include "Classes/cards/CLayerGetNewCardAnimation.h"
#include "Classes/cards/CLayerSortTrain.h"
#include "Classes/cards/CLayerStrategyAvatar.h"
#include "Classes/cards/CLayerStrategyListSelect.h"
#include "Classes/cards/CLayerStrategySecPage.h"
#include "Classes/cards/CLayerTrainSecExchangeSuccess.h"
#include "Classes/cards/CLayerTrainSecPage.h"
#include "Classes/cards/CLayerTrainSecPromoteSuccess.h"
#include "Classes/cards/CLayerTrainSecRarityUpSuccess.h"
#include "Classes/cards/GeneralRequirementEquip.h"
#include "Classes/cards/HandbookGeneralCell.h"
#include "Classes/cards/TrainButton.h"
#include "Classes/cards/TrainLeftSectionView.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CStrategyConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/DailyBattlefieldTable.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/SystemOpenTable.h"
#include "Classes/localserver/BattlePeer.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/localserver/QuestPeer.h"
#include "Classes/net/PushManager.h"
#include "Classes/pages/CLayerNoticeBoard.h"
#include "Classes/pages/GameTips.h"
#include "Classes/pages/MMBGameEvent.h"
#include "Classes/pages/MainMenuButton.h"
#include "Classes/pages/MainPage.h"
#include "Classes/pages/RotationButton.h"
#include "Classes/pages/UpdateLayer.h"
#include "Classes/quests/AchievementRanking.h"
#include "Classes/quests/AchievementReward.h"
#include "Classes/quests/ActivitiesReward.h"
#include "Classes/quests/CLayerEventEntrance.h"
#include "Classes/quests/CLayerEventEntranceGridBox.h"
#include "Classes/quests/CLayerEventEntranceScrollView.h"
#include "Classes/quests/CLayerEventMainPageAndSelector.h"
#include "Classes/quests/CLayerEventMainPageGridBox.h"
#include "Classes/quests/CLayerEventMainPageScrollView.h"
#include "Classes/quests/CLayerEverydaySignIn.h"
#include "Classes/quests/CLayerGameEvents.h"
#include "Classes/quests/CLayerGoldMint.h"
#include "Classes/quests/CLayerQuest.h"
#include "Classes/quests/CLayerQuestGeneral.h"
#include "Classes/quests/CLayerQuestItem.h"
#include "Classes/quests/CLayerTask.h"
#include "Classes/quests/EventDialog.h"
#include "Classes/quests/EveryDay.h"
#include "Classes/quests/GameEventTaskCell.h"
#include "Classes/quests/GameEventsManager.h"
#include "Classes/quests/HeroAchievement.h"
#include "Classes/quests/LotteryShow.h"
#include "Classes/quests/QuestDrawWindow.h"
#include "Classes/quests/QuestSelectPanel.h"
#include "Classes/quests/TaskCell.h"
#include "Classes/quests/TaskManager.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CLayerFilterMail.h"
#include "Classes/social/CLayerFriends.h"
#include "Classes/social/CLayerInvite.h"
#include "Classes/social/CLayerInviteSearchResult.h"
#include "Classes/social/CLayerMailInfo.h"
#include "Classes/social/CLayerMailInvite.h"
#include "Classes/social/CLayerMailbox.h"
#include "Classes/social/CLayerOtherPlayerInfo.h"
#include "Classes/social/CLayerSearchPlayerAlert.h"
#include "Classes/social/CLayerStranger.h"
#include "Classes/social/CLayerSystemMailCell.h"
#include "Classes/social/CLayerSystemMailInfo.h"
#include "Classes/social/CLayerSystemRewardMailInfo.h"
#include "Classes/social/CLayerWriteMail.h"
#include "Classes/social/CMail.h"
#include "Classes/social/CMailboxs.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/CStrangerManage.h"
#include "Classes/social/FriendsManage.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/BaseDialog.h"
#include "Classes/ui/ButtonNormal.h"
#include "Classes/ui/CDialogueFrame.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CLayerAccountInfo.h"
#include "Classes/ui/CLayerChangeName.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CLayerEnergyInfo.h"
#include "Classes/ui/CLayerFilter.h"
#include "Classes/ui/CLayerFilterToopType.h"
#include "Classes/ui/CLayerLoading.h"
#include "Classes/ui/CLayerNewNameAlert.h"
#include "Classes/ui/CLayerNewNameConfirm.h"
#include "Classes/ui/CLayerReceiveItemWindow.h"
#include "Classes/ui/CLayerRetry.h"
#include "Classes/ui/CPokerView.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/GameGuideLayer.h"
#include "Classes/ui/HoverFrame.h"
#include "Classes/ui/SKAnimationSprite.h"
#include "Classes/ui/StarLevelNode.h"
#include "Classes/ui/UserInfoPanelAvatar.h"
#include "Classes/ui/UserInfoPanelEnergy.h"
#include "Classes/ui/UserInfoPanelMoney.h"
#include "Classes/ui/UserInfoPanelRMB.h"
#include "app/AppController.h"
#include "app/AppDelegate.h"
#include "app/AppSettings.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/menus/GxMenu.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/GxEGLViewProtocol.h"
#include "engine/platform/linux/GxRunLoop.h"
#include "engine/platform/linux/GxStorePlatform.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteBatchNode.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "engine/textures/GxTextureCache.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/editbox/GxEditBox.h"
#include "extensions/network/GxHttpClient.h"
#include "extensions/network/GxHttpRequest.h"
#include "extensions/network/GxHttpResponse.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxScrollView.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "extensions/scrollview/GxTableViewDataSource.h"
#include "tests/support/BattleTranscriptFile.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameWalkScreens.h"
#include "tests/support/GxInputScript.h"
#include "tests/support/GxScreenShot.h"

namespace gx::test {
namespace {

// The first node of type T in the running scene, depth first, or null.
template <class T>
T* findInScene(GxNode* node = nullptr) {
    if (!node) {
        node = GxDirector::sharedDirector()->getRunningScene();
        if (!node) {
            return nullptr;
        }
    }
    if (auto* found = dynamic_cast<T*>(node)) {
        return found;
    }
    if (GxArray* children = node->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (T* found = findInScene<T>(static_cast<GxNode*>(children->objectAtIndex(i)))) {
                return found;
            }
        }
    }
    return nullptr;
}

// What the sample pack draws, read back where the 960 x 640 picture falls on the 64 x 64 test window:
// the lacquer of the notice board's title bar and the dark wood of its text panel; the night sky of the
// start screen and the gold seal and lacquer banner of its intro; the hills, the street, the gold roof of
// the march hall and the torso of the granary's general (110031, whose skeleton wears the seventh unit
// colour) under the shade of the tutorial, and the paper of its dialogue, which a new player's first
// chapter lays over the town.
constexpr gxColor4B kLacquer{120, 28, 24, 255};
constexpr gxColor4B kBoardPanel{52, 30, 22, 255};
constexpr gxColor4B kNight{28, 36, 72, 255};
constexpr gxColor4B kIntroSeal{206, 164, 64, 255};
constexpr gxColor4B kTownHills{24, 67, 53, 255};
constexpr gxColor4B kTownStreet{67, 50, 31, 255};
constexpr gxColor4B kDialoguePaper{226, 214, 180, 255};
constexpr gxColor4B kMarchHallRoof{124, 98, 38, 255};
constexpr gxColor4B kGranaryUnit{120, 54, 36, 255};
// The same hills, street, roof and general in full light, with no tutorial over the town.
constexpr gxColor4B kLitTownHills{40, 112, 88, 255};
constexpr gxColor4B kBlueQuality{64, 112, 208, 255};
constexpr gxColor4B kLitTownStreet{112, 84, 52, 255};
constexpr gxColor4B kLitMarchHallRoof{206, 164, 64, 255};
constexpr gxColor4B kLitGranaryUnit{200, 90, 60, 255};
// The busy overlay's emblem, front and back, and its dots.
constexpr gxColor4B kEmblemFront{206, 164, 64, 255};
constexpr gxColor4B kEmblemBack{40, 112, 88, 255};
constexpr gxColor4B kDot{226, 214, 180, 255};
// The battle conversation's frame along the bottom of the screen.
constexpr gxColor4B kConversationFrame{18, 22, 46, 255};
// The sky of the first battle's boat at its first wave.
constexpr gxColor4B kBoatSky{64, 78, 128, 255};
// The popups' frame and button: their left part, through the test window's viewport (y 10 to 52).
constexpr gxColor4B kPopupFrame{52, 30, 22, 255};
constexpr gxColor4B kPopupButton{120, 28, 24, 255};
// The mailbox's rows: a new mail's pale jade paper, a read one's ivory.
constexpr gxColor4B kNewMailGround{204, 228, 208, 255};
constexpr gxColor4B kReadMailGround{226, 214, 180, 255};
// The counsellor page's dusk ground, left of its frame.
constexpr gxColor4B kCounselorPageGround{36, 44, 84, 255};
// The explore page's item panels (the sample pack's indigo and earth).
constexpr gxColor4B kExploreGemPanel{28, 36, 72, 255};
constexpr gxColor4B kExploreCopperPanel{112, 84, 52, 255};
// Monday 2 March 2026, 09:00 on the server's clock (UTC+8).
constexpr int64_t kWalkServerClock = 1772413200;
// The town buttons' red dot.
constexpr gxColor4B kTownRedDot{236, 24, 32, 255};
// The pursuit event card's header ground, and the town's dusk the event page lies on left of its panel.
constexpr gxColor4B kEventCardGround{226, 214, 180, 255};
constexpr gxColor4B kEventPageGround{36, 44, 84, 255};

// The whole game on the test window, as a player starts it: the store's stand-in logs in with a demo
// player's token and the local server answers from the sample pack's demo replies, as scripts/run.sh has
// them.
// What a walk saw of a battle against the local server: a buff put on an enemy and shown over it, an enemy
// walking from its place up to the army to strike and back again, and a card of a kind other than 0 in the
// hand.
struct BattleSightings {
    bool buffShown = false;
    bool walkedBack = false;
    bool kindDealt = false;
    std::array<bool, 3> walkedUp{};

    // One look at the battle screen.
    void look() {
        NewBattleLayer* screen = NewBattleLayer::getInstance();
        for (int place = 0; place <= 2; ++place) {
            BattleSKPlayerSprite* unit = screen->getUnit(place).getSprite();
            if (!unit || !unit->isVisible()) {
                continue;
            }
            const BattleBuffSprite* buff = unit->getBuffVisual(BattlePeer::kWeakenBuff);
            buffShown = buffShown || (buff && buff->isVisible());
            // Its place stands right of the army; a wave's enemies come in from the right.
            const float home = NewBattleLayer::unitPosition(place, 1, GxPoint()).x;
            const float x = unit->getPosition().x;
            if (x < home - 200.0f) {
                walkedUp[place] = true;
            } else if (walkedUp[place] && std::fabs(x - home) < 20.0f) {
                walkedBack = true;
            }
        }
        for (const CPoker* card : screen->getPokerManager()->getHandList()) {
            kindDealt = kindDealt || card->getKind() != 0;
        }
    }
};

class GameWalkTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        m_application.reset();
        m_screens.start(GX_WALK_SCREENS_DIR);
        // The local server's clock stands still at one morning (09:00 of the server's day, before the
        // noon task opens), so its countdowns and the hours of its day repeat from run to run.
        FakeGameServer::setClock(kWalkServerClock);
        // The game's random choices (the tips, the town's speech bubbles) repeat from run to run, and so
        // do the kept screens.
        GameRandom::setSource([random = std::make_shared<std::mt19937>(7)](int n) {
            return std::uniform_int_distribution<int>(1, n)(*random);
        });
    }
    void TearDown() override {
        // As the game ends: the HTTP client and the audio stop before the game lets its objects go.
        if (m_controller) {
            m_controller->applicationWillTerminate();
        }
        GxRunLoop::mainRunLoop()->setDelegate(nullptr);
        m_controller.reset();
        GameFixture::TearDown();
        m_delegate.reset();
        m_server.reset();
        GxStorePlatform::setLoginToken(std::nullopt);
        GxStorePlatform::destroyInstance();
        GameRandom::setSource(nullptr);
        FakeGameServer::setClock(0);
    }

    // Launches the game for the demo player of the store token.
    void launch(const std::string& storeToken) {
        m_delegate = std::make_unique<AppDelegate>();
        AppSettings settings;
        settings.localServer = true;
        settings.storeToken = storeToken;
        applyEngineSettings(settings);
        std::string error;
        ASSERT_TRUE(applyGameSettings(settings, &m_server, &error)) << error;
        m_controller = std::make_unique<AppController>(settings, gxTestEAGLView());
        ASSERT_TRUE(m_controller->applicationDidFinishLaunching());
        GxRunLoop::mainRunLoop()->setDelegate(m_controller.get());
    }

    // Plays the script; once it has played through, the screen it ends on is kept (GameWalkScreens).
    bool play(GxInputScript& script) {
        if (!script.play([this](int frames) { refreshSettled(frames); })) {
            return false;
        }
        m_screens.keepCurrent();
        return true;
    }

    // Frames one by one, each once every answer the game awaits from the local server has arrived and
    // no page is loading: a step then takes as many frames as the game needs, however fast the server's
    // and the loaders' threads ran, and what animates meanwhile is at the same point on every run.
    // While m_settled is false (a server holding an answer back on purpose) frames pass regardless of
    // the server, never during a load. The local server answers only between frames: an answer to a
    // request the frame sent would otherwise reach the HTTP client before or after the frame's hand-over,
    // as fast as the server's thread happened to run, and the game would take it in that frame or the next.
    void refreshSettled(int frames) {
        for (int i = 0; i < frames; ++i) {
            awaitAnswers();
            finishThreadedWork();
            awaitAnswers();
            m_server->holdAll();
            refresh();
            m_server->releaseAll();
        }
    }
    void awaitAnswers() {
        extension::GxHttpClient* client = m_settled ? extension::GxHttpClient::getInstance() : nullptr;
        gxPollUntil(
            [client] {
                return !client ||
                       client->getArrivedCount() >= static_cast<size_t>(client->getOutstandingCount());
            },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }, std::chrono::seconds(10));
    }
    // The start screen's version check and a page's sheets and skeletons work on threads that hand the
    // main thread their results (and, for the sheets, textures to make and wait for): no frame passes
    // until they are done, while the main thread does only that work (the queued hand-overs and the
    // texture cache's completion step, with no time passing), so they take no frame and no game time
    // however long the threads take.
    void finishThreadedWork() {
        ResourceManager* resources = ResourceManager::getInstance();
        GxTextureCache* textures = GxTextureCache::sharedTextureCache();
        GxScheduler* scheduler = director()->getScheduler();
        EXPECT_TRUE(gxPollUntil(
            [resources, textures] {
                const UpdateLayer* start = findInScene<UpdateLayer>();
                return !resources->isBusy() && textures->getPendingAsyncCount() == 0 &&
                       !(start && start->isCheckingVersion());
            },
            [scheduler, textures] {
                scheduler->runQueuedFunctions();
                textures->addImageAsyncCallback(0.0f);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }));
    }

    // A battle of the stage begun for the account on another of the player's devices: the local server
    // has created it when this returns.
    void startBattleElsewhere(const std::string& account, int stage) {
        askElsewhere(account, "user/creatbattle_pve1", "&id=" + std::to_string(stage));
    }
    // The player logs in to stage 10101's battle whose first turn was played on another of his devices
    // (so he has 50 strategy points), and waits for his turn.
    void logInToABattleWithATurnPlayedElsewhere(const std::string& token, const std::string& account);
    // The action sent for the account from another of the player's devices, with the parameters' text
    // ("&key=value" each); the local server has answered it with success when this returns.
    void askElsewhere(const std::string& account, const std::string& action, const std::string& params) {
        struct Answer : GxObject {
            void onResponse(extension::GxHttpClient*, extension::GxHttpResponse* response) {
                body.assign(response->getBody().begin(), response->getBody().end());
            }
            std::string body;
        };
        auto* answer = new Answer();
        auto* request = new extension::GxHttpRequest();
        request->setType(extension::GxHttpRequest::RequestType::Post);
        request->setUrl(m_server->address() + FakeGameServer::kPath + "?r=" + action);
        const std::string body = "userid=" + account + params;
        request->setBody(body.data(), body.size());
        request->setCallback(answer, gxSelector(&Answer::onResponse));
        extension::GxHttpClient::getInstance()->send(request);
        request->release();
        // Settled frames, so the answer comes in the first frame, as the game's own do.
        EXPECT_TRUE(gxPollUntil([answer] { return !answer->body.empty(); }, [this] { refreshSettled(1); }));
        EXPECT_EQ(answer->body.substr(0, 2), "1#") << answer->body;
        answer->release();
    }

    // Launches the game for the demo player and plays from the start screen to the town.
    void reachTheTown(const std::string& storeToken);

    // From here on the battle screen's signal machine writes what it is asked to the test's transcript.
    void recordTheBattle() {
        m_transcript.clear();
        NewBattleLayer::getInstance()->setRecorder(&m_transcript);
    }
    // The battle recorded so far took the course of the stored transcript of that name.
    void expectTheTranscript(const std::string& name) {
        EXPECT_TRUE(BattleTranscriptFile::matches(m_transcript, name));
    }

    // Plays a script that was just made; a failure names what it waited for and what was sent.
    void playNow(GxInputScript& script) {
        ASSERT_TRUE(play(script)) << script.failure()
                                  << "; sent: " << ::testing::PrintToString(m_server->actions());
    }

    // From the town: the wheel opens the legion editor; the legion is formed anew and saved on the way to
    // the second legion, whose empty fourth position gets the free cavalry general; the edit is dropped on
    // leaving.
    void editTheLegions();
    // From the town: the returning player's march to the first chapter's next stage (10105), into its
    // battle; the stamina before it.
    void marchOutToTheNextStage(int* stamina);
    // From the town: the street dragged to the halls right of the first screen; how far it moved.
    void walkAlongTheStreet(float* street);
    // From the town: the march hall's chapter map and its first chapter's stages.
    void openTheFirstChapter();
    // From the first chapter's stages: the won stage 10102 chosen and its sweep button pressed.
    void pressTheSweepOfAWonStage();
    void winTheBattle(BattleSightings* seen = nullptr, int cards = CPokerManager::kMostChosen);
    // On the player's turn: the score panel's bonus pool within the screen, and, held open on the first
    // enemy with a buff, the buff panel within the screen and each buff's words within its tip; each once
    // a battle (the flags say what was checked).
    void expectTheBattlesWordsPlaced(bool* poolChecked, bool* buffsChecked);
    // In the town: along the street to the pursuit hall, where an attempt is bought for gems; *card is the
    // event's card.
    // Walks to the pursuit hall and answers its event card.
    void openThePursuitHall(CLayerEventMainPageGridBox** card);
    void buyAPursuitAttempt(CLayerEventMainPageGridBox** card);
    // Before the launch: the returning player's account as an earlier run of today left it in the writable
    // folder, today's three week battles fought.
    void keepTheVeteranWithTodaysWeekBattlesFought();
    // In the town: the granary's week battle, the chosen stage's legion choice.
    void raidTheGranary();
    void throwFiveCards() { throwCards(CPokerManager::kMostChosen); }
    void throwCards(int count);
    void openTheLeadersTrainingPage();
    // In a battle on the player's turn: the strategy button opens the strategy list.
    void openTheStrategyList();
    // In the open strategy list: the strategy's card asks for its confirmation.
    void askToUseStrategy(int strategyId);
    void scrollIntoView(extension::GxScrollView* view, GxNode* node);

    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<FakeGameServer> m_server;
    std::unique_ptr<AppController> m_controller;
    GameWalkScreens m_screens;
    BattleTranscript m_transcript;
    bool m_settled = true;
};

// The dots after the busy overlay's text, while it shows them.
int busyDots() {
    const GxNode* text = CLayerLoading::getInstance()->getTextLabel();
    return text ? static_cast<int>(text->getChildrenCount()) : 0;
}

GxNode* firstBusyDot() {
    return static_cast<GxNode*>(
        CLayerLoading::getInstance()->getTextLabel()->getChildren()->objectAtIndex(0));
}

// The pixel of the test window where the middle of node is drawn, through the GL's viewport (whole
// pixels) over the design size.
GxPoint windowPixelOf(GxNode* node, const GxPoint& local) {
    const GxPoint middle = node->convertToWorldSpace(local);
    const GxSize design = GxDirector::sharedDirector()->getOpenGLView()->getDesignResolutionSize();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return GxPoint(std::floor(viewport[0] + middle.x * viewport[2] / design.width),
                   std::floor(viewport[1] + middle.y * viewport[3] / design.height));
}

GxPoint windowPixelOf(GxNode* node) {
    const GxSize size = node->getContentSize();
    return windowPixelOf(node, GxPoint(size.width / 2.0f, size.height / 2.0f));
}

bool inTown() {
    WindowManager* windows = WindowManager::getInstance();
    return windows->getCurrentPage() == GAME_SCENE_MAIN && !windows->isSwitching() &&
           findInScene<MainPage>() != nullptr;
}

// Every node of type T below node, depth first.
template <class T>
std::vector<T*> findAllInScene(GxNode* node) {
    std::vector<T*> found;
    if (GxArray* children = node->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* child = static_cast<GxNode*>(children->objectAtIndex(i));
            if (auto* typed = dynamic_cast<T*>(child)) {
                found.push_back(typed);
            }
            const std::vector<T*> below = findAllInScene<T>(child);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

// The window on top of the current page's stack, when it is a T.
template <class T>
T* topWindowAs() {
    WindowManager* windows = WindowManager::getInstance();
    const WindowManager::WindowStack& stack = windows->getWindows(windows->getCurrentPage());
    return stack.empty() ? nullptr : dynamic_cast<T*>(stack.back()->getLayer());
}

// The middle of node in design points.
GxPoint centreOf(GxNode* node) {
    const GxSize size = node->getContentSize();
    return node->convertToWorldSpace(GxPoint(size.width / 2.0f, size.height / 2.0f));
}

GxPoint centreOf(const GxRect& box) {
    return GxPoint(box.origin.x + box.size.width / 2.0f, box.origin.y + box.size.height / 2.0f);
}

// The OK button of the received-item window, or null.
GxNode* okButtonOf(CLayerReceiveItemWindow* window) {
    GxNode* ok = nullptr;
    for (GxNode* part : GxArrayOf<GxNode>(window->getContentRoot()->getChildren())) {
        if (auto* button = dynamic_cast<CommonControls::ButtonNormal*>(part)) {
            ok = button->getButton();
        }
    }
    return ok;
}

// The legion card the strip shows at row, or null.
template <class Strip>
LegionGeneralCell* cardOf(Strip* strip, unsigned int row) {
    GxNode* cell = strip ? strip->getTableView()->cellAtIndex(row) : nullptr;
    const std::vector<LegionGeneralCell*> cards =
        cell ? findAllInScene<LegionGeneralCell>(cell) : std::vector<LegionGeneralCell*>();
    return cards.empty() ? nullptr : cards.front();
}

// A box of the node's own space, on the screen in design points.
GxRect screenBox(GxNode* node, const GxRect& box) {
    const GxPoint a = node->convertToWorldSpace(box.origin);
    const GxPoint b = node->convertToWorldSpace(GxPoint(box.getMaxX(), box.getMaxY()));
    return GxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// What a node draws, on the screen in design points: a text label by the words it draws (one of a fixed
// width draws them narrower than its box, placed by its alignment), any other node by its content.
GxRect drawnBox(GxNode* node) {
    const GxSize size = node->getContentSize();
    GxRect box(0.0f, 0.0f, size.width, size.height);
    auto* label = dynamic_cast<GxLabelTTF*>(node);
    if (label && label->getDimensions().width > 0.0f) {
        GxLabelTTF* words =
            GxLabelTTF::create(label->getString(), label->getFontName(), label->getFontSize());
        const float width = std::min(words->getContentSize().width, size.width);
        const GxTextAlignment alignment = label->getHorizontalAlignment();
        box.origin.x = alignment == kGxTextAlignmentLeft    ? 0.0f
                       : alignment == kGxTextAlignmentRight ? size.width - width
                                                            : (size.width - width) / 2.0f;
        box.size.width = width;
    }
    return screenBox(node, box);
}

// The sprites under node that show the picture, depth first.
std::vector<GxSprite*> picturesUnder(GxNode* node, const char* picture) {
    GxSpriteFrame* frame = CommonUtils::getSpriteFrame(picture);
    std::vector<GxSprite*> found;
    for (GxSprite* sprite : findAllInScene<GxSprite>(node)) {
        if (sprite->isFrameDisplayed(frame)) {
            found.push_back(sprite);
        }
    }
    return found;
}

// The stretched pictures under node cut from the picture, depth first.
std::vector<extension::GxScale9Sprite*> stretchedUnder(GxNode* node, const char* picture) {
    GxSpriteFrame* frame = CommonUtils::getSpriteFrame(picture);
    std::vector<extension::GxScale9Sprite*> found;
    for (extension::GxScale9Sprite* plate : findAllInScene<extension::GxScale9Sprite>(node)) {
        if (frame && plate->getBatchNode() && plate->getBatchNode()->getTexture() == frame->getTexture()) {
            found.push_back(plate);
        }
    }
    return found;
}

// How far apart two colours stand in lightness, as a ratio of their relative luminances (1 for the same
// lightness, 21 for black on white); 4.5 reads as body text does.
double contrastOf(const gxColor3B& words, const gxColor4B& ground) {
    const auto luminance = [](int r, int g, int b) {
        const auto linear = [](int channel) {
            const double c = channel / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const double a = luminance(words.r, words.g, words.b);
    const double b = luminance(ground.r, ground.g, ground.b);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// One row of the walk's table of words and the plates they are written on: a part (a label, an icon, a
// panel) lies within its plate (within the screen when there is none), or apart from it.
struct Placement {
    std::string what;
    GxNode* part;
    GxNode* plate;
    bool within;
};

// Every row holds on the screen: a row whose part or plate is missing, or is not shown, fails.
void expectPlaced(const std::string& screen, const std::vector<Placement>& table) {
    // Half a point for the rounding of positions and sizes.
    constexpr float kSlack = 0.5f;
    const GxRect wholeScreen(0.0f, 0.0f, 960.0f, 640.0f);
    for (const Placement& row : table) {
        SCOPED_TRACE(screen + ": " + row.what);
        ASSERT_NE(row.part, nullptr);
        ASSERT_TRUE(row.plate || row.within) << "apart from the screen";
        const GxRect part = drawnBox(row.part);
        const GxRect plate = row.plate ? drawnBox(row.plate) : wholeScreen;
        const std::string boxes =
            "(" + std::to_string(part.getMinX()) + ", " + std::to_string(part.getMinY()) + ")-(" +
            std::to_string(part.getMaxX()) + ", " + std::to_string(part.getMaxY()) + ") against (" +
            std::to_string(plate.getMinX()) + ", " + std::to_string(plate.getMinY()) + ")-(" +
            std::to_string(plate.getMaxX()) + ", " + std::to_string(plate.getMaxY()) + ")";
        if (row.within) {
            EXPECT_TRUE(
                part.getMinX() >= plate.getMinX() - kSlack && part.getMaxX() <= plate.getMaxX() + kSlack &&
                part.getMinY() >= plate.getMinY() - kSlack && part.getMaxY() <= plate.getMaxY() + kSlack)
                << boxes;
        } else {
            EXPECT_TRUE(
                part.getMaxX() <= plate.getMinX() + kSlack || plate.getMaxX() <= part.getMinX() + kSlack ||
                part.getMaxY() <= plate.getMinY() + kSlack || plate.getMaxY() <= part.getMinY() + kSlack)
                << boxes;
        }
    }
}

// The first label under node that reads the text, or null.
GxLabelTTF* labelReading(GxNode* node, const std::string& text) {
    for (GxLabelTTF* label : findAllInScene<GxLabelTTF>(node)) {
        if (text == label->getString()) {
            return label;
        }
    }
    return nullptr;
}

// The sprite of the picture under node whose middle lies in the box, or null.
GxSprite* pictureIn(GxNode* node, const char* picture, const GxRect& box) {
    for (GxSprite* sprite : picturesUnder(node, picture)) {
        if (box.containsPoint(centreOf(drawnBox(sprite)))) {
            return sprite;
        }
    }
    return nullptr;
}

// Every label under node written on the plate (its middle in the plate's box) lies within the plate.
std::vector<Placement> wordsOn(GxNode* node, GxNode* plate, const std::string& plateName) {
    std::vector<Placement> table;
    if (!plate) {
        table.push_back({"the plate " + plateName, nullptr, nullptr, true});
        return table;
    }
    const GxRect box = drawnBox(plate);
    for (GxLabelTTF* label : findAllInScene<GxLabelTTF>(node)) {
        if (label->isVisible() && *label->getString() && box.containsPoint(centreOf(drawnBox(label)))) {
            table.push_back(
                {std::string("\"") + label->getString() + "\" on " + plateName, label, plate, true});
        }
    }
    return table;
}

// Every count an item icon under node shows lies within the icon's frame.
std::vector<Placement> countsOnTheirIcons(GxNode* node) {
    std::vector<Placement> table;
    for (CItemAvatar* icon : findAllInScene<CItemAvatar>(node)) {
        GxLabelTTF* count = icon->getCountLabel();
        if (count && *count->getString()) {
            table.push_back({std::string("the count ") + count->getString() + " of item " +
                                 std::to_string(icon->getItemId()),
                             count, icon->getFrame(), true});
        }
    }
    return table;
}

// The first label and the first picture that is no label right under a holder of a stage panel.
std::pair<GxNode*, GxNode*> namedPicture(GxNode* holder) {
    GxNode* label = nullptr;
    GxNode* picture = nullptr;
    for (GxNode* child : GxArrayOf<GxNode>(holder->getChildren())) {
        if (dynamic_cast<GxLabelTTF*>(child)) {
            label = label ? label : child;
        } else if (dynamic_cast<GxSprite*>(child)) {
            picture = picture ? picture : child;
        }
    }
    return {label, picture};
}

// The stage window: a cleared stamp apart from its card's title, the troop and nation names apart from
// their pictures, the rewards' captions apart from the icons after them.
std::vector<Placement> stageWindowTable(BattleSelectView* view) {
    std::vector<Placement> table;
    for (BattleSelectCell* card : findAllInScene<BattleSelectCell>(view->getTable())) {
        if (card->getStamp()->getOpacity() > 0) {
            table.push_back({std::string("the cleared stamp of ") + card->getNameLabel()->getString(),
                             card->getStamp(), card->getNameLabel(), false});
        }
    }
    for (GxNode* holder : {view->getTroopHolder(), view->getNationHolder()}) {
        const auto [label, picture] = namedPicture(holder);
        table.push_back({"a name after its picture", label, picture, false});
    }
    for (const char* caption : {"首次可得", "可能获得"}) {
        GxNode* words = labelReading(view, caption);
        for (GxNode* holder : {view->getFirstClearHolder(), view->getDropHolder()}) {
            for (CItemAvatar* icon : findAllInScene<CItemAvatar>(holder)) {
                table.push_back({std::string(caption) + " beside item " + std::to_string(icon->getItemId()),
                                 words, icon->getFrame(), false});
            }
        }
    }
    return table;
}

// The tutorial's words by its pointer in battle: their plate apart from every enemy's bar shown.
std::vector<Placement> pointerWordsTable(const std::string& words) {
    std::vector<Placement> table;
    GxLabelTTF* label = labelReading(findInScene<GameGuideLayer>(), words);
    GxNode* plate = nullptr;
    for (GxNode* part : GxArrayOf<GxNode>(label ? label->getParent()->getChildren() : nullptr)) {
        plate = dynamic_cast<extension::GxScale9Sprite*>(part) ? part : plate;
    }
    for (int place = 0; place <= 2; ++place) {
        NewBattleUnitStateBar* bar = NewBattleLayer::getInstance()->getUnit(place).getStateBar();
        if (bar && bar->isVisible()) {
            for (GxSprite* hp : picturesUnder(bar, "xin_zhan_dou_xue_tou_xue_cao.png")) {
                table.push_back(
                    {"the words apart from the bar of place " + std::to_string(place), plate, hp, false});
            }
        }
    }
    return table;
}

// A draw window's buttons: each one's caption, price and currency icon within it, one apart from the
// next (the one-draw button's while it is not a free draw).
std::vector<Placement> drawButtonsTable(QuestDrawWindow* window, const char* icon) {
    std::vector<Placement> table;
    const struct {
        GxNode* button;
        const char* caption;
        GxNode* cost;
    } buttons[] = {{window->getOneButton(), "探索1次", window->getCostLabelOne()},
                   {window->getTenButton(), "探索10次", window->getCostLabelTen()}};
    for (const auto& b : buttons) {
        if (!b.cost->isVisible()) {
            continue;
        }
        const std::string name = b.caption;
        GxNode* caption = labelReading(window, b.caption);
        GxNode* currency = pictureIn(window, icon, drawnBox(b.button));
        table.push_back({name + " within its button", caption, b.button, true});
        table.push_back({name + "'s price within its button", b.cost, b.button, true});
        table.push_back({name + "'s currency within its button", currency, b.button, true});
        table.push_back({name + " before its price", caption, b.cost, false});
        table.push_back({name + "'s price before its currency", b.cost, currency, false});
    }
    return table;
}

void GameWalkTest::editTheLegions() {
    CFormationConfig* legions = CFormationConfig::getInstance();
    // The menu wheel's legion button, the wheel unfolded.
    MainMenuButton* legionButton = findInScene<RotationButton>()->getButton(RotationButton::kLegion);
    GxInputScript toEditor;
    toEditor.tap(legionButton->convertToWorldSpace(GxPoint(0.0f, 40.0f)))
        .waitFor("the legion editor", [] { return topWindowAs<CLayerLegion>() != nullptr; })
        .wait(20);
    playNow(toEditor);
    CLayerLegion* editor = topWindowAs<CLayerLegion>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getTitle(), "第一军");
    const std::vector<GxSprite*> totals = picturesUnder(editor, "jun_tan_bian_bei_chang.png");
    ASSERT_EQ(totals.size(), 1u);
    std::vector<Placement> header;
    for (GxLabelBMFont* number : findAllInScene<GxLabelBMFont>(totals.front())) {
        header.push_back({std::string("the total ") + number->getString(), number, totals.front(), true});
    }
    EXPECT_EQ(header.size(), 3u);
    expectPlaced("the legion editor", header);
    EXPECT_EQ(editor->getPowerText(), std::to_string(legions->getCurrentFormation()->getPower()));
    EXPECT_EQ(editor->getHitPointText(), std::to_string(legions->getCurrentFormation()->getHpSum()));

    // Auto-form, confirmed in its dialog.
    GxInputScript toAutoDialog;
    toAutoDialog.tap(CLayerLegion::autoButtonCentre())
        .waitFor("the auto-form dialog", [] { return topWindowAs<CLayerConfirmationDialog>() != nullptr; })
        .wait(10);
    playNow(toAutoDialog);
    GxInputScript autoForm;
    autoForm.tap(centreOf(topWindowAs<CLayerConfirmationDialog>()->getConfirmBox()))
        .waitFor("the editor again", [] { return topWindowAs<CLayerLegion>() != nullptr; })
        .wait(5);
    playNow(autoForm);
    EXPECT_TRUE(legions->isChanged());
    EXPECT_TRUE(editor->isRevertAvailable());
    std::vector<int> formed;
    for (const LegionSlot& slot : legions->getCurrentFormation()->getGeneralSlots()) {
        formed.push_back(slot.id);
    }

    // The legion choice: every legion's generals in their frames.
    GxInputScript toTeams;
    toTeams.tap(CLayerLegion::teamButtonCentre())
        .waitFor("the legion team selection", [] { return topWindowAs<CLayerLegionTeamSel>() != nullptr; })
        .wait(10);
    playNow(toTeams);
    CLayerLegionTeamSel* teams = topWindowAs<CLayerLegionTeamSel>();
    ASSERT_NE(teams, nullptr);
    std::vector<int> shown;
    for (CItemAvatar* avatar : findAllInScene<CItemAvatar>(teams)) {
        shown.push_back(avatar->getItemId());
        EXPECT_TRUE(avatar->isVisible());
    }
    std::vector<int> stored;
    for (int index = 0; index < CFormationConfig::kArmies; ++index) {
        std::vector<int> ids;
        legions->getArmyGeneralIds(index, ids);
        for (const int id : ids) {
            if (id != 0) {
                stored.push_back(id);
            }
        }
    }
    EXPECT_EQ(shown, stored) << "an icon for every general of the three stored legions";
    ASSERT_FALSE(findAllInScene<CItemAvatar>(teams).empty());
    // A point of the first icon's quality frame, a little inside its left edge.
    GxSprite* frame = findAllInScene<CItemAvatar>(teams).front()->getFrame();
    ASSERT_NE(frame, nullptr);
    // Read at the design's size: a pixel of the test window spans 15 points, more than the frame's band.
    const GxPoint icon = frame->convertToWorldSpace(GxPoint(3.0f, frame->getContentSize().height / 2.0f));
    const gxColor4B drawn = GxScreenShot().at(static_cast<int>(icon.x), static_cast<int>(icon.y));
    EXPECT_TRUE(std::abs(drawn.r - kBlueQuality.r) <= 2 && std::abs(drawn.g - kBlueQuality.g) <= 2 &&
                std::abs(drawn.b - kBlueQuality.b) <= 2)
        << "the first icon, in its quality's blue: " << int(drawn.r) << "," << int(drawn.g) << ","
        << int(drawn.b);

    // The second legion, with the formed one unsaved: the save dialog over the choice, then the save.
    const GxPoint second = centreOf(static_cast<GxNode*>(teams->getLegionButtons()->objectAtIndex(1)));
    GxInputScript toSwitchDialog;
    toSwitchDialog.tap(second)
        .waitFor("the save dialog", [] { return topWindowAs<CLayerConfirmationDialog>() != nullptr; })
        .wait(10);
    playNow(toSwitchDialog);
    EXPECT_TRUE(m_server->requests("User/ChangeBattleArray").empty());
    GxInputScript save;
    save.tap(centreOf(topWindowAs<CLayerConfirmationDialog>()->getConfirmBox()))
        .waitFor("the save", [] { return !CFormationConfig::getInstance()->isChanged(); })
        .wait(5);
    playNow(save);
    ASSERT_EQ(m_server->requests("User/EditBattleArray").size(), 1u);
    const FakeGameRequest saved = m_server->lastRequest("User/EditBattleArray");
    EXPECT_EQ(saved.params.at("id"), "0");
    EXPECT_EQ(splitToInts(saved.params.at("info"), "$"), formed) << "the five generals formed";
    EXPECT_EQ(legions->getFormationString(0), legions->getCurrentFormation()->toString());
    EXPECT_EQ(topWindowAs<CLayerLegionTeamSel>(), teams) << "the choice stays open";

    GxInputScript toSecond;
    toSecond.tap(second)
        .waitFor("the second legion", [] { return topWindowAs<CLayerLegion>() != nullptr; })
        .wait(5);
    playNow(toSecond);
    ASSERT_EQ(m_server->requests("User/ChangeBattleArray").size(), 1u);
    EXPECT_EQ(m_server->lastRequest("User/ChangeBattleArray").params.at("id"), "1");
    EXPECT_EQ(editor->getTitle(), "第二军");
    EXPECT_EQ(legions->getCurrentIndex(), 1);

    // The fourth position of the second legion is empty: the selector for it, cavalry only.
    CLayerLegionListSelect* positions = editor->getLegionList();
    ASSERT_NE(cardOf(positions, 3), nullptr);
    ASSERT_TRUE(cardOf(positions, 3)->isEmpty());
    GxInputScript toSelector;
    toSelector.tap(centreOf(cardOf(positions, 3)))
        .waitFor("the general selector", [] { return topWindowAs<CLayerGeneralSelector>() != nullptr; })
        .wait(5)
        .tap(CLayerGeneralSelector::troopButtonCentre())
        .waitFor("the troop filter", [] { return topWindowAs<CLayerFilterToopType>() != nullptr; })
        .wait(10);
    playNow(toSelector);
    CLayerFilterToopType* filter = topWindowAs<CLayerFilterToopType>();
    ASSERT_NE(filter, nullptr);
    auto* cavalry = static_cast<GxNode*>(filter->getButtons()->objectAtIndex(3));
    GxInputScript toCavalry;
    toCavalry.tap(cavalry->getParent()->convertToWorldSpace(centreOf(cavalry->boundingBox())))
        .waitFor("the selector again", [] { return topWindowAs<CLayerGeneralSelector>() != nullptr; })
        .wait(5);
    playNow(toCavalry);
    CLayerGeneralSelector* selector = topWindowAs<CLayerGeneralSelector>();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getTroopLabel(), "骑兵");
    EXPECT_EQ(selector->getTroopTypeFilter(), 13);
    const std::vector<int> riders = selector->getListedIds();
    ASSERT_FALSE(riders.empty());
    int pick = -1;
    for (size_t i = 0; i < riders.size(); ++i) {
        EXPECT_EQ(GeneralTable::getInstance()->find(riders[i])->getType2(), 13) << riders[i];
        if (legions->getCurrentFormation()->hasNoGeneral(riders[i])) {
            pick = static_cast<int>(i);
        }
    }
    ASSERT_GE(pick, 0) << "a cavalry general outside the legion";
    const int picked = riders[pick];
    LegionGeneralCell* card = cardOf(selector->getGeneralList(), static_cast<unsigned int>(pick));
    ASSERT_NE(card, nullptr);
    GxInputScript toPick;
    toPick.tap(card->convertToWorldSpace(LegionGeneralCell::buttonCentre()))
        .waitFor("the editor after the pick", [] { return topWindowAs<CLayerLegion>() != nullptr; })
        .wait(5);
    playNow(toPick);
    ASSERT_NE(cardOf(editor->getLegionList(), 3), nullptr);
    EXPECT_EQ(cardOf(editor->getLegionList(), 3)->getGeneralId(), picked) << "the editor shows the general";

    // The leader's card opens his training page; one level is trained there on the local server, and the
    // way back refreshes the editor.
    LegionGeneralCell* leader = cardOf(editor->getLegionList(), 0);
    ASSERT_NE(leader, nullptr);
    ASSERT_TRUE(leader->hasLeaderMark());
    const int leaderId = leader->getGeneralId();
    const int levelBefore = GeneralStateStore::getInstance()->getLevel(leaderId);
    GxInputScript toPage;
    toPage.tap(leader->convertToWorldSpace(LegionGeneralCell::cardCentre()))
        .waitFor("the training page", [] { return topWindowAs<CLayerTrainSecPage>() != nullptr; })
        .wait(10);
    playNow(toPage);
    CLayerTrainSecPage* page = topWindowAs<CLayerTrainSecPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getGeneralId(), leaderId);
    TrainButton* trainButton = page->getButton(1);
    GxInputScript toTraining;
    toTraining.tap(trainButton->convertToWorldSpace(GxPoint(0.0f, 0.0f)))
        .waitFor(
            "the training section",
            [page] { return dynamic_cast<CDTrainLayer*>(page->getSideMenu()->getSectionNode()) != nullptr; })
        .wait(15);
    playNow(toTraining);
    auto* dialog = static_cast<CDTrainLayer*>(page->getSideMenu()->getSectionNode());
    ASSERT_NE(dialog->getButton(), nullptr);
    GxInputScript train;
    train.tap(centreOf(dialog->getButton()))
        .waitFor("the level trained",
                 [leaderId, levelBefore] {
                     return GeneralStateStore::getInstance()->getLevel(leaderId) == levelBefore + 1;
                 })
        .wait(90);
    playNow(train);
    EXPECT_EQ(m_server->requests("User/lvup").size(), 1u);
    EXPECT_EQ(page->getLevelLabel()->getString(), std::to_string(levelBefore + 1));
    GxInputScript back;
    back.tap(GxPoint(82.0f, 592.0f))
        .waitFor("the editor again", [] { return topWindowAs<CLayerLegion>() != nullptr; })
        .wait(5);
    playNow(back);
    editor = topWindowAs<CLayerLegion>();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(cardOf(editor->getLegionList(), 0), nullptr);
    EXPECT_EQ(editor->getPowerText(), std::to_string(legions->getCurrentFormation()->getPower()))
        << "the stronger leader counted";

    // Back: the edit is dropped in the leave dialog and the editor closes.
    GxInputScript toLeaveDialog;
    toLeaveDialog.tap(CLayerLegion::backButtonCentre())
        .waitFor("the leave dialog", [] { return topWindowAs<CLayerConfirmationDialog>() != nullptr; })
        .wait(10);
    playNow(toLeaveDialog);
    GxInputScript leave;
    leave.tap(centreOf(topWindowAs<CLayerConfirmationDialog>()->getCancelBox()))
        .waitFor("the town again", [] { return findInScene<CLayerLegion>() == nullptr; })
        .wait(5);
    playNow(leave);
    EXPECT_EQ(legions->getCurrentFormation()->toString(), legions->getFormationString(1))
        << "the edit dropped";
    EXPECT_EQ(m_server->requests("User/EditBattleArray").size(), 1u);
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// The board opens over the start screen after the version check; its text scrolls in for a second.
GxInputScript& waitForTheBoard(GxInputScript& script) {
    return script.waitFor("the notice board", [] { return findInScene<CLayerNoticeBoard>() != nullptr; })
        .wait(60);
}

GxInputScript& confirmTheBoard(GxInputScript& script) {
    return script.tap({480, 120})
        .waitFor("the notice board to close", [] { return findInScene<CLayerNoticeBoard>() == nullptr; })
        .waitFor("the start button",
                 [] {
                     const UpdateLayer* start = findInScene<UpdateLayer>();
                     return start && start->getActionButton() &&
                            start->getActionButton()->getOpacity() == 255;
                 })
        .wait(2);
}

bool onTheBattlePage() {
    WindowManager* windows = WindowManager::getInstance();
    return windows->getCurrentPage() == GAME_SCENE_BATTLE && !windows->isSwitching() &&
           findInScene<NewBattleLayer>() != nullptr;
}

// The battle's turn has come to the player: the screen takes touches.
bool playersTurn() {
    return NewBattleLayer::getInstance()->getState() == NewBattleLayer::kStatePlayerTurn &&
           NewBattleLayer::getBusyCount() == 0;
}

void GameWalkTest::logInToABattleWithATurnPlayedElsewhere(const std::string& token,
                                                          const std::string& account) {
    ASSERT_NO_FATAL_FAILURE(launch(token));
    ASSERT_NO_FATAL_FAILURE(startBattleElsewhere(account, 10101));
    ASSERT_NO_FATAL_FAILURE(askElsewhere(account, "user/battle_pve1", "&stage=0&poke=0,1,2,3,4&enemy=1"));
    recordTheBattle();
    GxInputScript toBattle;
    confirmTheBoard(waitForTheBoard(toBattle))
        .tap({480, 62})
        .waitFor("the battle page", onTheBattlePage)
        .waitFor("the player's turn", playersTurn)
        .wait(5);
    playNow(toBattle);
}

// The victory window of the battle screen, or null.
CLayerBattleEndRewardShow* victoryWindow() {
    GxNode* overlays = NewBattleLayer::getInstance()->getChildByTag(NewBattleLayer::kOverlayContainer);
    return overlays ? findInScene<CLayerBattleEndRewardShow>(overlays) : nullptr;
}

// The one battle screen on the battle page, its eight containers, and its entry's touch lock let go.
void expectTheBattleScreen() {
    const NewBattleLayer* screen = findInScene<NewBattleLayer>();
    ASSERT_EQ(screen, NewBattleLayer::getInstance());
    EXPECT_EQ(screen->getChildrenCount(), static_cast<unsigned int>(NewBattleLayer::kContainerCount));
    EXPECT_EQ(NewBattleLayer::getBusyCount(), 0);
}

GxInputScript& startTheGame(GxInputScript& script) {
    return script.tap({480, 62}).waitFor("the town", inTown).wait(30);
}

// From the start screen through the notice board's confirm and the start button to the town, with the
// requests of the login and of the game's data in between.
TEST_F(GameWalkTest, ANewPlayerReachesTheTown) {
    ASSERT_NO_FATAL_FAILURE(launch("local-demo-player"));
    // The intro's skeleton plays before the login: its seal, and its banner faded in by its end.
    GxInputScript intro;
    intro.waitFor("the intro's end", [] {
        const SKAnimationSprite* seal = findInScene<SKAnimationSprite>();
        return findInScene<UpdateLayer>() && seal && seal->isVisible() &&
               !seal->getSkeleton()->getCurrent(NewSKBaseSprite::kTrack);
    });
    ASSERT_TRUE(play(intro)) << intro.failure();
    EXPECT_TRUE(m_server->actions().empty()) << "nothing sent before the login";
    EXPECT_TRUE(shownPixelNear(32, 32, kIntroSeal)) << "the intro's seal";
    EXPECT_TRUE(shownPixelNear(32, 23, kLacquer)) << "the intro's banner";

    GxInputScript toBoard;
    waitForTheBoard(toBoard);
    ASSERT_TRUE(play(toBoard)) << toBoard.failure();
    EXPECT_TRUE(shownPixelNear(32, 43, kLacquer)) << "the board's title bar";
    EXPECT_TRUE(shownPixelNear(20, 32, kBoardPanel)) << "the board's text";

    GxInputScript toStart;
    confirmTheBoard(toStart);
    ASSERT_TRUE(play(toStart)) << toStart.failure();
    EXPECT_TRUE(shownPixelNear(10, 40, kNight)) << "the start screen's sky";
    EXPECT_TRUE(shownPixelNear(32, 32, kIntroSeal)) << "the intro's seal stays";
    EXPECT_EQ(m_server->actions(), std::vector<std::string>{"user/CheckVer"})
        << "nothing sent before the start";

    // The server holds the login data back until the busy overlay has drawn its emblem and dots; a second
    // press of the start button meanwhile reaches nothing.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    m_server->route("User/GetInfo", [released, server = m_server.get()](const FakeGameRequest& request) {
        released.wait_for(std::chrono::seconds(60));
        return *server->demoReply(request);
    });
    m_settled = false;
    GxInputScript toBusy;
    toBusy.tap({480, 62}).waitFor("the busy overlay's second dot", [] { return busyDots() >= 2; });
    const bool busy = play(toBusy);
    if (!busy) {
        release.set_value();
    }
    ASSERT_TRUE(busy) << toBusy.failure() << "; sent: " << ::testing::PrintToString(m_server->actions());
    const CLayerLoading* overlay = CLayerLoading::getInstance();
    EXPECT_TRUE(shownPixelNear(32, 32, overlay->getFrontEmblem()->isVisible() ? kEmblemFront : kEmblemBack))
        << "the emblem";
    const GxPoint dot = windowPixelOf(firstBusyDot());
    EXPECT_TRUE(shownPixelNear(static_cast<int>(dot.x), static_cast<int>(dot.y), kDot)) << "the first dot";
    GxInputScript pressAgain;
    pressAgain.tap({480, 62}).wait(10);
    play(pressAgain);

    // The explore data fails once with a server error: the retry popup shows, and its button sends again.
    FakeGameRequest explore;
    explore.action = "User/GetExplore";
    m_server->script("User/GetExplore", {FakeGameReply::httpError(500), *m_server->demoReply(explore)});
    release.set_value();
    m_settled = true;
    GxInputScript toRetry;
    toRetry.waitFor("the retry popup", [] { return findInScene<CLayerRetry>() != nullptr; }).wait(2);
    ASSERT_TRUE(play(toRetry)) << toRetry.failure()
                               << "; sent: " << ::testing::PrintToString(m_server->actions());
    EXPECT_TRUE(shownPixelNear(26, 30, kPopupFrame)) << "the retry popup's frame";
    EXPECT_TRUE(shownPixelNear(28, 26, kPopupButton)) << "its button";

    GxInputScript toTown;
    toTown.tap({480, 254}).waitFor("the town", inTown).wait(30);
    ASSERT_TRUE(play(toTown)) << toTown.failure()
                              << "; sent: " << ::testing::PrintToString(m_server->actions());
    EXPECT_EQ(m_server->requests("User/CreatUser").size(), 1u) << "the press during the wait was not taken";
    EXPECT_EQ(m_server->requests("User/GetExplore").size(), 2u) << "sent again once";
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
    EXPECT_EQ(findInScene<UpdateLayer>(), nullptr) << "the start screen has gone";
    EXPECT_EQ(DB_User::getInstance()->getName(), "主公") << "the demo player's login data";
    EXPECT_NE(findInScene<GameGuideLayer>(), nullptr) << "a new player's first chapter";
    EXPECT_TRUE(shownPixelNear(32, 36, kTownHills)) << "the town's hills";
    EXPECT_TRUE(shownPixelNear(20, 28, kTownStreet)) << "the town's street";
    EXPECT_TRUE(shownPixelNear(40, 16, kDialoguePaper)) << "the tutorial's dialogue";
    EXPECT_TRUE(shownPixelNear(9, 34, kMarchHallRoof)) << "the march hall's skeleton";
    EXPECT_TRUE(shownPixelNear(61, 19, kGranaryUnit)) << "the skeleton of the granary's general";

    // The login, then the game's data as the flow asks for it: each action after the one it follows (the
    // three event requests and the explore data go out together); other screens' requests may come
    // between.
    const std::vector<std::pair<std::string, std::string>> follows{
        {"User/CreatUser", "user/CheckVer"},  {"User/GetInfo", "User/CreatUser"},
        {"user/GetActivity", "User/GetInfo"}, {"user/getuserranknum", "User/GetInfo"},
        {"user/getrank", "User/GetInfo"},     {"User/GetExplore", "User/GetInfo"},
        {"User/GetBattle", "User/GetExplore"}};
    const std::vector<std::string> sent = m_server->actions();
    for (const auto& [action, after] : follows) {
        const auto earlier = std::find(sent.begin(), sent.end(), after);
        ASSERT_NE(earlier, sent.end()) << after << " missing";
        EXPECT_NE(std::find(earlier + 1, sent.end(), action), sent.end())
            << action << " missing or before " << after;
    }
    // The login asked for the friends' profiles, and the demo server answered: no error popup.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "User/GetPlayerInfo"), sent.end());
    EXPECT_NE(COtherPlayer::getInstance()->findPlayer(10002), nullptr);
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);

    // Ten seconds in town: its first poll makes the mailbox, which fetches the demo's mail.
    GxInputScript aWhileInTown;
    aWhileInTown.wait(11 * 60).waitFor("the mail", [this] {
        return !m_server->requests("User/GetMail").empty() &&
               CLayerLoading::getInstance()->getPendingCount() == 0;
    });
    ASSERT_TRUE(play(aWhileInTown)) << aWhileInTown.failure();
    EXPECT_TRUE(CMailboxs::getInstance()->hasNewMail()) << "the demo's unread mail";
    EXPECT_TRUE(GameTips::getInstance()->getTipState(GameTips::kMail)) << "the wheel's mailbox dot";
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// The conversation window on top of the battle page, or null.
CDialogueFrame* conversation() {
    const auto& windows = WindowManager::getInstance()->getWindows(GAME_SCENE_BATTLE);
    return windows.empty() ? nullptr : dynamic_cast<CDialogueFrame*>(windows.back()->getLayer());
}

bool conversationAt(int line, bool complete) {
    const CDialogueFrame* frame = conversation();
    return frame && frame->getCurrentLine() == line && frame->isLineComplete() == complete;
}

// Where a touch on the button must begin: its touch size centred on its place.
GxRect buttonArea(CommonUtils::ButtonNode* button) {
    const GxSize size = button->getTouchSize();
    return screenBox(button->getParent(),
                     GxRect(button->getPositionX() - size.width / 2.0f,
                            button->getPositionY() - size.height / 2.0f, size.width, size.height));
}

// Where a tap on a building of the town must begin: its button, as the street stands now.
GxRect buildingArea(MainPage::Building building) {
    return buttonArea(findInScene<MainPage>()->getBuildingButton(building));
}

// Where a tap on a button of the menu wheel must begin: its picture.
GxRect wheelButtonArea(RotationButton::Button which) {
    MainMenuButton* button = findInScene<RotationButton>()->getButton(which);
    return screenBox(button, button->getIcon()->boundingBox());
}

// The node each town step of the script names, by step: "点击这里，出征！" the march hall, "来看看城中的军营"
// the legion, "武将可以在这里训练" and "装备能让武将更强" the generals.
struct NamedArea {
    int step;
    const char* name;
    GxRect (*area)();
};
const NamedArea kTownStepTargets[] = {
    {12, "the march hall", [] { return buildingArea(MainPage::Building::March); }},
    {32, "the legion button", [] { return wheelButtonArea(RotationButton::kLegion); }},
    {42, "the generals button", [] { return wheelButtonArea(RotationButton::kGenerals); }},
    {52, "the generals button", [] { return wheelButtonArea(RotationButton::kGenerals); }},
};

// The town's step on the screen lights and points at the node it names, where that node stands now: every
// hole holds the node's middle and lies within its touch area (a tap anywhere in it reaches the node), a
// circle holds its middle, each hand stands beside it pointing its way, the counsellor and the text box
// leave it uncovered, and no hole reaches a building the account cannot enter yet.
::testing::AssertionResult townStepOnItsNode() {
    const GameGuideLayer* layer = findInScene<GameGuideLayer>();
    if (!layer) {
        return ::testing::AssertionFailure() << "no step shown";
    }
    const GuideStep& step = layer->getStep();
    const auto target = std::find_if(std::begin(kTownStepTargets), std::end(kTownStepTargets),
                                     [&step](const NamedArea& named) { return named.step == step.id; });
    if (target == std::end(kTownStepTargets)) {
        return ::testing::AssertionFailure() << "step " << step.id << " names no node the walk knows";
    }
    const GxRect area = target->area();
    const GxPoint middle = centreOf(area);
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    const auto fail = [&](const std::string& what) {
        if (result) {
            result = ::testing::AssertionFailure()
                     << "step " << step.id << ", " << target->name << " at (" << area.origin.x << ", "
                     << area.origin.y << ", " << area.size.width << " x " << area.size.height << ")";
        }
        result << "; " << what;
    };
    if (step.rects.empty()) {
        fail("no hole");
    }
    for (const GxRect& hole : step.rects) {
        if (!hole.containsPoint(middle)) {
            fail("a hole misses its middle");
        }
        if (!area.containsPoint(hole.origin) ||
            !area.containsPoint(GxPoint(hole.getMaxX(), hole.getMaxY()))) {
            fail("a hole reaches past it");
        }
    }
    for (const GuideCircle& circle : step.circles) {
        if (std::hypot(circle.centre.x - middle.x, circle.centre.y - middle.y) > circle.radius) {
            fail("a circle misses its middle");
        }
    }
    constexpr float kBeside = 80.0f;
    for (const GuidePointer& hand : step.pointers) {
        const GxRect near(area.origin.x - kBeside, area.origin.y - kBeside, area.size.width + 2 * kBeside,
                          area.size.height + 2 * kBeside);
        const float radians = static_cast<float>(hand.direction) * 3.14159265f / 180.0f;
        const GxPoint way(std::sin(radians), std::cos(radians));
        const GxPoint toward = middle - hand.position;
        if (!near.containsPoint(hand.position) || way.x * toward.x + way.y * toward.y <= 0.0f) {
            fail("a hand stands away or points elsewhere");
        }
    }
    const auto covers = [&area](const char* picture, const GxPoint& at) {
        const GxSize size = GxSprite::create(picture)->getContentSize();
        return GxRect(at.x - size.width / 2.0f, at.y - size.height / 2.0f, size.width, size.height)
            .intersectsRect(area);
    };
    if (step.usherPos.x > 0.0f && covers("dui_hua_kuang_ren_wu.png", step.usherPos)) {
        fail("the counsellor covers it");
    }
    if (step.hasTextBox() && covers("dui_hua_kuang_bei_1.png", step.textPos)) {
        fail("the text box covers it");
    }
    const std::pair<MainPage::Building, int> gated[] = {
        {MainPage::Building::Granary, SystemOpenTable::kGranaryRaid},
        {MainPage::Building::Pursuit, SystemOpenTable::kPursuitBattle},
        {MainPage::Building::Trial, SystemOpenTable::kGeneralsTrial}};
    for (const auto& [building, feature] : gated) {
        if (SystemOpenTable::getInstance()->isOpen(feature, DB_User::getInstance()->getLevel())) {
            continue;
        }
        for (const GxRect& hole : step.rects) {
            if (hole.intersectsRect(buildingArea(building))) {
                fail("a hole reaches a building still locked");
            }
        }
    }
    return result;
}

// The town's step is shown, on the node it names.
GxInputScript& expectTownStep(GxInputScript& script, int id) {
    return script
        .waitFor("step " + std::to_string(id),
                 [id] {
                     const GameGuideLayer* layer = findInScene<GameGuideLayer>();
                     return layer && layer->getStep().id == id;
                 })
        .check("step " + std::to_string(id) + " on the node it names", [] {
            const ::testing::AssertionResult onIt = townStepOnItsNode();
            EXPECT_TRUE(onIt);
            return static_cast<bool>(onIt);
        });
}

// The chapter's three lines, each tap past the overlay's third of a second of rest, then the march hall
// through the second step's hole (on the hall, checked), up to the first battle's page.
void toTheFirstBattle(GxInputScript& script) {
    const GxPoint middle{480, 320};
    script.tap(middle).wait(24).tap(middle).wait(24).tap(middle).wait(24);
    expectTownStep(script, 12).wait(24);
    script.tap(centreOf(GameGuideManager::getInstance()->findStep(1, 12)->rects.front()));
    script.waitFor("the first battle's page", onTheBattlePage);
}

// A new player's first battle is the tutorial's script: the town's first chapter leads into it, and
// nothing about it is sent to the server. The stage's conversation types out before the first wave, and
// taps complete its lines, advance and close it.
TEST_F(GameWalkTest, ANewPlayersFirstBattleComesFromTheScriptAndOpensWithItsConversation) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-player"));

    const GxPoint middle{480, 320};
    GxInputScript toBattle;
    toTheFirstBattle(toBattle);
    toBattle.waitFor("the conversation", [] { return conversation() != nullptr; });
    ASSERT_TRUE(play(toBattle)) << toBattle.failure() << "; guide step "
                                << GameGuideManager::getInstance()->currentStepId();

    const NewBattleData* battle = NewBattleData::getInstance();
    EXPECT_EQ(battle->getStageId(), 10000);
    EXPECT_EQ(battle->getUnit(2).unitId, 1000003) << "the script's first wave";
    EXPECT_EQ(battle->getUnit(NewBattleData::kArmyPosition).hp, 6624);
    EXPECT_EQ(battle->getOpeningHand().substr(0, 18), "120010,110015,2,0$") << "the script's opening hand";
    EXPECT_TRUE(m_server->requests("user/creatbattle_pve1").empty()) << "nothing sent";
    expectTheBattleScreen();

    CDialogueFrame* frame = conversation();
    EXPECT_EQ(frame->getDialogueIds(), (std::vector<int>{11, 12, 13}));
    std::vector<int> legion;
    ASSERT_TRUE(CFormationConfig::getInstance()->getArmyGeneralIds(0, legion));
    EXPECT_NE(frame->getPlayerSpeakerId(), 0);
    EXPECT_NE(std::find(legion.begin(), legion.end(), frame->getPlayerSpeakerId()), legion.end())
        << "a general of the legion speaks";
    EXPECT_FALSE(frame->isLineComplete()) << "the first line is still typing";
    EXPECT_LT(frame->getCharacterLabels().size(), 17u);
    EXPECT_TRUE(shownPixelNear(9, 12, kConversationFrame)) << "the conversation's frame";

    // A tap completes the line, the next shows the next one, and after the last the window closes.
    GxInputScript talk;
    talk.tap(middle).waitFor("the first line complete", [] { return conversationAt(0, true); });
    talk.tap(middle).waitFor("the second line",
                             [] { return conversationAt(1, false) || conversationAt(1, true); });
    talk.waitFor("the second line complete", [] { return conversationAt(1, true); });
    talk.tap(middle).waitFor("the third line complete", [] { return conversationAt(2, true); });
    talk.tap(middle).waitFor("the conversation to close", [] { return conversation() == nullptr; });
    // The tutorial's lead through the battle's turns is walked on its own: here the cards are chosen freely.
    GameGuideManager::setEnabled(false);
    ASSERT_TRUE(play(talk)) << talk.failure();
    EXPECT_TRUE(WindowManager::getInstance()->getWindows(GAME_SCENE_BATTLE).empty());
    EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_BATTLE);

    // The battle interface is there: the card table and the strategy button, whose tap opens the strategy
    // window once.
    NewBattleLayer* screen = NewBattleLayer::getInstance();
    GxNode* interface = screen->getChildByTag(NewBattleLayer::kInterfaceContainer);
    ASSERT_NE(screen->getStrategyButton(), nullptr);
    EXPECT_EQ(screen->getStrategyButton()->getParent(), interface);
    EXPECT_EQ(screen->getPokerTable()->getParent(), interface);
    // Under the interface, shown since the deal, the boat of the first wave; the scripted battle has no
    // retreat.
    EXPECT_TRUE(interface->isVisible());
    EXPECT_FALSE(screen->getExitButton()->isVisible());
    EXPECT_FALSE(screen->getMenuArrowButton()->isVisible());
    GxSpriteFrame* boat = GxSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bg_boat_1.png");
    ASSERT_NE(boat, nullptr) << "the battle page's background sheet";
    EXPECT_TRUE(screen->getBackground()->getTextureRect().equals(boat->getRect()));
    EXPECT_TRUE(shownPixelNear(32, 48, kBoatSky)) << "the boat's sky, at the top of the screen";

    // The first battle's hand is dealt and sorted: its twos stand in slots 0 and 1 (a card's centre lies
    // 62 + 117 x slot across, 79 up, 30 more when chosen). Tapping both chooses a pair; a third tap on one
    // lowers it again.
    CPokerManager* hand = screen->getPokerManager();
    const auto sorted = [hand] {
        if (hand->getHandList().size() != 7u) {
            return false;
        }
        for (CPoker* card : hand->getHandList()) {
            if (card->getPositionX() != card->getTouchKey() * CPoker::kSlotWidth ||
                card->getPositionY() != 0.0f) {
                return false;
            }
        }
        return true;
    };
    // The cards first close up in their slots, then gather under their gold frames and spread sorted.
    const auto gathered = [hand] {
        for (CPoker* card : hand->getHandList()) {
            if (card->getView()->getGoldFrame()->isVisible()) {
                return true;
            }
        }
        return false;
    };
    GxInputScript choose;
    choose.waitFor("the hand gathered", gathered)
        .waitFor("the hand dealt and sorted", sorted)
        .waitFor("the player's turn", playersTurn)
        .tap({62, 79})
        .wait(20)
        .tap({179, 79})
        .wait(20);
    ASSERT_TRUE(play(choose)) << choose.failure();
    ASSERT_EQ(hand->getSelectedList().size(), 2u);
    EXPECT_EQ(hand->getTypeId(), 1) << "a pair";
    for (CPoker* card : hand->getSelectedList()) {
        EXPECT_EQ(card->getNumber(), 2);
        EXPECT_FLOAT_EQ(card->getPositionY(), 30.0f) << "raised";
    }
    CPoker* second = hand->findCardByKey(1);
    GxInputScript drop;
    drop.tap({179, 109}).wait(20);
    ASSERT_TRUE(play(drop)) << drop.failure();
    EXPECT_FALSE(second->isSelected());
    EXPECT_FLOAT_EQ(second->getPositionY(), 0.0f) << "lowered";
    EXPECT_EQ(hand->getTypeId(), 0);

    GxInputScript toStrategy;
    toStrategy.tap({890, 95}).wait(10);
    ASSERT_TRUE(play(toStrategy)) << toStrategy.failure();
    int strategyWindows = 0;
    for (const auto& window : WindowManager::getInstance()->getWindows(GAME_SCENE_BATTLE)) {
        strategyWindows += dynamic_cast<CLayerBattleStrategySelect*>(window->getLayer()) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(strategyWindows, 1);

    // The end of the script (its five turns are the turns' to play: passed over here, with the tutorial's
    // mark of their last play, without which the town would start the first battle again) is a victory
    // that credits nothing; its window lets the lock go and a tap leaves the battle.
    WindowManager::getInstance()->popWindow(nullptr);
    for (int turn = 1; turn < BattleScriptStore::kEndReply; ++turn) {
        BattleScriptStore::getInstance()->nextReply();
    }
    GameGuideManager::getInstance()->markDone(100);
    const int copper = DB_User::getInstance()->getMoney();
    NewBattleLayer::raiseBusy();
    NewBattleData::getInstance()->requestBattleEnd();
    GxInputScript end;
    end.waitFor("the victory window", [] { return victoryWindow() != nullptr; })
        .waitFor("its end", [] { return !victoryWindow()->isAnimating(); })
        .wait(5);
    ASSERT_TRUE(play(end)) << end.failure();
    CLayerBattleEndRewardShow* victory = victoryWindow();
    EXPECT_EQ(victory->getReward(), "0");
    EXPECT_TRUE(victory->getIcons().empty());
    EXPECT_FALSE(victory->isLevelledUp());
    EXPECT_EQ(DB_User::getInstance()->getMoney(), copper);
    EXPECT_EQ(NewBattleLayer::getBusyCount(), 0);
    GxInputScript leave;
    leave.tap({480.0f, 560.0f}).waitFor("the main page", [] {
        return WindowManager::getInstance()->getCurrentPage() == GAME_SCENE_MAIN &&
               !WindowManager::getInstance()->isSwitching();
    });
    ASSERT_TRUE(play(leave)) << leave.failure();
    EXPECT_FALSE(NewBattleData::getInstance()->isBattleLoaded());
}

// The tutorial's step on the screen, or null.
const GuideStep* shownGuideStep() {
    const GameGuideLayer* layer = findInScene<GameGuideLayer>();
    return layer ? &layer->getStep() : nullptr;
}

// The records of a turn reply of the type, each as its "#" fields.
std::vector<std::vector<std::string>> scriptRecords(const std::string& reply, const std::string& type) {
    std::vector<std::vector<std::string>> records;
    for (const std::string& record : splitTrimmed(reply, "|")) {
        std::vector<std::string> fields = splitString(record, "#");
        if (!fields.empty() && fields[0] == type) {
            records.push_back(std::move(fields));
        }
    }
    return records;
}

// The battle's step on the screen lights the node it names: the turn's cards one by one (a card of the
// script not chosen yet), then the enemy to strike (the script's target, its bar's tap area), then the
// play-cards button. The hole holds the node's middle, and a tap at the hole's middle lands on the node.
::testing::AssertionResult battleStepOnItsNode(int tap, const std::vector<std::pair<int, int>>& cards,
                                               int target) {
    const GuideStep* step = shownGuideStep();
    if (!step || step->rects.empty()) {
        return ::testing::AssertionFailure() << "no step with a hole shown";
    }
    const GxRect& hole = step->rects.front();
    NewBattleLayer* screen = NewBattleLayer::getInstance();
    std::string name;
    GxRect area;
    if (!step->triggers.empty() || !step->endIds.empty()) {
        name = "the play-cards button";
        GxSprite* button = screen->getAttackButton()->getButtonSprite();
        area = screenBox(button->getParent(), button->boundingBox());
    } else if (tap < static_cast<int>(cards.size())) {
        name = "a card of the script not chosen yet";
        for (CPoker* card : screen->getPokerManager()->getHandList()) {
            const GxRect box = screenBox(card->getParent(), card->boundingBox());
            if (!card->isSelected() && box.containsPoint(centreOf(hole)) &&
                std::find(cards.begin(), cards.end(), std::make_pair(card->getCardId(), card->getNumber())) !=
                    cards.end()) {
                area = box;
            }
        }
    } else {
        name = "the enemy to strike";
        NewBattleUnitStateBar* bar = screen->getUnit(target).getStateBar();
        if (bar && bar->getTapButton()) {
            area = buttonArea(bar->getTapButton());
        }
    }
    if (!hole.containsPoint(centreOf(area)) || !area.containsPoint(centreOf(hole))) {
        return ::testing::AssertionFailure()
               << "step " << step->id << " misses " << name << " at (" << area.origin.x << ", "
               << area.origin.y << ", " << area.size.width << " x " << area.size.height << ")";
    }
    return ::testing::AssertionSuccess();
}

// A new player's first battle by touches, led by the tutorial: each turn's steps come with the turn and
// light its cards one by one, the enemy to strike and the play-cards button; the script's hands are thrown,
// its second turn brings the second wave and its fifth wins. The victory leads back to the town with the
// tutorial's first battle done, and nothing of the battle reaches the server; there the town's chapters
// lead on, each hole and hand on the button its words name, to the tutorial's end.
TEST_F(GameWalkTest, ANewPlayerWinsTheFirstBattleLedByTheTutorialAndComesBackToTheTown) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-player"));
    recordTheBattle();
    const GxPoint middle{480, 320};
    GxInputScript toBattle;
    toTheFirstBattle(toBattle);
    toBattle.waitFor("the first battle's conversation", [] { return conversation() != nullptr; });
    playNow(toBattle);
    for (int line = 0; line < 12 && conversation(); ++line) {
        GxInputScript talk;
        talk.tap(middle).wait(20);
        playNow(talk);
    }
    ASSERT_EQ(conversation(), nullptr);

    CPokerManager* hand = NewBattleLayer::getInstance()->getPokerManager();
    const std::vector<int> handTypes = {1, 6, 4, 8, 20};
    for (int turn = 1; turn <= 5; ++turn) {
        const int first = 200 + 10 * (6 - turn) + 1;
        GxInputScript toTurn;
        toTurn.waitFor("the turn's first step", [first] {
            const GuideStep* step = shownGuideStep();
            return playersTurn() && step && step->id == first;
        });
        ASSERT_TRUE(play(toTurn)) << "turn " << turn << ": state "
                                  << NewBattleLayer::getInstance()->getState() << ", busy "
                                  << NewBattleLayer::getBusyCount() << ", step "
                                  << (shownGuideStep() ? shownGuideStep()->id : -1) << ", done "
                                  << GameGuideManager::getInstance()->currentStepId();
        // The text lines first, a tap each; then each step's hole takes the tap that brings the next step.
        while (findInScene<GameGuideLayer>()->getShownTextLines() <
               static_cast<int>(shownGuideStep()->texts.size())) {
            GxInputScript read;
            read.tap(middle).wait(15);
            playNow(read);
        }
        const std::string reply = BattleScriptStore::getInstance()->peekReply();
        std::vector<std::pair<int, int>> scripted;
        for (const std::string& card : splitTrimmed(scriptRecords(reply, "6")[0][2], "$")) {
            const std::vector<int> values = splitToInts(card, ",");
            scripted.emplace_back(values[0], values[2]);
        }
        std::sort(scripted.begin(), scripted.end());
        const int target = splitToInts(scriptRecords(reply, "1")[0][2], ",")[2];
        for (int taps = 0; taps < 8; ++taps) {
            const GuideStep* step = shownGuideStep();
            ASSERT_NE(step, nullptr) << "turn " << turn;
            ASSERT_FALSE(step->rects.empty()) << "step " << step->id;
            const int id = step->id;
            const bool last = !step->triggers.empty() || !step->endIds.empty();
            if (!step->pointerText.empty()) {
                expectPlaced("step " + std::to_string(id), pointerWordsTable(step->pointerText));
            }
            if (last) {
                // The script's cards chosen, its target set: the turn as the script plays it.
                std::vector<std::pair<int, int>> chosen;
                for (const CPoker* card : hand->getSelectedList()) {
                    chosen.emplace_back(card->getCardId(), card->getNumber());
                }
                std::sort(chosen.begin(), chosen.end());
                EXPECT_EQ(chosen, scripted) << "turn " << turn;
                EXPECT_EQ(hand->getTypeId(), handTypes[turn - 1]) << "turn " << turn;
                EXPECT_EQ(NewBattleLayer::getInstance()->getTargetPosition(), target) << "turn " << turn;
            }
            GxInputScript tap;
            tap.waitFor("the hand at rest",
                        [hand] {
                            for (CPoker* card : hand->getHandList()) {
                                if (card->isMoving() ||
                                    card->getPositionX() != card->getTouchKey() * CPoker::kSlotWidth) {
                                    return false;
                                }
                            }
                            return true;
                        })
                .wait(12)
                .check("step " + std::to_string(id) + " on what it names",
                       [taps, &scripted, target] {
                           const ::testing::AssertionResult onIt =
                               battleStepOnItsNode(taps, scripted, target);
                           EXPECT_TRUE(onIt);
                           return static_cast<bool>(onIt);
                       })
                .tap(centreOf(step->rects.front()))
                .waitFor("the step done", [id] {
                    const GuideStep* next = shownGuideStep();
                    return !next || next->id != id;
                });
            playNow(tap);
            if (last) {
                break;
            }
        }
        if (turn == 2) {
            GxInputScript toWave;
            toWave.waitFor("the second wave",
                           [] { return NewBattleData::getInstance()->getWaveIndex() == 1; });
            playNow(toWave);
        }
    }
    EXPECT_TRUE(GameGuideManager::getInstance()->isGuideDone(100)) << "the last play ends the lead";

    GxInputScript toVictory;
    toVictory.waitFor("the victory window", [] { return victoryWindow() != nullptr; })
        .waitFor("its end", [] { return !victoryWindow()->isAnimating(); })
        .wait(5);
    playNow(toVictory);
    EXPECT_EQ(victoryWindow()->getReward(), "0");
    EXPECT_EQ(NewBattleData::getInstance()->getUnit(NewBattleData::kArmyPosition).hp, 6624)
        << "no enemy struck";
    EXPECT_EQ(NewBattleLayer::getBusyCount(), 0);
    GxInputScript leave;
    leave.tap({480.0f, 560.0f}).waitFor("the town", inTown).wait(30);
    playNow(leave);
    EXPECT_FALSE(NewBattleData::getInstance()->isBattleLoaded());
    expectTheTranscript("first-battle");
    EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_MAIN);
    EXPECT_TRUE(shownPixelNear(32, 36, kTownHills)) << "the town's hills, under the next chapter's step";
    for (const char* action : {"user/creatbattle_pve1", "user/battle_pve1", "user/endbattle"}) {
        EXPECT_TRUE(m_server->requests(action).empty()) << action;
    }
    const std::vector<FakeGameRequest> marks = m_server->requests("user/UpdateTutorial");
    ASSERT_FALSE(marks.empty());
    const std::vector<int> finished = splitToInts(marks.back().params.at("text"), ",");
    EXPECT_NE(std::find(finished.begin(), finished.end(), 100), finished.end());

    // The town's chapters follow, each text first, then its hole on the button it names: the legion
    // editor, then the generals' handbook twice. Each window's back brings the next chapter; the last
    // chapter, words only, ends the tutorial.
    GameGuideManager* guide = GameGuideManager::getInstance();
    struct Chapter {
        int group;
        int text;
        int hole;
        int done;
    };
    for (const Chapter& chapter :
         {Chapter{2, 31, 32, 200}, Chapter{3, 41, 42, 300}, Chapter{4, 51, 52, 400}}) {
        const GuideStep* text = guide->findStep(chapter.group, chapter.text);
        const GuideStep* hole = guide->findStep(chapter.group, chapter.hole);
        ASSERT_TRUE(text && hole && !hole->rects.empty()) << "chapter " << chapter.group;
        GxInputScript read;
        read.waitFor("chapter " + std::to_string(chapter.group),
                     [id = chapter.text] { return shownGuideStep() && shownGuideStep()->id == id; })
            .wait(24);
        for (size_t line = 0; line < text->texts.size(); ++line) {
            read.tap(middle).wait(24);
        }
        expectTownStep(read, chapter.hole).wait(24);
        playNow(read);
        const bool legion = chapter.group == 2;
        GxInputScript open;
        open.tap(centreOf(hole->rects.front()))
            .waitFor(legion ? "the legion editor" : "the handbook",
                     [legion] {
                         return legion ? topWindowAs<CLayerLegion>() != nullptr
                                       : topWindowAs<CLayerGeneralHandbook>() != nullptr;
                     })
            .wait(30);
        playNow(open);
        EXPECT_TRUE(guide->isGuideDone(chapter.done)) << "chapter " << chapter.group;
        const GxPoint back = legion ? CLayerLegion::backButtonCentre()
                                    : centreOf(topWindowAs<CLayerGeneralHandbook>()->getBackButton());
        GxInputScript close;
        close.tap(back).waitFor("the town again", [] { return topWindowAs<MainPage>() != nullptr; });
        playNow(close);
    }
    GxInputScript farewell;
    farewell.waitFor("the last chapter", [] { return shownGuideStep() && shownGuideStep()->id == 61; })
        .wait(24);
    for (size_t line = 0; line < guide->findStep(5, 61)->texts.size(); ++line) {
        farewell.tap(middle).wait(24);
    }
    farewell.waitFor("the tutorial's end", [] { return findInScene<GameGuideLayer>() == nullptr; });
    playNow(farewell);
    EXPECT_TRUE(guide->isGuideDone(500));
}

// The counsellor page on top of the main page, or null.
CLayerStrategySecPage* counselorPage() {
    const auto& windows = WindowManager::getInstance()->getWindows(GAME_SCENE_MAIN);
    return windows.empty() ? nullptr : dynamic_cast<CLayerStrategySecPage*>(windows.back()->getLayer());
}

// A point of the node, in design points of the screen.
GxPoint onScreen(GxNode* node, const GxPoint& point) {
    return node->convertToWorldSpace(point);
}

// The returning player opens the counsellor page from the town's menu wheel, puts a strategy into a slot
// and confirms it, then picks the other counsellor and confirms him; the local server's card peer answers
// both.
TEST_F(GameWalkTest, AReturningPlayerSetsUpHisStrategiesAndChangesHisCounsellor) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));

    MainMenuButton* counsellor = findInScene<RotationButton>()->getButton(RotationButton::kCounsellor);
    GxInputScript toPage;
    toPage.tap(counsellor->convertToWorldSpace(GxPoint(0.0f, 40.0f)))
        .waitFor("the counsellor page", [] { return counselorPage() != nullptr; })
        .wait(5);
    ASSERT_TRUE(play(toPage)) << toPage.failure();
    CLayerStrategySecPage* page = counselorPage();
    EXPECT_TRUE(shownPixelNear(pixelX(20.0f), pixelY(300.0f), kCounselorPageGround)) << "the page's ground";
    EXPECT_EQ(page->getCounselorId(), 700001);
    ASSERT_NE(page->getExclusiveAvatar(), nullptr) << "his card begins with his own strategy";
    EXPECT_EQ(page->getExclusiveAvatar()->getItemId(), 600002);

    // The second slot (category 3), then its only card in the row.
    GxInputScript slot;
    slot.tap(onScreen(page->getSlotButton(1), GxPoint(47.0f, 47.0f)))
        .waitFor("the strategy row",
                 [] {
                     const auto* list = findInScene<CLayerStrategyListSelect>();
                     return list && list->getStrategyIds() == std::vector<int>{600003};
                 })
        .wait(5);
    ASSERT_TRUE(play(slot)) << slot.failure();
    const auto* cell = findInScene<CLayerStrategyAvatar>();
    ASSERT_NE(cell, nullptr);
    GxInputScript strategy;
    strategy.tap(onScreen(const_cast<CLayerStrategyAvatar*>(cell), GxPoint(49.0f, 49.0f)))
        .waitFor("the strategy picked", [page] { return page->isConfirmEnabled(); })
        .wait(2)
        .tap(onScreen(page->getConfirmButton(), GxPoint(111.0f, 40.0f)))
        .waitFor("the slot to show it",
                 [page] {
                     return page->getMode() == CLayerStrategySecPage::kSlotsView &&
                            CStrategyConfig::getInstance()->getStrategySlots()[1] == 600003;
                 })
        .wait(5);
    ASSERT_TRUE(play(strategy)) << strategy.failure()
                                << "; sent: " << ::testing::PrintToString(m_server->actions());
    EXPECT_EQ(m_server->lastRequest("user/EditStaff").params.at("list"), "600001,600003,0,0");
    bool shown = false;
    for (GxNode* node : GxArrayOf<GxNode>(page->getMainContainer()->getChildren())) {
        const auto* icon = dynamic_cast<CItemAvatar*>(node);
        shown = shown || (icon && icon->getItemId() == 600003 &&
                          icon->getPosition().equals(page->getSlotButton(1)->getPosition()));
    }
    EXPECT_TRUE(shown) << "the slot shows it";

    // The other counsellor, picked in the grid and confirmed.
    GxInputScript change;
    change.tap(onScreen(page->getChangeButton(), GxPoint(111.0f, 40.0f)))
        .waitFor("the counsellor grid",
                 [page] { return page->getMode() == CLayerStrategySecPage::kCounselorChoice; })
        .wait(5);
    ASSERT_TRUE(play(change)) << change.failure();
    CLayerCounselorAvatar* other = nullptr;
    const auto* grid = findInScene<extension::GxScrollView>(page->getMainContainer());
    ASSERT_NE(grid, nullptr);
    for (GxNode* node : GxArrayOf<GxNode>(grid->getContainer()->getChildren())) {
        auto* avatar = dynamic_cast<CLayerCounselorAvatar*>(node);
        if (avatar && avatar->getItemId() == 700002) {
            other = avatar;
        }
    }
    ASSERT_NE(other, nullptr);
    GxInputScript counselor;
    counselor.tap(onScreen(other, GxPoint(47.0f, 47.0f)))
        .waitFor("the counsellor picked", [page] { return page->getPendingCounselorId() == 700002; })
        .wait(2)
        .tap(onScreen(page->getConfirmButton(), GxPoint(111.0f, 40.0f)))
        .waitFor("the new counsellor",
                 [page] {
                     return page->getMode() == CLayerStrategySecPage::kSlotsView &&
                            page->getCounselorId() == 700002;
                 })
        .wait(5);
    ASSERT_TRUE(play(counselor)) << counselor.failure();
    EXPECT_EQ(m_server->lastRequest("user/ChangeStaff").params.at("id"), "700002");
    ASSERT_NE(page->getExclusiveAvatar(), nullptr);
    EXPECT_EQ(page->getExclusiveAvatar()->getItemId(), 600002) << "his own strategy";
    EXPECT_EQ(CStrategyConfig::getInstance()->getSlotKinds(), (CStrategyConfig::Slots{0, 2, 4, -1}));
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// The frames from the start tap to the page switch (the login's nine requests, each answered at the frame
// after its arrival, side by side where the flow allows) and to the town are reported, not judged; the
// switch's preload takes no frame, as the walk holds its frames while the loader works.
TEST_F(GameWalkTest, TheFramesFromTheStartTapToTheTownAreReported) {
    ASSERT_NO_FATAL_FAILURE(launch("local-demo-player"));
    GxInputScript toStart;
    confirmTheBoard(waitForTheBoard(toStart));
    ASSERT_TRUE(play(toStart)) << toStart.failure();

    const unsigned int tapped = GxDirector::sharedDirector()->getTotalFrames();
    GxInputScript toSwitch;
    toSwitch.tap({480, 62}).waitFor("the switch to the town",
                                    [] { return WindowManager::getInstance()->isSwitching() || inTown(); });
    ASSERT_TRUE(play(toSwitch)) << toSwitch.failure()
                                << "; sent: " << ::testing::PrintToString(m_server->actions());
    const unsigned int switched = GxDirector::sharedDirector()->getTotalFrames();
    GxInputScript toTown;
    toTown.waitFor("the town", inTown);
    ASSERT_TRUE(play(toTown)) << toTown.failure();
    const unsigned int arrived = GxDirector::sharedDirector()->getTotalFrames();
    RecordProperty("start_tap_to_switch_frames", static_cast<int>(switched - tapped));
    RecordProperty("start_tap_to_town_frames", static_cast<int>(arrived - tapped));
    std::printf("start tap to the page switch: %u frames; to the town: %u frames\n", switched - tapped,
                arrived - tapped);
}

// The returning player logs in the same way, into a town without the tutorial, with the legions and the
// won stages of the login data.
TEST_F(GameWalkTest, AReturningPlayerReachesTheTownWithoutTheTutorial) {
    ASSERT_NO_FATAL_FAILURE(launch("local-demo-veteran"));
    GxInputScript toTown;
    startTheGame(confirmTheBoard(waitForTheBoard(toTown)));
    ASSERT_TRUE(play(toTown)) << toTown.failure()
                              << "; sent: " << ::testing::PrintToString(m_server->actions());

    const DB_User* user = DB_User::getInstance();
    EXPECT_EQ(user->getAccountId(), 10002u);
    EXPECT_EQ(user->getLevel(), 20);
    EXPECT_EQ(user->getVipLevel(), 2);
    EXPECT_EQ(user->getPowerBuyCount(), 0);
    EXPECT_EQ(findInScene<GameGuideLayer>(), nullptr) << "every chapter of the tutorial is done";
    EXPECT_TRUE(shownPixelNear(32, 36, kLitTownHills)) << "the town's hills, not dimmed by the tutorial";
    EXPECT_TRUE(shownPixelNear(20, 28, kLitTownStreet)) << "the town's street";
    EXPECT_TRUE(shownPixelNear(9, 34, kLitMarchHallRoof)) << "the march hall's skeleton";
    EXPECT_TRUE(shownPixelNear(61, 19, kLitGranaryUnit)) << "the skeleton of the granary's general";
    EXPECT_FALSE(shownPixelNear(40, 16, kDialoguePaper)) << "no dialogue over the town";

    CFormationConfig* legions = CFormationConfig::getInstance();
    EXPECT_EQ(legions->getCurrentIndex(), 0);
    EXPECT_EQ(legions->getCurrentFormation()->toString(), legions->getFormationString(0));
    std::vector<int> generals;
    ASSERT_TRUE(legions->getArmyGeneralIds(2, generals));
    EXPECT_EQ(generals, (std::vector<int>{110003, 0, 0, 0, 0})) << "the third legion";
    EXPECT_GT(legions->getArmyPower(0), legions->getArmyPower(2));
    PVEManager* progress = PVEManager::getInstance();
    EXPECT_EQ(progress->getCompletedStages(), (std::vector<int>{10101, 10102, 10103}));
    EXPECT_TRUE(progress->isCampaignOpen(2));
    EXPECT_EQ(progress->nextStageOfCampaign(2), 10201);
    ASSERT_NE(progress->findStageState(10201), nullptr);
    EXPECT_TRUE(progress->findStageState(10201)->open);
    EXPECT_EQ(progress->firstUncompletedCampaign(), 1) << "10105, 10106 and 10107 are not won";

    // The friends of this account, the new player among them, as the demo world knows them.
    ASSERT_NE(COtherPlayer::getInstance()->findPlayer(10001), nullptr);
    EXPECT_EQ(COtherPlayer::getInstance()->findPlayer(10001)->getName(), "主公");
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);

    ASSERT_NO_FATAL_FAILURE(editTheLegions());
}

// The returning player's top bar and menus: the bar shows the account; a finger resting on the stamina
// shows its popup until it lifts; the plus buys stamina once through the server; the wheel folds and
// unfolds and opens the legion editor; the sign-in opens its window and recharging is not offered.
TEST_F(GameWalkTest, AReturningPlayerUsesTheTopBarAndTheMenus) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));

    UserInfoPanelAvatar* avatar = findInScene<UserInfoPanelAvatar>();
    UserInfoPanelMoney* copper = findInScene<UserInfoPanelMoney>();
    UserInfoPanelRMB* gems = findInScene<UserInfoPanelRMB>();
    UserInfoPanelEnergy* energy = findInScene<UserInfoPanelEnergy>();
    RotationButton* wheel = findInScene<RotationButton>();
    ASSERT_TRUE(avatar && copper && gems && energy && wheel);
    EXPECT_STREQ(avatar->getNameLabel()->getString(), "老将");
    EXPECT_STREQ(avatar->getLevelLabel()->getString(), "20");
    EXPECT_STREQ(copper->getValueLabel()->getString(), "186000");
    EXPECT_STREQ(gems->getValueLabel()->getString(), "1280");
    EXPECT_STREQ(energy->getCurrentLabel()->getString(), "60");
    EXPECT_STREQ(energy->getMaximumLabel()->getString(), "69");

    WindowManager* windows = WindowManager::getInstance();
    const auto windowCount = [windows] { return windows->getWindows(GAME_SCENE_MAIN).size(); };
    const auto topWindow = [windows] { return windows->getWindows(GAME_SCENE_MAIN).back()->getLayer(); };
    const size_t townWindows = windowCount();
    const GxPoint onFrame = energy->getPosition() + GxPoint(40.0f, 0.0f);
    const GxPoint onPlus = energy->convertToWorldSpace(energy->getPlus()->getPosition());
    const auto confirmPurchase = [topWindow] {
        auto* dialog = static_cast<CLayerConfirmationDialog*>(topWindow());
        return dialog->convertToWorldSpace(centreOf(dialog->getConfirmBox()));
    };
    GxInputScript bar;
    bar.press(onFrame, 10)
        .check("the stamina popup while the finger rests",
               [] { return CLayerEnergyInfo::getInstance()->isShown(); })
        .release(onFrame)
        .check("the popup gone and nothing bought",
               [&] { return !CLayerEnergyInfo::getInstance()->isShown() && windowCount() == townWindows; })
        .tap(onPlus)
        .waitFor("the purchase offer", [&] { return dynamic_cast<CLayerConfirmationDialog*>(topWindow()); });
    ASSERT_TRUE(play(bar)) << bar.failure();
    GxInputScript buy;
    buy.tap(confirmPurchase())
        .waitFor("the purchase", [this] { return !m_server->requests("User/BuyEn").empty(); })
        .waitFor("the new stamina",
                 [energy] { return std::string(energy->getCurrentLabel()->getString()) == "180"; });
    ASSERT_TRUE(play(buy)) << buy.failure();
    EXPECT_STREQ(gems->getValueLabel()->getString(), "1230");
    EXPECT_STREQ(energy->getCurrentLabel()->getFntFile(), UserInfoPanel::kBlueFont) << "above the maximum";
    EXPECT_EQ(DB_User::getInstance()->getPowerBuyCount(), 1);
    EXPECT_EQ(windowCount(), townWindows);

    // VIP 2 buys three times a day: a second press offers the second purchase, which he declines.
    GxInputScript again;
    again.tap(onPlus).waitFor(
        "the second offer", [&] { return dynamic_cast<CLayerConfirmationDialog*>(topWindow()) != nullptr; });
    ASSERT_TRUE(play(again)) << again.failure();
    auto* offer = static_cast<CLayerConfirmationDialog*>(topWindow());
    EXPECT_NE(offer->getMessage().find("今日已购买1次"), std::string::npos) << offer->getMessage();
    GxInputScript decline;
    decline.tap(offer->convertToWorldSpace(centreOf(offer->getCancelBox())))
        .waitFor("the town after declining", [&] { return windowCount() == townWindows; });
    ASSERT_TRUE(play(decline)) << decline.failure();
    EXPECT_EQ(m_server->requests("User/BuyEn").size(), 1u);

    const GxPoint handle = wheel->convertToWorldSpace(wheel->getHandle()->getPosition());
    MainMenuButton* legion = wheel->getButton(RotationButton::kLegion);
    const GxPoint onLegion = legion->convertToWorldSpace(GxPoint(0.0f, 40.0f));
    GxInputScript menus;
    menus.tap(handle)
        .waitFor("the wheel folded", [wheel] { return wheel->isFolded() && wheel->isReady(); })
        .tap(handle)
        .waitFor("the wheel unfolded", [wheel] { return !wheel->isFolded() && wheel->isReady(); })
        .wait(20)
        .tap(onLegion)
        .waitFor("the legion editor", [&] { return dynamic_cast<CLayerLegion*>(topWindow()) != nullptr; })
        .wait(20)
        .tap(CLayerLegion::backButtonCentre())
        .waitFor("the town again", [&] { return windowCount() == townWindows; })
        .tap({241.5f, 537.5f})
        .waitFor("the sign-in", [&] { return dynamic_cast<CLayerEverydaySignIn*>(topWindow()) != nullptr; })
        .wait(20);
    ASSERT_TRUE(play(menus)) << menus.failure();

    // The month's first sign-in: day 1's copper, shown, then the day ticked.
    auto* signIn = static_cast<CLayerEverydaySignIn*>(topWindow());
    ASSERT_EQ(signIn->getTodayIndex(), 0);
    const int copperBefore = DB_User::getInstance()->getMoney();
    GxInputScript claimDay;
    claimDay.tap(signIn->getDayButton(0)->convertToWorldSpace(GxPoint(61.0f, 59.5f)))
        .waitFor("the received reward",
                 [&] { return dynamic_cast<CLayerReceiveItemWindow*>(topWindow()) != nullptr; })
        .wait(20);
    ASSERT_TRUE(play(claimDay)) << claimDay.failure();
    EXPECT_EQ(m_server->requests("User/GetEveryDay").size(), 1u);
    EXPECT_EQ(DB_User::getInstance()->getMoney(), copperBefore + 2000);
    EXPECT_EQ(DB_User::getInstance()->getEveryDay()->getAvailableRewardCount(), 0);
    GxNode* ok = okButtonOf(static_cast<CLayerReceiveItemWindow*>(topWindow()));
    ASSERT_NE(ok, nullptr);
    GxInputScript received;
    received.tap(centreOf(ok))
        .waitFor("the day ticked", [signIn] { return signIn->getTodayTick()->isVisible(); })
        .wait(10);
    ASSERT_TRUE(play(received)) << received.failure();
    EXPECT_STREQ(signIn->getCounterLabel()->getString(), "1");
    GxInputScript closeSignIn;
    closeSignIn.tap(centreOf(signIn->getCloseButton())).waitFor("the town once more", [&] {
        return windowCount() == townWindows;
    });
    ASSERT_TRUE(play(closeSignIn)) << closeSignIn.failure();

    GxInputScript recharge;
    recharge.tap({407.5f, 537.5f}).waitFor("the recharge toast", [windows] {
        return findInScene<CLayerSearchPlayerAlert>(windows->getCurrentSceneNode()) != nullptr;
    });
    ASSERT_TRUE(play(recharge)) << recharge.failure();
    EXPECT_EQ(findInScene<CLayerSearchPlayerAlert>(windows->getCurrentSceneNode())->getMessage(),
              "充值功能暂未开放");
    EXPECT_EQ(windowCount(), townWindows);

    // The copper panel opens the gold mint: one mint, then the batch of the day's other eight (VIP 2 mints
    // nine times a day), confirmed; the local server's quest peer answers both.
    const auto mint = [&] { return dynamic_cast<CLayerGoldMint*>(topWindow()); };
    GxInputScript toMint;
    toMint
        .waitFor("the toast gone",
                 [windows] {
                     return findInScene<CLayerSearchPlayerAlert>(windows->getCurrentSceneNode()) == nullptr &&
                            CommonUtils::getTouchLockCount() == 0;
                 })
        .tap(copper->getPosition() + GxPoint(20.0f, 0.0f))
        .waitFor("the gold mint", [&] { return mint() != nullptr; })
        .wait(30)
        .tap({480.0f - 124.0f, 320.0f - 49.5f})
        .waitFor("the first mint listed", [&] {
            return m_server->requests("user/GoldToCash").size() == 1 && mint()->getHeldLocks() == 0 &&
                   CommonUtils::getTouchLockCount() == 0;
        });
    ASSERT_TRUE(play(toMint)) << toMint.failure();
    EXPECT_EQ(mint()->getUsedCount(), 1);
    EXPECT_EQ(mint()->getBatchCount(), 8);
    EXPECT_EQ(mint()->getBatchLabel()->getString(), std::string("使用8次"));
    EXPECT_NE(std::string(copper->getValueLabel()->getString()), "186000") << "the copper panel follows";
    GxInputScript batch;
    batch.tap({480.0f + 124.0f, 320.0f - 49.5f})
        .waitFor("the batch question", [] { return topWindowAs<CLayerConfirmationDialog>() != nullptr; })
        .wait(5);
    ASSERT_TRUE(play(batch)) << batch.failure();
    auto* question = topWindowAs<CLayerConfirmationDialog>();
    GxInputScript confirmBatch;
    confirmBatch.tap(question->convertToWorldSpace(centreOf(question->getConfirmBox())))
        .waitFor("the batch listed", [&] {
            return m_server->requests("user/GoldToCash").size() == 2 && mint() &&
                   mint()->getHeldLocks() == 0 && CommonUtils::getTouchLockCount() == 0;
        });
    ASSERT_TRUE(play(confirmBatch)) << confirmBatch.failure();
    EXPECT_EQ(m_server->requests("user/GoldToCash")[1].params.at("count"), "8");
    EXPECT_EQ(mint()->getUsedCount(), 9);
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// The top bar's avatar opens the account window; the returning player renames his account there, typing
// the name on the keyboard, and the local server's answer names him in the window and the top bar.
TEST_F(GameWalkTest, AReturningPlayerRenamesHisAccount) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));

    UserInfoPanelAvatar* avatar = findInScene<UserInfoPanelAvatar>();
    ASSERT_NE(avatar, nullptr);
    GxInputScript toAccount;
    toAccount.tap(centreOf(avatar->getNameLabel()))
        .waitFor("the account window", [] { return topWindowAs<CLayerAccountInfo>() != nullptr; })
        .wait(10);
    ASSERT_TRUE(play(toAccount)) << toAccount.failure();
    CLayerAccountInfo* account = topWindowAs<CLayerAccountInfo>();
    EXPECT_STREQ(account->getNameLabel()->getString(), "老将");
    EXPECT_STREQ(account->getLevelLabel()->getString(), "20");
    EXPECT_STREQ(account->getAccountIdLabel()->getString(), "10002");
    const auto onButton = [](auto* button) {
        return button->getParent()->convertToWorldSpace(button->getPosition());
    };

    GxInputScript toRename;
    toRename.tap(onButton(account->getRenameButton()))
        .waitFor("the rename dialog", [] { return topWindowAs<CLayerChangeName>() != nullptr; })
        .wait(5);
    ASSERT_TRUE(play(toRename)) << toRename.failure();
    CLayerChangeName* dialog = topWindowAs<CLayerChangeName>();
    GxInputScript typing;
    typing.tap(onButton(dialog->getEditBox()))
        .check("confirm held back while typing",
               [dialog] { return !dialog->getConfirmButton()->isEnabled(); })
        .type("魏武帝")
        .key(SDLK_RETURN)
        .check("the typed name", [dialog] { return dialog->getNewName() == "魏武帝"; })
        .tap(onButton(dialog->getConfirmButton()))
        .waitFor("the confirmation", [] { return topWindowAs<CLayerNewNameConfirm>() != nullptr; })
        .wait(5);
    ASSERT_TRUE(play(typing)) << typing.failure();
    CLayerNewNameConfirm* confirmation = topWindowAs<CLayerNewNameConfirm>();
    EXPECT_EQ(confirmation->getNewName(), "魏武帝");
    GxInputScript send;
    send.tap(onButton(confirmation->getConfirmButton()))
        .waitFor("the rename told",
                 [] {
                     return topWindowAs<CLayerNewNameAlert>() != nullptr &&
                            CommonUtils::getTouchLockCount() == 0;
                 })
        .wait(5);
    ASSERT_TRUE(play(send)) << send.failure();
    CLayerNewNameAlert* alert = topWindowAs<CLayerNewNameAlert>();
    EXPECT_EQ(alert->getNewName(), "魏武帝");
    EXPECT_EQ(m_server->requests("user/SetName").size(), 1u);
    EXPECT_EQ(DB_User::getInstance()->getName(), "魏武帝");
    EXPECT_EQ(DB_User::getInstance()->getGem(), 1280) << "the first rename is free";
    EXPECT_STREQ(account->getNameLabel()->getString(), "魏武帝");
    EXPECT_STREQ(avatar->getNameLabel()->getString(), "魏武帝");

    GxInputScript back;
    back.tap(onButton(alert->getOkButton()))
        .waitFor("the account window again",
                 [account] { return topWindowAs<CLayerAccountInfo>() == account; })
        .tap(onButton(account->getCloseButton()))
        .waitFor("the town", [] { return topWindowAs<CLayerAccountInfo>() == nullptr; });
    ASSERT_TRUE(play(back)) << back.failure();
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// The town's events button opens the timed events; the returning player hands in the task his legion
// already meets, and the local server's quest peer takes it once.
TEST_F(GameWalkTest, AReturningPlayerClaimsAnEventTask) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));

    GxInputScript toEvents;
    toEvents.tap({323.5f, 539.0f})
        .waitFor("the events window", [] { return topWindowAs<CLayerGameEvents>() != nullptr; })
        .wait(30);
    ASSERT_TRUE(play(toEvents)) << toEvents.failure();
    CLayerGameEvents* window = topWindowAs<CLayerGameEvents>();
    EXPECT_EQ(window->getSelectedEventId(), 1);
    const std::vector<int>& open = window->getOpenTaskIds();
    const auto at = std::find(open.begin(), open.end(), 103);
    ASSERT_NE(at, open.end()) << "the task a level-1 legion meets";
    extension::GxTableViewCell* cell =
        window->getTaskTable()->cellAtIndex(static_cast<unsigned int>(at - open.begin()));
    auto* task = cell ? dynamic_cast<GameEventTaskCell*>(cell->getChildByTag(1000)) : nullptr;
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(task->getTaskId(), 103);
    const std::vector<Placement> counts = countsOnTheirIcons(window->getTaskTable());
    EXPECT_FALSE(counts.empty());
    expectPlaced("the events window", counts);

    GxInputScript claim;
    claim.tap(centreOf(task->getClaimButton()))
        .waitFor("the hand-in answered",
                 [this] {
                     return m_server->requests("user/eventcompleted").size() == 1 &&
                            CLayerLoading::getInstance()->getPendingCount() == 0 &&
                            CommonUtils::getTouchLockCount() == 0;
                 })
        .wait(10);
    ASSERT_TRUE(play(claim)) << claim.failure();
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
    const std::vector<int>& left = window->getOpenTaskIds();
    EXPECT_EQ(std::find(left.begin(), left.end(), 103), left.end()) << "a handed-in task is no longer listed";
}

// The wheel's task entry opens the task window on the daily tasks; its continuous tab shows main task 1001,
// ready since its stage is won. Handing it in, the local server's quest peer takes it and names 1002: the
// rewards are shown, and after them the list holds 1002.
TEST_F(GameWalkTest, AReturningPlayerHandsInHisFirstMainTask) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));

    RotationButton* wheel = findInScene<RotationButton>();
    ASSERT_NE(wheel, nullptr);
    MainMenuButton* entry = wheel->getButton(RotationButton::kTasks);
    GxInputScript toTasks;
    toTasks.wait(20)
        .tap(entry->convertToWorldSpace(GxPoint(0.0f, 40.0f)))
        .waitFor("the task window", [] { return topWindowAs<CLayerTask>() != nullptr; })
        .wait(30);
    ASSERT_TRUE(play(toTasks)) << toTasks.failure();
    CLayerTask* window = topWindowAs<CLayerTask>();
    EXPECT_STREQ(window->getTitle()->getString(), "每日任务");
    // The noon task (12:00 to 14:00 of the server's clock) is listed until its window has closed: the
    // walk's morning lists all five.
    const size_t daily = window->getDailyTasks().size();
    EXPECT_EQ(daily, 5u);
    EXPECT_EQ(window->numberOfCellsInTableView(window->getTable()), daily);

    const auto firstRow = [window] {
        extension::GxTableViewCell* cell = window->getTable()->cellAtIndex(0);
        return cell ? dynamic_cast<TaskCell*>(cell->getChildByTag(CLayerTask::kRowTag)) : nullptr;
    };
    GxInputScript toMain;
    toMain.tap(centreOf(window->getTab(CLayerTask::kContinuousTab)))
        .waitFor("the continuous tasks",
                 [window] { return window->getShownList() == CLayerTask::kContinuousTab; })
        .wait(30);
    ASSERT_TRUE(play(toMain)) << toMain.failure();
    EXPECT_STREQ(window->getTitle()->getString(), "连续任务");
    TaskCell* first = firstRow();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getTask()->id, 1001);
    EXPECT_TRUE(first->getClaimMarker()->isVisible());

    const int copper = DB_User::getInstance()->getMoney();
    GxInputScript handIn;
    handIn.tap(first->getParent()->convertToWorldSpace(first->getPosition()))
        .waitFor("the rewards",
                 [] {
                     return topWindowAs<CLayerReceiveItemWindow>() != nullptr &&
                            CLayerLoading::getInstance()->getPendingCount() == 0 &&
                            CommonUtils::getTouchLockCount() == 0;
                 })
        .wait(20);
    ASSERT_TRUE(play(handIn)) << handIn.failure();
    EXPECT_EQ(m_server->requests("user/questcompleted").size(), 1u);
    EXPECT_EQ(topWindowAs<CLayerReceiveItemWindow>()->getTitle(), "完成：初出茅庐");
    EXPECT_EQ(DB_User::getInstance()->getMoney(), copper + 500);

    GxNode* ok = okButtonOf(topWindowAs<CLayerReceiveItemWindow>());
    ASSERT_NE(ok, nullptr);
    GxInputScript back;
    back.tap(centreOf(ok))
        .waitFor("the task window again", [window] { return topWindowAs<CLayerTask>() == window; })
        .wait(10);
    ASSERT_TRUE(play(back)) << back.failure();
    ASSERT_NE(firstRow(), nullptr);
    EXPECT_EQ(firstRow()->getTask()->id, 1002);
    GxInputScript close;
    close.tap(centreOf(window->getCloseButton())).waitFor("the town", [] {
        return topWindowAs<CLayerTask>() == nullptr;
    });
    ASSERT_TRUE(play(close)) << close.failure();
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// What the player sees of a town button's red dot: the dot shown, and its red drawn at its middle.
::testing::AssertionResult redDotShown(MainMenuButton* button) {
    const GxPoint middle = centreOf(button->getRedDot());
    const gxColor4B seen = GxScreenShot().at(static_cast<int>(middle.x), static_cast<int>(middle.y));
    const bool red = std::abs(seen.r - kTownRedDot.r) + std::abs(seen.g - kTownRedDot.g) +
                         std::abs(seen.b - kTownRedDot.b) <
                     30;
    if (button->isRedDotVisible() && red) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "dot visible " << button->isRedDotVisible() << ", colour at its "
           << "middle " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
}

// News the server makes on its own reaches the town by the push poll. On another device, before he logs
// in, the returning player has handed in every task and event task that was ready, so the town's task and
// events buttons show no red dot. A week battle started and left on that device makes daily task 4 (two
// event battles) ready: the poll's "1#4,2" lights the task button's dot, and the events button stays dark.
// Three sweeps make event task 101 (five stages cleared) ready: "3#101,5" lights the events button's dot.
TEST_F(GameWalkTest, TasksMadeReadyOnAnotherDeviceLightTheTownsRedDots) {
    ASSERT_NO_FATAL_FAILURE(launch("local-demo-veteran"));
    const std::string account = "10002";
    for (const char* task : {"1001", "1002", "1003"}) {
        ASSERT_NO_FATAL_FAILURE(
            askElsewhere(account, QuestPeer::kMainTaskAction, std::string("&id=") + task));
    }
    // The three stages a day; the recharge task waits for a recharge and the noon task opens later in the
    // walk's morning.
    ASSERT_NO_FATAL_FAILURE(askElsewhere(account, QuestPeer::kDailyTaskAction, "&id=3"));
    ASSERT_NO_FATAL_FAILURE(askElsewhere(account, QuestPeer::kEventTaskAction, "&id=103"));
    GxInputScript toTown;
    startTheGame(confirmTheBoard(waitForTheBoard(toTown))).wait(70);
    playNow(toTown);
    MainMenuButton* tasks = findInScene<RotationButton>()->getButton(RotationButton::kTasks);
    MainMenuButton* events = findInScene<MMBGameEvent>();
    ASSERT_NE(events, nullptr);
    EXPECT_FALSE(redDotShown(tasks));
    EXPECT_FALSE(redDotShown(events));

    const auto sweepElsewhere = [this, &account] {
        askElsewhere(account, "User/MopUp", "&id=10102&count=1");
    };
    const size_t polls = m_server->requests(PushManager::kAction).size();
    ASSERT_NO_FATAL_FAILURE(askElsewhere(account, "user/creatbattle_pve1", "&id=30101"));
    ASSERT_NO_FATAL_FAILURE(askElsewhere(account, "user/cancelbattle1", ""));
    GxInputScript toTaskDot;
    toTaskDot
        .waitFor(
            "the task's red dot", [tasks] { return tasks->isRedDotVisible(); }, std::chrono::seconds(90))
        .wait(5);
    playNow(toTaskDot);
    m_screens.keep("town-task-pushed");
    EXPECT_GT(m_server->requests(PushManager::kAction).size(), polls) << "told by a poll";
    EXPECT_TRUE(TaskManager::getInstance()->canFinishTask(4));
    EXPECT_TRUE(redDotShown(tasks));
    EXPECT_FALSE(redDotShown(events));

    for (int sweep = 0; sweep < 3; ++sweep) {
        ASSERT_NO_FATAL_FAILURE(sweepElsewhere());
    }
    GxInputScript toEventDot;
    toEventDot
        .waitFor(
            "the events' red dot", [events] { return events->isRedDotVisible(); }, std::chrono::seconds(90))
        .wait(5);
    playNow(toEventDot);
    m_screens.keep("town-event-task-pushed");
    EXPECT_TRUE(GameEventsManager::getInstance()->canFinishTask(101));
    EXPECT_TRUE(redDotShown(events));
    EXPECT_TRUE(redDotShown(tasks));
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// The ids of a player list's rows.
std::vector<int> rowIds(const PlayerListWindow* window) {
    std::vector<int> ids;
    for (const OtherPlayerInfo* row : window->getRows()) {
        ids.push_back(row->getId());
    }
    return ids;
}

// The middle of a list's row for the player, on the screen; the origin when he has no row.
GxPoint rowOf(PlayerListWindow* window, int id) {
    const std::vector<int> ids = rowIds(window);
    const auto at = std::find(ids.begin(), ids.end(), id);
    extension::GxTableViewCell* cell =
        at == ids.end() ? nullptr
                        : window->getTableView()->cellAtIndex(static_cast<unsigned int>(at - ids.begin()));
    return cell ? cell->convertToWorldSpace(
                      GxPoint(SocialWindowParts::kRowWidth / 2.0f, SocialWindowParts::kRowHeight / 2.0f))
                : GxPointZero;
}

GxPoint centreOf(CommonControls::ButtonNormal* button) {
    return centreOf(button->getButton());
}

// The message of the toast on the current page, or empty.
std::string toastShown() {
    const auto* toast =
        findInScene<CLayerSearchPlayerAlert>(WindowManager::getInstance()->getCurrentSceneNode());
    return toast ? toast->getMessage() : std::string();
}

// The returning player's friends from the wheel: both listed; a letter to one of them written and sent;
// the other deleted once confirmed, his row gone with the server's answer; then the recommended
// strangers, one of them invited, and the search by name, with its results. The local server's social
// peer answers each request.
TEST_F(GameWalkTest, AReturningPlayerWritesToAFriendDeletesOneAndLooksForNewOnes) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));

    MainMenuButton* friendsButton = findInScene<RotationButton>()->getButton(RotationButton::kFriends);
    GxInputScript toFriends;
    toFriends.tap(friendsButton->convertToWorldSpace(GxPoint(0.0f, 40.0f)))
        .waitFor("the friends listed",
                 [] {
                     const CLayerFriends* window = topWindowAs<CLayerFriends>();
                     return window && window->getRows().size() == 2u;
                 })
        .wait(10);
    playNow(toFriends);
    CLayerFriends* friends = topWindowAs<CLayerFriends>();
    EXPECT_EQ(rowIds(friends), (std::vector<int>{10001, 10003})) << "in the server's order";

    // A letter to 10003 from his profile.
    GxInputScript toProfile;
    toProfile.tap(rowOf(friends, 10003))
        .waitFor("the friend's profile", [] { return topWindowAs<CLayerOtherPlayerInfo>() != nullptr; })
        .wait(20);
    playNow(toProfile);
    CLayerOtherPlayerInfo* profile = topWindowAs<CLayerOtherPlayerInfo>();
    EXPECT_EQ(profile->getPlayerId(), 10003);
    const std::vector<GxSprite*> namePlates =
        picturesUnder(profile->getContent(), "wu_jiang_xin_xi_xiao_chang_bei_1.png");
    ASSERT_EQ(namePlates.size(), 2u) << "the friend's and his general's";
    std::vector<Placement> names = wordsOn(profile->getContent(), namePlates[0], "the friend's plate");
    ASSERT_FALSE(names.empty());
    EXPECT_STREQ(static_cast<GxLabelTTF*>(names.front().part)->getString(), "江东小霸王");
    const std::vector<Placement> general =
        wordsOn(profile->getContent(), namePlates[1], "the general's plate");
    ASSERT_FALSE(general.empty());
    names.insert(names.end(), general.begin(), general.end());
    // The last login's brown words on the light header strip, not on the friend's dark plate.
    const std::vector<extension::GxScale9Sprite*> header =
        stretchedUnder(profile->getContent(), "hao_you_lei_bei_chang.png");
    ASSERT_EQ(header.size(), 1u) << "the header strip";
    GxLabelTTF* lastLogin = labelReading(profile->getContent(), "上次登陆3天前");
    names.push_back({"the last login on the header strip", lastLogin, header.front(), true});
    names.push_back({"the last login apart from the friend's plate", lastLogin, namePlates[0], false});
    expectPlaced("the profile", names);
    // Read at the design's size, just before the words: the strip's ground they stand out from.
    const GxRect loginBox = drawnBox(lastLogin);
    const gxColor4B ground =
        GxScreenShot().at(static_cast<int>(loginBox.getMinX()) - 4,
                          static_cast<int>(loginBox.getMinY() + loginBox.size.height / 2.0f));
    EXPECT_GE(contrastOf(lastLogin->getColor(), ground), 4.5)
        << "the last login on " << int(ground.r) << "," << int(ground.g) << "," << int(ground.b);
    ASSERT_NE(profile->getWriteButton(), nullptr);
    ASSERT_NE(profile->getDeleteButton(), nullptr);
    GxInputScript toLetter;
    toLetter.tap(centreOf(profile->getWriteButton()))
        .waitFor("the letter window", [] { return topWindowAs<CLayerWriteMail>() != nullptr; })
        .wait(10);
    playNow(toLetter);
    CLayerWriteMail* letter = topWindowAs<CLayerWriteMail>();
    EXPECT_STREQ(letter->getTitleLabel()->getString(), "收件人:江东小霸王");
    const std::string words = "明日虎牢关下，与君共饮。";
    GxInputScript write;
    write.tap(centreOf(letter->getEditBox()))
        .wait(5)
        .type(words)
        .key(SDLK_RETURN)
        .waitFor("the letter written", [letter, words] { return letter->getText() == words; })
        .tap(centreOf(letter->getSendButton()))
        .waitFor("the letter sent", [] {
            return topWindowAs<CLayerFriends>() != nullptr && toastShown() == CLayerWriteMail::kSentText;
        });
    playNow(write);
    ASSERT_EQ(m_server->requests("User/SendMail").size(), 1u);
    const FakeGameRequest sent = m_server->lastRequest("User/SendMail");
    EXPECT_EQ(sent.params.at("text"), words);
    EXPECT_EQ(sent.params.at("to"), "10003");

    // 10001 deleted: the confirmation names him; his row goes with the server's answer.
    GxInputScript toProfileAgain;
    toProfileAgain
        .waitFor("the toast gone",
                 [] { return toastShown().empty() && CommonUtils::getTouchLockCount() == 0; })
        .tap(rowOf(friends, 10001))
        .waitFor("the other friend's profile", [] { return topWindowAs<CLayerOtherPlayerInfo>() != nullptr; })
        .wait(20);
    playNow(toProfileAgain);
    profile = topWindowAs<CLayerOtherPlayerInfo>();
    EXPECT_EQ(profile->getPlayerId(), 10001);
    GxInputScript toConfirmation;
    toConfirmation.tap(centreOf(profile->getDeleteButton()))
        .waitFor("the confirmation", [] { return topWindowAs<CLayerConfirmationDialog>() != nullptr; })
        .wait(10);
    playNow(toConfirmation);
    auto* confirmation = topWindowAs<CLayerConfirmationDialog>();
    EXPECT_EQ(confirmation->getMessage(), "确定要删除好友 主公 吗？");
    EXPECT_EQ(confirmation->getTitle(), "删除好友");
    GxInputScript remove;
    remove.tap(confirmation->convertToWorldSpace(centreOf(confirmation->getConfirmBox())))
        .waitFor("the row gone", [friends] { return rowIds(friends) == std::vector<int>{10003}; })
        .waitFor("the deletion told", [] { return toastShown() == "已经删除好友主公"; });
    playNow(remove);
    EXPECT_EQ(m_server->lastRequest("User/DelFriend").params.at("id"), "10001");
    EXPECT_EQ(FriendsManage::getInstance()->getFriendList(), std::vector<int>{10003});
    EXPECT_EQ(topWindowAs<CLayerFriends>(), friends);

    // "添加好友": the recommended strangers; one of them invited from his profile.
    GxInputScript toStrangers;
    toStrangers
        .waitFor("the toast gone",
                 [] { return toastShown().empty() && CommonUtils::getTouchLockCount() == 0; })
        .tap(centreOf(friends->getAddButton()))
        .waitFor("the strangers listed",
                 [] {
                     const CLayerStranger* window = topWindowAs<CLayerStranger>();
                     return window && !window->getRows().empty();
                 })
        .wait(20);
    playNow(toStrangers);
    CLayerStranger* strangers = topWindowAs<CLayerStranger>();
    EXPECT_EQ(rowIds(strangers), (std::vector<int>{10004, 10005, 10006, 10007, 10008, 10009}));
    EXPECT_FALSE(strangers->isRefreshEnabled()) << "just refreshed";
    GxInputScript toStranger;
    toStranger.tap(rowOf(strangers, 10004))
        .waitFor("the stranger's profile", [] { return topWindowAs<CLayerOtherPlayerInfo>() != nullptr; })
        .wait(20);
    playNow(toStranger);
    profile = topWindowAs<CLayerOtherPlayerInfo>();
    EXPECT_EQ(profile->getPlayerId(), 10004);
    ASSERT_NE(profile->getAddButton(), nullptr);
    GxInputScript invite;
    invite.tap(centreOf(profile->getAddButton())).waitFor("the invitation told", [] {
        return toastShown() == "已向 青州刺史 发送好友邀请";
    });
    playNow(invite);
    EXPECT_EQ(m_server->lastRequest("User/SendFriend").params.at("id"), "10004");
    EXPECT_TRUE(CStrangerManage::getInstance()->isInvited(10004));
    EXPECT_EQ(topWindowAs<CLayerStranger>(), strangers);

    // "查找": a search by name, whose results replace the search.
    GxInputScript toSearch;
    toSearch
        .waitFor("the toast gone",
                 [] { return toastShown().empty() && CommonUtils::getTouchLockCount() == 0; })
        .tap(centreOf(strangers->getSearchButton()))
        .waitFor("the search", [] { return topWindowAs<CLayerInvite>() != nullptr; })
        .wait(20);
    playNow(toSearch);
    CLayerInvite* search = topWindowAs<CLayerInvite>();
    EXPECT_EQ(search->getSearchMode(), CLayerInvite::kByName);
    GxInputScript find;
    find.tap(centreOf(search->getEditBox()))
        .wait(5)
        .type("将")
        .key(SDLK_RETURN)
        .waitFor("the name typed", [search] { return search->getSearchText() == "将"; })
        .tap(centreOf(search->getSearchButton()))
        .waitFor("the results listed", [] {
            const CLayerInviteSearchResult* results = topWindowAs<CLayerInviteSearchResult>();
            return results && !results->getRows().empty();
        });
    playNow(find);
    EXPECT_EQ(m_server->lastRequest("User/SearchFriend").params.at("str"), "将");
    EXPECT_EQ(rowIds(topWindowAs<CLayerInviteSearchResult>()), std::vector<int>{10005})
        << "the other players whose names hold it";
    EXPECT_EQ(findInScene<CLayerInvite>(), nullptr) << "the results replace the search";
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

void GameWalkTest::reachTheTown(const std::string& storeToken) {
    ASSERT_NO_FATAL_FAILURE(launch(storeToken));
    GxInputScript toTown;
    startTheGame(confirmTheBoard(waitForTheBoard(toTown)));
    playNow(toTown);
}

// The login data's fields of the VIP level and of the week battles fought today.
constexpr size_t kLoginVipField = 28;
constexpr size_t kLoginWeekBattlesField = 35;

// The chapter map's first two cards while its row stands at its start, in design points.
const GxPoint kFirstChapterCard(155.0f, 280.0f);
const GxPoint kSecondChapterCard(345.0f, 280.0f);

// The march hall leads to the chapter map, whose first chapter opens on the last open stage of its leading
// run, 10105 (won before it: 10101 and 10102); its battle button goes through the legion choice, which
// stores the legion and has the local server create the battle, paid for in stamina, and the battle page
// takes over. The stage window has left its state for the way back.
TEST_F(GameWalkTest, AReturningPlayerMarchesOutToTheNextStageOfTheFirstChapter) {
    int stamina = 0;
    ASSERT_NO_FATAL_FAILURE(marchOutToTheNextStage(&stamina));
    ASSERT_EQ(m_server->requests("user/creatbattle_pve1").size(), 1u);
    EXPECT_EQ(m_server->lastRequest("user/creatbattle_pve1").params.at("id"), "10105");
    EXPECT_EQ(NewBattleData::getInstance()->getStageId(), 10105);
    EXPECT_EQ(DB_User::getInstance()->getPower(), stamina - 6) << "10105 costs 6";
    auto* saved =
        dynamic_cast<GxArray*>(WindowManager::getInstance()->getObject(BattleSelectView::kSavedStateKey));
    ASSERT_NE(saved, nullptr) << "the stage window's state kept for the way back";
    EXPECT_EQ(saved->count(), 3u);
    expectTheBattleScreen();
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

void GameWalkTest::openTheFirstChapter() {
    GxInputScript toChapter;
    toChapter.tap({159.0f, 191.0f})
        .waitFor("the chapter map", [] { return topWindowAs<BattleMapSelectView>() != nullptr; })
        .wait(10)
        .tap(kFirstChapterCard)
        .waitFor("the first chapter's stages", [] { return topWindowAs<BattleSelectView>() != nullptr; })
        .wait(60);
    playNow(toChapter);
    expectPlaced("the stage window", stageWindowTable(topWindowAs<BattleSelectView>()));
}

void GameWalkTest::marchOutToTheNextStage(int* stamina) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));
    *stamina = DB_User::getInstance()->getPower();

    ASSERT_NO_FATAL_FAILURE(openTheFirstChapter());
    BattleSelectView* stages = topWindowAs<BattleSelectView>();
    EXPECT_EQ(stages->getChapterId(), 1);
    EXPECT_EQ(stages->getMode(), 0);
    ASSERT_EQ(stages->getSelectedIndex(), 2);
    ASSERT_NE(stages->cardAt(2), nullptr);
    EXPECT_EQ(stages->cardAt(2)->getStageId(), 10105);
    EXPECT_TRUE(stages->cardAt(2)->isSelected());
    EXPECT_TRUE(stages->cardAt(3)->isCovered()) << "10106 waits for 10105";
    EXPECT_FALSE(stages->getSweepButton()->isVisible()) << "10105 is not won yet";
    EXPECT_TRUE(shownPixelNear(6, 13, kBoardPanel)) << "the stage window's frame below the panel";
    EXPECT_TRUE(shownPixelNear(58, 36, kLacquer)) << "the cover of 10106's card";

    CommonUtils::ButtonNode* battle = stages->getBattleButton();
    GxInputScript toLegions;
    toLegions.tap(battle->getParent()->convertToWorldSpace(battle->getPosition()))
        .waitFor("the legion choice", [] { return topWindowAs<BattleLegionSelectView>() != nullptr; })
        .wait(20);
    playNow(toLegions);
    BattleLegionSelectView* legions = topWindowAs<BattleLegionSelectView>();
    EXPECT_EQ(legions->getStageId(), 10105);
    CommonUtils::ButtonNode* start = legions->getStartButton();
    recordTheBattle();
    GxInputScript toBattle;
    toBattle.tap(start->getParent()->convertToWorldSpace(start->getPosition()))
        .waitFor("the battle page", onTheBattlePage)
        .waitFor("the player's turn", playersTurn)
        .wait(5);
    playNow(toBattle);
}

// One turn by touches: the row's cards from the left until count are chosen (a card's centre lies
// 62 + 117 x slot across, 79 up; a locked card does not answer, and a card the turn chose by itself stays
// chosen), then the play-cards button.
void GameWalkTest::throwCards(int count) {
    const CPokerManager* hand = NewBattleLayer::getInstance()->getPokerManager();
    const auto chosen = [hand] { return static_cast<int>(hand->getSelectedList().size()); };
    for (int slot = 0; slot < CPokerManager::kRowLength && chosen() < count; ++slot) {
        GxInputScript choose;
        choose.tap({62.0f + CPoker::kSlotWidth * static_cast<float>(slot), 79.0f}).wait(8);
        playNow(choose);
    }
    ASSERT_GE(chosen(), count);
    CButtonAttack* button = NewBattleLayer::getInstance()->getAttackButton();
    GxInputScript send;
    send.tap(button->getParent()->convertToWorldSpace(button->getPosition())).wait(2);
    playNow(send);
}

// The battle played by touches to its end: cards a turn (five unless told) at the chosen enemy until the
// victory window shows. The first turn's request fails once with a server error; the retry popup's button
// sends it again. Every frame of it is shown to seen, when given.
void GameWalkTest::expectTheBattlesWordsPlaced(bool* poolChecked, bool* buffsChecked) {
    NewBattleLayer* screen = NewBattleLayer::getInstance();
    GxNode* scores = screen->getScorePanel();
    if (!*poolChecked && scores && scores->isVisible()) {
        *poolChecked = true;
        std::vector<Placement> pool = {{"the bonus pool", screen->getBonusPoolLabel(), nullptr, true}};
        for (GxSprite* back : picturesUnder(scores, "xin_zhan_dou_pai_bei.png")) {
            pool.push_back({"a card back of the score panel", back, nullptr, true});
        }
        expectPlaced("the score panel", pool);
    }
    for (int place = 0; place <= 2 && !*buffsChecked; ++place) {
        NewBattleUnitStateBar* bar = screen->getUnit(place).getStateBar();
        if (!bar || !bar->isVisible() || !bar->getIcon() ||
            NewBattleData::getInstance()->getUnit(place).buffs.empty()) {
            continue;
        }
        *buffsChecked = true;
        const GxPoint icon = centreOf(bar->getIcon());
        // Played without keeping a picture: the panel is no screen of its own.
        GxInputScript hold;
        hold.press(icon, 5);
        ASSERT_TRUE(hold.play([this](int frames) { refreshSettled(frames); })) << hold.failure();
        GxNode* panel = bar->getBuffPanel();
        ASSERT_TRUE(panel && panel->isVisible()) << "the buff panel of place " << place;
        std::vector<Placement> tips;
        for (GxNode* part : GxArrayOf<GxNode>(panel->getChildren())) {
            if (dynamic_cast<extension::GxScale9Sprite*>(part)) {
                tips.push_back({"the buff panel of place " + std::to_string(place), part, nullptr, true});
                continue;
            }
            GxNode* tip = nullptr;
            for (GxNode* piece : GxArrayOf<GxNode>(part->getChildren())) {
                tip = tip ? tip : piece;
                if (auto* words = dynamic_cast<GxLabelTTF*>(piece)) {
                    tips.push_back(
                        {std::string("\"") + words->getString() + "\" on its tip", words, tip, true});
                }
            }
        }
        expectPlaced("the buff panel", tips);
        GxInputScript lift;
        lift.release(icon).wait(2);
        ASSERT_TRUE(lift.play([this](int frames) { refreshSettled(frames); })) << lift.failure();
    }
}

void GameWalkTest::winTheBattle(BattleSightings* seen, int cards) {
    bool poolChecked = false;
    bool buffsChecked = false;
    for (int turn = 0; turn < 30 && victoryWindow() == nullptr; ++turn) {
        GxInputScript toTurn;
        toTurn.waitFor("the player's turn or the victory", [seen] {
            if (seen) {
                seen->look();
            }
            return playersTurn() || victoryWindow();
        });
        playNow(toTurn);
        if (victoryWindow()) {
            break;
        }
        ASSERT_NO_FATAL_FAILURE(expectTheBattlesWordsPlaced(&poolChecked, &buffsChecked));
        if (turn == 0) {
            m_server->script("user/battle_pve1", {FakeGameReply::httpError(500)});
        }
        ASSERT_NO_FATAL_FAILURE(throwCards(cards));
        if (turn == 0) {
            GxInputScript retry;
            retry.waitFor("the retry popup", [] { return findInScene<CLayerRetry>() != nullptr; }).wait(2);
            playNow(retry);
            // The battle peer answers again.
            m_server->script("user/battle_pve1", {});
            CLayerRetry* popup = findInScene<CLayerRetry>();
            GxInputScript again;
            again.tap(popup->convertToWorldSpace(centreOf(popup->getButtonBox())))
                .waitFor("the popup gone", [] { return findInScene<CLayerRetry>() == nullptr; });
            playNow(again);
        }
    }
    ASSERT_NE(victoryWindow(), nullptr);
}

// The next stage won, two cards a turn: on the way the general's card puts its buff on an enemy, shown over
// it, the rider lives to walk up to the army, strike and walk back, and the hand gets a card of a kind other
// than 0. The local
// server's end credits its copper, a level's worth of experience for a first win and the stage's finish
// loot; the victory window shows the drops and, tapped, gives way to the level-up window, whose tap leaves
// for the town.
TEST_F(GameWalkTest, AReturningPlayerWinsTheNextStageSeesItsDropsAndGoesUpALevel) {
    int stamina = 0;
    ASSERT_NO_FATAL_FAILURE(marchOutToTheNextStage(&stamina));
    const int copper = DB_User::getInstance()->getMoney();
    const int grain = BagManager::getInstance()->getItemCount(5001);
    ASSERT_EQ(DB_User::getInstance()->getLevel(), 20);
    BattleSightings seen;
    ASSERT_NO_FATAL_FAILURE(winTheBattle(&seen, 2));
    EXPECT_TRUE(seen.buffShown);
    EXPECT_TRUE(seen.walkedBack) << "a melee strike";
    EXPECT_TRUE(seen.kindDealt);
    EXPECT_EQ(NewBattleData::getInstance()->getWaveIndex(), 1) << "both waves fought";
    EXPECT_LT(NewBattleData::getInstance()->getUnit(NewBattleData::kArmyPosition).hp, BattlePeer::kArmyHp)
        << "the enemies struck";
    EXPECT_EQ(m_server->requests("user/battle_pve1").front().idempotencyKey,
              m_server->requests("user/battle_pve1")[1].idempotencyKey)
        << "the failed turn sent again";

    GxInputScript toVictory;
    toVictory.waitFor("the victory window", [] { return victoryWindow() != nullptr; })
        .waitFor("the drops", [] { return !victoryWindow()->isAnimating(); })
        .wait(5);
    playNow(toVictory);
    CLayerBattleEndRewardShow* victory = victoryWindow();
    EXPECT_EQ(victory->getIcons().size(), 2u) << "10105's finish loot: grain and the other";
    EXPECT_TRUE(victory->isLevelledUp());
    EXPECT_EQ(NewBattleLayer::getBusyCount(), 0) << "the battle's lock let go";
    EXPECT_EQ(DB_User::getInstance()->getLevel(), 21);
    EXPECT_EQ(DB_User::getInstance()->getMoney(), copper + 200);
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5001), grain + 3);
    EXPECT_TRUE(PVEManager::getInstance()->isCompleted(10105));

    GxInputScript toLevelUp;
    toLevelUp.tap({480.0f, 560.0f})
        .waitFor("the level-up window", [] { return findInScene<CLayerBattleEndLevelUp>() != nullptr; })
        .waitFor("its rows", [] { return findInScene<CLayerBattleEndLevelUp>()->isClosable(); });
    playNow(toLevelUp);
    const CLayerBattleEndLevelUp* levelUp = findInScene<CLayerBattleEndLevelUp>();
    EXPECT_EQ(levelUp->getOldLevel(), 20);
    EXPECT_EQ(levelUp->getNewLevel(), 21);
    EXPECT_EQ(victoryWindow(), nullptr);
    GxInputScript toTown;
    toTown.tap({480.0f, 560.0f}).waitFor("the town", inTown).wait(10);
    playNow(toTown);
    EXPECT_EQ(findInScene<CLayerBattleEndLevelUp>(), nullptr);
    EXPECT_FALSE(NewBattleData::getInstance()->isBattleLoaded());
    expectTheTranscript("won-stage");
}

void GameWalkTest::pressTheSweepOfAWonStage() {
    BattleSelectView* stages = topWindowAs<BattleSelectView>();
    ASSERT_NE(stages->cardAt(1), nullptr);
    GxNode* card = stages->cardAt(1);
    GxInputScript toWonStage;
    toWonStage.tap(card->getParent()->convertToWorldSpace(card->getPosition()))
        .waitFor("10102's panel", [stages] { return stages->getSelectedIndex() == 1; })
        .wait(10);
    playNow(toWonStage);
    CommonUtils::ButtonNode* sweep = stages->getSweepButton();
    ASSERT_TRUE(sweep->isVisible()) << "10102 was won";
    GxInputScript press;
    press.tap(sweep->getParent()->convertToWorldSpace(sweep->getPosition())).wait(20);
    playNow(press);
}

// The returning player (VIP 2: normal stages are swept from VIP 1) sweeps the won 10102 once: the local
// server settles one battle (200 copper for battle_power 2, a tenth of level 21's 22,000 experience, the
// stage's two 5002), the row comes in, then the closing row, and the touches come back; no level was
// gained, so no level-up window.
TEST_F(GameWalkTest, AReturningPlayerSweepsAWonStageOnce) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));
    ASSERT_NO_FATAL_FAILURE(openTheFirstChapter());
    DB_User* user = DB_User::getInstance();
    const int copper = user->getMoney();
    const int stamina = user->getPower();
    const int64_t exp = user->getExp();
    const int tokens = BagManager::getInstance()->getItemCount(5002);
    ASSERT_NO_FATAL_FAILURE(pressTheSweepOfAWonStage());
    BattleSweepView* sweep = topWindowAs<BattleSweepView>();
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->getStageId(), 10102);

    CommonUtils::ButtonNode* once = sweep->getSweepButton(1);
    GxInputScript toSummary;
    toSummary.tap(once->getParent()->convertToWorldSpace(once->getPosition()))
        .waitFor("the closing row", [sweep] { return sweep->getRevealed() == 2; })
        .waitFor("the touches back", [] { return CommonUtils::getTouchLockCount() == 0; })
        .wait(5);
    playNow(toSummary);
    ASSERT_EQ(m_server->requests("User/MopUp").size(), 1u);
    EXPECT_EQ(m_server->lastRequest("User/MopUp").params.at("count"), "1");
    ASSERT_EQ(sweep->getBattles().size(), 1u);
    EXPECT_EQ(sweep->getBattles()[0].money, 200);
    EXPECT_EQ(sweep->getBattles()[0].exp, 2200);
    EXPECT_EQ(user->getMoney(), copper + 200);
    EXPECT_EQ(user->getPower(), stamina - 6);
    EXPECT_EQ(user->getExp(), exp + 2200);
    EXPECT_EQ(user->getLevel(), 20);
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5002), tokens + 2);
    EXPECT_FALSE(sweep->isLevelUp());
    EXPECT_EQ(findInScene<CLayerBattleEndLevelUp>(), nullptr);
    EXPECT_EQ(topWindowAs<BattleSweepView>(), sweep);

    CommonUtils::ButtonNode* close = sweep->getCloseButton();
    GxInputScript back;
    back.tap(close->getParent()->convertToWorldSpace(close->getPosition()))
        .waitFor("the stages again", [] { return topWindowAs<BattleSelectView>() != nullptr; })
        .wait(5);
    playNow(back);
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// Ten sweeps of 10102 take the returning player's whole 60 stamina and, with the tenth battle's
// experience, level 21, whose 30 stamina the local server adds as the game does: the ten rows come in one
// after the other, then the closing row and the level-up window, whose tap only closes it; the sweep window
// stays.
TEST_F(GameWalkTest, AReturningPlayerSweepsAWonStageTenTimesAndGoesUpALevel) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));
    ASSERT_NO_FATAL_FAILURE(openTheFirstChapter());
    ASSERT_EQ(DB_User::getInstance()->getPower(), 60);
    ASSERT_NO_FATAL_FAILURE(pressTheSweepOfAWonStage());
    BattleSweepView* sweep = topWindowAs<BattleSweepView>();
    ASSERT_NE(sweep, nullptr);

    CommonUtils::ButtonNode* ten = sweep->getSweepButton(10);
    GxInputScript toLevelUp;
    toLevelUp.tap(ten->getParent()->convertToWorldSpace(ten->getPosition()))
        .waitFor("the closing row", [sweep] { return sweep->getRevealed() == 11; })
        .waitFor("the level-up window", [] { return findInScene<CLayerBattleEndLevelUp>() != nullptr; })
        .waitFor("its rows", [] { return findInScene<CLayerBattleEndLevelUp>()->isClosable(); });
    playNow(toLevelUp);
    EXPECT_EQ(sweep->getBattles().size(), 10u);
    EXPECT_TRUE(sweep->isLevelUp());
    const CLayerBattleEndLevelUp* levelUp = findInScene<CLayerBattleEndLevelUp>();
    EXPECT_EQ(levelUp->getOldLevel(), 20);
    EXPECT_EQ(levelUp->getNewLevel(), 21);
    EXPECT_EQ(DB_User::getInstance()->getLevel(), 21);
    EXPECT_EQ(DB_User::getInstance()->getPower(), 30);
    EXPECT_EQ(DB_User::getInstance()->getMaxPower(), 70);

    GxInputScript closeIt;
    closeIt.waitFor("the touches back", [] { return CommonUtils::getTouchLockCount() == 0; })
        .tap({480.0f, 560.0f})
        .waitFor("the level-up window gone", [] { return findInScene<CLayerBattleEndLevelUp>() == nullptr; })
        .wait(5);
    playNow(closeIt);
    EXPECT_EQ(topWindowAs<BattleSweepView>(), sweep);
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// A player below VIP 1 (the returning player's login with the new player's VIP 0) is offered the recharge
// instead of the sweep, and nothing is sent.
TEST_F(GameWalkTest, APlayerWithoutTheVipLevelIsOfferedTheRechargeForASweep) {
    ASSERT_NO_FATAL_FAILURE(launch("local-demo-veteran"));
    m_server->route("User/GetInfo", [server = m_server.get()](const FakeGameRequest& request) {
        FakeGameReply reply = *server->demoReply(request);
        std::vector<std::string> fields = splitString(reply.body, "%");
        fields[kLoginVipField] = "0";
        reply.body.clear();
        for (const std::string& field : fields) {
            reply.body += (reply.body.empty() ? "" : "%") + field;
        }
        return reply;
    });
    GxInputScript toTown;
    startTheGame(confirmTheBoard(waitForTheBoard(toTown)));
    ASSERT_TRUE(play(toTown)) << toTown.failure();
    ASSERT_EQ(DB_User::getInstance()->getVipLevel(), 0);
    ASSERT_NO_FATAL_FAILURE(openTheFirstChapter());
    ASSERT_NO_FATAL_FAILURE(pressTheSweepOfAWonStage());
    EXPECT_EQ(topWindowAs<BattleSweepView>(), nullptr);
    BaseDialog* prompt = findInScene<BaseDialog>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getTextLabel()->getString(),
              std::string("普通战役扫荡需要VIP1，提升VIP等级可获得更多特权，是否充值？"));
    EXPECT_TRUE(m_server->requests("User/MopUp").empty());
}

// A lost battle: the first turn, played by touches, is answered by a strike that fells the army; the
// defeat window opens in the enemies' phase, and its tap cancels the battle on the local server and leads
// back to the town.
TEST_F(GameWalkTest, AReturningPlayerLosesAStageAndComesBackToTheTown) {
    int stamina = 0;
    ASSERT_NO_FATAL_FAILURE(marchOutToTheNextStage(&stamina));
    m_server->reply("user/battle_pve1", FakeGameReply::success("8#0#1000001|3#5000#0#0|9#1200#1000#0#0"));
    ASSERT_NO_FATAL_FAILURE(throwFiveCards());
    GxInputScript toDefeat;
    toDefeat.waitFor("the defeat window", [] { return findInScene<CLayerBattleEndGameOver>() != nullptr; });
    playNow(toDefeat);
    EXPECT_EQ(NewBattleLayer::getInstance()->getState(), NewBattleLayer::kStateEnded);
    EXPECT_EQ(NewBattleLayer::getBusyCount(), 0);

    GxInputScript toTown;
    toTown.wait(15)
        .tap({480.0f, 560.0f})
        .waitFor("the defeat's advice", [] { return !findInScene<CLayerBattleEndGameOver>()->isAnimating(); })
        .tap({480.0f, 560.0f})
        .waitFor("the town", inTown)
        .wait(10);
    playNow(toTown);
    EXPECT_EQ(m_server->requests("user/cancelbattle1").size(), 1u);
    EXPECT_EQ(m_server->requests("user/endbattle").size(), 0u);
    EXPECT_FALSE(NewBattleData::getInstance()->isBattleLoaded());
    EXPECT_FALSE(PVEManager::getInstance()->isCompleted(10105));
    expectTheTranscript("lost-stage");
}

// The first chapter's last stage was won before: on the chapter map the first two chapters are open, the
// others grey. The second chapter's one stage, 10201, is its last: won (what a won battle's end does: the
// stage completed on the server's word, then the way back to the town), the town comes back with its
// windows, the stage window closes itself and the map unlocks the third chapter under a touch lock.
TEST_F(GameWalkTest, AReturningPlayerWinsTheSecondChapterAndTheMapUnlocksTheThird) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));

    GxInputScript toMap;
    toMap.tap({159.0f, 191.0f})
        .waitFor("the chapter map", [] { return topWindowAs<BattleMapSelectView>() != nullptr; })
        .wait(10);
    playNow(toMap);
    BattleMapSelectView* map = topWindowAs<BattleMapSelectView>();
    ASSERT_NE(map->cardAt(2), nullptr);
    EXPECT_FALSE(map->cardAt(0)->isLocked());
    EXPECT_FALSE(map->cardAt(1)->isLocked());
    EXPECT_TRUE(map->cardAt(2)->isLocked());
    EXPECT_FALSE(map->cardAt(2)->getTitle()->isVisible());
    EXPECT_FLOAT_EQ(map->getTable()->getContentOffset().x, 0.0f) << "the first chapter is the current one";

    GxInputScript toStages;
    toStages.tap(kSecondChapterCard)
        .waitFor("the second chapter's stages", [] { return topWindowAs<BattleSelectView>() != nullptr; })
        .wait(60);
    playNow(toStages);
    BattleSelectView* stages = topWindowAs<BattleSelectView>();
    EXPECT_EQ(stages->getChapterId(), 2);
    ASSERT_EQ(stages->getSelectedIndex(), 0);
    EXPECT_EQ(stages->cardAt(0)->getStageId(), 10201);
    EXPECT_FALSE(map->isVisible()) << "the map waits under the stages";

    CommonUtils::ButtonNode* battle = stages->getBattleButton();
    GxInputScript toLegions;
    toLegions.tap(battle->getParent()->convertToWorldSpace(battle->getPosition()))
        .waitFor("the legion choice", [] { return topWindowAs<BattleLegionSelectView>() != nullptr; })
        .wait(20);
    playNow(toLegions);
    CommonUtils::ButtonNode* start = topWindowAs<BattleLegionSelectView>()->getStartButton();
    GxInputScript toBattle;
    toBattle.tap(start->getParent()->convertToWorldSpace(start->getPosition()))
        .waitFor("the battle page", onTheBattlePage)
        .wait(30);
    playNow(toBattle);
    EXPECT_EQ(NewBattleData::getInstance()->getStageId(), 10201);

    PVEManager::getInstance()->markCompleted(10201);
    NewBattleLayer::getInstance()->exitBattle();
    GxInputScript back;
    back.waitFor("the map unlocking the third chapter",
                 [] {
                     BattleMapSelectView* shown = topWindowAs<BattleMapSelectView>();
                     return inTown() && shown && shown->cardAt(2) && shown->cardAt(2)->isUnlocking();
                 })
        .wait(10);
    playNow(back);
    map = topWindowAs<BattleMapSelectView>();
    EXPECT_TRUE(map->isVisible());
    EXPECT_FALSE(map->cardAt(2)->isLocked());
    EXPECT_GT(CommonUtils::getTouchLockCount(), 0);
    EXPECT_EQ(WindowManager::getInstance()->getObject(BattleSelectView::kSavedStateKey), nullptr);
    EXPECT_EQ(PVEManager::getInstance()->getNewCampaignId(), 0);
    GxInputScript unlocked;
    unlocked.waitFor("the unlocking's end", [] { return CommonUtils::getTouchLockCount() == 0; }).wait(2);
    playNow(unlocked);
    EXPECT_FALSE(map->cardAt(2)->isUnlocking());
    EXPECT_TRUE(map->cardAt(2)->getTitle()->isVisible());
    EXPECT_EQ(map->cardAt(2)->getTitle()->getOpacity(), 255);
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// The mailbox's table cell of the mail, or null.
extension::GxTableViewCell* mailCellOf(CLayerMailbox* mailbox, int id) {
    const std::vector<CMail*>& shown = mailbox->getShownMails();
    const auto at =
        std::find_if(shown.begin(), shown.end(), [id](const CMail* mail) { return mail->getId() == id; });
    return at == shown.end()
               ? nullptr
               : mailbox->getTableView()->cellAtIndex(static_cast<unsigned int>(at - shown.begin()));
}

// The middle of the mailbox's row of the mail, on the screen; the origin when it has none.
GxPoint mailRowOf(CLayerMailbox* mailbox, int id) {
    extension::GxTableViewCell* cell = mailCellOf(mailbox, id);
    return cell ? cell->convertToWorldSpace(
                      GxPoint(SocialWindowParts::kRowWidth / 2.0f, SocialWindowParts::kRowHeight / 2.0f))
                : GxPointZero;
}

// The system mail row the mailbox shows for the mail, or null.
CLayerSystemMailCell* systemRowOf(CLayerMailbox* mailbox, int id) {
    extension::GxTableViewCell* cell = mailCellOf(mailbox, id);
    return cell ? findInScene<CLayerSystemMailCell>(cell) : nullptr;
}

bool holdsMail(const CLayerMailbox* mailbox, int id) {
    const std::vector<CMail*>& shown = mailbox->getShownMails();
    return std::any_of(shown.begin(), shown.end(), [id](const CMail* mail) { return mail->getId() == id; });
}

// The returning player's mailbox from the wheel: the notice read (its row turns), the reward claimed (the
// copper and the grain credited, the row read with the notices' icon), the friend's letter answered and
// the invitation accepted (a new friend, the mail gone). The local server's social peer answers.
TEST_F(GameWalkTest, AReturningPlayerReadsHisMailClaimsTheRewardAnswersAndAccepts) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));
    const int copper = DB_User::getInstance()->getMoney();
    const int grain = BagManager::getInstance()->getItemCount(5001);

    MainMenuButton* mailButton = findInScene<RotationButton>()->getButton(RotationButton::kMailbox);
    GxInputScript toMailbox;
    toMailbox.tap(mailButton->convertToWorldSpace(GxPoint(0.0f, 40.0f)))
        .waitFor("the mails listed",
                 [] {
                     const CLayerMailbox* window = topWindowAs<CLayerMailbox>();
                     return window && window->getShownMails().size() == 4u &&
                            CLayerLoading::getInstance()->getPendingCount() == 0;
                 })
        .wait(10);
    playNow(toMailbox);
    CLayerMailbox* mailbox = topWindowAs<CLayerMailbox>();
    for (const CMail* mail : mailbox->getShownMails()) {
        EXPECT_TRUE(mail->isNew()) << mail->getId();
    }

    // The notice: its window, and its row turned where it stands.
    const std::vector<CMail*> order = mailbox->getShownMails();
    GxInputScript readNotice;
    readNotice.tap(mailRowOf(mailbox, 1))
        .waitFor("the notice", [] { return topWindowAs<CLayerSystemMailInfo>() != nullptr; })
        .wait(10);
    playNow(readNotice);
    EXPECT_STREQ(topWindowAs<CLayerSystemMailInfo>()->getHeadline()->getString(), "系统公告");
    GxInputScript closeNotice;
    closeNotice.tap(centreOf(topWindowAs<CLayerSystemMailInfo>()->getCloseButton()))
        .waitFor("the mailbox again", [mailbox] { return topWindowAs<CLayerMailbox>() == mailbox; })
        .wait(5);
    playNow(closeNotice);
    EXPECT_EQ(mailbox->getShownMails(), order) << "nothing moved";
    ASSERT_NE(systemRowOf(mailbox, 1), nullptr);
    EXPECT_FALSE(systemRowOf(mailbox, 1)->isNewMail()) << "the row turned";
    // A plain part of a row, right of its texts: the read rows' ground, and the new ones'.
    const auto rowShows = [this, mailbox](int id, gxColor4B colour) {
        const GxPoint point = mailCellOf(mailbox, id)->convertToWorldSpace(GxPoint(620.0f, 70.0f));
        return shownPixelNear(pixelX(point.x), pixelY(point.y), colour);
    };
    EXPECT_TRUE(rowShows(1, kReadMailGround)) << "the notice's row, read";
    EXPECT_TRUE(rowShows(2, kNewMailGround)) << "the reward's row, still new";

    // The reward, claimed.
    GxInputScript toReward;
    toReward.tap(mailRowOf(mailbox, 2))
        .waitFor("the reward", [] { return topWindowAs<CLayerSystemRewardMailInfo>() != nullptr; })
        .wait(10);
    playNow(toReward);
    CLayerSystemRewardMailInfo* reward = topWindowAs<CLayerSystemRewardMailInfo>();
    ASSERT_EQ(reward->getIcons().size(), 2u);
    GxInputScript claim;
    claim.tap(centreOf(reward->getClaimButton())).waitFor("the reward claimed", [mailbox] {
        return topWindowAs<CLayerMailbox>() == mailbox &&
               CLayerLoading::getInstance()->getPendingCount() == 0;
    });
    playNow(claim);
    EXPECT_EQ(m_server->lastRequest("User/get_mail_item").params.at("id"), "2");
    EXPECT_EQ(DB_User::getInstance()->getMoney(), copper + 5000);
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5001), grain + 3);
    CLayerSystemMailCell* claimed = systemRowOf(mailbox, 2);
    ASSERT_NE(claimed, nullptr);
    EXPECT_FALSE(claimed->isNewMail());
    auto* icon = dynamic_cast<GxSprite*>(claimed->getIcon());
    EXPECT_TRUE(icon &&
                icon->getTexture() == GxSprite::create(CLayerSystemMailCell::kNoticeIcon)->getTexture())
        << "the notices' icon";

    // The friend's letter, answered.
    GxInputScript toLetter;
    toLetter.tap(mailRowOf(mailbox, 3))
        .waitFor("the letter", [] { return topWindowAs<CLayerMailInfo>() != nullptr; })
        .wait(10);
    playNow(toLetter);
    CLayerMailInfo* letter = topWindowAs<CLayerMailInfo>();
    EXPECT_STREQ(letter->getHeadline()->getString(), "发件人:江东小霸王");
    GxInputScript toAnswer;
    toAnswer.tap(centreOf(letter->getReplyButton()))
        .waitFor("the answer's window", [] { return topWindowAs<CLayerWriteMail>() != nullptr; })
        .wait(10);
    playNow(toAnswer);
    CLayerWriteMail* answer = topWindowAs<CLayerWriteMail>();
    EXPECT_EQ(findInScene<CLayerMailInfo>(), nullptr) << "the letter closed";
    const std::string words = "虎牢关下见。";
    GxInputScript send;
    send.tap(centreOf(answer->getEditBox()))
        .wait(5)
        .type(words)
        .key(SDLK_RETURN)
        .waitFor("the answer written", [answer, words] { return answer->getText() == words; })
        .tap(centreOf(answer->getSendButton()))
        .waitFor("the answer sent", [mailbox] {
            return topWindowAs<CLayerMailbox>() == mailbox && toastShown() == CLayerWriteMail::kSentText;
        });
    playNow(send);
    EXPECT_EQ(m_server->lastRequest("User/SendMail").params.at("to"), "10003");
    EXPECT_EQ(m_server->lastRequest("User/SendMail").params.at("text"), words);

    // The invitation, accepted.
    GxInputScript toInvitation;
    toInvitation
        .waitFor("the toast gone",
                 [] { return toastShown().empty() && CommonUtils::getTouchLockCount() == 0; })
        .tap(mailRowOf(mailbox, 4))
        .waitFor("the invitation", [] { return topWindowAs<CLayerMailInvite>() != nullptr; })
        .wait(10);
    playNow(toInvitation);
    GxInputScript accept;
    accept.tap(centreOf(topWindowAs<CLayerMailInvite>()->getAcceptButton()))
        .waitFor("the invitation accepted",
                 [mailbox] { return topWindowAs<CLayerMailbox>() == mailbox && !holdsMail(mailbox, 4); });
    playNow(accept);
    EXPECT_EQ(m_server->lastRequest("User/addFriend").params.at("id"), "4");
    EXPECT_EQ(toastShown(), "你和南阳隐士成为了好友");
    EXPECT_TRUE(FriendsManage::getInstance()->isFriend(10010));
    EXPECT_EQ(CMailboxs::getInstance()->getMail(4), nullptr);
    EXPECT_EQ(mailbox->getShownMails().size(), 3u);
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// The tavern's explore page: the returning player (VIP 2, no general draw) sees the two item panels, draws
// once for copper, closes the show and goes back to the town.
TEST_F(GameWalkTest, AReturningPlayerDrawsForCopperInTheTavern) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));
    const size_t townWindows = WindowManager::getInstance()->getWindows(GAME_SCENE_MAIN).size();

    GxInputScript toTavern;
    toTavern.tap({465.5f, 187.5f})
        .waitFor("the explore page",
                 [] {
                     CLayerQuest* page = topWindowAs<CLayerQuest>();
                     return page && page->isBuilt();
                 })
        .wait(30);
    ASSERT_TRUE(play(toTavern)) << toTavern.failure();
    CLayerQuest* page = topWindowAs<CLayerQuest>();
    ASSERT_EQ(page->getPanels().size(), 2u);
    EXPECT_TRUE(shownPixelNear(pixelX(143.0f), pixelY(340.0f), kExploreGemPanel)) << "the gem draw's panel";
    EXPECT_TRUE(shownPixelNear(pixelX(570.0f), pixelY(340.0f), kExploreCopperPanel))
        << "the copper draw's panel";

    GxInputScript toDraw;
    toDraw.tap(page->getPanels()[1]->convertToWorldSpace(GxPoint(140.0f, 50.0f)))
        .waitFor("the copper draw", [] { return topWindowAs<CLayerQuestItem>() != nullptr; })
        .wait(10);
    ASSERT_TRUE(play(toDraw)) << toDraw.failure();
    CLayerQuestItem* window = topWindowAs<CLayerQuestItem>();
    EXPECT_EQ(window->getQuestType(), kQuestItemCopper);
    expectPlaced("the copper draw", drawButtonsTable(window, "zhu_jie_mian_tong_zi.png"));
    const int copper = DB_User::getInstance()->getMoney();
    GxInputScript drawOnce;
    drawOnce.tap(centreOf(window->getOneButton())).waitFor("the show's buttons", [] {
        LotteryShow* show = findInScene<LotteryShow>();
        return show && show->getConfirmButton() != nullptr && CommonUtils::getTouchLockCount() == 0;
    });
    ASSERT_TRUE(play(drawOnce)) << drawOnce.failure();
    EXPECT_EQ(m_server->requests("User/explore").size(), 1u);
    EXPECT_EQ(DB_User::getInstance()->getMoney(), copper - window->getPrice());

    GxInputScript back;
    back.wait(10)
        .tap(centreOf(findInScene<LotteryShow>()->getConfirmButton()))
        .waitFor("the show gone", [] { return findInScene<LotteryShow>() == nullptr; })
        .tap(centreOf(window->getBackButton()))
        .waitFor("the explore page again", [] { return topWindowAs<CLayerQuest>() != nullptr; })
        .wait(10);
    ASSERT_TRUE(play(back)) << back.failure();
    // The gem draw, its one draw free: the ten draws' price and gem stay in their button.
    GxInputScript toGems;
    toGems.tap(topWindowAs<CLayerQuest>()->getPanels()[0]->convertToWorldSpace(GxPoint(140.0f, 50.0f)))
        .waitFor("the gem draw", [] { return topWindowAs<CLayerQuestItem>() != nullptr; })
        .wait(10);
    ASSERT_TRUE(play(toGems)) << toGems.failure();
    CLayerQuestItem* gems = topWindowAs<CLayerQuestItem>();
    EXPECT_EQ(gems->getQuestType(), kQuestItemGems);
    const std::vector<Placement> gemButtons = drawButtonsTable(gems, "tan_suo_zuan_shi.png");
    EXPECT_EQ(gemButtons.size(), 5u) << "the ten draws' only";
    expectPlaced("the gem draw", gemButtons);
    GxInputScript fromGems;
    fromGems.tap(centreOf(gems->getBackButton()))
        .waitFor("the explore page again", [] { return topWindowAs<CLayerQuest>() != nullptr; })
        .wait(10);
    ASSERT_TRUE(play(fromGems)) << fromGems.failure();
    GxInputScript toTownAgain;
    toTownAgain.tap(centreOf(topWindowAs<CLayerQuest>()->getBackButton()))
        .waitFor("the town again", [townWindows] {
            return WindowManager::getInstance()->getWindows(GAME_SCENE_MAIN).size() == townWindows;
        });
    ASSERT_TRUE(play(toTownAgain)) << toTownAgain.failure();
}

void GameWalkTest::openThePursuitHall(CLayerEventMainPageGridBox** card) {
    // The hall lies along the street, to the right of the first screen.
    float street = 0.0f;
    ASSERT_NO_FATAL_FAILURE(walkAlongTheStreet(&street));
    GxInputScript toHall;
    toHall.tap({1103.5f + street, 180.0f})
        .waitFor("the pursuit hall", [] { return topWindowAs<CLayerEventMainPageAndSelector>() != nullptr; })
        .wait(20);
    playNow(toHall);
    *card = topWindowAs<CLayerEventMainPageAndSelector>()->getScrollLayer()->getCard();
    // Each kingdom with the advantage shows the mark it has on every other screen: the event's own
    // frame numbers and the kingdoms' frames agree.
    ASSERT_FALSE((*card)->getAdvantageNations().empty());
    for (const int nation : (*card)->getAdvantageNations()) {
        EXPECT_FALSE(picturesUnder((*card)->getHeader(), NATION_FRAME[nation]).empty())
            << NATION_NAME[nation] << " with " << NATION_FRAME[nation];
    }
}

void GameWalkTest::keepTheVeteranWithTodaysWeekBattlesFought() {
    std::string login = gxReadFile(resourceRoot() + "Server/Players/local-demo-veteran/User/GetInfo.txt");
    login.erase(login.find_last_not_of("\r\n") + 1);
    std::vector<std::string> fields = splitString(login.substr(login.find('#') + 1), "%");
    fields.at(kLoginWeekBattlesField) = "3";
    std::string kept;
    for (const std::string& field : fields) {
        kept += (kept.empty() ? "" : "%") + (field == "{now}" ? std::to_string(kWalkServerClock) : field);
    }
    m_temp.write("writable/DemoAccounts.txt", "tavrel demo accounts 1\n10002\tlogin\t" + kept + "\n");
}

void GameWalkTest::buyAPursuitAttempt(CLayerEventMainPageGridBox** found) {
    ASSERT_NO_FATAL_FAILURE(openThePursuitHall(found));
    CLayerEventMainPageGridBox* card = *found;
    EXPECT_EQ(card->getEventId(), 3);
    EXPECT_EQ(card->getStageIds(), (std::vector<int>{90101, 90102}));
    EXPECT_EQ(card->getAttemptsLeft(), 0);
    EXPECT_EQ(card->getNextCreditTarget(), 500) << "merit 450";
    EXPECT_EQ(card->getRankTarget(), 1) << "rank 55 of merit 450, past every rank reward's bound";
    EXPECT_TRUE(shownPixelNear(pixelX(800.0f), pixelY(354.0f), kEventCardGround)) << "the card's header";
    EXPECT_TRUE(shownPixelNear(pixelX(20.0f), pixelY(300.0f), kEventPageGround))
        << "the page beside the panel";

    GxInputScript toStage;
    toStage.drag({300.0f, 150.0f}, {300.0f, 450.0f}, 15).wait(60);
    playNow(toStage);
    extension::GxControlButton* fight = card->getFightButton(0);
    GxInputScript buy;
    buy.tap(fight->getParent()->convertToWorldSpace(fight->getPosition()))
        .waitFor("the purchase question", [] { return topWindowAs<CLayerConfirmationDialog>() != nullptr; })
        .wait(10);
    playNow(buy);
    EXPECT_EQ(topWindowAs<CLayerConfirmationDialog>()->getTitle(), "购买次数");
    GxInputScript confirm;
    confirm.tap(centreOf(topWindowAs<CLayerConfirmationDialog>()->getConfirmBox()))
        .waitFor("the attempt bought",
                 [card] { return card->getAttemptsLeft() == 1 && CommonUtils::getTouchLockCount() == 0; });
    playNow(confirm);
    EXPECT_EQ(m_server->requests("user/BuyWeekBattle").size(), 1u);
    EXPECT_EQ(DB_User::getInstance()->getWeekBattleBuyCount(), 1);
    EXPECT_EQ(std::string(card->getAttemptLabels()[1]->getString()), "1");
}

// The pursuit hall opens from level 15, so the returning player goes in, having fought today's week
// battles in an earlier run: the card of event 3 with his merit and rank and today's attempts used up. He
// scrolls to the first stage, buys one more attempt for 50 gems on the local server and fights with it: the
// legion choice for that stage.
TEST_F(GameWalkTest, AReturningPlayerBuysAnAttemptInThePursuitHallAndChoosesHisLegion) {
    keepTheVeteranWithTodaysWeekBattlesFought();
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));
    const int gems = DB_User::getInstance()->getGem();

    CLayerEventMainPageGridBox* card = nullptr;
    ASSERT_NO_FATAL_FAILURE(buyAPursuitAttempt(&card));
    EXPECT_EQ(DB_User::getInstance()->getGem(), gems - 50);
    extension::GxControlButton* fight = card->getFightButton(0);
    GxInputScript toLegions;
    toLegions.tap(fight->getParent()->convertToWorldSpace(fight->getPosition()))
        .waitFor("the legion choice", [] { return topWindowAs<BattleLegionSelectView>() != nullptr; })
        .wait(10);
    playNow(toLegions);
    EXPECT_EQ(topWindowAs<BattleLegionSelectView>()->getStageId(), 90101);
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// The granary opens from level 8 with the week battle of the server's weekday: its first stage is
// chosen, its card lit, the panel shows its final enemy, and the sweep stays hidden (no week battle is
// won yet). The battle button leads to the legion choice for that stage.
TEST_F(GameWalkTest, AReturningPlayerRaidsTheGranaryAndChoosesHisLegion) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));
    ASSERT_NO_FATAL_FAILURE(raidTheGranary());
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

void GameWalkTest::raidTheGranary() {
    MainPage* town = findInScene<MainPage>();
    ASSERT_NE(town, nullptr);
    GxInputScript toGranary;
    toGranary.tap({792.0f + town->getScrollView()->getContentOffset().x, 180.5f})
        .waitFor("the week battle", [] { return topWindowAs<WeekBattleSelectView>() != nullptr; })
        .wait(20);
    playNow(toGranary);
    WeekBattleSelectView* week = topWindowAs<WeekBattleSelectView>();
    const DailyBattlefieldRecord* today =
        DailyBattlefieldTable::getInstance()->at(DB_User::getInstance()->getWeekday() - 1);
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(week->getMapId(), today->getId());
    const int stageId = today->getBattleList().front();
    ASSERT_EQ(week->getSelectedIndex(), 0);
    ASSERT_NE(week->cardAt(0), nullptr);
    EXPECT_EQ(week->cardAt(0)->getStageId(), stageId);
    EXPECT_TRUE(week->cardAt(0)->getHighlight()->isVisible());
    EXPECT_FALSE(week->cardAt(0)->isLocked()) << "10101 is won";
    EXPECT_EQ(week->getTroopHolder()->getChildrenCount(), 2u) << "the troop type's name and picture";
    EXPECT_FALSE(week->getSweepButton()->isVisible());
    EXPECT_TRUE(shownPixelNear(6, 13, kBoardPanel)) << "the window's frame below the panel";

    CommonUtils::ButtonNode* battle = week->getBattleButton();
    GxInputScript toLegions;
    toLegions.tap(battle->getParent()->convertToWorldSpace(battle->getPosition()))
        .waitFor("the legion choice", [] { return topWindowAs<BattleLegionSelectView>() != nullptr; })
        .wait(10);
    playNow(toLegions);
    EXPECT_EQ(topWindowAs<BattleLegionSelectView>()->getStageId(), stageId);
    EXPECT_FALSE(week->isVisible()) << "hidden under the legion choice";
}

// The week battles are score battles, counted with the pursuit's: the returning player has used today's
// three in an earlier run, so the legion choice refuses; he buys one more in the pursuit hall, comes back to
// the granary and starts the day's first stage, which the local server creates, and wins it.
TEST_F(GameWalkTest, AReturningPlayerBuysAnAttemptAndWinsTheGranarysScoreBattle) {
    keepTheVeteranWithTodaysWeekBattlesFought();
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));
    ASSERT_NO_FATAL_FAILURE(raidTheGranary());
    BattleLegionSelectView* legions = topWindowAs<BattleLegionSelectView>();
    const int stageId = legions->getStageId();
    CommonUtils::ButtonNode* start = legions->getStartButton();
    GxInputScript refused;
    refused.tap(start->getParent()->convertToWorldSpace(start->getPosition())).waitFor("the refusal", [] {
        return findInScene<CLayerSearchPlayerAlert>(WindowManager::getInstance()->getCurrentSceneNode()) !=
               nullptr;
    });
    playNow(refused);
    EXPECT_EQ(findInScene<CLayerSearchPlayerAlert>(WindowManager::getInstance()->getCurrentSceneNode())
                  ->getMessage(),
              "今日次数已用完");
    CommonUtils::ButtonNode* back = legions->getBackButton();
    GxInputScript toTown;
    toTown
        .waitFor("the refusal gone",
                 [] {
                     return findInScene<CLayerSearchPlayerAlert>(
                                WindowManager::getInstance()->getCurrentSceneNode()) == nullptr &&
                            CommonUtils::getTouchLockCount() == 0;
                 })
        .wait(5)
        .tap(back->getParent()->convertToWorldSpace(back->getPosition()))
        .waitFor("the week battle", [] { return topWindowAs<WeekBattleSelectView>() != nullptr; })
        .wait(10);
    playNow(toTown);
    CommonUtils::ButtonNode* weekBack = topWindowAs<WeekBattleSelectView>()->getBackButton();
    GxInputScript toStreet;
    toStreet.tap(weekBack->getParent()->convertToWorldSpace(weekBack->getPosition()))
        .waitFor("the town", [] { return WindowManager::getInstance()->hasSingleWindow(); })
        .wait(10);
    playNow(toStreet);

    CLayerEventMainPageGridBox* card = nullptr;
    ASSERT_NO_FATAL_FAILURE(buyAPursuitAttempt(&card));
    GxNode* hallBack = topWindowAs<CLayerEventMainPageAndSelector>()->getBackButton();
    GxInputScript fromHall;
    fromHall.tap(hallBack->getParent()->convertToWorldSpace(hallBack->getPosition()))
        .waitFor("the town", [] { return WindowManager::getInstance()->hasSingleWindow(); })
        .wait(10);
    playNow(fromHall);
    ASSERT_NO_FATAL_FAILURE(raidTheGranary());
    start = topWindowAs<BattleLegionSelectView>()->getStartButton();
    GxInputScript toBattle;
    toBattle.tap(start->getParent()->convertToWorldSpace(start->getPosition()))
        .waitFor("the battle page", onTheBattlePage)
        .wait(30);
    playNow(toBattle);
    EXPECT_EQ(m_server->lastRequest("user/creatbattle_pve1").params.at("id"), std::to_string(stageId));
    EXPECT_EQ(NewBattleData::getInstance()->getStageId(), stageId);
    EXPECT_EQ(DB_User::getInstance()->getWeekBattleCount(), 3) << "the bought attempt used";
    ASSERT_NO_FATAL_FAILURE(winTheBattle());
    GxInputScript toVictory;
    toVictory.waitFor("the victory window", [] { return victoryWindow() != nullptr; }).wait(5);
    playNow(toVictory);
    EXPECT_EQ(m_server->requests("user/endbattle").size(), 1u);
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

void GameWalkTest::walkAlongTheStreet(float* street) {
    GxInputScript along;
    along.drag({900.0f, 300.0f}, {200.0f, 300.0f}, 20).wait(60);
    playNow(along);
    MainPage* town = findInScene<MainPage>();
    ASSERT_NE(town, nullptr);
    *street = town->getScrollView()->getContentOffset().x;
}

// The trial hall opens from level 12: today's three challenge bosses from the local server, 张角 beaten
// already; the returning player chooses 吕布, fights him through the legion choice, and the local server
// creates the challenge battle, whose page takes over.
TEST_F(GameWalkTest, AReturningPlayerChallengesABossInTheTrialHall) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));
    float street = 0.0f;
    ASSERT_NO_FATAL_FAILURE(walkAlongTheStreet(&street));
    GxInputScript toTrial;
    toTrial.tap({1481.0f + street, 183.5f})
        .waitFor("today's bosses",
                 [] {
                     const CLayerChallenge* trial = topWindowAs<CLayerChallenge>();
                     return trial && trial->getCells() && CommonUtils::getTouchLockCount() == 0;
                 })
        .wait(10);
    playNow(toTrial);
    CLayerChallenge* trial = topWindowAs<CLayerChallenge>();
    EXPECT_EQ(trial->getStageIds(), (std::vector<int>{40101, 40102, 40103}));
    std::vector<Placement> difficulties;
    for (ChallengeBossCell* cell : findAllInScene<ChallengeBossCell>(trial)) {
        const std::vector<GxSprite*> captions = picturesUnder(cell, "mei_ri_tiao_zhan_nan_du_zi.png");
        const std::vector<CommonControls::StarLevelNode*> rows =
            findAllInScene<CommonControls::StarLevelNode>(cell);
        ASSERT_TRUE(captions.size() == 1u && rows.size() == 1u);
        GxNode* before = captions.front();
        for (GxNode* star : GxArrayOf<GxNode>(rows.front()->getChildren())) {
            difficulties.push_back({"a difficulty mark after the last", star, before, false});
            before = star;
        }
    }
    EXPECT_FALSE(difficulties.empty());
    expectPlaced("the trial hall", difficulties);
    ASSERT_EQ(trial->getCells()->count(), 3u);
    EXPECT_EQ(std::string(trial->getRemainingLabel()->getString()), "4") << "one of VIP 2's five used";
    EXPECT_EQ(std::string(trial->getLimitLabel()->getString()), "/5");
    auto* lvBu = static_cast<ChallengeBossCell*>(trial->getCells()->objectAtIndex(1));
    EXPECT_TRUE(static_cast<ChallengeBossCell*>(trial->getCells()->objectAtIndex(0))->isCompleted());
    EXPECT_FALSE(lvBu->isCompleted());

    GxInputScript toBoss;
    toBoss.tap(centreOf(lvBu->getPortraitButton()))
        .waitFor("吕布's popup", [] { return topWindowAs<CLayerChallengeBossInfo>() != nullptr; })
        .wait(10);
    playNow(toBoss);
    CLayerChallengeBossInfo* boss = topWindowAs<CLayerChallengeBossInfo>();
    EXPECT_EQ(boss->getStageId(), 40102);
    EXPECT_EQ(std::string(boss->getEnemyName()->getString()), "敌将: 吕布");
    EXPECT_EQ(std::string(boss->getTroopName()->getString()), "骑兵");

    GxInputScript toLegions;
    toLegions.tap(centreOf(boss->getFightButton()))
        .waitFor("the legion choice", [] { return topWindowAs<BattleLegionSelectView>() != nullptr; })
        .wait(20);
    playNow(toLegions);
    const WindowManager::WindowStack& windows = WindowManager::getInstance()->getWindows(GAME_SCENE_MAIN);
    ASSERT_GE(windows.size(), 2u);
    EXPECT_EQ(windows[windows.size() - 2]->getLayer(), trial) << "the legion choice in the popup's place";
    EXPECT_EQ(topWindowAs<BattleLegionSelectView>()->getStageId(), 40102);

    CommonUtils::ButtonNode* start = topWindowAs<BattleLegionSelectView>()->getStartButton();
    GxInputScript toBattle;
    toBattle.tap(start->getParent()->convertToWorldSpace(start->getPosition()))
        .waitFor("the battle page", onTheBattlePage)
        .waitFor("the player's turn", playersTurn)
        .wait(5);
    playNow(toBattle);
    ASSERT_EQ(m_server->requests("User/CreateChallengeBattle_Pve").size(), 1u);
    EXPECT_EQ(m_server->lastRequest("User/CreateChallengeBattle_Pve").params.at("id"), "40102");
    EXPECT_EQ(NewBattleData::getInstance()->getStageId(), 40102);
    expectTheBattleScreen();
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// The wheel's generals button opens the handbook; the returning player summons 魏延 from his thirty
// fragments on the local server, sees the new card, taps it away to his training page and comes back to
// find him among the owned generals.
TEST_F(GameWalkTest, AReturningPlayerSummonsAGeneralInTheHandbook) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));
    const size_t townWindows = WindowManager::getInstance()->getWindows(GAME_SCENE_MAIN).size();

    MainMenuButton* generals = findInScene<RotationButton>()->getButton(RotationButton::kGenerals);
    GxInputScript toHandbook;
    toHandbook.tap(generals->convertToWorldSpace(GxPoint(0.0f, 40.0f)))
        .waitFor("the handbook", [] { return topWindowAs<CLayerGeneralHandbook>() != nullptr; })
        .wait(20);
    ASSERT_TRUE(play(toHandbook)) << toHandbook.failure();
    CLayerGeneralHandbook* handbook = topWindowAs<CLayerGeneralHandbook>();
    ASSERT_FALSE(handbook->getList()->getGeneralIds().empty());
    EXPECT_EQ(handbook->getList()->getGeneralIds().front(), 110006);
    EXPECT_EQ(handbook->getList()->getStates().front(), HandbookGeneralCell::kSummonable);
    EXPECT_EQ(handbook->getList()->getGeneralIds().back(), 110016);
    EXPECT_EQ(handbook->getList()->getStates().back(), HandbookGeneralCell::kCollecting);

    GxInputScript toQuestion;
    toQuestion.tap(centreOf(handbook->getList()->getCell(0)->getCard()))
        .waitFor("the summon question", [] { return topWindowAs<CLayerConfirmationDialog>() != nullptr; })
        .wait(10);
    ASSERT_TRUE(play(toQuestion)) << toQuestion.failure();
    auto* question = topWindowAs<CLayerConfirmationDialog>();
    EXPECT_EQ(question->getMessage(), "已有足够魏延碎片，是否召唤");
    GxInputScript summon;
    summon.tap(question->convertToWorldSpace(centreOf(question->getConfirmBox())))
        .waitFor("the new card", [] { return findInScene<CLayerGetNewCardAnimation>() != nullptr; })
        .waitFor("the card handed over", [handbook] { return handbook->holdsCardCloser(); })
        .wait(5);
    ASSERT_TRUE(play(summon)) << summon.failure();
    EXPECT_EQ(m_server->requests("User/Exchange").size(), 1u);
    EXPECT_EQ(findInScene<CLayerGetNewCardAnimation>()->getGeneralId(), 110006);

    GxInputScript toPage;
    toPage.tap({480.0f, 100.0f})
        .waitFor("his training page", [] { return topWindowAs<CLayerTrainSecPage>() != nullptr; })
        .waitFor("the card gone and touches back",
                 [handbook] {
                     return findInScene<CLayerGetNewCardAnimation>() == nullptr &&
                            handbook->areTouchesEnabled() && CommonUtils::getTouchLockCount() == 0;
                 })
        .wait(10);
    ASSERT_TRUE(play(toPage)) << toPage.failure();
    EXPECT_EQ(topWindowAs<CLayerTrainSecPage>()->getGeneralId(), 110006);

    GxInputScript back;
    back.tap(GxPoint(82.0f, 592.0f))
        .waitFor("the handbook again", [] { return topWindowAs<CLayerGeneralHandbook>() != nullptr; })
        .wait(10);
    ASSERT_TRUE(play(back)) << back.failure();
    EXPECT_EQ(BagManager::getInstance()->getItemCount(110006), 1);
    EXPECT_EQ(BagManager::getInstance()->getItemCount(310006), 0);
    const std::vector<int>& ids = handbook->getList()->getGeneralIds();
    const auto row = std::find(ids.begin(), ids.end(), 110006);
    ASSERT_NE(row, ids.end());
    EXPECT_EQ(handbook->getList()->getStates()[row - ids.begin()], HandbookGeneralCell::kOwned)
        << "now among the owned";
    GxInputScript toTownAgain;
    toTownAgain.tap(GxPoint(82.0f, 592.0f)).waitFor("the town again", [townWindows] {
        return WindowManager::getInstance()->getWindows(GAME_SCENE_MAIN).size() == townWindows;
    });
    ASSERT_TRUE(play(toTownAgain)) << toTownAgain.failure();
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// A battle the returning player began on another device is still running on the server: the login leads
// into it, once, without the town.
TEST_F(GameWalkTest, AReturningPlayerWithABattleRunningLogsInToTheBattle) {
    ASSERT_NO_FATAL_FAILURE(launch("local-demo-veteran"));
    ASSERT_NO_FATAL_FAILURE(startBattleElsewhere("10002", 10101));
    GxInputScript toBattle;
    confirmTheBoard(waitForTheBoard(toBattle))
        .tap({480, 62})
        .waitFor("the battle page", onTheBattlePage)
        .waitFor("the player's turn", playersTurn)
        .wait(5);
    ASSERT_TRUE(play(toBattle)) << toBattle.failure()
                                << "; sent: " << ::testing::PrintToString(m_server->actions());

    // The running battle is asked for once, after the explore data; the event requests go out beside the
    // explore data and the reminders' mailbox beside the login's own requests, so they may come later.
    const std::vector<std::string> sent = m_server->actions();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "User/GetBattle"), 1);
    const auto explore = std::find(sent.begin(), sent.end(), "User/GetExplore");
    ASSERT_NE(explore, sent.end());
    EXPECT_NE(std::find(explore + 1, sent.end(), "User/GetBattle"), sent.end())
        << "the battle after the explore data";
    // The army and the two enemies walked in once.
    EXPECT_EQ(childrenOf<BattleSKPlayerSprite>(
                  NewBattleLayer::getInstance()->getChildByTag(NewBattleLayer::kUnitContainer))
                  .size(),
              3u);
    EXPECT_EQ(findInScene<MainPage>(), nullptr) << "no town on the way";
    const NewBattleData* battle = NewBattleData::getInstance();
    EXPECT_EQ(battle->getStageId(), 10101);
    EXPECT_EQ(battle->getWaveIndex(), 0);
    EXPECT_EQ(battle->getUnit(0).unitId, 1000001);
    EXPECT_EQ(battle->getUnit(1).unitId, 1000002);
    EXPECT_EQ(battle->getUnit(NewBattleData::kArmyPosition).hp, 5000);
    EXPECT_EQ(battle->getUnit(NewBattleData::kArmyPosition).unitId,
              CFormationConfig::getInstance()->getLeadGeneral())
        << "the legion's lead general";
    expectTheBattleScreen();
}

// The strategy list's card of the strategy, in design points of the screen; the origin when not shown.
GxPoint strategyCardOf(CLayerBattleStrategySelect* list, int strategyId) {
    const std::vector<int>& ids = list->getStrategyIds();
    const auto at = std::find(ids.begin(), ids.end(), strategyId);
    extension::GxTableViewCell* cell =
        at == ids.end() ? nullptr
                        : list->getTableView()->cellAtIndex(static_cast<unsigned int>(at - ids.begin()));
    CStrategyCell* card = cell ? findInScene<CStrategyCell>(cell) : nullptr;
    return card ? card->getContainer()->convertToWorldSpace(GxPointZero) : GxPointZero;
}

GxPoint confirmOfTopDialog() {
    auto* dialog = topWindowAs<CLayerConfirmationDialog>();
    return dialog ? dialog->convertToWorldSpace(centreOf(dialog->getConfirmBox())) : GxPointZero;
}

void GameWalkTest::openTheStrategyList() {
    GxInputScript toList;
    toList.tap({890, 95})
        .waitFor("the strategy list", [] { return topWindowAs<CLayerBattleStrategySelect>() != nullptr; })
        .wait(10);
    playNow(toList);
}

void GameWalkTest::askToUseStrategy(int strategyId) {
    GxInputScript use;
    use.tap(strategyCardOf(topWindowAs<CLayerBattleStrategySelect>(), strategyId))
        .waitFor("the confirmation", [] { return topWindowAs<CLayerConfirmationDialog>() != nullptr; })
        .wait(10);
    playNow(use);
}

// In a battle whose first turn was played on another device (50 strategy points), the returning player
// opens the strategy list, uses 600001 at once (its 2 points go) and then calls in a friend's general,
// once: the local server's battle peer answers both and the social peer the friends' profiles.
TEST_F(GameWalkTest, AReturningPlayerUsesAStrategyAndAFriendsAssistInBattle) {
    ASSERT_NO_FATAL_FAILURE(logInToABattleWithATurnPlayedElsewhere("local-demo-veteran", "10002"));
    NewBattleData* battle = NewBattleData::getInstance();
    ASSERT_EQ(battle->getStrategyGauge(), 50);

    ASSERT_NO_FATAL_FAILURE(openTheStrategyList());
    CLayerBattleStrategySelect* list = topWindowAs<CLayerBattleStrategySelect>();
    EXPECT_EQ(list->getStrategyIds(), (std::vector<int>{600001, 600002, 153001}));
    ASSERT_NO_FATAL_FAILURE(askToUseStrategy(600001));
    GxInputScript confirmUse;
    confirmUse.tap(confirmOfTopDialog())
        .waitFor("the points spent", [battle] { return battle->getStrategyGauge() == 48; })
        .wait(10);
    playNow(confirmUse);
    EXPECT_EQ(m_server->lastRequest("user/Sp").params.at("itemid"), "600001");
    EXPECT_EQ(topWindowAs<CLayerBattleStrategySelect>(), list) << "the list stays";

    ASSERT_NO_FATAL_FAILURE(askToUseStrategy(153001));
    GxInputScript toFriends;
    toFriends.tap(confirmOfTopDialog())
        .waitFor("the friends' cards",
                 [] {
                     auto* window = topWindowAs<StrategyUseViewFriendSelect>();
                     return window && window->getCells().size() == 3;
                 })
        .wait(10);
    playNow(toFriends);
    auto* friends = topWindowAs<StrategyUseViewFriendSelect>();
    FriendGeneralPokerCell* second = friends->getCells()[1];
    extension::GxControlButton* confirm = friends->getConfirmButton();
    GxInputScript call;
    call.tap(second->getParent()->convertToWorldSpace(second->getPosition()))
        .wait(5)
        .tap(confirm->getParent()->convertToWorldSpace(confirm->getPosition()))
        .waitFor("the assist played", [battle] { return battle->isFriendAttackUsed(); })
        .waitFor("the window closed", [] { return topWindowAs<StrategyUseViewFriendSelect>() == nullptr; })
        .waitFor("the assist played to the next turn", playersTurn)
        .wait(5);
    playNow(call);
    const FakeGameRequest sent = m_server->lastRequest("user/Sp");
    EXPECT_EQ(sent.params.at("itemid"), "153001");
    EXPECT_EQ(sent.params.at("friend"), "10004");
    EXPECT_EQ(battle->getStrategyGauge(), 28);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
    expectTheTranscript("strategy-and-assist");
}

// Where a finger taps a button whose anchor is its centre.
GxPoint tapPointOf(GxNode* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// The patron's counsellor holds both strategies that offer cards. After a turn played on another device
// (50 points) he changes two hand cards for two of three offered ones through the multi-card window, plays
// a turn for new points, then changes one general's card for an offered one through the one-card window:
// the battle peer deals the offers, takes the choice, and the battle goes on after each window.
TEST_F(GameWalkTest, APatronChangesHandCardsForOfferedOnesThroughBothStrategyWindows) {
    ASSERT_NO_FATAL_FAILURE(logInToABattleWithATurnPlayedElsewhere("local-demo-patron", "10011"));
    NewBattleData* battle = NewBattleData::getInstance();
    const CPokerManager* hand = NewBattleLayer::getInstance()->getPokerManager();
    ASSERT_EQ(battle->getStrategyGauge(), 50);

    // Opens the list and the window of the strategy (through its confirmation) and waits for its offer.
    const auto openWindow = [this](int strategyId) {
        ASSERT_NO_FATAL_FAILURE(openTheStrategyList());
        ASSERT_NO_FATAL_FAILURE(askToUseStrategy(strategyId));
        GxInputScript toWindow;
        toWindow.tap(confirmOfTopDialog())
            .waitFor("the offer",
                     [] {
                         auto* window = topWindowAs<PokerSelectWindow>();
                         return window && window->getOfferViews().size() == 3;
                     })
            .wait(10);
        playNow(toWindow);
    };
    const auto confirmAndReturn = [this](PokerSelectWindow* window) {
        GxInputScript confirm;
        confirm.tap(tapPointOf(window->getConfirmButton()))
            .waitFor("the window closed", [] { return topWindowAs<PokerSelectWindow>() == nullptr; })
            .waitFor("the player's turn", playersTurn)
            .wait(10);
        playNow(confirm);
    };

    ASSERT_NO_FATAL_FAILURE(openWindow(152003));
    auto* multiple = topWindowAs<StrategyMultiple>();
    ASSERT_NE(multiple, nullptr);
    EXPECT_EQ(battle->getStrategyGauge(), 0);
    const std::vector<Poker> offered = multiple->getOffers();
    GxInputScript chooseTwo;
    chooseTwo.tap(centreOf(multiple->getOfferViews()[0]->getParent()))
        .wait(5)
        .tap(centreOf(multiple->getOfferViews()[2]->getParent()))
        .wait(5);
    playNow(chooseTwo);
    ASSERT_NO_FATAL_FAILURE(confirmAndReturn(multiple));
    EXPECT_EQ(m_server->lastRequest("user/end_wait").params.at("change_list"), "0,2");
    // Without chosen hand cards the offers take the first places.
    for (const auto& [place, offer] : {std::pair<int, int>{0, 0}, {1, 2}}) {
        const CPoker* card = hand->findCardByIndex(place);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getCardId(), offered[offer].cardId) << place;
        EXPECT_EQ(card->getNumber(), offered[offer].number) << place;
    }

    ASSERT_NO_FATAL_FAILURE(throwCards(CPokerManager::kMostChosen));
    GxInputScript toTurn;
    toTurn.waitFor("the next turn", playersTurn).wait(5);
    playNow(toTurn);
    ASSERT_EQ(victoryWindow(), nullptr);
    ASSERT_GE(battle->getStrategyGauge(), 40);
    const int points = battle->getStrategyGauge();

    ASSERT_NO_FATAL_FAILURE(openWindow(152002));
    auto* radio = topWindowAs<StrategyRadio>();
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(battle->getStrategyGauge(), points - 40);
    int key = 0;
    while (key < PokerSelectWindow::kHandKeys &&
           !(hand->findCardByKey(key) && hand->findCardByKey(key)->isGeneralCard())) {
        ++key;
    }
    ASSERT_LT(key, PokerSelectWindow::kHandKeys) << "a general's card in the hand";
    const int place = hand->findCardByKey(key)->getIndex();
    const Poker offer = radio->getOffers()[1];
    GxInputScript chooseOne;
    chooseOne.tap(centreOf(radio->getHandZones()[static_cast<size_t>(key)]))
        .wait(5)
        .tap(centreOf(radio->getOfferViews()[1]->getParent()))
        .wait(5);
    playNow(chooseOne);
    EXPECT_EQ(radio->getSingleChoice(), key);
    EXPECT_EQ(radio->getChosenOffer(), 1);
    ASSERT_NO_FATAL_FAILURE(confirmAndReturn(radio));
    const FakeGameRequest sent = m_server->lastRequest("user/end_wait");
    EXPECT_EQ(sent.params.at("index_list"), std::to_string(place));
    EXPECT_EQ(sent.params.at("change_list"), "1");
    EXPECT_EQ(hand->findCardByIndex(place)->getCardId(), offer.cardId);
    EXPECT_EQ(hand->findCardByIndex(place)->getNumber(), offer.number);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// From the town: the legion editor through the wheel, then the training page of the first legion's leader.
void GameWalkTest::openTheLeadersTrainingPage() {
    MainMenuButton* legionButton = findInScene<RotationButton>()->getButton(RotationButton::kLegion);
    GxInputScript toEditor;
    toEditor.tap(legionButton->convertToWorldSpace(GxPoint(0.0f, 40.0f)))
        .waitFor("the legion editor", [] { return topWindowAs<CLayerLegion>() != nullptr; })
        .wait(20);
    playNow(toEditor);
    LegionGeneralCell* leader = cardOf(topWindowAs<CLayerLegion>()->getLegionList(), 0);
    ASSERT_NE(leader, nullptr);
    GxInputScript toPage;
    toPage.tap(leader->convertToWorldSpace(LegionGeneralCell::cardCentre()))
        .waitFor("the training page", [] { return topWindowAs<CLayerTrainSecPage>() != nullptr; })
        .wait(10);
    playNow(toPage);
}

// The side menu of the training page shows section and its dialog has settled.
bool sideMenuShows(CLayerTrainSecPage* page, int section) {
    TrainLeftSectionView* menu = page->getSideMenu();
    return menu->getSection() == section && menu->getSectionNode() && !menu->isFlipping();
}

// On the leader's training page: a finger resting on an equipment slot shows the item's tooltip; the slot
// opens its equipment dialog, whose button leads on to what makes or wins the piece; the promote button
// opens the promotion dialog, and the raise button the break-through dialog, or where the fragments are
// won while they are too few.
TEST_F(GameWalkTest, AReturningPlayerLooksThroughTheSectionsOfATrainingPage) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));
    ASSERT_NO_FATAL_FAILURE(openTheLeadersTrainingPage());
    CLayerTrainSecPage* page = topWindowAs<CLayerTrainSecPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->getEquipWidgets().empty());
    GeneralRequirementEquip* slot = page->getEquipWidgets().front();
    const GxPoint slotCentre = centreOf(slot->getFrame());

    GxInputScript hold;
    hold.press(slotCentre, 20).waitFor("the tooltip", [] { return HoverFrame::getInstance()->isShowing(); });
    playNow(hold);
    EXPECT_EQ(HoverFrame::getInstance()->getItemId(), slot->getEquipId());
    m_screens.keepAs(HoverFrame::getInstance());
    GxInputScript lift;
    lift.release(slotCentre)
        .waitFor("the equipment dialog", [page] { return sideMenuShows(page, TrainLeftSectionView::kEquip); })
        .wait(10);
    playNow(lift);
    EXPECT_FALSE(HoverFrame::getInstance()->isShowing());
    auto* equip = dynamic_cast<CDEquipLayer*>(page->getSideMenu()->getSectionNode());
    ASSERT_NE(equip, nullptr);
    m_screens.keepAs(equip);
    EXPECT_EQ(equip->getState(), CDEquipLayer::kStateWorn);

    // A piece the bag holds the materials of: its exchange, and the exchange made.
    const auto slotIn = [page](int state) -> GeneralRequirementEquip* {
        for (GeneralRequirementEquip* widget : page->getEquipWidgets()) {
            if (widget->getState() == state) {
                return widget;
            }
        }
        return nullptr;
    };
    GeneralRequirementEquip* craftable = slotIn(GeneralRequirementEquip::kStateCraftable);
    ASSERT_NE(craftable, nullptr);
    const int crafted = craftable->getEquipId();
    GxInputScript toExchange;
    toExchange.tap(centreOf(craftable->getFrame()))
        .waitFor("the equipment dialog of the piece",
                 [page] {
                     auto* dialog = dynamic_cast<CDEquipLayer*>(page->getSideMenu()->getSectionNode());
                     return dialog && dialog->getState() == CDEquipLayer::kStateCompose &&
                            !page->getSideMenu()->isFlipping();
                 })
        .wait(5)
        .tap(centreOf(static_cast<CDEquipLayer*>(page->getSideMenu()->getSectionNode())->getButton()))
        .waitFor("the exchange dialog",
                 [page] { return sideMenuShows(page, TrainLeftSectionView::kExchange); })
        .wait(10);
    playNow(toExchange);
    auto* exchange = dynamic_cast<CDExchangeLayer*>(page->getSideMenu()->getSectionNode());
    ASSERT_NE(exchange, nullptr);
    m_screens.keepAs(exchange);
    const int ownedBefore = BagManager::getInstance()->getItemCount(crafted);
    GxInputScript compose;
    compose.tap(centreOf(exchange->getButton()))
        .waitFor("the exchange's result",
                 [] { return findInScene<CLayerTrainSecExchangeSuccess>() != nullptr; })
        .wait(20);
    playNow(compose);
    m_screens.keepAs(findInScene<CLayerTrainSecExchangeSuccess>());
    GxInputScript afterExchange;
    afterExchange
        .waitFor("the piece's equipment dialog again",
                 [page] {
                     return findInScene<CLayerTrainSecExchangeSuccess>() == nullptr &&
                            sideMenuShows(page, TrainLeftSectionView::kEquip) &&
                            CommonUtils::getTouchLockCount() == 0;
                 })
        .wait(5);
    playNow(afterExchange);
    EXPECT_EQ(m_server->requests("User/Exchange").size(), 1u);
    EXPECT_EQ(BagManager::getInstance()->getItemCount(crafted), ownedBefore + 1);

    // The promote and raise buttons.
    GxInputScript toPromotion;
    toPromotion.tap(page->getButton(3)->convertToWorldSpace(GxPoint(0.0f, 0.0f)))
        .waitFor("the promotion dialog",
                 [page] { return sideMenuShows(page, TrainLeftSectionView::kPromote); })
        .wait(10);
    playNow(toPromotion);
    auto* promotion = dynamic_cast<CDGradeLayer*>(page->getSideMenu()->getSectionNode());
    ASSERT_NE(promotion, nullptr);
    m_screens.keepAs(promotion);
    GxInputScript toBreak;
    toBreak.tap(page->getButton(2)->convertToWorldSpace(GxPoint(0.0f, 0.0f)))
        .waitFor("the break-through or where the fragments are won",
                 [page] {
                     return sideMenuShows(page, TrainLeftSectionView::kBreak) ||
                            topWindowAs<CLayerGetItemBattleGuide>() != nullptr;
                 })
        .wait(10);
    playNow(toBreak);
    auto* breakThrough = dynamic_cast<CDBreakLayer*>(page->getSideMenu()->getSectionNode());
    ASSERT_NE(breakThrough, nullptr) << "the leader's fragments suffice";
    m_screens.keepAs(breakThrough);
    const int rarity = GeneralStateStore::getInstance()->getRarity(page->getGeneralId());
    GxInputScript raise;
    raise.tap(centreOf(breakThrough->getButton()))
        .waitFor("the rarity's result",
                 [] { return topWindowAs<CLayerTrainSecRarityUpSuccess>() != nullptr; })
        .wait(40);
    playNow(raise);
    EXPECT_EQ(GeneralStateStore::getInstance()->getRarity(page->getGeneralId()), rarity + 1);
    auto* raised = topWindowAs<CLayerTrainSecRarityUpSuccess>();
    GxInputScript closeRaised;
    closeRaised.tap(centreOf(raised->getCloseButton()))
        .waitFor("the training page again", [page] { return topWindowAs<CLayerTrainSecPage>() == page; })
        .wait(5);
    playNow(closeRaised);

    // A piece the bag lacks: the dialog's button leads on to its exchange or where it is won.
    GeneralRequirementEquip* missing = slotIn(GeneralRequirementEquip::kStateMissing);
    ASSERT_NE(missing, nullptr);
    const std::string missingSlot = std::to_string(missing->getSlotIndex());
    GxInputScript toMissing;
    toMissing.tap(centreOf(missing->getFrame()))
        .waitFor("the equipment dialog of the missing piece",
                 [page, missingSlot] {
                     return sideMenuShows(page, TrainLeftSectionView::kEquip) &&
                            page->getSideMenu()->getSectionArgument() == missingSlot;
                 })
        .wait(5);
    playNow(toMissing);
    auto* missingDialog = dynamic_cast<CDEquipLayer*>(page->getSideMenu()->getSectionNode());
    ASSERT_NE(missingDialog, nullptr);
    EXPECT_EQ(missingDialog->getState(), CDEquipLayer::kStateCompose) << "a recipe makes it";
    GxInputScript toRecipe;
    toRecipe.tap(centreOf(missingDialog->getButton()))
        .waitFor("its exchange", [page] { return sideMenuShows(page, TrainLeftSectionView::kExchange); })
        .wait(10);
    playNow(toRecipe);
    // A material of the recipe: where it is won.
    extension::GxControlButton* material = nullptr;
    auto* recipe = static_cast<CDExchangeLayer*>(page->getSideMenu()->getSectionNode());
    for (auto* button : findAllInScene<extension::GxControlButton>(recipe)) {
        if (button != recipe->getButton()) {
            material = button;
        }
    }
    ASSERT_NE(material, nullptr);
    GxInputScript toStages;
    toStages.tap(centreOf(material))
        .waitFor("where the material is won",
                 [] { return topWindowAs<CLayerGetItemBattleGuide>() != nullptr; })
        .wait(15);
    playNow(toStages);
    CLayerGetItemBattleGuide* guide = topWindowAs<CLayerGetItemBattleGuide>();
    EXPECT_EQ(guide->getItemId(), material->getTag());
    GxSprite* panel = guide->getPanel();
    GxInputScript closeGuide;
    closeGuide
        .tap(panel->convertToWorldSpace(
            GxPoint(panel->getContentSize().width, panel->getContentSize().height - 28.5f)))
        .waitFor("the training page again", [page] { return topWindowAs<CLayerTrainSecPage>() == page; })
        .wait(5);
    playNow(closeGuide);
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// The option popup's button at index, in design points.
GxPoint optionCentre(CLayerFilter* popup, unsigned int index) {
    auto* option = static_cast<GxNode*>(popup->getButtons()->objectAtIndex(index));
    return option->getParent()->convertToWorldSpace(centreOf(option->boundingBox()));
}

// The general selector's sort menu orders the generals by rarity; the mailbox's filter narrows the list to
// the system's rewards.
TEST_F(GameWalkTest, AReturningPlayerSortsHisGeneralsAndFiltersHisMail) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));
    MainMenuButton* legionButton = findInScene<RotationButton>()->getButton(RotationButton::kLegion);
    GxInputScript toEditor;
    toEditor.tap(legionButton->convertToWorldSpace(GxPoint(0.0f, 40.0f)))
        .waitFor("the legion editor", [] { return topWindowAs<CLayerLegion>() != nullptr; })
        .wait(20);
    playNow(toEditor);
    CLayerLegion* editor = topWindowAs<CLayerLegion>();
    LegionGeneralCell* second = cardOf(editor->getLegionList(), 1);
    ASSERT_NE(second, nullptr);
    GxInputScript toSorting;
    toSorting.tap(second->convertToWorldSpace(LegionGeneralCell::buttonCentre()))
        .waitFor("the general selector", [] { return topWindowAs<CLayerGeneralSelector>() != nullptr; })
        .wait(5)
        .tap(CLayerGeneralSelector::sortButtonCentre())
        .waitFor("the sort menu", [] { return topWindowAs<CLayerSortTrain>() != nullptr; })
        .wait(10);
    playNow(toSorting);
    CLayerSortTrain* sorts = topWindowAs<CLayerSortTrain>();
    ASSERT_EQ(sorts->getOptions().size(), 8u);
    EXPECT_EQ(sorts->getOptions()[2], "高稀有度");
    GxInputScript byRarity;
    byRarity.tap(optionCentre(sorts, 2))
        .waitFor("the selector again", [] { return topWindowAs<CLayerGeneralSelector>() != nullptr; })
        .wait(5);
    playNow(byRarity);
    CLayerGeneralSelector* selector = topWindowAs<CLayerGeneralSelector>();
    EXPECT_EQ(selector->getSortKey(), CLayerGeneralSelector::kByRarity);
    std::vector<int> rarities;
    for (const int id : selector->getListedIds()) {
        rarities.push_back(GeneralStateStore::getInstance()->getRarity(id));
    }
    ASSERT_GE(rarities.size(), 2u);
    EXPECT_TRUE(std::is_sorted(rarities.rbegin(), rarities.rend())) << ::testing::PrintToString(rarities);
    EXPECT_NE(rarities.front(), rarities.back()) << "generals of several rarities";

    // Back to the town, then the mailbox.
    GxInputScript toTown;
    toTown.tap(CLayerGeneralSelector::backButtonCentre())
        .waitFor("the editor", [] { return topWindowAs<CLayerLegion>() != nullptr; })
        .wait(5)
        .tap(CLayerLegion::backButtonCentre())
        .waitFor("the town again", [] { return findInScene<CLayerLegion>() == nullptr; })
        .wait(10);
    playNow(toTown);
    MainMenuButton* mailButton = findInScene<RotationButton>()->getButton(RotationButton::kMailbox);
    GxInputScript toFilter;
    toFilter.tap(mailButton->convertToWorldSpace(GxPoint(0.0f, 40.0f)))
        .waitFor("the mails listed",
                 [] {
                     const CLayerMailbox* window = topWindowAs<CLayerMailbox>();
                     return window && !window->getShownMails().empty() &&
                            CLayerLoading::getInstance()->getPendingCount() == 0;
                 })
        .wait(10);
    playNow(toFilter);
    CLayerMailbox* mailbox = topWindowAs<CLayerMailbox>();
    const size_t all = mailbox->getShownMails().size();
    GxInputScript openFilter;
    openFilter.tap(centreOf(mailbox->getFilterButton()))
        .waitFor("the mail filter", [] { return topWindowAs<CLayerFilterMail>() != nullptr; })
        .wait(10);
    playNow(openFilter);
    CLayerFilterMail* filter = topWindowAs<CLayerFilterMail>();
    ASSERT_EQ(filter->getOptions().size(), 5u);
    EXPECT_EQ(filter->getOptions()[2], "系统奖励");
    GxInputScript rewards;
    rewards.tap(optionCentre(filter, 2))
        .waitFor("the mailbox again", [mailbox] { return topWindowAs<CLayerMailbox>() == mailbox; })
        .wait(10);
    playNow(rewards);
    EXPECT_EQ(mailbox->getFilterKind(), 2);
    ASSERT_FALSE(mailbox->getShownMails().empty());
    EXPECT_LT(mailbox->getShownMails().size(), all);
    for (const CMail* mail : mailbox->getShownMails()) {
        EXPECT_TRUE(CLayerMailbox::matchesFilter(*mail, 2)) << mail->getId();
    }
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// Drags the scroll view until node's position lies well inside it, a few drags at most.
void GameWalkTest::scrollIntoView(extension::GxScrollView* view, GxNode* node) {
    for (int drag = 0; drag < 8; ++drag) {
        const GxPoint origin = view->convertToWorldSpace(GxPoint(0.0f, 0.0f));
        const GxSize size = view->getViewSize();
        const float bottom = origin.y + size.height * 0.1f;
        const float top = origin.y + size.height * 0.9f;
        const float y = node->getParent()->convertToWorldSpace(node->getPosition()).y;
        if (y >= bottom && y <= top) {
            return;
        }
        const float shift = std::clamp((bottom + top) / 2.0f - y, -size.height * 0.4f, size.height * 0.4f);
        const GxPoint from(origin.x + size.width / 2.0f, origin.y + size.height / 2.0f - shift / 2.0f);
        GxInputScript scroll;
        scroll.drag(from, GxPoint(from.x, from.y + shift), 30).wait(60);
        playNow(scroll);
    }
    ADD_FAILURE() << "the scroll view never showed the node";
}

// The pursuit hall's card leads to the event's detail page, whose four buttons open the merit rewards,
// the rank rewards, today's ranking and the rewards of every difficulty; each dialog closes back to it.
TEST_F(GameWalkTest, AReturningPlayerReadsThePursuitEventsRewardsAndRanking) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));
    CLayerEventMainPageGridBox* card = nullptr;
    ASSERT_NO_FATAL_FAILURE(openThePursuitHall(&card));
    GxInputScript toDetails;
    extension::GxControlButton* details = card->getDetailButton()->getButton();
    toDetails.tap(details->getParent()->convertToWorldSpace(details->getPosition()))
        .waitFor("the event's page", [] { return topWindowAs<CLayerEventEntrance>() != nullptr; })
        .wait(20);
    playNow(toDetails);
    CLayerEventEntrance* page = topWindowAs<CLayerEventEntrance>();
    CLayerEventEntranceGridBox* panels = page->getScrollLayer()->getContainer();
    EXPECT_EQ(panels->getMyMerit(), 450);

    const struct {
        const char* what;
        std::function<bool()> opened;
    } kDialogs[] = {
        {"the merit rewards", [] { return topWindowAs<AchievementReward>() != nullptr; }},
        {"the rank rewards", [] { return topWindowAs<AchievementRanking>() != nullptr; }},
        {"today's ranking", [] { return topWindowAs<HeroAchievement>() != nullptr; }},
        {"the rewards of every difficulty", [] { return topWindowAs<ActivitiesReward>() != nullptr; }},
    };
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(kDialogs[index].what);
        auto* button = static_cast<CommonControls::ButtonNormal*>(panels->getButton(index));
        ASSERT_NO_FATAL_FAILURE(scrollIntoView(page->getScrollLayer()->getScrollView(), button->getButton()));
        GxInputScript open;
        open.tap(centreOf(button->getButton()))
            .waitFor(kDialogs[index].what, kDialogs[index].opened)
            .wait(15);
        playNow(open);
        auto* dialog = topWindowAs<EventDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_GT(dialog->getTableView()->getDataSource()->numberOfCellsInTableView(dialog->getTableView()),
                  0u);
        if (const HeroAchievement* ranking = topWindowAs<HeroAchievement>()) {
            // Below the event's four leaders, with the merit and the rank the card shows.
            EXPECT_EQ(DB_User::getInstance()->getCurEventMyRank(), 55);
            ASSERT_EQ(ranking->getRows().size(), 5u);
            EXPECT_EQ(ranking->getRows().back(), "5,老将,450,110001,55,20");
        }
        GxInputScript close;
        extension::GxControlButton* closeButton = dialog->getCloseButton();
        close.tap(closeButton->getParent()->convertToWorldSpace(closeButton->getPosition()))
            .waitFor("the event's page again", [page] { return topWindowAs<CLayerEventEntrance>() == page; })
            .wait(5);
        playNow(close);
    }
    EXPECT_TRUE(m_server->requests("user/BuyWeekBattle").empty()) << "the page only shows";
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// The score battle of the granary, won with today's last attempt, no purchase needed: after the victory's
// drops the merit it brought counts up over the event's totals and rank, its details list the battle's
// scores, and its OK leads on to the level-up window and the town.
TEST_F(GameWalkTest, AReturningPlayerWinsAScoreBattleAndReadsTheMeritItBrought) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-veteran"));
    ASSERT_EQ(DB_User::getInstance()->getWeekBattleCount(), 2) << "one of today's three left";
    ASSERT_NO_FATAL_FAILURE(raidTheGranary());
    CommonUtils::ButtonNode* start = topWindowAs<BattleLegionSelectView>()->getStartButton();
    GxInputScript toBattle;
    toBattle.tap(start->getParent()->convertToWorldSpace(start->getPosition()))
        .waitFor("the battle page", onTheBattlePage)
        .wait(30);
    playNow(toBattle);
    ASSERT_NO_FATAL_FAILURE(winTheBattle());
    GxInputScript toMerit;
    toMerit.waitFor("the victory window", [] { return victoryWindow() != nullptr; })
        .waitFor("the drops", [] { return !victoryWindow()->isAnimating(); })
        .wait(5)
        .tap({480.0f, 560.0f})
        .waitFor("the merit's result",
                 [] {
                     auto* result = findInScene<CLayerNewEventBattleEnd>();
                     return result && result->getDetailButton()->isVisible() && result->isFinished();
                 })
        .wait(10);
    playNow(toMerit);
    auto* result = findInScene<CLayerNewEventBattleEnd>();
    EXPECT_GT(result->getMeritGained(), 0);
    EXPECT_EQ(result->getNewTotal(), result->getOldTotal() + result->getMeritGained());
    m_screens.keepAs(result);

    extension::GxControlButton* details = result->getDetailButton()->getButton();
    GxInputScript toDetails;
    toDetails.tap(details->getParent()->convertToWorldSpace(details->getPosition()))
        .waitFor("the score's details",
                 [] { return findInScene<CLayerEventBattleEndDetailWindow>() != nullptr; })
        .wait(20);
    playNow(toDetails);
    auto* detail = findInScene<CLayerEventBattleEndDetailWindow>();
    EXPECT_GT(detail->getBaseMerit(), 0);
    m_screens.keepAs(detail);
    extension::GxControlButton* close = detail->getCloseButton();
    extension::GxControlButton* confirm = result->getConfirmButton()->getButton();
    GxInputScript toTown;
    toTown.tap(close->getParent()->convertToWorldSpace(close->getPosition()))
        .waitFor("the details closed",
                 [] { return findInScene<CLayerEventBattleEndDetailWindow>() == nullptr; })
        .wait(5)
        .tap(confirm->getParent()->convertToWorldSpace(confirm->getPosition()))
        .waitFor("the merit's result closed",
                 [] { return findInScene<CLayerNewEventBattleEnd>() == nullptr; })
        .wait(10);
    playNow(toTown);
    // The battle's experience took him up a level: the victory window leads to its window, then the town.
    GxInputScript town;
    town.tap({480.0f, 560.0f})
        .waitFor("the level-up window",
                 [] {
                     auto* levelUp = findInScene<CLayerBattleEndLevelUp>();
                     return levelUp && levelUp->isClosable();
                 })
        .wait(5)
        .tap({480.0f, 560.0f})
        .waitFor("the town", inTown)
        .wait(10);
    playNow(town);
    EXPECT_EQ(m_server->requests("user/endbattle").size(), 1u);
    EXPECT_TRUE(m_server->requests("user/BuyWeekBattle").empty());
    EXPECT_EQ(DB_User::getInstance()->getWeekBattleCount(), 3);
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

// The patron, at VIP 8, finds the general draw in the tavern and draws once for gems; his 110001 wears
// every piece his grade asks for, so the promotion dialog promotes him and its result shows the new grade.
TEST_F(GameWalkTest, APatronDrawsForGemsAndPromotesAGeneral) {
    ASSERT_NO_FATAL_FAILURE(reachTheTown("local-demo-patron"));
    GxInputScript toTavern;
    toTavern.tap({465.5f, 187.5f})
        .waitFor("the explore page",
                 [] {
                     CLayerQuest* page = topWindowAs<CLayerQuest>();
                     return page && page->isBuilt();
                 })
        .wait(30);
    playNow(toTavern);
    CLayerQuest* tavern = topWindowAs<CLayerQuest>();
    ASSERT_EQ(tavern->getPanels().size(), 3u) << "the general draw's panel at VIP 8";
    GxInputScript toDraw;
    toDraw.tap(tavern->getPanels()[2]->convertToWorldSpace(GxPoint(140.0f, 50.0f)))
        .waitFor("the general draw", [] { return topWindowAs<CLayerQuestGeneral>() != nullptr; })
        .wait(10);
    playNow(toDraw);
    CLayerQuestGeneral* draw = topWindowAs<CLayerQuestGeneral>();
    expectPlaced("the general draw", drawButtonsTable(draw, "zhu_jie_mian_yun_zuan_shi.png"));
    const int gems = DB_User::getInstance()->getGem();
    GxInputScript drawOnce;
    drawOnce.tap(centreOf(draw->getOneButton()))
        .waitFor("the draw's show", [] { return findInScene<LotteryShow>() != nullptr; })
        .wait(120);
    playNow(drawOnce);
    // A general drawn comes as a new card, which a tap hands over before the show's buttons.
    for (int tap = 0; tap < 4; ++tap) {
        LotteryShow* show = findInScene<LotteryShow>();
        if (show && show->getConfirmButton() && CommonUtils::getTouchLockCount() == 0) {
            break;
        }
        GxInputScript handOver;
        handOver.tap({480.0f, 100.0f}).wait(60);
        playNow(handOver);
    }
    ASSERT_NE(findInScene<LotteryShow>()->getConfirmButton(), nullptr);
    EXPECT_EQ(DB_User::getInstance()->getGem(), gems - draw->getPrice());
    EXPECT_EQ(m_server->requests("User/explore").size(), 1u);
    GxInputScript back;
    back.wait(10)
        .tap(centreOf(findInScene<LotteryShow>()->getConfirmButton()))
        .waitFor("the show gone", [] { return findInScene<LotteryShow>() == nullptr; })
        .tap(centreOf(draw->getBackButton()))
        .waitFor("the explore page again", [tavern] { return topWindowAs<CLayerQuest>() == tavern; })
        .wait(10)
        .tap(centreOf(tavern->getBackButton()))
        .waitFor("the town again", [] { return WindowManager::getInstance()->hasSingleWindow(); })
        .wait(10);
    playNow(back);

    MainMenuButton* legionButton = findInScene<RotationButton>()->getButton(RotationButton::kLegion);
    GxInputScript toEditor;
    toEditor.tap(legionButton->convertToWorldSpace(GxPoint(0.0f, 40.0f)))
        .waitFor("the legion editor", [] { return topWindowAs<CLayerLegion>() != nullptr; })
        .wait(20);
    playNow(toEditor);
    LegionGeneralCell* worn = nullptr;
    for (unsigned int row = 0; row < 5; ++row) {
        LegionGeneralCell* card = cardOf(topWindowAs<CLayerLegion>()->getLegionList(), row);
        if (card && !card->isEmpty() && card->getGeneralId() == 110001) {
            worn = card;
        }
    }
    ASSERT_NE(worn, nullptr) << "110001 in the legion";
    GxInputScript toPage;
    toPage.tap(worn->convertToWorldSpace(LegionGeneralCell::cardCentre()))
        .waitFor("his training page", [] { return topWindowAs<CLayerTrainSecPage>() != nullptr; })
        .wait(10);
    playNow(toPage);
    CLayerTrainSecPage* page = topWindowAs<CLayerTrainSecPage>();
    const int grade = GeneralStateStore::getInstance()->getGrade(110001);
    GxInputScript toPromotion;
    toPromotion.tap(page->getButton(3)->convertToWorldSpace(GxPoint(0.0f, 0.0f)))
        .waitFor("the promotion dialog",
                 [page] { return sideMenuShows(page, TrainLeftSectionView::kPromote); })
        .wait(10);
    playNow(toPromotion);
    auto* promotion = static_cast<CDGradeLayer*>(page->getSideMenu()->getSectionNode());
    GxInputScript promote;
    promote.tap(centreOf(promotion->getButton()))
        .waitFor("the promotion's result",
                 [] { return topWindowAs<CLayerTrainSecPromoteSuccess>() != nullptr; })
        .wait(40);
    playNow(promote);
    EXPECT_EQ(GeneralStateStore::getInstance()->getGrade(110001), grade + 1);
    GxInputScript close;
    close.tap(centreOf(topWindowAs<CLayerTrainSecPromoteSuccess>()->getCloseButton()))
        .waitFor("the training page again", [page] { return topWindowAs<CLayerTrainSecPage>() == page; })
        .wait(5);
    playNow(close);
    EXPECT_EQ(findInScene<CLayerRetry>(), nullptr);
}

}  // namespace
}  // namespace gx::test
