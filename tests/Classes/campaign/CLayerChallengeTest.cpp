/*
 * Runs the daily challenge window against a fake server and checks its counts, its row of bosses,
 * its refresh for gems and the ways it closes. The list's answer builds the panel, a reset notice
 * swaps the row and sets the gems, and a recharge notice makes the window work out its limit again
 * from the player's VIP level. An answer has to be queued before the window is pushed, because the
 * window asks for its list as it opens. VIP level, gems, window stack and notification centre are
 * singletons, so SetUp() fixes the player's numbers and the loops clear away one case's windows
 * and toasts before the next.
 */
#include "Classes/campaign/CLayerChallenge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/campaign/CLayerChallengeBossInfo.h"
#include "Classes/campaign/ChallengeBossCell.h"
#include "Classes/data/AnalyticsAgent.h"
#include "Classes/data/DB_User.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

constexpr const char* kResetAction = "user/Createchallenge";

// The sample's challenge stages: 40101 (张角, no general behind his picture), 40102 (吕布) and 40103 (张飞).
// VIP 2's limit is 5, the top level's 10; a refresh costs 20 gems.
class CLayerChallengeTest : public PopupFixture {
protected:
    // With these numbers a window starts from a limit of 5 and has gems for five refreshes. Tests
    // that need other values set them before they open the window.
    void SetUp() override {
        PopupFixture::SetUp();
        DB_User::getInstance()->setVipLevel(2);
        DB_User::getInstance()->setGem(100);
    }

    static const WindowManager::WindowStack& stack() {
        return WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
    }
    template <class T>
    static T* top() {
        return stack().empty() ? nullptr : dynamic_cast<T*>(stack().back()->getLayer());
    }
    // The window, once the list has answered with the payload.
    CLayerChallenge* open(const std::string& payload) {
        // Queued before the push, since the request goes out while the window opens. The window's
        // pointer can be taken right after the push because the window stands on the stack before
        // its list has come.
        m_server.reply(CLayerChallenge::kListAction, FakeGameReply::success(payload));
        WindowManager::getInstance()->pushWindow(&CLayerChallenge::create, nullptr);
        CLayerChallenge* window = top<CLayerChallenge>();
        // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that
        // returns void.
        EXPECT_TRUE(waitForAnswers());
        refresh(2);
        return window;
    }
    static ChallengeBossCell* cell(CLayerChallenge* window, unsigned int index) {
        GxArray* cells = window->getCells();
        // The window has no cell array until its list arrives, and an index past the end gives
        // null here instead of reaching objectAtIndex().
        return cells && index < cells->count() ? dynamic_cast<ChallengeBossCell*>(cells->objectAtIndex(index))
                                               : nullptr;
    }
    static std::string text(GxLabelTTF* label) { return label ? label->getString() : "(none)"; }
    // Observers run inside this call, so the tests read the window straight after it without a
    // refresh().
    static void post(const char* name, GxObject* object) {
        GxNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
    }
    // The shown pixel at a design point has no colour of its own.
    ::testing::AssertionResult greyAt(const GxPoint& point) const {
        const gxColor4B pixel = readPixel(pixelX(point.x), pixelY(point.y));
        // The gap between the strongest and the weakest channel: (120, 118, 119) gives 2 and
        // counts as grey, (150, 60, 50) gives 100 and does not.
        const int spread = std::max({pixel.r, pixel.g, pixel.b}) - std::min({pixel.r, pixel.g, pixel.b});
        if (spread <= 3) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "(" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b) << ") " << savePng();
    }
    // The server keeps its requests for the whole test, so a loop has to compare this count with
    // the one it took before its own step.
    size_t resets() const { return m_server.requests(kResetAction).size(); }
};

