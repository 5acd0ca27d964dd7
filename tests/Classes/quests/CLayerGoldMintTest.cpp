/*
 * Takes the gold mint window from opening to closing and checks its counts, its questions, the
 * gains it plays, the list of results and the touch lock. A test sets the account, opens the
 * window, scripts a reply, starts a single mint or a batch, waits for the answer and then moves
 * time on with step(). The window reads limits and gems from the shared account and VIP table, so
 * the account has to be set before the window opens, or a recharge announced afterwards. Many
 * tests end on the lock count, since a lock left over would keep the game from taking touches.
 */
#include "Classes/quests/CLayerGoldMint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Classes/data/DB_User.h"
#include "Classes/data/VipLevelTable.h"
#include "Classes/quests/MintResultWindow.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxString.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "extensions/scrollview/GxScrollView.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

// The mint on the loading page of a launched game, against the fake server, with the sample pack's VIP
// table (level v allows 5 + 2v mints a day).
class CLayerGoldMintTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // Where the game finds its tables and its bitmap fonts.
        for (const char* folder : {"Data", "FNT"}) {
            GxFileUtils::sharedFileUtils()->addSearchPath(folder);
        }
        // Instances left by an earlier test would bring its account along, so both are dropped
        // here and built anew once the search paths are set.
        VipLevelTable::destroyInstance();
        DB_User::destroyInstance();
        setAccount(20, 0, 0, 1000);
    }
    void TearDown() override {
        // The base teardown goes first, so it still runs with the account and the table the test
        // used. Dropping them afterwards leaves nothing for the next test.
        PopupFixture::TearDown();
        DB_User::destroyInstance();
        VipLevelTable::destroyInstance();
    }

    static void setAccount(int level, int vipLevel, int mintsToday, int gems) {
        DB_User* user = DB_User::getInstance();
        user->setLevel(level);
        user->setVipLevel(vipLevel);
        user->setMintCount(mintsToday);
        user->setGem(gems);
    }

    static CLayerGoldMint* open() {
        return dynamic_cast<CLayerGoldMint*>(
            WindowManager::getInstance()->pushWindow(&CLayerGoldMint::create, nullptr));
    }
    static GxLayer* topWindow() {
        const WindowManager::WindowStack& windows =
            WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
        return windows.empty() ? nullptr : windows.back()->getLayer();
    }
    // The message of the confirmation on top, or "" when the top is no confirmation.
    static std::string question() {
        // The cast gives null for an empty stack as well as for another kind of window, so both
        // end in "".
        auto* dialog = dynamic_cast<CLayerConfirmationDialog*>(topWindow());
        return dialog ? dialog->getMessage() : std::string();
    }
    // The reply the next mint request gets. Scripted before the request goes out: the server answers on its
    // own thread, and a request it met unscripted would get no reply of ours.
    void replyWith(const FakeGameReply& reply) { m_server.script("user/GoldToCash", {reply}); }
    // The nodes the gains put on the panel so far that are still there.
    static int gainNodes(CLayerGoldMint* mint) {
        int count = 0;
        for (auto* child : GxArrayOf<GxNode>(mint->getContainer()->getChildren())) {
            // A gain's nodes are known by their z-order of 20 among the direct children of the
            // container. Anything nested deeper is not counted.
            count += child->getZOrder() == 20 ? 1 : 0;
        }
        return count;
    }
    static std::vector<GxNode*> listed(CLayerGoldMint* mint) {
        std::vector<GxNode*> nodes;
        // The result window may have no scroll view. A null array then goes into the loop and the
        // list comes back empty.
        extension::GxScrollView* view = mint->getResultWindow()->getScrollView();
        for (auto* child : GxArrayOf<GxNode>(view ? view->getContainer()->getChildren() : nullptr)) {
            nodes.push_back(child);
        }
        return nodes;
    }
};

TEST_F(CLayerGoldMintTest, OpensWithTheCountsTheNextMintAndTheBounce) {
    // Called once to empty the record, so that the next call returns only what the opening played.
    sounds();
    CLayerGoldMint* mint = open();
    ASSERT_NE(mint, nullptr);
    EXPECT_EQ(sounds(), Texts{"popup_window"});
    EXPECT_EQ(mint->getDailyLimit(), 5);
    EXPECT_EQ(std::string(mint->getRemainLabel()->getString()), "5");
    EXPECT_EQ(std::string(mint->getLimitLabel()->getString()), "/ 5");
    EXPECT_EQ(mint->getNextCost(), 10);
    EXPECT_NE(labelShowing(mint->getInfoNode(), "11211"), nullptr) << "the first mint at level 20";
    EXPECT_EQ(std::string(mint->getBatchLabel()->getString()), "使用5次");
    // The panel overshoots its size, still above 1.05 after 0.12 s, and is back at exactly 1 after
    // 0.32 s in all.
    step(0.12f);
    EXPECT_GT(mint->getContainer()->getScale(), 1.05f);
    step(0.2f);
    EXPECT_FLOAT_EQ(mint->getContainer()->getScale(), 1.0f);
}

