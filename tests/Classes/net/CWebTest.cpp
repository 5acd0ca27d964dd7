/*
 * Checks the client's request catalogue, CWeb, against a fake game server: which route and body an
 * operation sends, and what its answer turns into. CWebTest shows the loading page, settles the
 * login and records posts into m_log through GameLog. Two tables carry the bulk: RouteCase
 * compares the sent request, OutcomeCase scripts a reply and compares posts, toasts, popups and
 * touch locks. The single tests after them cover what takes several steps, such as re-sends after
 * pauses, time limits, retry popups and the giving back of a sender's lock. A reply has to be
 * scripted before its request is sent.
 */
#include "Classes/net/CWeb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/localserver/BattlePeer.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/net/AccountCredentials.h"
#include "Classes/net/PublishManager.h"
#include "Classes/net/ServerEndpoints.h"
#include "Classes/net/WebEvent.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CLayerSearchPlayerAlert.h"
#include "Classes/ui/CLayerLoading.h"
#include "Classes/ui/CLayerRetry.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxSelectors.h"
#include "engine/base/GxString.h"
#include "engine/nodes/GxLayer.h"
#include "engine/services/GxNotificationCenter.h"
#include "tests/support/GameLog.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GxRefusingPort.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;

// Real time allowed for a request to reach the server, as opposed to the scheduler time that
// advance() makes up. It bounds the wait of a failing run.
constexpr auto kWallTimeout = std::chrono::seconds(20);

// Every id the catalogue posts.
constexpr int kEvents[] = {
    kWebEventNothingNew,        kWebEventAccountRefused,     kWebEventLegionChosen,
    kWebEventLegionSaved,       kWebEventExchanged,          kWebEventFriendInvited,
    kWebEventFriendRemoved,     kWebEventPlayersFound,       kWebEventNoPlayerFound,
    kWebEventFriendAccepted,    kWebEventFriendAcceptFailed, kWebEventMailSent,
    kWebEventPlayerProfiles,    kWebEventNoPlayerProfiles,   kWebEventStrangers,
    kWebEventFriendList,        kWebEventMailList,           kWebEventRewardMailClaimed,
    kWebEventRewardMailRefused, kWebEventRecharged,          kWebEventRechargeRefused,
    kWebEventGeneralTrained,    kWebEventTrainRefused,       kWebEventGeneralPromoted,
    kWebEventPromoteRefused,    kWebEventStrategyRefused,    kWebEventNoEventRank,
    kWebEventCurrentEvent,      kWebEventEventRank,          kWebEventEventRankList,
    kWebEventRarityRaised,      kWebEventRarityRefused,      kWebEventEquipmentPutOn,
    kWebEventEquipRefused,      kWebEventCounselorChanged,   kWebEventCounselorRefused,
    kWebEventStrategiesSaved,   kWebEventStrategiesRefused,
};

// Every notification the catalogue (and the battle model, for a challenge battle) posts.
constexpr const char* kNotifications[] = {
    "GetInfoSuccess",
    "SetNameSucess",
    "SetNameError",
    "GoldToCashSucess",
    "GoldToCashError",
    "WEBDATA_GET_CURRENT_EVENT_MY_RANK",
    "ChangeBattleArray",
    "GetBattle",
    "WEBDATA_MopUp_SUCCESS",
    "ResetChallenge",
    "WEBDATA_STRATEGY_USE_SUCCESS",
    "WEB_SelectedPoker_success",
    "WEB_friendAttack_success",
    "WEBDATA_CREAT_BATTLE_PVE_SUCCESS",
};

// A window for the friend's attack to close.
class Screen : public GxLayer {
public:
    // Has the shape pushWindow takes for creating a window and ignores both arguments. The layer
    // is returned autoreleased, so it lives on only if the window stack retains it.
    static GxLayer* create(GxObject*, int) {
        auto* screen = new Screen();
        screen->init();
        screen->autorelease();
        return screen;
    }
};

// The catalogue against the fake game server, on the loading page of a launched game (toasts need a
// page).
class CWebTest : public GameServerFixture {
protected:
    // The order matters: the page has to stand before the pending login callback is replaced with
    // null, and the recorder comes last so that posts made while starting up stay out of m_log. A
    // fatal failure in showing the page returns early, with m_recorder still null.
    void SetUp() override {
        GameServerFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(showLoadingPage());
        // The loading page's start screen logs in at once (these search paths hold no intro); its waiting
        // callback would check the version at every login result these tests give.
        PublishManager::getInstance()->login(nullptr);
        m_recorder = std::make_unique<GameLog>(kEvents, kNotifications, m_log);
    }

    void TearDown() override {
        m_recorder.reset();
        GameServerFixture::TearDown();
    }

    // Scheduler time for the game, in steps of dt.
    void advance(float seconds, float dt = 0.25f) {
        // Takes as many steps as it needs to reach the asked time: 0.75 s is three steps of 0.25,
        // 20.5 s is 82. A quarter is exact in binary, so the sum does not drift. It steps the
        // director's scheduler alone; m_httpScheduler has to be stepped apart.
        for (float done = 0.0f; done < seconds; done += dt) {
            director()->getScheduler()->update(dt);
        }
    }

    size_t requestsOf(const std::string& action) const { return m_server.requests(action).size(); }

    Log m_log;
    std::unique_ptr<GameLog> m_recorder;
};

// Operation -> route and body.

struct RouteCase {
    const char* name;
    // Kept as a function because the table is built before a fixture exists; CWeb is first asked
    // for when the test calls it, with the server already in place.
    std::function<void()> send;
    const char* route;
    // As sent: no account is stored, so the body starts with the client version.
    const char* body;
};

// GoogleTest finds this overload by its name and prints the case with it; otherwise a failure
// would show the struct as raw bytes.
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class CWebRouteTest : public CWebTest, public ::testing::WithParamInterface<RouteCase> {};

