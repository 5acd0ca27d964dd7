// The battle's exchange with a fake server: requests, replies read into the model and announced to the
// screen, the scripted first battle, failures and their ways out, a resumed battle, a friend's attack.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleScriptStore.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/PVEManager.h"
#include "Classes/campaign/CLayerBattleEndRewardShow.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/localserver/BattlePeer.h"
#include "Classes/net/CWeb.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/ui/CLayerRetry.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxString.h"
#include "engine/files/GxFileUtils.h"
#include "engine/services/GxNotificationCenter.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/NotificationRecorder.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;

constexpr const char* kCreated = "WEBDATA_CREAT_BATTLE_PVE_SUCCESS";

// Stage 10101 with 1000001 at place 0 and 1000002 at place 1, the army at 3000, a hand of two cards,
// assist players 7 and 8 and a bonus pool of 40.
constexpr const char* kBattle10101 =
    "10101#120001,110001,3,0$120002,110002,5,0#3000#1000001#1000002#0#2#3#0#7,,8#40";

// The tests share one course: an answer is laid down for an action, the model sends its request,
// waitForAnswers() lets the reply through, and the model, the screen and the page are then
// checked. An answer laid down once serves later sendings of the same action too, which the
// retries rely on.
class NewBattleDataExchangeTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // The test's own directory comes first, so a table written there replaces the one in
        // Data/, as the test of the scores does with its stage 7. As long as nothing is written
        // there, the tables of Data/ are found.
        GxFileUtils::sharedFileUtils()->setSearchPaths({m_temp.path() + "tables/", "Data/", "Uncompressed/"});
        showLoadingPage();
        m_playbacks = new NotificationCounter(NOTICE_ATTACK_BUTTON_DIM);
        // As the application does at its start: the screen listens to the model before any reply.
        screen();
    }

    // A page switch a reply started is let finish: one cut short holds the director's world.
    void TearDown() override {
        EXPECT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
        m_playbacks->release();
        GameServerFixture::TearDown();
    }

    static NewBattleData* battle() { return NewBattleData::getInstance(); }
    static NewBattleLayer* screen() { return NewBattleLayer::getInstance(); }
    static GxNode* overlays() {
        return NewBattleLayer::getInstance()->getChildByTag(NewBattleLayer::kOverlayContainer);
    }

    // The battle page shown, with the battle screen on it.
    void enterBattlePage() {
        WindowManager::getInstance()->switchTo(GAME_SCENE_BATTLE, nullptr);
        ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
        ASSERT_TRUE(NewBattleLayer::getInstance()->isRunning());
    }

    // A battle of stage 10101 created through the server, on the battle page.
    void createBattle(const std::string& reply = kBattle10101) {
        // The id asked for is fixed, but the stage the model takes is the one in the reply, so a
        // test can create stage 7 through here. The page switch is waited for before the playbacks
        // are marked, and a test therefore starts with playbacks() at 0 on the battle page.
        m_server.reply("user/creatbattle_pve1", FakeGameReply::success(reply));
        battle()->requestBattleStart(10101);
        ASSERT_TRUE(waitForAnswers());
        ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
        markPlaybacks();
    }

    // How many turns' playbacks the screen has begun: each locks the play-cards button.
    int playbacks() const { return m_playbacks->count() - m_playbacksBefore; }
    // The counter itself is never reset; counting goes by the difference from this mark.
    void markPlaybacks() { m_playbacksBefore = m_playbacks->count(); }

    // The parameters a request carried, without the session's.
    std::map<std::string, std::string> sentParams(const std::string& action) const {
        std::map<std::string, std::string> params = m_server.lastRequest(action).params;
        for (const char* session : {"userid", "pwd", "clientver"}) {
            params.erase(session);
        }
        return params;
    }

    // Cards of the texts ("id,general,number,kind") put at the end of the hand's row, answering their
    // indices joined by ",".
    static std::string addToHand(const std::vector<std::string>& texts) {
        CPokerManager* hand = screen()->getPokerManager();
        std::vector<int> indices;
        for (const std::string& text : texts) {
            // Made with the one reference the table takes over, as the deal does.
            CPoker* card = CPoker::create(0, text);
            hand->getCardHolder()->addChild(card);
            card->release();
            hand->appendToHand(card);
            // The row is numbered again before the index is read, because the card was created
            // with 0 and the caller needs the number under which it can be found in the hand.
            hand->renumberHand();
            indices.push_back(card->getIndex());
        }
        return joinInts(indices);
    }

    // The cards the script's next turn plays, put in the hand and chosen, as the tutorial has the player
    // do; the last turn's are thrown away first.
    static void chooseTheScriptsCards() {
        // The selection must hold the next turn's cards and no others, since the script hands back
        // a turn with a card too many.
        screen()->getPokerManager()->discardSelected();
        // Peeking leaves the script's cursor where it is. A reply is a row of records joined by
        // "|", and the record that starts with 6 carries the cards in its third field, joined by
        // "$". A record too short to have that field is passed over.
        for (const std::string& record : splitTrimmed(BattleScriptStore::getInstance()->peekReply(), "|")) {
            const std::vector<std::string> fields = splitString(record, "#");
            if (fields.size() > 2 && fields[0] == "6") {
                screen()->getPokerManager()->selectByIndexList(addToHand(splitTrimmed(fields[2], "$")));
            }
        }
    }
    NotificationCounter* m_playbacks = nullptr;
    int m_playbacksBefore = 0;

    // Steps the battle screen's clock (and the director's) by frames of 1/60 s.
    void step(float seconds) {
        // The time is cut into whole frames: 0.1 s makes about six of them, enough to pass the
        // 0.02 s after which the screen takes up a scripted or a friend's turn.
        for (float passed = 0.0f; passed < seconds; passed += 1.0f / 60.0f) {
            refresh();
        }
    }
};