TEST_F(CLayerChallengeTest, TouchesWaitForTheListAndTheGuideGroupsStart) {
    m_server.reply(CLayerChallenge::kListAction, FakeGameReply::success("2##"));
    WindowManager::getInstance()->pushWindow(&CLayerChallenge::create, nullptr);
    CLayerChallenge* window = top<CLayerChallenge>();
    ASSERT_NE(window, nullptr);
    // Touches stay locked from the opening until the answer. The count must then be back at
    // exactly 0, or the lock would outlive the wait.
    EXPECT_GT(CommonUtils::getTouchLockCount(), 0);
    EXPECT_EQ(window->getRoot(), nullptr) << "nothing before the answer";
    EXPECT_EQ(GameGuideManager::getInstance()->getGuideGroup(), CLayerChallenge::kGuideGroup);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    // The group changes together with the panel's arrival, so the panel's guide cannot start while
    // there is nothing to point at.
    EXPECT_EQ(GameGuideManager::getInstance()->getGuideGroup(), CLayerChallenge::kPanelGuideGroup);
    ASSERT_EQ(m_server.requests(CLayerChallenge::kListAction).size(), 1u);
    EXPECT_EQ(window->getTouchPriority(), stack().back()->getTouchPriority());
    EXPECT_EQ(window->getRefreshButton()->getTouchPriority(), window->getTouchPriority() - 100);
    EXPECT_TRUE(window->getRoot()->getPosition().equals(GxPoint(480.0f, 292.5f)));
}

// Used count, stage ids and completed ids: the remaining count (never below 0) and the limit of VIP 2.
TEST_F(CLayerChallengeTest, TheListSetsTheCountsAndTheCells) {
    struct Case {
        const char* payload;
        const char* remaining;
        std::vector<int> stages;
        std::vector<int> completed;
    };
    // With a limit of 5, two used leave 3, and nine used would leave -4 but show 0. "3" has no
    // separators and still counts, with both lists empty. "x4" is no number and reads as none
    // used, so all 5 remain.
    for (const Case& c : {Case{"2##", "3", {}, {}}, Case{"9#40101#", "0", {40101}, {}},
                          Case{"1#40101,40102,40103#40102", "4", {40101, 40102, 40103}, {40102}},
                          Case{"3", "2", {}, {}}, Case{"x4#40103", "5", {40103}, {}}}) {
        SCOPED_TRACE(c.payload);
        CLayerChallenge* window = open(c.payload);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(text(window->getRemainingLabel()), c.remaining);
        EXPECT_EQ(text(window->getLimitLabel()), "/5");
        EXPECT_EQ(window->getStageIds(), c.stages);
        EXPECT_EQ(window->getCompletedIds(), c.completed);
        ASSERT_EQ(window->getCells()->count(), c.stages.size());
        // The array and the node tree are checked apart, since a cell could be in one and missing
        // from the other.
        EXPECT_EQ(window->getCellContainer()->getChildrenCount(), c.stages.size());
        WindowManager::getInstance()->popWindow(nullptr);
        refresh();
    }
}

