/*
 * Drives the legion-choosing window on the loading page against a fake game server and checks what
 * it draws, which requests it sends and what a start costs the player. The window takes its input
 * from shared singletons (formations, stamina, the weekly count, the random source), so SetUp
 * fills them first and a test changes them before it opens the window. A start goes through local
 * checks, then the request that stores the legion, then the one that creates the battle; stamina
 * or a weekly attempt is booked and the window closed after the last one succeeds. Tests either
 * call the start directly or tap with simulated fingers, which also brings in touch priorities and
 * locks.
 */
#include "Classes/campaign/BattleLegionSelectView.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/base/GameRandom.h"
#include "Classes/campaign/BattleLegionGeneralIcon.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/localserver/BattlePeer.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GxFingers.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {
namespace {

using extension::GxTableView;
using extension::GxTableViewCell;
using Actions = std::vector<std::string>;

// Sent first in a start. sentActions compares whole strings, so the differing upper and lower case
// in these three names matters.
constexpr const char* kLegionRequest = "User/ChangeBattleArray";
constexpr const char* kCreateRequest = "user/creatbattle_pve1";
// Takes the place of kCreateRequest for stage 40101; the legion request before it is the same.
constexpr const char* kChallengeRequest = "User/CreateChallengeBattle_Pve";
// The sample's generals: three legions of one, none and two.
// Stage 10101 with two enemies and a hand of two cards, as the server creates it.
constexpr const char* kBattle10101 =
    "10101#120001,110001,3,0$120002,110002,5,0#3000#1000001#1000002#0#2#3#0#7,,8#40";
// '#' separates the legions and '$' the places within one, 0 being an empty place. Index 2, which
// SetUp selects, is 110002$110003$0$0$0: two generals and three empty places.
constexpr const char* kLegions = "110001$0$0$0$0#0$0$0$0$0#110002$110003$0$0$0#110005$0$0$0$0#0$0$0$0$0";

// What a successful ordinary start sends, in this order. Comparing the whole list also catches a
// request sent twice.
const Actions kBattle = {kLegionRequest, kCreateRequest};

// Gives each test the loading page, a server that answers battle requests, known formations and
// 100 stamina, so an expected value such as 94 is 100 less the 6 that stage 10101 costs.
class BattleLegionSelectViewTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // Replaces the whole search list. The temporary directory stands first so that a
        // t_ingametext.xml written by a test is found ahead of the sample's; while it is empty the
        // sample tables are used.
        GxFileUtils::sharedFileUtils()->setSearchPaths(
            {m_tables.path(), "Data/", "Uncompressed/", "FNT/", "Images/"});
        // topView and open look at the window stack of this page, so it has to be showing before a
        // window is pushed.
        showLoadingPage();
        // Answers the requests for which a test sets no reply of its own. Tests that need a
        // failure override single actions on m_server afterwards.
        BattlePeer::install(m_server, std::make_shared<BattlePeer>(std::string(GX_RES_DIR) + "/Data/"));
        CFormationConfig::getInstance()->setFormations(kLegions);
        // A legion other than the first, so that a window or request falling back to index 0 shows
        // up in the tests.
        CFormationConfig::getInstance()->selectFormation(2);
        DB_User::getInstance()->setMaxPower(100);
        DB_User::getInstance()->setPower(100);
        // No stamina regained while a test runs.
        DB_User::getInstance()->setLastPowerRecoveryTime(DB_User::getInstance()->getServerSeconds());
        // Every draw gives 1, so the tip shown at opening is the same in each run. Tests that need
        // another tip set their own source before the draw happens.
        GameRandom::setSource([](int) { return 1; });
    }

    void TearDown() override {
        // A window still switching would run on into the next test, so the switch is waited for
        // first. EXPECT rather than ASSERT, because ASSERT would return here and skip the reset of
        // the random source and the base class's TearDown.
        EXPECT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
        GameRandom::setSource(nullptr);
        GameServerFixture::TearDown();
    }

    static WindowManager* windows() { return WindowManager::getInstance(); }
    // The window at the back of the stack, which is the topmost. Null when the stack is empty or
    // when the topmost window is of another class; the tests read null as "the window has closed".
    static BattleLegionSelectView* topView() {
        const WindowManager::WindowStack& stack = windows()->getWindows(GAME_SCENE_LOADING);
        return stack.empty() ? nullptr : dynamic_cast<BattleLegionSelectView*>(stack.back()->getLayer());
    }
    // Opens through the window manager, so the window is on the stack and can be tapped and
    // closed. Tests that just look at a window's content call create themselves and leave the
    // stack alone.
    static BattleLegionSelectView* open(int stageId) {
        windows()->pushWindow(&BattleLegionSelectView::create, GxInteger::create(stageId));
        return topView();
    }

    // The requests of the start, in the order they were sent.
    Actions sentActions() const {
        // Holds the actions alone, without parameters; a test that cares about a parameter asks
        // m_server for the request itself.
        Actions actions;
        for (const FakeGameRequest& request : sentRequests()) {
            actions.push_back(request.action);
        }
        return actions;
    }
    // The press and every answer it leads to.
    bool pressStart(BattleLegionSelectView* view) {
        // Calls the start directly, so neither a popup nor the touch lock can hold it back. When
        // the local checks refuse, nothing is sent and the wait is over at once. The result is
        // false if the answers or the window switch do not finish, hence the ASSERT_TRUE around
        // the calls.
        view->startBattle();
        return waitForAnswers() && refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); });
    }
    // A tap at the node's position, in the window's space (the window sits at the middle of the design).
    void tap(CommonUtils::ButtonNode* button) {
        // A node's position is given in its parent's space, so the parent does the conversion;
        // converting with the button itself would add its offset twice.
        m_fingers.tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }

    // Null both when the table has no cell at idx and when the cell carries no icon, so callers
    // can assert on one value.
    static GxNode* iconOf(GxTableView* table, unsigned int idx) {
        GxTableViewCell* cell = table->cellAtIndex(idx);
        return cell ? cell->getChildByTag(BattleLegionSelectView::kIconTag) : nullptr;
    }

    GxTempDir m_tables;
    GxFingers m_fingers;
};