TEST_F(NewBattleDataExchangeTest, EachRequestHasItsRouteParametersOverlayAndReplyType) {
    createBattle();
    // Each reply reaches the screen waiting for it as its type: 18 plays the turn, 23 ends the battle (with
    // the end's reply below), 24 ends the screen's part, 19 (after the model left the battle) finds it idle,
    // and 17 on the main page brings the battle page.
    struct Case {
        const char* action;
        std::function<void()> send;
        std::map<std::string, std::string> params;
        std::string reply;
        int stateBefore;
        int stateAfter;
        GAME_SCENE_NAME page;
    };
    const std::map<std::string, std::string> turn = {{"stage", "0"}, {"poke", "0,1"}, {"enemy", "1"}};
    // Laid down before the loop, because the scores' reply makes the client ask for the battle's
    // end by itself, one case before that request has its turn.
    m_server.reply("user/endbattle", FakeGameReply::success("0"));
    // The order matters. The first three cases need the battle created above, the fourth leaves it
    // and ends on the main page, and the fifth starts from there and creates a battle again.
    const std::vector<Case> cases = {
        {"user/battle_pve1", [&turn] { battle()->requestAttack(turn); }, turn, "9#100#800#0#3000", 3, 4,
         GAME_SCENE_BATTLE},
        {"user/getscores", [] { battle()->requestBattleScore(); }, {}, "500#10", 3, 5, GAME_SCENE_BATTLE},
        {"user/endbattle", [] { battle()->requestBattleEnd(); }, {}, "0", 3, 5, GAME_SCENE_BATTLE},
        {"user/cancelbattle1", [] { battle()->requestExit(); }, {}, "0", 3, 0, GAME_SCENE_MAIN},
        {"user/creatbattle_pve1",
         [] { battle()->requestBattleStart(10101); },
         {{"id", "10101"}},
         kBattle10101,
         0,
         0,
         GAME_SCENE_BATTLE},
    };
    for (const Case& c : cases) {
        // The state is forced for each case, since the case before leaves the screen in another
        // one: the scores end in 5, while the request for the end is to start from 3.
        screen()->setState(c.stateBefore);
        m_server.reply(c.action, FakeGameReply::success(c.reply));
        c.send();
        EXPECT_EQ(CLayerLoading::getInstance()->getPendingCount(), 1) << c.action << ": the overlay shows";
        ASSERT_TRUE(waitForAnswers()) << c.action;
        EXPECT_EQ(sentParams(c.action), c.params) << c.action;
        EXPECT_EQ(screen()->getState(), c.stateAfter) << c.action;
        // The reply only starts a page switch, which takes further frames; the page is read when
        // the switch is over.
        ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); })) << c.action;
        EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), c.page) << c.action;
    }
    EXPECT_EQ(m_server.requests("user/endbattle").size(), 2u) << "the scores' reply asked for the end";
    EXPECT_EQ(playbacks(), 1);
    EXPECT_TRUE(battle()->isBattleLoaded()) << "created again after the battle was left";
}

TEST_F(NewBattleDataExchangeTest, ACreatedBattleFillsTheModelAndIsAnnounced) {
    // The legion's first place is empty, so the army's general must come from the second place,
    // which gives the 110002 expected below.
    CFormationConfig::getInstance()->setFormations("0,0,0,0$110002,120002,0,0");
    CFormationConfig::getInstance()->selectFormation(0);
    Log log;
    NotificationRecorder created(kCreated, log);
    // The 70 is there to be wiped: the creation has to bring the gauge back to 0, as it has to
    // drop the extra values and the friend's attack set below.
    battle()->setStrategyGauge(70);
    // An earlier battle's scores and its friend's attack are not this one's.
    ASSERT_TRUE(battle()->setStage(30101));
    ASSERT_TRUE(battle()->parseTurnReply("28#1#40"));
    battle()->setFriendAttackUsed(true);

    // After the stage, the hand and the army's 3000 come three enemies and then their three
    // countdowns. Only the middle enemy is set, so unit 1 gets the countdown 4 and the two nines
    // belong to nobody. The empty entry in "7,,8" is skipped, and the last field, 40, fills both
    // bonus pools.
    createBattle("10101#120001,110001,3,0#3000#0#1000002#0#9#4#9#7,,8#40");
    EXPECT_EQ(log, Log{"note " + std::string(kCreated) + ": "});
    EXPECT_EQ(battle()->getStageId(), 10101);
    EXPECT_EQ(battle()->getWaveIndex(), 0);
    EXPECT_EQ(battle()->getOpeningHand(), "120001,110001,3,0");
    EXPECT_EQ(battle()->getUnits().size(), 3u) << "the army, one enemy and the empty unit";
    EXPECT_EQ(battle()->getUnit(1).unitId, 1000002);
    EXPECT_EQ(battle()->getUnit(1).countdown, 4);
    EXPECT_EQ(battle()->getUnit(0).position, NewBattleData::kNoUnit);
    const BattleUnitInfo army = battle()->getUnit(NewBattleData::kArmyPosition);
    EXPECT_EQ(army.hp, 3000);
    EXPECT_EQ(army.maxHp, 3000);
    EXPECT_EQ(army.kind, BattleUnitInfo::kArmy);
    EXPECT_EQ(army.unitId, 110002) << "the legion's lead general";
    EXPECT_EQ(battle()->getAssistPlayerIds(), (std::vector<int>{7, 8}));
    EXPECT_EQ(battle()->getStrategyGauge(), 0);
    EXPECT_EQ(battle()->getBonusPool(), 40);
    EXPECT_EQ(battle()->getNextWaveBonusPool(), 40);
    EXPECT_FALSE(battle()->isFriendAttackUsed());
    EXPECT_TRUE(battle()->getExtraValues().empty());
    EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_BATTLE);
}