TEST_F(CLayerGoldMintTest, TheCountsAndTheBatchFollowTheMintsLeft) {
    struct Case {
        int vipLevel;
        int used;
        const char* remain;
        const char* caption;
        int batch;
        bool exhausted;
        bool red;
    };
    // VIP 3 allows 5 + 2 * 3 = 11 mints, so 3 used leave 8, and the batch is those 8. VIP 5 leaves
    // 15, and the batch stops at 10. With nothing left the caption falls back to 10 while the
    // batch count stays at what remains, 0 or even -2. Only a count below zero turns red. At VIP
    // 42 nothing remains although nothing was used: the limit there is 0.
    for (const Case& c :
         {Case{3, 3, "8", "使用8次", 8, false, false}, Case{5, 0, "15", "使用10次", 10, false, false},
          Case{0, 5, "0", "使用10次", 0, true, false}, Case{0, 7, "-2", "使用10次", -2, true, true},
          Case{42, 0, "0", "使用10次", 0, true, false}}) {
        setAccount(20, c.vipLevel, c.used, 1000);
        CLayerGoldMint* mint = open();
        ASSERT_NE(mint, nullptr);
        EXPECT_EQ(std::string(mint->getRemainLabel()->getString()), c.remain) << c.vipLevel << " " << c.used;
        EXPECT_EQ(std::string(mint->getBatchLabel()->getString()), c.caption);
        EXPECT_EQ(mint->getBatchCount(), c.batch);
        EXPECT_EQ(labelShowing(mint->getInfoNode(), "今日次数已用尽") != nullptr, c.exhausted);
        const gxColor3B colour = mint->getRemainLabel()->getColor();
        EXPECT_EQ(colour.r == 255 && colour.g == 34, c.red);
        // The limit label starts 22 points after the end of the remaining count, so it moves as
        // that number gets wider or narrower.
        EXPECT_FLOAT_EQ(mint->getLimitLabel()->getPositionX(),
                        mint->getRemainLabel()->getContentSize().width + 22);
        WindowManager::getInstance()->popWindow(nullptr);
    }
}

TEST_F(CLayerGoldMintTest, AskBeforeWhatCannotBeDone) {
    setAccount(20, 0, 5, 1000);
    CLayerGoldMint* mint = open();
    mint->onMintOnce();
    EXPECT_EQ(question(), "今日铸币次数已用尽，提升VIP等级可使用更多次数，是否充值");
    WindowManager::getInstance()->popWindow(nullptr);
    mint->onMintBatch();
    EXPECT_EQ(question(), "今日铸币次数已用尽，提升VIP等级可使用更多次数，是否充值");
    // Confirming closes the question and shows a toast instead of a shop, which leaves the mint on
    // top again.
    static_cast<CLayerConfirmationDialog*>(topWindow())->onConfirm();
    EXPECT_EQ(toasts(), Texts{"充值功能暂未开放"});
    EXPECT_EQ(topWindow(), mint);

    // The first mint costs 10, so 9 gems are one too few.
    setAccount(20, 0, 0, 9);
    CLayerGoldMint* poor = open();
    poor->onMintOnce();
    EXPECT_EQ(question(), "命石不足，是否充值");
    EXPECT_TRUE(m_server.requests("user/GoldToCash").empty());
    EXPECT_EQ(poor->getHeldLocks(), 0);
    step(1.0f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "the toast's hold is over";
}

TEST_F(CLayerGoldMintTest, ABatchAsksWithItsTotalsAndIsRefusedBeforeSendingWhenTheGemsFallShort) {
    CLayerGoldMint* mint = open();
    mint->onMintBatch();
    EXPECT_EQ(question(), "使用 50命石 换取 57165金钱,是否确认") << "five from none at level 20";
    WindowManager::getInstance()->popWindow(nullptr);

    // VIP 5 allows 15 mints and 4 are used, so 11 are left and the batch is the full 10. They cost
    // 190, one gem more than the account has. The question still names the totals, and the gems
    // are checked only on confirming.
    setAccount(20, 5, 4, 189);
    mint = open();
    mint->onMintBatch();
    EXPECT_EQ(question(), "使用 190命石 换取 121545金钱,是否确认") << "ten from the fifth";
    static_cast<CLayerConfirmationDialog*>(topWindow())->onConfirm();
    EXPECT_EQ(question(), "命石不足，是否充值");
    EXPECT_TRUE(m_server.requests("user/GoldToCash").empty());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);

    DB_User::getInstance()->setGem(190);
    // Takes away the recharge question, so that the mint is on top when the batch is asked for
    // again.
    WindowManager::getInstance()->popWindow(nullptr);
    replyWith(FakeGameReply::status('0', "1"));
    mint->onMintBatch();
    static_cast<CLayerConfirmationDialog*>(topWindow())->onConfirm();
    // Read before the wait: the lock is taken when the request goes out, not when the reply comes.
    EXPECT_EQ(mint->getHeldLocks(), 1) << "touches wait for the reply";
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(m_server.requests("user/GoldToCash").size(), 1u);
    EXPECT_EQ(m_server.requests("user/GoldToCash")[0].params.at("count"), "10");
}