// Null, an array holding the right integer and the number as a string are all refused with null.
// The casts give the list one element type. The accepted window has priority -100 and its start
// button and tables -101, one below it.
TEST_F(BattleLegionSelectViewTest, OpensOnlyWithASingleInteger) {
    GxArray* array = GxArray::create();
    array->addObject(GxInteger::create(10101));
    for (GxObject* args : {static_cast<GxObject*>(nullptr), static_cast<GxObject*>(array),
                           static_cast<GxObject*>(GxString::create("10101"))}) {
        EXPECT_EQ(BattleLegionSelectView::create(args, -100), nullptr);
    }
    auto* view =
        dynamic_cast<BattleLegionSelectView*>(BattleLegionSelectView::create(GxInteger::create(10101), -100));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getStageId(), 10101);
    EXPECT_EQ(view->getTouchPriority(), -100);
    EXPECT_EQ(view->getStartButton()->getTouchPriority(), -101);
    EXPECT_TRUE(view->getStartButton()->isSwallowTouches());
    EXPECT_EQ(view->getLegionTable(0)->getTouchPriority(), -101);
    EXPECT_TRUE(view->getPosition().equals(GxPoint(480.0f, 310.0f)));
}

// Rows at 180, 0 and -180; the current legion (2) marked gold, the others white; five 95-point cells in a
// 515 x 95 horizontal table; a general's avatar or the empty place, the first-place mark on cell 0 alone.
TEST_F(BattleLegionSelectViewTest, ShowsTheThreeLegionsWithTheCurrentOneMarked) {
    BattleLegionSelectView* view = open(10101);
    ASSERT_NE(view, nullptr);
    const char* names[] = {"第一军团", "第二军团", "第三军团"};
    for (int legion = 0; legion < 3; ++legion) {
        SCOPED_TRACE(legion);
        GxNode* tab = view->getLegionTab(legion);
        EXPECT_TRUE(tab->getParent()->getPosition().equals(GxPoint(0.0f, (1 - legion) * 180.0f)));
        EXPECT_TRUE(tab->getPosition().equals(GxPoint(-355.0f, -20.0f)));
        // The tab's children are found by position: 1 is the marker that shows on the chosen
        // legion, 2 the name label. Adding a child before them breaks this test and
        // TabsChooseTheLegion.
        auto* label = dynamic_cast<GxLabelTTF*>(tab->getChildren()->objectAtIndex(2));
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->getString(), names[legion]);
        const gxColor3B colour = label->getColor();
        const gxColor3B wanted =
            legion == 2 ? BattleLegionSelectView::kChosenColour : BattleLegionSelectView::kOtherColour;
        // Compared as three ints so that a mismatch prints the channel values.
        EXPECT_EQ(std::vector<int>({colour.r, colour.g, colour.b}),
                  std::vector<int>({wanted.r, wanted.g, wanted.b}));
        EXPECT_EQ(dynamic_cast<GxNode*>(tab->getChildren()->objectAtIndex(1))->isVisible(), legion == 2);
        GxTableView* table = view->getLegionTable(legion);
        EXPECT_TRUE(table->getViewSize().equals(GxSize(515.0f, 95.0f)));
        EXPECT_EQ(table->getDirection(), extension::kGxScrollViewDirectionHorizontal);
        EXPECT_EQ(view->numberOfCellsInTableView(table), 5u);
    }
    EXPECT_EQ(view->getChosenLegion(), 2);
}