// Sends one operation and compares the request as the server got it. What the answer leads to is
// left to the outcome table, so the reply is a bare success with no payload for all rows.
TEST_P(CWebRouteTest, SendsItsRouteWithItsParametersUnderTheLoadingOverlay) {
    const RouteCase& c = GetParam();
    m_server.reply(c.route, FakeGameReply::success(""));
    // Gives the login token that the CreatUser row sends as token=tok-1; the other rows expect no
    // token in their body, though it is set for them too.
    PublishManager::getInstance()->onLoginResult(0, "tok-1");
    c.send();
    // Read at once after sending, before the answer is taken up, since the count goes back when it
    // has been handled.
    EXPECT_EQ(CLayerLoading::getInstance()->getPendingCount(), 1);
    ASSERT_TRUE(m_server.waitForRequests(1, kWallTimeout));
    const std::vector<FakeGameRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].action, c.route);
    EXPECT_EQ(requests[0].body, c.body);
    ASSERT_TRUE(waitForAnswers());
}

CWeb* web() {
    return CWeb::getInstance();
}

// The bodies show the common form: the client version first, then the parameters sorted by name
// and form-encoded. A space becomes +, a comma %2C, a dollar %24, an ampersand %26, so hi & bye is
// sent as hi+%26+bye. An empty value keeps its name, as in name= for a mail without one. The
// arguments spelled ignored do not reach the body, and CreatUser adds the fields from, platform
// and token on its own.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CWebRouteTest,
    ::testing::Values(
        RouteCase{"CreatUser", [] { web()->CreatUser("ignored"); }, "User/CreatUser",
                  "&clientver=0&from=4&platform=ios&token=tok-1"},
        RouteCase{"GetInfo", [] { web()->GetInfo("ignored"); }, "User/GetInfo", "&clientver=0"},
        RouteCase{"UpdateTutorial", [] { web()->UpdateTutorial("1001,1002"); }, "user/UpdateTutorial",
                  "&clientver=0&text=1001%2C1002"},
        RouteCase{"changeName", [] { web()->changeName("Cao Cao"); }, "user/SetName",
                  "&clientver=0&name=Cao+Cao"},
        RouteCase{"turnGoldToCash", [] { web()->turnGoldToCash("1"); }, "user/GoldToCash",
                  "&clientver=0&count=1"},
        RouteCase{"recharge", [] { web()->recharge("r-9"); }, "User/AddGold", "&clientver=0&id=r-9"},
        RouteCase{"getCurEventInfo", [] { web()->getCurEventInfo(); }, "user/GetActivity", "&clientver=0"},
        RouteCase{"getCurEventMyRank", [] { web()->getCurEventMyRank(); }, "user/getuserranknum",
                  "&clientver=0"},
        RouteCase{"getCurEventRankList", [] { web()->getCurEventRankList(); }, "user/getrank",
                  "&clientver=0"},
        RouteCase{"ChangeBattleArray", [] { web()->ChangeBattleArray("2"); }, "User/ChangeBattleArray",
                  "&clientver=0&id=2"},
        RouteCase{"EditBattleArray",
                  [] {
                      // The info is given before the id here, yet the id comes first in the body:
                      // the order of sending does not follow the order in the call.
                      web()->EditBattleArray({{"info", "110001$0$110002"}, {"id", "1"}});
                  },
                  "User/EditBattleArray", "&clientver=0&id=1&info=110001%240%24110002"},
        RouteCase{"GetBattle", [] { web()->GetBattle("ignored"); }, "User/GetBattle", "&clientver=0"},
        RouteCase{"Battle_MopUp", [] { web()->Battle_MopUp(1203, 10); }, "User/MopUp",
                  "&clientver=0&count=10&id=1203"},
        RouteCase{"createChallengeBattle_Pve", [] { web()->createChallengeBattle_Pve(5001); },
                  "User/CreateChallengeBattle_Pve", "&clientver=0&id=5001"},
        RouteCase{"resetChallenge", [] { web()->resetChallenge(); }, "user/Createchallenge", "&clientver=0"},
        RouteCase{"strategySelect", [] { web()->strategySelect(3001, "0,2", 7); }, "user/Sp",
                  "&clientver=0&itemid=3001&list=0%2C2&num=7"},
        RouteCase{"endWait of lists",
                  [] {
                      // The vector types are written out to choose the overload for lists. The
                      // numbers 1, 2, 5 are joined with commas, and the empty list is still sent,
                      // as change_list= without a value.
                      web()->endWait(std::vector<int>{1, 2, 5}, std::vector<int>{});
                  },
                  "user/end_wait", "&clientver=0&change_list=&index_list=1%2C2%2C5"},
        RouteCase{"endWait of texts", [] { web()->endWait("3", "0,1"); }, "user/end_wait",
                  "&clientver=0&change_list=0%2C1&index_list=3"},
        RouteCase{"friendAttack", [] { web()->friendAttack(3002, 1, 10042); }, "user/Sp",
                  "&clientver=0&enemy=1&friend=10042&itemid=3002"},
        RouteCase{"SendMail", [] { web()->SendMail("hi & bye", "", 10042); }, "User/SendMail",
                  "&clientver=0&name=&text=hi+%26+bye&to=10042"},
        RouteCase{"GetPlayerInfo",
                  [] {
                      // Several players are asked for in one id parameter; its comma goes out as
                      // %2C, so it stays a single field.
                      web()->GetPlayerInfo({{"id", "10042,10043"}});
                  },
                  "User/GetPlayerInfo", "&clientver=0&id=10042%2C10043"},
        RouteCase{"RefashFirend", [] { web()->RefashFirend(); }, "User/RefashFirend", "&clientver=0"},
        RouteCase{"SendFriend", [] { web()->SendFriend("10042"); }, "User/SendFriend",
                  "&clientver=0&id=10042"},
        RouteCase{"addFriend", [] { web()->addFriend(77); }, "User/addFriend", "&clientver=0&id=77"},
        RouteCase{"deleteFriend", [] { web()->deleteFriend("10042"); }, "User/DelFriend",
                  "&clientver=0&id=10042"},
        RouteCase{"updateFriend", [] { web()->updateFriend(); }, "User/getfirned", "&clientver=0"},
        RouteCase{"searchFriend", [] { web()->searchFriend("cao"); }, "User/SearchFriend",
                  "&clientver=0&str=cao"},
        RouteCase{"GetMail", [] { web()->GetMail("1700000000"); }, "User/GetMail",
                  "&clientver=0&time=1700000000"},
        RouteCase{"GetSystemRewardMail", [] { web()->GetSystemRewardMail(31); }, "User/get_mail_item",
                  "&clientver=0&id=31"},
        RouteCase{"trainGeneral", [] { web()->trainGeneral(110001); }, "User/lvup", "&clientver=0&id=110001"},
        RouteCase{"promoteGeneral", [] { web()->promoteGeneral(110001); }, "User/general_lvup",
                  "&clientver=0&id=110001"},
        RouteCase{"generalRarityUp", [] { web()->generalRarityUp("110001"); }, "user/GeneralRarityUp",
                  "&clientver=0&id=110001"},
        RouteCase{"generalEquipPutOn", [] { web()->generalEquipPutOn(110001, 2001, 4); },
                  "user/equip_general", "&clientver=0&equipid=2001&id=110001&src=4"},
        RouteCase{"changeCounselor", [] { web()->changeCounselor(190001); }, "user/ChangeStaff",
                  "&clientver=0&id=190001"},
        RouteCase{"changeStrategy",
                  [] {
                      // A zero in the middle is sent with the rest, giving 11%2C0%2C12. Dropping
                      // it would move 12 up into the second place. The row after this one shows
                      // that no slots at all give an empty list value.
                      web()->changeStrategy(7, {11, 0, 12});
                  },
                  "user/EditStaff", "&clientver=0&id=7&list=11%2C0%2C12"},
        RouteCase{"changeStrategy of no slots", [] { web()->changeStrategy(7, {}); }, "user/EditStaff",
                  "&clientver=0&id=7&list="},
        RouteCase{"Exchange",
                  [] {
                      // The flag does not travel: the body holds the two parameters and nothing
                      // for it. It concerns the sender's touch lock when the exchange fails, which
                      // two tests further down follow through.
                      web()->Exchange({{"id", "12"}, {"count", "1"}}, true);
                  },
                  "User/Exchange", "&clientver=0&count=1&id=12"}),
    [](const ::testing::TestParamInfo<RouteCase>& info) {
        // GoogleTest accepts letters, digits and underscores in a case name, so endWait of lists
        // becomes endWait_of_lists. Names in the table must still differ after that change, as a
        // duplicate name stops the suite.
        std::string name = info.param.name;
        for (char& c : name) {
            // The cast keeps isalnum within its allowed range; a negative char would be undefined
            // behaviour.
            c = isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// Route x status -> outcome.

struct OutcomeCase {
    const char* name;
    std::function<void()> send;
    const char* route;
    // Status, payload or HTTP error the server answers with whenever the route is asked; a wrongly
    // repeated request would get it too and show in the count.
    FakeGameReply reply;
    // Events and notifications in the order they came.
    Log posts;
    // Texts shown to the player, compared whole. An empty list says that no toast may appear,
    // which goes for the posts as well: a row states the complete outcome, not a part of it.
    Log toasts;
    bool popup;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

// Status 1 with this payload. Handlers that pass the raw answer on post it with the status in
// front: ok("a%b") is heard as 1#a%b.
FakeGameReply ok(const std::string& payload) {
    return FakeGameReply::success(payload);
}

// Status 0: the server understood the request and said no. Its payload may hold a reason, a code
// or nothing, and the operations treat these differently.
FakeGameReply refused(const std::string& payload) {
    return FakeGameReply::status('0', payload);
}

class CWebOutcomeTest : public CWebTest, public ::testing::WithParamInterface<OutcomeCase> {};

// Plays one row from the scripted reply to what the player or a listener can notice. Checking the
// empty lists matters as much as the full ones, since a failure told twice, by toast and popup,
// would otherwise pass.
TEST_P(CWebOutcomeTest, TurnsTheAnswerIntoItsOutcome) {
    const OutcomeCase& c = GetParam();
    m_server.reply(c.route, c.reply);
    c.send();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_log, c.posts);
    EXPECT_EQ(toasts(), c.toasts);
    EXPECT_EQ(popups().size(), c.popup ? 1u : 0u);
    EXPECT_EQ(requestsOf(c.route), 1u) << "answered once, nothing sent again";
    EXPECT_FALSE(CLayerLoading::getInstance()->isShown());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), static_cast<int>(c.toasts.size()))
        << "no lock is left but the toasts' own";
}