TEST_F(NewBattleDataExchangeTest, ACreationTheModelRefusesIsNeitherAnnouncedNorPlayed) {
    Log log;
    NotificationRecorder created(kCreated, log);
    // The first reply has ten fields and lacks the bonus pool, the second is long enough but names
    // a stage the table does not have, and the third is empty.
    for (const char* reply : {"10101#h#3000#0#1000002#0#9#4#9#7", "4242#h#3000#0#1000002#0#9#4#9#7#0", ""}) {
        m_server.reply("user/creatbattle_pve1", FakeGameReply::success(reply));
        battle()->requestBattleStart(10101);
        ASSERT_TRUE(waitForAnswers());
        EXPECT_FALSE(battle()->isBattleLoaded()) << reply;
        EXPECT_FALSE(WindowManager::getInstance()->isSwitching()) << reply << ": no battle page";
        EXPECT_EQ(toasts().back(), "网络请求失败") << reply;
    }
    EXPECT_TRUE(log.empty());
    // A toast holds one touch lock while it shows. With one lock for each toast, the loading
    // overlays of the three requests have given theirs back.
    EXPECT_EQ(CommonUtils::getTouchLockCount(), static_cast<int>(toasts().size())) << "only the toasts'";
}

TEST_F(NewBattleDataExchangeTest, AFailedReplyGetsThePopupAndReachesNothingElse) {
    createBattle();
    screen()->setState(NewBattleLayer::kStateWaiting);
    const int serial = battle()->getActionSerial();
    // The body under the refusing status would be a valid pair of scores. If the status were not
    // looked at first, the 500 and the 10 would be stored and the battle's end asked for.
    m_server.reply("user/getscores", FakeGameReply::status('0', "500#10"));
    battle()->requestBattleScore();
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getWayOutTitle(), "") << "only a turn can be given up";
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStateWaiting) << "no reply reached the screen";
    EXPECT_TRUE(m_server.requests("user/endbattle").empty()) << "the end not asked for";
    EXPECT_EQ(DB_User::getInstance()->getLastBattleScore(), "");
    EXPECT_EQ(battle()->getActionSerial(), serial);
}

TEST_F(NewBattleDataExchangeTest, AFailedTurnCanBeGivenUpAndTheBattleIsTakenUpFromTheServer) {
    createBattle();
    enterBattlePage();
    m_server.reply("user/battle_pve1", FakeGameReply::httpError(500));
    // The server played the turn: the middle enemy is down to 300 in the second wave.
    m_server.reply(
        "User/GetBattle",
        FakeGameReply::success("10101#1#0#0##0#0#300#1#20001$0$2#2#1000002#0#0##0#0#h2#1#2500#3000##"
                               "10#20#30#55#9"));
    // The turn fails with an HTTP error, which brings up a popup and leaves the battle loaded
    // until the player chooses.
    battle()->requestAttack({{"stage", "0"}, {"poke", "0"}, {"enemy", "1"}});
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(popups().size(), 1u);
    CLayerRetry* popup = popups()[0];
    EXPECT_EQ(popup->getWayOutTitle(), "放弃");
    screen()->setState(NewBattleLayer::kStateWaiting);
    // The way out closes the popup, leaves the battle at once and asks the server for its battle
    // state. The next checks see the time between: no battle is loaded until that answer is let
    // through.
    popup->onWayOut();
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStateIdle) << "the turn given up, the battle left";
    EXPECT_FALSE(battle()->isBattleLoaded());
    ASSERT_TRUE(waitForAnswers());
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(m_server.requests("user/battle_pve1").size(), 1u) << "not sent again";
    EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_BATTLE);
    EXPECT_EQ(battle()->getStageId(), 10101);
    // Waves count from 0, so 1 is the second wave. The 300 hit points and the gauge of 55 stand in
    // the battle state's reply and in no earlier one, which shows that the model was filled from
    // the server again.
    EXPECT_EQ(battle()->getWaveIndex(), 1);
    EXPECT_EQ(battle()->getUnit(1).hp, 300);
    EXPECT_EQ(battle()->getStrategyGauge(), 55);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "every lock given back";
}

// The battle state asked for after a given-up turn, turned down at every sending and given up too: the
// town stays, and a later battle state (a login's) is the login's alone.
TEST_F(NewBattleDataExchangeTest, TheBattleStateGivenUpAfterAGivenUpTurnLeavesTheTown) {
    createBattle();
    enterBattlePage();
    m_server.reply("user/battle_pve1", FakeGameReply::httpError(500));
    // Both routes fail, so the way out of the first popup leads straight to a second one, for the
    // battle state.
    m_server.reply("User/GetBattle", FakeGameReply::httpError(500));
    battle()->requestAttack({{"stage", "0"}, {"poke", "0"}, {"enemy", "1"}});
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(popups().size(), 1u);
    popups()[0]->onWayOut();
    ASSERT_TRUE(waitForAnswers());
    // A fatal assertion inside a helper ends only the helper, so the wrapper is needed to stop the
    // test here as well.
    ASSERT_NO_FATAL_FAILURE(giveUpAfterOneRetry());
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_MAIN);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    // The first sending and one retry.
    EXPECT_EQ(m_server.requests("User/GetBattle").size(), 2u);

    // Posted by hand as a login's battle state would be, with a body that is good enough to load a
    // battle. Nothing is loaded, so giving the request up has also ended the model's wait for this
    // notification.
    GxNotificationCenter::sharedNotificationCenter()->postNotification(
        "GetBattle", GxString::create("10101#1#0#0##0#0#300#1#20001$0$2#2#1000002#0#0##0#0#h2#1#2500#3000##"
                                      "10#20#30#55#9"));
    EXPECT_FALSE(battle()->isBattleLoaded());
}