// Drawn: the chosen tab pressed (earth), another one not (the sheet's indigo), the start button's lacquer.
TEST_F(BattleLegionSelectViewTest, DrawsTheTabsAndTheStartButton) {
    // The sampled points follow from the layout: the window's y of 310, plus the row's offset,
    // less the tab's 20. Legion 2 gives 310 - 180 - 20 = 110 and legion 0 gives 310 + 180 - 20 =
    // 470. x = 65 lies 60 to the left of the tab's own 480 - 355 = 125.
    open(10101);
    refresh();
    EXPECT_TRUE(shownPixelNear(pixelX(65.0f), pixelY(110.0f), gxColor4B{112, 84, 52, 255}))
        << "legion 2's tab";
    EXPECT_TRUE(shownPixelNear(pixelX(65.0f), pixelY(470.0f), gxColor4B{28, 36, 72, 255}))
        << "legion 0's tab";
    EXPECT_TRUE(shownPixelNear(pixelX(805.0f), pixelY(65.0f), gxColor4B{120, 28, 24, 255})) << "the start";
}

// Of a legion's list the first five show; empty places after them (and for 0).
TEST_F(BattleLegionSelectViewTest, ShowsFiveCellsWhateverTheLegionsLength) {
    struct Case {
        std::string legion;
        std::vector<int> shown;
    };
    const std::vector<Case> cases = {
        {"0$0$0$0$0", {0, 0, 0, 0, 0}},
        {"110001$110002$110003", {110001, 110002, 110003, 0, 0}},
        {"110001$110002$110003$110005$110012$110015$110006", {110001, 110002, 110003, 110005, 110012}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legion);
        // Stored before the window is created, since the window takes its lists then. Legion 1 is
        // not the selected one, so the cells are shown to be filled for an unmarked legion too.
        CFormationConfig::getInstance()->storeFormation(1, c.legion);
        auto* view = dynamic_cast<BattleLegionSelectView*>(
            BattleLegionSelectView::create(GxInteger::create(10101), -100));
        ASSERT_NE(view, nullptr);
        GxTableView* table = view->getLegionTable(1);
        for (unsigned int i = 0; i < 5; ++i) {
            auto* icon = dynamic_cast<BattleLegionGeneralIcon*>(iconOf(table, i));
            ASSERT_NE(icon, nullptr) << i;
            EXPECT_EQ(icon->getGeneralId(), c.shown[i]) << i;
            EXPECT_TRUE(icon->getPosition().equals(GxPoint(47.5f, 47.5f)));
            // Child 0 is either the avatar or the picture of an empty place, so the cast gives
            // null exactly where 0 is expected.
            auto* avatar = dynamic_cast<CItemAvatar*>(icon->getChildren()->objectAtIndex(0));
            EXPECT_EQ(avatar != nullptr, c.shown[i] != 0) << i;
            if (avatar) {
                EXPECT_EQ(avatar->getItemId(), c.shown[i]);
            }
            EXPECT_EQ(icon->getChildrenCount(), i == 0 ? 2u : 1u) << "the first place's mark, on cell 0 only";
        }
    }
}