TEST_F(CLayerChallengeTest, ThreeBossesStand177PointsApartAndABeatenOneIsGrey) {
    CLayerChallenge* window = open("0#40101,40102,40103#40102");
    ASSERT_NE(window, nullptr);
    // The first cell stands at -200 and the next ones 177 further: -200 + 177 = -23, and -23 + 177
    // = 154.
    const float xs[] = {-200.0f, -23.0f, 154.0f};
    for (unsigned int i = 0; i < 3; ++i) {
        ASSERT_NE(cell(window, i), nullptr);
        EXPECT_TRUE(cell(window, i)->getPosition().equals(GxPoint(xs[i], -31.5f))) << i;
        EXPECT_EQ(cell(window, i)->isCompleted(), i == 1);
        // The colour shift is what turns a picture grey, so it must be on for the beaten boss in
        // the middle and off for both neighbours.
        EXPECT_EQ(cell(window, i)->getPortrait()->isColorShiftEnabled(), i == 1);
    }
    EXPECT_TRUE(shows(cell(window, 1)->getPortrait(), "110025_battle.png"));
    EXPECT_TRUE(cell(window, 1)->getTroopIcon()->isColorShiftEnabled());
    EXPECT_TRUE(cell(window, 1)->getFrame()->isColorShiftEnabled());
    EXPECT_EQ(cell(window, 0)->getTroopIcon(), nullptr) << "张角's picture names no general";
    ASSERT_NE(cell(window, 2)->getTroopIcon(), nullptr);
    EXPECT_TRUE(shows(cell(window, 2)->getTroopIcon(), "troop_type_14.png"));

    // The portraits' lacquer grounds beside their frames' middles: 吕布's grey, 张飞's red.
    refresh(2);
    const GxPoint root = window->getRoot()->getPosition();
    // Turns a cell's place into a design point by adding the root, the cell's origin and an offset
    // of 30 left and 45 up from (55, 76). For cell 1 that is 480 - 23 + 25 = 482 across and 292.5
    // - 31.5 + 121 = 382 up.
    const auto groundOf = [&](unsigned int i) {
        const GxPoint origin = cell(window, i)->getPosition();
        return GxPoint(root.x + origin.x + 55.0f - 30.0f, root.y + origin.y + 76.0f + 45.0f);
    };
    EXPECT_TRUE(greyAt(groundOf(1)));
    // The unbeaten neighbour is the control: it shows that this spot has colour by itself, so the
    // grey of cell 1 comes from the shift and not from the picture.
    EXPECT_FALSE(greyAt(groundOf(2)));

    cell(window, 1)->onPortraitTapped();
    EXPECT_EQ(toasts(), (std::vector<std::string>{ChallengeBossCell::kBeatenText}));
    EXPECT_EQ(top<CLayerChallenge>(), window) << "nothing opens for a beaten boss";
}