// The battle's other requests turned down at every sending: after one retry their popup lets the player
// give them up. The end of a won battle and its scores lead to the town as after the reward, with the
// account read again as at a login; a leave gives the player's turn back. The end's first sending times
// out while the server ends the battle, so every resend is turned down.
TEST_F(NewBattleDataExchangeTest, ARequestTurnedDownAgainIsGivenUpBackToWhereTheBattleStood) {
    struct Case {
        const char* action;
        std::function<void()> send;
        bool timesOutFirst;
        GAME_SCENE_NAME page;
        int stateAfter;
    };
    const std::vector<Case> cases = {
        {"user/endbattle", [] { battle()->requestBattleEnd(); }, true, GAME_SCENE_MAIN,
         NewBattleLayer::kStateIdle},
        {"user/getscores", [] { battle()->requestBattleScore(); }, false, GAME_SCENE_MAIN,
         NewBattleLayer::kStateIdle},
        {"user/cancelbattle1", [] { battle()->requestExit(); }, false, GAME_SCENE_BATTLE,
         NewBattleLayer::kStatePlayerTurn},
    };
    m_server.reply("User/GetInfo", FakeGameReply::success("login"));
    // Each round creates its own battle, because the rounds that end in the town leave none
    // behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        createBattle();
        enterBattlePage();
        // Log and recorder live for one round, so a login caused by the round before is not
        // counted in this one.
        Log log;
        NotificationRecorder login("GetInfoSuccess", log);
        FakeGameReply refused = FakeGameReply::status('0', "0");
        if (c.timesOutFirst) {
            // The answer is held back in real time, which keeps the request open while the
            // scheduler's clock is moved past the time-out below.
            refused.delay = std::chrono::milliseconds(200);
        }
        m_server.reply(c.action, refused);
        screen()->setState(NewBattleLayer::kStateWaiting);
        c.send();
        if (c.timesOutFirst) {
            // One update carries the clock a second past the limit, so the time-out comes without
            // any real waiting.
            director()->getScheduler()->update(static_cast<float>(NewWeb::kTimeout) + 1.0f);
            // The server's late refusal reaches no one, and is what it answers every resend.
            ASSERT_TRUE(
                gxPollUntil([] { return extension::GxHttpClient::getInstance()->getOutstandingCount() == 0; },
                            [this] { m_httpScheduler->update(1.0f / 30.0f); }));
        }
        ASSERT_TRUE(waitForAnswers());
        ASSERT_NO_FATAL_FAILURE(giveUpAfterOneRetry());
        ASSERT_TRUE(waitForAnswers());
        ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));

        EXPECT_TRUE(popups().empty());
        EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), c.page);
        EXPECT_EQ(screen()->getState(), c.stateAfter);
        EXPECT_EQ(battle()->isBattleLoaded(), c.page == GAME_SCENE_BATTLE);
        // Only the ways back to the town read the account again. The recorded text is "1#login"
        // because a success reply has "1#" put before its body.
        EXPECT_EQ(log, c.page == GAME_SCENE_MAIN ? Log{"note GetInfoSuccess: 1#login"} : Log{})
            << "the account read again";
        // The refused sending and one retry: giving up sends nothing more on this route.
        EXPECT_EQ(m_server.requests(c.action).size(), 2u);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    }
}

TEST_F(NewBattleDataExchangeTest, ATurnTheModelRefusesIsNotPlayedButTakenUpAgain) {
    createBattle();
    screen()->setState(NewBattleLayer::kStateWaiting);
    // The first record is a good one and is accepted when it comes alone. The bare 17 after it has
    // no fields, and it makes the model refuse the reply as a whole, so the good record is not
    // played either.
    m_server.reply("user/battle_pve1", FakeGameReply::success("22#120001#1#3#0|17"));
    // A raw reply goes out as it stands, without the "1#" of a success, and so says that the
    // server has no battle.
    m_server.reply("User/GetBattle", FakeGameReply::raw("0#0"));
    battle()->requestAttack({{"stage", "0"}, {"poke", "0"}, {"enemy", "1"}});
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStateIdle) << "no SIGNAL_REPLY for the refused turn";
    EXPECT_EQ(playbacks(), 0) << "nothing played";
    // A second wait is needed because the refusal itself has sent a new request, the one for the
    // battle state.
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests("User/GetBattle").size(), 1u);
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_MAIN)
        << "no battle left on the server";
    EXPECT_FALSE(battle()->isBattleLoaded());
}

// The script's turns as the model reads them: the hand type the card manager is given, the attacks (the
// enemies never strike), the cards drawn, the verdict and everyone's hit points (0, 1, 2, the army).
struct ScriptedTurn {
    int handType;
    size_t attacks;
    size_t drawn;
    int nextPhase;
    std::vector<int> hitPoints;
};