TEST_F(CLayerGoldMintTest, ABatchTakesTheTotalsPlaysTheGainsAndListsTheResults) {
    // Three mints left of the day's five: a batch of three.
    setAccount(20, 0, 2, 1000);
    CLayerGoldMint* mint = open();
    // The reply holds the new copper, the new gems, the mints used today and the records, divided
    // by #. Records are divided by %, each with its amount first and its multiplier last.
    replyWith(FakeGameReply::success("60000#970#3#11211,10,1%11322,10,2%11433,10,3"));
    mint->onConfirmBatch();
    EXPECT_EQ(mint->getHeldLocks(), 1);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests("user/GoldToCash")[0].params.at("count"), "3");
    DB_User* user = DB_User::getInstance();
    EXPECT_EQ(user->getMoney(), 60000);
    EXPECT_EQ(user->getGem(), 970);
    // The count is taken from the reply as it stands, not added up here, where 2 + 3 would give 5.
    // With 3 of 5 used, 2 remain for the label and the next batch.
    EXPECT_EQ(user->getMintCount(), 3);
    EXPECT_EQ(std::string(mint->getRemainLabel()->getString()), "2");
    EXPECT_EQ(std::string(mint->getBatchLabel()->getString()), "使用2次");

    // 0.28 s apart: the gain's word and amount, with the critical badge and "x2" only for the second.
    EXPECT_EQ(gainNodes(mint), 2);
    EXPECT_EQ(childrenOf<GxLabelBMFont>(mint->getContainer()).size(), 1u)
        << "the copper in the mint's digits";
    step(0.28f);
    EXPECT_EQ(gainNodes(mint), 6);
    step(0.28f);
    // The third gain adds only its word and amount, 6 + 2 = 8, and the first two have not faded
    // yet after 0.56 s.
    EXPECT_EQ(gainNodes(mint), 8);
    step(2.0f);
    EXPECT_EQ(gainNodes(mint), 0) << "each gain goes when it has faded";

    // The list: a line of six nodes, with the badge for the second and the third (whose multiplier has no
    // picture of its own), the newest at the bottom.
    EXPECT_EQ(listed(mint).size(), 6u + 8u + 7u);
    // Heights grow upwards, so the newest line, at the bottom, has the smaller value.
    const float newest = labelShowing(mint->getResultWindow(), "11433")->getPositionY();
    const float oldest = labelShowing(mint->getResultWindow(), "11211")->getPositionY();
    EXPECT_LT(newest, oldest);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(CLayerGoldMintTest, TheListHangsFromTheTopThenBouncesForEachFurtherLine) {
    CLayerGoldMint* mint = open();
    replyWith(FakeGameReply::success("1#1#5#1,10,1%2,10,1%3,10,1%4,10,1%5,10,1"));
    mint->onConfirmBatch();
    ASSERT_TRUE(waitForAnswers());
    MintResultWindow* list = mint->getResultWindow();
    EXPECT_TRUE(list->getPanel()->isVisible());
    // The first line is there as soon as the reply is handled, and each delay brings one more. Up
    // to three lines, the content's lower edge plus its height equals the height of the view,
    // which puts its top edge at the top.
    for (int line = 1; line <= 3; ++line) {
        GxNode* content = list->getScrollView()->getContainer();
        EXPECT_FLOAT_EQ(content->getPositionY() + list->getContentHeight(), MintResultWindow::kViewHeight)
            << "line " << line << " hangs from the top";
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 1) << "touches wait for the last line";
        step(MintResultWindow::kLineDelay);
    }
    for (int line = 4; line <= 5; ++line) {
        // A pause of 0.04 s, up by 15 points in 0.12 s, down to rest in 0.08 s, within the wait for the next.
        GxNode* content = list->getScrollView()->getContainer();
        const float start = content->getPositionY();
        step(0.04f + 0.12f);
        EXPECT_NEAR(content->getPositionY(), start - MintResultWindow::kBounce, 0.01f) << "line " << line;
        step(0.08f);
        EXPECT_NEAR(content->getPositionY(), 0.0f, 0.01f) << "the newest line rests at the bottom";
        // The pause and the bounce have used 0.04 + 0.12 + 0.08 = 0.24 s of the delay. The rest is
        // stepped here, with a millisecond more so that rounding cannot leave the next line
        // waiting.
        step(MintResultWindow::kLineDelay - 0.24f + 0.001f);  // just past the next line
    }
    EXPECT_EQ(list->getShownCount(), 5);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(CLayerGoldMintTest, AReplyOfHundredsOfRecordsListsOnlyTheMintsAskedForOneLineAtATime) {
    std::string records;
    // Amounts run from 1001 to 1600, so a line can be told by its number alone.
    for (int i = 1; i <= 600; ++i) {
        records += (records.empty() ? "" : "%") + std::to_string(1000 + i) + ",10,1";
    }
    struct Case {
        bool batch;
        int lines;
    };
    // A single mint asks for one line. A batch at VIP 0 with nothing used asks for five. The reply
    // is the same in both cases, so the number of lines can only come from what was asked.
    for (const Case& c : {Case{false, 1}, Case{true, 5}}) {
        setAccount(20, 0, 0, 1000);
        CLayerGoldMint* mint = open();
        replyWith(FakeGameReply::success("1#1#5#" + records));
        if (c.batch) {
            mint->onConfirmBatch();
        } else {
            mint->onMintOnce();
        }
        ASSERT_TRUE(waitForAnswers());
        MintResultWindow* list = mint->getResultWindow();
        EXPECT_EQ(list->getRecords().size(), static_cast<size_t>(c.lines));
        // Each line joins the list as it comes: the view and the lines before it stay.
        extension::GxScrollView* view = list->getScrollView();
        ASSERT_NE(view, nullptr);
        // Kept to compare later: if the list were rebuilt for a new line, this node would no
        // longer sit in the view's container.
        GxNode* firstLine = listed(mint).front();
        for (int line = 2; line <= c.lines; ++line) {
            EXPECT_EQ(CommonUtils::getTouchLockCount(), 1) << "touches wait for the last line";
            step(MintResultWindow::kLineDelay + 0.001f);
            EXPECT_EQ(list->getShownCount(), line);
            EXPECT_EQ(list->getScrollView(), view);
            EXPECT_EQ(firstLine->getParent(), view->getContainer());
        }
        EXPECT_EQ(list->getShownCount(), c.lines);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "the lock comes back after the last line asked for";
        // Time enough for further lines to appear if the surplus records were still waiting, and
        // for the gains to fade.
        step(2.0f);
        EXPECT_EQ(list->getShownCount(), c.lines);
        EXPECT_EQ(gainNodes(mint), 0);
        // For the batch the last line is 1005 and 1006 must be missing; for the single mint they
        // are 1001 and 1002.
        ASSERT_NE(labelShowing(list, std::to_string(1000 + c.lines)), nullptr);
        EXPECT_EQ(labelShowing(list, std::to_string(1001 + c.lines)), nullptr);
        WindowManager::getInstance()->popWindow(nullptr);
        step(0.5f);
    }
}