TEST_F(CLayerChallengeTest, ABossOpensItsPopupUnlessTheDaysBattlesAreUsed) {
    struct Case {
        const char* payload;
        int vipLevel;
        const char* toast;
        bool offer;
        bool popup;
    };
    // At VIP 2 the limit is 5, so four used open the popup and five used bring the recharge offer.
    // VIP 15 allows 10: nine used still open it, while ten used give a plain toast, as no higher
    // level is left to buy. VIP 40 has no row, which makes the limit 0, so the offer comes with
    // nothing used.
    for (const Case& c :
         {Case{"4#40102#", 2, nullptr, false, true}, Case{"5#40102#", 2, nullptr, true, false},
          Case{"9#40102#", 15, nullptr, false, true},
          Case{"10#40102#", 15, "每日挑战次数已达上限", false, false},
          Case{"0#40102#", 40, nullptr, true, false}}) {
        SCOPED_TRACE(c.payload + std::string(" at VIP ") + std::to_string(c.vipLevel));
        // Set before the window opens, because the window takes its limit from the level at that
        // moment.
        DB_User::getInstance()->setVipLevel(c.vipLevel);
        CLayerChallenge* window = open(c.payload);
        ASSERT_NE(window, nullptr);
        cell(window, 0)->onPortraitTapped();
        refresh();
        // The whole list is compared, so a toast that nobody expected fails the case too.
        EXPECT_EQ(toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        auto* dialog = top<CLayerConfirmationDialog>();
        EXPECT_EQ(dialog != nullptr, c.offer);
        if (dialog) {
            EXPECT_EQ(dialog->getMessage(), "今日挑战次数已用尽，提升VIP等级可使用更多次数，是否充值");
            dialog->onConfirm();
            refresh();
            EXPECT_EQ(toasts().back(), "充值功能暂未开放");
            // Confirming closes the dialog by itself, so the challenge window is on top again and
            // one pop below is enough.
            EXPECT_EQ(top<CLayerChallenge>(), window);
        }
        auto* popup = top<CLayerChallengeBossInfo>();
        EXPECT_EQ(popup != nullptr, c.popup);
        if (popup) {
            EXPECT_EQ(popup->getStageId(), 40102);
            // The boss popup lies over the challenge window and has to go first; the pop after
            // this block then removes the window.
            WindowManager::getInstance()->popWindow(nullptr);
        }
        WindowManager::getInstance()->popWindow(nullptr);
        refresh();
        // Toasts hang on the scene node and not on the window stack. Left there, they would turn
        // up in the next case's toasts().
        WindowManager::getInstance()->getCurrentSceneNode()->removeAllChildren();
    }
}

TEST_F(CLayerChallengeTest, ARefreshNeedsThePriceInGemsAndABattleLeft) {
    struct Case {
        const char* payload;
        int gems;
        const char* toast;
    };
    // Queued once for the loop, as the first case alone gets as far as a request. The answer names
    // the new row, 40103, and the gems left, 80.
    m_server.reply(kResetAction, FakeGameReply::success("40103#80"));
    // 20 gems are exactly the price and suffice, 19 do not. With five of five battles used, 100
    // gems do not help either.
    for (const Case& c : {Case{"4#40101#", 20, nullptr}, Case{"4#40101#", 19, "钻石不够，无法刷新"},
                          Case{"5#40101#", 100, "今日挑战已完成"}}) {
        SCOPED_TRACE(std::string(c.payload) + " with " + std::to_string(c.gems));
        DB_User::getInstance()->setGem(c.gems);
        CLayerChallenge* window = open(c.payload);
        ASSERT_NE(window, nullptr);
        const size_t before = resets();
        window->onRefresh();
        ASSERT_TRUE(waitForAnswers());
        refresh();
        EXPECT_EQ(resets(), before + (c.toast ? 0 : 1));
        EXPECT_EQ(toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        if (!c.toast) {
            EXPECT_EQ(window->getStageIds(), std::vector<int>{40103})
                << "the server's reset reached the window";
            // The server's figure is taken as it stands: 20 gems less the price of 20 would be 0,
            // yet the player now has 80.
            EXPECT_EQ(DB_User::getInstance()->getGem(), 80);
        }
        WindowManager::getInstance()->popWindow(nullptr);
        refresh();
        WindowManager::getInstance()->getCurrentSceneNode()->removeAllChildren();
    }
}

TEST_F(CLayerChallengeTest, AnAcceptedResetReplacesTheRowAndPaysInGems) {
    // 40103 is beaten but not in the row. When the reset brings it in, its cell can be grey only
    // if the completed ids outlived the old row.
    CLayerChallenge* window = open("1#40101,40102#40103");
    ASSERT_NE(window, nullptr);
    AnalyticsAgent::getInstance()->forgetRewards();
    // A leading 1 accepts the reset; the new stages and the gems left follow.
    post(CLayerChallenge::kResetNotice, GxString::create("1#40103,40101,40102#75"));
    EXPECT_EQ(window->getStageIds(), (std::vector<int>{40103, 40101, 40102}));
    ASSERT_EQ(window->getCells()->count(), 3u);
    EXPECT_EQ(window->getCellContainer()->getChildrenCount(), 3u) << "the old cells are gone";
    EXPECT_TRUE(cell(window, 0)->isCompleted()) << "40103 is still won today";
    EXPECT_TRUE(cell(window, 2)->getPosition().equals(GxPoint(154.0f, -31.5f)));
    // One battle of five stays used: a refresh changes the bosses and does not give a battle back
    // or take one.
    EXPECT_EQ(text(window->getRemainingLabel()), "4");
    EXPECT_EQ(DB_User::getInstance()->getGem(), 75);
    const auto& purchases = AnalyticsAgent::getInstance()->getRecordedPurchases();
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].item, "刷新每日挑战");
    EXPECT_EQ(purchases[0].currency, "宝石");
    // The amount recorded is the drop in gems, 100 - 75 = 25, and not the usual price of 20.
    EXPECT_EQ(purchases[0].count, 25);

    // An accepted reply without its gem count leaves the gems as they were.
    post(CLayerChallenge::kResetNotice, GxString::create("1#40102"));
    EXPECT_EQ(window->getStageIds(), std::vector<int>{40102});
    EXPECT_EQ(window->getCells()->count(), 1u);
    EXPECT_EQ(DB_User::getInstance()->getGem(), 75);
}