// Two things vary by operation and are fixed here. The first is the payload: some posts keep the
// status in front (event 39: 1#77), others carry the bare payload (event 35: 5,6). The second is
// how a failure is told: by popup, by toast, by an event or by several of these. A refusal and a
// server error may differ for one operation: strategySelect posts event 96 with a toast when
// refused but shows a popup on error 500. In the CreatUser rows status 2 shows its reason as a
// toast, or a fixed text when it is empty.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CWebOutcomeTest,
    ::testing::Values(
        // Account.
        OutcomeCase{"CreatUserFailsTheUserCheck",
                    [] { web()->CreatUser(""); },
                    "User/CreatUser",
                    FakeGameReply::status('2', "bad token"),
                    {"event 2: 2#bad token"},
                    {"bad token"},
                    false},
        OutcomeCase{"CreatUserFailsTheUserCheckWithoutAReason",
                    [] { web()->CreatUser(""); },
                    "User/CreatUser",
                    FakeGameReply::status('2', ""),
                    {"event 2: 2#"},
                    {"用户验证失败"},
                    false},
        OutcomeCase{
            "CreatUserRefused", [] { web()->CreatUser(""); }, "User/CreatUser", refused(""), {}, {}, true},
        OutcomeCase{"GetInfo",
                    [] { web()->GetInfo(""); },
                    "User/GetInfo",
                    ok("a%b"),
                    {"note GetInfoSuccess: 1#a%b"},
                    {},
                    false},
        OutcomeCase{"GetInfoServerError",
                    [] { web()->GetInfo(""); },
                    "User/GetInfo",
                    FakeGameReply::httpError(500),
                    {},
                    {},
                    true},
        OutcomeCase{"UpdateTutorial",
                    [] { web()->UpdateTutorial("1"); },
                    "user/UpdateTutorial",
                    ok(""),
                    {},
                    {},
                    false},
        OutcomeCase{"UpdateTutorialRefused",
                    [] { web()->UpdateTutorial("1"); },
                    "user/UpdateTutorial",
                    refused(""),
                    {},
                    {},
                    true},
        OutcomeCase{"changeName",
                    [] { web()->changeName("曹操"); },
                    "user/SetName",
                    ok("曹操#90"),
                    {"note SetNameSucess: 曹操#90"},
                    {},
                    false},
        OutcomeCase{"changeNameRefused",
                    [] { web()->changeName("曹操"); },
                    "user/SetName",
                    refused("2"),
                    {"note SetNameError: 2"},
                    {},
                    false},
        OutcomeCase{"turnGoldToCash",
                    [] { web()->turnGoldToCash("1"); },
                    "user/GoldToCash",
                    ok("5000#88"),
                    {"note GoldToCashSucess: 5000#88"},
                    {},
                    false},
        OutcomeCase{"turnGoldToCashRefused",
                    [] { web()->turnGoldToCash("1"); },
                    "user/GoldToCash",
                    refused("1"),
                    {"note GoldToCashError: 1"},
                    {},
                    false},
        OutcomeCase{"recharge",
                    [] { web()->recharge("r"); },
                    "User/AddGold",
                    ok("500#120#2"),
                    {"event 84: 1#500#120#2"},
                    {},
                    false},
        OutcomeCase{"rechargeRefused",
                    [] { web()->recharge("r"); },
                    "User/AddGold",
                    refused("x"),
                    {"event 85: 0#x"},
                    {"充值失败"},
                    false},
        OutcomeCase{"getCurEventInfo",
                    [] { web()->getCurEventInfo(); },
                    "user/GetActivity",
                    ok("3#1"),
                    {"event 101: 1#3#1"},
                    {},
                    false},
        OutcomeCase{"getCurEventInfoRefused",
                    [] { web()->getCurEventInfo(); },
                    "user/GetActivity",
                    refused(""),
                    {},
                    {},
                    true},
        OutcomeCase{"getCurEventMyRank",
                    [] { web()->getCurEventMyRank(); },
                    "user/getuserranknum",
                    ok("12"),
                    {"note WEBDATA_GET_CURRENT_EVENT_MY_RANK: 12", "event 102: 12"},
                    {},
                    false},
        OutcomeCase{"getCurEventMyRankRefused",
                    [] { web()->getCurEventMyRank(); },
                    "user/getuserranknum",
                    refused(""),
                    {"event 100: "},
                    {},
                    false},
        OutcomeCase{"getCurEventRankList",
                    [] { web()->getCurEventRankList(); },
                    "user/getrank",
                    ok("a|b"),
                    {"event 103: a|b"},
                    {},
                    false},
        // Legion and battle.
        OutcomeCase{"ChangeBattleArray",
                    [] { web()->ChangeBattleArray("2"); },
                    "User/ChangeBattleArray",
                    ok("2"),
                    {"note ChangeBattleArray: 2", "event 5: 2"},
                    {},
                    false},
        OutcomeCase{"ChangeBattleArrayRefused",
                    [] { web()->ChangeBattleArray("2"); },
                    "User/ChangeBattleArray",
                    refused(""),
                    {},
                    {},
                    true},
        OutcomeCase{"EditBattleArray",
                    [] {
                        web()->EditBattleArray({{"id", "1"}});
                    },
                    "User/EditBattleArray",
                    ok("1"),
                    {"event 7: 1#1"},
                    {},
                    false},
        OutcomeCase{"GetBattleNoneRunning",
                    [] { web()->GetBattle(""); },
                    "User/GetBattle",
                    refused("0"),
                    {"note GetBattle: 0#0"},
                    {},
                    false},
        OutcomeCase{"GetBattleRunning",
                    [] { web()->GetBattle(""); },
                    "User/GetBattle",
                    ok("1001#3"),
                    {"note GetBattle: 1#1001#3"},
                    {},
                    false},
        OutcomeCase{"GetBattleServerError",
                    [] { web()->GetBattle(""); },
                    "User/GetBattle",
                    FakeGameReply::httpError(500),
                    {},
                    {},
                    true},
        OutcomeCase{"MopUp",
                    [] { web()->Battle_MopUp(1203, 3); },
                    "User/MopUp",
                    ok("r"),
                    {"note WEBDATA_MopUp_SUCCESS: 1#r"},
                    {},
                    false},
        OutcomeCase{"MopUpRefused",
                    [] { web()->Battle_MopUp(1203, 3); },
                    "User/MopUp",
                    refused("体力不足"),
                    {},
                    {"体力不足"},
                    false},
        OutcomeCase{"MopUpServerError",
                    [] { web()->Battle_MopUp(1203, 3); },
                    "User/MopUp",
                    FakeGameReply::httpError(500),
                    {},
                    {"服务器错误"},
                    false},
        OutcomeCase{"MopUpUnknownAction",
                    [] { web()->Battle_MopUp(1203, 3); },
                    "User/MopUp",
                    FakeGameReply::httpError(404),
                    {},
                    {"请求类型错误"},
                    false},
        // A battle the model cannot read is not announced (the battle's own tests read good ones).
        OutcomeCase{"CreateChallengeBattleUnreadable",
                    [] { web()->createChallengeBattle_Pve(5001); },
                    "User/CreateChallengeBattle_Pve",
                    ok("battle"),
                    {},
                    {"网络请求失败"},
                    false},
        OutcomeCase{"CreateChallengeBattleRefused",
                    [] { web()->createChallengeBattle_Pve(5001); },
                    "User/CreateChallengeBattle_Pve",
                    refused(""),
                    {},
                    {},
                    true},
        OutcomeCase{"resetChallenge",
                    [] { web()->resetChallenge(); },
                    "user/Createchallenge",
                    ok("3"),
                    {"note ResetChallenge: 1#3"},
                    {},
                    false},
        OutcomeCase{"resetChallengeRefused",
                    [] { web()->resetChallenge(); },
                    "user/Createchallenge",
                    refused("今日次数已用完"),
                    {},
                    {"今日次数已用完"},
                    false},
        OutcomeCase{"resetChallengeServerError",
                    [] { web()->resetChallenge(); },
                    "user/Createchallenge",
                    FakeGameReply::httpError(500),
                    {},
                    {"服务器错误"},
                    false},
        OutcomeCase{"resetChallengeUserCheckWithoutAReason",
                    [] { web()->resetChallenge(); },
                    "user/Createchallenge",
                    FakeGameReply::status('2', ""),
                    {},
                    {"用户验证失败"},
                    false},
        OutcomeCase{"strategySelect",
                    [] { web()->strategySelect(3001, "", 0); },
                    "user/Sp",
                    ok("7"),
                    {"note WEBDATA_STRATEGY_USE_SUCCESS: 1#7"},
                    {},
                    false},
        OutcomeCase{"strategySelectRefused",
                    [] { web()->strategySelect(3001, "", 0); },
                    "user/Sp",
                    refused("x"),
                    {"event 96: 0#x"},
                    {"计策使用失败"},
                    false},
        OutcomeCase{"strategySelectServerError",
                    [] { web()->strategySelect(3001, "", 0); },
                    "user/Sp",
                    FakeGameReply::httpError(500),
                    {},
                    {},
                    true},
        OutcomeCase{"endWait",
                    [] { web()->endWait("1", "2"); },
                    "user/end_wait",
                    ok("1,2"),
                    {"note WEB_SelectedPoker_success: 1,2"},
                    {},
                    false},
        OutcomeCase{
            "endWaitRefused", [] { web()->endWait("1", "2"); }, "user/end_wait", refused(""), {}, {}, true},
        OutcomeCase{"friendAttack",
                    [] { web()->friendAttack(3002, 1, 10042); },
                    "user/Sp",
                    ok("9"),
                    {"note WEB_friendAttack_success: 1#9"},
                    {},
                    false},
        // Friends and mail.
        OutcomeCase{"SendMail",
                    [] { web()->SendMail("t", "", 1); },
                    "User/SendMail",
                    ok(""),
                    {"event 41: 1#"},
                    {},
                    false},
        OutcomeCase{"SendMailRefused",
                    [] { web()->SendMail("t", "", 1); },
                    "User/SendMail",
                    refused(""),
                    {},
                    {},
                    true},
        OutcomeCase{"GetPlayerInfo",
                    [] {
                        // The answer is passed on as it came, with its status, so a listener has
                        // to skip the 1# before it cuts the profiles apart.
                        web()->GetPlayerInfo({{"id", "1"}});
                    },
                    "User/GetPlayerInfo",
                    ok("p"),
                    {"event 70: 1#p"},
                    {},
                    false},
        OutcomeCase{"GetPlayerInfoNoneFound",
                    [] {
                        // A refusal is an ordinary result here, no player found, so it becomes an
                        // event of its own and no popup is shown.
                        web()->GetPlayerInfo({{"id", "1"}});
                    },
                    "User/GetPlayerInfo",
                    refused(""),
                    {"event 71: 0#"},
                    {},
                    false},
        OutcomeCase{"RefashFirend",
                    [] { web()->RefashFirend(); },
                    "User/RefashFirend",
                    ok("1,2"),
                    {"event 72: 1,2"},
                    {},
                    false},
        OutcomeCase{"SendFriend",
                    [] { web()->SendFriend("5"); },
                    "User/SendFriend",
                    ok(""),
                    {"event 31: 1#"},
                    {},
                    false},
        OutcomeCase{"addFriend",
                    [] { web()->addFriend(77); },
                    "User/addFriend",
                    ok("77"),
                    {"event 39: 1#77"},
                    {},
                    false},
        OutcomeCase{"addFriendRefused",
                    [] { web()->addFriend(77); },
                    "User/addFriend",
                    refused("1"),
                    {"event 40: 1"},
                    {},
                    false},
        OutcomeCase{"addFriendServerError",
                    [] { web()->addFriend(77); },
                    "User/addFriend",
                    FakeGameReply::httpError(500),
                    {"event 40: "},
                    {},
                    false},
        OutcomeCase{"deleteFriend",
                    [] { web()->deleteFriend("77"); },
                    "User/DelFriend",
                    ok("77"),
                    {"event 33: 1#77"},
                    {},
                    false},
        OutcomeCase{"updateFriend",
                    [] { web()->updateFriend(); },
                    "User/getfirned",
                    ok(""),
                    {"event 73: "},
                    {},
                    false},
        OutcomeCase{"updateFriendRefused",
                    [] { web()->updateFriend(); },
                    "User/getfirned",
                    refused(""),
                    {},
                    {},
                    true},
        OutcomeCase{"searchFriend",
                    [] { web()->searchFriend("cao"); },
                    "User/SearchFriend",
                    ok("5,6"),
                    {"event 35: 5,6"},
                    {},
                    false},
        OutcomeCase{"searchFriendNoneFound",
                    [] { web()->searchFriend("cao"); },
                    "User/SearchFriend",
                    refused(""),
                    {"event 36: "},
                    {},
                    false},
        OutcomeCase{"GetMail",
                    [] { web()->GetMail("0"); },
                    "User/GetMail",
                    ok("m1%m2"),
                    {"event 75: m1%m2"},
                    {},
                    false},
        OutcomeCase{"GetMailNothingNew",
                    [] { web()->GetMail("0"); },
                    "User/GetMail",
                    refused(""),
                    {"event 0: "},
                    {},
                    false},
        OutcomeCase{"GetSystemRewardMail",
                    [] { web()->GetSystemRewardMail(31); },
                    "User/get_mail_item",
                    ok("r#31|5#1#2"),
                    {"event 77: r#31|5#1#2"},
                    {},
                    false},
        OutcomeCase{"GetSystemRewardMailRefused",
                    [] { web()->GetSystemRewardMail(31); },
                    "User/get_mail_item",
                    refused("31"),
                    {"event 0: 31", "event 78: 31"},
                    {},
                    false},
        // Generals, strategies and exchange.
        OutcomeCase{"trainGeneral",
                    [] { web()->trainGeneral(110001); },
                    "User/lvup",
                    ok("900#110001#5"),
                    {"event 90: 1#900#110001#5"},
                    {},
                    false},
        OutcomeCase{"trainGeneralRefused",
                    [] { web()->trainGeneral(110001); },
                    "User/lvup",
                    refused("x"),
                    {"event 91: 0#x"},
                    {"训练失败"},
                    false},
        OutcomeCase{"trainGeneralBadReply",
                    [] { web()->trainGeneral(110001); },
                    "User/lvup",
                    FakeGameReply::raw("x#"),
                    {},
                    {},
                    true},
        OutcomeCase{"promoteGeneralRefused",
                    [] { web()->promoteGeneral(110001); },
                    "User/general_lvup",
                    refused(""),
                    {"event 93: 0#"},
                    {"升官失败"},
                    false},
        OutcomeCase{"generalRarityUp",
                    [] { web()->generalRarityUp("110001"); },
                    "user/GeneralRarityUp",
                    ok("110001#3"),
                    {"event 104: 1#110001#3"},
                    {},
                    false},
        OutcomeCase{"generalRarityUpRefused",
                    [] { web()->generalRarityUp("110001"); },
                    "user/GeneralRarityUp",
                    refused(""),
                    {"event 105: 0#"},
                    {"突破失败"},
                    false},
        OutcomeCase{"generalEquipPutOnRefused",
                    [] { web()->generalEquipPutOn(110001, 2001, 0); },
                    "user/equip_general",
                    refused(""),
                    {"event 107: 0#"},
                    {"装备失败"},
                    false},
        OutcomeCase{"changeCounselorRefused",
                    [] { web()->changeCounselor(190001); },
                    "user/ChangeStaff",
                    refused(""),
                    {"event 109: 0#"},
                    {"更换军师失败"},
                    false},
        OutcomeCase{"changeStrategy",
                    [] { web()->changeStrategy(7, {1}); },
                    "user/EditStaff",
                    ok("7"),
                    {"event 110: 1#7"},
                    {},
                    false},
        OutcomeCase{"changeStrategyRefused",
                    [] { web()->changeStrategy(7, {1}); },
                    "user/EditStaff",
                    refused(""),
                    {"event 111: 0#"},
                    {"计策配置失败"},
                    false},
        OutcomeCase{"Exchange",
                    [] {
                        web()->Exchange({{"id", "12"}}, true);
                    },
                    "User/Exchange",
                    ok("5#1#2"),
                    {"event 27: 5#1#2"},
                    {},
                    false}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST_F(CWebTest, AFailedAccountCreationStoresNothing) {
    // The payload looks just like a good account; the status alone marks the failure. A handler
    // that stored the account before looking at the status would be caught here.
    m_server.reply("User/CreatUser", FakeGameReply::status('2', "10001#pw"));
    web()->CreatUser("");
    ASSERT_TRUE(waitForAnswers());
    // An empty query string means that no account is stored, since a stored id and password would
    // be in it.
    EXPECT_EQ(buildAccountQuery(), "");
    EXPECT_EQ(requestsOf("User/GetInfo"), 0u);
}

TEST_F(CWebTest, AnAccountCreatedAsksForTheLoginDataWithIt) {
    // The payload is the new id and password, cut at the #. The client stores them and asks for
    // the login data by itself, which is why the test calls nothing but CreatUser.
    m_server.reply("User/CreatUser", ok("10001#pw"));
    m_server.reply("User/GetInfo", ok("x"));
    web()->CreatUser("");
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_log, (Log{"note GetInfoSuccess: 1#x"}));
    // With an account stored the body starts with it, in front of the client version; the route
    // table shows the same request without one.
    EXPECT_EQ(m_server.lastRequest("User/GetInfo").body, "userid=10001&pwd=pw&clientver=0");
}