TEST_F(CLayerGoldMintTest, RefusalsAreToldAndGiveTheLockBack) {
    struct Case {
        std::string payload;
        const char* toast;
    };
    // Codes 2 and 1 have their own texts. An unknown code and a payload that is no number both get
    // the general failure.
    for (const Case& c : {Case{"2", "铸币次数已经用完"}, Case{"1", "命石不足不能铸币"}, Case{"7", "铸币失败"},
                          Case{"x", "铸币失败"}}) {
        CLayerGoldMint* mint = open();
        replyWith(FakeGameReply::status('0', c.payload));
        mint->onMintOnce();
        ASSERT_TRUE(waitForAnswers());
        EXPECT_EQ(toasts().back(), c.toast) << c.payload;
        // The window has given back its own lock by now, but the toast still holds one, so the
        // overall count is checked only after another second.
        EXPECT_EQ(mint->getHeldLocks(), 0);
        WindowManager::getInstance()->popWindow(nullptr);
        step(1.0f);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << c.payload;
    }
    EXPECT_EQ(DB_User::getInstance()->getGem(), 1000);
}

TEST_F(CLayerGoldMintTest, ASuccessWithoutItsTotalsChangesNothingAndGivesTheLockBack) {
    // The first payload has no records part, the second has no number for the copper, and the
    // third has an empty count. The first and third carry a valid 88 for the gems, yet the account
    // keeps its 1000, so nothing is stored until the whole reply has been read.
    for (const char* payload : {"5000#88#1", "x#88#1#11211,10,1", "5000#88##11211,10,1"}) {
        CLayerGoldMint* mint = open();
        replyWith(FakeGameReply::success(payload));
        mint->onMintOnce();
        ASSERT_TRUE(waitForAnswers());
        EXPECT_EQ(DB_User::getInstance()->getGem(), 1000) << payload;
        EXPECT_EQ(DB_User::getInstance()->getMintCount(), 0);
        EXPECT_FALSE(mint->getResultWindow()->getPanel()->isVisible());
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << payload;
        WindowManager::getInstance()->popWindow(nullptr);
    }
}