// A row of 3,000 stages, from the list or from a reset, keeps the four bosses the screen shows, each made
// once, and the log tells of the rest.
TEST_F(CLayerChallengeTest, StagesPastTheFourTheRowShowsAreLeftOut) {
    std::string ids;
    for (int i = 0; i < 3000; ++i) {
        // The ids go round 40101, 40102, 40103, so the fourth one kept is 40101 again. Repeated
        // stages are not merged.
        ids += (i ? "," : "") + std::to_string(40101 + i % 3);
    }
    // The checks for both sources of a long row. As the lambda returns void, ASSERT_EQ may stand
    // in it, but a failure there leaves just the lambda and not the test.
    const auto expectFourBosses = [](CLayerChallenge* window, const std::string& log) {
        EXPECT_EQ(window->getStageIds(), (std::vector<int>{40101, 40102, 40103, 40101}));
        ASSERT_EQ(window->getCells()->count(), CLayerChallenge::kMostCells);
        EXPECT_EQ(window->getCellContainer()->getChildrenCount(), CLayerChallenge::kMostCells);
        // The fourth place follows the same spacing: -200 + 3 * 177 = 331.
        EXPECT_TRUE(cell(window, 3)->getPosition().equals(GxPoint(331.0f, -31.5f)));
        EXPECT_TRUE(cell(window, 1)->isCompleted());
        EXPECT_NE(log.find("2996 stages past the 4 the row shows are left out"), std::string::npos) << log;
    };
    ::testing::internal::CaptureStdout();
    CLayerChallenge* window = open("0#" + ids + "#40102");
    // Ends the capture before the checks below, so that their failure messages reach the test's
    // output and not the captured text.
    std::string log = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(window, nullptr);
    {
        SCOPED_TRACE("the list");
        expectFourBosses(window, log);
    }
    ::testing::internal::CaptureStdout();
    // The notice names no completed ids, so the grey cell checked afterwards rests on the 40102
    // that the list gave.
    post(CLayerChallenge::kResetNotice, GxString::create("1#" + ids + "#80"));
    log = ::testing::internal::GetCapturedStdout();
    {
        SCOPED_TRACE("a reset");
        expectFourBosses(window, log);
    }
    EXPECT_EQ(DB_User::getInstance()->getGem(), 80);
}

TEST_F(CLayerChallengeTest, ARefusedResetKeepsTheRowAndSaysWhy) {
    CLayerChallenge* window = open("1#40101,40102#");
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* reply;
        std::vector<std::string> toasts;
    };
    // After a leading 0 the third field is a reason and not a gem count: 1 for too few gems, 2 for
    // no battle left. Another number, or a reply without the field, refuses silently.
    for (const Case& c : {Case{"0#0#1", {"钻石不够，无法刷新"}}, Case{"0#0#2", {"今日挑战已完成"}},
                          Case{"0#0#3", {}}, Case{"0", {}}}) {
        SCOPED_TRACE(c.reply);
        post(CLayerChallenge::kResetNotice, GxString::create(c.reply));
        EXPECT_EQ(toasts(), c.toasts);
        // The "0" in the stages' place must not become a row, nor the reason the player's gems.
        EXPECT_EQ(window->getStageIds(), (std::vector<int>{40101, 40102}));
        EXPECT_EQ(window->getCells()->count(), 2u);
        EXPECT_EQ(window->getCellContainer()->getChildrenCount(), 2u);
        EXPECT_EQ(DB_User::getInstance()->getGem(), 100);
        // The window stays open through all the cases, so the toasts are taken off one by one.
        // childrenOf() returns a list of its own, which removing a toast does not disturb.
        for (auto* toast :
             childrenOf<CLayerSearchPlayerAlert>(WindowManager::getInstance()->getCurrentSceneNode())) {
            toast->removeFromParent();
        }
    }
}