// Compares node addresses from before and after a reload: a cell whose general is unchanged keeps
// its icon, and so does a cell whose place stays empty.
TEST_F(BattleLegionSelectViewTest, ARecycledCellOfTheSameGeneralStays) {
    BattleLegionSelectView* view = open(10101);
    GxTableView* table = view->getLegionTable(0);
    GxNode* general = iconOf(table, 0);
    GxNode* empty = iconOf(table, 1);
    table->reloadData();
    EXPECT_EQ(iconOf(table, 0), general);
    EXPECT_EQ(iconOf(table, 1), empty);
    CFormationConfig::getInstance()->storeFormation(0, "110002$0$0$0$0");
    EXPECT_EQ(view->getChosenLegion(), 2) << "the lists were read once";
}

// A tab marks its legion; the chosen tab pressed again leaves the marks as they are.
TEST_F(BattleLegionSelectViewTest, TabsChooseTheLegion) {
    BattleLegionSelectView* view = open(10101);
    refresh();
    tap(view->getTabButton(0));
    EXPECT_EQ(view->getChosenLegion(), 0);
    // The first pass checks the state after tab 0 was chosen. The tap at its end presses the tab
    // already chosen, and the second pass expects the same state again, so a tab that toggled
    // would fail there.
    for (int pass = 0; pass < 2; ++pass) {
        for (int legion = 0; legion < 3; ++legion) {
            GxNode* tab = view->getLegionTab(legion);
            auto* marker = dynamic_cast<GxNode*>(tab->getChildren()->objectAtIndex(1));
            auto* label = dynamic_cast<GxLabelTTF*>(tab->getChildren()->objectAtIndex(2));
            EXPECT_EQ(marker->isVisible(), legion == 0) << pass << " " << legion;
            // Blue alone tells the two label colours apart: 23 in the gold of the chosen legion,
            // 255 in the white of the others.
            EXPECT_EQ(label->getColor().b, legion == 0 ? 23 : 255);
            auto* button = view->getTabButton(legion);
            auto* normal = dynamic_cast<GxNode*>(button->getChildren()->objectAtIndex(0));
            auto* pressed = dynamic_cast<GxNode*>(button->getChildren()->objectAtIndex(1));
            // The button's child 0 is its normal picture and child 1 the pressed one; the chosen
            // tab keeps showing the pressed one after the finger has lifted.
            EXPECT_EQ(normal->isVisible(), legion != 0);
            EXPECT_EQ(pressed->isVisible(), legion == 0);
        }
        tap(view->getTabButton(0));
    }
    EXPECT_EQ(view->getChosenLegion(), 0);
}

// The types' checks: the requests sent in order, the toast, the stamina and the day's weekly-event battles
// after, and whether the window closed. The sample stages: 10101 (type 1, 6 stamina), 10104 (3, 8), 20101
// (5, 12), 30101 (2), 40101 (4), 90001 (an event stage, 10000); the weekly limit is 3.
struct StartCase {
    int stage;
    int power;
    int weekCount;
    // Empty when the checks stop the start before anything is sent.
    Actions requests;
    std::vector<std::string> toasts;
    // Equal to power when the start is refused or the stage costs no stamina.
    int powerAfter;
    int weekCountAfter;
    bool closed;
};

// Inherits the whole fixture, so each case runs with its own SetUp and starts from the same
// formations and replies.
class BattleLegionSelectStartTest : public BattleLegionSelectViewTest,
                                    public ::testing::WithParamInterface<StartCase> {};