TEST_F(CWebTest, TwoRequestsOutstandingEachReachTheirOwnHandler) {
    m_server.reply("User/lvup", ok("1"));
    m_server.reply("User/SearchFriend", refused(""));
    // Both go out before an answer is taken up, so the overlay counts two. One gets a success and
    // one a refusal, which makes a mix-up visible: the training ends in event 90 with its payload,
    // the search in event 36.
    web()->trainGeneral(1);
    web()->searchFriend("x");
    EXPECT_EQ(CLayerLoading::getInstance()->getPendingCount(), 2);
    ASSERT_TRUE(waitForAnswers());
    // Answered as they arrive, in either order.
    std::sort(m_log.begin(), m_log.end());
    EXPECT_EQ(m_log, (Log{"event 36: ", "event 90: 1#1"}));
}

TEST_F(CWebTest, ATutorialUpdateThatFailsIsSentAgainAfterGrowingPausesThenOffered) {
    m_server.reply("user/UpdateTutorial", FakeGameReply::httpError(500));
    web()->UpdateTutorial("1,2");
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(requestsOf("user/UpdateTutorial"), 1u);
    EXPECT_TRUE(popups().empty());

    // The pauses double from 1 to 16 seconds, 31 in all. With the first attempt these five
    // re-sends make the six requests counted after the loop.
    for (const float pause : {1.0f, 2.0f, 4.0f, 8.0f, 16.0f}) {
        const size_t sent = requestsOf("user/UpdateTutorial");
        // Stops a quarter second short of the pause: for the first one that is 0.75 s, three
        // steps, in which nothing may go out.
        advance(pause - 0.25f);
        ASSERT_TRUE(waitForAnswers());
        EXPECT_EQ(requestsOf("user/UpdateTutorial"), sent) << "nothing before the pause of " << pause << " s";
        // Passes the due moment by a quarter second, so the re-send has started whichever step it
        // falls on.
        advance(0.5f);
        // Waits for the request to arrive before its answer is waited for; the next pause counts
        // from the handling of that answer, so the loop must not go on earlier.
        ASSERT_TRUE(m_server.waitForRequests(sent + 1, kWallTimeout));
        ASSERT_TRUE(waitForAnswers());
        EXPECT_EQ(m_server.lastRequest("user/UpdateTutorial").params.at("text"), "1,2");
        EXPECT_TRUE(popups().empty() || pause == 16.0f);
    }
    EXPECT_EQ(requestsOf("user/UpdateTutorial"), 6u);
    ASSERT_EQ(popups().size(), 1u) << "after the last silent attempt the player is asked";
    EXPECT_NE(popups()[0]->getMessage().find(NET_STATUS_TEXT[kWebServerError]), std::string::npos);

    // Longer than all five pauses together, so a re-send still scheduled would show in the count.
    advance(60.0f);
    EXPECT_EQ(requestsOf("user/UpdateTutorial"), 6u) << "nothing more is sent while the popup waits";

    // The reply is changed before the player's retry, so this seventh request succeeds and nothing
    // more is due: the popup goes and none takes its place.
    m_server.reply("user/UpdateTutorial", ok(""));
    popups()[0]->onRetry();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(requestsOf("user/UpdateTutorial"), 7u);
    EXPECT_TRUE(popups().empty());
}