TEST_F(NewBattleDataExchangeTest, TheScriptedFirstBattlePlaysItsFiveTurnsWithoutTheServer) {
    Log log;
    NotificationRecorder created(kCreated, log);
    battle()->requestBattleStart(10000);
    EXPECT_EQ(battle()->getStageId(), 10000) << "answered at once";
    EXPECT_EQ(battle()->getUnit(2).unitId, 1000003);
    EXPECT_EQ(battle()->getUnit(1).countdown, 2);
    EXPECT_EQ(battle()->getUnit(NewBattleData::kArmyPosition).hp, 6624);
    EXPECT_EQ(battle()->getOpeningHand(),
              "120010,110015,2,0$120012,110015,2,0$110012,110012,4,0$110015,110015,7,0$120008,110012,9,0$"
              "120002,110012,11,0$120002,110012,1,0");
    EXPECT_EQ(log.size(), 1u);
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_BATTLE);
    // The replies are read into the model whatever the screen does with them: here it takes none.
    screen()->setState(NewBattleLayer::kStateEnded);

    constexpr int turn = NewBattleData::kPhasePlayerTurn;
    constexpr int waveOver = NewBattleData::kPhaseWaveOver;
    // Each row is the state after its turn. Place 1 falls from 350 to 0, which ends the first
    // wave, and shows 18000 from the third row on because the second wave's boss stands there by
    // then. The army's 6624 never changes, as no enemy strikes.
    const std::vector<ScriptedTurn> turns = {
        {1, 2, 2, turn, {0, 350, 120, 6624}},    {6, 3, 3, waveOver, {0, 0, 0, 6624}},
        {4, 4, 4, turn, {0, 18000, 1000, 6624}}, {8, 5, 5, turn, {0, 18000, 0, 6624}},
        {20, 5, 5, waveOver, {0, 0, 0, 6624}},
    };
    for (size_t i = 0; i < turns.size(); ++i) {
        const ScriptedTurn& expected = turns[i];
        // The cards have to be chosen before the request, for the script compares the selection in
        // the hand with its own cards. The "poke" sent below is 0 even for turns of five cards and
        // plays no part in that.
        chooseTheScriptsCards();
        battle()->requestAttack(
            {{"stage", intToString(battle()->getWaveIndex())}, {"poke", "0"}, {"enemy", "1"}});
        // Starting the battle took the script's first reply, so the cursor stands at 1 before the
        // first turn and at 2 once that turn is served.
        EXPECT_EQ(BattleScriptStore::getInstance()->getCursor(), static_cast<int>(i) + 1)
            << "not served before the screen's clock has passed 0.02 s";
        step(0.1f);
        const std::string name = "turn " + intToString(static_cast<int>(i) + 1);
        EXPECT_EQ(screen()->getPokerManager()->getTypeId(), expected.handType) << name;
        EXPECT_TRUE(battle()->isEnemyAttackListEmpty()) << name;
        size_t attacks = 0;
        // The attacks are taken off as they are counted: the screen takes none in its ended state,
        // and the next turn's count has to start from an empty list.
        for (; !battle()->isPlayerAttackListEmpty(); battle()->popPlayerAttack()) {
            ++attacks;
        }
        EXPECT_EQ(attacks, expected.attacks) << name;
        EXPECT_EQ(battle()->getDrawnCards().size(), expected.drawn) << name;
        EXPECT_EQ(battle()->getNextPhase(), expected.nextPhase) << name;
        const std::vector<int> hitPoints = {battle()->getUnit(0).hp, battle()->getUnit(1).hp,
                                            battle()->getUnit(2).hp,
                                            battle()->getUnit(NewBattleData::kArmyPosition).hp};
        EXPECT_EQ(hitPoints, expected.hitPoints) << name;
        if (i == 1) {
            // The first wave is over: the second comes, its boss in the middle.
            EXPECT_EQ(battle()->getNextWave(), 1);
            EXPECT_EQ(battle()->getNextWaveEnemies().at(1).enemyId, 1000005);
            // Called by hand, because the screen, which is kept in its ended state, does not move
            // the battle on to the next wave.
            battle()->advanceWave();
            EXPECT_TRUE(battle()->isLastWave());
            EXPECT_EQ(battle()->getUnit(1).unitId, 1000005);
            EXPECT_EQ(battle()->getUnit(1).countdown, 10);
            EXPECT_EQ(battle()->getUnit(1).kind, BattleUnitInfo::kBoss);
        }
    }
    EXPECT_EQ(battle()->getNextWave(), NewBattleData::kBattleWon) << "won in the fifth turn";
    EXPECT_EQ(battle()->getUnit(1).countdown, 1) << "the boss's countdown ran down, but he never struck";
    EXPECT_EQ(battle()->getUnit(1).actionMark, 2);

    // Taken out of the ended state, so that the screen accepts the reply to the end and opens the
    // reward window.
    screen()->setState(NewBattleLayer::kStateWaiting);
    // The locks the screen holds meanwhile: the turn's playback's.
    const int held = NewBattleLayer::getBusyCount();
    // Stands for the lock of a playback. The window is to give back exactly this one, so the count
    // is compared with what was held before and not with 0.
    NewBattleLayer::raiseBusy();
    battle()->requestBattleEnd();
    step(0.1f);
    std::vector<CLayerBattleEndRewardShow*> windows = childrenOf<CLayerBattleEndRewardShow>(overlays());
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->getReward(), "0");
    // The scripted battle leaves no mark of completion, while a won battle of stage 10101 does.
    EXPECT_FALSE(PVEManager::getInstance()->isCompleted(10000));
    EXPECT_EQ(NewBattleLayer::getBusyCount(), held + 1) << "held while the window plays";
    step(1.0f);
    EXPECT_EQ(NewBattleLayer::getBusyCount(), held) << "the window let the playback's lock go";
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStateEnded);
    EXPECT_EQ(m_server.requestCount(), 0u) << "nothing of the first battle is sent";
}

TEST_F(NewBattleDataExchangeTest, ASecondFirstBattlePlaysTheScriptFromItsStart) {
    // The first one left in its second wave (the player closed the game during it, say).
    battle()->requestBattleStart(10000);
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    screen()->setState(NewBattleLayer::kStateEnded);
    // Three turns take the cursor from 1 to 4 and lead into the second wave's part of the script;
    // hand type 4 is the one the third turn has in the table of the test above.
    for (int turn = 0; turn < 3; ++turn) {
        chooseTheScriptsCards();
        battle()->requestAttack({{"stage", "0"}, {"poke", "0"}, {"enemy", "1"}});
        step(0.1f);
    }
    ASSERT_EQ(screen()->getPokerManager()->getTypeId(), 4);
    ASSERT_EQ(BattleScriptStore::getInstance()->getCursor(), 4);
    screen()->exitBattle();
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));

    battle()->requestBattleStart(10000);
    EXPECT_EQ(battle()->getStageId(), 10000);
    EXPECT_EQ(battle()->getWaveIndex(), 0);
    EXPECT_EQ(battle()->getUnit(0).unitId, 1000001) << "the first wave again";
    // The 18 characters are the hand's first card with its "$", enough to tell the script's
    // opening from a later deal.
    EXPECT_EQ(battle()->getOpeningHand().substr(0, 18), "120010,110015,2,0$");
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    screen()->setState(NewBattleLayer::kStateEnded);
    chooseTheScriptsCards();
    battle()->requestAttack({{"stage", "0"}, {"poke", "0"}, {"enemy", "1"}});
    step(0.1f);
    // Type 1 and the 350 hit points below are the figures of the first scripted turn. A script
    // that had gone on from its fourth turn would give neither.
    EXPECT_EQ(screen()->getPokerManager()->getTypeId(), 1) << "the pair of the first turn";
    EXPECT_EQ(battle()->getUnit(1).hp, 350);
    EXPECT_EQ(m_server.requestCount(), 0u);
}