TEST_P(BattleLegionSelectStartTest, ChecksSendsAndCloses) {
    const StartCase& c = GetParam();
    // Set before the window opens and after SetUp's 100, so the case's own amount is what the
    // checks see.
    DB_User::getInstance()->setPower(c.power);
    DB_User::getInstance()->setWeekBattleCount(c.weekCount);
    BattleLegionSelectView* view = open(c.stage);
    ASSERT_TRUE(pressStart(view));
    EXPECT_EQ(sentActions(), c.requests);
    EXPECT_EQ(toasts(), c.toasts);
    EXPECT_EQ(DB_User::getInstance()->getPower(), c.powerAfter);
    EXPECT_EQ(DB_User::getInstance()->getWeekBattleCount(), c.weekCountAfter);
    EXPECT_EQ(topView() == nullptr, c.closed);
    // A refused start sent nothing, so there is no last request to look at. The id is the index of
    // the chosen legion, 2 from SetUp, and the selection still holds that index after the start.
    if (!c.requests.empty()) {
        EXPECT_EQ(m_server.lastRequest(kLegionRequest).params.at("id"), "2");
        EXPECT_EQ(CFormationConfig::getInstance()->getCurrentIndex(), 2);
    }
}

// Each stage that costs stamina is tried with exactly its cost and with one less: 6 starts 10101
// and leaves 0, 5 gives the toast and stays 5. 30101 starts with no stamina at all and counts 2 up
// to 3, where the next start is refused. 40101 costs neither. 90001 and 99999 do nothing: no
// request, no toast, and the window stays open.
INSTANTIATE_TEST_SUITE_P(
    Types, BattleLegionSelectStartTest,
    ::testing::Values(StartCase{10101, 6, 0, kBattle, {}, 0, 0, true},
                      StartCase{10101, 5, 0, {}, {"体力不足"}, 5, 0, false},
                      StartCase{10104, 8, 0, kBattle, {}, 0, 0, true},
                      StartCase{10104, 7, 0, {}, {"体力不足"}, 7, 0, false},
                      StartCase{20101, 12, 0, kBattle, {}, 0, 0, true},
                      StartCase{20101, 11, 0, {}, {"体力不足"}, 11, 0, false},
                      StartCase{30101, 0, 2, kBattle, {}, 0, 3, true},
                      StartCase{30101, 0, 3, {}, {"今日次数已用完"}, 0, 3, false},
                      StartCase{40101, 0, 0, {kLegionRequest, kChallengeRequest}, {}, 0, 0, true},
                      StartCase{90001, 50, 0, {}, {}, 50, 0, false},
                      StartCase{99999, 50, 0, {}, {}, 50, 0, false}));

// Stamina spent meanwhile is paid only down to 0.
TEST_F(BattleLegionSelectViewTest, PayingStaminaStopsAtZero) {
    DB_User::getInstance()->setPower(6);
    BattleLegionSelectView* view = open(10101);
    // Called without pressStart's waiting, so that the stamina can drop between the check and the
    // payment. The check passes with 6 for a cost of 6; when the answers arrive 2 are left, and 2
    // - 6 has to end at 0, not at -4.
    view->startBattle();
    DB_User::getInstance()->setPower(2);
    ASSERT_TRUE(waitForAnswers());
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(topView(), nullptr);
    EXPECT_EQ(DB_User::getInstance()->getPower(), 0);
}

// A legion the server did not store: its error popup, no creation, no attempt spent.
TEST_F(BattleLegionSelectViewTest, AFailedLegionRequestCreatesNothing) {
    m_server.reply(kLegionRequest, FakeGameReply::httpError(500));
    // One attempt used of three, so the weekly check passes and the count could move either way if
    // the failure were booked.
    DB_User::getInstance()->setWeekBattleCount(1);
    BattleLegionSelectView* view = open(30101);
    ASSERT_TRUE(pressStart(view));
    EXPECT_EQ(sentActions(), Actions{kLegionRequest});
    EXPECT_EQ(popups().size(), 1u);
    EXPECT_EQ(topView(), view);
    EXPECT_EQ(DB_User::getInstance()->getWeekBattleCount(), 1) << "a failed request costs no attempt";
}