TEST_F(CWebTest, ATutorialUpdateWithARefusedConnectionWaitsBeforeItsNextAttempt) {
    // The connection itself is refused, so the fake server has no requests to count; the overlay's
    // pending count stands in for them.
    GxRefusingPort refusing;
    ASSERT_TRUE(setServerAddress("127.0.0.1:" + std::to_string(refusing.port())));
    web()->UpdateTutorial("1");
    // A re-send straight from the handler would keep a request in flight for good.
    ASSERT_TRUE(waitForAnswers());
    CLayerLoading* overlay = CLayerLoading::getInstance();
    // 27 frames of a thirtieth make 0.9 s, short of the first pause of one second. Both schedulers
    // are stepped in each frame, so a request sent too early would have its chance to run and be
    // seen.
    for (int frame = 0; frame < 27; ++frame) {
        director()->getScheduler()->update(1.0f / 30.0f);
        m_httpScheduler->update(1.0f / 30.0f);
        ASSERT_EQ(overlay->getPendingCount(), 0) << "nothing is sent during the pause, frame " << frame;
    }
    // Brings the time to 1.15 s, past the pause, and the second attempt is under way.
    advance(0.25f);
    EXPECT_EQ(overlay->getPendingCount(), 1) << "the next attempt after a second";
    ASSERT_TRUE(waitForAnswers());
    EXPECT_TRUE(popups().empty());
}