TEST_F(NewBattleDataExchangeTest, AFirstBattlesTurnOfOtherCardsThanTheScriptsIsHandedBack) {
    battle()->requestBattleStart(10000);
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    CPokerManager* hand = screen()->getPokerManager();
    // A two and the four: not the script's pair of twos. Then one of the twos alone.
    const std::vector<int> places =
        splitToInts(addToHand({"120010,110015,2,0", "120012,110015,2,0", "110012,110012,4,0"}), ",");
    struct Case {
        std::vector<int> chosen;
        const char* name;
    };
    // Each choice is wrong in its own way: a right card with a wrong one, a right card alone, and
    // both right cards with one too many. The script therefore has to compare the whole selection
    // and not just look for its cards in it.
    for (const Case& c : {Case{{0, 2}, "a two and a four"}, Case{{1}, "a two alone"},
                          Case{{0, 1, 2}, "the pair and a four"}}) {
        for (const int place : c.chosen) {
            // The hand may hold other cards, so the choices 0 to 2 are turned into the indices
            // that addToHand() answered.
            hand->findCardByIndex(places[place])->postTouchIn();
        }
        ASSERT_EQ(hand->getSelectedList().size(), c.chosen.size()) << c.name;
        screen()->setState(NewBattleLayer::kStateWaiting);
        battle()->requestAttack({{"stage", "0"}, {"poke", hand->getSelectedIndexText()}, {"enemy", "0"}});
        step(0.1f);
        EXPECT_EQ(screen()->getState(), NewBattleLayer::kStatePlayerTurn)
            << c.name << ": the turn handed back";
        EXPECT_TRUE(hand->getSelectedList().empty()) << c.name << ": the choice dropped";
        for (const int place : places) {
            CPoker* card = hand->findCardByIndex(place);
            // A handed-back turn must neither throw away nor detach a card, and the next choice
            // picks from the same three.
            EXPECT_TRUE(card && card->getParent() && !card->isSelected()) << c.name << ": every card kept";
        }
        // Still the 1 from the battle's start: a refused turn uses up nothing of the script, so
        // the right pair can be played afterwards.
        EXPECT_EQ(BattleScriptStore::getInstance()->getCursor(), 1) << c.name << ": the script waits";
        EXPECT_EQ(toasts().back(), "这一回合请出：2、2") << c.name;
    }
    EXPECT_EQ(battle()->getUnit(0).hp, 1200) << "nothing played";

    // The script's pair is played.
    hand->findCardByIndex(places[0])->postTouchIn();
    hand->findCardByIndex(places[1])->postTouchIn();
    screen()->setState(NewBattleLayer::kStateEnded);
    battle()->requestAttack({{"stage", "0"}, {"poke", hand->getSelectedIndexText()}, {"enemy", "0"}});
    step(0.1f);
    EXPECT_EQ(battle()->getUnit(0).hp, 0);
    EXPECT_EQ(BattleScriptStore::getInstance()->getCursor(), 2);
    EXPECT_EQ(m_server.requestCount(), 0u);
}

TEST_F(NewBattleDataExchangeTest, AWonBattleIsCompletedAndItsRewardShownUntilATap) {
    createBattle();
    enterBattlePage();
    screen()->setState(NewBattleLayer::kStateWaiting);
    // The wave's own lock, held until its first turn.
    const int waveLocks = NewBattleLayer::getBusyCount();
    // Raised on top of the wave's own lock, to show that the reward window gives back one lock and
    // leaves the other.
    NewBattleLayer::raiseBusy();
    m_server.reply("user/endbattle", FakeGameReply::success("0|20#500"));
    battle()->requestBattleEnd();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_TRUE(PVEManager::getInstance()->isCompleted(10101));
    std::vector<CLayerBattleEndRewardShow*> windows = childrenOf<CLayerBattleEndRewardShow>(overlays());
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->getReward(), "0|20#500");
    step(1.0f);
    EXPECT_EQ(NewBattleLayer::getBusyCount(), waveLocks) << "the window let the playback's lock go";
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStateEnded);
    EXPECT_FALSE(windows[0]->isLevelledUp()) << "the account stands at its level cap";
    // Kept past its close, which takes it off the screen.
    GxRetainRef window(windows[0]);
    // The first tap closes the window, leaves the battle and starts the way to the main page, all
    // within this call except the page switch, which is waited for at the end.
    windows[0]->touchBegan(nullptr, nullptr);
    EXPECT_EQ(windows[0]->getParent(), nullptr);
    EXPECT_FALSE(battle()->isBattleLoaded());
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStateIdle);
    // A stage is set again so that a second leave would show: it would unload this battle too.
    ASSERT_TRUE(battle()->setStage(10101)) << "as if a new battle came";
    windows[0]->touchBegan(nullptr, nullptr);
    EXPECT_TRUE(battle()->isBattleLoaded()) << "a second tap leaves nothing";
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_MAIN);
}

TEST_F(NewBattleDataExchangeTest, TheScoresKeepTheirBonusAboveTheMinimumCardsInSixtyFourBits) {
    // Stage 7 credits 100 and counts a bonus above 5 cards.
    m_temp.write("tables/t_battleinfo.xml",
                 "<t><s battleID=\"7\" BattleType=\"2\" Base_Credit=\"100\" MinCardCount=\"5\" "
                 "EnemyList=\"1000001\"/></t>");
    // The table has to be written before this, as the reply names stage 7 and a stage without a
    // row is refused.
    createBattle("7#h#3000#1000001#0#0#1#0#0#0#0");
    struct Case {
        std::string reply;
        std::string stored;
    };
    // Above 5 cards the first stored value is the score less as many percent as there are cards,
    // rounded up: 500 with 10 cards gives 450, and 40 with 6 gives 37.6 and so 38. With 5 cards
    // the 500 stays whole. The third value is the first less the credit of 100 and not below 0, so
    // 38 leaves 0. Empty fields are skipped, which makes "##500##10#" the same as "500#10".
    for (const Case& c :
         {Case{"500#10", "450#100#350#10"}, Case{"500#5", "500#100#400#5"}, Case{"40#6", "38#100#0#6"},
          Case{"2147483647#99", "21474837#100#21474737#99"}, Case{"##500##10#", "450#100#350#10"}}) {
        m_server.reply("user/getscores", FakeGameReply::success(c.reply));
        battle()->requestBattleScore();
        ASSERT_TRUE(waitForAnswers());
        EXPECT_EQ(DB_User::getInstance()->getLastBattleScore(), c.stored) << c.reply;
    }
    // A marker no score could produce: if it is still there after the reply with one value,
    // nothing was written.
    DB_User::getInstance()->setLastBattleScore("kept");
    m_server.reply("user/getscores", FakeGameReply::success("500"));
    battle()->requestBattleScore();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(DB_User::getInstance()->getLastBattleScore(), "kept") << "fewer than two values";
}