// A failed creation and a refused reply leave the window usable; a later success closes it, once.
TEST_F(BattleLegionSelectViewTest, AFailedCreationLeavesTheWindowUsable) {
    // The replies are used up in order, one for each creation request. The first fails in
    // transport and brings a popup, the second arrives but carries "0#0" instead of a battle and
    // brings a toast, the third is a whole battle.
    m_server.script(kCreateRequest, {FakeGameReply::httpError(500), FakeGameReply::success("0#0"),
                                     FakeGameReply::success(kBattle10101)});
    BattleLegionSelectView* view = open(10101);
    ASSERT_TRUE(pressStart(view));
    EXPECT_EQ(popups().size(), 1u);
    EXPECT_EQ(topView(), view);
    ASSERT_TRUE(pressStart(view));
    EXPECT_EQ(toasts(), std::vector<std::string>{"网络请求失败"});
    EXPECT_EQ(topView(), view);
    EXPECT_EQ(DB_User::getInstance()->getPower(), 100);
    ASSERT_TRUE(pressStart(view));
    EXPECT_TRUE(windows()->getWindows(GAME_SCENE_LOADING).empty());
    // Three presses but one payment, 100 - 6 = 94: stamina is taken on the successful creation,
    // not on the press. The legion, however, is stored anew at each press, which gives the three
    // legion requests below.
    EXPECT_EQ(DB_User::getInstance()->getPower(), 94) << "paid once";
    EXPECT_EQ(m_server.requests(kLegionRequest).size(), 3u);
    EXPECT_EQ(m_server.requests(kCreateRequest).size(), 3u);
}

// A request of the start that the server turns down at every sending: after one retry its popup lets the
// player give it up, and the window is as before the press, nothing paid, and starts again.
struct GiveUpCase {
    int stage;
    // The action that is turned down. For the creation and challenge requests the legion request
    // ahead of it still succeeds, which covers giving up in the middle of a start.
    const char* refused;
};

// Found by GoogleTest through argument lookup; it names the failing case by its request.
void PrintTo(const GiveUpCase& c, std::ostream* os) {
    *os << c.refused;
}

class BattleLegionSelectGiveUpTest : public BattleLegionSelectViewTest,
                                     public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(BattleLegionSelectGiveUpTest, ARequestTurnedDownAgainIsGivenUpAndTheWindowStaysUsable) {
    const GiveUpCase& c = GetParam();
    // Stays in force for every sending of this action, unlike the list used up by script, so the
    // retry and the later second start meet the same refusal.
    m_server.reply(c.refused, FakeGameReply::status('0', "0"));
    DB_User::getInstance()->setWeekBattleCount(1);
    BattleLegionSelectView* view = open(c.stage);
    ASSERT_TRUE(pressStart(view));
    // A fatal assertion inside a helper returns from the helper alone; the wrapper makes it end
    // this test as well.
    ASSERT_NO_FATAL_FAILURE(giveUpAfterOneRetry());
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));

    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(topView(), view);
    EXPECT_EQ(windows()->getCurrentPage(), GAME_SCENE_LOADING) << "no battle page";
    EXPECT_EQ(DB_User::getInstance()->getPower(), 100);
    EXPECT_EQ(DB_User::getInstance()->getWeekBattleCount(), 1);
    // The first sending and the single retry.
    EXPECT_EQ(m_server.requests(c.refused).size(), 2u);
    // The requests lock touches while they run. A lock left behind by the given-up one would
    // swallow the tap below, and the window would look usable without being so.
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    refresh();
    // A real tap instead of startBattle, so the third request also proves that touches reach the
    // button again.
    tap(view->getStartButton());
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests(c.refused).size(), 3u) << "the start pressed again";
    // The start just pressed is refused like the others, so its popup is cleared before TearDown.
    GameScene::getInstance()->removePopups();
}