TEST_F(CWebTest, ANewerTutorialListEndsTheRetriesOfAnOlderOne) {
    m_server.script("user/UpdateTutorial", {FakeGameReply::httpError(500), ok("")});
    web()->UpdateTutorial("1");
    ASSERT_TRUE(waitForAnswers());
    // Sent without letting the pause of the older list run out, so its re-send is still waiting at
    // this moment. If it went out later, the server would end with 1 in place of the newer 1,2.
    web()->UpdateTutorial("1,2");
    ASSERT_TRUE(waitForAnswers());
    advance(40.0f);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(requestsOf("user/UpdateTutorial"), 2u) << "the older list is not sent again";
    EXPECT_EQ(m_server.lastRequest("user/UpdateTutorial").params.at("text"), "1,2");
    EXPECT_TRUE(popups().empty());
}

TEST_F(CWebTest, AnAddFriendThatTimesOutPostsItsFailureWithoutAPopup) {
    // This reply leaves the request hanging, so the test waits for its arrival at the server and
    // not for an answer.
    m_server.reply("User/addFriend", FakeGameReply::stalled());
    web()->addFriend(77);
    ASSERT_TRUE(m_server.waitForRequests(1, kWallTimeout));
    // 82 steps of a quarter second carry the request past its time limit. The result is the one a
    // server error gives in the outcome table: event 40 with an empty payload.
    advance(20.5f);
    EXPECT_EQ(m_log, (Log{"event 40: "}));
    EXPECT_TRUE(popups().empty());
    EXPECT_FALSE(CLayerLoading::getInstance()->isShown());
}