TEST_F(NewBattleDataExchangeTest, ARunningBattleIsTakenWithItsUnitsBuffsAndScores) {
    // Stage 10101's second wave is its last; 1000002 holds 800 hit points at most.
    const std::string state =
        "1#10101#1#0#2#20001$0$2^^30$4#1#1000001#"
        "0#3#20002$9$1$8#2#1000002#"
        "0#0##0#0#"
        "hand#1#2500#3000#20003$1$3#10#20#30#101#5,,6";
    // The reply's 101 points lie outside what the gauge takes, so this 12 has to survive the
    // reading.
    battle()->setStrategyGauge(12);
    ASSERT_TRUE(battle()->parseBattleInfo(state));
    EXPECT_EQ(battle()->getStageId(), 10101);
    EXPECT_EQ(battle()->getWaveIndex(), 1);
    const BattleUnitInfo left = battle()->getUnit(0);
    EXPECT_EQ(left.kind, BattleUnitInfo::kEnemy);
    EXPECT_EQ(left.hp, 0);
    EXPECT_EQ(left.maxHp, 1200);
    EXPECT_EQ(left.countdown, 2);
    EXPECT_EQ(left.actionMark, 1);
    // A buff is read as its id and its third value, and the second is not kept. "20001$0$2" gives
    // 20001 with 2, "30$4" has no third value and gets 0, and the empty entry between the two "^"
    // is skipped. In "20002$9$1$8" below, the fourth value is ignored.
    EXPECT_EQ(left.buffs, (std::vector<BattleUnitBuff>{{20001, 2}, {30, 0}}));
    const BattleUnitInfo middle = battle()->getUnit(1);
    EXPECT_EQ(middle.kind, BattleUnitInfo::kBoss);
    EXPECT_EQ(middle.buffs, (std::vector<BattleUnitBuff>{{20002, 1}}));
    EXPECT_EQ(battle()->getUnit(2).position, NewBattleData::kNoUnit);
    const BattleUnitInfo army = battle()->getUnit(NewBattleData::kArmyPosition);
    EXPECT_EQ(army.hp, 2500);
    EXPECT_EQ(army.maxHp, 3000);
    EXPECT_EQ(army.buffs, (std::vector<BattleUnitBuff>{{20003, 3}}));
    EXPECT_EQ(battle()->getOpeningHand(), "hand");
    EXPECT_TRUE(battle()->isFriendAttackUsed());
    EXPECT_EQ(battle()->getKillScore(), 10);
    EXPECT_EQ(battle()->getBonusPool(), 20);
    EXPECT_EQ(battle()->getNextWaveBonusPool(), 20);
    EXPECT_EQ(battle()->getBonusScore(), 30);
    EXPECT_EQ(battle()->getStrategyGauge(), 12) << "points of 101 are not taken";
    EXPECT_EQ(battle()->getAssistPlayerIds(), (std::vector<int>{5, 6}));
    EXPECT_EQ(battle()->getNextWave(), 100) << "the last wave with every enemy down";
    EXPECT_TRUE(WindowManager::getInstance()->isSwitching()) << "to the battle page";
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_BATTLE);

    // Cutting at the last "#" takes the assist players off and leaves one field fewer than the 28
    // the model asks for. The check comes before anything is changed, so the players 5 and 6 stay.
    std::string shorter = state.substr(0, state.rfind('#'));
    EXPECT_FALSE(battle()->parseBattleInfo(shorter)) << "27 fields";
    EXPECT_EQ(battle()->getAssistPlayerIds(), (std::vector<int>{5, 6})) << "unchanged";
    // The first seven characters, "1#10101", are replaced and the rest is kept, so only the stage
    // is wrong.
    EXPECT_FALSE(battle()->parseBattleInfo("1#4242" + state.substr(7))) << "a stage the table lacks";
    EXPECT_EQ(battle()->getStageId(), 10101);

    ASSERT_TRUE(
        battle()->parseBattleInfo("1#10101#0#5#1##0#1000001#0#0##0#0#0#0##0#0#h#0#900#900##0#0#0#40#"));
    EXPECT_EQ(battle()->getNextWave(), 0) << "not the last wave";
    EXPECT_EQ(battle()->getStrategyGauge(), 40);
    // This state ends in an empty last field, which still counts as the 28th. The earlier 5 and 6
    // are gone, so a battle state replaces the players and does not add to them.
    EXPECT_TRUE(battle()->getAssistPlayerIds().empty()) << "from an emptied model";
    EXPECT_FALSE(battle()->isFriendAttackUsed());
}