TEST_F(CLayerGoldMintTest, ARechargeIsCounted) {
    CLayerGoldMint* mint = open();
    // The window opened at VIP 0 with a limit of 5. VIP 2 gives 5 + 2 * 2 = 9, and the
    // notification makes the open window count again. Nine is below the cap of 10, so the batch
    // offers them all.
    setAccount(20, 2, 0, 1000);
    GxNotificationCenter::sharedNotificationCenter()->postNotification(CLayerGoldMint::kRechargeSucceeded);
    EXPECT_EQ(mint->getDailyLimit(), 9);
    EXPECT_EQ(std::string(mint->getBatchLabel()->getString()), "使用9次");
}

TEST_F(CLayerGoldMintTest, LeavingWhileTheListRunsGivesTheLockBack) {
    CLayerGoldMint* mint = open();
    replyWith(FakeGameReply::success("1#1#5#1,10,1%2,10,1%3,10,1%4,10,1%5,10,1"));
    mint->onConfirmBatch();
    ASSERT_TRUE(waitForAnswers());
    // Only the second of five lines has come, so the list still holds the lock.
    step(MintResultWindow::kLineDelay);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    WindowManager::getInstance()->popWindow(nullptr);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    // Long enough for the three remaining lines. Had they stayed scheduled after the close, they
    // could have touched the lock a second time.
    step(2.0f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(CLayerGoldMintTest, LeavingBeforeTheReplyGivesTheLockBack) {
    CLayerGoldMint* mint = open();
    // Holds the answer back so that the window is gone before it arrives.
    m_server.setReplyDelay(std::chrono::milliseconds(200));
    mint->onMintOnce();
    // Popping drops the window stack's hold on the mint. This extra reference keeps it alive until
    // its lock count has been read, and the release below balances it.
    mint->retain();
    WindowManager::getInstance()->popWindow(nullptr);
    EXPECT_EQ(mint->getHeldLocks(), 0);
    mint->release();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(CLayerGoldMintTest, TheCloseButtonShrinksThePanelThenCloses) {
    GxLayer* below = topWindow();
    CLayerGoldMint* mint = open();
    watchBelow(WindowManager::getInstance()->getCurrentSceneNode(), 1000);
    step(0.3f);
    m_fingers.tap(GxPoint(100.0f, 100.0f));
    EXPECT_EQ(m_touchesBelow, 0) << "the window takes every touch";
    m_fingers.tap(GxPoint(480.0f + 255.0f, 320.0f + 250.0f));
    // The window is still on top right after the tap, because it closes only when the panel has
    // finished shrinking, within the next 0.2 s.
    EXPECT_EQ(topWindow(), mint);
    step(0.2f);
    EXPECT_EQ(topWindow(), below);
}

}  // namespace
}  // namespace gx::test