// Has no field for posts: the test expects an empty m_log for all rows. Nor is there one for a
// popup, as none may show.
struct FriendAttackCase {
    const char* name;
    FakeGameReply reply;
    Log toasts;
};

void PrintTo(const FriendAttackCase& c, std::ostream* os) {
    *os << c.name;
}

class CWebFriendAttackTest : public CWebTest, public ::testing::WithParamInterface<FriendAttackCase> {};

TEST_P(CWebFriendAttackTest, AFailureClosesTheWindowAndGivesTheLockBackWithoutAPopup) {
    const FriendAttackCase& c = GetParam();
    WindowManager* windows = WindowManager::getInstance();
    // Two windows are opened so that the count tells one closing from clearing the stack: 2
    // before, 1 after.
    windows->pushWindow(&Screen::create, nullptr);
    windows->pushWindow(&Screen::create, nullptr);
    // The strategy window holds one lock while the attack is under way.
    CommonUtils::lockTouches();
    m_server.reply("user/Sp", c.reply);
    web()->friendAttack(3002, 1, 10042);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(windows->getWindows(GAME_SCENE_LOADING).size(), 1u);
    EXPECT_EQ(toasts(), c.toasts);
    EXPECT_TRUE(popups().empty());
    // The route is the one strategySelect uses, whose refusal posts event 96; a failed friend's
    // attack posts nothing.
    EXPECT_TRUE(m_log.empty());
    // The window's lock is given back in all rows, so what is left belongs to the toasts: 1 held,
    // 1 added by the toast, 1 returned leaves 1, and 0 without a toast.
    EXPECT_EQ(CommonUtils::getTouchLockCount(), static_cast<int>(c.toasts.size()));
}