INSTANTIATE_TEST_SUITE_P(Requests, BattleLegionSelectGiveUpTest,
                         ::testing::Values(GiveUpCase{10101, kLegionRequest},
                                           GiveUpCase{10101, kCreateRequest},
                                           GiveUpCase{40101, kChallengeRequest}));

// The loading overlay's lock holds from the send to the answer: a second tap sends nothing.
TEST_F(BattleLegionSelectViewTest, ADoubleTapOnStartSendsOneLegion) {
    // Needs real taps: the lock stops touches, and two direct calls of startBattle would not meet
    // it. Both taps come before any answer is waited for; one pair of requests and one payment of
    // 6 show that the second had no effect.
    BattleLegionSelectView* view = open(10101);
    refresh();
    CommonUtils::ButtonNode* start = view->getStartButton();
    tap(start);
    tap(start);
    ASSERT_TRUE(waitForAnswers());
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(sentActions(), kBattle);
    EXPECT_EQ(DB_User::getInstance()->getPower(), 94);
}

// Tip r is row r - 1; a missing row gives the last one's; no rows, or a last text_id below 1, give none.
TEST_F(BattleLegionSelectViewTest, TipsFollowTheTable) {
    struct Case {
        std::string rows;
        int drawn;
        std::string tip;
    };
    // A draw of 2 takes row 1, "b". A draw of 4 asks for row 3 of a table with two rows and gets
    // the last, "e". The last two cases have nothing to show, so the window must still open, but
    // with an empty holder and no tip button.
    const std::vector<Case> cases = {
        {R"(<t text_id="1" text="a"/><t text_id="2" text="b"/><t text_id="3" text="c"/>)", 2, "b"},
        {R"(<t text_id="1" text="a"/><t text_id="5" text="e"/>)", 4, "e"},
        {"", 1, ""},
        {R"(<t text_id="0" text="z"/>)", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // Overwrites the file of the case before. It has to be written before create, which reads
        // the table and draws the first tip.
        m_tables.write("t_ingametext.xml", "<tips>" + c.rows + "</tips>");
        const int drawn = c.drawn;
        // Captured by value, because the source stays installed after this pass of the loop has
        // ended.
        GameRandom::setSource([drawn](int) { return drawn; });
        auto* view = dynamic_cast<BattleLegionSelectView*>(
            BattleLegionSelectView::create(GxInteger::create(10101), -100));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getTip(), c.tip);
        EXPECT_EQ(view->getTipHolder()->getChildrenCount(), c.tip.empty() ? 0u : 1u);
        EXPECT_EQ(view->getTipButton() == nullptr, c.tip.empty());
    }
}

// A tap on the bubble replaces it from within its own handling; the character's tap draws again too. The
// sample's third tip wraps within 180 points.
TEST_F(BattleLegionSelectViewTest, TappingTheBubbleOrTheCharacterDrawsAnotherTip) {
    GameRandom::setSource([](int) { return 3; });
    BattleLegionSelectView* view = open(10101);
    refresh();
    ASSERT_NE(view->getTipButton(), nullptr);
    GxLabelTTF* text = labelsUnder(view->getTipHolder()).front();
    EXPECT_LE(text->getContentSize().width, 180.0f);
    EXPECT_GT(text->getContentSize().height, 48.0f) << "it wraps";
    // Changed before the tap, since the tap draws at once. The new draw must differ from the 3
    // used at opening for the text to show that another tip was taken.
    GameRandom::setSource([](int) { return 1; });
    CommonUtils::ButtonNode* bubble = view->getTipButton();
    tap(bubble);
    // The old bubble may be gone by now, so its pointer is compared and not followed.
    EXPECT_NE(view->getTipButton(), bubble);
    EXPECT_EQ(view->getTip(), "主将站在军团第一位。");
    refresh();
    GameRandom::setSource([](int) { return 2; });
    tap(view->getCharacterButton());
    EXPECT_EQ(view->getTip(), "体力不足时无法出征。");
    // Still one child after two replacements: each new bubble takes the place of the old one and
    // does not pile up on it.
    EXPECT_EQ(view->getTipHolder()->getChildrenCount(), 1u);
}

}  // namespace
}  // namespace gx::test