TEST_F(CLayerChallengeTest, ARechargeRaisesTheLimitAtOnce) {
    CLayerChallenge* window = open("5#40101#");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(text(window->getRemainingLabel()), "0");
    DB_User::getInstance()->setVipLevel(9);
    // The notice carries no object; the window reads the new level from DB_User. At VIP 9 the
    // limit is 8, and five used leave 3.
    post(CLayerChallenge::kRechargeNotice, nullptr);
    EXPECT_EQ(text(window->getLimitLabel()), "/8");
    EXPECT_EQ(text(window->getRemainingLabel()), "3");
    EXPECT_EQ(window->getDailyLimit(), 8);
}

// A VIP level without a row allows no challenge; a recharge or a reset before the panel stands waits for it.
TEST_F(CLayerChallengeTest, NumbersThatComeBeforeThePanelWaitForIt) {
    m_server.reply(CLayerChallenge::kListAction, FakeGameReply::success("1#40101#"));
    DB_User::getInstance()->setVipLevel(40);
    WindowManager::getInstance()->pushWindow(&CLayerChallenge::create, nullptr);
    CLayerChallenge* window = top<CLayerChallenge>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getDailyLimit(), 0);
    DB_User::getInstance()->setVipLevel(3);
    post(CLayerChallenge::kRechargeNotice, nullptr);
    // Both notices arrive while the list is still on its way. The gems are taken at once, but no
    // panel and no cells may appear yet.
    post(CLayerChallenge::kResetNotice, GxString::create("1#40102,40103#60"));
    EXPECT_EQ(window->getRoot(), nullptr);
    EXPECT_EQ(window->getCells(), nullptr);
    EXPECT_EQ(DB_User::getInstance()->getGem(), 60);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(text(window->getLimitLabel()), "/6");
    // The limit of VIP 3 from the early recharge meets the list's used count: 6 - 1 = 5.
    EXPECT_EQ(text(window->getRemainingLabel()), "5");
    // One cell for the list's 40101, and not two for the stages the early reset named.
    EXPECT_EQ(window->getCells()->count(), 1u) << "the list's own row";
}

TEST_F(CLayerChallengeTest, AFailedListIsToldAndTheWindowCloses) {
    struct Case {
        FakeGameReply reply;
        const char* toast;
    };
    // A refusal shows the server's own words, while an HTTP error has none to show and gets a
    // general text.
    for (const Case& c : {Case{FakeGameReply::status('0', "今日未开放"), "今日未开放"},
                          Case{FakeGameReply::httpError(500), "服务器错误"}}) {
        SCOPED_TRACE(c.toast);
        m_server.reply(CLayerChallenge::kListAction, c.reply);
        WindowManager::getInstance()->pushWindow(&CLayerChallenge::create, nullptr);
        // The window does stand until its answer comes, so the empty stack below means that it was
        // closed and not that it never opened.
        ASSERT_NE(top<CLayerChallenge>(), nullptr);
        ASSERT_TRUE(waitForAnswers());
        refresh();
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        EXPECT_TRUE(stack().empty());
        WindowManager::getInstance()->getCurrentSceneNode()->removeAllChildren();
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "the toast's own lock is gone with it";
    }
}

TEST_F(CLayerChallengeTest, TheCloseButtonClosesTheWindow) {
    CLayerChallenge* window = open("0#40101#");
    ASSERT_NE(window, nullptr);
    window->onClose();
    EXPECT_TRUE(stack().empty());
}

}  // namespace
}  // namespace gx::test