// Of the refusals tried, the payload 1 alone has a text for the player; 2 and an empty one close
// the window without a word. Status 2 with payload 1 counts as the same refusal. In x#1 the
// payload is also 1, but the unreadable status goes first, so the toast tells of the reply's type.
INSTANTIATE_TEST_SUITE_P(
    Failures, CWebFriendAttackTest,
    ::testing::Values(FriendAttackCase{"AlreadyUsed", refused("1"), {"已经使用过该计策"}},
                      FriendAttackCase{"RefusedOtherwise", refused("2"), {}},
                      FriendAttackCase{"RefusedWithoutAReason", refused(""), {}},
                      FriendAttackCase{
                          "UserCheckAlreadyUsed", FakeGameReply::status('2', "1"), {"已经使用过该计策"}},
                      FriendAttackCase{"ServerError", FakeGameReply::httpError(500), {"服务器错误"}},
                      FriendAttackCase{"BadReply", FakeGameReply::raw("x#1"), {"返回类型错误"}}),
    [](const ::testing::TestParamInfo<FriendAttackCase>& info) { return std::string(info.param.name); });

TEST_F(CWebTest, ARefusedStrategyGivesTheWindowsLockBack) {
    // Stands for the lock the strategy window takes before it sends; the refusal has to return it,
    // or the count would end at 2.
    CommonUtils::lockTouches();
    m_server.reply("user/Sp", refused(""));
    web()->strategySelect(3001, "0,1", 0);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(toasts(), (Log{"计策使用失败"}));
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1) << "only the toast's own";
    // Three steps are enough to end the toast's lock. With the window's lock returned too, nothing
    // holds the count and a touch gets through again.
    advance(0.75f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_TRUE(offerTouch());
}

// The sweep's refusal is told, then its sender hears of it; a success does not tell it.
TEST_F(CWebTest, AFailedSweepTellsItsSenderAfterTheToast) {
    // Both callbacks take the counter by reference, so the test waits for each answer before it
    // ends and the counter goes out of scope.
    int failures = 0;
    m_server.reply("User/MopUp", refused("今日扫荡次数已用完"));
    web()->Battle_MopUp(1203, 1, [&failures] { ++failures; });
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(toasts(), (Log{"今日扫荡次数已用完"}));
    EXPECT_EQ(failures, 1);
    // A refused sweep posts nothing; listeners hear of successes alone, and the sender through its
    // callback.
    EXPECT_TRUE(m_log.empty());

    m_server.reply("User/MopUp", ok("0$20#1#2#3"));
    web()->Battle_MopUp(1203, 1, [&failures] { ++failures; });
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(m_log, (Log{"note WEBDATA_MopUp_SUCCESS: 1#0$20#1#2#3"}));
}

TEST_F(CWebTest, AFailedExchangeGivesTheScreensLockBackOnceThenOffersTheRetry) {
    // The exchange screen's lock, and one that something else holds meanwhile.
    CommonUtils::lockTouches();
    CommonUtils::lockTouches();
    // Two failures, then a success: the first answers the sender's own attempt, the others the
    // player's retries.
    m_server.script("User/Exchange",
                    {FakeGameReply::httpError(500), FakeGameReply::httpError(500), ok("5#1#2")});
    web()->Exchange({{"id", "12"}, {"count", "1"}}, true);
    ASSERT_TRUE(waitForAnswers());
    // Two locks were held and one is left: the flag made the failure return the screen's.
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    ASSERT_EQ(popups().size(), 1u);

    // This retry fails like the first attempt. The lock has been given back already, so a second
    // release would free the one held by something else and bring the count to 0.
    popups()[0]->onRetry();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1) << "the other lock stays";
    ASSERT_EQ(popups().size(), 1u);

    popups()[0]->onRetry();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_log, (Log{"event 27: 5#1#2"})) << "a late success is handled like a first one";
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(requestsOf("User/Exchange"), 3u);
}

TEST_F(CWebTest, AFailedExchangeWhoseSenderTookNoLockFreesNone) {
    // Another's lock: an exchange sent without one of its own must leave it.
    CommonUtils::lockTouches();
    m_server.reply("User/Exchange", FakeGameReply::httpError(500));
    // False says that the sender holds no lock. The popup comes as with the flag set, but the
    // count stays at 1, where a release would have taken the other's lock to 0.
    web()->Exchange({{"id", "12"}, {"count", "1"}}, false);
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
}

TEST_F(CWebTest, TheDemoAccountAnswersANewPlayersFirstRequests) {
    // Takes the replies from the demo server's own data instead of scripting them, so the test
    // also checks those data against the client.
    m_server.loadDemoReplies(std::string(GX_RES_DIR) + "/Server/");
    BattlePeer::install(m_server, std::make_shared<BattlePeer>(std::string(GX_RES_DIR) + "/Data/"));
    web()->CreatUser("");
    ASSERT_TRUE(waitForAnswers());
    // One post for two requests: the account creation posts nothing, and the login data it leads
    // to posts the notification.
    ASSERT_EQ(m_log.size(), 1u);
    const std::string prefix = "note GetInfoSuccess: ";
    ASSERT_EQ(m_log[0].compare(0, prefix.size(), prefix), 0) << m_log[0];
    const std::vector<std::string> fields = splitString(m_log[0].substr(prefix.size()), "%");
    // The exact count guards the indexes used below and notices a field gained or lost in the demo
    // data.
    ASSERT_EQ(fields.size(), 37u) << "the whole login data";
    // The notification keeps the status, so the first field still begins with it while the later
    // ones are unaffected.
    EXPECT_EQ(fields[0].compare(0, 2, "1#"), 0);
    EXPECT_EQ(stringToInt(fields[2]), 1) << "a new player's level";
    EXPECT_EQ(fields[15], "10001") << "the account just created";
    EXPECT_GT(stringToInt(fields[14]), 1700000000) << "the server's clock, not a fixed time";

    m_log.clear();
    web()->GetBattle("");
    web()->UpdateTutorial("1001");
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_log, (Log{"note GetBattle: 0#0"})) << "no battle running; the tutorial is accepted";
    // An accepted tutorial update posts nothing, so the missing popup is what tells it from a
    // refused one.
    EXPECT_TRUE(popups().empty());
}

}  // namespace
}  // namespace gx::test