TEST_F(NewBattleDataExchangeTest, AFriendsAttackIsPlayedOncePerBattleWithoutItsHeader) {
    createBattle();
    enterBattlePage();
    // A cost of 10 is no record 10: the battle goes on.
    const std::string reply = "1#10|22#110001#2#11#0|1#110001,11#0,1,1,300#500|5#60";
    EXPECT_FALSE(battle()->parseFriendAttack("1#10"));
    ASSERT_TRUE(battle()->parseFriendAttack(reply));
    EXPECT_EQ(battle()->getNextWave(), 0);
    EXPECT_TRUE(battle()->isPlayingFriendAttack());
    EXPECT_TRUE(battle()->isFriendAttackUsed());
    EXPECT_EQ(battle()->getStrategyPointChange(), 0);
    // The state changes within the call, but the playback waits for the screen's clock, so for a
    // moment the state is ahead of what is shown.
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStatePlayback);
    EXPECT_EQ(playbacks(), 0) << "not before 0.02 s";
    step(0.1f);
    EXPECT_EQ(playbacks(), 1);
    // No card of the hand is behind this attack, so the level is fixed at 1 and the number of
    // played cards is 0.
    EXPECT_EQ(screen()->getHandLevel(), 1) << "a friend's attack, at the first level";
    EXPECT_EQ(screen()->getPlayedCardCount(), 0);
    EXPECT_TRUE(battle()->isPlayerAttackListEmpty()) << "its attack taken up by the playback";

    // The use is remembered for the battle, and the same reply that was accepted above is now
    // turned away before its attack reaches the list.
    EXPECT_FALSE(battle()->parseFriendAttack(reply)) << "a second friend's attack";
    EXPECT_TRUE(battle()->isPlayerAttackListEmpty());
}

TEST_F(NewBattleDataExchangeTest, AFriendsAttackTheModelRefusesIsNotPlayed) {
    createBattle();
    screen()->setState(NewBattleLayer::kStatePlayerTurn);
    EXPECT_FALSE(battle()->parseFriendAttack("1#10|17"));
    // A refused reply does not use up the one attack of the battle, and the player's turn goes on.
    EXPECT_FALSE(battle()->isFriendAttackUsed());
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStatePlayerTurn);
    step(0.1f);
    EXPECT_EQ(playbacks(), 0);
}

TEST_F(NewBattleDataExchangeTest, AGivenUpTurnTakesNoLockBack) {
    createBattle();
    screen()->setState(NewBattleLayer::kStateWaiting);
    // Set as if two moves were still on their way, so that the check at the end can see the
    // counter cleared.
    screen()->setCounter(SIGNAL_MOVE_DONE, 2);
    ASSERT_TRUE(battle()->parseTurnReply("22#120001#1#3#0"));
    // Read right before the failure is reported: giving up the turn may neither take a lock nor
    // hand back one it does not hold.
    const int locks = CommonUtils::getTouchLockCount();
    battle()->onAttackRequestFailed();
    EXPECT_EQ(CommonUtils::getTouchLockCount(), locks);
    EXPECT_TRUE(battle()->isPlayerAttackListEmpty());
    EXPECT_EQ(screen()->getState(), NewBattleLayer::kStatePlayerTurn);
    EXPECT_EQ(screen()->getCounter(SIGNAL_MOVE_DONE), 0);
}

TEST_F(NewBattleDataExchangeTest, AChallengeBattleIsCreatedThroughTheSameHandler) {
    m_server.reply("User/CreateChallengeBattle_Pve", FakeGameReply::success(kBattle10101));
    // Sent past the model, directly through the web layer. The model still loads the battle, so it
    // goes by the reply and does not depend on having asked for it.
    CWeb::getInstance()->createChallengeBattle_Pve(10101);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(sentParams("User/CreateChallengeBattle_Pve"),
              (std::map<std::string, std::string>{{"id", "10101"}}));
    EXPECT_EQ(battle()->getStageId(), 10101);
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_BATTLE);
}

TEST_F(NewBattleDataExchangeTest, ATurnRetriedAfterItsTimeOutCountsOnceOnTheLocalServer) {
    // A local server that works out its own battle state answers here in place of replies laid
    // down by the test. The test keeps a share in it to question it directly at the end.
    auto peer = std::make_shared<BattlePeer>(std::string(GX_RES_DIR) + "/Data/");
    BattlePeer::install(m_server, peer);
    battle()->requestBattleStart(10101);
    ASSERT_TRUE(waitForAnswers());
    markPlaybacks();
    screen()->setState(NewBattleLayer::kStateWaiting);

    // The server plays the turn, but its answer comes after the client's 20 s.
    const size_t before = m_server.requestCount();
    battle()->requestAttack({{"stage", "0"}, {"poke", "2,5"}, {"enemy", "0"}});
    // The server must have the first sending before the clock jumps; otherwise the time-out could
    // come before there is a played turn to repeat. The 20 seconds here are real time and only an
    // upper limit.
    ASSERT_TRUE(m_server.waitForRequests(before + 1, std::chrono::seconds(20)));
    GxDirector::sharedDirector()->getScheduler()->update(21.0f);
    ASSERT_EQ(popups().size(), 1u);
    popups()[0]->onRetry();
    ASSERT_TRUE(waitForAnswers());
    // Whichever of the two answers comes first is the turn's; the other finds it answered.
    ASSERT_TRUE(m_server.waitForRequests(before + 2, std::chrono::seconds(20)));
    ASSERT_TRUE(waitForAnswers());

    const std::vector<FakeGameRequest> turns = m_server.requests("user/battle_pve1");
    ASSERT_EQ(turns.size(), 2u);
    // The retry carries the key of the first sending. By this key the server knows the turn again
    // and sends its stored answer.
    EXPECT_EQ(turns[1].idempotencyKey, turns[0].idempotencyKey);
    EXPECT_TRUE(turns[1].replayed) << "the stored answer, the turn not played again";
    EXPECT_EQ(playbacks(), 1);
    // One strike takes 720 from 1200 and leaves 480; a second one would have left nothing.
    EXPECT_EQ(battle()->getUnit(0).hp, 480) << "the strongman took the 11 and the king once";
    FakeGameRequest state;
    state.action = "User/GetBattle";
    state.params = turns[0].params;
    // The server is asked directly, with the turn's own parameters to name the session. Field 3 of
    // its battle state, after the status, the stage and the wave, is the hit points of place 0, so
    // both sides agree that the turn was played once.
    EXPECT_EQ(splitString(peer->answer(state).body, "#")[3], "480");
}

}  // namespace
}  // namespace gx::test
